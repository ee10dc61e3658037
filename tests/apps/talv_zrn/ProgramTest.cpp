// The program run in this process as main runs it, on a prepared work folder: its main window comes up,
// and its exit ends the run and gives up what the run held (the work folder's lock) on every road: the
// menu, the window's close, with a cargo declaration window open or not, modified or not, and with the
// exit question's answer kept from the run before.
#include "model/documents/DocumentFactory.h"
#include "model/tree/Value.h"
#include "support/FormScript.h"
#include "support/RealProgram.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/DocumentOpening.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const QString kExitQuestion = QStringLiteral("Вы действительно хотите закончить\r  работу с программой ?");

TEST(ProgramExit, StartsOnAPreparedFolderAndEndsWithYesToTheExitQuestion) {
    testsupport::ProgramFolders folders;
    form_script::FormScript user;
    user.letRun().press(QStringLiteral("Да"));
    bool locked = false;
    const int code = folders.run([&](TMainFormTalvir& main) {
        locked = QFile::exists(folders.lockFile());
        QTest::mouseClick(main.Button(QStringLiteral("ExitBtn")), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(locked);
    EXPECT_FALSE(QFile::exists(folders.lockFile()));
    EXPECT_EQ(testsupport::ProgramMainWindow(), nullptr);
    ASSERT_FALSE(user.asked().empty());
    EXPECT_EQ(user.asked().back().text.toStdString(), kExitQuestion.toStdString());
}

TEST(ProgramExit, AYesKeptWithoutAskingAgainEndsTheNextRunAtOnce) {
    testsupport::ProgramFolders folders;
    {
        form_script::FormScript user;
        user.letRun().step({{}, true, QStringLiteral("Да"), false, {}});
        EXPECT_EQ(folders.run([](TMainFormTalvir& main) { main.Item(QStringLiteral("mnuExit"))->trigger(); }), 0);
        ASSERT_EQ(user.asked().size(), 2u);
        EXPECT_EQ(user.asked()[1].checkBoxText.toStdString(), "Больше не спрашивать");
    }
    form_script::FormScript user;
    user.letRun();
    EXPECT_EQ(folders.run([](TMainFormTalvir& main) { main.Item(QStringLiteral("mnuExit"))->trigger(); }), 0);
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_FALSE(QFile::exists(folders.lockFile()));
}

// The roads to the end: the menu's "Выход" or the window's own close (as the window manager closes it),
// with a cargo declaration window open or not, changed by typing into its first box or not.
TEST(ProgramExit, YesToTheExitQuestionEndsTheRunOnEveryRoad) {
    const struct {
        const char* road;
        bool declaration;
        bool modified;
    } cases[] = {
        {"menu", false, false}, {"close", false, false}, {"menu", true, false},
        {"close", true, false}, {"menu", true, true},    {"close", true, true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.road) + (c.declaration ? " with a declaration" : "") +
                                 (c.modified ? ", changed" : "");
        testsupport::ProgramFolders folders;
        form_script::FormScript user;
        user.letRun().press(QStringLiteral("Да"));
        if (c.modified)
            user.press(QStringLiteral("Нет"));
        QPointer<TDocShowForm> window;
        bool changed = false;
        const int code = folders.run([&](TMainFormTalvir& main) {
            if (c.declaration)
                window = testsupport::OpenCargoDeclaration(main);
            if (window && c.modified) {
                // The user clicks box 48 of the window, once it is the active one, and types into it.
                window->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << what;
                auto* box = window->findChild<QWidget*>(QStringLiteral("dbeFV48"));
                EXPECT_NE(box, nullptr) << what;
                if (box)
                    QTest::mouseClick(box, Qt::LeftButton);
                QWidget* editor = window->FEditor;
                EXPECT_TRUE(editor && editor->isVisible()) << what;
                if (editor) {
                    QTest::keyClicks(editor, QStringLiteral("30"));
                    QTest::keyClick(editor, Qt::Key_Return);
                }
                changed = window->CurrentDocument() && window->CurrentDocument()->Modified();
            }
            if (QByteArray(c.road) == "menu")
                main.Item(QStringLiteral("mnuExit"))->trigger();
            else
                main.windowHandle()->close();
        });
        EXPECT_EQ(code, 0) << what;
        EXPECT_FALSE(QFile::exists(folders.lockFile())) << what;
        EXPECT_EQ(testsupport::ProgramMainWindow(), nullptr) << what;
        EXPECT_TRUE(DocumentWindows().isEmpty()) << what;
        if (c.declaration) {
            EXPECT_TRUE(window.isNull()) << what;
        }
        EXPECT_EQ(changed, c.modified) << what;
        const QStringList asked = user.texts();
        ASSERT_EQ(asked.size(), c.modified ? 3 : 2) << what << ": " << asked.join(u'|').toStdString();
        EXPECT_EQ(asked[1].toStdString(), kExitQuestion.toStdString()) << what;
        if (c.modified) {
            EXPECT_TRUE(asked[2].contains(QStringLiteral("отмена записи документа в архив"))) << what;
        }
    }
}

}  // namespace
