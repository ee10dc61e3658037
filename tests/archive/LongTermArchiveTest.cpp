// Copying chosen declarations into the long-term archive over real tables: the monthly folders and the
// folder chosen by hand, the structure upgrade, the index check, copying a document again, the key tags
// and a row another process holds.
#include "archive/LongTermArchive.h"
#include "archive/dmArchiv32.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/SelectDir.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/DeletedScope.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/ArchiveModuleTags.h"
#include "support/CatalogueTables.h"
#include "support/DbfTables.h"
#include "support/FormScript.h"
#include "support/RecordHolder.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testsupport::DbfField;

namespace {

// FV54A decides the month of a document's folder and FDATEOP stands in when it is empty. FV2C is
// an ordinary field that the rebuild test leaves out of an older table.
const std::vector<DbfField> kMain{
    {"FKOD_ARC", 'C', 6}, {"FV54A", 'D', 8}, {"FDATEOP", 'D', 8}, {"FV2C", 'C', 20}};
// The goods rows of a document share its code and differ by FV32, three characters wide as in the
// tag's key. FV31 tells the rows apart in the expected lists, and its presence is how rows()
// recognises a goods table.
const std::vector<DbfField> kGoods{{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}, {"FV31", 'C', 10}};

class LongTermArchiveTest : public ::testing::Test {
  protected:
    // The order matters: the global paths are set first because the names and the module go by
    // them, then come the index catalogue and the tables with their tags, and the tables are
    // opened last, when the NOM_P tag they are ordered by exists.
    LongTermArchiveTest() {
        saved_ = {ArchiveFolderPath, DbfDir, ProgramDir};
        for (const char* f : {"ARCHIV", "DBF", "PROG", "HAND"})
            QDir(path("")).mkpath(QString::fromLatin1(f));
        ArchiveFolderPath = StoredFolder(path("ARCHIV"));
        DbfDir = StoredFolder(path("DBF"));
        ProgramDir = StoredFolder(path("PROG"));
        // Long-term tables made or reindexed during a copy take their tags from this catalogue, so
        // the keys here are the ones the tests expect to find in them.
        cataloguetest::makeIndexes(file("DBF/INDEXES.DBF"), {{"ARCHIV", "NOM_P", "FKOD_ARC"},
                                                             {"ARCHIV", "KODARC", "FKOD_ARC"},
                                                             {"ARCH_TOV", "NOM_P", "FKOD_ARC+STR(FV32,3)"}});
        testsupport::addTags(file("DBF/INDEXES.DBF"), {{"DBNAME", "DBNAME"}});
        // Two March declarations, one of April; one dated only by its operation, one not dated at all.
        testsupport::makeDbfTable(file("ARCHIV/ARCHIV.DBF"), kMain,
                                  {{"000001", "20240305", "", "FIRST"},
                                   {"000002", "20240320", "", "SECOND"},
                                   {"000003", "20240402", "", "THIRD"},
                                   {"000004", "", "20240511", "FOURTH"},
                                   {"000005", "", "", "FIFTH"}});
        testsupport::addTags(file("ARCHIV/ARCHIV.DBF"), {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FKOD_ARC"}});
        testsupport::makeDbfTable(file("ARCHIV/ARCH_TOV.DBF"), kGoods,
                                  {{"000001", "1", "A"},
                                   {"000001", "2", "B"},
                                   {"000002", "1", "C"},
                                   {"000003", "1", "D"},
                                   {"000004", "1", "E"},
                                   {"000005", "1", "F"}});
        testsupport::addTags(file("ARCHIV/ARCH_TOV.DBF"), {{"NOM_P", "FKOD_ARC+STR(FV32,3)"}});
        for (int i = 0; i < 2; ++i) {
            tables_[i] = std::make_unique<TSouz>();
            tables_[i]->SetNormalName(ArchiveFolderPath + (i == 0 ? u"ARCHIV.DBF"_s : u"ARCH_TOV.DBF"_s));
            QString message;
            EXPECT_EQ(tables_[i]->TryOpen(message), 1) << message.toStdString();
            tables_[i]->setIndexName(u"NOM_P"_s);
        }
        // The settings are global and may already exist. They are created, and later destroyed,
        // only when this test found none.
        if (!Settings()) {
            CreateSettings();
            ownSettings_ = true;
        }
        setFolderKind(u"2"_s);
    }

    ~LongTermArchiveTest() override {
        // Closes the tables before root_ removes their files and before the global paths change
        // back.
        for (auto& t : tables_)
            t.reset();
        setFolderKind(u"2"_s);
        if (ownSettings_)
            DestroySettings();
        std::tie(ArchiveFolderPath, DbfDir, ProgramDir) = saved_;
    }

    // "1" makes the module ask for a folder and "2" makes it take monthly folders by itself.
    // Without settings or their backup group the call does nothing.
    static void setFolderKind(const QString& kind) {
        if (Settings() && Settings()->DocBackup)
            Settings()->DocBackup->BackDirNameKind->Value = kind;
    }

    QString path(const std::string& name) const { return QString::fromStdString(root_.file(name)); }
    std::string file(const std::string& name) const { return root_.file(name); }

    // The main table comes first and the goods second; the other five places are null. The
    // pointers are borrowed, tables_ keeps the ownership.
    std::array<TSouz*, 7> sources() { return {tables_[0].get(), tables_[1].get()}; }

    // Each call makes a new module, so a folder that a later call reuses has to be remembered
    // outside the module object.
    bool archive(std::vector<uint32_t> records, bool reuse = false) {
        TdmArchiv32 module;
        return module.ArchiveDocuments(sources(), 0, records, reuse);
    }

    // A long-term table's rows in record order: the first field (a star for a deleted row) and, for the
    // goods, the item's text.
    QStringList rows(const std::string& table) const {
        QStringList out;
        // The work area in use is remembered and selected again at the end, because the open
        // source tables depend on the same global selection.
        const int before = sx_WorkArea({});
        const DeletedVisible visible;
        sx_Use(file(table), "ROWS", xbase::kOpenShared, xbase::kDriverCdx);
        // Order 0 is the physical order of the records, which shows whether a row was overwritten
        // in its place or appended. Deleted rows are made visible above so that they can be listed
        // with their star.
        sx_SetOrder(0);
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            QString row = QString::fromStdString(sx_GetTrimString("FKOD_ARC"));
            if (sx_FieldNum("FV31") > 0)
                row += u' ' + QString::fromStdString(sx_GetTrimString("FV31"));
            out << row + (sx_Deleted() ? u"*"_s : QString());
        }
        sx_Close();
        sx_Select(before);
        return out;
    }

    // Gives the tag's key expression exactly as it is stored, letter case and blanks included, or
    // an empty string when the table has no such tag. Takes a full file name, unlike rows().
    static QString tagKeyOf(const std::string& table, const char* tagName) {
        const int before = sx_WorkArea({});
        sx_Use(table, "KEYS", xbase::kOpenShared, xbase::kDriverCdx);
        const int order = sx_TagArea(tagName);
        QString key;
        if (order > 0) {
            sx_SetOrder(order);
            key = QString::fromStdString(sx_IndexKey());
        }
        sx_Close();
        sx_Select(before);
        return key;
    }

    // Declared first and therefore destroyed last, after the tables that have files open in it.
    testsupport::TempDir root_;
    std::tuple<QString, QString, QString> saved_;
    std::array<std::unique_ptr<TSouz>, 2> tables_;
    bool ownSettings_ = false;
};

TEST_F(LongTermArchiveTest, AutomaticFoldersTakeTheMonthOfEachDocumentsDate) {
    // The scope hides records 1 and 5, which are copied all the same, so the module has to lift it
    // for its work. The checks at the end see that the scope, the index and the position on record
    // 3 are put back.
    tables_[0]->setScope(u"000002"_s, u"000004"_s);
    tables_[0]->go(3);
    ASSERT_TRUE(archive({3, 1, 4, 2, 5}));
    EXPECT_EQ(rows("ARCHIV/202403/ARCHIV.DBF"), (QStringList{"000001", "000002"}));
    EXPECT_EQ(rows("ARCHIV/202403/ARCH_TOV.DBF"), (QStringList{"000001 A", "000001 B", "000002 C"}));
    EXPECT_EQ(rows("ARCHIV/202404/ARCHIV.DBF"), (QStringList{"000003"}));
    // Without the document's date its operation's date, without both the zero date's month.
    EXPECT_EQ(rows("ARCHIV/202405/ARCHIV.DBF"), (QStringList{"000004"}));
    // The zero date is 30 December 1899, hence the folder 189912.
    EXPECT_EQ(rows("ARCHIV/189912/ARCHIV.DBF"), (QStringList{"000005"}));
    // The new tables got the archive's tags from the index catalogue.
    EXPECT_EQ(tagKeyOf(file("ARCHIV/202403/ARCH_TOV.DBF"), "NOM_P"), u"FKOD_ARC+STR(FV32,3)"_s);
    // The source tables are as the caller had them.
    EXPECT_EQ(tables_[0]->recNo(), 3u);
    EXPECT_EQ(tables_[0]->indexName(), u"NOM_P"_s);
    EXPECT_EQ(tables_[0]->scopeTop(), u"000002"_s);
    EXPECT_EQ(tables_[0]->scopeBottom(), u"000004"_s);
}

TEST_F(LongTermArchiveTest, AFolderByHandIsAskedStartingAtTheLastOneAndWrittenBack) {
    setFolderKind(u"1"_s);
    const QString hand = StoredFolder(path("HAND"));
    {
        form_script::FormScript user;
        // Refusing the folder makes the copy return false without an error, and no table appears
        // in the folder.
        user.act([](QDialog& dialog) { dialog.reject(); });
        EXPECT_FALSE(archive({1}));
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.asked()[0].title, u"Укажите каталог архива"_s);
        // No folder has been chosen before, so the dialog starts at the archive folder, shown
        // without its closing separator.
        EXPECT_EQ(user.asked()[0].text, ArchiveFolderPath.chopped(1));
        EXPECT_FALSE(QFileInfo::exists(path("HAND/ARCHIV.DBF")));
    }
    {
        form_script::FormScript user;
        user.act([&hand](QDialog& dialog) {
            auto& d = static_cast<TSelectDir&>(dialog);
            d.DirEdit->setText(hand);
            d.OKButton->click();
        });
        ASSERT_TRUE(archive({1, 3}));
    }
    EXPECT_EQ(rows("HAND/ARCHIV.DBF"), (QStringList{"000001", "000003"}));
    EXPECT_EQ(win::IniFile(ProgramDir + u"TALVIR.INI"_s).readString(u"DocBackup"_s, u"LastArchDir"_s, {}),
              hand);
    // Reused without asking.
    ASSERT_TRUE(archive({2}, true));
    EXPECT_EQ(rows("HAND/ARCHIV.DBF"), (QStringList{"000001", "000003", "000002"}));
}

TEST_F(LongTermArchiveTest, ATableLackingAFieldIsRebuiltWithItsRowsAndOneWithAnExtraFieldIsKept) {
    QDir().mkpath(path("ARCHIV/202404"));
    // This table lacks FDATEOP and FV2C, so it is rebuilt with the archive's structure, and its
    // old row 000099 must survive in front of the new one. The goods table below has a field too
    // many, which is no reason for a rebuild: EXTRA stays.
    testsupport::makeDbfTable(file("ARCHIV/202404/ARCHIV.DBF"), {{"FKOD_ARC", 'C', 6}, {"FV54A", 'D', 8}},
                              {{"000099", "20240401"}});
    testsupport::addTags(file("ARCHIV/202404/ARCHIV.DBF"), {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FKOD_ARC"}});
    std::vector<DbfField> wider = kGoods;
    wider.push_back({"EXTRA", 'C', 5});
    testsupport::makeDbfTable(file("ARCHIV/202404/ARCH_TOV.DBF"), wider, {{"000099", "1", "Z", "XTRA"}});
    testsupport::addTags(file("ARCHIV/202404/ARCH_TOV.DBF"), {{"NOM_P", "FKOD_ARC+STR(FV32,3)"}});
    ASSERT_TRUE(archive({3}));
    EXPECT_EQ(rows("ARCHIV/202404/ARCHIV.DBF"), (QStringList{"000099", "000003"}));
    EXPECT_EQ(rows("ARCHIV/202404/ARCH_TOV.DBF"), (QStringList{"000099 Z", "000003 D"}));
    const int before = sx_WorkArea({});
    sx_Use(file("ARCHIV/202404/ARCHIV.DBF"), "UP", xbase::kOpenShared, xbase::kDriverCdx);
    EXPECT_GT(sx_FieldNum("FV2C"), 0);
    sx_Close();
    sx_Use(file("ARCHIV/202404/ARCH_TOV.DBF"), "KEPT", xbase::kOpenShared, xbase::kDriverCdx);
    EXPECT_GT(sx_FieldNum("EXTRA"), 0);
    sx_Close();
    sx_Select(before);
    // The whole list of files is compared, so a temporary or backup copy left behind by the
    // rebuild would fail the test.
    QStringList left = QDir(path("ARCHIV/202404")).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"ARCHIV.CDX", "ARCHIV.DBF", "ARCH_TOV.CDX", "ARCH_TOV.DBF"}));
}

TEST_F(LongTermArchiveTest, ATagWhoseKeyDiffersSendsTheTableToReindexing) {
    QDir().mkpath(path("ARCHIV/202404"));
    testsupport::makeDbfTable(file("ARCHIV/202404/ARCH_TOV.DBF"), kGoods);
    // Blanks and Latin case aside the first is the archive's key; the second is not.
    testsupport::addTags(file("ARCHIV/202404/ARCH_TOV.DBF"), {{"NOM_P", "fkod_arc + str(fv32, 3)"}});
    ASSERT_TRUE(archive({3}));
    // The old spelling still being there proves that the index was not rebuilt, since a rebuild
    // would have written the catalogue's spelling, as it does after the key is changed to FV31.
    EXPECT_EQ(tagKeyOf(file("ARCHIV/202404/ARCH_TOV.DBF"), "NOM_P"), u"fkod_arc + str(fv32, 3)"_s);
    testsupport::addTags(file("ARCHIV/202404/ARCH_TOV.DBF"), {{"NOM_P", "FV31"}});
    ASSERT_TRUE(archive({3}));
    EXPECT_EQ(tagKeyOf(file("ARCHIV/202404/ARCH_TOV.DBF"), "NOM_P"), u"FKOD_ARC+STR(FV32,3)"_s);
    // The document was copied twice but has one row. The second copy found the first one's row by
    // its key, which needs the right tag, so the reindexing has to come before the search.
    EXPECT_EQ(rows("ARCHIV/202404/ARCH_TOV.DBF"), (QStringList{"000003 D"}));
}

TEST_F(LongTermArchiveTest, ArchivingAgainOverwritesAppendsReusesDeletedRowsAndDeletesTheSurplus) {
    ASSERT_TRUE(archive({1}));
    // In the long-term table the second item's row is deleted; in the archive a third item comes.
    {
        const int before = sx_WorkArea({});
        // Opened exclusively to mark record 2, item B, as deleted, and closed again so that the
        // module can open the table itself.
        sx_Use(file("ARCHIV/202403/ARCH_TOV.DBF"), "LT", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_Go(2);
        sx_Delete();
        sx_Commit();
        sx_Close();
        sx_Select(before);
    }
    tables_[1]->append();
    tables_[1]->fieldByName(u"FKOD_ARC"_s).setAsString(u"000001"_s);
    tables_[1]->fieldByName(u"FV32"_s).setAsString(u"3"_s);
    tables_[1]->fieldByName(u"FV31"_s).setAsString(u"G"_s);
    tables_[1]->post();
    // Item A overwrites record 1, B takes over the deleted record 2 and brings it back, and G
    // finds no row left of this document and is appended as the third.
    ASSERT_TRUE(archive({1}));
    EXPECT_EQ(rows("ARCHIV/202403/ARCH_TOV.DBF"), (QStringList{"000001 A", "000001 B", "000001 G"}));
    // Now the archive holds one item of it: the other rows of the key are marked deleted.
    tables_[1]->go(2);
    tables_[1]->deleteRecord();
    // Six goods rows were made at the start, so the appended item G is record 7 of the archive
    // table.
    tables_[1]->go(7);
    tables_[1]->deleteRecord();
    ASSERT_TRUE(archive({1}));
    // The surplus rows keep their place and contents and are just marked as deleted, ready to be
    // used again by a later copy.
    EXPECT_EQ(rows("ARCHIV/202403/ARCH_TOV.DBF"), (QStringList{"000001 A", "000001 B*", "000001 G*"}));
}

// KODARC is preferred to NOM_P, but a tag counts only if its key is the code field, whatever the
// letter case: with KODARC on FV1 the choice falls to NOM_P. In a table with the field F000 the
// tag F000 is taken, and its absence gives an empty name. Tags on FNOM_P are not accepted.
TEST_F(LongTermArchiveTest, TheKeyTagOfATable) {
    const struct {
        std::vector<DbfField> fields;
        std::vector<std::pair<const char*, const char*>> tags;
        const char* expected;
    } cases[] = {
        {{{"FKOD_ARC", 'C', 6}}, {{"NOM_P", "FKOD_ARC"}, {"KODARC", "fkod_arc"}}, "KODARC"},
        {{{"FKOD_ARC", 'C', 6}, {"FV1", 'C', 2}}, {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FV1"}}, "NOM_P"},
        {{{"FKOD_ARC", 'C', 6}, {"F000", 'C', 6}}, {{"NOM_P", "F000"}, {"F000", "F000"}}, "F000"},
        {{{"FNOM_P", 'C', 6}, {"F000", 'C', 6}}, {{"NOM_P", "FNOM_P"}}, ""},
        {{{"FNOM_P", 'C', 6}}, {{"KODARC", "FNOM_P"}}, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = file("KEY" + std::to_string(++n) + ".DBF");
        testsupport::makeDbfTable(name, c.fields);
        const int before = sx_WorkArea({});
        sx_Use(name, "K", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const auto& [t, key] : c.tags)
            sx_IndexTag({}, t, key, 0, false, {});
        sx_Close();
        sx_Select(before);
        TSouz table;
        table.SetNormalName(StoredPath(QString::fromStdString(name)));
        QString message;
        ASSERT_EQ(table.TryOpen(message), 1) << message.toStdString();
        EXPECT_EQ(LongTermKeyTag(table, 0, u"FKOD_ARC"_s), QString::fromLatin1(c.expected)) << n;
    }
}

TEST_F(LongTermArchiveTest, ARowAnotherProgramHoldsStopsTheCopyAfterTheQuestion) {
    ASSERT_TRUE(archive({1}));
    // The held record is item A's row, the first one the second copy must overwrite. The earlier
    // copy is needed to have that row at all.
    testsupport::RecordHolder holder(file("ARCHIV/202403/ARCH_TOV.DBF"), 1);
    rtl::ScriptedQuestioner user;
    // The row stays held, so the retry fails and the same question comes again; cancelling it ends
    // the copy with an exception instead of a false result. Left alone, the question closes after
    // three seconds as cancelled.
    user.answer(rtl::mrRetry).answer(rtl::mrCancel);
    try {
        archive({1});
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), u"Ошибка записи в архив длительного хранения"_s);
    }
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[0].text, u"Архив уже редактируется ..."_s);
    EXPECT_EQ(user.questions()[0].autoCloseSeconds, 3);
    EXPECT_EQ(user.questions()[0].defaultResult, rtl::mrCancel);
    // The source tables get their position and index back even when the copy ends with an
    // exception.
    EXPECT_EQ(tables_[0]->recNo(), 1u);
    EXPECT_EQ(tables_[1]->indexName(), u"NOM_P"_s);
}

}  // namespace
