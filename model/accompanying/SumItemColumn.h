// The total of one goods column: documents whose total boxes must equal the sum of a value that every
// goods item holds (the bill of lading's places, weights and amount) recount it here.
#pragma once

#include <QString>

class TArcDocument;
class TValue;

// Sums the numbers of the value named `name` over the document's goods items (an empty text counts 0)
// and writes the sum into `total` when it differs from what the total holds by more than the rounding
// noise. The value is found directly under the first item by its field name (an editable one) and taken
// at the same place under every item. True when the total was changed; binding it to a window is the caller's. A document
// without items, or whose first item has no such value, changes nothing.
bool SumItemColumn(TArcDocument* document, const QString& name, TValue* total);
