// The fixture's compound index, written by another implementation, read back by ours.
#include <gtest/gtest.h>

#include <cstdlib>

#include "IndexTestSupport.h"
#include "platform/win/CodePage.h"
#include "platform/xbase/dbf/Dates.h"
#include "platform/xbase/index/CdxFile.h"

namespace xbase {
namespace {

using test::ExpectedTable;

// Tags not named here count as Character, so a new numeric or date tag in the fixture has to be
// added to this mapping.
KeyType klientKeyType(const std::string& tag) {
    if (tag == "SUMMA" || tag == "SUMDESC" || tag == "CNT")
        return KeyType::Numeric;
    if (tag == "DATA")
        return KeyType::Date;
    return KeyType::Character;
}

// Each step hands the entry just returned back to next, and the walk ends at the first empty
// result.
std::vector<uint32_t> walkForward(IndexTag& tag) {
    std::vector<uint32_t> recs;
    for (auto e = tag.first(); e; e = tag.next(*e))
        recs.push_back(e->rec);
    return recs;
}

// Gives the records last to first; a caller has to reverse them before comparing with an expected
// order.
std::vector<uint32_t> walkBackward(IndexTag& tag) {
    std::vector<uint32_t> recs;
    for (auto e = tag.last(); e; e = tag.prev(*e))
        recs.push_back(e->rec);
    return recs;
}

// The expected table is read once for the whole suite and shared by its tests, which only read it.
// It is freed when the last of them has run.
class CdxFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { expected_ = new ExpectedTable(test::readExpected("klient.expected.txt")); }
    static void TearDownTestSuite() {
        delete expected_;
        expected_ = nullptr;
    }
    static ExpectedTable* expected_;
};
ExpectedTable* CdxFixture::expected_ = nullptr;

TEST_F(CdxFixture, NineTags_HaveTheirDefinitionsAndWalkInTheExpectedOrders) {
    auto file = CdxFile::open(test::fixturePath("klient.cdx"), IndexOpenMode::ReadOnly);
    ASSERT_EQ(file->tagCount(), 9u);
    std::vector<std::string> names;
    for (const auto& t : expected_->tags)
        names.push_back(t.name);
    // Comparing whole vectors pins the order in which the tags are listed as well as their names.
    EXPECT_EQ(file->tagNames(), names);
    for (const auto& want : expected_->tags) {
        SCOPED_TRACE(want.name);
        CdxTag* tag = file->findTag(want.name);
        ASSERT_NE(tag, nullptr);
        // The type is set before the walks and verify, so that they run with the type belonging to
        // this tag.
        tag->setKeyType(klientKeyType(want.name));
        EXPECT_EQ(tag->definition().keyExpression, want.key);
        EXPECT_EQ(tag->definition().forExpression, want.forCondition);
        EXPECT_EQ(tag->definition().unique, want.unique);
        EXPECT_EQ(tag->definition().descending, want.descending);
        EXPECT_EQ(walkForward(*tag), want.order);
        // Walking back exercises last and prev on their own; a fault there would not show in the
        // forward walk.
        std::vector<uint32_t> back = walkBackward(*tag);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, want.order);
        EXPECT_EQ(tag->verify(), want.order.size());
    }
}

TEST_F(CdxFixture, Keys_DecodeToTheValuesOfTheirRecords) {
    auto file = CdxFile::open(test::fixturePath("klient.cdx"), IndexOpenMode::ReadOnly);
    CdxTag& kod = *file->findTag("KOD");
    for (auto e = kod.first(); e; e = kod.next(*e)) {
        // Element 0 is the deleted mark, so the table's first field is element 1. A record number
        // missing from the expected table makes at() throw and fails the test.
        const auto& fields = expected_->records.at(e->rec);
        // The expected text is UTF-8 while the key holds Cp866 bytes, so it is converted before
        // being brought to 10 bytes; a Cyrillic letter takes two bytes in one and one in the
        // other.
        ASSERT_EQ(e->key, characterKey(win::fromUtf8(fields[1], win::CodePage::Cp866), 10));
    }
    CdxTag& summa = *file->findTag("SUMMA");
    summa.setKeyType(KeyType::Numeric);
    // strtod gives 0 for a blank text, so a blank field is expected to have a key of value 0.
    for (auto e = summa.first(); e; e = summa.next(*e))
        ASSERT_DOUBLE_EQ(cdxNumericValue(e->key),
                         std::strtod(expected_->records.at(e->rec)[3].c_str(), nullptr));
    CdxTag& data = *file->findTag("DATA");
    data.setKeyType(KeyType::Date);
    for (auto e = data.first(); e; e = data.next(*e))
        ASSERT_EQ(dtosFromJulian(cdxDateValue(e->key)), expected_->records.at(e->rec)[4]);
}

}  // namespace
}  // namespace xbase
