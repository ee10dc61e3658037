// The name routines of the newer components: the framework's one name rule under the names these
// components call it by, and the ANSI/OEM translation of texts.
#pragma once

#include "framework/values/CompareNames.h"

#include "platform/rtl/TextCompare.h"

#include <QString>

// Upper case by the Windows ANSI rules (code page 1251, Cyrillic letters included).
inline QString qOrUpStr(const QString& text) {
    return rtl::ansiUpperCase(text);
}
inline bool qOrCompareNames(const QString& a, const QString& b) {
    return CompareNames(a, b);
}
// Every character of code 32 or less removed, anywhere in the text, then upper-cased.
inline QString qOrStrName(const QString& text) {
    return StrName(text);
}
// The text's ANSI bytes translated into the OEM page (866), and back; each byte read as the other page's
// character, as the system's OEM texts are kept. Texts of any length are converted whole. A character
// with no form in the source page is win::CodePageError.
QString qOrGetOEM(const QString& text);
QString qOrGetANSI(const QString& text);
