// Each deliverable in the installed program folder, reached as a user and the launcher reach it: a program
// started as a process of its own with its README command line, its main window found by title and asked
// to close; a package loaded by its deliverable's name, after the loader package as qOrRun loads it, and
// one of its classes found in the registry by the name a script uses.
#include "platform/rtl/Questions.h"
#include "platform/vcl/WindowChannel.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/CopyData.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "support/MadeDemoFolder.h"
#include "support/OwnConfigFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

bool built(const char* name) {
    return QString::fromLatin1(TALV_DELIVERABLES_BUILT).split(u',').contains(QLatin1String(name));
}

// The installed program folder with the demo's work folder laid over it, made once for a ctest run.
const char kMadeInstalled[] = "TALV_INSTALLED_DEMO_FOLDER";

// The program folder, installed once for the whole program: the framework's programs and packages and
// talv_zrn with its folders; a copy of the run's when ctest made it.
const QString& installed() {
    static QTemporaryDir dir;
    static const bool done = [] {
        if (const QString made = testsupport::madeForTheRun(kMadeInstalled); !made.isEmpty())
            return testsupport::copyMadeFolder(made.toStdString(), dir.path().toStdString()).empty();
        for (const char* component : {"framework", "talv_zrn"}) {
            QProcess install;
            install.start(QStringLiteral(TALV_CMAKE),
                          {"--install", TALV_BINARY_DIR, "--prefix", dir.path(), "--component", component});
            if (!install.waitForFinished(120000) || install.exitCode() != 0)
                return false;
        }
        return true;
    }();
    static const QString path = done ? dir.path() : QString();
    return path;
}

// The program folder made the demo's work folder as make run makes it, once (the run's copy has it
// already); the error output when that failed, empty when it is made.
const std::string& demoMadeInInstalled() {
    static const std::string error =
        testsupport::madeForTheRun(kMadeInstalled).isEmpty() ? testsupport::runMakeDemo(installed()) : std::string();
    return error;
}

struct PackageRow {
    const char* name;
    const char* className;  // "" when the package registers no class of its own
    const char* builtBy;    // the issue that builds a deliverable not built yet
    bool manager = false;   // the class is a document-base manager, registered by the name "DBManClass" gives
};

class TQorDBManager;
using ManagerFactory = std::function<std::unique_ptr<TQorDBManager>(const QString&)>;

// The loader's registry of document-base managers, looked up as the center looks a profile's class up.
bool managerRegistered(QLibrary& loader, const QString& name) {
    using Find = const ManagerFactory* (*)(const QString&);
    const auto find = reinterpret_cast<Find>(loader.resolve("_Z18FindDBManagerClassRK7QString"));
    return find && find(name) != nullptr;
}

const PackageRow kPackages[] = {
    {"qorvar12", "TQorClassStub", ""},
    {"qOrType100a", "", ""},
    {"qOrCommon100a", "", ""},
    {"qorgin12", "", ""},
    {"qOrDocTls", "", ""},
    {"qOrApp100a", "TqOrSkinImage", ""},
    {"qOrStdFunc", "TQorStdFuncStub", ""},
    {"qoreditorstb", "TQorEditorStub", ""},
    {"qordes12", "TDesignForm", ""},
    {"qordet12", "TQorDesignTool", ""},
    {"qorhist12", "THistHandler", ""},
    {"qordesstb12", "TLumidexStub", ""},
    {"Nestgrid", "TEmbedColHandler", ""},
    {"qOrView", "TQorViewerApp", ""},
    {"qorfolder", "", ""},
    {"qorstorage", "", ""},
    {"qorcustomfolder", "", ""},
    {"qorfolderstb", "TQorFolderStub", ""},
    {"qortemplateeditor", "", ""},
    {"qordbmanager", "", ""},
    {"QorDBManApolloDirect", "TQorApolloDBManDirect", "", true},
    {"qOrTableSstb", "TQorTableSStub", ""},
    {"Tabulon", "", ""},
    {"Refpicker", "TSTDVisualNSI", ""},
};

class Package : public ::testing::TestWithParam<PackageRow> {};

TEST_P(Package, LoadsByItsNameAndRegistersItsClass) {
    const PackageRow& row = GetParam();
    if (!built(row.name)) {
        GTEST_SKIP() << row.name << " is not built yet: " << row.builtBy;
    }
    ASSERT_FALSE(installed().isEmpty()) << "the program folder could not be installed";
    // The launcher loads the loader first, with its symbols for the packages after it.
    static QLibrary loader(installed() + "/libqOrLoader100a.so");
    loader.setLoadHints(QLibrary::ExportExternalSymbolsHint);
    ASSERT_TRUE(loader.isLoaded() || loader.load()) << loader.errorString().toStdString();
    QLibrary package(installed() + "/lib" + row.name + ".so");
    ASSERT_TRUE(package.load()) << package.errorString().toStdString();
    if (row.manager) {
        EXPECT_TRUE(managerRegistered(loader, QString::fromLatin1(row.className))) << row.className;
    } else if (*row.className) {
        EXPECT_NE(vcl::findClass(QString::fromLatin1(row.className)), nullptr) << row.className;
    }
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Package, ::testing::ValuesIn(kPackages),
                         [](const auto& info) { return std::string(info.param.name); });

struct ProgramRow {
    const char* name;     // the test's
    const char* target;   // the program's
    const char* command;  // the README's command line, in the program folder ("{folder}": that folder)
    const char* title;    // its main window's
    const char* builtBy;
    bool onDemo;  // started on the demo's work folder made in the program folder
    // The work folder of the demo's document base that the program opens at start, and a table whose
    // preparation it marks there; "" when it opens none.
    const char* baseWorkFolder = "";
    const char* baseTable = "";
    // The per-user registry names the program folder as the installation ("Software\brightmoor" path), as
    // an installed talv_zrn leaves it, so that the updater finds it and asks nothing.
    bool registered = false;
    bool windowless = false;  // runs to its end with no window and no output
    int exitCode = 0;         // the windowless one's
    const char* leaves = "";  // a file of the program folder it writes, removed afterwards
};

const ProgramRow kPrograms[] = {
    {"qOrRun", "qOrRun", "qOrRun", "Corvanta DB Viewer", "", true, "NSIWORK", "OKSMT"},
    {"qOrRunDesigner", "qOrRun", "qOrRun COUNTRY.ppd", "Lumidex 1.2 - [COUNTRY.ppd]", "", true},
    {"talv_zrn", "talv_zrn", "talv_zrn /D:{folder}", "АРМ ТАЛВИР   версия 2.00.17.00            ", "", true},
    // The converter without a task: it says so in Error.txt of the folder it runs in, and ends with 2.
    {"Recast32", "Recast32", "APPS/Recast32", "", "", false, "", "", false, true, 2, "Error.txt"},
    {"Packwell", "Packwell", "Packwell", "Менеджер версий программы АРМ \"Талвир\"    ver. 2.00", "", false, "", "", true},
    {"Inishift", "Inishift", "Inishift {folder}/", "", "", false, "", "", false, true},
};

// The print program where talv_zrn's print bridge looks for it (qorprint/qorprint.exe), beside the
// forms it prints and their document profiles; started without a task it can read, it ends with code 1
// and its reason (on the standard error stream alone, as no one is at the screen).
TEST(PrintProgram, StandsWhereThePrintBridgeLooksForIt) {
    if (!built("qorprint"))
        GTEST_SKIP() << "qorprint is not built";
    ASSERT_FALSE(installed().isEmpty()) << "the program folder could not be installed";
    for (const char* kind : {"000", "001", "006", "009", "030"})
        for (const char* extension : {".ppd", ".edp"})
            EXPECT_TRUE(QFile::exists(installed() + "/SAMPLES/QORPRINT/" + kind + extension)) << kind << extension;
    testsupport::OwnConfigFolder config;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QORPRINT_PDF", installed() + "/printed.pdf");
    p.setProcessEnvironment(env);
    p.start(installed() + "/qorprint/qorprint.exe", {installed() + "/CORVANTA.INI"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QStringLiteral("не найден")));
}

class Program : public ::testing::TestWithParam<ProgramRow> {};

TEST_P(Program, ShowsItsMainWindowAndClosesWithCodeZero) {
    const ProgramRow& row = GetParam();
    if (!built(row.target) || (!*row.title && !row.windowless)) {
        GTEST_SKIP() << row.name << " is not reachable yet: " << row.builtBy;
    }
    ASSERT_FALSE(installed().isEmpty()) << "the program folder could not be installed";
    testsupport::OwnConfigFolder config;
    if (row.onDemo) {
        ASSERT_EQ(demoMadeInInstalled(), "");
        // The user answered the exit question once and for all, so that the close asks nothing.
        win::RegistryIniFile(win::RegistryRoot::CurrentUser, StoredFolder(installed()) + "TALVIR.ini")
            .writeInteger(QStringLiteral("Confirmations"), QStringLiteral("AppTerminate"), rtl::mrYes);
    }
    if (row.registered) {
        win::Registry::writeString(win::RegistryRoot::CurrentUser, QStringLiteral("Software\\brightmoor"),
                                   QStringLiteral("path"), StoredFolder(installed()));
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(installed());
    QStringList args = QString::fromUtf8(row.command).replace("{folder}", installed()).split(u' ');
    p.start(installed() + u'/' + args.takeFirst(), args);
    ASSERT_TRUE(p.waitForStarted());
    if (row.windowless) {
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), row.exitCode);
        EXPECT_TRUE(p.readAll().isEmpty());
        if (*row.leaves) {
            EXPECT_TRUE(QFile::remove(installed() + u'/' + row.leaves)) << row.leaves;
        }
        return;
    }
    const QString title = QString::fromUtf8(row.title);
    QElapsedTimer waited;
    waited.start();
    bool seen = false;
    while (!seen && p.state() == QProcess::Running && waited.elapsed() < 120000)
        seen = win::copyDataReceiverPid(title) == p.processId() || (p.waitForFinished(50), false);
    ASSERT_TRUE(seen) << "no window \"" << row.title << "\"; " << p.readAllStandardError().toStdString();
    if (*row.baseWorkFolder) {
        // The preparation of the base ends by writing the older of its two work files.
        const QString done = installed() + u'/' + row.baseWorkFolder + "/QorDBMan.ini";
        while (!QFile::exists(done) && p.state() == QProcess::Running && waited.elapsed() < 120000)
            p.waitForFinished(50);
        const win::IniFile work(installed() + u'/' + row.baseWorkFolder + "/QorDBManNew.ini");
        EXPECT_EQ(work.readString("Tables", row.baseTable, {}), "1")
            << "the demo's document base was not opened";
    }
    EXPECT_EQ(win::sendCopyData(title, 0, vcl::kCloseMessage, {}), 1);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Deliverables, Program, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
