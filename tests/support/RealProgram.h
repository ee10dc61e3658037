// talv_zrn run in the test's own process as main runs it: its wiring installed, its start-up on a work
// folder, its main window driven by the test as a user drives it (pressing and typing), and its end
// through the window's own exit. Only test programs that link the program's code (apps_talv_zrn) include
// this. The dialogs of the run are answered by the test's scripted user (FormScript or ScriptedDialogs).
#pragma once

#include "apps/talv_zrn/Program.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Restructure.h"
#include "platform/win/IniFile.h"
#include "support/CatalogueTables.h"
#include "support/DbfTables.h"
#include "support/ExternalDocumentsTable.h"
#include "ui/shell/MainFormTalvir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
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
// program's loop once the main window is shown and its first showing is through, with no dialog open; it
// works the window and should end the run by the window's exit, for the run lasts until the main window
// closes. A run that does not end within a minute fails the test and is ended as the system's
// terminating signal ends it. Answers the program's exit code.
inline int RunRealProgram(const QString& programFolder, const QString& workFolder,
                          const std::function<void(TMainFormTalvir&)>& whenShown,
                          const QStringList& moreArguments = {}) {
    SetExeName(QDir(programFolder).filePath(QStringLiteral("talv_zrn")));
    InstallProgram();
    bool driven = false;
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
        if (driven || QApplication::activeModalWidget())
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

// The least a start needs that asks nothing, and a cargo declaration window needs to open:
// - a program folder of this version (VERSION.INI) with an empty external documents list
//   (DBF\EXTDOCS.DBF), the declaration's field list (DBF\VAR.DBF, no fields described) and the table
//   catalogue (DBF\DBNAMES.DBF) that describes every work table the start-up's restructuring checks;
// - those tables, each of one key field (FKOD_ARC), the archive's in the archive folder (the program
//   folder's ARCHIV\), the others, and the declaration's working tables, in the common folder;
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
    void makeWorkTables() const {
        const std::vector<DbfField> key{{"FKOD_ARC", 'C', 6}};
        std::vector<cataloguetest::Entry> catalogue;
        const auto make = [&](const QString& folder, const QString& name) {
            makeDbfTable((folder + name + QStringLiteral(".DBF")).toStdString(), key);
        };
        for (const QString& name : RestructWorkTables()) {
            const bool archive = name.startsWith(QLatin1String("ARCH"));
            make(archive ? program(QStringLiteral("ARCHIV/")) : work(), name);
            catalogue.emplace_back(name.toStdString(), archive ? "A" : "C", std::string(), "FKOD_ARC   C   6  0");
        }
        cataloguetest::makeCatalogue(program(QStringLiteral("DBF/DBNAMES.DBF")).toStdString(), catalogue);
        for (const char* name : {"USERGPL"})
            make(work(), QString::fromLatin1(name));
        const std::string fields = program(QStringLiteral("DBF/VAR.DBF")).toStdString();
        makeDbfTable(fields, {{"FIELD", 'C', 10}, {"VISNUM", 'C', 6}, {"MOD_1", 'N', 4}});
        const int area = sx_WorkArea({});
        sx_Use(fields, "VARTABLE", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "FIELD", "FIELD", 0, false, {});
        sx_Close();
        sx_Select(area);
    }

    QTemporaryDir root_;
    QByteArray savedConfig_;
};

}  // namespace testsupport
