// The small window shown while the old print module starts: a panel with a picture and the caption
// "Модуль печати" in the program's font, in the middle of the screen.
#pragma once

#include <QWidget>

class QLabel;

class TfrmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    QLabel* imgPicture = nullptr;
    QLabel* lblCaption = nullptr;
};
