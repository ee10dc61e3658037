/*
 * Cuts one control token into its fields, working from its tail to its head. Each cut shortens the
 * text left to search, so a hint may hold any character and a caption any but "~", while a click,
 * tag or size must stand before the events. The kind is settled last, from a prefix or from how
 * the name begins.
 */
#include "ui/declaration/BoxRows.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

TBoxToken ParseBoxToken(QString text) {
    TBoxToken t;
    if (const qsizetype tilde = text.indexOf(u'~'); tilde >= 0) {
        t.Hint = text.mid(tilde + 1);
        text.truncate(tilde);
    }
    if (const qsizetype quote = text.indexOf(u'\''); quote >= 0) {
        t.Caption = text.mid(quote + 1);
        text.truncate(quote);
    }
    QStringList events = text.split(u'!');
    text = events.takeFirst();
    for (const QString& e : events) {
        const qsizetype eq = e.indexOf(u'=');
        t.Events.append({e.left(eq), e.mid(eq + 1)});
    }
    if (const qsizetype gt = text.indexOf(u'>'); gt >= 0) {
        t.Click = text.mid(gt + 1);
        text.truncate(gt);
    }
    if (const qsizetype hash = text.indexOf(u'#'); hash >= 0) {
        t.Tag = text.mid(hash + 1).toInt();
        text.truncate(hash);
    }
    if (text == u"/")
        t.Kind = u"line"_s;
    else if (text == u")")
        t.Kind = u"end"_s;
    if (!t.Kind.isEmpty())
        return t;
    if (const qsizetype at = text.indexOf(u'@'); at >= 0) {
        t.RolledInLines = text.mid(at + 1).toInt();
        text.truncate(at);
    }
    // The plus of "*40x5+" has to go before the size is read, since toInt gives 0 for "5+".
    if (text.endsWith(u'+')) {
        t.Stretch = true;
        text.chop(1);
    }
    if (const qsizetype star = text.indexOf(u'*'); star >= 0) {
        QString size = text.mid(star + 1);
        text.truncate(star);
        // "40x5" gives width 40 and height 5; for "10" x is -1, left(-1) returns the whole text
        // and the height is 0.
        const qsizetype x = size.indexOf(u'x');
        t.Width = size.left(x).toInt();
        t.Lines = x < 0 ? 0 : size.mid(x + 1).toInt();
    }
    if (const qsizetype colon = text.indexOf(u':'); colon >= 0) {
        t.Kind = text.left(colon);
        text = text.mid(colon + 1);
    } else if (text.startsWith(u"dbe"_s)) {
        t.Kind = u"label"_s;
    } else if (text.startsWith(u"abtn"_s)) {
        t.Kind = u"arrow"_s;
    } else if (text.startsWith(u"sbtn"_s) || text.startsWith(u"btn"_s) || text.startsWith(u"sb"_s)) {
        t.Kind = u"button"_s;
    } else {
        t.Kind = u"lab"_s;
    }
    t.Name = text;
    return t;
}
