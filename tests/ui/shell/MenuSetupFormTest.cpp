/*
 * Drives the menu setup window, its item dialog and the toolbar button list without a real user,
 * scripted dialogs standing in for one. Most window tests give the window a flat Layout of
 * captions with levels, call LoadTree to show it as a tree, change the tree, and compare the list,
 * which must follow each change. Others go through ApplyUserMenu or read the written files back.
 * The menu registry and the window outlive a test, so the fixture clears both afterwards.
 */
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/MenuItemDialog.h"
#include "ui/shell/MenuSetupForm.h"

#include "ShellTestSupport.h"

#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/IniFile.h"

#include <QAction>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QToolButton>

namespace {

using shelltest::ShellTest;

// Name repeats the caption, so a test can tell and match items by caption alone.
MyMenuItem menuSetupEntry(const char* caption, uint16_t level) {
    MyMenuItem m;
    m.Caption = QString::fromUtf8(caption);
    m.Name = m.Caption;
    m.Types = 1;
    m.Level = level;
    return m;
}

// Gives the order and nesting as one comparable line, such as "A:0 a1:1 x:2", so that a failure
// shows the entire layout.
QString layoutShape(const TSetupMenu& l) {
    QStringList out;
    for (const MyMenuItem& m : l.Items)
        out << QStringLiteral("%1:%2").arg(m.Caption).arg(m.Level);
    return out.join(u' ');
}

class MenuSetupWindowTest : public ShellTest {
  protected:
    // The window and the registry are the run's; each test starts a run of its own.
    ~MenuSetupWindowTest() override {
        // The window goes first because it writes the registry's names to mnu.ini on its way out;
        // with the registry emptied before it, that list would be empty.
        DestroyMenuSetupWindow();
        MenuRegistry() = TMenuRegistry();
    }
    // A, with a1 (holding x) and a2; B with b1; C.
    static TSetupMenu sample() {
        TSetupMenu l;
        l.Name = QStringLiteral("Проба");
        // b1 stands at 5 directly under B at 0: levels may skip, and a deeper level than the item
        // before is enough to make a child.
        l.Items = {menuSetupEntry("A", 0),  menuSetupEntry("a1", 1), menuSetupEntry("x", 2),
                   menuSetupEntry("a2", 1), menuSetupEntry("B", 0),  menuSetupEntry("b1", 5),
                   menuSetupEntry("C", 0)};
        return l;
    }
    static QTreeWidgetItem* node(TfrmMenuSetup& w, const QString& caption) {
        // The search goes through all depths and takes the first match, which is unambiguous as
        // long as captions are not repeated.
        const auto found = w.Tree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(MenuSetupWindowTest, SettingUpTheStandardMenuProposesTheFirstFreeLayoutAndOkMakesItTheSetting) {
    writeFile(QStringLiteral("umenu1.mfg"), "[Common]\r\nName=One\r\nVersion=2.00\r\n");
    writeFile(QStringLiteral("umenu2.mfg"), "[Common]\r\nName=Two\r\nVersion=2.00\r\n");
    TMainFormTalvir form;
    vcl::ScriptedDialogs user;
    // Steps are used in the order the dialogs appear: "Ok" answers the setup window, and the text
    // answers the naming dialog that follows it.
    user.press(QStringLiteral("Ok")).type(QStringLiteral("Моё меню"));
    EXPECT_EQ(ShellHooks().ApplyUserMenu(&form, 1, form.ExtraPrograms), nullptr);

    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[1].title, QStringLiteral("Настройка наименования меню"));
    // umenu1 and umenu2 are taken, so the new layout becomes umenu3.mfg, and 6 is the setting that
    // goes with it.
    EXPECT_EQ(Settings()->MenuSetup->MenuSetup->GetAsInteger(), 6);
    TSetupMenu saved;
    ASSERT_TRUE(saved.LoadFromFile(WorkDir + QStringLiteral("umenu3.mfg")));
    EXPECT_EQ(saved.Name, QStringLiteral("Моё меню"));
    EXPECT_FALSE(saved.Items.isEmpty());
    EXPECT_EQ(form.CurrentMenu()->objectName(), QStringLiteral("UserMenu"));  // "Ok" applied it
}

TEST_F(MenuSetupWindowTest, CancelKeepsTheSettingAndAMissingUserLayoutShowsNoWindow) {
    Settings()->MenuSetup->MenuSetup->SetAsInteger(1);
    TMainFormTalvir form;
    vcl::ScriptedDialogs user;
    user.press(QStringLiteral("Отмена"));
    ShellHooks().ApplyUserMenu(&form, 2, form.ExtraPrograms);  // orbel.mfg is missing here: no window
    ShellHooks().ApplyUserMenu(&form, 1, form.ExtraPrograms);
    // One dialog for two calls, and one scripted press: the call for the missing layout must not
    // have used it up.
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(Settings()->MenuSetup->MenuSetup->GetAsInteger(), 1);
    EXPECT_EQ(form.CurrentMenu(), form.MainMenu());
    EXPECT_TRUE(UserLayoutFiles().isEmpty());
}

TEST_F(MenuSetupWindowTest, CtrlWithAnArrowMovesTheSelectedItemAndTheListFollows) {
    // Levels are compared as exact numbers, not as mere depth: after a2 goes up, x has 3 under a1
    // at 1. Left gives an item its parent's level, so x goes from 2 to 1 and b1 from 5 to 0. Right
    // puts B under A, while A, having nothing before it, goes under B. A up, a1 right and C left
    // have nowhere to go and must leave the layout as it was.
    const struct {
        const char* item;
        int key;
        const char* shape;
    } cases[] = {
        {"a2", Qt::Key_Up, "A:0 a2:1 a1:1 x:3 B:0 b1:5 C:0"},
        {"b1", Qt::Key_Up, "A:0 a1:1 x:2 a2:1 b1:1 B:0 C:0"},
        {"A", Qt::Key_Up, "A:0 a1:1 x:2 a2:1 B:0 b1:5 C:0"},
        {"a1", Qt::Key_Down, "A:0 a2:1 a1:1 x:3 B:0 b1:5 C:0"},
        {"a2", Qt::Key_Down, "A:0 a1:1 x:2 B:0 a2:4 b1:4 C:0"},
        {"B", Qt::Key_Right, "A:0 a1:1 x:2 a2:1 B:1 b1:5 C:0"},
        {"A", Qt::Key_Right, "B:0 b1:1 A:1 a1:3 x:4 a2:3 C:0"},
        {"a1", Qt::Key_Right, "A:0 a1:1 x:2 a2:1 B:0 b1:5 C:0"},
        {"x", Qt::Key_Left, "A:0 a1:1 x:1 a2:1 B:0 b1:5 C:0"},
        {"a2", Qt::Key_Left, "A:0 a1:1 x:2 a2:0 B:0 b1:5 C:0"},
        {"b1", Qt::Key_Left, "A:0 a1:1 x:2 a2:1 B:0 b1:0 C:0"},
        {"C", Qt::Key_Left, "A:0 a1:1 x:2 a2:1 B:0 b1:5 C:0"},
    };
    for (const auto& c : cases) {
        // Moves alter the layout, so each case starts from a new window and a new sample.
        TfrmMenuSetup w;
        w.Layout = sample();
        w.LoadTree();
        w.Tree()->setCurrentItem(node(w, QString::fromUtf8(c.item)));
        w.MoveSelected(c.key);
        EXPECT_EQ(layoutShape(w.Layout), QString::fromUtf8(c.shape)) << c.item << " " << c.key;
        // The moved item must stay selected, or pressing the key again would move a different one.
        EXPECT_EQ(w.Tree()->currentItem()->text(0), QString::fromUtf8(c.item));
    }
    TfrmMenuSetup w;
    w.Layout = sample();
    w.LoadTree();
    // The dropped C lands in front of x and takes its level, 2.
    w.MoveBefore(node(w, QStringLiteral("C")), node(w, QStringLiteral("x")));  // a drop
    EXPECT_EQ(layoutShape(w.Layout), QStringLiteral("A:0 a1:1 C:2 x:2 a2:1 B:0 b1:6"));
    // x lies inside A, so moving A there would detach the target together with the branch; the
    // request must change nothing.
    w.MoveBefore(node(w, QStringLiteral("A")), node(w, QStringLiteral("x")));  // not into itself
    EXPECT_EQ(layoutShape(w.Layout), QStringLiteral("A:0 a1:1 C:2 x:2 a2:1 B:0 b1:6"));
}

TEST_F(MenuSetupWindowTest, AddMfgMergesTheItemsNotFoundAtTheirPlace) {
    TSetupMenu add;
    add.FileName = WorkDir + QStringLiteral("add.mfg");
    // A, a1 and x are in the sample already; only y, D and d1 are new.
    add.Items = {menuSetupEntry("A", 0), menuSetupEntry("a1", 1), menuSetupEntry("y", 2),
                 menuSetupEntry("x", 2), menuSetupEntry("D", 0),  menuSetupEntry("d1", 5)};
    ASSERT_EQ(add.WriteToFile(), QString());
    TfrmMenuSetup w;
    w.Layout = sample();
    w.LoadTree();
    w.MergeAddFile();
    // y joins x under a1, behind the item already there, and D comes after C with its child d1,
    // whose level turns from 5 to 9.
    EXPECT_EQ(layoutShape(w.Layout), QStringLiteral("A:0 a1:1 x:2 y:2 a2:1 B:0 b1:6 C:0 D:0 d1:9"));
    EXPECT_EQ(w.Tree()->topLevelItemCount(), 4);
}

TEST_F(MenuSetupWindowTest, SavingKeepsTheTreeOrderAndDeletingTheLayoutDeletesItsFile) {
    TfrmMenuSetup w;
    w.Layout = sample();
    w.Layout.FileName = WorkDir + QStringLiteral("umenu1.mfg");
    w.LoadTree();
    w.Tree()->setCurrentItem(node(w, QStringLiteral("C")));
    w.MoveSelected(Qt::Key_Up);
    ASSERT_TRUE(w.Save());
    TSetupMenu read;
    ASSERT_TRUE(read.LoadFromFile(WorkDir + QStringLiteral("umenu1.mfg")));
    // C has passed B together with B's child, so b1 still follows its parent in the file.
    EXPECT_EQ(layoutShape(read), QStringLiteral("A:0 a1:1 x:2 a2:1 C:0 B:0 b1:6"));

    w.DeleteLayout();
    EXPECT_EQ(w.Tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(w.Layout.Items.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("umenu1.mfg"))));
}

// A name without an extension gets ".mfg" and one with an extension is kept. An empty name becomes
// the number of days since 30 December 1899, so 1 January 2000 would give 36526.mfg.
TEST_F(MenuSetupWindowTest, TheNewLayoutPanelCompletesTheFileName) {
    const struct {
        const char* typed;
        QString file;
    } cases[] = {{"mine", WorkDir + QStringLiteral("mine.mfg")},
                 {"mine.cfg", WorkDir + QStringLiteral("mine.cfg")},
                 {"", WorkDir + QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate())) + ".mfg"}};
    for (const auto& c : cases) {
        TfrmMenuSetup w;
        w.Layout = sample();
        w.LoadTree();
        w.NewLayoutName()->setText(QStringLiteral("Новая"));
        w.NewLayoutFile()->setText(QString::fromUtf8(c.typed));
        w.WriteNewLayout();
        EXPECT_EQ(w.Layout.FileName, c.file) << c.typed;
        TSetupMenu read;
        EXPECT_TRUE(read.LoadFromFile(c.file)) << c.typed;
        EXPECT_EQ(read.Name, QStringLiteral("Новая"));
    }
}

TEST_F(MenuSetupWindowTest, ANewItemTakesTheStandardActionOrIsDroppedOnCancel) {
    TMainFormTalvir form;
    // The registry is filled from the main menu first, since a new item takes its default section
    // and action from there.
    EnsureMenuRegistry(form.MainMenu());
    TfrmMenuSetup w;
    w.Layout = sample();
    w.LoadTree();
    w.Tree()->setCurrentItem(node(w, QStringLiteral("B")));
    vcl::ScriptedDialogs user;
    // The first NewItem call meets this cancel and must leave the layout untouched; the second
    // meets the step below.
    user.press(QStringLiteral("Отменить"));
    user.step({QStringLiteral("Записать"), std::nullopt, QStringLiteral("Новое"), 1, std::nullopt, false});
    w.NewItem(true);
    EXPECT_EQ(layoutShape(w.Layout), layoutShape(sample()));
    w.NewItem(true);
    ASSERT_EQ(w.Layout.Items.size(), 8);
    // Index 6 lies between b1 and C: the item becomes the last child of B and shares b1's level of
    // 5.
    const MyMenuItem& added = w.Layout.Items[6];
    EXPECT_EQ(added.Caption, QStringLiteral("Новое"));
    EXPECT_EQ(added.Level, 5);
    EXPECT_EQ(added.Types, 1);
    const TMenuRegistry& registry = MenuRegistry();
    EXPECT_EQ(added.Unit, registry.Sections().first());
    EXPECT_EQ(added.Job, registry.Actions(added.Unit).first());
    EXPECT_EQ(added.bName, registry.NameOf(added.Unit, added.Job));
    EXPECT_EQ(added.Tag, registry.Find(added.bName)->Tag);
}

TEST_F(MenuSetupWindowTest, TheItemDialogShowsAndKeepsAProgram) {
    TfrmNewMI d;
    MyMenuItem m;
    m.Caption = QStringLiteral("Блокнот");
    m.Types = 2;
    m.Job = QStringLiteral("C:\\WIN\\NOTEPAD.EXE");
    m.Unit = QStringLiteral("C:\\WIN\\");
    m.Glyph = QStringLiteral("pad.bmp");
    m.Button = true;
    m.NumPos = 3;
    d.Fill(m, MenuRegistry());
    EXPECT_EQ(d.height(), 333);
    EXPECT_EQ(d.PathEdit->text(), m.Job);
    d.PathEdit->setText(QStringLiteral("D:\\CALC.EXE"));
    MyMenuItem kept = m;
    d.Store(kept);
    // Only the path was edited, so Unit keeps the old folder even though Job now points to another
    // drive.
    EXPECT_EQ(std::tie(kept.Job, kept.Unit, kept.Glyph, kept.Button, kept.NumPos),
              std::tie("D:\\CALC.EXE", m.Unit, m.Glyph, m.Button, m.NumPos));
    // Row 0 is the separator: the dialog shrinks from 333 to 115, and storing replaces the caption
    // with "-".
    d.TypeList->setCurrentRow(0);
    EXPECT_EQ(d.height(), 115);
    d.Store(kept);
    EXPECT_EQ(kept.Caption, QStringLiteral("-"));
}

TEST_F(MenuSetupWindowTest, TheWindowRewritesMnuIniWhenItGoes) {
    TMainFormTalvir form;
    EnsureMenuRegistry(form.MainMenu());
    // Removed here so that the file read at the end must have been written after this point.
    QFile::remove(path(QStringLiteral("mnu.ini")));
    vcl::ScriptedDialogs user;
    user.press(QStringLiteral("Отмена"));
    ShellHooks().ApplyUserMenu(&form, 1, form.ExtraPrograms);
    // Cancel does not destroy the window, so it takes the explicit call below to make it write the
    // file.
    ASSERT_TRUE(MenuSetupWindow());
    DestroyMenuSetupWindow();
    win::IniFile mnu(WorkDir + QStringLiteral("mnu.ini"));
    EXPECT_EQ(mnu.keys(QStringLiteral("button")), MenuRegistry().Names());
}

TEST_F(MenuSetupWindowTest, TheButtonListSetsVisibilityInTheActiveMenu) {
    QMenuBar standard, user;
    // Both menus hold an action with the same caption, one of them inside a submenu, so the list
    // has to find the copy by caption in the menu it is given.
    QAction* own = standard.addAction(QStringLiteral("Веритон"));
    QAction* copy = user.addMenu(QStringLiteral("Сервис"))->addAction(QStringLiteral("Веритон"));
    QToolButton button;
    TMnuBtnList list;
    list.AddButton(QStringLiteral("Веритон"), own, false, &button);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0)->MenuItem, own);
    EXPECT_EQ(list.Get(1), nullptr);
    // Only the copy in the given menu is hidden; the action of the standard menu stays visible.
    // The tool button is disabled, not hidden.
    list.ApplyVisibility(&user);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_TRUE(own->isVisible());
    EXPECT_FALSE(button.isEnabled());
    list.Get(0)->Visible = true;
    // Without a menu to search, the entry's Visible must still reach its button.
    list.ApplyVisibility(nullptr);
    EXPECT_TRUE(own->isVisible());
    EXPECT_TRUE(button.isEnabled());
}

}  // namespace
