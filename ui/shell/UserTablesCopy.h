// The print program reads the user's reference tables from the printer folder of the work folder, so
// the main window copies them there after every document command: each file of the work folder named
// after one of the user tables, with any extension.
#pragma once

#include <QString>
#include <QStringList>

// The user tables, in the order they are copied.
QStringList UserTablesForPrinter();

// Copies the user tables of workFolder (stored form) into its "PRINTER\" folder, made when missing,
// overwriting; stops at the first file that fails. False when the work folder is missing, the target
// cannot be made or a copy failed. Nothing is reported to the user.
bool CopyUserTablesInto(const QString& workFolder);
