// talv_zrn run in the test's own process as main runs it: its wiring installed, its start-up on a work
// folder, its main window driven by the test as a user drives it (pressing and typing), and its end
// through the window's own exit. Only test programs that link the program's code (apps_talv_zrn) include
// this. The dialogs of the run are answered by the test's scripted user (FormScript or ScriptedDialogs).
#pragma once

#include "apps/talv_zrn/Program.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Restructure.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/DocumentFactory.h"
#include "model/tree/Value.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "support/CatalogueTables.h"
#include "support/DbfTables.h"
#include "support/ExternalDocumentsTable.h"
#include "support/NewCargoDeclaration.h"
#include "support/RatesTable.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// The program's main window, once it is on screen; nullptr before and after.
inline TMainFormTalvir* ProgramMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TMainFormTalvir*>(w); main && main->isVisible())
            return main;
    return nullptr;
}

// Runs the program on the folders: the program folder is the one it lies in (as if started from there),
// the work folder comes as "/D:" first on its command line, then moreArguments. whenShown runs inside the
// program's own loop once the main window is shown and its first showing is through, with no dialog open; it
// works the window and should end the run by the window's exit, for the run lasts until the main window
// closes. A run that does not end within a minute fails the test and is ended as the system's
// terminating signal ends it. Answers the program's exit code.
inline int RunRealProgram(const QString& programFolder, const QString& workFolder,
                          const std::function<void(TMainFormTalvir&)>& whenShown,
                          const QStringList& moreArguments = {}) {
    SetExeName(QDir(programFolder).filePath(QStringLiteral("talv_zrn")));
    InstallProgram();
    bool driven = false;
    // The level of the run's own loop. A dialog's nested loop that the dialog's close has asked to end
    // still dispatches the timers due in its last pass: the window is not through with what it was doing
    // (the program goes on after that dialog), though no dialog is open.
    const int runLevel = QThread::currentThread()->loopLevel() + 1;
    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (clock.elapsed() > 60000) {
            watch.stop();
            ADD_FAILURE() << (driven ? "the program did not end" : "the main window never came up");
            AskBeforeExit = false;
            QCoreApplication::exit(-1);
            return;
        }
        if (driven || QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() != runLevel)
            return;
        TMainFormTalvir* main = ProgramMainWindow();
        if (!main || !main->Shown || main->FirstActivation)
            return;
        driven = true;
        whenShown(*main);
    });
    watch.start();
    QStringList arguments{QStringLiteral("/D:") + workFolder};
    arguments << moreArguments;
    const int code = RunProgram(arguments);
    EXPECT_TRUE(driven) << "the main window never came up";
    return code;
}

// The cargo declaration window of a new declaration of fill mode 1 (NewCargoDeclaration.h).
inline TDocShowForm* OpenCargoDeclaration(TMainFormTalvir& main) {
    EXPECT_EQ(OpenNewCargoDeclaration(main), 1);
    const QList<TDocShowForm*> windows = DocumentWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

// The least a start needs that asks nothing, and a cargo declaration window needs to open:
// - a program folder of this version (VERSION.INI) with an empty external documents list
//   (DBF\EXTDOCS.DBF), the declaration's field list (DBF\VAR.DBF, no fields described), an empty
//   classifier (DBF\NEW.DBF) and the table catalogue (DBF\DBNAMES.DBF) that describes every work table
//   the start-up's restructuring checks;
// - those tables, each of one key field (FKOD_ARC), the archive's in the archive folder (the program
//   folder's ARCHIV\), the others, and the declaration's working tables, in the common folder;
// - the currency book (USERVAL.DBF: 840, 978, 000) and the rates of today (VALUTA.DBF);
// - a work folder used before: TALVIR.INI of this version, its common folder settled (the work folder
//   itself) and the autosave off, since the working tables hold none of the declaration's fields.
// The user's config folder (the per-user registry) is a folder of its own for as long as this lives.
class ProgramFolders {
  public:
    ProgramFolders() : savedConfig_(qgetenv("XDG_CONFIG_HOME")) {
        QDir root(root_.path());
        root.mkpath(QStringLiteral("prog/DBF"));
        root.mkpath(QStringLiteral("prog/ARCHIV"));
        root.mkpath(QStringLiteral("work"));
        root.mkpath(QStringLiteral("config"));
        qputenv("XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toUtf8());
        win::IniFile version(program(QStringLiteral("VERSION.INI")));
        version.writeString(QStringLiteral("Version"), QStringLiteral("VersionNumber"), QStringLiteral("2.00"));
        version.writeString(QStringLiteral("Main"), QStringLiteral("IndexOnly"), QStringLiteral("False"));
        makeEmptyExternalDocuments(program(QStringLiteral("DBF/EXTDOCS.DBF")).toStdString());
        makeWorkTables();
        win::IniFile settings(work(QStringLiteral("TALVIR.INI")));
        settings.writeString(QStringLiteral("Main"), QStringLiteral("Version"), QStringLiteral("2.00"));
        settings.writeString(QStringLiteral("GtdGlobals"), QStringLiteral("SharedDir"),
                             StoredFolder(work()));
        settings.writeString(QStringLiteral("GtdGlobals"), QStringLiteral("AutoSave"), QStringLiteral("0"));
    }
    ~ProgramFolders() { qputenv("XDG_CONFIG_HOME", savedConfig_); }
    ProgramFolders(const ProgramFolders&) = delete;
    ProgramFolders& operator=(const ProgramFolders&) = delete;

    QString program(const QString& name = QString()) const { return root_.filePath(QStringLiteral("prog/") + name); }
    QString work(const QString& name = QString()) const { return root_.filePath(QStringLiteral("work/") + name); }
    // The work folder's single-instance lock, held while the program runs there.
    QString lockFile() const { return work(QStringLiteral("TALVIR.BLK")); }

    int run(const std::function<void(TMainFormTalvir&)>& whenShown, const QStringList& moreArguments = {}) const {
        return RunRealProgram(program(), work(), whenShown, moreArguments);
    }

  private:
    // A field as the catalogue's structure lines describe it: name, type, width, decimals in their columns.
    static std::string catalogueLine(const DbfField& f) {
        char line[32];
        std::snprintf(line, sizeof line, "%-10s %c %3d %2d", f.name.c_str(), f.type, f.width, f.decimals);
        return line;
    }

    void makeWorkTables() const {
        const std::vector<DbfField> key{{"FKOD_ARC", 'C', 6}};
        // The declaration's back side rows and box 47 rows are read as soon as its window opens.
        const std::vector<DbfField> backRows{
            {"FKOD_ARC", 'C', 6},   {"NUM_KTS", 'C', 6},    {"FMESTO", 'N', 4},  {"FNZ", 'C', 1},
            {"FSTATUS", 'C', 16},
            {"PR_GR", 'C', 2},      {"D_GR", 'C', 1},       {"N_TOV", 'N', 3},   {"FDATEOP", 'D', 8},
            {"FTIMEOP", 'C', 8},    {"FIELD_NAME", 'C', 10}, {"SKIP_PRT", 'L', 1}, {"ADDON_NO", 'N', 3},
            {"ADDON_TIT", 'C', 80}, {"FIELD_LAST", 'L', 1}, {"FIELD_DATA", 'M', 10}};
        const QStringList withBackRows{QStringLiteral("USERBACK"), QStringLiteral("USERG47")};
        std::vector<cataloguetest::Entry> catalogue;
        for (const QString& name : RestructWorkTables()) {
            const bool archive = name.startsWith(QLatin1String("ARCH"));
            const std::vector<DbfField>& fields = withBackRows.contains(name) ? backRows : key;
            const QString path = (archive ? program(QStringLiteral("ARCHIV/")) : work()) + name + QStringLiteral(".DBF");
            makeDbfTable(path.toStdString(), fields);
            std::string structure;
            for (const DbfField& f : fields)
                structure += catalogueLine(f) + "\r\n";
            catalogue.emplace_back(name.toStdString(), archive ? "A" : "C", std::string(), structure);
        }
        cataloguetest::makeCatalogue(program(QStringLiteral("DBF/DBNAMES.DBF")).toStdString(), catalogue);
        indexBackRows(work(QStringLiteral("USERBACK.DBF")));
        // The payment links of the declaration: its working table and its archive table.
        makeDbfTable(work(QStringLiteral("USERGPL.DBF")).toStdString(), key);
        makeDbfTable(program(QStringLiteral("ARCHIV/ARCH_GPL.DBF")).toStdString(), key);
        // The window's currencies, rated today, so that no document starts on old rates.
        makeTaggedTable(work(QStringLiteral("USERVAL.DBF")),
                        {{"KOD", 'C', 3}, {"KRNAIM", 'C', 20}, {"BUK", 'C', 3}, {"IN_LIST", 'L', 1},
                         {"KOM_RAT", 'N', 16, 9}, {"KOEF", 'N', 6}, {"PRINT", 'L', 1}, {"KURS_PREV", 'N', 16, 9}},
                        {{"840", "ДОЛЛАР США", "USD", "T", "70", "1", "T", "70"},
                         {"978", "ЕВРО", "EUR", "T", "100", "1", "T", "100"},
                         {"000", "РУБЛЬ", "RUB", "T", "1", "1", "T", "1"}},
                        {"KOD", "KRNAIM", "BUK"});
        const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
        ratestest::makeRatesTable(work().toStdString(),
                                  {{"840", 1, 70.0, today.c_str()}, {"978", 1, 100.0, today.c_str()}});
        makeTaggedTable(program(QStringLiteral("DBF/NEW.DBF")), {{"KOD", 'C', 10}, {"NAME", 'C', 60}}, {}, {"KOD"});
        // One box a user can type into in the first fill mode: box 48.
        makeTaggedTable(program(QStringLiteral("DBF/VAR.DBF")),
                        {{"FIELD", 'C', 10}, {"VISNUM", 'C', 6}, {"VISNAME", 'C', 60}, {"TYPE", 'C', 1},
                         {"WIDTH", 'N', 3}, {"DEC", 'N', 2}, {"LOG_1", 'N', 2}, {"MOD_1", 'N', 4}},
                        {{"FV48", "48", "Отсрочка платежей", "C", "30", "0", "2", "1"}}, {"FIELD"});
    }

    static void indexBackRows(const QString& path) {
        const int area = sx_WorkArea({});
        sx_Use(path.toStdString(), "BACKROWS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "GRAFA", "STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
        sx_IndexTag({}, "N_TOV", "STRZERO(N_TOV,3)", 0, false, {});
        sx_Close();
        sx_Select(area);
    }

    static void makeTaggedTable(const QString& path, const std::vector<DbfField>& fields,
                                const std::vector<std::vector<std::string>>& rows,
                                std::initializer_list<const char*> tags) {
        makeDbfTable(path.toStdString(), fields, rows);
        const int area = sx_WorkArea({});
        sx_Use(path.toStdString(), "TAGGED", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const char* tag : tags)
            sx_IndexTag({}, tag, tag, 0, false, {});
        sx_Close();
        sx_Select(area);
    }

    QTemporaryDir root_;
    QByteArray savedConfig_;
};

}  // namespace testsupport
