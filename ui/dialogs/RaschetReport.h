// The report of the customs value split: the data of the calculation, the formulas and the goods table
// with each line's shares, customs value and statistical value, as an HTML page in the report window.
// The columns of costs the document does not have are left out, in the rows and in the totals alike.
#pragma once

#include <QString>

class TCustomsCost;

// "Расчет таможенной стоимости для " + the kind's archive title + " № " + the document number.
QString CustomsCostReportTitle(const TCustomsCost& model);

// The page up to the end of the goods table; the body's end is not part of it.
QString CustomsCostReportBody(const TCustomsCost& model, const QString& title);

// Writes the page into a new temporary "~FR….TMP" file in Windows-1251 and shows it in the report
// window, not modally; a page that could not be written whole is closed and shown as far as it got.
// The file's name.
QString WriteCustomsCostReport(const TCustomsCost& model);
