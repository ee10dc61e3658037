/*
 * Holds deal permits as rows of four text cells and lets the user edit them in a grid. One column
 * rule, CellTextOf, filters text on its way out of a row and on its way in. The number in column 0
 * gates the rest: both the row's setter and CanEditCell refuse the other columns while it is
 * blank. Date cells share one editor, so GetCellEditor records the column and row it opens for,
 * and DateEditorExit writes back to that cell and then forgets it.
 */
#include "model/passport/PermitsTable.h"

#include "core/base/CommonRoutines.h"
#include "core/ui/DrawGridEvents.h"
#include "model/documents/ArcDocument.h"
#include "model/transit/P8DocTable.h"
#include "model/tree/DocShowFormLink.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/ComboEdit.h"

#include <QFontMetrics>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

const std::array<QString, 4> kFields{u"NUM_LIC"_s, u"DATE_LIC"_s, u"SUMMA_LIC"_s, u"SROC_LIC"_s};
const std::array<QString, 4> kTitles{u"Номер"_s, u"Дата"_s, u"Сумма"_s,
                                     u"Срок окончания действия разрешения"_s};
const QString kDateMask = u"99.99.9999"_s;
const QString kSumMask = u"9999999999999.99"_s;

// Guards the indexing of kFields and kTitles, which hold four entries; callers test it before they
// use a column as an index.
bool validColumn(int column) {
    return column >= 0 && column < 4;
}

bool isDateColumn(int column) {
    return column == 1 || column == 3;
}

// Day 0 means no date here, so it becomes empty text instead of being formatted as a calendar day.
QString dayText(int64_t day) {
    return day == 0 ? QString() : rtl::formatDateTime(u"dd.mm.yyyy"_s, rtl::DateTime(double(day)));
}

}  // namespace

// --- TPermitRow --------------------------------------------------------------------------------------------

TPermitRow::TPermitRow(const QString& name, TBackTable* table) : TBackDataItem(name, table) {}

// The text is kept as typed apart from outer spaces: " 12.50 " in column 2 is stored as "12.50",
// while "0.00" becomes empty.
QString TPermitRow::CellTextOf(int column, const QString& stored) {
    const QString text = stored.trimmed();
    if (isDateColumn(column))
        return DateEditValue(text) == 0 ? QString() : text;
    if (column == 2)
        return TextToFloatDef(text, 0) == 0 ? QString() : text;
    return text;
}

QString TPermitRow::GetCellText(int column) const {
    return validColumn(column) ? CellTextOf(column, GetField(kFields[size_t(column)])) : QString();
}

void TPermitRow::SetCellText(int column, const QString& text) {
    if (!validColumn(column) || (column > 0 && GetCellText(0).isEmpty()))
        return;
    SetField(kFields[size_t(column)], CellTextOf(column, text));
}

// Goes through GetCellText, so a row whose stored sum is "0.00" still counts as empty.
bool TPermitRow::IsEmptyRow() const {
    for (int column = 0; column < 4; ++column)
        if (!GetCellText(column).isEmpty())
            return false;
    return true;
}

// --- TPermitsTable -----------------------------------------------------------------------------------------

TPermitsTable::TPermitsTable(const QString& name, TGraphParent* parent)
    : TBackTable(name, QString(), 3, parent, {u"PERMITS"_s}, u"04"_s, u"*"_s) {
    ColCount = 4;
}

TPermitsTable::~TPermitsTable() {
    // The editor is a child of the form's window, which may destroy it first. The QPointer is then
    // null, and deleting null does nothing.
    delete dateEditor_.data();
}

bool TPermitsTable::CanEditCell(int column, int row) const {
    if (column == 0)
        return true;
    if (!validColumn(column))
        return false;
    // A row that is absent or of another class fails the cast and is not editable.
    const auto* item = dynamic_cast<const TPermitRow*>(const_cast<TPermitsTable*>(this)->Row(row));
    return item && !item->GetCellText(0).isEmpty();
}

QString TPermitsTable::GetColumnTitle(int column) const {
    return validColumn(column) ? kTitles[size_t(column)] : QString();
}

// The length of the column's mask: the cell editor takes no more than its mask holds. The grid sizes its
// columns by their titles.
int TPermitsTable::GetColumnMaxLength(int column) const {
    // This gives 10 for the date columns and 255 for the number.
    return validColumn(column) ? int(GetColumnMask(column).size()) : 0;
}

int TPermitsTable::GetColumnDataType(int column) const {
    return isDateColumn(column) ? 14 : column == 2 ? 11 : 0;
}

QString TPermitsTable::GetColumnMask(int column) const {
    if (isDateColumn(column))
        return kDateMask;
    if (column == 2)
        return kSumMask;
    return column == 0 ? QString(255, u'X') : QString();
}

Qt::Alignment TPermitsTable::GetColumnAlignment(int column) const {
    return column == 2 ? Qt::AlignRight : Qt::AlignLeft;
}

TRowObject* TPermitsTable::CreateRow() {
    return new TPermitRow(u"Permit"_s, this);
}

vcl::ComboEdit* TPermitsTable::dateEditor() {
    // Created on first use, because it needs the form's window as parent. The callbacks capture
    // this table, which is why the destructor deletes the editor.
    if (!dateEditor_) {
        auto* window = dynamic_cast<QWidget*>(DocShowFormOf(GetForm()));
        if (!window)
            return nullptr;
        dateEditor_ = new vcl::ComboEdit(window);
        dateEditor_->setObjectName(u"PermitDateEditor"_s);
        dateEditor_->OnEnter = [this] { DateEditorEnter(); };
        dateEditor_->OnExit = [this] { DateEditorExit(); };
        dateEditor_->OnButton = [this] { DateEditorClick(); };
    }
    return dateEditor_;
}

QWidget* TPermitsTable::GetCellEditor(int column, int row) {
    if (!CanEditCell(column, row))
        return nullptr;
    if (!isDateColumn(column))
        return GetCellEditor();
    vcl::ComboEdit* editor = dateEditor();
    if (!editor)
        return nullptr;
    // The exit callback carries no cell, so the target is remembered here, before the editor
    // opens.
    editColumn_ = column;
    editRow_ = row;
    const TBackDataItem* item = DataItem(row);
    editor->Open(kDateMask + u";1; "_s, dayText(DateEditValue(item ? item->GetCellText(column) : QString())));
    return editor;
}

void TPermitsTable::DateEditorEnter() {
    if (!dateEditor_)
        return;
    dateEditor_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The two underscores add a margin around the text. The editor is widened when needed but not
    // narrowed.
    const int wanted = dateEditor_->fontMetrics().horizontalAdvance(u'_' + dateEditor_->Text() + u'_') +
                       vcl::ComboEdit::ButtonWidth + 2 * dateEditor_->frameWidth();
    if (dateEditor_->width() < wanted)
        dateEditor_->resize(wanted, dateEditor_->height());
}

void TPermitsTable::DateEditorExit() {
    if (!dateEditor_)
        return;
    // Row 0 means that no cell is being edited. Untouched text is not written back.
    if (TBackDataItem* item = editRow_ > 0 ? DataItem(editRow_) : nullptr; item && dateEditor_->IsModified()) {
        const QString before = item->GetField(kFields[size_t(editColumn_)]);
        item->SetCellText(editColumn_, dateEditor_->Text().trimmed());
        // Compares stored texts, so retyping the same date does not mark the document as modified.
        if (item->GetField(kFields[size_t(editColumn_)]) != before)
            if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()))
                document->SetModified(true);
    }
    dateEditor_->hide();
    editRow_ = 0;
    editColumn_ = -1;
}

void TPermitsTable::DateEditorClick() {
    if (!dateEditor_)
        return;
    const int64_t day = DateEditValue(dateEditor_->Text());
    QDate start;
    if (day != 0) {
        int year = 0, month = 0, dayOfMonth = 0;
        rtl::decodeDate(rtl::DateTime(double(day)), year, month, dayOfMonth);
        start = QDate(year, month, dayOfMonth);
    }
    // For a blank editor the start date is a null QDate.
    const std::optional<QDate> chosen = ChooseEditorDate(dateEditor_, start);
    // The editor is tested again because it can be destroyed while the date window is open.
    if (!chosen || !dateEditor_)
        return;
    dateEditor_->SetText(chosen->toString(u"dd.MM.yyyy"_s));
    // DateEditorExit skips an unmodified editor, so the chosen date has to be flagged for it to
    // reach the cell.
    dateEditor_->MarkModified();
}
