// The buttons the caption decorator draws into its caption row. They are not widgets: the decorator
// places them, paints them and hands them the mouse, and a button only keeps its looks and runs its
// click. A custom button tells the decorator its caption when clicked.
#pragma once

#include "ui/kit/CaptionPaint.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class ToxForm;

class TNCButton : public QObject {
    Q_OBJECT
  public:
    explicit TNCButton(ToxForm* decorator);

    ToxForm* Decorator() const { return decorator_; }

    QString Caption;
    QImage Glyph;
    // Shown while the button is pressed or down, when not null.
    QImage DownGlyph;
    // Takes part in layout and painting.
    bool Shown = true;
    // Two pixels are left free to the button's left.
    bool GapAfter = false;
    bool Enabled = true;
    // Stays down (the on-top button while the form is on top).
    bool Down = false;
    // A font of its own in place of the caption font.
    std::optional<QFont> OwnFont;
    // Window coordinates; 16 by 15 until the decorator lays it out.
    QRect Bounds{0, 0, 16, 15};

    // The left button went down on it and has not come up.
    bool Pressed() const { return pressed_; }
    // Drawn pressed: pressed with the cursor over it.
    bool LooksPressed() const { return pressed_ && over_; }

    // The mouse as the decorator hands it over; each answers whether the looks changed.
    bool MouseDown();
    bool MouseMove(bool over);
    // Raised again; runs the click when the cursor is still over the button.
    bool MouseUp(bool over);

    virtual void Click();
    std::function<void()> OnClick;

    // Paints the button at Bounds moved by offset, in the caption font (or its own) and colours.
    void Paint(QPainter& p, const QPoint& offset, const QFont& captionFont, const TCaptionColors& colors) const;

  private:
    ToxForm* decorator_;
    bool pressed_ = false;
    bool over_ = false;
};

// One line of the decorator's custom buttons; its click tells the decorator its caption.
class TNCCustomButton : public TNCButton {
    Q_OBJECT
  public:
    explicit TNCCustomButton(ToxForm* decorator);
    ~TNCCustomButton() override;

    void Click() override;
};
