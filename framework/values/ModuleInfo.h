// Which module of the process (the program or a shared library) holds a piece of code or data, and where
// its file lies.
#pragma once

#include <QString>

namespace qor {

// The program's own file.
QString executablePath();
// The file of the module whose memory holds address; empty when none does.
QString moduleFileOf(const void* address);
// Whether address lies in the program itself rather than in a library it loaded.
bool inMainProgram(const void* address);

}  // namespace qor
