/*
 * Shows a TMemTable in a table widget and writes the user's edits back to it. Notices from the
 * data source lead to Reload, which fills the cells; an edited cell goes through itemEdited into
 * the table's record, and a new current row goes through currentMoved to the table's Go. These
 * paths share loading_, which keeps a change made by one from starting another. Grid row r stands
 * for record r + 1. The navigator and MoveRecord act on the table alone, and the grid follows
 * through its data source.
 */
#include "framework/templateeditor/MemGrid.h"

#include "platform/vcl/DataSource.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/MemTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QToolButton>

namespace qor {

namespace {

// Runs a table operation as a user's action: its error is shown, not raised into the event loop.
template <class F>
bool guarded(F&& f) {
    // The result tells the caller whether the operation went through; currentMoved needs it to put
    // the current cell back. An exception not derived from std::exception still leaves this
    // function.
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
        return false;
    }
}

bool editing(const TMemTable& t) {
    return t.state() == vcl::DatasetState::Edit || t.state() == vcl::DatasetState::Insert;
}

}  // namespace

TMemGrid::TMemGrid(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new TMemGridDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // itemChanged is also sent when code changes an item, which lets SetCellText share the path of
    // a typed edit. Reload has to block it while it fills cells.
    connect(this, &QTableWidget::itemChanged, this, &TMemGrid::itemEdited);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int prevRow, int) { currentMoved(row, prevRow); });
}

TMemGrid::~TMemGrid() = default;

void TMemGrid::SetTable(TMemTable* table) {
    table_ = table;
    // The data source is made once, with its callbacks in place before a dataset is attached;
    // later calls only switch the dataset.
    if (!source_) {
        source_ = new vcl::DataSource(this);
        source_->setOnDataChange([this](vcl::DataSource&, vcl::Field*) { Reload(); });
        source_->setOnStateChange([this](vcl::DataSource&) { Reload(); });
    }
    source_->setDataset(table);
    Reload();
}

// The returned reference points into a vector, and the next AddColumn may move its elements. Set
// the pick list or look-up members through it before adding another column, or fetch the column
// again with Columns.
TMemGridColumn& TMemGrid::AddColumn(const QString& fieldName, const QString& caption, TMemColumnKind kind) {
    TMemGridColumn c;
    c.FieldName = fieldName;
    c.Caption = caption;
    c.Kind = kind;
    columns_.push_back(c);
    setColumnCount(int(columns_.size()));
    setHorizontalHeaderItem(columnCount() - 1, new QTableWidgetItem(caption));
    return columns_.back();
}

int TMemGrid::ColumnIndex(const QString& fieldName) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QStringList TMemGrid::Choices(int col) const {
    if (col < 0 || col >= int(columns_.size()))
        return {};
    const TMemGridColumn& c = columns_[size_t(col)];
    if (c.Kind == TMemColumnKind::PickList)
        return c.PickList;
    QStringList names;
    if (c.Kind == TMemColumnKind::LookUp && c.LookupTable && c.LookupTable->Active()) {
        TMemTable& t = *c.LookupTable;
        // The walk moves the look-up table's own cursor, so its record number is kept and restored
        // for whoever else uses that table.
        const int keep = t.RecNo();
        for (t.First(); !t.Eof(); t.Next())
            names << t.FieldText(c.LookupResult);
        t.Go(keep);
    }
    return names;
}

// Serves both directions. With a record of key 7 and name "Total", shown passes "7" and gets
// "Total" to display, while itemEdited passes "Total" and gets 7 to store. The match compares
// whole texts with case, and the first of several equal names wins.
QVariant TMemGrid::lookUp(const TMemGridColumn& c, const QString& match, const QString& value,
                          const QString& take) const {
    if (!c.LookupTable || !c.LookupTable->Active())
        return {};
    TMemTable& t = *c.LookupTable;
    const int keep = t.RecNo();
    QVariant found;
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldText(match) == value) {
            // The value is read before the cursor goes back, since fieldValue reads the current
            // record.
            found = t.fieldValue(take);
            break;
        }
    t.Go(keep);
    return found;
}

// Reads the table's current record, so the caller must have moved the table to the wanted row
// first.
QString TMemGrid::shown(int col) const {
    const TMemGridColumn& c = columns_[size_t(col)];
    if (c.Kind == TMemColumnKind::LookUp)
        return lookUp(c, c.LookupKey, table_->FieldText(c.FieldName), c.LookupResult).toString();
    return table_->FieldText(c.FieldName);
}

// The table must already stand on this row's record. Each cell gets a new item, and setItem
// deletes the one it replaces, so an item pointer held from before a reload is no longer valid.
void TMemGrid::fillRow(int row) {
    for (int col = 0; col < int(columns_.size()); ++col) {
        auto* item = new QTableWidgetItem;
        if (columns_[size_t(col)].Kind == TMemColumnKind::Check) {
            // The flags leave out ItemIsEditable, so a check cell opens no text editor and changes
            // only through its box.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(table_->fieldValue(columns_[size_t(col)].FieldName).toBool() ? Qt::Checked
                                                                                             : Qt::Unchecked);
        } else {
            item->setText(shown(col));
        }
        setItem(row, col, item);
    }
}

void TMemGrid::Reload() {
    // Moving or editing the table can send a data change that calls back here; the flag ends that
    // recursion.
    if (loading_)
        return;
    loading_ = true;
    // Blocks itemChanged and currentCellChanged until the method returns, so neither the filling
    // nor the setCurrentCell at the end is taken for a user's action.
    const QSignalBlocker quiet(this);
    if (!table_ || !table_->Active()) {
        setRowCount(0);
    } else if (editing(*table_)) {
        // Moving would post the record being edited: only its own row is read again.
        setRowCount(table_->RecordCount());
        if (table_->RecNo() > 0)
            fillRow(table_->RecNo() - 1);
    } else {
        // Filling the rows walks the table through its records. The position is restored before
        // the controls are enabled, so that they do not follow the walk.
        const int keep = table_->RecNo();
        table_->disableControls();
        setRowCount(table_->RecordCount());
        for (int r = 1; r <= table_->RecordCount(); ++r) {
            table_->Go(r);
            fillRow(r - 1);
        }
        table_->Go(keep);
        table_->enableControls();
    }
    // Record 3 is grid row 2; a record number of 0 leaves the current cell alone. With no current
    // column, currentColumn is -1 and max makes it 0.
    if (table_ && table_->RecNo() > 0)
        setCurrentCell(table_->RecNo() - 1, std::max(currentColumn(), 0));
    loading_ = false;
}

void TMemGrid::currentMoved(int row, int prevRow) {
    // When the table already stands on the row's record there is nothing to move, and a step along
    // the same row must not post the record being edited.
    if (loading_ || !table_ || row < 0 || row == prevRow || row + 1 == table_->RecNo())
        return;
    if (!guarded([&] { table_->Go(row + 1); })) {
        // The record left behind did not post: the grid stays on it.
        const QSignalBlocker quiet(this);
        if (table_->RecNo() > 0)
            setCurrentCell(table_->RecNo() - 1, currentColumn());
    }
}

void TMemGrid::itemEdited(QTableWidgetItem* item) {
    if (loading_ || !table_ || !item)
        return;
    const int col = item->column();
    const TMemGridColumn& c = columns_[size_t(col)];
    // Keeps the table's notices from running Reload during these steps, which would delete the
    // item while its text is still being read.
    loading_ = true;
    guarded([&] {
        // setFieldValue writes to the current record, so the table goes to the item's record
        // first. It moves only when it stands elsewhere, because a move posts a pending edit.
        if (table_->RecNo() != item->row() + 1)
            table_->Go(item->row() + 1);
        // A record already in Edit or Insert state takes further values as it is, so several cells
        // can be changed before one post.
        if (table_->state() == vcl::DatasetState::Browse)
            table_->edit();
        // Each kind turns the cell into a field value: a tick into a Boolean, a look-up name into
        // its key, an emptied cell of a non-string field into null, other text as typed. A name
        // not found in the look-up table gives a null value.
        if (c.Kind == TMemColumnKind::Check)
            table_->setFieldValue(c.FieldName, item->checkState() == Qt::Checked);
        else if (c.Kind == TMemColumnKind::LookUp)
            table_->setFieldValue(c.FieldName, lookUp(c, c.LookupResult, item->text(), c.LookupKey));
        else if (item->text().isEmpty() &&
                 table_->FieldType(table_->FieldIndex(c.FieldName)) != MemFieldType::String)
            table_->setFieldValue(c.FieldName, QVariant());
        else
            table_->setFieldValue(c.FieldName, item->text());
    });
    // Must be cleared before the call below, since Reload returns at once while it is set. Reload
    // runs after a failed edit too, to read the table again.
    loading_ = false;
    Reload();
}

void TMemGrid::SetCellText(int row, int col, const QString& text) {
    // Making the cell current moves the table through currentMoved; changing the item then raises
    // itemChanged, and itemEdited stores the value.
    setCurrentCell(row, col);
    // Fetched only after the move, because the move can reload the grid and replace its items.
    QTableWidgetItem* cell = item(row, col);
    if (!cell)
        return;
    if (columns_[size_t(col)].Kind == TMemColumnKind::Check)
        cell->setCheckState(text == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked);
    else
        cell->setText(text);
}

QString TMemGrid::CellText(int row, int col) const {
    const QTableWidgetItem* cell = item(row, col);
    if (!cell)
        return {};
    if (columns_[size_t(col)].Kind == TMemColumnKind::Check)
        return cell->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return cell->text();
}

// ---------------------------------------------------------------------------------------- delegate

QWidget* TMemGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const TMemColumnKind kind = grid_.Columns(index.column()).Kind;
    if (kind != TMemColumnKind::PickList && kind != TMemColumnKind::LookUp)
        return QStyledItemDelegate::createEditor(parent, option, index);
    // The combo box carries texts, not indexes or keys: for a look-up column the chosen name is
    // turned into its key later, in itemEdited.
    auto* box = new QComboBox(parent);
    // A pick list proposes texts and takes any other; a look-up takes only names of its table.
    box->setEditable(kind == TMemColumnKind::PickList);
    box->addItems(grid_.Choices(index.column()));
    return box;
}

void TMemGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor))
        box->setCurrentText(index.data().toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TMemGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    // Writing to the model changes the item and so raises itemChanged, which brings the choice to
    // itemEdited like typed text.
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentText());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

// --------------------------------------------------------------------------------------- navigator

TMemNavigator::TMemNavigator(QWidget* parent, std::initializer_list<TNavigateBtn> shown) : QWidget(parent) {
    // Indexed by the enum value, so the entries must keep the order of TNavigateBtn.
    static const char* const names[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",  "nbInsert",
                                        "nbDelete", "nbEdit",  "nbPost", "nbCancel"};
    static const char* const glyphs[] = {"|<", "<", ">", ">|", "+", "-", "^", "v", "x"};
    static const char* const hints[] = {"Первая запись",    "Предыдущая запись",   "Следующая запись",
                                        "Последняя запись", "Вставить запись",     "Удалить запись",
                                        "Изменить запись",  "Сохранить изменения", "Отменить изменения"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (TNavigateBtn which : shown) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(names[which]));
        b->setText(QLatin1String(glyphs[which]));
        b->setToolTip(QString::fromUtf8(hints[which]));
        connect(b, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        layout->addWidget(b);
        buttons_[which] = b;
    }
    layout->addStretch();
}

void TMemNavigator::BtnClick(TNavigateBtn which) {
    // table_ is a plain pointer: the table must outlive the navigator's clicks or be detached with
    // SetTable(nullptr).
    if (!table_ || !table_->Active())
        return;
    TMemTable& t = *table_;
    guarded([&] {
        switch (which) {
            case nbFirst:
                return t.First();
            case nbPrior:
                return t.prior();
            case nbNext:
                return t.Next();
            case nbLast:
                return t.last();
            case nbInsert:
                return t.Append();
            case nbDelete:
                return t.Delete();
            case nbEdit:
                return t.edit();
            case nbPost:
                return t.post();
            case nbCancel:
                return t.cancel();
        }
    });
}

// ------------------------------------------------------------------------------------------ moving

void MoveRecord(TMemTable& table, int delta) {
    // With five records and the third current, delta -1 gives from 3 and to 2. On the first record
    // it gives to 0, and the check below returns without a change.
    const int from = table.RecNo();
    const int to = from + delta;
    if (!table.Active() || table.IsEmpty() || from < 1 || to < 1 || to > table.RecordCount())
        return;
    // Pending edits are posted first, so the values exchanged are those of a finished record. An
    // error here reaches the caller before the controls are disabled.
    table.post();
    const QStringList fields = table.FieldNames();
    const auto values = [&] {
        QVariantList v;
        for (const QString& f : fields)
            v << table.fieldValue(f);
        return v;
    };
    const auto put = [&](const QVariantList& v) {
        table.edit();
        for (int i = 0; i < fields.size(); ++i)
            table.setFieldValue(fields[i], v[i]);
        table.post();
    };
    table.disableControls();
    try {
        // For A in record 1 and B in record 2, moving down reads A, goes to 2, reads B and writes
        // A there, then goes back to write B in 1. B must be read before A overwrites it. The last
        // Go makes record 2, now holding A, current.
        const QVariantList moved = values();
        table.Go(to);
        const QVariantList other = values();
        put(moved);
        table.Go(from);
        put(other);
        table.Go(to);
    } catch (...) {
        // Each disableControls needs its enableControls, so the failure path restores it before
        // passing the exception on.
        table.enableControls();
        throw;
    }
    table.enableControls();
}

}  // namespace qor
