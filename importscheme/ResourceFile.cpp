/*
 * Finds the raw data resource in a 16-bit or 32-bit resource file, and builds a 32-bit file around
 * a component stream. Reading returns a view into the caller's buffer, which must outlive it;
 * writing returns a new string. Field reads go through one bounds-checked helper, so truncated
 * input raises.
 */
#include "importscheme/ResourceFile.h"

#include "importscheme/ComponentStream.h"

#include <cctype>
#include <cstdint>

namespace {

constexpr uint16_t kRawData = 10;
constexpr uint16_t kResourceFlags = 0x1030;  // moveable, pure, discardable

[[noreturn]] void notResource() {
    throw EComponentStream(QStringLiteral("Invalid stream format"));
}

uint32_t le(std::string_view s, size_t at, int bytes) {
    if (at + size_t(bytes) > s.size())
        notResource();
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(uint8_t(s[at + size_t(i)])) << (8 * i);
    return v;
}

void putLE(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// A type or name field inside a header: 0xFFFF and an ordinal, or a zero-terminated UTF-16 name.
// Returns the offset after it; `ordinal` is -1 for a name.
size_t skipNameOrOrdinal(std::string_view header, size_t at, int& ordinal) {
    // The search for a name's end cannot leave the header: le() raises when no terminator comes.
    if (le(header, at, 2) == 0xFFFF) {
        ordinal = int(le(header, at + 2, 2));
        return at + 4;
    }
    ordinal = -1;
    while (le(header, at, 2) != 0)
        at += 2;
    return at + 2;
}

std::string_view data32(std::string_view file) {
    size_t pos = 0;
    while (file.size() - pos >= 8) {
        const uint32_t dataSize = le(file, pos, 4);
        const uint32_t headerSize = le(file, pos + 4, 4);
        const size_t left = file.size() - pos;
        // The header size is checked first, so the subtraction cannot wrap.
        if (headerSize < 24 || headerSize > left || dataSize > left - headerSize)
            notResource();
        const std::string_view header = file.substr(pos, headerSize);
        int type = 0;
        int name = 0;
        skipNameOrOrdinal(header, skipNameOrOrdinal(header, 8, type), name);
        // The first non-empty raw data resource is taken; the empty marker entry has type 0 and is
        // passed over.
        if (type == kRawData && dataSize > 0)
            return file.substr(pos + headerSize, dataSize);
        pos += headerSize + dataSize;
        // Entries start on multiples of 4, so 70 becomes 72. The cap covers a last entry without
        // padding, where the loop's subtraction would otherwise wrap.
        pos = std::min(file.size(), (pos + 3) & ~size_t(3));
    }
    notResource();
}

std::string_view data16(std::string_view file) {
    // Skips the 0xFF byte and the type. With the name ABC the terminator is at 6, the flags at 7,
    // the size at 9 and the data at 13.
    size_t at = 3;
    while (at < file.size() && file[at] != '\0')
        ++at;
    if (le(file, at + 1, 2) != kResourceFlags)
        notResource();
    const uint32_t size = le(file, at + 3, 4);
    const size_t start = at + 7;
    if (size > file.size() - start)
        notResource();
    return file.substr(start, size);
}

}  // namespace

std::string_view ComponentResourceData(std::string_view file) {
    if (file.size() >= 32 && le(file, 0, 4) == 0 && le(file, 4, 4) == 32)
        return data32(file);
    if (file.size() >= 3 && uint8_t(file[0]) == 0xFF && le(file, 1, 2) == kRawData)
        return data16(file);
    notResource();
}

std::string ComponentResourceFile(std::string_view className, std::string_view stream) {
    std::string out;
    // the empty resource that marks a 32-bit file
    putLE(out, 0, 4);
    putLE(out, 32, 4);
    putLE(out, 0xFFFF, 2);
    putLE(out, 0, 2);
    putLE(out, 0xFFFF, 2);
    putLE(out, 0, 2);
    // The fields above take 16 bytes; these bring the entry to the 32 it states.
    out.append(16, '\0');

    std::string header;
    putLE(header, 0xFFFF, 2);
    putLE(header, kRawData, 2);
    for (char c : className)
        putLE(header, uint8_t(std::toupper(uint8_t(c))), 2);
    putLE(header, 0, 2);
    // The two size fields written later add 8 bytes and keep the alignment. A six-letter class
    // gives 18 bytes here and needs 2 more.
    if (header.size() % 4)
        header.append(2, '\0');
    putLE(header, 0, 4);  // data version
    putLE(header, kResourceFlags, 2);
    putLE(header, 0, 2);  // language
    putLE(header, 0, 4);  // version
    putLE(header, 0, 4);  // characteristics
    putLE(out, uint32_t(stream.size()), 4);
    putLE(out, uint32_t(header.size() + 8), 4);
    out += header;
    out += stream;
    // The padding is not part of the stated data size; the outer remainder adds nothing when the
    // length is already a multiple of 4.
    out.append((4 - out.size() % 4) % 4, '\0');
    return out;
}
