// A declaration opened again while the window that had it is still on its way out: the menu's
// "Документ → ГТД → Из архива" and the document windows' own road taken right after the window's close
// command, before the event loop has come round to the closed window's delete.
#include "ArchivedDeclarations.h"
#include "WindowCommands.h"
#include "archive/ArchView.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using testsupport::pressCommand;

TEST(DeclarationReopenProgram, ADeclarationOpenedAgainWhileItsWindowClosesGetsAWindowOfItsOwn) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun();
    user.press(u"Нет"_s);  // the first window's save question
    user.act([](QDialog& d) {
        auto* browser = qobject_cast<TfrmArchView*>(&d);
        ASSERT_NE(browser, nullptr) << d.windowTitle().toStdString();
        QTest::mouseClick(browser->btnCancel, Qt::LeftButton);
    });
    user.press(u"Нет"_s);  // the second window's save question
    user.press(u"Да"_s);   // leaving the program
    bool shownAgain = true, firstGone = false, secondKept = false, secondClosed = false;
    TDocShowForm* reopened = nullptr;
    QPointer<TDocShowForm> first;
    folders.run([&](TMainFormTalvir& main) {
        testsupport::archiveDeclarations(folders, {"000001"});
        first = testsupport::OpenCargoDeclaration(main);
        ASSERT_FALSE(first.isNull());
        // Looked at, and counted changed: "Нет" closes it unsaved.
        first->CurrentDocument()->SetModified(true);
        pressCommand(*first, 4);
        ASSERT_FALSE(first.isNull());
        // The menu's choice from the archive at once: the browser comes, the closed window stays hidden.
        main.Item(u"mnuDeclArch"_s)->trigger();
        shownAgain = !first.isNull() && first->isVisible();
        // The declaration opened again: a window of its own.
        const QPointer<TDocShowForm> second = testsupport::OpenCargoDeclaration(main);
        reopened = second.data();
        ASSERT_FALSE(second.isNull());
        // The loop comes round: the closed window goes, the new one stays and works.
        firstGone = QTest::qWaitFor([&] { return first.isNull(); }, 5000);
        secondKept = !second.isNull() && second->isVisible() && FindDocumentWindow(0) == second;
        ASSERT_FALSE(second.isNull());
        second->CurrentDocument()->SetModified(true);
        pressCommand(*second, 4);
        secondClosed = QTest::qWaitFor([&] { return second.isNull(); }, 5000);
        main.Item(u"mnuExit"_s)->trigger();
    });
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    EXPECT_FALSE(shownAgain);
    EXPECT_NE(reopened, nullptr);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondKept);
    EXPECT_TRUE(secondClosed);
}

}  // namespace
