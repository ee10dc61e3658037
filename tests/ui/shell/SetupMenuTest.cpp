/*
 * Takes user menu layouts through their whole life: built in memory, written to a numbered .mfg
 * file, read back, cut down, and turned into the menu bar of the main window. A layout is a flat
 * list in which Level is the parent's position counted from one, with 0 for a top-level item, so
 * order and nesting depend on each other. The main window picks its layout by the MenuSetup
 * setting while it is constructed, so the file, the setting and the command hooks have to be in
 * place before the form is created.
 */
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/SetupMenu.h"

#include "ShellTestSupport.h"

#include "core/base/ProgramPaths.h"
#include "platform/vcl/Component.h"
#include "platform/win/IniFile.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

namespace {

using shelltest::ShellTest;

class SetupMenu : public ShellTest {
  protected:
    // Name and Caption get the same text. Button and NumPos keep their defaults, and a test that
    // needs them sets them afterwards.
    static MyMenuItem menuEntry(const char* caption, int types, uint16_t level, const char* unit = "",
                                const char* job = "", const char* bName = "") {
        MyMenuItem m;
        m.Name = QString::fromUtf8(caption);
        m.Caption = QString::fromUtf8(caption);
        m.Types = types;
        m.Level = level;
        m.Unit = QString::fromUtf8(unit);
        m.Job = QString::fromUtf8(job);
        m.bName = QString::fromUtf8(bName);
        return m;
    }
    // Two tops; the first with a section holding a standard action, a separator and two programs.
    static TSetupMenu sampleLayout(const QString& file) {
        TSetupMenu l;
        l.Name = QStringLiteral("Моё меню");
        l.FileName = file;
        // "Калькулятор" has Level 2, so its parent is the second entry, "Раздел", whose own Level
        // 1 points to "Главное". In this data Types is 0 for the separator, 1 for sections and
        // standard actions, and 2 for programs.
        l.Items = {menuEntry("Главное", 1, 0),
                   menuEntry("Раздел", 1, 1),
                   menuEntry("Калькулятор", 1, 2, "Сервис", "Калькулятор", "mnuCalc"),
                   menuEntry("-", 0, 2),
                   menuEntry("Блокнот", 2, 1, "C:\\WIN\\", "C:\\WIN\\NOTEPAD.EXE"),
                   menuEntry("Без пути", 2, 1),
                   menuEntry("Чужое", 1, 0, "Нет", "Нет", "mnuNoSuchItem"),
                   menuEntry("Калькулятор 2", 2, 0, "D:\\", "D:\\CALC.EXE")};
        // "Блокнот" is the one entry with a button; the tests look for its NumPos in the file and
        // for its button in mnu.ini.
        l.Items[4].Button = true;
        l.Items[4].NumPos = 7;
        return l;
    }
};

TEST_F(SetupMenu, ALayoutRoundTripsWithTheParentPositionAsLevel) {
    TSetupMenu written = sampleLayout(WorkDir + QStringLiteral("umenu1.mfg"));
    ASSERT_EQ(written.WriteToFile(), QString());

    // The raw file is read first, since a fault shared by writing and loading would not show in
    // the round trip alone.
    win::IniFile ini(WorkDir + QStringLiteral("umenu1.mfg"));
    EXPECT_EQ(ini.keys(QStringLiteral("Common")).mid(0, 3),
              QStringList({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("item0")}));
    EXPECT_EQ(ini.readString(QStringLiteral("Common"), QStringLiteral("Version"), {}),
              QStringLiteral("2.00"));
    EXPECT_EQ(ini.readString(QStringLiteral("item2"), QStringLiteral("Level"), {}), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("item4"), QStringLiteral("NumPos"), {}), QStringLiteral("7"));
    // For an entry without a button position the key is left out altogether, not written as zero.
    EXPECT_FALSE(ini.value(QStringLiteral("item3"), QStringLiteral("NumPos")));

    TSetupMenu read;
    ASSERT_TRUE(read.LoadFromFile(WorkDir + QStringLiteral("umenu1.mfg")));
    EXPECT_EQ(read.Name, written.Name);
    ASSERT_EQ(read.Items.size(), written.Items.size());
    for (int i = 0; i < read.Items.size(); ++i) {
        const MyMenuItem &a = read.Items[i], &b = written.Items[i];
        EXPECT_EQ(std::tie(a.Name, a.Caption, a.Types, a.Unit, a.Job, a.Level, a.bName, a.Button, a.NumPos),
                  std::tie(b.Name, b.Caption, b.Types, b.Unit, b.Job, b.Level, b.bName, b.Button, b.NumPos))
            << i;
    }
}

TEST_F(SetupMenu, DeletingAnItemDeletesItsSubTree) {
    const struct {
        int index;
        QStringList captions;
        QList<uint16_t> levels;
    } cases[] = {
        {0, {"Чужое", "Калькулятор 2"}, {0, 0}},
        {1, {"Главное", "Блокнот", "Без пути", "Чужое", "Калькулятор 2"}, {0, 1, 1, 0, 0}},
        {3,
         {"Главное", "Раздел", "Калькулятор", "Блокнот", "Без пути", "Чужое", "Калькулятор 2"},
         {0, 1, 2, 1, 1, 0, 0}},
        {8,
         {"Главное", "Раздел", "Калькулятор", "-", "Блокнот", "Без пути", "Чужое", "Калькулятор 2"},
         {0, 1, 2, 2, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        TSetupMenu l = sampleLayout(QString());
        l.DeleteItem(c.index);
        QStringList captions;
        QList<uint16_t> levels;
        for (const MyMenuItem& m : l.Items) {
            captions << m.Caption;
            levels << m.Level;
        }
        EXPECT_EQ(captions, c.captions) << c.index;
        EXPECT_EQ(levels, c.levels) << c.index;
    }
}

TEST_F(SetupMenu, ACommonSectionWithNameAndVersionOnlyIsAnEmptyLayout) {
    writeFile(QStringLiteral("umenu1.mfg"), "[Common]\r\nName=Empty\r\nVersion=2.00\r\n");
    TSetupMenu l;
    ASSERT_TRUE(l.LoadFromFile(WorkDir + QStringLiteral("umenu1.mfg")));
    EXPECT_EQ(l.Name, QStringLiteral("Empty"));
    EXPECT_TRUE(l.Items.isEmpty());
    // No items is still a successful load; a file that does not exist is a failed one.
    EXPECT_FALSE(l.LoadFromFile(WorkDir + QStringLiteral("umenu9.mfg")));
}

TEST_F(SetupMenu, ANewLayoutTakesTheFirstFreeNumber) {
    const struct {
        QStringList files;
        // The lowest gap wins, not the number after the highest: with 1 and 3 taken the answer is
        // 2. add.mfg is not a user layout and takes up no number.
        int expected;
    } cases[] = {{{}, 1},
                 {{"umenu1.mfg", "umenu2.mfg"}, 3},
                 {{"umenu1.mfg", "umenu3.mfg"}, 2},
                 {{"add.mfg", "umenu2.mfg"}, 1}};
    for (const auto& c : cases) {
        // Files of the previous case would shift the result, so they are removed first. add.mfg is
        // named separately because UserLayoutFiles() does not list it.
        for (const QString& f : UserLayoutFiles() + QStringList{QStringLiteral("add.mfg")})
            QFile::remove(path(f));
        for (const QString& f : c.files)
            writeFile(f);
        EXPECT_EQ(FirstFreeUserLayout(), c.expected) << c.files.join(u',').toStdString();
        EXPECT_FALSE(UserLayoutFiles().contains(QStringLiteral("add.mfg"), Qt::CaseInsensitive));
    }
}

TEST_F(SetupMenu, TheMainWindowShowsTheUserLayoutOfTheSettingAndItsCommandsRun) {
    TSetupMenu layout = sampleLayout(WorkDir + QStringLiteral("umenu1.mfg"));
    ASSERT_EQ(layout.WriteToFile(), QString());
    // In this setting 4 stands for umenu1.mfg, the first user layout.
    Settings()->MenuSetup->MenuSetup->SetAsInteger(4);
    QStringList ran;
    // Each replaced command records its name and the sender's tag. For mnuExtraExeClick the tag is
    // the index into ExtraPrograms, which is how one handler serves all the programs.
    for (const char* handler : {"mnuCalcClick", "mnuExtraExeClick"})
        ShellHooks().Commands.insert(QString::fromLatin1(handler), [&ran, handler](QObject* sender) {
            ran << QStringLiteral("%1 %2").arg(QString::fromLatin1(handler)).arg(vcl::tag(sender));
        });

    TMainFormTalvir form;
    auto* menu = qobject_cast<QMenuBar*>(form.layout()->menuBar());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), QStringLiteral("UserMenu"));
    // Each program is kept as its path, an exclamation mark and its folder, in layout order. The
    // entry without a path is not added, so Notepad has index 0 and the second calculator index 1.
    EXPECT_EQ(form.ExtraPrograms, QStringList({QStringLiteral("C:\\WIN\\NOTEPAD.EXE!C:\\WIN\\"),
                                               QStringLiteral("D:\\CALC.EXE!D:\\")}));
    const QList<QAction*> tops = menu->actions();
    ASSERT_EQ(tops.size(), 3);
    QMenu* main = tops[0]->menu();
    ASSERT_TRUE(main);
    const QList<QAction*> items = main->actions();
    ASSERT_EQ(items.size(), 3);  // the section, the program and the one without a path
    const QList<QAction*> section = items[0]->menu()->actions();
    ASSERT_EQ(section.size(), 2);
    EXPECT_TRUE(section[1]->isSeparator());
    EXPECT_EQ(vcl::tag(items[2]), -1);  // no path: no command
    EXPECT_EQ(vcl::tag(tops[1]), -1);   // an action the standard menu lacks

    // Five items are triggered and three commands run: the program without a path and the unknown
    // action stay visible in the menu but do nothing.
    section[0]->trigger();
    items[1]->trigger();
    items[2]->trigger();
    tops[1]->trigger();
    tops[2]->trigger();
    EXPECT_EQ(ran, QStringList({QStringLiteral("mnuCalcClick 0"), QStringLiteral("mnuExtraExeClick 0"),
                                QStringLiteral("mnuExtraExeClick 1")}));

    // Building the menu also writes mnu.ini, where the entry marked as a button appears under its
    // command name.
    win::IniFile mnu(WorkDir + QStringLiteral("mnu.ini"));
    EXPECT_EQ(mnu.readString(QStringLiteral("common"), QStringLiteral("version"), {}),
              QStringLiteral("2.00"));
    EXPECT_TRUE(mnu.keys(QStringLiteral("button")).contains(QStringLiteral("mnuExtraExe")));
}

TEST_F(SetupMenu, AMissingUserLayoutKeepsTheStandardMenu) {
    // No layout file is written in this test, so the number 6 leads to nothing and the window
    // falls back to its own menu.
    Settings()->MenuSetup->MenuSetup->SetAsInteger(6);
    TMainFormTalvir form;
    EXPECT_EQ(form.layout()->menuBar()->objectName(), QStringLiteral("MainMenu"));
}

TEST_F(SetupMenu, TheStandardMenuImportsDepthFirstWithParentPositions) {
    TMainFormTalvir form;
    TSetupMenu layout;
    ASSERT_TRUE(LoadLayoutNumber(layout, 1, qobject_cast<QMenuBar*>(form.layout()->menuBar())));
    EXPECT_EQ(layout.Name, QStringLiteral("Талвир"));
    ASSERT_FALSE(layout.Items.isEmpty());
    EXPECT_EQ(layout.Items[0].Name, layout.Items[0].Caption);  // a top-level item: its caption
    EXPECT_EQ(layout.Items[0].Level, 0);
    int calc = -1;
    for (int i = 0; i < layout.Items.size(); ++i) {
        // The parent's position, counted from one, is at most i, so a parent comes before its
        // children and the first item can only be at the top level.
        EXPECT_LT(layout.Items[i].Level, i + 1) << i;
        if (layout.Items[i].Name == QLatin1String("mnuCalc"))
            calc = i;
    }
    ASSERT_GE(calc, 0);
    const MyMenuItem& c = layout.Items[calc];
    EXPECT_EQ(c.bName, QStringLiteral("mnuCalc"));
    EXPECT_EQ(c.Job, c.Caption);
    // Level counts from one, so one is taken off to get the parent's index; Unit holds that
    // parent's caption.
    EXPECT_EQ(c.Unit, layout.Items[c.Level - 1].Caption);
}

}  // namespace
