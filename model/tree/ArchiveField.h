// Reading and writing one field of the current record of an archive table, translating between the
// field types and the texts values hold in memory: dates "DD.MM.YYYY" in memory ("  .  .    " for none)
// and "YYYYMMDD" in the table, numbers with a point, memos as whole texts. Both let pending window
// messages run (throttled), so a document of thousands of fields keeps its window alive while it loads
// or saves, and both select the caller's work area again when they end, also after an error.
#pragma once

#include "model/tree/GraphMain.h"

#include <QString>

#include <cstdint>

// The text of a date that is none.
inline const QString kEmptyDateText = QStringLiteral("  .  .    ");

// The name without its leading decimal digits: callers may put digits before a field name.
QString StripFieldDigits(const QString& fieldName);

// Whether the table of the archive work area has the field (by the name without its leading digits);
// false for work area 0.
bool ArchiveHasField(int16_t workArea, const QString& fieldName);

// The field's text from the current record of the archive work area (none when it is 0), or defaultText
// when the table lacks the field (desc.InArchive then becomes false); each field read advances the
// long-operation gauge. With a description work area the field's description for the mode is read too
// (by the name with its digits), which may empty the text. A name of digits only reads nothing.
QString ReadArchiveField(int16_t workArea, int16_t descWorkArea, const QString& fieldName,
                         TFieldDescription& desc, int mode, const QString& defaultText);

// Writes the text into the field by the field's type in the table: C (trimmed unless keepSpaces), N
// (rounded half away from zero to the field's decimals), M, D (a "dd.mm.yy" text gets its century:
// years from "8" on are 19yy), L. I fields and other types are never written. Nothing for work area 0
// or an empty name.
void WriteArchiveField(int16_t workArea, const QString& fieldName, const QString& text, bool keepSpaces);

// "DD.MM.YYYY" of a date text in the program's short format, normalised; kEmptyDateText for a blank
// text or a text that is no date.
QString NormalizeDateText(const QString& text);
// The day number of a "DD.MM.YYYY" text; 0 for a blank text or one that is no date.
double DateOfText(const QString& text);
