// A caption label that the user may move and resize with the mouse at run time: the right and bottom
// edge strips resize it, the rest moves it. While the mouse is held a rubber-band frame shows where the
// label will go; it moves or resizes when the button is let go. With none of the options it is a plain
// label with an optional shadow.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>

class QRubberBand;

class TExtRxLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TExtRxLabel(QWidget* parent = nullptr);

    bool AllowDrag = false;
    bool ResizeX = false;
    bool ResizeY = false;
    // Raised look (a shadow of 1) while the mouse is over the label.
    bool PopUp = false;
    // Width of the edge strips that start resizing.
    int MouseZone = 4;

    int ShadowSize() const { return shadowSize_; }
    void SetShadowSize(int size);

    enum class Operation { None, Move, ResizeWidth, ResizeHeight, ResizeBoth };
    Operation CurrentOperation() const { return operation_; }

    std::function<void(TExtRxLabel*)> OnMouseEnter;
    std::function<void(TExtRxLabel*)> OnMouseLeave;
    std::function<void(TExtRxLabel*)> OnPositionChanged;
    std::function<void(TExtRxLabel*)> OnSizeChanged;
    std::function<void(TExtRxLabel*)> OnDragging;
    std::function<void(TExtRxLabel*)> OnResizing;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

  private:
    bool active() const { return AllowDrag || ResizeX || ResizeY; }
    void chooseCursor(QPoint at);
    QSize blank() const;

    int shadowSize_ = 0;
    Operation operation_ = Operation::None;
    QPoint start_;      // the mouse, in the parent's coordinates, when the button went down
    QRect startRect_;   // the label's place then
    QRect target_;      // where it goes when the button is let go
    QPointer<QRubberBand> band_;
};
