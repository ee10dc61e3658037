// The scripts' progress bar on the application's tool bar (Lord.InitProgress, StepProgress,
// CloseProgress). While it shows, the form takes no input; the bar moves in jumps of about a tenth of its
// maximum and repaints only then, so that a script's many small steps cost nothing.
#pragma once

#include "framework/scripthost/Ujx7inproc.h"

#include <QPointer>
#include <QProgressBar>
#include <QWidget>

class TProgress {
  public:
    TProgress(QWidget* form, QProgressBar* item);

    void InitProgress(const QString& caption, int minimum, int maximum);
    void StepProgress();
    void CloseProgress();
    // The item's position; the bar shows it within its range.
    int Position() const { return position_; }

    void LordFunc(TQorEngine& engine, const QString& dsName, const QString& funcName, TVarStack& stack,
                  std::unique_ptr<TVarValue>& result, bool& handled);

  private:
    void setItemVisible(bool visible);

    QPointer<QWidget> form_;
    QPointer<QProgressBar> item_;
    int step_ = 0;
    int position_ = 0;
};
