// A form that keeps its design size: the size it has when it is first shown is the smallest the user
// can make it, and it may grow to the whole screen (maximised at 0,0).
#pragma once

#include <QDialog>
#include <QSize>

class TSizeForm : public QDialog {
  public:
    explicit TSizeForm(QWidget* owner = nullptr);

    QSize DesignSize() const { return designSize_; }
    void CenterOnScreen();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QSize designSize_;
};

// Puts the form in the middle of the screen: half the screen less half the form, in whole pixels.
void CenterOnScreen(QWidget& form);
