// The units of measure that the chosen specific rates of a goods item need beside its own unit: the
// unit the rate is quoted in (an extra quantity to declare) and an engine power, each once.
#pragma once

#include "refdata/tariff/RateItems.h"

#include <QString>

#include <span>

// For each list (none: passed over) the item at its chosen index, when inside the list. Its last sign
// of main, plus and limit that is not "%" gives a pair of shown unit and unit; pairs of the kilogram, of
// the goods unit or of its base unit (from the units table, reference table 3, when that is open) are
// dropped. The first pair of an engine-power unit ("251", "214") gives the power unit, the first other
// the extra unit; the goods unit is the unit code itself.
void RateUnits(std::span<const TRateItems* const> lists, std::span<const int> chosen, QString& goodsUnit,
               QString& extraUnit, QString& powerUnit, const QString& unitCode);
