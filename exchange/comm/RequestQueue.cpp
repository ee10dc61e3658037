/*
 * Holds the deferred requests in memory, between the table on disk and the folder each request
 * names. Load keeps the records whose folder lies under the queue and still holds DECL.ZIP; Save
 * rebuilds the table from the list, leaving out requests done and not locked. Requests that leave
 * through Delete, Remove or Clear pass DeleteFolderIfDone, which deletes a folder only after
 * IsRequestFolder has accepted it; ClearAll and a failed Load drop the list without that step. The
 * menu item is shown or hidden as the list fills and empties.
 */
#include "exchange/comm/RequestQueue.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/LTable.h"
#include "core/settings/Settings.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "exchange/comm/frmRequestQueue.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <iterator>

namespace {

const QString kTableName = QStringLiteral("RQ_QUEUE.DBF");

QString tablePath() {
    return WorkDir + kTableName;
}

// The date and the time of a date-time as the table keeps them: empty for 0.
QString dateField(rtl::DateTime dt) {
    return dt == 0 ? QString() : rtl::formatDateTime(QStringLiteral("yyyymmdd"), dt);
}
QString timeField(rtl::DateTime dt) {
    return dt == 0 ? QString() : rtl::formatDateTime(QStringLiteral("hh:nn:ss"), dt);
}

// A time that does not parse counts as 0, so the request keeps its date without a time of day.
rtl::DateTime readDateTime(TLTable& table, const QString& dateName, const QString& timeName) {
    const rtl::DateTime date = table.GetDate(dateName);
    rtl::DateTime time = 0;
    if (!rtl::tryStrToTime(table.GetTrimText(timeName), time))
        time = 0;
    return date + time;
}

// A path with "/" separators and no "." or ".." left, compared as this machine compares paths.
QString cleanPath(const QString& path) {
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

// The slash after the root keeps siblings out: with the root C:/W/QUEUE, C:/W/QUEUE/A passes and
// C:/W/QUEUE2/A fails. The root itself fails too, and an empty root matches nothing.
bool strictlyBelow(const QString& path, const QString& root) {
    return !root.isEmpty() && path.startsWith(root + u'/') && path.size() > root.size() + 1;
}

// The queue's table that could not be read goes aside under a name with the date and time, and the user
// is told why and where.
void keepAside(const QString& path, const QString& reason) {
    const QFileInfo real(RealPath(path));
    // The new name is RQ_QUEUE, an underscore, eight digits of date, an underscore, six digits of
    // time and the old extension, in the same folder.
    const QString aside = real.completeBaseName() + u'_' +
                          rtl::formatDateTime(QStringLiteral("yyyymmdd_hhnnss"), rtl::now()) + u'.' +
                          real.suffix();
    // A rename that fails is not raised; it only changes the last line of the message.
    const bool renamed = QFile::rename(real.filePath(), real.dir().filePath(aside));
    rtl::ask(rtl::DlgKind::Warning, QString(),
             QStringLiteral("Не удалось прочитать очередь отложенных запросов ") + kTableName +
                 QStringLiteral(":\r") + reason +
                 (renamed ? QStringLiteral("\rФайл сохранен под именем ") + aside
                          : QStringLiteral("\rФайл не удалось переименовать в ") + aside),
             rtl::mbOK);
}

}  // namespace

TRequest::TRequest(const QString& directory, int kind, rtl::DateTime created, const QString& id)
    : Directory(directory), Id(id), Created(created), Kind(kind) {}

void TRequest::LoadFromTable(TLTable& table) {
    Directory = table.GetTrimText(QStringLiteral("DIRECTORY"));
    Id = table.GetTrimText(QStringLiteral("ID"));
    Kind = table.GetInteger(QStringLiteral("TYPE"));
    Created = readDateTime(table, QStringLiteral("DATE1"), QStringLiteral("TIME1"));
    LastCall = readDateTime(table, QStringLiteral("DATE2"), QStringLiteral("TIME2"));
    Done = table.GetLogical(QStringLiteral("DONE"));
    Locked = table.GetLogical(QStringLiteral("LOCKED"));
}

void TRequest::SaveToTable(TLTable& table) const {
    table.Replace(QStringLiteral("DIRECTORY"), xbase::kReplaceText, Directory);
    table.Replace(QStringLiteral("ID"), xbase::kReplaceText, Id);
    table.Replace(QStringLiteral("TYPE"), xbase::kReplaceInteger, int32_t(Kind));
    // A zero date-time is not written: its two fields stay as AppendBlank left them in the new
    // record.
    if (Created != 0) {
        table.Replace(QStringLiteral("DATE1"), xbase::kReplaceText, dateField(Created));
        table.Replace(QStringLiteral("TIME1"), xbase::kReplaceText, timeField(Created));
    }
    if (LastCall != 0) {
        table.Replace(QStringLiteral("DATE2"), xbase::kReplaceText, dateField(LastCall));
        table.Replace(QStringLiteral("TIME2"), xbase::kReplaceText, timeField(LastCall));
    }
    table.Replace(QStringLiteral("DONE"), xbase::kReplaceLogical, Done);
    table.Replace(QStringLiteral("LOCKED"), xbase::kReplaceLogical, Locked);
}

void TRequest::DeleteFolderIfDone() const {
    // All three must hold: answered, not protected, and below the queue's folder. Directory may
    // come from the table, so the last test keeps any other path found there from being deleted.
    if (!Done || Locked || !IsRequestFolder(Directory))
        return;
    DeleteDirectory(Directory, true);
}

QString RequestQueueFolder() {
    return WorkDir + QStringLiteral("RECEIVE\\QUEUE\\");
}

// Tests the path twice, first as cleaned text and then as resolved on the disk. Cleaning comes
// before the first comparison, so that QUEUE\..\X is judged as the X beside the queue and refused.
bool IsRequestFolder(const QString& directory) {
    if (directory.trimmed().isEmpty())
        return false;
    const QString root = cleanPath(RealPath(RequestQueueFolder()));
    const QString path = cleanPath(RealPath(directory));
    if (!QDir::isAbsolutePath(path) || !strictlyBelow(path, root))
        return false;
    // A link on the way may lead anywhere: the resolved folder must still be below the resolved queue.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QFileInfo info(path);
    if (info.isSymLink())
        return true;  // the link itself is removed, never followed
    // canonicalFilePath is empty for a path that does not exist, so the cleaned text stands in for
    // a missing folder, and likewise for a missing queue root on the next line.
    const QString realPath = info.exists() ? info.canonicalFilePath() : path;
    return strictlyBelow(realPath, realRoot.isEmpty() ? root : realRoot);
}

// The kind is the position in the array, so the order must not change and the empty entry must
// stay. Kind 7 gives an empty name, 8 gives "Регистрация", and 12 is past the end and gives "12".
QString RequestKindName(int kind) {
    static const char* const names[] = {"Первичная проверка ГТД",
                                        "Корректировка ГТД в ЦО",
                                        "Проверка лицевого счета",
                                        "Проверка ГТД",
                                        "Заверение платежного поручения",
                                        "Проверка платежного поручения",
                                        "Список платежных документов",
                                        "",
                                        "Регистрация",
                                        "Отсылка акта таможенного досмотра",
                                        "Первичная проверка ГТД (VIP)",
                                        "Корректировка ГТД в ЦО (VIP)"};
    if (kind >= 0 && kind < int(std::size(names)))
        return QString::fromUtf8(names[kind]);
    return QString::number(kind);
}

// ---- TRequestQueue

void TRequestQueue::showItem(bool on) {
    if (MenuItem)
        MenuItem->setVisible(on);
}

// The queue takes ownership. The index returned holds only until a request before it is removed.
int TRequestQueue::Add(std::unique_ptr<TRequest> request) {
    items_.push_back(std::move(request));
    showItem(true);
    return int(items_.size()) - 1;
}

// The request is moved out before its slot is erased, so it outlives the slot. A bad index, a
// negative one included, makes at() throw before anything has changed.
std::unique_ptr<TRequest> TRequestQueue::take(int index) {
    std::unique_ptr<TRequest> taken = std::move(items_.at(size_t(index)));
    items_.erase(items_.begin() + index);
    return taken;
}

// The list and the menu item are brought up to date before the folder is deleted. If the deletion
// raises, the request is already out of the queue and is freed as the exception passes.
void TRequestQueue::Delete(int index) {
    const std::unique_ptr<TRequest> gone = take(index);
    showItem(!items_.empty());
    gone->DeleteFolderIfDone();
}

int TRequestQueue::IndexOf(const TRequest* request) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == request)
            return int(i);
    return -1;
}

// A pointer that is not in the queue is ignored here, and its object stays with its owner.
void TRequestQueue::Remove(TRequest* request) {
    const int index = IndexOf(request);
    if (index >= 0)
        Delete(index);
}

// For a request that never entered the list, as in read: its folder goes if it is done and not
// locked, and the object is freed with the parameter.
void TRequestQueue::Remove(std::unique_ptr<TRequest> request) {
    if (request)
        request->DeleteFolderIfDone();
}

void TRequestQueue::Clear() {
    std::vector<std::unique_ptr<TRequest>> gone;
    // Swapped out first, so the queue is empty even when a folder below raises.
    gone.swap(items_);
    showItem(false);
    // Every request goes; the first folder that would not go is told afterwards.
    std::exception_ptr failure;
    for (const auto& request : gone) {
        try {
            request->DeleteFolderIfDone();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TRequestQueue::RemoveDone() {
    // Runs from the end because Delete moves later requests down. With requests 0 and 1 both done,
    // a forward loop would delete 0, find the old 1 in its place and step past it.
    for (int i = Count() - 1; i >= 0; --i) {
        const TRequest* r = GetRequest(i);
        if (r->Done && !r->Locked)
            Delete(i);
    }
}

void TRequestQueue::ClearAll() {
    vcl::BusyCursor hourglass;
    // Without the manager's folder there is nothing of its to empty: not the current folder.
    const QString manager = Settings() ? Settings()->SetTalvrel->TalvrelPath->Value : QString();
    if (!manager.trimmed().isEmpty()) {
        ClearDirectory(JoinPath(manager, QStringLiteral("MAIL")), false, false);
        ClearDirectory(JoinPath(manager, QStringLiteral("MAIL_QUE")), false, false);
    }
    ClearDirectory(RequestQueueFolder(), true, true);
    // The list is dropped without DeleteFolderIfDone, as the queue's folder was emptied as a whole
    // just above. An exception from that step leaves the list as it was.
    items_.clear();
    showItem(false);
}

void TRequestQueue::ShowQueue() {
    TfrmRequestQueue window;
    window.Execute();
}

void TRequestQueue::Load() {
    // Clear also deletes the folders of requests in memory that are done and not locked. If one
    // raises, Load ends here, before the table is looked at.
    Clear();
    const QString path = tablePath();
    if (!QFileInfo::exists(RealPath(path)))
        return;
    try {
        read(path);
    } catch (const std::exception& e) {
        // The requests read so far are in the table kept aside: their folders stay.
        items_.clear();
        showItem(false);
        keepAside(path, EngineMessage(e));
    }
}

void TRequestQueue::read(const QString& path) {
    TLTable table;
    table.SetNormalName(path);
    table.OpenMode = 2;
    if (table.OpenWithRetry() != orDone)
        return;
    // The destructor runs on an exception too, so the table is closed before the handler in Load
    // renames its file.
    struct Closer {
        TLTable& t;
        ~Closer() { t.Close(); }
    } closer{table};
    const uint32_t count = table.RecCount();
    // Records are numbered from 1, so the last one is count itself.
    for (uint32_t rec = 1; rec <= count; ++rec) {
        table.Go(rec);
        auto request = std::make_unique<TRequest>();
        request->LoadFromTable(table);
        // A request outside the queue's folder is not the queue's to keep or to delete.
        if (!IsRequestFolder(request->Directory))
            continue;
        // Without its package a request is not queued. Remove then frees it and, if it is done and
        // not locked, deletes its folder.
        if (QFileInfo::exists(RealPath(JoinPath(request->Directory, QStringLiteral("DECL.ZIP")))))
            Add(std::move(request));
        else
            Remove(std::move(request));
    }
}

void TRequestQueue::Save() {
    const QString path = tablePath();
    const QString real = RealPath(path);
    // The old table goes even when the queue is empty, so the next Load finds no file and starts
    // with an empty queue.
    if (QFileInfo::exists(real) && !QFile::remove(real))
        throw rtl::Exception(QStringLiteral("Create failed"));
    if (items_.empty())
        return;
    TLTable table;
    // The chain stops at the first step that fails. The names must match those TRequest reads and
    // writes; TIME1 and TIME2 are 8 wide for a text such as 14:05:09, and TYPE has room for two
    // digits.
    const bool made = table.CreateNew(path, xbase::kDriverCdx, 9) &&
                      table.CreateField(QStringLiteral("DIRECTORY"), QStringLiteral("C"), 255, 0) &&
                      table.CreateField(QStringLiteral("ID"), QStringLiteral("C"), 10, 0) &&
                      table.CreateField(QStringLiteral("TYPE"), QStringLiteral("N"), 2, 0) &&
                      table.CreateField(QStringLiteral("DATE1"), QStringLiteral("D"), 8, 0) &&
                      table.CreateField(QStringLiteral("TIME1"), QStringLiteral("C"), 8, 0) &&
                      table.CreateField(QStringLiteral("DATE2"), QStringLiteral("D"), 8, 0) &&
                      table.CreateField(QStringLiteral("TIME2"), QStringLiteral("C"), 8, 0) &&
                      table.CreateField(QStringLiteral("DONE"), QStringLiteral("L"), 1, 0) &&
                      table.CreateField(QStringLiteral("LOCKED"), QStringLiteral("L"), 1, 0) &&
                      table.CreateExec();
    if (!made)
        throw rtl::Exception(QStringLiteral("Create failed"));
    table.SetNormalName(path);
    table.OpenMode = 2;
    if (table.OpenWithRetry() != orDone)
        return;
    // Commit has to come before Close, and both also run when writing a record raises.
    struct Closer {
        TLTable& t;
        ~Closer() {
            t.Commit();
            t.Close();
        }
    } closer{table};
    for (const auto& request : items_) {
        // Left out of the table only: the request stays in items_, and Save does not touch its
        // folder.
        if (request->Done && !request->Locked)
            continue;
        table.AppendBlank();
        request->SaveToTable(table);
    }
}

// Destroying the queue at program exit frees the requests but deletes no folders; that takes a
// call such as Clear or RemoveDone before.
TRequestQueue& RequestQueue() {
    static TRequestQueue queue;
    return queue;
}
