// The table's own behaviour: record buffer and observers, pack, zap and copy with memos, memo reuse,
// passwords and encryption.
#include "DbfTestSupport.h"

#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/MemoFile.h"
#include "platform/xbase/dbf/Table.h"
#include "platform/xbase/dbf/TableObserver.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace xbase;

namespace {

using dbftest::errorCode;
using dbftest::padded;

// NAME C(8) "N<i>", NOTE memo "memo <i>" (empty for every third record), records 2 and 4 deleted.
std::string makeTable(const dbftest::TempDir& dir, TableKind kind, uint32_t count = 6) {
    const std::string path = dir.file("T.DBF");
    Table::create(path, {{"NAME", 'C', 8, 0}, {"NOTE", 'M', 10, 0}}, kind);
    auto t = Table::open(path, OpenMode::Exclusive, kind);
    // With the default count of 6, records 1, 2, 4 and 5 get a memo while 3 and 6 stay without
    // one. A smaller count also cuts the deletions: count 3 leaves just record 2 deleted, count 1
    // none.
    for (uint32_t i = 1; i <= count; ++i) {
        t->appendBlank();
        t->setFieldData(0, padded("N" + std::to_string(i), 8));
        if (i % 3 != 0)
            t->setMemoText(1, "memo " + std::to_string(i));
        if (i == 2 || i == 4)
            t->setDeleted(true);
    }
    // Closed here so that a test can open the path again in the mode it needs.
    t->close();
    return path;
}

// Turns each callback into a short line of text, so that one vector comparison checks both which
// calls came and in what order. A write that is refused still leaves its "before" line, because
// the line is stored ahead of the throw.
struct Recorder : TableObserver {
    std::vector<std::string> calls;
    bool refuse = false;
    void beforeWrite(Table&, uint32_t r, std::string_view o, std::string_view n) override {
        // Byte 0 of a record is its deletion flag, so offset 1 is where NAME starts. Three bytes
        // of "N1" padded to 8 give "N1 ", which is why the expected texts carry a trailing blank.
        calls.push_back("before " + std::to_string(r) + " " + std::string(o.substr(1, 3)) + ">" +
                        std::string(n.substr(1, 3)));
        if (refuse)
            throw std::runtime_error("refused");
    }
    void afterWrite(Table&, uint32_t r, std::string_view, std::string_view) override {
        calls.push_back("after " + std::to_string(r));
    }
    void afterAppend(Table&, uint32_t r, std::string_view rec) override {
        calls.push_back("append " + std::to_string(r) + " " + std::string(rec.substr(1, 3)));
    }
    void afterPack(Table&) override { calls.push_back("pack"); }
    void afterZap(Table&) override { calls.push_back("zap"); }
};

// Runs its tests once per table kind. The same GetParam() has to go to makeTable and to
// Table::open, since the kind decides the format of the files and of the memo references.
class TableKinds : public testing::TestWithParam<TableKind> {};

TEST_P(TableKinds, ObserversSeeWritesAppendsPackAndZapAndCanRefuseAWrite) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam(), 3);
    Recorder rec;  // outlives the table, which tells it of its close
    auto t = Table::open(path, OpenMode::Exclusive, GetParam());
    t->addObserver(&rec);
    t->goTo(1);
    t->setFieldData(0, padded("X1", 8));
    // Both changes stay in the record buffer until the move to record 2, so the observer is told
    // of N1 and Y1 and does not hear of X1.
    t->setFieldData(0, padded("Y1", 8));
    t->goTo(2);  // one write for the whole change of record 1
    t->appendBlank();
    // The append is reported with the name already filled in, so the call comes when the new
    // record is written and not at appendBlank. It brings no "before" or "after" line.
    t->setFieldData(0, padded("A4", 8));
    t->commit();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"before 1 N1 >Y1 ", "after 1", "append 4 A4 "}));

    rec.calls.clear();
    rec.refuse = true;
    t->goTo(3);
    t->setFieldData(0, padded("Z3", 8));
    // The observer's exception passes through flush to the caller with its own type. The buffer
    // must then fall back from Z3 to N3, or a later move would try the refused write again.
    EXPECT_THROW(t->flush(), std::runtime_error);
    EXPECT_EQ(t->fieldData(0), padded("N3", 8)) << "a refused write leaves the record as it was";
    // Read once more with ReadMode::Fresh, so that the check covers the stored record as well as
    // the buffer.
    t->goTo(3, ReadMode::Fresh);
    EXPECT_EQ(t->fieldData(0), padded("N3", 8));
    rec.refuse = false;

    // Drops the "before" line that the refused write left.
    rec.calls.clear();
    // Pack removes deleted record 2 here, yet the observer gets one call for the whole pack and
    // none per record.
    t->pack();
    t->zap();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"pack", "zap"}));
}

TEST_P(TableKinds, PackRemovesDeletedRecordsAndKeepsTheMemosOfTheOthers) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam());
    auto t = Table::open(path, OpenMode::Exclusive, GetParam());
    t->pack();
    ASSERT_EQ(t->recCount(), 4u);
    // Old records 1, 3, 5 and 6 become 1 to 4 in the same order. Old 3 and 6 had no memo, so the
    // empty texts at places 2 and 4 show that memos did not slip to a neighbour.
    const char* names[] = {"N1", "N3", "N5", "N6"};
    const char* memos[] = {"memo 1", "", "memo 5", ""};
    for (uint32_t r = 1; r <= 4; ++r) {
        t->goTo(r);
        EXPECT_FALSE(t->deleted());
        EXPECT_EQ(t->fieldData(0), padded(names[r - 1], 8));
        EXPECT_EQ(t->memoText(1), memos[r - 1]);
    }
    t->close();
    // Counted after the close: the table and its memo file are the two entries allowed in the
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary left";
}

TEST_P(TableKinds, PackAndZapNeedAnExclusiveOpen) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam());
    auto t = Table::open(path, OpenMode::Shared, GetParam());
    EXPECT_EQ(errorCode([&] { t->pack(); }), kErrExclusive);
    EXPECT_EQ(errorCode([&] { t->zap(); }), kErrExclusive);
    // A refusal must come before any record is touched, so the deleted ones are still counted.
    EXPECT_EQ(t->recCount(), 6u);
}

TEST_P(TableKinds, ZapEmptiesTableAndMemoFile) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam());
    auto t = Table::open(path, OpenMode::Exclusive, GetParam());
    // Taken while the table is open, because the size is checked after the close.
    const std::string memoPath = t->memoFile()->path();
    t->zap();
    EXPECT_EQ(t->recCount(), 0u);
    // With no record left the table stands on the phantom record, and appendBlank has to work from
    // there.
    EXPECT_TRUE(t->atPhantom());
    t->appendBlank();
    t->setMemoText(1, "after zap");
    t->close();
    EXPECT_LE(std::filesystem::file_size(memoPath), 1024u + 512u);
    auto again = Table::open(path, OpenMode::ReadOnly, GetParam());
    again->goTo(1);
    EXPECT_EQ(again->memoText(1), "after zap");
}

TEST_P(TableKinds, CopyWritesTheGivenRecordsWithTheirMemosAndRefusesATargetInUse) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam());
    auto t = Table::open(path, OpenMode::Shared, GetParam());
    // Out of order on purpose, and with deleted record 2 among them: the copy follows the
    // callback, not the order or the deletion marks of the source.
    const std::vector<uint32_t> pick = {5, 1, 2};
    size_t k = 0;
    const std::string target = dir.file("COPY.DBF");
    // The callback returns the next record number, and 0 ends the copy. Old 5, 1 and 2 become
    // records 1, 2 and 3 of the target.
    t->copyTo(target, [&] { return k < pick.size() ? pick[k++] : 0u; });
    {
        auto c = Table::open(target, OpenMode::ReadOnly, GetParam());
        ASSERT_EQ(c->recCount(), 3u);
        c->goTo(1);
        EXPECT_EQ(c->fieldData(0), padded("N5", 8));
        EXPECT_EQ(c->memoText(1), "memo 5");
        c->goTo(3);
        EXPECT_TRUE(c->deleted());
        EXPECT_EQ(c->memoText(1), "memo 2");
        EXPECT_FALSE(c->hasStructuralIndex());
        // Rewinds the callback so that the second copy would have records to write. What stops it
        // is the target still being held open by c.
        k = 0;
        EXPECT_EQ(errorCode([&] { t->copyTo(target, [&] { return k < pick.size() ? pick[k++] : 0u; }); }),
                  kErrFileBusy);
    }
    EXPECT_EQ(Table::open(target, OpenMode::ReadOnly, GetParam())->recCount(), 3u)
        << "the held target stayed";
}

TEST(TableMemo, FptRewriteThatFitsStaysInPlaceAndALongerOneMoves) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, TableKind::Fox, 1);
    auto t = Table::open(path, OpenMode::Exclusive, TableKind::Fox);
    t->goTo(1);
    // The memo field holds a reference to the memo's place, so comparing its bytes before and
    // after shows whether the memo moved. A copy is kept because the field is set again below.
    const std::string before(t->fieldData(1));
    // Five bytes replace the six of "memo 1", so the text fits where the old one was.
    t->setMemoText(1, "short");
    EXPECT_EQ(t->fieldData(1), before);
    t->setMemoText(1, std::string(500, 'q'));
    EXPECT_NE(t->fieldData(1), before);
    t->setMemoText(1, "");
    EXPECT_EQ(t->fieldData(1), padded("", 10)) << "an empty memo has no block";
    EXPECT_EQ(t->memoText(1), "");
}

TEST_P(TableKinds, EncryptedTableOpensWithoutPasswordButShowsAndTakesNothingUntilTheRightOne) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam());
    const std::string plainText = "memo 5";
    {
        auto t = Table::open(path, OpenMode::Exclusive, GetParam());
        EXPECT_EQ(errorCode([&] { t->encrypt(); }), kErrPassword) << "no password given";
        t->setPassword("секрет");
        t->encrypt();
        EXPECT_TRUE(t->encrypted());
        // The table that did the encryption goes on reading plain values without being opened
        // again.
        t->goTo(5);
        EXPECT_EQ(t->fieldData(0), padded("N5", 8));
        EXPECT_EQ(t->memoText(1), plainText);
    }
    const std::string memoPath = GetParam() == TableKind::Fox ? dir.file("T.FPT") : dir.file("T.DBT");
    // Read after the first table has gone out of scope. Both files are joined so that one search
    // covers names and memos alike.
    const std::string raw = dbftest::readFileBytes(path) + dbftest::readFileBytes(memoPath);
    EXPECT_EQ(raw.find("N5"), std::string::npos);
    EXPECT_EQ(raw.find("memo"), std::string::npos);
    EXPECT_NE(raw.find("NAME"), std::string::npos) << "the field descriptors stay readable";

    auto t = Table::open(path, OpenMode::Shared, GetParam());
    EXPECT_TRUE(t->encrypted());
    // The record count is available without the password; the contents are not.
    EXPECT_EQ(t->recCount(), 6u);
    t->goTo(5);
    EXPECT_NE(t->fieldData(0), padded("N5", 8)) << "no plain row before the password";
    EXPECT_EQ(errorCode([&] { (void)t->memoText(1); }), kErrPassword);
    EXPECT_EQ(errorCode([&] { t->setFieldData(0, padded("W", 8)); }), kErrPassword);
    EXPECT_EQ(errorCode([&] { t->appendBlank(); }), kErrPassword);
    // A wrong password is refused at once and must not leave a key behind, so the row read next is
    // still not plain.
    EXPECT_EQ(errorCode([&] { t->setPassword("wrong"); }), kErrPassword);
    EXPECT_NE(t->fieldData(0), padded("N5", 8));
    t->setPassword("секрет");
    EXPECT_EQ(t->fieldData(0), padded("N5", 8)) << "the current record is read again";
    EXPECT_EQ(t->memoText(1), plainText);
    t->goTo(4);
    EXPECT_TRUE(t->deleted());
    // Changes, appends and packs keep the table encrypted and readable.
    t->appendBlank();
    t->setFieldData(0, padded("N7", 8));
    t->setMemoText(1, "memo 7");
    // The shared open has to end before the exclusive one below can succeed.
    t->close();
    auto ex = Table::open(path, OpenMode::Exclusive, GetParam());
    ex->setPassword("секрет");
    ex->pack();
    // Six records plus the appended one make 7; without deleted 2 and 4 there are 5, and the
    // appended record 7 becomes the last.
    ASSERT_EQ(ex->recCount(), 5u);
    ex->goTo(5);
    EXPECT_EQ(ex->fieldData(0), padded("N7", 8));
    EXPECT_EQ(ex->memoText(1), "memo 7");
}

TEST_P(TableKinds, SharedOpenCountsRecordsAppendedByOthers) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam(), 2);
    auto a = Table::open(path, OpenMode::Shared, GetParam());
    auto b = Table::open(path, OpenMode::Shared, GetParam());
    a->appendBlank();
    a->setFieldData(0, padded("A3", 8));
    b->appendBlank();  // takes record 4, not a's 3
    b->setFieldData(0, padded("B4", 8));
    a->commit();
    b->commit();
    // Table a counts the record that b appended, although a itself added just one.
    EXPECT_EQ(a->recCount(), 4u);
    a->goTo(4);
    EXPECT_EQ(a->fieldData(0), padded("B4", 8));
    // Record 3 was written through a, so b reads it with ReadMode::Fresh.
    b->goTo(3, ReadMode::Fresh);
    EXPECT_EQ(b->fieldData(0), padded("A3", 8));
}

// The lambda gives the test names a readable ending, Fox or Clipper, in place of an index.
INSTANTIATE_TEST_SUITE_P(Kinds, TableKinds, testing::Values(TableKind::Fox, TableKind::Clipper),
                         [](const auto& info) { return info.param == TableKind::Fox ? "Fox" : "Clipper"; });

}  // namespace

namespace {

TEST(TablePaths, StoredNamesOpenWhateverTheirCaseAndSeparators) {
    dbftest::TempDir dir;
    const std::string path = dir.file("Klient.dbf");
    Table::create(path, {{"NAME", 'C', 8, 0}, {"NOTE", 'M', 10, 0}}, TableKind::Fox);
    ASSERT_TRUE(std::filesystem::exists(dir.file("Klient.fpt"))) << "the memo file takes the table's case";
    // Upper case and a backslash must lead to the file as it is spelled on disk, and path()
    // returns that spelling, not the one asked for.
    auto t = Table::open(dir.path() + "\\KLIENT.DBF", OpenMode::Shared, TableKind::Fox);
    EXPECT_EQ(t->path(), path);
    ASSERT_NE(t->memoFile(), nullptr);
    EXPECT_EQ(t->memoFile()->path(), dir.file("Klient.fpt"));
}

}  // namespace
