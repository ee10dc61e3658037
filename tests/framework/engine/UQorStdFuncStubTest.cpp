/*
 * Runs the commands of the standard function stub from script text and compares what comes back,
 * written as type:text, with the expected value. A setup script creates the stub once per test;
 * each test then calls it through the constant STD, or calls the file helpers and the picker form
 * directly. Errors arrive in the reports list, so most tests end by checking that it is empty.
 * Message boxes take answers queued before the call that asks, and the folder dialog is worked by
 * an installed driver.
 */
#include "framework/engine/UQorStdFuncStub.h"
#include "framework/engine/qorfileutil.h"

#include "framework/ScriptEngine.h"
#include "framework/ValueSupport.h"

#include "framework/common/UqOrAlias.h"
#include "framework/engine/DSSegment.h"
#include "framework/engine/FSelDirDialog.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Q is declared to the engine like the rest, so a call to it gets as far as the stub, which then
// has to reject the name itself.
const char* const kCommands[] = {"GetNewID",
                                 "CopyFile",
                                 "RenameFile",
                                 "ForceDirectories",
                                 "VCMP",
                                 "V",
                                 "L",
                                 "Round",
                                 "FormatFloat",
                                 "CopyFiles",
                                 "DeleteFiles",
                                 "SelectDirectory",
                                 "RunProgram",
                                 "ShowMessage",
                                 "FILEEXISTS",
                                 "StringReplaceDS",
                                 "DivInt",
                                 "GetResource",
                                 "ShellExec",
                                 "ChangeFileExt",
                                 "Q"};

// Builds a single Block whose parts run in order: the data source, the constant naming it and the
// Create function must exist before STD.Create is called. The commands are appended after that,
// and the last parenthesis closes the Block.
QString stdSetup() {
    QString setup =
        "Block(DS('Std', 7), Const('STD', 0, 'Global', 'Std'), Func('Create', 'Std', 1, , , ), "
        "STD.Create('TQorStdFuncStub')";
    for (const char* c : kCommands)
        setup += QStringLiteral(", Func('%1', 'Std', 1, , , )").arg(c);
    return setup + ")";
}

// The parent folder is made first because QFile does not create one. The file closes when the
// helper returns, so its bytes are written before a script reads it. A failed ASSERT leaves only
// this helper, not the calling test.
void putFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class StdFunc : public testing::Test, public ScriptEngine {
  protected:
    StdFunc() {
        // Registration precedes the setup script, whose Create call finds the class by its name as
        // text.
        qOrStdFunc::Register();
        EXPECT_EQ(run(stdSetup()), "1:0");
        EXPECT_EQ(reports, QStringList());
    }
    TVarValue* globalVar(const char* name, TVarType type) {
        return engine.Segment->cmdDSByName("Global")->Vars->cmdVar(name, type);
    }
    // The error the run reported, "" for none.
    QString errorOf(const QString& text) {
        // Old reports are dropped so that an error of an earlier run cannot be taken for this one.
        reports.clear();
        engine.SetSource(text);
        engine.Run();
        // A run that stops at an error may leave values on the local stack; they are popped so
        // that the next run starts with an empty one.
        while (local().cmdSizeOfVarSegment() > 0)
            local().cmdPop();
        // The first report marked "! " is the error; mid(2) cuts off the mark and its blank.
        for (const QString& r : reports)
            if (r.startsWith("! "))
                return r.mid(2);
        return {};
    }
    QString dir(const std::string& name = {}) const { return QString::fromStdString(tmp.file(name)); }

    testsupport::TempDir tmp;
    // Holds answers queued ahead and keeps the questions asked, which accumulate over a test, so
    // later checks use a higher index or back().
    rtl::ScriptedQuestioner questions;
};

TEST_F(StdFunc, ValuesAndNumbers) {
    const QString a = run("STD.GetNewID()");
    const QString b = run("STD.GetNewID()");
    EXPECT_TRUE(QRegularExpression("^0:[0-9A-F]{32}$").match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4. The negative divisor is
    // written 0-2 because the parser reads no leading minus. Text that is no number passes through
    // FormatFloat unchanged. In C:\A.B\name the dot belongs to the folder, so the extension is
    // added rather than replacing ".B\name". FILEEXISTS answers 0 for a folder, and its name
    // matches in any case.
    const struct {
        const char* script;
        const char* result;
    } cases[] = {
        {"STD.DivInt(7, 2)", "1:3"},
        {"STD.DivInt(7, 0)", "1:0"},
        {"STD.DivInt(7, 0-2)", "1:0"},
        {"STD.DivInt()", "1:0"},  // missing parameters read as 0
        {"STD.Round(2.5)", "1:2"},
        {"STD.Round(3.5)", "1:4"},
        {"STD.Round(2.6)", "1:3"},
        {"STD.FormatFloat('0.00', 'abc')", "0:abc"},
        {"STD.FormatFloat('0.00', 1.5)", "0:1.50"},
        {"STD.VCMP(5, '5')", "1:1"},
        {"STD.VCMP('abc', 'abd')", "1:0"},
        {"STD.ChangeFileExt('C:\\A.B\\name.txt', '.dbf')", "0:C:\\A.B\\name.dbf"},
        {"STD.ChangeFileExt('C:\\A.B\\name', '.dbf')", "0:C:\\A.B\\name.dbf"},
        {"STD.ForceDirectories('')", "1:0"},
        {"STD.ForceDirectories()", "1:0"},
        {"STD.FILEEXISTS('" TALV_SOURCE_DIR "/CMakeLists.txt')", "1:1"},
        {"STD.fileExists('" TALV_SOURCE_DIR "')", "1:0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.script), c.result) << c.script;
    EXPECT_EQ(reports, QStringList());
}

TEST_F(StdFunc, VariablesOfOtherDataSources) {
    globalVar("S", typString)->WAsString("one two one");
    globalVar("M", typMemo)->WAsString("one\r\nthree one");
    globalVar("N", typInteger)->WAsInteger(1);
    EXPECT_EQ(run("STD.V('Global', 'S')"), "0:one two one");
    // L writes a variable and V reads it back. The text '42' goes into an integer variable, which
    // keeps its type, hence 1:42 in the next check.
    EXPECT_EQ(run("STD.L('Global', 'N', '42')"), "1:0");
    EXPECT_EQ(run("STD.V('Global', 'N')"), "1:42");
    // The replacement covers the string and the memo of the data source in one call, at every
    // occurrence, and leaves the integer N at 42.
    EXPECT_EQ(run("STD.StringReplaceDS('Global', 'one', '1')"), "1:0");
    EXPECT_EQ(run("STD.V('Global', 'S')"), "0:1 two 1");
    EXPECT_EQ(global("M")->RAsString(), "1\r\nthree 1\r\n");
    EXPECT_EQ(global("N")->RAsInteger(), 42);
    EXPECT_EQ(reports, QStringList());

    EXPECT_EQ(errorOf("STD.V('Global', 'X')"),
              "Ошибка выполнения команды V \"Переменная не определена Global.X\"");
    EXPECT_EQ(errorOf("STD.L('Global', 'X', 1)"),
              "Ошибка выполнения команды L \"Переменная не определена Global.X\"");
    // N exists here; leaving out the value to store gives the same message as an unknown variable.
    EXPECT_EQ(errorOf("STD.L('Global', 'N')"),
              "Ошибка выполнения команды L \"Переменная не определена Global.N\"");
    EXPECT_EQ(errorOf("STD.V('Nowhere', 'X')"),
              "Ошибка выполнения команды V \"Неопределен источник данных\"");
    // 3000000000 is above 2147483647, the largest 32-bit integer, so the rounding fails instead of
    // wrapping round.
    EXPECT_EQ(errorOf("STD.Round(3000000000.0)"),
              "Ошибка выполнения команды ROUND \"'3000000000' is not a valid integer value\"");
    EXPECT_EQ(errorOf("STD.Q()"),
              "Ошибка выполнения команды Q \"Неизвестная команда для библиотеки стандартных функций \"Q\"\"");
}

TEST_F(StdFunc, FilesAndAliases) {
    const QString source = dir("a.txt");
    const QString target = dir("b.txt");
    putFile(source, "new");
    // The old content is longer than the new, so a copy that overwrote without truncating would
    // leave a tail and fail the check.
    putFile(target, "old target");
    EXPECT_EQ(run("STD.CopyFile('" + source + "', '" + target + "')"), "1:0");
    EXPECT_EQ(fileBytes(target), "new");
    EXPECT_EQ(run("STD.RenameFile('" + source + "', '" + dir("c.txt") + "')"), "1:0");
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(fileBytes(dir("c.txt")), "new");
    EXPECT_EQ(run("STD.ForceDirectories('" + dir("x/y/z") + "')"), "1:1");
    EXPECT_TRUE(QFileInfo(dir("x/y/z")).isDir());

    // The manager is global to the process and may already exist; it is created only when absent,
    // which keeps aliases added earlier.
    if (!qOrAliasManager)
        qOrAliasManager = std::make_unique<TqOrAliasManager>();
    qOrAddAlias("TDATA", dir("x"));
    EXPECT_EQ(run("STD.GetResource('TDATA@y\\z')"), "0:" + UqOrAlias::GetResource("TDATA@y\\z"));
    // The line above compares two results of the same resolver and would also hold if neither
    // replaced the alias; this one proves that TDATA became its folder.
    EXPECT_TRUE(UqOrAlias::GetResource("TDATA@y\\z").startsWith(dir("x")));
    EXPECT_EQ(reports, QStringList());
}

// Copies of a folder and a mask need the space of both; a target short of it gets nothing.
TEST_F(StdFunc, CopyFilesChecksTheSpaceOfFolderAndMask) {
    putFile(dir("src/sub/one.bin"), QByteArray(1000, 'x'));
    putFile(dir("data/a.dbf"), QByteArray(300, 'a'));
    putFile(dir("data/B.DBF"), QByteArray(20, 'b'));
    putFile(dir("data/c.txt"), QByteArray(5000, 'c'));
    EXPECT_EQ(qOrGetDirSize(dir("src")), 1000);
    // The mask matches in any case, so B.DBF counts: 300 + 20 = 320, without the 5000 bytes of
    // c.txt.
    EXPECT_EQ(qOrGetMaskFilesSize(dir("data") + "/*.dbf"), 320);
    EXPECT_EQ(qOrGetPathFreeSpace("\\\\server\\share\\x"), -1);
    EXPECT_GT(qOrGetPathFreeSpace(dir()), 0);

    // One entry per line: a folder is copied under its own name, giving out/src, while files
    // matched by a mask land directly in out.
    const QString list = dir("src") + "\r\n" + dir("data") + "/*.dbf";
    globalVar("LIST", typMemo)->WAsString(list);
    EXPECT_EQ(run("STD.CopyFiles(STD.V('Global', 'LIST'), '" + dir("out") + "')"), "1:0");
    EXPECT_EQ(fileBytes(dir("out/src/sub/one.bin")).size(), 1000);
    EXPECT_EQ(fileBytes(dir("out/a.dbf")).size(), 300);
    EXPECT_EQ(fileBytes(dir("out/B.DBF")).size(), 20);
    EXPECT_FALSE(QFileInfo::exists(dir("out/c.txt")));

    EXPECT_EQ(run("STD.DeleteFiles('" + dir("out") + "/*.dbf')"), "1:0");
    EXPECT_FALSE(QFileInfo::exists(dir("out/a.dbf")));
    EXPECT_TRUE(QFileInfo::exists(dir("out/src/sub/one.bin")));
    qOrRenameFiles({dir("out/src")}, dir("moved"), false);
    EXPECT_EQ(fileBytes(dir("moved/src/sub/one.bin")).size(), 1000);
    EXPECT_FALSE(QFileInfo::exists(dir("out/src")));

    // A drive mapped to a file system with less room than the list needs: a message, nothing copied.
    // The list is made bigger than the free space by a sparse file.
    {
        QFile big(dir("huge/big.dat"));
        QDir().mkpath(dir("huge"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The size is the free space plus 1 GiB (2^30 bytes); the margin keeps the list too big
        // even if some space is freed before the copy.
        ASSERT_TRUE(big.resize(qOrGetPathFreeSpace(dir()) + (qint64(1) << 30)));
    }
    questions.answer(rtl::mrOk);
    qOrCopyFiles({dir("huge")}, dir("out2"), false);
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_TRUE(questions.questions()[0].text.startsWith("Не достаточно свободного места диске "));
    EXPECT_FALSE(QFileInfo::exists(dir("out2")));
    EXPECT_EQ(reports, QStringList());
}

class FakeProgram : public StdFunc {
  protected:
    // The program path stands in double quotes inside the script's single-quoted string, so blanks
    // in it do not split the command line. The arguments are the sleep in milliseconds, the exit
    // code and optionally a file for the working folder.
    QString runProgram(const QString& args, int wait, int timeout) {
        return run(QStringLiteral("STD.RunProgram('\"%1\" %2', '%3', %4, %5)")
                       .arg(FAKE_PROGRAM, args, dir())
                       .arg(wait)
                       .arg(timeout));
    }
};

TEST_F(FakeProgram, WaitsExitCodesAndTimeOuts) {
    EXPECT_EQ(runProgram("300 0", 0, 0), "1:1");  // started, not waited for

    EXPECT_EQ(runProgram("0 0 " + dir("cwd.txt"), 1, 10000), "1:1");
    // The program writes what getcwd returns, a path with symbolic links resolved, so the expected
    // folder is made canonical too.
    EXPECT_EQ(fileBytes(dir("cwd.txt")), QDir(dir()).canonicalPath().toUtf8());

    questions.answer(rtl::mrOk);
    EXPECT_EQ(runProgram("0 3", 1, 10000), "1:0");
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, "Процесс завершен с ошибкой выхода 3");

    // Yes waits again; the program then ends well.
    questions.answer(rtl::mrYes);
    // The program sleeps 1000 ms against a time-out of 900, so the question comes shortly before
    // its end and the second wait sees it exit with 0.
    EXPECT_EQ(runProgram("1000 0", 1, 900), "1:1");
    ASSERT_GE(questions.questions().size(), 2u);
    EXPECT_EQ(questions.questions()[1].text, "Процесс не отвечает  Продолжить ожидание?");
    EXPECT_EQ(questions.questions()[1].buttons, rtl::mbYes | rtl::mbNo);

    // No ends it; a time-out of 0 asks at once.
    questions.answer(rtl::mrNo);
    EXPECT_EQ(runProgram("5000 0", 1, 0), "1:0");
    EXPECT_EQ(questions.questions().back().text, "Процесс не отвечает  Продолжить ожидание?");

    questions.answer(rtl::mrOk);
    EXPECT_EQ(run("STD.RunProgram('" + dir("missing-program") + "', '', 1, 100)"), "1:0");
    const QString shown = questions.questions().back().text;
    // Code 2 is the system's "no such file"; the wording before it is not compared, only that
    // there is some.
    EXPECT_TRUE(shown.endsWith(". ErrorCode=2")) << shown.toStdString();
    EXPECT_GT(shown.size(), QString(". ErrorCode=2").size());
    EXPECT_EQ(questions.pending(), 0u);
    EXPECT_EQ(reports, QStringList());
}

// Answers the folder picker as a user would: picks the folder in its tree and presses OK, or Cancel.
class FolderPicker : public vcl::DialogDriver {
  public:
    QString folder;  // empty: Cancel
    QString title, prompt;
    void drive(QDialog& dialog, const vcl::DialogRecord& record) override {
        // Any other dialog is rejected, which ends its modal loop, and the failure is kept for
        // takeFailure to hand over once.
        auto* form = qobject_cast<TSelDirFrm*>(&dialog);
        if (!form) {
            failure_ = "not the folder picker";
            dialog.reject();
            return;
        }
        title = form->windowTitle();
        prompt = record.text;
        if (folder.isEmpty()) {
            form->BitBtn2->click();
            return;
        }
        // Read before a folder is selected, to show that OK starts disabled. The field starts as
        // true, so the test cannot pass without reaching this line.
        okBeforeChoice = form->BitBtn1->isEnabled();
        form->SelectFolder(folder);
        form->BitBtn1->click();
    }
    QString takeFailure() override { return std::exchange(failure_, QString()); }
    bool okBeforeChoice = true;

  private:
    QString failure_;
};

TEST_F(StdFunc, SelectDirectoryGivesTheChosenFolderOrNothing) {
    FolderPicker picker;
    // The driver is a global pointer to a local object, so the previous one is put back before the
    // test ends.
    vcl::DialogDriver* previous = vcl::setDialogDriver(&picker);
    QDir().mkpath(dir("chosen"));
    EXPECT_EQ(run("STD.SelectDirectory('Папка', 'Куда копировать')"), "0:");
    EXPECT_EQ(picker.title, "Папка");
    EXPECT_EQ(picker.prompt, "Куда копировать");
    picker.folder = dir("chosen");
    EXPECT_EQ(run("STD.SelectDirectory('', '')"), "0:" + QDir::cleanPath(dir("chosen")));
    EXPECT_EQ(picker.title, "Выбор директории");
    EXPECT_FALSE(picker.okBeforeChoice);
    vcl::setDialogDriver(previous);
    EXPECT_EQ(reports, QStringList());
}

}  // namespace

namespace {

TEST_F(StdFunc, ThePickerMakesAndDeletesFolders) {
    QDir().mkpath(dir("root/old/inner"));
    TSelDirFrm form;
    ASSERT_TRUE(form.SelectFolder(dir("root")));
    EXPECT_TRUE(form.BitBtn1->isEnabled());
    form.NewFolderBtn->click();
    EXPECT_TRUE(QFileInfo(dir("root/Новая папка")).isDir());
    EXPECT_EQ(form.SelectedFolder(), QDir::cleanPath(dir("root/Новая папка")));

    const auto pressDelete = [&] {
        // sendEvent delivers the key synchronously: the question has been answered and any
        // deletion done when it returns, so the answer must be queued first.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(form.ShellTV, &key);
    };
    ASSERT_TRUE(form.SelectFolder(dir("root/old")));
    questions.answer(rtl::mrNo);
    pressDelete();
    EXPECT_TRUE(QFileInfo(dir("root/old/inner")).isDir());
    questions.answer(rtl::mrYes);
    pressDelete();
    EXPECT_FALSE(QFileInfo::exists(dir("root/old")));
    ASSERT_EQ(questions.questions().size(), 2u);
    EXPECT_EQ(questions.questions()[1].buttons, rtl::mbYes | rtl::mbNo);
    // After the deletion the selection moves to the parent folder.
    EXPECT_EQ(form.SelectedFolder(), QDir::cleanPath(dir("root")));
}

}  // namespace
