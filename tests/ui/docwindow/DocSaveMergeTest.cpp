/*
 * Carries rows from a window's working tables into archive tables through MergeBackSideRows and
 * CopySeventhTableRows, and checks the records left behind in small DBF files. Each test makes a
 * working and an archive table with the same fields, opens both on their key index, runs the
 * function for document 42 and compares whole tables as lists of texts, deleted records included.
 * Reading a table that way leaves it in record order, so a test that merges a second time first
 * selects the archive's index again.
 */
#include "DocWindowTestSupport.h"

#include "core/data/LTable.h"
#include "platform/xbase/DeletedScope.h"
#include "ui/docwindow/DocSaveMerge.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

class DocSaveMergeTest : public ::testing::Test {
  protected:
    void make(const char* name, const std::vector<QStringList>& rows, const char* keyField = "FKOD_ARC") {
        const std::string path = folders.dir.path() + "/" + name;
        treetest::makeTable(path, {{keyField, 'C', 6, 0}, {"N_TOV", 'N', 3, 0}, {"PR_GR", 'C', 2, 0},
                                   {"D_GR", 'C', 1, 0}, {"G_TEXT", 'C', 20, 0}},
                            rows);
        tagTable(path, {{"NOM_P", keyField}});
    }
    // Exclusive unless shared (mode 0).
    std::unique_ptr<TLTable> open(const char* name, int mode = 2) {
        auto t = std::make_unique<TLTable>();
        t->OpenMode = mode;
        t->SetNormalName(WorkDir + QString::fromLatin1(name));
        EXPECT_EQ(t->OpenWithRetry(), 1);
        t->SetOrder(1);
        return t;
    }
    // Every record as "key goods box text", "-" before a deleted one.
    static QStringList rows(TLTable& t, const char* keyField = "FKOD_ARC") {
        QStringList out;
        // Makes the walk stop at deleted records too; without it a row marked deleted would look
        // the same as one that is gone.
        const DeletedVisible visible;
        // Order 0 is record order, so the expected lists also prove which physical record was
        // reused. The table stays in this order after the call.
        t.SetOrder(0);
        for (t.GoTop(); !t.Eof(); t.Skip())
            out << (t.IsDeleted() ? u"-"_s : QString()) + t.GetTrimText(QString::fromLatin1(keyField)) + u' ' +
                       QString::number(t.GetInteger(u"N_TOV"_s)) + u' ' + t.GetText(u"PR_GR"_s) +
                       t.GetText(u"D_GR"_s) + u' ' + t.GetTrimText(u"G_TEXT"_s);
        return out;
    }
    Folders folders;
};

TEST_F(DocSaveMergeTest, BackSideRowsReuseTheDocumentsArchiveRecords) {
    make("WORKBACK.DBF", {{u"000000"_s, u"1"_s, u"18"_s, u"*"_s, u"new1"_s},
                          {u"000000"_s, u"2"_s, u"44"_s, u" "_s, u"work44"_s},
                          {u"000000"_s, u"4"_s, u"18"_s, u"*"_s, u"new4"_s},
                          {u"000000"_s, u"5"_s, u"18"_s, u"*"_s, u"new5"_s}});
    make("ARCHBACK.DBF", {{u"000042"_s, u"1"_s, u"18"_s, u"*"_s, u"old1"_s},
                          {u"000042"_s, u"1"_s, u"44"_s, u" "_s, u"arch44"_s},
                          {u"000042"_s, u"3"_s, u"18"_s, u"*"_s, u"old3"_s},
                          {u"000042"_s, u"5"_s, u"18"_s, u"*"_s, u"old5"_s},
                          {u"000043"_s, u"1"_s, u"18"_s, u"*"_s, u"other"_s}});
    auto working = open("WORKBACK.DBF");
    auto archive = open("ARCHBACK.DBF");
    // Goods 1 is rewritten in place. Archive record 3 held goods 3, which the working table no
    // longer has, so it takes goods 4. Goods 5 lies above the last argument, 4: its working row
    // keeps key 000000 and its archive record is deleted. Rows of group 44 are not copied, though
    // the working one receives the number 42.
    ASSERT_TRUE(MergeBackSideRows(working.get(), archive.get(), 0, 42, 4));
    const QStringList once = rows(*archive);
    EXPECT_EQ(once, (QStringList{u"000042 1 18* new1"_s, u"000042 1 44  arch44"_s, u"000042 4 18* new4"_s,
                                 u"-000042 5 18* old5"_s, u"000043 1 18* other"_s}));
    EXPECT_EQ(rows(*working), (QStringList{u"000042 1 18* new1"_s, u"000042 2 44  work44"_s,
                                           u"000042 4 18* new4"_s, u"000000 5 18* new5"_s}));
    archive->SetOrder(1);
    working->SetOrder(0);
    ASSERT_TRUE(MergeBackSideRows(working.get(), archive.get(), 0, 42, 4));
    // Repeating the merge must find the same records again; a merge that appended would grow the
    // list beyond its five entries.
    EXPECT_EQ(rows(*archive).size(), once.size());
}

TEST_F(DocSaveMergeTest, ARecordAnotherUserHoldsStopsTheMerge_TheHeldRowKeepsItsText) {
    make("WORKBACK.DBF", {{u"000000"_s, u"1"_s, u"18"_s, u"*"_s, u"new1"_s}, {u"000000"_s, u"3"_s, u"18"_s, u"*"_s, u"new3"_s}});
    make("ARCHBACK.DBF", {{u"000042"_s, u"1"_s, u"18"_s, u"*"_s, u"old1"_s}, {u"000042"_s, u"3"_s, u"18"_s, u"*"_s, u"old3"_s}});
    auto working = open("WORKBACK.DBF");
    auto archive = open("ARCHBACK.DBF", 0);
    auto holder = open("ARCHBACK.DBF", 0);
    // Record 2 is goods 3. The lock is taken through a second shared opening of the same file, so
    // it stands for another user's.
    ASSERT_TRUE(holder->LockRecord(2));
    EXPECT_FALSE(MergeBackSideRows(working.get(), archive.get(), 0, 42, 3));
    holder.reset();
    // The held row keeps its old text; nothing of the document is lost.
    EXPECT_TRUE(rows(*archive).contains(u"000042 3 18* old3"_s)) << rows(*archive).join(u" | "_s).toStdString();

    archive->SetOrder(1);
    working->SetOrder(0);
    ASSERT_TRUE(MergeBackSideRows(working.get(), archive.get(), 0, 42, 3));
    EXPECT_EQ(rows(*archive), (QStringList{u"000042 1 18* new1"_s, u"000042 3 18* new3"_s}));
}

TEST_F(DocSaveMergeTest, SeventhTableRowsAreCopiedInPlace) {
    make("WORK7.DBF", {{u"000000"_s, u"1"_s, QString(), QString(), u"a"_s}, {u"000000"_s, u"2"_s, QString(), QString(), u"b"_s}}, "F000");
    make("ARCH7.DBF", {{u"000042"_s, u"1"_s, QString(), QString(), u"old"_s}, {u"000042"_s, u"2"_s, QString(), QString(), u"old2"_s},
                       {u"000042"_s, u"3"_s, QString(), QString(), u"old3"_s}},
         "F000");
    auto working = open("WORK7.DBF");
    auto archive = open("ARCH7.DBF");
    {
        // A deleted record of the document is taken again.
        archive->Go(2);
        ASSERT_TRUE(archive->LockRecord(2));
        archive->Delete();
        archive->Commit();
    }
    archive->SetOrder(1);
    ASSERT_TRUE(CopySeventhTableRows(working.get(), archive.get(), 0, 42));
    // Two working rows meet three archive records: the first is overwritten, the deleted second is
    // recalled and overwritten, the surplus third is deleted. The five spaces are a separator,
    // three blanks from PR_GR and D_GR, and another separator.
    EXPECT_EQ(rows(*archive, "F000"), (QStringList{u"000042 1     a"_s, u"000042 2     b"_s, u"-000042 3     old3"_s}));
}

}  // namespace
