// Records an exclusive table keeps from its random reads never stand in for what is in the file: after a
// change, an append, a pack, a zap or a password, a read at random gives the record as it is now.
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "DbfTestSupport.h"
#include "platform/xbase/dbf/RecordCache.h"

namespace xbase {
namespace {

using dbftest::padded;

class ExclusiveReads : public ::testing::Test {
  protected:
    // A table of `count` records whose CODE is the record number, opened exclusively.
    void make(uint32_t count) {
        path_ = dir_.file("codes.dbf");
        Table::create(path_, {{"CODE", 'C', 8, 0}}, TableKind::Fox);
        table_ = Table::open(path_, OpenMode::Exclusive, TableKind::Fox);
        for (uint32_t r = 1; r <= count; ++r) {
            table_->appendBlank();
            table_->setFieldData(0, padded(std::to_string(r), 8));
        }
        table_->commit();
    }
    std::string codeAt(uint32_t recNo) {
        std::string bytes;
        EXPECT_TRUE(table_->readRecord(recNo, bytes)) << recNo;
        return bytes.substr(1, 8);
    }
    // Reads records at random until every one was read, and checks each against `expected`.
    void expectAll(const std::function<std::string(uint32_t)>& expected) {
        std::mt19937 rng(7);
        const uint32_t n = table_->recCount();
        for (uint32_t i = 0; i < 3 * n; ++i) {
            const uint32_t r = 1 + rng() % n;
            ASSERT_EQ(codeAt(r), expected(r)) << "record " << r;
        }
    }

    dbftest::TempDir dir_;
    std::string path_;
    std::unique_ptr<Table> table_;
};

TEST_F(ExclusiveReads, RandomReadsAfterChangesAppendsAndPack_GiveTheRecordsAsTheyAreNow) {
    // More records than a block holds, so several blocks are read, some of them partly.
    const uint32_t perBlock = static_cast<uint32_t>(RecordCache::kBlockBytes / 9);
    const uint32_t count = 3 * perBlock + 5;
    make(count);
    expectAll([](uint32_t r) { return padded(std::to_string(r), 8); });

    // Changed through the table, moved off in a random order.
    for (uint32_t r = 2; r <= count; r += 7) {
        table_->goTo(r);
        table_->setFieldData(0, padded("c" + std::to_string(r), 8));
    }
    table_->goTo(1);
    expectAll(
        [](uint32_t r) { return padded((r >= 2 && (r - 2) % 7 == 0 ? "c" : "") + std::to_string(r), 8); });

    // Appended past the end of the last block read, which held only part of its records.
    for (uint32_t r = count + 1; r <= count + perBlock; ++r) {
        table_->appendBlank();
        table_->setFieldData(0, padded("n" + std::to_string(r), 8));
    }
    table_->commit();
    expectAll([&](uint32_t r) {
        if (r > count)
            return padded("n" + std::to_string(r), 8);
        return padded((r >= 2 && (r - 2) % 7 == 0 ? "c" : "") + std::to_string(r), 8);
    });

    // Every other record deleted and packed away: the numbers now lead to other records.
    for (uint32_t r = 1; r <= table_->recCount(); r += 2) {
        table_->goTo(r);
        table_->setDeleted(true);
    }
    table_->pack();
    std::vector<std::string> left;
    for (uint32_t r = 2; r <= count + perBlock; r += 2)
        left.push_back(r > count ? padded("n" + std::to_string(r), 8)
                                 : padded(((r - 2) % 7 == 0 ? "c" : "") + std::to_string(r), 8));
    ASSERT_EQ(table_->recCount(), left.size());
    expectAll([&](uint32_t r) { return left[r - 1]; });

    table_->zap();
    EXPECT_EQ(table_->recCount(), 0u);
    std::string bytes;
    EXPECT_FALSE(table_->readRecord(1, bytes));
}

TEST_F(ExclusiveReads, RecordsReadBeforeAPasswordIsGiven_AreReadAgainUnderIt) {
    make(50);
    table_->setPassword("secret");
    table_->encrypt();
    expectAll([](uint32_t r) { return padded(std::to_string(r), 8); });
    table_->close();
    table_ = Table::open(path_, OpenMode::Exclusive, TableKind::Fox);
    // Without the password the records read as stored; once it is given, as they are.
    const std::string stored = codeAt(10);
    EXPECT_NE(stored, padded("10", 8));
    table_->setPassword("secret");
    expectAll([](uint32_t r) { return padded(std::to_string(r), 8); });
}

// Two blocks whose numbers fall on one slot: the later one takes it, and the earlier one's records are
// no longer given, neither to a read nor to a write that would change them there.
TEST(RecordCache, BlockThatTakesAnOlderOnesSlotHidesItsRecords) {
    RecordCache cache;
    const size_t length = 4000;
    cache.setRecordLength(length);
    const uint32_t per = cache.perBlock();
    const uint32_t slots = static_cast<uint32_t>(RecordCache::kBudgetBytes / (per * length));
    const uint32_t later = 1 + per * slots;  // first record of the block that maps onto block 0's slot
    std::string a(length * per, 'a'), b(length * per, 'b'), out(length, '?');
    std::memcpy(cache.store(1, per), a.data(), a.size());
    ASSERT_TRUE(cache.get(2, out.data()));
    EXPECT_EQ(out, std::string(length, 'a'));
    std::memcpy(cache.store(later, per), b.data(), b.size());
    EXPECT_FALSE(cache.get(2, out.data()));
    cache.update(2, std::string(length, 'x').data());
    ASSERT_TRUE(cache.get(later + 1, out.data()));
    EXPECT_EQ(out, std::string(length, 'b'));
    cache.clear();
    EXPECT_FALSE(cache.get(later + 1, out.data()));
}

}  // namespace
}  // namespace xbase
