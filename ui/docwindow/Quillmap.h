// The bridge to the import-scheme library: the library lies in the program folder and is loaded from
// there by its full path for each call and unloaded afterwards, so a file of the same name in the work
// folder or on the library search path never runs. Names cross in 1024-byte buffers of 8-bit text; a
// name that does not fit is refused, never cut. Also the temporary folder an outside program fills.
#pragma once

#include "ui/docwindow/CheckedLibrary.h"

#include <QString>

// The library's file in the program folder, and the path it is loaded from.
inline constexpr char kQuillmapFileName[] = "quillmap.so";
QString QuillmapLibraryPath();

// The exports: a one-byte Boolean result, names zero-terminated in buffers of kQuillmapBufferSize bytes.
inline constexpr int kQuillmapBufferSize = 1024;
using TAdoEditImportSchema = unsigned char (*)(TAppWindowHandle appHandle, char* schemeFile,
                                               char* originFile);
using TAdoImportDataBase = unsigned char (*)(TAppWindowHandle appHandle, const char* sourceFile,
                                             const char* targetDir, const char* schemeFile,
                                             int32_t createTables);

// Lets the user edit the schema on the source file; on true both names are the library's.
// Raises rtl::Exception "Библиотека %s не найдена.", "Функция %s не найдена в библиотеке." or the refusal
// of a name longer than the buffer holds.
bool QuillmapEditSchema(QString& schemaPath, QString& sourcePath);
// Fills the tables in targetFolder (ending with a separator) from the source as the schema says; the
// library's answer. The same errors.
bool QuillmapImportData(const QString& sourcePath, const QString& targetFolder, const QString& schemaPath,
                        bool createTables);

// A new empty folder "FN~" + a unique suffix in the system temporary folder; its path on this machine
// without a trailing separator. Raises rtl::Exception when none can be made.
QString MakeTempFtpDir();
