// What the painted value labels and memos share about their text: every line break (CR LF, CR or LF)
// starts a new line on the screen.
#pragma once

#include <QString>

// The text with each CR LF and lone CR made one LF.
QString PaintedLines(const QString& text);
