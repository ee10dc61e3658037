/*
 * Edits one table record through a two-column grid. FillGrid copies the visible fields into text
 * cells, and edits touch only those cells until SaveRecord writes them to the record number
 * remembered at construction. The delegate reports the start, end and cancelling of a cell edit to
 * the form; a changed text makes its row pending, and ValidateRow checks it on Enter or when the
 * row or grid is left. The date format is shared by the whole program, so it is switched for one
 * operation or while the window is active, then put back.
 */
#include "core/ui/RecordEditor.h"

#include "core/base/ProgramPaths.h"
#include "core/text/DateText.h"
#include "core/text/NumberText.h"
#include "core/ui/MessageDialogEx.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/ExceptionDialog.h"
#include "platform/vcl/MaskedEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kEditorDateFormat = QStringLiteral("DD.MM.YYYY");
const QString kEmptyShortDate = QStringLiteral("  .  .  ");
const QString kEmptyLongDate = QStringLiteral("  .  .    ");

// Dates as "DD.MM.YYYY" for the length of one operation; the formats before come back after it, also
// when it fails.
class EditorDates {
  public:
    EditorDates() { rtl::formatSettings().shortDateFormat = kEditorDateFormat; }

  private:
    rtl::FormatSettingsGuard saved_;
};

// The date mask stores its points, so a date left empty reads back as points among blanks. Both
// year widths are compared untrimmed.
bool isBlankOrEmptyDate(const QString& text) {
    return text.trimmed().isEmpty() || text == kEmptyShortDate || text == kEmptyLongDate;
}

QString withoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

}  // namespace

QString RecordEditorMask(char type, int width, int decimals) {
    switch (type) {
        case 'C':
            // Width 3 gives "ccc;0; ", one place for each character. From 16 on there is no mask
            // and the cell is edited as free text.
            return width <= 15 ? QString(width, u'c') + QStringLiteral(";0; ") : QString();
        case 'D':
            return QStringLiteral("90.00.0000;1; ");
        case 'I':
        case 'N': {
            // Width 8 with 2 decimals starts as eight nines and gets the point at index 5, giving
            // "99999.99;1; ". The point uses up one place, so 5 whole digits remain, not 6. With
            // width 2 and 2 decimals there is no room for it and the mask stays "99;1; ".
            QString digits(width, u'9');
            if (decimals > 0 && width - decimals >= 1)
                digits[width - decimals - 1] = u'.';
            return digits + QStringLiteral(";1; ");
        }
        case 'L':
            // Four letters are required and the fifth is optional, so True and False both fit.
            // Other words fit as well, and ValidateRow refuses them.
            return QStringLiteral("LLLLl;0; ");
        default:
            return QString();
    }
}

// The cell editor of the value column: a masked edit with the field's mask. Enter and Escape are the
// window's to handle, as the rules of the editor say.
class RecordCellDelegate : public QStyledItemDelegate {
  public:
    explicit RecordCellDelegate(TfrmEditBase* form) : QStyledItemDelegate(form), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new vcl::MaskEdit(parent);
        edit->setObjectName(QStringLiteral("CellEditor"));
        // The mask must be set here because setEditorData, which the view calls next, reads it to
        // decide whether to lay out a number.
        if (const vcl::Field* f = form_->RowField(index.row()))
            edit->setEditMask(RecordEditorMask(f->dataType(), f->size(), f->decimals()));
        form_->editStarted(index.row(), index.data().toString());
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<vcl::MaskEdit*>(editor);
        QString text = index.data().toString();
        // The number sits on the mask's point.
        if (const vcl::Field* f = form_->RowField(index.row());
            f && f->isNumeric() && !edit->editMask().isEmpty())
            text = AlignNumberText(text, f->size(), f->decimals());
        edit->setValue(text);
    }
    // The view comes here when the editor loses the focus or is left by Tab. Enter does not pass
    // this way: eventFilter hands its value to editFinished.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, editorText(static_cast<vcl::MaskEdit*>(editor), index.row()));
    }
    // The blanks a character mask pads with are the field's padding, which its shown text has not.
    QString editorText(const vcl::MaskEdit* edit, int row) const {
        const vcl::Field* f = form_->RowField(row);
        return f && f->dataType() == 'C' ? withoutTrailingBlanks(edit->value()) : edit->value();
    }

  protected:
    bool eventFilter(QObject* object, QEvent* e) override {
        auto* edit = qobject_cast<vcl::MaskEdit*>(object);
        if (edit && e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            const int row = form_->Grid->currentRow();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                QString text = edit->value();
                if (text == u"." || text == kEmptyShortDate || text == kEmptyLongDate)
                    text.clear();
                edit->setValue(text);
                // Read before closeEditor, because the view then disposes of the editor. No
                // commitData is emitted, so editFinished is what puts the value in the cell.
                const QString value = text.isEmpty() ? QString() : editorText(edit, row);
                emit closeEditor(edit, QAbstractItemDelegate::NoHint);
                form_->editFinished(row, value, true);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                emit closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
                form_->editCancelled(row);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, e);
    }

  private:
    TfrmEditBase* form_;
};

// ---------------------------------------------------------------------------------------------------------

TfrmEditBase::TfrmEditBase(QWidget* owner, vcl::TableDataset& table, QAbstractButton* callingButton,
                           std::optional<TWindowPlacement> placement)
    : QWidget(owner, Qt::Window), table_(table), callingButton_(callingButton), placement_(placement) {
    setObjectName(QStringLiteral("frmEditBase"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Просмотр/редактирование записи"));

    auto* tools = new QWidget(this);
    auto* toolsLayout = new QHBoxLayout(tools);
    btnSave = new QToolButton(tools);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setText(QStringLiteral("Сохранить"));
    btnSave->setToolTip(QStringLiteral("Сохранить изменения"));
    toolsLayout->addWidget(btnSave);
    toolsLayout->addStretch();
    connect(btnSave, &QToolButton::clicked, this, &TfrmEditBase::saveClicked);

    Grid = new QTableWidget(0, 2, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QStringLiteral("Поле"), QStringLiteral("Значение")});
    Grid->verticalHeader()->hide();
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setItemDelegateForColumn(1, new RecordCellDelegate(this));
    Grid->installEventFilter(this);
    // However the edit ends (Enter, or the focus leaving the editor), a changed text waits to be checked.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The first fill marks nothing pending, since editRow_ is still -1 before an editor opens.
        // Putting oldText_ back does not count either, as the texts are then equal.
        if (item->column() == 1 && item->row() == editRow_ && item->text() != oldText_)
            pendingRow_ = item->row();
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Moves within the pending row are not checked. After a refusal the return is queued,
        // because the grid is still changing its current cell; the return lands on the pending row
        // and so starts no second check.
        if (pendingRow_ >= 0 && row != pendingRow_ && previousRow == pendingRow_ && !ValidateRow())
            QMetaObject::invokeMethod(
                this, [this, r = previousRow] { Grid->setCurrentCell(r, 1); }, Qt::QueuedConnection);
    });

    auto* file = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(file);
    fileLayout->addWidget(new QLabel(QStringLiteral("Файл:"), file));
    lblName = new QLabel(file);
    lblName->setObjectName(QStringLiteral("lblName"));
    fileLayout->addWidget(lblName, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addWidget(Grid, 1);
    layout->addWidget(file);

    // The table may move on while the window is open; comparing and saving go back to this number.
    recordNo_ = table_.recNo();
    if (!AppFont.isEmpty())
        setFont(QFont(AppFont, font().pointSize()));
}

TfrmEditBase::~TfrmEditBase() {
    // The window can be destroyed without a deactivation, so formats still held are put back here
    // too.
    if (savedFormat_)
        rtl::formatSettings() = *savedFormat_;
    if (callingButton_)
        callingButton_->setEnabled(true);
}

// Hidden fields are skipped, so rows do not match field indexes; the field is found by the name
// stored under UserRole, not by the label shown. Null when the row has no item or the table is
// closed, so callers must check.
vcl::Field* TfrmEditBase::RowField(int row) const {
    const QTableWidgetItem* name = Grid->item(row, 0);
    return name && table_.active() ? table_.findField(name->data(Qt::UserRole).toString()) : nullptr;
}

void TfrmEditBase::FillGrid(const QString& title) {
    // ShowRecordEditor fills the grid before the window is activated, so the format that event()
    // sets is not in force yet.
    EditorDates dates;
    lblName->setText(QFileInfo(table_.tableName()).fileName().toUpper() + QStringLiteral("  ") + title);
    Grid->setRowCount(0);
    for (int i = 0; i < table_.fieldCount(); ++i) {
        const vcl::Field* f = table_.field(i);
        if (!f->visible())
            continue;
        const int row = Grid->rowCount();
        Grid->insertRow(row);
        auto* label = new QTableWidgetItem(f->displayLabel());
        label->setFlags(Qt::ItemIsEnabled);
        label->setData(Qt::UserRole, f->fieldName());
        Grid->setItem(row, 0, label);
        auto* value = new QTableWidgetItem(f->asString());
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        Grid->setItem(row, 1, value);
    }
    fitColumns();
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 1);
}

// Column 0 as wide as its widest text plus 5; column 1 as its widest plus 20, at most the rest.
void TfrmEditBase::fitColumns() {
    const QFontMetrics fm(Grid->font());
    int names = fm.horizontalAdvance(Grid->horizontalHeaderItem(0)->text());
    int values = fm.horizontalAdvance(Grid->horizontalHeaderItem(1)->text());
    for (int r = 0; r < Grid->rowCount(); ++r) {
        names = std::max(names, fm.horizontalAdvance(Grid->item(r, 0)->text()));
        values = std::max(values, fm.horizontalAdvance(Grid->item(r, 1)->text()));
    }
    Grid->setColumnWidth(0, names + 5);
    // With a viewport of 400 and names of 60, column 0 gets 65 and at most 334 remain: values of
    // 100 give 120, values of 500 give 334. The outer max keeps a very narrow viewport from giving
    // a negative width.
    Grid->setColumnWidth(1, std::max(0, std::min(values + 20, Grid->viewport()->width() - (names + 5) - 1)));
}

void TfrmEditBase::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Grid->setColumnWidth(1, std::max(0, Grid->viewport()->width() - Grid->columnWidth(0) - 1));
}

void TfrmEditBase::editStarted(int row, const QString& text) {
    editRow_ = row;
    oldText_ = text;
}

void TfrmEditBase::editFinished(int row, const QString& text, bool byEnter) {
    // setText fires itemChanged before it returns, so a changed text has already made the row
    // pending when the test below looks at it.
    if (QTableWidgetItem* item = Grid->item(row, 1))
        item->setText(text);
    if (byEnter && pendingRow_ == row)
        ValidateRow();
}

void TfrmEditBase::editCancelled(int row) {
    if (QTableWidgetItem* item = Grid->item(row, 1))
        item->setText(oldText_);
    if (pendingRow_ == row)
        pendingRow_ = -1;
}

// Returns true when nothing is pending. A refused row stays pending with its old text, so that
// text is checked again when the row or grid is next left.
bool TfrmEditBase::ValidateRow() {
    if (pendingRow_ < 0)
        return true;
    QTableWidgetItem* item = Grid->item(pendingRow_, 1);
    const vcl::Field* f = RowField(pendingRow_);
    if (!item || !f) {
        pendingRow_ = -1;
        return true;
    }
    const QString text = item->text();
    bool ok = true;
    switch (f->dataType()) {
        case 'D': {
            EditorDates dates;
            ok = CheckDateText(text, true);
            break;
        }
        case 'I':
        case 'N':
            item->setText(AlignNumberText(text, f->size(), f->decimals()));
            break;
        case 'L':
            // Any letter case passes here, yet IsChanged compares case: "true" over a stored
            // "True" is accepted and counts as a change.
            ok = text.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
                 text.compare(u"FALSE", Qt::CaseInsensitive) == 0;
            if (!ok) {
                bool unused = false;
                MessageDialogEx(QStringLiteral("Допускаются значения \"True\" или \"False\""), mdtWarning,
                                rtl::mbOK, 0, QString(), unused, QString(), {});
            }
            break;
        default:
            break;
    }
    if (!ok) {
        QApplication::beep();
        item->setText(oldText_);
        return false;
    }
    // Cleared last: laying out a number above sets the cell again, and itemChanged can then mark
    // the row pending once more.
    pendingRow_ = -1;
    return true;
}

bool TfrmEditBase::IsChanged() {
    if (!table_.active())
        return false;
    EditorDates dates;
    const uint32_t position = table_.recNo();
    if (position != recordNo_)
        table_.go(recordNo_);
    bool changed = false;
    for (int r = 0; r < Grid->rowCount() && !changed; ++r) {
        const vcl::Field* f = RowField(r);
        if (!f)
            continue;
        QString cell = Grid->item(r, 1)->text();
        // Without this a date cell holding only the mask's points would differ from an empty field
        // text.
        if (isBlankOrEmptyDate(cell))
            cell.clear();
        // A number laid out for its field is the same number; other texts must match exactly, letter case
        // too.
        changed = f->isNumeric() ? NumTextsDiffer(cell, f->asString())
                                 : withoutTrailingBlanks(cell) != withoutTrailingBlanks(f->asString());
    }
    if (table_.recNo() != position)
        table_.go(position);
    return changed;
}

void TfrmEditBase::SaveRecord() {
    vcl::BusyCursor busy;
    EditorDates dates;
    // Unlike IsChanged, this leaves the table on the remembered record.
    table_.go(recordNo_);
    try {
        table_.edit();
    } catch (const std::exception&) {
        throw rtl::Exception(QStringLiteral("Запись недоступна для редактирования"));
    }
    for (int r = 0; r < Grid->rowCount(); ++r) {
        vcl::Field* f = RowField(r);
        if (!f)
            continue;
        QTableWidgetItem* item = Grid->item(r, 1);
        QString cell = item->text();
        if (isBlankOrEmptyDate(cell))
            cell.clear();
        const QString before = f->asString();
        try {
            f->setAsString(cell);
        } catch (const std::exception&) {
            // One refused value refuses the whole record.
            table_.cancel();
            Grid->setCurrentCell(r, 1);
            // Only the refused cell is reset, to the field's own value; the others keep their
            // typed texts, so the record can be corrected and saved again.
            item->setText(before);
            QApplication::beep();
            throw rtl::Exception(QStringLiteral("Некорректное значение! - ") + cell);
        }
    }
    table_.post();
    pendingRow_ = -1;
}

void TfrmEditBase::saveClicked() {
    try {
        // An exception must not escape from a slot into Qt's event loop, so it is shown here and
        // the window stays open.
        SaveRecord();
    } catch (const std::exception& e) {
        vcl::showExceptionDialog(&e);
    }
}

bool TfrmEditBase::validatePendingBeforeLeaving() {
    return pendingRow_ < 0 || ValidateRow();
}

bool TfrmEditBase::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        // A second activation with no deactivation between must not store the editor's own format
        // as the program's.
        if (!savedFormat_) {
            savedFormat_ = rtl::formatSettings();
            rtl::formatSettings().shortDateFormat = kEditorDateFormat;
        }
        if (placement_) {
            // Copied and cleared before use, because showing and moving the window can bring
            // events back into this function.
            const TWindowPlacement p = *placement_;
            placement_.reset();  // once, on the first activation
            // Left -1 with state 2 maximises without touching the geometry; the default placement,
            // left -1 and state 0, does nothing.
            if (p.left != -1 || p.state != 0) {
                if (p.left != -1)
                    setGeometry(p.left, p.top, p.width, p.height);
                if (p.state == 2)
                    showMaximized();
                else if (p.state == 1)
                    showMinimized();
            }
        }
    } else if (e->type() == QEvent::WindowDeactivate && savedFormat_) {
        rtl::formatSettings() = *savedFormat_;
        savedFormat_.reset();
    }
    return QWidget::event(e);
}

bool TfrmEditBase::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Grid && e->type() == QEvent::FocusOut && pendingRow_ >= 0) {
        // The cell editor is part of the grid; the focus leaving for it is not leaving the grid.
        const QWidget* now = QApplication::focusWidget();
        // When the focus is outside the application there is no focus widget, and that counts as
        // leaving too. The focus is returned by a queued call because its move is still under way.
        if ((!now || !Grid->isAncestorOf(now)) && !validatePendingBeforeLeaving())
            QMetaObject::invokeMethod(Grid, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    if (watched == Grid && e->type() == QEvent::KeyPress) {
        // The window's keys are tried first. keyPressEvent ignores the keys it does not handle, so
        // those go on to the grid, where typing opens an editor.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        if (e->isAccepted())
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TfrmEditBase::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // closeEvent may refuse, so the window can survive this. When it does close, Qt deletes it
        // later and not inside close(), so the event can still be accepted.
        close();
        return e->accept();
    }
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::AltModifier) {
        close();
        return e->accept();
    }
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        isMaximized() ? showNormal() : showMaximized();
        return e->accept();
    }
    e->ignore();
}

void TfrmEditBase::closeEvent(QCloseEvent* e) {
    if (table_.active() && IsChanged()) {
        bool unused = false;
        const int answer = MessageDialogEx(QStringLiteral("Были изменения, сохранить?"), mdtConfirmation,
                                           rtl::mbYes | rtl::mbNo | rtl::mbCancel, 0, QString(), unused,
                                           QStringLiteral("Редактирование"), {});
        if (answer == rtl::mrCancel)
            return e->ignore();
        if (answer == rtl::mrYes) {
            try {
                SaveRecord();
            } catch (const std::exception& error) {
                vcl::showExceptionDialog(&error);
                return e->ignore();
            }
        }
    }
    e->accept();
}

TfrmEditBase* ShowRecordEditor(QAbstractButton* callingButton, QWidget* owner, vcl::TableDataset& table,
                               const QString& title, std::optional<TWindowPlacement> placement) {
    // The order matters: the constructor remembers the current record and FillGrid reads it, both
    // before refresh() runs on the table. The form deletes itself on closing, so the returned
    // pointer is good only until then.
    auto* form = new TfrmEditBase(owner, table, callingButton, placement);
    form->FillGrid(title);
    if (callingButton)
        callingButton->setEnabled(false);
    form->show();
    table.refresh();
    return form;
}
