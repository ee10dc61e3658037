/*
 * Steers the keyboard in a form through an application-wide event filter, installed on activation
 * and removed on deactivation, hiding or destruction. eventFilter picks out the keys meant for the
 * focused control and gives them to HandleNavigationKey, which moves the focus, closes lists,
 * undoes edits or presses buttons. Movement goes through FindNextEnabledControl, which passes over
 * the controls DisableControl has greyed and listed in skipped_; for Qt these remain enabled. A
 * static slot names the one form whose filter may act, and savedKeyForm_ holds the form to put
 * back.
 */
#include "ui/kit/GetForm.h"

#include "core/ui/ArrowButton.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/PictureMask.h"
#include "platform/widgets/SelectDir.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>

namespace {

const char* const kCancelButtonProperty = "talvCancelButton";
const QColor kGreyedSilver(0xC0, 0xC0, 0xC0);

// The slot is a QPointer, so it reads as null once the form it names is destroyed.
QPointer<TGetForm>& keyFormSlot() {
    static QPointer<TGetForm> form;
    return form;
}

TSelectConstantHook& selectConstantHook() {
    static TSelectConstantHook hook;
    return hook;
}

bool isMemoControl(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// A null widget gives false, so the result of a failed cast can be passed straight in.
bool comboDropped(const QWidget* w) {
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->view() && combo->view()->isVisible();
}

bool comboEditOpen(const QWidget* w) {
    const auto* edit = qobject_cast<const TComboEdit*>(w);
    return edit && edit->PopupVisible();
}

// A picture field holding nothing, or an integer type's 0 (text that is no integer counts as 0).
bool pictureCountsEmpty(vcl::PictureEdit* picture) {
    const QString text = picture->text().trimmed();
    if (text.isEmpty() || (picture->mask() && picture->mask()->isEmpty()))
        return true;
    if (!vcl::isIntegerType(picture->dataType()))
        return false;
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    return !ok || n == 0;
}

// Enter takes the item the arrows went to, Escape leaves the box as it was. The list had the focus;
// hiding it would hand the focus on along the chain, so it goes back to the box. With no selection left
// the list closes at once instead of flashing the item first.
void closeComboList(QComboBox* combo, bool take) {
    // The row is read and set while the list is still open; only then are the selection cleared
    // and the list hidden.
    QAbstractItemView* view = combo->view();
    if (take && view->currentIndex().isValid())
        combo->setCurrentIndex(view->currentIndex().row());
    if (view->selectionModel())
        view->selectionModel()->clearSelection();
    combo->hidePopup();
    combo->setFocus(Qt::PopupFocusReason);
}

// True means an enabled button of a known kind was found, even an arrow button with no OnClick
// set; F4 counts as handled on that result.
bool clickPickerButton(QWidget* button) {
    if (!button || !button->isEnabled())
        return false;
    if (auto* b = qobject_cast<QAbstractButton*>(button)) {
        b->click();
        return true;
    }
    if (auto* arrow = qobject_cast<TArrowButton*>(button)) {
        if (arrow->OnClick)
            arrow->OnClick(arrow);
        return true;
    }
    return false;
}

}  // namespace

void SetSelectConstantHook(TSelectConstantHook hook) {
    selectConstantHook() = std::move(hook);
}

bool SelectConstantHookInstalled() {
    return bool(selectConstantHook());
}

TGetForm::TGetForm(QWidget* parent) : THelpBtnForm(parent) {}

TGetForm::~TGetForm() {
    deactivateFilter();
}

TGetForm* TGetForm::ActiveKeyForm() {
    return keyFormSlot();
}

void TGetForm::SetCancelButton(QPushButton* button, bool cancel) {
    if (button)
        button->setProperty(kCancelButtonProperty, cancel);
}

// A button never marked has no such property; the invalid value reads as false, so it is no cancel
// button.
bool TGetForm::IsCancelButton(const QPushButton* button) {
    return button && button->property(kCancelButtonProperty).toBool();
}

// The filter follows activation: each form keeps the one in force before it and puts it back when it
// loses activation, so a nested dialog hands the keys back to the form under it.
bool TGetForm::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        activateFilter();
    else if (e->type() == QEvent::WindowDeactivate)
        deactivateFilter();
    return THelpBtnForm::event(e);
}

// Hiding takes the filter off without waiting for a deactivation event; if one comes as well, the
// second call finds filterOn_ false and does nothing.
void TGetForm::hideEvent(QHideEvent* event) {
    deactivateFilter();
    THelpBtnForm::hideEvent(event);
}

void TGetForm::activateFilter() {
    // A repeated activation must stop here, or the saved form would be overwritten.
    if (filterOn_)
        return;
    // If the slot already names this form, nothing is saved, since putting it back later would
    // leave the slot on a form that has lost activation.
    savedKeyForm_ = keyFormSlot() == this ? nullptr : keyFormSlot();
    keyFormSlot() = this;
    qApp->installEventFilter(this);
    filterOn_ = true;
}

void TGetForm::deactivateFilter() {
    if (!filterOn_)
        return;
    qApp->removeEventFilter(this);
    filterOn_ = false;
    // The slot is given back only while it still names this form. If another form was activated
    // before this one got its deactivation event, the slot is already that form's and must stay
    // so.
    if (keyFormSlot() == this)
        keyFormSlot() = savedKeyForm_;
    savedKeyForm_ = nullptr;
}

// Gives the control the form reasons about rather than the exact focus widget: the walk up the
// parents stops at this form and returns the first combo box it meets. Null when nothing in the
// window has had the focus.
QWidget* TGetForm::activeControl() const {
    QWidget* w = focusWidget();
    if (!w)
        return nullptr;
    // An editable combo box's line edit and its open list stand for the combo box.
    for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(p))
            return combo;
    return w;
}

bool TGetForm::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride ahead of the key press, so one keystroke can pass here twice.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (keyEvent && keyFormSlot() == this && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* active = activeControl();
        auto* target = qobject_cast<QWidget*>(watched);
        // The key arrives at the focused control, or at the open list of a focused combo box; the same
        // event handed on to the parents is not looked at again.
        const auto* combo = qobject_cast<QComboBox*>(active);
        const bool atControl =
            target && (target == focusWidget() || target == active ||
                       (combo && combo->view() && (target == combo->view() || combo->view()->isAncestorOf(target))));
        if (active && atControl) {
            if (event->type() == QEvent::ShortcutOverride) {
                // An open combo list closes itself on the override of Enter and Escape, before the key
                // is pressed; this form decides about those keys, so it takes them there and lets the
                // key press that follows go by unseen.
                const int k = key->key();
                if (comboDropped(active) &&
                    (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)) {
                    bool handled = false;
                    HandleNavigationKey(key, handled);
                    if (handled) {
                        // Remembered so that the press that follows is swallowed. Otherwise one
                        // Enter on an open list would first take the item and then, with the list
                        // closed, also move on to the next field.
                        overriddenKey_ = k;
                        key->accept();
                        return true;
                    }
                }
            } else {
                if (overriddenKey_ != 0 && key->key() == overriddenKey_) {
                    overriddenKey_ = 0;
                    return true;
                }
                // A press of another key drops the memory, so a later Enter or Escape is not
                // swallowed by mistake.
                overriddenKey_ = 0;
                bool handled = false;
                HandleNavigationKey(key, handled);
                if (handled)
                    return true;
            }
        }
    }
    return THelpBtnForm::eventFilter(watched, event);
}

// RefreshControls runs first so that the search sees the current set of skipped controls. A search
// that comes round to the control itself leaves the focus there but still returns true, so an
// arrow key is used up even with nowhere to go.
bool TGetForm::moveFrom(QWidget* control, bool forward) {
    RefreshControls();
    QWidget* next = FindNextEnabledControl(control, forward, true);
    if (next && next != control)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return next != nullptr;
}

// Leaving handled false lets the key go on to the control. That happens at once for memos and for
// anything that is not a line edit, button or combo box, so a memo keeps its own Enter and arrows.
void TGetForm::HandleNavigationKey(QKeyEvent* key, bool& handled) {
    QWidget* active = activeControl();
    if (!active || isMemoControl(active))
        return;
    auto* picture = qobject_cast<vcl::PictureEdit*>(active);
    auto* comboEdit = qobject_cast<TComboEdit*>(active);
    auto* combo = qobject_cast<QComboBox*>(active);
    auto* edit = qobject_cast<QLineEdit*>(active);
    auto* button = qobject_cast<QAbstractButton*>(active);
    if (!edit && !button && !combo)
        return;
    // The keypad flag is dropped so that Ctrl with the keypad's Enter matches the same test as
    // with the main one.
    const Qt::KeyboardModifiers shift = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (shift == Qt::ControlModifier) {
                // Presses the first default button that is enabled, visible and able to take
                // focus; the key counts as handled even when there is none.
                for (QPushButton* b : findChildren<QPushButton*>()) {
                    if (b->isDefault() && b->isEnabled() && b->isVisibleTo(this) && b->focusPolicy() != Qt::NoFocus) {
                        b->click();
                        break;
                    }
                }
                handled = true;
                return;
            }
            if (qobject_cast<QPushButton*>(active))
                return;  // the button takes Enter itself
            handled = true;
            if (comboDropped(combo)) {
                closeComboList(combo, true);
                RefreshControls();
                return;
            }
            if (comboEdit) {
                const QString text = comboEdit->text().trimmed();
                // A text of only two dots with two spaces between counts as empty, like a blank
                // one. Enter then works the field's popup, and also when the popup is already
                // open; a filled field is simply left for the next.
                if (comboEdit->PopupVisible() || text.isEmpty() || text == QStringLiteral(".  ."))
                    comboEdit->DoClick();
                else
                    moveFrom(active, true);
                return;
            }
            // Unforced, this opens the picker only for an empty field that is not skipped. The
            // focus moves on afterwards whether or not a button was pressed.
            ClickArrowButton(false);
            moveFrom(active, true);
            return;
        }
        case Qt::Key_Escape: {
            // Escape works in stages: it first takes back a change or closes a list, and only when
            // there is nothing of that kind left does it reach the cancel button.
            if (picture) {
                if (picture->isModified()) {
                    SendUndoKey(picture);
                    // Clearing the flag makes the next Escape see an unchanged field and go on to
                    // the cancel button.
                    picture->setModified(false);
                    handled = true;
                }
            } else if (comboDropped(combo)) {
                closeComboList(combo, false);
                handled = true;
            } else if (comboEdit && comboEdit->PopupVisible()) {
                comboEdit->PopupCloseUp(false);
                handled = true;
            } else if (edit && edit->isUndoAvailable()) {
                edit->undo();
                handled = true;
            }
            if (!handled) {
                for (QPushButton* b : findChildren<QPushButton*>()) {
                    if (IsCancelButton(b) && b->isEnabled() && b->isVisibleTo(this) && b->focusPolicy() != Qt::NoFocus) {
                        b->click();
                        handled = true;
                        break;
                    }
                }
            }
            return;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
            // With a list or popup open the arrows are left to it, to move within its items.
            if (!ArrowsNavigate || comboDropped(combo) || comboEditOpen(comboEdit))
                return;
            handled = moveFrom(active, key->key() == Qt::Key_Down);
            return;
        case Qt::Key_Insert:
            if (shift != Qt::ControlModifier || !edit)
                return;
            // A picture field copies at most 255 characters of its selection. A plain edit without
            // a selection leaves the clipboard as it was, yet the key is still handled.
            if (picture)
                QGuiApplication::clipboard()->setText(picture->selectedText().left(255));
            else if (edit->hasSelectedText())
                QGuiApplication::clipboard()->setText(edit->selectedText());
            handled = true;
            return;
        case Qt::Key_F4:
            // Forced, so the picker opens for a filled or skipped field too; the key goes on to
            // the control when no button could be pressed.
            if (shift == Qt::NoModifier)
                handled = ClickArrowButton(true);
            return;
        case Qt::Key_F8:
            if (shift == Qt::NoModifier) {
                // F8 is used up even when no hook is installed.
                if (selectConstantHook())
                    selectConstantHook()(active);
                handled = true;
            }
            return;
        default:
            return;
    }
}

// Presses the picker button that belongs to the active control by name. Unless forced, it refuses
// skipped controls and fields that already hold a value, so passing through a filled field with
// Enter does not open its picker.
bool TGetForm::ClickArrowButton(bool forced) {
    QWidget* active = activeControl();
    if (!active)
        return false;
    if (!forced && !IsControlEnabled(active))
        return false;
    // The button's name is "abtn" plus the control's name without its first five characters:
    // "pEditCountry" leads to "abtnCountry".
    const QString buttonName = QStringLiteral("abtn") + active->objectName().mid(5);
    QWidget* button = nullptr;
    if (auto* picture = qobject_cast<vcl::PictureEdit*>(active)) {
        if (!forced && !pictureCountsEmpty(picture))
            return false;
        button = findChild<QWidget*>(buttonName);
    } else if (auto* edit = qobject_cast<QLineEdit*>(active)) {
        const QString text = edit->text().trimmed();
        if (!forced && !text.isEmpty() && text != QStringLiteral(".  ."))
            return false;
        // A plain edit looks only among its siblings, so a button of the same name on another
        // panel is not taken; the other kinds search the whole form.
        if (QWidget* parent = edit->parentWidget())
            button = parent->findChild<QWidget*>(buttonName, Qt::FindDirectChildrenOnly);
    } else {
        button = findChild<QWidget*>(buttonName);
    }
    return clickPickerButton(button);
}

bool TGetForm::acceptsFocus(QWidget* w) const {
    // isVisibleTo also accepts controls of a form not yet on screen. A widget with a focus proxy
    // is refused because its focus would go to the proxy.
    if (!w->isEnabled() || !w->isVisibleTo(this) || w->focusProxy())
        return false;
    // With CheckTabStop set, the control must take focus by Tab; without it any focus policy but
    // NoFocus will do, focus by click included.
    if (CheckTabStop ? !(w->focusPolicy() & Qt::TabFocus) : w->focusPolicy() == Qt::NoFocus)
        return false;
    if (!IsControlEnabled(w))
        return false;
    // Panels, scroll boxes and forms hold controls; they are never a field themselves.
    const QMetaObject* meta = w->metaObject();
    // The first two tests compare the exact class, so a control derived from QWidget or QFrame can
    // still be a field; group boxes, scroll areas and dialogs are refused with their subclasses.
    if (meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject ||
        qobject_cast<QGroupBox*>(w) || qobject_cast<QScrollArea*>(w) || qobject_cast<QDialog*>(w))
        return false;
    return true;
}

// Walks Qt's focus chain, which is a ring, until a control accepts the focus or the walk is back
// at its start; in that case the start itself is returned. OnLeaveControl is called on every
// search, also when DisableControl moves the focus. A null control starts the walk at the form.
QWidget* TGetForm::FindNextEnabledControl(QWidget* control, bool goNext, bool checkParent) {
    if (OnLeaveControl)
        OnLeaveControl(control);
    QWidget* start = control ? control : this;
    QWidget* w = start;
    for (;;) {
        w = goNext ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return w;
        // The chain may lead through widgets of other windows, which are passed over.
        if (checkParent && w->window() != this)
            continue;
        // Unchecked radio buttons are passed over, so a group is entered at its chosen button.
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked())
            continue;
        if (acceptsFocus(w))
            return w;
    }
}

int TGetForm::skippedIndex(const QWidget* control) const {
    for (int i = 0; i < skipped_.size(); ++i)
        if (skipped_[i].control == control)
            return i;
    return -1;
}

// Tells only whether the control is in the skipped list, not Qt's own enabled state; null counts
// as enabled.
bool TGetForm::IsControlEnabled(const QWidget* control) const {
    return !control || skippedIndex(control) < 0;
}

QString TGetForm::SkippedColourText(const QWidget* control) const {
    const int i = skippedIndex(control);
    return i < 0 ? QString() : skipped_[i].colourText;
}

void TGetForm::DisableControl(QWidget* control) {
    // A second call must do nothing: it would save the grey palette as the one to restore.
    if (!control || skippedIndex(control) >= 0)
        return;
    Skipped entry;
    // The mask drops the alpha byte and the rest is written in decimal, so a white background
    // gives "16777215". This must be read before the palette is changed.
    entry.colourText = QString::number(control->palette().color(QPalette::Base).rgb() & 0xFFFFFFu);
    entry.control = control;
    entry.palette = control->palette();
    entry.autoFill = control->autoFillBackground();
    skipped_.append(entry);
    QPalette p = control->palette();
    p.setColor(QPalette::Base, kGreyedSilver);
    p.setColor(QPalette::Button, kGreyedSilver);
    p.setColor(QPalette::Window, kGreyedSilver);
    control->setPalette(p);
    control->setAutoFillBackground(true);
    // If the control being disabled has the focus, it is moved on; when no other control accepts
    // it, it stays where it is.
    if (focusWidget() == control || activeControl() == control) {
        if (QWidget* next = FindNextEnabledControl(control, true, true); next && next != control)
            next->setFocus(Qt::TabFocusReason);
    }
}

void TGetForm::EnableControl(QWidget* control) {
    const int i = skippedIndex(control);
    if (!control || i < 0)
        return;
    // takeAt removes the entry as it copies it out, so the control counts as enabled again. The
    // palette goes back to the one saved, and any palette set in the meantime is lost.
    const Skipped entry = skipped_.takeAt(i);
    control->setPalette(entry.palette);
    control->setAutoFillBackground(entry.autoFill);
}

void TGetForm::EnableAllControls() {
    // Each turn takes one entry off the front, through EnableControl or directly when its control
    // is null, so the loop comes to an end.
    while (!skipped_.isEmpty()) {
        QWidget* c = skipped_.first().control;
        if (c)
            EnableControl(c);
        else
            skipped_.removeFirst();
    }
}
