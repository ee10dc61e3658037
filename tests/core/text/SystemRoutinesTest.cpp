/*
 * Drives helpers for commands, file masks, registry strings, fonts, temporary names, widget sizes
 * and trace output against the running system. ScriptedQuestioner takes the place of message
 * boxes: answers are queued before the call, questions are recorded in order, and a question
 * without an answer raises, so a test can also prove that nothing was asked. File tests keep to a
 * TempFolder, and the tests that need fonts or widgets first make sure of the application object
 * through systest::guiApp.
 */
#include "core/text/SystemRoutines.h"

#include "core/text/ResourceText.h"
#include "platform/rtl/Questions.h"

#include "QStringPrint.h"
#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

using systest::readBytes;
using systest::TempFolder;
using systest::writeBytes;

namespace {

// Runs body with the current folder set to folder.
template <class F>
auto inFolder(const QString& folder, F body) {
    // The current folder belongs to the whole process, so it is put back before the result goes
    // out; otherwise later tests would resolve relative paths in the wrong place.
    QString old = QDir::currentPath();
    QDir::setCurrent(folder);
    auto result = body();
    QDir::setCurrent(old);
    return result;
}

}  // namespace

TEST(SystemRoutines, RunCommandAndWaitReportsAFailedCommandAndStartsNothingElse) {
    TempFolder t;
    // A batch file that would show that the failed command was handed on.
    writeBytes(t.file("A.Bat"), "#!/bin/sh\ntouch handed-on\n");
    QFile::setPermissions(t.file("A.Bat"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        rtl::ScriptedQuestioner none;  // any message would be unanswered and raise
        // With the last argument false the exit code 3 is just returned; the same failure with
        // true asks two questions further down.
        EXPECT_EQ(inFolder(t.path(),
                           [] {
                               return RunCommandAndWait("/bin/sh", {"-c", "exit 3"}, false);
                           }),
                  3);
        EXPECT_EQ(inFolder(t.path(), [] { return RunCommandAndWait("/bin/sh", {"-c", "exit 0"}, true); }), 0);
        // A program that cannot be started answers -1 and stays silent even with messages switched
        // on, unlike one that ran and failed.
        EXPECT_EQ(RunCommandAndWait(t.file("missing"), {}, true), -1);
    }
    rtl::ScriptedQuestioner answers;
    // One failed command shows two messages in turn, the command line and then the code, so two
    // answers are needed.
    answers.answer(rtl::mrOk).answer(rtl::mrOk);
    EXPECT_EQ(inFolder(t.path(), [] { return RunCommandAndWait("/bin/sh", {"-c", "exit 3"}, true); }), 3);
    ASSERT_EQ(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions()[0].text, "Произошла ошибка в команде: /bin/sh -c \"exit 3\"");
    EXPECT_EQ(answers.questions()[1].text, "Код ошибки 3");
    // A batch file started by mistake would run on its own, so it gets 100 ms to leave its mark
    // before the check.
    QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(t.file("handed-on")));
}

TEST(SystemRoutines, RunProgramWithRetryAsksAndRetries) {
    TempFolder t;
    rtl::ScriptedQuestioner answers;
    // OK asks for another try and Cancel gives up: the first failure is retried, the second ends
    // the call with false, which makes two questions.
    answers.answer(rtl::mrOk).answer(rtl::mrCancel);
    EXPECT_FALSE(RunProgramWithRetry(t.file("missing"), {}, 1));
    ASSERT_EQ(answers.questions().size(), 2u);
    const rtl::Question& q = answers.questions()[0];
    EXPECT_EQ(q.kind, rtl::DlgKind::Error);
    EXPECT_EQ(q.buttons, rtl::mbOK | rtl::mbCancel);
    EXPECT_EQ(q.text, ResourceText(61442).replace("%s", t.file("missing")) + "\nПовторить?");

    writeBytes(t.file("noexec"), "#!/bin/sh\n");
    // The questioner keeps its earlier questions, so the new one is read from the back of the
    // list. This file exists but was not made executable, which gives error 5 with a shorter text
    // than for a missing file.
    answers.answer(rtl::mrCancel);
    EXPECT_FALSE(RunProgramWithRetry(t.file("noexec"), {}, 1));
    EXPECT_EQ(answers.questions().back().text, "Ошибка запуска № 5\nПовторить?");
    EXPECT_TRUE(RunProgramWithRetry("/bin/true", {}, 1));
}

TEST(SystemRoutines, DeleteFilesByMask) {
    TempFolder t;
    writeBytes(t.file("W/a.tmp"), "");
    writeBytes(t.file("W/B.TMP"), "");
    writeBytes(t.file("W/c.dbf"), "");
    writeBytes(t.file("W/Sub/d.tmp"), "");
    // A mask that matches nothing counts as success.
    EXPECT_TRUE(DeleteFilesByMask(t.file("W"), "*.NTX"));
    // The folder is given with a backslash and a lower-case w, and the mask in lower case, yet
    // W/a.tmp and W/B.TMP both go: separators and letter case do not matter.
    EXPECT_TRUE(DeleteFilesByMask(t.path() + "\\w", "*.tmp"));
    EXPECT_EQ(QDir(t.file("W")).entryList(QDir::Files), QStringList({"c.dbf"}));
    // "." and ".." (and the sub-folder) cannot be deleted as files.
    EXPECT_FALSE(DeleteFilesByMask(t.file("W"), "*.*"));
    // The false answer above does not mean that nothing happened: c.dbf is gone all the same, and
    // the file in the sub-folder is untouched.
    EXPECT_TRUE(QDir(t.file("W")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(t.file("W/Sub/d.tmp")));
}

TEST(SystemRoutines, CopyFilesByMaskMakesTheTargetFolders) {
    TempFolder t;
    writeBytes(t.file("S/a.dbf"), "a");
    writeBytes(t.file("S/b.txt"), "b");
    writeBytes(t.file("S/Sub/c.dbf"), "c");
    writeBytes(t.file("T/a.dbf"), "old");
    // Without the sub-folder flag T/Sub is not made, while the existing T/a.dbf is overwritten.
    // The upper-case mask still finds a.dbf.
    EXPECT_TRUE(CopyFilesByMask(t.file("S"), "*.DBF", t.file("T"), false));
    EXPECT_EQ(readBytes(t.file("T/a.dbf")), "a");
    EXPECT_FALSE(QFile::exists(t.file("T/b.txt")));
    EXPECT_FALSE(QFile::exists(t.file("T/Sub")));
    // Neither New nor Deep exists yet, so the copy has to make both levels and then Sub below
    // them.
    EXPECT_TRUE(CopyFilesByMask(t.file("S"), "*.dbf", t.file("New/Deep"), true));
    EXPECT_EQ(readBytes(t.file("New/Deep/Sub/c.dbf")), "c");
    EXPECT_FALSE(CopyFilesByMask(t.file("S"), "*.dbf", "Q:\\NOWHERE", false));
}

TEST(SystemRoutines, RegistryStringsUnderTheProductKey) {
    TempFolder t;
    QString result = "unchanged";
    // A missing value replaces the caller's text with the default, so "unchanged" must not
    // survive.
    ReadRegistryString("Paths", "Work", "default", win::RegistryRoot::CurrentUser, result);
    EXPECT_EQ(result, "default");
    WriteRegistryString("Paths", "Work", "/home/u/Работа", win::RegistryRoot::CurrentUser);
    // Key and value names are found whatever their letter case.
    ReadRegistryString("paths", "WORK", "default", win::RegistryRoot::CurrentUser, result);
    EXPECT_EQ(result, "/home/u/Работа");
    // Reading through the full path shows that the routines put the product key in front of the
    // section name.
    EXPECT_EQ(win::Registry::readString(win::RegistryRoot::CurrentUser, "SOFTWARE\\Brightmoor\\Talvir\\Paths",
                                        "Work"),
              "/home/u/Работа");
    // The two roots are separate stores: what was written for the current user is not seen under
    // the local machine.
    ReadRegistryString("Paths", "Work", "default", win::RegistryRoot::LocalMachine, result);
    EXPECT_EQ(result, "default");

    // A store that cannot be written raises nothing.
    qputenv("XDG_CONFIG_HOME", t.file("a-file").toUtf8());
    // The settings folder now points at a plain file, so nothing can be created below it and the
    // write has to fail.
    writeBytes(t.file("a-file"), "");
    EXPECT_NO_THROW(WriteRegistryString("Paths", "Work", "x", win::RegistryRoot::CurrentUser));
}

TEST(SystemRoutines, FontTextRoundTrip) {
    ASSERT_TRUE(systest::guiApp());
    QFont arial("Arial");
    arial.setPixelSize(11);
    QString text;
    // The height is written negative, the Windows way of giving a character height in pixels
    // without the leading: 11 pixels become -11.
    FontToText(arial, 0, nullptr, text);
    EXPECT_EQ(text, "NAME=Arial,COLOR=0,HEIGHT=-11,STYLE=[]");

    QFont font("Times New Roman");
    font.setPixelSize(15);
    font.setBold(true);
    font.setItalic(true);
    rtl::StringList list;
    list.add("OTHER=1");
    // Entries already in the list come first. An entry holding a blank or a comma is quoted as a
    // whole, so the style list with its inner comma stays one entry when the text is split again.
    FontToText(font, 0x0000FF, &list, text);
    EXPECT_EQ(text, "OTHER=1,\"NAME=Times New Roman\",COLOR=255,HEIGHT=-15,\"STYLE=[fsBold,fsItalic]\"");

    QFont back;
    int color = -1;
    // The foreign entry OTHER=1 at the front is passed over and does not stop the reading.
    TextToFont(text, back, color, nullptr);
    EXPECT_EQ(back.family(), "Times New Roman");
    EXPECT_EQ(color, 255);
    EXPECT_EQ(back.pixelSize(), 15);
    EXPECT_TRUE(back.bold());
    EXPECT_TRUE(back.italic());
    EXPECT_FALSE(back.underline());

    QFont fresh;
    FontToText(fresh, 0, nullptr, text);
    // The target starts out as an underlined Courier, so the texts agree only if reading also
    // clears styles the text does not name.
    QFont restored("Courier");
    restored.setUnderline(true);
    TextToFont(text, restored, color, nullptr);
    QString again;
    FontToText(restored, color, nullptr, again);
    EXPECT_EQ(again, text);
}

TEST(SystemRoutines, TextToFontStopsAtABadEntry) {
    ASSERT_TRUE(systest::guiApp());
    QFont font("Courier");
    font.setPixelSize(9);
    int color = 7;
    // Entries take effect in order up to the first bad one: the name is applied, "red" is no
    // number, and so colour 7 and height 9 stay as they were.
    TextToFont("NAME=Arial,COLOR=red,HEIGHT=-20,STYLE=[fsBold]", font, color, nullptr);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(color, 7);
    EXPECT_EQ(font.pixelSize(), 9);
    // This time the colour is applied before the bad height stops the reading; the style behind it
    // is not reached, so the font does not turn bold.
    TextToFont("NAME=Arial,COLOR=5,HEIGHT=big,STYLE=[fsBold]", font, color, nullptr);
    EXPECT_EQ(color, 5);
    EXPECT_EQ(font.pixelSize(), 9);
    EXPECT_FALSE(font.bold());
}

TEST(SystemRoutines, TemporaryNamesAndFolder) {
    TempFolder t;
    QString name = MakeTempFileName("DBF", "");
    QFileInfo info(name);
    EXPECT_EQ(info.path(), QDir::tempPath());
    EXPECT_TRUE(info.fileName().startsWith("~FR"));
    EXPECT_EQ(info.suffix(), "DBF");
    EXPECT_FALSE(info.exists());
    // The base name must be free with any extension, not just with DBF, so companion files can
    // share it.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({info.completeBaseName() + ".*"}).isEmpty());
    EXPECT_EQ(QFileInfo(MakeTempFileName("txt", t.path())).path(), t.path());

    QString folder = "unchanged";
    GetTempDir(folder);
    EXPECT_EQ(folder, QDir::tempPath() + "/");
}

TEST(SystemRoutines, AlignedChildrenExtentAndShiftState) {
    ASSERT_TRUE(systest::guiApp());
    QWidget panel;
    auto child = [&](int align, int w, int h) {
        auto* c = new QWidget(&panel);
        // The alignment travels as a dynamic property named "Align", which the measured routine
        // has to look up on the widget.
        c->setProperty("Align", align);
        c->resize(w, h);
    };
    child(alLeft, 10, 100);
    child(alRight, 20, 100);
    child(alTop, 300, 5);
    child(alBottom, 300, 7);
    child(alClient, 50, 60);
    child(alNone, 1000, 1000);
    // A widget one level deeper with a huge size would spoil the sums if more than the direct
    // children were counted.
    auto* grandchild = new QWidget(panel.findChildren<QWidget*>().first());
    grandchild->setProperty("Align", int(alLeft));
    grandchild->resize(999, 999);
    int width = -1, height = -1;
    GetAlignedChildrenExtent(&panel, width, height);
    // Width adds left, right and client: 10 + 20 + 50 = 80. Height adds top, bottom and client: 5
    // + 7 + 60 = 72. The unaligned child of 1000 by 1000 adds nothing.
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 72);
    EXPECT_EQ(CurrentShiftState(), 0u);
}

TEST(SystemRoutines, DebugTraceCutsAndEndsTheLine) {
    // Descriptor 2 is led into a pipe for the length of the call, so the trace line can be read
    // back byte by byte.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    int saved = dup(2);
    dup2(pipeFds[1], 2);
    DebugTrace(QString(300, u'я'));
    // Restoring descriptor 2 and closing pipeFds[1] removes both write ends. With one left open,
    // the read loop below would wait forever and not see the end of the data.
    dup2(saved, 2);
    close(saved);
    close(pipeFds[1]);
    QByteArray got;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    close(pipeFds[0]);
    // Of 300 letters 254 remain, followed by line feed and carriage return in that order. The cut
    // counts characters, not bytes: each of these letters takes two bytes in UTF-8.
    EXPECT_EQ(got, QString(254, u'я').toUtf8() + "\n\r");
}

TEST(SystemRoutines, UserAndComputerNamesAreTheSystemsOwn) {
    // The expected names come from the system's own id and uname programs, trimmed because their
    // output ends with a line break.
    const auto output = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished();
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    };
    EXPECT_EQ(LoginUserName(), output(QStringLiteral("id"), {QStringLiteral("-un")}));
    EXPECT_EQ(LocalComputerName(), output(QStringLiteral("uname"), {QStringLiteral("-n")}));
    EXPECT_FALSE(LocalComputerName().isEmpty());
}
