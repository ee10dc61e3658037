// The first print road: the framework's print program QORPRINT under the program folder, started with
// its task file CORVANTA.INI in the work folder. The task file is made anew for every job, section
// [PrintTask], all values text: IniFile (the work folder's TALVIR.INI), database (first the archive
// folder, then the folder that holds the tables to print), Paths (six folders in double quotes, joined
// by commas: archive, shared, DBF, applications, work, samples), Setup ("1", only for the print setup),
// doctype (the external document code, "001", "-05") and recno (the archive record; 1 for the open
// document, whose working tables are first copied onto archive-named files in the work folder).
#pragma once

#include "platform/win/IniFile.h"

#include <QString>

#include <memory>

// The print program: the program folder's "qorprint\qorprint.exe".
QString QorPrintExePath();
// Whether the print program is installed.
bool QorPrintInstalled();
// The task file in the work folder.
QString QorPrintTaskFileName();
// The document code as the task file holds it: three digits at least, a negative one as "-" and two.
QString QorPrintDocType(int code);

// Deletes the task file and makes it anew with IniFile, database (the archive folder) and Paths; path is
// the task file's. Raises win::IniError when it cannot be written, rtl::Exception when the old one
// cannot be deleted.
std::unique_ptr<win::IniFile> OpenQorPrintTaskFile(QString& path);

// Writes the task for the code and the record (record 0: the open document) and runs the print program
// with the task file's path as its one argument, waiting for its end without taking any event. False
// when the program is not installed, and also when the task could not be written or the program did not
// start: the job then goes on as without the program. The program's exit code says nothing here. Raises
// rtl::Exception, copying nothing, for the open document when the work folder is the archive folder.
bool WriteQorPrintTask(int code, int recNo, bool setup);
