// The merge of another archive folder into the archive over real tables: new numbers for every document,
// the links of later kinds, deleted records, the field lists' forms, the source left as it was, the
// refusals and the space question.
#include "archive/ArchiveMerge.h"

#include "MergeFolders.h"
#include "support/FormScript.h"
#include "support/ProcessHolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using mergetest::readRows;

namespace archivemergetest {

// Each test starts from a new fixture holding a source folder SRC with two kinds of documents,
// merges it with MergeArchives, and reads the archive tables back as text. The source rows are
// picked so that one merge meets a live, a missing, a blank and a zero link, records out of key
// order, and goods under a deleted declaration. Answers to message boxes are queued in a
// FormScript before the call that shows them, and the texts it recorded are checked afterwards.
// The space question is tested apart, without tables.
class ArchiveMergeTest : public ::testing::Test {
  protected:
    ArchiveMergeTest() {
        folders.makeKinds(
            "SRC", {
                       {"ARCHIV",
                        {{"000005", "1", "ПЕРВАЯ"}, {"000003", "2", "ВТОРАЯ"}, {"000004", "1", "УДАЛЕНА"}}},
                       {"ARCH_TOV",
                        {{"000003", "1", "ТОВАР31"},
                         {"000003", "2", "УДАЛЕН"},
                         {"000005", "1", "ТОВАР51"},
                         {"000005", "2", "ТОВАР52"},
                         {"000004", "1", "ТОВАР41"}}},
                       {"ARCH_D1",
                        {{"000010", "000005", "1"},
                         {"000011", "000099", "1"},
                         {"000012", "", "1"},
                         {"000013", "000000", "3"}}},
                       {"ARCH_DT1", {{"000010", "000005", "1"}, {"000011", "000099", "1"}}},
                   });
        // Records are given by their place in the table, counted from 1: the third declaration is
        // 000004, the second goods row is УДАЛЕН. The goods row of 000004 stays undeleted, so it
        // can be left out of the merge only because its declaration is.
        mergetest::deleteRecords(folders.file("SRC/ARCHIV.DBF"), {3});
        mergetest::deleteRecords(folders.file("SRC/ARCH_TOV.DBF"), {2});
    }

    // Each entry joins a file's name to its bytes, so a file that is added, lost, renamed or
    // changed makes two lists differ. QDir sorts by name by default, which keeps the lists
    // comparable.
    std::vector<std::string> sourceFiles() const {
        std::vector<std::string> bytes;
        for (const QFileInfo& f :
             QDir(QString::fromStdString(folders.file("SRC"))).entryInfoList(QDir::Files))
            bytes.push_back(f.fileName().toStdString() + ":" +
                            mergetest::fileBytes(f.filePath().toStdString()));
        return bytes;
    }

    mergetest::MergeFolders folders;
};

TEST_F(ArchiveMergeTest, EveryDocumentGetsANewNumberAndLaterKindsFollowTheirDeclaration) {
    const std::vector<std::string> before = sourceFiles();
    form_script::FormScript user;
    user.press(u"OK"_s);
    // Kind 0 supplies the declarations and kind 21 links to them, so the new numbers of the
    // declarations must be known before the links can be rewritten: 000003 becomes 000101 and
    // 000005 becomes 000102.
    EXPECT_TRUE(MergeArchives(folders.stored("SRC"), {0, 21}));
    // The closing message is the only text, so neither kind raised a warning on the way.
    EXPECT_EQ(user.texts(), QStringList{u"Перенос данных окончен."_s});

    // In key order; the deleted declaration and the deleted goods row stay behind, and FSLKT 2 has no
    // form in the field list.
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCHIV.DBF")), "000101|0|ВТОРАЯ, 000102|1|ПЕРВАЯ");
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCH_TOV.DBF")),
              "000101|1|ТОВАР31, 000102|1|ТОВАР51, 000102|2|ТОВАР52");
    // A link to a merged declaration follows it; one to a declaration not merged is cleared; blank and
    // zero links stay as they were.
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCH_D1.DBF")),
              "000103|000102|1, 000104||1, 000105||1, 000106|000000|0");
    // The second table of the kind takes the numbers and links given to the same documents in
    // ARCH_D1: 000010 is 000103 in both, and the lost link of 000011 is blank in both.
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCH_DT1.DBF")), "000103|000102|1, 000104||1");
    // Two declarations and four documents of kind 21 use 000101 to 000106; goods rows use up no
    // number, and the counter stays at the last one given.
    EXPECT_EQ(readRows(folders.file("ARCHIV/LOCKS.DBF")), "ARCHIV|106");
    // The other archive folder keeps every file as it was, and gains none.
    EXPECT_EQ(sourceFiles(), before);

    // The archive's orders know every record.
    const int area = sx_WorkArea({});
    sx_Use(folders.file("ARCHIV/ARCH_TOV.DBF"), "CHECK", xbase::kOpenReadOnly, xbase::kDriverCdx);
    sx_SetOrder(sx_TagArea("NOM_P"));
    EXPECT_TRUE(sx_Seek("000102"));
    // The walk goes through the NOM_P order, so a record missing from the index would lower the
    // count even if it is in the table.
    uint32_t keys = 0;
    for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
        ++keys;
    EXPECT_EQ(keys, 3u);
    sx_Close();
    sx_Select(area);
}

// Nothing marks a document as already merged: the second run goes on from 000103 with the same two
// declarations.
TEST_F(ArchiveMergeTest, AFolderMergedTwiceIsStoredTwice) {
    form_script::FormScript user;
    user.press(u"OK"_s).press(u"OK"_s);
    ASSERT_TRUE(MergeArchives(folders.stored("SRC"), {0}));
    ASSERT_TRUE(MergeArchives(folders.stored("SRC"), {0}));
    EXPECT_EQ(readRows(folders.file("ARCHIV/ARCHIV.DBF")),
              "000101|0|ВТОРАЯ, 000102|1|ПЕРВАЯ, 000103|0|ВТОРАЯ, 000104|1|ПЕРВАЯ");
}

TEST_F(ArchiveMergeTest, TheArchiveFolderItselfIsRefused) {
    const QString archive = ArchiveFolderPath;
    // The path as stored, in lower case, and without its last character must all be recognised as
    // the same folder.
    for (const QString& folder : {archive, archive.toLower(), archive.chopped(1)}) {
        // A new script for each spelling keeps the count of questions at one per call.
        form_script::FormScript user;
        user.press(u"OK"_s);
        EXPECT_FALSE(MergeArchives(folder, {0})) << folder.toStdString();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(u"Архивы невозможно добавить."_s));
        EXPECT_TRUE(user.asked()[0].text.contains(u"Невозможно добавить архивы сами в себя."_s));
        EXPECT_TRUE(user.asked()[0].text.contains(u"Укажите другой путь к старым архивам."_s));
    }
    EXPECT_TRUE(readRows(folders.file("ARCHIV/ARCHIV.DBF")).empty());
}

TEST_F(ArchiveMergeTest, AKindWithoutItsFieldListCopiesNothing) {
    QFile::remove(QString::fromStdString(folders.file("DBF/VARDTS.DBF")));
    QFile::remove(QString::fromStdString(folders.file("DBF/VARDTS.CDX")));
    form_script::FormScript user;
    // One OK is for the message about the missing field list, the other for the closing one.
    user.press(u"OK"_s).press(u"OK"_s);
    EXPECT_TRUE(MergeArchives(folders.stored("SRC"), {0, 21}));
    EXPECT_TRUE(user.texts().first().contains(u"VARDTS.DBF"_s)) << user.texts().join(u'|').toStdString();
    // Kind 0 is still merged in full, which is why the call returns true; only the kind without
    // its list stays empty.
    EXPECT_EQ(mergetest::tableRows(folders.file("ARCHIV/ARCHIV.DBF")).size(), 2);
    EXPECT_TRUE(readRows(folders.file("ARCHIV/ARCH_D1.DBF")).empty());
}

TEST_F(ArchiveMergeTest, ATableAnotherStationHoldsIsNotReindexedAndTheUserIsTold) {
    const std::string file = folders.file("ARCHIV/ARCH_TOV.DBF");
    // A shared open in another process still lets the merge add records, but denies it the
    // exclusive open that reindexing needs.
    testsupport::ProcessHolder holder(
        [file] { sx_Use(file, "HOLDER", xbase::kOpenShared, xbase::kDriverCdx); });
    form_script::FormScript user;
    user.press(u"OK"_s).press(u"OK"_s);
    EXPECT_TRUE(MergeArchives(folders.stored("SRC"), {0}));
    // The indexing warning comes first and the closing message second; the assertion also guards
    // the indexing into the list below.
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"Ошибка индексации ГТД"_s))
        << user.asked()[0].text.toStdString();
    EXPECT_TRUE(user.asked()[0].text.contains(u"не может быть открыт монопольно"_s));
    EXPECT_TRUE(user.asked()[0].text.contains(u"Настройка -> Индексация"_s));
    // The documents are there, their goods found by the tags kept during the copy.
    holder.release();
    EXPECT_EQ(mergetest::tableRows(file).size(), 3);
}

// A size of 0 stands for a file system that is not known: 50 bytes free against 100 needed then
// passes without a question. With a known size, exactly 100 free for 100 needed is enough, and 50
// free leaves the choice to the user.
TEST(CheckMergeSpace, AsksOnlyWhenAKnownFileSystemIsTooSmall) {
    const struct {
        int64_t need, freeBytes, size;
        const char* answer;  // none: no question
        TMergeSpace result;
    } cases[] = {
        {100, 50, 0, nullptr, TMergeSpace::Enough},
        {100, 100, 1000, nullptr, TMergeSpace::Enough},
        {100, 50, 1000, "Отложить", TMergeSpace::Postpone},
        {100, 50, 1000, "Отмена", TMergeSpace::Cancel},
    };
    for (const auto& c : cases) {
        form_script::FormScript user;
        if (c.answer)
            user.press(QString::fromUtf8(c.answer));
        EXPECT_EQ(CheckMergeSpace(c.need, c.freeBytes, c.size, u"\\ARCHIV\\"_s), c.result)
            << c.need << c.freeBytes;
        EXPECT_EQ(user.asked().size(), c.answer ? 1u : 0u);
        // The count above is only an EXPECT, so the test runs on after a mismatch; the check for
        // an empty list keeps the lines below from reading a question that was never asked.
        if (c.answer && !user.asked().empty()) {
            EXPECT_TRUE(user.asked()[0].text.contains(u"Мало места на диске."_s));
            EXPECT_TRUE(user.asked()[0].text.contains(
                u"На диске \\ARCHIV\\, где находятся архивы документов слишком мало места (50 bytes)"_s));
            EXPECT_TRUE(user.asked()[0].text.contains(u"(необходимо 100)"_s));
        }
    }
}

}  // namespace archivemergetest
