// Unpacking the check server's result archive into the copy's folder. Every entry goes through the
// program's ZIP entry check (nothing outside the folder, nothing through a link); of an entry's stored
// attributes only read-only is kept, so an entry never becomes a link or a special file, nor gets exec or
// set-id bits.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TZiper {
  public:
    // Overwrites what is there. The number of files unpacked; -1 when the archive could not be unpacked
    // whole.
    int Unpack(const QString& archive, const QString& folder) {
        return unpack(archive, folder, std::nullopt);
    }
    // The same for the entries named (stored paths) alone; nothing for none.
    int Unpack(const QString& archive, const QString& folder, const QStringList& entries) {
        return unpack(archive, folder, entries);
    }

  private:
    int unpack(const QString& archive, const QString& folder, const std::optional<QStringList>& entries);
};
