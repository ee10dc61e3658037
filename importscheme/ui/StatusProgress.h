// A progress bar that covers one panel of a status bar while something loads: the panel's text is kept
// and cleared, the bar and an abort button lie over the panel less a pixel on every side, and the text
// comes back when the progress goes. The abort button stays down once pressed.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

class TStatusProgress : public QWidget {
    Q_OBJECT
  public:
    // panel: a label of the status bar's (the panel it covers).
    explicit TStatusProgress(QLabel* panel);
    ~TStatusProgress() override;

    QProgressBar* Bar() const { return bar_; }
    QToolButton* AbortButton() const { return abort_; }
    void SetMax(int max);
    void StepIt();
    bool Aborted() const;

  private:
    QPointer<QLabel> panel_;
    QString savedText_;
    QProgressBar* bar_;
    QToolButton* abort_;
};
