// The window "Подготовка базы данных" shown while a preparation run builds indexes: the table being
// prepared and a gauge that follows the engine's progress reports.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

class TIndexPrepareProgressForm : public QWidget {
    Q_OBJECT
  public:
    explicit TIndexPrepareProgressForm(QWidget* parent = nullptr);

    // The engine's report: the gauge moves and the windows get their pending events, so that they stay
    // responsive while a large index is built.
    void IndexProgress(int percent);

    QProgressBar* Gauge1;
    QLabel* Label1;
};
