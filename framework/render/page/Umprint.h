// The page view's renderer: the page renderer with a list of selection marks drawn over the page after
// every full drawing, and the pointer and key events handed to its owner.
#pragma once

#include "framework/render/Uprint.h"
#include "framework/render/page/Umark.h"

#include <functional>

namespace qor {

class TMarkPrinter : public TPPUPrinter {
    Q_OBJECT
  public:
    using TMouseEvent =
        std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveEvent =
        std::function<void(Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, int X, int Y)>;
    // Key is set to 0 when the handler consumes it.
    using TKeyEvent = std::function<void(int& Key, Qt::KeyboardModifiers Shift)>;

    explicit TMarkPrinter(QWidget* Owner = nullptr);

    TMarkList& Marks() { return marks_; }
    int HDots = 1, VDots = 1;

    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TKeyEvent OnKeyDown, OnKeyUp;

    // The page, then the marks once.
    void Preview() override;
    // The page only; the marks stay as they are.
    void Refresh() override;
    // Draws the marks on the control's own image; a second call takes them off.
    void DrawMarks();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    TMarkList marks_;
};

}  // namespace qor
