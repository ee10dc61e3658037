// Trims of one character (the blank unless told otherwise) from the ends of a text, for the text
// routines of this folder. Tabs and other white space stay.
#pragma once

#include <QString>

namespace spacetrim {

inline QString trimLeft(const QString& s, QChar c = u' ') {
    qsizetype i = 0;
    while (i < s.size() && s[i] == c)
        ++i;
    return s.mid(i);
}

inline QString trimRight(const QString& s, QChar c = u' ') {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == c)
        --n;
    return s.left(n);
}

inline QString trim(const QString& s, QChar c = u' ') {
    return trimLeft(trimRight(s, c), c);
}

}  // namespace spacetrim
