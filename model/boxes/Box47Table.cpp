/*
 * Holds the payment rows of box 47 as a grid, calculates their amounts from base and rate, and
 * keeps them in step with the payments of the declaration and of the goods item. A cell edit goes
 * through SetCellText into RecalcFrom; a changed row value reaches OnLineChange, which carries it
 * to the matching payment and has the declaration recalculated; SyncBox47Rows goes the other way
 * and rebuilds rows from a changed payment. The document state is the shared guard: the last two
 * act only while it is idle, and recalculation runs under dsRecalcPayments, so changes made
 * meanwhile do not come back. Grid columns are mapped to a logical column from 0 to 12 and an
 * alternative flag, but RecalcFrom takes the grid number.
 */
#include "model/boxes/Box47Table.h"

#include "core/data/Souz.h"
#include "core/text/NumberText.h"
#include "core/text/TextEdit.h"
#include "model/boxes/Declaration.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentFieldNames.h"
#include "model/boxes/Units.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/Valute.h"
#include "model/tree/AreaSelection.h"
#include "model/tree/Binding.h"
#include "model/tree/DocShowFormLink.h"
#include "model/tree/DocumentRoot.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/ComboEdit.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kNumberType = 11;
constexpr int kGroupCount = 13;

// Indexed by logical column, so an added column needs its entry here as well as in the masks and
// titles.
const int kMaxLength[] = {50, 2, 7, 5, 20, 15, 10, 9, 5, 2, 9, 9, 255};

// Logical columns 4 and 6, the unit and the rate sign, fall to the default and have no mask.
QString columnMask(int logical) {
    switch (logical) {
        case 0:
            return u"XXXXXXXXXXXXXXXXXXX"_s;
        case 1:
            return u"##"_s;
        case 2:
            return u"#######"_s;
        case 3:
            return u"999999999999.999999"_s;
        case 5:
            return u"999999999.99999"_s;
        case 7:
        case 10:
        case 11:
            return u"99999999999999.99"_s;
        case 8:
            return u"XXXXX"_s;
        case 9:
            return u"XX"_s;
        case 12:
            return QString(kMaxLength[12], u'X');
        default:
            return {};
    }
}

// The base, rate, amount, previous amount and change; the data type and the right alignment of a
// column both follow from this.
bool isNumberColumn(int logical) {
    return logical == 3 || logical == 5 || logical == 7 || logical == 10 || logical == 11;
}

// A number text with blanks removed; none when it is no number.
std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double x = NormalizeNumberText(text).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return x;
}

// The code of a row line read as an integer, -1 when it is none.
int codeOf(const TLinePenalty* line) {
    // The line must not be null; the searches below pass only rows within the row count.
    bool ok = false;
    const int code = line->Vid()->GetText().trimmed().toInt(&ok);
    return ok ? code : -1;
}

int groupOfCode(const QString& code) {
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok ? PaymentKindGroup(n) : NoPaymentKindGroup;
}

// Puts the document into a state for the life of the object and back into the previous (or the given)
// state afterwards, also when an error passes.
class DeclStateScope {
  public:
    // The state to leave behind is given by the caller, not read from the document, so it has to
    // be right for the place of use. The object must not be made with a null declaration.
    DeclStateScope(TDeclaration* decl, uint8_t state, uint8_t after) : decl_(decl), after_(after) {
        decl_->SetDeclState(state);
    }
    ~DeclStateScope() { decl_->SetDeclState(after_); }
    DeclStateScope(const DeclStateScope&) = delete;
    DeclStateScope& operator=(const DeclStateScope&) = delete;

  private:
    TDeclaration* decl_;
    uint8_t after_;
};

// Binds the controls of the node again after its values were changed in code; does nothing while
// the document has no bound form.
void rebind(TGraphParent* node) {
    const TDocumentRoot* doc = node->GetDocument();
    if (doc && doc->GetBoundForm())
        node->BindControls(doc->GetBoundForm());
}

}  // namespace

double Box47Amount(double base, double rate, const QString& signCode, double amountVal,
                   const std::function<double(double)>& convert) {
    const double e = base * rate;
    // A percentage needs neither currency nor quantity: base 1000 at 5 gives 50. Any other sign
    // goes on to the conversion: base 200 at 0.5 is 100, which a conversion to 150 and a quantity
    // of 2 turn into 300.
    if (signCode == u"%"_s)
        return e / 100;
    double f = convert ? convert(e) : e;
    // 0 means that no quantity is given and leaves the amount as it is.
    if (amountVal != 0)
        f *= amountVal;
    return f;
}

// ---- row ----

TGr47Row::TGr47Row(TGraphTable* table)
    : TRowObject(u"Gr47Row"_s, table),
      line_(
          new TLinePenalty(u"Data"_s, this, table ? table->DocumentKind() : 0, false, Gr47RowFieldNames())) {
    // The callback passes the value itself, because OnLineChange finds the row by climbing from
    // it. It keeps a plain pointer to the table, so the table must outlive its rows.
    if (auto* t = dynamic_cast<TGr47Table*>(table)) {
        auto tell = [t](TValue* v) { t->OnLineChange(v); };
        line_->Summa()->OnChange = tell;
        line_->Way()->OnChange = tell;
    }
}

// The name is kept beside the line so that painting the grid need not look it up each time.
// Whoever changes the code must refill or clear it.
void TGr47Row::fillName() {
    const QString code = line_->Vid()->GetText().trimmed();
    cachedName_ = code.isEmpty() ? QString() : PaymentKindNameOf(code);
}

void TGr47Row::AssignFromLine(TLinePenalty* line) {
    line_->Assign(line);
    // The line's own Assign knows nothing of the cached name, which would otherwise still belong
    // to the old code.
    fillName();
}

// Takes the cached name over instead of looking it up. A source that is no row of this type, or is
// this row, changes nothing.
void TGr47Row::Assign(TGraphParent* source) {
    auto* other = dynamic_cast<TGr47Row*>(source);
    if (!other || other == this)
        return;
    cachedName_ = other->cachedName_;
    line_->Assign(other->line_);
}

int TGr47Row::RowKind() const {
    return groupOfCode(line_->Vid()->GetText());
}

int TGr47Row::DocKind() const {
    const TDocumentRoot* doc = GetDocument();
    return doc ? doc->GetDocKind() : 0;
}

// The code alone decides: a row with amounts but no code counts as empty.
bool TGr47Row::IsEmptyRow() const {
    return line_->Vid()->GetText().trimmed().isEmpty();
}

void TGr47Row::LoadRow(int16_t workArea, int16_t descWorkArea, int mode) {
    TRowObject::LoadRow(workArea, descWorkArea, mode);
    TAreaSelection selection(workArea);
    line_->LoadValues(workArea, descWorkArea, mode);
    // The name depends on the code, so it can be filled only after the line has been read.
    fillName();
}

// Writes the key fields of the record first (document number, item number, date and time) and the
// line's own values last.
void TGr47Row::SaveToArchive(int16_t workArea) {
    if (workArea == 0)
        return;
    TAreaSelection selection(workArea);
    if (const TDocumentRoot* doc = GetDocument(); doc && doc->GetArchNumValue())
        doc->GetArchNumValue()->SaveToArchive(workArea);
    TDeclarationItem* item = DeclarationItemOf(this);
    const auto* table = dynamic_cast<const TGr47Table*>(Table());
    TValue number(u"N_TOV"_s, nullptr, {u"N_TOV"_s});
    // Three digits, as the rows' key reads them back.
    const int itemNumber = item ? item->ItemNumber() : table ? table->ItemNumber() : 0;
    number.SetText(u"%1"_s.arg(itemNumber, 3, 10, QChar(u'0')));
    number.SaveToArchive(workArea);
    // The number of the source goods is written only when it is above 0; otherwise the field is
    // not touched.
    if (const int sourceNumber = item ? item->SourceGoodsNumber() : 0; sourceNumber > 0) {
        TValue numTov(u"NUMTOV"_s, nullptr, {u"NUMTOV"_s});
        numTov.SetAsInteger(sourceNumber);
        numTov.SaveToArchive(workArea);
    }
    if (auto* doc = dynamic_cast<TArcDocument*>(GetDocument())) {
        doc->DateValue()->SaveToArchive(workArea);
        doc->TimeValue()->SaveToArchive(workArea);
    }
    line_->SaveValues(workArea);
}

// Main and alternative columns share the cases below; the flag only chooses which base, sign, rate
// and amount of the line are read.
QString TGr47Row::GetCellText(int column) const {
    const int a = TGr47Table::LogicalColumn(column);
    const bool alt = TGr47Table::IsAlternativeColumn(column);
    TPayBase* base = alt ? line_->AltBase() : line_->Base();
    TSPriznak* sign = alt ? line_->AltStavPriznak() : line_->StavPriznak();
    switch (a) {
        case 0:
            if (line_->Vid()->GetText().trimmed().isEmpty())
                return {};
            // The name is looked up on first display after SetCellText or a load left it empty,
            // which is why this const method casts the const away.
            if (cachedName_.isEmpty())
                const_cast<TGr47Row*>(this)->fillName();
            return cachedName_;
        case 1:
            return line_->Vid()->GetText();
        case 2:
            return line_->KodDoh()->GetText();
        case 3:
            return FormatFixedDecimals(*base, 2);
        case 4:
            // For a percentage the base is money, so its currency is shown; for any other sign the
            // unit of the rate is.
            if (sign->Code()->GetText().trimmed() == u"%"_s)
                return base->BaseValute()->ReducedName()->GetText();
            return sign->EdIzm()->NameValue()->GetText();
        case 5:
            return FormatFixedDecimals(alt ? *line_->AltStavka() : *line_->Stavka(), 0);
        case 6:
            return sign->NameValue()->GetText();
        case 7:
            return FormatFixedDecimals(alt ? *line_->AltSumma() : *line_->Summa(), 2);
        case 8:
            return line_->Valute()->ReducedName()->GetText();
        case 9:
            return line_->Way()->GetText();
        case 10:
            return FormatFixedDecimals(*line_->OldSumma(), 2);
        case 11:
            return QString::number(line_->Modify()->GetAsFloat(), 'f', 2);
        case 12:
            return line_->PaymentOrd()->GetText();
        default:
            return {};
    }
}

// Stores the text in the line and, when a number moved far enough, recalculates the amounts that
// hang on it. The other columns store their text without a recalculation from here.
void TGr47Row::SetCellText(int column, const QString& text) {
    const int a = TGr47Table::LogicalColumn(column);
    const bool alt = TGr47Table::IsAlternativeColumn(column);
    const bool kind14 = DocKind() == 14;
    bool changed = false;
    // A number into a value; whether it moved by at least the step (never for a step below 0).
    auto putNumber = [&](TValue* v, double step, bool strict) {
        const std::optional<double> x = numberOf(text);
        // A text that is no number leaves the old value standing.
        if (!x)
            return;
        // The difference must be taken before the value is overwritten. A base going from 100 to
        // 100.0000001 is stored, but it moves less than 0.0000005 and starts no recalculation.
        const double diff = std::fabs(*x - v->GetAsFloat());
        v->SetAsFloat(*x);
        if (step >= 0 && (strict ? diff > step : diff >= step))
            changed = true;
    };
    switch (a) {
        case 1:
            // The cached name is dropped at once, so an emptied code does not keep the name of the
            // old one.
            line_->Vid()->SetText(text);
            cachedName_.clear();
            if (!text.trimmed().isEmpty())
                fillName();
            if (Table())
                rebind(Table());
            break;
        case 2:
            line_->KodDoh()->SetText(text);
            break;
        case 3:
            putNumber(alt ? line_->AltBase() : line_->Base(), 0.0000005, false);
            break;
        case 5:
            putNumber(alt ? line_->AltStavka() : line_->Stavka(), 0.000005, false);
            break;
        case 7:
            if (alt)
                putNumber(line_->AltSumma(), -1, false);
            else
                putNumber(line_->Summa(), kind14 ? 0.005 : -1, true);
            break;
        case 8:
            line_->Valute()->ReducedName()->SetText(text);
            break;
        case 10:
            putNumber(line_->OldSumma(), kind14 ? 0.005 : -1, false);
            break;
        case 11:
            putNumber(line_->Modify(), -1, false);
            break;
        case 12:
            line_->PaymentOrd()->SetText(text);
            break;
        default:
            break;
    }
    TDocumentRoot* doc = GetDocument();
    // When a recalculation is already running the value is stored and nothing more is started.
    if (changed && doc && doc->GetState() != dsRecalcPayments) {
        auto* own = dynamic_cast<TArcDocSetOrOne*>(doc);
        TDeclaration* decl = DeclarationOf(this);
        const uint8_t previous = doc->GetState();
        auto setState = [&](uint8_t s) {
            if (own)
                own->SetState(s);
            else if (decl)
                decl->SetDeclState(s);
        };
        // While this state is set OnLineChange ignores the changes that RecalcFrom makes to the
        // row. The previous state must come back on both ways out, or later edits would go
        // unnoticed.
        setState(dsRecalcPayments);
        try {
            RecalcFrom(column);
            if (Table())
                rebind(Table());
        } catch (...) {
            setState(previous);
            throw;
        }
        setState(previous);
    }
    TRowObject::SetCellText(column, text);
}

// Takes a grid column: 3 to 6 recalculate the main amount, 7 and 15 only the change, 8 to 11 the
// alternative amount.
void TGr47Row::RecalcFrom(int column) {
    // Setting an amount can lead back here through change reports; the flag stops the inner call,
    // and the Reset object clears it on every way out, errors included.
    if (recalculating_)
        return;
    recalculating_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{recalculating_};

    int c = column;
    if (c >= 3 && c <= 6) {
        const QString signCode = line_->StavPriznak()->Code()->GetText().trimmed();
        // Until base, rate and sign are all given the amount stays as it was, so an amount typed
        // by hand survives on an incomplete row.
        if (line_->Base()->GetAsFloat() == 0 || line_->Stavka()->GetAsFloat() == 0 || signCode.isEmpty())
            return;
        TValute* valute = line_->Valute();
        // A missing currency is taken from the item's customs value, then from the main currency
        // of the declaration. If it is still empty, the conversion below gets a null target
        // currency.
        if (valute->Code()->GetText().trimmed().isEmpty()) {
            if (TDeclarationItem* item = DeclarationItemOf(this))
                CopyCurrencyCode(valute, item->CustomsValueCurrency());
            if (valute->Code()->GetText().trimmed().isEmpty())
                if (TDeclaration* decl = DeclarationOf(this); decl && decl->MainCurrency())
                    CopyCurrencyCode(valute, decl->MainCurrency());
        }
        const bool national = valute->Code()->GetText().trimmed().isEmpty();
        TSPriznak* sign = line_->StavPriznak();
        const double f = Box47Amount(
            line_->Base()->GetAsFloat(), line_->Stavka()->GetAsFloat(), signCode,
            sign->AmountVal()->GetAsFloat(),
            [&](double e) { return ConvertCurrencyAmount(sign->Valute(), national ? nullptr : valute, e); });
        line_->Summa()->SetAsFloat(RoundDecimals(2, false, f));
        // Goes on into the next step, as a new amount changes the difference too. For kind 14 an
        // amount of 120.50 against a previous 100 gives a change of 20.50.
        c = 7;
    }
    if (c == 7 || c == 15) {
        if (DocKind() == 14)
            line_->Modify()->SetAsFloat(line_->Summa()->GetAsFloat() - line_->OldSumma()->GetAsFloat());
        return;
    }
    if (c >= 8 && c <= 11) {
        // Unlike the main amount, this one is calculated without a check for missing values, so a
        // zero base or rate writes 0 over the old alternative amount. The line's currency is used
        // as it is, with no filling in.
        TSPriznak* sign = line_->AltStavPriznak();
        TValute* valute = line_->Valute();
        const bool national = valute->Code()->GetText().trimmed().isEmpty();
        const double f = Box47Amount(
            line_->AltBase()->GetAsFloat(), line_->AltStavka()->GetAsFloat(),
            sign->Code()->GetText().trimmed(), sign->AmountVal()->GetAsFloat(),
            [&](double e) { return ConvertCurrencyAmount(sign->Valute(), national ? nullptr : valute, e); });
        line_->AltSumma()->SetAsFloat(f);
    }
}

// ---- table ----

TGr47Table::TGr47Table(const QString& name, int archiveIndex, TGraphParent* parent,
                       const QString& fieldPrefix)
    : TGraphTable(name, archiveIndex, parent, {fieldPrefix}), buttonEditor_(this) {
    IndexTag = u"NOM_P"_s;
}

TRowObject* TGr47Table::CreateRow() {
    return new TGr47Row(this);
}

int TGr47Table::ColumnCount() const {
    return DocumentKind() == 14 ? 18 : 15;
}

// On the blank row below the last one only the payment code can be entered, so a new row begins
// with its code. Column 4 shows a text taken from the sign or the base and is closed everywhere.
bool TGr47Table::CanEditCell(int column, int row) const {
    const int a = LogicalColumn(column);
    if (row == RowCount() + 1)
        return a == 1;
    return a != 4;
}

QString TGr47Table::GetColumnTitle(int column) const {
    // The titles stand in logical column order, parted by backslashes, while the bars stay inside
    // them. A column outside the list gets an empty title.
    static const QStringList titles =
        u"Вид|платежа\\Код вида|платежа\\Код|дохода\\Основа|начисления\\Единицы|Основы\\Ставка\\Ед.|ставки\\"
        u"Сумма\\Вал.\\Сп.|платежа\\Предыдущая|сумма\\Изменение|суммы\\Номер платежного документа"_s.split(
            u'\\');
    const QString title = titles.value(LogicalColumn(column));
    return IsAlternativeColumn(column) ? title + u"(*)"_s : title;
}

int TGr47Table::GetColumnMaxLength(int column) const {
    const int a = LogicalColumn(column);
    return a >= 0 && a <= 12 ? kMaxLength[a] : 0;
}

int TGr47Table::GetColumnDataType(int column) const {
    return isNumberColumn(LogicalColumn(column)) ? kNumberType : pdtText;
}

QString TGr47Table::GetColumnMask(int column) const {
    return columnMask(LogicalColumn(column));
}

Qt::Alignment TGr47Table::GetColumnAlignment(int column) const {
    return isNumberColumn(LogicalColumn(column)) ? Qt::AlignRight : Qt::AlignLeft;
}

// Returns an editor for typed cells. The sign, currency and payment method are chosen in a window
// opened right here; the choice is stored, the grid refreshed, and null returned because nothing
// is left to edit.
QWidget* TGr47Table::GetCellEditor(int column, int row) {
    if (!CanEditCell(column, row))
        return nullptr;
    // The blank row has no line. CanEditCell lets only the code column through there, so the cases
    // below that use the line do not meet it.
    TLinePenalty* line = RowLine(row);
    if (!PaymentKindGivenFor(column, line ? line->Vid() : nullptr))
        return nullptr;
    switch (LogicalColumn(column)) {
        case 1:
        case 2: {
            const QString text = row <= RowCount() ? RowAt(row)->GetCellText(column) : QString();
            return buttonEditor_.Open(column, row, GetColumnMask(column), text);
        }
        case 4:
            return nullptr;
        case 6: {
            const TSPriznak* sign =
                IsAlternativeColumn(column) ? line->AltStavPriznak() : line->StavPriznak();
            // A value without a parent, made only for the choice: the line changes through
            // ApplyRateSign and only after a non-empty choice, so cancelling leaves the old sign.
            TSpravValue book(u"RateSign"_s, nullptr, {u"KOD"_s, u"NAME"_s}, true, false);
            book.TableFile = u"PRIZEURO.DBF"_s;
            book.WindowTitle = u"Выбор вида ставки"_s;
            book.Code()->SetTextDirect(sign->Code()->GetText().trimmed());
            if (book.Choose() && !book.Code()->GetText().trimmed().isEmpty())
                ApplyRateSign(row, column, book.Code()->GetText().trimmed());
            RefreshGrid();
            return nullptr;
        }
        case 8: {
            const QString code = PickCurrencyCode(*this, line->Valute()->Code()->GetText().remove(u' '));
            if (!code.isEmpty()) {
                // Cleared first, so nothing of the former currency stays beside the new code. An
                // empty choice skips both steps.
                line->Valute()->Clear();
                line->Valute()->Code()->SetText(code);
            }
            RefreshGrid();
            return nullptr;
        }
        case 9:
            if (TDocShowFormLink* window = DocShowFormOf(GetForm())) {
                QString way;
                if (window->ChoosePaymentMethod(line->Way()->GetText().trimmed(), 0, true, way))
                    line->Way()->SetText(way);
            }
            RefreshGrid();
            return nullptr;
        default:
            return TGraphTable::GetCellEditor();
    }
}

void TGr47Table::CellButtonClick(int column) {
    const vcl::ComboEdit* editor = buttonEditor_.EditorOn(column);
    if (!editor)
        return;
    // The row is the one the editor was opened on. On the blank row there is no line, so the
    // payment code starts from the typed text, while the income code needs an existing row and its
    // group.
    const int n = buttonEditor_.Row();
    TLinePenalty* line = RowLine(n);
    if (LogicalColumn(column) == 1)
        buttonEditor_.PutChosen(PickPaymentKindCode(line ? line->Vid()->GetText() : editor->Text()));
    else if (LogicalColumn(column) == 2 && line)
        buttonEditor_.PutChosen(PickIncomeCode(line->KodDoh()->GetText(), RowKind(n)));
}

// 0 means that the table belongs to no item; scopeToItem then leaves the keys as they are.
int TGr47Table::ItemNumber() const {
    if (TDeclarationItem* item = DeclarationItemOf(this))
        return item->ItemNumber();
    if (auto* item = dynamic_cast<TArcAddition*>(GetAddition()))
        return item->Number();
    return 0;
}

void TGr47Table::scopeToItem() {
    if (ItemNumber() <= 0)
        return;
    // Equal bounds limit loading and saving to the records of this item: item 12 gives "012" for
    // both. Both methods set this first, so a changed item number is taken up.
    KeyFrom = KeyTo = u"%1"_s.arg(ItemNumber(), 3, 10, QChar(u'0'));
    IndexTag = u"NOM_P"_s;
}

void TGr47Table::LoadFromArchive(int16_t workArea, int16_t descWorkArea, int mode) {
    scopeToItem();
    TGraphTable::LoadFromArchive(workArea, descWorkArea, mode);
}

void TGr47Table::SaveToArchive(int16_t workArea) {
    scopeToItem();
    TGraphTable::SaveToArchive(workArea);
}

// Positions start at 1. Any other position gives null, from which RowLine makes null and RowKind
// NoPaymentKindGroup, so callers can ask without checking the range.
TGr47Row* TGr47Table::RowAt(int n) const {
    if (n < 1 || n > RowCount())
        return nullptr;
    return dynamic_cast<TGr47Row*>(RowAtPosition(n));
}

TLinePenalty* TGr47Table::RowLine(int n) const {
    TGr47Row* row = RowAt(n);
    return row ? row->Line() : nullptr;
}

int TGr47Table::RowKind(int n) const {
    TGr47Row* row = RowAt(n);
    return row ? row->RowKind() : NoPaymentKindGroup;
}

// Returns the first match from the start row on, or -1. To go on searching, pass the found
// position plus 1.
int TGr47Table::FindKindRow(int group, int startRow) const {
    for (int n = std::max(1, startRow); n <= RowCount(); ++n)
        if (RowKind(n) == group)
            return n;
    return -1;
}

int TGr47Table::FindCodeRow(int code, int startRow) const {
    for (int n = std::max(1, startRow); n <= RowCount(); ++n)
        if (codeOf(RowLine(n)) == code)
            return n;
    return -1;
}

// Putting null removes the row and the next one moves into its place, so the position advances
// only past rows that stay. With groups 2, 2, 5 and group 2 to go, position 1 is emptied twice.
void TGr47Table::DeleteGroup(int group) {
    for (int n = 1; n <= RowCount();)
        if (RowKind(n) == group)
            PutRow(n, nullptr);
        else
            ++n;
}

void TGr47Table::DeletePaymentCode(int code) {
    for (int n = 1; n <= RowCount();)
        if (codeOf(RowLine(n)) == code)
            PutRow(n, nullptr);
        else
            ++n;
}

void TGr47Table::DeleteGroupRows(uint16_t groups) {
    for (int n = 1; n <= RowCount();) {
        const int g = RowKind(n);
        // Bit g of the mask stands for group g, so 0x0005 removes groups 0 and 2.
        if (g < 16 && (groups >> g) & 1u)
            PutRow(n, nullptr);
        else
            ++n;
    }
}

void TGr47Table::DeleteRowsOfType(int fillType) {
    // The masks split the groups as FillFromPayments does: 0x0003 covers groups 0 and 1, 8188
    // groups 2 to 12, and 8191 groups 0 to 12.
    switch (fillType) {
        case 0:
            DeleteGroupRows(0x0003);
            break;
        case 1:
            DeleteGroupRows(8188);
            break;
        case 2:
            DeleteGroupRows(8191);
            break;
        default:
            break;
    }
}

void TGr47Table::SortByKind() {
    SortRowsByKey(*this, [this](int n) {
        const TGr47Row* row = RowAt(n);
        // Group 2 in row 3 with code 20 gives "02 0320". The position stands before the code, so
        // rows of one group keep their order, as long as positions have two digits.
        return u"%1 %2"_s.arg(row->RowKind(), 2, 10, QChar(u'0')).arg(n, 2, 10, QChar(u'0')) +
               PadLeft(row->Line()->Vid()->GetText(), 2, u' ');
    });
}

// Copies payments into rows: type 0 those of the declaration, 1 those of the item, 2 both. With
// merge on, a payment whose code already has a row is added to it. Existing rows are not removed
// here; that is what DeleteRowsOfType does.
void TGr47Table::FillFromPayments(int fillType, bool merge) {
    TDeclaration* decl = DeclarationOf(this);
    if (!decl)
        return;
    TDeclarationItem* item = DeclarationItemOf(this);
    int position = 1;
    bool touched = false;

    auto addConverted = [](TLinePenalty* row, TLinePenalty* line) {
        // The amount is converted into the currency of the row that receives it, which keeps its
        // own currency.
        const double amount =
            ConvertCurrencyAmount(line->Valute(), row->Valute(), line->Summa()->GetAsFloat());
        row->Summa()->SetAsFloat(row->Summa()->GetAsFloat() + amount);
    };
    auto insertLine = [&](TLinePenalty* line) {
        auto* row = static_cast<TGr47Row*>(CreateRow());
        // New rows are put in from the top in the order of the payments, ahead of the rows already
        // there, until the sorting at the end.
        InsertRow(position, row);
        ++position;
        row->AssignFromLine(line);
        touched = true;
        return row->Line();
    };
    auto take = [&](TPenalty* payment, bool documentLine) {
        TLinePenalty* target = nullptr;
        if (!payment->Vid()->GetText().trimmed().isEmpty()) {
            // In one currency, a row of code 20 with 100 and a payment of code 20 with 50 become
            // one row with 150.
            const int found = merge ? FindCodeRow(codeOf(payment), 1) : -1;
            if (found < 0) {
                target = insertLine(payment);
            } else {
                target = RowLine(found);
                addConverted(target, payment);
                touched = true;
            }
        }
        TLinePenalty* add = payment->Add();
        // The second line needs a code. A declaration payment passes it on even with a zero
        // amount, an item payment only with an amount.
        const bool addTaken =
            !add->Vid()->GetText().trimmed().isEmpty() && (documentLine || add->Summa()->GetAsFloat() != 0);
        if (!addTaken)
            return;
        if (merge) {
            // Without a main line there is no row to add the second line to.
            if (target) {
                addConverted(target, add);
                touched = true;
            }
        } else {
            insertLine(add);
        }
    };

    // The declaration's payments belong to the document as a whole, so only the table of the first
    // goods item takes them. A payment whose present amount is 0 still comes along if it has a
    // previous amount.
    if ((fillType == 0 || fillType == 2) && GetAddition() && GetAddition() == decl->FirstGoodsItem()) {
        for (int group = 0; group <= 1; ++group) {
            TPenalty* p = decl->PaymentLines(group);
            if (p && (p->Summa()->GetAsFloat() != 0 || p->OldSumma()->GetAsFloat() != 0))
                take(p, true);
        }
    }
    if ((fillType == 1 || fillType == 2) && item) {
        for (int kind = 2; kind <= 12; ++kind) {
            TPenalty* p = item->ItemPayment(kind);
            if (p && p->Summa()->GetAsFloat() != 0)
                take(p, false);
        }
    }
    if (touched)
        SortByKind();
}

// Puts a chosen rate sign into the main or the alternative side of the row, with the unit,
// currency and quantity from the reference table. It suggests a base where there is none, then
// recalculates.
void TGr47Table::ApplyRateSign(int n, int column, const QString& code) {
    TGr47Row* row = RowAt(n);
    if (!row)
        return;
    const bool alt = IsAlternativeColumn(column);
    TLinePenalty* line = row->Line();
    TSPriznak* sign = alt ? line->AltStavPriznak() : line->StavPriznak();
    TPayBase* base = alt ? line->AltBase() : line->Base();
    TSouz* book = ReferenceTableAsItStands(2);
    row->RateSign = TRateSign{};
    // When the sign cannot be read the line keeps its old sign, although the row's RateSign has
    // been reset by then.
    if (!book || !ReadRateSign(*book, code, row->RateSign))
        return;
    const TRateSign& rs = row->RateSign;
    TDeclarationItem* item = DeclarationItemOf(this);
    sign->Code()->SetTextDirect(code);
    sign->NameValue()->SetTextDirect(rs.Name);
    if (code.trimmed() != u"%"_s) {
        sign->EdIzm()->Code()->SetText(rs.ShownUnit);
        sign->Valute()->Code()->SetText(rs.Currency);
        sign->AmountVal()->SetAsFloat(rs.CurrencyQty);
        // With such a sign the base is a quantity, not money, so it carries no currency.
        base->BaseValute()->Clear();
        // A zero count of units gives no base: the base stays empty.
        if (base->GetAsFloat() == 0 && item) {
            // Only an empty base is filled, so an entered one survives a change of sign. Unit 166
            // takes the item's gross or net weight: 500 for a count of 100 gives a base of 5.
            if (rs.Unit == u"166"_s) {
                if (rs.UnitQty != 0)
                    base->SetAsFloat((rs.Gross ? item->GrossWeight() : item->NetWeight()) / rs.UnitQty);
            } else if (rs.ShownQty != 0) {
                for (TEdIzm* unit : item->DescriptionUnits()) {
                    // The first description unit with the same base unit counts: an amount of 12
                    // with factor 1000 and a shown quantity of 100 gives 120.
                    if (unit && unit->BaseUnitCode == rs.Unit) {
                        base->SetAsFloat(unit->Amount()->GetAsFloat() * unit->UnitFactor / rs.ShownQty);
                        break;
                    }
                }
            }
        }
    } else {
        sign->EdIzm()->Clear();
        sign->Valute()->Clear();
        TValute* valueCurrency = item ? item->CustomsValueCurrency() : nullptr;
        // A percentage is taken of money, so the base gets the currency of the customs value and
        // the unit and currency of the rate are emptied.
        CopyCurrencyCode(base->BaseValute(), valueCurrency);
        if (base->GetAsFloat() == 0 && item) {
            const int group = row->RowKind();
            double value = item->CustomsValue();
            // Groups 0 and 1 are charged on the total value of the declaration. Group 8 adds the
            // amount of the first group 2 row to the item's value: 10000 and 500 give 10500. The
            // other groups use the item's value alone.
            if (group == 0 || group == 1) {
                if (TDeclaration* decl = DeclarationOf(this))
                    value = decl->TotalCustomsValue();
            } else if (group == 8) {
                const int first = FindKindRow(2, 1);
                if (first > 0) {
                    TLinePenalty* duty = RowLine(first);
                    value +=
                        ConvertCurrencyAmount(duty->Valute(), valueCurrency, duty->Summa()->GetAsFloat());
                }
            }
            base->SetAsFloat(value);
        }
        CopyCurrencyCode(line->Valute(), valueCurrency);
    }
    // The grid column is passed on, so the side that received the sign is the one recalculated.
    if (base->GetAsFloat() != 0)
        row->RecalcFrom(column);
    rebind(this);
}

void TGr47Table::ChildChanged(TGraphParent* changed) {
    OnLineChange(changed);
}

// Reacts to a changed row: a new code or payment way is carried to the payment the row stands for,
// then the declaration recalculates. Any other value, or null, leads straight to the
// recalculation.
void TGr47Table::OnLineChange(TGraphParent* changed) {
    TDeclaration* decl = DeclarationOf(this);
    const TDocumentRoot* doc = GetDocument();
    // Changes made while loading or recalculating are ignored, which also stops the answer to a
    // change from coming back here.
    if (!decl || !doc || doc->GetState() != dsIdle)
        return;
    // Its work is at the end: the state set below goes back to idle when the method is left, also
    // by an error.
    DeclStateScope idleAfter(decl, dsIdle, dsIdle);
    // The value's parent is the line and the line's parent is the row, hence the two steps up.
    auto* row = changed ? dynamic_cast<TGr47Row*>(changed->Parent() ? changed->Parent()->Parent() : nullptr)
                        : nullptr;
    TLinePenalty* line = row ? row->Line() : nullptr;
    const bool wayOrVid = line && (changed == line->Way() || changed == line->Vid());
    if (wayOrVid) {
        if (TDeclarationItem* item = DeclarationItemOf(this)) {
            const int group = row->RowKind();
            const QString way = line->Way()->GetText();
            // Groups 0 and 1 are payments of the declaration and take the code as well as the way;
            // groups 2 to 12 are the item's and take only the way.
            if (group == 0 || group == 1) {
                if (TPenalty* own = decl->PaymentLines(group)) {
                    if (changed == line->Vid())
                        own->Vid()->SetText(line->Vid()->GetText());
                    own->Way()->SetText(way);
                    // The second line follows the payment way only when it has a code, that is,
                    // when it is in use.
                    if (!own->Add()->Vid()->GetText().trimmed().isEmpty())
                        own->Add()->Way()->SetText(way);
                    rebind(own);
                }
            } else if (group >= 2 && group <= 12) {
                if (TPenalty* fixed = item->ItemPayment(group)) {
                    fixed->Way()->SetTextDirect(way);
                    if (!fixed->Add()->Vid()->GetText().trimmed().isEmpty())
                        fixed->Add()->Way()->SetTextDirect(way);
                    rebind(fixed);
                }
            }
        }
    }
    // Has to be set before the recalculation, whose own changes to payments and rows would
    // otherwise be reported as new edits.
    decl->SetDeclState(dsRecalcPayments);
    decl->RecalcPayments(false);
}

// Replaces the rows of one item payment after it changed. The payment is found among kinds 2 to 12
// of its item by identity, so a payment that is none of these leaves the table alone.
void SyncBox47Rows(TPenalty* payment) {
    // The document's state first: a load changes every payment, and the climbs below cost more.
    const TDocumentRoot* doc = payment->GetDocument();
    if (!doc || doc->GetState() != dsIdle)
        return;
    TDeclaration* decl = DeclarationOf(payment);
    TDeclarationItem* item = DeclarationItemOf(payment->Parent());
    // While the declaration holds its box 47 rows, they are left as they stand.
    if (!decl || !item || decl->HoldsBox47Rows())
        return;
    TGr47Table* table = item->Box47();
    if (!table)
        return;
    // The state was found idle just above, so idle is the right one to leave behind. Until then
    // the new rows do not set off OnLineChange.
    DeclStateScope rebuilding(decl, dsRecalcPayments, dsIdle);
    for (int kind = 2; kind <= 12; ++kind) {
        if (item->ItemPayment(kind) != payment)
            continue;
        table->DeleteGroup(kind);
        // Rows of the line's own codes go too: a code of no group (or every code, when the payment-kind
        // book cannot be read) would otherwise gain a further row at every change.
        for (TLinePenalty* line : {static_cast<TLinePenalty*>(payment), payment->Add()}) {
            bool ok = false;
            const int code = line->Vid()->GetText().trimmed().toInt(&ok);
            if (ok)
                table->DeletePaymentCode(code);
        }
        auto append = [table](TLinePenalty* line) {
            auto* row = static_cast<TGr47Row*>(table->CreateRow());
            // The new row goes to the end and is filled only once it belongs to the table; the
            // sorting afterwards brings it to its group.
            table->PutRow(table->RowCount() + 1, row);
            row->AssignFromLine(line);
        };
        if (!payment->Vid()->GetText().trimmed().isEmpty())
            append(payment);
        if (!payment->Add()->Vid()->GetText().trimmed().isEmpty())
            append(payment->Add());
        table->SortByKind();
    }
}
