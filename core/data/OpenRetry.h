// The open protocol both table classes share: one attempt at a time, each result told to the user with
// the program's questions, and OK trying again. Also the one place the busy and not-found boxes are put
// to the user, so the table classes and the header saving ask the same way.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

// (the table, its full file name) -> true: go on / created.
using TFileCheckNotify = std::function<bool(QObject* sender, const QString& filePath)>;
using TFileCreateNotify = TFileCheckNotify;

// Result codes of the open and edit operations.
enum TOpenResult : int {
    orDone = 1,
    orNotFound = 2,
    orBusy = 3,
    orDatabaseError = 4,
    orOtherError = 5,
    orSkipped = -2,
    orRefused = -10,
};

// The program's wait for a busy file before it asks (2 s unless set otherwise; 0 asks at once).
int BusyFileWait();
void SetBusyFileWait(int ms);

struct TOpenRetry {
    // One attempt without dialogs: a code 1 to 5 and, for 4 and 5, the message.
    std::function<int(QString& message)> tryOpen;
    // Asked after a successful open; empty: no check. False refuses the table (-10), which stays open.
    std::function<bool()> checkOpened;
    // Asked to create a missing file when createIfNotExist is on; true: try again. Empty: no handler.
    std::function<bool()> createMissing;
    bool createIfNotExist = false;
    bool skipIfNotExist = false;
    // Code 5 asks the busy question (the work-area table) instead of the message (the dataset table).
    bool otherErrorIsBusy = false;
    QString fileName;  // the name alone, for the boxes
    // How long a busy file is tried again, every tenth of a second, before the busy question: another
    // station's save holds the archive tables for a moment only.
    int busyWaitMs = BusyFileWait();
};

int OpenWithRetryLoop(const TOpenRetry& steps);

// What both table classes keep for the open protocol: the stored name in two halves, what to do with a
// missing file, and the two handlers.
class TTableFile {
  public:
    // The full file name: the folder, a "\" unless it is empty or ends in one, and the file name.
    QString GetNormalName() const;
    // Splits at the last "\": the folder up to and including it, and the file name.
    void SetNormalName(const QString& path);
    QString Folder() const { return folder_; }
    QString FileName() const { return fileName_; }

    bool SkipIfNotExist() const { return skipIfNotExist_; }
    void SetSkipIfNotExist(bool on);
    bool CreateIfNotExist() const { return createIfNotExist_; }
    void SetCreateIfNotExist(bool on);

    TFileCheckNotify OnCheckOpened;
    TFileCreateNotify OnCreateNonExist;

  protected:
    ~TTableFile() = default;
    // The protocol over one-attempt opens, the handlers asked with `sender`.
    int RunOpenProtocol(QObject* sender, std::function<int(QString&)> tryOpen, bool otherErrorIsBusy);

  private:
    QString folder_;
    QString fileName_;
    bool skipIfNotExist_ = false;
    bool createIfNotExist_ = false;
};

// "Файл "name" занят другим пользователем. Повторить ?"
QString BusyFileText(const QString& name);
// A confirmation with OK and Cancel, shown under the plain arrow cursor; true for OK.
bool AskRetry(const QString& text);
// The error box "Файл "name" в указанном каталоге не найден." with OK.
void ShowFileNotFound(const QString& name);
QString FileNotFoundText(const QString& name);
