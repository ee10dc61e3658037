// The program's string resources: titles, lines and button captions of its messages, and the defaults
// of some settings, looked up by number.
#pragma once

#include <QString>

// The text of the resource; empty when there is none.
QString ResourceText(int id);
// Whether the resource exists (some resources are empty or a single blank on purpose).
bool HasResourceText(int id);

// Resources the routines here use by number.
enum : int {
    resDriveInvalidTitle = 10054,
    resDriveInvalidLine = 10055,
    resDiskNotReadyTitle = 10052,
    resDiskNotReadyLine = 10053,
    resWriteProtectedTitle = 10056,
    resWriteProtectedLine = 10057,
    resStartFileNotFound = 61442,
    resStartOutOfMemory = 61472,
};
