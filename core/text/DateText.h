// Checks of date texts typed into masked date boxes, and the short date text of a DBF date.
#pragma once

#include <QString>

// Whether the text of a masked date box holds a date: a blank text and the empty masks "  .  .  " and
// "  .  .    " do. A bad date, with showMessage, is told to the user as "Введенная дата некорректна!".
bool CheckDateText(const QString& text, bool showMessage);
// Whether the trimmed text, or its part before the first blank (a date followed by a time), is a date
// in the short date format.
bool IsDateText(const QString& text);
// "DD.MM.YY" of a "YYYYMMDD" text.
QString DbfDateToText(const QString& dbfDate);
