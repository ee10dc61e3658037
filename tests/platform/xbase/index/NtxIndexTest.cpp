// NTX files: the fixture written by another implementation, and files of our own under random updates,
// builds, damage and several processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "IndexTestSupport.h"
#include "TagTestSupport.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/index/KeySorter.h"
#include "platform/xbase/index/NtxIndex.h"

namespace xbase {
namespace {

using test::buildFrom;
using test::inOrder;
using test::Model;
using test::walk;

// Passes full as true, so the letters fill the whole length and no key here ends in blanks.
std::string randomKey(std::mt19937& rng, int length, int alphabet) {
    return test::randomKey(rng, length, alphabet, true);
}

// The expected file supplies the key expression, the record order and the fields from which each
// key is rebuilt, so order and key bytes are checked apart from each other.
TEST(NtxIndex, Fixture_WalksInTheExpectedOrderWithTheRecordsKeys) {
    const auto expected = test::readExpected("valuta.expected.txt");
    const auto& want = expected.tag("VALUTA");
    auto index = NtxIndex::open(test::fixturePath("valuta.ntx"), IndexOpenMode::ReadOnly);
    EXPECT_EQ(index->definition().keyExpression, want.key);
    EXPECT_EQ(index->name(), "VALUTA");
    EXPECT_EQ(index->keyLength(), 11);
    std::vector<uint32_t> order;
    for (const auto& e : walk(*index)) {
        order.push_back(e.rec);
        const auto& fields = expected.records.at(e.rec);
        // The key starts with the field's CP866 bytes, not its UTF-8 ones, so the text is
        // converted before the second part is appended.
        EXPECT_EQ(e.key, win::fromUtf8(fields[1], win::CodePage::Cp866) + fields[2]);
    }
    EXPECT_EQ(order, want.order);
    std::vector<uint32_t> back;
    // Each record goes to the front of the list, so a walk from last to first ends up in forward
    // order and can be compared with the same expected list.
    for (auto e = index->last(); e; e = index->prev(*e))
        back.insert(back.begin(), e->rec);
    EXPECT_EQ(back, want.order);
    EXPECT_EQ(index->verify(), want.order.size());
}

TEST(NtxIndex, NumericKeys_AreStrTextWithNegativesMappedBelow) {
    // In a negative key the digit d becomes the character 0x2C - d and the point stays. For -12.5
    // the text 00012.50 turns into ",,,+*.',": 0 gives a comma, 1 a plus, 2 an asterisk, 5 an
    // apostrophe. A larger magnitude thus compares lower, and each mapped digit lies below '0', so
    // negatives come before positives.
    EXPECT_EQ(ntxNumericKey(-12.5, 8, 2), ",,,+*.',");
    EXPECT_EQ(ntxNumericKey(12.5, 8, 2), "00012.50");
    EXPECT_EQ(ntxNumericKey(-99.99, 8, 2), ",,,##.##");
    // The values must stay in ascending order, because the loop compares the key of each one with
    // that of its neighbour. The widest, 12345.67, just fills the eight characters.
    const double values[] = {-1000, -99.99, -12.5, -0.01, 0, 0.01, 12.5, 99.99, 12345.67};
    for (size_t i = 1; i < std::size(values); ++i)
        EXPECT_LT(ntxNumericKey(values[i - 1], 8, 2), ntxNumericKey(values[i], 8, 2)) << values[i];
    for (double v : values)
        EXPECT_DOUBLE_EQ(ntxNumericValue(ntxNumericKey(v, 9, 2)), v);
    // Day 0 is the empty date. Its blanks compare below digits, so empty dates come before real
    // ones; day 2451545 is 1 January 2000.
    EXPECT_EQ(ntxDateKey(0), "        ");
    EXPECT_EQ(ntxDateKey(2451545), "20000101");
}

// The parameter is the descending flag of the index under test.
class NtxRandom : public ::testing::TestWithParam<bool> {};

TEST_P(NtxRandom, InsertsAndRemoves_KeepTheTreeEqualToAModelAndToAFreshBuild) {
    const bool descending = GetParam();
    test::TempDir dir;
    // Long keys make few keys a page and so a deep tree.
    const TagDefinition def{"R", "NAME", "", false, descending};
    const KeyFormat format{KeyType::Character, 60, 0};
    auto index = NtxIndex::create(dir.file("r.ntx"), IndexOpenMode::Exclusive, def, format);
    // Pins the page capacity the test counts on: with only 12 keys a page, a few thousand entries
    // are enough for several levels.
    ASSERT_EQ(index->maxItems(), 12);
    std::mt19937 rng(descending ? 5 : 6);
    Model m;
    std::vector<std::pair<std::string, uint32_t>> live;
    for (int op = 0; op < 20000; ++op) {
        // Below 100 entries the step is always an insert; above that 55 of 100 steps insert, so
        // the tree keeps growing while removals hit it throughout.
        if (live.size() < 100 || std::uniform_int_distribution<int>(0, 99)(rng) < 55) {
            // Only the first eight characters vary, over two letters, which gives at most 256
            // different keys. With records up to 5000, many entries share a key and only the
            // record number orders them.
            const std::string key = randomKey(rng, 60, 2).substr(0, 8) + std::string(52, ' ');
            const uint32_t rec = std::uniform_int_distribution<uint32_t>(1, 5000)(rng);
            EXPECT_EQ(index->insert(key, rec), m.emplace(key, rec).second);
            // The pair is noted even when the insert was refused as a duplicate. It can then be
            // drawn for removal twice, and the second remove must return false just as the model's
            // erase finds nothing.
            live.emplace_back(key, rec);
        } else {
            const size_t i = std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng);
            const auto victim = live[i];
            // The last element fills the gap, so a removal costs no shifting; the order of this
            // list does not matter.
            live[i] = live.back();
            live.pop_back();
            EXPECT_EQ(index->remove(victim.first, victim.second), m.erase(victim) == 1);
        }
    }
    ASSERT_EQ(index->verify(), m.size());
    EXPECT_EQ(walk(*index), inOrder(m, descending));

    auto fresh = NtxIndex::create(dir.file("f.ntx"), IndexOpenMode::Exclusive, def, format);
    buildFrom(*fresh, m);
    EXPECT_EQ(fresh->verify(), m.size());
    EXPECT_EQ(walk(*fresh), walk(*index));
    // Bounds the space that random updates may waste: the updated file must stay below three times
    // the size of one built in one go from the same entries.
    EXPECT_LT(std::filesystem::file_size(dir.file("r.ntx")),
              3 * std::filesystem::file_size(dir.file("f.ntx")));
    // Reopened, the file reads the same.
    index.reset();
    // open is given no definition, so the descending flag checked next must come from the file
    // itself.
    auto again = NtxIndex::open(dir.file("r.ntx"), IndexOpenMode::ReadOnly);
    EXPECT_EQ(again->definition().descending, descending);
    EXPECT_EQ(walk(*again), inOrder(m, descending));
}

INSTANTIATE_TEST_SUITE_P(BothDirections, NtxRandom, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Descending" : "Ascending"; });

TEST(NtxIndex, Build_GivesABalancedTreeForAnyCount) {
    test::TempDir dir;
    std::mt19937 rng(9);
    for (size_t count : {size_t{0}, size_t{1}, size_t{46}, size_t{47}, size_t{2209}, size_t{30000}}) {
        SCOPED_TRACE(count);
        for (bool unique : {false, true}) {
            auto index = NtxIndex::create(dir.file("b.ntx"), IndexOpenMode::Exclusive,
                                          TagDefinition{"B", "K", "", unique, false},
                                          KeyFormat{KeyType::Character, 11, 0});
            Model m;
            // The record number grows with each try, so no pair repeats and the model reaches
            // exactly the wanted count; for count 0 nothing is added and an empty index is built.
            for (uint32_t r = 1; m.size() < count; ++r)
                m.emplace(randomKey(rng, 11, 6), r);
            // At the largest count the keys alone take 30000 * 11 = 330000 bytes, well over this
            // budget of 65536, so the build cannot be fed from memory alone.
            buildFrom(*index, m, 64 * 1024);
            Model want = m;
            if (unique) {
                // The model is ordered by key and then record, so the first entry met for a key
                // has its lowest record, and that is the one a unique index must keep.
                want.clear();
                std::string last;
                for (const auto& e : m)
                    if (want.empty() || e.first != last)
                        want.insert(e), last = e.first;
            }
            EXPECT_EQ(index->verify(), want.size());
            EXPECT_EQ(walk(*index), inOrder(want, false));
        }
    }
}

TEST(NtxIndex, FreedPages_AreReused) {
    test::TempDir dir;
    auto index =
        NtxIndex::create(dir.file("p.ntx"), IndexOpenMode::Exclusive,
                         TagDefinition{"P", "K", "", false, false}, KeyFormat{KeyType::Character, 20, 0});
    std::mt19937 rng(1);
    auto fill = [&] {
        for (uint32_t r = 1; r <= 3000; ++r)
            index->insert(randomKey(rng, 20, 20), r);
    };
    fill();
    const auto size = std::filesystem::file_size(dir.file("p.ntx"));
    for (int round = 0; round < 3; ++round) {
        // The loop asks for the first entry again after each removal instead of stepping on from
        // an entry that is no longer in the index.
        for (auto e = index->first(); e; e = index->first())
            index->remove(e->key, e->rec);
        EXPECT_EQ(index->verify(), 0u);
        fill();
    }
    // The generator runs on, so each round inserts different keys and may need a few pages more or
    // less; eight pages cover that. Without reuse, three more fills would add far more.
    EXPECT_LE(std::filesystem::file_size(dir.file("p.ntx")), size + 8 * kNtxPageSize);
}

TEST(NtxIndex, DamagedPage_GivesAnErrorNamingTheFile) {
    test::TempDir dir;
    const std::string path = test::copyFixture(dir, "valuta.ntx");
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(1024);
        f.put('\x7F');  // more keys than a page holds
    }
    // Opening must still succeed with the damaged page; the error is expected from the walk that
    // reads it.
    auto index = NtxIndex::open(path, IndexOpenMode::Shared);
    try {
        for (auto e = index->first(); e; e = index->next(*e)) {
        }
        FAIL() << "no error";
    } catch (const IndexError& e) {
        EXPECT_EQ(e.kind(), IndexError::Kind::Damaged);
        EXPECT_NE(std::string(e.what()).find("valuta.ntx"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("VALUTA"), std::string::npos) << e.what();
    }
}

TEST(NtxIndex, TwoProcesses_UpdatingOneIndexAtOnce_LoseNoEntry) {
    test::TempDir dir;
    const std::string path = dir.file("m.ntx");
    // The returned index is dropped at the end of this statement, which ends the exclusive opening
    // before the children open the file as shared.
    NtxIndex::create(path, IndexOpenMode::Exclusive, TagDefinition{"M", "K", "", false, false},
                     KeyFormat{KeyType::Character, 8, 0});
    constexpr uint32_t kEach = 3000;
    EXPECT_TRUE(test::inChildren(2, [&](int p) {
        auto index = NtxIndex::open(path, IndexOpenMode::Shared);
        std::mt19937 rng(static_cast<unsigned>(p));
        std::vector<std::string> mine;
        for (uint32_t i = 1; i <= kEach; ++i) {
            // Gives each process its own block of records: 1 to 3000 for p = 0, 3001 to 6000 for p
            // = 1. Equal keys from two processes therefore never make the same entry.
            const uint32_t rec = static_cast<uint32_t>(p) * kEach + i;
            mine.push_back(randomKey(rng, 8, 5));
            index->insert(mine.back(), rec);
            // Every third step removes the entry of the step before. At i = 3, mine[1] is the
            // second key and rec - 1 its record. A removal that does not find its entry means an
            // update was lost, and the child returns 2.
            if (i % 3 == 0 && !index->remove(mine[i - 2], rec - 1))
                return 2;
        }
        return 0;
    }));
    auto index = NtxIndex::open(path, IndexOpenMode::Shared);
    // Each process inserts 3000 and removes 1000 entries, so 4000 must remain.
    EXPECT_EQ(index->verify(), 2 * (kEach - kEach / 3));
}

}  // namespace
}  // namespace xbase
