// The customs functions of the description expressions: they read the current source record by field
// name, the run's flags (memory variables set by the document's conversion) and the settings mirror,
// and are registered by name in the run time's table. A missing field or a closed area goes up as the
// text's error; no function swallows one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "converter/lib/Library.h"

namespace converter {

// What the customs functions keep for a run.
struct CustomsState {
    int rubCase = -1;  // RUBCASE, once per run; -1 before it is worked out
};

// A field of an area (alias, area number or NIL/empty for the selected one) of the current record.
xbase::Value fieldValue(const xbase::Value& area, std::string_view name);
xbase::Value fieldValue(std::string_view name);
// A value as trimmed text: texts trimmed, numbers without trailing zeros.
std::string valueText(const xbase::Value& v);
// A field's value so (valueText).
std::string fieldText(std::string_view name);
// A text padded on the left with zeros to the width.
std::string zeroPadded(std::string s, size_t width);

// A logical flag of the run (a memory variable); false when it is not set.
bool runFlag(Library& lib, std::string_view name);
// A numeric memory variable; 0 when it is not set.
double runNumber(Library& lib, std::string_view name);
// Whether a settings text says yes ("да", "1", "T", "Y").
bool settingYes(const std::string& oemText);

// Whether a currency code is the national one ("000"), or empty when that counts too.
bool isNationalCurrency(const std::string& code, bool emptyCounts);

// A key of the run's extra parameters (AEXTRAPARS); NIL when it is not there.
xbase::Value extraParam(Library& lib, std::string_view key);
void setExtraParam(Library& lib, std::string_view key, const xbase::Value& value);

// Another function of the table called with values (the customs functions build on each other).
xbase::Value callNamed(Library& lib, xbase::FunctionCall& c, const char* name, std::vector<xbase::Value> args);

// A text read as a field type letter gives it: "C"/"M" text, "N" number, "D" date, "L" true for a
// leading "T"; NIL for any other type.
xbase::Value textAs(const std::string& text, const std::string& type, const xbase::ExprSettings& settings);

// CNVADDREC: a blank record appended to the area, stamped with the run's start date and time and the
// next record counter (NZP) where the table has those fields; answers success.
bool cnvAddRec(Library& lib, int area);

// A row of the current result table (CCURRDST): a stamped record with the fields it has filled in.
using RowFields = std::vector<std::pair<std::string, xbase::Value>>;
bool appendRow(Library& lib, const RowFields& fields);
// The fields of the result table's current record, where it has them (NIL leaves a field as it is).
void putRowFields(Library& lib, const RowFields& fields);
xbase::Value rowField(Library& lib, std::string_view name);
// Whether the result table stands on a record.
bool resultAtRecord(Library& lib);
// G071..G073 of the document's main result table DST1.
RowFields documentNumber();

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
void registerGoodsTextFunctions(Library& lib);
void registerPartyFunctions(Library& lib);
void registerDtsFunctions(Library& lib);
void registerInformationFunctions(Library& lib);
void registerTransportFunctions(Library& lib);
void registerRebuildFunctions(Library& lib);

}  // namespace converter
