/*
 * Keeps what lies between the body tags, or the whole text without them, then takes out tags from
 * left to right, breaksLine choosing between a CR LF and nothing.
 */
#include "exchange/remotecheck/HtmlBody.h"

namespace {

bool breaksLine(const QString& tag) {
    static const QString kBreaks[] = {QStringLiteral("p"), QStringLiteral("P"), QStringLiteral("br"),
                                      QStringLiteral("BR")};
    for (const QString& b : kBreaks)
        if (tag == b)
            return true;
    return tag.startsWith(QStringLiteral("HR ")) || tag.startsWith(QStringLiteral("hr "));
}

}  // namespace

QString StripHtmlBody(const QString& text) {
    QString out = text;
    // Both searches are exact as to letter case, as the check server writes its pages.
    const qsizetype body = out.indexOf(QStringLiteral("<body>"));
    if (body >= 0)
        out = out.mid(body + 6);
    const qsizetype end = out.indexOf(QStringLiteral("</body>"));
    if (end >= 0)
        out = out.left(end);
    for (;;) {
        const qsizetype open = out.indexOf(u'<');
        // A "<" with no ">" after it ends the work and stays in the text: "a<b>c<d" becomes
        // "ac<d". Neither replacement holds a "<", so each pass leaves one fewer.
        const qsizetype close = open < 0 ? -1 : out.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        const QString tag = out.mid(open + 1, close - open - 1);
        out.replace(open, close - open + 1, breaksLine(tag) ? QStringLiteral("\r\n") : QString());
    }
    return out;
}
