// Tags written by our CDX code: builds, random updates against a model, seeks and scopes, free pages,
// damage, and several users of one file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "IndexTestSupport.h"
#include "TagTestSupport.h"
#include "platform/xbase/index/CdxFile.h"
#include "platform/xbase/index/KeySorter.h"

namespace xbase {
namespace {

using test::buildFrom;
using test::inOrder;
using test::Model;
using test::walk;

std::string randomKey(std::mt19937& rng, int length, int alphabet) {
    return test::randomKey(rng, length, alphabet, false);
}

TEST(CdxTag, Build_WritesEveryEntryInOrderForAnyKeyLengthAndCount) {
    // The count is of distinct pairs of key and record, so maxRec must leave room for it. The
    // Logical case has two keys and 700 records, 1400 possible pairs for the 700 wanted.
    struct Case {
        KeyType type;
        int length;
        size_t count;
        uint32_t maxRec;
    } cases[] = {
        {KeyType::Character, 10, 0, 1},        {KeyType::Character, 10, 1, 1},
        {KeyType::Character, 10, 5000, 5000},  {KeyType::Character, 240, 300, 300},
        {KeyType::Numeric, 8, 20000, 1000000}, {KeyType::Logical, 1, 700, 700},
        {KeyType::Character, 3, 3000, 70000},
    };
    test::TempDir dir;
    auto file = CdxFile::create(dir.file("b.cdx"), IndexOpenMode::Exclusive);
    std::mt19937 rng(7);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + "/" + std::to_string(c.count));
        CdxTag& tag = file->addTag(TagDefinition{"T" + std::to_string(n++), "X", "", false, false},
                                   KeyFormat{c.type, c.length, 0});
        Model m;
        // A repeated pair does not enlarge the model, so the loop goes by its size and not by a
        // number of draws.
        while (m.size() < c.count) {
            std::string key;
            // Quarters from -125 to 125 are exact in binary and give only 1001 different keys, so
            // the 20000 entries hold long runs of equal keys told apart by record number.
            if (c.type == KeyType::Numeric)
                key = cdxNumericKey(std::uniform_int_distribution<int>(-500, 500)(rng) / 4.0);
            else if (c.type == KeyType::Logical)
                key = logicalKey(rng() & 1);
            else
                key = randomKey(rng, c.length, 4);
            m.emplace(key, std::uniform_int_distribution<uint32_t>(1, c.maxRec)(rng));
        }
        buildFrom(tag, m);
        EXPECT_EQ(tag.verify(), m.size());
        EXPECT_EQ(walk(tag), inOrder(m));
    }
    // Everything survives a reopen.
    file.reset();
    // The exclusive handle has to be gone before this open, hence the reset above.
    auto again = CdxFile::open(dir.file("b.cdx"), IndexOpenMode::ReadOnly);
    EXPECT_EQ(again->tagCount(), std::size(cases));
}

TEST(CdxTag, RandomInsertsAndRemoves_KeepTheTreeEqualToAModelAndToAFreshBuild) {
    test::TempDir dir;
    auto file = CdxFile::create(dir.file("r.cdx"), IndexOpenMode::Exclusive);
    CdxTag& tag =
        file->addTag(TagDefinition{"R", "NAME", "", false, false}, KeyFormat{KeyType::Character, 12, 0});
    std::mt19937 rng(42);
    Model m;
    std::vector<std::pair<std::string, uint32_t>> live;
    for (int op = 0; op < 30000; ++op) {
        // Below 200 live entries every step adds. Beyond that 55 of 100 steps add and 45 remove, a
        // net gain of about one entry in ten steps, so 30000 steps leave roughly three thousand
        // entries after much splitting and emptying of pages.
        const bool add = live.size() < 200 || std::uniform_int_distribution<int>(0, 99)(rng) < 55;
        if (add) {
            const std::string key = randomKey(rng, 12, 3);
            const uint32_t rec = std::uniform_int_distribution<uint32_t>(1, 200000)(rng);
            // The return value is tested too: insert must report true exactly when the model did
            // not yet hold the pair.
            EXPECT_EQ(tag.insert(key, rec), m.emplace(key, rec).second);
            // The pair is listed even if it was a duplicate. Its second removal then finds nothing
            // in either the tag or the model, and both must say so.
            live.emplace_back(key, rec);
        } else {
            const size_t i = std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng);
            const auto victim = live[i];
            // Moving the last element into the gap keeps removal cheap; the order of live does not
            // matter, since victims are drawn at random.
            live[i] = live.back();
            live.pop_back();
            EXPECT_EQ(tag.remove(victim.first, victim.second), m.erase(victim) == 1);
        }
    }
    ASSERT_EQ(tag.verify(), m.size());
    EXPECT_EQ(walk(tag), inOrder(m));
    // The backward walk must give the same entries, which checks the tree in the direction that
    // walk does not cover.
    std::vector<KeyEntry> back;
    for (auto e = tag.last(); e; e = tag.prev(*e))
        back.push_back(*e);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, inOrder(m));

    // The same entries built afresh; the updated file may not be much larger than the fresh one.
    auto fresh = CdxFile::create(dir.file("f.cdx"), IndexOpenMode::Exclusive);
    CdxTag& built =
        fresh->addTag(TagDefinition{"R", "NAME", "", false, false}, KeyFormat{KeyType::Character, 12, 0});
    buildFrom(built, m);
    EXPECT_EQ(walk(built), walk(tag));
    EXPECT_LT(std::filesystem::file_size(dir.file("r.cdx")),
              3 * std::filesystem::file_size(dir.file("f.cdx")));
}

TEST(CdxTag, RemovingABlankKey_BeforeKeysThatStartWithBlanks_KeepsEveryFullLeafInItsPage) {
    // Keys as DTOS(DATA)+KOD gives them: an appended record's key is all blanks, an empty date's starts
    // with eight. The blank key first in a leaf lets the next one share those eight bytes; once it is
    // taken out, the next key stores them itself, and a leaf filled up meanwhile has no room for them.
    test::TempDir dir;
    const std::string path = dir.file("b.cdx");
    const std::string blank(15, ' ');
    Model m;
    {
        auto file = CdxFile::create(path, IndexOpenMode::Exclusive);
        CdxTag& tag = file->addTag(TagDefinition{"DATAKOD", "K", "", false, false},
                                   KeyFormat{KeyType::Character, 15, 0});
        // The blank key goes in first and is left out of the model, because it is removed again
        // before the check.
        tag.insert(blank, 1);
        // Record 2 gets eight blanks and then 1002, record 300 gets 1300. The keys rise with the
        // record number, so each new one sorts after those already there.
        for (uint32_t r = 2; r <= 300; ++r) {
            const std::string key = characterKey("        " + std::to_string(1000 + r), 15);
            tag.insert(key, r);
            m.emplace(key, r);
        }
        EXPECT_TRUE(tag.remove(blank, 1));
    }
    // The block above has ended, so its handle is closed and the entries are read back through a
    // new one.
    auto file = CdxFile::open(path, IndexOpenMode::Exclusive);
    CdxTag& tag = *file->findTag("DATAKOD");
    EXPECT_EQ(tag.verify(), m.size());
    EXPECT_EQ(walk(tag), inOrder(m));
}

TEST(CdxTag, FreedPages_AreReusedBeforeTheFileGrows) {
    test::TempDir dir;
    auto file = CdxFile::create(dir.file("p.cdx"), IndexOpenMode::Exclusive);
    CdxTag& tag =
        file->addTag(TagDefinition{"P", "K", "", false, false}, KeyFormat{KeyType::Character, 20, 0});
    std::mt19937 rng(3);
    // The generator carries on between calls, so each filling uses new keys with the same 4000
    // record numbers.
    auto fill = [&] {
        for (uint32_t r = 1; r <= 4000; ++r)
            tag.insert(randomKey(rng, 20, 20), r);
    };
    fill();
    const auto size = std::filesystem::file_size(dir.file("p.cdx"));
    for (int round = 0; round < 3; ++round) {
        // The entry in hand is removed, so the loop starts again from first() each time instead of
        // stepping on from an entry that no longer exists.
        for (auto e = tag.first(); e; e = tag.first())
            tag.remove(e->key, e->rec);
        EXPECT_EQ(tag.verify(), 0u);
        fill();
    }
    // Different random keys can pack into slightly different numbers of pages, hence the allowance
    // of eight. Without reuse, three more fillings would add far more than that.
    EXPECT_LE(std::filesystem::file_size(dir.file("p.cdx")), size + 8 * kCdxPageSize);
    // Dropping all entries at once must give the pages back for reuse as well, so the same limit
    // holds after another filling.
    tag.clear();
    fill();
    EXPECT_LE(std::filesystem::file_size(dir.file("p.cdx")), size + 8 * kCdxPageSize);
}

TEST(CdxTag, UniqueTag_KeepsTheLowestRecordOfEachKey) {
    test::TempDir dir;
    auto file = CdxFile::create(dir.file("u.cdx"), IndexOpenMode::Exclusive);
    CdxTag& tag = file->addTag(TagDefinition{"U", "K", "", true, false}, KeyFormat{KeyType::Character, 3, 0});
    EXPECT_TRUE(tag.insert("AAA", 5));
    // Record 5 already holds the key and is lower than 7, so nothing changes and insert reports
    // false.
    EXPECT_FALSE(tag.insert("AAA", 7));
    EXPECT_TRUE(tag.insert("AAA", 2));  // a lower record takes the key over
    EXPECT_TRUE(tag.insert("BBB", 1));
    EXPECT_EQ(walk(tag), (std::vector<KeyEntry>{{"AAA", 2}, {"BBB", 1}}));
    // A build replaces what the tag held: BBB disappears, and AAA ends at record 9 although 2 was
    // there before. Of the two CCC entries the lower record stays.
    Model m{{"CCC", 4}, {"CCC", 3}, {"AAA", 9}};
    buildFrom(tag, m);
    EXPECT_EQ(walk(tag), (std::vector<KeyEntry>{{"AAA", 9}, {"CCC", 3}}));
}

TEST(CdxTag, NumericAndDateKeys_SortAsTheirValues) {
    // The values must stay in ascending order, because the loop compares the key of each with that
    // of its neighbour.
    const double values[] = {-1e9, -123.45, -1, -0.5, 0, 0.001, 1, 2.5, 123.45, 1e12};
    for (size_t i = 1; i < std::size(values); ++i)
        EXPECT_LT(cdxNumericKey(values[i - 1]), cdxNumericKey(values[i])) << values[i];
    // The two zeros differ in their sign bit, so they need to be brought to one form, or equal
    // values would get different keys.
    EXPECT_EQ(cdxNumericKey(-0.0), cdxNumericKey(0.0));
    // The key is the double with its high byte first. For a positive value the sign bit is
    // flipped: 123.45 is 40 5E DC ... CD, and 40 becomes C0.
    EXPECT_EQ(cdxNumericKey(123.45), std::string("\xC0\x5E\xDC\xCC\xCC\xCC\xCC\xCD", 8));
    // For a negative value all bits are inverted: -1 is BF F0 00 ... and becomes 40 0F FF ..., so
    // larger magnitudes sort lower and negatives come before positives.
    EXPECT_EQ(cdxNumericKey(-1), std::string("\x40\x0F\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    // A date key is its day number encoded as a double in the same way: 2451545 is 41 42 B4 2C 80
    // ..., and 41 becomes C1.
    EXPECT_EQ(cdxDateKey(2451545), std::string("\xC1\x42\xB4\x2C\x80\x00\x00\x00", 8));
    // The length is given explicitly because the literal holds zero bytes, at which the string
    // would otherwise end.
    EXPECT_EQ(cdxDateKey(0), std::string("\x80\0\0\0\0\0\0\0", 8));
    for (double v : values)
        EXPECT_EQ(cdxNumericValue(cdxNumericKey(v)), v);
}

TEST(CdxTag, DamagedPage_GivesAnErrorNamingFileAndTag) {
    test::TempDir dir;
    const std::string path = dir.file("d.cdx");
    uint32_t leaf = 0;
    {
        auto file = CdxFile::create(path, IndexOpenMode::Exclusive);
        CdxTag& tag = file->addTag(TagDefinition{"NAME", "NAME", "", false, false},
                                   KeyFormat{KeyType::Character, 10, 0});
        // 7919 and 1000 share no factor, so the 50 records get 50 different keys, and they arrive
        // out of order: 919, 838, 757 and so on.
        for (uint32_t r = 1; r <= 50; ++r)
            tag.insert(characterKey(std::to_string(r * 7919 % 1000), 10), r);
        // The start of the file's last page, taken as the leaf to damage. It is worked out after
        // the inserts, when the file has its final size.
        leaf = static_cast<uint32_t>(std::filesystem::file_size(path)) - kCdxPageSize;
    }
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(leaf + 2);
        f.put('\x7F');  // key count far beyond what the page holds
    }
    // Opening the file and finding the tag must still succeed, since only the leaf is damaged; the
    // error is expected when first() reads that page.
    auto file = CdxFile::open(path, IndexOpenMode::Shared);
    CdxTag* tag = file->findTag("NAME");
    ASSERT_NE(tag, nullptr);
    try {
        tag->first();
        FAIL() << "no error";
    } catch (const IndexError& e) {
        EXPECT_EQ(e.kind(), IndexError::Kind::Damaged);
        EXPECT_NE(std::string(e.what()).find("d.cdx"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("NAME"), std::string::npos) << e.what();
    }
}

TEST(CdxTag, SharedHandles_SeeEachOthersChanges) {
    test::TempDir dir;
    const std::string path = dir.file("h.cdx");
    // The handle returned by create is a temporary that ends with this statement, so the exclusive
    // use is over before the shared opens below.
    CdxFile::create(path, IndexOpenMode::Exclusive)
        ->addTag(TagDefinition{"K", "K", "", false, false}, KeyFormat{KeyType::Character, 4, 0});
    auto one = CdxFile::open(path, IndexOpenMode::Shared);
    auto two = CdxFile::open(path, IndexOpenMode::Shared);
    CdxTag& a = *one->findTag("K");
    CdxTag& b = *two->findTag("K");
    // Odd records go in through one handle and even ones through the other. Keys repeat after 977
    // records, so each key ends up with three or four records.
    for (uint32_t r = 1; r <= 3000; ++r) {
        (r % 2 ? a : b).insert(characterKey(std::to_string(r % 977), 4), r);
        // At 500 the walk uses the handle that did not make the latest insert, at 1000 the one
        // that did; both must count all r entries.
        if (r % 500 == 0) {
            EXPECT_EQ(walk(r % 1000 ? a : b).size(), r);
        }
    }
    EXPECT_EQ(walk(a), walk(b));
    EXPECT_EQ(b.verify(), 3000u);
    // Both shared handles are still open here, and that is why the exclusive open has to fail.
    EXPECT_THROW(CdxFile::open(path, IndexOpenMode::Exclusive), IndexError);
}

TEST(CdxTag, TwoProcesses_UpdatingOneTagAtOnce_LoseNoEntry) {
    test::TempDir dir;
    const std::string path = dir.file("m.cdx");
    CdxFile::create(path, IndexOpenMode::Exclusive)
        ->addTag(TagDefinition{"K", "K", "", false, false}, KeyFormat{KeyType::Character, 8, 0});
    constexpr uint32_t kEach = 3000;
    // Each child opens the file itself after the fork, so the two share no handle. Failures are
    // passed on through the return value, because a failed check inside a child would not reach
    // the parent's test result.
    EXPECT_TRUE(test::inChildren(2, [&](int p) {
        auto file = CdxFile::open(path, IndexOpenMode::Shared);
        CdxTag& tag = *file->findTag("K");
        std::mt19937 rng(static_cast<unsigned>(p));
        // Child 0 uses records 1 to 3000 and child 1 uses 3001 to 6000, so a record number tells
        // whose entry it is.
        const uint32_t base = static_cast<uint32_t>(p) * kEach;
        for (uint32_t i = 1; i <= kEach; ++i) {
            tag.insert(randomKey(rng, 8, 5), base + i);
            if (i % 3 == 0) {  // take one of our own out again
                auto e = tag.first();
                // Entries of the other process are stepped over, so neither child removes what the
                // other one counts on.
                while (e && (e->rec <= base || e->rec > base + kEach))
                    e = tag.next(*e);
                if (e && !tag.remove(e->key, e->rec))
                    return 2;
            }
        }
        return 0;
    }));
    auto file = CdxFile::open(path, IndexOpenMode::Shared);
    // Each child inserts 3000 entries and removes every third time, 1000 in all, so 2 * (3000 -
    // 1000) = 4000 must remain.
    EXPECT_EQ(file->findTag("K")->verify(), 2 * (kEach - kEach / 3));
}

}  // namespace
}  // namespace xbase
