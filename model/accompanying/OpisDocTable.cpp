/*
 * Shows and edits one section of a document inventory as a grid of twelve columns. The table
 * decides which cells may be edited and supplies their editors, each row turns a column index into
 * text and back, and the row's data node holds the values bound to archive fields. In an ordinary
 * edit GetCellEditor remembers the cell, and EditorExit passes the editor's text to the row's
 * SetCellText and marks the document modified. The copy mark, and the previous declaration when
 * its dialog is installed and confirmed, are set directly without an in-place editor. The column
 * indexes 0 to 11 tie together the titles, widths, kinds, masks and switches, so a change of
 * column order must reach them all.
 */
#include "model/accompanying/OpisDocTable.h"

#include "core/base/CommonRoutines.h"
#include "core/text/DocNumber.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/MessageDialogEx.h"
#include "model/documents/ArcDocument.h"
#include "model/transit/P8DocTable.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"

#include <QDate>
#include <QWidget>

#include <optional>

using namespace Qt::Literals::StringLiterals;

bool KeepFilledDocumentNames = false;

// The static inside the function exists from the first call on, so the dialog can be installed at
// any moment of start-up. Until then the function object is empty and tests false, which
// GetCellEditor relies on.
TDeclNumberEditor& OpisDeclNumberEditor() {
    static TDeclNumberEditor editor;
    return editor;
}

namespace {

const QStringList& opisColumnTitles() {
    // The titles are split at the backslash because some of them contain a slash themselves. Their
    // order is that of the column indexes.
    static const QStringList titles =
        u"№ п/п\\№\\Дата запроса\\    Код    \\Вид документа\\Номер документа\\Дата\\Копия/оригинал\\Листов\\"
        u"Экземпляров\\№ предшествующей ГТД\\Примечание"_s.split(u'\\');
    return titles;
}

// Both arrays are indexed by column and must keep as many entries as ColumnCount reports. A kind
// of 6 also makes the default mask accept digits; the two date columns have 14.
constexpr int kOpisWidths[12] = {5, 1, 10, 10, 20, 20, 10, 8, 3, 3, 30, 50};
constexpr int kOpisKinds[12] = {6, 0, 14, 0, 0, 0, 14, 0, 6, 6, 0, 0};

bool opisBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// A date typed into a cell: the date; a text of blanks and dots clears it; any other text is ignored.
void opisPutDate(TValue* value, const QString& text) {
    rtl::DateTime d = 0;
    if (rtl::tryStrToDate(text.trimmed(), d)) {
        value->SetAsDate(d);
        return;
    }
    // An untouched date mask such as "  .  .    " shrinks to nothing here and clears the value,
    // while "99.99.2020" leaves "99992020" and the old date stays.
    QString rest = text;
    rest.remove(u' ').remove(u'.');
    if (rest.isEmpty())
        value->SetText(QString());
}

QString opisDateText(const TValue* value) {
    // A zero date means no date and shows as an empty cell.
    const rtl::DateTime d = value->GetAsDate();
    return d ? rtl::dateToStr(d) : QString();
}

// Empty text and text that is not a whole number, such as "2a", both give 0, so a caller that must
// tell empty from zero has to look at the text too.
int opisInteger(const TValue* value) {
    bool ok = false;
    const int n = value->GetText().trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

TOpisDocData::TOpisDocData(TGraphParent* parent, uint8_t section) : TGraphParent(u"Data"_s, parent) {
    tzRazdel = new TValue(u"tzRazdel"_s, this, {u"FVDOCCLASS"_s});
    tzQuery = new TValue(u"tzQuery"_s, this, {u"FVQUERY"_s});
    tzQueryD = new TValue(u"tzQueryD"_s, this, {u"FVQUERYD"_s});
    tzVidName = new TSpravValue(u"tzVidName"_s, this, {u"FV441"_s, u"FVTYPE"_s}, true, true);
    tzVidName->TableFile = u"GOSKONTR.DBF"_s;
    tzVidName->WindowTitle = u"Категория документа"_s;
    // The book value asks this before a name from the book may take the place of the present one.
    tzVidName->OnCheckCode = [this](TSpravValue*, const QString& code) { return ConfirmNameRewrite(code); };
    tzNumber = new TValue(u"tzNumber"_s, this, {u"FVNAME"_s});
    tzDate = new TValue(u"tzDate"_s, this, {u"FVDATA"_s});
    tzCopy = new TValue(u"tzCopy"_s, this, {u"FVSTATDOC"_s});
    tzList = new TValue(u"tzList"_s, this, {u"FVLIST"_s});
    tzKol = new TValue(u"tzKol"_s, this, {u"FVKOL"_s});
    tzPred1 = new TSpravValue(u"tzPred1"_s, this, {u"L071"_s, u"L071N"_s}, true, true);
    tzPred1->TableFile = u"USERCUST.DBF"_s;
    tzPred1->FolderKind = u'C';
    tzPred1->CodeField = u"CODE"_s;
    tzPred1->CodeTag = u"CODE"_s;
    tzPred1->WindowTitle = u"Предшествующая ГТД: код таможни"_s;
    tzPred2 = new TValue(u"tzPred2"_s, this, {u"L072"_s});
    tzPred3 = new TValue(u"tzPred3"_s, this, {u"L073"_s});
    tzPrim = new TValue(u"tzPrim"_s, this, {u"FVPRIM"_s});
    // The section is set here once: Assign and LoadValues both pass over tzRazdel, so neither a
    // copied row nor a loaded record can change it.
    tzRazdel->SetText(QString::number(section));
}

// tzRazdel must stay first, since the loops that leave the section alone start at index 1. Assign
// pairs the values of two rows by their place in this list.
std::vector<TGraphParent*> TOpisDocData::values() const {
    return {tzRazdel, tzQuery, tzQueryD, tzVidName, tzNumber, tzDate, tzCopy,
            tzList,   tzKol,   tzPred1,  tzPred2,   tzPred3,  tzPrim};
}

void TOpisDocData::Assign(TGraphParent* source) {
    // A source of another type, or the node itself, changes nothing. A row copied from section 0
    // into section 2 keeps 2 in FVDOCCLASS and takes over the other twelve values.
    auto* other = dynamic_cast<TOpisDocData*>(source);
    if (!other || other == this)
        return;
    const auto mine = values();
    const auto theirs = other->values();
    for (size_t i = 1; i < mine.size(); ++i)
        mine[i]->Assign(theirs[i]);
}

void TOpisDocData::LoadValues(int16_t workArea, int16_t descWorkArea, int mode) {
    const auto mine = values();
    for (size_t i = 1; i < mine.size(); ++i)
        mine[i]->LoadFromArchive(workArea, descWorkArea, mode);
}

void TOpisDocData::SaveValues(int16_t workArea) {
    for (TGraphParent* v : values())
        v->SaveToArchive(workArea);
}

bool TOpisDocData::IsEmpty() const {
    // The request date, copy mark, sheets, copies and previous declaration do not count: a row
    // holding nothing else is empty. A request number typed as "0" is not blank, so it does count.
    return opisInteger(tzQuery) == 0 && opisBlank(tzQuery->GetText()) &&
           opisBlank(tzVidName->Code()->GetText()) && opisBlank(tzVidName->NameValue()->GetText()) &&
           opisBlank(tzNumber->GetText()) && opisBlank(tzDate->GetText()) && opisBlank(tzPrim->GetText());
}

bool TOpisDocData::CellEditable(int column) const {
    // The stored section counts from 0, so 2 is section III, the one with the customs request.
    const bool third = opisInteger(tzRazdel) == 2;
    switch (column) {
        case 0:
            return false;
        case 1:
            return third;
        case 2:
            // A request date needs a request number of at least 1; SetCellText keeps the same rule
            // by clearing the date when the number goes.
            return third && opisInteger(tzQuery) >= 1;
        case 3:
        case 4:
        case 5:
            return true;
        default:
            // The columns from 6 on open once the row has a document number or a kind name; a kind
            // code alone is not enough.
            return !opisBlank(tzNumber->GetText()) || !opisBlank(tzVidName->NameValue()->GetText());
    }
}

bool TOpisDocData::ConfirmNameRewrite(const QString& code) const {
    // The bars around the code force a match of the whole code: "000" is part of the list, but
    // "|000|" is not. The codes 0000 and 9999 therefore leave the present name alone.
    if (u"|0000|9999|"_s.contains(u'|' + code.trimmed() + u'|') && !code.trimmed().isEmpty())
        return false;
    // An empty name is filled without a question, so this test comes before the switch and the
    // state check.
    if (opisBlank(tzVidName->NameValue()->GetText()))
        return true;
    if (KeepFilledDocumentNames)
        return false;
    const TDocumentRoot* doc = GetDocument();
    // While the document is being created or loaded it is not idle, and the question must not
    // appear then; the present name is kept.
    if (!doc || !doc->IsIdle())
        return false;
    return AskOnce(u"OPIS.DOCNAME.REWRITE"_s, u"Имя документа заполнено.\rЖелаете заменить?"_s,
                   mdtConfirmation, rtl::mbYes | rtl::mbNo, {}, {}, false,
                   u"Больше не спрашивать"_s) == rtl::mrYes;
}

TOpisDocRow::TOpisDocRow(TGraphTable* table)
    : TRowObject(u"OpisDocRow[i]"_s, table),
      section_(table ? static_cast<TOpisDocTable*>(table)->Section() : 0),
      data_(new TOpisDocData(this, section_)) {}

void TOpisDocRow::Assign(TGraphParent* source) {
    if (auto* other = dynamic_cast<TOpisDocRow*>(source))
        data_->Assign(other->data_);
}

void TOpisDocRow::SaveToArchive(int16_t workArea) {
    // The number is taken from the row's present place at each save, so rows that were moved or
    // deleted are numbered anew in the archive.
    WriteArchiveField(workArea, u"FVNPP"_s, QString::number(RowNumber()), false);
    data_->SaveValues(workArea);
}

QString TOpisDocRow::GetCellText(int column) const {
    const TOpisDocData& d = *data_;
    switch (column) {
        case 0:
            return QString::number(RowNumber());
        case 1:
            // A request number of 0 shows as an empty cell, unlike the sheets and copies below,
            // which show "0" when they have no value.
            return opisInteger(d.tzQuery) != 0 ? d.tzQuery->GetText().trimmed() : QString();
        case 2:
            return opisDateText(d.tzQueryD);
        case 3:
            return d.tzVidName->Code()->GetText();
        case 4:
            return d.tzVidName->NameValue()->GetText();
        case 5:
            return d.tzNumber->GetText();
        case 6:
            return opisDateText(d.tzDate);
        case 7: {
            const QString mark = d.tzCopy->GetText().trimmed();
            return mark == u"К"_s ? u"Копия"_s : mark == u"О"_s ? u"Оригинал"_s : QString();
        }
        case 8:
            return QString::number(opisInteger(d.tzList));
        case 9:
            return QString::number(opisInteger(d.tzKol));
        case 10: {
            // Nothing to show while the office, the date and the number are all empty (the number's
            // padding would otherwise show a made-up "000000").
            if (opisBlank(d.tzPred1->Code()->GetText()) && opisBlank(d.tzPred3->GetText()) &&
                d.tzPred2->GetAsDate() == 0)
                return {};
            const QString text =
                FormatDocNumber(d.tzPred1->Code()->GetText(), d.tzPred3->GetText(), d.tzPred2->GetAsDate());
            // A text made up of nothing but blanks and slashes counts as empty too.
            QString rest = text;
            rest.remove(u' ').remove(u'/');
            return rest.isEmpty() ? QString() : text;
        }
        case 11:
            return d.tzPrim->GetText();
        default:
            return {};
    }
}

// Columns 0 and 7 have no branch: the row number follows from the row's place, and the copy mark
// is chosen in GetCellEditor.
void TOpisDocRow::SetCellText(int column, const QString& text) {
    TOpisDocData& d = *data_;
    switch (column) {
        case 1:
            d.tzQuery->SetText(text);
            if (opisInteger(d.tzQuery) == 0)
                d.tzQueryD->SetText(QString());
            break;
        case 2:
            if (opisInteger(d.tzQuery) != 0)
                opisPutDate(d.tzQueryD, text);
            break;
        case 3:
            d.tzVidName->Code()->SetText(text);
            break;
        case 4:
            d.tzVidName->NameValue()->SetText(text);
            // A name typed without a code gets 0000, one of the codes for which ConfirmNameRewrite
            // refuses a name from the book, so the typed name is kept.
            if (opisBlank(d.tzVidName->Code()->GetText()))
                d.tzVidName->Code()->SetTextDirect(u"0000"_s);
            break;
        case 5:
            d.tzNumber->SetText(text);
            // The copy mark belongs to the document number and goes with it; the sheets and copies
            // stay.
            if (opisBlank(text))
                d.tzCopy->SetText(QString());
            break;
        case 6:
            opisPutDate(d.tzDate, text);
            break;
        case 8:
        case 9: {
            TValue* v = column == 8 ? d.tzList : d.tzKol;
            // "3" is stored and an empty text clears the value, but "3x" is neither and leaves the
            // old number.
            bool ok = false;
            const int n = text.trimmed().toInt(&ok);
            if (ok)
                v->SetAsInteger(n);
            else if (opisBlank(text))
                v->SetText(QString());
            break;
        }
        case 10:
            // The text reads office/date/number: "10001000/010203/0000123" gives the office
            // 10001000 and the number 0000123, and DateFromDocNumber takes the date from the whole
            // text. Text that is neither valid nor blank changes nothing.
            if (CheckDocNumber(text, true, true)) {
                const QStringList parts = text.trimmed().split(u'/');
                d.tzPred1->Code()->SetText(parts.value(0));
                d.tzPred2->SetAsDate(DateFromDocNumber(text.trimmed(), 0));
                d.tzPred3->SetText(parts.value(2));
            } else if (opisBlank(text)) {
                // The office name is cleared along with the code, or it would be left standing
                // without one.
                d.tzPred1->Code()->SetTextDirect(QString());
                d.tzPred1->NameValue()->SetTextDirect(QString());
                d.tzPred2->SetText(QString());
                d.tzPred3->SetText(QString());
            }
            break;
        case 11:
            d.tzPrim->SetText(text);
            break;
        default:
            break;
    }
    // Each call drops the row's highlight, even when the text was ignored above.
    highlight_ = 0;
    TRowObject::SetCellText(column, text);
}

void TOpisDocRow::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TRowObject::LoadRow(workArea, descWorkArea, mode);
    data_->LoadValues(workArea, descWorkArea, mode);
}

bool TOpisDocRow::IsEmptyRow() const {
    return data_->IsEmpty();
}

// The highlight belongs to the whole row, so the table's two highlight methods ignore the column.
// A row without a table just stores the value.
void TOpisDocRow::SetRowHighlight(uint8_t kind) {
    highlight_ = kind;
    if (TGraphTable* t = Table())
        t->RefreshGrid();
}

TOpisDocTable::TOpisDocTable(uint8_t section, int archiveIndex, TGraphParent* parent)
    : TGraphTable(u"tzDocTables[%1]"_s.arg(section + 1), archiveIndex, parent,
                  {u"DOCTABLE_%1"_s.arg(section)}),
      section_(section) {
    // Equal bounds limit the table to the records of its own section, since all three sections
    // share one archive table.
    KeyFrom = QString::number(section);
    KeyTo = KeyFrom;
    IndexTag = u"NOM_P"_s;
}

bool TOpisDocTable::CanEditCell(int column, int row) const {
    auto* self = const_cast<TOpisDocTable*>(this);
    // A row past the last does not exist yet, so there is no data to ask. It can be started from
    // the kind code, the kind name or the document number, and in section III also from the
    // request number, the same cells CellEditable opens for an empty row.
    if (row > RowCount())
        return column == 3 || column == 4 || column == 5 || (column == 1 && section_ == 2);
    if (column == 0)
        return false;
    auto* r = dynamic_cast<TOpisDocRow*>(self->Row(row));
    if (!r)
        return false;
    // A value the rule closes can still be changed or cleared while it is there.
    return r->Data()->CellEditable(column) || !opisBlank(r->GetCellText(column));
}

QString TOpisDocTable::GetColumnTitle(int column) const {
    return opisColumnTitles().value(column);
}

int TOpisDocTable::GetColumnMaxLength(int column) const {
    return column >= 0 && column < 12 ? kOpisWidths[column] : 0;
}

int TOpisDocTable::GetColumnDataType(int column) const {
    return column >= 0 && column < 12 ? kOpisKinds[column] : 0;
}

// The masks, not the widths, set how much can be typed into the long texts: 128 characters for the
// kind name against a width of 20. The default repeats one sign over the column's width, so the
// sheets get "999".
QString TOpisDocTable::GetColumnMask(int column) const {
    switch (column) {
        case 2:
        case 6:
            return u"00.00.0099; 0; "_s;
        case 3:
            return u"9999;0; "_s;
        case 4:
            return QString(128, u'X');
        case 5:
            return QString(50, u'X');
        case 10:
            return u"99999999/999999/9999999"_s;
        case 11:
            return QString(128, u'X');
        default:
            return QString(GetColumnMaxLength(column), GetColumnDataType(column) == 6 ? u'9' : u'X');
    }
}

Qt::Alignment TOpisDocTable::GetColumnAlignment(int column) const {
    return column == 0 || column == 8 || column == 9 ? Qt::AlignRight : Qt::AlignLeft;
}

void TOpisDocTable::CellButtonClick(int column) {
    if (column != 3 && column != 4)
        return;
    // Code and name are two halves of one book value, so the button opens the same book from
    // either column. RowData gives nullptr for a row not yet created, and the click then does
    // nothing.
    if (TOpisDocData* d = RowData(CurrentRow))
        d->tzVidName->Choose();
}

uint8_t TOpisDocTable::GetCellHighlight(int, int row) const {
    auto* r = dynamic_cast<TOpisDocRow*>(const_cast<TOpisDocTable*>(this)->Row(row));
    return r ? r->RowHighlight() : 0;
}

void TOpisDocTable::SetCellHighlight(int, int row, uint8_t kind) {
    if (auto* r = dynamic_cast<TOpisDocRow*>(Row(row)))
        r->SetRowHighlight(kind);
}

TRowObject* TOpisDocTable::CreateRow() {
    return new TOpisDocRow(this);
}

void TOpisDocTable::LoadRows(int16_t workArea, int16_t descWorkArea, int mode) {
    LoadFromArchive(workArea, descWorkArea, mode);
}

void TOpisDocTable::SaveRows(int16_t workArea) {
    SaveToArchive(workArea);
}

TOpisDocData* TOpisDocTable::RowData(int n) {
    if (n < 1 || n > RowCount())
        return nullptr;
    auto* r = dynamic_cast<TOpisDocRow*>(Row(n));
    return r ? r->Data() : nullptr;
}

QWidget* TOpisDocTable::GetCellEditor(int column, int row) {
    if (!CanEditCell(column, row))
        return nullptr;
    // The cell is remembered before an editor opens because EditorExit and EditorClick find their
    // target through these two fields.
    editRow_ = row;
    editColumn_ = column;
    // This is nullptr for a row past the last, so the branches below either test it or open the
    // editor empty.
    TOpisDocData* d = RowData(row);
    if (column == 7 && d) {
        const bool copy = d->tzCopy->GetText().trimmed() == u"К"_s;
        const int choice = ChoiceDialog(false, u"Что представлено?"_s, QString(), {u"Оригинал"_s, u"Копия"_s},
                                        false, copy ? 2 : 1);
        // An answer other than 1 or 2 leaves the mark as it was.
        if (choice == 1 || choice == 2)
            d->tzCopy->SetText(choice == 1 ? u"О"_s : u"К"_s);
        return nullptr;
    }
    if (column == 10 && d && OpisDeclNumberEditor()) {
        // The dialog is preset with the whole values (the cell's text cuts the office code and the number).
        const rtl::DateTime was = d->tzPred2->GetAsDate();
        // Without a date the middle part is empty but both slashes stay, as in
        // "10001000//0000123", so the parts keep their places.
        QString number = d->tzPred1->Code()->GetText().trimmed() + u'/' +
                         (was ? rtl::formatDateTime(u"ddmmyy"_s, was) : QString()) + u'/' +
                         d->tzPred3->GetText().trimmed();
        QString code;
        QString sequence;
        rtl::DateTime date = 0;
        if (OpisDeclNumberEditor()(u"№ ГТД, к которой ранее был приложен документ"_s, number, code, sequence,
                                   date)) {
            d->tzPred1->Code()->SetText(code);
            d->tzPred2->SetAsDate(date);
            d->tzPred3->SetText(sequence);
            return nullptr;
        }
    }
    // Without an editor window CreateDateEditor gives nullptr, and the call falls through to the
    // base class's editor at the end; the code column does the same.
    if ((column == 2 || column == 6) && d) {
        if (vcl::ComboEdit* editor = CreateDateEditor()) {
            const rtl::DateTime day = (column == 2 ? d->tzQueryD : d->tzDate)->GetAsDate();
            editor->Open(u"99.99.9999;1; "_s, day ? rtl::formatDateTime(u"dd.mm.yyyy"_s, day) : QString());
            return editor;
        }
    }
    if (column == 3) {
        if (vcl::ComboEdit* editor = CreateCodeEditor()) {
            editor->Open(GetColumnMask(3), d ? d->tzVidName->Code()->GetText().trimmed() : QString());
            return editor;
        }
    }
    return TGraphTable::GetCellEditor();
}

vcl::ComboEdit* TOpisDocTable::CreateCodeEditor() {
    // The window is the editor's parent and deletes it when it closes. The QPointer then turns
    // null, and the next call makes a new editor on the current window.
    if (!codeEditor_) {
        auto* window = dynamic_cast<QWidget*>(DocShowFormOf(GetForm()));
        if (!window)
            return nullptr;
        codeEditor_ = new TEmptyValidComboEdit(window);
        vcl::ComboEdit* made = codeEditor_;
        made->OnExit = [this, made] { EditorExit(made); };
        made->OnButton = [this] { EditorClick(); };
    }
    return codeEditor_;
}

vcl::ComboEdit* TOpisDocTable::CreateDateEditor() {
    if (!dateEditor_) {
        auto* window = dynamic_cast<QWidget*>(DocShowFormOf(GetForm()));
        if (!window)
            return nullptr;
        dateEditor_ = new vcl::ComboEdit(window);
        vcl::ComboEdit* made = dateEditor_;
        made->OnExit = [this, made] { EditorExit(made); };
        made->OnButton = [this, made] {
            rtl::DateTime day = 0;
            // If the present text is not a date, start stays an invalid QDate and the chooser gets
            // no day to begin with.
            QDate start;
            if (rtl::tryStrToDate(made->Text().trimmed(), day)) {
                int y = 0, m = 0, dd = 0;
                rtl::decodeDate(day, y, m, dd);
                start = QDate(y, m, dd);
            }
            if (const std::optional<QDate> chosen = ChooseEditorDate(made, start)) {
                made->SetText(chosen->toString(u"dd.MM.yyyy"_s));
                // EditorExit writes back modified editors only, so a date picked with the button
                // has to be marked or it would be lost.
                made->MarkModified();
            }
        };
    }
    return dateEditor_;
}

void TOpisDocTable::EditorExit(vcl::ComboEdit* editor) {
    if (!editor)
        return;
    // An editor that was opened and left unchanged writes nothing, so a mere visit to a cell does
    // not mark the document modified.
    if (editRow_ > 0 && editColumn_ >= 0 && editor->IsModified())
        if (TRowObject* row = Row(editRow_)) {
            row->SetCellText(editColumn_, editor->Text().trimmed());
            if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()))
                document->SetModified(true);
        }
    editor->hide();
    // The cell is forgotten even if nothing was written, so a later exit cannot write into an old
    // cell.
    editRow_ = 0;
    editColumn_ = -1;
}

void TOpisDocTable::EditorClick() {
    TOpisDocData* d = RowData(editRow_);
    // RowData also gives nullptr for row 0, the value EditorExit leaves when no cell is being
    // edited.
    if (!d || !codeEditor_ || (editColumn_ != 3 && editColumn_ != 4))
        return;
    if (!d->tzVidName->Choose())
        return;
    // Choose has already changed the row, so the editor must take over the new text; otherwise
    // leaving it could write the old code back. Marking it modified makes EditorExit store the
    // cell and mark the document modified. The cast holds because RowData has already checked the
    // row's type.
    codeEditor_->SetText(static_cast<TOpisDocRow*>(Row(editRow_))->GetCellText(editColumn_));
    codeEditor_->MarkModified();
}
