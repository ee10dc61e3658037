/*
 * Checks the stamping of a copy's header table and the comparison of the remote check's host. Each
 * stamp test builds DCLHEAD.DBF in a temporary folder, runs StampDclHead on that folder and reads
 * the table back through stamps(), which recomputes the expected value from the fields of the same
 * record. Locks are held by helper processes and must be released before the reading. The host
 * test needs no table, just a remote.ini written for each case.
 */
#include "exchange/ecopy/DclHeadStamp.h"
#include "exchange/ecopy/RemoteHost.h"

#include "support/DbfTables.h"
#include "support/ProcessHolder.h"
#include "support/RecordHolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Three header records; the second has blanks around its texts, which the check value ignores.
class DclHeadStampTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Six values for eight fields leave NRELISE and FCV blank, so an untouched record reads
        // back as an empty release. The third record is blank throughout and must be stamped all
        // the same.
        testsupport::makeDbfTable(path(),
                                  {{"G05", 'C', 10},
                                   {"G06", 'C', 10},
                                   {"G221", 'C', 3},
                                   {"G222", 'N', 12, 2},
                                   {"G542", 'D', 8},
                                   {"G23", 'N', 10, 4},
                                   {"NRELISE", 'C', 10},
                                   {"FCV", 'C', 64}},
                                  {{"10005020", "ABC", "USD", "125.50", "20261201", "1.25"},
                                   {" 7", "  Б ", "RUB", "1", "20260102", "2"},
                                   {"", "", "", "", "", ""}});
    }
    std::string path() const {
        return QDir(dir_.path()).filePath(QStringLiteral("DCLHEAD.DBF")).toStdString();
    }

    struct Stamp {
        std::string release, check, expected;
    };
    // Each record's stamp as written, and the check value its own fields give.
    std::vector<Stamp> stamps() const {
        std::vector<Stamp> out;
        sx_Use(path(), "READBACK", xbase::kOpenReadOnly, xbase::kDriverCdx);
        // The check value is computed over the bytes as stored, and the second record holds a
        // Cyrillic letter that translation would change.
        sx_SetTranslate(false);
        // Returns the field with its blanks, leaving the trimming to DclHeadCheckValue.
        const auto raw = [](const char* f) { return QByteArray::fromStdString(sx_GetString(f)); };
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            out.push_back(
                {sx_GetTrimString("NRELISE"), sx_GetTrimString("FCV"),
                 DclHeadCheckValue(raw("G05"), raw("G06"), raw("G221"), raw("G222"), raw("G542"), raw("G23"))
                     .toStdString()});
        sx_Close();
        return out;
    }
    QTemporaryDir dir_;
};

TEST_F(DclHeadStampTest, CheckValueIsTheHexDigestOfTheTrimmedFieldsJoinedByBars) {
    EXPECT_EQ(
        DclHeadCheckValue(" 10005020 ", "ABC", "USD", "    125.50", "20261201", "    1.2500").toStdString(),
        DclHeadCheckValue("10005020", "ABC", "USD", "125.50", "20261201", "1.2500").toStdString());
    // A fixed value pins the field order, the separator and the digest. The table tests cannot do
    // so, because both sides of their comparison come from DclHeadCheckValue.
    EXPECT_EQ(DclHeadCheckValue("10005020", "ABC", "USD", "125.50", "20261201", "1.25").toStdString(),
              "082CAC0C0205B716821FCB5EDD4281EC5B26EC057BA9F74D7E7A5559731A3D24");
    // The bars keep the fields apart: a text moved from one field to the next changes the value.
    EXPECT_NE(DclHeadCheckValue("AB", "", "", "", "", ""), DclHeadCheckValue("A", "B", "", "", "", ""));
}

TEST_F(DclHeadStampTest, EveryRecordGetsTheReleaseAndItsOwnCheckValue) {
    StampDclHead(dir_.path());
    const std::vector<Stamp> s = stamps();
    ASSERT_EQ(s.size(), 3u);
    for (const Stamp& r : s) {
        EXPECT_EQ(r.release, "2.00.17.00");
        // 64 hex digits fill the FCV field exactly.
        EXPECT_EQ(r.check.size(), 64u);
        EXPECT_EQ(r.check, r.expected);
    }
    EXPECT_NE(s[0].check, s[1].check);
}

TEST_F(DclHeadStampTest, ARecordHeldByAnotherProcessEndsTheStampThereSilently) {
    {
        // Record 2 is locked for as long as the holder lives. The stamp finishes record 1, stops
        // at the lock and never reaches record 3, though that one is free.
        testsupport::RecordHolder holder(path(), 2);
        EXPECT_NO_THROW(StampDclHead(dir_.path()));
    }
    const std::vector<Stamp> s = stamps();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].release, "2.00.17.00");
    EXPECT_EQ(s[1].release, "");
    EXPECT_EQ(s[2].release, "");
}

TEST_F(DclHeadStampTest, ATableHeldExclusivelyOrMissingIsLeftAlone) {
    {
        const std::string file = path();
        // The table is opened exclusively in the helper process; the block ends that hold before
        // stamps() opens the file.
        testsupport::ProcessHolder holder(
            [file] { sx_Use(file, "HOLDER", xbase::kOpenExclusive, xbase::kDriverCdx); });
        EXPECT_NO_THROW(StampDclHead(dir_.path()));
    }
    for (const Stamp& r : stamps())
        EXPECT_EQ(r.release, "");
    QTemporaryDir empty;
    EXPECT_NO_THROW(StampDclHead(empty.path()));
    // A folder without the table must not gain one from the attempt.
    EXPECT_FALSE(QFile::exists(QDir(empty.path()).filePath(QStringLiteral("DCLHEAD.DBF"))));
}

// The remote check's host against its built-in one, as remote.ini gives them.
TEST(RemoteHostChangedTest, ComparesTheHostWithTheBuiltInOne) {
    struct Case {
        const char* ini;
        bool changed;
    };
    // Case and surrounding blanks do not count as a change. A defaulthost entry takes the place of
    // the built-in host, so the fifth file, where both entries agree, is unchanged. An ini without
    // a host counts as changed.
    const Case cases[] = {
        {"[Connection]\r\nhost=rmi.talvir.local\r\n", false},
        {"[Connection]\r\nhost= RMI.Talvir.Local \r\n", false},
        {"[Connection]\r\nhost=check.example.org\r\n", true},
        {"[Connection]\r\nhost=check.example.org\r\ndefaulthost=check.example.org\r\n", false},
        {"", true},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("remote.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(c.ini);
        // Closing flushes the text, so the function reads the complete file.
        ini.close();
        EXPECT_EQ(RemoteHostChanged(dir.path()), c.changed) << c.ini;
    }
}

}  // namespace
