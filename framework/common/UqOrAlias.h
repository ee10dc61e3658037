// Path aliases: framework packages name files as an alias, "@" and the rest of the path (EXE@data\x.ini,
// SKINS@blue.ini), so that an installation can move. One table per process, loaded from alias files
// (INI files: [Aliases] lines "NAME=operation", and a section per alias listing its paths in order).
// A path of an alias may itself be aliased. Resolution tries an alias's paths from the last to the first
// and takes the first under which the rest exists; each "<" before the alias climbs one folder:
//   EXE@data\x.ini    the program's folder, then data\x.ini
//   <EXE@data\x.ini   the folder above it
//   @x                CORVANTA@x
// Stored paths keep "\" and any case; the standard folders (EXE, WINDOWS, SYSTEM) and an alias file's
// folder are real paths with "/". Climbing and folder matching take "/" and "\" alike, and existence is
// tested through the path resolver.
#pragma once

#include "platform/rtl/StringList.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <vector>

namespace win {
class IniFile;
}

class TqOrAliasManager;

class TqOrAlias {
  public:
    explicit TqOrAlias(const QString& name);

    QString Name;  // upper case
    QStringList Paths;

    // Its paths from its own section: the values in line order, an empty one being the file's folder.
    void LoadFromIni(const win::IniFile& ini, const QString& fileFolder);
    // Appends the other's paths that it does not hold yet (without regard to case).
    void Merge(const TqOrAlias& other);
    QString GetResource(const TqOrAliasManager& manager, int levels, const QString& rest) const;
    // The rest of path below one of its folders, upper-cased; "" when none holds it.
    QString MakeResource(const TqOrAliasManager& manager, const QString& path) const;
    QString MakeResourceMap(const TqOrAliasManager& manager) const;
};

class TqOrAliasManager {
  public:
    // The standard aliases WINDOWS, SYSTEM, PROGRAMFILES, EXE and CORVANTA.
    TqOrAliasManager();
    TqOrAliasManager(const TqOrAliasManager&) = delete;
    TqOrAliasManager& operator=(const TqOrAliasManager&) = delete;

    void Clear() { aliases_.clear(); }
    // The file's [Aliases] section applied: REPLACE (or empty), MERGE, DEFAULT, REMOVE, also written as
    // "+", "*", "-"; another operation is logged and its line skipped.
    void LoadFromIni(const win::IniFile& ini, const QString& fileFolder);
    // The alias made anew or its paths replaced by the comma text (quoted items allowed).
    void AddAlias(const QString& name, const QString& paths);
    // "" for an empty path or an alias not defined (or not usable); a path without "@" unchanged. An alias
    // met again while it is being resolved is a cycle: logged once, and not found.
    QString GetResource(const QString& path) const;
    // An absolute path below an alias's folder as the aliased path (the last alias first); unchanged when
    // none covers it.
    QString MakeResource(const QString& path) const;
    // One entry per alias: its name, then per path a line end, three blanks, the path and its resolution.
    void MakeResourceMap(rtl::StringList& map) const;

    TqOrAlias* Find(const QString& name) const;
    int Count() const { return int(aliases_.size()); }
    const TqOrAlias& At(int i) const { return *aliases_[size_t(i)]; }

  private:
    std::vector<std::unique_ptr<TqOrAlias>> aliases_;
    mutable std::set<QString> resolving_;
    mutable bool cycleLogged_ = false;
};

// The process's table; none until qOrStandardAlias or qOrInitializeAlias.
extern std::unique_ptr<TqOrAliasManager> qOrAliasManager;
extern QString qOrAliasIni;        // "CORVANTA.RES", looked for in the current folder
extern QString qOrAliasesSection;  // "Aliases"

// Aliased paths through the process's table (the unit's names; Uresour's resource references are other).
namespace UqOrAlias {
QString GetResource(const QString& path);
QString MakeResource(const QString& path);
}  // namespace UqOrAlias

// A new table, then the framework's alias file, then the program's own (its name with ".RES").
void qOrStandardAlias();
void qOrInitializeAlias(const QString& fileName);
// A missing file changes nothing.
void qOrMergeAlias(const QString& fileName);
void qOrAddAlias(const QString& name, const QString& paths);
void qOrMakeResourceMap(rtl::StringList& map);
void qOrFileResourceMap(const QString& fileName);

// The file of the module that holds address (the program's when it is null); "" and a log entry on failure.
QString qOrGetModuleFileName(const void* address = nullptr);
// Its folder with a trailing separator.
QString qOrGetModulePath(const void* address = nullptr);
QString qOrGetWindowsDir();
QString qOrGetSystemDir();
bool qOrDirectoryExists(const QString& path);
