/*
 * Lays a line edit over a mask engine, which owns the text while there is a mask. A key handler
 * copies the widget's cursor or selection into the engine, lets the engine apply the key and
 * writes the resulting row back with showEngine. The two concrete edits own their engine and
 * replace it when the mask changes; without one, keys and values go to the plain line edit.
 */
#include "platform/vcl/MaskedEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace vcl {

MaskedLineEdit::MaskedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setDragEnabled(false);
    setAcceptDrops(false);
    // The line edit's own menu would paste and delete behind the mask's back.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Text set past the engine, by a plain setText for instance, is overwritten with the engine's
    // row. The showing_ flag keeps showEngine's own setText from coming back here.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!showing_ && engine())
            showEngine();
    });
}

void MaskedLineEdit::showEngine() {
    MaskEngine* e = engine();
    if (!e)
        return;
    showing_ = true;
    // The length goes first, because the line edit cuts text to its maximum, and the cursor last,
    // because setText moves it to the end.
    setMaxLength(std::max(e->length(), 1));
    setText(e->displayText());
    setCursorPosition(e->cursor());
    showing_ = false;
}

// Uses the engine unchecked, so callers make sure first that there is one.
void MaskedLineEdit::takeSelection() {
    MaskEngine* e = engine();
    if (hasSelectedText())
        e->select(selectionStart(), selectionStart() + int(selectedText().size()));
    else
        e->setCursor(cursorPosition());
}

// Beeps only when every character was refused; a paste taken in part goes in silently.
void MaskedLineEdit::typeText(const QString& text) {
    takeSelection();
    if (engine()->typeText(text) == 0 && !text.isEmpty())
        QApplication::beep();
    showUserEdit();
}

void MaskedLineEdit::showUserEdit() {
    showEngine();
    // Showing goes through setText, which clears the flag that a user's edit sets.
    setModified(true);
}

void MaskedLineEdit::keyPressEvent(QKeyEvent* e) {
    MaskEngine* m = engine();
    if (!m)
        return QLineEdit::keyPressEvent(e);
    if (e == QKeySequence::Paste)
        return typeText(QApplication::clipboard()->text());
    if (e == QKeySequence::Cut) {
        // The copy must come before the row is shown again, since setText drops the widget's
        // selection.
        copy();
        takeSelection();
        m->deleteForward();
        return showUserEdit();
    }
    // The engine keeps no history, so both keys are swallowed rather than left to change the
    // widget's text alone.
    if (e == QKeySequence::Undo || e == QKeySequence::Redo)
        return;
    switch (e->key()) {
        case Qt::Key_Backspace:
            takeSelection();
            m->backspace();
            return showUserEdit();
        case Qt::Key_Delete:
            takeSelection();
            m->deleteForward();
            return showUserEdit();
        default:
            break;
    }
    const QString text = e->text();
    // Control and Meta combinations are left out so that shortcuts such as Copy still reach the
    // line edit.
    const bool printable =
        !text.isEmpty() && text[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable)
        return typeText(text);
    QLineEdit::keyPressEvent(e);
}

void MaskedLineEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (!engine())
        return QLineEdit::inputMethodEvent(e);
    // Only committed text enters the row; text still being composed is dropped.
    if (!e->commitString().isEmpty())
        typeText(e->commitString());
    e->accept();
}

// ---------------------------------------------------------------------------------------------------------

MaskEdit::MaskEdit(QWidget* parent) : MaskedLineEdit(parent) {}

void MaskEdit::setEditMask(const QString& mask) {
    // Read before the mask is replaced, because value() answers through the current one.
    const QString before = value();
    maskText_ = mask;
    mask_ = mask.isEmpty() ? nullptr : std::make_unique<EditMask>(mask);
    // Lifts the limit showEngine had set to the old row's length, back to the line edit's default,
    // before setValue could have its text cut.
    if (!mask_)
        setMaxLength(32767);
    setValue(before);
}

QString MaskEdit::value() const {
    return mask_ ? mask_->text() : text();
}

void MaskEdit::setValue(const QString& value) {
    if (!mask_)
        return setText(value);
    mask_->setText(value);
    showEngine();
}

bool MaskEdit::isComplete() const {
    return !mask_ || mask_->isComplete();
}

// ---------------------------------------------------------------------------------------------------------

PictureEdit::PictureEdit(QWidget* parent) : MaskedLineEdit(parent) {}

// Makes a new engine and carries no text over, so the mask, data type and epoch are best set
// before the value. User characters and the overtype setting are applied again from the edit's own
// copies.
void PictureEdit::rebuild() {
    mask_ = maskText_.isEmpty() ? nullptr : std::make_unique<PictureMask>(maskText_, type_, epoch_);
    if (mask_) {
        for (auto it = userChars_.cbegin(); it != userChars_.cend(); ++it)
            mask_->setUserChars(it.key(), it.value());
        // An unforced field is back in insert mode after each rebuild, whatever the Insert key had
        // chosen.
        mask_->setOvertype(forceOvertype_);
        showEngine();
    } else {
        setMaxLength(32767);
        clear();
    }
}

void PictureEdit::setPictureMask(const QString& mask) {
    maskText_ = mask;
    rebuild();
}

void PictureEdit::setDataType(PictureType type) {
    type_ = type;
    rebuild();
}

void PictureEdit::setEpoch(int epoch) {
    epoch_ = epoch;
    rebuild();
}

void PictureEdit::setUserChars(QChar code, const QString& chars) {
    userChars_[code] = chars;
    if (mask_)
        mask_->setUserChars(code, chars);
}

void PictureEdit::setForceOvertype(bool on) {
    forceOvertype_ = on;
    if (mask_)
        mask_->setOvertype(on);
}

QString PictureEdit::value() const {
    return mask_ ? mask_->text() : text();
}

void PictureEdit::setValue(const QString& value) {
    if (!mask_)
        return setText(value);
    mask_->setText(value);
    showEngine();
}

void PictureEdit::setValueWithoutLiterals(const QString& value) {
    if (!mask_)
        return setText(value);
    mask_->setTextWithoutLiterals(value);
    showEngine();
}

void PictureEdit::mousePressEvent(QMouseEvent* e) {
    MaskedLineEdit::mousePressEvent(e);
    // The line edit has placed the caret by now, and the mask may move it. A selection is left
    // alone, as setting the cursor would drop it.
    if (mask_ && !hasSelectedText())
        setCursorPosition(mask_->clickedCaret(cursorPosition()));
}

void PictureEdit::keyPressEvent(QKeyEvent* e) {
    // Only the bare key toggles; Shift+Insert goes on to the base handler, where it can count as
    // Paste.
    if (mask_ && e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        if (!forceOvertype_)
            mask_->setOvertype(!mask_->overtype());
        return;
    }
    MaskedLineEdit::keyPressEvent(e);
}

}  // namespace vcl
