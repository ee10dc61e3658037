/*
 * Turns aliased paths into real ones and back, through one process-wide table of aliases.
 * qOrStandardAlias builds the table and must come first: without it merging and adding do nothing
 * and lookups find nothing. Alias files are then merged in sequence, each able to extend, replace
 * or remove what earlier ones set. The manager parses a path and picks the alias, the alias tries
 * its folders, and each folder goes back through the manager, since it may be aliased too. The
 * manager's record of names in progress ends that recursion on a cycle.
 */
#include "framework/common/UqOrAlias.h"

#include "framework/common/UqOrLogManager.h"

#include "framework/values/ModuleInfo.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<TqOrAliasManager> qOrAliasManager;
QString qOrAliasIni = QStringLiteral("CORVANTA.RES");
QString qOrAliasesSection = QStringLiteral("Aliases");

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// Stored names may use "\" and any case, so each disk access in this unit that starts from one
// goes through the resolver first.
QString real(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

bool exists(const QString& stored) {
    return QFileInfo::exists(real(stored));
}

QString withoutLeadingSeparators(QString text) {
    while (!text.isEmpty() && isSeparator(text.front()))
        text.remove(0, 1);
    return text;
}

// A folder with its trailing separator: "/" for a real path, "\" for a stored one.
QString withSeparator(const QString& folder) {
    // "C:\Data" becomes "C:\Data\" and "/opt/app" becomes "/opt/app/"; a name that mixes both
    // separators or has none gets "\". An empty folder becomes "\" alone, which
    // TqOrAlias::MakeResource has to rule out.
    if (!folder.isEmpty() && isSeparator(folder.back()))
        return folder;
    return folder + (folder.contains(u'/') && !folder.contains(u'\\') ? u'/' : u'\\');
}

// Folders compare without regard to case, "/" and "\" alike.
QString comparable(QString path) {
    return path.replace(u'/', u'\\').toUpper();
}

// The base folder after climbing levels folders up, or nullopt when the path has fewer.
std::optional<QString> climbed(QString base, int levels) {
    // Trailing separators go first, otherwise "C:\A\B\" would spend a level on its own ending. One
    // level then takes "C:\A\B" to "C:\A"; two give "C:", which is made "C:\" below; three run out
    // of folders and give nullopt.
    if (levels > 0)
        while (!base.isEmpty() && isSeparator(base.back()))
            base.chop(1);
    const bool rooted = base.startsWith(u'/');
    while (levels > 0 && !base.isEmpty()) {
        if (isSeparator(base.back())) {
            --levels;
            while (!base.isEmpty() && isSeparator(base.back()))
                base.chop(1);
        } else {
            base.chop(1);
        }
    }
    if (levels > 0)
        return std::nullopt;
    // Climbing from "/usr" strips the root's separator as well, so it is put back; an empty base
    // would look like no folder.
    if (base.isEmpty() && rooted)
        return QStringLiteral("/");
    // A bare "C:" means the current folder of that drive, not its root.
    if (base.size() == 2 && base[1] == u':')
        base += u'\\';
    return base;
}

QString programFilesDefault() {
    // A missing value and a failed read both end in the fixed default; only the failure is logged.
    try {
        if (const auto v =
                win::Registry::readString(win::RegistryRoot::LocalMachine,
                                          QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion"),
                                          QStringLiteral("ProgramFilesDir")))
            return *v;
    } catch (const std::exception&) {
        qOrLogUnknownError();
    }
    return QStringLiteral("C:\\Program Files");
}

}  // namespace

// ---- TqOrAlias

TqOrAlias::TqOrAlias(const QString& name) : Name(name.toUpper()) {}

// Only the values count, and the keys are ignored. Line order matters, because GetResource
// searches the paths from the last one back.
void TqOrAlias::LoadFromIni(const win::IniFile& ini, const QString& fileFolder) {
    for (const auto& [key, value] : ini.entries(Name))
        Paths << (value.trimmed().isEmpty() ? fileFolder : value);
}

// Appended paths land at the end, where GetResource looks first, so a merged file's folders take
// precedence over those already held.
void TqOrAlias::Merge(const TqOrAlias& other) {
    for (const QString& p : other.Paths)
        if (!Paths.contains(p, Qt::CaseInsensitive))
            Paths << p;
}

// When the file exists under none of the folders, the result is the last candidate built, the one
// from the earliest usable path, so a name comes back even for a file yet to be created. It is
// empty only if no path could be used. An unresolvable path, or one too short for the climb, is
// passed over.
QString TqOrAlias::GetResource(const TqOrAliasManager& manager, int levels, const QString& rest) const {
    QString candidate;
    for (qsizetype i = Paths.size() - 1; i >= 0; --i) {
        if (Paths[i].isEmpty())
            continue;
        QString resolved = manager.GetResource(Paths[i]);
        if (resolved.endsWith(u'\\'))
            resolved.chop(1);
        if (resolved.isEmpty())
            continue;
        const std::optional<QString> base = climbed(resolved, levels);
        if (!base)
            continue;
        candidate = withSeparator(*base) + rest;
        candidate.replace(QLatin1String("/\\"), QLatin1String("/"));
        if (exists(candidate))
            return candidate;
    }
    return candidate;
}

// Goes through the paths from the first, unlike GetResource, and the first folder that matches
// wins. With the folder "C:\Corv", "C:\Corv\Data\x.ini" loses the 8 characters of "C:\CORV\" and
// gives "DATA\X.INI". The folder itself has no rest and counts as not found.
QString TqOrAlias::MakeResource(const TqOrAliasManager& manager, const QString& path) const {
    const QString given = comparable(path);
    for (const QString& p : Paths) {
        const QString folder = comparable(withSeparator(manager.GetResource(p)));
        // The closing separator keeps "C:\Data" from matching "C:\Database\x". The size test drops
        // a path that resolved to nothing: its folder is then just "\", which would match every
        // rooted path.
        if (folder.size() > 1 && given.startsWith(folder))
            return withoutLeadingSeparators(path.mid(folder.size()).toUpper());
    }
    return QString();
}

QString TqOrAlias::MakeResourceMap(const TqOrAliasManager& manager) const {
    QString entry = Name;
    for (const QString& p : Paths)
        entry += QStringLiteral("\r\n   %1 (%2)").arg(p, manager.GetResource(p));
    return entry;
}

// ---- TqOrAliasManager

TqOrAliasManager::TqOrAliasManager() {
    // CORVANTA is stored as an aliased path and resolved at each lookup, so a file that redefines
    // PROGRAMFILES moves it too.
    const QString windows = qOrGetWindowsDir();
    const struct {
        const char* name;
        QString path;
    } standard[] = {
        {"WINDOWS", windows},
        {"SYSTEM", qOrGetSystemDir()},
        {"PROGRAMFILES", programFilesDefault()},
        {"EXE", qOrGetModulePath()},
        {"CORVANTA", QStringLiteral("ProgramFiles@corvanta")},
    };
    for (const auto& s : standard) {
        auto alias = std::make_unique<TqOrAlias>(QLatin1String(s.name));
        alias->Paths << s.path;
        aliases_.push_back(std::move(alias));
    }
}

// The table keeps ownership; the pointer is good until the alias is replaced or removed, or the
// table is cleared or rebuilt.
TqOrAlias* TqOrAliasManager::Find(const QString& name) const {
    for (const auto& a : aliases_)
        if (a->Name.compare(name, Qt::CaseInsensitive) == 0)
            return a.get();
    return nullptr;
}

// Lines take effect in file order, so a later line sees the aliases that earlier ones added or
// removed.
void TqOrAliasManager::LoadFromIni(const win::IniFile& ini, const QString& fileFolder) {
    for (const auto& [key, value] : ini.entries(qOrAliasesSection)) {
        const QString name = key.trimmed().toUpper();
        if (name.isEmpty())
            continue;
        const QString op = value.trimmed().toUpper();
        TqOrAlias* present = Find(name);
        // Reads the alias's own section only when an operation needs it; DEFAULT on a present
        // alias and REMOVE never do.
        const auto loaded = [&] {
            auto alias = std::make_unique<TqOrAlias>(name);
            alias->LoadFromIni(ini, fileFolder);
            return alias;
        };
        if (op.isEmpty() || op == u"REPLACE") {
            if (!present) {
                aliases_.push_back(loaded());
                continue;
            }
            for (auto& a : aliases_)
                if (a.get() == present)
                    a = loaded();  // the replaced entry's place in the search order
        } else if (op == u"+" || op == u"MERGE") {
            if (present)
                present->Merge(*loaded());
            else
                aliases_.push_back(loaded());
        } else if (op == u"*" || op == u"DEFAULT") {
            if (!present)
                aliases_.push_back(loaded());
        } else if (op == u"-" || op == u"REMOVE") {
            // If the name is not in the table, present is null and matches no entry, so nothing is
            // removed.
            std::erase_if(aliases_, [&](const auto& a) { return a.get() == present; });
        } else {
            qOrLogError(
                QStringLiteral("TQorResourceManager.LoadFromIni> Unknown operation [%1] for alias [%2]")
                    .arg(value.trimmed(), key.trimmed()));
        }
    }
}

// A new alias goes to the end, where MakeResource looks first; an existing one keeps its place and
// loses all its old paths.
void TqOrAliasManager::AddAlias(const QString& name, const QString& paths) {
    TqOrAlias* alias = Find(name);
    if (!alias) {
        aliases_.push_back(std::make_unique<TqOrAlias>(name));
        alias = aliases_.back().get();
    }
    rtl::StringList list;
    list.setCommaText(paths);
    alias->Paths.clear();
    for (int i = 0; i < list.count(); ++i)
        alias->Paths << list.at(i);
}

// For "<EXE@data\x.ini" the part before "@" is "<EXE": one "<" sets levels to 1 and leaves EXE,
// and "data\x.ini" is the rest.
QString TqOrAliasManager::GetResource(const QString& path) const {
    const qsizetype at = path.indexOf(u'@');
    if (path.isEmpty() || at < 0)
        return path;
    QString name = path.left(at).toUpper();
    int levels = 0;
    while (name.startsWith(u'<')) {
        name.remove(0, 1);
        ++levels;
    }
    // Tested after the "<" marks are taken off, so "<@x" climbs one folder from CORVANTA.
    if (name.isEmpty())
        name = QStringLiteral("CORVANTA");
    const TqOrAlias* alias = Find(name);
    if (!alias)
        return QString();
    // The name is still being resolved further up the call chain, as when A lists "B@x" and B
    // lists "A@y". The empty result makes the caller skip that path and try its others.
    if (resolving_.count(name)) {
        if (!cycleLogged_)
            qOrLogError(QStringLiteral("TQorResourceManager.GetResource> Cyclic alias [%1]").arg(name));
        cycleLogged_ = true;
        return QString();
    }
    const bool outermost = resolving_.empty();
    resolving_.insert(name);
    // A destructor does the clean-up so that the name leaves the set even when the lookup throws;
    // a name left behind would look like a cycle from then on. The outermost call also re-arms the
    // log entry.
    struct Leave {
        const TqOrAliasManager& m;
        QString name;
        bool outermost;
        ~Leave() {
            m.resolving_.erase(name);
            if (outermost)
                m.cycleLogged_ = false;
        }
    } leave{*this, name, outermost};
    return alias->GetResource(*this, levels, withoutLeadingSeparators(path.mid(at + 1)));
}

// A path that contains "@" is taken as aliased already. With CORVANTA at "C:\Program
// Files\corvanta" and no later alias covering it, "C:\Program Files\corvanta\x.ini" gives
// "@X.INI", the empty name standing for CORVANTA.
QString TqOrAliasManager::MakeResource(const QString& path) const {
    if (path.isEmpty() || path.contains(u'@'))
        return path;
    for (auto it = aliases_.rbegin(); it != aliases_.rend(); ++it) {
        const QString rest = (*it)->MakeResource(*this, path);
        if (!rest.isEmpty())
            return ((*it)->Name == u"CORVANTA" ? QString() : (*it)->Name) + u'@' + rest;
    }
    return path;
}

void TqOrAliasManager::MakeResourceMap(rtl::StringList& map) const {
    map.clear();
    for (const auto& a : aliases_)
        map.add(a->MakeResourceMap(*this));
}

// ---- the unit's functions

namespace UqOrAlias {

QString GetResource(const QString& path) {
    return qOrAliasManager ? qOrAliasManager->GetResource(path) : QString();
}

QString MakeResource(const QString& path) {
    return qOrAliasManager ? qOrAliasManager->MakeResource(path) : path;
}

}  // namespace UqOrAlias

void qOrMergeAlias(const QString& fileName) {
    if (!qOrAliasManager || !exists(fileName))
        return;
    const win::IniFile ini(fileName);
    // The folder is passed on for the alias lines whose value is empty.
    qOrAliasManager->LoadFromIni(ini, withSeparator(QFileInfo(real(fileName)).absolutePath()));
}

void qOrStandardAlias() {
    // Replaces any earlier table, so aliases added before are lost and pointers from Find become
    // invalid.
    qOrAliasManager = std::make_unique<TqOrAliasManager>();
    // A relative name: the current folder's file (a bare name would lie in the Windows folder).
    qOrMergeAlias(QDir::current().filePath(qOrAliasIni));
    const QFileInfo program(qOrGetModuleFileName());
    qOrMergeAlias(program.path() + u'/' + program.completeBaseName() + QStringLiteral(".RES"));
}

// The given file is merged last, so its operations act on the result of both standard files.
void qOrInitializeAlias(const QString& fileName) {
    qOrStandardAlias();
    qOrMergeAlias(fileName);
}

void qOrAddAlias(const QString& name, const QString& paths) {
    if (qOrAliasManager)
        qOrAliasManager->AddAlias(name, paths);
}

void qOrMakeResourceMap(rtl::StringList& map) {
    map.clear();
    if (qOrAliasManager)
        qOrAliasManager->MakeResourceMap(map);
}

void qOrFileResourceMap(const QString& fileName) {
    rtl::StringList map;
    qOrMakeResourceMap(map);
    QFile file(real(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::FileCreateError(fileName, win::ownErrorWords(file.errorString()));
    file.write(map.text().toLocal8Bit());
}

QString qOrGetModuleFileName(const void* address) {
    const QString name = address ? qor::moduleFileOf(address) : qor::executablePath();
    if (name.isEmpty()) {
        // Raised and caught on the spot so that the logger runs inside an exception handler; the
        // caller just gets the empty name.
        try {
            throw rtl::Exception(QStringLiteral("Модуль не найден"));
        } catch (const std::exception&) {
            qOrLogUnknownError();
        }
    }
    return name;
}

QString qOrGetModulePath(const void* address) {
    const QString name = qOrGetModuleFileName(address);
    // Without this test an unknown module would give "/", the root folder.
    return name.isEmpty() ? QString() : QFileInfo(name).path() + u'/';
}

QString qOrGetWindowsDir() {
    return win::windowsFolder();
}

QString qOrGetSystemDir() {
    return win::windowsFolder() + QStringLiteral("/system32");
}

bool qOrDirectoryExists(const QString& path) {
    return QFileInfo(real(path)).isDir();
}
