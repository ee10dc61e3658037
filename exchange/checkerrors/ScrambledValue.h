// Values the checker stores scrambled in its error table (the correct value and the message arguments):
// the field starts with the value's length in two bytes, low byte first, and every byte of the text that
// follows is one less than the OEM character it stands for, the text having been taken from ANSI to OEM
// first. A field whose first two bytes are both 0 or both blanks holds its text in clear.
#pragma once

#include <string>
#include <string_view>

// The byte of the OEM page for every byte of the ANSI page, as the system's conversion gives it: a
// character the OEM page lacks becomes "?" (0x98, which no ANSI character uses, among them).
unsigned char AnsiToOemByte(unsigned char ansi);

// The clear OEM text of the raw, untranslated bytes of a field (its whole width). The length comes from
// the raw bytes before any conversion; a length beyond the field ends at its end.
std::string UnscrambleValue(std::string_view raw);
