/*
 * Keeps the tariff rates and the non-tariff measures of one goods item, with the choice made in
 * each list. A refresh remembers the choices, empties the lists, refills them from the reference
 * tables and searches the new rate lists for what was chosen; the first user rate of each kind is
 * moved out beforehand and put back afterwards. Choices are bare indexes, so code that changes a
 * list must set its index again. Loading from a record or copying another object instead leaves
 * one item a list at index 0, and saving writes the items the indexes point at.
 */
#include "refdata/tariff/Ranges.h"

#include "core/data/NsiTables.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/AreaSelection.h"
#include "platform/vcl/Cursors.h"
#include "platform/xbase/Sx.h"
#include "refdata/tariff/PermissionReaders.h"

#include <QScopeGuard>

#include <algorithm>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSignsTable = 2;
constexpr int kOrderTable = 23;
constexpr int kDualUseTable = 28;
constexpr int kNoTable = -1;
// Measured on the trimmed code. A code of eight characters leaves the rate lists empty, while the
// measures are still read for it.
constexpr int kMinCodeLength = 9;

// The tariff table of each payment kind on import and on export.
struct TKindTables {
    int Import;
    int Export;
};
// Indexed by payment kind, so the row order is fixed. Kinds 4, 5, 6 and 8 have a table on import
// but none on export; kind 1 has none at all.
constexpr TKindTables kKindTables[RatesKindCount] = {
    {27, 27},
    {kNoTable, kNoTable},
    {NsiImportDuties, 5},
    {7, 8},
    {6, kNoTable},
    {6, kNoTable},
    {6, kNoTable},
    {10, 11},
    {12, kNoTable},
    {6, 6},
    {6, 6},
    {6, 6},
    {6, 6},
};

// The kinds whose lists are filled with the additional code.
bool rangesFillsWithAddCode(int kind) {
    return kind == 2 || kind == 3 || kind == rkExcise;
}

// No index is valid for an empty list, so the default choice 0 gives no item there.
bool rangesValidIndex(int index, size_t count) {
    return index >= 0 && size_t(index) < count;
}

TSouz* rangesTable(int index) {
    return index == kNoTable ? nullptr : OpenNsiTable(index, false);
}

// Trimming makes a field of blanks read as empty, which LoadFromRecord takes as nothing stored.
QString rangesReadField(int16_t workArea, const QString& field) {
    TFieldDescription desc;
    return ReadArchiveField(workArea, 0, field, desc, 0, QString()).trimmed();
}

// Tables of other kinds lack the choice fields: those are passed over.
void rangesWriteField(int16_t workArea, const QString& field, const QString& text) {
    bool present = false;
    {
        // sx_FieldNum looks in the selected work area, so the area has to be selected first; the
        // inner block limits that selection to the lookup.
        TAreaSelection selection(workArea);
        present = sx_FieldNum(field.toStdString()) != 0;
    }
    if (present)
        WriteArchiveField(workArea, field, text, false);
}

// A rate on value may be written as a blank sign or as "%"; both count as the same sign when
// choices are compared.
bool isValueSign(const QString& code) {
    const QString c = code.trimmed();
    return c.isEmpty() || c == u"%"_s;
}

// Equal codes, both on value, or the same currency and unit.
bool signsMatch(const TRateSign& sign, const QString& code, const QString& currency, const QString& unit) {
    if (sign.Code == code || (isValueSign(sign.Code) && isValueSign(code)))
        return true;
    // Choices remembered from box 47 bring currency and unit along, so a sign whose code differs
    // can still match by these two.
    return sign.Currency == currency && sign.Unit == unit;
}

void rememberRate(const TBox47Rate& rate, double& value, QString& sign, QString& currency, QString& unit) {
    value = rate.Rate;
    sign = rate.Sign;
    currency = rate.Currency;
    unit = rate.Unit;
}

}  // namespace

// The captions are taken from lists built without an owner on the first call and dropped again;
// later calls return the same array.
const std::array<QString, RatesKindCount>& RateKindCaptions() {
    static const std::array<QString, RatesKindCount> captions = [] {
        std::array<QString, RatesKindCount> c;
        for (int k = 0; k < RatesKindCount; ++k)
            if (std::unique_ptr<TBaseList> list = NewRateList(k, nullptr))
                c[size_t(k)] = list->Caption;
        return c;
    }();
    return captions;
}

// The position in this array is the tab number, the same one fillMeasures uses to pick the list it
// fills.
const std::array<QString, MeasureTabCount> MeasureTabCaptions = {
    u"Льготы|Преференцаильный режим\rдля товара|Преференции на пошлину\rиз развивающихся и наименее "
    u"развитых стран"_s,
    u"Лиценз.|Лицензирование|Лицензия"_s,
    u"Сертиф.|Сертификат\rбезопасности|Сертификат безопасности\r(соответствия)"_s,
    u"Подтв.Кода|Подтверждение соответствия\rкоду ТН ВЭД|Подтверждение соответствия\rкоду ТН ВЭД"_s,
    u"Подтв.происх.|Подтверждение\rсертификата происхождения|Подтверждение\rсертификата происхождения"_s,
    u"Там.лабор|Исследование\rтаможенной лабораторией|Исследование таможенной лабораторией"_s,
    u"Вал.контр|Контроль\rстоимости|Контроль\rтаможенной стоимости"_s,
    u"Разреш.|Разрешение на перемещение товара|Разрешение на перемещение товара"_s,
    u"Ограничения|Ограничения ввоза/вывоза товара|Ограничения ввоза/вывоза товара"_s,
};

// Filled by position in Refresh and RefreshWithAddCodes, so the field order matters: the origin
// country stands before the dispatch country, although RefreshWithAddCodes takes them the other
// way round.
struct TRanges::TQuery {
    QString Code;
    QString AddCode;
    bool WithAddCodes = false;
    QString OriginCountry;
    QString DispatchCountry;
    bool CheckDualUse = false;
    bool Import = true;
};

TRanges::TRanges(TRateListOwner* owner) : owner_(owner) {
    for (int k = 0; k < RatesKindCount; ++k)
        if (k != rkSecurity || DocumentKind() == 35)
            Lists[size_t(k)] = NewRateList(k, owner_);
    for (int t = 0; t < MeasureTabCount; ++t)
        Measures[size_t(t)].Caption = MeasureTabCaptions[size_t(t)];
}

TRanges::~TRanges() = default;

int TRanges::DocumentKind() const {
    const int kind = owner_ ? owner_->RateDocumentKind() : -1;
    return kind < 0 ? 0 : kind;
}

TBaseList* TRanges::List(int kind) const {
    return kind >= 0 && kind < RatesKindCount ? Lists[size_t(kind)].get() : nullptr;
}

// The names do not follow the kind numbers: kind 5 is kept in FV47K_1, kind 7 in FV47K4 and kind 9
// in FV47K_3. Changing a name here changes where both loading and saving look.
QString TRanges::StoredFieldOf(int kind) {
    static const char* const fields[RatesKindCount] = {"",        "",        "FV47K3", "FV47K7", "FV47K8",
                                                       "FV47K_1", "FV47K_2", "FV47K4", "FV47K5", "FV47K_3",
                                                       "FV47K_4", "FV47K_5", "FV47K_6"};
    return kind >= 0 && kind < RatesKindCount ? QString::fromLatin1(fields[kind]) : QString();
}

TBaseItem* TRanges::CurrentItem(int kind) const {
    const TBaseList* list = List(kind);
    if (!list || !rangesValidIndex(Chosen[size_t(kind)], list->Items.size()))
        return nullptr;
    return list->Items[size_t(Chosen[size_t(kind)])].get();
}

TPermissionItem* TRanges::CurrentMeasure(int tab) const {
    if (tab < 0 || tab >= MeasureTabCount)
        return nullptr;
    const TPermissionItems& items = Measures[size_t(tab)].Items;
    const int chosen = MeasureChosen[size_t(tab)];
    return rangesValidIndex(chosen, items.size()) ? items[size_t(chosen)].get() : nullptr;
}

// Only the rate lists count; measures may be present while this returns true.
bool TRanges::HasNoRates() const {
    return std::all_of(Lists.begin(), Lists.end(), [](const auto& l) { return !l || l->Items.empty(); });
}

// The lists themselves stay, only their items go. Loaded, Refreshed and DualUse are not touched,
// so the caller sets them as its own case needs.
void TRanges::ClearAll() {
    for (auto& list : Lists)
        if (list) {
            list->Items.clear();
            list->Stored = false;
        }
    for (TMeasureList& m : Measures)
        m.Items.clear();
    Chosen.fill(0);
    MeasureChosen.fill(0);
}

// The document kind may be known only once the goods item lies in its document.
void TRanges::ensureSecurityList() {
    // An existing list is kept as it is. When the kind is not 35 the list goes away together with
    // its items, and List(rkSecurity) then gives none.
    const bool wanted = DocumentKind() == 35;
    if (wanted && !Lists[rkSecurity])
        Lists[rkSecurity] = NewRateList(rkSecurity, owner_);
    else if (!wanted)
        Lists[rkSecurity].reset();
}

void TRanges::Refresh(const QString& code, const QString& originCountry, bool checkDualUse, bool import,
                      const QString& dispatchCountry) {
    refresh({code, QString(), false, originCountry, dispatchCountry, checkDualUse, import});
}

void TRanges::RefreshWithAddCodes(const QString& code, const QString& addCode, bool checkDualUse, bool import,
                                  const QString& dispatchCountry, const QString& originCountry) {
    refresh({code, addCode, true, originCountry, dispatchCountry, checkDualUse, import});
}

void TRanges::refresh(const TQuery& query) {
    std::array<TSaveStavPriz, RatesKindCount> saved{};
    TSouz* orders = NsiBases[kOrderTable];
    // The table is closed at the end only if it was opened here; one that was already open stays
    // open for whoever uses it.
    const bool ordersOpened = orders && !orders->active();
    if (ordersOpened)
        OpenNsiTable(kOrderTable, false);
    TAreaSelection area;
    // Guards run in reverse order of declaration: the user rates go back first, then this one
    // closes the table, and the area selection ends last.
    const auto closeOrders = qScopeGuard([&] {
        if (ordersOpened && orders->active())
            orders->close();
    });
    vcl::BusyCursor busy;
    // Must come before the user rates are moved out and the lists cleared, since it reads the
    // chosen items through indexes that are valid only for the lists as they stand now.
    SaveChoices(saved);

    // At most one user rate a kind is set aside, and comes back at the end of its list on every way out.
    struct TSetAside {
        std::unique_ptr<TBaseItem> Item;
        bool WasChosen = false;
    };
    std::array<TSetAside, RatesKindCount> aside;
    for (int k = 0; k < RatesKindCount; ++k) {
        TBaseList* list = List(k);
        if (!list)
            continue;
        TRateItems& items = list->Items;
        const auto user =
            std::find_if(items.begin(), items.end(), [](const auto& i) { return i->IsUserRate(); });
        if (user == items.end())
            continue;
        // Noted before the erase, while the position still agrees with Chosen.
        aside[size_t(k)].WasChosen = int(user - items.begin()) == Chosen[size_t(k)];
        aside[size_t(k)].Item = std::move(*user);
        items.erase(user);
    }
    // Runs after the search for the remembered choices and overrides its result for a chosen user
    // rate. With such a rate at index 1 and three items read from the tables, it returns at index
    // 3 and Chosen becomes 3. If the kind has lost its list, the rate is freed with the array
    // instead.
    const auto putBack = qScopeGuard([&] {
        for (int k = 0; k < RatesKindCount; ++k) {
            TBaseList* list = List(k);
            if (!list || !aside[size_t(k)].Item)
                continue;
            list->Items.push_back(std::move(aside[size_t(k)].Item));
            if (aside[size_t(k)].WasChosen)
                Chosen[size_t(k)] = int(list->Items.size()) - 1;
        }
    });

    // ClearAll also resets Stored and the choices, so all that has to survive must have been taken
    // out by now. The security list is settled next, before the filling that needs it.
    ClearAll();
    ensureSecurityList();
    // Without the sign table no rate list is filled; the measures are read all the same and get a
    // null pointer for it.
    TSouz* signs = OpenNsiTable(kSignsTable, false);
    if (signs && query.Code.trimmed().size() >= kMinCodeLength)
        for (int k = 0; k < RatesKindCount; ++k)
            fillKind(k, query, *signs);
    fillMeasures(query, signs);
    // An empty list gets 0, which CurrentItem answers with none.
    for (int k = 0; k < RatesKindCount; ++k)
        if (const TBaseList* list = List(k))
            Chosen[size_t(k)] = FindSavedItem(*list, saved[size_t(k)]);
    Loaded = false;
    Refreshed = true;
    // Reset even when no lookup is asked for, so the flag of an earlier code does not stay on.
    DualUse = false;
    if (query.CheckDualUse)
        DualUse = lookUpDualUse(query);
}

void TRanges::fillKind(int kind, const TQuery& query, TSouz& signs) {
    TBaseList* list = List(kind);
    if (!list || (kind == rkSecurity && DocumentKind() != 35))
        return;
    const TKindTables& tables = kKindTables[kind];
    // May be null, as for VAT on export; the list's fill is still called and receives the null
    // table.
    TSouz* table = rangesTable(query.Import ? tables.Import : tables.Export);
    const QString& country = kind == rkSpecialDuty ? query.DispatchCountry : query.OriginCountry;
    if (query.WithAddCodes && rangesFillsWithAddCode(kind))
        list->FillWithAddCodes(kind, table, signs, country, query.AddCode, query.Code);
    else
        list->Fill(kind, table, signs, country, query.Code);
}

void TRanges::fillMeasures(const TQuery& query, TSouz* signs) {
    const QString& code = query.Code;
    const bool import = query.Import;
    auto items = [this](int tab) -> TPermissionItems& { return Measures[size_t(tab)].Items; };
    ReadBaseDutyMeasures(items(0), OpenNsiTable(13, false), code, signs);
    ReadLicenceMeasures(items(1), OpenNsiTable(14, false), code, import, nullptr, nullptr);
    ReadSafetyMeasures(items(2), OpenNsiTable(15, false), code);
    ReadCodeConfirmations(items(3), OpenNsiTable(16, false), code);
    ReadOriginCertificates(items(4), OpenNsiTable(17, false), code);
    ReadLaboratoryMeasures(items(5), OpenNsiTable(24, false), code, import);
    ReadValueControl(items(6), OpenNsiTable(25, false), code, import, owner_);
    // This tab has no table read here, so its list is left empty.
    items(7).clear();
    ReadBans(items(8), OpenNsiTable(31, false), code, import,
             owner_ ? owner_->RateProcedureCode() : QString(), query.DispatchCountry);
}

bool TRanges::lookUpDualUse(const TQuery& query) const {
    TSouz* table = OpenNsiTable(kDualUseTable, false);
    if (!table || !table->active())
        return false;
    const QString key = query.WithAddCodes ? query.Code + query.AddCode : query.Code;
    // The row the seek lands on is the only one examined; at the end of the table the code lies in
    // no range.
    table->seek(key);
    if (table->eof())
        return false;
    QString low = table->FieldAsTrimString(u"OT"_s);
    QString high = table->FieldAsTrimString(u"DO"_s);
    if (query.WithAddCodes) {
        low += table->FieldAsTrimString(u"OT_ADD"_s);
        high += table->FieldAsTrimString(u"DO_ADD"_s);
    }
    // The bounds are inclusive and compared as text. A row from 8401100000 to 8401400000 covers
    // 8401300000. With additional codes the key and both bounds are joined in the same way, so
    // that the texts stay comparable.
    return low <= key && high >= key;
}

void TRanges::LoadFromRecord(int16_t workArea) {
    if (workArea == 0)
        return;
    TAreaSelection area(workArea);
    ClearAll();
    bool any = false;
    for (int k = 2; k < RatesKindCount; ++k) {
        TBaseList* list = List(k);
        if (!list)
            continue;
        // An item is added even when the field is empty, so that choice 0 set by ClearAll points
        // at something.
        std::unique_ptr<TBaseItem> item = NewRateItem(k);
        const QString text = rangesReadField(workArea, StoredFieldOf(k));
        // Tells SaveChoices whether to take the choice from this item or from the rows of box 47.
        list->Stored = !text.isEmpty();
        any = any || list->Stored;
        item->FromText(text);
        list->Items.push_back(std::move(item));
    }
    QString measures = rangesReadField(workArea, MeasuresField());
    any = any || !measures.isEmpty();
    for (int t = 0; t < MeasureTabCount; ++t) {
        std::unique_ptr<TPermissionItem> item = NewPermissionItem(t);
        if (item->FromText(measures) || Measures[size_t(t)].Items.empty())
            Measures[size_t(t)].Items.push_back(std::move(item));
    }
    // True only if at least one rate field or the measures field held text; a blank record leaves
    // it false.
    Loaded = any;
}

void TRanges::SaveToRecord(int16_t workArea) {
    if (workArea == 0)
        return;
    // A separate pass over all kinds before the first write, so that a bad index cannot leave a
    // half-written record. Three items with choice 3 throw; an empty list is accepted and its
    // field is left as it was.
    for (int k = 2; k < RatesKindCount; ++k)
        if (const TBaseList* list = List(k); list && !list->Items.empty() && !CurrentItem(k))
            throw std::out_of_range("The chosen rate " + std::to_string(Chosen[size_t(k)]) +
                                    " of payment kind " + std::to_string(k) + " lies outside its list of " +
                                    std::to_string(list->Items.size()) + " items");
    TAreaSelection area(workArea);
    for (int k = 2; k < RatesKindCount; ++k)
        if (const TBaseItem* item = CurrentItem(k))
            rangesWriteField(workArea, StoredFieldOf(k), item->ToText());
    QString text;
    // Each tab adds its part in tab order; a tab without a chosen item adds a bare separator.
    for (int t = 0; t < MeasureTabCount; ++t) {
        if (const TPermissionItem* item = CurrentMeasure(t))
            item->AppendText(text);
        else
            text += u'|';
    }
    rangesWriteField(workArea, MeasuresField(), text);
    Loaded = false;
}

void TRanges::AssignFrom(const TRanges& other) {
    // The other object must not be this one, since its items are read only after this clearing.
    // Stored stays false for the copies, so a following SaveChoices turns to box 47.
    ClearAll();
    for (int k = 2; k < RatesKindCount; ++k) {
        TBaseList* list = List(k);
        if (!list)
            continue;
        std::unique_ptr<TBaseItem> item = NewRateItem(k);
        if (const TBaseItem* source = other.CurrentItem(k))
            item->FromText(source->ToText());
        list->Items.push_back(std::move(item));
    }
    for (int t = 0; t < MeasureTabCount; ++t) {
        std::unique_ptr<TPermissionItem> item = NewPermissionItem(t);
        if (const TPermissionItem* source = other.CurrentMeasure(t)) {
            QString text;
            source->AppendText(text);
            item->FromText(text);
        }
        Measures[size_t(t)].Items.push_back(std::move(item));
    }
    Loaded = true;
    Refreshed = other.Refreshed;
}

void TRanges::SaveChoices(std::array<TSaveStavPriz, RatesKindCount>& saved) const {
    for (int k = 0; k < RatesKindCount; ++k) {
        TSaveStavPriz& s = saved[size_t(k)];
        s = TSaveStavPriz();
        const TBaseList* list = List(k);
        if (!list)
            continue;
        // An item read back from the record comes before box 47. Only the sign codes are kept from
        // it, and the currency and unit texts stay empty.
        if (const TBaseItem* item = CurrentItem(k); item && list->Stored) {
            s.Rate = item->Rate;
            s.LimitRate = item->LimitRate;
            s.PlusRate = item->PlusRate;
            s.RateSign = item->RateSign.Code;
            s.LimitSign = item->LimitSign.Code;
            s.PlusSign = item->PlusSign.Code;
            s.PaymentCode = item->PaymentCode;
            s.Description = item->Description;
            continue;
        }
        const std::vector<TBox47RateRow> rows =
            owner_ ? owner_->RateBox47Rows(k) : std::vector<TBox47RateRow>();
        if (rows.empty())
            continue;
        const TBox47RateRow& row = rows.front();
        s.PaymentCode = row.PaymentCode;
        s.PaymentMethod = row.PaymentMethod;
        if (row.Second.Empty) {
            rememberRate(row.First, s.Rate, s.RateSign, s.RateCurrency, s.RateUnit);
            // A blank sign matches like one on value, and being unequal to the empty default it
            // also keeps a remembered zero rate from passing for an empty record.
            s.LimitSign = u" "_s;
        } else if (isValueSign(row.First.Sign)) {
            rememberRate(row.First, s.Rate, s.RateSign, s.RateCurrency, s.RateUnit);
            rememberRate(row.Second, s.LimitRate, s.LimitSign, s.LimitCurrency, s.LimitUnit);
        } else {
            // The first rate is not on value, so the two change places: 0.5 a unit followed by 10
            // % is remembered as main rate 10 with limit 0.5.
            rememberRate(row.Second, s.Rate, s.RateSign, s.RateCurrency, s.RateUnit);
            rememberRate(row.First, s.LimitRate, s.LimitSign, s.LimitCurrency, s.LimitUnit);
        }
        // The second row supplies the additional component from its first rate; further rows are
        // not looked at.
        if (rows.size() > 1)
            rememberRate(rows[1].First, s.PlusRate, s.PlusSign, s.PlusCurrency, s.PlusUnit);
        // The owner cannot be null here, because without one there are no rows. Other kinds keep
        // the blank letter.
        if (k == rkDuty || k == rkExcise)
            s.Preference = owner_->RateBox36Letter(k);
    }
}

int TRanges::FindSavedItem(const TBaseList& list, const TSaveStavPriz& saved) {
    const TRateItems& items = list.Items;
    // An empty record remembers nothing: the walk would match any zero rate on value.
    if (saved.Rate >= 0 && saved != TSaveStavPriz()) {
        // Holds the first item that reached each level: 1 for the main rate, 2 with the limit, 3
        // with the plus rate, 4 with the description. Slot 0 is unused. If item 0 has the
        // remembered 10 % without its limit and item 1 has both, the slots read 0 and 1 and item 1
        // wins unless a later one gets further.
        std::array<int, 5> firstOfLevel = {-1, -1, -1, -1, -1};
        const QString blankCode = saved.PaymentCode.trimmed();
        for (size_t i = 0; i < items.size(); ++i) {
            const TBaseItem& item = *items[i];
            // Tested before the rates are compared, so with this payment method a zero-rate item
            // is taken whatever rate was remembered; a remembered letter must also begin the
            // item's preference code.
            if (saved.PaymentMethod == u"УН"_s && item.Rate == 0 &&
                (saved.Preference == u' ' ||
                 (!item.PreferenceCode.isEmpty() && item.PreferenceCode[0] == saved.Preference)))
                return int(i);
            if (item.Rate != saved.Rate ||
                !signsMatch(item.RateSign, saved.RateSign, saved.RateCurrency, saved.RateUnit))
                continue;
            int level = 1;
            if (item.LimitRate == saved.LimitRate &&
                signsMatch(item.LimitSign, saved.LimitSign, saved.LimitCurrency, saved.LimitUnit)) {
                level = 2;
                if (item.PlusRate == saved.PlusRate &&
                    signsMatch(item.PlusSign, saved.PlusSign, saved.PlusCurrency, saved.PlusUnit)) {
                    level = 3;
                    if (item.Description == saved.Description) {
                        level = 4;
                        // A full match ends the walk at once. A blank remembered payment code fits
                        // every item.
                        if (item.PaymentCode == saved.PaymentCode || blankCode.isEmpty())
                            return int(i);
                    }
                }
            }
            // An item that reaches a level also counts for those below it. Slots already taken are
            // kept, so the earlier item wins a tie.
            for (int l = 1; l <= level; ++l)
                if (firstOfLevel[size_t(l)] < 0)
                    firstOfLevel[size_t(l)] = int(i);
        }
        for (int l = 4; l >= 1; --l)
            if (firstOfLevel[size_t(l)] >= 0)
                return firstOfLevel[size_t(l)];
    }
    // Without a match the greatest rate is chosen among those with the sign of the first positive
    // one, since rates of different signs cannot be compared. From 0 %, 5 %, 0.2 a unit and 15 %
    // it picks index 3. Equal rates keep the earlier item, and a list without a positive rate
    // gives 0.
    const auto positive = std::find_if(items.begin(), items.end(), [](const auto& i) { return i->Rate > 0; });
    if (positive == items.end())
        return 0;
    const QString sign = (*positive)->RateSign.Code;
    int best = int(positive - items.begin());
    for (size_t i = size_t(best) + 1; i < items.size(); ++i)
        if (items[i]->RateSign.Code == sign && items[i]->Rate > items[size_t(best)]->Rate)
            best = int(i);
    return best;
}

void TRanges::PreferenceLetters(std::array<QChar, RatesKindCount>& letters) const {
    // The letters are Cyrillic, not the Latin ones that look the same.
    const QChar none = u'О';
    for (int k = 0; k < RatesKindCount; ++k) {
        const TBaseItem* chosen = CurrentItem(k);
        const QString pref = chosen ? chosen->PreferenceCode.trimmed() : QString();
        QChar letter = pref.isEmpty() ? none : pref[0];
        // An item's own letter equal to the default also gets here. Chosen 5 % beside 15 % gives
        // the reduced letter; beside a rate of another sign it does not.
        if (chosen && letter == none && (k == rkDuty || k == rkExcise)) {
            // A greater rate of the same sign in the list means the chosen one is a reduced rate.
            for (const auto& item : List(k)->Items)
                if (item->Rate > chosen->Rate && item->RateSign.Code == chosen->RateSign.Code)
                    letter = u'С';
        }
        if (chosen && letter == none && k == rkVat && chosen->Rate == 10)
            letter = u'З';
        letters[size_t(k)] = letter;
    }
}
