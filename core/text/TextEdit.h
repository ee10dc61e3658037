// Padding and cutting texts to fixed widths (DBF fields are fixed width) and cleaning up characters.
// Positions are 1-based. A character set is given as a text holding its characters.
#pragma once

#include <QString>

// Cut to the first width characters, then filled up on the left (PadLeft) or right (PadRight).
QString PadLeft(const QString& text, int width, QChar fill);
QString PadRight(const QString& text, int width, QChar fill);
QString Replicate(QChar c, int count);
QString Spaces(int count);
// A negative start counts from the end (-1 is the last character); the start is then clamped to the
// text; at most count characters.
QString SubStr(const QString& text, int start, int count);
QString SubStrFrom(const QString& text, int start);
// Of a text ending at its first NUL: empty when it is shorter than start, else at most count
// characters from start.
QString PCharCopy(const QString& text, int start, int count);
// An empty prefix always matches; ignoreCase knows every letter of code page 1251.
bool StartsWithText(const QString& text, const QString& prefix, bool ignoreCase);
// Position of the last occurrence of sought in text, 0 when none.
int LastPos(const QString& sought, const QString& text);
// The inserted text written over the text from position on (0: right-aligned); never shorter.
QString OverwriteAt(const QString& text, const QString& inserted, int position);
// What follows the first "="; empty when there is none.
QString ValueAfterEquals(const QString& text);
QString RemoveChar(QChar c, const QString& text);
// Removes every character listed in chars. Off: the list is upper-cased first; on: each character of
// the text is upper-cased before it is looked up (Latin letters only either way).
QString RemoveChars(const QString& text, const QString& chars, bool upperText);
QString RemoveCharSet(const QString& text, const QString& charSet);
QString TrimRightSet(const QString& text, const QString& charSet);
// Walks the mask and the text together: where the mask's character is one of chars the text's
// character there is removed, otherwise both move on. Upper-casing as in RemoveChars (on: the mask).
QString RemoveByMask(const QString& text, const QString& mask, const QString& chars, bool upperMask);
// Every run of c becomes one c.
QString CollapseRepeats(const QString& text, QChar c);
// Line breaks that open the text or follow another line break go (the last two characters are not
// looked at), then runs of blanks become one.
QString RemoveEmptyLines(const QString& text);
QString& ReplaceCharSetInPlace(QString& text, const QString& charSet, QChar c);
// Outside quoted parts (" or '), blanks removed and a to z upper-cased; quoted parts stay as they are.
QString NormalizeExpression(const QString& text);
// Latin capitals that look like Cyrillic ones (A B C E H K M O P T X) become those.
QString ReplaceLookAlikes(const QString& text);
// Every Cyrillic letter А to я becomes one Latin capital ('Щи' gives 'HI'); Ё and ё stay.
QString CyrToLatin(const QString& text);
bool IsBlank(const QString& text);
bool AllCharsInSet(const QString& text, const QString& charSet);
QString PassText(const QString& text);
