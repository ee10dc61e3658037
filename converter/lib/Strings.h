// Small text helpers the library's routines share.
#pragma once

#include <string>
#include <string_view>

namespace converter {

// Without blanks (and tabs) at either end.
inline std::string trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string();
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

inline std::string rtrimmed(std::string_view s) {
    const size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

inline std::string upperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    return s;
}

}  // namespace converter
