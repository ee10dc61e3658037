// The program run in this process as main runs it, on a prepared work folder: its main window comes up,
// and its exit ends the run and gives up what the run held (the work folder's lock) on every road: the
// menu, the window's close, with a cargo declaration window open or not, modified or not.
#include "support/FormScript.h"
#include "support/RealProgram.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QToolButton>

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
    EXPECT_EQ(user.asked().back().text, kExitQuestion);
}

}  // namespace
