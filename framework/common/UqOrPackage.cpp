/*
 * Keeps two registries counted by use: shared libraries found by package name, and classes found
 * by registered name. A package name is first turned into an existing file, whose lower-case file
 * name is the key of its entry; the first Acquire loads the library and the last Release unloads
 * it. Modules already in the process are entered at construction with LoadFlag off, so later users
 * share them without loading or unloading anything. The class registry remembers each lookup and
 * listens for classes that leave, so that it does not hand out a dangling pointer.
 */
#include "framework/common/UqOrPackage.h"

#include "framework/common/UqOrAlias.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

#include <QFileInfo>

#include <link.h>

std::unique_ptr<TqOrPacks> qOrPacks;
std::unique_ptr<TqOrClasses> qOrClasses;

namespace {

// Gives the absolute path of an existing regular file; a folder or a missing file gives "".
QString existingFile(const QString& stored) {
    const QString real = QString::fromStdString(win::resolvePath(stored.toStdString()));
    return QFileInfo(real).isFile() ? QFileInfo(real).absoluteFilePath() : QString();
}

}  // namespace

QString qOrPackageFile(const QString& name) {
    const QString resolved = name.contains(u'@') ? UqOrAlias::GetResource(name) : name;
    if (resolved.isEmpty())
        return QString();
    if (const QString file = existingFile(resolved); !file.isEmpty())
        return file;
    // A name written for Windows: the library of its base name beside it.
    QString folder = resolved;
    // For "C:\pkg\qOrStdFunc.bpl" the folder is "C:\pkg\" and the base "qOrStdFunc", so
    // "libqOrStdFunc.so" and then "qOrStdFunc.so" are tried there. With no separator cut is -1,
    // which makes the folder empty and the whole name the file part.
    const qsizetype cut = std::max(folder.lastIndexOf(u'\\'), folder.lastIndexOf(u'/'));
    const QString base = QFileInfo(folder.mid(cut + 1)).completeBaseName();
    folder = folder.left(cut + 1);
    for (const QString& candidate : {QStringLiteral("lib%1.so"), QStringLiteral("%1.so")})
        if (const QString file = existingFile(folder + candidate.arg(base)); !file.isEmpty())
            return file;
    return QString();
}

// The folder is left out, so libraries with the same file name in different folders share one
// entry.
QString qOrPackageKey(const QString& file) {
    return QFileInfo(file).fileName().toLower();
}

// ---- TqOrPack

TqOrPack::TqOrPack(const QString& fileName, bool load) : FileName(fileName), LoadFlag(load) {}

TqOrPack::~TqOrPack() {
    if (LoadFlag && Count > 0)
        Unload();
}

// The library is held locally until it has loaded, so a failed load throws without touching
// library_. With LoadFlag off nothing is loaded and only the count is reset.
bool TqOrPack::Load() {
    if (LoadFlag) {
        auto library = std::make_unique<QLibrary>(FileName);
        if (!library->load())
            throw rtl::Exception(win::ownErrorWords(library->errorString()));
        library_ = std::move(library);
    }
    Count = 0;
    return true;
}

// The explicit unload is needed because destroying a QLibrary does not unload its library.
void TqOrPack::Unload() {
    if (library_)
        library_->unload();  // a failure to unload leaves nothing to do
    library_.reset();
    Count = 0;
}

bool TqOrPack::Acquire() {
    // Load sets Count to 0, so it must run before the increment. If it throws, Count stays 0 and
    // the next Acquire tries again.
    if (Count == 0)
        Load();
    ++Count;
    return true;
}

// From 2 the count drops to 1 and the package stays; from 1 it drops to 0 and is unloaded. From 0
// it would become -1, so it is put back to 0 and nothing is unloaded.
bool TqOrPack::Release() {
    --Count;
    if (Count == 0) {
        Unload();
        return true;
    }
    if (Count < 0) {
        Count = 0;
        return true;
    }
    return false;
}

// ---- TqOrPacks

TqOrPacks::TqOrPacks() {
    std::vector<QString> loaded;
    // The callback only copies the names, and its 0 continues the walk. The main program is listed
    // with an empty name and is skipped.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<QString>*>(data)->push_back(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &loaded);
    // A module with no file (the kernel's vDSO) is passed over; the first error ends the registration.
    try {
        for (const QString& module : loaded)
            OpenPackage(module, false);
    } catch (const std::exception&) {
    }
}

TqOrPacks::~TqOrPacks() {
    Clear();
}

TqOrPack* TqOrPacks::Find(const QString& name) const {
    const QString file = qOrPackageFile(name);
    // When the file can no longer be found, the key is taken from the name as given.
    const QString key = qOrPackageKey(file.isEmpty() ? name : file);
    for (const Entry& e : packs_)
        if (e.key == key)
            return e.pack.get();
    return nullptr;
}

bool TqOrPacks::OpenPackage(const QString& name, bool load) {
    const QString file = qOrPackageFile(name);
    if (file.isEmpty())
        return false;
    const QString key = qOrPackageKey(file);
    TqOrPack* pack = nullptr;
    for (const Entry& e : packs_)
        if (e.key == key)
            pack = e.pack.get();
    // An existing entry keeps its own LoadFlag, and the load argument matters only for a new one.
    // If loading throws, the new entry stays with Count 0 and the next call tries the load again.
    if (!pack) {
        packs_.push_back({key, std::make_unique<TqOrPack>(file, load)});
        pack = packs_.back().pack.get();
    }
    return pack->Acquire();
}

void TqOrPacks::ClosePackage(const QString& name) {
    try {
        const QString file = qOrPackageFile(name);
        const QString key = qOrPackageKey(file.isEmpty() ? name : file);
        for (auto it = packs_.begin(); it != packs_.end(); ++it) {
            if (it->key != key)
                continue;
            // Release has already left Count at 0, so destroying the pack does not unload it
            // twice. The erase invalidates the iterator, hence the immediate return.
            if (it->pack->Release())
                packs_.erase(it);
            return;
        }
    } catch (const std::exception&) {
    }
}

void TqOrPacks::Clear() {
    while (!packs_.empty())
        packs_.pop_back();  // the newest first
}

// ---- TqOrClasses

TqOrClasses::TqOrClasses() {
    // The listener captures this, so the destructor has to remove it. The entry of a leaving class
    // stays with a null Class, and later requests for that name get null.
    listener_ = vcl::addUnregisterListener([this](const vcl::PersistentClass& leaving) {
        for (const auto& c : classes_)
            if (c->Class == &leaving)
                c->Class = nullptr;
    });
}

TqOrClasses::~TqOrClasses() {
    vcl::removeUnregisterListener(listener_);
}

TqOrClass* TqOrClasses::Find(const QString& name) const {
    const QString key = name.toLower();
    for (const auto& c : classes_)
        if (c->Name == key)
            return c.get();
    return nullptr;
}

const vcl::PersistentClass* TqOrClasses::AcquireClass(const QString& name) {
    try {
        TqOrClass* entry = Find(name);
        if (!entry) {
            auto made = std::make_unique<TqOrClass>();
            made->Name = name.toLower();
            // The entry joins the list only after the lookup returns: a lookup that throws leaves
            // no entry and is repeated next time, while a null result is kept and counted.
            made->Class = vcl::findClass(name);
            classes_.push_back(std::move(made));
            entry = classes_.back().get();
        }
        return entry->Acquire();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The entry stays in the list even at count 0, so the remembered lookup result is kept.
void TqOrClasses::ReleaseClass(const QString& name) {
    if (TqOrClass* entry = Find(name))
        entry->Release();
}
