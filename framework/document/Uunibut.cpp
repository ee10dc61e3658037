// The button itself: states under the mouse, groups of exclusive buttons, painting in fixed greys, the
// accelerator, and the picture an action brings.
#include "framework/document/Uunibut.h"

#include "platform/vcl/Action.h"
#include "platform/vcl/Canvas.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace {

// Raised in the constructor and lowered in the destructor; a plain int is enough because widgets
// live on the GUI thread.
int buttons = 0;

// The fixed greys of the faces and frames.
constexpr vcl::Color kUpFace = vcl::rgb(200, 200, 200);
constexpr vcl::Color kPressedFace = vcl::rgb(230, 230, 240);
constexpr vcl::Color kDisabledFace = vcl::rgb(220, 220, 220);
constexpr vcl::Color kUpLight = vcl::rgb(220, 220, 220);
constexpr vcl::Color kUpDark = vcl::rgb(180, 180, 180);
// In the pressed pair the top-left colour is the darker one, the reverse of the raised pair, which
// makes the frame look sunken.
constexpr vcl::Color kPressedLight = vcl::rgb(180, 180, 200);
constexpr vcl::Color kPressedDark = vcl::rgb(220, 220, 240);

// Changes the colour of the current pen and leaves it changed, so a caller that needs its old pen
// has to save it.
void line(vcl::Canvas& c, vcl::Color color, int x1, int y1, int x2, int y2) {
    vcl::Pen pen = c.pen();
    pen.color = color;
    c.setPen(pen);
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

// A one-pixel frame: top and left in one colour, bottom and right (corners included) in the other.
void frame(vcl::Canvas& c, const vcl::Rect& r, vcl::Color topLeft, vcl::Color bottomRight) {
    // Right and bottom lie one past the rectangle: with a width of 23 the last column is 22.
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    line(c, topLeft, l, b, l, t);
    line(c, topLeft, l, t, rr, t);
    line(c, bottomRight, rr, t, rr, b);
    // Drawn last and run on to l - 1, so that the bottom-left corner takes this colour over the
    // one already there.
    line(c, bottomRight, rr, b, l - 1, b);
}

// The desktop's dither of face and highlight, an 8 x 8 checkerboard.
QImage ditherPattern() {
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixelColor(x, y, vcl::toQColor((x + y) % 2 ? vcl::clBtnHighlight : vcl::clBtnFace));
    return pattern;
}

}  // namespace

vcl::Rect DrawButtonFace(vcl::Canvas& Canvas, const vcl::Rect& Client, int /*BevelWidth*/, TButtonStyle Style,
                         bool /*IsRounded*/, bool IsDown, bool /*IsFocused*/) {
    // Every desktop here draws controls in the new style.
    const bool newStyle = Style == bsNew || Style == bsAutoDetect;
    vcl::Rect r = Client;
    if (newStyle && IsDown) {
        // Brush and pen are saved because the fill and every line below replace them.
        const vcl::Brush brush = Canvas.brush();
        const vcl::Pen pen = Canvas.pen();
        Canvas.setBrush({vcl::clBtnFace, vcl::bsSolid});
        Canvas.fillRect(r);
        const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
        line(Canvas, vcl::cl3DDkShadow, l, b, l, t);  // inner sunken edge, top and left
        line(Canvas, vcl::cl3DDkShadow, l, t, rr + 1, t);
        line(Canvas, vcl::clBtnHighlight, rr, t, rr, b + 1);  // outer sunken edge, bottom and right
        line(Canvas, vcl::clBtnHighlight, l, b, rr, b);
        line(Canvas, vcl::clBtnShadow, l + 1, b - 1, l + 1, t + 1);  // one pixel inside, outer sunken edge
        line(Canvas, vcl::clBtnShadow, l + 1, t + 1, rr, t + 1);
        Canvas.setPen(pen);
        Canvas.setBrush(brush);
    }
    // A client of (0, 0, 23, 22) gives (1, 1, 21, 20), and (2, 2, 22, 21) when down. The raised
    // and the old style draw nothing and just get this rectangle.
    r = {Client.left + 1, Client.top + 1, Client.right - 2, Client.bottom - 2};
    if (IsDown)
        r = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    return r;
}

TUniButton::TUniButton(QWidget* Owner) : QWidget(Owner) {
    glyph_.OnChange = [this] { update(); };
    setGeometry(0, 0, 23, 22);
    // Without tracking, Qt sends moves only while a mouse button is held, and mouseMoveEvent could
    // not notice the pointer hovering.
    setMouseTracking(true);
    ++buttons;
}

TUniButton::~TUniButton() {
    --buttons;
}

int TUniButton::ButtonCount() {
    return buttons;
}

void TUniButton::SetAllowAllUp(bool Value) {
    allowAllUp_ = Value;
    // The flag is shared by the group, so the other members take over the new value at once.
    UpdateExclusive();
}

void TUniButton::SetGroupIndex(int Value) {
    groupIndex_ = Value;
    UpdateExclusive();
}

void TUniButton::SetDown(bool Value) {
    if (groupIndex_ == 0)
        Value = false;
    // In a group that must keep one button down, a down button cannot be raised from here; it goes
    // up when another member goes down.
    if (Value == down_ || (down_ && !allowAllUp_))
        return;
    down_ = Value;
    if (Value) {
        // After a mouse press the state is already bsDown, and the release handler does the
        // repaint itself.
        if (state_ == bsUp)
            update();
        state_ = bsExclusive;
        // down_ has to be set before this call, because the other members read it to decide
        // whether to go up.
        UpdateExclusive();
    } else {
        state_ = bsUp;
        repaint();
    }
}

void TUniButton::SetCaption(const QString& Value) {
    caption_ = Value;
    // The old key is given up first, or it would go on clicking the button. A caption such as
    // "&Open" then takes Alt+O; one without a mnemonic leaves the id at 0.
    if (accelerator_ != 0)
        releaseShortcut(accelerator_);
    accelerator_ = 0;
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!key.isEmpty())
        accelerator_ = grabShortcut(key);
    update();
}

void TUniButton::SetFlat(bool Value) {
    if (Value != flat_) {
        flat_ = Value;
        update();
    }
}

void TUniButton::SetGlyph(const vcl::Bitmap& Value) {
    glyph_.SetGlyph(Value);
    update();
}

void TUniButton::SetLayout(TButtonLayout Value) {
    if (Value != layout_) {
        layout_ = Value;
        update();
    }
}

void TUniButton::SetMargin(int Value) {
    if (Value != margin_ && Value >= -1) {
        margin_ = Value;
        update();
    }
}

void TUniButton::SetNumGlyphs(int Value) {
    Value = std::clamp(Value, 1, 4);
    if (Value != glyph_.NumGlyphs()) {
        glyph_.SetNumGlyphs(Value);
        update();
    }
}

void TUniButton::SetSpacing(int Value) {
    if (Value != spacing_) {
        spacing_ = Value;
        update();
    }
}

void TUniButton::SetTransparent(bool Value) {
    transparent_ = Value;
    // Tells Qt not to erase the background before painting; paintEvent fills the whole client area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent, !Value);
    update();
}

void TUniButton::SetAction(QAction* Value) {
    // Cuts the old action off, so that its later changes no longer overwrite this button. Setting
    // nullptr keeps the caption, tip and picture already taken.
    if (action_)
        disconnect(action_, nullptr, this, nullptr);
    action_ = Value;
    if (action_) {
        connect(action_, &QAction::changed, this, [this] { ActionChange(false); });
        ActionChange(true);
    }
}

void TUniButton::ActionChange(bool /*CheckDefaults*/) {
    if (!action_)
        return;
    // Runs on every change of the action, so a caption or tip set by hand lasts only until the
    // next one.
    SetCaption(action_->text());
    setEnabled(action_->isEnabled());
    setToolTip(action_->toolTip());
    auto* custom = qobject_cast<vcl::CustomAction*>(action_.data());
    // A picture the button already has wins, including one taken from the action earlier; a later
    // change of image index therefore has no effect.
    if (!custom || !custom->images() || !Glyph().empty())
        return;
    const vcl::ImageList& images = *custom->images();
    if (custom->imageIndex() < 0 || custom->imageIndex() >= images.count())
        return;
    vcl::Bitmap picture(images.width(), images.height());
    // Filled before the image is drawn, so that the parts the image leaves clear share one uniform
    // colour.
    picture.canvas().setBrush({vcl::clFuchsia, vcl::bsSolid});
    picture.canvas().fillRect({0, 0, images.width(), images.height()});
    images.draw(picture.canvas(), 0, 0, custom->imageIndex());
    picture.canvas().release();
    SetGlyph(picture);
}

void TUniButton::Loaded() {
    glyph_.CreateButtonGlyph(isEnabled() ? bsUp : bsDisabled);
}

// A handler replaces the action: with OnClick set, the action is not triggered and the handler
// must do so if it wants that.
void TUniButton::Click() {
    if (OnClick)
        OnClick(this);
    else if (action_)
        action_->trigger();
}

unsigned TUniButton::BiDiFlags() const {
    return layoutDirection() == Qt::RightToLeft ? vcl::DT_RIGHT | vcl::DT_RTLREADING : 0;
}

bool TUniButton::Inside(QPoint p) const {
    // The bottom row's lower neighbour still counts, as it always has for these buttons.
    return p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
}

void TUniButton::paintEvent(QPaintEvent* /*e*/) {
    // The state is brought in line with the enabled flag before anything is drawn from it. Ending
    // the drag here means that a release after the button was disabled does not click.
    if (!isEnabled()) {
        state_ = bsDisabled;
        dragging_ = false;
    } else if (state_ == bsDisabled) {
        state_ = down_ && groupIndex_ != 0 ? bsExclusive : bsUp;
    }
    QPainter p(this);
    vcl::Canvas canvas(&p);
    canvas.setFont(vcl::Font::fromQFont(font(), vcl::fromQColor(palette().color(QPalette::ButtonText))));
    const bool pressed = state_ == bsDown || state_ == bsExclusive;
    const vcl::Rect client{0, 0, width(), height()};
    canvas.setBrush({pressed ? kPressedFace : state_ == bsDisabled ? kDisabledFace : kUpFace, vcl::bsSolid});
    canvas.fillRect(client);
    if (pressed)
        frame(canvas, client, kPressedLight, kPressedDark);
    else
        frame(canvas, client, kUpLight, kUpDark);
    const QPoint offset = pressed ? QPoint(1, 1) : QPoint(0, 0);
    // Painted over the face but inset by one pixel to keep the frame, and before the picture and
    // caption so that they stay on top. A flat button under the mouse goes without it.
    if (state_ == bsExclusive && (!flat_ || !mouseInControl_))
        p.fillRect(QRect(1, 1, width() - 2, height() - 2), QBrush(ditherPattern()));
    glyph_.Draw(canvas, client, offset, caption_, layout_, margin_, spacing_, state_, transparent_,
                BiDiFlags());
}

void TUniButton::MouseDown(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled()) {
        if (state_ != bsDown) {
            state_ = bsDown;
            // Paints at once rather than later, so the pressed look is there before OnMouseDown
            // runs.
            repaint();
        }
        dragging_ = true;
    }
}

void TUniButton::mousePressEvent(QMouseEvent* e) {
    MouseDown(e);
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), e->position().toPoint().x(),
                    e->position().toPoint().y());
}

void TUniButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click presses the button as any press does.
    mousePressEvent(e);
    // SetDown refuses down outside a group, so a button that stands alone gets a second press and
    // click here but no OnDblClick.
    if (e->button() == Qt::LeftButton && down_ && OnDblClick)
        OnDblClick(this);
}

void TUniButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (dragging_) {
        // An up button dragged off its area goes from bsDown to bsUp, and back to bsDown on
        // return; one that is down shows bsExclusive in both places. Qt keeps sending moves from
        // outside while the mouse button is held.
        TButtonState state = down_ ? bsExclusive : bsUp;
        if (Inside(at))
            state = down_ ? bsExclusive : bsDown;
        if (state != state_) {
            state_ = state;
            repaint();
        }
    } else if (!mouseInControl_) {
        UpdateTracking();
    }
    if (OnMouseMove)
        OnMouseMove(this, e->modifiers(), at.x(), at.y());
}

void TUniButton::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (dragging_) {
        // Cleared first, since MouseLeave ignores the pointer while a drag is on and
        // UpdateTracking may call it below.
        dragging_ = false;
        const bool inside = Inside(at);
        if (groupIndex_ == 0) {
            state_ = bsUp;
            mouseInControl_ = false;
            if (inside)
                update();
        } else if (inside) {
            SetDown(!down_);
            if (down_)
                repaint();
        } else {
            if (down_)
                state_ = bsExclusive;
            repaint();
        }
        // Comes after the group has settled, so the handler reads the new Down value.
        if (inside)
            Click();
        UpdateTracking();
    }
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), at.x(), at.y());
}

void TUniButton::UpdateTracking() {
    // Hovering changes the look of flat buttons only.
    if (!flat_ || !isEnabled())
        return;
    // Marked the other way round, so that the enter or leave below sets the true state.
    mouseInControl_ = QApplication::widgetAt(QCursor::pos()) != this;
    if (mouseInControl_)
        MouseLeave();
    else
        MouseEnter();
}

void TUniButton::MouseEnter() {
    // No hover look while a widget has grabbed the mouse.
    if (flat_ && !mouseInControl_ && isEnabled() && !QWidget::mouseGrabber()) {
        mouseInControl_ = true;
        repaint();
    }
}

void TUniButton::MouseLeave() {
    if (flat_ && mouseInControl_ && isEnabled() && !dragging_) {
        mouseInControl_ = false;
        repaint();
    }
}

void TUniButton::UpdateExclusive() {
    // A group is the direct children of one parent with the same index; buttons in a nested
    // container form a group of their own. Index 0 means no group.
    if (groupIndex_ == 0 || !parentWidget())
        return;
    for (TUniButton* other : parentWidget()->findChildren<TUniButton*>(Qt::FindDirectChildrenOnly))
        other->ButtonPressed(groupIndex_, this);
}

void TUniButton::ButtonPressed(int Group, TUniButton* Sender) {
    if (Group != groupIndex_ || Sender == this)
        return;
    // With A down and B just pressed in group 3, A goes up without OnClick being called. If the
    // sender is not down, nothing is raised and just the flag below is passed on.
    if (Sender->down_ && down_) {
        down_ = false;
        state_ = bsUp;
        repaint();
    }
    allowAllUp_ = Sender->allowAllUp_;
}

void TUniButton::SysColorChange() {
    // The images have to be released first, because CreateButtonGlyph makes an image only when it
    // is missing and would return the old colours.
    glyph_.Invalidate();
    glyph_.CreateButtonGlyph(state_);
    update();
}

bool TUniButton::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Shortcut:
            if (accelerator_ != 0 && static_cast<QShortcutEvent*>(e)->shortcutId() == accelerator_) {
                if (isEnabled() && isVisible() && parentWidget() && parentWidget()->isVisible()) {
                    // The key calls Click directly: Down does not change, and no mouse handler
                    // runs.
                    Click();
                    return true;
                }
            }
            break;
        case QEvent::Enter:
            MouseEnter();
            break;
        case QEvent::Leave:
            MouseLeave();
            break;
        case QEvent::ThemeChange:
        case QEvent::ApplicationPaletteChange:
            SysColorChange();
            break;
        default:
            break;
    }
    return QWidget::event(e);
}

void TUniButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        glyph_.CreateButtonGlyph(isEnabled() ? bsUp : bsDisabled);
        // Has an effect only on enabling, when the pointer may already be over the button; for a
        // disabled one it returns at once.
        UpdateTracking();
        repaint();
    } else if (e->type() == QEvent::FontChange) {
        update();
    }
    QWidget::changeEvent(e);
}
