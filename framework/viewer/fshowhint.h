// The window a service field of the blank opens: the field's hint over its value, beside the field. It
// stays while the mouse is over the field or over the window and closes once the mouse has left both.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTimer;

class TShowHintForm : public QDialog {
    Q_OBJECT
  public:
    explicit TShowHintForm(QWidget* parent = nullptr);

    // The field on the screen.
    QRect FieldRect;
    // Where the mouse is; tests put it where they want.
    std::function<QPoint()> CursorPos;
    void Timer1Timer();

    QLabel* HintLbl;
    QPlainTextEdit* Memo1;
    QTimer* Timer1;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};
