// The per-goods back side of a declaration when the customs value split removes and adds goods items:
// the removed items' records leave the document's back-side table and the others follow their items'
// new numbers; an added item takes the back-side tables of the item before it.
#pragma once

#include <vector>

class TArcDocument;

// Deletes the back-side records of the goods numbers (as they were before the items went) from the
// document's back-side table (table 3, opened for the call when it is not open) and gives the later
// items' records their new numbers. Nothing when the table is not there.
void DeleteBackRecords(TArcDocument& doc, const std::vector<int>& numbers);

// Copies the back-side tables and texts of goods item n, other than those of boxes 40 and 44, into
// goods item n + 1; false when either item is missing.
bool CopyBackRecords(TArcDocument& doc, int n);
