/*
 * Keeps the list of drivers as an editable table in which each row is a person with an identity
 * document. A column number is an index into the parallel lists of titles, field names and widths,
 * and cell reads and writes go through the field name. A row opens for editing once the driver's
 * name is filled in. The document's code, abbreviation and name can be picked together from a
 * directory.
 */
#include "model/transit/Drivs44.h"

#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kDriverTitles =
    u"Фамилия И.О.\\Код\\Аббрев\\Документ\\Серия\\Номер\\Выдан\\Организация, выдавшая документ"_s.split(u'\\');
// The order must match the titles and widths; code elsewhere relies on 1 being the code, 2 the
// abbreviation, 3 the document name and 6 the issue date.
const QStringList kDriverPairs = u"FIO|CODE|ABBREV|NAME|SER|NUMBER|DFROM|ORGFROM"_s.split(u'|');
// Longest text per column, in characters; 2 and 10 equal the lengths of the code and date masks.
constexpr int kDriverWidths[] = {50, 2, 6, 30, 11, 30, 10, 80};

}  // namespace

// --- TDrivs44Item ------------------------------------------------------------------------------------

TDrivs44Item::TDrivs44Item(TBackTable* table) : TBackDataItem(u"Driver"_s, table) {}

QString TDrivs44Item::GetCellText(int column) const {
    return GetField(kDriverPairs.value(column));
}

// A column outside 0 to 7 has no field name, so nothing is stored, but the row is still reported
// as changed.
void TDrivs44Item::SetCellText(int column, const QString& text) {
    if (const QString name = kDriverPairs.value(column); !name.isEmpty())
        SetField(name, text);
    else
        RowChanged();
}

// The name alone decides: a row with document data but a blank name counts as empty.
bool TDrivs44Item::IsEmptyRow() const {
    return GetField(u"FIO"_s).trimmed().isEmpty();
}

// --- TDrivs44 ----------------------------------------------------------------------------------------

TDrivs44::TDrivs44(const QString& name, const QString& addonTitle, int archiveIndex, TGraphParent* parent,
                   const QStringList& storedFieldNames, const QString& boxNo, const QString& letter)
    : TP8DocTable(name, addonTitle, archiveIndex, parent, storedFieldNames, boxNo, letter) {
    // Must agree with the three lists above and with the bound 8 tested in the column methods.
    ColCount = 8;
}

// The name can be entered in any row, which is how a row gets started. The abbreviation is never
// typed; it comes only from the directory choice in CellButtonClick.
bool TDrivs44::CanEditCell(int column, int row) const {
    if (column == 0)
        return true;
    if (column == 2 || column < 0 || column >= 8)
        return false;
    auto* self = const_cast<TDrivs44*>(this);
    const TBackDataItem* item = self->DataItem(row);
    return item && !item->IsEmptyRow();
}

QString TDrivs44::GetColumnTitle(int column) const {
    return kDriverTitles.value(column);
}

int TDrivs44::GetColumnMaxLength(int column) const {
    return column >= 0 && column < 8 ? kDriverWidths[column] : 0;
}

int TDrivs44::GetColumnDataType(int /*column*/) const {
    return 0;
}

// Other columns accept any characters up to their width, so column 4 gets eleven X; an unknown
// column has width 0 and an empty mask.
QString TDrivs44::GetColumnMask(int column) const {
    if (column == 1)
        return u"99"_s;
    if (column == 6)
        return u"99.99.9999"_s;
    return QString(GetColumnMaxLength(column), u'X');
}

Qt::Alignment TDrivs44::GetColumnAlignment(int /*column*/) const {
    return Qt::AlignLeft;
}

TRowObject* TDrivs44::CreateRow() {
    return new TDrivs44Item(this);
}

QWidget* TDrivs44::GetCellEditor(int column, int row) {
    if (!CanEditCell(column, row))
        return nullptr;
    // The cell is remembered before the edited row is asked for; CellButtonClick later relies on
    // the edited row and column too.
    RememberCell(column, row);
    TBackDataItem* item = EditedRow();
    if (column == 1)
        return OpenCodeEditor(GetColumnMask(1), item ? item->GetCellText(1).trimmed() : QString());
    if (column == 6)
        return OpenDateEditor(item ? item->GetCellText(6) : QString());
    return TGraphTable::GetCellEditor();
}

void TDrivs44::CellButtonClick(int column) {
    TBackDataItem* item = EditedRow();
    if (column != 1 || EditColumn() != 1 || !item)
        return;
    // These values are local and have no parent, so the choice works on copies. If it is
    // cancelled, the row and the editor keep their contents.
    TSpravValue kind(u"DocKind"_s, nullptr, {u"KOD"_s, u"ABBREV"_s}, true, false);
    kind.TableFile = u"DOCUM.DBF"_s;
    kind.NameField = u"ABBREV"_s;
    kind.ExtraColumns = {{u"ABBREV"_s, u"Аббревиатура"_s, 12}};
    TValue document(u"Document"_s, nullptr, {u"NAME"_s});
    kind.AddValue(u"KOD"_s, kind.Code());
    kind.AddValue(u"ABBREV"_s, kind.NameValue());
    kind.AddValue(u"NAME"_s, &document);
    kind.Code()->SetTextDirect(item->GetCellText(1));
    kind.NameValue()->SetTextDirect(item->GetCellText(2));
    document.SetText(item->GetCellText(3));
    if (!kind.Choose())
        return;
    const QString code = kind.Code()->GetText().trimmed();
    if (vcl::ComboEdit* editor = CodeEditor()) {
        editor->SetText(code.left(2).leftJustified(2, u'0'));
        editor->MarkModified();
    }
    // The three cells are written together so that code, abbreviation and name describe the same
    // directory entry.
    item->SetCellText(1, code);
    item->SetCellText(2, kind.NameValue()->GetText().trimmed());
    item->SetCellText(3, document.GetText().trimmed());
}
