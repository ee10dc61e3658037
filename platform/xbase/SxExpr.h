// The engine's expression entry points. They act on the selected work area; expression texts come in
// the caller's bytes (CP1251) and are turned into the table's bytes when the area translates. A failing
// expression (syntax, unknown field or function, types) throws EngineError(kErrExpression) whose message
// names the expression and the position. Conditions set with sx_SetFilter or sx_Query are compiled once
// and evaluated per record by the area's navigation, together with hidden deleted records and the
// order's scope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/dbf/DbfError.h"

namespace xbase {

inline constexpr int kErrExpression = 1040;

// Result types of sx_EvalTest.
inline constexpr int kEvalText = 1;
inline constexpr int kEvalNumber = 2;
inline constexpr int kEvalLogical = 3;
inline constexpr int kEvalDate = 4;

}  // namespace xbase

// Evaluated on the current record. sx_EvalString gives text as it is, numbers as Str() shows them, dates
// as "YYYYMMDD" and logicals as T or F.
std::string sx_EvalString(std::string_view expression);
bool sx_EvalLogical(std::string_view expression);
double sx_EvalNumeric(std::string_view expression);
// The expression's result type (kEvalText ... kEvalDate); 0 for a type none of these.
int sx_EvalTest(std::string_view expression);

// The record number of the first visible record satisfying the condition, 0 when none. Without
// `continueSearch` the search starts at the first record (the last one going backward); with it, at the
// record after (before) the current one. When nothing is found the area goes back to where it was.
uint32_t sx_Locate(std::string_view condition, bool backward, bool continueSearch);

// The area's condition: only records that satisfy it are visible. A blank text clears it.
void sx_SetFilter(std::string_view condition);
// Sets the condition as sx_SetFilter and answers how many records of the table it lets through (as
// sx_QueryRecCount).
uint32_t sx_Query(std::string_view condition);
// The condition in force (as it was given); empty when none.
std::string sx_DBFilter();
// Records of the query: visible records of the whole table, in file order, ignoring the scope.
uint32_t sx_QueryRecCount();
// Records visible through the scope and the query.
uint32_t sx_Count();
// sx_Count, but a walk stops at `limit` records: for an answer such as "fewer than ten".
uint32_t sx_CountUpTo(uint32_t limit);
// sx_Count when it needs no walk through the records (no condition and no hidden deleted records, or
// bits that bound the view); none when only the walk can tell.
std::optional<uint32_t> sx_CountWithoutWalk();
// The order's entries in the scope (the file's records when the order cannot count them): what sx_Count
// gives at most.
uint32_t sx_ScopeCount();
// Whether no record is visible through the scope and the query: one move to the top, whatever the
// table's size. The position stays.
bool sx_NoneVisible();

// Whether a field of the current record is empty: blanks, zero, no date, false, no memo.
bool sx_Empty(std::string_view field);
