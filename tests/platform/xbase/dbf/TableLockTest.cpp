// Record and file locks of tables between two opens in one process and between processes, the busy
// codes, the offsets other xBase programs lock, and the rule that a record is read again under its lock.
#include "DbfTestSupport.h"

#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstring>

using namespace xbase;

namespace {

using dbftest::errorCode;
using dbftest::padded;

// A table of `count` records whose field NAME holds "R<number>".
std::string makeTable(const dbftest::TempDir& dir, TableKind kind, uint32_t count) {
    // The exclusive open used to fill the table is closed before returning, because the tests open
    // the file again themselves. NOTE stays blank, which later checks rely on.
    const std::string path = dir.file("LOCKS.DBF");
    Table::create(path, {{"NAME", 'C', 10, 0}, {"NOTE", 'C', 10, 0}}, kind);
    auto t = Table::open(path, OpenMode::Exclusive, kind);
    for (uint32_t i = 1; i <= count; ++i) {
        t->appendBlank();
        t->setFieldData(0, padded("R" + std::to_string(i), 10));
    }
    t->close();
    return path;
}

class TableLocks : public testing::TestWithParam<TableKind> {};

TEST_P(TableLocks, TwoOpensInOneProcessSeeEachOthersRecordAndFileLocks) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam(), 5);
    // Classic POSIX locks belong to the process and would not conflict between these two opens.
    // The test needs locks that belong to each open.
    auto a = Table::open(path, OpenMode::Shared, GetParam());
    auto b = Table::open(path, OpenMode::Shared, GetParam());
    ASSERT_TRUE(a->lockRecord(3));
    EXPECT_FALSE(b->lockRecord(3));
    EXPECT_TRUE(b->lockRecord(4));
    // Here a is stopped by b's lock on record 4, and below b is stopped by a's lock on record 3.
    EXPECT_FALSE(a->lockFile()) << "a file lock covers every record";
    EXPECT_FALSE(b->lockFile());
    b->unlockAll();
    a->unlockAll();
    ASSERT_TRUE(a->lockFile());
    // No single record is locked now, so it is the file lock that refuses this one.
    EXPECT_FALSE(b->lockRecord(1));
    EXPECT_FALSE(b->lockFile());
    a->unlockAll();
    EXPECT_TRUE(b->lockRecord(1));
    // With releaseOthers an area keeps one record lock, as RLOCK does.
    ASSERT_TRUE(b->lockRecord(2, true));
    // Succeeds because b gave up record 1 when it took record 2.
    EXPECT_TRUE(a->lockRecord(1));
}

TEST_P(TableLocks, ChangeOfARecordLockedElsewhereIsRefusedWithTheLockedCode) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam(), 3);
    // The two processes take turns through the pipes: "locked", "go", "unlocked", "end". Each
    // waits for the other's line, so the checks do not depend on timing.
    dbftest::Child child = dbftest::startChild([&](int in, int out) {
        auto t = Table::open(path, OpenMode::Shared, GetParam());
        if (!t->lockRecord(2))
            throw std::runtime_error("no lock");
        dbftest::writeLine(out, "locked");
        dbftest::readLine(in);  // hold the lock until told
        t->unlockAll();
        dbftest::writeLine(out, "unlocked");
        // Keeps the process alive while the parent tries record 2, so that the lock is shown to be
        // freed by unlockAll and not by the process ending.
        dbftest::readLine(in);
    });
    ASSERT_EQ(dbftest::readLine(child.toParent), "locked");
    auto t = Table::open(path, OpenMode::Shared, GetParam());
    EXPECT_FALSE(t->lockRecord(2));
    EXPECT_FALSE(t->lockFile());
    t->goTo(2);
    // The refusal comes from the change itself, without an explicit lock and before any flush.
    EXPECT_EQ(errorCode([&] { t->setFieldData(1, padded("mine", 10)); }), kErrRecordLocked);
    EXPECT_EQ(t->fieldData(1), padded("", 10)) << "a refused change leaves the record alone";
    t->goTo(3);
    EXPECT_NO_THROW(t->setFieldData(1, padded("other", 10))) << "other records stay free";
    t->flush();
    dbftest::writeLine(child.toChild, "go");
    ASSERT_EQ(dbftest::readLine(child.toParent), "unlocked");
    EXPECT_TRUE(t->lockRecord(2));
    dbftest::writeLine(child.toChild, "end");
    EXPECT_EQ(dbftest::waitChild(child), 0);
}

TEST_P(TableLocks, ExclusiveOpenRefusesOthersAndIsRefusedWhileOthersHoldTheFile) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam(), 1);
    {
        auto ex = Table::open(path, OpenMode::Exclusive, GetParam());
        EXPECT_EQ(errorCode([&] { Table::open(path, OpenMode::Shared, GetParam()); }), kErrFileBusy);
        EXPECT_EQ(errorCode([&] { Table::open(path, OpenMode::ReadOnly, GetParam()); }), kErrFileBusy);
        // The same refusal seen from another process. The child sends the code back as text so
        // that the parent does the checking.
        dbftest::Child child = dbftest::startChild([&](int, int out) {
            dbftest::writeLine(
                out, std::to_string(errorCode([&] { Table::open(path, OpenMode::Shared, GetParam()); })));
        });
        EXPECT_EQ(dbftest::readLine(child.toParent), std::to_string(kErrFileBusy));
        dbftest::waitChild(child);
    }
    // The exclusive open ended with the block above. Even a read-only open is enough to refuse an
    // exclusive one, while a shared open beside it succeeds, for which errorCode gives 0.
    auto shared = Table::open(path, OpenMode::ReadOnly, GetParam());
    EXPECT_EQ(errorCode([&] { Table::open(path, OpenMode::Exclusive, GetParam()); }), kErrFileBusy);
    EXPECT_EQ(errorCode([&] { Table::open(path, OpenMode::Shared, GetParam()); }), 0);
}

TEST_P(TableLocks, RecordIsReadAgainUnderTheLockSoChangesOfOthersAreKept) {
    dbftest::TempDir dir;
    const std::string path = makeTable(dir, GetParam(), 2);
    auto a = Table::open(path, OpenMode::Shared, GetParam());
    auto b = Table::open(path, OpenMode::Shared, GetParam());
    a->goTo(1);
    b->goTo(1);
    b->setFieldData(0, padded("B-NAME", 10));
    b->flush();
    // `a` still holds the record as it read it; its change must start from B's version.
    a->setFieldData(1, padded("A-NOTE", 10));
    a->flush();
    // A third open has no record in hand from before, so it shows what is in the file. Had a
    // written back its old copy, NAME would be "R1" again.
    auto c = Table::open(path, OpenMode::ReadOnly, GetParam());
    c->goTo(1);
    EXPECT_EQ(c->fieldData(0), padded("B-NAME", 10));
    EXPECT_EQ(c->fieldData(1), padded("A-NOTE", 10));
    // The same through an explicit lock.
    b->goTo(2);
    a->goTo(2);
    b->setFieldData(1, padded("B2", 10));
    b->flush();
    // There is no goTo between b's flush and the check, so taking the lock must itself read the
    // record again.
    ASSERT_TRUE(a->lockRecord(2));
    EXPECT_EQ(a->fieldData(1), padded("B2", 10));
}

// The lock bytes are where FoxPro and Clipper programs look for them.
TEST(TableLockOffsets, LocksLieAtTheOffsetsOfTheTableKind) {
    dbftest::TempDir dir;
    struct Case {
        TableKind kind;
        bool structural;
        uint64_t record3;
        uint64_t fileStart;
    };
    // Clipper locks count up: record 3 is at 1000000003, and the file lock starts at the byte of
    // record 1. With a structural index Fox locks count down from 0x7FFFFFFE, so record 3 is at
    // 0x7FFFFFFB, and the file lock starts far below, at 0x77FFFFFF.
    const Case cases[] = {
        {TableKind::Clipper, false, 1000000000u + 3, 1000000001u},
        {TableKind::Fox, true, 0x7FFFFFFEu - 3, 0x77FFFFFFu},
    };
    for (const Case& c : cases) {
        const std::string path = makeTable(dir, c.kind, 5);
        {
            auto ex = Table::open(path, OpenMode::Exclusive, c.kind);
            // Set through an exclusive open that is closed again, so the shared open below finds
            // the flag in the file when it works out its lock offsets.
            ex->setStructuralIndex(c.structural);
        }
        auto t = Table::open(path, OpenMode::Shared, c.kind);
        // A descriptor of its own, because a lock query reports only locks held through other
        // opens of the file.
        const int probe = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        const auto lockedAt = [&](uint64_t offset) {
            struct flock fl;
            // Open file description lock commands require l_pid to be zero.
            std::memset(&fl, 0, sizeof fl);
            // Asking for a write lock makes any lock on the byte count as a conflict. The query
            // takes no lock itself and sets the type to F_UNLCK when the byte is free.
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = static_cast<off_t>(offset);
            fl.l_len = 1;
            ::fcntl(probe, F_OFD_GETLK, &fl);
            return fl.l_type != F_UNLCK;
        };
        ASSERT_TRUE(t->lockRecord(3));
        EXPECT_TRUE(lockedAt(c.record3));
        // The bytes on either side belong to records 2 and 4, so a record lock must cover exactly
        // one byte.
        EXPECT_FALSE(lockedAt(c.record3 + 1));
        EXPECT_FALSE(lockedAt(c.record3 - 1));
        t->unlockAll();
        ASSERT_TRUE(t->lockFile());
        EXPECT_TRUE(lockedAt(c.fileStart));
        // Shows that the range begins exactly here and not somewhere before.
        EXPECT_FALSE(lockedAt(c.fileStart - 1));
        ::close(probe);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableLocks, testing::Values(TableKind::Fox, TableKind::Clipper),
                         [](const auto& info) { return info.param == TableKind::Fox ? "Fox" : "Clipper"; });

}  // namespace
