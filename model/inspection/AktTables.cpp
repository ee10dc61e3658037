/*
 * Moves the rows of the act's two tables between the archive, the grid cells and the checksum
 * text. Loading reads each row's values and then brings its date or row number into one form;
 * edits arrive through SetCellText, which leaves a value alone when its text is the same. Storing
 * writes the row's values and then the act number held by the table, so ActNumber has to be set
 * before the rows are saved. The checksum text joins the rows in position order, so moving a row
 * can change it. Document names also have a picker, which fills code and name together.
 */
#include "model/inspection/AktTables.h"

#include "model/documents/ArcDocument.h"
#include "model/inspection/AktChecksum.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/ComboEdit.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kShownDate = u"dd.MM.yyyy"_s;

// A row's date as the table gives it back: "DD.MM.YYYY" from a date field, "YYYYMMDD" from a character
// field; an invalid date for anything else.
QDate storedDate(const QString& text) {
    const QString t = text.trimmed();
    // The shown form is tried first: "05.03.2024" is read here, while "20240305" fails and is read
    // by the second pattern.
    const QDate shown = QDate::fromString(t, kShownDate);
    return shown.isValid() ? shown : QDate::fromString(t, u"yyyyMMdd"_s);
}

int integerOf(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Empty text, letters or a number too large for an int all give 0.
    return ok ? n : 0;
}

// Sets the value when the text differs; whether it did.
bool putText(TValue* value, const QString& text) {
    if (value->GetText() == text)
        return false;
    value->SetText(text);
    return true;
}

// An entry's place in the array is the column number used by the cell switches of the rows, so the
// two must be reordered together.
const std::array<TAktColumn, 4> kDocColumns{{{u"Код"_s, 3, 0, u"XXX"_s},
                                             {u"Документ"_s, 10, 0, QString(10, u'X')},
                                             {u"Номер"_s, 6, 0, QString(6, u'X')},
                                             {u"Дата"_s, 12, 14, u"99.99.9999"_s}}};

const std::array<TAktColumn, 4> kSealColumns{{{u"№ |п/п"_s, 20, 6, u"999"_s},
                                              {u"Номер|транспорта"_s, 30, 0, QString(39, u'X')},
                                              {u"Тип|обеспечения"_s, 20, 0, QString(25, u'X')},
                                              {u"Номер|обеспечения"_s, 20, 0, QString(20, u'X')}}};

}  // namespace

QString AktToday() {
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(rtl::currentDate(), year, month, day);
    return QDate(year, month, day).toString(kShownDate);
}

// --- TAktRow ------------------------------------------------------------------------------------------

TAktRow::TAktRow(const QString& name, TGraphTable* table)
    : TRowObject(name, table), actNumber_(new TValue(u"ActNumber"_s, this, {u"NACT"_s})) {}

void TAktRow::SaveToArchive(int16_t workArea) {
    for (TValue* value : StoredValues())
        value->SaveToArchive(workArea);
    // The number is taken from the table anew at each store, so a row cannot write one left from
    // an earlier store; under any other kind of table it is written empty.
    const auto* table = dynamic_cast<const TAktRowsTable*>(Table());
    actNumber_->SetTextQuietly(table ? table->ActNumber : QString());
    actNumber_->SaveToArchive(workArea);
}

// --- TAktRowsTable ------------------------------------------------------------------------------------

TAktRowsTable::TAktRowsTable(const QString& name, int archiveIndex, TGraphParent* parent,
                             const QString& field, const std::array<TAktColumn, 4>& columns)
    : TGraphTable(name, archiveIndex, parent, {field}), columns_(columns) {
    IndexTag = u"NOM_P"_s;
}

// With one fixed column out of four, columns 1 to 3 can be edited, whatever the row.
bool TAktRowsTable::CanEditCell(int column, int /*row*/) const {
    return column >= FixedColumnCount() && column < ColumnCount();
}

QString TAktRowsTable::GetColumnTitle(int column) const {
    return column >= 0 && column < 4 ? columns_[size_t(column)].Title : QString();
}

int TAktRowsTable::GetColumnMaxLength(int column) const {
    return column >= 0 && column < 4 ? columns_[size_t(column)].Width : 0;
}

int TAktRowsTable::GetColumnDataType(int column) const {
    return column >= 0 && column < 4 ? columns_[size_t(column)].DataType : 0;
}

QString TAktRowsTable::GetColumnMask(int column) const {
    return column >= 0 && column < 4 ? columns_[size_t(column)].Mask : QString();
}

Qt::Alignment TAktRowsTable::GetColumnAlignment(int /*column*/) const {
    return Qt::AlignLeft;
}

// Does nothing by default; the documents table overrides it for its picker.
void TAktRowsTable::CellButtonClick(int /*column*/) {}

QString TAktRowsTable::ChecksumDigits() {
    QString digits;
    // Positions count from 1, and a position without an act row adds nothing.
    for (int i = 1; i <= RowCount(); ++i)
        if (const auto* row = dynamic_cast<const TAktRow*>(RowAtPosition(i)))
            digits += row->ChecksumDigits();
    return digits;
}

// --- TAktDoc ------------------------------------------------------------------------------------------

TAktDoc::TAktDoc(TGraphTable* table)
    : TAktRow(u"AktDoc"_s, table),
      Code(new TValue(u"T_DOC"_s, this, {u"T_DOC"_s})),
      DocName(new TValue(u"NAIM"_s, this, {u"NAIM"_s})),
      Number(new TValue(u"N_DOC"_s, this, {u"N_DOC"_s})),
      Date(new TValue(u"DocDate"_s, this, {u"DATE"_s})) {
    // The preset date does not make a new row count as filled, because IsEmptyRow ignores it.
    Date->SetTextQuietly(AktToday());
}

// SaveToArchive and LoadRow both walk this list, so a value left out of it would be neither stored
// nor loaded.
std::vector<TValue*> TAktDoc::StoredValues() const {
    return {Code, DocName, Number, Date};
}

void TAktDoc::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TAktDoc*>(source);
    if (!other || other == this)
        return;
    // Copying goes through the cell texts, so a source date that cannot be read arrives as empty
    // text, is refused by SetCellText and leaves this row's own date standing.
    for (int column = 0; column < 4; ++column)
        SetCellText(column, other->GetCellText(column));
}

QString TAktDoc::GetCellText(int column) const {
    switch (column) {
        case 0:
            return Code->GetText().trimmed();
        case 1:
            return DocName->GetText().trimmed();
        case 2:
            return Number->GetText().trimmed();
        case 3:
            return storedDate(Date->GetText()).toString(kShownDate);
        default:
            return {};
    }
}

void TAktDoc::SetCellText(int column, const QString& text) {
    const QString t = text.trimmed();
    switch (column) {
        case 0:
            putText(Code, t);
            break;
        case 1:
            putText(DocName, t);
            break;
        case 2:
            putText(Number, t);
            break;
        case 3:
            // Text such as "31.02.2024" gives an invalid date and is dropped here without a
            // message.
            if (const QDate date = QDate::fromString(t, kShownDate); date.isValid())
                putText(Date, date.toString(kShownDate));
            break;
        default:
            break;
    }
    // The base class gets the untrimmed text, after the value is set, and also when the date was
    // refused.
    TRowObject::SetCellText(column, text);
}

void TAktDoc::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TRowObject::LoadRow(workArea, descWorkArea, mode);
    for (TValue* value : StoredValues())
        value->LoadFromArchive(workArea, descWorkArea, mode);
    // Either stored form ends up as the shown one: "20240305" becomes "05.03.2024".
    const QDate date = storedDate(Date->GetText());
    Date->SetTextQuietly(date.isValid() ? date.toString(kShownDate) : AktToday());
}

bool TAktDoc::IsEmptyRow() const {
    return Code->GetText().trimmed().isEmpty() && DocName->GetText().trimmed().isEmpty() &&
           Number->GetText().trimmed().isEmpty();
}

QString TAktDoc::ChecksumDigits() const {
    const QDate date = storedDate(Date->GetText());
    // Code "01", number "12/7" and date 05.03.2024 give "01" + "127" + "20240305"; an unreadable
    // date adds nothing.
    return KeepDigits(Code->GetText()) + KeepDigits(Number->GetText()) +
           (date.isValid() ? date.toString(u"yyyyMMdd"_s) : QString());
}

// --- TObesp -------------------------------------------------------------------------------------------

TObesp::TObesp(TGraphTable* table)
    : TAktRow(u"Obesp"_s, table),
      Num(new TValue(u"OBESP_NUM"_s, this, {u"OBESP_NUM"_s})),
      Transport(new TValue(u"N_TS"_s, this, {u"N_TS"_s})),
      SealType(new TValue(u"SealType"_s, this, {u"OBESP_TYPE"_s})),
      SealNumbers(new TValue(u"SealNumbers"_s, this, {u"OBESP_NN"_s})) {}

std::vector<TValue*> TObesp::StoredValues() const {
    return {Num, Transport, SealType, SealNumbers};
}

void TObesp::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TObesp*>(source);
    if (!other || other == this)
        return;
    // The row number is copied too: 0 is read as an empty cell and turned back into 0 by
    // SetCellText.
    for (int column = 0; column < 4; ++column)
        SetCellText(column, other->GetCellText(column));
}

int TObesp::RowNo() const {
    return integerOf(Num->GetText());
}

void TObesp::SetRowNo(int number) {
    Num->SetTextQuietly(QString::number(number));
}

QString TObesp::GetCellText(int column) const {
    switch (column) {
        case 0:
            return RowNo() == 0 ? QString() : QString::number(RowNo());
        case 1:
            return Transport->GetText();
        case 2:
            return SealType->GetText();
        case 3:
            return SealNumbers->GetText();
        default:
            return {};
    }
}

void TObesp::SetCellText(int column, const QString& text) {
    const QString t = text.trimmed();
    switch (column) {
        case 0: {
            // Blanks inside the number are dropped before it is read, so "1 2" becomes 12.
            QString digits = t;
            digits.remove(u' ');
            putText(Num, QString::number(integerOf(digits)));
            break;
        }
        case 1:
            putText(Transport, t);
            break;
        case 2:
            putText(SealType, t);
            break;
        case 3:
            putText(SealNumbers, t);
            break;
        default:
            break;
    }
    TRowObject::SetCellText(column, text);
}

void TObesp::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TRowObject::LoadRow(workArea, descWorkArea, mode);
    for (TValue* value : StoredValues())
        value->LoadFromArchive(workArea, descWorkArea, mode);
    // Writes the number back in plain form: "007" becomes "7" and a blank becomes "0".
    SetRowNo(integerOf(Num->GetText()));
}

bool TObesp::IsEmptyRow() const {
    return Transport->GetText().trimmed().isEmpty() && SealType->GetText().trimmed().isEmpty() &&
           SealNumbers->GetText().trimmed().isEmpty();
}

QString TObesp::ChecksumDigits() const {
    // Type "2", numbers "A15, A16" and row 3 give "2" + "1516" + "3". Since the row number takes
    // part, renumbering the seals changes the checksum text.
    return KeepDigits(SealType->GetText()) + KeepDigits(SealNumbers->GetText()) + QString::number(RowNo());
}

// --- TAktDocs -----------------------------------------------------------------------------------------

TAktDocs::TAktDocs(const QString& name, int archiveIndex, TGraphParent* parent, const QString& field)
    : TAktRowsTable(name, archiveIndex, parent, field, kDocColumns),
      kindEditor_(this),
      sprav_(std::make_unique<TSpravValue>(u"FSpravValue"_s, nullptr, QStringList{QString(), QString()}, true,
                                           true)) {
    // The handler captures this, which holds because the editor is a member and goes away with the
    // table.
    kindEditor_.AfterExit = [this](int column, int row) { KindEditorExit(column, row); };
}

// Defined here, where TSpravValue is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TAktDocs::~TAktDocs() = default;

TRowObject* TAktDocs::CreateRow() {
    return new TAktDoc(this);
}

QWidget* TAktDocs::GetCellEditor(int column, int row) {
    if (!CanEditCell(column, row))
        return nullptr;
    if (column != 1)
        return TGraphTable::GetCellEditor();
    const TRowObject* line = Row(row);
    // Remembered so that KindEditorExit can tell whether the cell changed while the editor was
    // open.
    openedText_ = line ? line->GetCellText(1) : QString();
    // A plain line: a name from the book is longer than the column shows.
    return kindEditor_.Open(1, row, QString(), openedText_);
}

void TAktDocs::KindEditorExit(int column, int row) {
    const TRowObject* line = Row(row);
    // Compares the row's cell, not the editor's text, with what it held at opening; a row that no
    // longer exists marks nothing.
    if (line && line->GetCellText(column) != openedText_)
        if (auto* document = dynamic_cast<TArcDocument*>(GetDocument()))
            document->SetModified(true);
}

void TAktDocs::CellButtonClick(int column) {
    vcl::ComboEdit* editor = kindEditor_.EditorOn(column);
    // The row is the one the editor was opened on, and only the name column has a picker.
    TRowObject* line = column == 1 ? Row(kindEditor_.Row()) : nullptr;
    if (!editor || !line)
        return;
    // Text and flag are kept before the book opens, so that typing not yet taken over survives a
    // cancelled choice.
    const QString text = editor->Text();
    const bool modified = editor->IsModified();
    sprav_->TableFile = u"T_DOC.DBF"_s;
    sprav_->WindowTitle = u"Справочник видов документов"_s;
    sprav_->NameField = u"NAIM"_s;
    // The picker object is reused between calls, so old fields and filter are cleared first and
    // the row's code is set afterwards.
    sprav_->ClearFields();
    sprav_->ExtraFilter.clear();
    sprav_->Code()->SetTextDirect(line->GetCellText(0));
    sprav_->NameValue()->SetTextDirect(QString());
    if (!sprav_->Choose()) {
        // Puts the typed text back, then restores the modified mark only if it was there before.
        editor->Open(QString(), text);
        if (modified)
            editor->MarkModified();
        return;
    }
    const QString name = sprav_->NameValue()->GetText().trimmed();
    // Column 0 is closed to typing, so the picker is how the user changes a row's code; code and
    // name are set together to keep them matching.
    line->SetCellText(0, sprav_->Code()->GetText().trimmed());
    line->SetCellText(1, name);
    editor->SetText(name);
    editor->MarkModified();
    if (auto* document = dynamic_cast<TArcDocument*>(GetDocument())) {
        document->SetModified(true);
        // Without a bound form there is nothing to redraw, and only the row and the modified mark
        // change.
        if (QObject* form = document->GetBoundForm()) {
            RefreshGrid();
            BindControls(form);
        }
    }
}

// --- TObesps ------------------------------------------------------------------------------------------

TObesps::TObesps(const QString& name, int archiveIndex, TGraphParent* parent, const QString& field)
    : TAktRowsTable(name, archiveIndex, parent, field, kSealColumns) {}

TRowObject* TObesps::CreateRow() {
    return new TObesp(this);
}

void TObesps::RowsChanged() {
    const int filled = RowCount();
    // Runs one position past the filled rows to reach the blank one: with two filled rows,
    // positions 1 and 2 get 1 and 2, and position 3 gets 0, which its cell shows as empty. If
    // there is no row at that position, the cast skips it.
    for (int i = 1; i <= filled + 1; ++i)
        if (auto* seal = dynamic_cast<TObesp*>(RowAtPosition(i)))
            seal->SetRowNo(i <= filled ? i : 0);
}
