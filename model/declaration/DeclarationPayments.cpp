// The cargo declaration's box 47 calculation: the checks before it, the customs fee lines of the
// document, the goods item's tariff payments with the ways the user keeps, the declaration's own rules for
// particular goods and regimes, and the payment totals of the goods and of the document.
#include "model/declaration/DclTypeDocument.h"

#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/text/ResourceText.h"
#include "core/ui/AskOnce.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/RegTamNo.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/TemporaryMonths.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"

#include <QGuiApplication>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

double round2(double x) {
    return RoundDecimals(2, false, x);
}

// Codes are compared as numbers, so "010" equals "10"; a blank or non-numeric code gives 0.
int codeOf(const TLinePenalty* line) {
    return line->Vid()->GetText().trimmed().toInt();
}

// The hourglass for the time of a step, put back on every way out.
class TWaitCursor {
  public:
    TWaitCursor() {
        // Without a GUI application there is no cursor to set. Qt keeps override cursors on a
        // stack, so each set needs exactly one restore.
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursor() {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and upset that stack.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The way remembered for a code: the first pair whose code equals it as a number.
const QString* rememberedWay(const std::vector<std::pair<QString, QString>>& ways, const QString& code) {
    // The result points into the caller's vector and is valid only while that vector lives
    // unchanged. Null means that the code was not there before.
    const int wanted = code.trimmed().toInt();
    for (const auto& [vid, way] : ways)
        if (vid.trimmed().toInt() == wanted)
            return &way;
    return nullptr;
}

// A line whose code was not remembered keeps its way, while a way remembered as blank blanks the
// line.
void takeRememberedWay(TLinePenalty* line, const std::vector<std::pair<QString, QString>>& ways) {
    if (const QString* way = rememberedWay(ways, line->Vid()->GetText()))
        line->Way()->SetText(*way);
}

// Clears the additional line together with the main one; a null line is accepted, since a goods
// item need not have every payment kind.
void clearWays(TPenalty* line) {
    if (!line)
        return;
    line->Way()->SetText(QString());
    line->Add()->Way()->SetText(QString());
}

// A new last row of box 47, its line filled by the caller.
TLinePenalty* appendRow(TGr47Table* box) {
    auto* row = static_cast<TGr47Row*>(box->CreateRow());
    // Rows count from 1, so RowCount() + 1 is the place after the last row. The callers sort the
    // table later.
    box->InsertRow(box->RowCount() + 1, row);
    return row->Line();
}

// A row of a percentage of a base: the code, base with its currency, rate, sum, way and currency.
void fillPercentRow(TLinePenalty* line, const QString& vid, double base, const QString& baseCurrency,
                    double rate, const QString& way, const QString& currency) {
    line->Vid()->SetText(vid);
    line->Base()->SetAsFloat(base);
    line->Base()->BaseValute()->Code()->SetText(baseCurrency);
    line->Stavka()->SetAsFloat(rate);
    line->StavPriznak()->Code()->SetText(u"%"_s);
    // The rate is in percent: 5 on a base of 1234.56 gives 61.728, stored as 61.73.
    line->Summa()->SetAsFloat(round2(rate * base / 100));
    line->Way()->SetText(way);
    line->Valute()->Code()->SetText(currency);
}

// The option that asks for the months of a temporary import or export.
bool asksTemporaryImportMonths() {
    // With the settings or their box 47 group not loaded, the answer is no.
    return Settings() && Settings()->SetGr47 && Settings()->SetGr47->Time31->Value;
}

}  // namespace

// The declarant of box 14 accredited as a special one: category 38 with "0001" or 39 with "0002".
bool IsSpecialPaymentDeclarant(const TFirmLabel* declarant) {
    if (!declarant || !declarant->Kateg || !declarant->RTN)
        return false;
    // Both values are compared as text after trimming, so an accreditation written "1" does not
    // match "0001".
    const QString category = declarant->Kateg->GetText().trimmed();
    const QString accreditation = declarant->RTN->AkkredSv()->GetText().trimmed();
    return (category == u"38"_s && accreditation == u"0001"_s) || (category == u"39"_s && accreditation == u"0002"_s);
}

// --- preparation ------------------------------------------------------------------------------------------

bool TDclTypeDocument::preparePaymentCalc(QObject* form) {
    const TWaitCursor wait;
    // A calculation already under way refuses a second one. CalcItemPayments sets the flag only
    // after this method has returned, otherwise it would refuse itself.
    if (CalcRunning)
        return false;
    auto* item = dynamic_cast<TAdditionList*>(CurrentItem());
    if (!item)
        return false;
    // A goods code needs at least 9 characters to be calculated. After the message the focus goes
    // to the code's control, found on the form by "dbe" and the stored field name.
    if (item->Good()->Code()->GetText().trimmed().size() <= 8) {
        MessageDlgLines(nullptr, u"Товар №%1: "_s.arg(item->Number()) + ResourceText(10042), 10043, 10044,
                        mtError, ButtonMask(bkOk));
        if (form)
            if (auto* control = form->findChild<QObject*>(u"dbe"_s + item->Good()->Code()->StoredFieldName()))
                QMetaObject::invokeMethod(control, "setFocus");
        return false;
    }
    // The fee and the duties rest on the customs value, so a zero total stops here, except for a
    // special temporary item of kind 35.
    if (!(kind_ == 35 && item->IsSpecialTemporary()) && CustomsValueTotal() == 0) {
        if (AskOnce(u"EMPTY_12_BY_47"_s,
                    u"У Вас не заполнена суммарная таможенная стоимость;\r\nрасчет гр. 47 невозмжен\r\n\r\n"
                    u"Рассчитать графу 12?"_s,
                    mdtConfirmation, rtl::mbYes | rtl::mbNo, {}, u"Расчет гр.47"_s) != rtl::mrYes)
            return false;
        {
            // CalcItemPayments has already put the document into dsBinding. The change of the
            // customs price is reported under dsIdle so that it is handled like a user's edit, and
            // the block ends the scope before the total is read again.
            const TDocStateScope idle(*this, dsIdle, state_);
            ChildChanged(item->CustomsPrice()->Current()->SummaVal());
        }
        if (CustomsValueTotal() == 0) {
            MessageDlgText(QString(),
                           u"Рассчитать таможенную стоимосчть не удалось.\r\nУ Вас не указана таможенная "
                           u"стоимость товара(ов)\r\n\r\nЗайдите в графу 45 и укажите таможенную стоимость."_s,
                           mtError, ButtonMask(bkOk));
            return false;
        }
    }
    TGoodsInsertion& insertion = MyGlobal().Insertion;
    // Only kinds 0 and 182 go on to the question about the ways; the others are ready now and
    // leave WaysMarker as it is.
    if (kind_ != 0 && kind_ != 182)
        return true;
    TGr47Table* box = item->Box47();
    bool anyWay = false;
    // One filled way in the item's box 47 is enough to raise the question. With none there is
    // nothing to keep, and the answer is no.
    for (int n = 1; n <= box->RowCount(); ++n)
        anyWay = anyWay || !box->RowLine(n)->Way()->GetText().trimmed().isEmpty();
    int answer = rtl::mrNo;
    if (!anyWay)
        answer = rtl::mrNo;
    else if (WaysAnswer == 1 || WaysAnswer == 2)
        answer = WaysAnswer == 1 ? rtl::mrYes : rtl::mrNo;
    else {
        // During a batch with more items to come the question gets another set of buttons than for
        // a single or last item.
        const bool batch = BatchRecalc && CurrentItemIndex() < ItemCount();
        QStringList lines{ResourceText(10072).replace(u"%s"_s, QString::number(item->Number())),
                          ResourceText(10073), ResourceText(10074)};
        answer = ShowMessageForm(ResourceText(10071), mtConfirmation, lines, batch ? 17344u : 16576u);
    }
    if (answer == rtl::mrYes || answer == mrmYesToAll) {
        // CalcItemPayments reads this marker later to decide whether the remembered ways go back
        // onto the new lines.
        insertion.WaysMarker = TGoodsInsertion::KeepWays;
        if (answer == mrmYesToAll)
            WaysAnswer = 1;
        return true;
    }
    // Any answer other than the four known ones cancels the calculation before a line has been
    // changed.
    if (answer != rtl::mrNo && answer != mrmNoToAll)
        return false;
    insertion.WaysMarker = 0;
    // The document's lines are shared by all goods items. In a batch they are cleared with item 1
    // only, since a later item would wipe the ways just set there.
    if (!BatchRecalc || CurrentItemIndex() == 1)
        for (TPenalty* line : paymentLines_)
            clearWays(line);
    for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
        clearWays(item->ItemPayment(k));
    if (answer == mrmNoToAll)
        WaysAnswer = 2;
    return true;
}

// --- document payment lines ---------------------------------------------------------------------------

void TDclTypeDocument::defaultWay(TLinePenalty* line) {
    // A way already present is never overwritten, which lets CalcDocumentPaymentLines run again
    // after the remembered ways are put back.
    if (!line->Way()->GetText().trimmed().isEmpty())
        return;
    const auto* item = dynamic_cast<const TAdditionList*>(CurrentItem());
    const QString letter = item ? item->Prefer()->Procs->GetText().trimmed() : QString();
    // The letter from the current item's Procs preference picks the way: one found in the list
    // gives "УР" or "УН" depending on HasRulesCode13(), while a blank or other letter gives the
    // default payment method.
    if (!letter.isEmpty() && u"АВЕЗН"_s.contains(letter))
        line->Way()->SetText(HasRulesCode13() ? u"УР"_s : u"УН"_s);
    else
        line->Way()->SetText(DefaultPaymentMethod());
    // Type 14 overrides whichever way was chosen above, but still only for a line that came in
    // blank.
    if (TypeValue()->GetAsInteger() == 14)
        line->Way()->SetText(u"УР"_s);
}

void TDclTypeDocument::CalcDocumentPaymentLines(TValute* /*usd*/, TValute* /*eur*/, TValute* national) {
    auto* item = dynamic_cast<TAdditionList*>(CurrentItem());
    // Kind 7 keeps its fee on the goods item's first payment line and takes that item's customs
    // value as base. Other kinds use the document's first line and the customs value of the whole
    // declaration.
    TPenalty* line = kind_ == 7 ? (item ? item->ItemPayment(GoodsPaymentKindFirst) : nullptr) : paymentLines_[0];
    if (!line)
        return;
    const double base =
        kind_ == 7 ? (item ? item->CustomsPrice()->Current()->SummaVal()->GetAsFloat() : 0) : CustomsValueTotalIn(national);
    const bool doubled = tzGR47Double->GetAsBoolean();
    line->Base()->SetAsFloat(round2(base));
    // The doubled fee has its own code 12, except under TariffEdition2005, where the code stays 10
    // either way.
    line->Vid()->SetText(TariffEdition2005 ? u"10"_s : doubled ? u"12"_s : u"10"_s);
    line->StavPriznak()->Code()->SetText(u"%"_s);
    if (kind_ != 105) {
        defaultWay(line);
        line->Base()->BaseValute()->Code()->SetText(NationalCurrencyCode());
        line->Valute()->Code()->SetText(national ? national->Code()->GetText() : NationalCurrencyCode());
    }
    if (kind_ == 7) {
        const QString vid = line->Vid()->GetText().trimmed();
        // The rate follows the code just written: 10 gives 0.18 percent and 12 gives 0.36, so a
        // base of 100000 yields 180 or 360.
        line->Stavka()->SetAsFloat(vid == u"10"_s ? 0.18 : vid == u"12"_s ? 0.36 : 0);
        line->Summa()->SetAsFloat(line->Base()->GetAsFloat() * line->Stavka()->GetAsFloat() * 0.01);
        line->ClearUnratedLines();
        return;
    }
    const int rules = TypeValue()->GetAsInteger();
    // Types 34 and 35 take 0.05 percent, the others 0.18, and doubling applies to both. A base of
    // 250000 gives 125 or 450, doubled 250 or 900.
    const double rate = (rules == 34 || rules == 35 ? 0.05 : 0.18) * (doubled ? 2 : 1);
    line->Stavka()->SetAsFloat(rate);
    line->Summa()->SetAsFloat(round2(line->Base()->GetAsFloat() * rate / 100));
    paymentLines_[1]->ClearValues();
    for (TPenalty* l : paymentLines_)
        l->ClearUnratedLines();
    if (kind_ == 14) {
        // Kind 14 records the difference from the former sum: 450 now against 300 before gives
        // 150. It returns before the rows of box 47 are rebuilt.
        for (TPenalty* l : paymentLines_)
            l->Modify()->SetAsFloat(l->Summa()->GetAsFloat() - l->OldSumma()->GetAsFloat());
        return;
    }
    // The document's lines appear in box 47 of the first goods item, whichever item is current.
    // The old rows go first so that a repeated run does not double them.
    if (auto* first = dynamic_cast<TAdditionList*>(Item(1))) {
        first->Box47()->DeleteGroupRows(3);
        first->Box47()->FillFromPayments(0, false);
    }
}

void TDclTypeDocument::SetPaymentLinesHighlight(QObject* form, uint8_t kind) {
    // Kind 7 has its fee on the goods item, so the document's lines are not touched.
    if (kind_ == 7)
        return;
    // Without a form given, the bound one is used only while item 1 is current, because the
    // document's lines are shown with that item.
    QObject* lineForm = form ? form : (CurrentItemIndex() == 1 ? GetBoundForm() : nullptr);
    // Controls are bound again only for lines whose highlight really changes.
    for (TPenalty* line : paymentLines_)
        if (line && line->Highlight() != kind) {
            line->SetHighlight(kind);
            if (lineForm)
                line->BindControls(lineForm);
        }
}

// --- the calculation ------------------------------------------------------------------------------------

bool TDclTypeDocument::CalcItemPayments(QObject* form, TValute* usd, TValute* eur, TValute* national) {
    auto* item = dynamic_cast<TAdditionList*>(CurrentItem());
    if (!item)
        return false;
    // The ways are collected from the rows before anything is cleared or deleted, as the rows are
    // rebuilt below and the user may choose to keep them. Rows without a code are left out.
    std::vector<std::pair<QString, QString>> ways;
    TGr47Table* box = item->Box47();
    for (int n = 1; n <= box->RowCount(); ++n)
        if (TLinePenalty* line = box->RowLine(n); !line->Vid()->GetText().trimmed().isEmpty())
            ways.emplace_back(line->Vid()->GetText(), line->Way()->GetText());

    const uint8_t highlightB = tzGRB ? tzGRB->GetHighlight() : 0;
    struct Restore {
        TDclTypeDocument* doc;
        uint8_t state;
        bool running;
        uint8_t highlightB;
        // Runs on every return, including a refused preparation. Box B is bound again only if its
        // highlight changed meanwhile, then the state and the running flag get their former
        // values.
        ~Restore() {
            if (doc->tzGRB && doc->tzGRB->GetHighlight() != highlightB && doc->GetBoundForm())
                doc->tzGRB->BindControls(doc->GetBoundForm());
            doc->SetState(state);
            doc->CalcRunning = running;
        }
    } restore{this, state_, CalcRunning, highlightB};
    // Set after the guard has stored the former state. Handlers that act only in dsIdle, such as
    // GR47DoubleChanged, stay quiet while the lines are written.
    state_ = dsBinding;
    const int rules = TypeValue()->GetAsInteger();

    if (!preparePaymentCalc(form))
        return false;
    CalcRunning = true;
    // Each successful calculation leaves box B to be counted anew, because its figures came from
    // the former payments.
    const auto markBoxB = [this] {
        if (!tzGRB)
            return;
        KeyBCounted->SetAsBoolean(false);
        tzGRB->SetHighlight(1);
    };
    // Kind 7 has no tariff payments calculated here; it only marks box B.
    if (kind_ == 7) {
        CalcRunning = false;
        markBoxB();
        return true;
    }
    box->DeleteGroupRows(3);
    const bool specialDeclarant = IsSpecialPaymentDeclarant(tzGR14);
    // The fee belongs to the whole declaration, so a batch calculates it once, with item 1; a
    // single recalculation does it for whichever item is current.
    const bool documentLines = kind_ != 35 && (!BatchRecalc || CurrentItemIndex() == 1);
    if (documentLines)
        CalcDocumentPaymentLines(usd, eur, national);
    const bool keepWays = MyGlobal().Insertion.WaysMarker == TGoodsInsertion::KeepWays;
    // Two passes are needed. The first writes the codes by which the remembered ways are found;
    // the second carries those ways into the rows of box 47. A way remembered as blank gets the
    // default in the second pass.
    if (keepWays && documentLines) {
        for (TPenalty* line : paymentLines_)
            takeRememberedWay(line, ways);
        CalcDocumentPaymentLines(usd, eur, national);
    }
    // Where no months are asked for, 35 is used. At 3 percent a month that is above the cap of
    // 100, so a share calculated from it equals the whole sum.
    if (specialDeclarant || (rules != 4 && rules != 5) || !asksTemporaryImportMonths())
        TempImportMonths = 35;
    else
        AskTemporaryMonths(TempImportMonths, AppFont,
                           u"На какое количество полных и неполных месяцев производится временный ввоз(вывоз):"_s,
                           true, 0);
    // Under types 30 and 36 the goods item pays nothing by tariff, so lines left from an earlier
    // calculation are emptied.
    if (rules == 30 || rules == 36) {
        for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k)
            if (TPenalty* line = item->ItemPayment(k))
                line->ClearValues();
    } else {
        item->CalculatePayments(usd, eur, national);
        for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k) {
            TPenalty* line = item->ItemPayment(k);
            if (!line)
                continue;
            // The remembered way must be back before the test below, which decides by the way
            // whether the payment is deferred.
            if (keepWays)
                takeRememberedWay(line, ways);
            // Only kind 0 looks at the regime's feature. With "Б" or "БП" a line paid in a
            // deferred way is emptied and brings no sum into box 47.
            const QString feature = kind_ == 0 ? RegimePaymentFeature() : QString();
            if ((feature == u"Б"_s || feature == u"БП"_s) && IsDeferredWay(line->Way()->GetText().trimmed()))
                line->ClearValues();
        }
    }
    if (kind_ != 14) {
        // The item's rows are dropped and filled again from its payment lines, so the
        // code-specific changes below have to come after the filling.
        box->DeleteGroupRows(8188);
        if (kind_ == 35)
            box->DeletePaymentCode(98);
        box->DeletePaymentCode(32);
        box->FillFromPayments(1, false);
        if (rules == 39)
            box->DeletePaymentCode(57);
        // The test is on the text "0", so a blank excise sum also passes.
        if (TPenalty* excise = item->ItemPayment(10); excise && excise->Summa()->GetText().trimmed() != u"0"_s) {
            const auto& records = MyGlobal().Insertion.Excises;
            bool first = true;
            for (const QStringList& record : records) {
                // Field 0 of a record is the number of its goods item, so records of other items
                // are passed over.
                if (record.value(0).trimmed().toInt() != item->Number())
                    continue;
                // The general excise row is removed once, at the first matching record, and each
                // record then gets its own row. An item without records keeps the general row.
                if (first)
                    box->DeletePaymentCode(54);
                first = false;
                TLinePenalty* line = appendRow(box);
                line->Assign(excise);
                line->Base()->SetText(record.value(2));
                const int divisor = record.value(5).trimmed().toInt();
                // Field 5 divides the product: a base of 200 at rate 30 gives 60 with divisor 100.
                // A missing, unreadable or non-positive divisor counts as 1, which also avoids
                // dividing by zero.
                line->Summa()->SetAsFloat(round2(line->Base()->GetAsFloat() * line->Stavka()->GetAsFloat() /
                                                 (divisor > 0 ? divisor : 1)));
            }
        }
        box->SortByKind();
        item->Counted()->SetAsBoolean(true);
        // The special rules look for rows by code and so need the filled table. They append at the
        // end, which is why the totals and a second sort follow them.
        applySpecialPaymentRules(eur, national);
        RecalcPayments(true);
        box->SortByKind();
        SetPaymentsHighlight(nullptr, 1);
        SetPaymentsHighlight(form, 0);
    }
    CalcRunning = false;
    markBoxB();
    return true;
}

// Adjusts the finished box 47 of the current item, block by block. The order matters: the car duty
// of code 34 must exist before the temporary import takes its share of it, and code 20 is dropped
// for code 23 only after its own share has been taken. The caller has already checked that the
// current item is a goods item.
void TDclTypeDocument::applySpecialPaymentRules(TValute* eur, TValute* national) {
    auto* item = dynamic_cast<TAdditionList*>(CurrentItem());
    TGr47Table* box = item->Box47();
    const QString code = item->Good()->Code()->GetText().trimmed();
    const double value = item->CustomsPrice()->Current()->SummaVal()->GetAsFloat();
    const QString nationalCode = national ? national->Code()->GetText() : NationalCurrencyCode();
    const int rules = TypeValue()->GetAsInteger();
    // Gives the row number of a code, with 0 or less meaning that there is none. It is asked again
    // after each deletion, since a removed row shifts the numbers of those behind it.
    const auto row = [box](int code) { return box->FindCodeRow(code, 1); };
    bool changed = false;

    // Cars, buses and lorries dearer than 5000 euro pay the extra duty on their import duty.
    if (IsImport() && (code.startsWith(u"8702"_s) || code.startsWith(u"8703"_s) || code.startsWith(u"8704"_s)) &&
        item->Procs37()->SubSection(3)->GetAsInteger() != 6 && row(20) > 0) {
        // The customs value is divided by the euro rate, so a missing or zero rate only brings a
        // warning and no extra duty. A value of 600000 at a rate of 100 is 6000 euro and passes
        // the limit; exactly 5000 does not.
        const double euro = eur ? eur->Kurs()->GetAsFloat() : 0;
        if (euro <= 0) {
            rtl::ask(rtl::DlgKind::Warning, QString(),
                     u"Не указан курс евро: дополнительный платеж за транспортное средство не рассчитан."_s,
                     rtl::mbOK, rtl::mrOk);
        } else if (value / euro > 5000) {
            // The former row goes before row 20 is looked up, so the number is current and a
            // repeated calculation does not add a second row.
            box->DeletePaymentCode(34);
            TLinePenalty* duty = box->RowLine(row(20));
            const QString currency = duty->Valute()->Code()->GetText();
            // The base is the sum of the import duty, not the customs value: a duty of 90000 gives
            // 4500 at 5 percent.
            const double base = duty->Summa()->GetAsFloat();
            fillPercentRow(appendRow(box), u"34"_s, base, currency, 5,
                           item->Prefer()->Tax->GetText().trimmed() == u"О"_s ? u"БН"_s : u"УН"_s, currency);
            changed = true;
        }
    }
    // Salt, limestone and cement leave with their export fee.
    if (IsExport() && (code.startsWith(u"2505"_s) || code.startsWith(u"2517"_s) || code.startsWith(u"2523"_s)) &&
        value > 0) {
        box->DeletePaymentCode(25);
        box->DeletePaymentCode(35);
        // Code 2523 pays 1 percent and the other two pay 4, so a value of 200000 gives 2000 or
        // 8000.
        fillPercentRow(appendRow(box), u"35"_s, round2(value), nationalCode, code.startsWith(u"2523"_s) ? 1 : 4,
                       u"БН"_s, nationalCode);
        changed = true;
    }
    // A temporary import pays per month a share of the duties and taxes it is relieved of.
    if ((rules == 4 || rules == 5) && asksTemporaryImportMonths()) {
        const int procedure = item->Procs37()->SubSection(3)->GetAsInteger();
        // Each entry names the payment relieved, the code of its periodic share and the preference
        // letter that decides the way of the share.
        const struct {
            int source, target;
            TSpravPart* letter;
        } periodic[] = {{20, 26, item->Prefer()->Tax},
                        {27, 28, item->Prefer()->SpecPosh},
                        {30, 33, item->Prefer()->Akciz},
                        {34, 37, item->Prefer()->Tax}};
        for (const auto& p : periodic) {
            // Under procedure 30 codes 20 and 30 have no share, while 27 and 34 still do.
            if (row(p.source) <= 0 || ((p.source == 20 || p.source == 30) && procedure == 30))
                continue;
            const QString way = p.letter->GetText().trimmed() == u"О"_s ? u"БН"_s : u"УН"_s;
            // Removed even if no new row follows, so a share from an earlier calculation does not
            // stay when the sum or the months are now zero.
            box->DeletePaymentCode(p.target);
            changed = true;
            TLinePenalty* source = box->RowLine(row(p.source));
            const double sum = source->Summa()->GetAsFloat();
            if (sum == 0 || TempImportMonths == 0)
                continue;
            // The relieved payment itself becomes "УР", and the new row carries the way chosen by
            // the letter.
            source->Way()->SetText(u"УР"_s);
            const QString currency = source->Valute()->Code()->GetText();
            // Three percent for each month, at most the whole: 7 months make 21 percent, so 50000
            // gives 10500, and from 34 months on it is 100 percent.
            fillPercentRow(appendRow(box), QString::number(p.target), sum, currency,
                           std::min(3 * TempImportMonths, 100), way, currency);
        }
    }
    // On import code 23 takes the place of code 20, and the type 13 block below then finds no duty
    // row to change.
    if (IsImport() && row(20) > 0 && row(23) > 0) {
        box->DeletePaymentCode(20);
        changed = true;
    }
    if (rules == 13 && row(20) > 0) {
        TLinePenalty* duty = box->RowLine(row(20));
        const double coeff = tzGR22a->Coeff()->GetAsFloat();
        const double kurs = tzGR22a->Kurs()->GetAsFloat();
        // Type 13 counts the duty from the price of box 42 in national currency. A price of 1000
        // at a rate of 8500 per 100 units gives a base of 85000, and a 10 percent duty is then
        // 8500. A zero coefficient means that the rate is used as it stands.
        duty->Base()->SetAsFloat(round2(item->Price42()->GetAsFloat() * (coeff != 0 ? kurs / coeff : kurs)));
        duty->Summa()->SetAsFloat(round2(duty->Stavka()->GetAsFloat() * duty->Base()->GetAsFloat() / 100));
        changed = true;
    }
    // The controls are bound once, after all the blocks, and only if one of them changed the
    // table.
    if (changed && GetBoundForm() && item == CurrentItem())
        box->BindControls(GetBoundForm());
}

// --- totals ---------------------------------------------------------------------------------------------

void TDclTypeDocument::RecalcPayments(bool allItems) {
    for (int i = 1; i <= ItemCount(); ++i)
        if (allItems || i == CurrentItemIndex() || i == 1)
            if (auto* item = dynamic_cast<TAdditionList*>(Item(i)))
                item->RecalcTotals();
    double total47 = 0, totalB = 0;
    bool marked47 = false, markedB = false;
    // The sums run over all items, including those not recalculated above, whose stored totals are
    // used.
    for (int i = 1; i <= ItemCount(); ++i)
        if (auto* item = dynamic_cast<TAdditionList*>(Item(i))) {
            total47 += item->Total47()->GetAsFloat();
            totalB += item->TotalB()->GetAsFloat();
            // One highlighted item total is enough to highlight the document's total.
            marked47 = marked47 || item->Total47()->Highlight() != 0;
            markedB = markedB || item->TotalB()->Highlight() != 0;
        }
    tzGR47_Totl->SetAsFloat(round2(total47));
    tzGR47_Totl->SetHighlight(marked47 ? 1 : 0);
    if (tzGRB) {
        tzGRB->Total()->SetAsFloat(round2(totalB));
        tzGRB->Total()->SetHighlight(markedB ? 1 : 0);
    }
    if (QObject* form = GetBoundForm()) {
        tzGR47_Totl->BindControls(form);
        if (tzGRB)
            tzGRB->Total()->BindControls(form);
    }
}

// --- doubled fee ----------------------------------------------------------------------------------------

void TDclTypeDocument::GR47DoubleChanged() {
    // Changes made while loading or calculating are ignored; only one made in the idle state
    // recodes the rows.
    if (state_ != dsIdle)
        return;
    auto* first = dynamic_cast<TAdditionList*>(Item(1));
    if (!first)
        return;
    const bool doubled = tzGR47Double->GetAsBoolean();
    bool changed = false;
    TGr47Table* box = first->Box47();
    for (int n = 1; n <= box->RowCount(); ++n) {
        const int kind = box->RowKind(n);
        if (kind != 0 && kind != 1)
            continue;
        // Kind 0 switches between codes 10 and 12, kind 1 between 11 and 13; rows of other kinds
        // are left alone.
        const int code = (kind == 0 ? 10 : 11) + (doubled ? 2 : 0);
        if (codeOf(box->RowLine(n)) != code) {
            box->RowLine(n)->Vid()->SetText(QString::number(code));
            changed = true;
        }
    }
    // With all codes already right there is nothing to recalculate.
    if (!changed)
        return;
    // Outside a batch the document's lines are calculated whichever item is current, and answer 1
    // keeps the ways without asking the user.
    BatchRecalc = false;
    WaysAnswer = 1;
    if (GetBoundForm())
        CalcItemPayments(GetBoundForm(), EditorCurrencyBoxes[0], EditorCurrencyBoxes[1], EditorCurrencyBoxes[2]);
}
