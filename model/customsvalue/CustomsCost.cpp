/*
 * Splits the costs of a whole document over its goods lines and works out each line's customs and
 * statistical value. A model is loaded from a declaration, a correction form or a value
 * declaration, calculated in memory, directly or through a view, and then written back.
 * SourceNumber ties a line to the goods item it came from: a number no line holds any more means
 * the item is deleted, and zero means a new item is added. Loading must come first, since writing
 * relies on the source numbers and the current item remembered then.
 */
#include "model/customsvalue/CustomsCost.h"

#include "core/base/CommonRoutines.h"
#include "core/data/MyGlobalValues.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/boxes/Uslov.h"
#include "model/customsvalue/BackRecords.h"
#include "model/declaration/AdditionList.h"
#include "model/customsvalue/DtsMainInternal.h"
#include "model/customsvalue/DtsSections.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/KtsMainInternal.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands for several countries inside the model; in a declaration it is written as code "000" with
// the name below.
const QString kDifferentCountries = u"XXX"_s;
const QString kDifferentName = u"РАЗНЫЕ"_s;

// The document's amount box of a cost kind (the box list keeps 17A, 17V, 20, 17B, 99).
TLineSumma* splitDocumentCostBox(const TDclTypeDocument& doc, int kind) {
    // Indexed by cost kind: kind 1 is 17B, which the box list keeps at index 3, while kind 2, 17V,
    // is at index 1.
    static constexpr std::array<size_t, CostKindCount> kBoxOfKind{0, 3, 1, 2, 4};
    return doc.AmountBoxes.at(kBoxOfKind.at(size_t(kind)));
}

TCostLine splitReadCost(const TLineSumma* box) {
    TCostLine line;
    // A missing box reads as a default line, and a box without a currency leaves the currency and
    // rate at their defaults.
    if (!box)
        return line;
    line.Amount = box->SummaVal()->GetAsFloat();
    if (const TValute* v = box->Valuta()) {
        line.Currency = v->Code()->GetText();
        line.Rate = v->Kurs()->GetAsFloat();
    }
    return line;
}

void splitWriteCost(TLineSumma* box, const TCostLine& line, bool clearWhenZero) {
    if (!box)
        return;
    // With clearWhenZero a zero amount empties the whole box, currency and rate included; without
    // it the zero is written like any other amount.
    if (clearWhenZero && line.Amount == 0) {
        box->Clear();
        return;
    }
    box->SummaVal()->SetAsFloat(line.Amount);
    if (TValute* v = box->Valuta()) {
        v->Code()->SetText(line.Currency);
        v->Kurs()->SetAsFloat(line.Rate);
    }
    // Goods boxes also get the converted sum, 100 at a rate of 90 giving 9000; the document's own
    // boxes are written without this step.
    if (clearWhenZero)
        box->SummaRub()->SetAsFloat(line.Amount * line.Rate);
}

TSplitUnit splitReadUnit(const TEdIzm* unit) {
    return {unit->Code()->GetText().left(3), unit->NameValue() ? unit->NameValue()->GetText() : QString(),
            unit->Amount()->GetAsFloat()};
}

void splitWriteUnit(TEdIzm* unit, const TSplitUnit& from) {
    unit->Code()->SetTextQuietly(from.Code);
    if (unit->NameValue())
        unit->NameValue()->SetTextQuietly(from.Name);
    unit->Amount()->SetAsFloat(from.Quantity);
}

bool splitNoStatValue(int fillRules) {
    return fillRules == 11 || fillRules == 39;
}

}  // namespace

QString CostKindCode(int kind) {
    // The order of this array is the numbering of the cost kinds used as an index throughout the
    // model.
    static const std::array<QString, CostKindCount> kCodes{u"17A"_s, u"17B"_s, u"17V"_s, u"20"_s, u"99"_s};
    return kCodes.at(size_t(kind));
}

// --- TTovar ------------------------------------------------------------------------------------------

void TTovar::WriteToGoodsItem(TAdditionList& item, bool previousValue) const {
    // Puts one calculated line into its goods item. Codes, values, weights and units go first,
    // because the tariff applied near the end works with the unit code already in the item.
    item.Good()->Code()->SetText(Code);
    item.Good()->CodeAdd()->SetText(CodeAdd);
    item.Price42()->SetAsFloat(InvoiceValue);
    // Under these filling rules the item's statistical value is left as it is, not set to zero.
    if (!splitNoStatValue(FillRulesCode))
        item.Stat46()->SetAsFloat(StatValue);
    item.Gross()->SetAsFloat(GrossWeight);
    item.Net()->SetAsFloat(NetWeight);
    item.Country34()->Code()->SetText(Country.Code);
    item.Country34()->NameValue()->SetTextQuietly(Country.Name);
    TGoodsDescription* d = item.Description();
    d->PlacesAmount()->SetAsInteger(Places);
    splitWriteUnit(d->AddEdIzm(), ExtraUnit);
    splitWriteUnit(d->PhizVolume(), PhysUnit);
    // Zero power clears the box; otherwise code 214 marks kilowatts and 251 the other unit, and
    // loading tells the two apart by the same 214.
    if (Power != 0) {
        d->AutoPower()->Code()->SetText(PowerInKw ? u"214"_s : u"251"_s);
        d->AutoPower()->Amount()->SetAsFloat(Power);
    } else {
        d->AutoPower()->Clear();
    }
    for (int k = 0; k < CostKindCount; ++k)
        splitWriteCost(item.CostLine(k), Costs.at(size_t(k)), true);
    // The previous-value mode touches the earlier customs price and leaves the current one alone.
    // The normal mode stores the value twice, as it stands in RealTamCost and rounded to two
    // places in the current price.
    if (previousValue) {
        item.CustomsPrice()->Last()->SummaVal()->SetAsFloat(RoundTo2(CustomsValue));
    } else {
        item.CustomsPrice()->RealTamCost()->SetAsFloat(CustomsValue);
        item.CustomsPrice()->Current()->SummaVal()->SetAsFloat(RoundTo2(CustomsValue));
    }
    // The ranges are refreshed first so that the test for missing rates below sees those of the
    // code just written.
    item.RefreshRanges();
    // A tariff without rates would clear the units just written.
    if (!item.Ranges().HasNoRates())
        item.ApplyTariff(d->AddEdIzm()->Code()->GetText(), nullptr);
    item.Counted()->SetAsBoolean(false);
}

// --- TCustomsCost: lines ------------------------------------------------------------------------------

bool TCustomsCost::HasGoodsNumber(int n) const {
    // Compares the number the item had in the document, not Number, which changes when lines are
    // renumbered.
    return std::any_of(lines_.begin(), lines_.end(), [n](const auto& l) { return l->SourceNumber == n; });
}

// Appends a line that takes the filling rules and direction of the model. SourceNumber is not set
// here, unlike in the loaders. The line lives on the heap, so the returned reference stays valid
// when more lines are added, until the line itself is deleted.
TTovar& TCustomsCost::AddGoods() {
    auto line = std::make_unique<TTovar>();
    line->FillRulesCode = FillRulesCode;
    line->IsImport = IsImport;
    line->Number = lines_.empty() ? 1 : lines_.back()->Number + 1;
    // With different countries in the document there is no single one to hand down, so the new
    // line starts without a country.
    if (Country.Code != kDifferentCountries)
        line->Country = Country;
    lines_.push_back(std::move(line));
    return *lines_.back();
}

bool TCustomsCost::DeleteGoods(int i) {
    if (i < 0 || i >= Count())
        return false;
    // The common line sums up the others and is guarded in the first place, where Calculate looks
    // for it.
    if (i == 0 && lines_.front()->IsCommon) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"\"Общий\" товар не может быть удален!"_s, rtl::mbOK, rtl::mrOk);
        return false;
    }
    // Only the model changes here. The remaining lines keep their SourceNumber, and the write-back
    // finds the deleted item by the gap.
    lines_.erase(lines_.begin() + i);
    Renumber();
    return true;
}

void TCustomsCost::Renumber() {
    for (int i = 0; i < Count(); ++i)
        lines_[size_t(i)]->Number = i + 1;
}

// --- loading -------------------------------------------------------------------------------------------

void TCustomsCost::LoadFromDeclaration(TDclTypeDocument& doc) {
    // A second load starts over, so lines added or edited earlier are lost.
    lines_.clear();
    DocDate = doc.RateDate();
    DocNumber = doc.tzGR07->GetText().trimmed().isEmpty() ? doc.ArchNumber()->GetText() : doc.tzGR07->GetText();
    IsImport = doc.IsImport();
    DocKind = doc.Kind();
    auto* kts = dynamic_cast<TKtsMainInternal*>(&doc);
    // A correction form follows the rules of the declaration it corrects.
    FillRulesCode = kts ? kts->tzSLKT_GTD->GetAsInteger() : doc.ModeCode();
    // The mode counts for a correction form alone; another document is read by its current values
    // even if the mode is set.
    const bool previous = kts && PreviousMode;
    // Remembered for two uses: the guard below puts it back when loading ends, and the write-back
    // returns to it at the very end.
    LoadedCurrentItem = doc.CurrentItemIndex();
    struct RestoreCurrent {
        TDclTypeDocument& doc;
        int item;
        ~RestoreCurrent() { doc.SetCurrentItem(item); }
    } restore{doc, LoadedCurrentItem};

    TermsCode = doc.tzGR20->CodeNum()->GetText().left(2);
    TermsLetters = doc.tzGR20->CodeAlf()->GetText().left(3);
    // The contract currency is taken from the first source that has one: box 22, then the customs
    // price of the first goods item, and otherwise the national currency at a rate of 1.
    ContractCurrency = {NationalCurrencyCode(), 1};
    if (!doc.tzGR22a->Code()->GetText().trimmed().isEmpty()) {
        ContractCurrency = {doc.tzGR22a->Code()->GetText(), doc.tzGR22a->Kurs()->GetAsFloat()};
    } else if (auto* first = dynamic_cast<TAdditionList*>(doc.Item(1))) {
        const TCustomPrice* price = first->CustomsPrice();
        const TValute* v = (previous ? price->Last() : price->Current())->Valuta();
        if (v && !v->Code()->GetText().trimmed().isEmpty())
            ContractCurrency = {v->Code()->GetText(), v->Kurs()->GetAsFloat()};
    }
    Country.Name = doc.tzGR16->NameValue()->GetText();
    TotalPlaces = doc.tzGR06->GetAsInteger();
    // The name decides: a box 16 that reads "РАЗНЫЕ" in any letter case gets the marker instead of
    // its own code.
    Country.Code = Country.Name.trimmed().toUpper() == kDifferentName ? kDifferentCountries
                                                                      : doc.tzGR16->Code()->GetText();
    for (int k = 0; k < CostKindCount; ++k) {
        // Reading builds a fresh cost line, so the Allowed flag set on the model is carried across
        // by hand.
        const bool allowed = Costs.at(size_t(k)).Allowed;
        Costs.at(size_t(k)) = splitReadCost(splitDocumentCostBox(doc, k));
        Costs.at(size_t(k)).Allowed = allowed;
    }

    for (int i = 1; i <= doc.ItemCount(); ++i) {
        auto* item = dynamic_cast<TAdditionList*>(doc.Item(i));
        if (!item)
            continue;
        auto line = std::make_unique<TTovar>();
        line->FillRulesCode = FillRulesCode;
        line->IsImport = IsImport;
        // Both start as the item's place in the document; later Number follows the list while
        // SourceNumber keeps this place.
        line->Number = line->SourceNumber = i;
        line->IsCommon = item->Good()->CommonGood()->GetAsBoolean();
        line->Code = item->Good()->Code()->GetText();
        line->CodeAdd = item->Good()->CodeAdd()->GetText();
        line->InvoiceValue = item->Price42()->GetAsFloat();
        line->StatValue = item->Stat46()->GetAsFloat();
        line->GrossWeight = item->Gross()->GetAsFloat();
        line->NetWeight = item->Net()->GetAsFloat();
        const TGoodsDescription* d = item->Description();
        line->Places = d->PlacesAmount()->GetAsInteger();
        line->ExtraUnit = splitReadUnit(d->AddEdIzm());
        line->PhysUnit = splitReadUnit(d->PhizVolume());
        line->Power = d->AutoPower()->Amount()->GetAsFloat();
        line->PowerInKw = d->AutoPower()->Code()->GetText() == u"214"_s;
        line->Country = {item->Country34()->Code()->GetText(), item->Country34()->NameValue()->GetText()};
        for (int k = 0; k < CostKindCount; ++k)
            line->Costs.at(size_t(k)) = splitReadCost(item->CostLine(k));
        const TCustomPrice* price = item->CustomsPrice();
        const double real = price->RealTamCost()->GetAsFloat();
        // The value comes from the previous price in previous mode, else from the stored real
        // cost, and from the current price when that cost is zero.
        line->CustomsValue = RoundTo2(previous ? price->Last()->SummaVal()->GetAsFloat()
                                      : real != 0 ? real
                                                  : price->Current()->SummaVal()->GetAsFloat());
        lines_.push_back(std::move(line));
    }
}

void TCustomsCost::LoadDeclaration(TDclTypeDocument& doc) {
    LoadFromDeclaration(doc);
    // Shares and customs values are therefore worked out in the national currency, with a divisor
    // of 1.
    CalcCurrency = {NationalCurrencyCode(), 1};
}

void TCustomsCost::LoadKts(TKtsMainInternal& doc) {
    // Must be set before the load, which reads it to choose between the previous and the current
    // prices.
    PreviousMode = doc.PreviousMode;
    LoadDeclaration(doc);
}

// --- the split -------------------------------------------------------------------------------------------

void TCustomsCost::settleCountries() {
    // Gathers the lines' countries into one. It starts blank, takes the first country found and
    // turns into the marker at the first different one, where it stays: two lines "DE" and "DE"
    // give "DE", while "DE" and "CN" give "XXX".
    TSplitCountry running{u"   "_s, {}};
    const auto blank = [](const QString& code) { return code.trimmed().isEmpty(); };
    for (auto& line : lines_) {
        if (line->IsCommon)
            continue;
        // A line without a country inherits the document's, unless that is the marker.
        if (blank(line->Country.Code) && Country.Code != kDifferentCountries)
            line->Country = Country;
        if (running.Code != kDifferentCountries && !blank(line->Country.Code)) {
            if (blank(running.Code))
                running = line->Country;
            else if (running.Code != line->Country.Code)
                running = {kDifferentCountries, kDifferentName};
        }
    }
    if (blank(running.Code)) {
        // Reached with a usable document country only when there are no ordinary lines, since one
        // of them would have inherited it above; the common line then takes it.
        if (!blank(Country.Code) && Country.Code != kDifferentCountries)
            for (auto& line : lines_)
                line->Country = Country;
    } else if (!(Country.Code == u"000"_s && Country.Name.contains(u"ОЭЗ"_s))) {
        // The document's country follows the lines, except for code "000" with a name containing
        // "ОЭЗ", which is kept.
        Country = running;
    }
}

void TCustomsCost::shareLine(TTovar& line, std::array<double, CostKindCount>& remainders) const {
    // A zero total gives a zero part rather than a division by zero, so the whole cost is left to
    // the last line.
    const auto part = [](double x, double total) { return total != 0 ? x / total : 0.0; };
    const double byWeight = part(line.GrossWeight, TotalGross);
    const double byValue = part(line.InvoiceValue, TotalInvoice);
    for (int k = 0; k < CostKindCount; ++k) {
        TCostLine& c = line.Costs.at(size_t(k));
        // Insurance and other costs follow the invoice value, the remaining kinds the gross
        // weight. A transport cost of 1000 gives a line with 30 of 120 kg a share of 250.
        const double basis = (k == ckInsurance || k == ckOther) ? byValue : byWeight;
        c.Share = RoundTo2(Costs.at(size_t(k)).Share * basis);
        c.Amount = c.Rate > 0 ? c.Share / c.Rate : c.Share;
        if (c.Rate > 0) {
            // The amount is rounded in its own currency and the share rebuilt from it, so that
            // amount times rate agrees with the share: 250 at a rate of 3 gives 83.33 and then
            // 249.99.
            c.Amount = RoundTo2(c.Amount);
            c.Share = RoundTo2(c.Amount * c.Rate);
        }
        // The rounded share is taken off, so the rounding differences gather in the remainder:
        // 1000 less 249.99 leaves 750.01.
        remainders.at(size_t(k)) -= c.Share;
    }
}

// Gives the last line what the lines before it left of each cost, so the shares add up to the
// document's cost instead of drifting with each rounding.
void TCustomsCost::takeRemainders(TTovar& line, const std::array<double, CostKindCount>& remainders) const {
    for (int k = 0; k < CostKindCount; ++k) {
        TCostLine& c = line.Costs.at(size_t(k));
        c.Share = remainders.at(size_t(k));
        // Without a rate the share cannot be turned into an amount, so the amount stays as it was.
        if (IsNearZero(c.Rate))
            continue;
        c.Amount = c.Share * CalcCurrency.Rate / c.Rate;
        // Kind 14 keeps the exact remainder. For the others the share is rebuilt from the rounded
        // amount: 750.01 at a rate of 3, with a calculation rate of 1, gives 250.00 and then
        // 750.00, so a cent may go missing.
        if (DocKind != 14) {
            c.Amount = RoundTo2(c.Amount);
            c.Share = RoundTo2(c.Amount * c.Rate);
        }
    }
}

// Needs the line's cost shares to be settled, and adds to the running totals, so it must run once
// per line after Calculate has zeroed them.
void TCustomsCost::valueLine(TTovar& line) {
    double value = line.InvoiceValue;
    // The invoice value goes from the contract currency to the calculation currency, 100 at 90
    // becoming 9000 with a calculation rate of 1; a zero rate skips its step.
    if (ContractCurrency.Rate != 0)
        value *= ContractCurrency.Rate;
    if (CalcCurrency.Rate != 0)
        value /= CalcCurrency.Rate;
    const auto share = [&line](int k) { return line.Costs.at(size_t(k)).Share; };
    // Costs after the border are subtracted, the others added: 250 transport, 50 loading, 10
    // insurance and 9000 invoice value less 40 after the border give 9270.
    line.CustomsValue = RoundTo2(share(ckTransportToBorder) + share(ckLoading) - share(ckAfterBorder) +
                                 share(ckInsurance) + share(ckOther) + value + line.OtherComponents);
    const bool valueDeclaration = DocKind == 21 || DocKind == 28;
    // Kinds 21 and 28 get a statistical value whatever the filling rules; elsewhere rules 11 and
    // 39 make it zero.
    double stat = !valueDeclaration && splitNoStatValue(line.FillRulesCode) ? 0.0 : line.CustomsValue;
    // Converted to dollars: 9270 at a dollar rate of 90 gives 103.00. A rate of zero, set when
    // none was found, gives zero.
    stat = UsdRate > 0 ? RoundTo2(stat * CalcCurrency.Rate / UsdRate) : 0.0;
    line.StatValue = stat;
    TotalCustomsValue += line.CustomsValue;
    TotalStat += line.StatValue;
}

// Works in passes that depend on each other: totals of weight and invoice value, then the
// document's costs in the calculation currency, then the share and value of each line, and last
// the sums for the common line. It can be repeated after edits because totals and remainders start
// anew.
void TCustomsCost::Calculate() {
    if (lines_.empty())
        return;
    // A negative rate means not looked up yet. The result replaces it, zero standing for a missing
    // rate, so a repeated calculation does not search again.
    if (UsdRate < 0) {
        const rtl::DateTime date = DocDate != 0 ? DocDate : ValKurs().GetDefaultDate();
        const auto usd = ValKurs().GetKurs(u"840"_s, date);
        UsdRateMissing = !usd || !usd->Found;
        UsdRate = UsdRateMissing ? 0 : usd->RatePerUnit;
        const auto eur = ValKurs().GetKurs(u"978"_s, date);
        EurRate = eur ? eur->RatePerUnit : 0;
    }
    TotalCustomsValue = TotalGross = TotalNet = TotalInvoice = TotalStat = 0;
    TotalPlaces = 0;
    TTovar& first = *lines_.front();
    const bool firstCommon = first.IsCommon;
    double extraQty = 0, physQty = 0, power = 0;
    for (const auto& line : lines_) {
        // The common line holds sums of the others; counting it would double the totals.
        if (line->IsCommon)
            continue;
        TotalInvoice += line->InvoiceValue;
        TotalGross += line->GrossWeight;
        TotalNet += line->NetWeight;
        TotalPlaces += line->Places;
        if (firstCommon) {
            extraQty += line->ExtraUnit.Quantity;
            physQty += line->PhysUnit.Quantity;
            power += line->Power;
        }
    }
    settleCountries();

    std::array<double, CostKindCount> remainders{};
    for (int k = 0; k < CostKindCount; ++k) {
        TCostLine& c = Costs.at(size_t(k));
        c.Share = RoundTo2(ValKurs().Convert(c.Currency, CalcCurrency.Code, c.Amount, 0));
        // What is still to be given out of each cost; the lines below draw on it in order.
        remainders.at(size_t(k)) = c.Share;
    }
    for (int i = 0; i < Count(); ++i) {
        TTovar& line = *lines_[size_t(i)];
        // The common line shows the document's whole costs. It takes nothing from the remainders
        // and is not valued itself.
        if (line.IsCommon) {
            for (int k = 0; k < CostKindCount; ++k) {
                const TCostLine& d = Costs.at(size_t(k));
                TCostLine& c = line.Costs.at(size_t(k));
                c.Share = d.Share;
                c.Amount = d.Amount;
                c.Currency = d.Currency;
                c.Rate = d.Rate;
            }
            continue;
        }
        // Position in the list decides: the last line takes the remainders, and a single line thus
        // gets the costs in full.
        if (i < Count() - 1)
            shareLine(line, remainders);
        else
            takeRemainders(line, remainders);
        valueLine(line);
    }
    // Filled after the loop, because the customs value total is complete only when the last line
    // has been valued.
    if (firstCommon) {
        first.InvoiceValue = TotalInvoice;
        first.GrossWeight = TotalGross;
        first.CustomsValue = TotalCustomsValue;
        first.StatValue = UsdRate > 0 ? RoundTo2(TotalCustomsValue / UsdRate) : 0.0;
        first.NetWeight = TotalNet;
        first.Places = TotalPlaces;
        first.ExtraUnit.Quantity = extraQty;
        first.PhysUnit.Quantity = physQty;
        first.Power = power;
    }
}

// --- writing back ----------------------------------------------------------------------------------------

void TCustomsCost::WriteToDeclaration(TDclTypeDocument& doc) {
    vcl::BusyCursor busy;
    TDocStateScope loading(doc, dsLoading, doc.GetState());
    doc.tzGR06->SetAsInteger(TotalPlaces);
    // A blank country leaves box 16 as it is.
    if (!Country.Code.trimmed().isEmpty()) {
        const bool different = Country.Code == kDifferentCountries;
        doc.tzGR16->Code()->SetText(different ? u"000"_s : Country.Code);
        doc.tzGR16->NameValue()->SetTextQuietly(different ? kDifferentName : Country.Name);
    }
    doc.tzGR20->CodeNum()->SetText(TermsCode);
    doc.tzGR20->CodeAlf()->SetText(TermsLetters);
    doc.tzGR22a->Code()->SetText(ContractCurrency.Code);
    doc.tzGR22a->Kurs()->SetAsFloat(ContractCurrency.Rate);
    doc.tzGR22b->SetAsFloat(TotalInvoice);
    for (int k = 0; k < CostKindCount; ++k)
        splitWriteCost(splitDocumentCostBox(doc, k), Costs.at(size_t(k)), false);

    const auto itemAt = [&doc](int n) { return dynamic_cast<TAdditionList*>(doc.Item(n)); };
    const TArcAddition* writtenLast = nullptr;
    // Kept items are written before anything is deleted or inserted, while SourceNumber still
    // names their places. The last one written is remembered by pointer, as its number may change
    // below; it is not among the deleted, since a line holds its number.
    for (const auto& line : lines_)
        if (line->SourceNumber > 0)
            if (TAdditionList* item = itemAt(line->SourceNumber)) {
                doc.SetCurrentItem(line->SourceNumber);
                line->WriteToGoodsItem(*item, PreviousMode && DocKind == 14);
                writtenLast = item;
            }

    std::vector<int> removed;
    for (int n = 1; n <= doc.ItemCount(); ++n)
        if (!HasGoodsNumber(n))
            removed.push_back(n);
    // From the end, so the numbers still name their items; the last one left is cleared, not freed.
    bool clearedSingle = false;
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        clearedSingle = doc.ItemCount() == 1;
        doc.DeleteItem(*it, true);
    }
    const int count = doc.ItemCount();
    if (!removed.empty()) {
        // Takes the old numbers gathered above; the records still carry them although the items
        // are gone.
        DeleteBackRecords(doc, removed);
        doc.tzGR05->SetAsInteger(count);
        const bool fill3 = Settings() && Settings()->SetSpecial && Settings()->SetSpecial->Fill3->Value;
        const int first = count > 1 || fill3 ? 1 : 0;
        // One goods item fits the main sheet and three each further one: 4 items give 5 / 3 + 1 =
        // 2 sheets, 5 items give 6 / 3 + 1 = 3. A single item follows the Fill3 setting with 1 or
        // 0.
        const int total = count > 1 ? (count + 1) / 3 + 1 : first;
        doc.tzGR03->No->SetAsInteger(first);
        doc.tzGR03->Total->SetAsInteger(total);
    }
    int added = 0;
    for (const auto& line : lines_) {
        if (line->SourceNumber != 0)
            continue;
        ++added;
        // When all the old items went, the last was emptied and still stands, so the first new
        // line fills it instead of inserting another.
        if (!clearedSingle) {
            // A new item of the split takes nothing of box 44 from the item before it, and nobody is asked.
            TGoodsInsertion& insertion = MyGlobal().Insertion;
            const bool silently = insertion.CopySilently;
            insertion.CopySilently = true;
            doc.InsertItem(0, doc.ItemCount() + 1);
            insertion.CopySilently = silently;
        }
        clearedSingle = false;
        doc.SetCurrentItem(doc.ItemCount());
        if (TAdditionList* item = itemAt(doc.ItemCount()))
            line->WriteToGoodsItem(*item, PreviousMode && DocKind == 14);
    }
    // Each added item takes the back side of the one before it, from the item written last on.
    if (added > 0 && writtenLast)
        for (int k = doc.IndexOfItem(writtenLast); k > 0 && added > 0; ++k, --added)
            if (!CopyBackRecords(doc, k))
                break;
    // The remembered item may be gone: 5 with three items left becomes 3, and 0 becomes 1.
    doc.SetCurrentItem(std::min(std::max(LoadedCurrentItem, 1), doc.ItemCount()));
}

namespace {

// The write-back with the total into its box: the document in the loading state meanwhile, an idle
// one marked modified afterwards.
void splitWriteWithTotal(TCustomsCost& model, TDclTypeDocument& doc, TValue* total) {
    // State and mark are read before the write-back, which changes both.
    const uint8_t before = doc.GetState();
    const bool wasModified = doc.Modified();
    struct RestoreMark {
        TDclTypeDocument& doc;
        uint8_t before;
        bool wasModified;
        // Removing items marks the document; only an idle one keeps that mark.
        ~RestoreMark() { doc.SetModified(before == dsIdle ? true : wasModified); }
    } mark{doc, before, wasModified};
    model.WriteToDeclaration(doc);
    // The write-back has ended its own loading scope, so the total needs another. Declared after
    // the guard, it ends first, and the modified mark is set with the old state back in place.
    TDocStateScope loading(doc, dsLoading, before);
    total->SetAsFloat(model.TotalCustomsValue);
}

}  // namespace

void TCustomsCost::WriteDeclaration(TDclMainInternal& doc) {
    splitWriteWithTotal(*this, doc, doc.tzGR12);
}

void TCustomsCost::WriteKts(TKtsMainInternal& doc) {
    // The total goes to the box of the value that was split, the declaration's earlier one or the
    // corrected one.
    splitWriteWithTotal(*this, doc, PreviousMode ? doc.TotalCost->GtdCost : doc.TotalCost->CorrectCost);
}

// --- the entry point ---------------------------------------------------------------------------------------

bool SplitThroughView(TCustomsCost& model, TCostSplitView* view, const QString& caption, bool silent) {
    // A silent run calculates without needing a view and succeeds. Otherwise the view is handed
    // the model uncalculated and its answer decides; without a view the split counts as refused.
    if (silent) {
        vcl::BusyCursor busy;
        model.Calculate();
        return true;
    }
    return view && view->ShowSplitDialog(model, caption.trimmed().isEmpty() ? QString() : caption);
}

namespace {

// After a write-back through the view: box B and every goods item's payments to be recalculated, and the
// window told of the rewritten goods; the missing dollar rate said on a silent run.
void splitAfterWrite(TCustomsCost& model, TDclTypeDocument& doc, TCostSplitView* view, bool silent) {
    if (view) {
        if (doc.tzGRB)
            doc.tzGRB->SetHighlight(1);
        doc.SetKeyBCounted(false);
        // The loop makes each item current in turn, so the item the user was on is kept and given
        // back before the window is told.
        const int current = doc.CurrentItemIndex();
        for (int i = 1; i <= doc.ItemCount(); ++i) {
            doc.SetCurrentItem(i);
            doc.SetPaymentsHighlight(nullptr, 1);
        }
        doc.SetCurrentItem(current);
        view->GoodsRewritten(current);
    }
    if (silent && model.UsdRateMissing)
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Нет курса доллара США на дату документа.\rСтатистическая стоимость не рассчитана."_s,
                 rtl::mbOK, rtl::mrOk);
}

}  // namespace

bool RunCustomsValueSplit(TDclMainInternal& doc, TCostSplitView* view, const QString& caption, bool silent) {
    TCustomsCost model;
    model.LoadDeclaration(doc);
    // A refusal ends here, before the document has been written to; the edits are dropped with the
    // local model.
    if (!SplitThroughView(model, view, caption, silent))
        return false;
    model.WriteDeclaration(doc);
    splitAfterWrite(model, doc, view, silent);
    return true;
}

bool RunKtsCostSplit(TKtsMainInternal& doc, TCostSplitView* view, const QString& caption, bool silent) {
    // The model is built anew for each run, so exchange rates and lines are not carried from one
    // split to the next.
    TCustomsCost model;
    model.LoadKts(doc);
    if (!SplitThroughView(model, view, caption, silent))
        return false;
    model.WriteKts(doc);
    splitAfterWrite(model, doc, view, silent);
    return true;
}

// --- value declarations ----------------------------------------------------------------------------------------

void TCustomsCost::LoadFromDts(TDtsMainInternal& doc) {
    lines_.clear();
    DocNumber = doc.KeyValue()->GetText();
    IsImport = doc.IsImport();
    DocKind = doc.Kind();
    // Value declarations have no filling rules here; zero avoids the codes that suppress the
    // statistical value.
    FillRulesCode = 0;
    LoadedCurrentItem = doc.CurrentItemIndex();
    TermsCode = doc.tzGR03->CodeNum()->GetText().left(2);
    TermsLetters = doc.tzGR03->CodeAlf()->GetText().left(3);
    ContractCurrency = {NationalCurrencyCode(), 1};
    if (!doc.tzValKontr->Code()->GetText().trimmed().isEmpty())
        ContractCurrency = {doc.tzValKontr->Code()->GetText(), doc.tzValKontr->Kurs()->GetAsFloat()};
    CalcCurrency = {NationalCurrencyCode(), 1};
    DocDate = doc.RateDate();
    // Goods lines are read from form 1 alone; for another form the list stays empty and just the
    // document's costs and terms are loaded.
    if (doc.IsForm1()) {
        struct RestoreCurrent {
            TDtsMainInternal& doc;
            int item;
            ~RestoreCurrent() { doc.SetCurrentItem(item); }
        } restore{doc, LoadedCurrentItem};
        LoadDtsSheets(doc);
    }
    for (int k = 0; k < CostKindCount; ++k) {
        const bool allowed = Costs.at(size_t(k)).Allowed;
        // The document has boxes for the first four kinds; the fifth, other costs, starts empty.
        Costs.at(size_t(k)) = k < 4 ? splitReadCost(doc.Costs.at(size_t(k))) : TCostLine{};
        Costs.at(size_t(k)).Allowed = allowed;
    }
    // A cost the document does not state is the sum of the sheets'.
    for (int k = 0; k < 4; ++k) {
        TCostLine& c = Costs.at(size_t(k));
        // A stated cost is taken as it is and not compared with the sheets.
        if (c.Amount != 0)
            continue;
        for (const auto& line : lines_)
            if (!line->IsCommon)
                c.Amount += line->Costs.at(size_t(k)).Amount;
    }
}

void TCustomsCost::LoadDtsSheets(TDtsMainInternal& doc) {
    for (int i = 1; i <= doc.ItemCount(); ++i) {
        TDts1Addition* sheet = doc.Goods(i);
        // A skipped sheet leaves a gap in the source numbers, which keep to the places in the
        // document.
        if (!sheet || !sheet->IsForm1())
            continue;
        // Moves the document's current item; the caller's guard puts it back.
        doc.SetCurrentItem(i);
        auto line = std::make_unique<TTovar>();
        line->Number = line->SourceNumber = i;
        line->IsImport = IsImport;
        line->Code = sheet->GoodCode->GetText();
        line->CodeAdd = sheet->GoodCodeAdd->GetText();
        line->InvoiceValue = sheet->tzGRA->tzGR11a->SummaVal()->GetAsFloat();
        line->GrossWeight = sheet->VesBrutto->GetAsFloat();
        line->Costs.at(ckTransportToBorder) = splitReadCost(sheet->tzGRB->tzGR17a_B());
        line->Costs.at(ckLoading) = splitReadCost(sheet->tzGRB->tzGR17b_B());
        line->Costs.at(ckInsurance) = splitReadCost(sheet->tzGRB->tzGR17v_B());
        line->Costs.at(ckAfterBorder) = splitReadCost(sheet->tzGRV->tzGR20);
        line->Costs.at(ckOther) = TCostLine{};
        // The section totals are brought up to date before the sheet's value, and both before they
        // are read below.
        sheet->tzGRA->RecalcTotal();
        sheet->tzGRB->RecalcTotal();
        sheet->tzGRV->RecalcTotal();
        sheet->RecalcCustomsValue(true);
        const auto rub = [](const TLineSumma* l) { return l->SummaRub()->GetAsFloat(); };
        line->CustomsValue = RoundTo2(rub(sheet->tzGR23));
        // The part of the sheet's value that the model has no field for: a value of 10000 with
        // 9000 invoice, 900 costs and 100 deductions leaves 10000 - 9800 = 200. valueLine adds it
        // back, so the recalculated value still contains it.
        line->OtherComponents =
            line->CustomsValue -
            RoundTo2(RoundTo2(rub(sheet->tzGRA->tzGR11a)) +
                     RoundTo2(rub(sheet->tzGRB->tzGR17a_B()) + rub(sheet->tzGRB->tzGR17b_B()) +
                              rub(sheet->tzGRB->tzGR17v_B())) -
                     rub(sheet->tzGRV->TotalRub));
        lines_.push_back(std::move(line));
    }
}

// Writes line i, counted from zero, into the document's current sheet, so the caller must select
// the right sheet first. A sheet of another form or an index outside the list changes nothing.
void TCustomsCost::WriteDtsSheet(TDtsMainInternal& doc, int i) {
    TDts1Addition* sheet = doc.Goods(doc.CurrentItemIndex());
    if (!sheet || !sheet->IsForm1() || i < 0 || i >= Count())
        return;
    const TTovar& line = Item(i);
    sheet->GoodCode->SetText(line.Code);
    sheet->GoodCodeAdd->SetText(line.CodeAdd);
    sheet->tzGRA->tzGR11a->SummaVal()->SetAsFloat(line.InvoiceValue);
    sheet->tzGRA->tzGR11a->SummaRub()->SetAsFloat(line.InvoiceValue * ContractCurrency.Rate);
    sheet->VesBrutto->SetAsFloat(line.GrossWeight);
    splitWriteCost(sheet->tzGRB->tzGR17a_B(), line.Costs.at(ckTransportToBorder), true);
    splitWriteCost(sheet->tzGRB->tzGR17b_B(), line.Costs.at(ckLoading), true);
    splitWriteCost(sheet->tzGRB->tzGR17v_B(), line.Costs.at(ckInsurance), true);
    splitWriteCost(sheet->tzGRV->tzGR20, line.Costs.at(ckAfterBorder), true);
    sheet->tzGR23->SummaRub()->SetAsFloat(RoundTo2(line.CustomsValue));
    const double rate = sheet->tzGR23->Valuta() ? sheet->tzGR23->Valuta()->Kurs()->GetAsFloat() : 0;
    // The value is held in both currencies; without a rate the foreign amount becomes zero instead
    // of dividing by it.
    sheet->tzGR23->SummaVal()->SetAsFloat(rate != 0 ? line.CustomsValue / rate : 0);
    // Recalculated after all inputs are in, sections first, since the last call works on the sheet
    // as a whole.
    sheet->tzGRA->RecalcTotal();
    sheet->tzGRB->RecalcTotal();
    sheet->tzGRV->RecalcTotal();
    sheet->RecalcCustomsValue(true);
}

void TCustomsCost::WriteToDts(TDtsMainInternal& doc) {
    vcl::BusyCursor busy;
    const uint8_t before = doc.GetState();
    // Puts the document's state back on an exception as well as at the normal end.
    struct RestoreState {
        TDtsMainInternal& doc;
        uint8_t state;
        ~RestoreState() { doc.SetState(state); }
    } restore{doc, before};
    doc.tzGR03->CodeNum()->SetText(TermsCode);
    doc.tzGR03->CodeAlf()->SetText(TermsLetters);
    doc.tzValKontr->Code()->SetText(ContractCurrency.Code);
    doc.tzValKontr->Kurs()->SetAsFloat(ContractCurrency.Rate);
    for (int k = 0; k < 4; ++k)
        splitWriteCost(doc.Costs.at(size_t(k)), Costs.at(size_t(k)), false);
    for (int i = 0; i < Count(); ++i) {
        const int n = lines_[size_t(i)]->SourceNumber;
        // New lines, with number 0, wait for the insertion below.
        if (n <= 0 || n > doc.ItemCount())
            continue;
        doc.SetCurrentItem(n);
        WriteDtsSheet(doc, i);
    }
    std::vector<int> removed;
    for (int n = 1; n <= doc.ItemCount(); ++n)
        if (!HasGoodsNumber(n))
            removed.push_back(n);
    // Deleting from the highest number down keeps the lower ones valid: with 2 and 4 removed, 4
    // goes first and 2 still names its sheet.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        doc.DeleteItem(*it, true);
    for (int i = 0; i < Count(); ++i) {
        if (lines_[size_t(i)]->SourceNumber != 0)
            continue;
        doc.InsertItem(0, doc.ItemCount() + 1);
        // The inserted sheet is the last one and must be current before it is written.
        doc.SetCurrentItem(doc.ItemCount());
        WriteDtsSheet(doc, i);
    }
    // Comes after both deletion and insertion, when the number of sheets is final.
    doc.UpdateSheetCount();
    doc.SetCurrentItem(std::min(std::max(LoadedCurrentItem, 1), doc.ItemCount()));
}
