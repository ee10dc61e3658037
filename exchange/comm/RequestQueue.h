// The queue of deferred requests to the processing centre. A request is a folder under the work folder's
// RECEIVE\QUEUE holding the package sent (DECL.ZIP) and, once the communication manager has fetched it,
// the answer. Answers may come long after the request, so the one queue of the program lives for the run
// and is kept in RQ_QUEUE.DBF of the work folder between runs. A request answered and not protected is
// not kept: its folder goes when the request leaves the queue, or at the end of the run.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class TLTable;

class TRequest {
  public:
    TRequest() = default;
    TRequest(const QString& directory, int kind, rtl::DateTime created, const QString& id);
    static std::unique_ptr<TRequest> CreateFor(const QString& directory, int kind, rtl::DateTime created,
                                               const QString& id) {
        return std::make_unique<TRequest>(directory, kind, created, id);
    }

    // The current record of an open RQ_QUEUE.DBF.
    void LoadFromTable(TLTable& table);
    void SaveToTable(TLTable& table) const;

    // A request done and not locked takes its folder with it when it is freed; only a folder under the
    // work folder's RECEIVE\QUEUE is ever deleted. Raises "Ошибка удаления каталога ...".
    void DeleteFolderIfDone() const;

    QString Directory;
    QString Id;
    rtl::DateTime Created = 0;
    rtl::DateTime LastCall = 0;
    bool Done = false;
    bool Locked = false;
    int Kind = 0;
};

// The work folder's RECEIVE\QUEUE\, where the requests' folders are made.
QString RequestQueueFolder();
// Whether the folder lies below RECEIVE\QUEUE of the work folder, also once links are resolved.
bool IsRequestFolder(const QString& directory);
// The name the queue window shows for a kind; a kind outside the table shows its number.
QString RequestKindName(int kind);

class TRequestQueue {
  public:
    // Appends and shows the menu item; the index.
    int Add(std::unique_ptr<TRequest> request);
    // Removes and frees the request at the index; the menu item shows while requests remain.
    void Delete(int index);
    // Deletes the request when it is in the queue; frees it when it is not.
    void Remove(TRequest* request);
    void Remove(std::unique_ptr<TRequest> request);
    TRequest* GetRequest(int index) const { return items_.at(size_t(index)).get(); }
    int Count() const { return int(items_.size()); }
    int IndexOf(const TRequest* request) const;
    // Frees every request and hides the menu item.
    void Clear();
    // Deletes every request done and not locked; the others keep their order.
    void RemoveDone();
    // Empties the manager's MAIL and MAIL_QUE (when its folder is set) and RECEIVE\QUEUE, then clears.
    void ClearAll();
    // The queue window, modal.
    void ShowQueue();

    // RQ_QUEUE.DBF of the work folder: read anew; written anew (none for an empty queue). A table that
    // could not be read (another structure, a damaged file) is renamed aside with the date and time, so
    // that the next save does not take its requests with it, and the user is told; the queue is empty.
    void Load();
    void Save();

    // The main window's "Отложенные запросы", or none.
    QPointer<QAction> MenuItem;

  private:
    void showItem(bool on);
    std::unique_ptr<TRequest> take(int index);
    void read(const QString& path);

    std::vector<std::unique_ptr<TRequest>> items_;
};

// The program's one queue.
TRequestQueue& RequestQueue();
