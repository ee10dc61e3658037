/*
 * Derives the extra unit and the power unit from the chosen rates. RateUnits collects at most one
 * pair of shown unit and unit per list, removes those that need no separate quantity, and gives
 * the first ordinary and the first power pair to the outputs. The units table is consulted only
 * when already open, and looking up the base unit moves its position.
 */
#include "refdata/tariff/RateUnits.h"

#include "core/data/NsiTables.h"
#include "core/text/TextEdit.h"
#include "platform/vcl/Field.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kUnitsTable = 3;
constexpr int kLeastPairs = 3;
const QString kKilogram = u"166"_s;

// The base unit of a unit code from the units table when that is open; the code itself otherwise.
QString baseUnitOf(const QString& unitCode) {
    if (IsBlank(unitCode) || unitCode == u"000"_s)
        return unitCode;
    TSouz* units = NsiBases[kUnitsTable];
    if (!units || !units->active())
        return unitCode;
    const vcl::Field* kod = units->findField(u"KOD"_s);
    // The found row's code is compared again, so a seek that lands on another row cannot supply a
    // foreign base unit.
    if (!kod || !units->seek(PadRight(unitCode, kod->size(), u' ')) ||
        units->FieldAsTrimString(u"KOD"_s).trimmed() != unitCode)
        return unitCode;
    const QString base = units->FieldAsTrimString(u"KOD_BAZ_ED"_s).trimmed();
    return base.isEmpty() ? unitCode : base;
}

bool isPowerUnit(const QString& unit) {
    return unit == u"251"_s || unit == u"214"_s;
}

}  // namespace

void RateUnits(std::span<const TRateItems* const> lists, std::span<const int> chosen, QString& goodsUnit,
               QString& extraUnit, QString& powerUnit, const QString& unitCode) {
    // The outputs are cleared before unitCode is read, so the caller must not pass the same string
    // as both.
    goodsUnit.clear();
    extraUnit.clear();
    powerUnit.clear();
    const QString code = unitCode.trimmed();
    const QString base = baseUnitOf(code);

    std::vector<std::pair<QString, QString>> pairs;  // shown unit, unit
    for (size_t i = 0; i < lists.size() && i < chosen.size(); ++i) {
        // The negative check must precede the cast: -1 as size_t would be a huge index. A negative
        // index thus means nothing chosen.
        if (!lists[i] || chosen[i] < 0 || size_t(chosen[i]) >= lists[i]->size())
            continue;
        const TBaseItem& item = *(*lists[i])[size_t(chosen[i])];
        const TRateSign* sign = nullptr;
        // There is no break, so the last specific sign wins: limit over plus, plus over main.
        for (const TRateSign* s : {&item.RateSign, &item.PlusSign, &item.LimitSign})
            if (!IsPercentSign(*s))
                sign = s;
        if (!sign)
            continue;
        const QString shown = sign->ShownUnit.trimmed();
        const QString unit = IsBlank(sign->Unit) ? shown : sign->Unit.trimmed();
        // Pairs are compared by unit alone; of two with the same unit the first one's shown unit
        // stays.
        if (std::none_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.second == unit; }))
            pairs.emplace_back(shown, unit);
    }
    // The goods unit's code is matched against the shown unit, its base against the unit.
    std::erase_if(pairs, [&](const auto& p) {
        return p.first == kKilogram || p.second == kKilogram || p.first == code || p.second == base;
    });
    // The blank pairs stand last and count as non-power, so at most they set extraUnit to the
    // empty text it already has.
    while (pairs.size() < size_t(kLeastPairs))
        pairs.emplace_back();

    goodsUnit = unitCode;
    bool extraTaken = false, powerTaken = false;
    for (const auto& [shown, unit] : pairs) {
        // One power code in the pair is enough. Pairs shown as 796, 251 and 112 give extra unit
        // 796 and power unit 251; 112 is left out.
        const bool power = isPowerUnit(shown) || isPowerUnit(unit);
        if (!power && !extraTaken) {
            extraUnit = shown;
            extraTaken = true;
        } else if (power && !powerTaken) {
            powerUnit = shown;
            powerTaken = true;
        }
    }
}
