/*
 * Drives the main window's commands and checks what they do outside it: starting a program, two
 * hidden key combinations, the communication settings and the choice of reference books. Key
 * events are sent straight to the form, and scripted questioners or dialogs, set up beforehand,
 * answer the boxes that come up. Several tests replace a global hook or path and set it back at
 * their end.
 */
#include "ui/shell/MainFormTalvir.h"

#include "ShellTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/ExecuteSetCommWindow.h"
#include "ui/shell/MainFormTexts.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/DocumentFactory.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"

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
        // "$#" is the number of arguments, and "started" is a relative name, so one file shows
        // both the folder the program ran in and whether it was given arguments.
        writeFile(QStringLiteral("fake.sh"), "#!/bin/sh\necho \"$#\" > started\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        QDir(QString::fromStdString(dir_.path())).mkpath(QStringLiteral("run dir"));
        return script;
    }
    // The program runs as a process of its own, so its mark may come after the start has returned.
    // Looks every 10 ms for up to 5 seconds, then once more for a file made in the last pause.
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

// An entry reads "program!folder". Neither a missing "!" nor an empty part before it may start
// anything, and both are reported as false.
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

namespace {

// A model with just enough behaviour to be created: it denies being import, export or transit.
class CheckedDoc : public TArcDocument {
  public:
    explicit CheckedDoc(uint8_t kind) : TArcDocument(kind, QStringLiteral("CheckedDoc")) {}
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
};

TEST_F(MainFormCommands, ShiftAltF12MakesEveryKindsModelAndShowsTheErrorsOnTheWay) {
    QList<int> made;
    // The kind is noted before the answer, so kind 14 counts as asked for although it gets no
    // model.
    SetDocumentModelMaker([&](int kind) -> TArcDocument* {
        made << kind;
        return kind == 14 ? nullptr : new CheckedDoc(uint8_t(kind));
    });
    TMainFormTalvir form;
    form.setWindowTitle(QStringLiteral("main"));
    vcl::ScriptedDialogs dialogs;
    // The first press picks the set of documents, the two OKs dismiss the errors for kinds 14 and
    // 105.
    dialogs.press(QStringLiteral("Документы")).press(QStringLiteral("OK")).press(QStringLiteral("OK"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F12, Qt::ShiftModifier | Qt::AltModifier);
    QApplication::sendEvent(&form, &key);
    // The maker refers to the local list, so it is removed before the list goes away.
    SetDocumentModelMaker({});
    EXPECT_EQ(made.size(), 30);  // kind 105 is refused before the maker is asked
    EXPECT_EQ(dialogs.asked().size(), 3u);  // the choice, kinds 14 and 105
    EXPECT_EQ(form.windowTitle(), QStringLiteral("main"));
}

}  // namespace

namespace {

TEST_F(MainFormCommands, TheCommunicationSettingsItemShowsTheirWindow) {
    int shown = 0;
    // Counts the call and returns true, as ++shown is at least 1.
    ExecuteSetCommWindow = [&] { return ++shown > 0; };
    TMainFormTalvir form;
    form.Item(QStringLiteral("mnuSetComm"))->trigger();
    ExecuteSetCommWindow = nullptr;
    EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

TEST_F(MainFormCommands, TheOkatoAndTaxOfficeBooksLieInTheSharedFolder) {
    // The folder carries its closing backslash, and the table name is appended to it as it is.
    SharedFolderPath = QStringLiteral("C:\\SHARED\\");
    QString table, key;
    ASSERT_TRUE(NsiEditBook(0, table, key));
    EXPECT_EQ(table, QStringLiteral("C:\\SHARED\\USEROKAT.DBF"));
    EXPECT_EQ(key, QStringLiteral("KOD"));
    ASSERT_TRUE(NsiEditBook(1, table, key));
    EXPECT_EQ(table, QStringLiteral("C:\\SHARED\\REG_NI.DBF"));
    EXPECT_EQ(key, QStringLiteral("CODE"));
    EXPECT_FALSE(NsiEditBook(2, table, key));
    SharedFolderPath.clear();
}

}  // namespace
