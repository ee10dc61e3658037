// The operations journal ABSU.DBF at start-up, over a real table in a work folder: left alone when it is
// missing, busy or encrypted with another password; encrypted and given exactly its five tags otherwise.
#include "archive/Spy.h"

#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/DbfTables.h"
#include "support/RecordHolder.h"
#include "support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// FDATETIMEOP as a CDX holds it, in ten characters.
const QStringList kFiveTags{"IDEAL", "FLINK", "FKODDOC", "FDATETIMEO", "FORUPDATE"};

// Every test gets a fresh fixture and so its own temporary folder, which a journal has to be
// written into before the spy starts. The tests build TSpy in an inner block, so it is destroyed,
// and what it had open can be let go, before state() opens the table again.
class SpyTest : public ::testing::Test {
  protected:
    std::string journal() const { return dir_.file("ABSU.DBF"); }
    QString work() const { return StoredFolder(QString::fromStdString(dir_.path())); }

    // Without a password the table stays plain; with one it is encrypted after its tags are built.
    // The single record is what a test can hold to make the journal busy.
    void makeJournal(const std::vector<std::pair<const char*, const char*>>& tags,
                     const char* password = nullptr) {
        testsupport::makeDbfTable(journal(),
                                  {{"FKOD", 'C', 4},
                                   {"FDOC", 'N', 2},
                                   {"FDATEOP", 'D', 8},
                                   {"FTIMEOP", 'C', 8},
                                   {"FUNIQUE", 'N', 6},
                                   {"FLINK", 'C', 10},
                                   {"FLUPDATE", 'D', 8},
                                   {"FLUPTIME", 'C', 8}},
                                  {{"0001", "1", "20240301", "10:00:00", "1", "L1", "20240301", "10:00:00"}});
        // The caller's work area is remembered and selected again at the end, so the helper leaves
        // the current area as it found it.
        const int before = sx_WorkArea({});
        sx_Use(journal(), "J", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const auto& [name, key] : tags)
            sx_IndexTag({}, name, key, 0, false, {});
        if (password) {
            sx_SetPassword(password);
            sx_DbfEncrypt();
        }
        sx_Close();
        sx_Select(before);
    }

    // The tags and whether the table is encrypted, as another reader finds them.
    std::pair<QStringList, bool> state() const {
        const int before = sx_WorkArea({});
        sx_Use(journal(), "J", xbase::kOpenShared, xbase::kDriverCdx);
        QStringList tags;
        // Orders count from 1 and an empty name ends the list, so comparing the result with
        // kFiveTags also catches a surplus tag or another order.
        for (int order = 1; !sx_TagName(order).empty(); ++order)
            tags << QString::fromStdString(sx_TagName(order)).toUpper();
        const bool encrypted = sx_IsEncrypted(0);
        sx_Close();
        sx_Select(before);
        return {tags, encrypted};
    }

    testsupport::TempDir dir_;
};

TEST_F(SpyTest, AMissingJournalIsNotCreated) {
    { TSpy spy(work()); }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(journal())));
}

TEST_F(SpyTest, AJournalIsEncryptedAndGetsExactlyItsFiveTags) {
    // The spy starts once from no tags at all, and once from a foreign tag beside a FLINK built on
    // the wrong field.
    const std::vector<std::vector<std::pair<const char*, const char*>>> cases{
        {}, {{"OTHER", "FKOD"}, {"FLINK", "FKOD"}}};
    for (const auto& tags : cases) {
        makeJournal(tags);
        { TSpy spy(work()); }
        const auto [found, encrypted] = state();
        EXPECT_EQ(found, kFiveTags) << tags.size();
        EXPECT_TRUE(encrypted);
    }
    // Already encrypted with the journal's password: rebuilt again.
    makeJournal({{"OTHER", "FKOD"}}, "ZUH");
    { TSpy spy(work()); }
    EXPECT_EQ(state().first, kFiveTags);
}

TEST_F(SpyTest, ABusyOrWronglyEncryptedJournalKeepsItsIndex) {
    // This password differs from the one in the test above, so the spy has to leave the index
    // alone.
    makeJournal({{"OTHER", "FKOD"}}, "ABC");
    { TSpy spy(work()); }
    EXPECT_EQ(state().first, QStringList{"OTHER"});

    makeJournal({{"OTHER", "FKOD"}});
    {
        // The holder is declared before the spy and therefore destroyed after it, so the record
        // stays held for the spy's whole life.
        testsupport::RecordHolder holder(journal(), 1);
        TSpy spy(work());
    }
    EXPECT_EQ(state(), std::make_pair(QStringList{"OTHER"}, false));
}

}  // namespace
