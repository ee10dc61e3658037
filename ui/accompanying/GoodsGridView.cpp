/*
 * Runs an editable goods table whose rows stand for the items of a transport document. The event
 * filter sends grid keys to gridKey, which opens one floating editor over the current cell or adds
 * and removes items; when that editor loses the focus, CommitCell writes its text to the cell and
 * to the item's value. Changes to the item list go to the document first, and rebindGoods then
 * shows the result. The flags editing_ and cancelled_ and the remembered cell carry an edit from
 * one event to the next. makeGoodsGrid has to run before any of this, since it creates both
 * widgets and the column lengths.
 */
#include "ui/accompanying/GoodsGridView.h"

#include "core/data/Souz.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "model/accompanying/TransportDocs.h"
#include "model/boxes/Country.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/CodePage.h"
#include "ui/docwindow/DocPickers.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The reason a text cannot go into the document's tables (the first character Windows-1251 lacks);
// empty when it can.
QString refusalOf(const QString& text) {
    // Whole code points are tested rather than UTF-16 units, so a character outside the basic
    // plane is refused as itself and not as half of a surrogate pair.
    for (const char32_t c : text.toUcs4()) {
        try {
            win::encodeChar(c, win::CodePage::Cp1251);
        } catch (const win::CodePageError& e) {
            return QString::fromUtf8(e.what());
        }
    }
    return {};
}

// Missing settings count as switched off. The value is read each time the editor opens, so a
// changed setting applies from the next cell on.
bool upperCaseInput() {
    TSettings* settings = Settings();
    return settings && settings->Documents && settings->Documents->UpperCase->Value;
}

}  // namespace

bool IsCellEditorKey(QChar c) {
    // Half of a surrogate pair is no character by itself and has no code to look up.
    if (c.isSurrogate())
        return false;
    try {
        const unsigned char code = win::encodeChar(c.unicode(), win::CodePage::Cp1251);
        // Keys whose text is a control character stay out: Tab is 9 and Backspace 8, both below
        // 32, and Delete is 127, in the gap between the ranges. "Я" has code 223 and passes.
        return (code >= 32 && code <= 126) || code >= 192;
    } catch (const win::CodePageError&) {
        return false;
    }
}

TGoodsGridView::TGoodsGridView(const QString& className, QWidget* parent) : TValueDocView(className, parent) {}

TGoodsGridView::~TGoodsGridView() {
    // The editor may hold the focus while the window goes: nothing is written then, and the application
    // gets its filter back before the base takes its own hooks away.
    if (cellEdit_)
        cellEdit_->removeEventFilter(this);
    if (grid_)
        grid_->removeEventFilter(this);
    giveMessageFilterBack();
}

void TGoodsGridView::BindDocument(TArcDocSetOrOne* document) {
    // The cast gives nullptr for a document of another kind, and the item operations below then do
    // nothing. The pointer is set before the base binds, so that whatever the binding calls back
    // already sees the new document.
    transport_ = dynamic_cast<TTransportDocument*>(document);
    TValueDocView::BindDocument(document);
}

void TGoodsGridView::ChooseFillMode(QObject*) {
    SetFillMode(1);
}

void TGoodsGridView::makeGoodsGrid(QWidget* panel, const QStringList& columns, const QStringList& messages,
                                   int rows) {
    addHolder(u"ColumnList"_s, columns);
    addHolder(u"MessageList"_s, messages);
    addQuestion_ = messages.value(0);
    grid_ = new QTableWidget(panel);
    grid_->setObjectName(u"dbeFV32"_s);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(18);
    // The table's built-in editing stays off because cellEdit_ does that work.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control instead of walking through the cells.
    grid_->setTabKeyNavigation(false);
    grid_->setMinimumHeight(200);
    // The count includes the title row: 33 rows leave 32 for goods.
    grid_->setRowCount(rows);
    for (int column = 0; column < columns.size(); ++column) {
        // A line "Name;120;35" gives a column titled Name, 120 pixels wide, that takes up to 35
        // characters. A missing number reads as 0.
        const QStringList parts = columns[column].split(u';');
        if (grid_->columnCount() < column + 1)
            grid_->setColumnCount(column + 1);
        auto* title = new QTableWidgetItem(parts.value(0));
        // The title row stands still: it takes no selection and no editing.
        title->setFlags(Qt::ItemIsEnabled);
        title->setBackground(grid_->palette().button());
        grid_->setItem(0, column, title);
        grid_->setColumnWidth(column, parts.value(1).toInt());
        // The lengths are appended in column order and later looked up by column index, so this
        // method must run once per window; a second run would add entries that match no column.
        lengths_ << parts.value(2).toInt();
    }
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(grid_, 0, 0, 1, 6);
    else if (panel->layout())
        panel->layout()->addWidget(grid_);
    // Row 0 holds titles, so a move onto it is sent on to row 1 of the same column. The nested
    // signal then arrives with row 1 and ends there.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row == 0 && grid_->rowCount() > 1)
            grid_->setCurrentCell(1, column);
    });
    cellEdit_ = new vcl::PictureEdit(panel);
    cellEdit_->setObjectName(u"cellEdit"_s);
    cellEdit_->setDataType(vcl::PictureType::String);
    cellEdit_->hide();
    grid_->installEventFilter(this);
    cellEdit_->installEventFilter(this);
}

// --- the cell editor ---------------------------------------------------------------------------------

void TGoodsGridView::ShowCellEditor(bool on) {
    if (!cellEdit_)
        return;
    if (!on) {
        cellEdit_->hide();
        editing_ = false;
        return;
    }
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    // The title row and columns without a known length open nothing. The caller gets no result and
    // has to look at editing_ to learn whether the editor is up.
    if (row < 1 || column < 0 || column >= lengths_.size())
        return;
    const QTableWidgetItem* cell = grid_->item(row, column);
    const QRect rect = grid_->visualRect(grid_->model()->index(row, column));
    // The cell's rectangle is in viewport coordinates while the editor is a child of the panel,
    // hence the mapping. It works because the grid lies in the same panel.
    const QPoint corner = grid_->viewport()->mapTo(cellEdit_->parentWidget(), rect.topLeft()) + QPoint(1, 1);
    cellEdit_->setGeometry(QRect(corner, rect.size()));
    cellEdit_->raise();
    cellEdit_->setDataType(vcl::PictureType::String);
    const int length = lengths_[column];
    // One mask character stands for each allowed character: length 5 gives "!!!!!" with the
    // upper-case setting on and "XXXXX" without it.
    cellEdit_->setPictureMask(QString(length, upperCaseInput() ? u'!' : u'X'));
    cellEdit_->setMaxLength(length);
    cellEdit_->setValue(cell ? cell->text() : QString());
    // The cell is remembered because the grid's current cell may have moved by the time the text
    // is written.
    editRow_ = row;
    editColumn_ = column;
    // An Esc from an earlier edit must not drop this one.
    cancelled_ = false;
    editing_ = true;
    cellEdit_->show();
    cellEdit_->setFocus(Qt::OtherFocusReason);
}

void TGoodsGridView::CommitCell() {
    // Losing the focus, a closing key and entering the grid can all lead here for the same edit.
    // The first call writes it and clears editing_, so the later ones return at once.
    if (!editing_)
        return;
    const QString text = TrimRightSpaces(cellEdit_->value());
    // A cancelled text is not checked, so Esc leaves an unacceptable text without any message.
    const QString refusal = cancelled_ ? QString() : refusalOf(text);
    if (!cancelled_ && refusal.isEmpty()) {
        QTableWidgetItem* cell = grid_->item(editRow_, editColumn_);
        // A table cell that was never filled has no item object yet.
        if (!cell) {
            cell = new QTableWidgetItem;
            grid_->setItem(editRow_, editColumn_, cell);
        }
        cell->setText(text);
        // itemOfRow also makes the edited row's item the document's current one. Where columnValue
        // gives nullptr, as for the item number, only the cell takes the text.
        if (TArcAddition* item = itemOfRow(editRow_))
            if (TValue* value = columnValue(item, editColumn_))
                value->SetText(text);
    }
    ShowCellEditor(false);
    cancelled_ = false;
    if (!refusal.isEmpty()) {
        // The editor is left already; the reason shows once the focus has settled on the grid.
        cellEdit_->setValue(QString());
        // The text is captured by copy because the local is gone when the timer fires, and with
        // this as context the call is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [refusal] { rtl::ask(rtl::DlgKind::Error, QString(), refusal, rtl::mbOK); });
    }
}

void TGoodsGridView::cellEditEntered() {
    takeMessageFilter();
}

void TGoodsGridView::cellEditLeft(Qt::FocusReason reason) {
    // The filter goes back whatever the reason for leaving; the focus coming back to the editor
    // takes it again.
    giveMessageFilterBack();
    // Another window or a popup over this one: the edit stays open for the user's return.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    CommitCell();
}

bool TGoodsGridView::cellEditKey(QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The flag must be set before the focus moves below, because setFocus can deliver the
            // focus loss, and with it CommitCell, before it returns.
            cancelled_ = false;
            break;
        case Qt::Key_Escape:
            cancelled_ = true;
            break;
        default:
            return false;
    }
    grid_->setFocus(Qt::OtherFocusReason);
    // A window that is not active moves no focus: the editor is left all the same.
    if (editing_)
        cellEditLeft(Qt::OtherFocusReason);
    // The key is used up here, so Up or Down only closes the editor and does not also move the
    // grid's current cell.
    return true;
}

// --- the grid ------------------------------------------------------------------------------------------

void TGoodsGridView::gridEntered() {
    // The window's own box editor is finished first, so that its text is not left pending while
    // the grid is in use.
    if (editorVisible())
        CommitEditor(false);
    // The current item's number becomes the window's current value; without an item the former
    // value stays.
    if (transport_ && transport_->CurrentItem())
        currentValue_ = transport_->CurrentItem()->NumberValue();
    // An edit left open by a window switch or a popup ends here as accepted when the focus comes
    // back to the grid instead of the editor.
    if (editing_) {
        cancelled_ = false;
        CommitCell();
    }
    if (grid_->currentRow() < 1 && grid_->rowCount() > 1)
        grid_->setCurrentCell(1, std::max(0, grid_->currentColumn()));
}

bool TGoodsGridView::gridKey(QKeyEvent* key) {
    // The keypad modifier is left out on purpose of the test, so Insert, Delete and Down on the
    // keypad count as plain keys.
    const Qt::KeyboardModifiers shift = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int row = grid_->currentRow();
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ShowCellEditor(true);
            return true;
        case Qt::Key_Insert:
            if (shift != Qt::NoModifier)
                return false;
            insertItemAt(row);
            return true;
        case Qt::Key_Delete:
            if (shift != Qt::NoModifier)
                return false;
            deleteItemAt(row);
            return true;
        case Qt::Key_Down:
            if (shift == Qt::NoModifier && row == grid_->rowCount() - 1 && !editing_)
                offerNewItem(row);
            // The grid then moves down as usual, onto the new row when one was added.
            return false;
        default:
            break;
    }
    const QString text = key->text();
    // Keys without text, such as the arrows, and Ctrl or Alt combinations go on to the grid. Shift
    // is allowed, as capitals need it.
    if (text.size() != 1 || (shift & (Qt::ControlModifier | Qt::AltModifier)) || !IsCellEditorKey(text[0]))
        return false;
    ShowCellEditor(true);
    if (editing_) {
        // The typed character replaces the cell's text: "x" typed on "abc" leaves "x" with the
        // cursor behind it. Without the deselect a selection could let the next character
        // overwrite it.
        cellEdit_->setValue(text);
        cellEdit_->setCursorPosition(1);
        cellEdit_->deselect();
    }
    return true;
}

TArcAddition* TGoodsGridView::itemOfRow(int row) const {
    // Grid rows and items share numbers from 1, so row 0 and rows past the last item have no item.
    if (!transport_ || row < 1 || row > transport_->ItemCount())
        return nullptr;
    transport_->SetCurrentItem(row);
    return transport_->CurrentItem();
}

bool TGoodsGridView::itemIsEmpty(TArcAddition* item) const {
    // Columns without a value are passed over, so an item that has nothing but its number counts
    // as empty, as does one holding only blanks.
    for (int column = 0; column < lengths_.size(); ++column)
        if (const TValue* value = columnValue(item, column); value && !value->GetText().trimmed().isEmpty())
            return false;
    return true;
}

int16_t TGoodsGridView::workArea() const {
    return FFieldDescTable ? int16_t(FFieldDescTable->workArea()) : int16_t(0);
}

void TGoodsGridView::offerNewItem(int row) {
    if (!transport_ || transport_->ItemCount() >= transport_->RowCount())
        return;
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), addQuestion_, rtl::mbYes | rtl::mbNo, rtl::mrYes) != rtl::mrYes)
        return;
    // With the cursor on last row 3 the new item becomes number 4. Row 3 is made current again,
    // and the Down key still under way then moves to row 4.
    transport_->InsertItem(workArea(), row + 1);
    rebindGoods(row, grid_->currentColumn());
}

void TGoodsGridView::insertItemAt(int row) {
    if (!transport_ || row < 1)
        return;
    const int count = transport_->ItemCount();
    // At the count the document keeps, the new item takes the place of an empty last one; a filled last
    // item is the user's and stays.
    const bool full = count >= transport_->RowCount();
    if (full && !itemIsEmpty(transport_->Item(count)))
        return;
    // Example with a limit of 5 and an empty fifth item: inserting at 2 pushes items 2 to 5 to 3
    // to 6, and the empty one, now last, is deleted.
    transport_->InsertItem(workArea(), row);
    if (full)
        transport_->DeleteItem(transport_->ItemCount(), true);
    rebindGoods(row, grid_->currentColumn());
}

void TGoodsGridView::deleteItemAt(int row) {
    if (!transport_ || row < 1 || row > transport_->ItemCount())
        return;
    transport_->DeleteItem(row, true);
    // After deleting item 4 of 4, row 3 becomes current; after deleting 2 of 4, row 2 stays. A
    // count of 0 gives row 0, for which rebindGoods selects no cell.
    rebindGoods(std::min(row, transport_->ItemCount()), grid_->currentColumn());
}

void TGoodsGridView::rebindGoods(int row, int column) {
    // The row's item made current through the document, which numbers an item that lost its number (a
    // sole item cleared) by its place, so that its row is drawn again.
    if (row >= 1 && row <= transport_->ItemCount())
        transport_->SetCurrentItem(row);
    // Callers have already checked transport_. Binding comes before the cell is chosen because the
    // row is tested against the grid's row count, which the binding may change.
    transport_->BindCurrentItem(this);
    if (row >= 1 && row < grid_->rowCount())
        grid_->setCurrentCell(row, std::max(0, column));
}

// --- events ----------------------------------------------------------------------------------------------

bool TGoodsGridView::eventFilter(QObject* watched, QEvent* event) {
    // Focus events are watched but never used up, so the base and the widget still get them; only
    // a handled key stops here.
    if (watched == grid_ && grid_) {
        if (event->type() == QEvent::FocusIn)
            gridEntered();
        else if (event->type() == QEvent::KeyPress && gridKey(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (watched == cellEdit_ && cellEdit_) {
        if (event->type() == QEvent::FocusIn)
            cellEditEntered();
        else if (event->type() == QEvent::FocusOut)
            cellEditLeft(static_cast<QFocusEvent*>(event)->reason());
        else if (event->type() == QEvent::KeyPress && cellEditKey(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return TValueDocView::eventFilter(watched, event);
}

void TGoodsGridView::changeEvent(QEvent* event) {
    if (event->type() != QEvent::ActivationChange) {
        TValueDocView::changeEvent(event);
        return;
    }
    // The window puts its filter on when it becomes active and takes it off when it stops being so: the
    // filter the editor took is given back first, and taken again once the window's own is on.
    giveMessageFilterBack();
    TValueDocView::changeEvent(event);
    // If the focus event has already taken the filter again, the repeated call changes nothing.
    if (isActiveWindow() && editing_ && focusWidget() == cellEdit_)
        takeMessageFilter();
}

void TGoodsGridView::takeMessageFilter() {
    vcl::Application* app = vcl::Application::instance();
    // A second take without a return between would save the empty filter over the window's own and
    // lose it.
    if (filterTaken_ || !app)
        return;
    savedFilter_ = app->setMessageFilter(nullptr);
    filterTaken_ = true;
}

void TGoodsGridView::giveMessageFilterBack() {
    vcl::Application* app = vcl::Application::instance();
    if (!filterTaken_ || !app)
        return;
    app->setMessageFilter(std::move(savedFilter_));
    // A moved-from function object has no guaranteed content, so it is emptied explicitly.
    savedFilter_ = nullptr;
    filterTaken_ = false;
}

// --- pickers ----------------------------------------------------------------------------------------------

bool TGoodsGridView::chooseCountryOfButton(QObject* button) {
    TArcDocument* doc = CurrentDocument();
    if (!doc || !button)
        return false;
    // The first four characters are the button's prefix: "abtnG5" looks for the value "G5".
    auto* value = dynamic_cast<TGraphParent*>(doc->FindHeaderValue(button->objectName().mid(4), 3));
    auto* country = value ? dynamic_cast<TCountry*>(value->Parent()) : nullptr;
    if (!country)
        return false;
    const QString caption = button->isWidgetType() ? static_cast<QWidget*>(button)->toolTip() : QString();
    return ChooseCountry(*this, country, caption, QString());
}
