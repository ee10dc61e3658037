// The window of the network archive lock "Внимание": made when a station wants to write into the shared
// archive, it takes the lock at once when no other station holds it; otherwise it shows who holds it and
// for how long, polls the lock file every second until the lock comes free or the user presses "Отмена",
// and, once the station writes, keeps the file's heartbeat going until the lock is released. The main
// window drives it through TArchiveLockWindow; the rules are TArchiveLock's.
#pragma once

#include "archive/ArchiveLockFile.h"
#include "ui/shell/ShellHooks.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TfrmSaveArch : public QDialog, public TArchiveLockWindow {
    Q_OBJECT
  public:
    // The request for the lock file of the archive folder under this station's names.
    explicit TfrmSaveArch(QWidget* owner = nullptr);
    TfrmSaveArch(QWidget* owner, const QString& storedFileName, const TLockHolder& own);
    ~TfrmSaveArch() override;

    bool CanWrite() override { return lock_.CanWrite(); }
    bool Cancelled() override { return cancelled_; }
    void ShowWaiting() override;
    void HideWaiting() override;
    void BeginWrite() override;
    void EndWrite() override;

    // The two timers' handlers: the heartbeat and the poll.
    void TimerTimer();
    void TmRequestTimer();
    const TArchiveLock& Lock() const { return lock_; }

    QLabel* lblUser = nullptr;
    QLabel* lblComputer = nullptr;
    QLabel* lblTimer = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* Timer = nullptr;
    QTimer* TmRequest = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    // Closed by the system's keys or buttons, the window gives up as "Отмена" does.
    void reject() override;

  private:
    void refresh();

    TArchiveLock lock_;
    bool cancelled_ = false;
};

// Installs the window as the main window's network archive lock (ShellHooks().MakeArchiveLock).
void InstallArchiveLockWindow();
