// Index keys as bytes. Both formats compare keys with an unsigned byte compare over the key length, so each
// value type is turned into bytes whose order is the order of the values: CDX keeps numbers and dates as
// transformed big-endian doubles, NTX keeps the text of Str() with negatives mapped below the positives.
// Character keys are the table's bytes (its code page), padded with blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

enum class KeyType : char { Character = 'C', Numeric = 'N', Date = 'D', Logical = 'L' };

// Padding of character keys and the fill byte CDX leaf compression drops at the end of a key.
inline char cdxFillByte(KeyType type) {
    return type == KeyType::Character ? ' ' : '\0';
}

// Blank-padded (or cut) to the key length.
std::string characterKey(std::string_view bytes, int keyLength);
std::string logicalKey(bool value);

// CDX: 8 bytes. A date is its Julian day number; 0 (no date) sorts below every date.
std::string cdxNumericKey(double value);
double cdxNumericValue(std::string_view key);
std::string cdxDateKey(int64_t julianDay);
int64_t cdxDateValue(std::string_view key);

// NTX: the text Str(value, width, decimals) gives, turned into a key of the same width.
std::string ntxNumericKeyFromText(std::string_view strText);
std::string ntxNumericKey(double value, int width, int decimals);
double ntxNumericValue(std::string_view key);
// The date as stored in the table ("YYYYMMDD", blanks for no date).
std::string ntxDateKey(int64_t julianDay);

}  // namespace xbase
