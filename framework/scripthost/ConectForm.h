// The window shown while a document goes to the server: a bar that creeps on while the transfer runs and
// slows down as it nears the end, since how long the server takes is not known. The transfer itself runs
// on the window thread once the start timer fires.
#pragma once

#include <QDialog>

#include <functional>

class QProgressBar;
class QTimer;

class TConnectFrm : public QDialog {
    Q_OBJECT
  public:
    explicit TConnectFrm(QWidget* parent = nullptr);

    std::function<void()> OnConnect;
    bool Done = false;
    int Reserve = 0;

    QProgressBar* Bar = nullptr;
    QTimer* StepTimer = nullptr;   // 100 ms
    QTimer* StartTimer = nullptr;  // 1000 ms, once

    void DoOnConnect();
    void StartTimerTimer();
    void StepTimerTimer();
    // The scripted user's "time is up": the start timer fires, then the stepping timer until it closes.
    Q_INVOKABLE bool autoClose();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
