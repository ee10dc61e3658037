// The working copy of the checker's ERRORS.DBF. Modes 0 and 2: the real errors of the table (a non-empty
// ERR_CODE) go into a table of the work folder named "FN" and six digits of the time, which gains the
// declaration's registration number ND and the corrected mark when the checker wrote neither, and whose
// placeholder texts become full messages; the report writes it back over ERRORS.DBF and deletes it when
// it closes. Mode 1: the checker's table itself is worked on. Either way the table ends up with the tag
// "ND" over the real errors, open shared (mode 1: exclusively) in that order on its first record.
#pragma once

#include <QString>

class TSouz;

// A new name "FN" + six digits + ".tmp" in the work folder (stored form), from the time of day.
QString MakeErrorsWorkFileName();

// Builds and opens the working table for the copy folder into `working`; opens the explanations
// (DBF\ERR_MSG.DBF, order "Msg_Id") into `explanation` when given. Answers the working file's stored
// name (made for mode 1 too, where no such file is written). A step that fails raises ECheckErrors with
// its number; an argument placeholder the messages cannot read raises rtl::ConvertError. On any failure
// the tables are closed and no working file is left behind; ERRORS.DBF stays as it was.
QString PrepareErrors(const QString& copyFolder, TSouz& working, int mode, TSouz* explanation);
