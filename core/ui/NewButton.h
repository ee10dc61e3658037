// The program's push button: drawn entirely by itself, flat until the mouse comes over it (or it is the
// window's default button), then raised with rounded corners; a small round lamp left of the caption
// shows the state: off, lit while hot or default, green while pressed. A disabled button has grey text,
// never lights up and does not click.
#pragma once

#include <QColor>
#include <QList>
#include <QPushButton>
#include <QRect>

#include <array>
#include <functional>

class TNewButton : public QPushButton {
    Q_OBJECT
  public:
    explicit TNewButton(QWidget* parent = nullptr);

    const QColor& BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& c) { setColor(borderColor_, c); }
    const QColor& ShadowColor() const { return shadowColor_; }
    void SetShadowColor(const QColor& c) { setColor(shadowColor_, c); }
    const QColor& LedOffColor() const { return ledOffColor_; }
    void SetLedOffColor(const QColor& c) { setColor(ledOffColor_, c); }
    const QColor& LedOnColor() const { return ledOnColor_; }
    void SetLedOnColor(const QColor& c) { setColor(ledOnColor_, c); }
    const QColor& LedDownColor() const { return ledDownColor_; }
    void SetLedDownColor(const QColor& c) { setColor(ledDownColor_, c); }
    int LedPosition() const { return ledPosition_; }
    void SetLedPosition(int x) { setSize(ledPosition_, x); }
    int Space() const { return space_; }
    void SetSpace(int space) { setSize(space_, space); }
    int RoundSize() const { return roundSize_; }
    void SetRoundSize(int size) { setSize(roundSize_, size); }

    bool Hot() const { return hot_; }
    bool IsPressed() const { return pressed_; }

    // One rounded rectangle of the outline, corners as the painter's old rectangle calls took them
    // (right and bottom exclusive).
    struct Outline {
        int left, top, right, bottom;
        QColor color;
        bool operator==(const Outline&) const = default;
    };
    // The outline of the present state, in drawing order.
    QList<Outline> Outlines() const;
    QPoint LedOrigin() const;
    QColor LedColor() const;
    QColor CaptionColor() const;

    // The lamp, row by row: S the button shadow, H the highlight, L the lamp colour, '.' untouched.
    static constexpr std::array<const char*, 7> kLed = {"..SSS..", ".SLLLH.", "SLLLLLH", "SLHLLLH",
                                                        "SLLLLLH", ".SLLLH.", "..HHH.."};

    std::function<void(TNewButton*)> OnMouseEnter;
    std::function<void(TNewButton*)> OnMouseLeave;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void setColor(QColor& field, const QColor& c);
    void setSize(int& field, int value);
    bool lit() const { return hot_ || isDefault(); }

    QColor borderColor_ = Qt::white;
    QColor shadowColor_ = QColor(128, 128, 128);
    QColor ledOffColor_ = QColor(192, 192, 192);
    QColor ledOnColor_ = QColor(0, 0, 128);
    QColor ledDownColor_ = QColor(0, 255, 0);
    int ledPosition_ = 10;
    int space_ = 10;
    int roundSize_ = 20;
    bool hot_ = false;
    bool pressed_ = false;
    bool pressedLook_ = false;
};
