// The zoom window of the declaration pictures: one picture at its natural size in a scrolling window,
// driven by the keyboard only (Esc closes, Page Up/Down scroll by a screenful, the arrows by a step).
// Its place is kept in the settings file under "TViewForm".
#pragma once

#include "ui/kit/HelpBtnForm.h"

#include <functional>

class QLabel;
class QScrollArea;
class QPixmap;

class TViewForm : public THelpBtnForm {
    Q_OBJECT
  public:
    explicit TViewForm(QWidget* owner);

    // The picture and its caption; the scroll ranges follow the picture's size.
    void ShowPicture(const QPixmap& picture, const QString& caption);

    QScrollArea* Scroller() const { return scroller_; }
    QLabel* Picture() const { return picture_; }
  public slots:
    void done(int result) override;

  public:
    // Told when the window closes, so that the owner clears its mark.
    std::function<void()> OnClosed;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QScrollArea* scroller_ = nullptr;
    QLabel* picture_ = nullptr;
    bool placed_ = false;
};
