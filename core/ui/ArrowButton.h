// The small triangular button beside a value label that opens the value's picker. It is window-less in
// spirit: a painted triangle with a bevel that sinks while the left button is held, and a click when the
// button is let go over it.
#pragma once

#include <QColor>
#include <QPolygon>
#include <QWidget>

#include <functional>

class QPainter;

enum TButtonDirection { arwUP, arwRIGHT, arwLEFT, arwDOWN };

class TArrowButton : public QWidget {
    Q_OBJECT
  public:
    explicit TArrowButton(QWidget* parent = nullptr);

    TButtonDirection Direction() const { return direction_; }
    void SetDirection(TButtonDirection direction);
    const QColor& ButtonColor() const { return buttonColor_; }
    void SetButtonColor(const QColor& color);
    bool Pressed() const { return pressed_; }

    // The triangle framed in black, with a 3-pixel margin, and the inner triangle filled with the
    // button colour; both for the present size and direction.
    QPolygon OuterTriangle() const;
    QPolygon InnerTriangle() const;

    std::function<void(TArrowButton*)> OnClick;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The bevel of the inner triangle: lit while released, sunk while pressed.
    virtual void DrawEdges(QPainter& p);

  private:
    TButtonDirection direction_ = arwUP;
    QColor buttonColor_ = QColor(0, 128, 128);
    bool pressed_ = false;
};
