// The status window "Связь с обработчиком": the program's side of the communication manager. The
// manager is an outside program in its own folder; the window has it take a request's package
// ("PREPAREMAIL"), queues the request, then calls it again ("GETMAIL") at the polling interval until the
// answer file REZULT.TXT shows in the manager's receive folder, and moves the answer into the request's
// folder. A run of the manager is known to be over when its lock file (TALVREL.LCK or COMMGR.LCK) is gone.
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class TRequest;
class TWin95Gauge;

class TfrmCommStatus : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TfrmCommStatus(QWidget* parent = nullptr);
    ~TfrmCommStatus() override;

    // Reads the manager's settings and configuration; raises when its program or TALVREL.CFG is missing
    // or the configuration names no receive folder.
    void InitRequest();
    // Sends the package DECL.ZIP of the request folder and waits for the answer, modally: true when it
    // came. Errors are shown; the window then closes and answers false.
    bool RunRequest(const QString& requestDir, QWidget* owner, int kind);
    // Asks for the answer of a queued request, calling at once, without sending. InitRequest comes first.
    bool RequestAnswer(TRequest* request);
    // Stops the calls; a run being waited for is no longer waited for.
    void StopTimer();
    // "&Звонить": one call for the answer.
    void btnPingClick();

    bool PrepareMail();
    bool GetMail();
    QString MakePacketId() const;
    // Runs the manager on the command's words and waits until it is done; false when it did not run.
    bool RunManager(const QStringList& command, bool hidden);
    bool WaitManager();

    bool Busy() const { return busy_; }
    void SetBusy(bool on);

    QString ManagerDir;
    QString ManagerExe;
    int Station = 0;
    QString PacketFile;
    QString PacketId;
    TRequest* Request = nullptr;  // the queue's
    int RequestKind = 0;
    QString RequestDir;
    QString ReceivePath;
    QString UserName;
    QString LocalHost;
    bool DirectLine = false;
    QWidget* Owner = nullptr;
    int SecondsLeft = 0;
    bool FirstActivation = true;
    bool FirstCall = true;
    bool CallNow = false;
    bool Cancelled = false;
    bool ManagerRunning = false;
    bool Received = false;
    int LastStart = 0;

    QLabel* lblStatus = nullptr;
    QLabel* lblTime = nullptr;
    TWin95Gauge* Gauge = nullptr;
    QPushButton* btnPing = nullptr;
    QPushButton* btnRemote = nullptr;
    QTimer* TalvrelTimer = nullptr;

    // Milliseconds of a steady clock, for the waits on the manager's lock files.
    std::function<qint64()> Clock;

  signals:
    void statusChanged(const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

  private:
    // Shows the window modally after prepare; an error on the way closes it and answers false.
    bool runModal(const std::function<void()>& prepare);
    void firstActivation();
    void showBusyState();
    void startCountdown();
    void timerTick();
    void btnRemoteClick();
    void setStatus(const QString& text);
    // Moves every file of the receive folder into the request folder; false after telling the user.
    bool moveAnswer();
    int interval() const;

    bool busy_ = true;
};

// Sends the package of the request folder through the open status window or a new one; request is the
// queued request of the run (none when the run failed early). True when the answer came.
bool SendRequestAndWait(const QString& requestDir, QWidget* owner, int kind, TRequest*& request);
// The open status window, or none.
TfrmCommStatus* FindCommStatusForm();
