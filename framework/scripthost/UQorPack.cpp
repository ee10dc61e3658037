/*
 * Keeps a counted list of packages that scripts load and unload by path. LoadInitList gathers
 * names from text files and Init turns them into entries without a module; LoadPackage then adds
 * entries with a module or raises the count of one already there. UnloadPackage lowers the count
 * and removes the entry at 0. Entries are found by the lower-case file name, and LordFunc maps the
 * scripts' calls to these methods.
 */
#include "framework/scripthost/UQorPack.h"
#include "framework/scripthost/RealPath.h"

#include "framework/common/UqOrAlias.h"
#include "framework/common/UqOrPackage.h"

#include "framework/values/CompareNames.h"
#include "framework/values/Uvarstck.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The file name without its folders, in lower case: "C:\Packs\Sales.bpl" gives "sales.bpl".
// Without a slash lastIndexOf gives -1, so mid(0) keeps the whole name.
QString keyOf(const QString& resolved) {
    QString name = resolved;
    name.replace(u'\\', u'/');
    return name.mid(name.lastIndexOf(u'/') + 1).toLower();
}

}  // namespace

// ---- TQorPack

TQorPack::TQorPack() = default;

// Unloading is Delete's: a pack dropped with the list leaves its library loaded (neither the module
// object nor its QLibrary unloads on destruction).
TQorPack::~TQorPack() = default;

void TQorPack::Load(const QString& fileName) {
    // The module stays local until its load has succeeded; if that throws, the pack keeps its
    // former module, name and count.
    auto module = std::make_unique<TqOrPack>(fileName, true);
    module->Load();
    module_ = std::move(module);
    FileName = fileName;
    Count = 1;
}

void TQorPack::Unload() {
    // An entry made by Init has no module, so nothing is unloaded for it.
    if (!module_)
        return;
    module_->Unload();
    module_.reset();
    Count = 0;
}

void TQorPack::Release() {
    if (--Count < 0)
        throw rtl::Exception(QStringLiteral("Отрицательная ссылка на пакет"));
}

bool TQorPack::Loaded() const {
    return module_ && module_->Loaded();
}

// ---- TQorPackList

TQorPackList::TQorPackList() = default;

TQorPackList::~TQorPackList() = default;

void TQorPackList::LoadInitList(const QString& fileName) {
    QFile f(scripthost::realPath(fileName));
    if (fileName.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    const QString text = win::toQString(f.readAll().toStdString(), win::CodePage::Cp1251);
    // Lines may end in CR LF or LF alone. Names that differ only in case count as one, also across
    // several calls, since all of them add to preloaded_.
    for (QString line : text.split(u'\n')) {
        line.remove(u'\r');
        if (!line.isEmpty() && !preloaded_.contains(line, Qt::CaseInsensitive))
            preloaded_ << line;
    }
}

void TQorPackList::Init(const QStringList& names) {
    for (const QString& name : names) {
        auto pack = std::make_unique<TQorPack>();
        pack->FileName = name;
        pack->Count = 1;
        // The key is the whole line in lower case, not cut by keyOf, so a line matches a later
        // LoadPackage only when it is a bare file name.
        entries_.push_back({name.toLower(), std::move(pack)});
    }
}

int TQorPackList::IndexOf(const QString& key) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TQorPackList::Delete(int index) {
    // Unload has to come before the erase, because destroying a pack does not unload its library.
    // The index must be valid; later entries move down by one.
    entries_[size_t(index)].pack->Unload();
    entries_.erase(entries_.begin() + index);
}

void TQorPackList::LoadPackage(const QString& path) {
    const QString resolved = UqOrAlias::GetResource(path);
    const QString file = qOrPackageFile(resolved);
    if (file.isEmpty())
        throw rtl::Exception(QStringLiteral("Не найден пакет \"%1\"").arg(resolved));
    const QString key = keyOf(resolved);
    // The folder plays no part in the key: the same file name from another folder raises the count
    // of the entry already there and loads nothing.
    if (const int i = IndexOf(key); i >= 0) {
        entries_[size_t(i)].pack->Acquire();
        return;
    }
    auto pack = std::make_unique<TQorPack>();
    try {
        pack->Load(file);
    } catch (const rtl::Exception& e) {
        throw rtl::Exception(QStringLiteral("Ошибка загрузки пакета \"%1\" %2").arg(resolved, e.message()));
    }
    // Added only after a successful load, so a failed package leaves no entry behind.
    entries_.push_back({key, std::move(pack)});
}

void TQorPackList::UnloadPackage(const QString& path) {
    const QString key = keyOf(UqOrAlias::GetResource(path));
    const int i = IndexOf(key);
    if (i < 0)
        throw rtl::Exception(QStringLiteral("Пакет \"%1\" не был загружен").arg(key));
    // Two loads and two unloads take the count 1, 2, 1, 0, and only the last removes the entry.
    // The reference dangles once Delete has run.
    TQorPack& pack = *entries_[size_t(i)].pack;
    pack.Release();
    if (pack.Count == 0)
        Delete(i);
}

void TQorPackList::SaveToFile(const QString& fileName) const {
    QString text;
    // One key per line in the code page LoadInitList reads, so a saved list can serve as an
    // initial list. Folders are not kept.
    for (const Entry& e : entries_)
        text += e.key + QStringLiteral("\r\n");
    QFile f(scripthost::realPath(fileName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::FileCreateError(fileName, win::ownErrorWords(f.errorString()));
    f.write(QByteArray::fromStdString(win::fromQString(text, win::CodePage::Cp1251)));
}

void TQorPackList::LordFunc(TQorEngine&, const QString&, const QString& funcName, TVarStack& stack,
                            std::unique_ptr<TVarValue>& result, bool& handled) {
    handled = true;
    const auto arg = [&](int n) { return stack.cmdParam(n)->RAsString(); };
    if (CompareNames(funcName, QStringLiteral("LoadPackage"))) {
        LoadPackage(arg(0));
    } else if (CompareNames(funcName, QStringLiteral("UnloadPackage"))) {
        UnloadPackage(arg(0));
    } else if (CompareNames(funcName, QStringLiteral("SaveToFile"))) {
        SaveToFile(arg(0));
    } else if (CompareNames(funcName, QStringLiteral("GetRes"))) {
        // The one function here that returns a value; the others leave result empty.
        result = std::make_unique<TVarValue>(typString);
        result->WAsString(UqOrAlias::GetResource(arg(0)));
    } else {
        handled = false;
    }
}
