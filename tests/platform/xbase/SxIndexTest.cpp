// The index entry points over work areas, on copies of the fixture tables: orders as the other
// implementation reads them, kept right while the tables change, seeks and scopes, rebuilds, damage and
// several processes.
#include "platform/xbase/SxIndex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/win/CodePage.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"
#include "platform/xbase/index/CdxFile.h"
#include "platform/xbase/index/IndexTestSupport.h"

namespace xbase {
namespace {

// Takes a std::string so that keys and names joined from several pieces can be converted in one
// call.
std::string ansi(const std::string& utf8) {
    return win::fromUtf8(utf8, win::CodePage::Cp1251);
}

// Lists record numbers in the current order, as the active filter, scope and deleted setting let
// them through. It leaves the area at end of file, so a caller that needs a record must go to it
// again.
std::vector<uint32_t> walk() {
    std::vector<uint32_t> recs;
    sx_GoTop();
    while (!sx_Eof()) {
        recs.push_back(sx_RecNo());
        sx_Skip(1);
    }
    return recs;
}

// Walks from the bottom up but puts each record in front, so the result can be compared directly
// with walk(). The end-of-file test covers an area with no visible rows; otherwise the loop ends
// when a step back passes the first row.
std::vector<uint32_t> walkBack() {
    std::vector<uint32_t> recs;
    sx_GoBottom();
    while (!sx_Eof() && !sx_Bof()) {
        recs.insert(recs.begin(), sx_RecNo());
        sx_Skip(-1);
    }
    return recs;
}

// Works on copies of the fixture files in a folder of its own, so a test may change or damage
// them. The usual sequence is copyKlient, useKlient, some changes, then a comparison with freshly
// built tags.
class SxIndex : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = environment(); }
    void TearDown() override {
        // The areas are closed here because dir_ is destroyed after TearDown returns. The progress
        // callback is dropped because a test may have installed one that refers to its own local
        // variables.
        workAreas().closeAll();
        environment() = saved_;
        sx_SetIndexProgress({});
    }
    // The expected rows and orders are read once and shared by the tests of the suite, which treat
    // them as read-only.
    static void SetUpTestSuite() {
        expected_ = new test::ExpectedTable(test::readExpected("klient.expected.txt"));
    }
    static void TearDownTestSuite() {
        delete expected_;
        expected_ = nullptr;
    }

    // A copy of the klient table with its memo and structural index, opened with OEM translation.
    std::string copyKlient() {
        // The memo and the index are copied with the table, so the three stay in step. Calling
        // this again in one test brings back the unchanged fixture.
        for (const char* f : {"klient.dbf", "klient.fpt", "klient.cdx"})
            test::copyFixture(dir_, f);
        return dir_.file("klient.dbf");
    }
    void useKlient(int mode = kOpenExclusive) {
        sx_Use(dir_.file("klient.dbf"), "KLIENT", mode, kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexOrd();
    }
    // Every tag of the structural index walks as the same tag built afresh from the table.
    void expectTagsEqualFreshBuilds() {
        // The tag is rebuilt in a separate file, so the maintained tag in klient.cdx is compared
        // with the table's present contents and is not overwritten.
        const std::string fresh = dir_.file("fresh.cdx");
        std::filesystem::remove(fresh);
        for (const auto& t : expected_->tags) {
            SCOPED_TRACE(t.name);
            // Order numbers are looked up by name on each pass, since the indexes are closed and
            // opened again at the end of it.
            sx_SetOrder(sx_TagArea(t.name));
            const std::vector<uint32_t> kept = walk();
            // The new tag becomes the current order, so the walk after this line follows the fresh
            // build. Uniqueness, direction and the FOR condition must be the same as in the kept
            // tag, or the two orders could differ for good reason.
            sx_IndexTag(fresh, t.name, t.key, t.unique ? kIndexUnique : 0, t.descending, t.forCondition);
            EXPECT_EQ(kept, walk());
            // Closing lets the fresh file be removed, but it closes klient.cdx too, which
            // therefore has to be opened again before the next tag.
            sx_CloseIndexes();
            std::filesystem::remove(fresh);
            sx_IndexOpen(dir_.file("klient.cdx"));
        }
    }
    // Random changes through the entry points: appends, replaces of the key fields, deletes, recalls.
    void randomChanges(int count, unsigned seed, bool lockRecords) {
        static const char* const names[] = {"Иванов", "Петров",  "Сидоров", "Ёлкин",
                                            "Щукин",  "Абрамов", "ivanov",  "Яковлев"};
        // The generator gives the same sequence for the same seed, so a failing single-process run
        // can be repeated exactly.
        std::mt19937 rng(seed);
        // Gives a number from 0 to n - 1, so n must be positive.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        for (int i = 0; i < count; ++i) {
            // One change in ten appends a record, and case 0 below then gives it a KOD. The values
            // 1 to 9 change an existing record; 5 is the one that alters the KOD of an old record,
            // since 5 % 5 is 0.
            const int op = pick(10);
            if (op == 0) {
                sx_AppendBlank();
            } else {
                const uint32_t total = sx_RecCount();
                // Record numbers start at 1, so the drawn 0 to total - 1 is shifted by one.
                const uint32_t rec = 1 + static_cast<uint32_t>(pick(static_cast<int>(total)));
                sx_Go(rec);
                if (lockRecords) {
                    // Another process may hold the record, so the lock is retried every
                    // millisecond until it is granted.
                    while (!sx_Rlock(rec))
                        ::usleep(1000);
                }
            }
            switch (op % 5) {
                case 0:
                    // A number from 0 to 2999, half the time followed by a Cyrillic letter. This
                    // mixes keys such as 12 and 12Я, where one is the beginning of the other.
                    sx_Replace("KOD", kReplaceText,
                               std::string_view(ansi(std::to_string(pick(3000)) + (pick(2) ? "Я" : ""))));
                    break;
                case 1:
                    sx_Replace(
                        "NAME", kReplaceText,
                        std::string_view(ansi(std::string(names[pick(8)]) + " " + std::to_string(pick(40)))));
                    break;
                case 2:
                    // Amounts run from -10000.00 to 9999.99, so negative keys have to sort
                    // properly too.
                    sx_Replace("SUMMA", kReplaceDouble, (pick(2000000) - 1000000) / 100.0);
                    sx_Replace("CNT", kReplaceLong, int64_t{pick(1000)});
                    break;
                case 3: {
                    // One date in five is empty. The others have a year from 2000 to 2024, a month
                    // from 01 to 09 and a day from 10 to 19, for example 2007, 0, 3, 1, 8 for
                    // 20070318, so each is a real date.
                    const std::string date = pick(5) ? std::to_string(2000 + pick(25)) + "0" +
                                                           std::to_string(1 + pick(9)) + "1" +
                                                           std::to_string(pick(9))
                                                     : "";
                    sx_Replace("DATA", kReplaceText, std::string_view(date));
                    sx_Replace("FLAG", kReplaceLogical, pick(2) == 1);
                    break;
                }
                case 4:
                    if (pick(2))
                        sx_Delete();
                    else
                        sx_Recall();
                    break;
            }
            // The commit comes before the unlock, so the change is written out while other users
            // are still kept off the record.
            sx_Commit();
            if (lockRecords)
                sx_Unlock(0);
        }
    }

    test::TempDir dir_;
    Environment saved_;
    static test::ExpectedTable* expected_;
};
test::ExpectedTable* SxIndex::expected_ = nullptr;

TEST_F(SxIndex, StructuralTags_WalkInTheExpectedOrdersAndAFreshBuildGivesTheSame) {
    copyKlient();
    useKlient();
    std::vector<std::string> names;
    // Tags are numbered from 1, and an empty name marks the end of the list.
    for (int i = 1; !sx_TagName(i).empty(); ++i)
        names.push_back(sx_TagName(i));
    ASSERT_EQ(names.size(), expected_->tags.size());
    for (const auto& t : expected_->tags) {
        SCOPED_TRACE(t.name);
        sx_SetOrder(sx_TagArea(t.name));
        EXPECT_EQ(sx_IndexKey(), t.key);
        EXPECT_EQ(walk(), t.order);
        // Going backward uses the links between pages in the other direction, so it is checked
        // separately from the forward walk.
        EXPECT_EQ(walkBack(), t.order);
    }
    expectTagsEqualFreshBuilds();
}

TEST_F(SxIndex, AppendsAndChanges_KeepEveryTagRight) {
    copyKlient();
    useKlient();
    randomChanges(3000, 1, false);
    expectTagsEqualFreshBuilds();
}

TEST_F(SxIndex, HundredThousandRandomChanges_LeaveEveryTagAsAFreshBuildAndTheFileBounded) {
    copyKlient();
    useKlient();
    randomChanges(100000, 2, false);
    sx_Close();
    // Measured after closing, once the area has finished with the file. The tags are compared
    // before the reindex, because a rebuild would replace any wrong tree with a right one.
    const auto grown = std::filesystem::file_size(dir_.file("klient.cdx"));
    useKlient();
    expectTagsEqualFreshBuilds();
    sx_Reindex();
    sx_Close();
    // The rebuilt file serves as the measure of a compact index; a hundred thousand changes may
    // not leave the file at three times that size or more.
    EXPECT_LT(grown, 3 * std::filesystem::file_size(dir_.file("klient.cdx")));
}

TEST_F(SxIndex, PackAndZap_KeepEveryTagRight) {
    copyKlient();
    useKlient();
    // Marks records 1, 4, 7 and so on up to 1999, 667 in all, which leaves some room above the 600
    // required below.
    for (uint32_t r = 1; r <= 2000; r += 3) {
        sx_Go(r);
        sx_Delete();
    }
    sx_Commit();
    // Packing removes the deleted records and renumbers those after them, so both the keys and the
    // record numbers in the tags have to follow.
    sx_Pack();
    EXPECT_LT(sx_RecCount(), 2000u - 600u);
    expectTagsEqualFreshBuilds();
    sx_Zap();
    // The tags must survive the zap with nothing in them, and still take a key: the next append
    // gets record number 1 again.
    for (const auto& t : expected_->tags) {
        sx_SetOrder(sx_TagArea(t.name));
        EXPECT_TRUE(walk().empty()) << t.name;
    }
    sx_AppendBlank();
    sx_Replace("KOD", kReplaceText, std::string_view("X1"));
    sx_Commit();
    sx_SetOrder(sx_TagArea("KOD"));
    EXPECT_EQ(walk(), std::vector<uint32_t>{1});
}

TEST_F(SxIndex, ATagMadeAgainAfterTheIndexesWereClosed_ReplacesItsNumericTreeCleanly) {
    copyKlient();
    useKlient();
    sx_IndexTag("", "BYCNT", "CNT", 0, false, "");
    const std::vector<uint32_t> before = walk();
    sx_CloseIndexes();
    // The file opens again for the new tag; the old tree it frees has numeric keys.
    sx_IndexTag("", "BYCNT", "CNT", 0, false, "");
    EXPECT_EQ(walk(), before);
}

TEST_F(SxIndex, TagAddedByAnotherUser_IsKeptUpToDateHereToo) {
    copyKlient();
    // Two areas hold the same table open at once and stand in for two users. The tag is made
    // through the second, while the first was opened before it existed.
    const int one = sx_Use(dir_.file("klient.dbf"), "ONE", kOpenShared, kDriverCdx);
    sx_SetTranslate(true);
    const int two = sx_Use(dir_.file("klient.dbf"), "TWO", kOpenShared, kDriverCdx);
    sx_SetTranslate(true);
    sx_IndexTag("", "CNTKOD", "STR(CNT, 6) + KOD", 0, false, "");
    sx_Select(one);
    sx_Go(7);
    ASSERT_TRUE(sx_Rlock(7));
    // 999999 fills the six characters of STR(CNT, 6), so the new key sorts to the end of the tag.
    // The change is made through the area that did not create the tag, and it must reach that tag
    // all the same.
    sx_Replace("CNT", kReplaceLong, int64_t{999999});
    sx_Commit();
    sx_Unlock(0);
    sx_Select(two);
    sx_SetOrder(sx_TagArea("CNTKOD"));
    sx_GoBottom();
    EXPECT_EQ(sx_RecNo(), 7u);
}

TEST_F(SxIndex, SeekSoftSeekAndScope_FindKeysInTableOrder) {
    copyKlient();
    useKlient();
    // An inexact hard seek ends at end of file, while a soft one stops on the next higher key:
    // -4999.05 lands on record 1631, whose key is -4999.04, and still reports not found. A found
    // key with rec 0 has its record number left unchecked. "000002" finds the same record as
    // "000002Я", because a shorter key matches as a beginning.
    struct Case {
        const char* tag;
        std::string key;  // UTF-8, the caller's text
        bool soft;
        bool found;
        uint32_t rec;  // 0: end of file
    } cases[] = {
        {"KOD", "000000", false, true, 1},        {"KOD", "000002Я", false, true, 1134},
        {"KOD", "000002", false, true, 1134},     {"KOD", "999999", false, false, 0},
        {"KOD", "999999", true, false, 0},        {"SUMMA", "-4999.04", false, true, 1631},
        {"SUMMA", "-4999.05", true, false, 1631}, {"SUMMA", "-4999.03", true, false, 11},
        {"SUMMA", "-4999.03", false, false, 0},   {"SUMDESC", "14993.39", false, true, 46},
        {"DATA", "20171114", false, true, 0},     {"DATA", "", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.key);
        sx_SetOrder(sx_TagArea(c.tag));
        // The setting stays in force between seeks, so it is set for each case, including back to
        // false.
        sx_SetSoftSeek(c.soft);
        EXPECT_EQ(sx_Seek(ansi(c.key)), c.found);
        EXPECT_EQ(sx_Found(), c.found);
        if (c.rec) {
            EXPECT_EQ(sx_RecNo(), c.rec);
        } else if (!c.found) {
            EXPECT_TRUE(sx_Eof());
        }
    }
    // Cyrillic keys of an upper-cased tag: the first record in order with the name, and partial keys.
    sx_SetOrder(sx_TagArea("NAME"));
    sx_SetSoftSeek(false);
    // The key is given in upper case because the tag holds it so, while the field keeps the
    // spelling of the table.
    ASSERT_TRUE(sx_Seek(ansi("СИДОРОВ 24")));
    const uint32_t first = sx_RecNo();
    EXPECT_EQ(sx_GetTrimString("NAME"), ansi("Сидоров 24"));
    // The row before must have another name, which shows that the seek stopped on the first of the
    // records sharing the key.
    sx_Skip(-1);
    EXPECT_NE(sx_GetTrimString("NAME"), ansi("Сидоров 24"));
    ASSERT_TRUE(sx_Seek(ansi("СИД")));
    EXPECT_LE(sx_RecNo(), 2000u);
    EXPECT_EQ(sx_GetTrimString("NAME").substr(0, 3), ansi("Сид"));
    EXPECT_FALSE(sx_Seek(ansi("сидоров")));  // the tag holds upper case only
    (void)first;
    // A date tag: the first record of the day.
    sx_SetOrder(sx_TagArea("DATA"));
    ASSERT_TRUE(sx_Seek("20171114"));
    EXPECT_EQ(sx_GetString("DATA"), "20171114");
}

TEST_F(SxIndex, SeekPastTheLastKey_GivesEofAndAStepBackLandsOnTheLastRowInScope) {
    copyKlient();
    useKlient();
    sx_SetOrder(sx_TagArea("KOD"));
    const auto& order = expected_->tag("KOD").order;
    EXPECT_FALSE(sx_Seek("zzz"));
    EXPECT_TRUE(sx_Eof());
    // From end of file, one step back goes to the last row of the order.
    sx_Skip(-1);
    EXPECT_EQ(sx_RecNo(), order.back());
    // Inside a scope: the last row of the scope.
    ASSERT_TRUE(sx_SetScope("000002", "000010"));
    EXPECT_EQ(sx_GetScope(kScopeTop), "000002");
    EXPECT_EQ(sx_GetScope(kScopeBottom), "000010");
    sx_SetSoftSeek(true);
    // The key lies past the bottom bound, and even a soft seek may not stop on a row outside the
    // scope, so it ends at end of file.
    EXPECT_FALSE(sx_Seek("000011"));
    EXPECT_TRUE(sx_Eof());
    sx_Skip(-1);
    EXPECT_EQ(sx_GetTrimString("KOD"), "000010");
    const std::vector<uint32_t> inScope = walk();
    EXPECT_EQ(inScope, std::vector<uint32_t>(order.begin() + 1, order.begin() + 4));
    // An open bound and a prefix bound.
    sx_SetScope("", "000002");
    // The empty top bound lets the walk begin at the first row. The bottom bound takes in longer
    // keys that begin with 000002, so three rows remain.
    EXPECT_EQ(walk(), std::vector<uint32_t>(order.begin(), order.begin() + 3));
}

TEST_F(SxIndex, KeyData_GivesTheKeyOfTheCurrentRecordInTheOrder) {
    copyKlient();
    useKlient();
    sx_SetOrder(sx_TagArea("KOD"));
    sx_GoBottom();
    sx_Go(expected_->tag("KOD").order.back());
    // A character key comes back at full field width, trailing blanks included, as sx_GetString
    // gives it.
    EXPECT_EQ(sx_KeyData(), sx_GetString("KOD"));
    sx_SetOrder(sx_TagArea("SUMMA"));
    sx_GoTop();
    EXPECT_EQ(sx_KeyData(), "-4999.04");
    // Whole numbers in plain digits, as a seek takes them back.
    sx_SetOrder(sx_TagArea("CNT"));
    sx_Go(1);
    // The replaced field is the key of the current order, so the key data must show the new value
    // after the record has moved within the tag.
    sx_Replace("CNT", kReplaceLong, int64_t{900});
    sx_Commit();
    EXPECT_EQ(sx_KeyData(), "900");
    EXPECT_TRUE(sx_Seek(sx_KeyData()));
    sx_SetOrder(sx_TagArea("DATAKOD"));
    sx_Go(1);
    // The key joins the date in eight digits with KOD padded to ten characters, hence the four
    // blanks after 000000.
    EXPECT_EQ(sx_KeyData(), "20171114000000    ");
    sx_SetOrder(0);
    // Order 0 is plain record order, which has no key to give.
    EXPECT_EQ(sx_KeyData(), "");
}

TEST_F(SxIndex, HiddenDeletedRecords_AreSkippedInIndexOrder) {
    copyKlient();
    useKlient();
    sx_SetDeleted(true);
    sx_SetOrder(sx_TagArea("KOD"));
    // The first column of an expected row holds an asterisk for a deleted record. Leaving those
    // out of the full order gives what the walk should return, with the sequence otherwise
    // unchanged.
    std::vector<uint32_t> live;
    for (uint32_t r : expected_->tag("KOD").order)
        if (expected_->records.at(r)[0] != "*")
            live.push_back(r);
    EXPECT_EQ(walk(), live);
}

TEST_F(SxIndex, RatesTable_SoftSeekAndAStepBackGiveTheNewestRateOnOrBeforeADate) {
    for (const char* f : {"valuta.dbf", "valuta.dbt", "valuta.ntx"})
        test::copyFixture(dir_, f);
    const auto expected = test::readExpected("valuta.expected.txt");
    sx_Use(dir_.file("valuta.dbf"), "VALUTA", kOpenExclusive, kDriverNtx);
    sx_SetTranslate(true);
    EXPECT_EQ(sx_IndexOpen(dir_.file("valuta.ntx")), 1);
    EXPECT_EQ(walk(), expected.tag("VALUTA").order);
    // The newest rate of each currency on or before a date, against a scan of the expected rows.
    sx_SetSoftSeek(true);
    for (const auto& [rec, fields] : expected.records) {
        const std::string kod = fields[1];
        const std::string day = fields[2].empty() ? "20220101" : fields[2];
        // The last digit of the day is replaced by 0, so 20171114 is probed as 20171110. Many
        // probes thus fall between two rates and need the step back.
        const std::string probe = kod + day.substr(0, 7) + "0";
        // Finds the answer by scanning all rows: same currency, latest date not after the probe.
        // Dates compare correctly as YYYYMMDD text, and an empty one sorts before the others. The
        // substr(3) requires currency codes of three characters.
        uint32_t want = 0;
        std::string wantDate;
        for (const auto& [r, f] : expected.records)
            if (f[1] == kod && f[2] <= probe.substr(3) && (want == 0 || f[2] >= wantDate)) {
                if (f[2] > wantDate || want == 0 || r > want)
                    want = r;
                wantDate = f[2];
            }
        const bool exact = sx_Seek(ansi(probe));
        // A soft seek that misses stops on the first key above the probe, or at end of file, so
        // the row before it is the newest one not after the date.
        if (!exact)
            sx_Skip(-1);
        // With no rate on or before the date, the step back leads to another currency or before
        // the first row, and there is nothing to compare.
        if (want == 0)
            continue;
        // Currency and date are compared, not the record number, since several rows may share one
        // key.
        EXPECT_EQ(sx_GetTrimString("KOD") + sx_GetString("DATA"), kod + wantDate) << probe;
    }
    // Changes keep the NTX right.
    for (int i = 0; i < 300; ++i) {
        // Each round adds a key and moves an existing one. The seven currencies and nine dates
        // repeat, so the tree also gets many equal keys.
        sx_AppendBlank();
        sx_Replace("KOD", kReplaceText, std::string_view(std::to_string(100 + i % 7)));
        sx_Replace(
            "DATA", kReplaceText,
            std::string_view("2023" + std::string(i % 9 < 9 ? "0" : "") + std::to_string(1 + i % 9) + "15"));
        // The cast and the remainder are worked out before the 1 is added, so the record lies
        // between 1 and 200; i = 30 gives 210 % 200 + 1 = 11.
        sx_Go(1 + static_cast<uint32_t>(i * 7) % 200);
        sx_Replace("DATA", kReplaceText, std::string_view("20240" + std::to_string(1 + i % 9) + "01"));
    }
    sx_Commit();
    const std::vector<uint32_t> kept = walk();
    sx_IndexTag(dir_.file("fresh.ntx"), "FRESH", "KOD + DToS( DATA )", 0, false, "");
    EXPECT_EQ(walk(), kept);
}

TEST_F(SxIndex, TemporaryIndex_OrdersForThisRunAndLeavesNoFile) {
    copyKlient();
    useKlient();
    // Files this process made in the temporary folder.
    auto ours = [] {
        // The process number in the prefix keeps files of other test runs out of the count.
        const std::string prefix = "sxtemp" + std::to_string(::getpid()) + "_";
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                ++n;
        return n;
    };
    const int order = sx_IndexTemp("CNT", "", true);
    EXPECT_EQ(sx_IndexOrd(), order);
    std::vector<uint32_t> want = expected_->tag("CNT").order;
    std::vector<uint32_t> got = walk();
    ASSERT_EQ(got.size(), want.size());
    // Descending CNT: the CNT values never rise along the walk.
    double last = 1e18;
    // The record numbers were collected beforehand, so going to each record here does not disturb
    // the walk.
    for (uint32_t r : got) {
        sx_Go(r);
        EXPECT_LE(sx_GetDouble("CNT"), last);
        last = sx_GetDouble("CNT");
    }
    // Counted while the temporary order is still in use and once more after closing, so the file
    // may not be visible in the folder at either time.
    EXPECT_EQ(ours(), 0);
    sx_Close();
    EXPECT_EQ(ours(), 0);
}

TEST_F(SxIndex, TemporaryIndex_IsBuiltOnATableOpenedReadOnlyWhereATagIsRefused) {
    copyKlient();
    useKlient(kOpenReadOnly);
    // A tag would have to be written into the index file of a table opened read-only. The
    // temporary order below needs no change to the table's own files.
    EXPECT_THROW(sx_IndexTag({}, "NEWTAG", "CNT", 0, false, ""), std::exception);
    const int order = sx_IndexTemp("CNT", "", false);
    EXPECT_EQ(sx_IndexOrd(), order);
    double last = -1e18;
    size_t seen = 0;
    // walk() finishes before the first pass of the loop, so the moves in the body cannot affect
    // it.
    for (uint32_t r : walk()) {
        sx_Go(r);
        EXPECT_GE(sx_GetDouble("CNT"), last);
        last = sx_GetDouble("CNT");
        ++seen;
    }
    // Without this count an empty walk would pass, as the comparisons in the loop would not run.
    EXPECT_EQ(seen, expected_->tag("CNT").order.size());
    sx_Close();
}

TEST_F(SxIndex, Progress_IsReportedUpToAHundredWhileATagIsBuilt) {
    copyKlient();
    useKlient();
    std::vector<int> seen;
    // The callback holds a reference to the local vector, so it must not outlive this test;
    // TearDown removes it.
    sx_SetIndexProgress([&](int p) { seen.push_back(p); });
    sx_IndexTag("", "NEWTAG", "NAME + KOD", 0, false, "");
    ASSERT_FALSE(seen.empty());
    // Equal values in a row are allowed, but progress may not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_GT(seen.size(), 10u);
}

TEST_F(SxIndex, IndexThatDisagreesWithItsTable_IsReportedNotUsed) {
    copyKlient();
    {
        // The table changed behind the index's back.
        auto table = Table::open(dir_.file("klient.dbf"), OpenMode::Exclusive, TableKind::Fox);
        // Writing through Table directly leaves klient.cdx untouched, so the index still files
        // record 5 under its old KOD.
        table->goTo(5);
        table->setFieldData(table->fieldIndex("KOD"), "ZZZZZZZZZZ");
        table->close();
    }
    useKlient();
    sx_SetOrder(sx_TagArea("KOD"));
    try {
        walk();
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), kErrCorrupt);
        EXPECT_NE(std::string(e.what()).find("klient.cdx"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("KOD"), std::string::npos) << e.what();
    }
    sx_Reindex();
    sx_SetOrder(sx_TagArea("KOD"));
    // The reindex takes the keys from the table, and the new KOD of record 5 sorts after the
    // others.
    EXPECT_EQ(walk().back(), 5u);
}

TEST_F(SxIndex, SeekOnAnIndexThatDisagreesWithItsTable_ReportsItWhenTheRecordIsRead) {
    for (const int mode : {kOpenExclusive, kOpenShared}) {
        SCOPED_TRACE(mode);
        // Copying again at the start of each pass undoes the damage of the pass before.
        copyKlient();
        std::string kod;
        {
            // The table changed behind the index's back.
            auto table = Table::open(dir_.file("klient.dbf"), OpenMode::Exclusive, TableKind::Fox);
            table->goTo(5);
            // The old key is copied out before the field is overwritten. It is in the table's
            // CP866 and is recoded for the seek, which expects the caller's CP1251.
            kod = std::string(table->fieldData(table->fieldIndex("KOD")));
            table->setFieldData(table->fieldIndex("KOD"), "ZZZZZZZZZZ");
            table->close();
        }
        useKlient(mode);
        sx_SetOrder(sx_TagArea("KOD"));
        // The seek reads the index alone; the record is read, and found not to have the key, when a
        // field is asked for.
        EXPECT_TRUE(sx_Seek(win::recode(kod, win::CodePage::Cp866, win::CodePage::Cp1251)));
        // Asking for the record number does not report the mismatch; asking for a field below
        // does.
        EXPECT_EQ(sx_RecNo(), 5u);
        try {
            sx_GetString("NAME");
            FAIL() << "no error";
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code(), kErrCorrupt);
            EXPECT_NE(std::string(e.what()).find("klient.cdx"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("KOD"), std::string::npos) << e.what();
        }
        // Releases the files so that the next pass can copy over them and open them exclusively.
        sx_Close();
    }
}

TEST_F(SxIndex, BadInput_GivesErrorsNamingFileAndTag) {
    copyKlient();
    useKlient();
    struct Case {
        const char* key;
        const char* condition;
        const char* tag;
    } cases[] = {
        {"IIF(CNT > 500, KOD, CNT)", "", "MIXED"},  // a key whose type changes from record to record
        {"KOD", "NAME", "BADFOR"},                  // a FOR condition that is not logical
        {"KOD +", "", "SYNTAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        try {
            sx_IndexTag("", c.tag, c.key, 0, false, c.condition);
            FAIL() << "no error";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("klient.cdx"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.tag), std::string::npos) << e.what();
        }
        // A build that failed must leave no tag under its name; 0 means that there is none.
        EXPECT_EQ(sx_TagArea(c.tag), 0);
    }
    // The file is as it was.
    EXPECT_EQ(sx_TagName(10), "");
    sx_SetOrder(sx_TagArea("KOD"));
    EXPECT_EQ(walk(), expected_->tag("KOD").order);
}

TEST_F(SxIndex, DamagedIndexPage_GivesAnErrorNamingFileAndTag) {
    copyKlient();
    {
        // Break the root page of the tag KOD.
        auto cdx = CdxFile::open(dir_.file("klient.cdx"), IndexOpenMode::ReadOnly);
        // The header position is taken through the index reader, which is then released before the
        // file is changed by hand.
        const uint32_t header = cdx->findTag("KOD")->headerOffset();
        cdx.reset();
        std::fstream f(dir_.file("klient.cdx"), std::ios::in | std::ios::out | std::ios::binary);
        char root[4];
        f.seekg(header);
        f.read(root, 4);
        // The header begins with the position of the root page, lowest byte first. Three bytes are
        // joined, which is enough for a file below 16 MB.
        const uint32_t page = static_cast<unsigned char>(root[0]) | static_cast<unsigned char>(root[1]) << 8 |
                              static_cast<unsigned char>(root[2]) << 16;
        // This seek also performs the switch from reading to writing that a shared file stream
        // requires. The stream closes at the end of the block, so the changed byte is in the file
        // before the table is opened.
        f.seekp(page);
        f.put('\x09');
    }
    useKlient();
    sx_SetOrder(sx_TagArea("KOD"));
    try {
        // Going to the top has to read the root page of KOD, so the damage is met here.
        sx_GoTop();
        FAIL() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), kErrCorrupt);
        EXPECT_NE(std::string(e.what()).find("klient.cdx"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("KOD"), std::string::npos) << e.what();
    }
}

TEST_F(SxIndex, ProcessKilledWhileUpdating_LeavesAnIndexThatReindexRestores) {
    copyKlient();
    // The child says when it is well into its changes; it is killed in the middle of those after.
    int busy[2];
    // The pipe is made before the fork so that both processes share it. The child opens the table
    // itself after the fork, so the parent holds no area on it meanwhile.
    ASSERT_EQ(::pipe(busy), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(busy[0]);
        // An exception may not leave this block, or the child would go on running the parent's
        // tests. For the same reason it ends with _exit, which also skips the exit handlers
        // inherited from the parent.
        try {
            useKlient(kOpenShared);
            randomChanges(300, 7, true);
            const char started = 1;
            if (::write(busy[1], &started, 1) != 1)
                ::_exit(1);
            // Far more changes than can finish before the signal arrives, so the child is killed
            // while it is still updating.
            randomChanges(1000000, 8, true);
        } catch (...) {
        }
        ::_exit(0);
    }
    ::close(busy[1]);
    char started = 0;
    // Waits until the first 300 changes are done. If the child ends early, the read returns 0 and
    // does not hang, because the parent has already closed its own writing end.
    EXPECT_EQ(::read(busy[0], &started, 1), 1);
    ::close(busy[0]);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    useKlient(kOpenExclusive);
    // The kill may have separated the table from its index, so the tags are compared after a
    // rebuild and not before it.
    sx_Reindex();
    expectTagsEqualFreshBuilds();
}

TEST_F(SxIndex, TwoProcessesChangingOneTableAtOnce_KeepEveryTagRight) {
    copyKlient();
    // Three users and a few thousand changes each: enough for a blank key to be taken out before keys
    // that start with blanks in a full leaf, which once came back as a damaged page about every third run.
    EXPECT_TRUE(test::inChildren(3, [&](int p) {
        // Each child opens the table for itself, in shared mode, and locks a record before
        // changing it.
        useKlient(kOpenShared);
        // The seeds 100, 101 and 102 give each process its own sequence of changes.
        randomChanges(3000, 100 + static_cast<unsigned>(p), true);
        workAreas().closeAll();
        return 0;
    }));
    // The exclusive open needs the children to have let go of the table. No reindex is done here:
    // the tags must be right as the three processes left them.
    useKlient(kOpenExclusive);
    expectTagsEqualFreshBuilds();
}

}  // namespace
}  // namespace xbase
