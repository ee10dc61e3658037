/*
 * Drives the main window's start-up check against a temporary program and work folder, and looks
 * at what it asks, writes and calls. Version keys in VERSION.INI and TALVIR.INI tell the check
 * what changed; the hooks record the commands it issues, and scripted dialogs and questioners
 * answer for the user. The print setup menu, the unpacking of the print program and the restart
 * after a killed run are tested in the same folder. Settings, hooks and folder paths are
 * program-wide, so a test that changes one the fixture does not reset must put it back itself.
 */
#include "ui/shell/MainFormTalvir.h"

#include "ShellTestSupport.h"
#include "core/data/Catalogues.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/startup/SessionLock.h"
#include "core/startup/Startup.h"
#include "model/documents/ValKursRateStore.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/IniFile.h"
#include "support/CatalogueTables.h"
#include "support/DbfTables.h"
#include "support/RatesTable.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace {

// A changed program gives 0x77 whether or not the work folder changed too, while the work folder
// alone gives 0x61. With the cd flag either change gives 0x73, and cd alone gives 0 because
// nothing has changed.
TEST(StartupMaintenanceModeTest, ModesByWhatChanged) {
    const struct {
        bool program, work, reindex, cd;
        unsigned mode;
    } cases[] = {
        {true, false, false, false, 0x77}, {true, true, false, false, 0x77}, {false, true, false, false, 0x61},
        {false, false, true, false, 0x37}, {false, false, false, false, 0},  {true, false, false, true, 0x73},
        {false, true, false, true, 0x73},  {false, false, false, true, 0},
    };
    // A failure prints the four flags run together in the order of the call, truefalsefalsefalse
    // for the first row, which tells the rows apart.
    for (const auto& c : cases)
        EXPECT_EQ(StartupMaintenanceMode(c.program, c.work, c.reindex, c.cd), c.mode)
            << c.program << c.work << c.reindex << c.cd;
}

// Puts the window's own data check back in force and records the calls it makes to the layers
// above. The lambdas capture this, which is sound because the base destructor replaces the hooks
// before another test can call them.
class StartupCheck : public shelltest::ShellTest {
  protected:
    StartupCheck() {
        // The base constructor has already run and put in a check that just returns true; left
        // there, it would stand in for the one under test.
        ShellHooks().StartupDataCheck = nullptr;
        ShellHooks().Commands.insert(QStringLiteral("mnuRestructClick"), [this](QObject*) { calls << "restruct"; });
        ShellHooks().ShowSettingsWindow = [this](int page, const QString& control, bool single) {
            calls << QStringLiteral("settings %1 %2 %3").arg(page).arg(control).arg(single);
        };
    }
    // Writes 2.00, the version the program itself writes after a full check, to both places, so
    // that neither the program nor the work folder counts as changed.
    void sameVersions() {
        win::IniFile(ProgramDir + "VERSION.INI").writeString("Version", "VersionNumber", "2.00");
        win::IniFile(WorkDir + "TALVIR.INI").writeString("Main", "Version", "2.00");
    }
    // Hook calls in the order they came; the bool of the settings call is written as 0 or 1.
    QStringList calls;
};

// Equal versions still lead to the restructuring command, but to no dialog.
TEST_F(StartupCheck, SameVersionRunsNoMaintenanceButTheRefreshes) {
    sameVersions();
    TMainFormTalvir form;
    vcl::ScriptedDialogs dialogs;  // no maintenance window may open
    EXPECT_TRUE(form.CheckDataOnStart());
    EXPECT_EQ(calls, QStringList{QStringLiteral("restruct")});
    EXPECT_TRUE(dialogs.asked().empty());
    // Nothing in the fixture writes this key, so the 1 comes from the check itself.
    EXPECT_EQ(win::IniFile(ProgramDir + "VERSION.INI").readString("Version", "DoNotDeleteThisFile", {}), "1");
}

// The program key is older and the work folder has no key at all, so the check has both to bring
// up to date.
TEST_F(StartupCheck, ANewVersionChecksTheBasesMergesTheSuppliedRatesAndThenWritesBothVersionKeys) {
    win::IniFile(ProgramDir + "VERSION.INI").writeString("Version", "VersionNumber", "1.00");
    // An empty catalogue and index list are enough for the maintenance to reach its end; without
    // DBNAMES.DBF it stops with an error and writes no version key.
    cataloguetest::makeCatalogue(path("DBF/DBNAMES.DBF").toStdString(), {});
    cataloguetest::makeIndexes(path("DBF/INDEXES.DBF").toStdString(), {});
    // The user's rates book is in the list of user tables; the supplied rates are newer than the user's.
    writeFile("USERBOOK.LST", QByteArray("1;VALUTA.DBF;VALUTA.DBF;VALUTA;Rates;%C%\r\n"));
    QDir(path("")).mkpath("SHARED");
    QDir(path("")).mkpath("SAMPLES");
    // The fixture does not restore these two paths, so they are saved here and put back below.
    const QString savedShared = SharedFolderPath, savedSamples = SamplesDir;
    SharedFolderPath = ProgramDir + "SHARED\\";
    SamplesDir = ProgramDir + "SAMPLES\\";
    // The user's latest rate is of 10 January. The supplied table has one older row, of 5 January,
    // and one newer, of 20 January, so a latest date of the 20th can come only from the merge.
    ratestest::makeRatesTable(path("SHARED/").toStdString(), {{"840", 1, 70.0, "20200110"}});
    ratestest::makeRatesTable(path("SAMPLES/").toStdString(),
                              {{"840", 1, 69.0, "20200105"}, {"840", 1, 72.5, "20200120"}});
    // Rates cached by an earlier test would hide what the tables here hold; the cache is cleared
    // again at the end for the tests that follow.
    ValKurs().ClearCache();
    TValKursRateStore store;
    SetRateStore(&store);
    rtl::DateTime loadedFor = 0;
    // Stands in for the loader of the day's rates: it reports success and keeps the date, which
    // shows that the check asks for the newest date after the merge.
    SetRatesForDateLoader([&loadedFor](rtl::DateTime date) {
        loadedFor = date;
        return true;
    });

    TMainFormTalvir form;
    vcl::ScriptedDialogs dialogs;
    dialogs.press(QStringLiteral("Нет"));  // the rates are old: not edited now
    // Results are kept in locals and the program-wide state is restored before the first
    // assertion, since a failed ASSERT leaves the test at once and would leave pointers to its
    // dead locals behind.
    const bool done = form.CheckDataOnStart();
    const rtl::DateTime latest = ValKurs().GetLatestUsdDate();
    SetRateStore(nullptr);
    SetRatesForDateLoader({});
    SharedFolderPath = savedShared;
    SamplesDir = savedSamples;

    EXPECT_TRUE(done);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("Курсы валют за 20.01.2020")));
    EXPECT_EQ(latest, ratestest::day(2020, 1, 20));
    EXPECT_EQ(loadedFor, ratestest::day(2020, 1, 20));
    EXPECT_EQ(win::IniFile(ProgramDir + "VERSION.INI").readString("Version", "VersionNumber", {}), "2.00");
    EXPECT_EQ(win::IniFile(WorkDir + "TALVIR.INI").readString("Main", "Version", {}), "2.00");
    ValKurs().ClearCache();
}

// A set version is quoted back to the user, while "0" is reported as no version given. Both
// findings come in one dialog, and neither stops the start.
TEST_F(StartupCheck, AnOlderOutsideProgramIsReportedAndNamesTheControlToSet) {
    sameVersions();
    Settings()->SetGlobal->VerDizOv->Value = QStringLiteral("800 от 01.01.2003");
    Settings()->SetGlobal->VerVyvoz->Value = QStringLiteral("0");
    TMainFormTalvir form;
    vcl::ScriptedDialogs dialogs;
    dialogs.press(QStringLiteral("Настроить"));
    EXPECT_TRUE(form.CheckDataOnStart());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("800 от 01.01.2003")));
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("Не указана версия программы \"Вывоз\"")));
    // Only the last call is compared, as the restructuring command is recorded as well.
    EXPECT_EQ(calls.last(), QStringLiteral("settings 4 setVerDizOv 1"));
}

// Checks which sections become menu items, in what order, and with which tags.
TEST_F(StartupCheck, PrintSetupMenuFromTheDocumentTypesAndThePrintForms) {
    QDir(QString::fromStdString(dir_.path())).mkpath("QORPRINT");
    QDir(QString::fromStdString(dir_.path())).mkpath("SAMPLES");
    win::IniFile qor(ProgramDir + "QORPRINT\\qorprint.ini");
    qor.writeString("DocTypes", "5", "GTD");
    // The key is the document type and becomes the item's tag; one that is not a number gives -1.
    qor.writeString("DocTypes", "x", "OTHER");
    qor.writeString("DocTypes", "7", "BLANK");
    qor.writeString("GTD", "Caption", "ГТД");
    qor.writeString("OTHER", "Caption", "Other");
    // A section without a Caption gets no item, so type 7 is missing from the five entries.
    qor.writeString("BLANK", "Name", "nothing");
    win::IniFile prn(ProgramDir + "SAMPLES\\PRNDOCS.INI");
    // Without a DESCRIPTION the form has no item but keeps its place in PrintDocTypes. CMR
    // therefore stands second there and has tag 2, though it is the only form shown.
    prn.writeString("NODESC", "FILE", "a");
    prn.writeString("CMR", "DESCRIPTION", "Накладная CMR");
    TMainFormTalvir form;
    form.BuildPrintSetupMenu();
    QMenu* menu = form.Item("mnuPrintSetup")->menu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : QStringLiteral("%1:%2").arg(a->text()).arg(vcl::tag(a)));
    EXPECT_EQ(items.size(), 5);
    EXPECT_EQ(items[1], QStringLiteral("Other:-1"));
    EXPECT_EQ(items[2], QStringLiteral("Накладная CMR:2"));
    EXPECT_EQ(items[3], QStringLiteral("-"));
    EXPECT_EQ(items[4], QStringLiteral("Остальные документы:0"));
    EXPECT_EQ(form.PrintDocTypes, (QStringList{"NODESC", "CMR"}));
}

// With neither ini file present no submenu is made, and the item goes on calling its click
// handler.
TEST_F(StartupCheck, WithoutPrintFormsThePrintSetupItemKeepsItsOwnAction) {
    TMainFormTalvir form;
    form.BuildPrintSetupMenu();
    EXPECT_EQ(form.Item("mnuPrintSetup")->menu(), nullptr);
    EXPECT_EQ(form.Item("mnuPrintSetup")->property("Handler").toString(), QStringLiteral("mnuPrintSetupClick"));
}

// The old print program must survive an unpack that fails part way.
TEST_F(StartupCheck, AFailedPrintProgramUnpackPutsThePreviousOneBack) {
    const QDir root(QString::fromStdString(dir_.path()));
    root.mkpath("SAMPLES/QORPR_SMP");
    root.mkpath("QORPRINT");
    writeFile("QORPRINT/old.txt", "old");
    writeFile("SAMPLES/QORPR_SMP/VCL50.BPL", "bpl");
    // Plain text under a zip name makes the unpacking fail. Eight bad archives still bring up a
    // single message.
    for (const char* zip : {"QOR120B.ZIP", "QORDOC.ZIP", "GTDMODEL.ZIP", "PATH2.ZIP", "PATH3.ZIP", "PROFILES.ZIP",
                            "SCRIPTS.ZIP", "QORPRINT.ZIP"})
        writeFile(QStringLiteral("SAMPLES/QORPR_SMP/") + zip, "not a zip");
    TMainFormTalvir form;
    vcl::ScriptedDialogs dialogs;
    dialogs.press(QStringLiteral("OK"));
    form.InstallPrintProgram();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains(QStringLiteral("Неудача распаковки архива")));
    EXPECT_TRUE(QFile::exists(path("QORPRINT/old.txt")));
    // The new library must not be left among the restored files.
    EXPECT_FALSE(QFile::exists(path("QORPRINT/bin/COMMON/VCL50.BPL")));
}

// Each archive holds one entry named after itself, so the place where from_QORDOC.ZIP turns up
// shows where QORDOC.ZIP was unpacked.
TEST_F(StartupCheck, ThePrintProgramIsUnpackedIntoItsFolders) {
    const QDir root(QString::fromStdString(dir_.path()));
    root.mkpath("SAMPLES/QORPR_SMP");
    writeFile("SAMPLES/QORPR_SMP/VCL50.BPL", "bpl");
    for (const char* name : {"QOR120B.ZIP", "QORDOC.ZIP", "GTDMODEL.ZIP", "PATH2.ZIP", "PATH3.ZIP", "PROFILES.ZIP",
                             "SCRIPTS.ZIP", "QORPRINT.ZIP"}) {
        int error = 0;
        zip_t* z = zip_open(dir_.file(std::string("SAMPLES/QORPR_SMP/") + name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        const std::string entry = std::string("from_") + name;
        // The last argument 0 tells libzip not to free the literal. The data is read only when
        // zip_close writes the archive, so its result has to be checked too.
        zip_file_add(z, entry.c_str(), zip_source_buffer(z, "x", 1, 0), ZIP_FL_ENC_RAW);
        ASSERT_EQ(zip_close(z), 0);
    }
    TMainFormTalvir form;
    form.InstallPrintProgram();
    EXPECT_TRUE(QFile::exists(path("QORPRINT/bin/COMMON/VCL50.BPL")));
    EXPECT_TRUE(QFile::exists(path("QORPRINT/qordoc/from_QORDOC.ZIP")));
    EXPECT_TRUE(QFile::exists(path("QORPRINT/bin/COMMON/from_PATH3.ZIP")));
    EXPECT_TRUE(QFile::exists(path("QORPRINT/from_QORPRINT.ZIP")));
}

}  // namespace

namespace {

// The error's code decides: after 0 the user is told and the start goes on, after 1 the user is
// told and the start ends.
TEST_F(StartupCheck, AMaintenanceErrorEndsTheStartOnlyWhenItsCodeSaysSo) {
    sameVersions();
    for (const int code : {0, 1}) {
        // Takes the place of the fixture's recorder under the same name, and in the second pass of
        // the handler with code 0.
        ShellHooks().Commands.insert(QStringLiteral("mnuRestructClick"), [code](QObject*) {
            throw ECheckStrError(QStringLiteral("Файл USEROSN.DBF имеет неверную структуру."), code);
        });
        TMainFormTalvir form;
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        EXPECT_EQ(form.CheckDataOnStart(), code == 0) << code;
        ASSERT_EQ(answers.questions().size(), 1u) << code;
        EXPECT_TRUE(answers.questions()[0].text.contains(QStringLiteral("Файл USEROSN.DBF имеет неверную структуру.")));
    }
}

TEST_F(StartupCheck, AMaintenanceCutShortByItsErrorWritesNoVersionKey) {
    // A new program version over a work folder without its table catalogue: the check stops with its
    // error, the program goes on, and the check runs again at the next start.
    win::IniFile(WorkDir + "TALVIR.INI").writeString("Main", "Version", "2.00");
    TMainFormTalvir form;
    // Both recorders are needed: the error must arrive as a question, and no dialog window may
    // open beside it.
    vcl::ScriptedDialogs dialogs;
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    const bool goesOn = form.CheckDataOnStart();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_TRUE(answers.questions()[0].text.startsWith(QStringLiteral("Система не выполнила проверку баз данных.")));
    // The catalogue is not there: it cannot be opened at all, which is what the user is told.
    EXPECT_TRUE(answers.questions()[0].text.contains(QStringLiteral("Ошибка открытия Файла ") + DbfDir +
                                                     QStringLiteral("DBNAMES.DBF")))
        << answers.questions()[0].text.toStdString();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(goesOn);
    EXPECT_TRUE(win::IniFile(ProgramDir + "VERSION.INI").readString("Version", "VersionNumber", {}).isEmpty());
}

}  // namespace

namespace {

TEST_F(StartupCheck, APrintFormsSetUpWithoutThePrintLibraryIsAnError) {
    QDir(QString::fromStdString(dir_.path())).mkpath("SAMPLES");
    win::IniFile(ProgramDir + "SAMPLES\\PRNDOCS.INI").writeString("CMR", "DESCRIPTION", "Накладная CMR");
    TMainFormTalvir form;
    form.BuildPrintSetupMenu();
    // There is no qorprint.ini here, so the print forms begin the menu and the first item is CMR.
    QAction* item = form.Item("mnuPrintSetup")->menu()->actions().first();
    vcl::ScriptedDialogs dialogs;
    dialogs.press(QStringLiteral("OK"));
    item->trigger();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("Ошибка загрузки ДЛЛ настройки печати"));
    // The query is set even though the library failed to load. CMR is the first form in
    // PRNDOCS.INI, hence record 1.
    EXPECT_EQ(PrintDocSetupQuery(), QStringLiteral("DATAPATH=") + WorkDir + QStringLiteral(";QUERY='RECNO()==1';"));
}

}  // namespace

namespace {

// A run of the program in the work folder that took the folder's lock and was killed (kill -9): a
// process of its own, so that its lock goes with it as a killed program's does, and its file stays.
void crashedRun(const QString& lockFile) {
    // The child sends one byte once it has tried to take the lock. The parent's read waits for it,
    // so the kill cannot come before the lock is held.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        char taken = 'L';
        try {
            TakeSessionLock(lockFile);
        } catch (...) {
            // An exception must not leave the forked copy, which would otherwise carry on with the
            // test run as a second process.
            taken = 'E';
        }
        (void)!::write(ready[1], &taken, 1);
        // The child must still hold the lock when it is killed, so it never leaves by itself.
        for (;;)
            ::pause();
    }
    char taken = 0;
    (void)!::read(ready[0], &taken, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Checked only after the child is killed and reaped, so a failure leaves no process behind.
    ASSERT_EQ(taken, 'L');
    ASSERT_TRUE(QFile::exists(lockFile));
}

// Reads the reindex request from VERSION.INI regardless of case and outer spaces: "False" and a
// missing key are off, " true" is on.
bool indexOnlyOn() {
    const QString v =
        win::IniFile(ProgramDir + "VERSION.INI").readString("Main", "IndexOnly", {}).trimmed().toUpper();
    return v == "1" || v == "TRUE" || v == "YES";
}

// Follows the request through its life: off at first, turned on when the lock file of the killed
// run is found, and off again after the reindexing.
TEST_F(StartupCheck, AfterACrashTheNextStartReindexesToItsEndAndTurnsTheRequestOff) {
    sameVersions();
    // Starting from an explicit False proves that the later True was written by CreateSessionLock.
    win::IniFile(ProgramDir + "VERSION.INI").writeString("Main", "IndexOnly", "False");
    // An archive table with a user copy and a backup in the catalogue; this work folder has never held
    // either copy.
    QDir(path("")).mkpath("ARCHIV");
    Settings()->SetGlobal->ArchDir->Value = ProgramDir + "ARCHIV\\";
    cataloguetest::Entry goods("GOODS", "A", {}, cataloguetest::line("NAME", 'C', 10));
    // Neither USERGDS nor BACKGDS is created; the reindexing must pass over them without an error.
    goods.userfile = "USERGDS";
    goods.backfile = "BACKGDS";
    cataloguetest::makeCatalogue(path("DBF/DBNAMES.DBF").toStdString(), {goods});
    cataloguetest::makeIndexes(path("DBF/INDEXES.DBF").toStdString(), {{"GOODS", "NAME", "NAME"}});
    testsupport::makeDbfTable(path("ARCHIV/GOODS.DBF").toStdString(), {{"NAME", 'C', 10}}, {{"ЧАЙ"}});

    crashedRun(SessionLockFileName());
    vcl::ScriptedDialogs dialogs;
    dialogs.press(QStringLiteral("OK"));
    // The leftover file does not bar the start: the user is told, and the lock is taken all the
    // same.
    ASSERT_TRUE(CreateSessionLock());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(QStringLiteral("Сеанс некорректно завершен")));
    EXPECT_TRUE(indexOnlyOn());

    TMainFormTalvir form;
    rtl::ScriptedQuestioner told;  // nothing may be told
    EXPECT_TRUE(form.CheckDataOnStart());
    // Prints the text of any unexpected message, which says more than a wrong count would.
    for (const auto& q : told.questions())
        ADD_FAILURE() << q.text.toStdString();
    EXPECT_FALSE(indexOnlyOn());
    // The check went on to its later steps, and the table has its index again.
    EXPECT_EQ(calls, QStringList{QStringLiteral("restruct")});
    EXPECT_TRUE(QFile::exists(path("ARCHIV/GOODS.CDX")));
    // Given back while the temporary folder still exists, as the fixture does not do it.
    ReleaseSessionLock();
}

}  // namespace
