// The window shown while the program starts: borderless, 398 x 285, centred on the screen, one picture
// inside a lowered frame.
#pragma once

#include <QWidget>

class TSplashForm_ZRN : public QWidget {
    Q_OBJECT
  public:
    explicit TSplashForm_ZRN(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;
};
