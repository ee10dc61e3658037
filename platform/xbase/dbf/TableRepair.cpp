/*
 * Measures a table's end from its file size and, on request, makes it whole again. look() does the
 * reading for both entry points: the header first, then the record count the size allows, then the
 * bytes left over. inspectTableEnd() stops there, while repairTableEnd() saves the leftover bytes,
 * cuts the file and corrects the header, in that order.
 */
#include "platform/xbase/dbf/TableRepair.h"

#include "platform/xbase/dbf/DbfFormat.h"
#include "platform/xbase/dbf/EngineFile.h"

#include <algorithm>
#include <vector>

namespace xbase {

namespace {

struct Look {
    TableEnd end;
    TableLayout layout;
    uint64_t wholeEnd = 0;  // the offset just past the last whole record
};

Look look(const win::LockedFile& file, const std::string& path) {
    Look l;
    const uint64_t size = fileSize(file);
    char first[32];
    const size_t got = readFile(file, 0, first, sizeof first);
    const uint16_t headerLen = headerLengthOf(std::string_view(first, got), size, path);
    std::string area(headerLen, '\0');
    readFile(file, 0, area.data(), headerLen);
    l.layout = parseLayout(area, path);
    const uint64_t body = size > headerLen ? size - headerLen : 0;
    // The cap keeps the count, and the count plus one, within 32 bits.
    l.end.records = static_cast<uint32_t>(std::min<uint64_t>(body / l.layout.recordLength, 0xFFFFFFFEu));
    l.end.headerCount = l.layout.headerRecCount();
    l.wholeEnd = headerLen + uint64_t(l.end.records) * l.layout.recordLength;
    // Taking the smaller value keeps the unsigned subtraction from wrapping when the file ends
    // before wholeEnd; the result is then 0.
    l.end.tornBytes = size - std::min(size, l.wholeEnd);
    // A lone end mark is no damage: header 97, record length 10 and size 128 give 3 records,
    // wholeEnd 127 and one byte over, which is cleared if it is the mark.
    if (l.end.tornBytes == 1) {
        char mark = 0;
        readFile(file, l.wholeEnd, &mark, 1);
        if (static_cast<uint8_t>(mark) == kFileEnd)
            l.end.tornBytes = 0;
    }
    return l;
}

// The name beside the table for the bytes cut: ".CUT", or ".C01" to ".C99" when that one is taken.
std::string keepName(const std::string& path) {
    std::string name = withExtension(path, ".CUT");
    for (int n = 1; n <= 99 && fileExists(name); ++n)
        name = withExtension(path, std::string(".C") + (n < 10 ? "0" : "") + std::to_string(n));
    return name;
}

}  // namespace

TableEnd inspectTableEnd(std::string_view storedPath) {
    const std::string path = resolveFilePath(storedPath);
    const win::LockedFile file = openEngineFile(path, win::ShareMode::ReadOnly);
    return look(file, path).end;
}

std::string repairTableEnd(std::string_view storedPath) {
    const std::string path = resolveFilePath(storedPath);
    win::LockedFile file = openEngineFile(path, win::ShareMode::Exclusive);
    // Measured under the exclusive open, so the offsets used for the cut below still fit the file.
    Look l = look(file, path);
    if (!l.end.torn())
        return {};
    std::string kept;
    if (l.end.tornBytes > 0) {
        std::vector<char> cut(l.end.tornBytes);
        readFile(file, l.wholeEnd, cut.data(), cut.size());
        kept = keepName(path);
        // The copy is whole on disk before anything is cut.
        win::LockedFile copy = createEngineFile(kept);
        writeFile(copy, 0, cut.data(), cut.size());
        copy.sync();
    }
    const char end = static_cast<char>(kFileEnd);
    // The header follows the cut: if the run stops in between, a count that was too high still
    // makes torn() true and another run can finish.
    truncateFile(file, l.wholeEnd);
    writeFile(file, l.wholeEnd, &end, 1);
    l.layout.setHeaderRecCount(l.end.records);
    writeFile(file, 4, l.layout.header.data() + 4, 4);
    file.sync();
    return baseName(kept);
}

}  // namespace xbase
