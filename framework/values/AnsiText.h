// Script strings are Windows-1251 text: they cross into streams and parameter records as those bytes and
// compare by them, so "ё" (B8) sorts before "а" (E0) and "Z" before "a". A character the page cannot hold
// (not even by its best fit) is win::CodePageError, never a silent "?".
#pragma once

#include <QByteArray>
#include <QString>

namespace qor {

QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);
// For diagnostics, where nothing may be lost: a character the page cannot hold is written as its code,
// "<U+2603>".
QByteArray toAnsiMarked(const QString& text);
// <0, 0, >0 by the bytes of the two texts in code page 1251; a proper prefix comes first.
int compareAnsi(const QString& a, const QString& b);

}  // namespace qor
