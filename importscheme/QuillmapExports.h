// The two exports of the Quillmap library as the program's bridge calls them: C functions taking the
// caller's window as an integer, 8-bit names zero-terminated in buffers of kQuillmapBufferSize bytes,
// a one-byte Boolean result. The types are the bridge's own, so library and bridge cannot drift apart.
#pragma once

#include "ui/docwindow/Quillmap.h"

#include <type_traits>

extern "C" {
unsigned char AdoEditImportSchema(TAppWindowHandle appHandle, char* schemeFile, char* originFile);
unsigned char AdoImportDataBase(TAppWindowHandle appHandle, const char* sourceFile, const char* targetDir,
                                const char* schemeFile, int32_t createTables);
}

static_assert(std::is_same_v<decltype(&AdoEditImportSchema), TAdoEditImportSchema>);
static_assert(std::is_same_v<decltype(&AdoImportDataBase), TAdoImportDataBase>);
