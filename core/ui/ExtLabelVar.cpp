/*
 * Keeps one text and derives from it the painted lines, the label's size and the shortcut grabbed
 * for its mnemonic. A new text passes OnChange first; shortcut, bounds and repaint follow, and
 * OnHaveChanged comes last, so its handler finds the label up to date. Measuring and painting
 * share shownText and one set of flags.
 */
#include "core/ui/ExtLabelVar.h"

#include "core/ui/PaintedText.h"

#include <QEvent>
#include <QKeySequence>
#include <QLocale>
#include <QPainter>
#include <QShortcutEvent>

namespace {

// A label draws and measures with the same flags, so that AutoSize fits the text exactly.
constexpr int kLabelTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic;

}  // namespace

TExtLabelVar::TExtLabelVar(QWidget* parent) : TExtValueControl(parent) {
    resize(65, 17);
}

void TExtLabelVar::SetTextValue(const QString& text) {
    // The comparison takes the text as offered, before upper-casing: with UpperCase on, "abc"
    // offered to a label holding "ABC" still goes to OnChange.
    if (text == text_)
        return;
    QString value = upperCase_ ? QLocale().toUpper(text) : text;
    bool action = true;
    if (OnChange)
        OnChange(this, text_, value, action);
    if (!action)
        return;
    text_ = value;
    changed_ = true;
    updateAccelerator();
    adjustBounds();
    update();
    if (OnHaveChanged)
        OnHaveChanged(this);
}

bool TExtLabelVar::Valid() {
    bool valid = true;
    if (OnValidate)
        OnValidate(this, valid);
    return valid;
}

void TExtLabelVar::SetBorder(bool on) {
    border_ = on;
    update();
}

void TExtLabelVar::SetFontColor(const QColor& color) {
    fontColor_ = color;
    update();
}

void TExtLabelVar::SetEnabled(bool on) {
    // Replaces an earlier SetTransparent: enabling the label makes it opaque again.
    transparent_ = !on;
    TExtValueControl::SetEnabled(on);
}

void TExtLabelVar::SetTransparent(bool on) {
    transparent_ = on;
    update();
}

void TExtLabelVar::SetAutoSize(bool on) {
    autoSize_ = on;
    adjustBounds();
}

void TExtLabelVar::SetWordWrap(bool on) {
    wordWrap_ = on;
    adjustBounds();
    update();
}

void TExtLabelVar::SetShowAccelChar(bool on) {
    showAccelChar_ = on;
    updateAccelerator();
}

void TExtLabelVar::SetFocusControl(QWidget* control) {
    focusControl_ = control;
    updateAccelerator();
}

QString TExtLabelVar::shownText() const {
    // Only the first 255 characters are painted and measured; text_ keeps the rest.
    return PaintedLines(text_.left(255));
}

QSize TExtLabelVar::TextExtent() const {
    QString text = shownText();
    // A blank stands in so that an empty label keeps the height of a line.
    if (text.isEmpty() || (showAccelChar_ && text == u"&"))
        text = QStringLiteral(" ");
    return QFontMetrics(font()).boundingRect(QRect(), kLabelTextFlags, text).size();
}

QSize TExtLabelVar::sizeHint() const {
    return TextExtent();
}

void TExtLabelVar::adjustBounds() {
    if (!autoSize_)
        return;
    const QSize size = TextExtent();
    // right() is x + width - 1: at x 100 and width 65 it is 164, so a new width of 40 moves x to
    // 125 and right() stays 164.
    if (alignment_ & Qt::AlignRight)
        setGeometry(geometry().right() + 1 - size.width(), y(), size.width(), size.height());
    else
        resize(size);
}

void TExtLabelVar::updateAccelerator() {
    // The old shortcut is released first, or each new text could leave another one grabbed.
    if (accelerator_ != 0) {
        releaseShortcut(accelerator_);
        accelerator_ = 0;
    }
    if (!focusControl_ || !showAccelChar_)
        return;
    const QKeySequence key = QKeySequence::mnemonic(text_);
    if (!key.isEmpty())
        accelerator_ = grabShortcut(key);
}

bool TExtLabelVar::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == accelerator_ &&
        accelerator_ != 0) {
        QWidget* target = focusControl_;
        if (isEnabled() && target && target->isEnabled() && target->isVisible() &&
            target->focusPolicy() != Qt::NoFocus)
            target->setFocus(Qt::ShortcutFocusReason);
        // The shortcut counts as handled even when the target cannot take the focus.
        return true;
    }
    return TExtValueControl::event(e);
}

void TExtLabelVar::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange)
        adjustBounds();
    TExtValueControl::changeEvent(e);
}

void TExtLabelVar::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    if (!transparent_)
        p.fillRect(rect(), Color());
    // A disabled label keeps its own text colour: the state shows in the background, not in grey text.
    p.setPen(fontColor_);
    p.drawText(rect(), kLabelTextFlags, shownText());
    if (border_) {
        p.setPen(QColor(128, 128, 128));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so both
        // shrink by one to stay inside.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
