// The key sorter gives the same order whether it sorts in memory or merges runs from disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "IndexTestSupport.h"
#include "platform/xbase/index/KeySorter.h"

namespace xbase {
namespace {

TEST(KeySorter, InMemoryAndOnDisk_GiveTheOrderOfTheFlags) {
    struct Case {
        bool unique;
        bool descending;
        size_t budget;
    } cases[] = {{false, false, KeySorter::kDefaultBudget},
                 {true, false, KeySorter::kDefaultBudget},
                 {false, true, KeySorter::kDefaultBudget},
                 {true, true, KeySorter::kDefaultBudget},
                 {false, false, 20000},
                 {true, false, 20000},
                 {false, true, 20000},
                 {true, true, 20000}};
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unique) + std::to_string(c.descending) + " " +
                     std::to_string(c.budget));
        std::mt19937 rng(11);
        KeySorter sorter(5, c.unique, c.descending, c.budget, dir.path());
        std::set<std::pair<std::string, uint32_t>> all;
        for (uint32_t rec = 1; rec <= 20000; ++rec) {
            std::string key(5, ' ');
            for (char& ch : key)
                ch = static_cast<char>('a' + rng() % 4);
            sorter.add(key, rec);
            all.emplace(key, rec);
        }
        sorter.finish();
        EXPECT_EQ(sorter.runCount() > 0, c.budget < KeySorter::kDefaultBudget);
        std::vector<std::pair<std::string, uint32_t>> want;
        for (const auto& e : all)
            if (!c.unique || want.empty() || want.back().first != e.first)
                want.push_back(e);
        if (c.descending)
            std::reverse(want.begin(), want.end());
        EXPECT_EQ(sorter.count(), want.size());
        std::vector<std::pair<std::string, uint32_t>> got;
        std::string key;
        uint32_t rec = 0;
        while (sorter.next(key, rec))
            got.emplace_back(key, rec);
        EXPECT_EQ(got, want);
        EXPECT_EQ(sorter.maxRecord(), 20000u);
    }
}

// Keys of several eight-byte blocks that agree on long runs, so the sort reads past its first bytes and
// splits groups large and small; the largest case needs more than a huge page of memory.
TEST(KeySorter, LongKeysAgreeingOnLongRuns_SortAsTheirBytesCompare) {
    struct Case {
        int keyLength;
        uint32_t records;
        int alphabet;  // distinct bytes a key position takes
    } cases[] = {{1, 300, 3}, {8, 5000, 2}, {13, 20000, 3}, {48, 60000, 2}, {240, 3000, 2}};
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyLength);
        std::mt19937 rng(5);
        KeySorter sorter(c.keyLength, false, false, KeySorter::kDefaultBudget, dir.path());
        std::vector<std::pair<std::string, uint32_t>> want;
        for (uint32_t rec = 1; rec <= c.records; ++rec) {
            // Most positions take the first byte, so neighbours in the order share most of their bytes.
            std::string key(static_cast<size_t>(c.keyLength), 'A');
            for (char& ch : key)
                if (rng() % 4 == 0)
                    ch = static_cast<char>(0xF0 + rng() % static_cast<unsigned>(c.alphabet));
            sorter.add(key, rec);
            want.emplace_back(key, rec);
        }
        std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) {
            const int cmp = std::memcmp(a.first.data(), b.first.data(), a.first.size());
            return cmp != 0 ? cmp < 0 : a.second < b.second;
        });
        std::vector<std::pair<std::string, uint32_t>> got;
        std::string key;
        uint32_t rec = 0;
        while (sorter.next(key, rec))
            got.emplace_back(key, rec);
        EXPECT_EQ(got, want);
    }
}

}  // namespace
}  // namespace xbase
