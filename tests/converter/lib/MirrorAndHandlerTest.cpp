// The settings mirror as the main program writes it, and DEFERROR's report in Error.txt.
#include "LibFixture.h"

#include "core/settings/SettingsMirror.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/SxIndex.h"

namespace convtest {
namespace {

using converter::ErrorObject;
using converter::RunEnd;
using xbase::Value;

// Checks two things through the library's evaluator and runtime: the answers PROV_VORARO gives
// from voraro.dbf, and what rt.handleError returns, throws and writes to Error.txt. The first
// fixture writes the table before each test, so lookups start from known rows. The second sets an
// exit procedure that counts and a fixed call list, which the report tests then find again in the
// text. A fatal error shows as RunEnd thrown, one exit counted and a raised errorLevel; a handled
// one returns a value and the run goes on.
class Mirror : public LibTest {
  protected:
    void SetUp() override {
        LibTest::SetUp();
        TMirrorTable table(StoredPath(QString::fromStdString(path("voraro.dbf"))));
        // Row 2 gets no value, so it can stand for an empty answer between the filled rows 1 and
        // 3.
        table.SetField(1, QStringLiteral("ZNACHENIE"), QStringLiteral("да"));
        table.SetField(3, QStringLiteral("ZNACHENIE"), QStringLiteral("3"));
        table.Commit();
    }
};

class MirrorForms : public Mirror, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MirrorForms, AnswerFromTheMirror) {
    EXPECT_EQ(eval(GetParam().text), GetParam().shown) << GetParam().text;
}

// A call without a number gives nil. A second argument is compared with the row's value and picks
// the third or fourth: row 1 holds "да", so "да" gives 1 and "нет" gives 2. With the second and
// third left out, the fourth replaces only an empty value, so row 2 gives x and row 1 keeps its
// own. The block gets the stored text, hence VAL: "3" becomes 3 * 2 = 6. Number 300 was never
// written and answers like an empty row.
INSTANTIATE_TEST_SUITE_P(
    Voraro, MirrorForms,
    ::testing::Values(TextCase{"PROV_VORARO()", "U"}, TextCase{"PROV_VORARO(1)", "C:да"}, TextCase{"PROV_VORARO(2)", "C:"},
                      TextCase{"PROV_VORARO(1, \"да\", 1, 2)", "N:1"}, TextCase{"PROV_VORARO(1, \"нет\", 1, 2)", "N:2"},
                      TextCase{"PROV_VORARO(2, , , \"x\")", "C:x"}, TextCase{"PROV_VORARO(1, , , \"x\")", "C:да"},
                      TextCase{"PROV_VORARO(3, , , , {|v| VAL(v) * 2})", "N:6"}, TextCase{"PROV_VORARO(300)", "C:"}));

TEST_F(Mirror, IsReadOncePerRun) {
    EXPECT_EQ(eval("PROV_VORARO(1)"), "C:да");
    // With the file gone the next call can only answer from memory. Row 3 had not been asked for
    // before, so the first call must have read the whole table and not just its own row.
    std::filesystem::remove(path("voraro.dbf"));
    EXPECT_EQ(eval("PROV_VORARO(3)"), "C:3");
    EXPECT_EQ(sx_WorkArea("VORARO"), 0) << "closed again after reading";
}

// The handler as ERRORSYS installs it; the test's exit procedure records that it ran.
class DefaultHandler : public LibTest {
  protected:
    void SetUp() override {
        LibTest::SetUp();
        lib.exitProcedure = [this] { ++exits; };
        // Outermost call first; the report lists them the other way round, PRINTANY (12) before
        // CONVERT (0).
        lib.calls = {{"CONVERT", 0}, {"PRINTANY", 12}};
    }
    Value handle(const ErrorObject& e) { return rt.handleError(e); }
    int exits = 0;
};

TEST_F(DefaultHandler, GoesOnWithZeroAndRetriesOnBusyTables) {
    ErrorObject e;
    e.genCode = converter::kGenZeroDiv;
    EXPECT_EQ(shown(handle(e)), "N:0");
    e.genCode = converter::kGenOpen;
    e.osCode = converter::kOsSharingViolation;
    EXPECT_EQ(shown(handle(e)), "L:F");
    EXPECT_TRUE(lib.networkError);
    e.genCode = converter::kGenAppendLock;
    // Cleared so that the sharing violation of the step before cannot be what brings the false
    // answer here.
    e.osCode = 0;
    EXPECT_EQ(shown(handle(e)), "L:F");
    // None of the three counts as an error of the run: no level, no exit procedure, no report
    // file.
    EXPECT_EQ(lib.errorLevel, 0);
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(std::filesystem::exists(path("Error.txt")));
}

struct ReportCase {
    ErrorObject error;
    const char* report;  // the lines written, CR LF after each
};

class Reports : public DefaultHandler, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(Reports, AreWrittenAndEndTheRun) {
    // The report names the selected area's alias and file, so an area has to be selected for that
    // line to be predictable.
    sx_Select(sx_WorkArea("SRC2"));
    EXPECT_THROW(handle(GetParam().error), RunEnd);
    EXPECT_EQ(exits, 1);
    EXPECT_GE(lib.errorLevel, 1);
    EXPECT_FALSE(lib.logOpen());
    const std::string expected = std::string(GetParam().report) + "\r\nТекущий алиас: SRC2 ( файл " + file("SRC2") +
                                 ")\r\nВызов из   : PRINTANY (12)\r\nВызов из   : CONVERT (0)\r\n";
    const std::string text = errorText();
    // Compares only the beginning, since more may follow the call list, as the advice for OS code
    // 4 does.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

// Fills the fields the report prints. Description, operation and cargo are converted to the OEM
// code page; the subsystem and file name go in as they are, so keep those to ASCII. The general
// code is fixed to the write error, which keeps these errors out of the answers given to zero
// division and busy tables.
ErrorObject made(int severity, std::string sub, int subCode, std::string description, std::string file,
                 std::string operation, int os = 0, std::string cargo = {}) {
    ErrorObject e;
    e.severity = severity;
    e.subSystem = std::move(sub);
    e.subCode = subCode;
    e.genCode = converter::kGenWrite;
    e.description = convtest::oem(description);
    e.fileName = std::move(file);
    e.operation = convtest::oem(operation);
    e.osCode = os;
    e.cargo = convtest::oem(cargo);
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Reports,
    ::testing::Values(ReportCase{made(2, "DBFCDX", 1014, "Запись", "A.DBF", "op"), "    Ошибка DBFCDX/1014  Запись: A.DBF"},
                      ReportCase{made(1, "", 0, "Нечто", "", "ОПЕРАЦИЯ"), "    Сообщение ???" "/???  Нечто: ОПЕРАЦИЯ"},
                      ReportCase{made(2, "BASE", 7, "d", "", "", 32, "груз"),
                                 "    Ошибка BASE/7  d: \r\nгруз (Ошибка DOS 32) "}));

TEST_F(DefaultHandler, OsCodeFourAddsTheFileHandlesAdvice) {
    EXPECT_THROW(handle(made(2, "DBFCDX", 1001, "Открытие", "B.DBF", "", 4)), RunEnd);
    const std::string text = errorText();
    // The searched text begins with the last call line, which also proves that the advice comes
    // right after the call list.
    EXPECT_NE(text.find("Вызов из   : CONVERT (0)\r\nВнимание!\r\nОшибка возникла из-за недостаточного количества "
                        "свободных заголовков файлов; Вам следует увеличить значения параметров:\r\n   - в файле "
                        "config.Sys - FILES = 100;\r\n   - в файле Shell.cfg  - File Handles = 100 ( при сетевой "
                        "работе )\r\n"),
              std::string::npos)
        << text;
}

TEST_F(DefaultHandler, TheContinueFlagReportsAndReturns) {
    // With the flag set such an error is still written and still raises the level, but handleError
    // returns nil instead of throwing, and the exit procedure is not run.
    lib.continueOnError = true;
    EXPECT_EQ(shown(handle(made(2, "BASE", 1, "d", "", "op"))), "U");
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(lib.errorLevel, 1);
    EXPECT_NE(errorText().find("    Ошибка BASE/1  d: op"), std::string::npos);
}

TEST_F(DefaultHandler, ReachesTheErrorsOfTextsAndEndsTheRun) {
    EXPECT_EQ(eval("10 / 0"), "N:0");
    // Unlike the division, an unknown name is fatal. The operation part of the report is then the
    // source of the evaluated text itself.
    EXPECT_THROW(eval("NOSUCH + 1"), RunEnd);
    EXPECT_EQ(exits, 1);
    EXPECT_NE(errorText().find("    Ошибка BASE/1003  нет поля или переменной NOSUCH: NOSUCH + 1"), std::string::npos)
        << errorText();
}

TEST_F(DefaultHandler, WritesToTheCurrentFolderBeforeTheUserFolderIsKnown) {
    testsupport::TempDir work;
    const auto before = std::filesystem::current_path();
    // An empty userFolder sends the report to the current folder, so the test moves into a
    // temporary one first.
    std::filesystem::current_path(work.path());
    lib.userFolder.clear();
    EXPECT_THROW(handle(made(2, "BASE", 1, "d", "", "op")), RunEnd);
    // Put back before the temporary folder is destroyed, because the current folder belongs to the
    // whole process and later tests would inherit it.
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::exists(work.path() + "/Error.txt"));
}

}  // namespace
}  // namespace convtest
