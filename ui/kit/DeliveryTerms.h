// The delivery-terms book USL_POST.DBF of the reference folder: its numeric code KOD (two characters)
// and its letter code KODR (three characters, the Incoterms abbreviation), picked from a list or looked
// up by the letters.
#pragma once

#include <QString>

// The picker opened on a numeric code; 1 when a term was chosen, with its two codes, else 0 and the
// codes untouched.
int SelectDeliveryTerms(const QString& numericCode, QString& chosenCode, QString& chosenLetters);

// KOD of the record whose KODR equals the letters (trimmed, without regard to case); empty when none or
// the book does not open.
QString DeliveryTermsCode(const QString& letters);
