// Packwell's busy window: always on top, an information line and a line of dots that grows by one every
// 20 ms while the window shows and starts again once it is longer than 60.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace updater {

class TfrmProc : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmProc(QWidget* parent = nullptr);

    // One tick of the timer: a dot more, or an empty line past 60.
    void Tick();

    QLabel* lblInfo = nullptr;
    QLabel* lblProgress = nullptr;
    QTimer* Timer1 = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};

}  // namespace updater
