// What a field rule's value becomes in its result field: texts laid out for the kind of work, values of
// another type made fit, nil storing nothing, the document number; and copy tables.
#include "converter/run/PrintanyFixture.h"

namespace convtest {
namespace {

using ::testing::ElementsAre;

struct StoreCase {
    // The kind of work: the same text is laid out differently for 'c' than for 'p' and 'i'.
    char work;
    // The result field the rule names; the case "txt" shows that letter case does not matter.
    const char* field;
    const char* prnt;
    const char* row;  // TXT|NUM of the result record
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.work << " " << c.field << " " << c.prnt;
}

class StoredValues : public PrintanyTest, public ::testing::WithParamInterface<StoreCase> {
  protected:
    void SetUp() override {
        // The base has to be set up first, as the tables below are made through it.
        PrintanyTest::SetUp();
        source("Src1", {{"NAME", 'C', 10}}, {{"Первый"}});
        // NUM has two decimals, so a stored 12 reads back as 12.00.
        result("Dst1", {{"TXT", 'C', 20}, {"NUM", 'N', 8, 2}});
    }
};

TEST_P(StoredValues, Field) {
    job.work = GetParam().work;
    describe(1, {{GetParam().field, GetParam().prnt}});
    EXPECT_TRUE(run());
    // Each case writes one field, and the other must stay blank, hence the bare bar in "5|" or
    // "|12.50".
    EXPECT_THAT(rows("Dst1"), ElementsAre(GetParam().row));
    // Making a value fit, such as the text '12,5' in a numeric field, must not count as an error.
    EXPECT_EQ(lib.errorLevel, 0);
}

// For 'c' both " | " and "|" come out as one space, so 'a | b|c' gives "a b c"; for 'p' and 'i'
// each becomes a line break. A CR LF pair follows the same split.
INSTANTIATE_TEST_SUITE_P(
    Interpreter, StoredValues,
    ::testing::Values(StoreCase{'c', "TXT", "'a | b|c'", "a b c|"},
                      StoreCase{'p', "TXT", "'a | b|c'", "a\r\nb\r\nc|"},
                      StoreCase{'i', "TXT", "'a | b|c'", "a\r\nb\r\nc|"},
                      StoreCase{'c', "TXT", "'x' + CHR(13) + CHR(10) + 'y'", "x y|"},
                      StoreCase{'p', "TXT", "'x' + CHR(13) + CHR(10) + 'y'", "x\r\ny|"},
                      StoreCase{'c', "NUM", "'12,5'", "|12.50"}, StoreCase{'c', "TXT", "5", "5|"},
                      StoreCase{'c', "TXT", "TRIM(NAME) + ' ' + STR(2, 1)", "Первый 2|"},
                      StoreCase{'c', "TXT", "NIL", "|"},
                      StoreCase{'c', "NUM", "EVAL(STRTOBLOCK('{|x| x * 2}'), 6)", "|12.00"},
                      StoreCase{'c', "txt", "'case'", "case|"}));

TEST_F(PrintanyTest, DocNumFieldGivesTheDocumentNumber) {
    source("Src1", {{"ND", 'C', 23}}, {{"10005020/150610/0000001"}});
    result("Dst1", {{"G07", 'C', 23}, {"G32", 'N', 3}});
    // The last value, true, marks G07 as the field that gives the document number; G32 has no such
    // mark and is only stored.
    describe(1, {{"G07", "ND", "", "1", "", true}, {"G32", "7"}});
    run();
    EXPECT_EQ(shown(documentNumber), "C:10005020/150610/0000001");
    EXPECT_THAT(rows("Dst1"), ElementsAre("10005020/150610/0000001|7"));
}

TEST_F(PrintanyTest, CopyTableCopiesTheNamedSourceRecordByPosition) {
    source("Src1", {{"NAME", 'C', 10}, {"KOL", 'N', 4}, {"EXTRA", 'C', 3}},
           {{"Первый", "7", "x"}, {"Второй", "8", "y"}});
    // The names differ from those of the source, so only the position can pair NAME with N and KOL
    // with K. EXTRA has no third field to go to and is dropped.
    result("Dst1", {{"N", 'C', 10}, {"K", 'N', 4}});
    describe(1, {{"1.*", ""}}, false, false);
    EXPECT_TRUE(run());
    EXPECT_THAT(rows("Dst1"), ElementsAre("Первый|7", "Второй|8"));
}

}  // namespace
}  // namespace convtest
