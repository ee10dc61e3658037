/*
 * Joins a masked line and a button into one control: an event filter on the line turns F4 and
 * focus changes into the optional handlers, and the layout is done by hand. Open records the
 * line's value as the baseline that IsModified compares with, so it has to run before an editing
 * session starts. The frame starts hidden and passes its own focus on to the line.
 */
#include "platform/vcl/ComboEdit.h"

#include "platform/vcl/MaskedEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace vcl {

ComboEdit::ComboEdit(QWidget* parent) : QFrame(parent), edit_(new MaskEdit(this)), button_(new QToolButton(this)) {
    button_->setText(u"..."_s);
    button_->setFocusPolicy(Qt::NoFocus);
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    connect(button_, &QToolButton::clicked, this, [this] {
        if (OnButton)
            OnButton();
    });
    hide();
}

void ComboEdit::Open(const QString& mask, const QString& text) {
    edit_->setEditMask(mask);
    edit_->setValue(text);
    // Read back from the line, so a value reshaped by the mask does not count as a modification.
    opened_ = edit_->value();
    marked_ = false;
}

QString ComboEdit::Text() const {
    return edit_->value();
}

void ComboEdit::SetText(const QString& text) {
    edit_->setValue(text);
}

bool ComboEdit::IsModified() const {
    // Values are compared, not keystrokes: typing "12" into "123" and back to "12" leaves it
    // unmodified unless MarkModified was called.
    return marked_ || edit_->value() != opened_;
}

bool ComboEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return QFrame::eventFilter(watched, event);
    // F4 belongs to the line even where its window has a command on F4 (the editor windows' picker).
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // An accepted override makes Qt deliver F4 as a plain key press, which the next branch
        // handles.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        if (OnButton)
            OnButton();
        return true;
    }
    if (event->type() == QEvent::FocusIn && OnEnter) {
        OnEnter();
    } else if (event->type() == QEvent::FocusOut && OnExit) {
        // A picker or a popup taking the focus for a while is part of the editing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            OnExit();
    }
    return QFrame::eventFilter(watched, event);
}

void ComboEdit::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const QRect inside = contentsRect();
    const int buttonWidth = std::min(ButtonWidth, inside.width());
    edit_->setGeometry(inside.x(), inside.y(), inside.width() - buttonWidth, inside.height());
    // QRect::right() is the last pixel inside, hence the + 1: a width of 100 from 0 puts the
    // button at 85 to 99.
    button_->setGeometry(inside.right() + 1 - buttonWidth, inside.y(), buttonWidth, inside.height());
}

}  // namespace vcl
