/*
 * Turns a start file into a running program. Execute first fills the alias table, since the search
 * path, the command items and several [Run] values are looked up in it, then reads the settings,
 * changes folder and PATH, and starts either a child process or a loader library inside this
 * process. Both ways leave their outcome in ExitCode and ExitMessage, which the trace file
 * receives last. The order matters: the trace path is made absolute before the current folder
 * moves, and PATH is set before anything is started.
 */
#include "framework/launcher/qOrRun.h"

#include "framework/common/UqOrAlias.h"
#include "framework/common/UqOrPackage.h"
#include "framework/common/UqOrParams.h"

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/FileOps.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"
#include "platform/win/Process.h"
#include "platform/win/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>

namespace {

QString real(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

// The lines of a section as the file holds them (a line without "=" too), without comments and blanks.
QStringList sectionLines(const QString& file, const QString& section) {
    // A file that cannot be opened gives an empty list, the same as a missing section, so callers
    // cannot tell the two apart.
    QFile f(real(file));
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    bool inside = false;
    const QString text = win::toQString(f.readAll().toStdString(), win::CodePage::Cp1251);
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            // Blanks inside the brackets and letter case do not count: "[ run ]" matches "Run". A
            // section that occurs twice gives the lines of both parts, in file order.
            inside = line.mid(1, line.indexOf(u']') - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inside && !line.isEmpty() && !line.startsWith(u';'))
            lines << line;
    }
    return lines;
}

QString keyOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

// Only the first "=" divides the line: "a=b=c" has the key "a" and the value "b=c".
QString valueOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
}

QString systemText(int code) {
    return QString::fromStdString(win::systemErrorText(code));
}

}  // namespace

QStringList qOrStartFileLines(const QString& file, const QString& section) {
    return sectionLines(file, section);
}

QString qOrFindLoaderPackage(const QString& name, const QString& launcherFolder, const QStringList& path) {
    if (const QString file = qOrPackageFile(name); !file.isEmpty())
        return file;
    // A name that carries a folder is tried only as written; joining it to the search folders
    // would look for a different file.
    if (name.contains(u'/') || name.contains(u'\\'))
        return QString();
    // The system's loader reads its library path only when the process starts: the launcher's folder and
    // the search path set meanwhile are looked through here.
    for (QString folder : QStringList{launcherFolder} + path) {
        // An empty folder would become "/" below and send the search to the root of the file
        // system.
        if (folder.isEmpty())
            continue;
        if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
            folder += u'/';
        if (const QString file = qOrPackageFile(folder + name); !file.isEmpty())
            return file;
    }
    return QString();
}

TqOrRun::TqOrRun(const QString& launcherFile, const QStringList& arguments)
    : launcherFile_(launcherFile), arguments_(arguments) {}

// Only the last suffix is replaced, and the folder is kept: "/opt/app/run.v2.exe" gives
// "/opt/app/run.v2.RES".
QString TqOrRun::StartFile() const {
    const QFileInfo launcher(launcherFile_);
    return launcher.path() + u'/' + launcher.completeBaseName() + QStringLiteral(".RES");
}

// Flags choose where the text comes from: "#" takes the launcher argument of that number, "@" an
// alias, and without either the item stands for itself. "#" wins when both are given.
QString TqOrRun::commandItem(const QString& item, const QString& flags) const {
    QString text;
    if (flags.contains(u'#')) {
        // Argument 0 is the launcher's own path, so the user's arguments begin at 1. A number out
        // of range gives an empty text instead of an error.
        const int n = rtl::strToInt(item);
        text = n >= 0 && n < arguments_.size() ? arguments_[n] : QString();
    } else if (flags.contains(u'@')) {
        text = UqOrAlias::GetResource(item);
    } else {
        text = item;
    }
    if (flags.contains(u'"') && !(flags.contains(u'[') && text.isEmpty()))
        text = u'"' + text + u'"';
    return text;
}

void TqOrRun::ReadStartFile() {
    const QString file = StartFile();
    PathFolders.clear();
    PathPrefix.clear();
    for (const QString& line : sectionLines(file, QStringLiteral("Path"))) {
        // The folder stands left of the "="; whatever follows it is ignored.
        const QString folder = UqOrAlias::GetResource(keyOf(line));
        PathFolders << folder;
        PathPrefix += folder + u';';
    }

    QStringList items;
    for (const QString& line : sectionLines(file, QStringLiteral("Command"))) {
        // A line without "=" is taken whole and has no flags, so it enters the command line
        // literally.
        const QString text = commandItem(line.contains(u'=') ? keyOf(line) : line, valueOf(line));
        if (!text.isEmpty())
            items << text;
    }
    CommandLine = items.join(u' ');

    const win::IniFile ini(real(file));
    const QString section = QStringLiteral("Run");
    const QString here = QFileInfo(launcherFile_).absolutePath();
    const auto path = [&](const char* key, const QString& def) {
        const QString v = ini.readString(section, QString::fromLatin1(key), def);
        // The default passes through the alias lookup as well; an empty value skips it and stays
        // empty.
        return v.isEmpty() ? v : UqOrAlias::GetResource(v);
    };
    // Text that is no number counts as the default, so "Wait=abc" gives -1, which means no
    // waiting.
    const auto integer = [&](const char* key, int def) {
        return rtl::strToIntDef(ini.readString(section, QString::fromLatin1(key), QString::number(def)), def);
    };
    // Starting from fresh settings keeps a second reading free of old values and supplies the
    // default loader name used below.
    Run = TqOrRunSettings();
    Run.WorkDir = path("WorkDir", here);
    Run.SystemDir = path("SystemDir", here);
    Run.Wait = integer("Wait", -1);
    Run.Terminate = integer("Terminate", 0) != 0;
    Run.Debug = path("Debug", QString());
    Run.LoaderPackage = ini.readString(section, QStringLiteral("LoaderPackage"), Run.LoaderPackage);
    Run.CreateProcess = integer("CreateProcess", 0) != 0;
}

void TqOrRun::writeTrace() const {
    const QStringList lines{"CMD=" + CommandLine,
                            "PATH=" + PathPrefix,
                            "SYSTEMDIR=" + Run.SystemDir,
                            "WORKDIR=" + Run.WorkDir,
                            "WAIT=" + QString::number(Run.Wait),
                            "TERMINATE=" + QString::number(int(Run.Terminate)),
                            "DEBUG=" + Run.Debug};
    QFile f(tracePath_);
    // The file is opened by its absolute path, but the error names it as the start file wrote it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::FileCreateError(Run.Debug, win::ownErrorWords(f.errorString()));
    f.write(QByteArray::fromStdString(win::fromQString(lines.join("\r\n") + "\r\n", win::CodePage::Cp1251)));
}

void TqOrRun::appendExit() const {
    QFile f(tracePath_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw rtl::FileOpenError(Run.Debug, win::ownErrorWords(f.errorString()));
    const QString lines = "EXITCODE=" + QString::number(ExitCode) + "\r\nEXITMESSAGE=" + ExitMessage + "\r\n";
    f.write(QByteArray::fromStdString(win::fromQString(lines, win::CodePage::Cp1251)));
}

void TqOrRun::setEnvironment() const {
    if (!Run.SystemDir.isEmpty())
        QDir::setCurrent(real(Run.SystemDir));
    QStringList folders;
    for (const QString& folder : PathFolders)
        folders << real(folder);
    // The configured folders come before the inherited ones and so are searched first. At most
    // 4096 characters of the old value are carried over.
    const char* old = std::getenv("PATH");
    if (old && *old)
        folders << QString::fromLocal8Bit(old).left(4096);
    // Without [Path] folders the inherited PATH stays untouched, not even shortened.
    if (!PathFolders.isEmpty())
        qputenv("PATH", folders.join(u':').toLocal8Bit());
}

void TqOrRun::startProcess() {
    try {
        const QStringList args = rtl::splitCommandLine(CommandLine);
        // An empty line names no program: the system refuses it as a file not found.
        if (args.isEmpty() || args.first().isEmpty())
            throw win::StartError(win::kErrorFileNotFound, ENOENT, win::systemErrorText(ENOENT));
        auto child = win::ChildProcess::start(args.first(), args.mid(1), Run.SystemDir);
        // Zero waits without a limit, a positive value is handed on as the limit, and a negative
        // one goes on at once. Terminate acts after this wait, so with Wait=-1 it follows directly
        // on the start.
        if (Run.Wait == 0)
            child->wait();
        else if (Run.Wait > 0)
            child->waitFor(Run.Wait);
        if (Run.Terminate)
            child->terminate();
        // Zero tells that the start succeeded; the child's own exit code is not taken over.
        ExitCode = 0;
        ExitMessage = systemText(0);
    } catch (const win::StartError& e) {
        // A refused start is recorded and not passed on, so Execute still writes the end of the
        // trace.
        ExitCode = e.code();
        ExitMessage = e.text();
    }
}

void TqOrRun::runLoader() {
    const QString file =
        qOrFindLoaderPackage(Run.LoaderPackage, QFileInfo(launcherFile_).absolutePath(), PathFolders);
    QLibrary library(file.isEmpty() ? Run.LoaderPackage : file);
    // The loader holds the framework program, and the packages that program loads take the framework's
    // code from it: its symbols are global.
    library.setLoadHints(QLibrary::ExportExternalSymbolsHint);
    // When no file was found, load() is not tried, because the bare name would send the system
    // loader on its own search. The message then carries the "not found" text, as the library has
    // no error to report.
    if (file.isEmpty() || !library.load())
        throw rtl::Exception(
            QStringLiteral("Can't load package %1.\n%2")
                .arg(Run.LoaderPackage, file.isEmpty() ? systemText(ENOENT) : win::ownErrorWords(library.errorString())));
    try {
        // dlopen with a null name gives the handle of the main program, so Init receives the
        // launcher's module and not the loader's.
        if (auto init = reinterpret_cast<TqOrLoaderInit>(library.resolve("Init")))
            init(::dlopen(nullptr, RTLD_NOW));
    } catch (...) {
        // QLibrary does not unload in its destructor, so this path has to do it as the normal one
        // does.
        library.unload();
        throw;
    }
    ExitCode = 0;
    ExitMessage = systemText(0);
    library.unload();
}

int TqOrRun::Execute() {
    // Frees both managers on every way out of Execute, exceptions included; the aliases go before
    // the parameters.
    struct Release {
        ~Release() {
            qOrAliasManager.reset();
            qOrParamManager.reset();
        }
    } release;
    qOrParamManager = std::make_unique<TqOrParamManager>();
    qOrStandardAlias();
    // qOrStandardAlias reads the program's own start file; a launcher file of another name brings its own.
    if (QFileInfo(launcherFile_) != QFileInfo(qOrGetModuleFileName()))
        qOrMergeAlias(StartFile());
    // Needs the complete alias table, the launcher's own aliases merged in, because names are
    // resolved while reading.
    ReadStartFile();
    // The trace is written again after the current folder has changed.
    tracePath_ = Run.Debug.isEmpty() ? QString() : QFileInfo(real(Run.Debug)).absoluteFilePath();
    // Written before the start, so the trace shows the settings even when the start fails.
    if (!Run.Debug.isEmpty())
        writeTrace();
    setEnvironment();
    if (Run.CreateProcess)
        startProcess();
    else
        runLoader();
    // An exception from runLoader passes by this step, and the trace then ends without an EXITCODE
    // line.
    if (!Run.Debug.isEmpty())
        appendExit();
    // A program that could not be started also ends here with 0; callers find the reason in
    // ExitCode and ExitMessage.
    return 0;
}
