#include "ui/shell/FtsRecords.h"

#include "ShellTestSupport.h"
#include "core/data/LTable.h"
#include "refdata/tariff/FtsIndex.h"
#include "platform/rtl/Questions.h"
#include "support/EarlierFtsIndex.h"
#include "support/TreeTestSupport.h"

#include <sqlite3.h>

namespace {

class FtsRecords : public shelltest::ShellTest {
  protected:
    FtsRecords() {
        treetest::makeTable(dir_.file("NOTES.DBF"), {{"NAME", 'C', 12, 0}},
                            {{QStringLiteral("первая")}, {QStringLiteral("вторая")}, {QStringLiteral("третья")}});
        table_.SetNormalName(ProgramDir + QStringLiteral("NOTES.DBF"));
        EXPECT_EQ(table_.OpenWithRetry(), 1);
    }
    ~FtsRecords() override { table_.Close(); }
    // rowid and text of every row of the index.
    QStringList rows() const {
        sqlite3* db = nullptr;
        QStringList out;
        if (sqlite3_open(dir_.file("NOTES.ia").c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT rowid, name FROM ia ORDER BY rowid", -1, &s, nullptr);
            while (s && sqlite3_step(s) == SQLITE_ROW)
                out << QStringLiteral("%1 %2").arg(sqlite3_column_int(s, 0))
                           .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return out;
    }
    TLTable table_;
};

TEST_F(FtsRecords, ARecordIsAddedThenReplacedByItsNumber) {
    UpdateFtsRecord(2, table_);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("2 ВТОРАЯ")});
    table_.Go(2);
    table_.PutFieldText(QStringLiteral("NAME"), QStringLiteral("новая"));
    table_.Commit();
    UpdateFtsRecord(2, table_);
    UpdateFtsRecord(3, table_);  // beyond what the index holds: added
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("2 НОВАЯ"), QStringLiteral("3 ТРЕТЬЯ")}));
}

// A document's goods go in with one write: every record given, the number covered the highest of them
// whatever their order, and the table left on the last.
TEST_F(FtsRecords, SeveralRecordsAreWrittenTogether) {
    UpdateFtsRecords(table_, {3, 1});
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1 ПЕРВАЯ"), QStringLiteral("3 ТРЕТЬЯ")}));
    EXPECT_EQ(table_.RecNo(), 1u);
    TFts fts;
    ASSERT_EQ(fts.Open(QString::fromStdString(dir_.file("NOTES.ia"))), 0);
    EXPECT_EQ(fts.NumRecs(), 3);
}

// The filter takes an index as in step when it covers as many records as its table has: the number is
// kept with the entries, raised by each saved record, never lowered by a record saved again.
TEST_F(FtsRecords, TheIndexKeepsTheNumberOfRecordsItCovers) {
    const QString path = QString::fromStdString(dir_.file("NOTES.ia"));
    const auto covered = [&] {
        TFts fts;
        EXPECT_EQ(fts.Open(path), 0);
        return fts.NumRecs();
    };
    UpdateFtsRecord(2, table_);
    EXPECT_EQ(covered(), 2);
    UpdateFtsRecord(3, table_);
    UpdateFtsRecord(1, table_);
    EXPECT_EQ(covered(), 3);

    // An index written before the number was kept: its entries are counted, once.
    QFile::remove(path);
    ASSERT_TRUE(testsupport::writeEarlierFtsIndex(dir_.file("NOTES.ia"), "(1, 'A'), (2, 'B')"));
    EXPECT_EQ(covered(), 2);
    UpdateFtsRecord(1, table_);
    EXPECT_EQ(covered(), 2);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1 ПЕРВАЯ"), QStringLiteral("2 B")}));
}

TEST_F(FtsRecords, AnIndexFileThatCannotBeMadeIsReported) {
    QDir(QString::fromStdString(dir_.path())).mkdir(QStringLiteral("NOTES.ia"));
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    UpdateFtsRecord(1, table_);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].title, QStringLiteral("Ошибка!"));
    EXPECT_EQ(user.questions()[0].text, QStringLiteral("Ошибка при создании файла индекса"));
}

}  // namespace
