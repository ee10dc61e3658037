// The two Windows code pages the system's files use: 1251 (ANSI) and 866 (OEM). The byte tables are read
// from iconv once; a character the target page lacks goes through one fixed best-fit table (typographic
// quotes to '"', dashes to '-', ...), the same for every caller. A character with no best fit is an error,
// never a silent '?'. Qt-free, so the DBF engine can use it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace win {

enum class CodePage { Cp1251, Cp866 };

class CodePageError : public std::runtime_error {
public:
    CodePageError(const std::string& what, char32_t codePoint)
        : std::runtime_error(what), codePoint_(codePoint) {}
    char32_t codePoint() const { return codePoint_; }

private:
    char32_t codePoint_;
};

// The Unicode character of one byte. Bytes the page leaves undefined map to the code point of the same
// value, so that text read and written again keeps its bytes.
char32_t decodeByte(unsigned char byte, CodePage cp);

// The byte of one character in the page, with the best-fit rule; throws CodePageError when there is none.
unsigned char encodeChar(char32_t ch, CodePage cp);

std::string toUtf8(std::string_view bytes, CodePage cp);
// Throws CodePageError for a character with no best fit and for malformed UTF-8.
std::string fromUtf8(std::string_view utf8, CodePage cp);
// Bytes of one page into the other (OEM <-> ANSI translation), with the best-fit rule.
std::string recode(std::string_view bytes, CodePage from, CodePage to);
// The same into `out`, whose buffer is reused.
void recodeInto(std::string_view bytes, CodePage from, CodePage to, std::string& out);

}  // namespace win
