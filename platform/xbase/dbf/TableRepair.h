// A table whose end a crash tore (a last record written in part, or a header that counts more records
// than the file holds) cannot be opened. The repair cuts the file after its last whole record and sets
// the header's count from the file's size, keeping the bytes it cut in a file beside the table, so that
// nothing is lost and every whole record can be reached again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

struct TableEnd {
    uint32_t headerCount = 0;  // the records the header counts
    uint32_t records = 0;      // the whole records the file holds
    uint64_t tornBytes = 0;    // bytes past the last whole record (an end mark aside)
    bool torn() const { return tornBytes > 0 || headerCount > records; }
};

// What the header and the size of the table file say. Throws EngineError (kErrOpen, kErrCorrupt for a
// file that is no table at all).
TableEnd inspectTableEnd(std::string_view storedPath);
// Repairs a torn table, which it needs to itself (EngineError kErrFileBusy otherwise). Answers the name
// of the file beside it that keeps the bytes cut ("" when none were cut); a whole table is left alone.
std::string repairTableEnd(std::string_view storedPath);

}  // namespace xbase
