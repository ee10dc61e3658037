#include "core/text/BoxTextWrap.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kRemark = u"см. на обороте"_s;

// A word of n copies of c, so a case shows its line lengths at a glance.
QString w(int n, char c = 'a') {
    return QString(n, QChar::fromLatin1(c));
}

QString later(const QString& line) {
    return u"  "_s + line;
}

// n words of 60 letters: two never share a line, so the paragraph wraps to n lines.
QString linesOf(int n) {
    QStringList words;
    for (int i = 0; i < n; ++i)
        words << w(60, char('a' + i));
    return words.join(u' ');
}

QStringList wrappedLinesOf(int n) {
    QStringList lines{w(60, 'a')};
    for (int i = 1; i < n; ++i)
        lines << later(w(60, char('a' + i)));
    return lines;
}

}  // namespace

TEST(BoxTextWrap, SplitsBetweenFrontAndBack) {
    const QString p7 = linesOf(7);
    const QString p8 = linesOf(8);
    const struct {
        const char* what;
        QStringList paragraphs;
        QStringList extra;
        QStringList front;
        QStringList back;
    } cases[] = {
        {"nothing", {}, {}, {}, {}},
        {"blank paragraphs give no lines", {u"   "_s, u""_s}, {}, {}, {}},
        {"short text", {u"Товар"_s}, {}, {u"Товар"_s}, {}},
        {"blanks trimmed, runs of blanks are one", {u"  два   слова  "_s}, {}, {u"два слова"_s}, {}},
        // Line 1 and 2 are narrow, later lines wide; later lines count their two blanks in the width.
        {"first line narrow: 65 fits", {w(32) + ' ' + w(32, 'b')}, {}, {w(32) + ' ' + w(32, 'b')}, {}},
        {"first line narrow: 66 wraps", {w(32) + ' ' + w(33, 'b')}, {}, {w(32), later(w(33, 'b'))}, {}},
        {"second line narrow, third wide",
         {w(65) + ' ' + w(31, 'b') + ' ' + w(31, 'c') + ' ' + w(32, 'd') + ' ' + w(48, 'e') + u" f"_s},
         {},
         {w(65), later(w(31, 'b') + ' ' + w(31, 'c')), later(w(32, 'd') + ' ' + w(48, 'e')), later(u"f"_s)},
         {}},
        {"after a one-line paragraph: narrow first line, wide second",
         {u"Первый"_s, w(32) + ' ' + w(33, 'b') + ' ' + w(47, 'c')},
         {},
         {u"Первый"_s, w(32), later(w(33, 'b') + ' ' + w(47, 'c'))},
         {}},
        {"after two lines: every line wide",
         {u"один"_s, u"два"_s, w(41) + ' ' + w(41, 'b') + ' ' + w(41, 'c')},
         {},
         {u"один"_s, u"два"_s, w(41) + ' ' + w(41, 'b'), later(w(41, 'c'))},
         {}},
        {"after two lines: 84 wraps",
         {u"один"_s, u"два"_s, w(41) + ' ' + w(42, 'b')},
         {},
         {u"один"_s, u"два"_s, w(41), later(w(42, 'b'))},
         {}},
        // Words that no line takes stand alone, whole.
        {"long word", {u"до "_s + w(90) + u" после"_s}, {}, {u"до"_s, later(w(90)), later(u"после"_s)}, {}},
        {"one word longer than a line", {w(100)}, {}, {w(100)}, {}},
        // Six lines always fit; seven only for the last paragraph when nothing else goes to the back.
        {"six lines", {linesOf(6)}, {}, wrappedLinesOf(6), {}},
        {"seven lines, last paragraph", {p7}, {}, wrappedLinesOf(7), {}},
        {"seven lines with an extra back line", {p7}, {u"доп"_s}, {kRemark}, {p7, u"доп"_s}},
        {"seven lines, not the last paragraph", {p7, u"хвост"_s}, {}, {kRemark}, {p7, u"хвост"_s}},
        {"eight lines go to the back whole", {p8}, {}, {kRemark}, {p8}},
        {"three plus four, last",
         {u"а"_s, u"б"_s, u"в"_s, linesOf(4)},
         {},
         QStringList{u"а"_s, u"б"_s, u"в"_s} + wrappedLinesOf(4),
         {}},
        {"three plus four, then more",
         {u"а"_s, u"б"_s, u"в"_s, linesOf(4), u"г"_s},
         {},
         {u"а"_s, u"б"_s, u"в"_s, kRemark},
         {linesOf(4), u"г"_s}},
        // What is moved keeps its text as it stands; later paragraphs follow even when they would fit.
        {"moved paragraphs unwrapped, in order, then the extra lines",
         {u"а"_s, p8, u"  б  в "_s},
         {u"доп 1"_s, u"доп 2"_s},
         {u"а"_s, kRemark},
         {p8, u"  б  в "_s, u"доп 1"_s, u"доп 2"_s}},
        {"extra lines alone", {u"а"_s}, {u"доп"_s}, {u"а"_s, kRemark}, {u"доп"_s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapFrontLines(c.paragraphs, c.extra), c.front) << c.what;
        EXPECT_EQ(WrapBackLines(c.paragraphs, c.extra), c.back) << c.what;
    }
}
