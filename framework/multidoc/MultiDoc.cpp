// The multi-page document's work folder, page cache and page operations. The file of page index i is
// "$$$i.ppd" in the work folder, so deleting and exchanging pages renames files (with the cache written
// back first) instead of copying documents.
#include "framework/multidoc/MultiDoc.h"

#include "framework/render/page/Udocdraw.h"

#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"
#include "platform/win/TempFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qor {

namespace {

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString realPath(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

// The scratch name of an exchange lies outside the page files' numbers, so no page is ever in its way.
const QString kScratch = QStringLiteral("$$$swap.ppd");

}  // namespace

TMultiDoc::TMultiDoc() : measurer_(std::make_unique<TDocDraw>()) {
    tempPath_ = win::tempFolder();
    if (!QDir().mkpath(realPath(tempPath_)))
        tempPath_ = programFolder();
}

TMultiDoc::~TMultiDoc() {
    SetActive(false);
}

void TMultiDoc::SetActive(bool active) {
    if (active == active_)
        return;
    if (active) {
        OpenTemp();
        active_ = true;
        return;
    }
    Clear();
    CloseTemp();
    active_ = false;
}

void TMultiDoc::SetTempPath(const QString& path) {
    if (active_)
        throw rtl::Exception(QStringLiteral("Disable MultiDoc"));
    tempPath_ = path;
}

void TMultiDoc::SetCacheSize(int size) {
    // Eviction needs an entry to take out: a cache of no pages could never load one.
    cacheSize_ = std::max(1, size);
    if (active_)
        NormalizeCache();
}

// --- the work folder -------------------------------------------------------------------------------

void TMultiDoc::OpenTemp() {
    QString base = realPath(tempPath_);
    if (!QFileInfo(base).isDir())
        base = programFolder();
    QDir().mkpath(base);
    // A folder of its own that no one else can guess or enter, made in one step.
    std::string pattern = (base + QStringLiteral("/$$$XXXXXX")).toStdString();
    if (!::mkdtemp(pattern.data()))
        throw rtl::Exception(QString::fromUtf8(win::systemErrorText(errno).c_str()) + QStringLiteral(": ") +
                             QString::fromStdString(pattern));
    workFolder_ = QString::fromStdString(pattern);
}

void TMultiDoc::ClearTemp() {
    if (workFolder_.isEmpty())
        return;
    QDir dir(workFolder_);
    for (const QString& name : dir.entryList({QStringLiteral("$$$*.ppd")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

void TMultiDoc::CloseTemp() {
    if (workFolder_.isEmpty())
        return;
    ClearTemp();
    QDir().rmdir(workFolder_);
    workFolder_.clear();
}

QString TMultiDoc::GetName(int index) const {
    return workFolder_ + QStringLiteral("/$$$") + QString::number(index) + QStringLiteral(".ppd");
}

void TMultiDoc::RenameTemp(const QString& from, const QString& to) const {
    std::error_code ec;
    std::filesystem::rename(from.toStdString(), to.toStdString(), ec);
    if (ec)
        win::throwFileError("rename", from.toStdString(), ec.value());
}

// --- pages -----------------------------------------------------------------------------------------

int TMultiDoc::GetCount() const {
    return active_ ? int(pages_.size()) : 0;
}

QStringList TMultiDoc::PageNames() const {
    QStringList names;
    for (const Page& p : pages_)
        names << p.name;
    return names;
}

QString TMultiDoc::PageName(int index) const {
    return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)].name : QString();
}

int TMultiDoc::IndexOf(const QString& name) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (CompareNames(pages_[i].name, name))
            return int(i);
    return -1;
}

int TMultiDoc::IndexOfId(uint64_t id) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].id == id)
            return int(i);
    return -1;
}

void TMultiDoc::CheckIndex(int index) const {
    if (index < 0 || index >= int(pages_.size()))
        rtl::throwStringListIndexError(index);
}

TDoc* TMultiDoc::GetDocs(int index) {
    if (!active_ || index < 0 || index >= int(pages_.size()))
        return nullptr;
    for (const Cached& c : cache_)
        if (c.id == pages_[size_t(index)].id)
            return c.doc.get();
    return PushCache(index);
}

void TMultiDoc::SetName(int index, const QString& name) {
    CheckIndex(index);
    pages_[size_t(index)].name = name;
}

int TMultiDoc::AddDoc(const QString& name) {
    return AppendDoc(name, std::make_unique<TDoc>());
}

int TMultiDoc::AppendDoc(const QString& name, std::unique_ptr<TDoc> doc) {
    NormalizeCache();
    // The page has no file until the cache first writes it back.
    const uint64_t id = nextId_++;
    cache_.push_back({id, std::move(doc)});
    pages_.push_back({name, id});
    return int(pages_.size()) - 1;
}

void TMultiDoc::SubDoc(int index) {
    if (index < 0)
        return;
    CheckIndex(index);
    SwapCache();
    pages_.erase(pages_.begin() + index);
    QFile::remove(GetName(index));
    for (int k = index; k < int(pages_.size()); ++k)
        RenameTemp(GetName(k + 1), GetName(k));
}

void TMultiDoc::ExchangeDoc(int a, int b) {
    if (a < 0 || b < 0)
        return;
    CheckIndex(a);
    CheckIndex(b);
    if (a == b)
        return;
    SwapCache();
    std::swap(pages_[size_t(a)], pages_[size_t(b)]);
    const QString scratch = workFolder_ + u'/' + kScratch;
    QFile::remove(scratch);
    RenameTemp(GetName(a), scratch);
    RenameTemp(GetName(b), GetName(a));
    RenameTemp(scratch, GetName(b));
}

void TMultiDoc::Clear() {
    DropCache();
    ClearTemp();
    pages_.clear();
    default_->Clear();
}

// --- the cache -------------------------------------------------------------------------------------

void TMultiDoc::NormalizeCache() {
    while (!cache_.empty() && int(cache_.size()) >= cacheSize_)
        PopCache();
}

void TMultiDoc::PopCache() {
    Cached& oldest = cache_.front();
    // Written before it is freed: a write that fails leaves the page in memory, nothing lost.
    if (const int index = IndexOfId(oldest.id); index >= 0)
        oldest.doc->cmdSave(GetName(index));
    std::unique_ptr<TDoc> doc = std::move(oldest.doc);
    cache_.erase(cache_.begin());
    NotifyPageFreed(doc.get());
}

TDoc* TMultiDoc::PushCache(int index) {
    NormalizeCache();
    auto doc = std::make_unique<TDoc>();
    doc->cmdLoad(GetName(index));
    cache_.push_back({pages_[size_t(index)].id, std::move(doc)});
    return cache_.back().doc.get();
}

void TMultiDoc::SwapCache() {
    while (!cache_.empty())
        PopCache();
}

void TMultiDoc::DropCache() {
    std::vector<Cached> dropped = std::move(cache_);
    cache_.clear();
    for (Cached& c : dropped)
        NotifyPageFreed(c.doc.get());
}

}  // namespace qor
