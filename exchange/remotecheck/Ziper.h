// Unpacking the check server's result archive into the copy's folder. Every entry goes through the
// program's ZIP entry check (nothing outside the folder, nothing through a link); of an entry's stored
// attributes only read-only is kept, so an entry never becomes a link or a special file, nor gets exec or
// set-id bits.
#pragma once

#include <QString>

class TZiper {
  public:
    // Overwrites what is there. The number of files unpacked; -1 when the archive could not be unpacked
    // whole.
    int Unpack(const QString& archive, const QString& folder);
};
