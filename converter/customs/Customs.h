// The customs functions of the description expressions: they read the current source record by field
// name, the run's flags (memory variables set by the document's conversion) and the settings mirror,
// and are registered by name in the run time's table. A missing field or a closed area goes up as the
// text's error; no function swallows one.
#pragma once

#include <string>
#include <string_view>

#include "converter/lib/Library.h"

namespace converter {

// What the customs functions keep for a run.
struct CustomsState {
    int rubCase = -1;  // RUBCASE, once per run; -1 before it is worked out
};

// A field of an area (alias, area number or NIL/empty for the selected one) of the current record.
xbase::Value fieldValue(const xbase::Value& area, std::string_view name);
xbase::Value fieldValue(std::string_view name);
// A field's value as trimmed text: texts trimmed, numbers without trailing zeros.
std::string fieldText(std::string_view name);

// A logical flag of the run (a memory variable); false when it is not set.
bool runFlag(Library& lib, std::string_view name);
// A numeric memory variable; 0 when it is not set.
double runNumber(Library& lib, std::string_view name);
// Whether a settings text says yes ("да", "1", "T", "Y").
bool settingYes(const std::string& oemText);

// CNVADDREC: a blank record appended to the area, stamped with the run's start date and time and the
// next record counter (NZP) where the table has those fields; answers success.
bool cnvAddRec(Library& lib, int area);

void registerCustoms(Library& lib, CustomsState& state);

// The parts, one file each.
void registerRegimeFunctions(Library& lib);
void registerUnitFunctions(Library& lib);
void registerCurrencyFunctions(Library& lib, CustomsState& state);
void registerNumberTextFunctions(Library& lib);
void registerRecordFunctions(Library& lib);
void registerPaymentFunctions(Library& lib);
void registerDocumentFunctions(Library& lib);
void registerRowFunctions(Library& lib);
void registerBoxFunctions(Library& lib);
void registerRealGrFunctions(Library& lib);
void registerBox47Functions(Library& lib);

}  // namespace converter
