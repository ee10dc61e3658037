// The warning window: a small frameless window that stays on top and shows a warning while the user goes
// on working (the document editor shows the advice of the box being edited in it). There is at most one;
// a new warning replaces the text of the open one. It opens at the bottom left of the screen, is dragged
// anywhere with the mouse (moving live, as the platform draws no inverted outline) and keeps its place
// in section "Советник" of the work folder's TALVIR.INI from one run to the next.
#pragma once

#include <QPoint>
#include <QWidget>

class QFrame;
class QLabel;

class TfrmWarning : public QWidget {
    Q_OBJECT
  public:
    // Owned by the application object; settingsFile is the INI file that keeps the position (a stored
    // path; empty keeps none).
    explicit TfrmWarning(const QString& settingsFile);
    // Saves the position.
    ~TfrmWarning() override;

    QFrame* Panel;
    QLabel* WarnLabel;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool DragMessage(QEvent* e);
    void restorePosition();
    void savePosition();

    QString settingsFile_;
    QPoint startPoint_;  // of the drag, screen coordinates
    QPoint startPos_;    // of the window when the drag began
    bool dragging_ = false;
};

// The open warning window; null when none.
TfrmWarning* FindWarningForm();
// Shows text under caption. A window is made only for a document window; without one and without an open
// warning nothing is shown. Errors are passed over. Always false.
bool ShowWarning(QWidget* documentWindow, const QString& caption, const QString& text);
// Closes (and frees) the open warning window. Always false.
bool CloseWarning();
