/*
 * Runs the whole structure check through RunCheckStructure on tables in a temporary folder and
 * compares what is left on disk. The fixture points the program's global folder variables into
 * that folder; a test then writes old tables, a catalogue of wanted layouts and a list of index
 * tags, starts a run with a set of cf flags and reads the result back through TSouz or as raw
 * bytes. Byte snapshots taken before a run show that a refused or failed one changed nothing.
 * Questions raised by the run are answered by a StepQuestioner, which can also clear an obstacle
 * between two attempts. The folders, CdMode and the work areas are global, so TearDown resets
 * them.
 */
#include "core/data/frmCheckStructure.h"

#include "TableTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/CatalogueTables.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

using namespace tabletest;
using namespace cataloguetest;

namespace {

// The wanted layout in the catalogue's text form. Against kOldArchive it adds FV7_1 to FV7_3,
// widens FV2E from 20 to 100 and leaves out OLDONLY, so one conversion meets an added, a widened
// and a dropped field.
const std::string kNewArchive = line("FV7", 'C', 22) + line("FV7_1", 'C', 8) + line("FV7_2", 'D', 8) +
                                line("FV7_3", 'C', 7) + line("FV2E", 'C', 100) + line("NOTE", 'M', 10) +
                                line("SUM", 'N', 10, 2);
const std::vector<Field> kOldArchive = {
    {"FV7", 'C', 22}, {"FV2E", 'C', 20}, {"NOTE", 'M', 10}, {"SUM", 'N', 10, 2}, {"OLDONLY", 'C', 5}};
// The first FV7 has three parts between slashes that can fill FV7_1 to FV7_3; "bad" has none and
// must leave them blank. The sums stand as 12.50 then 3, so the BYSUM order differs from the
// record order.
const std::vector<std::vector<std::string>> kOldRows = {
    {"123/050304/000345", "Town", "first memo", "12.50", "x"}, {"bad", "", "", "3", ""}};
// STR pads the sum to ten characters, which makes the text key sort like a number: 3.00 comes
// before 12.50. Without the padding "12.50" would sort before "3.00".
const std::vector<Tag> kArchiveTags = {{"ARCHIV", "FV7", "FV7"}, {"ARCHIV", "BYSUM", "STR(SUM,10,2)"}};

class CheckStructureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A process may have just one QApplication, so it is made by the first test that finds
        // none and kept in a static member for the later ones. The platform variable has to be set
        // first, because Qt reads it while the application is constructed.
        if (!QCoreApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app.emplace(argc, argv);
        }
        // TearDown puts these back by position, so the order here and the indexes there must
        // change together.
        saved = {DbfDir, ArchiveFolderPath, WorkDir, SamplesDir, PrinterDir, SharedFolderPath};
        const QString root = dir.folder() + u'\\';
        // Each folder ends in a backslash because table names are appended to it directly, as in
        // ArchiveFolderPath + "ARCHIV.DBF".
        DbfDir = root + "DBF\\";
        ArchiveFolderPath = root + "ARCH\\";
        WorkDir = root + "WORK\\";
        SamplesDir = root + "SAMPLES\\";
        PrinterDir = WorkDir + "PRINTER\\";
        SharedFolderPath = root + "COMMON\\";
        for (const char* sub : {"DBF", "ARCH", "WORK/PRINTER", "SAMPLES", "COMMON", "SOURCE"})
            std::filesystem::create_directories(dir.file(sub));
    }
    // Tables are closed while the fixture's members still exist, since dir and nsiOwner are
    // destroyed after this. CdMode is reset here because the startup flags test leaves it true.
    void TearDown() override {
        CloseNsiTables();
        NsiBases = {};
        xbase::workAreas().closeAll();
        DbfDir = saved[0];
        ArchiveFolderPath = saved[1];
        WorkDir = saved[2];
        SamplesDir = saved[3];
        PrinterDir = saved[4];
        SharedFolderPath = saved[5];
        CdMode = false;
    }

    // The old archive table with a memo and an index of its own.
    void makeOldArchive() {
        makeTable(dir.file("ARCH/ARCHIV.DBF"), kOldArchive, kOldRows);
        sx_Use(dir.file("ARCH/ARCHIV.DBF"), "", xbase::kOpenExclusive, xbase::kDriverCdx);
        // OLDTAG is not in kArchiveTags. A rebuilt index must therefore be without it, which tells
        // a rebuilt index from one that was kept.
        sx_IndexTag("", "OLDTAG", "FV2E", 0, false, "");
        sx_Close();
    }
    // Writes both lists into the folder DbfDir points to. Leaving tags out gives the two archive
    // tags, while passing {} writes an empty index list.
    void makeCatalogues(const std::vector<Entry>& entries, const std::vector<Tag>& tags = kArchiveTags) {
        makeCatalogue(dir.file("DBF/DBNAMES.DBF"), entries);
        makeIndexes(dir.file("DBF/INDEXES.DBF"), tags);
    }
    // createNull decides what a wrong layout leads to: with true the run converts the table, with
    // false it stops with ECheckStrError.
    static Entry archive(bool createNull = true) {
        Entry e("ARCHIV", "A", "%A%", kNewArchive);
        e.createnull = createNull;
        return e;
    }
    // Takes a snapshot of one folder, not of its subfolders, as file name to bytes. Comparing two
    // snapshots catches a changed file as well as a missing or left-over one. A folder inside
    // appears by name with empty bytes.
    std::map<std::string, std::string> files(const std::string& folder) {
        std::map<std::string, std::string> bytes;
        for (const auto& f : std::filesystem::directory_iterator(dir.file(folder)))
            bytes[f.path().filename().string()] = readFileBytes(f.path().string());
        return bytes;
    }
    // The records of a table as "field=value" texts of the fields asked for, values without trailing blanks.
    QStringList records(const QString& table, const QStringList& fields, const QString& tag = {}) {
        // A table that does not open, a tag that is not there and an unknown field come back as
        // marker texts. The comparison in the test then fails with a readable reason, and an empty
        // list can only mean an opened table without records.
        TSouz t;
        t.SetNormalName(table);
        if (t.OpenWithRetry() != 1)
            return {"no table"};
        if (!tag.isEmpty()) {
            // Order 0 stands for "no such tag" and would otherwise be set as the active order,
            // hiding the missing index.
            if (t.tagOrder(tag) == 0)
                return {"no tag " + tag};
            t.setActiveOrder(t.tagOrder(tag));
        }
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            QStringList row;
            for (const QString& f : fields)
                row << f + u'=' +
                           (t.findField(f) ? t.findField(f)->text().trimmed() : QStringLiteral("<none>"));
            rows << row.join(u' ');
        }
        return rows;
    }

    // QApplication keeps references to argc and argv, so they are static and live as long as the
    // application does.
    static inline int argc = 1;
    static inline char name[] = "test";
    static inline char* argv[] = {name, nullptr};
    static inline std::optional<QApplication> app;
    TempDir dir;
    QStringList saved;
    QObject nsiOwner;  // outlives the reference tables closed when the test ends
};

}  // namespace

// Gives four catalogue entries four different fates in one run: ARCHIV is converted, GOODS is
// passed over, NEWTAB is created empty and CODES lies outside the chosen set.
TEST_F(CheckStructureTest, OldLayout_IsConvertedFieldByFieldAndEveryTagRebuilt) {
    makeOldArchive();
    makeTable(dir.file("ARCH/GOODS.DBF"), {{"NAME", 'C', 5}}, {{"kept"}});
    Entry skipped("GOODS", "A", "%A%", line("NAME", 'C', 40));
    // GOODS differs from its catalogue layout (5 characters against 40) and may be recreated, so
    // the "S" is what keeps it from being converted.
    skipped.prog = "S";
    skipped.createnull = true;
    Entry missing("NEWTAB", "A", "%A%", line("CODE", 'C', 3));
    missing.createnull = true;
    // A program table is outside a run over the archive tables.
    makeTable(dir.file("DBF/CODES.DBF"), {{"CODE", 'C', 2}}, {{"1"}});
    Entry program("CODES", "N", "%D%", line("CODE", 'C', 3));
    program.createnull = true;
    makeCatalogues({archive(), skipped, missing, program},
                   {kArchiveTags[0], kArchiveTags[1], {"NEWTAB", "CODE", "CODE"}, {"CODES", "CODE", "CODE"}});
    // Both tables that must stay untouched are read before the run. Comparing bytes also notices a
    // rewrite that keeps the same records.
    const auto goods = readFileBytes(dir.file("ARCH/GOODS.DBF"));
    const auto codes = readFileBytes(dir.file("DBF/CODES.DBF"));

    EXPECT_TRUE(RunCheckStructure(cfDataA | cfCheck | cfReindex));

    const QString archiv = ArchiveFolderPath + "ARCHIV.DBF";
    // "123/050304/000345" splits at the slashes: 123 goes to FV7_1, 050304 is read as day, month
    // and year and becomes 20040305 in FV7_2, and 000345 goes to FV7_3 with its zeros. The memo
    // text has to survive the move into the new table. OLDONLY must be gone.
    EXPECT_EQ(
        records(archiv, {"FV7", "FV7_1", "FV7_2", "FV7_3", "FV2E", "NOTE", "SUM", "OLDONLY"}),
        QStringList({"FV7=123/050304/000345 FV7_1=123 FV7_2=20040305 FV7_3=000345 FV2E=Town NOTE=first memo "
                     "SUM=12.50 OLDONLY=<none>",
                     "FV7=bad FV7_1= FV7_2= FV7_3= FV2E= NOTE= SUM=3.00 OLDONLY=<none>"}));
    // The result is the reverse of the record order, so it can only come from a working BYSUM tag.
    EXPECT_EQ(records(archiv, {"SUM"}, "BYSUM"), QStringList({"SUM=3.00", "SUM=12.50"}));
    EXPECT_EQ(records(archiv, {"FV7"}, "FV7").size(), 2);
    EXPECT_EQ(records(archiv, {"FV2E"}, "OLDTAG"), QStringList({"no tag OLDTAG"}));
    // An empty list shows three things: the table was created, its CODE tag was built and it has
    // no records.
    EXPECT_EQ(records(ArchiveFolderPath + "NEWTAB.DBF", {"CODE"}, "CODE"), QStringList());
    EXPECT_EQ(readFileBytes(dir.file("ARCH/GOODS.DBF")), goods);
    EXPECT_EQ(readFileBytes(dir.file("DBF/CODES.DBF")), codes);
    // The index list does name a tag for CODES, so a missing CDX shows that indexing skipped the
    // table too, not just the conversion.
    EXPECT_FALSE(std::filesystem::exists(dir.file("DBF/CODES.CDX")));
    // Nothing of the work is left behind: no backups, no staged copy.
    for (const auto& [file, bytes] : files("ARCH"))
        EXPECT_TRUE(file.find("_bak") == std::string::npos && file.find("_new") == std::string::npos) << file;
}

TEST_F(CheckStructureTest, BackupAndUserCopies_AreConvertedAndIndexedAfterTheDataTable) {
    makeOldArchive();
    makeTable(dir.file("ARCH/BACKOSN.DBF"), kOldArchive, kOldRows);
    makeTable(dir.file("WORK/USEROSN.DBF"), kOldArchive, kOldRows);
    Entry e = archive();
    e.userfile = "USEROSN";
    e.backfile = "BACKOSN";
    // The copies have tags listed under their own names; each of the three tables is later read
    // through its own FV7 tag.
    makeCatalogues({e}, {{"ARCHIV", "FV7", "FV7"}, {"BACKOSN", "FV7", "FV7"}, {"USEROSN", "FV7", "FV7"}});

    EXPECT_TRUE(RunCheckStructure(cfDataA | cfBackups | cfUserCopies | cfCheck | cfReindex));

    // The data table and its backup lie in the archive folder, the user copy in WorkDir. In FV7
    // order "123/..." precedes "bad", whose FV7_1 stays blank.
    for (const QString& table :
         {ArchiveFolderPath + "ARCHIV.DBF", ArchiveFolderPath + "BACKOSN.DBF", WorkDir + "USEROSN.DBF"})
        EXPECT_EQ(records(table, {"FV7_1"}, "FV7"), QStringList({"FV7_1=123", "FV7_1="}))
            << table.toStdString();
}

TEST_F(CheckStructureTest, FailureWhileTheNewTableIsPutInPlace_LeavesTableMemoAndIndexAsTheyWere) {
    struct Case {
        const char* blocker;  // a folder that stands where the step needs a file
        int placeAnswer;  // to "Невозможно создать исправленную версию файла"
        bool passes;
    };
    const Case cases[] = {
        {"ARCH/ARCHIV_new.DBF", rtl::mrCancel, false},  // the new table cannot be written beside the old one
        {"ARCH/ARCHIV_bak.FPT", rtl::mrCancel, false},  // the old memo cannot go aside
        {"ARCH/ARCHIV_bak.FPT", rtl::mrRetry, true},    // ... until the user has cleared the way
    };
    // Each case starts from a new ARCH folder, because the previous one may leave a blocker or a
    // converted table there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocker);
        std::filesystem::remove_all(dir.file("ARCH"));
        // The inner folder keeps the blocker from being empty, so a simple delete or a rename onto
        // its name cannot clear it.
        std::filesystem::create_directories(dir.file(c.blocker) + "/inside");
        makeOldArchive();
        makeCatalogues({archive()});
        // Taken after the blocker was put up, so the blocker belongs to the expected state and any
        // half-made file would be a difference.
        const auto before = files("ARCH");
        StepQuestioner user;
        if (c.passes) {
            // The blocker is removed while the question is being answered, so the way is free when
            // the run tries the same step again.
            user.answer(rtl::mrRetry, [&] { std::filesystem::remove_all(dir.file(c.blocker)); });
        } else {
            user.answer(c.placeAnswer);
            // Cancelling the first question does not end the run at once: a second question
            // follows about the whole check, and cancelling that one makes the result false.
            user.answer(rtl::mrCancel);  // to "Возникли неустранимые ошибки"
        }
        EXPECT_EQ(RunCheckStructure(cfDataA | cfCheck), c.passes);
        ASSERT_FALSE(user.questions().empty());
        EXPECT_EQ(user.texts().front(),
                  "Невозможно создать исправленную версию файла " + ArchiveFolderPath + "ARCHIV.DBF");
        if (c.passes) {
            EXPECT_EQ(records(ArchiveFolderPath + "ARCHIV.DBF", {"FV7_1"}),
                      QStringList({"FV7_1=123", "FV7_1="}));
            continue;
        }
        EXPECT_EQ(user.texts().at(1), "Возникли неустранимые ошибки\rпри проверке и обновлении структуры.");
        // The snapshot holds the table, its memo and its index, so all three must be back under
        // their old names with their old bytes.
        EXPECT_EQ(files("ARCH"), before);
    }
}

TEST_F(CheckStructureTest, FailedStep_RetryIgnoreAndCancelOfTheRun) {
    // A missing table whose folder cannot be made: a file stands where it should be.
    Entry blocked("NEWTAB", "A", "%A%SUB\\", line("CODE", 'C', 3));
    blocked.createnull = true;
    Entry after("LATER", "A", "%A%", line("CODE", 'C', 3));
    after.createnull = true;
    // The catalogues lie in the DBF folder, which the loop below does not clear, so writing them
    // once serves all three cases.
    makeCatalogues({blocked, after}, {});
    struct Case {
        int runAnswer;
        bool result;
        bool laterMade;
    };
    // Ignore goes on to LATER but still reports false, cancel stops before LATER is made, and
    // retry reports true once the obstacle is gone.
    for (const Case& c : {Case{rtl::mrIgnore, false, true}, Case{rtl::mrCancel, false, false},
                          Case{rtl::mrRetry, true, true}}) {
        SCOPED_TRACE(c.runAnswer);
        std::filesystem::remove_all(dir.file("ARCH"));
        std::filesystem::create_directories(dir.file("ARCH"));
        // A file named SUB takes the name that the subfolder of NEWTAB needs, so the folder cannot
        // be created.
        writeFileBytes(dir.file("ARCH/SUB"), "a file");
        StepQuestioner user;
        // Two answers are needed for each run: this one for the failed placing of the table, the
        // next for the question about the run as a whole.
        user.answer(rtl::mrCancel);  // the new table cannot be placed
        if (c.runAnswer == rtl::mrRetry)
            user.answer(rtl::mrRetry, [&] { std::filesystem::remove(dir.file("ARCH/SUB")); });
        else
            user.answer(c.runAnswer);
        EXPECT_EQ(RunCheckStructure(cfDataA | cfCheck), c.result);
        EXPECT_EQ(user.texts().at(1), "Возникли неустранимые ошибки\rпри проверке и обновлении структуры.");
        EXPECT_EQ(std::filesystem::exists(dir.file("ARCH/LATER.DBF")), c.laterMade);
        EXPECT_EQ(std::filesystem::exists(dir.file("ARCH/SUB/NEWTAB.DBF")), c.runAnswer == rtl::mrRetry);
    }
}

TEST_F(CheckStructureTest, WrongStructureWithoutCreateNull_StopsTheRunAndReopensTheReferenceTables) {
    makeOldArchive();
    makeCatalogues({archive(false)});
    makeTable(dir.file("DBF/OKSMT.DBF"), {{"KOD", 'C', 3}}, {{"643"}, {"112"}});
    sx_Use(dir.file("DBF/OKSMT.DBF"), "", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag("", "KOD", "KOD", 0, false, "");
    sx_Close();
    CreateNsiBases(&nsiOwner);
    TSouz* countries = OpenNsiTable(0, false);
    ASSERT_TRUE(countries && countries->active());
    // Moving to the last of two records makes a lost position visible: a table reopened at its
    // start would give another record number.
    countries->last();
    const uint32_t record = countries->recNo();
    const auto before = files("ARCH");
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared as well.
    try {
        RunCheckStructure(cfDataA | cfCheck);
        ADD_FAILURE() << "no error";
    } catch (const ECheckStrError& e) {
        EXPECT_EQ(e.message(), "Файл " + ArchiveFolderPath + "ARCHIV.DBF имеет неверную структуру.");
    }
    // The reference tables have to be open on the same record even though the run ended with an
    // exception.
    EXPECT_TRUE(countries->active());
    EXPECT_EQ(countries->recNo(), record);
    EXPECT_EQ(files("ARCH"), before);
}

TEST_F(CheckStructureTest, TableHeldByAnotherProgram_IsNotRebuiltAndKeepsItsIndex) {
    makeOldArchive();
    makeCatalogues({archive()});
    const auto before = files("ARCH");
    // The second process opens the table shared, which is already enough to refuse the exclusive
    // access a rebuild needs.
    Holder holder([&] { sx_Use(dir.file("ARCH/ARCHIV.DBF"), "", xbase::kOpenShared, xbase::kDriverCdx); });
    try {
        RunCheckStructure(cfDataA | cfCheck);
        ADD_FAILURE() << "no error";
    } catch (const ECheckStrError& e) {
        EXPECT_EQ(e.message(),
                  "Файл " + ArchiveFolderPath +
                      "ARCHIV.DBF занят другим пользователем; структура не может быть изменена!");
    }
    // The holder is let go before the files are read back, so its hold cannot disturb the
    // comparison.
    EXPECT_EQ(holder.release(), 0);
    EXPECT_EQ(files("ARCH"), before);
}

TEST_F(CheckStructureTest, SettingsFile_RefreshedByDigestAndRegisteredOnce) {
    Entry ini("PRN_GTD1", "U", "PRINTER");
    ini.dbext = "INI";
    Entry known("PRN_AAA2", "U", "PRINTER");
    known.dbext = "INI";
    makeCatalogues({ini, known}, {});
    // The one existing record has the key of PRN_AAA2 but an old file name and DISTRIB false. The
    // run has to find it by INDEXDOC and DESCRIPT and correct it, not add a second one.
    makeTable(dir.file("WORK/PRINTER/PRINTINI.DBF"),
              {{"INDEXDOC", 'C', 3},
               {"DESCRIPT", 'C', 40},
               {"FILENAME", 'C', 12},
               {"DEFAULT", 'L', 1},
               {"DISTRIB", 'L', 1}},
              {{"AAA", "Таблица PRN_AAA2", "OLD.INI", "F", "F"}});
    sx_Use(dir.file("WORK/PRINTER/PRINTINI.DBF"), "", xbase::kOpenExclusive, xbase::kDriverCdx);
    // DESCRIPT holds Cyrillic text and is part of the key, so the translation mode is set before
    // the tag is built.
    sx_SetTranslate(true);
    sx_IndexTag("", "DOCDESCR", "INDEXDOC+DESCRIPT", 0, false, "");
    sx_Close();
    writeFileBytes(dir.file("SAMPLES/PRN_AAA2.INI"), "[Main]\r\n");
    const std::string target = dir.file("WORK/PRINTER/PRN_GTD1.INI");
    const QStringList fields = {"INDEXDOC", "DESCRIPT", "FILENAME", "DEFAULT", "DISTRIB"};
    // A record of the key is brought up to date, a new key is added once.
    const QStringList registered = {
        "INDEXDOC=AAA DESCRIPT=Таблица PRN_AAA2 FILENAME=PRN_AAA2.INI DEFAULT=F DISTRIB=T",
        "INDEXDOC=GTD DESCRIPT=Таблица PRN_GTD1 FILENAME=PRN_GTD1.INI DEFAULT=T DISTRIB=T"};
    struct Case {
        const char* sample;
        const char* userFileBefore;  // nullptr: none
        const char* userFileAfter;
    };
    // The three cases are no user file yet, a user file equal to the sample, and one that differs.
    // The user file ends up equal to the sample in each.
    const Case cases[] = {
        {"[Main]\r\nA=1\r\n", nullptr, "[Main]\r\nA=1\r\n"},
        {"[Main]\r\nA=1\r\n", "[Main]\r\nA=1\r\n", "[Main]\r\nA=1\r\n"},
        {"[Main]\r\nA=2\r\n", "[Main]\r\nA=1\r\n", "[Main]\r\nA=2\r\n"},
    };
    // PRINTINI.DBF is not written anew between the cases. The second and third runs find GTD
    // already registered and must still leave two records.
    for (const Case& c : cases) {
        writeFileBytes(dir.file("SAMPLES/PRN_GTD1.INI"), c.sample);
        if (c.userFileBefore)
            writeFileBytes(target, c.userFileBefore);
        else
            std::filesystem::remove(target);
        EXPECT_TRUE(RunCheckStructure(cfUserCopies | cfCheck));
        EXPECT_EQ(readFileBytes(target), c.userFileAfter);
        EXPECT_EQ(readFileBytes(dir.file("WORK/PRINTER/PRN_AAA2.INI")), "[Main]\r\n");
        // The corrected AAA record keeps its DEFAULT of F, while the newly added GTD record gets
        // T.
        EXPECT_EQ(records(PrinterDir + "PRINTINI.DBF", fields), registered);
    }
}

TEST_F(CheckStructureTest, CopyStep_CopiesTheDataTableOrTheUserCopyWithMemoAndDigest) {
    Entry data("ARCHIV", "A", "%A%");
    data.userfile = "USEROSN";
    Entry user("USERX", "U");
    user.useronly = true;
    makeCatalogues({data, user}, {});
    // Each file holds its own name as text, so the content of a target tells which source it was
    // copied from. The flags of both runs ask for no check or reindex.
    for (const char* f : {"ARCHIV.DBF", "ARCHIV.FPT", "USEROSN.DBF", "USERX.DBF", "USERX.FPT", "USERX.CRC"})
        writeFileBytes(dir.file(std::string("SOURCE/") + f), std::string("new ") + f);
    writeFileBytes(dir.file("ARCH/ARCHIV.DBF"), "old");
    // Without a source folder the copy run reports false and must not touch the existing target.
    EXPECT_FALSE(RunCheckStructure(cfCopy | cfUserCopies | cfDataA));  // no folder to copy from
    EXPECT_EQ(readFileBytes(dir.file("ARCH/ARCHIV.DBF")), "old");

    EXPECT_TRUE(RunCheckStructure(cfCopy | cfUserCopies | cfDataA, dir.folder() + "\\SOURCE"));
    EXPECT_EQ(readFileBytes(dir.file("ARCH/ARCHIV.DBF")), "new ARCHIV.DBF");
    EXPECT_EQ(readFileBytes(dir.file("ARCH/ARCHIV.FPT")), "new ARCHIV.FPT");
    // The data table's copy step ran, so its user copy is left alone; a user table gets its memo and digest.
    EXPECT_FALSE(std::filesystem::exists(dir.file("WORK/USEROSN.DBF")));
    for (const char* f : {"USERX.DBF", "USERX.FPT", "USERX.CRC"})
        EXPECT_EQ(readFileBytes(dir.file(std::string("WORK/") + f)), std::string("new ") + f);
}

TEST_F(CheckStructureTest, StartupFlags_ReadOnlyMediumLeavesTheProgramTablesOut) {
    CdMode = false;
    // The two values differ in one bit: 0x77 without 0x04 is 0x73.
    EXPECT_EQ(StartupCheckFlags(), 0x77u);
    CdMode = true;
    EXPECT_EQ(StartupCheckFlags(), 0x73u);
}
