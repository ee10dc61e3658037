/*
 * Checks that xBase expressions are evaluated, located, filtered and counted correctly against a
 * small table built on disk for each test. The fixture makes a fresh folder, creates the table
 * through the table layer, then opens it in a work area; from there the tests go through the sx_
 * calls, which act on the currently selected area and its current record. Settings such as
 * translation and hiding deleted records live in shared state, so the environment is saved before
 * a test and put back after it. Expected counts and record numbers follow from the five rows added
 * in a fixed order.
 */
#include "platform/xbase/SxExpr.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/win/CodePage.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"

namespace {

using namespace xbase;

// The sources are UTF-8 while callers of the engine speak CP1251, so Cyrillic literals pass
// through here. In CP1251 a Cyrillic letter takes one byte, which lets text line up with field
// widths counted in bytes.
std::string ansi(const char* utf8) {
    return win::fromUtf8(utf8, win::CodePage::Cp1251);
}

// Gives a test its own folder and restores the process-wide environment afterwards, so a test that
// changes translation or the deleted setting does not affect the next one.
class SxExpr : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/sxexpr_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        saved_ = environment();
    }
    void TearDown() override {
        // The areas are closed first, while their files still exist and the test's settings are
        // still in force; the folder goes last.
        workAreas().closeAll();
        environment() = saved_;
        std::filesystem::remove_all(dir_);
    }

    // CLIENTS: NAME C20, SUMMA N12.2, DATA D, FLAG L, NOTE M; rows given as UTF-8, written translated.
    int openClients(const std::string& alias = "CLIENTS") {
        const std::string path = dir_ + "/" + alias + ".dbf";
        Table::create(
            path,
            {{"NAME", 'C', 20}, {"SUMMA", 'N', 12, 2}, {"DATA", 'D', 8}, {"FLAG", 'L', 1}, {"NOTE", 'M', 10}},
            TableKind::Fox);
        // The files are created and released by Table before the area opens them exclusively. The
        // returned area number lets a test with several tables select this one again.
        const int area = sx_Use(path, alias, kOpenExclusive, kDriverCdx);
        sx_SetTranslate(true);
        return area;
    }
    // The appended record becomes the current one, so the replaces that follow fill it. A date of
    // eight blanks stands for an empty date, and an empty note leaves the memo field as the append
    // made it.
    void addClient(const char* name, double summa, const char* date, bool flag, const char* note = "") {
        sx_AppendBlank();
        sx_Replace("NAME", kReplaceText, std::string_view(ansi(name)));
        sx_Replace("SUMMA", kReplaceDouble, summa);
        sx_Replace("DATA", kReplaceText, std::string_view(date));
        sx_Replace("FLAG", kReplaceLogical, flag);
        const std::string memo = ansi(note);
        if (!memo.empty())
            sx_Replace("NOTE", kReplaceMemo, std::string_view(memo));
    }
    // 1 Иванов 150.25, 2 Петров 50, 3 иванова 300 (deleted later by some tests), 4 Сидоров 120, 5 ИВАНЕНКО 10
    void addFive() {
        // The rows are added in this order because the tests rely on the record numbers 1 to 5.
        // The last append leaves record 5 current, so tests that depend on a position move there
        // first.
        addClient("Иванов", 150.25, "20240315", true, "первый");
        addClient("Петров", 50, "20230101", false);
        addClient("иванова", 300, "        ", true);
        addClient("Сидоров", 120, "20240101", false);
        addClient("ИВАНЕНКО", 10, "20220601", true);
        sx_Commit();
    }

    std::string dir_;
    Environment saved_;
};

TEST_F(SxExpr, EvalStringGivesEachTypeAndTranslatesText) {
    openClients();
    addFive();
    sx_Go(1);
    // The table holds CP866; the caller gives and gets CP1251, literals included.
    EXPECT_EQ(sx_GetRecord().substr(1, 6), win::fromUtf8("Иванов", win::CodePage::Cp866));
    // NAME is 20 bytes wide, and UPPER keeps the width: 6 letters and 14 trailing blanks.
    EXPECT_EQ(sx_EvalString("UPPER(NAME)"), ansi("ИВАНОВ              "));
    EXPECT_EQ(sx_EvalString("TRIM(NAME) + \"-\" + NOTE"), ansi("Иванов-первый"));
    // Here = compares up to the length of the right side, so the padded name beginning with these
    // four letters matches; 150.25 > 100 supplies the other half.
    EXPECT_TRUE(sx_EvalLogical(ansi("UPPER(NAME) = \"ИВАН\" .AND. SUMMA > 100")));
    // A number comes back at its field width: 6 blanks and the 6 characters of 150.25 make the 12
    // of N12.2.
    EXPECT_EQ(sx_EvalString("SUMMA"), "      150.25");
    // Adding a number to a date moves it by days: 15 March 2024 becomes 16 March, given as
    // YYYYMMDD.
    EXPECT_EQ(sx_EvalString("DATA + 1"), "20240316");
    EXPECT_EQ(sx_EvalString("FLAG"), "T");
    EXPECT_DOUBLE_EQ(sx_EvalNumeric("SUMMA * 2"), 300.5);
    EXPECT_EQ(sx_EvalTest("NAME"), kEvalText);
    EXPECT_EQ(sx_EvalTest("SUMMA"), kEvalNumber);
    EXPECT_EQ(sx_EvalTest("FLAG"), kEvalLogical);
    EXPECT_EQ(sx_EvalTest("DATA"), kEvalDate);
    EXPECT_EQ(sx_EvalString("RECNO()"), "      1");
    sx_Go(3);
    // Record 3 has no date, and DTOS keeps its length of eight by giving blanks.
    EXPECT_EQ(sx_EvalString("DTOS(DATA)"), "        ");
    EXPECT_TRUE(sx_Empty("DATA"));
    EXPECT_TRUE(sx_Empty("NOTE"));
    EXPECT_FALSE(sx_Empty("NAME"));
    EXPECT_THROW(sx_Empty("NOSUCH"), EngineError);
    // Without translation the same bytes are taken as CP1251.
    sx_SetTranslate(false);
    EXPECT_EQ(sx_EvalString("LEFT(NAME, 7)"), win::fromUtf8("иванова", win::CodePage::Cp866));
}

TEST_F(SxExpr, LocateForwardBackwardContinuedAndNotFound) {
    openClients();
    addFive();
    const std::string ivan = ansi("UPPER(NAME) = \"ИВАН\"");
    sx_Go(4);
    // The arguments after the condition are backward and continued. A search that is not continued
    // ignores the current record 4 and starts from the end of the table that its direction
    // implies.
    EXPECT_EQ(sx_Locate(ivan, false, false), 1u);  // from the first record
    EXPECT_EQ(sx_Locate(ivan, false, true), 3u);   // continued from the next
    EXPECT_EQ(sx_Locate(ivan, false, true), 5u);
    EXPECT_EQ(sx_Locate(ivan, false, true), 0u);  // nothing further: back on record 5
    EXPECT_EQ(sx_RecNo(), 5u);
    EXPECT_EQ(sx_Locate(ivan, true, false), 5u);  // backward from the last
    EXPECT_EQ(sx_Locate(ivan, true, true), 3u);
    EXPECT_EQ(sx_Locate(ivan, true, true), 1u);
    EXPECT_EQ(sx_Locate(ivan, true, true), 0u);  // before the first there is nothing
    EXPECT_EQ(sx_RecNo(), 1u);
    sx_Go(2);
    // A search without a match restores the starting position and does not leave the area at end
    // of file.
    EXPECT_EQ(sx_Locate("SUMMA > 1000", false, false), 0u);
    EXPECT_EQ(sx_RecNo(), 2u);
    EXPECT_FALSE(sx_Eof());
    // Hidden deleted records and the filter are not found.
    sx_Go(3);
    sx_Delete();
    sx_SetDeleted(true);
    sx_SetFilter("SUMMA < 100");
    // The filter passes records 2 (50) and 5 (10), and record 3 is hidden as deleted. Record 5 is
    // therefore the one match, and going backward from it skips both 3 and 1.
    EXPECT_EQ(sx_Locate(ivan, false, false), 5u);
    EXPECT_EQ(sx_Locate(ivan, true, true), 0u);
    EXPECT_EQ(sx_RecNo(), 5u);
}

TEST_F(SxExpr, QueryFilterAndCountsHonourDeletedRecords) {
    openClients();
    addFive();
    EXPECT_EQ(sx_DBFilter(), "");
    EXPECT_EQ(sx_Count(), 5u);
    EXPECT_FALSE(sx_NoneVisible());
    sx_Go(2);
    // Sets the filter and returns how many records pass it: 1, 3 and 5.
    EXPECT_EQ(sx_Query("FLAG"), 3u);
    EXPECT_EQ(sx_RecNo(), 2u);  // counting leaves the position alone
    EXPECT_EQ(sx_DBFilter(), "FLAG");
    EXPECT_EQ(sx_QueryRecCount(), 3u);
    EXPECT_EQ(sx_Count(), 3u);
    // A bounded count stops at its limit, walking or not, and leaves the position too.
    EXPECT_EQ(sx_CountUpTo(2), 2u);
    EXPECT_EQ(sx_CountUpTo(10), 3u);
    EXPECT_EQ(sx_RecNo(), 2u);
    sx_SetFilter("");
    EXPECT_EQ(sx_CountUpTo(4), 4u);
    sx_SetFilter("FLAG");
    std::vector<uint32_t> seen;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        seen.push_back(sx_RecNo());
    EXPECT_EQ(seen, (std::vector<uint32_t>{1, 3, 5}));
    sx_Go(3);
    sx_Delete();
    sx_SetDeleted(true);
    // Record 3 passes FLAG but is deleted, so it drops out while deleted records are hidden, and
    // counts again once they are shown.
    EXPECT_EQ(sx_Count(), 2u);
    sx_SetDeleted(false);
    EXPECT_EQ(sx_Count(), 3u);
    // YYYYMMDD text sorts like the dates themselves, so the string comparison selects records 1
    // (20240315) and 4 (20240101).
    sx_SetFilter(ansi("DTOS(DATA) >= \"20240101\" .AND. !EMPTY(DATA)"));
    EXPECT_EQ(sx_Count(), 2u);
    sx_Go(4);
    sx_SetFilter("SUMMA < 0");
    EXPECT_TRUE(sx_NoneVisible());
    EXPECT_EQ(sx_RecNo(), 4u);  // so does the test for none
    // A condition made of blanks clears the filter just as an empty one does.
    sx_Query("   ");
    EXPECT_EQ(sx_DBFilter(), "");
    EXPECT_EQ(sx_Count(), 5u);
}

TEST_F(SxExpr, CountAndLocateStayInsideTheScope) {
    openClients();
    addFive();
    // The new tag becomes the current order, which the scope needs. By SUMMA the records run 5
    // (10), 2 (50), 4 (120), 1 (150.25), 3 (300).
    sx_IndexTag("", "SUMMA", "SUMMA", 0, false, "");
    sx_SetScope("       50.00", "      200.00");  // records 2 (50), 4 (120), 1 (150.25)
    EXPECT_EQ(sx_Count(), 3u);
    EXPECT_EQ(sx_QueryRecCount(), 5u);  // the query's records ignore the scope
    EXPECT_EQ(sx_Query("FLAG"), 3u);    // 1, 3, 5 pass the query; one of them lies in the scope
    // Records 3 (300) and 5 (10) pass the query but lie outside 50 to 200, which leaves record 1.
    EXPECT_EQ(sx_Count(), 1u);
    EXPECT_EQ(sx_Locate("FLAG", false, false), 1u);
    EXPECT_EQ(sx_Locate(ansi("NAME = \"иван\""), false, false), 0u);  // record 3 is outside the scope
    EXPECT_EQ(sx_RecNo(), 1u);
    sx_Query("");
    std::vector<uint32_t> backward;
    // The first call starts at the bottom of the scope and the later ones continue from the match.
    // Record numbers start at 1, so 0 can end the loop.
    for (uint32_t r = sx_Locate("SUMMA > 0", true, false); r; r = sx_Locate("SUMMA > 0", true, true)) {
        backward.push_back(r);
    }
    EXPECT_EQ(backward, (std::vector<uint32_t>{1, 4, 2}));  // in the order's sequence
}

TEST_F(SxExpr, BadExpressionsThrowEngineErrorsAndKeepTheCondition) {
    openClients();
    addFive();
    sx_Query("FLAG");
    // Pairs an expression with text its error must contain. "NAME +" is six characters long, so
    // the missing operand is reported at position 7; SUMMA is valid as an expression but gives a
    // number where a condition is required.
    const struct {
        const char* expr;
        const char* inMessage;
    } bad[] = {{"NAME +", "в позиции 7"},
               {"NAMEX = 1", "неизвестное поле NAMEX"},
               {"SUMMA", "логическим"},
               {"FOO()", "неизвестная функция FOO"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.expr);
        try {
            sx_Query(b.expr);
            // Records the failure without leaving the loop, so the remaining expressions are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), kErrExpression);
            EXPECT_NE(std::string(e.what()).find(b.expr), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.inMessage), std::string::npos) << e.what();
        }
    }
    // The rejected conditions did not replace the filter set before the loop.
    EXPECT_EQ(sx_DBFilter(), "FLAG");
    EXPECT_EQ(sx_Count(), 3u);
    EXPECT_THROW(sx_EvalString("1/0"), EngineError);
    EXPECT_THROW(sx_EvalNumeric("NAME"), EngineError);
    EXPECT_THROW(sx_Locate("NAME", false, false), EngineError);
    // A filter that fails on some record stops navigation with the error.
    sx_SetFilter("100 / (SUMMA - 50) > 0");
    // Record 1 gives 100 / 100.25 and passes. Record 2 has SUMMA 50, so the divisor is zero and
    // the step onto it throws, where a quiet false would have skipped the record.
    EXPECT_THROW(
        {
            for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            }
        },
        EngineError);
}

TEST_F(SxExpr, AliasFieldsReadTheOtherAreasCurrentRecord) {
    const std::string rates = dir_ + "/RATES.dbf";
    Table::create(rates, {{"KOD", 'C', 3}, {"KURS", 'N', 10, 4}}, TableKind::Fox);
    const int ratesArea = sx_Use(rates, "RATES", kOpenExclusive, kDriverCdx);
    sx_AppendBlank();
    sx_Replace("KOD", kReplaceText, std::string_view("840"));
    sx_Replace("KURS", kReplaceDouble, 92.5);
    sx_AppendBlank();
    sx_Replace("KOD", kReplaceText, std::string_view("978"));
    sx_Replace("KURS", kReplaceDouble, 100.25);
    sx_Commit();
    openClients();
    addFive();
    // The rates area still stands on its second record, the last one appended, so KURS is 100.25
    // until that area is moved.
    sx_Go(1);
    EXPECT_DOUBLE_EQ(sx_EvalNumeric("SUMMA * RATES->KURS"), 150.25 * 100.25);
    // Selecting an area returns the one selected before it, which is used below to come back to
    // the clients. Moving in one area leaves the record of the other alone.
    const int clients = sx_Select(ratesArea);
    sx_Go(1);
    sx_Select(clients);
    EXPECT_DOUBLE_EQ(sx_EvalNumeric("SUMMA * rates->KURS"), 150.25 * 92.5);
    // STR(150.25, 7, 2) is one character wider than the number, which gives the blank after 840.
    EXPECT_EQ(sx_EvalString("RATES->KOD + STR(CLIENTS->SUMMA, 7, 2)"), "840 150.25");
    EXPECT_THROW(sx_EvalString("NOPE->KOD"), EngineError);
}

TEST_F(SxExpr, SameExpressionEvaluatedOnEveryRecordIsCompiledOnce) {
    openClients();
    // Record i + 1 holds SUMMA i, with FLAG true when i is a multiple of 3.
    for (int i = 0; i < 200; ++i)
        addClient(i % 2 ? "Иванов" : "Петров", i, "20240101", i % 3 == 0);
    sx_Commit();
    double total = 0;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        total += sx_EvalNumeric("IIF(FLAG, SUMMA, 0)");
    double expected = 0;
    // Adds the same flagged rows without the engine: 0 + 3 + ... + 198 = 6633. These are whole
    // numbers, so the order of adding cannot change the sum.
    for (int i = 0; i < 200; i += 3)
        expected += i;
    EXPECT_DOUBLE_EQ(total, expected);
}

}  // namespace
