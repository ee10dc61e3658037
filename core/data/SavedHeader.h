// The first 29 bytes of a DBF file and its last-write time, kept around maintenance that rewrites the
// table (a re-index of a catalogue) and put back afterwards, so the file looks untouched. A restore never
// undoes the work in between: the structural-index flag (byte 28) stays as the file has it now, and a
// header whose record count or lengths (bytes 4 to 11) no longer match the file is refused.
#pragma once

#include <QString>

#include <array>
#include <ctime>

class TSavedHeader {
  public:
    static constexpr int kSize = 29;

    // 1 when kept, 0 when the file does not exist. A busy file asks the user; Cancel raises ETableError.
    int Save(const QString& fullName);
    // 1 when put back, 4 when nothing is kept. Busy: as Save. A header that no longer fits: ETableError.
    int Restore(const QString& fullName);

    bool saved() const { return saved_; }
    const std::array<char, kSize>& bytes() const { return bytes_; }

  private:
    bool saved_ = false;
    std::array<char, kSize> bytes_{};
    timespec modified_{};
};
