/*
 * Shows and edits a table of payment rows and links the payment document numbers typed in a row to
 * stored payment records. A row keeps its values in one line object; the grid reads and writes
 * them by column number, and the table decides which cells open, with which editor or dialog. Rows
 * count from 1, and the position after the last one is the blank row for a new code. A new text in
 * column 8 starts the search for payment documents, which writes link records and needs an idle
 * document. Highlights are shared state: 1 marks a changed currency code or rate, 2 a remainder
 * left unpaid, and a fully covered amount resets the line to 0.
 */
#include "model/boxes/BoxBTable.h"

#include "core/base/ArchList.h"
#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/text/NumberText.h"
#include "core/text/TextEdit.h"
#include "core/ui/ChoiceDialog.h"
#include "model/boxes/Declaration.h"
#include "model/boxes/PaymentKinds.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/Binding.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ComboEdit.h"
#include "platform/vcl/Field.h"

#include <QAction>
#include <QKeySequence>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kNumberType = 11;
// Indexed by grid column, 0 to 8; the last entry also sets the length of the column 8 mask and
// editor, so a new column needs its entry here and a new bound in GetColumnMaxLength.
const int kMaxLength[] = {50, 2, 7, 17, 3, 10, 11, 2, 255};

// The group comes from the code read as a number; an empty or non-numeric code gives
// NoPaymentKindGroup, so callers can compare groups without checking the code first.
int groupOf(const TGraphBItem* line) {
    bool ok = false;
    const int code = line->Shifr()->GetText().trimmed().toInt(&ok);
    return ok ? PaymentKindGroup(code) : NoPaymentKindGroup;
}

// The order is binding: ChooseMaintKind turns the number of the chosen item into the stored
// two-letter kind by position, so both lists must change together.
const QStringList& securityItems() {
    static const QStringList items{u"ГБ - банковская гарантия"_s, u"ЗТ - залог"_s, u"ДТ - депозит"_s,
                                   u"ПЧ - поручительство"_s, u"Не заполнять"_s};
    return items;
}

}  // namespace

// ---- row ----

TGrBRow::TGrBRow(TGraphTable* table)
    : TRowObject(u"GrBRow"_s, table),
      line_(new TGraphBItem(u"Data"_s, this,
                            {u"FVB"_s, u"FVB1"_s, u"FVB2"_s, u"FVB3"_s, u"FVB4"_s, QString(), u"FVB5"_s,
                             u"FVB6"_s, u"FVB7"_s, u"FVB8"_s, u"FVB9"_s})) {
    line_->Shifr()->SetEditable(true);
    // Changes anywhere in the line arrive here, but OnLineChange acts on the currency code and
    // rate alone.
    line_->OnChange = [this](TGraphParent* changed) { OnLineChange(changed); };
    // The currency box keeps its changes to itself: the row hears its code and rate directly.
    auto tell = [this](TValue* changed) { OnLineChange(changed); };
    line_->Valuta()->Code()->OnChange = tell;
    line_->Valuta()->Kurs()->OnChange = tell;
}

// Must run after each change of the code, since column 0 shows the cached name and not a fresh
// lookup as long as the cache is filled.
void TGrBRow::fillName() {
    const QString code = line_->Shifr()->GetText().trimmed();
    cachedName_ = code.isEmpty() ? QString() : PaymentKindNameOf(code);
}

// Copies from another row of this type and ignores other sources. The self check matters because
// the line is cleared before copying, which would wipe the row's own values.
void TGrBRow::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TGrBRow*>(source);
    if (!other || other == this)
        return;
    line_->ClearValues();
    cachedName_.clear();
    line_->Assign(other->line_);
    fillName();
}

void TGrBRow::SaveToArchive(int16_t workArea) {
    line_->SaveValues(workArea);
}

void TGrBRow::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TRowObject::LoadRow(workArea, descWorkArea, mode);
    {
        // The selection object lives in its own block, so it is gone before the name lookup below.
        TAreaSelection selection(workArea);
        line_->LoadValues(workArea, descWorkArea, mode);
    }
    fillName();
}

// Only the code counts: a row with an amount or currency but no code is still empty.
bool TGrBRow::IsEmptyRow() const {
    return line_->Shifr()->GetText().trimmed().isEmpty();
}

QString TGrBRow::GetCellText(int column) const {
    switch (column) {
        case 0:
            if (line_->Shifr()->GetText().trimmed().isEmpty())
                return {};
            // An empty cache is filled on reading, which covers lines assigned without going
            // through the row, as ConvertLines does. The const_cast touches nothing but this
            // cache.
            if (cachedName_.isEmpty())
                const_cast<TGrBRow*>(this)->fillName();
            return cachedName_;
        case 1: {
            const QString code = line_->Shifr()->GetText();
            // The sub-code is shown only in group 7 and only from 2 up: sub-code 3 appends ".3" to
            // the code, while 1, blank or non-numeric text leaves the plain code.
            const int sub = line_->SubShifr()->GetText().trimmed().toInt();
            return sub >= 2 && groupOf(line_) == 7 ? code + u'.' + line_->SubShifr()->GetText().trimmed()
                                                   : code;
        }
        case 2:
            return line_->KodDoh()->GetText();
        case 3: {
            const double amount = line_->Amount()->GetAsFloat();
            const QString currency = line_->Valuta()->NameValue()->GetText().trimmed();
            // A zero amount shows as blank, except when the currency's name value is a double zero
            // or one of its look-alikes in letters; then "0.00" is shown.
            if (amount == 0)
                return currency == u"00"_s || currency == u"OO"_s || currency == u"ОО"_s ? u"0.00"_s
                                                                                         : QString();
            return QString::number(amount, 'f', 2);
        }
        case 4:
            return line_->Valuta()->Code()->GetText();
        case 5:
            return line_->Valuta()->ReducedName()->GetText();
        case 6: {
            const double rate = GetKursValue(line_->Valuta());
            if (rate == 0)
                return {};
            // The rate is shown multiplied by the currency's coefficient, and a coefficient of 0
            // counts as not given: 0.25 with 100 shows 25, with 0 it shows 0.25. The %g format
            // keeps six significant digits.
            const double coeff = line_->Valuta()->Coeff()->GetAsFloat();
            return QString::asprintf("%g", coeff == 0 ? rate : rate * coeff);
        }
        case 7:
            return line_->MaintKind()->GetText();
        case 8:
            return line_->PaymentOrd()->GetText();
        default:
            return {};
    }
}

// Columns 0, 5 and 6 are derived and store nothing in the line, yet the base class is told of the
// text for each column, after the line has taken it.
void TGrBRow::SetCellText(int column, const QString& text) {
    switch (column) {
        case 1:
            line_->Shifr()->SetText(text);
            cachedName_.clear();
            fillName();
            break;
        case 2:
            line_->KodDoh()->SetText(text);
            break;
        case 3: {
            bool ok = false;
            // Text that is still no number after normalizing leaves the old amount in place.
            const double x = NormalizeNumberText(text.trimmed()).toDouble(&ok);
            if (ok)
                line_->Amount()->SetAsFloat(x);
            break;
        }
        case 4:
            line_->Valuta()->Code()->SetText(text);
            break;
        case 7:
            line_->MaintKind()->SetText(text);
            break;
        case 8: {
            // The old text is taken before the overwrite because BindPaymentDocuments compares the
            // two and does nothing when they match.
            const QString previous = line_->PaymentOrd()->GetText();
            line_->PaymentOrd()->SetText(text);
            BindPaymentDocuments(previous);
            break;
        }
        default:
            break;
    }
    TRowObject::SetCellText(column, text);
}

// Marks the line and the table when the currency code or rate changes in an idle document. A bound
// form gets its controls bound again so that it shows the new state; changes made while the
// document is busy leave no mark.
void TGrBRow::OnLineChange(TGraphParent* changed) {
    if (changed != line_->Valuta()->Code() && changed != line_->Valuta()->Kurs())
        return;
    const TDocumentRoot* doc = GetDocument();
    if (!doc || !doc->IsIdle())
        return;
    line_->SetHighlight(1);
    if (TGraphTable* table = Table()) {
        table->SetHighlight(1);
        if (doc->GetBoundForm())
            table->BindControls(doc->GetBoundForm());
    }
}

// ---- table ----

TGrBTable::TGrBTable(const QString& name, int archiveIndex, TGraphParent* parent, const QString& fieldPrefix)
    : TGraphTable(name, archiveIndex, parent, {fieldPrefix}), buttonEditor_(this) {
    IndexTag = u"NOM_P"_s;
    // A code of group 7 left in the code column asks its sub-code.
    buttonEditor_.AfterExit = [this](int column, int row) {
        if (column == 1)
            ChooseSubCode(row);
    };
}

TRowObject* TGrBTable::CreateRow() {
    return new TGrBRow(this);
}

// The blank row takes only a code, and a row number outside the table allows nothing. In existing
// rows the security kind and payment document wait for a nonzero amount, and the currency name and
// rate are never typed.
bool TGrBTable::CanEditCell(int column, int row) const {
    if (row == RowCount() + 1)
        return column == 1;
    const TGraphBItem* line = RowItem(row);
    if (!line)
        return false;
    const bool amount = line->Amount()->GetAsFloat() != 0;
    switch (column) {
        // Without an amount the currency code stays open only when a code is present but its rate
        // is 0, so that a currency without a rate can still be replaced.
        case 4:
            return amount || (!line->Valuta()->Code()->GetText().trimmed().isEmpty() &&
                              GetKursValue(line->Valuta()) == 0);
        case 5:
        case 6:
            return false;
        case 7:
        case 8:
            return amount;
        default:
            return true;
    }
}

QString TGrBTable::GetColumnTitle(int column) const {
    // The backslash separates the titles, one per column from 0; the vertical bar stays inside the
    // title. A column out of range gets an empty title.
    static const QStringList titles =
        u"Вид|платежа\\Код вида|платежа\\Код|дохода\\Сумма\\Код|Вал.\\Валюта\\Курс|валюты\\Вид|обесп.\\"
        u"Номер платежного документа"_s.split(u'\\');
    return titles.value(column);
}

int TGrBTable::GetColumnMaxLength(int column) const {
    return column >= 0 && column < 9 ? kMaxLength[column] : 0;
}

int TGrBTable::GetColumnDataType(int column) const {
    return column == 3 || column == 6 ? kNumberType : pdtText;
}

QString TGrBTable::GetColumnMask(int column) const {
    switch (column) {
        case 0:
            return u"XXXXXXXXXXXXXXXXX"_s;
        case 1:
            return u"99"_s;
        case 2:
            return u"9999999"_s;
        case 3:
            return u"##############.99"_s;
        case 4:
            return u"999"_s;
        case 6:
            return u"######.####"_s;
        case 7:
            return u"XX"_s;
        case 8:
            return QString(kMaxLength[8], u'X');
        default:
            return {};
    }
}

Qt::Alignment TGrBTable::GetColumnAlignment(int column) const {
    switch (column) {
        case 1:
        case 2:
        case 7:
            return Qt::AlignHCenter;
        case 3:
        case 6:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

// Passes two gates, the cell's own rule and the payment code check, before opening anything. A
// null result means no editor opens, either because the cell is closed or because a dialog has
// already done the work.
QWidget* TGrBTable::GetCellEditor(int column, int row) {
    if (!CanEditCell(column, row))
        return nullptr;
    TGraphBItem* line = RowItem(row);
    if (!PaymentKindGivenFor(column, line ? line->Shifr() : nullptr))
        return nullptr;
    TDocShowFormLink* window = DocShowFormOf(GetForm());
    // CanEditCell has let through only existing rows and the blank one, so RowAt is not null here,
    // and the blank row starts with empty text.
    const QString text = row <= RowCount() ? RowAt(row)->GetCellText(column) : QString();
    switch (column) {
        case 1:
        case 2:
        case 4:
            return buttonEditor_.Open(column, row, GetColumnMask(column), text);
        case 5:
        case 6:
            return nullptr;
        case 7:
            // The dialog writes the chosen kind into the row itself, so no editor is left to open.
            ChooseMaintKind(row);
            return nullptr;
        case 8:
            // The button in this column triggers the window's F3 menu item, so the button editor
            // is used only when that item exists; otherwise the plain cell editor opens.
            if (window && window->MenuItemWithShortcut(QKeySequence(Qt::Key_F3))) {
                const QString mask = QString(GetColumnMaxLength(8), u'c') + u";1; "_s;
                return buttonEditor_.Open(column, row, DocumentsUpperCase() ? u'>' + mask : mask, text);
            }
            return TGraphTable::GetCellEditor();
        default:
            return TGraphTable::GetCellEditor();
    }
}

void TGrBTable::CellButtonClick(int column) {
    // The click counts only while the button editor stands on this very column.
    const vcl::ComboEdit* editor = buttonEditor_.EditorOn(column);
    if (!editor)
        return;
    const int n = buttonEditor_.Row();
    // Stays null for the blank row, where column 1 falls back on the text in the editor and
    // columns 2 and 4 do nothing.
    TGraphBItem* line = n >= 1 && n <= RowCount() ? RowItem(n) : nullptr;
    switch (column) {
        case 1:
            buttonEditor_.PutChosen(PickPaymentKindCode(line ? line->Shifr()->GetText() : editor->Text()));
            break;
        case 2:
            // The row's payment group goes along with the current income code, so the row must
            // exist.
            if (line)
                buttonEditor_.PutChosen(PickIncomeCode(line->KodDoh()->GetText(), RowKind(n)));
            break;
        case 4:
            if (line)
                buttonEditor_.PutChosen(PickCurrencyCode(*this, line->Valuta()->Code()->GetText()));
            break;
        case 8:
            if (TDocShowFormLink* window = DocShowFormOf(GetForm()))
                if (QAction* item = window->MenuItemWithShortcut(QKeySequence(Qt::Key_F3)))
                    item->trigger();
            break;
        default:
            break;
    }
}

uint8_t TGrBTable::GetCellHighlight(int /*column*/, int row) const {
    const TGraphBItem* line = RowItem(row);
    return std::max(Highlight(), line ? line->GetHighlight() : uint8_t(0));
}

void TGrBTable::LoadRows(int16_t workArea, int16_t descWorkArea, int mode) {
    IndexTag = u"NOM_P"_s;
    LoadFromArchive(workArea, descWorkArea, mode);
}

// Takes row numbers from 1 and returns null outside the table or for a row of another type;
// RowItem and RowKind rest on this check.
TGrBRow* TGrBTable::RowAt(int n) const {
    if (n < 1 || n > RowCount())
        return nullptr;
    return dynamic_cast<TGrBRow*>(RowAtPosition(n));
}

TGraphBItem* TGrBTable::RowItem(int n) const {
    TGrBRow* row = RowAt(n);
    return row ? row->Line() : nullptr;
}

int TGrBTable::RowKind(int n) const {
    const TGraphBItem* line = RowItem(n);
    return line ? groupOf(line) : NoPaymentKindGroup;
}

// Finds the group's main row: one whose sub-code is empty or starts with a blank or "1". Rows with
// sub-code 2 or 3 are passed over, and -1 means none was found.
int TGrBTable::FindPaymentRow(int group) const {
    for (int n = 1; n <= RowCount(); ++n) {
        const QString sub = RowItem(n)->SubShifr()->GetText();
        if (RowKind(n) == group && (sub.isEmpty() || sub[0] == u' ' || sub[0] == u'1'))
            return n;
    }
    return -1;
}

// Compares the texts as stored, without trimming, so the caller must pass the code with the same
// blanks. An empty sub-code accepts the first row with that code.
int TGrBTable::FindCodeRow(const QString& code, const QString& subCode) const {
    for (int n = 1; n <= RowCount(); ++n) {
        const TGraphBItem* line = RowItem(n);
        if (line->Shifr()->GetText() == code && (subCode.isEmpty() || line->SubShifr()->GetText() == subCode))
            return n;
    }
    return -1;
}

// Replaces the whole table: existing rows go first, then null lines and lines without a code are
// skipped, and the rest are sorted once at the end.
void TGrBTable::ConvertLines(const std::array<TGraphBItem*, 13>& lines) {
    ClearRows();
    for (TGraphBItem* line : lines) {
        if (!line || line->Shifr()->GetText().trimmed().isEmpty())
            continue;
        auto* row = static_cast<TGrBRow*>(CreateRow());
        PutRow(RowCount() + 1, row);
        // Copies into the line directly, bypassing the row's name cache; column 0 fills it when
        // first read.
        row->Line()->Assign(line);
    }
    SortRows();
}

void TGrBTable::SortRows() {
    SortRowsByKey(*this, [this](int n) {
        const TGrBRow* row = RowAt(n);
        const TGraphBItem* line = row->Line();
        // The key is compared as text, so its numbers need a fixed width: group 7 becomes "07" and
        // comes before "10", and code "9" becomes " 9" and also comes before "10". Sub-code and
        // then security kind order rows with the same code.
        return u"%1"_s.arg(groupOf(line), 2, 10, QChar(u'0')) + PadLeft(line->Shifr()->GetText(), 2, u' ') +
               line->SubShifr()->GetText() + row->GetCellText(7);
    });
}

void TGrBTable::ChooseMaintKind(int n) {
    TGrBRow* row = RowAt(n);
    if (!row)
        return;
    // The place of the kind among "|ГБ|ЗТ|ДТ|  |", counted from 1 (0 when absent), gives the choice
    // opened on; no place opens on the fourth.
    const QString kind = row->GetCellText(7);
    const int position = kind.isEmpty() ? 0 : int(u"|ГБ|ЗТ|ДТ|  |"_s.indexOf(kind)) + 1;
    // Each kind takes three places in the string: "ЗТ" is found at index 4, so the position is 5
    // and (5 + 1) / 3 gives 2, the second item.
    int opened = (position + 1) / 3;
    if (opened == 0)
        opened = 4;
    const int choice =
        ChoiceDialog(false, u"Укажите вид обеспечения"_s, QString(), securityItems(), false, opened);
    // Closed without a choice: the kind stays as it is.
    if (choice < 1 || choice > 5)
        return;
    // The fifth choice stores two blanks, which is how "do not fill" is kept.
    row->SetCellText(7, u"ГБ|ЗТ|ДТ|ПЧ|  |"_s.split(u'|').value(choice - 1));
}

// Does nothing outside group 7, so the editor's exit handler can call it for any row.
void TGrBTable::ChooseSubCode(int n) {
    TGrBRow* row = RowAt(n);
    if (!row || RowKind(n) != 7)
        return;
    const QStringList items{u"\"3\"-сумма акциза, подлежащая зачету, для товаров, ввозимых с СНГ"_s,
                            u"\"2\"-сумма акциза, уплаченная при покупке марок"_s, u"\"1\"-все остальное"_s};
    const int current = row->Line()->SubShifr()->GetText().trimmed().toInt();
    // The items run from sub-code 3 down to 1, so numbers are mirrored: sub-code 3 gives 0 here
    // and opens item 1. A missing or unknown sub-code opens item 3, "all the rest".
    const int preselect = current >= 1 && current <= 3 ? 3 - current : 2;
    const int choice = ChoiceDialog(false, QString(), u"Код подвида платежа:"_s, items, false, preselect + 1);
    // Closed without a choice: the sub-code stays as it is.
    if (choice < 1 || choice > 3)
        return;
    // Mirrors back from the dialog's count: item 1 stores 3, item 3 stores 1.
    row->Line()->SubShifr()->SetText(QString::number(4 - choice));
}

// ---- payment documents ----

namespace {

struct PaymentNumber {
    QString number;
    QString date;  // "YYYYMMDD"; empty for none
};

// Splits an item at the word "от" between blanks, in either case: number 15, "от" and a date
// become number "15" and the date as a key. The tail is cut off even when it is no readable date;
// the date then stays empty and the search goes by number alone.
PaymentNumber splitNumber(const QString& item) {
    PaymentNumber p{item.trimmed(), {}};
    const qsizetype at = p.number.toUpper().indexOf(u" ОТ "_s);
    if (at >= 0) {
        rtl::DateTime date = 0;
        if (rtl::tryStrToDate(p.number.mid(at + 4).trimmed(), date) && date != 0)
            p.date = RateKeyDate(date);
        p.number = p.number.left(at).trimmed();
    }
    return p;
}

QString numberText(double x) {
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
    return QString::number(x, 'g', 15);
}

// Finds the number (and date) among the records the filter lets through; the numbers are compared
// whole, without their blanks, so that "12" does not find "123".
bool locateNumber(TSouz& pay, const QString& filter, const PaymentNumber& p) {
    // The filter stays set after the return and the found record stays current; the caller reads
    // its fields from there.
    pay.setFilter(filter);
    pay.first();
    if (pay.eof())
        return false;
    QString condition = u"AllTrim(K92)=="_s + XbaseLiteralText(p.number);
    // DTOS yields year, month and day as eight digits, the same form as the split date. Without a
    // date the first record with that number is taken.
    if (!p.date.isEmpty())
        condition += u" .and. DTOS(K93)=="_s + XbaseLiteralText(p.date);
    return pay.locate(condition);
}

void warn(const QString& text) {
    rtl::ask(rtl::DlgKind::Warning, QString(), text, rtl::mbOK);
}

}  // namespace

// Links each comma-separated payment document to this row's payment, spreading the row's amount
// over them in the order typed. It runs only when the text really changed, in an idle document of
// kind 0 or 35 that belongs to a declaration. Links are committed one by one, so a stop at a later
// number leaves the earlier ones in place.
void TGrBRow::BindPaymentDocuments(const QString& previousText) {
    const QString text = line_->PaymentOrd()->GetText().trimmed();
    const TDocumentRoot* doc = GetDocument();
    TDeclaration* decl = DeclarationOf(this);
    if (text == previousText.trimmed() || !doc || !decl || !doc->IsIdle() ||
        (doc->GetDocKind() != 0 && doc->GetDocKind() != 35))
        return;
    const QString code = line_->Shifr()->GetText();
    const QString currency = line_->Valuta()->Code()->GetText().trimmed();
    const QString shortName = line_->Valuta()->ReducedName()->GetText().trimmed();
    const QStringList items = text.split(u',');
    const bool import = decl->IsImportDeclaration();
    // The persons' boxes are tried in this order, and the first whose tax number has the payment
    // wins. Import swaps boxes 2 and 8. The digits below run parallel and are what the link stores
    // as WHO, with 4 standing for box 14.
    const int boxes[4] = {9, import ? 8 : 2, 14, import ? 2 : 8};
    const QChar digits[4] = {u'9', import ? u'8' : u'2', u'4', import ? u'2' : u'8'};

    for (qsizetype i = 0; i < items.size(); ++i) {
        const PaymentNumber p = splitNumber(items[i]);
        if (p.number.isEmpty())
            continue;
        TSouz pay;
        pay.setExclusive(false);
        pay.setTableType(vcl::TableType::Cdx);
        pay.SetNormalName(ArchiveFolderPath + ArchiveSlotName(98));
        QString message;
        bool found = false;
        QChar who = u' ';
        if (pay.TryOpen(message) == orDone) {
            const vcl::Field* innField = pay.findField(u"INN"_s);
            const QString byCurrency = u"K_VAL=="_s + XbaseLiteralText(currency);
            for (int k = 0; k < 4 && !found; ++k) {
                const QString inn = decl->PersonInn(boxes[k]).trimmed();
                if (inn.isEmpty())
                    continue;
                // Xbase "==" compares exactly, so the tax number is filled with blanks to the
                // field's width; unpadded, a shorter number would not match.
                const QString padded = PadRight(inn, innField ? innField->size() : int(inn.size()), u' ');
                if (locateNumber(pay, u"INN=="_s + XbaseLiteralText(padded) + u" .and. "_s + byCurrency, p)) {
                    found = true;
                    who = digits[k];
                }
            }
            // The wider search drops the person but keeps the currency, and only if the user
            // agrees. A payment found this way leaves WHO blank.
            if (!found && rtl::ask(rtl::DlgKind::Confirmation, QString(),
                                   u"Для перечисленных в декларации лиц платежка\r\nс номером "_s + p.number +
                                       u" (валюта "_s + currency + u") не найдена."_s +
                                       u"\r\nПопробовать найти без привязки к субъектам ВЭД?"_s,
                                   rtl::mbYes | rtl::mbNo) == rtl::mrYes)
                found = locateNumber(pay, byCurrency, p);
        }
        if (!found) {
            warn(
                u"Для привязки платежных документов к декларации\r\nпользуйтесь пунктом МЕНЮ \"Привязка плятежек\""_s);
            return;
        }

        // The remainder field comes first and K95 stands in when it is 0 or unreadable. If both
        // are 0 the document has no limit and may cover any need.
        double available = TextToFloatDef(pay.FieldAsTrimString(u"OSTATOK"_s), 0);
        if (available == 0)
            available = pay.FieldAsFloat(u"K95"_s);
        const bool unlimited = available == 0;
        // Record 42 becomes "000042", the form in which links store and look up the document
        // number.
        const QString payNumber = u"%1"_s.arg(pay.FieldAsTrimString(u"FNOM_P"_s).toInt(), 6, 10, QChar(u'0'));

        TLTable* links = decl->PaymentLinkTable();
        if (!links)
            return;
        const bool wasOpen = links->GetActive();
        if (!wasOpen)
            links->Open();
        // Closes the link table on each way out of this pass, including an early return, but only
        // if this pass opened it; a table that was already open stays open.
        struct CloseAfter {
            TLTable* table;
            bool close;
            ~CloseAfter() {
                if (close)
                    table->Close();
            }
        } closeAfter{links, !wasOpen};

        // What other payment documents already pay of this payment.
        double others = 0;
        // Order 0 reads the records in their natural order, so the sum covers the links of all
        // payment documents.
        links->SetOrder(0);
        for (links->GoTop(); !links->Eof(); links->Skip()) {
            if (links->IsDeleted())
                continue;
            // This document's own link is left out because it is rewritten below. Links made for
            // earlier numbers in the list do count: with an amount of 1000 and 600 linked to the
            // first document, the second starts with a need of 400.
            if (links->GetTrimText(u"FVB"_s) == code.trimmed() &&
                links->GetTrimText(u"FNOM_PP"_s) != payNumber)
                others += links->GetDouble(u"K94"_s);
        }
        double need = line_->Amount()->GetAsFloat() - others;
        // Captures by reference, so the result reflects the deductions made from the available sum
        // up to the moment of the call.
        auto amountFor = [&]() { return unlimited ? need : std::min(need, available); };
        auto appendLink = [&](double amount) {
            links->AppendBlank();
            links->PutFieldText(u"K94"_s, numberText(amount));
            links->PutFieldText(u"WHO"_s, QString(who));
            links->PutFieldText(u"FVB"_s, code);
            links->PutFieldText(u"FVB_1"_s, line_->SubShifr()->GetText());
            // The field that holds the declaration's number depends on the document kind.
            if (const TValue* arch = doc->GetArchNumValue())
                links->PutFieldText(DocCodeFieldName(doc->GetDocKind()), arch->GetText());
            links->PutFieldText(u"FNOM_PP"_s, payNumber);
            if (decl->OperationDate())
                links->PutFieldText(u"FDATEOP"_s, RateKeyDate(decl->OperationDate()->GetAsDate()));
            if (decl->OperationTime())
                links->PutFieldText(u"FTIMEOP"_s, decl->OperationTime()->GetText());
            links->Commit();
            need -= amount;
        };

        // From here on only links of this payment document are seen, through the tag and a scope
        // of a single key.
        links->SetOrder(links->TagArea(u"NOM_PP"_s));
        links->SetScope(payNumber, payNumber);
        links->GoTop();
        if (!links->Eof()) {
            uint32_t existing = 0;
            for (; !links->Eof(); links->Skip()) {
                if (links->IsDeleted())
                    continue;
                // A link for the same code is remembered for rewriting and its sum is not
                // deducted; links for other codes use up the document. With 1000 available and 300
                // taken by another code, 700 is left, so a need of 900 is covered to 700 and 200
                // stays open.
                if (links->GetTrimText(u"FVB"_s) == code.trimmed())
                    existing = links->RecNo();
                else if (!unlimited)
                    available -= links->GetDouble(u"K94"_s);
            }
            if (existing != 0) {
                links->Go(existing);
                // If the record cannot be locked, the need stays undiminished and the remainder is
                // reported as unpaid.
                if (links->LockRecord(existing)) {
                    const double amount = amountFor();
                    // A link that would carry 0 is deleted instead of being kept as an empty one.
                    if (amount == 0)
                        links->Delete();
                    else
                        links->PutFieldText(u"K94"_s, numberText(amount));
                    need -= amount;
                    links->Commit();
                }
            } else if (need > 0) {
                // A shortage only warns; whatever is left on the document is still linked, and
                // nothing is appended when it is used up.
                if (!unlimited && available < need)
                    warn(u"Средств на платежном документе №"_s + p.number + u" недостаточно!"_s);
                const double amount = amountFor();
                if (amount > 0)
                    appendLink(amount);
            }
        } else if (need > 0) {
            // The user is asked only when the document has no link records at all; a refusal
            // leaves the need open.
            if (rtl::ask(rtl::DlgKind::Confirmation, QString(),
                         u"Платежный документ № "_s + p.number + u" на сумму "_s + numberText(available) +
                             u" "_s + shortName + u" найден в базе.\r\n"_s + u"Привязать его к декларации?"_s,
                         rtl::mbYes | rtl::mbNo) == rtl::mrYes) {
                const double amount = amountFor();
                if (amount > 0)
                    appendLink(amount);
            }
        }
        // The scope must be lifted so that the next pass, or another user of a table left open, is
        // not held to this document.
        links->SetScope(QString(), QString());

        // The shortfall is reported only at the last number, since a later document may still
        // cover it.
        if (need <= 0) {
            line_->SetHighlight(0);
        } else if (i == items.size() - 1) {
            line_->SetHighlight(2);
            warn(u"Осталось неоплачено "_s + numberText(need) + u" "_s + shortName);
        }
    }
}
