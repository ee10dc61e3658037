// The print forms the library prints, as the print bridge calls them: "000", the cargo declaration with
// all its sheets, and "099", one additional sheet of it alone (the sheet the declaration window's print
// of the current sheet wrote into PRINTER\PRNFDEFS.INI, form TD2, "OPTION INSTANCECOUNT"). Mode 2 shows
// the print preview, from which the user prints to a printer or a PDF file; mode 2 with bit 64 (66)
// prints at once: into the PDF file PRNFDEFS.INI names under [Output] File when it names one, else on
// the system's printer.
#pragma once

#include "apps/treport/PrintRequest.h"

#include <QString>

class QWidget;

inline constexpr int kPrintModePreview = 2;
inline constexpr int kPrintModeAtOnce = 64;

// True when the form was printed or previewed. False for a form or mode it does not print, and after a
// message to the user for a text it cannot read, a table that does not open or a record it lacks:
// nothing is printed then.
bool PrintForm(const TPrintFolders& folders, QWidget* window, const QString& form, const QString& text, int mode);

// The additional sheet form TD2's block of PRNFDEFS.INI names as "OPTION INSTANCECOUNT"; 0 when none.
int ChosenAdditionalSheet(const QString& prnFDefs);
