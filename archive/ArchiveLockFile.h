// The network lock of the shared archive: the file lock.clt in the archive folder says which workstation
// writes into the archive (user, computer) and, by a third line that grows every second, that it is still
// alive. A station that wants to write creates the file exclusively when there is none; otherwise it polls
// the file once a second and takes over only a lock whose seconds stood still on its third poll, or one
// whose file was deleted. The file only signals: it excludes nobody by itself, and every failed read or
// write is passed over. Here are the file's text and the rules of the poll and the heartbeat, without the
// window and its timers, so that the rules are driven tick by tick.
#pragma once

#include <QString>

// The lines of lock.clt.
struct TLockHolder {
    QString User;
    QString Computer;
    int Seconds = 0;
};

// A name as the file holds it: "Unknown" for one that could not be read or that Windows-1251 cannot hold.
QString LockHolderName(const QString& systemName);
// This station's login and computer names, 0 seconds.
TLockHolder OwnLockHolder();

// Reads the file (Windows-1251, lines ending in CR LF) into the holder, line by line. Raises
// rtl::Exception "Файл пустой" for an empty file, "Файл не полный" for one that ends after its first or
// second line, and a conversion error for a third line that is no integer; what was read before the error
// stays in the holder.
void ReadLockFile(const QString& path, TLockHolder& holder);

enum TLockWrite {
    lwWritten,
    lwExists,      // createNew: the file was there already
    lwNotMade,     // it could not be created or opened
    lwNotWritten,  // made or opened, but its lines not written whole
};
// Writes the three lines in Windows-1251 with CR LF. With createNew the file is created exclusively, else
// it is created or truncated.
TLockWrite WriteLockFile(const QString& path, const TLockHolder& holder, bool createNew);

// One station's attempt at the lock, from the request to the release.
class TArchiveLock {
  public:
    // The request: seconds and poll ticks 0; when the file (a stored path, resolved at every use) does not
    // exist it is created exclusively with the own names and 0 seconds, and the station may write. One
    // that fails to be made for another reason than another station's file lets the station write too.
    TArchiveLock(const QString& storedFileName, const TLockHolder& own);
    // A lock file this station made and still holds goes with it.
    ~TArchiveLock();
    TArchiveLock(const TArchiveLock&) = delete;
    TArchiveLock& operator=(const TArchiveLock&) = delete;

    bool CanWrite() const { return canWrite_; }
    bool Polling() const { return polling_; }
    bool Beating() const { return beating_; }
    int Seconds() const { return seconds_; }
    int RequestTicks() const { return ticks_; }
    // The holder's lines as last read.
    const TLockHolder& Holder() const { return holder_; }
    // What the waiting window shows: the holder's user, computer and seconds (" cекунд" with a Latin "c"),
    // and while writing the own seconds.
    const QString& UserText() const { return userText_; }
    const QString& ComputerText() const { return computerText_; }
    const QString& TimerText() const { return timerText_; }

    // The waiting window shows: the poll starts and the holder is read and shown.
    void StartPolling();
    // One second of the poll: the holder read again; its seconds unchanged on the third tick, or its file
    // gone (and made again by this station), let this station write and end the poll.
    void PollTick();
    // Writes the file with the own seconds and starts the heartbeat.
    void BeginWrite();
    // One second of the heartbeat: the seconds grow by one and are written.
    void HeartbeatTick();
    // Deletes the file and ends the poll and the heartbeat.
    void EndWrite();

  private:
    QString realPath() const;
    // Creates the file exclusively; true when this station may write (it made it, or it could not be made
    // for another reason than another station's file).
    bool takeFree();
    void showHolder();

    QString fileName_;
    TLockHolder own_;
    TLockHolder holder_;
    int seconds_ = 0;
    int ticks_ = 0;
    bool canWrite_ = false;
    bool polling_ = false;
    bool beating_ = false;
    bool owned_ = false;
    QString userText_;
    QString computerText_;
    QString timerText_;
};
