/*
 * Checks how LayoutTxt splits lines of text to a box width and how far down it puts them. The
 * width of a string comes from a function passed in, so the expected breaks follow from plain
 * arithmetic and need no font.
 */
#include "framework/render/TextLayout.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed pitch 8 as the renderer measures it: one character more than the text.
int fixed8(const QString& s) {
    return (int(s.size()) + 1) * 8;
}
// A proportional font of 7 units a character.
int seven(const QString& s) {
    return int(s.size()) * 7;
}

}  // namespace

TEST(TextLayout, WrapsAtSpacesAndDelimitersAndBreaksLongWords) {
    struct Case {
        const char* what;
        QStringList lines;
        int box;
        QString delimiters;
        int (*width)(const QString&);
        QStringList expected;  // each line's text; line k lies k line heights down
    };
    // At pitch 8, "abcd" measures (4 + 1) * 8 = 40 and just fits the box, yet the longer "abcde"
    // is cut after three letters, not four. With a box of 24, "a," measures exactly 24 and keeps
    // its comma.
    const Case cases[] = {
        {"two three-letter words", {u"abc def"_s}, 7 * 4 + 7 * 2, {}, seven, {u"abc "_s, u"def"_s}},
        {"a four-letter word fits 40 at pitch 8", {u"abcd"_s}, 40, {}, fixed8, {u"abcd"_s}},
        {"a broken word keeps three", {u"abcde"_s}, 40, {}, fixed8, {u"abc"_s, u"de"_s}},
        {"a word longer than the box",
         {u"ab abcdefgh"_s},
         40,
         {},
         fixed8,
         {u"ab "_s, u"abc"_s, u"def"_s, u"gh"_s}},
        {"an empty middle line", {u"ab"_s, QString(), u"cd"_s}, 100, {}, seven, {u"ab"_s, u"cd"_s}},
        {"delimiters and spaces stay with their word",
         {u"a,b c"_s},
         24,
         u","_s,
         fixed8,
         {u"a,"_s, u"b "_s, u"c"_s}},
        {"five lines",
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s},
         100,
         {},
         seven,
         {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TTxtLine> out = LayoutTxt(c.lines, c.box, 20, c.delimiters, c.width);
        QStringList texts;
        for (size_t i = 0; i < out.size(); ++i) {
            texts << out[i].Text;
            // Y follows the lines put out, not those put in: the empty middle line yields no entry
            // and takes no height, so "cd" lies at 20.
            EXPECT_EQ(out[i].Y, int(i) * 20);
        }
        EXPECT_EQ(texts, c.expected);
    }
}
