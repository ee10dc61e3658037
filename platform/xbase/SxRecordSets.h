// Sets of records an area's view keeps to, beside its condition: the query's own bits, which a caller
// may set and clear record by record (the set then replaces the condition: a record is in the view
// exactly when its bit is on), and record filters built bit by bit under a handle and put in force on
// top of the condition. Bits start from the condition's records when one is set, else from none.
// A new condition (sx_SetFilter, sx_Query) drops the query bits and takes any record filter out of force.
#pragma once

#include <cstdint>
#include <vector>

namespace xbase {
class WorkArea;
// The area's condition changes: its query bits go and its record filter is no longer in force.
void dropRecordSets(WorkArea& area);
// The bits that bound the area's view: its query bits, else the record filter in force; none when neither
// is. A record whose bit is off is outside the view, so a count need look at the others only.
const std::vector<bool>* viewBits(WorkArea& area);
}  // namespace xbase

// On the selected area. Record numbers outside the table are ignored (a bit of none is off).
void sx_SetQueryBit(uint32_t recNo, bool on);
bool sx_GetQueryBit(uint32_t recNo);
// A new empty record filter; its handle (above 0).
int sx_RYOFilterCreate();
bool sx_RYOFilterSetBit(int handle, uint32_t recNo, bool on);
// Puts the filter in force: only its records stay in the view, within the condition. Any mode given
// combines that way. False for a handle that is not the area's.
bool sx_RYOFilterActivate(int handle, int mode);
bool sx_RYOFilterDestroy(int handle);
