/*
 * Turns CR LF and lone CR into LF, pairs first so none becomes two.
 */
#include "core/ui/PaintedText.h"

QString PaintedLines(const QString& text) {
    if (!text.contains(u'\r'))
        return text;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}
