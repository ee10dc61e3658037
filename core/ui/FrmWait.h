// The waiting window "Архив электронных копий занят...": shown modally while another program's marker file
// says that the electronic-copy archive is in use; it closes by itself with true when the marker goes or
// stands still to the end of its countdown (TMarkerWait), and with false when the user presses "Отмена".
#pragma once

#include "core/ui/MarkerWait.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

class TFrmWait : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmWait(QWidget* parent = nullptr);
    ~TFrmWait() override;

    // The watched marker (a stored path), set before the window is shown.
    QString FileName;
    // True: the marker went or stood still; false: the user gave up.
    bool Result() const { return result_; }

    // The timer's handler: one second of the countdown.
    void MyTimerTimer();

    QLabel* LUser = nullptr;
    QLabel* LTime = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* MyTimer = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    // The window has no close button; Escape gives up as "Отмена" does.
    void reject() override;

  private:
    void finishIfDone();

    std::unique_ptr<TMarkerWait> wait_;
    bool result_ = false;
};
