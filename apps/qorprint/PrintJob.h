// A print task carried out: the kind's form filled from the task's record through the viewer's print
// mapper and shown in the designer's preview, from which the user prints to a printer or a PDF file;
// with Setup only the print setup. A task that cannot be done is told in the system's words.
#pragma once

#include <QString>

// Exit code 0 once the user has printed or closed the preview (or the setup), 1 when the task could not be
// done: its reason goes to the standard error stream and, unless pdfFile is given, into a message box.
// A pdfFile prints the filled form into that file at once in place of the preview.
int RunPrintTask(const QString& taskFile, const QString& pdfFile = QString());
