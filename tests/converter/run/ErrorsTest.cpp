// Interpretation errors: what a failing field writes to Error.txt and in which order, the run going
// on; an error before the document's records ends the run.
#include "converter/lib/Strings.h"
#include "converter/run/PrintanyFixture.h"

namespace convtest {
namespace {

using ::testing::ElementsAre;

class Errors : public PrintanyTest {
  protected:
    void SetUp() override {
        PrintanyTest::SetUp();
        source("Src1", {{"G32", 'N', 3}}, {{"1"}, {"2"}});
        result("Dst1", {{"G32", 'N', 3}, {"TXT", 'C', 10}});
    }
};

TEST_F(Errors, FailingFieldIsLoggedAndLeftUnchanged) {
    describe(1, {{"TXT", "'a'"},
                 {"", ""},
                 {"", ""},
                 {"", ""},
                 {"", ""},
                 {"", ""},
                 {"G32", "G32 + 'x'", "", "1", "Код;товара;  по описи"}});
    run();
    EXPECT_THAT(rows("Dst1"), ElementsAre("|a", "|a"));
    EXPECT_EQ(lib.errorLevel, 1);
    // Each source record's failure: the underlying error, the handler's report with its call chain, the
    // interpretation error naming the description record, its field and OPIS, and both tables.
    const std::string src = converter::upperAscii(file("SRC1"));
    const std::string prn = converter::upperAscii(file("PRN1"));
    const std::vector<std::string> lines{
        "несовместимые типы в операции +",
        "G32 + 'x'",
        "    Ошибка BASE/???  несовместимые типы в операции +: G32 + 'x'",
        "Текущий алиас: SRC1 ( файл " + src + ")",
        "Вызов из   : PRINTANY (7)",
        "Ошибка интерпретации, строка 7",
        "Результирующее поле:G32 (Код товара   по описи)",
        "Файл " + prn,
        "Исходный файл:" + src,
    };
    std::string once;
    for (const std::string& line : lines)
        once += line + "\r\n";
    EXPECT_EQ(errorText(), once + once);
}

struct PhaseError {
    const char* rnum;
    const char* when;
    const char* prnt;
    bool interpretation;  // an interpretation error follows the handler's report
    size_t records;       // result records of the two source records
};

void PrintTo(const PhaseError& c, std::ostream* os) {
    *os << c.rnum << " " << c.when << " " << c.prnt;
}

class PhaseErrors : public Errors, public ::testing::WithParamInterface<PhaseError> {};

// Conditions of every phase and the last phase's actions are interpretation errors; the actions of
// phases 0 and 8000000000 get the handler's report alone. None ends the run.
TEST_P(PhaseErrors, AreLoggedAndTheRunGoesOn) {
    const PhaseError& c = GetParam();
    describe(1, {{"", c.prnt, c.when, c.rnum}, {"G32", "G32"}});
    run();
    EXPECT_EQ(rows("Dst1").size(), c.records);
    EXPECT_EQ(lib.errorLevel, 1);
    const std::string text = errorText();
    EXPECT_NE(text.find("Вызов из   : PRINTANY (1)"), std::string::npos);
    EXPECT_EQ(text.find("Ошибка интерпретации, строка 1") != std::string::npos, c.interpretation);
}

INSTANTIATE_TEST_SUITE_P(Interpreter, PhaseErrors,
                         ::testing::Values(PhaseError{"0", "NOSUCHVAR", "", true, 0},
                                           PhaseError{"0", "", "NOSUCHVAR + 1", false, 2},
                                           PhaseError{"8000000000", "NOSUCHVAR", "", true, 2},
                                           PhaseError{"8000000000", "", "NOSUCHVAR + 1", false, 2},
                                           PhaseError{"9000000000", "NOSUCHVAR", "", true, 2},
                                           PhaseError{"9000000000", "", "NOSUCHVAR + 1", true, 2},
                                           PhaseError{"1", "NOSUCHVAR", "1", true, 2}));

TEST_F(Errors, FailingStoreWritesTheUnderlyingErrorThenTheInterpretationError) {
    describe(1, {{"G32", "DATE()"}, {"TXT", "'b'"}});
    job.recordNumber = 2;
    run();
    EXPECT_THAT(rows("Dst1"), ElementsAre("|b"));
    const std::string text = errorText();
    const size_t underlying = text.find("Значение типа D не годится для поля G32 типа N");
    const size_t interpretation = text.find("Ошибка интерпретации, строка 1\r\nРезультирующее поле:G32\r\n");
    ASSERT_NE(underlying, std::string::npos);
    EXPECT_NE(interpretation, std::string::npos);
    EXPECT_LT(underlying, interpretation);
    EXPECT_EQ(text.find("Вызов из"), std::string::npos);
}

TEST_F(Errors, ErrorBeforeTheRecordsEndsTheRun) {
    describe(1, {{"", "NOSUCHVAR + 1", "", "-1"}, {"G32", "G32"}});
    EXPECT_THROW(run(), converter::RunEnd);
    EXPECT_THAT(rows("Dst1"), ElementsAre());
    const std::string text = errorText();
    EXPECT_NE(text.find("    Ошибка BASE/???  Ошибка интерпретации, строка 1"), std::string::npos);
    EXPECT_EQ(lib.errorLevel, 1);
}

}  // namespace
}  // namespace convtest
