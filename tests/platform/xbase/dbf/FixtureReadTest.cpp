// The fixtures written by another xBase implementation read back as it reads them, and so do our own
// copies of them (plain FoxPro memo layout, DBT memos).
#include "DbfTestSupport.h"

#include "platform/win/CodePage.h"
#include "platform/xbase/dbf/FieldCodec.h"
#include "platform/xbase/dbf/MemoFile.h"
#include "platform/xbase/dbf/Table.h"

#include <gtest/gtest.h>

using namespace xbase;

namespace {

std::string rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

// Compares every record of an open table with the expected file; numbers compare by value.
void expectTableEquals(Table& t, const dbftest::ExpectedTable& expected) {
    ASSERT_EQ(t.recCount(), expected.count);
    ASSERT_EQ(expected.records.size(), expected.count);
    for (const dbftest::ExpectedRecord& e : expected.records) {
        t.goTo(e.recNo);
        ASSERT_EQ(t.recNo(), e.recNo);
        EXPECT_EQ(t.deleted(), e.deleted) << "record " << e.recNo;
        ASSERT_EQ(e.fields.size(), static_cast<size_t>(t.fieldCount()));
        for (int i = 0; i < t.fieldCount(); ++i) {
            const FieldDef& f = t.field(i);
            const std::string& want = e.fields[size_t(i)];
            const std::string where = "record " + std::to_string(e.recNo) + " field " + f.name;
            switch (f.type) {
                case 'C':
                    EXPECT_EQ(win::toUtf8(rtrim(t.fieldData(i)), win::CodePage::Cp866), want) << where;
                    break;
                case 'M':  // the expected files drop trailing blanks of memos too
                    EXPECT_EQ(win::toUtf8(rtrim(t.memoText(i)), win::CodePage::Cp866), want) << where;
                    break;
                case 'N':
                    EXPECT_DOUBLE_EQ(fieldNumber(f, t.fieldData(i)), std::stod(want)) << where;
                    break;
                case 'D':
                    EXPECT_EQ(std::string(t.fieldData(i)), want) << where;
                    break;
                case 'L':
                    EXPECT_EQ(parseLogical(t.fieldData(i)[0]) ? "T" : "F", want) << where;
                    break;
                default:
                    ADD_FAILURE() << "unexpected field type " << f.type;
            }
        }
    }
}

struct FixtureCase {
    const char* table;
    const char* memo;
    TableKind kind;
    MemoKind memoKind;
};

class FixtureRead : public testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureRead, ReadsEveryRecordAsTheOtherImplementation) {
    const FixtureCase c = GetParam();
    dbftest::TempDir dir;
    const std::string path = dbftest::copyFixture(dir, std::string(c.table) + ".dbf");
    dbftest::copyFixture(dir, std::string(c.table) + "." + c.memo);
    auto t = Table::open(path, OpenMode::ReadOnly, c.kind);
    EXPECT_EQ(t->memoKind(), c.memoKind);
    expectTableEquals(
        *t, dbftest::readExpected(std::string(TALV_FIXTURES_DIR) + "/xbase/" + c.table + ".expected.txt"));
}

TEST_P(FixtureRead, OwnCopyWithPlainMemoLayoutReadsTheSame) {
    const FixtureCase c = GetParam();
    dbftest::TempDir dir;
    const std::string path = dbftest::copyFixture(dir, std::string(c.table) + ".dbf");
    dbftest::copyFixture(dir, std::string(c.table) + "." + c.memo);
    const std::string copyPath = dir.file("copy.dbf");
    {
        auto t = Table::open(path, OpenMode::ReadOnly, c.kind);
        uint32_t next = 0;
        const uint32_t count = t->recCount();
        t->copyTo(copyPath, [&] { return next < count ? ++next : 0u; });
    }
    auto copy = Table::open(copyPath, OpenMode::ReadOnly, c.kind);
    expectTableEquals(
        *copy, dbftest::readExpected(std::string(TALV_FIXTURES_DIR) + "/xbase/" + c.table + ".expected.txt"));
    if (c.memoKind == MemoKind::Fpt) {
        // The plain FoxPro header: 512 bytes, zero but for next free block and block size.
        const std::string memo = dbftest::readFileBytes(dir.file("copy.fpt"));
        ASSERT_GE(memo.size(), 512u);
        EXPECT_EQ(static_cast<uint8_t>(memo[7]), 64);
        for (size_t i = 8; i < 512; ++i)
            ASSERT_EQ(memo[i], '\0') << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRead,
                         testing::Values(FixtureCase{"klient", "fpt", TableKind::Fox, MemoKind::Fpt},
                                         FixtureCase{"valuta", "dbt", TableKind::Clipper, MemoKind::Dbt}),
                         [](const auto& info) { return std::string(info.param.table); });

}  // namespace
