// The keyboard of the document window: the application's messages while the window is active and the keys
// of the two box editors.
#include "ui/docwindow/DocShowForm.h"

#include "core/ui/ArrowButton.h"
#include "core/ui/ColumnsGrid.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/rates/RollUp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QWheelEvent>
#include <QTextLayout>
#include <QTextBlock>
#include <QScrollArea>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Decides, for events sent to widgets inside the document window, whether they are handled here
// (true) or go on to the widget (false). AppMessage checks in a fixed order: auto-save, double
// click, the move-on message, wheel, then key presses. A key aimed at the line or memo editor goes
// first to EditorKeyDown, which claims it by setting the key reference to 0; an unclaimed key goes
// on to the switch, where much of the work ends in GoToNextBox. FLastKey and FLastShift hold the
// last key or move-on message, and FTypedAhead carries typed text across the EditorKeyDown call.
// CtrlBoxCommand's table serves both the Ctrl commands and the Delete rule of the same boxes.
bool keysInputEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
    }
}

// Kinds whose boxes Page Up and Page Down walk by box number.
bool keysPagesByBoxNumber(int kind) {
    // Kind 7 passes and kind 8 does not; for a kind outside the list AppMessage leaves Page Up and
    // Page Down to the focused widget.
    for (int k : {0, 7, 14, 21, 28, 35, 105, 154, 175})
        if (kind == k)
            return true;
    return false;
}

// The commands of the declaration's boxes that Ctrl alone runs while the box is edited: a menu item or
// a picker button of the form.
struct TCtrlBoxCommand {
    // Object names: the edited box, and the action or widget that EditorKeyDown looks up on the
    // form with findChild.
    const char16_t* Box;
    const char16_t* Command;
};
constexpr TCtrlBoxCommand kCtrlBoxCommands[] = {
    {u"dbeFV18", u"mnuG18"},          {u"dbeFV18B", u"mnuG18"},           {u"dbeFV21", u"mnuG21"},
    {u"dbeFV21B", u"mnuG21"},         {u"dbeFV29B", u"mnuG29"},           {u"dbeFV31N", u"abtnFV31N"},
    {u"dbeFV31NK", u"abtnFV31N"},     {u"dbeFV31L", u"abtnFV31L"},        {u"dbeFV31_PWRN", u"abtnFV31_PWRN"},
    {u"dbeFV31_10", u"abtnFV31_10"},  {u"dbeFV31B", u"abtnFV31B"},        {u"dbeFV20A", u"abtnGR20a"},
    {u"dbeFV20B", u"abtnGR20a"},      {u"dbeFV20C", u"abtnGR20b"},        {u"dbeFV20D", u"abtnUslov20"},
    {u"dbeFV22A", u"abtnCountry22"},  {u"dbeFV24B", u"abtnDeal24"},       {u"dbeFV25", u"abtnTransp25"},
    {u"dbeFV26", u"abtnTransp26"},    {u"dbeFV2HD_3", u"abtnFV2HD_3"},    {u"dbeFV8HD_3", u"abtnFV8HD_3"},
};

}  // namespace

// Compares without regard to case, so "DBEFV18B" gives "mnuG18". An empty result means the box is
// not in the table, and EditorKeyDown uses that as its membership test.
QString CtrlBoxCommand(const QString& box) {
    for (const TCtrlBoxCommand& c : kCtrlBoxCommands)
        if (box.compare(QStringView(c.Box), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(c.Command);
    return {};
}

namespace {

// Clicks the first of the named menu items the form has, when visible and enabled.
void keysClickItem(QWidget* form, const QString& first, const QString& second) {
    // The second name is tried only when the first does not exist. A first item that is hidden or
    // disabled does not fall back to the second; nothing is triggered then.
    auto* item = form->findChild<QAction*>(first);
    if (!item)
        item = form->findChild<QAction*>(second);
    if (item && item->isVisible() && item->isEnabled())
        item->trigger();
}

}  // namespace

bool TDocShowForm::AppMessage(QObject* receiver, QEvent* event) {
    // The cast below is valid only for widgets, so other objects must be turned away first.
    if (!receiver->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(receiver);
    // isAncestorOf is false across window borders, so dialogs and popups opened from this form
    // keep their own events.
    if (target != this && !isAncestorOf(target))
        return false;
    // While an auto-save runs, keys and mouse buttons are swallowed. Everything else returns false
    // here, so no wheel or move-on message can change the box in the middle of a save.
    if (FAutoSaving)
        return keysInputEvent(event->type());
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (target == FEditor || target == FMemoEditor) {
            const QString box = editedBox_ ? editedBox_->objectName().toUpper() : QString();
            // In these description memos a double click keeps its ordinary text meaning instead of
            // opening a picker.
            if (target == FMemoEditor && (box == u"DBEFV31DESC" || box == u"DBEFV44DESC" || box == u"DBEFV44DESC_"))
                return false;
            // A double click on an editor acts as Alt+Down. EditorKeyDown takes the key by
            // reference, hence the variable; its result is not looked at, as the click is consumed
            // either way.
            int key = Qt::Key_Down;
            EditorKeyDown(target, key, Qt::AltModifier);
            return true;
        }
        return false;
    }
    // The window's own next-box message: back on Up or Shift+Tab, else on.
    if (event->type() == QEvent::Type(kMoveOnEvent)) {
        const int param = static_cast<TMoveOnEvent*>(event)->Param;
        FLastKey = param;
        // The modifiers are read from the keyboard when the message arrives, not when it was sent,
        // so Shift must still be down then for Tab to go back.
        FLastShift = QGuiApplication::queryKeyboardModifiers() &
                     (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool back = param == Qt::Key_Up || (param == Qt::Key_Tab && (FLastShift & Qt::ShiftModifier));
        GoToNextBox(back ? -1 : 1, false);
        return true;
    }
    if (event->type() == QEvent::Wheel)
        return wheelMessage(target, static_cast<QWheelEvent*>(event));
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // The mask drops the keypad flag, among others. Without it, exact tests below such as shift ==
    // Qt::ControlModifier would fail for Insert on the numeric pad.
    const Qt::KeyboardModifiers shift =
        keyEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Qt reports Shift+Tab as Key_Backtab. It is folded into Tab here, and the direction is then
    // taken from withShift.
    const int key = keyEvent->key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : keyEvent->key();
    FLastKey = key;
    FLastShift = shift;
    QWidget* active = QApplication::focusWidget();
    QComboBox* combo = ComboOfControl(active);
    const bool ctrl = shift & Qt::ControlModifier;
    const bool withShift = shift & Qt::ShiftModifier;
    const bool inColumnsGrid = active && qobject_cast<TColumnsGrid*>(active->parentWidget());

    // Alt with o or щ: the back side of the current box.
    if ((shift & Qt::AltModifier) && (keyEvent->text() == u"o" || keyEvent->text() == u"щ")) {
        if (FBackPopup) {
            // The focused widget must be stored on the popup before the item is triggered, because
            // trigger() runs the connected handlers at once.
            FBackPopup->setProperty("PopupComponent", QVariant::fromValue<QObject*>(active));
            if (FBackMenuItem)
                FBackMenuItem->trigger();
        }
        return true;
    }
    // A key event of text alone (a grid hands its first character on so) is typing for the editor.
    if ((target == FEditor || target == FMemoEditor) && key != Qt::Key_Tab && key != 0) {
        // A copy is passed, so key keeps its value for the switch. Key 0 is kept out by the
        // condition above, since 0 coming back means the key was claimed.
        int edited = key;
        // "a" alone counts as typed text; the same key with Ctrl or Alt does not. The text is set
        // before EditorKeyDown so that an editor it opens can find it, and is dropped when the key
        // was not claimed.
        const bool printable = !keyEvent->text().isEmpty() && keyEvent->text().at(0).isPrint() &&
                               !(shift & (Qt::ControlModifier | Qt::AltModifier));
        FTypedAhead = printable ? keyEvent->text() : QString();
        EditorKeyDown(target, edited, shift);
        if (edited != 0)
            FTypedAhead.clear();
        if (edited == 0)
            return true;
    }
    switch (key) {
        case Qt::Key_Tab: {
            auto* pages = qobject_cast<QStackedWidget*>(FNotebook);
            if (ctrl && pages && pages->count() > 0) {
                const int old = pages->currentIndex();
                // Adding count - 1 steps back without going negative: with 3 pages, back from 0 is
                // (0 + 2) % 3 = 2, and forward from 2 is (2 + 1) % 3 = 0.
                TurnNotebookPage((old + (withShift ? pages->count() - 1 : 1)) % pages->count());
                return true;
            }
            GoToNextBox(withShift ? -1 : 1, false);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A column grid's cell editor keeps Enter and Esc for the grid.
            if (inColumnsGrid)
                return false;
            // With its list open, Enter only closes the list and the box stays current. A combo
            // placed in a draw grid skips this and follows the general rules below.
            if (combo && !qobject_cast<TDrawGrid*>(combo->parentWidget())) {
                if (combo->view() && combo->view()->isVisible())
                    combo->hidePopup();
                else
                    GoToNextBox(withShift ? -1 : 1, true);
                return true;
            }
            if (!IsNavigable())
                return false;
            if (ctrl && active == FEditor) {
                // The caret is placed after the three inserted characters: from position 2 it goes
                // to 5.
                const int at = FEditor->cursorPosition();
                FEditor->insert(u" | "_s);
                FEditor->setCursorPosition(at + 3);
                return true;
            }
            // An unfilled date, only dots and blanks, trims to nothing. Enter then opens the date
            // picker instead of moving on, but only for a label box without its own button;
            // "01.02." leaves "0102" and moves on.
            if (editorVisible() && currentValue_ && currentValue_->GetFieldType() == u'D' &&
                FEditor->value().remove(u'.').trimmed().isEmpty()) {
                auto* label = qobject_cast<TExtLabelVar*>(editedBox_.data());
                if (label && !label->AddButton()) {
                    PickDate(currentValue_);
                    return true;
                }
            }
            GoToNextBox(1, true);
            return true;
        case Qt::Key_Escape:
            if (inColumnsGrid)
                return false;
            if (combo && combo->view() && combo->view()->isVisible()) {
                combo->hidePopup();
                return true;
            }
            if (memoEditorVisible() && FMemoEditor->document()->isModified()) {
                // The box is remembered before CommitEditor, as editedBox_ may no longer point to
                // it when the focus is given back. The modified flag is cleared first, so
                // CommitEditor finds an unmodified memo.
                QWidget* box = editedBox_;
                FMemoEditor->document()->setModified(false);
                CommitEditor(false);
                if (box)
                    RestoreFocus(box);
                return true;
            }
            // The line edit's own undo knows nothing of the keys its mask took: the box's stored value
            // comes back instead.
            if (active == FEditor && FEditor->isModified()) {
                RestoreEditedBox();
                return true;
            }
            // Esc is consumed even when there was nothing to undo, so it never reaches the
            // window's default handling.
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (!IsNavigable() || !keysPagesByBoxNumber(FDocKind))
                return false;
            // Steps of 2 and -2 ask GoToNextBox for the walk by box number; the arrow keys below
            // pass 1 and -1.
            GoToNextBox(key == Qt::Key_PageUp ? -2 : 2, false);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!IsNavigable())
                return false;
            GoToNextBox(key == Qt::Key_Up ? -1 : 1, false);
            return true;
        case Qt::Key_Insert:
            // The modifiers are compared exactly, so Ctrl+Shift+Insert matches none of these
            // branches and goes on to the widget.
            if (shift == Qt::ControlModifier) {
                BoxCopy();
                return true;
            }
            if (shift == Qt::ShiftModifier) {
                BoxPaste();
                return true;
            }
            // The test of active matters: without it, no focus and no goods combo would compare as
            // equal null pointers.
            if (shift == Qt::NoModifier && active && active == FGoodsCombo) {
                keysClickItem(this, u"mnuGoodInsBefore"_s, u"mnuGoodIns"_s);
                return true;
            }
            return false;
        case Qt::Key_Delete:
            if (shift == Qt::NoModifier && active && active == FGoodsCombo) {
                keysClickItem(this, u"mnuGoodDelCurrent"_s, u"mnuGoodDel"_s);
                return true;
            }
            return false;
        case Qt::Key_F4:
            // This serves a box that has the focus itself. While an editor has it, EditorKeyDown
            // has already claimed Shift+F4 for the same command.
            if (shift == Qt::ShiftModifier && IsNavigable() && !editorVisible() && !memoEditorVisible() && active &&
                active->objectName().startsWith(u"dbe"_s, Qt::CaseInsensitive)) {
                BoxAddToReference();
                return true;
            }
            return false;
        case Qt::Key_F6:
            if (shift == Qt::ControlModifier) {
                const QList<TDocShowForm*> windows = DocumentWindows();
                if (windows.size() >= 2) {
                    // The windows form a ring: with 3 of them, index 2 leads to (2 + 1) % 3 = 0.
                    TDocShowForm* next = windows[(windows.indexOf(this) + 1) % windows.size()];
                    if (next->isMinimized())
                        next->showNormal();
                    next->activateWindow();
                    next->raise();
                }
                return true;
            }
            return false;
        case Qt::Key_F7:
            ShowCalculator(editorVisible() ? static_cast<QWidget*>(FEditor) : nullptr, true);
            return true;
        case Qt::Key_F11:
            if (shift == Qt::NoModifier) {
                if (QWidget* main = reinterpret_cast<QWidget*>(ProgramMainWindow())) {
                    main->activateWindow();
                    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
                    QApplication::sendEvent(main, &alt);
                }
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Qt dialogs close on Esc through reject(); the empty body keeps the window open on such a call.
void TDocShowForm::reject() {}

// The key is both input and answer: 0 on return tells AppMessage to stop, any other value lets its
// switch and then the widget have the key. The branches run from the special boxes of kind 0 to
// the general Alt+Down and Shift+F4.
void TDocShowForm::EditorKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) {
    // A modifier pressed by itself is no typing yet: Shift before a capital letter must not open the editor.
    const bool modifierAlone =
        key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    // Up and Down stay free for moving between boxes, and Alt for Alt+Down. Any other key, Enter
    // and Esc included, opens the goods editor; Tab does not come here, as AppMessage holds it
    // back.
    if (FDocKind == 0 && editedBox_ && editedBox_->objectName().compare(u"dbeFV31DESC"_s, Qt::CaseInsensitive) == 0 &&
        key != Qt::Key_Down && key != Qt::Key_Up && key != Qt::Key_Alt && !modifierAlone) {
        // The goods description has its own editor, which the declaration's back-side command of the
        // goods names opens on the current goods item.
        key = 0;
        if (auto* open = findChild<QAction*>(u"mnuG31Good"_s))
            open->trigger();
        return;
    }
    const QString box = editedBox_ ? editedBox_->objectName() : QString();
    // This is the press of Ctrl itself, not a combination. The key is left as it is, so AppMessage
    // does not treat it as claimed.
    if (key == Qt::Key_Control && FDocKind == 0) {
        const QString command = CtrlBoxCommand(box);
        if (auto* item = command.isEmpty() ? nullptr : findChild<QAction*>(command)) {
            item->trigger();
            return;
        }
        // A command that is no action is looked up as a widget. An arrow button that is not a
        // QAbstractButton has no click(), so its OnClick is called directly.
        if (auto* button = command.isEmpty() ? nullptr : findChild<QWidget*>(command)) {
            if (auto* click = qobject_cast<QAbstractButton*>(button))
                click->click();
            else if (auto* arrow = qobject_cast<TArrowButton*>(button); arrow && arrow->OnClick)
                arrow->OnClick(arrow);
        }
        return;
    }
    // The boxes of that table are filled through their pickers, so their editor takes no typing; Delete
    // empties them, except the vehicle and office boxes.
    if (key == Qt::Key_Delete && sender == FEditor && FDocKind == 0 && !CtrlBoxCommand(box).isEmpty()) {
        static const QStringList kept{u"DBEFV18"_s, u"DBEFV18B"_s, u"DBEFV21"_s, u"DBEFV21B"_s, u"DBEFV29B"_s};
        // In a kept box the key stays Delete and is passed on unclaimed; in the others it is
        // claimed and the box emptied.
        if (!kept.contains(box.toUpper())) {
            key = 0;
            const bool readOnly = FEditor->isReadOnly();
            FEditor->setReadOnly(false);
            FEditor->setValue(QString());
            // Qt resets a line edit's modified flag when its text is set from code, so the flag is
            // raised after setValue. The read-only state is lifted only for this change and then
            // put back.
            FEditor->setModified(true);
            FEditor->setReadOnly(readOnly);
            return;
        }
    }
    if (key == Qt::Key_Down && shift == Qt::AltModifier) {
        key = 0;
        // The editors stand in for the box being edited; any other sender is taken as the box
        // itself.
        QWidget* box = (sender == FEditor || sender == FMemoEditor) ? editedBox_.data() : qobject_cast<QWidget*>(sender);
        QWidget* button = nullptr;
        if (auto* label = qobject_cast<TExtLabelVar*>(box))
            button = label->AddButton();
        else if (auto* memo = qobject_cast<TExtMemo*>(box))
            button = memo->AddButton();
        // The button's name follows from the box's by swapping the prefix: "dbeFV31N" loses 3
        // characters and becomes "abtnFV31N".
        if (!button && box)
            button = vcl::findComponentAs<QWidget>(this, u"abtn"_s + box->objectName().mid(3));
        if (auto* click = qobject_cast<QAbstractButton*>(button)) {
            // CommitEditor comes before the click, so the picker does not start over a pending
            // edit.
            CommitEditor(false);
            click->click();
            RestoreFocus(box);
            return;
        }
        // Kept in a local, because the value is used again after CommitEditor and the picker, when
        // currentValue_ may have changed. Its own OnPicker goes before the choice from an owning
        // TSpravValue.
        TValue* value = currentValue_;
        if (value && value->OnPicker) {
            CommitEditor(false);
            value->OnPicker(value);
            RebindNode(value);
            return;
        }
        if (auto* sprav = value ? value->FindOwner<TSpravValue>() : nullptr) {
            CommitEditor(false);
            if (sprav->Choose())
                RebindNode(sprav);
        }
        // The key was set to 0 on entry to this branch, so Alt+Down is claimed even when the box
        // has no picker.
        return;
    }
    if (key == Qt::Key_F4 && shift == Qt::ShiftModifier) {
        key = 0;
        BoxAddToReference();
    }
}

namespace {

// The caret's line in a memo, wrapped lines counted.
std::pair<int, int> memoCaretLine(const QPlainTextEdit* memo) {
    // The block number alone would not change while the caret moves through a wrapped paragraph.
    // On the second visual line of the first paragraph the result is {0, 1}.
    const QTextCursor caret = memo->textCursor();
    const QTextLayout* layout = caret.block().layout();
    const int line = layout ? layout->lineForTextPosition(caret.positionInBlock()).lineNumber() : 0;
    return {caret.blockNumber(), line};
}

}  // namespace

// Offers the wheel first to a grid under the pointer, then to the focused memo as caret movement,
// and last to a scroll box. False leaves the event to the widget.
bool TDocShowForm::wheelMessage(QWidget* target, QWheelEvent* wheel) {
    const int delta = wheel->angleDelta().y();
    if (delta == 0)
        return false;
    // Only the sign counts: -120 and -15 both give 1, which means down.
    const int direction = delta < 0 ? 1 : -1;
    // A plain draw grid scrolls itself while it can; the other grids always take the wheel.
    for (QWidget* w = target; w && w != this; w = w->parentWidget())
        if (auto* grid = qobject_cast<TDrawGrid*>(w)) {
            // The exact class is compared, since qobject_cast also accepts derived grids, which
            // are to keep the wheel.
            if (grid->metaObject() != &TDrawGrid::staticMetaObject)
                return false;
            const int top = grid->TopRow();
            // With 1 fixed row and top row 1, a turn up finds 1 > 1 false, so the grid is at its
            // end and the wheel goes on to the code below.
            if ((direction > 0 && top < grid->MaxTopRow()) || (direction < 0 && top > grid->FixedRows()))
                return false;
            break;
        }
    QWidget* current = QApplication::focusWidget();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(current); memo && isAncestorOf(memo)) {
        const auto before = memoCaretLine(memo);
        const bool page = wheel->modifiers() & Qt::ShiftModifier;
        const int key = direction > 0 ? (page ? Qt::Key_PageDown : Qt::Key_Down)
                                      : (page ? Qt::Key_PageUp : Qt::Key_Up);
        // Shift only selects the page keys and is not sent along; with it the memo would extend
        // its selection.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(memo, &press);
        QApplication::sendEvent(memo, &release);
        // sendEvent returns after delivery, so the caret can be compared at once. An unmoved caret
        // means the memo's edge was reached, and the surrounding box scrolls instead, if there is
        // one.
        if (memoCaretLine(memo) != before || !ScrollBoxOf(memo))
            return true;
    }
    // The focused control's scroll box goes before the one under the pointer, as long as the focus
    // is inside this window.
    QScrollArea* box = ScrollBoxOf(current && isAncestorOf(current) ? current : target);
    if (!box)
        return false;
    bool handled = false;
    wheelScroll(box, wheel->modifiers(), direction, handled);
    return true;
}

QComboBox* TDocShowForm::ComboOfControl(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo;
    // In an editable combo the focus sits on its inner line edit, whose parent is the combo. One
    // level up is checked, and a null control gives null.
    return control ? qobject_cast<QComboBox*>(control->parentWidget()) : nullptr;
}
