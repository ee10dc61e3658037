// The payments of a cargo declaration's goods item: which kinds apply, the method of each line, the base
// of each rate part, and the lines filled from the chosen rates.
#include "model/declaration/AdditionList.h"

#include "core/data/CommonTables.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/Box44Text.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/documents/RateDate.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "refdata/tariff/RateCalc.h"

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works out the payment lines of one goods item from its chosen rates. CalculatePayments drives
// everything: for a payment kind it applies the line rules that set or close the method, asks for
// the base of the rate parts, has the rate broken down into sums and writes the result into the
// line. Bases come from rateBase, which takes the customs cost for a percent rate and a quantity
// from unitBase for a rate per unit. The order of kinds matters: duties, then excise, then VAT,
// whose base reads the sums just written, then fees. The closing passes rewrite methods, so they
// need the finished lines.
constexpr int kUnitsTable = 3;
const QString kKilogram = u"166"_s;

// An empty code, or a units table that does not open or is not active, gives an empty name; the
// calculation itself goes on without it.
QString unitShortName(const QString& code) {
    TSouz* table = code.isEmpty() ? nullptr : OpenNsiTable(kUnitsTable, false);
    return table && table->active() ? UnitShortName(*table, code).trimmed() : QString();
}

// One component of a rate item: 0 main, 1 limit, 2 plus (only when the item has a plus rate).
struct TRatePartView {
    double Rate = 0;
    // Points into the rate item the view was made from, so the view must not outlive that item.
    const TRateSign* Sign = nullptr;
};

// Parts 0 and 1 are present for any rate, even one without a limit, and callers dereference them
// without a check. Only part 2 depends on the rate, so it has to be tested first.
std::optional<TRatePartView> partOf(const TBaseItem& rate, int part) {
    switch (part) {
        case 0:
            return TRatePartView{rate.Rate, &rate.RateSign};
        case 1:
            return TRatePartView{rate.LimitRate, &rate.LimitSign};
        case 2:
            if (rate.HasPlus())
                return TRatePartView{rate.PlusRate, &rate.PlusSign};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Trims before cutting, so leading blanks do not use up the three characters: " 1661" gives "166".
QString code3(const QString& text) {
    return text.trimmed().left(3);
}

QString currencyCode(const TValute* box) {
    return box ? box->Code()->GetText() : QString();
}

// Only the code is copied from the source. Without a source the target is cleared, so no currency
// from an earlier calculation stays beside the new amount.
void setCurrency(TValute* target, const TValute* source) {
    if (source)
        target->Code()->SetText(source->Code()->GetText());
    else
        target->Clear();
}

// A missing box, a blank code and "000" all come back as nullptr, which is how the control fees
// below hand the national currency to ConvertCurrencyAmount.
const TValute* orNationalBox(const TValute* box) {
    const QString code = box ? box->Code()->GetText().trimmed() : QString();
    return code.isEmpty() || code == u"000"_s ? nullptr : box;
}

// The payment currency's rate, the euro's (second box) and the US dollar's (first box).
TPaymentRates ratesOf(const TValute* base, const TValute* second, const TValute* first) {
    // A missing box takes the neutral rate 1.
    auto rate = [](const TValute* box) { return box ? GetKursValue(box) : 1.0; };
    return {rate(base), rate(second), rate(first)};
}

}  // namespace

// The amount of the current row of gr45_, expressed in the currency of the given box. Without a
// box it is returned unconverted, in the row's own currency.
double TAdditionList::GetCostIn(const TValute* box) const {
    const double amount = gr45_->Current()->SummaVal()->GetAsFloat();
    if (!box)
        return amount;
    const TValute* from = gr45_->Current()->Valuta();
    // Equal codes return the stored amount directly, with no exchange rate involved. Only the
    // first three characters count, and two blank codes are equal as well.
    if (from && box && code3(from->Code()->GetText()) == code3(box->Code()->GetText()))
        return amount;
    return ConvertCurrencyAmount(from, box, amount);
}

namespace {

// The unit box a rate per unit goes by: its code or the base unit it converts to is one of the part's two
// units.
bool UnitMatches(const TEdIzm& box, const QString& unit, const QString& unit2) {
    const QString code = box.Code()->GetText();
    // An empty unit must not match: otherwise a box without a base unit would fit any rate that
    // has no second unit.
    auto is = [&](const QString& u) { return !u.isEmpty() && (code == u || box.BaseUnitCode == u); };
    return is(unit) || is(unit2);
}

// The base of a part per unit: the sign's shown unit, its second unit, the factor between the two and
// whether it goes by gross weight. The excise takes an engine power as it stands: its rates are quoted
// per the power unit itself.
double unitBase(const TAdditionList& item, int kind, const TRateSign& p, bool excise) {
    const QString unit = code3(p.ShownUnit);
    const QString unit2 = code3(p.Unit);
    // Kind 10 goes by a number entered in the box 44 table, not by weight or units: the first row
    // with G4401 "9" and G440 "54" supplies G44S. Text that is not a number gives 0, and so does a
    // table without such a row.
    if (!excise && kind == 10) {
        TBack44Table* back = item.Back44();
        for (int n = 1; n <= back->RowCount(); ++n) {
            TBackDataItem* row = back->DataItem(n);
            if (row && row->GetField(u"G4401"_s).trimmed() == u"9"_s &&
                row->GetField(u"G440"_s).trimmed() == u"54"_s)
                return row->GetField(u"G44S"_s).trimmed().toDouble();
        }
        return 0;
    }
    // The kilogram in either unit sends the rate to the weight branch below. For other units the
    // three unit boxes are tried in a fixed order and the first match decides, even if its amount
    // is 0.
    if (unit != kKilogram && unit2 != kKilogram) {
        const TGoodsDescription* d = item.Description();
        for (TEdIzm* box : {d->AddEdIzm(), d->PhizVolume(), d->AutoPower()}) {
            if (!UnitMatches(*box, unit, unit2))
                continue;
            double base = box->Amount()->GetAsFloat();
            // Has to return before the two conversions below, which would rescale the power.
            if (excise && box == d->AutoPower())
                return base;
            const QString code = box->Code()->GetText();
            // The box is filled in its own unit while the rate counts in the box's base unit. With
            // an amount of 2 and a UnitFactor of 1000 the base becomes 2000.
            if (unit != code && !unit2.isEmpty() && unit2 == box->BaseUnitCode)
                base *= box->UnitFactor;
            // The box is filled in the rate's second unit, and UnitQty of these make one shown
            // unit. With an amount of 50 and a UnitQty of 10 the base becomes 5.
            if (unit != code && !unit2.isEmpty() && unit2 == code && p.UnitQty != 0)
                base /= p.UnitQty;
            return base;
        }
        return 0;
    }
    // The rate's sign chooses between gross and net weight. A rate shown per kilogram takes the
    // weight as it is; with another shown unit and a UnitQty of 2, 500 kg give a base of 250.
    double base = p.Gross ? item.Gross()->GetAsFloat() : item.Net()->GetAsFloat();
    // A factor of 0 means the rate names no conversion; dividing by it would give no base at all.
    if (unit != kKilogram && p.UnitQty != 0)
        base /= p.UnitQty;
    return base;
}

// The base of part 0 to 2 of the kind's chosen rate with its unit name and code.
double rateBase(const TAdditionList& item, const TValute* box, int kind, int part, bool excise,
                QString& unitName, QString& unitCode) {
    // Cleared before any return, so a part without a rate cannot leave the caller with the name or
    // code of a previous one.
    unitName.clear();
    unitCode.clear();
    const TBaseItem* rate = item.Ranges().CurrentItem(kind);
    const std::optional<TRatePartView> p =
        rate ? partOf(*rate, part) : std::nullopt;
    if (!p)
        return 0;
    // A zero excise part returns without a unit. For the other kinds a zero rate also gives base
    // 0, but the unit or currency is still reported.
    if (excise && p->Rate == 0)
        return 0;
    // A part on value has no unit of measure, so the currency of the box takes the place of the
    // unit code and name, and the base is the customs cost in that currency.
    if (IsPercentSign(*p->Sign)) {
        unitCode = currencyCode(box);
        unitName = box ? box->ReducedName()->GetText() : QString();
        return p->Rate == 0 ? 0 : item.GetCostIn(box);
    }
    unitCode = code3(p->Sign->ShownUnit);
    unitName = unitShortName(unitCode);
    return p->Rate == 0 ? 0 : unitBase(item, kind, *p->Sign, excise);
}

// The pair a line takes from the breakdown of a rate item: a rate on value reads "%", a part without a
// positive rate names its unit "нет".
TRatePair ratePairOf(const TBaseItem& rate, const TSelected& selected) {
    // Fills one side of the pair, 0 for the main part and 1 for the limit. The plus part has no
    // place here and goes to the line's second line through fillThird.
    auto side = [&](size_t i, double& base, double& rateX, TRateSignBlock& block, double& summa) {
        const TRatePartView own = *partOf(rate, int(i));
        // The breakdown's sign wins when it has a code; otherwise the sign of the rate item itself
        // is used.
        const TRateSign& sign = selected.Sign[i].Code.isEmpty() ? *own.Sign : selected.Sign[i];
        const bool percent = IsPercentSign(sign);
        base = selected.Basis[i];
        rateX = selected.RateX[i];
        block.Code = percent ? u"%"_s : sign.Code.trimmed();
        block.Name = own.Rate > 0 ? (percent ? u"%"_s : selected.UnitName[i]) : u"нет"_s;
        block.Currency = percent ? QString() : sign.Currency;
        summa = selected.Amount[i];
    };
    TRatePair pair;
    side(0, pair.Base, pair.Rate, pair.Sign, pair.Summa);
    side(1, pair.AltBase, pair.AltRate, pair.AltSign, pair.AltSumma);
    return pair;
}

// A lower bound applies the larger sum, an upper bound the smaller; without a limit the main sum stands.
uint8_t comparisonModeOf(const TBaseItem& rate) {
    // With a main sum of 100 and a limit sum of 80, mode 0 keeps 100 and mode 1 keeps 80. A rate
    // without a limit also gets 0.
    return rate.HasLimit() && rate.LimitIsUpper ? 1 : 0;
}

QString signCodeOf(const TRateSign& sign) {
    return IsPercentSign(sign) ? u"%"_s : sign.Code.trimmed();
}

}  // namespace

double TAdditionList::PaymentBase(const TValute* box, int kind, int part, QString& unitName,
                                  QString& unitCode) const {
    return rateBase(*this, box, kind, part, false, unitName, unitCode);
}

double TAdditionList::ExciseBase(const TValute* box, int part, QString& unitName, QString& unitCode) const {
    // The kind is fixed at 7. The excise flag makes zero parts return without a unit and keeps
    // engine power unconverted.
    return rateBase(*this, box, 7, part, true, unitName, unitCode);
}

// Modes 0 and 1 write a method only into a blank line, so one that is already there survives a
// recalculation. Any other mode closes the line whatever its method. In all modes the second line
// then takes over the first line's method.
void TAdditionList::SetLineMethod(TPenalty* line, int mode) {
    const bool blank = line->Way()->GetText().trimmed().isEmpty();
    switch (mode) {
        case 0:
            if (blank) {
                line->SetLineEditable(true);
                line->Way()->SetText(DefaultPaymentMethod());
            }
            break;
        case 1:
            if (blank) {
                line->SetLineEditable(true);
                // Mode 1 can be reached with or without conditional relief, for instance from
                // kinds 4 and 9, so the method is chosen here and not by the caller.
                line->Way()->SetText(AllowsConditionalPayment() ? u"УР"_s : u"УН"_s);
            }
            break;
        default:
            // Both rates are set to zero before ClearUnratedLines, which goes by lines without a
            // rate. The method text is not touched in this mode.
            line->SetLineEditable(false);
            line->Stavka()->SetAsFloat(0);
            line->Add()->Stavka()->SetAsFloat(0);
            line->ClearUnratedLines();
            break;
    }
    line->Add()->Way()->SetText(line->Way()->GetText());
}

// Returns true on every path, a missing line included, so in the duties loop it is the factor that
// decides whether the line is filled.
bool TAdditionList::ApplyLineRules(int kind) {
    TPenalty* line = ItemPayment(kind);
    if (!line)
        return true;
    // Taken before the switch, since SetLineMethod may fill the method. The closing step uses it
    // to leave alone a line that came in with a method.
    const bool blank = line->Way()->GetText().trimmed().isEmpty();
    const bool relief = AllowsConditionalPayment();
    const QChar prefer34 = gr34_->CountryAttributes.Prefer;
    switch (kind) {
        case 2:
            // Relief closes the line even when a tax preference is present; a preference alone
            // gives a blank line "УН".
            if (!gr36_->HasTaxPreference() && !relief) {
                if (blank)
                    SetLineMethod(line, 0);
            } else if (relief) {
                SetLineMethod(line, 2);
            } else if (blank) {
                SetLineMethod(line, 1);
            }
            break;
        case 3:
            // Unlike kind 2, the country mark 'S' counts as a preference here, and relief again
            // takes precedence over both.
            if (gr36_->HasDopTaxPreference() || prefer34 == u'S' || relief)
                SetLineMethod(line, relief ? 2 : 1);
            else
                SetLineMethod(line, 0);
            break;
        case 4: {
            const TDeclaration* d = Declaration();
            const bool moldova = d && d->Country15Code().trimmed() == u"498"_s;
            const int mode = DocModeCode();
            // The first branch does not look at relief. A country marked 'S' reaches it only when
            // Country15Code is "498", and modes 14 and 22 go to the second branch whatever the
            // country.
            if ((moldova || prefer34 != u'S') && mode != 14 && mode != 22)
                SetLineMethod(line, gr36_->HasSpecPoshPreference() ? 1 : 0);
            else
                SetLineMethod(line, relief ? 2 : 1);
            break;
        }
        case 5:
        case 6:
        case 8:
            if (!relief) {
                if (blank)
                    SetLineMethod(line, 0);
            } else {
                SetLineMethod(line, 2);
            }
            break;
        case 9:
            if (gr36_->HasSanitPreference())
                SetLineMethod(line, 1);
            else if (blank)
                SetLineMethod(line, 0);
            break;
        default:
            break;
    }
    const int mode = DocModeCode();
    // Catches methods still blank after the rules, for example for kind 7, which has no case
    // above. In mode 14 payment codes "57" and "60" give "БН" and other codes "УР".
    if (blank && line->Way()->GetText().trimmed().isEmpty()) {
        const QString vid = line->Vid()->GetText().trimmed();
        if (mode == 14)
            line->Way()->SetText(vid == u"57"_s || vid == u"60"_s ? u"БН"_s : u"УР"_s);
        else if (mode == 18)
            line->Way()->SetText(u"УР"_s);
    }
    return true;
}

// Writes only the first line's method, so CalculatePayments copies it to the second line itself
// when the rate has a plus part. The line must exist; it is not tested here.
bool TAdditionList::ApplyExciseRules() {
    TPenalty* e = ItemPayment(7);
    const bool blank = e->Way()->GetText().trimmed().isEmpty();
    const bool relief = AllowsConditionalPayment();
    if (!gr36_->HasAkcizPreference() && !relief) {
        if (blank) {
            e->SetLineEditable(true);
            e->Way()->SetText(DefaultPaymentMethod());
        }
    } else if (relief) {
        // Relief closes the excise line but leaves its method, so a blank one can still become
        // "УР" in modes 14 and 18 below.
        e->SetLineEditable(false);
        e->Stavka()->SetAsFloat(0);
        e->ClearUnratedLines();
    } else if (blank) {
        e->Way()->SetText(u"УН"_s);
        e->SetLineEditable(true);
    }
    const int mode = DocModeCode();
    if ((mode == 14 || mode == 18) && e->Way()->GetText().trimmed().isEmpty())
        e->Way()->SetText(u"УР"_s);
    return true;
}

bool TAdditionList::NeedsRegControl() const {
    TArcDocument* doc = Document();
    // Only the document's first item can answer true, so the fee is charged once per document and
    // not once per item.
    if (!doc || doc->ItemCount() == 0 || doc->Item(1) != this)
        return false;
    const int row = FindGr44Row(*gr44Back_, 4, 0, 1);
    if (row > 0) {
        TBackDataItem* item = gr44Back_->DataItem(row);
        const QString amount = item->GetField(u"G44S"_s).trimmed();
        // An amount with a known currency settles the question here: it is converted to currency
        // "840" and must exceed 100000, so exactly 100000 is not enough. The search through the
        // items' rates is reached only when the row, its amount or a currency is missing.
        if (!amount.isEmpty()) {
            QString currency = item->GetField(u"G44KV"_s).trimmed();
            const TDeclaration* d = Declaration();
            // A row without a currency of its own is read in the invoice currency.
            if (currency.isEmpty() && d && d->InvoiceCurrency())
                currency = d->InvoiceCurrency()->Code()->GetText().trimmed();
            if (!currency.isEmpty())
                return ValKurs().Convert(currency, u"840"_s, amount.toDouble(), ::RateDate()) >
                       100000;
        }
    }
    // One item with a positive rate of kind 11 is enough, whichever item it is; items of another
    // type are skipped.
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (auto* other = dynamic_cast<TAdditionList*>(doc->Item(n)))
            if (const TBaseItem* rate = other->Ranges().CurrentItem(11); rate && rate->Rate > 0)
                return true;
    return false;
}

bool TAdditionList::NeedsConversionFee() const {
    TArcDocument* doc = Document();
    // As with registration control, only the first item carries the fee.
    if (!doc || doc->ItemCount() == 0 || doc->Item(1) != this)
        return false;
    const int mode = DocModeCode();
    return (IsImport() && (mode == 10 || mode == 14)) || (IsExport() && mode == 33);
}

void TAdditionList::CalculatePayments(TValute* firstBox, TValute* secondBox, TValute* baseBox) {
    const bool special = IsSpecialTemporary();
    const bool relief = AllowsConditionalPayment();
    const bool import = IsImport();
    const int docKind = GetDocKind();
    // Indexed by payment kind and zero from the start: a kind that is not set below stays at 0.
    // For a special temporary regime that leaves only index 0, whose rate goes into the line of
    // kind 2.
    std::array<double, 13> factor{};
    if (special) {
        factor[0] = 1;
    } else {
        factor[2] = factor[3] = factor[7] = relief ? 0 : 1;
        factor[4] = factor[5] = factor[6] = import && !relief ? 1 : 0;
        // VAT is charged on import outside conditional relief; an export has no VAT table.
        factor[8] = import && !relief ? 1 : 0;
        for (int k = 9; k <= 12; ++k)
            factor[size_t(k)] = 1;
    }
    const TPaymentRates rates = ratesOf(baseBox, secondBox, firstBox);
    TRanges& r = Ranges();
    using TBaseOf = std::function<double(int part, QString& name, QString& code)>;

    // The bases of the rate's parts, their breakdown and the pair into the line; the bases, unit codes
    // and breakdown come back for the second line.
    struct TPartBases {
        std::array<double, 3> bases{};
        std::array<QString, 3> names, codes;
        TSelected selected;
    };
    // Works on the main and limit parts of the line, but collects the bases of all three, since
    // the plus part and its sum are needed by fillThird afterwards.
    auto fillPair = [&](TPenalty* line, const TBaseItem& rate, double f, const TBaseOf& baseOf) {
        TPartBases b;
        for (int part = 0; part < 3; ++part)
            if (partOf(rate, part))
                b.bases[size_t(part)] = baseOf(part, b.names[size_t(part)], b.codes[size_t(part)]);
        // The breakdown is worked out from these bases, so they must be in place before
        // FillSelected.
        b.selected.Basis = b.bases;
        FillSelected(rate, rates, b.selected, f);
        line->ApplyRatePair(ratePairOf(rate, b.selected), comparisonModeOf(rate), baseBox);
        // The rate sign's unit is the part's unit for a rate per unit.
        for (const auto& [sign, part, code] :
             {std::tuple{line->StavPriznak(), *partOf(rate, 0), b.codes[0]},
              std::tuple{line->AltStavPriznak(), *partOf(rate, 1), b.codes[1]}})
            if (!IsPercentSign(*part.Sign) && part.Rate > 0 && !code.isEmpty() &&
                sign->EdIzm()->Code()->GetText() != code)
                sign->EdIzm()->Code()->SetText(code);
        return b;
    };
    // The plus part into the line's second line, or that line cleared.
    auto fillThird = [&](TPenalty* line, const TBaseItem& rate, const TPartBases& b) {
        TLinePenalty* add = line->Add();
        // Without a plus rate the second line is emptied, so that the plus part of a previously
        // chosen rate does not remain in the totals.
        if (!rate.HasPlus()) {
            add->ClearValues();
            return;
        }
        add->Vid()->SetText(line->Vid()->GetText());
        add->Base()->SetAsFloat(b.bases[2]);
        // A percent part has a sum of money as its base and needs a currency; a quantity must not
        // show one.
        if (IsPercentSign(rate.PlusSign))
            setCurrency(add->Base()->BaseValute(), baseBox);
        else
            add->Base()->BaseValute()->Clear();
        add->Stavka()->SetAsFloat(rate.PlusRate);
        add->StavPriznak()->Code()->SetText(rate.PlusSign.Code);
        add->StavPriznak()->NameValue()->SetText(b.names[2]);
        add->StavPriznak()->EdIzm()->Code()->SetText(b.codes[2]);
        add->Summa()->SetAsFloat(RoundBoxBAmount(b.selected.Amount[2]));
        setCurrency(add->Valute(), baseBox);
    };
    auto baseOfKind = [&](int kind) -> TBaseOf {
        // The captures are by value because the returned function is called after baseOfKind has
        // ended.
        return [this, baseBox, kind](int part, QString& n, QString& c) {
            return PaymentBase(baseBox, kind, part, n, c);
        };
    };
    // The payment code of the rate itself takes precedence over the code found in the line or
    // derived from the kind.
    auto ownCode = [](const TBaseItem& rate, const QString& fallback) {
        return rate.PaymentCode.trimmed().isEmpty() ? fallback : rate.PaymentCode.trimmed();
    };

    // Duties, kinds 2 to 6. A kind without a rate list or a chosen rate is passed over, the later kinds
    // are still worked out.
    for (int k = 2; k <= 6; ++k) {
        TPenalty* line = ItemPayment(k);
        // Here the line of kind 2 carries the rate chosen for kind 0, with code "98" and method
        // "ДТ". The ordinary line rules are not applied.
        if (k == 2 && special) {
            const TBaseItem* rate = r.CurrentItem(0);
            if (!rate)
                continue;
            line->Vid()->SetText(u"98"_s);
            fillPair(line, *rate, factor[0], baseOfKind(0));
            line->Way()->SetText(u"ДТ"_s);
        } else if (!r.List(k) || r.List(k)->Items.empty()) {
            continue;
        } else if (ApplyLineRules(k) && factor[size_t(k)] != 0) {
            // The rules go first: under conditional relief they close the line that does not apply.
            const TBaseItem* rate = r.CurrentItem(k);
            if (!rate)
                continue;
            // A code already in the line is kept unless the document kind is 35. A blank one is
            // derived from the kind: on import k = 4 takes kImport[2], "27"; on export only kinds
            // 2 and 3 get a code.
            QString vid = line->Vid()->GetText().trimmed();
            if (docKind == 35) {
                vid = u"98"_s;
            } else if (vid.isEmpty()) {
                static const char* const kImport[] = {"20", "23", "27", "29", "28"};
                if (import)
                    vid = QString::fromLatin1(kImport[k - 2]);
                else if (IsExport() && (k == 2 || k == 3))
                    vid = k == 2 ? u"25"_s : u"23"_s;
            }
            // Set before fillThird, which copies this code to the second line.
            line->Vid()->SetText(ownCode(*rate, vid));
            fillThird(line, *rate, fillPair(line, *rate, factor[size_t(k)], baseOfKind(k)));
        } else {
            // A zero rate marks the line as not charged for the ClearUnratedLines call that
            // follows.
            line->Stavka()->SetAsFloat(0);
        }
        line->ClearUnratedLines();
    }

    // Excise, kind 7.
    TPenalty* e = ItemPayment(7);
    if (const TBaseItem* rate = r.CurrentItem(7)) {
        if (ApplyExciseRules()) {
            QString vid = e->Vid()->GetText().trimmed();
            if (docKind == 35)
                vid = u"98"_s;
            else if (vid.isEmpty())
                vid = import ? u"84"_s : (IsExport() ? u"37"_s : QString());
            e->Vid()->SetText(ownCode(*rate, vid));
            const TPartBases bases =
                fillPair(e, *rate, factor[7], [this, baseBox](int part, QString& n, QString& c) {
                    return ExciseBase(baseBox, part, n, c);
                });
            // A rate per engine power in kilowatts is shown per horsepower (0.75 kW each).
            TEdIzm* power = gr31_->AutoPower();
            struct Side {
                TSPriznak* sign;
                TSpravPart* coef;
                TSpravPart* summa;
                bool main;
            };
            for (const Side& s : {Side{e->StavPriznak(), e->VesKoef(), e->Summa(), true},
                                  Side{e->AltStavPriznak(), e->AltVesKoef(), e->AltSumma(), false}}) {
                TEdIzm* unit = s.sign->EdIzm();
                const QString base = power->BaseUnitCode;
                // When the rate's unit is the base unit of the engine power box, the line shows
                // the unit in which the power was entered.
                if (!base.isEmpty() && (unit->Code()->GetText() == base || unit->BaseUnitCode == base))
                    unit->Code()->SetText(power->Code()->GetText());
                if (unit->Code()->GetText() == u"214"_s) {
                    s.coef->SetAsFloat(0.75);
                    // Dividing by the coefficient brings the sum to the shown unit: 75 becomes
                    // 100. Only the main sum is rounded, the alternative one keeps its fraction.
                    const double sum = s.summa->GetAsFloat() / 0.75;
                    s.summa->SetAsFloat(s.main ? RoundBoxBAmount(sum) : sum);
                } else {
                    // Removes a coefficient left from an earlier rate.
                    s.coef->Clear();
                }
            }
            fillThird(e, *rate, bases);
            if (rate->HasPlus())
                e->Add()->Way()->SetText(e->Way()->GetText());
        } else {
            e->Stavka()->SetAsFloat(0);
            e->ClearValues();
        }
        e->ClearUnratedLines();
    }

    // VAT, kind 8: on the customs value with the duties and the excise worked out above, all in the base
    // box's currency. With the setting InclUN on, a duty or excise charged conditionally ("УН") stays out
    // of the base.
    TPenalty* vat = ItemPayment(8);
    if (const TBaseItem* rate = r.CurrentItem(8); rate && vat && factor[8] != 0) {
        ApplyLineRules(8);
        const bool leaveOutUN = Settings() && Settings()->SetGr47 && Settings()->SetGr47->InclUN->Value;
        double charged = 0;
        for (int k = 2; k <= 7; ++k) {
            const TPenalty* line = ItemPayment(k);
            // Skipped lines add nothing to the VAT base, neither their main sum nor that of their
            // second line.
            if (!line || (leaveOutUN && line->Way()->GetText().trimmed() == u"УН"_s))
                continue;
            charged += line->Summa()->GetAsFloat() + line->Add()->Summa()->GetAsFloat();
        }
        const QString vid = vat->Vid()->GetText().trimmed();
        vat->Vid()->SetText(ownCode(*rate, vid.isEmpty() ? u"32"_s : vid));
        fillThird(vat, *rate,
                  fillPair(vat, *rate, factor[8], [&](int part, QString& n, QString& c) {
                      const double base = PaymentBase(baseBox, 8, part, n, c);
                      // Only a percent part with a base takes the charges; a part with a zero rate
                      // has base 0 and stays at 0. With a customs value of 1000, a duty of 100 and
                      // an excise of 50 the base is 1150; if the duty is "УН" and InclUN is on, it
                      // is 1050.
                      return base != 0 && IsPercentSign(*partOf(*rate, part)->Sign) ? base + charged : base;
                  }));
        vat->ClearUnratedLines();
    }

    if (docKind == 0 || docKind == 14) {
        // Kind 7 has no case in the rules, so this only fills a blank excise method in modes 14
        // and 18, also where no excise rate is chosen.
        ApplyLineRules(7);
        // Fees, kinds 9 and 10: one base of the main part, one amount.
        auto fee = [&](int k, const QString& defaultCode, bool countryRule) {
            TPenalty* line = ItemPayment(k);
            const TBaseItem* rate = r.CurrentItem(k);
            if (!rate)
                return;
            QString vid = rate->PaymentCode.trimmed();
            if (vid.isEmpty()) {
                int code = defaultCode.toInt();
                if (countryRule) {
                    // The rate is compared in whole hundredths to avoid testing a floating-point
                    // value for equality: 5.00 gives 500 and code 59, other rates 58. A country
                    // marked 'S' or 's' adds 2, giving 61 or 60.
                    code = RoundToInt(rate->Rate * 100) == 500 ? 59 : 58;
                    const QChar p = gr34_->CountryAttributes.Prefer;
                    if (p == u'S' || p == u's')
                        code += 2;
                }
                vid = QString::number(code);
            }
            line->Vid()->SetText(vid);
            QString name, unit;
            const double base = PaymentBase(baseBox, k, 0, name, unit);
            line->Base()->SetAsFloat(base);
            if (unit == u"XXX"_s)
                setCurrency(line->Base()->BaseValute(), baseBox);
            else
                line->Base()->BaseValute()->Clear();
            // A limit goes by its own base.
            QString limitName, limitUnit;
            // Without a limit the main base is passed twice. In the CalcItem call below the limit
            // base comes before the main one; swapping them would change the sum of any rate with
            // a limit.
            const double limitBase =
                rate->HasLimit() ? PaymentBase(baseBox, k, 1, limitName, limitUnit) : base;
            TSelected selected;
            line->Summa()->SetAsFloat(
                RoundBoxBAmount(CalcItem(*rate, rates, selected, limitBase, base, factor[size_t(k)])));
            setCurrency(line->Valute(), baseBox);
            line->Stavka()->SetAsFloat(factor[size_t(k)] * rate->Rate);
            // Cleared before the code is written, as clearing afterwards would remove it again.
            line->StavPriznak()->ClearValues();
            line->StavPriznak()->Code()->SetText(signCodeOf(rate->RateSign));
            // An existing method is kept. Of the two fees only kind 9 passes countryRule, so a
            // sanitary preference makes only that one "УН".
            if (line->Way()->GetText().trimmed().isEmpty())
                line->Way()->SetText(countryRule && gr36_->HasSanitPreference() ? u"УН"_s
                                                                                : DefaultPaymentMethod());
        };
        fee(9, u"58"_s, true);
        fee(10, u"54"_s, false);

        // Registration control and the conversion fee, kinds 11 and 12, on the customs value in the
        // national currency.
        auto control = [&](int k, bool needed, const QString& defaultCode) {
            TPenalty* line = ItemPayment(k);
            const TBaseItem* rate = r.CurrentItem(k);
            if (!rate)
                return;
            if (needed) {
                line->Vid()->SetText(ownCode(*rate, defaultCode));
                // Box 12 holds the total in its own currency (the national one unless it names another):
                // converting it from the invoice currency would count the exchange rate twice.
                const TDeclaration* decl = DeclarationOf(this);
                // Taken from the whole declaration and not from this item, which fits the rule
                // that only the first item is charged.
                const double value = decl ? decl->TotalCustomsValue() : 0;
                const double base = RoundBoxBAmount(
                    ConvertCurrencyAmount(decl ? orNationalBox(decl->MainCurrency()) : nullptr, nullptr, value));
                line->Base()->SetAsFloat(base);
                // The base has just been converted to the national currency, so its currency is
                // set to "000" whatever the payment currency is.
                line->Base()->BaseValute()->Code()->SetText(u"000"_s);
                TSelected selected;
                line->Summa()->SetAsFloat(
                    RoundBoxBAmount(CalcItem(*rate, rates, selected, base, base, factor[size_t(k)])));
                setCurrency(line->Valute(), baseBox);
                line->Stavka()->SetAsFloat(rate->Rate);
                line->StavPriznak()->ClearValues();
                line->StavPriznak()->Code()->SetText(signCodeOf(rate->RateSign));
                if (line->Way()->GetText().trimmed().isEmpty())
                    line->Way()->SetText(DefaultPaymentMethod());
            } else {
                // A fee that is not needed loses its rate, and the clearing below then treats the
                // line as uncharged, so a fee from an earlier calculation does not stay.
                line->Stavka()->SetAsFloat(0);
            }
            line->ClearUnratedLines();
        };
        control(11, NeedsRegControl(), u"57"_s);
        control(12, NeedsConversionFee(), u"60"_s);
    }

    const TDeclaration* d = Declaration();
    if (docKind == 0 && d && d->RegimePaymentFeature().trimmed() == u"РМ"_s) {
        for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k) {
            TPenalty* line = ItemPayment(k);
            // Only charged lines are changed, and a method starting with "У", such as "УР", is
            // kept. The second line follows the first one's final method.
            if (line->Stavka()->GetAsFloat() != 0 && !line->Way()->GetText().startsWith(u'У'))
                line->Way()->SetText(u"УН"_s);
            if (line->Add()->Stavka()->GetAsFloat() != 0)
                line->Add()->Way()->SetText(line->Way()->GetText());
        }
    }
    // Runs last because it judges the methods set above: lines with an unpaid method are emptied
    // and the others, blank ones depending on IsUnpaidMethod, become "ДТ". The pass for "РМ" needs
    // document kind 0, so the two do not meet.
    if (docKind == 35) {
        for (int k = GoodsPaymentKindFirst; k <= GoodsPaymentKindLast; ++k) {
            TPenalty* line = ItemPayment(k);
            if (IsUnpaidMethod(line->Way()->GetText()))
                line->ClearValues();
            else
                line->Way()->SetText(u"ДТ"_s);
        }
    }
}
