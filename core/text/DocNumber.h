// Numbers of customs documents: the declaration number of office code, date and serial number
// separated by "/", and the longer registration numbers of accompanying and payment documents.
#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

// "OOO/DDMMYY/NNNNNN": the office cut or padded with blanks to 3, the date (six blanks for none, date
// 0), the serial number cut to 6 and padded with zeros on the left.
QString FormatDocNumber(const QString& office, const QString& number, rtl::DateTime date);
// Whether the text is a declaration number of 11, 16, 17 or 22 characters: "/" in place, digits and
// blanks (after an optional mark "Усл" or "Ошб"), and a date DDMMYY that exists; a blank date passes
// unless dateRequired. A bad number, unless quiet, is told as "Неверно заполнен номер документа".
bool CheckDocNumber(const QString& text, bool quiet, bool dateRequired);
// Whether the trimmed text is a registration number of 22, 25 or 27 characters.
bool IsValidRegNumber(const QString& text);
