// The question asked when a chosen declaration has no documents of a kind in the archive: go on without
// them, go on without them for every later kind too, choose them by hand, or cancel the job.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmConvert : public QDialog {
    Q_OBJECT
  public:
    // The answers, as the window's modal results.
    static constexpr int crContinue = 10, crCancel = 11, crChoose = 12, crContinueAll = 13;

    explicit TfrmConvert(QWidget* parent = nullptr);

    // The text ("|" breaking its lines) and whether the answer for every later kind is offered; the
    // window's answer.
    int Ask(const QString& text, bool offerAll);

    QLabel* lblMessage = nullptr;
    QPushButton* btnContinue = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnChoose = nullptr;
    QPushButton* btnContinueAll = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    int fullHeight_ = 0;
};
