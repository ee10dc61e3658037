// Seeks and scopes behave alike in both formats and in both directions.
#include <gtest/gtest.h>

#include "IndexTestSupport.h"
#include "platform/xbase/index/CdxFile.h"
#include "platform/xbase/index/NtxIndex.h"

namespace xbase {
namespace {

enum class Format { Cdx, Ntx };

// Each test runs once for each format against the same six rows, held in an ascending and a
// descending index. The tests use only the common IndexTag interface, so one table of expectations
// serves both formats.
class SeekScope : public ::testing::TestWithParam<Format> {
  protected:
    void SetUp() override {
        // ABD occurs twice to show how records order equal keys, and B is a prefix of BAA to show
        // that the blank-padded shorter key sorts first.
        const std::pair<const char*, uint32_t> rows[] = {{"ABC", 1}, {"ABD", 2}, {"ABD", 3},
                                                         {"B", 4},   {"BAA", 5}, {"C", 6}};
        for (bool descending : {false, true}) {
            const TagDefinition def{descending ? "D" : "A", "K", "", false, descending};
            const KeyFormat format{KeyType::Character, 6, 0};
            IndexTag* tag = nullptr;
            if (GetParam() == Format::Cdx) {
                // Both CDX tags share one file, created on the first pass. NTX holds one index a
                // file, so there each direction gets its own, A.ntx and D.ntx.
                if (!cdx_)
                    cdx_ = CdxFile::create(dir_.file("s.cdx"), IndexOpenMode::Exclusive);
                tag = &cdx_->addTag(def, format);
            } else {
                ntx_.push_back(
                    NtxIndex::create(dir_.file(def.name + ".ntx"), IndexOpenMode::Exclusive, def, format));
                // The vector holds pointers, so this address stays valid when the second index is
                // added.
                tag = ntx_.back().get();
            }
            for (auto [k, r] : rows)
                tag->insert(characterKey(k, 6), r);
            (descending ? desc_ : asc_) = tag;
        }
    }
    std::vector<uint32_t> recs(IndexTag& tag, const KeyRange& range) {
        std::vector<uint32_t> out;
        for (auto e = tag.first(range); e; e = tag.next(*e, range))
            out.push_back(e->rec);
        return out;
    }
    test::TempDir dir_;
    std::unique_ptr<CdxFile> cdx_;
    std::vector<std::unique_ptr<NtxIndex>> ntx_;
    // Not owned: these point into cdx_ or ntx_, which keep the indexes alive for the whole test.
    IndexTag* asc_ = nullptr;
    IndexTag* desc_ = nullptr;
};

TEST_P(SeekScope, ExactSoftAndPartialKeys_LandWhereTheOrderSays) {
    struct Case {
        bool descending;
        std::string key;
        bool found;
        // A key shorter than six characters matches as a prefix. A miss lands on the next entry in
        // the index's own direction: ABE gives record 4 (B) ascending but record 3 (ABD)
        // descending. Descending order also reverses records under equal keys, so ABD finds 3
        // there and 2 ascending.
        uint32_t rec;  // 0: end of file
    } cases[] = {
        {false, "ABD   ", true, 2}, {false, "AB", true, 1}, {false, "ABE", false, 4}, {false, "A", true, 1},
        {false, "0", false, 1},     {false, "D", false, 0}, {false, "BA", true, 5},   {false, "", true, 1},
        {true, "ABD", true, 3},     {true, "AB", true, 3},  {true, "ABE", false, 3},  {true, "BB", false, 5},
        {true, "0", false, 0},      {true, "D", false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.descending ? "desc" : "asc") + " '" + c.key + "'");
        auto r = (c.descending ? desc_ : asc_)->seek(c.key);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.entry ? r.entry->rec : 0u, c.rec);
    }
}

TEST_P(SeekScope, Scope_LimitsWalksAndSeeksToItsPrefixes) {
    // Bounds are prefixes and both ends are included, so AB to AB takes in ABC and ABD. Low and
    // high refer to key values, not walk order, and are given the same way for a descending index.
    const KeyRange ab{std::string("AB"), std::string("AB")};
    const KeyRange fromB{std::string("B"), std::nullopt};
    const KeyRange toAbd{std::nullopt, std::string("ABD")};
    EXPECT_EQ(recs(*asc_, ab), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(recs(*asc_, fromB), (std::vector<uint32_t>{4, 5, 6}));
    EXPECT_EQ(recs(*asc_, toAbd), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(recs(*desc_, ab), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(recs(*desc_, fromB), (std::vector<uint32_t>{6, 5, 4}));
    EXPECT_EQ(asc_->last(ab)->rec, 3u);
    EXPECT_EQ(desc_->last(ab)->rec, 1u);
    // C exists as record 6 but lies outside the scope, so the seek must neither report it found
    // nor return an entry to land on.
    EXPECT_FALSE(asc_->seek("C", ab).found);
    EXPECT_FALSE(asc_->seek("C", ab).entry);
    EXPECT_EQ(asc_->seek("ABD", ab).entry->rec, 2u);
    // A step from outside the scope comes back into it.
    EXPECT_EQ(asc_->next(KeyEntry{characterKey("A", 6), 9}, fromB)->rec, 4u);
    // Z lies above the scope, so the step back skips B, BAA and C and lands on the scope's last
    // entry.
    EXPECT_EQ(asc_->prev(KeyEntry{characterKey("Z", 6), 9}, ab)->rec, 3u);
    EXPECT_FALSE(asc_->first(KeyRange{std::string("X"), std::string("Y")}));
}

TEST_P(SeekScope, Count_IsTheNumberOfEntriesAWalkMeets) {
    // Enough entries for many leaves, so that a count crosses from leaf to leaf.
    for (IndexTag* tag : {asc_, desc_})
        for (uint32_t n = 1; n <= 3000; ++n)
            tag->insert(characterKey("M" + std::to_string(10000 + n % 1500), 6), 100 + n);
    // The added keys run from M10000 to M11499, two records each, numbered from 101 so that they
    // miss the first six rows. The scope M102 to M112 covers M10200 to M11299, which is 1100 keys
    // and 2200 entries; the last scope is empty.
    const KeyRange ranges[] = {
        {},
        {std::string("AB"), std::string("AB")},
        {std::string("B"), std::nullopt},
        {std::nullopt, std::string("ABD")},
        {std::string("M102"), std::string("M112")},
        {std::string("X"), std::string("Y")},
    };
    for (IndexTag* tag : {asc_, desc_})
        for (const KeyRange& range : ranges)
            EXPECT_EQ(tag->count(range), recs(*tag, range).size())
                << tag->name() << " " << range.low.value_or("-") << ".." << range.high.value_or("-");
}

INSTANTIATE_TEST_SUITE_P(BothFormats, SeekScope, ::testing::Values(Format::Cdx, Format::Ntx),
                         [](const auto& info) { return info.param == Format::Cdx ? "Cdx" : "Ntx"; });

}  // namespace
}  // namespace xbase
