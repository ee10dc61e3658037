/*
 * Splits the text in one pass from left to right, each turn of the outer loop skipping separators
 * and then collecting one argument.
 */
#include "platform/rtl/CommandLine.h"

namespace rtl {

QStringList splitCommandLine(const QString& text) {
    QStringList args;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (;;) {
        while (i < n && text[i].unicode() <= 32)
            ++i;
        if (i >= n)
            return args;
        QString arg;
        bool quoted = false;
        // A quote left open takes the rest of the text, blanks included.
        while (i < n && (quoted || text[i].unicode() > 32)) {
            if (text[i] == u'"')
                quoted = !quoted;
            else
                arg += text[i];
            ++i;
        }
        args << arg;
    }
}

}  // namespace rtl
