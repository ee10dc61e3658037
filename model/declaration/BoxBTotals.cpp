// Box B of the main cargo declaration worked out from the goods items' box 47: the payments added up by
// code in the national currency, the currency of each row, the customs fee rows merged or moved by the
// payment type, the second sub-codes subtracted, payment 32 split, and every row converted and rounded.
#include "model/declaration/DclMainInternal.h"

#include "core/base/CommonRoutines.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The fill states of a row's code during the calculation.
constexpr uint8_t boxBRowUnused = 0;
constexpr uint8_t boxBRowDeferred = 2;
// Payable outranks deferred: once one payment has made a row payable, a later deferred payment of
// the same code does not turn it back.
constexpr uint8_t boxBRowPayable = 3;

bool isBoxBCode(const TGraphBItem* line, std::initializer_list<int> codes) {
    const int code = line->Shifr()->GetText().trimmed().toInt();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool hasBlankCurrency(const TValute* box) {
    return box->Code()->GetText().trimmed().isEmpty();
}

// The whole units of an amount, one more from a fraction of 0.005 on.
double boxBWholeUnits(double amount) {
    // 12.3 gives 13 and 12.004 gives 12. A negative amount only loses its fraction, since its
    // difference is never positive.
    const double whole = std::trunc(amount);
    return amount - whole >= 0.005 ? whole + 1 : whole;
}

}  // namespace

// Code 32 is reported as absent even when the list holds it, so the final pass never takes its
// rows to whole units by way of these lists.
int IndexOfCode(const QStringList& codes, const QString& text) {
    if (text == u"32"_s)
        return -1;
    return static_cast<int>(codes.indexOf(text));
}

// The test for dsRecalcPayments ends a call that comes in while a calculation is running; the
// scope object below holds that state until the method returns. The two unnamed currencies play no
// part, and without a national currency its code comes from NationalCurrencyCode().
void TDclMainInternal::CalcBoxB(TValute* /*usd*/, TValute* /*eur*/, TValute* national) {
    if (kind_ == 7 || !tzGRB || state_ == dsRecalcPayments)
        return;
    const TDocStateScope recalculating(*this, dsRecalcPayments, state_);
    TGrBTable* rows = tzGRB->FTable();
    const QString nationalCode = national ? national->Code()->GetText() : NationalCurrencyCode();
    const auto isNational = [&nationalCode](const TValute* box) { return box->Code()->GetText() == nationalCode; };
    QStringList byKt, byBn;

    // Existing rows are reset, not removed, so a currency already set in a row is still there when
    // its code turns up again. Rows that stay unused are dropped in the final pass.
    for (int n = 1; n <= rows->RowCount(); ++n) {
        TGraphBItem* line = rows->RowItem(n);
        line->Amount()->SetAsFloat(0);
        line->Shifr()->SetState(boxBRowUnused);
        // Both lists start with every existing code, and each payment made another way strikes its
        // code out. A code therefore stays in byKt only if all its payments are КТ: one КТ and one
        // БН payment leave it in neither list.
        byKt << line->Shifr()->GetText().trimmed();
        byBn << line->Shifr()->GetText().trimmed();
    }

    const bool importAt31 =
        tzGR01->RType()->GetText().trimmed() == u"ИМ"_s && tzGR01->RCode()->GetText().trimmed().toInt() == 31;
    const bool special = IsSpecialPaymentDeclarant(tzGR14);
    const QString typePlat = tzGRB->TypePlat()->GetText();
    bool halfShare = false;
    // With a summary item only the first item is read, so the amounts of the others are not added
    // to it.
    const int itemsTaken = HasSummaryItem() ? std::min(ItemCount(), 1) : ItemCount();
    for (int i = 1; i <= itemsTaken; ++i) {
        auto* item = dynamic_cast<TAdditionList*>(Item(i));
        if (!item)
            continue;
        TGr47Table* box = item->Box47();
        for (int r = 1; r <= box->RowCount(); ++r) {
            TLinePenalty* payment = box->RowLine(r);
            const QString code = payment->Vid()->GetText().trimmed();
            if (code.isEmpty())
                continue;
            const QString way = payment->Way()->GetText().trimmed();
            if (code == u"32"_s && payment->StavPriznak()->Code()->GetText().trimmed() == u"м"_s)
                halfShare = true;
            // Payments are added up in the row with sub-code 1. The payment that creates the row
            // also supplies its Pr_Plat and KodDoh; later payments of the code do not change them.
            int n = rows->FindCodeRow(code, u"1"_s);
            TGraphBItem* line = nullptr;
            if (n < 1) {
                auto* row = static_cast<TGrBRow*>(rows->CreateRow());
                rows->PutRow(rows->RowCount() + 1, row);
                line = row->Line();
                line->Shifr()->SetText(code);
                line->Shifr()->SetState(boxBRowUnused);
                if (!payment->Pr_Plat()->GetText().trimmed().isEmpty())
                    line->Pr_Plat()->SetText(payment->Pr_Plat()->GetText());
                line->SubShifr()->SetText(u"1"_s);
                line->KodDoh()->SetText(payment->KodDoh()->GetText());
                if (way == u"КТ"_s)
                    byKt << code;
                if (way == u"БН"_s)
                    byBn << code;
            } else {
                line = rows->RowItem(n);
                if (way != u"КТ"_s)
                    byKt.removeAll(code);
                if (way != u"БН"_s)
                    byBn.removeAll(code);
            }
            const bool deferred = IsDeferredWay(way);
            if (line->Shifr()->GetState() != boxBRowPayable)
                line->Shifr()->SetState(deferred ? boxBRowDeferred : boxBRowPayable);
            line->ChildChanged(line->Shifr());

            TValute* currency = line->Valuta();
            // Codes 10, 12 and 16 replace only a blank currency, and 11, 13 and 17 a blank one or
            // one without a rate. For the remaining codes a payment type starting with W
            // overwrites the row's currency even when one is set.
            if (isBoxBCode(line, {10, 12, 16})) {
                if (hasBlankCurrency(currency))
                    currency->Code()->SetText(nationalCode);
            } else if (isBoxBCode(line, {11, 13, 17})) {
                if (hasBlankCurrency(currency) || GetKursValue(currency) == 0)
                    currency->Code()->SetText(!tzGR22a->Code()->GetText().trimmed().isEmpty() && GetKursValue(tzGR22a) > 0
                                                  ? tzGR22a->Code()->GetText()
                                                  : u"840"_s);
            } else if (typePlat.startsWith(u'W')) {
                currency->Code()->SetText(nationalCode);
            } else if (hasBlankCurrency(currency)) {
                CopyCurrencyCode(currency, tzGR12VAL);
            }

            // A deferred payment adds nothing, so a row with payments of both sorts shows the
            // payable ones alone.
            if (!deferred) {
                const double sum = payment->Summa()->GetAsFloat();
                line->Amount()->SetAsFloat(line->Amount()->GetAsFloat() +
                                           (payment->Valute()->Code()->GetText() == nationalCode
                                                ? sum
                                                : ConvertCurrencyAmount(payment->Valute(), national, sum)));
            }
        }
        // The limit is applied after each item, while the amount is still in the national
        // currency: 30000 and then 10000 give 35000, and a further 2000 is cut back to 35000
        // again.
        if (const int fee = rows->FindCodeRow(u"10"_s, u"1"_s); fee > 0) {
            TSpravPart* amount = rows->RowItem(fee)->Amount();
            if (amount->GetAsFloat() > 35000)
                amount->SetAsFloat(35000);
        }
    }

    // The amounts stay in the national currency until the final pass converts each row into its own.
    if (typePlat.startsWith(u'R') || typePlat.startsWith(u'V')) {
        const bool r = typePlat.startsWith(u'R');
        const int a = rows->FindPaymentRow(r ? 0 : 1);
        const int b = rows->FindPaymentRow(r ? 1 : 0);
        if (a < 1 && b >= 1) {
            TGraphBItem* line = rows->RowItem(b);
            const int code = line->Shifr()->GetText().trimmed().toInt();
            // Only row b exists, so it is recoded instead of merged: 10 becomes 11 with the
            // currency of tzGR22a, and 13 becomes 12 in the national currency. The amount itself
            // is converted later.
            if (isBoxBCode(line, {10, 12, 16})) {
                CopyCurrencyCode(line->Valuta(), tzGR22a);
                line->Shifr()->SetText(QString::number(code + 1));
            } else if (isBoxBCode(line, {11, 13, 17})) {
                line->Valuta()->Code()->SetText(nationalCode);
                line->Shifr()->SetText(QString::number(code - 1));
            }
        } else if (a >= 1 && b >= 1) {
            TGraphBItem* first = rows->RowItem(a);
            TGraphBItem* second = rows->RowItem(b);
            // Both amounts are still in the national currency, so they can be added directly; the
            // emptied row is marked unused and goes in the final pass.
            first->Amount()->SetAsFloat(first->Amount()->GetAsFloat() + second->Amount()->GetAsFloat());
            second->Shifr()->SetState(boxBRowUnused);
        }
    }

    for (int n = 1; n <= rows->RowCount(); ++n) {
        TGraphBItem* second = rows->RowItem(n);
        if (second->SubShifr()->GetText().trimmed() != u"2"_s || rows->RowKind(n) != 7)
            continue;
        const int m = rows->FindCodeRow(second->Shifr()->GetText(), u"1"_s);
        if (m < 1)
            continue;
        TGraphBItem* first = rows->RowItem(m);
        first->Amount()->SetAsFloat(RoundBoxBAmount(first->Amount()->GetAsFloat() - second->Amount()->GetAsFloat()));
    }

    if (const int main32 = rows->FindCodeRow(u"32"_s, u"1"_s); main32 > 0) {
        int share = rows->FindCodeRow(u"32"_s, u"2"_s);
        if (share < 1) {
            rows->PutRow(rows->RowCount() + 1, rows->CreateRow());
            share = rows->RowCount();
        }
        TGraphBItem* first = rows->RowItem(main32);
        TGraphBItem* second = rows->RowItem(share);
        second->Shifr()->SetText(first->Shifr()->GetText());
        second->Pr_Plat()->SetText(first->Pr_Plat()->GetText());
        second->KodDoh()->SetText(first->KodDoh()->GetText());
        // The full amount is read before the first row is overwritten, so both shares come from
        // the same sum: 1000 splits into 750 and 250, or into 500 and 500 once any payment 32
        // carried the mark м.
        const double amount = first->Amount()->GetAsFloat();
        first->Amount()->SetAsFloat(amount * (halfShare ? 0.5 : 0.75));
        second->Amount()->SetAsFloat(amount * (halfShare ? 0.5 : 0.25));
        first->Valuta()->Code()->SetText(nationalCode);
        second->Valuta()->Code()->SetText(u"840"_s);
        second->SubShifr()->SetText(u"2"_s);
        // Without this state the final pass would remove the second share as an unused row.
        second->Shifr()->SetState(boxBRowPayable);
    }

    const QString letters = Settings() && Settings()->SetGrB ? Settings()->SetGrB->GetCodeLetters() : QString();
    // The counter moves on only for a row that is kept: removing row n brings the next one to the
    // same number, and a step in the loop header would skip it.
    for (int n = 1; n <= rows->RowCount();) {
        TGraphBItem* line = rows->RowItem(n);
        const uint8_t state = line->Shifr()->GetState();
        if (state == boxBRowUnused) {
            rows->PutRow(n, nullptr);
            continue;
        }
        ++n;
        TValute* currency = line->Valuta();
        if (state == boxBRowDeferred) {
            for (TSpravPart* part : {currency->Code(), currency->ReducedName(), currency->Kurs(), currency->Coeff()})
                part->SetTextDirect(QString());
            currency->NameValue()->SetTextDirect(letters);
            continue;
        }
        const QString code = line->Shifr()->GetText().trimmed();
        double amount = line->Amount()->GetAsFloat();
        const bool foreign = !isNational(currency);
        if (foreign)
            amount = ConvertCurrencyAmount(national, currency, amount);
        if (importAt31 && IndexOfCode(byBn, code) >= 0 && foreign && special)
            amount = boxBWholeUnits(amount);
        // A foreign amount of a code paid only by КТ goes up to whole units. An amount already
        // made whole above keeps its value through either rounding.
        if (IndexOfCode(byKt, code) >= 0)
            amount = foreign ? boxBWholeUnits(amount) : Round2ByDigits(amount);
        else
            amount = RoundTo2(amount);
        line->Amount()->SetAsFloat(amount);
    }

    // Sorting waits until here because the steps above work with row numbers, which it would
    // change.
    rows->SortRows();
    tzGRB->SetHighlight(0);
    SetModified(true);
}
