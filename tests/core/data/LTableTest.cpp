/*
 * Drives TLTable over real DBF files in a temporary folder. A test makes a file, gives its
 * Windows-style name to a table, opens it, and reads the outcome back through the table, through
 * the engine's own sx_ functions or from the raw bytes on disk. The engine has one selected work
 * area that all tables share, so several tests check that a call works in its own table's area and
 * then returns to the one the caller had selected. Other tests pin down exact values: rounding,
 * date conversion, record numbers and field offsets.
 */
#include "core/data/LTable.h"

#include "TableTestSupport.h"
#include "core/data/TableErrors.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

using namespace tabletest;

namespace {

class LTableTest : public ::testing::Test {
  protected:
    // Work areas belong to the engine and not to a test, so one left open would carry over into
    // the next. This also runs before dir is destroyed.
    void TearDown() override { xbase::workAreas().closeAll(); }

    // The stored name of a file of the test folder, Windows style.
    QString stored(const char* file) const { return dir.folder() + u'\\' + QString::fromLatin1(file); }

    // A table of names A to E.
    void makeNames(const char* file) {
        makeTable(dir.file(file), {{"NAME", 'C', 10}, {"QTY", 'N', 5}},
                  {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}});
    }

    TempDir dir;
};

TEST_F(LTableTest, SetActive_FailureRaisesDatabaseUnavailable) {
    TLTable t;
    t.SetNormalName(stored("NONE.DBF"));
    try {
        // Open reports failure by an exception that names the full path, whereas OpenWithRetry
        // returns a code.
        t.Open();
        FAIL() << "no error";
    } catch (const ETableError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Недоступна база ") + stored("NONE.DBF"));
    }
}

TEST_F(LTableTest, ClosedTable_NavigationDoesNothingAndEofIsFalse) {
    TLTable t;
    t.GoTop();
    t.Skip(3);
    // Eof is false on a closed table, so a loop that tests only Eof would never end. The copy loop
    // further down asks GetActive first for this reason.
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.RecNo(), 0u);
    EXPECT_EQ(t.FieldNum(QStringLiteral("NAME")), 0);
    EXPECT_FALSE(t.LockRecord(1));
    // Reading a field has no harmless answer on a closed table, so unlike the calls above it
    // throws.
    EXPECT_THROW(t.GetText(QStringLiteral("NAME")), xbase::EngineError);
}

TEST_F(LTableTest, Calls_KeepTheCallersSelectedArea) {
    makeNames("A.DBF");
    makeNames("B.DBF");
    TLTable a, b;
    a.SetNormalName(stored("A.DBF"));
    b.SetNormalName(stored("B.DBF"));
    a.Open();
    EXPECT_EQ(sx_WorkArea({}), a.WorkArea());
    b.Open();
    EXPECT_EQ(sx_WorkArea({}), b.WorkArea());  // an open leaves the new area selected
    EXPECT_NE(a.WorkArea(), b.WorkArea());

    // From here a is the selected area, and every call on b has to bring the selection back to it.
    sx_Select(a.WorkArea());
    b.GoBottom();
    b.PutFieldText(QStringLiteral("NAME"), QStringLiteral("Z"));
    b.Commit();
    EXPECT_EQ(b.GetTrimText(QStringLiteral("NAME")), QStringLiteral("Z"));
    EXPECT_EQ(b.FieldNum(QStringLiteral("QTY")), 2);
    EXPECT_EQ(b.FieldNum(QStringLiteral("NOPE")), 0);
    EXPECT_EQ(sx_WorkArea({}), a.WorkArea());
    // sx_RecNo reads the selected area, which is a. Its record is still 1 although b went to its
    // last one, record 5.
    EXPECT_EQ(sx_RecNo(), 1u);  // a's position is its own

    // Nothing selected before the call: nothing to go back to, the table's area stays selected.
    sx_Select(0);
    b.GoTop();
    EXPECT_EQ(sx_WorkArea({}), b.WorkArea());
}

TEST_F(LTableTest, TwoTables_InterleaveReadsAndWritesWithoutDisturbingEachOther) {
    makeNames("SRC.DBF");
    makeTable(dir.file("DST.DBF"), {{"NAME", 'C', 10}, {"QTY", 'N', 5}});
    TLTable src, dst;
    src.SetNormalName(stored("SRC.DBF"));
    dst.SetNormalName(stored("DST.DBF"));
    ASSERT_EQ(src.OpenWithRetry(), 1);
    ASSERT_EQ(dst.OpenWithRetry(), 1);
    // GetActive guards the loop, because Eof alone stays false when the table is not open.
    for (src.GoTop(); src.GetActive() && !src.Eof(); src.Skip()) {
        dst.AppendBlank();
        dst.PutFieldText(QStringLiteral("NAME"), src.GetText(QStringLiteral("NAME")));
        dst.Replace(QStringLiteral("QTY"), xbase::kReplaceLong,
                    int64_t(src.GetLong(QStringLiteral("QTY")) * 10));
        dst.Commit();
        // If the two tables shared a position, this would throw src back to its start and the loop
        // would not end after five rows.
        dst.GoTop();  // moving the other table does not move this one
    }
    // At the end of the file the position is one past the last record: five records give 6.
    EXPECT_EQ(src.RecNo(), 6u);
    EXPECT_EQ(dst.RecCount(), 5u);
    QStringList names;
    int64_t total = 0;
    for (dst.GoTop(); !dst.Eof(); dst.Skip()) {
        names << dst.GetTrimText(QStringLiteral("NAME"));
        total += dst.GetLong(QStringLiteral("QTY"));
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("A,B,C,D,E"));
    // Each quantity was multiplied by ten on the way: 10 + 20 + 30 + 40 + 50 = 150.
    EXPECT_EQ(total, 150);
}

TEST_F(LTableTest, PutFieldText_WritesByTheFieldsType) {
    // The single empty row gives one blank record for the writes to land in.
    makeTable(
        dir.file("T.DBF"),
        {{"D", 'D', 8}, {"N2", 'N', 8, 2}, {"N0", 'N', 6}, {"C", 'C', 10}, {"L", 'L', 1}, {"M", 'M', 10}},
        {{}});
    TLTable t;
    t.SetNormalName(stored("T.DBF"));
    t.Open();
    struct Case {
        const char* field;
        const char* text;
        const char* stored;  // the field's text afterwards
    };
    // Two-digit years fall in either century: 95 becomes 1995 and 07 becomes 2007. An impossible
    // or empty date blanks the field, and text that is no number writes zero. Numbers round half
    // away from zero at the field's decimals, so 12.5 gives 13 and -12.5 gives -13. Outer blanks
    // are dropped before the text is stored.
    const Case cases[] = {
        {"D", "05.03.95", "19950305"},
        {"D", "05.03.07", "20070305"},
        {"D", "05.03.2007  ", "20070305"},
        {"D", "31.02.2005", "        "},
        {"D", "  .  .    ", "        "},
        {"N2", "  12.346 ", "   12.35"},
        {"N2", "2.675", "    2.68"},
        {"N2", "-1.005", "   -1.01"},
        {"N2", "abc", "    0.00"},
        {"N0", " 12.346 ", "    12"},
        {"N0", "12.5", "    13"},
        {"N0", "-12.5", "   -13"},
        {"N0", "x", "     0"},
        {"12N0", "7", "     7"},  // leading digits are no part of the name
        {"C", "  Привет  ", "Привет    "},
        {"L", " T ", "T"},
        {"M", "  заметка  ", "заметка"},
    };
    // The rows write to the same record one after another, so the order matters: 31.02.2005 comes
    // after a valid date, and its blank result shows that the old value was wiped and not merely
    // kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- \"" + c.text + "\"");
        t.PutFieldText(QString::fromUtf8(c.field), QString::fromUtf8(c.text));
        QString field = QString::fromUtf8(c.field);
        // Only the write accepts leading digits here. The read gets the bare name, so 12N0 is
        // looked up as N0.
        while (field.front().isDigit())
            field.remove(0, 1);
        EXPECT_EQ(t.GetText(field), QString::fromUtf8(c.stored));
    }
    t.Commit();
    // The last date written by the table above was an empty one, and a blank date reads as 0.
    EXPECT_EQ(t.GetDate(QStringLiteral("D")), 0);
    t.PutFieldText(QStringLiteral("D"), QStringLiteral("01.01.98"));
    // Dates read as day numbers with 1 January of year 1 as day 1, which makes 1 January 1998 day
    // 729390.
    EXPECT_EQ(t.GetDate(QStringLiteral("D")), 729390);
}

TEST_F(LTableTest, Replace_RoundsDoublesToTheFieldsDecimals) {
    makeTable(dir.file("T.DBF"), {{"N2", 'N', 8, 2}, {"N0", 'N', 6}}, {{}});
    TLTable t;
    t.SetNormalName(stored("T.DBF"));
    t.Open();
    // The double nearest to 2.675 lies slightly below it, so plain rounding of the binary value
    // would give 2.67. The same holds for -1.005, which must become -1.01 and not -1.00.
    t.Replace(QStringLiteral("N2"), xbase::kReplaceDouble, 2.675);
    EXPECT_EQ(t.GetText(QStringLiteral("N2")), QStringLiteral("    2.68"));
    t.Replace(QStringLiteral("N2"), xbase::kReplaceDouble, -1.005);
    EXPECT_DOUBLE_EQ(t.GetDouble(QStringLiteral("N2")), -1.01);
    t.Replace(QStringLiteral("N0"), xbase::kReplaceDouble, 2.5);
    // A half goes away from zero and not to the even neighbour, which would be 2.
    EXPECT_EQ(t.GetInteger(QStringLiteral("N0")), 3);
}

TEST_F(LTableTest, OemTable_TextComesBackAsWrittenAndIsStoredAsCp866) {
    makeTable(dir.file("T.DBF"), {{"C", 'C', 6}}, {{}});
    TLTable t;
    t.SetNormalName(stored("T.DBF"));
    t.Open();
    t.PutFieldText(QStringLiteral("C"), QStringLiteral("Дом"));
    t.Commit();
    EXPECT_EQ(t.GetTrimText(QStringLiteral("C")), QStringLiteral("Дом"));
    t.Close();
    // These three bytes are the word in code page 866. They are looked for in the file itself
    // after the close, since reading through the table would only show the text converted back.
    EXPECT_NE(readFileBytes(dir.file("T.DBF")).find("\x84\xae\xac"), std::string::npos);
}

TEST_F(LTableTest, Locate_NothingFoundLeavesTheStartingRecord) {
    makeNames("A.DBF");
    TLTable t;
    t.SetNormalName(stored("A.DBF"));
    t.Open();
    t.Go(3);
    // A failed search returns 0 and must put the table back on record 3, where it stood.
    EXPECT_EQ(t.Locate(QStringLiteral("NAME = 'Q'"), false, false), 0u);
    EXPECT_EQ(t.RecNo(), 3u);
    EXPECT_EQ(t.Locate(QStringLiteral("QTY > 3"), false, false), 4u);
    // The last argument continues after the current record. Without it record 4 would match again.
    EXPECT_EQ(t.Locate(QStringLiteral("QTY > 3"), false, true), 5u);
    // The second argument searches backwards: from record 5 the first match is 2, while a forward
    // search from the top would give 1.
    EXPECT_EQ(t.Locate(QStringLiteral("QTY < 3"), true, false), 2u);
}

TEST_F(LTableTest, QueryAndFilter_ShowTheMatchingRecords) {
    makeNames("A.DBF");
    TLTable t;
    t.SetNormalName(stored("A.DBF"));
    t.Open();
    t.Query(QStringLiteral("QTY >= 2 .AND. QTY <= 4"));
    EXPECT_EQ(t.FilterText(), QStringLiteral("QTY >= 2 .AND. QTY <= 4"));
    EXPECT_EQ(t.QueryRecCount(), 3u);
    t.GoTop();
    EXPECT_EQ(t.GetTrimText(QStringLiteral("NAME")), QStringLiteral("B"));
    // NAME keeps its full width of ten in an expression, so nine blanks stand between B and x.
    EXPECT_EQ(t.EvalString(QStringLiteral("NAME + 'x'")), QStringLiteral("B         x"));
}

TEST_F(LTableTest, SeekAndScope_WorkInTheActiveOrder) {
    // The rows are out of order, so the record number tells which way a row was reached: C is
    // record 3 but third by the tag as well, while D is record 1 and fourth by the tag.
    makeTable(dir.file("A.DBF"), {{"NAME", 'C', 10}}, {{"D"}, {"B"}, {"C"}, {"A"}, {"E"}});
    TLTable t;
    t.SetNormalName(stored("A.DBF"));
    t.Open();
    t.IndexTag(QString(), QStringLiteral("NAME"), QStringLiteral("NAME"), 0, false, QString());
    EXPECT_EQ(t.TagArea(QStringLiteral("NAME")), 1);
    // Building the tag also makes it the active order, with no call to SetOrder.
    EXPECT_EQ(t.IndexOrd(), 1);
    EXPECT_EQ(t.TagName(1), QStringLiteral("NAME"));
    EXPECT_EQ(t.IndexKey(), QStringLiteral("NAME"));
    EXPECT_TRUE(t.Seek(QStringLiteral("C")));
    EXPECT_TRUE(t.Found());
    EXPECT_EQ(t.RecNo(), 3u);
    EXPECT_EQ(t.KeyData().trimmed(), QStringLiteral("C"));
    EXPECT_TRUE(t.SetScope(QStringLiteral("B"), QStringLiteral("C")));
    EXPECT_EQ(t.GetScope(xbase::kScopeTop), QStringLiteral("B"));
    // Both ends of the scope belong to it, so B and C are counted.
    EXPECT_EQ(t.Count(), 2u);
    EXPECT_FALSE(t.Seek(QStringLiteral("Q")));
    EXPECT_FALSE(t.Found());
    // Order 0 is the order of the records. The scope was set on the tag and does not hold here: D
    // lies outside B to C, yet it is the first row.
    t.SetOrder(0);
    t.GoTop();
    EXPECT_EQ(t.GetTrimText(QStringLiteral("NAME")), QStringLiteral("D"));
}

TEST_F(LTableTest, Records_DeleteRecallBlankAndBuffers) {
    makeNames("A.DBF");
    TLTable t;
    t.SetNormalName(stored("A.DBF"));
    t.Open();
    t.Go(2);
    t.Delete();
    EXPECT_TRUE(t.IsDeleted());
    // With false only the deletion mark is taken off and the fields keep their values. With true,
    // as used below, the record is blanked too.
    t.Recall(false);
    EXPECT_FALSE(t.IsDeleted());
    EXPECT_EQ(t.GetTrimText(QStringLiteral("NAME")), QStringLiteral("B"));
    const QByteArray second = t.GetRecordBuffer();
    EXPECT_EQ(second.size(), t.RecSize());
    t.Go(3);
    // The buffer is the whole record, so record 3 becomes a copy of record 2.
    t.PutRecordBuffer(second);
    EXPECT_EQ(t.GetTrimText(QStringLiteral("NAME")), QStringLiteral("B"));
    t.Delete();
    t.Recall(true);
    EXPECT_FALSE(t.IsDeleted());
    EXPECT_TRUE(t.FieldIsEmpty(QStringLiteral("NAME")));
    t.Commit();
    EXPECT_EQ(sx_SysProp(xbase::kPropHardCommit), 1);
}

TEST_F(LTableTest, CreateNew_ThreeFieldsGiveANewClosedTable) {
    makeNames("A.DBF");
    TLTable other;
    other.SetNormalName(stored("A.DBF"));
    other.Open();
    TLTable t;
    // The last argument announces the number of fields, which matches the three CreateField calls
    // that follow. CreateExec then finishes the table and leaves it closed, so it has to be named
    // and opened like any other.
    ASSERT_TRUE(t.CreateNew(stored("NEW.DBF"), xbase::kDriverCdx, 3));
    t.CreateField(QStringLiteral("NAME"), QStringLiteral("C"), 20, 0);
    t.CreateField(QStringLiteral("SUM"), QStringLiteral("N"), 12, 2);
    t.CreateField(QStringLiteral("DAY"), QStringLiteral("D"), 8, 0);
    EXPECT_TRUE(t.CreateExec());
    EXPECT_FALSE(t.GetActive());
    EXPECT_EQ(sx_WorkArea({}), other.WorkArea());
    t.SetNormalName(stored("NEW.DBF"));
    t.Open();
    EXPECT_EQ(t.FieldCount(), 3);
    EXPECT_EQ(t.FieldName(2), QStringLiteral("SUM"));
    EXPECT_EQ(t.FieldType(QStringLiteral("DAY")), QStringLiteral("D"));
    EXPECT_EQ(t.FieldWidth(QStringLiteral("NAME")), 20);
    // The deletion mark takes byte 0 of a record, so NAME starts at 1 and SUM at 1 + 20 = 21.
    EXPECT_EQ(t.FieldOffset(QStringLiteral("SUM")), 21);
    EXPECT_TRUE(t.GetIsEmpty());
}

TEST_F(LTableTest, LockRecord_IsRefusedWhileAnotherProcessHoldsIt) {
    makeNames("A.DBF");
    // The lock is taken outside this process. Both sides open the file shared, so the open below
    // succeeds and only the lock on record 2 can be refused.
    Holder holder([&] {
        sx_Use(dir.file("A.DBF"), "", xbase::kOpenShared, xbase::kDriverCdx);
        if (!sx_Rlock(2))
            throw std::runtime_error("no lock");
    });
    TLTable t;
    t.SetNormalName(stored("A.DBF"));
    t.Open();
    EXPECT_FALSE(t.LockRecord(2));
    EXPECT_TRUE(t.LockRecord(3));
    EXPECT_EQ(holder.release(), 0);
    // The same call that failed above succeeds once the holder is gone.
    EXPECT_TRUE(t.LockRecord(2));
}

}  // namespace
