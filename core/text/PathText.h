// Small text routines every part of the program calls: a choice between two values, folder and file
// names joined with "\", trims of one character, left and right parts, replacement of texts and of
// characters, and the OEM (866) and ANSI (1251) code-page translation of texts.
#pragma once

#include <QString>

#include <string>
#include <string_view>

inline QString IifStr(bool flag, const QString& first, const QString& second) {
    return flag ? first : second;
}
inline int IifInt(bool flag, int first, int second) {
    return flag ? first : second;
}
inline double IifFloat(bool flag, double first, double second) {
    return flag ? first : second;
}
inline QChar IifChar(bool flag, QChar first, QChar second) {
    return flag ? first : second;
}
inline unsigned char IifByte(bool flag, unsigned char first, unsigned char second) {
    return flag ? first : second;
}

// The path without blanks at either end, with "\" appended when it is not empty and does not end in a
// separator already ("/" counts as one: paths of this machine end in it).
QString AddBackslash(const QString& path);
QString JoinPath(const QString& folder, const QString& name);

// Blanks are the character 32 only; tabs stay.
QString TrimSpaces(const QString& text);
QString TrimLeftSpaces(const QString& text);
QString TrimRightSpaces(const QString& text);
QString TrimChar(const QString& text, QChar ch);
QString TrimLeftChar(const QString& text, QChar ch);
QString TrimRightChar(const QString& text, QChar ch);

// The first / last n characters, or the whole text when it is not longer; empty for n <= 0.
QString LeftStr(const QString& text, int n);
QString RightStr(const QString& text, int n);

// Occurrences of oldText replaced from left to right, the search going on after each inserted text;
// count -1 replaces all, a positive count at most that many, 0 none. oldText equal to newText, or
// empty, leaves the text as it is.
QString ReplaceText(const QString& text, const QString& oldText, const QString& newText, int count);
// Each character of the text found in charSet is replaced by newText (which may be empty or longer),
// the scan going on after the inserted text; count -1 replaces every one, count n >= 0 stops after
// n + 1 replacements.
QString ReplaceCharsBy(const QString& text, const QString& charSet, const QString& newText, int count);

// Texts whose characters stand for the bytes of one page, as read from a file of the other: the bytes
// the text has in the first page, read in the second. Same length. A character the source page lacks
// (after the best fit) raises win::CodePageError.
QString OemToAnsiStr(const QString& text);
QString AnsiToOemStr(const QString& text);
// The same on bytes.
std::string OemToAnsiBytes(std::string_view bytes);
std::string AnsiToOemBytes(std::string_view bytes);
