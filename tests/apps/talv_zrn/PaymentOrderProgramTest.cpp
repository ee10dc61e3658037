// The payment order in the running program as the user has it: a new order from the main menu, left
// incomplete, and the program's exit, which closes the order without its own question and ends the run.
#include "KindTables.h"
#include "core/ui/ExtLabelVar.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/ArchiveModuleTags.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PaymentOrderProgram, TheExitClosesAnIncompleteOrderWithoutItsQuestionAndTheRunEnds) {
    testsupport::ProgramFolders folders;
    windowstest::describeKind(folders, 98, QStringLiteral("VARPLT.DBF"));
    // The archive the close's save question is asked over.
    const std::string archive = folders.program(QStringLiteral("ARCHIV/ARCH_PLT.DBF")).toStdString();
    testsupport::makeDbfTable(archive, {{"FNOM_P", 'C', 6}});
    testsupport::addTags(archive, {{"FNOM_P", "FNOM_P"}});
    testsupport::addModuleTags(folders.program(QStringLiteral("ARCHIV")).toStdString(), 98);
    form_script::FormScript user;
    user.letRun();
    user.press(QStringLiteral("Да"));  // "Вы действительно хотите закончить работу с программой ?"
    user.press(QStringLiteral("Нет"));  // the save question of every document window
    bool typed = false;
    const int code = folders.run([&](TMainFormTalvir& main) {
        main.OnGTDClick(main.Item(QStringLiteral("mnuPlatNew")));
        if (TDocShowForm* window = FindDocumentWindow(98)) {
            // The user types into the window once it is the active one: a sum of 0 leaves the order
            // changed and incomplete.
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            if (auto* box = window->findChild<TExtLabelVar*>(QStringLiteral("dbeK95"))) {
                QTest::mouseClick(box, Qt::LeftButton);
                QTest::keyClick(window->FEditor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(window->FEditor, QStringLiteral("0"));
                QTest::keyClick(window->FEditor, Qt::Key_Return);
                typed = window->CurrentDocument()->Modified();
            }
        }
        main.Item(QStringLiteral("mnuExit"))->trigger();
    });
    EXPECT_TRUE(typed);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(user.pending(), 0u) << user.texts().join(u'|').toStdString();
    for (const QString& text : user.texts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Продолжить редактирование платежки?")));
    EXPECT_TRUE(DocumentWindows().isEmpty());
}

}  // namespace
