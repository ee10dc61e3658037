// The update of the user's reference books from the copies the program supplies.
#pragma once

#include <QString>

// Whether two ".CRC" files say the same: their first 257 bytes, Latin letters compared without case.
// False when either cannot be read.
bool CrcFilesEqual(const QString& first, const QString& second);

// The merge mode for a user book (0 none, 1 replace, 2 update): its file name in upper case, whether
// the user's table is empty, whether digests are compared, the read-only medium mode.
int UserBookMergeMode(const QString& fileName, bool userTableEmpty, bool compareCrc, bool cdMode);
