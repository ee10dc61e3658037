/*
 * Builds table indexes from the two catalogues, DBNAMES with the tables and INDEXES with their
 * tags, and checks the result by walking each table in tag order. The fixture points the global
 * folders at a temporary directory and keeps both catalogues open, as ReindexByCatalog expects.
 * That function works on the catalogue's current record, so findRecord or a loop over the
 * catalogue has to come first. ReindexTable starts from a file name instead, and the tests close
 * the catalogues before calling it. Other tests hold a table open in a second process, damage it,
 * or switch on the read-only mode.
 */
#include "core/data/Reindex.h"

#include "TableTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/Souz.h"
#include "core/ui/ProgressKey.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/CatalogueTables.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace tabletest;
using namespace cataloguetest;

namespace {

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Returns the full timespec, so that a change within the same second shows too.
timespec modified(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtim;
}

// A progress window: keeps the positions of the progress keys it is sent.
class ProgressSink : public QObject {
  public:
    std::vector<int> positions;
    // Key presses are all reported as handled, but only progress keys leave a position; other
    // events go to QObject.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (IsProgressKeyCode(key))
                positions.push_back(ProgressOfKeyCode(key));
            return true;
        }
        return QObject::event(e);
    }
};

const std::vector<Field> kGoods = {{"NAME", 'C', 10}, {"SUM", 'N', 8, 2}};
// Unsorted and in mixed case, so a walk in record order cannot pass for a tag's order. "Apple" has
// the sum 0 and drops out under the filter SUM > 0.
const std::vector<std::vector<std::string>> kGoodsRows = {
    {"pear", "3"}, {"Apple", "0"}, {"fig", "5"}, {"apple", "2"}};

class ReindexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folders are globals shared with other tests. TearDown puts them back by index, so
        // the order here and there must agree.
        saved = {WorkDir, ArchiveFolderPath, DbfDir};
        WorkDir = dir.folder() + QStringLiteral("\\WORK\\");
        ArchiveFolderPath = dir.folder() + QStringLiteral("\\ARCH\\");
        DbfDir = dir.folder() + QStringLiteral("\\");
        std::filesystem::create_directories(dir.file("WORK"));
        std::filesystem::create_directories(dir.file("ARCH"));
    }
    void TearDown() override {
        // The two tables are closed through their own objects before closeAll ends whatever areas
        // are left, and all of this happens before dir is destroyed.
        catalogue.close();
        indexes.close();
        xbase::workAreas().closeAll();
        WorkDir = saved[0];
        ArchiveFolderPath = saved[1];
        DbfDir = saved[2];
    }
    // The catalogues of the DBF folder, open as the maintenance has them.
    void openCatalogues(const std::vector<Entry>& entries, const std::vector<Tag>& tags) {
        // Tests call this again with other tags, so the old tables are closed before their files
        // are written anew.
        catalogue.close();
        indexes.close();
        makeCatalogue(dir.file("DBNAMES.DBF"), entries);
        makeIndexes(dir.file("INDEXES.DBF"), tags);
        openCatalogueFiles();
    }
    void openCatalogueFiles() {
        catalogue.SetNormalName(CatalogueFileName("DBNAMES.DBF"));
        indexes.SetNormalName(CatalogueFileName("INDEXES.DBF"));
        // Both catalogues get their indexes before they are opened, and the flag tells INDEXES
        // (true) from DBNAMES (false).
        ASSERT_TRUE(RebuildCatalogueIndex(catalogue, false));
        ASSERT_TRUE(RebuildCatalogueIndex(indexes, true));
        ASSERT_EQ(OpenCatalogue(catalogue), 1);
        ASSERT_EQ(OpenCatalogue(indexes), 1);
    }
    // The names of the table's records in the order of a tag.
    QString walk(const QString& table, const QString& tag, bool ntx = false, const QString& field = "NAME") {
        TSouz t;
        t.SetNormalName(table);
        t.setTranslate(true);  // the NTX files open with the table: their keys are in the DOS code page
        // An NTX table has a file for each tag, so the file has to be listed before the open; here
        // it bears the tag's name.
        if (ntx) {
            t.setTableType(vcl::TableType::Ntx);
            t.GetExtraIndexes() << JoinName(t.Folder(), tag + ".NTX");
        }
        // Failures come back as text, so that a comparison in a test shows what went wrong instead
        // of an empty list.
        if (t.OpenWithRetry() != 1)
            return "not opened";
        // Order 0 stands for a tag that was not found; without this check the walk would not be in
        // the order asked for.
        const int order = t.tagOrder(tag);
        if (order == 0)
            return "no tag";
        t.setActiveOrder(order);
        QStringList names;
        for (t.first(); !t.eof(); t.next())
            names << t.FieldAsTrimString(field);
        return names.join(u',');
    }
    static QString JoinName(const QString& folder, const QString& name) { return folder + name; }
    // Leaves the catalogue standing on the record found, which is the one ReindexByCatalog then
    // works on. When nothing matches, the catalogue is at its end.
    bool findRecord(const char* dbname) {
        for (catalogue.first(); !catalogue.eof(); catalogue.next())
            if (CatalogText(catalogue, "DBNAME") == QString::fromLatin1(dbname))
                return true;
        return false;
    }

    std::vector<QString> saved;
    TempDir dir;
    TSouz catalogue;
    TSouz indexes;
};

TEST_F(ReindexTest, ReindexByCatalog_BuildsEveryTagOfEachRoleUnderTheSavedHeader) {
    makeTable(dir.file("ARCH/GOODS.DBF"), kGoods, kGoodsRows);
    makeTable(dir.file("WORK/MYBOOK.DBF"), kGoods, kGoodsRows);
    makeTable(dir.file("PRICES.DBF"), kGoods, kGoodsRows, true);
    writeFileBytes(dir.file("ARCH/GOODS.IA"), "x");
    writeFileBytes(dir.file("ARCH/GOODS.CDX"), "stale");
    writeFileBytes(dir.file("BYNAME.NTX"), "stale");
    Entry goods{"GOODS", "A", "%A%"};
    Entry book{"MYBOOK", "U"};
    book.useronly = true;
    Entry prices{"PRICES", "N"};
    prices.driver = "NTX";
    openCatalogues({goods, book, prices}, {{"GOODS", "BYNAME", "UPPER(NAME)"},
                                           {"GOODS", "PAID", "NAME", "SUM > 0", true},
                                           {"MYBOOK", "BYSUM", "STR(SUM,8,2)"},
                                           {"PRICES", "BYNAME", "NAME"},
                                           {"PRICES", "BYSUM", "-SUM"}});
    // Time and header are taken before the run, since building an index must not make the table
    // look changed.
    const timespec before = modified(dir.file("ARCH/GOODS.DBF"));
    // Bytes 0 to 27 cover the update date and the record count. Byte 28 is left out because it
    // holds the flag for a structural index, which may change when a CDX is built.
    const std::string header = readFileBytes(dir.file("ARCH/GOODS.DBF")).substr(0, 28);

    ProgressSink window;
    // Sent events need an application; the test program may have one already.
    static int argc = 0;
    // Created only when there is no application yet, as Qt allows one at a time. argc is static
    // because QCoreApplication keeps a reference to it.
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, nullptr);
    ASSERT_TRUE(findRecord("GOODS"));
    EXPECT_TRUE(ReindexByCatalog(catalogue, indexes, trData, &window));
    // The progress data can still be read after the run; 2 is the number of GOODS tags in the
    // catalogue.
    EXPECT_EQ(ReindexProgress().TagCount, 2);
    EXPECT_FALSE(window.positions.empty());
    EXPECT_FALSE(exists(dir.file("ARCH/GOODS.IA")));
    const timespec after = modified(dir.file("ARCH/GOODS.DBF"));
    EXPECT_EQ(after.tv_sec, before.tv_sec);
    EXPECT_EQ(after.tv_nsec, before.tv_nsec);
    EXPECT_EQ(readFileBytes(dir.file("ARCH/GOODS.DBF")).substr(0, 28), header);
    const QString goodsFile = ArchiveFolderPath + "GOODS.DBF";
    // Both apples have the key APPLE and keep their record order, so "Apple" (record 2) comes
    // before "apple" (record 4).
    EXPECT_EQ(walk(goodsFile, "BYNAME"), "Apple,apple,fig,pear");
    EXPECT_EQ(walk(goodsFile, "PAID"), "apple,fig,pear");

    // A user-only table is indexed in its user role under its own name, never as a data table.
    ASSERT_TRUE(findRecord("MYBOOK"));
    // A role that does not apply to the table counts as success and builds nothing.
    EXPECT_TRUE(ReindexByCatalog(catalogue, indexes, trData, nullptr));
    EXPECT_FALSE(exists(dir.file("WORK/MYBOOK.CDX")));
    EXPECT_TRUE(ReindexByCatalog(catalogue, indexes, trBackup, nullptr));
    EXPECT_TRUE(ReindexByCatalog(catalogue, indexes, trUser, nullptr));
    // STR pads on the left, so the text keys sort like the numbers 0, 2, 3, 5.
    EXPECT_EQ(walk(WorkDir + "MYBOOK.DBF", "BYSUM"), "Apple,apple,pear,fig");

    // NTX tables get a file per tag, named after it; the stale one went first.
    ASSERT_TRUE(findRecord("PRICES"));
    EXPECT_TRUE(ReindexByCatalog(catalogue, indexes, trData, nullptr));
    EXPECT_FALSE(exists(dir.file("PRICES.CDX")));
    EXPECT_NE(readFileBytes(dir.file("BYNAME.NTX")), "stale");
    // The negated sum turns the order round: -5, -3, -2, 0.
    EXPECT_EQ(walk(DbfDir + "PRICES.DBF", "BYSUM", true), "fig,pear,apple,Apple");
}

TEST_F(ReindexTest, VerifyMode_TableHeldElsewhereHasItsTagsComparedWithTheCatalogue) {
    makeTable(dir.file("GOODS.DBF"), kGoods, kGoodsRows);
    // The quoted 'x' is there to show that letter case counts inside a literal, though not outside
    // it.
    const Tag byName{"GOODS", "BYNAME", "UPPER(NAME)+'x'"};
    const Tag paid{"GOODS", "PAID", "NAME", "SUM > 0", true};
    openCatalogues({{"GOODS"}}, {byName, paid});
    ASSERT_TRUE(findRecord("GOODS"));
    // Builds the real index while the table is still free; the cases below change only the
    // catalogue and compare it with this CDX.
    ASSERT_TRUE(ReindexByCatalog(catalogue, indexes, trData, nullptr));
    const std::string cdx = readFileBytes(dir.file("GOODS.CDX"));
    const QString full = DbfDir + "GOODS.DBF";

    struct Case {
        std::vector<Tag> tags;
        bool passes;
    };
    // The first case differs from the built tags in spaces and in letter case outside quotes, and
    // passes. The others change the literal, the function, the filter or the last flag, or list a
    // tag that the index lacks, and each of them must be refused.
    const std::vector<Case> cases = {
        {{{"GOODS", "BYNAME", " upper( name ) + 'x' "}, {"GOODS", "PAID", "name", "sum>0", true}}, true},
        {{{"GOODS", "BYNAME", "UPPER(NAME)+'X'"}, paid}, false},
        {{{"GOODS", "BYNAME", "LOWER(NAME)+'x'"}, paid}, false},
        {{byName, {"GOODS", "PAID", "NAME", "SUM > 1", true}}, false},
        {{byName, {"GOODS", "PAID", "NAME", "SUM > 0", false}}, false},
        {{byName, paid, {"GOODS", "GONE", "NAME"}}, false},
    };
    // The second process must not inherit the catalogues: it would hold them too.
    catalogue.close();
    indexes.close();
    // Keeps the table open shared in another process, so the exclusive open needed for a rebuild
    // cannot succeed.
    Holder holder([&] { sx_Use(dir.file("GOODS.DBF"), "", xbase::kOpenShared, xbase::kDriverCdx); });
    for (const Case& c : cases) {
        openCatalogues({{"GOODS"}}, c.tags);
        ASSERT_TRUE(findRecord("GOODS"));
        StepQuestioner user;
        user.answer(rtl::mrCancel);  // the busy question of the exclusive attempt
        if (c.passes) {
            EXPECT_TRUE(ReindexByCatalog(catalogue, indexes, trData, nullptr));
        } else {
            // A catch block instead of EXPECT_THROW, because the message with the full file name
            // is checked as well.
            try {
                ReindexByCatalog(catalogue, indexes, trData, nullptr);
                ADD_FAILURE() << c.tags.back().key;
            } catch (const ECheckStrError& e) {
                EXPECT_EQ(e.message(), "Ошибка монопольного открытия файла " + full);
            }
        }
        // The busy question comes once whether the comparison passes or fails.
        EXPECT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(readFileBytes(dir.file("GOODS.CDX")), cdx);  // never rebuilt
    }
}

TEST_F(ReindexTest, TagNameThatNamesAFolderIsRefused) {
    makeTable(dir.file("PRICES.DBF"), kGoods, kGoodsRows);
    Entry prices{"PRICES", "N"};
    prices.driver = "NTX";
    // An NTX tag gives its file its name, so a name with a separator or a drive would place the
    // index in another folder. All three forms must end in an exception.
    for (const char* name : {"..\\EVIL", "SUB/EVIL", "C:EVIL"}) {
        openCatalogues({prices}, {{"PRICES", name, "NAME"}});
        ASSERT_TRUE(findRecord("PRICES"));
        StepQuestioner user;
        user.answer(rtl::mrCancel);  // the indexing error box
        EXPECT_THROW(ReindexByCatalog(catalogue, indexes, trData, nullptr), ECheckStrError) << name;
        ASSERT_EQ(user.texts().size(), 1);
        EXPECT_TRUE(user.texts()[0].startsWith("Ошибка индексации файла " + DbfDir + "PRICES.DBF,\r\n"));
    }
    // These are the places where the first two names would have led: the parent folder and a
    // subfolder SUB.
    EXPECT_FALSE(exists(dir.path() + "/../EVIL.NTX"));
    EXPECT_FALSE(exists(dir.file("SUB")));
}

TEST_F(ReindexTest, ReindexTable_BuildsTheCdxOfATableByItsFileName) {
    makeTable(dir.file("WORK/GOODS.DBF"), kGoods, kGoodsRows);
    // The tag of OTHER must not end up in the index of GOODS; the walk by X below finds no such
    // tag.
    openCatalogues({{"GOODS"}}, {{"GOODS", "BYNAME", "UPPER(NAME)"}, {"OTHER", "X", "NAME"}});
    catalogue.close();
    indexes.close();
    EXPECT_TRUE(ReindexTable(WorkDir + "GOODS.DBF", nullptr));
    EXPECT_EQ(walk(WorkDir + "GOODS.DBF", "BYNAME"), "Apple,apple,fig,pear");
    EXPECT_EQ(walk(WorkDir + "GOODS.DBF", "X"), "no tag");
    Holder holder([&] { sx_Use(dir.file("WORK/GOODS.DBF"), "", xbase::kOpenShared, xbase::kDriverCdx); });
    StepQuestioner user;
    user.answer(rtl::mrCancel);
    // With the table held elsewhere and the question cancelled, the result is false rather than an
    // exception.
    EXPECT_FALSE(ReindexTable(WorkDir + "GOODS.DBF", nullptr));
    EXPECT_TRUE(exists(dir.file("WORK/GOODS.CDX")));  // another user's index stays
}

TEST_F(ReindexTest, ReindexTable_OffersToCutATornTableAndKeepsTheBytesCutBesideIt) {
    struct Case {
        const char* name;
        std::string tail;  // what a crash left after the four records, in place of the end mark
        uint32_t headerCount;
        bool repair;
    };
    // A record takes 1 + 10 + 8 = 19 bytes, so the 8 bytes of "pear  12" are no whole record and 4
    // stay countable, while the header claims 5. In the second case the end mark is in place and
    // only the count, 6, is wrong.
    for (const Case& c : {Case{"torn record", "pear  12", 5, true}, Case{"count too high", "\x1a", 6, true},
                          Case{"left as it is", "pear  12", 5, false}}) {
        SCOPED_TRACE(c.name);
        // Starts from an empty folder, so that a GOODS.CUT or GOODS.CDX of the case before cannot
        // satisfy the checks.
        std::filesystem::remove_all(dir.file("WORK"));
        std::filesystem::create_directories(dir.file("WORK"));
        const std::string file = dir.file("WORK/GOODS.DBF");
        makeTable(file, kGoods, kGoodsRows);
        // Takes off the last byte, the end mark, so that the tail follows the fourth record
        // directly.
        std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
        {
            // Opening for both reading and writing keeps the contents, and "ate" starts at the
            // end, so the tail is appended before the header is changed.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary | std::ios::ate);
            f << c.tail;
            f.seekp(4);
            // The DBF header holds the record count in bytes 4 to 7, lowest byte first; counts
            // this small need only the first.
            const char count[4] = {char(c.headerCount), 0, 0, 0};
            f.write(count, 4);
        }
        openCatalogues({{"GOODS"}}, {{"GOODS", "BYNAME", "UPPER(NAME)"}});
        catalogue.close();
        indexes.close();
        StepQuestioner user;
        // Two boxes come either way: Yes to the offer is followed by the report of the repair, and
        // No by a second one answered with Cancel.
        user.answer(c.repair ? rtl::mrYes : rtl::mrNo).answer(c.repair ? rtl::mrOk : rtl::mrCancel);
        EXPECT_EQ(ReindexTable(WorkDir + "GOODS.DBF", nullptr), c.repair);
        ASSERT_EQ(user.questions().size(), 2u);
        EXPECT_TRUE(user.texts()[0].startsWith(QStringLiteral("Файл ") + WorkDir +
                                               "GOODS.DBF повреждён: в заголовке записей " +
                                               QString::number(c.headerCount) + ", в файле целых записей 4"))
            << user.texts()[0].toStdString();
        if (!c.repair)
            continue;
        // A tail of one byte is just the end mark: nothing is cut off, so neither the sentence
        // about GOODS.CUT nor the file is expected.
        const bool cut = c.tail.size() > 1;
        EXPECT_EQ(user.texts()[1],
                  QStringLiteral("Файл %1GOODS.DBF исправлен, записей в нём: 4.").arg(WorkDir) +
                      (cut ? QStringLiteral("\rОтрезанные байты сохранены в файле GOODS.CUT.") : QString()));
        EXPECT_EQ(walk(WorkDir + "GOODS.DBF", "BYNAME"), "Apple,apple,fig,pear");
        EXPECT_EQ(exists(dir.file("WORK/GOODS.CUT")), cut);
        if (cut) {
            std::ifstream kept(dir.file("WORK/GOODS.CUT"), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.tail);
        }
    }
}

// The fixture was written by another xBase implementation; the loop is the index dialog's over all tables.
TEST_F(ReindexTest, CatalogueFixture_EveryListedTagOfEveryTableIsBuilt) {
    for (const char* sub : {"DBF", "ARCH", "WORK"})
        std::filesystem::copy(
            std::string(TALV_FIXTURES_DIR) + "/catalogues/" + sub, dir.file(sub),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // Moved before the catalogues are opened, because the copied ones lie in this subfolder.
    // TearDown restores the saved value.
    DbfDir = dir.folder() + "\\DBF\\";
    writeFileBytes(dir.file("DBF/NOTAGS.CDX"), "stale");
    openCatalogueFiles();
    // An ASSERT inside the helper returns from the helper alone, so the test has to stop by
    // itself.
    if (HasFatalFailure())
        return;
    QStringList done;
    for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
        const QString name = CatalogText(catalogue, "DBNAME");
        // Tables without a listed tag are passed over, which is why the stale NOTAGS.CDX is still
        // there at the end.
        if (!indexes.seek(name))
            continue;
        for (int role : {trData, trBackup, trUser})
            ASSERT_TRUE(ReindexByCatalog(catalogue, indexes, role, nullptr)) << name.toStdString() << role;
        done << name;
    }
    EXPECT_EQ(done, QStringList({"ARCHIV", "VALUTA", "MYBOOK"}));

    struct Case {
        QString table;
        const char* tag;
        bool ntx;
        const char* field;
        const char* order;
    };
    // ARCHIV shows that a tag may hold fewer records than the table: DATA leaves out 000001, which
    // NOMER has.
    const Case cases[] = {
        {ArchiveFolderPath + "ARCHIV.DBF", "NOMER", false, "NOMER", "000001,000002,000003"},
        {ArchiveFolderPath + "ARCHIV.DBF", "DATA", false, "NOMER", "000002,000003"},
        {ArchiveFolderPath + "BACKOSN.DBF", "NOMER", false, "NOMER", "000001,000002,000003"},
        {WorkDir + "USEROSN.DBF", "SUMMA", false, "NOMER", "000001,000002,000003"},
        {DbfDir + "VALUTA.DBF", "KOD", true, "KOD", "036,840,978"},
        {DbfDir + "VALUTA.DBF", "NAME", true, "KOD", "036,840,978"},
        {WorkDir + "MYBOOK.DBF", "BYNAME", false, "NAME", "Alpha,beta"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(c.table, c.tag, c.ntx, c.field), c.order) << c.table.toStdString() << ' ' << c.tag;
    // The tags depend on the role: the user table has SUMMA but not DATA.
    EXPECT_EQ(walk(WorkDir + "USEROSN.DBF", "DATA"), "no tag");
    EXPECT_EQ(readFileBytes(dir.file("DBF/NOTAGS.CDX")), "stale");
}

TEST_F(ReindexTest, ReadOnlyMedium_KeepsTheCataloguesOwnIndexesAndStillIndexesTables) {
    makeTable(dir.file("GOODS.DBF"), kGoods, kGoodsRows);
    openCatalogues({{"GOODS"}}, {{"GOODS", "BYNAME", "UPPER(NAME)"}});
    catalogue.close();
    indexes.close();
    // Read after both tables are closed, to compare with the bytes left at the end.
    const std::string dbnames = readFileBytes(dir.file("DBNAMES.CDX"));
    const std::string indexCdx = readFileBytes(dir.file("INDEXES.CDX"));
    // CdMode is a global; the destructor resets it even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { CdMode = false; }
    } restore;
    CdMode = true;
    // In this mode the call reports success, and the byte comparison at the end shows that the CDX
    // files stayed as they were.
    EXPECT_TRUE(RebuildCatalogueIndex(catalogue, false));
    EXPECT_TRUE(RebuildCatalogueIndex(indexes, true));
    ASSERT_EQ(OpenCatalogue(catalogue), 1);
    ASSERT_EQ(OpenCatalogue(indexes), 1);
    EXPECT_TRUE(catalogue.readOnly());
    ASSERT_TRUE(ReindexByCatalog(catalogue, indexes, trData, nullptr));
    EXPECT_EQ(walk(DbfDir + "GOODS.DBF", "BYNAME"), "Apple,apple,fig,pear");
    catalogue.close();
    indexes.close();
    EXPECT_EQ(readFileBytes(dir.file("DBNAMES.CDX")), dbnames);
    EXPECT_EQ(readFileBytes(dir.file("INDEXES.CDX")), indexCdx);
}

}  // namespace
