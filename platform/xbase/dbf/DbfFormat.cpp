/*
 * Converts the header area of a DBF file to a TableLayout and back. For an existing file,
 * headerLengthOf checks the first 32 bytes and gives the size of the whole area, which parseLayout
 * then takes apart. For a new one, layoutForNewTable checks the field definitions and
 * serializeLayout turns the result into bytes. The first 32 bytes stay raw inside the layout, so
 * the record count and date are patched in place.
 */
#include "platform/xbase/dbf/DbfFormat.h"

#include "platform/xbase/dbf/DbfError.h"

#include <cstring>
#include <ctime>

namespace xbase {

namespace {

// Built byte by byte, so neither the alignment of the pointer nor the byte order of the machine
// matters: 0x41 0x01 gives 321.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

[[noreturn]] void corrupt(const std::string& fileName, const std::string& what) {
    throw EngineError(kErrCorrupt, "Таблица \"" + fileName + "\" повреждена: " + what, fileName);
}

[[noreturn]] void badStructure(const std::string& fileName, const std::string& what) {
    throw EngineError(kErrStructure, "Нельзя создать таблицу \"" + fileName + "\": " + what, fileName);
}

bool isVisualFox(uint8_t version) {
    return version == 0x30 || version == 0x31 || version == 0x32;
}

bool knownVersion(uint8_t v) {
    return v == 0x03 || v == 0x83 || v == 0xF5 || v == 0x07 || v == 0x87 || isVisualFox(v);
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Changes ASCII letters only and ignores the locale; other bytes pass through unchanged.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// Type B has two meanings, told apart by width: 10 is a reference into the memo file, 8 is a
// number held in the record itself.
bool FieldDef::isMemo() const {
    return type == 'M' || type == 'G' || type == 'P' || type == 'W' || (type == 'B' && width == 10);
}

uint32_t TableLayout::headerRecCount() const {
    // Each byte is widened before the shift; as a plain int, a high byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(header[4]) | (static_cast<uint32_t>(header[5]) << 8) |
           (static_cast<uint32_t>(header[6]) << 16) | (static_cast<uint32_t>(header[7]) << 24);
}

void TableLayout::setHeaderRecCount(uint32_t count) {
    // Lowest byte first: a count of 1000 (0x3E8) is stored as E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        header[kOffRecCount + i] = static_cast<uint8_t>(count >> (8 * i));
}

bool TableLayout::hasMemoFields() const {
    for (const FieldDef& f : fields)
        if (f.isMemo())
            return true;
    return false;
}

void TableLayout::stampDate() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    header[1] = static_cast<uint8_t>(tm.tm_year);  // years since 1900, as FoxPro 2.x and dBase write it
    // tm_mon counts from 0, so December, 11, is stored as 12.
    header[2] = static_cast<uint8_t>(tm.tm_mon + 1);
    header[3] = static_cast<uint8_t>(tm.tm_mday);
}

uint16_t headerLengthOf(std::string_view first32, uint64_t fileSize, const std::string& fileName) {
    if (first32.size() < 32)
        corrupt(fileName, "заголовок обрезан");
    const auto* h = reinterpret_cast<const uint8_t*>(first32.data());
    if (!knownVersion(h[0]))
        corrupt(fileName, "неизвестный тип файла (" + std::to_string(h[0]) + ")");
    const uint16_t headerLen = le16(h + kOffHeaderLen);
    // The smallest table has the 32-byte header, one 32-byte descriptor and the terminator, 65
    // bytes.
    if (headerLen < 32 + 32 + 1)
        corrupt(fileName, "неверная длина заголовка");
    if (headerLen > fileSize)
        corrupt(fileName, "заголовок обрезан");
    return headerLen;
}

// Expects the complete header area, whose size becomes headerLength. At least 32 bytes must be
// there, since the copy below does not check; a length from headerLengthOf is 65 or more.
TableLayout parseLayout(std::string_view area, const std::string& fileName) {
    TableLayout layout;
    std::memcpy(layout.header.data(), area.data(), 32);
    layout.headerLength = static_cast<uint16_t>(area.size());
    layout.recordLength = le16(layout.header.data() + kOffRecLen);
    layout.visualFox = isVisualFox(layout.version());
    const auto* bytes = reinterpret_cast<const uint8_t*>(area.data());

    // Byte 0 of a record is its deletion mark, so the first field starts at 1. The sum is kept in
    // 32 bits so that wide fields cannot wrap it round to a matching record length.
    uint32_t offset = 1;
    bool terminated = false;
    for (size_t pos = 32; pos + 1 <= area.size(); pos += 32) {
        if (bytes[pos] == kHeaderEnd) {
            terminated = true;
            break;
        }
        if (pos + 32 > area.size())
            break;
        const uint8_t* d = bytes + pos;
        FieldDef f;
        size_t nameLen = 0;
        // A name that fills all 11 bytes has no zero to end it, hence the bound; it is then cut to
        // the permitted length.
        while (nameLen < 11 && d[nameLen] != 0)
            ++nameLen;
        if (nameLen > kMaxFieldName)
            nameLen = kMaxFieldName;
        f.name.assign(reinterpret_cast<const char*>(d), nameLen);
        while (!f.name.empty() && f.name.back() == ' ')
            f.name.pop_back();
        if (f.name.empty())
            corrupt(fileName, "пустое имя поля");
        f.type = upper(static_cast<char>(d[11]));
        f.width = d[16];
        f.decimals = d[17];
        if (f.type == 'C') {  // long character fields keep the high byte of the width in the decimals byte
            // Bytes 0x2C and 0x01 give a width of 300.
            f.width = static_cast<uint16_t>(d[16] | (d[17] << 8));
            f.decimals = 0;
        }
        if (layout.visualFox)
            f.flags = d[18];
        if (f.width == 0)
            corrupt(fileName, "поле " + f.name + " нулевой ширины");
        if (f.type == 'B' && f.width != 8 && f.width != 10)
            corrupt(fileName, "поле " + f.name + " типа B неверной ширины");
        // Offsets come from adding up the widths; the position stored in a Visual FoxPro
        // descriptor is not consulted.
        f.offset = offset;
        offset += f.width;
        layout.fields.push_back(std::move(f));
    }
    if (layout.fields.empty())
        corrupt(fileName, "нет описаний полей");
    // A missing terminator is accepted if at least one byte follows the last descriptor: with
    // three fields, 128 bytes are refused and 129 pass.
    if (!terminated && area.size() < 32 + 32 * layout.fields.size() + 1)
        corrupt(fileName, "нет конца описаний полей");
    // Fields of 10 and 8 bytes need a record length of 19 with the deletion mark. A mismatch would
    // put every record after the first at the wrong place.
    if (offset != layout.recordLength)
        corrupt(fileName, "длина записи в заголовке (" + std::to_string(layout.recordLength) +
                              ") не совпадает с полями (" + std::to_string(offset) + ")");

    // The dBase and FoxPro 2.x versions show the memo kind in the version byte itself; Visual
    // FoxPro shows it by a flag elsewhere in the header.
    const uint8_t v = layout.version();
    if (v == 0x83 || v == 0x87)
        layout.memo = MemoKind::Dbt;
    else if (v == 0xF5 || (layout.visualFox && (layout.header[kOffTableFlags] & kFlagMemo)))
        layout.memo = MemoKind::Fpt;
    return layout;
}

TableLayout layoutForNewTable(const std::vector<FieldSpec>& specs, TableKind kind,
                              const std::string& fileName) {
    if (specs.empty())
        badStructure(fileName, "нет полей");
    // The most descriptors a 16-bit header length can cover: 2046 fields need 65506 bytes, 2047
    // would need 65538.
    if (specs.size() > 2046)
        badStructure(fileName, "слишком много полей");
    TableLayout layout;
    uint32_t offset = 1;
    for (const FieldSpec& s : specs) {
        FieldDef f;
        std::string name = s.name;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        while (!name.empty() && name.front() == ' ')
            name.erase(name.begin());
        if (name.empty())
            badStructure(fileName, "пустое имя поля");
        if (name.size() > kMaxFieldName)
            badStructure(fileName, "имя поля \"" + name + "\" длиннее 10 символов");
        if (!isAsciiLetter(name[0]))
            badStructure(fileName, "имя поля \"" + name + "\" должно начинаться с буквы");
        for (char& c : name) {
            if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_')
                badStructure(fileName, "недопустимый символ в имени поля \"" + name + "\"");
            c = upper(c);
        }
        // Runs after the name is in capitals, so "Name" and "NAME" count as the same field.
        for (const FieldDef& other : layout.fields)
            if (other.name == name)
                badStructure(fileName, "поле " + name + " повторяется");
        f.name = name;
        f.type = upper(s.type);
        int width = s.width;
        int decimals = s.decimals;
        switch (f.type) {
            case 'C':
                decimals = 0;
                if (width < 1 || width > 65535)
                    badStructure(fileName, "ширина поля " + name + " неверна");
                break;
            case 'N':
            case 'F':
                // Decimals need room for the point and one digit before it: width 5 allows 3
                // decimals, not 4.
                if (width < 1 || width > 20 || decimals < 0 || (decimals > 0 && decimals > width - 2))
                    badStructure(fileName, "ширина или число знаков поля " + name + " неверны");
                break;
            case 'D':
                // Types of fixed size override the requested width instead of refusing it.
                width = 8, decimals = 0;
                break;
            case 'L':
                width = 1, decimals = 0;
                break;
            case 'M':
            case 'P':
                width = 10, decimals = 0;
                break;
            case 'B':
                width = 8;
                // Decimals out of range become 0 here, whereas N and F refuse them.
                if (decimals < 0 || decimals > 18)
                    decimals = 0;
                break;
            case 'I':
                width = 4, decimals = 0;
                break;
            default:
                badStructure(fileName, "тип поля " + name + " '" + std::string(1, f.type) + "' неверен");
        }
        f.width = static_cast<uint16_t>(width);
        f.decimals = static_cast<uint8_t>(decimals);
        f.offset = offset;
        offset += f.width;
        // The limit includes the deletion mark, so a single C field of 65535 passes its own width
        // check and is refused here. It also keeps the offset within the 16 bits of recordLength.
        if (offset > 65535)
            badStructure(fileName, "запись длиннее 65535 байт");
        layout.fields.push_back(std::move(f));
    }
    layout.recordLength = static_cast<uint16_t>(offset);
    // Header, descriptors, the terminator and one zero byte after it, as Clipper and FoxPro 2.x write it.
    const size_t headerLen = 32 + 32 * layout.fields.size() + 2;
    if (headerLen > 65535)
        badStructure(fileName, "слишком много полей");
    layout.headerLength = static_cast<uint16_t>(headerLen);
    const bool memo = layout.hasMemoFields();
    // The memo kind and the version byte below follow the same two tests and must be changed
    // together.
    layout.memo = !memo ? MemoKind::None : kind == TableKind::Fox ? MemoKind::Fpt : MemoKind::Dbt;
    layout.header[0] = !memo ? kVersionPlain : kind == TableKind::Fox ? kVersionFpt : kVersionDbt;
    layout.stampDate();
    // Low byte first, the order in which le16 reads both lengths back.
    layout.header[kOffHeaderLen] = static_cast<uint8_t>(headerLen);
    layout.header[kOffHeaderLen + 1] = static_cast<uint8_t>(headerLen >> 8);
    layout.header[kOffRecLen] = static_cast<uint8_t>(layout.recordLength);
    layout.header[kOffRecLen + 1] = static_cast<uint8_t>(layout.recordLength >> 8);
    return layout;
}

// The buffer starts as zeros, which pads short names and leaves unused descriptor bytes clear.
// headerLength must have room for the header and all descriptors, because the loop does not check
// it.
std::string serializeLayout(const TableLayout& layout) {
    std::string out(layout.headerLength, '\0');
    std::memcpy(out.data(), layout.header.data(), 32);
    size_t pos = 32;
    for (const FieldDef& f : layout.fields) {
        char* d = out.data() + pos;
        std::memcpy(d, f.name.data(), std::min(f.name.size(), kMaxFieldName));
        d[11] = f.type;
        if (layout.visualFox) {
            // Two bytes are enough, as the offsets lie below a record length that itself fits 16
            // bits.
            d[12] = static_cast<char>(f.offset & 0xFF);
            d[13] = static_cast<char>((f.offset >> 8) & 0xFF);
        }
        d[16] = static_cast<char>(f.width & 0xFF);
        // Mirrors parseLayout: a C field of width 300 is written as 0x2C here and 0x01 in the
        // decimals byte.
        d[17] = static_cast<char>(f.type == 'C' ? (f.width >> 8) : f.decimals);
        if (layout.visualFox)
            d[18] = static_cast<char>(f.flags);
        pos += 32;
    }
    if (pos < out.size())
        out[pos] = static_cast<char>(kHeaderEnd);
    return out;
}

}  // namespace xbase
