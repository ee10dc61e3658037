// Damaged files are refused with a clear error that names the file and changes nothing; after every
// completed call the header count, the file length and the records agree; a process killed while
// appending leaves a table that opens with every completed record.
#include "DbfTestSupport.h"

#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <filesystem>

using namespace xbase;

namespace {

using dbftest::errorCode;
using dbftest::padded;

// Builds small tables in temporary directories, then looks at their raw bytes, damages them, cuts
// them short or kills the process writing them, and checks what Table does next. The two
// little-endian readers here pick the record count, header length and record length out of the
// header, both to verify a file's size and to find the bytes to damage. Tests that damage files
// work on copies in memory, write these back and later compare the files with them, so a stray
// write by Table shows up. The kill test relies on a child process reporting a record number only
// after its commit.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
// Low byte first: 0x41 0x01 gives 0x0141. The casts to uint8_t keep bytes from 0x80 up from being
// sign-extended where char is signed.
uint16_t le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

// Header count, file length and end mark agree.
void expectConsistent(const std::string& path) {
    // The size must be the header length at offset 8, plus the count at offset 4 times the record
    // length at offset 10, plus one byte for the end mark. With a single C(8) field a record takes
    // 9 bytes with its deleted flag, so five records add 45 bytes and the mark.
    const std::string b = dbftest::readFileBytes(path);
    ASSERT_GE(b.size(), 32u);
    const uint32_t count = le32(b, 4);
    // Widened to size_t before multiplying, so that a wrong count in a bad header cannot wrap
    // around and match by chance.
    const size_t expected = size_t(le16(b, 8)) + size_t(count) * le16(b, 10) + 1;
    EXPECT_EQ(b.size(), expected) << path;
    EXPECT_EQ(static_cast<uint8_t>(b.back()), 0x1A) << path;
}

// Leaves three records of 19 bytes: the deleted flag, 8 bytes of NAME and 10 of NOTE, which holds
// the memo pointer as text. The table is closed before the path is returned, so callers can read
// and replace both files.
std::string makeMemoTable(const dbftest::TempDir& dir, const std::string& name, TableKind kind) {
    const std::string path = dir.file(name);
    Table::create(path, {{"NAME", 'C', 8, 0}, {"NOTE", 'M', 10, 0}}, kind);
    auto t = Table::open(path, OpenMode::Exclusive, kind);
    for (int i = 1; i <= 3; ++i) {
        t->appendBlank();
        t->setFieldData(0, padded("N" + std::to_string(i), 8));
        t->setMemoText(1, "memo " + std::to_string(i));
    }
    t->close();
    return path;
}

TEST(TableIntegrity, EveryCompletedCallLeavesCountLengthAndRecordsAgreeing) {
    dbftest::TempDir dir;
    for (TableKind kind : {TableKind::Fox, TableKind::Clipper}) {
        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            // Kind and mode go into the name because all four combinations share one directory.
            const std::string path =
                dir.file(std::string("T") + std::to_string(int(kind)) + std::to_string(int(mode)) + ".DBF");
            Table::create(path, {{"NAME", 'C', 8, 0}}, kind);
            expectConsistent(path);
            auto t = Table::open(path, mode, kind);
            for (int i = 0; i < 5; ++i) {
                t->appendBlank();
                t->setFieldData(0, padded("x" + std::to_string(i), 8));
                t->commit();
                expectConsistent(path);
            }
            // Marking a record deleted must not change the count or the length; only pack removes
            // it.
            t->goTo(2);
            t->setDeleted(true);
            t->flush();
            expectConsistent(path);
            // Pack and zap are tried only on the exclusive open. Five records were appended and
            // record 2 was marked, so four are left after the pack.
            if (mode == OpenMode::Exclusive) {
                t->pack();
                expectConsistent(path);
                EXPECT_EQ(t->recCount(), 4u);
                t->zap();
                expectConsistent(path);
                EXPECT_EQ(t->recCount(), 0u);
            }
            t->close();
            expectConsistent(path);
        }
    }
}

struct Damage {
    const char* name;
    // Gets the contents of both files as strings and may change either one; the test writes both
    // back afterwards.
    std::function<void(std::string& dbf, std::string& memo)> apply;
    int code;
    bool onOpen;  // refused at open; otherwise at the read of the memo
};

TEST(TableIntegrity, DamagedFilesGiveClearErrorsNamingTheFileAndChangeNothing) {
    // Header offsets used below: 0 is the version, 4 the record count, 8 the header length and 10
    // the record length. Adding 2 to the count makes the header claim five records where the file
    // holds three, and adding 3 to the record length makes it 22 where the fields add up to 19.
    const Damage cases[] = {
        {"truncated header", [](std::string& d, std::string&) { d.resize(20); }, kErrCorrupt, true},
        {"header cut inside the field list", [](std::string& d, std::string&) { d.resize(40); }, kErrCorrupt,
         true},
        {"record length disagrees with the fields",
         [](std::string& d, std::string&) { d[10] = static_cast<char>(d[10] + 3); }, kErrCorrupt, true},
        {"record count past the end of the file",
         [](std::string& d, std::string&) { d[4] = static_cast<char>(d[4] + 2); }, kErrCorrupt, true},
        {"unknown version byte", [](std::string& d, std::string&) { d[0] = 0x44; }, kErrCorrupt, true},
        {"memo pointer past the memo file",
         [](std::string& d, std::string&) {
             // Records start where the header ends; the 1 skips the deleted flag and the 8 skips
             // NAME. The replacement has the full 10 bytes, so nothing after it moves.
             const size_t rec = le16(d, 8) + 1 + 8;  // record 1, NOTE field
             d.replace(rec, 10, "     99999");
         },
         kErrCorrupt, false},
        {"memo pointer that is no number",
         [](std::string& d, std::string&) { d.replace(le16(d, 8) + 1 + 8, 10, "   12x4   "); }, kErrCorrupt,
         false},
        {"memo file shorter than its memo", [](std::string&, std::string& m) { m.resize(m.size() - 520); },
         kErrCorrupt, false},
    };
    for (TableKind kind : {TableKind::Fox, TableKind::Clipper}) {
        const std::string memoExt = kind == TableKind::Fox ? ".FPT" : ".DBT";
        for (const Damage& c : cases) {
            dbftest::TempDir dir;
            const std::string path = makeMemoTable(dir, "BAD.DBF", kind);
            const std::string memoPath = dir.file("BAD" + memoExt);
            std::string dbf = dbftest::readFileBytes(path);
            std::string memo = dbftest::readFileBytes(memoPath);
            if (std::string(c.name) == "memo file shorter than its memo") {
                // make the last memo long enough that cutting the file cuts into it
                auto t = Table::open(path, OpenMode::Exclusive, kind);
                t->goTo(3);
                t->setMemoText(1, std::string(2000, 'z'));
                t->close();
                // The copies taken above are from before this memo was written, so both must be
                // read again or the longer memo would be lost.
                dbf = dbftest::readFileBytes(path);
                memo = dbftest::readFileBytes(memoPath);
            }
            c.apply(dbf, memo);
            dbftest::writeFileBytes(path, dbf);
            dbftest::writeFileBytes(memoPath, memo);
            try {
                auto t = Table::open(path, OpenMode::Shared, kind);
                ASSERT_FALSE(c.onOpen) << c.name << ": opened";
                // Every record is read because the damage lies in different ones: the bad pointers
                // are in record 1, the shortened memo in record 3.
                for (uint32_t r = 1; r <= t->recCount(); ++r) {
                    t->goTo(r);
                    (void)t->memoText(1);
                }
                ADD_FAILURE() << c.name << ": no error";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.code(), c.code) << c.name;
                // The base name is shared by the table and its memo file, so an error naming
                // either passes.
                EXPECT_NE(std::string(e.what()).find("BAD"), std::string::npos) << c.name << ": " << e.what();
            }
            // The comparison is with the damaged contents. The table object is gone by now, so
            // anything written while closing it would be noticed too.
            EXPECT_EQ(dbftest::readFileBytes(path), dbf) << c.name << ": the table was written";
            EXPECT_EQ(dbftest::readFileBytes(memoPath), memo) << c.name << ": the memo file was written";
        }
    }
}

TEST(TableIntegrity, OverlongAndBadFieldNamesAreRefusedAtCreation) {
    dbftest::TempDir dir;
    const std::string path = dir.file("NEW.DBF");
    // Besides length, the lists cover a leading digit, a character not allowed in names, two names
    // differing only in case, a numeric field that is too wide and an unknown type.
    const std::vector<std::vector<FieldSpec>> bad = {
        {{"ABCDEFGHIJK", 'C', 5, 0}},   // 11 characters
        {{"ABCDEFGHIJK ", 'C', 5, 0}},  // the same with the blank callers append
        {{"1ST", 'C', 5, 0}},          {{"A-B", 'C', 5, 0}},  {{"DUP", 'C', 5, 0}, {"dup", 'N', 5, 0}},
        {{"NUM", 'N', 25, 0}},         {{"WHAT", 'X', 5, 0}},
    };
    for (const auto& fields : bad) {
        try {
            Table::create(path, fields, TableKind::Fox);
            ADD_FAILURE() << fields[0].name << " was accepted";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), kErrStructure);
            EXPECT_NE(std::string(e.what()).find("NEW.DBF"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // Counts the directory entries. It has to come before the valid table below is created, since
    // that one leaves a file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0) << "no temporary left";
    Table::create(path, {{"ABCDEFGHIJ", 'C', 5, 0}}, TableKind::Fox);  // exactly 10 is fine
    EXPECT_EQ(Table::open(path, OpenMode::ReadOnly, TableKind::Fox)->field(0).name, "ABCDEFGHIJ");
}

TEST(TableIntegrity, TableCutShortByAnotherProgramWhileOpen_GivesClearErrorsForTheRecordsItLost) {
    for (OpenMode mode : {OpenMode::Shared, OpenMode::ReadOnly}) {
        dbftest::TempDir dir;
        const std::string path = dir.file("CUT.DBF");
        // One flag byte and fields of 10 and 89 make a record of exactly 100 bytes, which keeps
        // the offsets below easy to follow.
        Table::create(path, {{"N", 'N', 10, 0}, {"PAD", 'C', 89, 0}}, TableKind::Fox);
        {
            auto t = Table::open(path, OpenMode::Exclusive, TableKind::Fox);
            for (uint32_t i = 1; i <= 200; ++i) {  // some pages of the file
                t->appendBlank();
                t->setFieldData(0, padded(std::to_string(i), 10));
            }
        }
        auto t = Table::open(path, mode, TableKind::Fox);
        for (uint32_t r = 1; r <= 200; ++r)
            t->goTo(r, ReadMode::Fresh);
        // The file now ends 310 bytes after the header: records 1 to 3 are whole and record 4 has
        // 10 of its 100 bytes. On Linux, a mapped file reads as zeros from its end to the end of
        // that page and raises SIGBUS beyond it, so records 5 and 150 are separate cases.
        std::filesystem::resize_file(path, t->headerLength() + 3 * t->recordLength() + 10);
        // Record 4 is cut in two, record 5 still shares a page with the records left, record 150 does not.
        for (uint32_t r : {4u, 5u, 150u}) {
            try {
                t->goTo(r, ReadMode::Fresh);
                ADD_FAILURE() << "record " << r << " read";
            } catch (const EngineError& e) {
                EXPECT_EQ(e.code(), kErrCorrupt) << r;
                EXPECT_NE(std::string(e.what()).find("CUT"), std::string::npos) << e.what();
            }
        }
        // The failed reads must leave the open table usable for the records that remain.
        t->goTo(3, ReadMode::Fresh);
        EXPECT_EQ(t->fieldData(0), padded("3", 10));
    }
}

TEST(TableIntegrity, ProcessKilledWhileAppendingLeavesEveryCompletedRecord) {
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        dbftest::TempDir dir;
        const std::string path = dir.file("APPEND.DBF");
        Table::create(path, {{"N", 'N', 10, 0}, {"PAD", 'C', 90, 0}, {"NOTE", 'M', 10, 0}}, TableKind::Fox);
        // The child appends without end, so only the kill below stops it, at whatever step it has
        // reached.
        dbftest::Child child = dbftest::startChild([&](int, int out) {
            auto t = Table::open(path, mode, TableKind::Fox);
            for (uint32_t i = 1;; ++i) {
                t->appendBlank();
                t->setFieldData(0, padded(std::to_string(i), 10));
                t->setFieldData(1, std::string(90, 'x'));
                t->setMemoText(2, "memo " + std::to_string(i));
                // The commit comes before the report, so a number the parent has read stands for
                // records that were completed.
                t->commit();
                if (i % 50 == 0)
                    dbftest::writeLine(out, std::to_string(i));
            }
        });
        // Ends as the last number reported: 20 lines at one per 50 records make 1000.
        uint32_t completed = 0;
        for (int k = 0; k < 20; ++k)
            completed = static_cast<uint32_t>(std::stoul(dbftest::readLine(child.toParent)));
        ::kill(child.pid, SIGKILL);
        // Waiting until the child is gone matters for the exclusive mode, where the shared open
        // below would be refused while the child still held the file.
        dbftest::waitChild(child);

        auto t = Table::open(path, OpenMode::Shared, TableKind::Fox);
        // The child goes on appending between its last report and the kill, so there may be more
        // records than it reported.
        ASSERT_GE(t->recCount(), completed);
        for (uint32_t r = 1; r <= t->recCount(); ++r) {
            t->goTo(r);
            if (r <= completed) {
                ASSERT_EQ(t->fieldData(0), padded(std::to_string(r), 10)) << r;
                ASSERT_EQ(t->memoText(2), "memo " + std::to_string(r)) << r;
            } else {  // appended after the last report: whole, or still the blank record
                const std::string_view n = t->fieldData(0);
                ASSERT_TRUE(n == padded(std::to_string(r), 10) || n == padded("", 10)) << r;
            }
        }
    }
}

}  // namespace
