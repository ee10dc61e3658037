// Rich text of the message lines: a text that begins with the rich-text header ("{\rtf") is shown
// formatted. The reader takes what message texts use: paragraphs and line breaks, tabs, bold, italic,
// underline, font size, text colour from the colour table, the code page's hexadecimal characters and
// Unicode characters; tables of fonts and styles, pictures and other destinations are skipped.
#pragma once

#include <QString>

class QTextCursor;

bool IsRichText(const QString& text);

// Inserts the formatted text at the cursor.
void InsertRichText(QTextCursor& cursor, const QString& rtf);
