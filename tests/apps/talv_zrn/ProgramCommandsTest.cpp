// The main window's controls that other layers wire, pressed in the running program: the toolbar's
// customisation, the service keys, the goods dialog's code button that goes through the main window's
// classifier link, and a document command under the network archive's lock.
#include "archive/frmSaveArch.h"
#include "core/base/ProgramPaths.h"
#include "model/linkeddocs/Idents.h"
#include "model/tree/SpravValue.h"
#include "platform/win/IniFile.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/dialogs/frmGood.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/shell/ClassifierLink.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Ends the run as a user does; the script's last step answers the exit question.
void quit(TMainFormTalvir& main) {
    main.Item(QStringLiteral("mnuExit"))->trigger();
}

// Two runs share one set of folders: the first hides the button through the set-up dialog, the
// second has to find it hidden from what the first left in TALVIR.INI. The inner block ends the
// first script before the second one is made.
TEST(ProgramCommands, TheToolbarsDoubleClickHidesAButtonForThisRunAndTheNext) {
    testsupport::ProgramFolders folders;
    {
        form_script::FormScript user;
        user.letRun()
            .act([](QDialog& setup) {
                auto* tree = setup.findChild<QTreeWidget*>(QStringLiteral("tvButtons"));
                ASSERT_NE(tree, nullptr);
                const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("Пользовательские настройки"), Qt::MatchExactly | Qt::MatchRecursive);
                ASSERT_FALSE(found.isEmpty());
                QTreeWidgetItem* settings = found.first();
                // The item has to sit under a group, since the next check reads the parent's text;
                // a top-level item would have a null parent here.
                ASSERT_NE(settings->parent(), nullptr);
                EXPECT_EQ(settings->parent()->text(0).toStdString(), "Настройки");
                EXPECT_EQ(settings->checkState(0), Qt::Checked);
                settings->setCheckState(0, Qt::Unchecked);
                for (QPushButton* b : setup.findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("OK"))
                        b->click();
            })
            .press(QStringLiteral("Да"));
        // Both flags start at the opposite of what is expected, so a run that never gets as far as
        // reading the button fails the test.
        bool shownBefore = false;
        bool shownAfter = true;
        folders.run([&](TMainFormTalvir& main) {
            QToolButton* settings = main.Button(QStringLiteral("SetBtn"));
            ASSERT_NE(settings, nullptr);
            // isVisibleTo asks whether the button would show if the main window did, so the answer
            // does not depend on the window itself being on screen.
            shownBefore = settings->isVisibleTo(&main);
            // The point is given because QTest would otherwise click the panel's centre; this one
            // lies two pixels in from the right edge and two down from the top.
            QTest::mouseDClick(main.ToolbarPanel(), Qt::LeftButton, {}, QPoint(main.ToolbarPanel()->width() - 2, 2));
            shownAfter = settings->isVisibleTo(&main);
            quit(main);
        });
        EXPECT_TRUE(shownBefore);
        EXPECT_FALSE(shownAfter);
        // One dialog answered by letRun, then the set-up window, then the exit question.
        EXPECT_EQ(user.asked().size(), 3u);
    }
    EXPECT_EQ(win::IniFile(folders.work(QStringLiteral("TALVIR.INI"))).value(QStringLiteral("FormSettings\\TMainFormTalvirToolbar"), QStringLiteral("SetBtn")),
              std::optional<QString>(QStringLiteral("0")));
    // The next run shows the toolbar as it was left; the menu item opens the same window.
    form_script::FormScript user;
    // "Отмена" closes the set-up window that N32 opens, so this run changes nothing in the
    // toolbar; "Да" answers the exit.
    user.letRun().press(QStringLiteral("Отмена")).press(QStringLiteral("Да"));
    bool shown = true;
    folders.run([&](TMainFormTalvir& main) {
        shown = main.Button(QStringLiteral("SetBtn"))->isVisibleTo(&main);
        main.Item(QStringLiteral("N32"))->trigger();
        quit(main);
    });
    EXPECT_FALSE(shown);
    ASSERT_EQ(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[1].title.toStdString(), "Настройка панели инструментов");
}

// The script's order gives the indexes used below: 0 is letRun's dialog, 1 the counters, 2 the
// list that "Повторить" brings, 3 the counters again, 4 the list of modes, 5 the exit question.
TEST(ProgramCommands, ShiftCtrlF12ShowsTheCountersAndSwitchesTheClientModes) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun()
        .press(QStringLiteral("Повторить"))
        .press(QStringLiteral("OK"))
        .press(QStringLiteral("Нет"))
        .act([](QDialog& list) {
            auto* items = list.findChild<QListWidget*>();
            ASSERT_NE(items, nullptr);
            // The count is checked first because the items are then taken by position.
            ASSERT_EQ(items->count(), 4);
            EXPECT_EQ(items->item(1)->checkState(), Qt::Checked);  // "ПК900 (Не меняется!)"
            items->item(2)->setCheckState(Qt::Checked);            // "МИРТА"
            items->item(3)->setCheckState(Qt::Checked);            // "_TK_2005_"
            for (QPushButton* b : list.findChildren<QPushButton*>())
                if (vcl::plainCaption(b->text()) == QLatin1String("OK"))
                    b->click();
        })
        .press(QStringLiteral("Да"));
    // Both settings are globals of the test process and the dialog changes them, so they are saved
    // here for the tests that run after this one.
    const uint8_t modesBefore = ModeFlags;
    const bool editionBefore = TariffEdition2005;
    bool mirta = false;
    bool edition = false;
    // Two documents' identities alive while the counters are shown.
    const TIdent held[2];
    folders.run([&](TMainFormTalvir& main) {
        QTest::keyClick(&main, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier);
        // The modes are read right after the key press, which returns only when the whole chain of
        // dialogs has been answered.
        mirta = ModeFlags & mfMirta;
        edition = TariffEdition2005;
        quit(main);
    });
    // Restored before the checks, because a failing ASSERT leaves the test at once and would skip
    // it.
    ModeFlags = modesBefore;
    TariffEdition2005 = editionBefore;
    EXPECT_TRUE(mirta);
    EXPECT_TRUE(edition);
    ASSERT_EQ(user.asked().size(), 6u);
    const QString counters = user.asked()[1].text;
    EXPECT_TRUE(counters.startsWith(QStringLiteral("Application.OnHelp=nil\rApplication.ComponentCount=")))
        << counters.toStdString();
    EXPECT_TRUE(counters.contains(QStringLiteral(" элементов \"TGraphMain\", "))) << counters.toStdString();
    EXPECT_TRUE(counters.contains(QStringLiteral("\rTShowDocument - 0; IdentListCount=2\rОчистить счетчики?")))
        << counters.toStdString();
    // Retry listed the register and asked again.
    EXPECT_EQ(user.asked()[3].text, counters);
    EXPECT_EQ(user.asked()[4].title.toStdString(), "Включить признаки...");
}

// The number of error messages is not fixed but counted beforehand with DocumentFormClass, and the
// script gets one "OK" for each. A kind that gains or loses a window therefore needs no change
// here.
TEST(ProgramCommands, TheFormsCheckMakesEveryKindsWindowInBothVariants) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Формы"));
    // A kind without an editor window says so, and the check goes on.
    int missing = 0;
    // Kinds 0, 7, 14 and so on to 210 are 31 kinds, with two variants each 62 lookups. The count
    // of empty ones must match what the program's own check meets, or the script runs out of step
    // with the dialogs.
    for (int kind = 0; kind <= 210; kind += 7)
        for (int variant : {0, 1})
            if (DocumentFormClass(kind, variant).isEmpty())
                ++missing;
    for (int i = 0; i < missing; ++i)
        user.press(QStringLiteral("OK"));
    user.press(QStringLiteral("Да"));
    QString caption;
    folders.run([&](TMainFormTalvir& main) {
        caption = main.windowTitle();
        QTest::keyClick(&main, Qt::Key_F12, Qt::ShiftModifier | Qt::AltModifier);
        EXPECT_EQ(main.windowTitle(), caption);
        quit(main);
    });
    // With none missing, the dialog at index 2 would be the exit question and not an error
    // message.
    EXPECT_GT(missing, 0);
    // The three others are letRun's dialog, the "Формы" question and the exit question.
    ASSERT_EQ(user.asked().size(), size_t(missing + 3));
    EXPECT_TRUE(user.asked()[2].text.startsWith(QStringLiteral("Ошибка создания формы документа")))
        << user.asked()[2].text.toStdString();
}

TEST(ProgramCommands, TheGoodsDialogsCodeButtonTakesTheCodeTheClassifierLinkChose) {
    testsupport::ProgramFolders folders;
    QStringList searched;
    TClassifierLink::SetFastFind([&searched](const QString& text, bool, QString& code, QString&, QString& name) {
        searched << text;
        code = QStringLiteral("8471300000");
        name = QStringLiteral("ВЫЧИСЛИТЕЛЬНЫЕ МАШИНЫ");
        return true;
    });
    form_script::FormScript user;
    QString shown;
    user.letRun()
        .act([&shown](QDialog& dialog) {
            // The cast holds because this step answers the second dialog of the run, the TfrmGood
            // that Execute shows below.
            auto& goods = static_cast<TfrmGood&>(dialog);
            QTest::mouseClick(goods.findChild<QWidget*>(QStringLiteral("abtnTOV")), Qt::LeftButton);
            // The field is read as a property through QWidget, so the test needs no knowledge of
            // its class, and before reject ends the dialog.
            shown = goods.findChild<QWidget*>(QStringLiteral("edKodTov"))->property("text").toString();
            dialog.reject();
        })
        .press(QStringLiteral("Да"));
    folders.run([&](TMainFormTalvir& main) {
        TfrmGood goods(&main);
        TGoodRecord record;
        record.Code = QStringLiteral("8471");
        goods.Execute(record);
        quit(main);
    });
    // The link is static and its function holds a reference to the local list, so it has to be
    // cleared before this test returns.
    TClassifierLink::SetFastFind({});
    EXPECT_EQ(searched.size(), 1);
    EXPECT_EQ(shown.trimmed().toStdString(), "8471300000");
}

// The waiting window is not a step of the script: a timer finds it and presses its cancel button,
// while the script answers only the message that follows and the exit.
TEST(ProgramCommands, UnderTheNetworkArchiveANewDeclarationWaitsForTheHeldLockUntilTheUserGivesUp) {
    testsupport::ProgramFolders folders;
    win::IniFile(folders.work(QStringLiteral("TALVIR.INI")))
        .writeString(QStringLiteral("GtdGlobals"), QStringLiteral("UseNetWork"), QStringLiteral("True"));
    // Another station writes into the shared archive.
    const QByteArray held = "ivanov\r\nPC1\r\n5\r\n";
    QFile lockFile(folders.program(QStringLiteral("ARCHIV/lock.clt")));
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.write(held);
    // Closed so that the bytes are in the file before the program starts; the same object is
    // opened again at the end to compare them.
    lockFile.close();
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("OK")).press(QStringLiteral("Да"));
    QString title, holder;
    bool freed = false;
    bool opened = true;
    folders.run([&](TMainFormTalvir& main) {
        QPointer<TfrmSaveArch> seen;
        // The menu command below does not return while the program waits, so the window can only
        // be reached from a timer that fires inside that wait.
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<TfrmSaveArch*>(w);
                // Once a window has been seen, later ticks pass it by, so it is cancelled a single
                // time.
                if (!window || !window->isVisible() || seen)
                    continue;
                seen = window;
                // The title and labels are copied before the click, as the window may be gone
                // after it.
                title = window->windowTitle();
                holder = window->lblUser->text() + u'/' + window->lblComputer->text();
                QTest::mouseClick(window->btnCancel, Qt::LeftButton);
            }
        });
        look.start();
        main.Item(QStringLiteral("mnuDeclNew"))->trigger();
        look.stop();
        // A null pointer alone would also fit a window that never appeared; the title shows that
        // it was found, and the null that it has since been destroyed.
        freed = !title.isEmpty() && seen.isNull();
        opened = ShellHooks().FindDocumentWindow(0) != nullptr;
        quit(main);
    });
    EXPECT_EQ(title.toStdString(), "Внимание");
    // The first two lines of the lock file come back as the user and the computer shown in the
    // window.
    EXPECT_EQ(holder.toStdString(), "ivanov/PC1");
    EXPECT_TRUE(freed);
    EXPECT_FALSE(opened);
    ASSERT_EQ(user.asked().size(), 3u);
    EXPECT_EQ(user.asked()[1].text.toStdString(), "Попробуйте открыть архив деклараций позже!");
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    // Giving up must leave the other station's lock byte for byte as it was.
    EXPECT_EQ(lockFile.readAll(), held);
}

}  // namespace
