// The small handlers the document window puts on the controls of every form once it is loaded: where the
// focus goes when a notebook page is turned, the mouse wheel over the scroll boxes of the pages, the
// splitters, the entered box editors, the focus mark of check boxes, clicks on plain labels, closing the
// gap a hidden panel leaves, and the box hint window.
#include "ui/docwindow/DocShowForm.h"

#include "core/settings/Settings.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "model/documents/ArcAddition.h"
#include "model/tree/GraphTable.h"
#include "model/tree/Value.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// The window's part of the events of its controls, kept apart from the window's own event filter.
class TDocPageHooks : public QObject {
  public:
    // Made a child of the form, so Qt deletes the hooks together with it and nobody else has to
    // own them.
    explicit TDocPageHooks(TDocShowForm* form) : QObject(form), form_(form) {
        setObjectName(u"_PageHooks"_s);
    }

  protected:
    // Only wheel events over a scroll box are consumed. Everything else returns false, so the
    // control still gets its own press, release and focus handling after the form has been told.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Wheel: {
                // The filter sits on the viewport of a scroll area, so the area is the parent of
                // the watched object. For a watched label, check box or editor the cast normally
                // fails and the wheel goes its usual way.
                auto* area = qobject_cast<QScrollArea*>(watched->parent());
                if (!area)
                    return false;
                auto* wheel = static_cast<QWheelEvent*>(event);
                bool handled = false;
                // A purely horizontal turn has a vertical delta of 0: neither handler runs, yet
                // the event is still swallowed. The handled flag does not change the result
                // either.
                if (wheel->angleDelta().y() < 0)
                    form_->ScrollBoxWheelDown(area, wheel->modifiers(), wheel->position().toPoint(), handled);
                else if (wheel->angleDelta().y() > 0)
                    form_->ScrollBoxWheelUp(area, wheel->modifiers(), wheel->position().toPoint(), handled);
                // The scroll boxes of the pages do not scroll by the wheel on their own.
                return true;
            }
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && qobject_cast<QLabel*>(watched))
                    form_->LabelClick(watched);
                else if (qobject_cast<QSplitterHandle*>(watched))
                    splitterReleased(watched);
                return false;
            case QEvent::MouseButtonPress:
                if (auto* handle = qobject_cast<QSplitterHandle*>(watched)) {
                    // These two only fill the parameters of the handler, which does nothing but
                    // note where the handle stands. Just the handles that move up and down need
                    // it, since only the height of the panel follows them.
                    int size = 0;
                    bool accept = true;
                    if (handle->orientation() == Qt::Vertical)
                        form_->SplitterCanResize(handle, size, accept);
                }
                return false;
            case QEvent::FocusIn:
            case QEvent::FocusOut: {
                const bool in = event->type() == QEvent::FocusIn;
                if (watched == form_->FEditor || watched == form_->FMemoEditor) {
                    if (in)
                        form_->EditorEnter(watched);
                    else
                        form_->EditorExit(watched);
                } else if (auto* check = qobject_cast<QCheckBox*>(watched)) {
                    // InvertCheckBoxFrame toggles, so the last state is kept in a property of the
                    // check box. A second FocusIn in a row finds true equal to true and does not
                    // take the mark away again.
                    const bool marked = check->property("_FocusMarked").toBool();
                    if (marked != in) {
                        check->setProperty("_FocusMarked", in);
                        form_->InvertCheckBoxFrame(check);
                    }
                }
                return false;
            }
            default:
                return false;
        }
    }

  private:
    void splitterReleased(QObject* handle) {
        if (static_cast<QSplitterHandle*>(handle)->orientation() == Qt::Vertical)
            form_->SplitterMoved(handle);
        else
            form_->SideSplitterMoved(handle);
    }
    TDocShowForm* form_;
};

// Whether a box control shows: every parent up to the form is visible, a page of a notebook or of a tab
// control counting as showing when it is enabled.
bool pagesBoxShowing(const QWidget* control, const QWidget* form) {
    // Pages that are not on top are hidden by QStackedWidget itself, so isHidden would reject
    // every box of a page about to be turned to. The enabled state is asked there instead, which
    // lets the focus be chosen before the turn.
    for (const QWidget* w = control; w && w != form; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const bool page = parent && (qobject_cast<const QStackedWidget*>(parent) != nullptr);
        if (page ? !w->isEnabled() : w->isHidden())
            return false;
    }
    return true;
}

// A widget whose size its parent's layout or an alignment sets.
bool pagesAligned(const QWidget* w) {
    if (w->property("Align").toInt() != 0)
        return true;
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

// The node itself counts as well as everything below it. A node that is no TGraphMain adds no
// number but its children are still visited; 0 means that no number was found.
int highestOrderOfSubtree(const TGraphParent* node) {
    int highest = 0;
    if (const auto* field = dynamic_cast<const TGraphMain*>(node))
        highest = field->GetModeCode();
    for (int i = 0; i < node->ChildCount(); ++i)
        highest = std::max(highest, highestOrderOfSubtree(node->Child(i)));
    return highest;
}

}  // namespace

// Items other than the current one are left out. With 40 as the highest number outside the items,
// 55 in the current item and 60 in another, the result is 55. The search for a focus box uses it
// as its upper limit.
int HighestBoxOrder(const TArcDocument* doc) {
    const TArcAddition* current = doc->CurrentItem();
    int highest = 0;
    for (int i = 0; i < doc->ChildCount(); ++i) {
        const TGraphParent* child = doc->Child(i);
        if (const auto* item = dynamic_cast<const TArcAddition*>(child); item && item != current)
            continue;
        highest = std::max(highest, highestOrderOfSubtree(child));
    }
    return highest;
}

// Works on the controls that exist at the time of the call, so it has to run after the form is
// loaded; a control created later gets no handler. Both editors must exist already, as they are
// used without a check.
void TDocShowForm::installPageHandlers() {
    auto* hooks = new TDocPageHooks(this);
    FEditor->installEventFilter(hooks);
    FMemoEditor->installEventFilter(hooks);
    FMemoEditor->OnLimitExceed = [this](TLimitMemo* memo) {
        MemoLimitExceeded(memo);
        return false;
    };
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* area = qobject_cast<QScrollArea*>(w); area && PageOfControl(area) >= 0) {
            // Wheel events reach the viewport, not the area around it. Areas outside the notebook
            // pages get no filter and keep the scrolling of Qt.
            area->viewport()->installEventFilter(hooks);
        } else if (auto* splitter = qobject_cast<QSplitter*>(w)) {
            // The mouse presses and releases go to the handles, not to the splitter, so each
            // handle is watched by itself.
            for (int i = 0; i < splitter->count(); ++i)
                if (QSplitterHandle* handle = splitter->handle(i))
                    handle->installEventFilter(hooks);
        } else if (QString::fromLatin1(w->metaObject()->className()) == u"QLabel") {
            // The exact class name is compared because qobject_cast would also accept classes
            // derived from QLabel that have a meta object of their own.
            w->installEventFilter(hooks);
        } else if (qobject_cast<QCheckBox*>(w) && w->objectName().startsWith(u"dbe"_s, Qt::CaseInsensitive)) {
            // The prefix is the one firstBoxOfPage puts before a stored field name to find a box
            // control.
            w->installEventFilter(hooks);
        }
    }
}

// The search starts at the parent, so a scroll area passed in is never its own answer. With nested
// areas the innermost one wins; null means that there is none.
QScrollArea* TDocShowForm::ScrollBoxOf(QObject* control) {
    auto* widget = qobject_cast<QWidget*>(control);
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

// --- Notebook pages -------------------------------------------------------------------------------------

bool TDocShowForm::TurnNotebookPage(int index) {
    auto* pages = qobject_cast<QStackedWidget*>(FNotebook);
    if (!pages || index < 0 || index >= pages->count())
        return false;
    bool allow = true;
    // Has to come before setCurrentIndex: the handler takes the current index for the page being
    // left and stores the focus under it. NotebookPageChanged then uses what was stored for the
    // new page.
    NotebookPageChanging(pages, index, allow);
    if (!allow)
        return false;
    pages->setCurrentIndex(index);
    NotebookPageChanged(pages, index);
    return true;
}

void TDocShowForm::NotebookPageChanging(QObject*, int newIndex, bool&) {
    auto* pages = qobject_cast<QStackedWidget*>(FNotebook);
    if (!pages)
        return;
    // The list grows on demand to one place per page. A null place means that no box has been
    // remembered for that page yet.
    while (FPageFocus.size() < pages->count())
        FPageFocus.append(nullptr);
    const int current = pages->currentIndex();
    if (QWidget* control = CurrentControl(); control && current >= 0 && current < FPageFocus.size())
        FPageFocus[current] = control;
    // The order number of the box being left starts the search of the new page.
    const auto* value = dynamic_cast<TGraphMain*>(EditedValue());
    // Read before CommitEditor, so that the number belongs to the box that was being edited when
    // the turn began.
    const int start = value ? value->GetModeCode() : 0;
    if (newIndex != current)
        CommitEditor(false);
    // A remembered box is kept; only an empty place is searched for. Turning back searches
    // downwards: from box 30 on page 2 to page 1 the first number tried is 29.
    if (newIndex >= 0 && newIndex < FPageFocus.size() && !FPageFocus[newIndex])
        FPageFocus[newIndex] = firstBoxOfPage(newIndex, newIndex < current, start);
}

void TDocShowForm::NotebookPageChanged(QObject*, int index) {
    CommitEditor(false);
    // The flag is set below while the focus is being put back, so a nested call stops after its
    // commit. The rollback restores the flag on every way out, exceptions included.
    if (FAutoSaving)
        return;
    const QScopedValueRollback busy(FAutoSaving, true);
    QWidget* focus = index >= 0 && index < FPageFocus.size() ? FPageFocus[index].data() : nullptr;
    // The remembered box may have been hidden since the page was last left. Then a forward search
    // picks another one, and if that finds nothing the focus stays where it is.
    if (focus && !pagesBoxShowing(focus, this))
        focus = FirstBoxOfPage(index, false);
    if (focus)
        RestoreFocus(focus);
}

QWidget* TDocShowForm::FirstBoxOfPage(int page, bool descending) {
    const auto* value = dynamic_cast<TGraphMain*>(EditedValue());
    return firstBoxOfPage(page, descending, value ? value->GetModeCode() : 0);
}

// Tries the order numbers one after another from the neighbour of start, then goes round from the
// other end. With a highest number of 10 and start 4, the forward order is 5 to 10, then 1 to 3;
// descending it is 3 to 1, then 10 to 5. Box 4 itself is not tried.
QWidget* TDocShowForm::firstBoxOfPage(int page, bool descending, int start) {
    TArcDocument* doc = CurrentDocument();
    if (!doc)
        return nullptr;
    const int count = HighestBoxOrder(doc);
    const int step = descending ? -1 : 1;
    // Without a box being edited every order number is a candidate, the first one included.
    if (start <= 0)
        start = descending ? count + 1 : 0;
    auto candidate = [&](int order) -> QWidget* {
        auto* value = doc->FindValue(QString::number(order), 1);
        if (!value || value->StoredFieldName().isEmpty())
            return nullptr;
        // A table qualifies whatever its state, while a plain value must be editable.
        const bool editable = dynamic_cast<TGraphTable*>(value) ||
                              (dynamic_cast<TValue*>(value) && value->GetState() == fsEditable);
        if (!editable)
            return nullptr;
        auto* control = findChild<QWidget*>(u"dbe"_s + value->StoredFieldName());
        // The name is looked up in the whole form, so the page has to be checked separately. A box
        // that does not show is passed over and the search goes on.
        if (!control || PageOfControl(control) != page || !pagesBoxShowing(control, this))
            return nullptr;
        return control;
    };
    const int end = descending ? 0 : count + 1;
    // The bounds on n matter as well as the end: a start of 15 with a highest number of 10 gives
    // 16, which never equals the end 11. The bound stops this pass at once and the second one
    // covers all numbers.
    for (int n = start + step; n != end && n >= 0 && n <= count + 1; n += step)
        if (QWidget* control = candidate(n))
            return control;
    // Round again from the other end up to where the search began.
    for (int n = (descending ? count + 1 : 0) + step; n != start && n >= 0 && n <= count + 1; n += step)
        if (QWidget* control = candidate(n))
            return control;
    return nullptr;
}

// --- Editors, check boxes, labels -----------------------------------------------------------------------

void TDocShowForm::EditorEnter(QObject* sender) {
    PrepareEditorForBox(qobject_cast<QWidget*>(sender));
}

void TDocShowForm::EditorExit(QObject*) {
    // The hint window is created by the first hint shown, so it can still be null here.
    if (FHintWindow) {
        FHintWindow->hide();
        FHintWindow->clear();
    }
}

// Works as a switch: the existence of the frame is the state. The first call creates it, the next
// one deletes it, so calls must come in pairs, which the event filter sees to.
void TDocShowForm::InvertCheckBoxFrame(QWidget* check) {
    if (!check || !check->parentWidget())
        return;
    const QString name = u"_FocusFrame"_s + check->objectName();
    if (QWidget* mark = check->parentWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
        delete mark;
        return;
    }
    auto* mark = new QFrame(check->parentWidget());
    mark->setObjectName(name);
    mark->setFrameShape(QFrame::Box);
    // The frame lies over the check box as its sibling; without this it would catch the clicks
    // meant for the box.
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Two pixels are added on each side: a box at (10, 20) of 80 by 16 gets a frame at (8, 18) of
    // 84 by 20. The place is taken once and does not follow a later move of the box.
    mark->setGeometry(check->geometry().adjusted(-2, -2, 2, 2));
    mark->show();
}

// A panel has one handler; setting another replaces it. LabelClick looks it up by the panel that
// directly holds the clicked label.
void TDocShowForm::SetOnClick(QWidget* panel, std::function<void(QObject*)> handler) {
    if (panel)
        FPanelClicks[panel] = std::move(handler);
}

void TDocShowForm::LabelClick(QObject* sender) {
    auto* label = qobject_cast<QWidget*>(sender);
    QWidget* panel = label ? label->parentWidget() : nullptr;
    if (!qobject_cast<QFrame*>(panel))
        return;
    // The handler is a copy, so it may replace its own entry through SetOnClick while it runs. It
    // receives the panel, not the label.
    if (const auto handler = FPanelClicks.value(panel))
        handler(panel);
}

// --- The wheel ------------------------------------------------------------------------------------------

void TDocShowForm::ScrollBoxWheelDown(QObject* sender, Qt::KeyboardModifiers shift, const QPoint&, bool& handled) {
    wheelScroll(sender, shift, 1, handled);
}

void TDocShowForm::ScrollBoxWheelUp(QObject* sender, Qt::KeyboardModifiers shift, const QPoint&, bool& handled) {
    wheelScroll(sender, shift, -1, handled);
}

// An open combo box list comes first, then the scroll box under the mouse. The direction is 1 for
// down and -1 for up, and handled stays false when nothing was there to move.
void TDocShowForm::wheelScroll(QObject* sender, Qt::KeyboardModifiers shift, int direction, bool& handled) {
    handled = false;
    QWidget* active = QApplication::focusWidget();
    auto* combo = qobject_cast<QComboBox*>(active);
    // The focus may be on a part inside the combo box, such as its line edit or its open list, so
    // the parents are searched too.
    if (!combo && active)
        for (QWidget* w = active->parentWidget(); w && !combo; w = w->parentWidget())
            combo = qobject_cast<QComboBox*>(w);
    if (combo && combo->view() && combo->view()->isVisible()) {
        // Each wheel event becomes one arrow key step in the list, however large its delta.
        // sendEvent delivers at once, so the events may live on the stack.
        const int key = direction > 0 ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(combo, &press);
        QApplication::sendEvent(combo, &release);
        handled = true;
        return;
    }
    auto* area = qobject_cast<QScrollArea*>(sender);
    QScrollBar* bar = area ? area->verticalScrollBar() : nullptr;
    if (!bar || !bar->isVisible())
        return;
    // Modifiers other than these three, such as the keypad flag, are dropped so that they do not
    // spoil the comparisons below.
    const Qt::KeyboardModifiers keys = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    int by = 0;
    if (keys == Qt::ControlModifier)
        by = 120;
    else if (keys == Qt::NoModifier)
        by = bar->singleStep();
    else
        return;
    // The scroll bar keeps the value in its range. From 50, Control with the wheel down gives 170;
    // with the wheel up, -70 becomes the minimum.
    bar->setValue(bar->value() + direction * by);
    handled = true;
}

// --- Splitters ------------------------------------------------------------------------------------------

void TDocShowForm::SplitterCanResize(QObject* sender, int&, bool&) {
    if (auto* splitter = qobject_cast<QWidget*>(sender))
        FSplitterTop = splitter->y();
}

void TDocShowForm::SplitterMoved(QObject* sender) {
    auto* splitter = qobject_cast<QWidget*>(sender);
    if (splitter && FSplitterTop != 0) {
        // The panel the splitter lies in grows by the distance moved.
        if (QWidget* parent = splitter->parentWidget())
            parent->resize(parent->width(), parent->height() + splitter->y() - FSplitterTop);
        // Cleared so that a release without a new press does not resize the parent again. A drag
        // from 200 to 230 makes a parent 400 high 430 high, once.
        FSplitterTop = 0;
    }
    SideSplitterMoved(sender);
}

void TDocShowForm::SideSplitterMoved(QObject*) {
    // Null means the last hinted box: the hint is placed anew, since the box may have moved with
    // the splitter.
    ShowBoxHint(nullptr);
}

// --- Shrinking a panel ----------------------------------------------------------------------------------

void TDocShowForm::ShrinkToFit(QWidget* control) {
    if (!control)
        return;
    int gap = control->height();
    if (!control->isHidden()) {
        int lowest = 0;
        for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden() && !child->isWindow())
                lowest = std::max(lowest, child->y() + child->height());
        // Five pixels stay free below the lowest visible child. With a height of 200 and a child
        // ending at 120 the gap is 75. A child ending at 230 gives -35: the siblings move down and
        // the control grows.
        gap = control->height() - (lowest + 5);
    }
    // Small differences either way are left alone, which also ends the climb through the parents.
    if (std::abs(gap) <= 10)
        return;
    // The old bottom edge is kept before anything changes, as the siblings are judged against it.
    const int bottom = control->y() + control->height();
    QWidget* parent = control->parentWidget();
    if (parent && !control->isWindow())
        for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (sibling != control && !sibling->isWindow() && sibling->y() >= bottom - 3 &&
                sibling->y() + sibling->height() > bottom)
                sibling->move(sibling->x(), sibling->y() - gap);
    // The control takes its new height before its parent is judged, so that the parent follows it.
    if (!pagesAligned(control) && !control->isWindow())
        control->resize(control->width(), control->height() - gap);
    // The climb ends at a window or at a parent whose size is set by a layout or an alignment.
    if (parent && !control->isWindow() && !pagesAligned(parent) && !parent->isWindow())
        ShrinkToFit(parent);
}

// --- The box hint ---------------------------------------------------------------------------------------

void TDocShowForm::ShowBoxHint(QWidget* control) {
    if (control)
        FHintControl = control;
    control = FHintControl;
    const bool wanted = Settings() && Settings()->Documents->ViewBlueHint && Settings()->Documents->ViewBlueHint->Value;
    if (!control || !wanted || FPrinting || control->toolTip().trimmed().isEmpty() || !isAncestorOf(control))
        return;
    if (!FHintWindow) {
        // Created once and owned by the form. As a window of its own it is placed in screen
        // coordinates, hence mapToGlobal below.
        FHintWindow = new QLabel(this, Qt::ToolTip);
        FHintWindow->setObjectName(u"_HintWindow"_s);
        FHintWindow->setAutoFillBackground(true);
        QPalette p = FHintWindow->palette();
        p.setColor(QPalette::Window, QColor(Qt::cyan));
        FHintWindow->setPalette(p);
    }
    FHintWindow->setText(vcl::longHint(control->toolTip()));
    FHintWindow->adjustSize();
    QPoint at = control->mapToGlobal(QPoint(0, control->height()));
    if (const QScreen* screen = control->screen()) {
        const QRect room = screen->availableGeometry();
        // This also narrows a label already wider than the screen, so the comparison below works
        // with the final width. With a right edge of 1919, a hint 300 wide at 1800 moves to 1619.
        FHintWindow->setMaximumWidth(room.width());
        if (at.x() + FHintWindow->width() > room.right())
            at.setX(std::max(room.left(), room.right() - FHintWindow->width()));
    }
    FHintWindow->move(at);
    FHintWindow->show();
}
