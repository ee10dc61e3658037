// The communications bar and the auto-update reached in the running program as a user reaches them: the
// main window's "Телекоммуникации" and a document window's communications button show the bar, whose
// commands run there; "Авто обновление" shows the auto-update window, and the auto-update timer's
// "Выполнить" starts the update unseen. The update program is a stand-in in the update folder that
// INSTALL.INF names; a started update closes the main window.
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsPrint.h"
#include "core/settings/Settings.h"
#include "exchange/comm/frmAutoNew.h"
#include "exchange/comm/frmPnlComm.h"
#include "support/FakeUpdater.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/kit/Unwired.h"
#include "ui/rates/frmGetVal.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The program's folders with the update program's stand-in as INTEGR.EXE of the update folder, and the
// auto-update's clock at the time given.
struct UpdateProgram {
    testsupport::ProgramFolders folders;
    explicit UpdateProgram(QTime now) {
        win::IniFile(folders.program(QStringLiteral("INSTALL.INF")))
            .writeString(QStringLiteral("RVK"), QStringLiteral("RVKPATH"), StoredFolder(update()));
        testsupport::installFakeUpdater(update(QStringLiteral("INTEGR.EXE")));
        SetAutoUpdateClock([now] { return now; });
    }
    ~UpdateProgram() { SetAutoUpdateClock({}); }
    QString update(const QString& name = QString()) const {
        return folders.program(QStringLiteral("RVK/") + name);
    }
    // How the update program was started: its folder, then its arguments.
    QStringList started() const { return testsupport::fakeUpdaterStart(update()); }
    QString renew(const char* key) const {
        return win::IniFile(folders.work(QStringLiteral("RVKRENEW.INI")))
            .readString(QStringLiteral("RVK"), QString::fromLatin1(key), QString());
    }
    QStringList expectedStart() const {
        return {QStringLiteral("DIR=") + QDir(update()).canonicalPath(),
                StoredFolder(folders.work()) + QStringLiteral("RVKRENEW.INI")};
    }
};

TfrmPnlComm* programCommBar() {
    return dynamic_cast<TfrmPnlComm*>(GetPnlComm());
}

// The main window's button shows the bar under the main window as a normal window; its commands run
// there (the remote control presses the main window's remote-control button, the rate update opens the
// rate window waiting for the update program's rates); closing the bar raises the button; the program update
// starts the update program for now to the day's end and closes the main window.
TEST(CommBarProgram, TheMainWindowsButtonShowsTheBarWhoseCommandsRunInTheProgram) {
    UpdateProgram p(QTime(14, 20, 7));
    // The remote control is on: its toolbar button is there.
    win::IniFile(p.folders.work(QStringLiteral("TALVIR.INI")))
        .writeString(QStringLiteral("GtdGlobals"), QStringLiteral("UseUK"), QStringLiteral("1"));
    form_script::FormScript user;
    user.letRun();
    int rateMode = -1;
    user.act([&](QDialog& d) {
        auto* rates = qobject_cast<TfrmGetVal*>(&d);
        ASSERT_NE(rates, nullptr);
        // The window waits for the update program's rates; the user closes it.
        rateMode = rates->Mode();
        rates->done(QDialog::Rejected);
    });
    QStringList reported;
    const TUnwiredReporter reporterBefore =
        SetUnwiredReporter([&reported](const QString& what) { reported << what; });
    bool shown = false, ownedByMain = false, onTop = true, bookClosed = false, raised = false, hidden = false;
    QRect placed, expected;
    p.folders.run([&](TMainFormTalvir& main) {
        QTest::mouseClick(main.CommButton(), Qt::LeftButton);
        TfrmPnlComm* b = programCommBar();
        ASSERT_NE(b, nullptr);
        shown = b->isVisible();
        ownedByMain = b->OwnerForm() == &main;
        onTop = b->windowFlags() & Qt::WindowStaysOnTopHint;
        placed = b->geometry();
        // Right under the main window, three buttons high.
        expected = QRect(main.geometry().x(), main.frameGeometry().y() + main.frameGeometry().height(), 44,
                         4 + 3 * 24 + 2 * 2 + 4);
        b->spUK->click();
        b->spValRenew->click();
        bookClosed = !NsiBases[1] || !NsiBases[1]->active();
        b->close();
        raised = !main.CommButton()->isChecked();
        hidden = !b->isVisible();
        QTest::mouseClick(main.CommButton(), Qt::LeftButton);
        programCommBar()->spArmRenew->click();
    });
    SetUnwiredReporter(reporterBefore);
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ownedByMain);
    EXPECT_FALSE(onTop);
    EXPECT_EQ(placed, expected);
    // Every command of the bar is the program's own: none reports itself unwired.
    EXPECT_EQ(reported, QStringList{});
    EXPECT_EQ(rateMode, TfrmGetVal::gvWait);
    EXPECT_TRUE(bookClosed);
    EXPECT_TRUE(raised);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(p.started(), p.expectedStart());
    EXPECT_EQ(p.renew("Time_From"), QStringLiteral("14:20:00"));
    EXPECT_EQ(p.renew("Time_To"), QStringLiteral("23:59:00"));
    EXPECT_EQ(testsupport::ProgramMainWindow(), nullptr);
}

// A document window's communications button shows the bar on top of the window, under its toolbar; the
// second press hides it.
TEST(CommBarProgram, ADocumentWindowsButtonShowsTheBarOnTopOfIt) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Да"));
    bool shown = false, ownedByWindow = false, onTop = false, hidden = false;
    int top = 0, expectedTop = -1;
    folders.run([&](TMainFormTalvir& main) {
        TDocShowForm* window = testsupport::OpenCargoDeclaration(main);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->FCommButton, nullptr);
        window->FCommButton->click();
        TfrmPnlComm* b = programCommBar();
        ASSERT_NE(b, nullptr);
        shown = b->isVisible();
        ownedByWindow = b->OwnerForm() == window;
        onTop = b->windowFlags() & Qt::WindowStaysOnTopHint;
        top = b->geometry().y();
        expectedTop = window->FSpeedBar->mapToGlobal(QPoint(0, window->FSpeedBar->height())).y();
        window->FCommButton->click();
        hidden = !b->isVisible();
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ownedByWindow);
    EXPECT_TRUE(onTop);
    EXPECT_EQ(top, expectedTop);
    EXPECT_TRUE(hidden);
}

// "Авто обновление", hidden in the standard menu, shows the window with now to the day's end; its OK starts
// the update program and the main window closes without asking.
TEST(CommBarProgram, TheAutoUpdateItemShowsTheWindowWhoseOkStartsTheUpdate) {
    UpdateProgram p(QTime(17, 5, 30));
    form_script::FormScript user;
    user.letRun();
    QStringList proposed;
    user.act([&](QDialog& d) {
        auto* form = qobject_cast<TfrmAutoNew*>(&d);
        ASSERT_NE(form, nullptr);
        proposed = {form->windowTitle(), form->cbHourFrom->currentText(), form->cbMinFrom->currentText(),
                    form->cbHourTo->currentText(), form->cbMinTo->currentText()};
        form->btnOK->click();
    });
    bool itemHidden = false;
    p.folders.run([&](TMainFormTalvir& main) {
        itemHidden = !main.Item(QStringLiteral("mnuRenew"))->isVisible();
        main.Item(QStringLiteral("mnuRenew"))->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(itemHidden);
    EXPECT_EQ(proposed, (QStringList{"Настройки Авто обновления", "17", "05", "23", "59"}));
    EXPECT_EQ(p.started(), p.expectedStart());
    EXPECT_EQ(p.renew("ID"), QStringLiteral("TVR"));
    EXPECT_EQ(p.renew("Time_From"), QStringLiteral("17:05:00"));
    EXPECT_EQ(testsupport::ProgramMainWindow(), nullptr);
}

// The auto-update timer inside its window asks; "Выполнить" starts the update without the window.
TEST(CommBarProgram, TheAutoUpdateTimersYesStartsTheUpdateUnseen) {
    UpdateProgram p(QTime(3, 30, 0));
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Выполнить"));
    p.folders.run([&](TMainFormTalvir& main) {
        TSetAutoUpdate* au = Settings()->SetAutoUpdate;
        au->RVKAutoUpdate->Value = true;
        au->RVKAutoDo->Value = QStringLiteral("0");
        main.AutoUpdateTimer(main.findChild<QTimer*>(QStringLiteral("AutoUpdate")));
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    ASSERT_EQ(user.asked().size(), 2u) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(user.asked()[1].title, QStringLiteral("Наступило время Авто-обновления"));
    EXPECT_EQ(p.started(), p.expectedStart());
    EXPECT_EQ(p.renew("Time_From"), QStringLiteral("03:30:00"));
    EXPECT_EQ(p.renew("Time_To"), QStringLiteral("23:59:00"));
    EXPECT_EQ(testsupport::ProgramMainWindow(), nullptr);
}

}  // namespace
