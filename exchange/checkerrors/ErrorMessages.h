// The checker's placeholder texts made into full messages: where a record's text says only that there is
// an error ("Ошибка "..."), the program's own message for its ERR_CODE (ERR_TXT.DBF) with the record's
// arguments filled in takes its place, and the scrambled correct value and arguments are stored in clear.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// The text with "&1".."&9" replaced by the trimmed arguments (separated by "|"); a placeholder whose
// number has no argument is removed, an "&" as the last character stays. Blank arguments change nothing.
// An "&" followed by anything but a digit raises rtl::ConvertError.
QString ExpandArguments(const QString& text, const QString& arguments);
// The same over OEM texts.
std::string ExpandArgumentsOem(std::string_view text, std::string_view arguments);

// The full message (OEM) for an error code from the message table's open area (order "CODE", untranslated)
// with the arguments (OEM) filled in; empty when the table has no text for the code.
std::string MessageText(int messageArea, std::string_view errorCode, std::string_view arguments);

// Fills in the messages over every record of the working table's area (open exclusively, untranslated),
// with the progress window counting records. Raises what ExpandArguments raises.
void FillErrorMessages(int workingArea, int messageArea, int mode);
