/*
 * Keeps each previous document as "NAME=value" pairs in its row and turns them into cell text,
 * masks and editors by column number. GetCellEditor remembers the cell and opens the code or date
 * editor on it; the editor's exit handler writes the text back through the row's SetCellText. The
 * remembered cell is shared by the exit and button handlers, so it must be set before an editor
 * opens, and it lasts until EditorExit forgets it. A kind code, typed or picked, puts its short
 * name into a separate pair that only the cell text shows.
 */
#include "model/transit/P8DocTable.h"

#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/ui/DrawGridEvents.h"
#include "model/boxes/Custom.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextCompare.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <QFontMetrics>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The position of a title is its column number, as in kP8Pairs and kP8Widths, so a column is added
// or moved in all three together.
const QString kP8Titles = u"№ п/п\\Тип|док-та\\№|док-та\\Дата\\№ листа|кн.МДП\\№ товара\\Примечание"_s;
// Column 0 has no pair because its text is worked out from the row's position.
const QStringList kP8Pairs{{}, u"TPREVIOUS"_s, u"NPREVIOUS"_s, u"DOC_DATE"_s, u"MDP_LIST_N"_s, u"G32_PREV"_s,
                           u"PRIM"_s};
constexpr int kP8Widths[] = {4, 2, 23, 10, 2, 3, 40};
// This pair belongs to no column, so a row that holds nothing else still counts as empty.
const QString kKindName = u"_"_s;
const QString kDateMask = u"99.99.9999"_s;

bool p8ValidColumn(int column) {
    return column >= 0 && column < 7;
}

// KR_NAIM of the document kind in T_DOC.DBF, walked from the record numbered by the code towards the code
// in the KOD order; empty when no record has the code. Nullopt when the table does not open.
std::optional<QString> documentKindName(int code) {
    TSouz table;
    table.SetNormalName(DbfDir + u"T_DOC.DBF"_s);
    table.NeedTranslate = true;
    table.setExclusive(false);
    table.setReadOnly(true);
    if (table.OpenWithRetry() != orDone)
        return std::nullopt;
    // Closes the table on every return below; it is declared after the open has succeeded, so a
    // failed open does not reach it.
    const struct Close {
        TSouz& table;
        ~Close() { table.close(); }
    } close{table};
    const uint32_t count = table.recordCount();
    // An empty table must leave here, since the clamp below needs an upper bound of at least 1.
    if (count == 0)
        return QString();
    // The code serves as a first guess at the record number: in a table of 40 records, code 9
    // starts at record 9, code 0 at record 1 and code 500 at record 40.
    table.go(std::clamp<uint32_t>(uint32_t(std::max(code, 1)), 1, count));
    const auto kod = [&table] { return int(table.FieldAsFloat(u"KOD"_s)); };
    // Both walks rely on KOD rising with the record number, and the recNo limits keep them inside
    // the table. With codes 1, 2, 5, 9 and code 3 wanted, the start is record 3 (KOD 5); this walk
    // goes back to record 2 (KOD 2), the next one returns to record 3, and the final comparison
    // fails, giving an empty name.
    while (kod() > code && table.recNo() > 1)
        table.go(table.recNo() - 1);
    while (kod() < code && table.recNo() < count)
        table.go(table.recNo() + 1);
    return kod() == code ? table.FieldAsTrimString(u"KR_NAIM"_s) : QString();
}

// A day number of the date cells as a calendar date; invalid for 0.
QDate p8DateOfDay(int64_t day) {
    // 0 stands for a text without a date; the invalid result makes ChooseEditorDate open on today.
    if (day == 0)
        return {};
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    rtl::decodeDate(rtl::DateTime(double(day)), year, month, dayOfMonth);
    return QDate(year, month, dayOfMonth);
}

// The kind code as the code editor offers it: two characters, padded with "0" on the right.
QString twoCharacterCode(const QString& code) {
    // "7" becomes "70", "123" becomes "12" and an empty code "00".
    return code.left(2).leftJustified(2, u'0');
}

}  // namespace

// The masked line holds the answer and the calendar only feeds it: a click on a day rewrites the
// line, while typing in the line does not move the calendar. The result is read from the line, so
// a date typed last wins.
std::optional<QDate> ChooseEditorDate(QWidget* parent, const QDate& start) {
    QDialog dialog(parent);
    dialog.setObjectName(u"frmChooseDate"_s);
    dialog.setWindowTitle(u"Выбор даты"_s);
    auto* line = new vcl::MaskEdit(&dialog);
    line->setEditMask(kDateMask + u";1; "_s);
    auto* calendar = new QCalendarWidget(&dialog);
    const QDate shown = start.isValid() ? start : QDate::currentDate();
    calendar->setSelectedDate(shown);
    // The calendar's signal is connected only after this, so the first date has to be put into the
    // line by hand.
    line->setValue(shown.toString(u"dd.MM.yyyy"_s));
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, line,
                     [line, calendar] { line->setValue(calendar->selectedDate().toString(u"dd.MM.yyyy"_s)); });
    // A double click or Enter on a day accepts the dialog just as the OK button does.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(line);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    if (vcl::execDialog(dialog, {u"frmChooseDate"_s, dialog.windowTitle(), {}, {u"OK"_s, u"Отмена"_s}, {}, {}}) !=
        QDialog::Accepted)
        return std::nullopt;
    // A line that holds no date gives day 0 and so nullopt, which the caller treats like a
    // cancelled dialog.
    const QDate chosen = p8DateOfDay(DateEditValue(line->value()));
    return chosen.isValid() ? std::optional<QDate>(chosen) : std::nullopt;
}

// --- TP8DocRow ---------------------------------------------------------------------------------------

TP8DocRow::TP8DocRow(const QString& name, TBackTable* table) : TBackDataItem(name, table) {}

void TP8DocRow::PutPair(const QString& name, const QString& value) {
    QStringList pairs = Pairs();
    // Names match regardless of case and only up to the first "=", so a value may contain "="
    // itself. A line without a name before the "=" does not match.
    const auto at = std::find_if(pairs.begin(), pairs.end(), [&name](const QString& line) {
        const qsizetype eq = line.indexOf(u'=');
        return eq > 0 && rtl::sameText(line.left(eq), name);
    });
    // A blank value removes the pair instead of leaving "NAME=" behind.
    if (value.isEmpty()) {
        if (at != pairs.end())
            pairs.erase(at);
    } else if (at == pairs.end()) {
        pairs << name + u'=' + value;
    } else {
        *at = name + u'=' + value;
    }
    SetPairs(pairs);
}

void TP8DocRow::SaveToArchive(int16_t workArea) {
    const auto* item = dynamic_cast<const TArcAddition*>(GetAddition());
    // Without a work area, or for an item of another kind, the two extra fields are skipped, but
    // the base class still saves the row.
    if (workArea != 0 && item && item->GetDocKind() == 70) {
        auto* owner = const_cast<TArcAddition*>(item);
        if (const auto* number = dynamic_cast<const TValue*>(owner->FindChild(u"N_TTN"_s)))
            WriteArchiveField(workArea, number->StoredFieldName(), number->GetText(), false);
        if (const auto* office = dynamic_cast<const TCustom*>(owner->FindChild(u"Custom_Out"_s)))
            WriteArchiveField(workArea, office->Code()->StoredFieldName(), office->Code()->GetText(), false);
    }
    TBackDataItem::SaveToArchive(workArea);
}

QString TP8DocRow::GetCellText(int column) const {
    if (column == 0) {
        const TGraphTable* table = Table();
        return table ? QString::number(table->IndexOfRow(this)) : QString();
    }
    if (!p8ValidColumn(column))
        return {};
    const QString text = GetField(kP8Pairs[column]);
    const int kind = BackTable() ? BackTable()->GetColumnDataType(column) : 0;
    // Number cells show blank for zero or for text that does not parse. The stored text is
    // returned, not the parsed number, so "007" stays "007". TP8DocTable itself gives only the
    // types 0, 6 and 14.
    if (kind >= 4 && kind <= 8) {
        bool ok = false;
        const qlonglong value = text.trimmed().toLongLong(&ok);
        return ok && value != 0 ? text.trimmed() : QString();
    }
    if (kind >= 9 && kind <= 13) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        return ok && value != 0 ? text.trimmed() : QString();
    }
    if (kind == 14)
        return DateEditValue(text) == 0 ? QString() : text.trimmed();
    QString shown = text.trimmed();
    // Code "02" with the name "X" shows as "02 ( X)". This text is for display; editors must start
    // from the TPREVIOUS pair instead.
    if (column == 1 && !shown.isEmpty()) {
        const QString name = GetField(kKindName).trimmed();
        if (!name.isEmpty())
            shown += u" ( "_s + name + u')';
    }
    return shown;
}

void TP8DocRow::SetCellText(int column, const QString& text) {
    if (!p8ValidColumn(column) || column == 0)
        return;
    PutPair(kP8Pairs[column], text);
    if (column == 1) {
        bool ok = false;
        const int code = text.trimmed().toInt(&ok);
        // The text stays in the cell as typed, but the name is dropped, since it belonged to the
        // previous code.
        if (!ok || code < 0) {
            PutPair(kKindName, {});
            return;
        }
        const std::optional<QString> name = documentKindName(code);
        if (!name)
            return;
        // A code missing from the table gives an empty name, and that removes the pair.
        PutPair(kKindName, *name);
    }
    TRowObject::SetCellText(column, text);
}

bool TP8DocRow::IsEmptyRow() const {
    // Column 0 is left out because it always has a number, which would make every row look filled.
    for (int column = 1; column < 7; ++column)
        if (!GetField(kP8Pairs[column]).trimmed().isEmpty())
            return false;
    return true;
}

// --- TP8DocTable -------------------------------------------------------------------------------------

TP8DocTable::TP8DocTable(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
                         const QStringList& storedFieldNames, const QString& boxNo, const QString& letter)
    : TBackTable(name, addonTitle, archiveIndex, parent, storedFieldNames, boxNo, letter) {
    ColCount = 7;
}

TP8DocTable::~TP8DocTable() {
    // The editors are children of the editor window, not of the table, and their handlers hold
    // this table's pointer, so they must go with it. If the window has already destroyed them, the
    // QPointers are null and the deletes do nothing.
    delete codeEditor_.data();
    delete dateEditor_.data();
}

QString TP8DocTable::GetColumnTitle(int column) const {
    return p8ValidColumn(column) ? kP8Titles.split(u'\\').value(column) : QString();
}

int TP8DocTable::GetColumnMaxLength(int column) const {
    return p8ValidColumn(column) ? kP8Widths[column] : 0;
}

int TP8DocTable::GetColumnDataType(int column) const {
    if (column == 3)
        return 14;
    return column == 4 || column == 5 ? 6 : 0;
}

QString TP8DocTable::GetColumnMask(int column) const {
    if (!p8ValidColumn(column))
        return {};
    const int width = GetColumnMaxLength(column);
    switch (GetColumnDataType(column)) {
        case 6:
            // The mask has one character per position: the goods number, 3 wide, gets "999", and
            // the kind code gets "cc;1; ".
            return QString(width, u'9');
        case 14:
            return kDateMask;
        default:
            return column == 1 ? QString(width, u'c') + u";1; "_s : QString(width, u'X');
    }
}

Qt::Alignment TP8DocTable::GetColumnAlignment(int /*column*/) const {
    return Qt::AlignLeft;
}

TRowObject* TP8DocTable::CreateRow() {
    return new TP8DocRow(u"P8DocRow"_s, this);
}

void TP8DocTable::RememberCell(int column, int row) {
    editColumn_ = column;
    editRow_ = row;
}

TBackDataItem* TP8DocTable::EditedRow() {
    // Rows are counted from 1 here; 0 means that no cell is being edited.
    return editRow_ > 0 ? DataItem(editRow_) : nullptr;
}

vcl::ComboEdit* TP8DocTable::createEditor(QPointer<vcl::ComboEdit>& editor) {
    // The QPointer turns null when the window takes its editor down with it, so the next call
    // makes a new one on the current window.
    if (!editor) {
        auto* window = dynamic_cast<QWidget*>(DocShowFormOf(GetForm()));
        if (!window)
            return nullptr;
        editor = new vcl::ComboEdit(window);
        vcl::ComboEdit* made = editor;
        made->OnEnter = [this, made] { EditorEnter(made); };
        made->OnExit = [this, made] { EditorExit(made); };
    }
    return editor;
}

vcl::ComboEdit* TP8DocTable::CreateCodeEditor() {
    vcl::ComboEdit* editor = createEditor(codeEditor_);
    if (editor && !editor->OnButton)
        editor->OnButton = [this] { EditorClick(); };
    return editor;
}

vcl::ComboEdit* TP8DocTable::CreateDateEditor() {
    vcl::ComboEdit* editor = createEditor(dateEditor_);
    if (editor && !editor->OnButton)
        editor->OnButton = [this] { DateEditorClick(); };
    return editor;
}

vcl::ComboEdit* TP8DocTable::OpenCodeEditor(const QString& mask, const QString& code) {
    vcl::ComboEdit* editor = CreateCodeEditor();
    if (editor)
        editor->Open(mask, twoCharacterCode(code));
    return editor;
}

vcl::ComboEdit* TP8DocTable::OpenDateEditor(const QString& text) {
    vcl::ComboEdit* editor = CreateDateEditor();
    if (!editor)
        return nullptr;
    // Going through the day number gives the editor one form of date, whatever form the cell's
    // text had.
    const int64_t day = DateEditValue(text);
    editor->Open(kDateMask + u";1; "_s,
                 day ? rtl::formatDateTime(u"dd.mm.yyyy"_s, rtl::DateTime(double(day))) : QString());
    return editor;
}

QWidget* TP8DocTable::GetCellEditor(int column, int row) {
    if (!CanEditCell(column, row))
        return nullptr;
    RememberCell(column, row);
    TBackDataItem* item = EditedRow();
    // The bare code is taken from the pair, because the cell's text may carry the short name as
    // well.
    if (column == 1)
        return OpenCodeEditor(GetColumnMask(1), item ? item->GetField(u"TPREVIOUS"_s).trimmed() : QString());
    if (column == 3)
        return OpenDateEditor(item ? item->GetField(u"DOC_DATE"_s) : QString());
    return GetCellEditor();
}

void TP8DocTable::EditorEnter(vcl::ComboEdit* editor) {
    if (!editor)
        return;
    // The two underscores leave a margin around the text. With room for 100 pixels and a text of
    // 130, the editor grows by 30 and its left edge moves from 50 to 20, so the right edge stays.
    // From a left edge of 10 it stops at 0 and the rest of the growth goes to the right.
    const int textWidth = editor->fontMetrics().horizontalAdvance(u'_' + editor->Text() + u'_');
    const int room = editor->width() - vcl::ComboEdit::ButtonWidth;
    if (textWidth <= room)
        return;
    const int more = textWidth - room;
    editor->setGeometry(std::max(0, editor->x() - more), editor->y(), editor->width() + more, editor->height());
}

void TP8DocTable::EditorExit(vcl::ComboEdit* editor) {
    if (!editor)
        return;
    if (TBackDataItem* item = EditedRow(); item && editor->IsModified()) {
        const QString before = item->GetCellText(editColumn_);
        item->SetCellText(editColumn_, editor->Text().trimmed());
        // The shown texts are compared, so retyping the same value does not mark the document.
        if (item->GetCellText(editColumn_) != before)
            if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()))
                document->SetModified(true);
    }
    editor->hide();
    // Forgotten last, because the code above still needs the row and the column.
    editRow_ = 0;
    editColumn_ = -1;
}

void TP8DocTable::EditorClick() {
    CellButtonClick(editColumn_);
}

void TP8DocTable::DateEditorClick() {
    if (!dateEditor_)
        return;
    const std::optional<QDate> chosen = ChooseEditorDate(dateEditor_, p8DateOfDay(DateEditValue(dateEditor_->Text())));
    // The editor may have been destroyed while the dialog ran, so the pointer is tested again.
    if (!chosen || !dateEditor_)
        return;
    dateEditor_->SetText(chosen->toString(u"dd.MM.yyyy"_s));
    // EditorExit writes back only a modified editor; without the mark the chosen date would not
    // reach the cell.
    dateEditor_->MarkModified();
}

void TP8DocTable::CellButtonClick(int column) {
    TBackDataItem* item = EditedRow();
    if (column != 1 || !item)
        return;
    TSpravValue kind(u"DocKind"_s, nullptr, {u"KOD"_s, u"KR_NAIM"_s}, true, false);
    kind.TableFile = u"T_DOC.DBF"_s;
    kind.WindowTitle = u"Выбор кода док-та"_s;
    kind.NameField = u"KR_NAIM"_s;
    kind.Code()->SetTextDirect(item->GetField(u"TPREVIOUS"_s).trimmed());
    if (!kind.Choose())
        return;
    const QString code = kind.Code()->GetText().trimmed();
    if (code.isEmpty())
        return;
    // Code and name are set together from the picked record, so no lookup in T_DOC.DBF is needed
    // at this point. The open editor is then given the same code and marked, so that EditorExit
    // does not bring back the old text.
    item->SetField(u"TPREVIOUS"_s, code);
    item->SetField(kKindName, kind.NameValue()->GetText().trimmed());
    if (codeEditor_) {
        codeEditor_->SetText(twoCharacterCode(code));
        codeEditor_->MarkModified();
    }
}
