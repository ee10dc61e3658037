// Packages (shared libraries) loaded by name while a framework program runs, and classes reached by their
// registered names, each counted by its users: a package is unloaded when its last user lets it go, and
// only when this registry loaded it. A package name may be aliased and may be written for Windows
// ("qOrStdFunc.bpl"): it finds the library of that base name too, and the key of its entry is the found
// library's file name in lower case, so "x.bpl" and the preloaded "libx.so" share one entry.
#pragma once

#include <QLibrary>
#include <QString>

#include <memory>
#include <vector>

namespace vcl {
struct PersistentClass;
}

// The file a package name stands for: the aliased path resolved, then, when no file has that name, the
// library of its base name in that folder (libx.so or x.so). "" when none exists.
QString qOrPackageFile(const QString& name);
// The key of a package's entry: its file name without folder, in lower case.
QString qOrPackageKey(const QString& file);

class TqOrPack {
  public:
    TqOrPack(const QString& fileName, bool load);
    TqOrPack(const TqOrPack&) = delete;
    TqOrPack& operator=(const TqOrPack&) = delete;
    ~TqOrPack();

    QString FileName;
    int Count = 0;
    bool LoadFlag;

    // The load errors of the library reach the caller as rtl::Exception.
    bool Load();
    void Unload();
    bool Acquire();
    // True when the last reference went (or there was none to let go).
    bool Release();
    bool Loaded() const { return library_ && library_->isLoaded(); }

  private:
    std::unique_ptr<QLibrary> library_;
};

class TqOrPacks {
  public:
    // Every module already loaded in the process, counted once and never unloaded by the registry.
    TqOrPacks();
    TqOrPacks(const TqOrPacks&) = delete;
    TqOrPacks& operator=(const TqOrPacks&) = delete;
    ~TqOrPacks();

    // False, and no entry, when no file has the name.
    bool OpenPackage(const QString& name, bool load = true);
    // Errors are swallowed.
    void ClosePackage(const QString& name);
    void Clear();

    TqOrPack* Find(const QString& name) const;
    int Count() const { return int(packs_.size()); }

  private:
    struct Entry {
        QString key;
        std::unique_ptr<TqOrPack> pack;
    };
    std::vector<Entry> packs_;
};

class TqOrClass {
  public:
    QString Name;  // lower case
    const vcl::PersistentClass* Class = nullptr;
    int Count = 0;

    const vcl::PersistentClass* Acquire() {
        ++Count;
        return Class;
    }
    void Release() { Count = Count > 0 ? Count - 1 : 0; }
};

class TqOrClasses {
  public:
    TqOrClasses();
    TqOrClasses(const TqOrClasses&) = delete;
    TqOrClasses& operator=(const TqOrClasses&) = delete;
    ~TqOrClasses();

    // The class registered under the name when the name was first asked for; none stays none for that
    // name. A class that leaves the class registry (its package unloaded) is forgotten, never handed out.
    const vcl::PersistentClass* AcquireClass(const QString& name);
    void ReleaseClass(const QString& name);
    void Clear() { classes_.clear(); }

    TqOrClass* Find(const QString& name) const;

  private:
    std::vector<std::unique_ptr<TqOrClass>> classes_;
    int listener_ = 0;
};

extern std::unique_ptr<TqOrPacks> qOrPacks;
extern std::unique_ptr<TqOrClasses> qOrClasses;
