// The DBF file header: the 32-byte table header, the field descriptors and the terminator, read from and
// written to bytes. Reading checks everything later code relies on (lengths, offsets, record length
// against the fields), so a damaged header is refused here with a message naming the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

enum class MemoKind : uint8_t { None, Fpt, Dbt };

// The engine's two table kinds: FoxPro style (CDX indexes, FPT memos, FoxPro lock offsets) and
// Clipper style (NTX indexes, DBT memos, Clipper lock offsets).
enum class TableKind : uint8_t { Fox, Clipper };

inline constexpr uint8_t kVersionPlain = 0x03;
inline constexpr uint8_t kVersionDbt = 0x83;
inline constexpr uint8_t kVersionFpt = 0xF5;
inline constexpr uint8_t kRecordLive = ' ';
inline constexpr uint8_t kRecordDeleted = '*';
inline constexpr uint8_t kHeaderEnd = 0x0D;
inline constexpr uint8_t kFileEnd = 0x1A;
inline constexpr size_t kMaxFieldName = 10;

// Header byte offsets the engine reads or writes.
inline constexpr size_t kOffRecCount = 4;
inline constexpr size_t kOffHeaderLen = 8;
inline constexpr size_t kOffRecLen = 10;
inline constexpr size_t kOffCryptFlag = 15;  // kCryptMark there: the table is encrypted
inline constexpr uint8_t kCryptMark = 0x01;
inline constexpr size_t kOffCryptSalt = 16;   // 8 bytes
inline constexpr size_t kOffCryptCheck = 24;  // 4 bytes
inline constexpr size_t kOffTableFlags = 28;
inline constexpr size_t kOffCodePage = 29;
inline constexpr uint8_t kFlagStructuralIndex = 0x01;
inline constexpr uint8_t kFlagMemo = 0x02;

struct FieldDef {
    std::string name;  // as stored, upper case for tables this engine writes
    char type = 'C';
    uint16_t width = 0;
    uint8_t decimals = 0;
    uint8_t flags = 0;    // byte 18 of the descriptor (Visual FoxPro)
    uint32_t offset = 0;  // of the field in the record; the deleted flag is byte 0

    bool isMemo() const;  // the field holds a memo block pointer (M, G, P, and B of width 10)
};

// What a table definition gives for each field when a table is created.
struct FieldSpec {
    std::string name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

struct TableLayout {
    std::array<uint8_t, 32> header{};  // the first 32 bytes as read (or to be written)
    std::vector<FieldDef> fields;
    uint16_t headerLength = 0;
    uint16_t recordLength = 0;
    MemoKind memo = MemoKind::None;
    bool visualFox = false;

    uint8_t version() const { return header[0]; }
    uint32_t headerRecCount() const;
    void setHeaderRecCount(uint32_t count);
    bool hasStructuralIndex() const { return header[kOffTableFlags] & kFlagStructuralIndex; }
    bool hasMemoFields() const;
    // Writes today's date into bytes 1 to 3 (year - 1900, month, day).
    void stampDate();
};

// Parses the header area (at least the first 32 bytes; the whole header once its length is known).
// `fileSize` is the size of the table file. Throws EngineError(kErrCorrupt) naming `fileName`.
uint16_t headerLengthOf(std::string_view first32, uint64_t fileSize, const std::string& fileName);
TableLayout parseLayout(std::string_view headerArea, const std::string& fileName);

// The layout of a new table. Checks names (1 to 10 characters, letters, digits and "_", starting with a
// letter, no repeats), types and widths; throws EngineError(kErrStructure) naming `fileName`.
TableLayout layoutForNewTable(const std::vector<FieldSpec>& specs, TableKind kind,
                              const std::string& fileName);

// The header area of a layout as stored: header, descriptors, terminator and the byte after it.
std::string serializeLayout(const TableLayout& layout);

}  // namespace xbase
