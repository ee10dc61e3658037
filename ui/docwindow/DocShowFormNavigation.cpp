// Box navigation of the document window: the order of boxes is the order numbers the fill mode gives the
// document's values, not the tab order of the controls; a jump goes by box number or by field name.
#include "ui/docwindow/DocShowForm.h"

#include "core/base/ArchList.h"
#include "core/data/Souz.h"
#include "core/text/TextEdit.h"
#include "core/ui/ColumnsGrid.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "core/ui/LimitMemo.h"
#include "model/tree/GraphTable.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/dialogs/GetGraph.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNavInvisible = u"Выбранное поле в данном режиме невидимо."_s;
const QString kNavReadOnly = u"Выбранное поле в данном режиме не редактируется."_s;
// Asked for read-only boxes, which the user may still open; the two texts above merely refuse.
const QString kNavAskEdit = u"Выбранное поле в данном режиме не редактируется.\rВы действительно хотите его редактировать?"_s;

// Whether any field of the subtree shows in the fill mode.
bool navAnyVisibleField(const TGraphParent* node) {
    // The node itself is tested before its children, depth first, and the first hit ends the
    // search. A visible field without a stored name does not count, as no control could be found
    // for it.
    if (const auto* field = dynamic_cast<const TGraphMain*>(node); field && field->IsVisible() &&
                                                                   !field->StoredFieldName().isEmpty())
        return true;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (navAnyVisibleField(node->Child(i)))
            return true;
    return false;
}

// An editable plain value or an editable table box.
bool navEditableBox(TGraphMain* value) {
    if (!value)
        return false;
    // A table answers through its editable flag, a plain value through its state; a null or any
    // other node is not editable.
    if (dynamic_cast<TGraphTable*>(value))
        return value->GetEditable();
    return dynamic_cast<TValue*>(value) && value->GetState() == fsEditable;
}

QString navControlName(TGraphMain* value) {
    // A switch is shown as several controls, so its first option stands for it: field X with first
    // option 1 gives "dbe_1X", an ordinary field X gives "dbeX".
    if (const auto* sw = dynamic_cast<TSwitchValue*>(value); sw && sw->FirstOption > 0)
        return u"dbe_"_s + QString::number(sw->FirstOption) + value->StoredFieldName();
    return u"dbe"_s + value->StoredFieldName();
}

// Keeps the table's order, scope and position across a search.
class NavTableState {
  public:
    explicit NavTableState(TSouz* table)
        : table_(table), index_(table->indexName()), top_(table->scopeTop()), bottom_(table->scopeBottom()),
          recNo_(table->recNo()) {}
    ~NavTableState() {
        // The order matters: the scope's bounds are keys of the index, so the index returns first,
        // and the record is sought last because the other two can move the position. A record
        // number of 0 leaves the position alone.
        table_->setIndexName(index_);
        table_->setScope(top_, bottom_);
        if (recNo_ > 0)
            table_->go(recNo_);
    }

  private:
    // Not owned; the table must outlive this object, whose destructor still uses it.
    TSouz* table_;
    QString index_, top_, bottom_;
    uint32_t recNo_;
};

}  // namespace

// Moves the grid's cell by one step and tells whether it could; false leaves the cell as it was,
// and GoToNextBox then looks for another box. Directions other than 1 and -1 move nothing unless a
// plain Up or Down key was last.
bool DrawGridStep(TDrawGrid* grid, int filledRows, int direction, int lastKey, Qt::KeyboardModifiers lastShift) {
    int col = grid->Col();
    int row = grid->Row();
    bool moved = false;
    // A plain arrow key outranks the direction: it keeps the column and is refused at the fixed
    // rows or past the last row.
    if ((lastKey == Qt::Key_Up || lastKey == Qt::Key_Down) && lastShift == Qt::NoModifier) {
        row += lastKey == Qt::Key_Up ? -1 : 1;
        moved = row >= grid->FixedRows() && row < grid->RowCount();
    } else if (direction == -1) {
        // Going back from the first free column lands in the last column of the row above; from
        // the top left cell there is no step.
        if (col > grid->FixedCols()) {
            --col;
            moved = true;
        } else if (row - 1 >= grid->FixedRows()) {
            --row;
            col = grid->ColCount() - 1;
            moved = true;
        }
    } else if (direction == 1) {
        if (col < grid->ColCount() - 1) {
            ++col;
            // With one fixed row and 3 filled rows, the end of row 3 leads to row 4, the blank
            // one, since 4 <= 4. The end of row 4 leads nowhere, since 5 > 4, and the focus leaves
            // the grid.
            moved = true;
        } else if (row + 1 <= filledRows + 1) {
            // The table's rows and its blank row.
            ++row;
            col = grid->FixedCols();
            moved = true;
        }
    }
    if (moved) {
        grid->SetRow(row);
        grid->SetCol(col);
    }
    return moved;
}

bool TDocShowForm::IsNavigable(bool nextBoxMessage) const {
    QWidget* active = QApplication::focusWidget();
    // Focus in another window, or nowhere, leaves nothing to navigate from.
    if (!active || !isAncestorOf(active))
        return false;
    // Keys typed in the memo belong to its text, so it is left only on an explicit message for the
    // next box.
    if (active == FMemoEditor)
        return nextBoxMessage;
    if (qobject_cast<vcl::PictureEdit*>(active) || qobject_cast<QCheckBox*>(active) ||
        qobject_cast<QRadioButton*>(active))
        return true;
    if (QComboBox* combo = ComboOfControl(active)) {
        // An open list needs the keys for its own selection, so navigation waits until it is
        // closed.
        const bool listOpen = combo->view() && combo->view()->isVisible();
        if (listOpen)
            return false;
        if (qobject_cast<TDrawGrid*>(combo->parentWidget()))
            return true;
        return vcl::tag(combo) >= 11;
    }
    return false;
}

// Direction 1 goes forward and -1 back through the order numbers; 2 and -2 go the same ways but
// stop only at editable boxes with another box number. Nothing happens during an autosave, a close
// or a navigation already under way.
void TDocShowForm::GoToNextBox(int direction, bool fromEnter) {
    if (FAutoSaving || FNavigating || FClosing)
        return;
    // Focusing a box can run handlers that ask for navigation again; the flag blocks them and is
    // reset on every return.
    const QScopedValueRollback navigating(FNavigating, true);
    if (fromEnter)
        AutoPickOnEnter();
    TArcDocument* doc = CurrentDocument();
    if (FRemovedItemsPending && doc) {
        doc->ClearDeletedItems();
        FRemovedItemsPending = false;
    }
    if (!doc)
        return;
    // A table shown in a draw grid of its own moves from cell to cell before the focus leaves it.
    if (TGraphTable* table = FCurrentTable) {
        auto* grid = findChild<TDrawGrid*>(u"dbe"_s + table->StoredFieldName());
        // A columns grid is left out here and is treated like any other box.
        if (grid && !qobject_cast<TColumnsGrid*>(grid)) {
            if (!CommitEditor(false))
                return;
            // The table is made current again after the commit, so that the step and what follows
            // refer to the same grid.
            FCurrentTable = table;
            if (DrawGridStep(grid, table->RowCount(), direction, FLastKey, FLastShift)) {
                grid->setFocus(Qt::OtherFocusReason);
                return;
            }
            RebindNode(table);
        }
    }
    int start = 0;
    QString startBox;
    bool hasStart = false;
    // Order and box number are read before the commit below, so the search does not depend on what
    // the commit leaves as the current value.
    TGraphMain* current = EditedValue();
    if (!current)
        current = FCurrentTable;
    if (current) {
        start = current->GetModeCode();
        startBox = current->GetBoxNumber();
        hasStart = true;
    }
    if (!CommitEditor(false))
        return;
    // A value without an order number gives no place to go on from, so the search runs forward
    // from the first box whatever direction was asked.
    if (start <= 0) {
        start = 0;
        hasStart = false;
        direction = 1;
    }
    const int highest = HighestBoxOrder(doc);

    // Focuses the box of an order number; whether it took the focus.
    bool anyBox = false;
    auto focusOrder = [&](int order, bool editableOnly) -> bool {
        auto* value = doc->FindValue(QString::number(order), 1);
        if (!value || value->StoredFieldName().isEmpty())
            return false;
        // Noted before the control is sought: a named value with an order number proves that the
        // mode has boxes, even if none takes the focus.
        anyBox = true;
        // In the search by box number, several values can share one number; those with the
        // starting number are passed over until the number changes.
        if (editableOnly && (!navEditableBox(value) || (hasStart && value->GetBoxNumber() == startBox)))
            return false;
        auto* control = findChild<QWidget*>(navControlName(value));
        if (!control)
            return false;
        // A tab page sits in the tab widget's inner stack, hence the parent of the parent. Each
        // enclosing page is brought forward first, since the visibility test below would otherwise
        // fail on a box of a hidden page.
        for (QWidget* w = control; w && w != this; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
        if (!vcl::visibleInChain(control))
            return false;
        // The callback works once: it is taken out and cleared before the call, so a navigation it
        // causes cannot run it again.
        if (FOnWrapOnce) {
            auto once = std::move(FOnWrapOnce);
            FOnWrapOnce = nullptr;
            once(nullptr);
        }
        FocusBox(control);
        // The focus may sit in an editor laid over the box, so the current control or the edited
        // value also proves that the box was taken.
        return CurrentControl() == control || control->hasFocus() || EditedValue() == value;
    };

    if (direction == 1) {
        // One wrap at most: after a full round without a box the search stops (a fill mode that hides
        // every box would otherwise keep it going).
        for (int order = start + 1; order <= highest && !FClosing; ++order)
            if (focusOrder(order, false))
                return;
        // Focusing runs handlers that may have begun to close the window, and then nothing more
        // may be focused.
        if (FClosing)
            return;
        // An error is raised only if there was no starting box, no order number led to a named
        // value and no field is visible. Boxes that merely refused the focus end the search
        // quietly.
        if (!hasStart && !anyBox && !navAnyVisibleField(doc)) {
            TArchSlot slot;
            ArchiveSlots().GetSlot(FDocKind, slot);
            const QString table = FFieldDescTable ? QFileInfo(FFieldDescTable->tableName()).fileName() : QString();
            throw rtl::Exception(u"Произошла ошибка при чтении настроек режима из \rбазы режимов заполнения "_s +
                                 slot.Title + u" ("_s + table + u")"_s + u"\r"_s +
                                 u"Редактирование невозможно - переиндексируйте указанную базу."_s);
        }
        // The goods list comes after the last box and takes the place of the wrap to box 1.
        if (FGoodsCombo) {
            if (FOnWrapOnce) {
                auto once = std::move(FOnWrapOnce);
                FOnWrapOnce = nullptr;
                once(nullptr);
            }
            FocusBox(FGoodsCombo);
            return;
        }
        // With start 7 and highest 10 the first loop tried 8 to 10, and this one tries 1 to 7, the
        // starting box last.
        for (int order = 1; order <= start && !FClosing && hasStart; ++order)
            if (focusOrder(order, false))
                return;
        return;
    }
    if (highest <= 0)
        return;
    const int step = direction > 0 ? 1 : -1;
    const bool byBoxNumber = direction == 2 || direction == -2;
    int order = start;
    // Going back from 1 with highest 10 turns 0 into 10 and runs down to 2; reaching 1 again ends
    // the search with no box focused. The counter bounds the walk even if the starting number
    // never comes round.
    for (int walked = 0; walked < highest + 1 && !FClosing; ++walked) {
        order += step;
        if (order > highest)
            order = byBoxNumber ? 1 : order;
        if (order <= 0)
            order = highest;
        if (order == start)
            return;
        if (focusOrder(order, byBoxNumber))
            return;
    }
}

// Returns 3 once the box is focused, 0 when the field cannot be resolved, and otherwise the
// value's state, which GoToBoxByNumber weighs. Quiet holds back the messages about the box but not
// the one for an unknown field; force opens a read-only box without asking.
int TDocShowForm::GoToField(const QString& fieldName, bool quiet, bool force) {
    TArcDocument* doc = CurrentDocument();
    if (!FFieldDescTable || !FFieldDescTable->active() || !doc)
        return 0;
    QString field;
    {
        // The field name must be read inside this block, because leaving it moves the table back
        // to its former record.
        const NavTableState keep(FFieldDescTable);
        FFieldDescTable->setIndexName(u"FIELD"_s);
        if (!FFieldDescTable->seek(fieldName.trimmed())) {
            rtl::ask(rtl::DlgKind::Warning, QString(), u"Графа %1 не существует."_s.arg(fieldName.mid(1).trimmed()),
                     rtl::mbOK);
            return 0;
        }
        field = FFieldDescTable->FieldAsTrimString(u"FIELD"_s);
    }
    TGraphMain* value = doc->FindValue(field.toUpper().left(11), 3);
    if (!value)
        return 0;
    bool editable = false;
    int state = 0;
    if (dynamic_cast<TGraphTable*>(value)) {
        editable = value->GetEditable();
        state = editable ? fsEditable : fsNotApplicable;
    } else if (dynamic_cast<TValue*>(value)) {
        editable = value->GetEditable();
        state = value->GetState();
    } else {
        return 0;
    }
    QWidget* control = findChild<QWidget*>(u"dbe"_s + field.left(14));
    if (!control)
        return state;
    if (!vcl::visibleInChain(control)) {
        if (!quiet)
            rtl::ask(rtl::DlgKind::Warning, QString(), kNavInvisible, rtl::mbCancel);
        return state;
    }
    bool take = editable;
    // Only the read-only state can be overridden, by force or by the user's consent. A quiet call
    // without force is refused silently, and so the caller can ask once for several fields.
    if (!editable) {
        if (state == fsReadOnly)
            take = force || (!quiet && rtl::ask(rtl::DlgKind::Confirmation, QString(), kNavAskEdit,
                                                rtl::mbYes | rtl::mbCancel) == rtl::mrYes);
        else if (!quiet)
            rtl::ask(rtl::DlgKind::Warning, QString(), kNavReadOnly, rtl::mbCancel);
    }
    if (!take)
        return state;
    // A disabled widget cannot take the focus in Qt, so a box opened by consent is enabled first.
    control->setEnabled(true);
    FocusBox(control);
    return 3;
}

void TDocShowForm::GoToBoxByNumber(bool noPrompt) {
    if (!FFieldDescTable || !FFieldDescTable->active())
        return;
    QString text;
    // Answer 8 means choosing from the list and 1 a typed number; without a prompt the list opens
    // directly.
    int answer = 8;
    if (!noPrompt)
        answer = InputBoxNumber(u"Ввод номера графы"_s, u"Графа №"_s, 2, text);
    if (answer != 1 && answer != 8)
        return;
    // Converted before use, because the test below compares the first character with the Latin
    // letters A to D. Blank input leads to the list.
    text = CyrToLatin(text.trimmed()).toUpper();
    if (answer == 1 && text.isEmpty())
        answer = 8;
    if (answer == 8) {
        QString field;
        {
            const NavTableState keep(FFieldDescTable);
            ChooseDeclarationBox(FFieldDescTable, CurrentDocument(), FFillMode, field, QString());
        }
        if (!field.isEmpty())
            GoToField(field, false, false);
        return;
    }
    // The text has at least one character here, as empty input was turned into answer 8.
    const QChar first = text.at(0);
    // The index holds other numbers padded to three places, so "7" is sought as "  7" and "31" as
    // " 31"; those beginning with A to D stay as typed.
    if (!(first >= u'A' && first <= u'D'))
        text = text.rightJustified(3, u' ');
    QStringList fields;
    {
        // Equal bounds select the records of this one number. The names are gathered before any
        // jump, since GoToField changes the index of the same table.
        const NavTableState keep(FFieldDescTable);
        FFieldDescTable->setIndexName(u"VISNUM"_s);
        FFieldDescTable->setScope(text, text);
        for (FFieldDescTable->first(); !FFieldDescTable->eof(); FFieldDescTable->next())
            fields << FFieldDescTable->FieldAsTrimString(u"FIELD"_s);
    }
    if (fields.isEmpty())
        return;
    int highest = 0;
    QString highestField;
    for (const QString& field : fields) {
        // Every field of the number is tried quietly, and the first that takes the focus ends the
        // search.
        const int result = GoToField(field, true, false);
        if (result == 3)
            return;
        // The best result is kept with the first field that gave it: results 0, 1, 1 leave 1 and
        // the second field. The empty-name test records the first field even when its result is 0.
        if (result > highest || highestField.isEmpty()) {
            highest = result;
            highestField = field;
        }
    }
    // One message answers for all the fields tried. After consent the best field is opened by
    // force and quietly, so the question is not put twice.
    if (highest == 0)
        rtl::ask(rtl::DlgKind::Warning, QString(), kNavInvisible, rtl::mbCancel);
    else if (highest == 1)
        rtl::ask(rtl::DlgKind::Warning, QString(), kNavReadOnly, rtl::mbCancel);
    else if (rtl::ask(rtl::DlgKind::Confirmation, QString(), kNavAskEdit, rtl::mbYes | rtl::mbCancel) == rtl::mrYes)
        GoToField(highestField, true, true);
}
