// The engine's index entry points. They act on the selected work area: its structural CDX opens with the
// table, further CDX and NTX files are opened or created here, and one order (a tag) at a time controls
// navigation within its scope. Keys, seek values and scope bounds are bytes in the table's code page: the
// caller's text (CP1251) is turned into them when the area translates. Failures throw EngineError whose
// message names the index file and the tag.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/xbase/dbf/DbfError.h"

namespace xbase {

// Option bits of sx_IndexTag.
inline constexpr int kIndexUnique = 1;

// Ends of a scope for sx_GetScope.
inline constexpr int kScopeTop = 0;
inline constexpr int kScopeBottom = 1;

// Makes sure the structural index of every area opened from now on opens with its table; every
// opening of a work area calls it.
void attachIndexesToNewAreas();

// Called with the percentage done while tags are built (sx_IndexTag, sx_IndexTemp, sx_Reindex, pack).
using IndexProgressCallback = std::function<void(int percent)>;

}  // namespace xbase

// Creates (or replaces) a tag and makes it the area's order, on the first record in it. `file` empty: the
// table's structural CDX (for NTX tables an NTX named after the tag); a name ending in ".ntx" makes an NTX
// file, any other a CDX. Answers the new order's number.
int sx_IndexTag(std::string_view file, std::string_view tag, std::string_view keyExpression, int option,
                bool descending, std::string_view condition);
// An order built for this run only: its file is gone when the area closes (or the program ends).
int sx_IndexTemp(std::string_view keyExpression, std::string_view condition, bool descending);
// Opens a further CDX or NTX file; answers the number of orders now open.
int sx_IndexOpen(std::string_view file);
// Rebuilds every open index file of the area from its table (the table must be open exclusively).
void sx_Reindex();
// Closes every index file of the area, the structural one included; the area walks the file order.
void sx_CloseIndexes();

int sx_TagArea(std::string_view tag);  // the order of a tag; 0 when none is open
std::string sx_TagName(int order);     // empty when there is no such order
// Selects an order (0: the file order) and answers the one before. The scope is cleared.
int sx_SetOrder(int order);
int sx_IndexOrd();
std::string sx_IndexKey();  // key expression of the order; empty without one
// The key of the current record in the order as text: character keys as stored, numbers as Str()
// gives them, dates as "YYYYMMDD". Empty at end of file, without an order, or when the record is not in it.
std::string sx_KeyData();

// Both ends of the order's scope, as key prefixes; an empty end is open. False without an order.
bool sx_SetScope(std::string_view low, std::string_view high);
std::string sx_GetScope(int which);  // kScopeTop or kScopeBottom; empty when open

// Seeks the key (a prefix for character keys) in the order. Not found: end of file, or with soft seek on
// the next record in the order.
bool sx_Seek(std::string_view key);
bool sx_Found();
void sx_SetSoftSeek(bool on);

void sx_SetIndexProgress(xbase::IndexProgressCallback callback);
