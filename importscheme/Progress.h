// The import's progress window: a text line, a bar and "Прервать" (also Escape), which only sets the abort
// flag; the run asks for it after each record, which first lets the window take its pending events.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmProgress : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    void SetText(const QString& text);
    void SetRange(int max, int position = 0);
    void StepIt();
    // Lets pending events in, then answers whether the user asked to stop.
    bool Aborted();

  protected:
    void reject() override { aborted_ = true; }

  private:
    QLabel* lblTitle;
    QProgressBar* Bar;
    QPushButton* Button;
    bool aborted_ = false;
};
