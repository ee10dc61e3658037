/*
 * Checks the conversions between UTF-8, QString and the single-byte code pages 1251 and 866, in
 * both directions and from page to page. A character the target page lacks is replaced by one
 * similar character where there is one; otherwise, and for malformed UTF-8, a CodePageError is
 * thrown.
 */
#include "platform/win/CodePage.h"
#include "platform/win/TextCodec.h"

#include <gtest/gtest.h>

using win::CodePage;

TEST(CodePage, CyrillicRoundTripsThroughBothPages) {
    const std::string utf8 = "Грузовая таможенная декларация ЁЖЩ ёжщ №1";
    for (CodePage cp : {CodePage::Cp1251, CodePage::Cp866}) {
        const std::string bytes = win::fromUtf8(utf8, cp);
        // One byte per character: the size in bytes equals the number of UTF-16 units, not the
        // length of the UTF-8 text.
        EXPECT_EQ(bytes.size(), QString::fromUtf8(utf8).size());
        EXPECT_EQ(win::toUtf8(bytes, cp), utf8);
        EXPECT_EQ(win::toQString(bytes, cp), QString::fromUtf8(utf8));
        EXPECT_EQ(win::fromQString(QString::fromUtf8(utf8), cp), bytes);
        // No bytes are an empty text, not a null one: a blank field reads as "".
        const QString none = win::toQString("", cp);
        EXPECT_TRUE(none.isEmpty());
        EXPECT_FALSE(none.isNull());
    }
}

TEST(CodePage, KnownBytes) {
    EXPECT_EQ(win::fromUtf8("АЯая", CodePage::Cp1251), "\xC0\xDF\xE0\xFF");
    // Page 866 splits the small letters into two runs, so "а" is A0 but "я" is EF and no single
    // offset from 1251 fits them all.
    EXPECT_EQ(win::fromUtf8("АЯая", CodePage::Cp866), "\x80\x9F\xA0\xEF");
    EXPECT_EQ(win::fromUtf8("Ёё№", CodePage::Cp866), "\xF0\xF1\xFC");
    EXPECT_EQ(win::recode("\x80\x9F\xA0\xEF", CodePage::Cp866, CodePage::Cp1251), "\xC0\xDF\xE0\xFF");
    EXPECT_EQ(win::recode("\xC0\xDF\xE0\xFF", CodePage::Cp1251, CodePage::Cp866), "\x80\x9F\xA0\xEF");
    // Letters among long stretches of ASCII, at every place of an eight-byte word.
    for (size_t at = 0; at < 10; ++at) {
        std::string oem(20, 'x'), ansi(20, 'x');
        oem[at] = '\x80', ansi[at] = '\xC0';
        // The second letter sits nine places on, one step further within its word. At the last
        // pass the two are at 9 and 18, still inside the 20 characters.
        oem[at + 9] = '\xEF', ansi[at + 9] = '\xFF';
        EXPECT_EQ(win::recode(oem, CodePage::Cp866, CodePage::Cp1251), ansi) << at;
        EXPECT_EQ(win::recode(ansi, CodePage::Cp1251, CodePage::Cp866), oem) << at;
    }
}

TEST(CodePage, BestFitReplacesOneCharacterForOne) {
    struct Case {
        const char* utf8;
        CodePage cp;
        const char* bytes;
    } cases[] = {
        {"«ООО»", CodePage::Cp866, "\"\x8E\x8E\x8E\""},
        {"a–b—c…", CodePage::Cp866, "a-b-c."},
        {"“x”", CodePage::Cp866, "\"x\""},
        {"«x»", CodePage::Cp1251, "\xABx\xBB"},  // 1251 has the quotes itself
        {"─│┼", CodePage::Cp1251, "-|+"},
    };
    for (const auto& c : cases) EXPECT_EQ(win::fromUtf8(c.utf8, c.cp), c.bytes) << c.utf8;
    // 1251's quotes have no place in 866: the translation takes the best fit too.
    EXPECT_EQ(win::recode("\xABx\xBB", CodePage::Cp1251, CodePage::Cp866), "\"x\"");
}

TEST(CodePage, CharacterWithoutBestFitIsAnError) {
    EXPECT_THROW(win::fromUtf8("日本", CodePage::Cp1251), win::CodePageError);
    EXPECT_THROW(win::fromQString(QStringLiteral("€ ♥"), CodePage::Cp866), win::CodePageError);
    // Caught by hand because the exception's content is checked too; FAIL is reached only if
    // nothing was thrown.
    try {
        win::fromUtf8("x♥", CodePage::Cp866);
        FAIL();
    } catch (const win::CodePageError& e) {
        EXPECT_EQ(e.codePoint(), U'♥');
        EXPECT_NE(std::string(e.what()).find("U+2665"), std::string::npos);
    }
}

TEST(CodePage, MalformedUtf8IsAnError) {
    // A lead byte at the end of the text, a lead byte followed by an ordinary letter, and a
    // continuation byte without a lead.
    EXPECT_THROW(win::fromUtf8("\xD0", CodePage::Cp1251), win::CodePageError);
    EXPECT_THROW(win::fromUtf8("\xD0\x41", CodePage::Cp1251), win::CodePageError);
    EXPECT_THROW(win::fromUtf8("\x9F", CodePage::Cp1251), win::CodePageError);
}

TEST(CodePage, EveryByteOfBothPagesRoundTrips) {
    for (CodePage cp : {CodePage::Cp1251, CodePage::Cp866}) {
        std::string all;
        // Includes the zero byte and 0x98, to which page 1251 assigns no character. Each byte
        // needs a character of its own, or the way back would not give the same text.
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
        EXPECT_EQ(win::fromUtf8(win::toUtf8(all, cp), cp), all);
    }
}
