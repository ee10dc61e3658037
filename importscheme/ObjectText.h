// The text form of a binary component stream and back, as the class library writes form files: "object"
// and the class, one property a line two spaces deeper per level, collections in "<" and ">" with
// "item" ... "end" blocks, strings in apostrophes with "#n" for control characters and the apostrophe,
// long strings on lines of 64 bytes joined by "+"; CR LF line ends; bytes kept as they are (8-bit text).
// Only the value kinds a scheme uses are converted; any other, text that does not parse, a stream or
// text nested deeper than kMaxObjectDepth or text after the last "end" raises EComponentStream.
#pragma once

#include "importscheme/ComponentStream.h"

#include <string>
#include <string_view>

inline constexpr int kMaxObjectDepth = 64;

std::string ObjectBinaryToText(std::string_view binary);
std::string ObjectTextToBinary(std::string_view text);
