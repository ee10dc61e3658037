#include "ui/shell/MainFormTalvir.h"

#include "ShellTestSupport.h"
#include "platform/rtl/Questions.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QThread>

namespace {

class MainFormCommands : public shelltest::ShellTest {
  protected:
    // A program that leaves a mark in the folder it was started in, with its arguments.
    QString fakeProgram() {
        const QString script = path(QStringLiteral("fake.sh"));
        writeFile(QStringLiteral("fake.sh"), "#!/bin/sh\necho \"$#\" > started\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        QDir(QString::fromStdString(dir_.path())).mkpath(QStringLiteral("run dir"));
        return script;
    }
    bool waitFor(const QString& file) {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(file) && timer.elapsed() < 5000)
            QThread::msleep(10);
        return QFile::exists(file);
    }
};

TEST_F(MainFormCommands, AnOutsideProgramStartsInItsFolderWithoutACommandLine) {
    const QString program = fakeProgram();
    // The folder has a blank in it: no shell splits the path into words.
    EXPECT_TRUE(StartExtraProgram(program + QStringLiteral("!") + path(QStringLiteral("run dir"))));
    ASSERT_TRUE(waitFor(path(QStringLiteral("run dir/started"))));
    QFile mark(path(QStringLiteral("run dir/started")));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    EXPECT_EQ(mark.readAll().trimmed(), QByteArray("0"));
}

TEST_F(MainFormCommands, AnEntryWithoutAProgramStartsNothing) {
    fakeProgram();
    EXPECT_FALSE(StartExtraProgram(path(QStringLiteral("fake.sh"))));  // no "!": the whole text is the folder
    EXPECT_FALSE(StartExtraProgram(QStringLiteral("!") + path(QStringLiteral("run dir"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("run dir/started"))));
}

TEST_F(MainFormCommands, ShiftCtrlF11ShowsTheWindowHandleAndHidesTheFirmRegisterItem) {
    TMainFormTalvir form;
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F11, Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(&form, &key);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, QString::number(qulonglong(form.winId())));
    EXPECT_FALSE(form.Item(QStringLiteral("mnuArcRegFirm"))->isVisible());
}

}  // namespace
