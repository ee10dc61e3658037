// Temporary file names as the system makes them: a prefix of up to three characters, four hexadecimal
// digits and ".TMP", created empty and exclusively, so two programs never get the same name.
#pragma once

#include <QString>

namespace win {

// The system's temporary folder (TMPDIR or /tmp), without a trailing separator.
QString tempFolder();

// Creates a new empty file prefix + four hex digits + ".TMP" in folder and answers its full path.
// Throws FileError (FileLock.h) when the folder refuses it.
QString createTempFile(const QString& folder, const QString& prefix);

}  // namespace win
