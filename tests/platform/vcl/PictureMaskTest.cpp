#include "platform/vcl/PictureMask.h"

#include "platform/xbase/dbf/Dates.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using vcl::PictureMask;
using vcl::PictureType;

const vcl::Separators kProgram{u'.', u' ', u'.', u':'};

int64_t day(int y, int m, int d) {
    return xbase::programDayFromJulian(xbase::julianFromYmd({y, m, d}));
}

PictureMask typed(const char* mask, PictureType type, const QString& keys, int epoch = 1960) {
    PictureMask m(QString::fromUtf8(mask), type, epoch, kProgram);
    m.typeText(keys);
    return m;
}

TEST(PictureMask, AcceptedAndRefusedKeystrokes) {
    const struct {
        const char* mask;
        PictureType type;
        const char* keys;
        const char* text;
    } cases[] = {
        {"XXXXX", PictureType::String, "abcdef", "abcde"},  // no more than the mask is long
        {"!!!", PictureType::String, "абв", "АБВ"},
        {"LLL", PictureType::String, "ABC", "abc"},
        {"xxxxxxx", PictureType::String, "jOHN DO", "John Do"},
        {"999", PictureType::String, "1a2", "12 "},
        {"AAA", PictureType::String, "a1b", "AB "},
        {"NNN", PictureType::String, "a1-", "A1 "},
        {"###", PictureType::String, "-1+", "-1 "},
        {"KKHh", PictureType::String, "fgA0B", "FA0b"},
        {"OOb", PictureType::String, "7812", "71 "},
        {"B", PictureType::Boolean, "xt", "T"},
        {"Y", PictureType::YesNo, "tn", "N"},
        // literals are stepped over, and typing one jumps past it
        {"999/999999/999999", PictureType::String, "12/345", "12 /345   /      "},
        {"999-99", PictureType::String, "12345", "123-45"},
        // the decimal point shows the locale's separator; typing it jumps to the decimals
        {"999.99", PictureType::Real, "12.5", "12 .5 "},
        {"999.99", PictureType::Real, "12,5", "12 .5 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.keys);
        EXPECT_EQ(typed(c.mask, c.type, QString::fromUtf8(c.keys)).text(), QString::fromUtf8(c.text));
    }
}

TEST(PictureMask, UserCharactersAcceptOnlyWhatTheProgramGivesThem) {
    PictureMask m(QStringLiteral("1-999"), PictureType::String, 1960, kProgram);
    EXPECT_TRUE(m.type(u'Q'));  // any character until restricted
    m.clear();
    m.setUserChars(u'1', QStringLiteral("1"));
    EXPECT_FALSE(m.type(u'2'));
    EXPECT_FALSE(m.type(u' '));
    EXPECT_TRUE(m.type(u'1'));
    m.typeText(QStringLiteral("42"));
    EXPECT_EQ(m.text(), QStringLiteral("1-42 "));
    m.setUserChars(u'1', QString());
    m.clear();
    EXPECT_TRUE(m.type(u'7'));
}

TEST(PictureMask, InsertShiftsTheGroupAndOvertypeReplaces) {
    PictureMask m(QStringLiteral("99999-99"), PictureType::String, 1960, kProgram);
    m.setText(QStringLiteral("123  -45"));
    m.setCursor(0);
    EXPECT_TRUE(m.type(u'9'));
    EXPECT_EQ(m.text(), QStringLiteral("9123 -45"));
    m.setCursor(6);
    EXPECT_FALSE(m.type(u'0'));  // a full group refuses another character in insert mode
    m.setOvertype(true);
    EXPECT_TRUE(m.type(u'0'));
    EXPECT_EQ(m.text(), QStringLiteral("9123 -05"));
    m.setOvertype(false);
    m.setCursor(1);
    m.deleteForward();
    EXPECT_EQ(m.text(), QStringLiteral("923  -05"));
    m.setCursor(7);
    m.backspace();
    EXPECT_EQ(m.text(), QStringLiteral("923  -5 "));
}

TEST(PictureMask, TextWithAndWithoutLiterals) {
    PictureMask m(QStringLiteral("99/99.9"), PictureType::String, 1960, kProgram);
    m.setText(QStringLiteral("12/34.5"));
    EXPECT_EQ(m.text(), QStringLiteral("12/34.5"));
    EXPECT_EQ(m.textWithoutLiterals(), QStringLiteral("1234.5"));
    // Position by position: the mask's literal wins over the text's character.
    m.setText(QStringLiteral("12-34x5"));
    EXPECT_EQ(m.text(), QStringLiteral("12/34.5"));
    m.setTextWithoutLiterals(QStringLiteral("5678.9"));
    EXPECT_EQ(m.text(), QStringLiteral("56/78.9"));
    m.setTextWithoutLiterals(QStringLiteral("5"));
    EXPECT_EQ(m.text(), QStringLiteral("5 /  . "));
    EXPECT_FALSE(m.isEmpty());
    m.clear();
    EXPECT_TRUE(m.isEmpty());
    EXPECT_EQ(m.maxLength(), 7);
}

TEST(PictureMask, NumbersRightAlignedWithLocaleSeparators) {
    const struct {
        const char* mask;
        PictureType type;
        double value;
        bool fits;
        const char* text;
    } cases[] = {
        {"99999.99", PictureType::Real, 123.456, true, "  123.46"},
        {"99999.99", PictureType::Real, -5, true, "   -5.00"},
        {"99999.99", PictureType::Real, 0.5, true, "    0.50"},
        {"99999.99", PictureType::Real, 123456, false, "     .  "},
        {"9,999,999", PictureType::LongInt, 1234567, true, "1 234 567"},
        {"9,999,999", PictureType::LongInt, 45, true, "       45"},
        {"9,999,999", PictureType::LongInt, 4567, true, "    4 567"},
        {"999", PictureType::Integer, 7, true, "  7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        PictureMask m(QString::fromUtf8(c.mask), c.type, 1960, kProgram);
        EXPECT_EQ(m.setNumber(c.value), c.fits);
        EXPECT_EQ(m.text(), QString::fromUtf8(c.text));
        if (c.fits) {
            ASSERT_TRUE(m.number());
            EXPECT_NEAR(*m.number(), c.value, 0.006);
        }
    }

    // Left-aligned for typing: the digits from the first place, the number read back the same.
    for (const auto& [mask, value, text] : {std::tuple{"99999.99", 12.5, "12   .50"}, std::tuple{"999", 7.0, "7  "},
                                            std::tuple{"99999.99", -0.25, "-0   .25"}}) {
        PictureMask left(QString::fromUtf8(mask), QString::fromUtf8(mask).contains(u'.') ? PictureType::Real
                                                                                          : PictureType::Integer,
                         1960, kProgram);
        EXPECT_TRUE(left.setNumber(value, PictureMask::Align::Left));
        EXPECT_EQ(left.text(), QString::fromUtf8(text));
        EXPECT_EQ(left.number(), value);
    }

    const vcl::Separators comma{u',', u'.', u'.', u':'};
    PictureMask m(QStringLiteral("999.99"), PictureType::Real, 1960, comma);
    m.setNumber(1.5);
    EXPECT_EQ(m.text(), QStringLiteral("  1,50"));
    EXPECT_EQ(m.number(), 1.5);
    PictureMask thousands(QStringLiteral("9,999"), PictureType::LongInt, 1960, comma);
    thousands.setNumber(1234);
    EXPECT_EQ(thousands.text(), QStringLiteral("1.234"));
    EXPECT_EQ(thousands.number(), 1234.0);
    thousands.setNumber(12);
    EXPECT_EQ(thousands.text(), QStringLiteral("   12"));
}

TEST(PictureMask, NumberReadingEmptyBadAndOutOfRange) {
    EXPECT_EQ(typed("999", PictureType::Byte, "").number(), 0.0);
    EXPECT_EQ(typed("999", PictureType::Byte, "255").number(), 255.0);
    EXPECT_EQ(typed("999", PictureType::Byte, "300").number(), std::nullopt);
    EXPECT_EQ(typed("###", PictureType::ShortInt, "-99").number(), -99.0);
    EXPECT_EQ(typed("######", PictureType::Word, "-1").number(), std::nullopt);
    EXPECT_EQ(typed("###", PictureType::LongInt, "1-2").number(), std::nullopt);
    EXPECT_EQ(typed("999.99", PictureType::Double, "3.").number(), 3.0);
}

TEST(PictureMask, DatesAroundTheEpoch) {
    const struct {
        const char* mask;
        const char* keys;
        int epoch;
        int64_t expected;  // -1: no valid date
    } cases[] = {
        {"dd/mm/yyyy", "31012024", 1960, day(2024, 1, 31)},
        {"dd/mm/yy", "010159", 1960, day(2059, 1, 1)},
        {"dd/mm/yy", "010160", 1960, day(1960, 1, 1)},
        {"dd/mm/yy", "311299", 1960, day(1999, 12, 31)},
        {"dd/mm/yy", "010100", 1960, day(2000, 1, 1)},
        {"dd/mm/yyyy", "010159", 1960, day(2059, 1, 1)},  // two year digits typed in a long year
        {"dd/mm/yy", "010149", 1950, day(2049, 1, 1)},
        {"dd/mm/yy", "010150", 1950, day(1950, 1, 1)},
        {"dd/mm/yyyy", "29022023", 1960, -1},
        {"dd/mm/yyyy", "2902202", 1960, -1},  // three digits: year 202 is no leap year
        {"dd/mm/yyyy", "", 1960, 0},
        {"dd/mm/yyyy", "31", 1960, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.keys);
        const auto d = typed(c.mask, PictureType::Date, QString::fromUtf8(c.keys), c.epoch).date();
        if (c.expected < 0)
            EXPECT_EQ(d, std::nullopt);
        else
            EXPECT_EQ(d, c.expected);
    }
}

TEST(PictureMask, DateFieldShowsTheLocaleDateSeparatorAndWritesDays) {
    PictureMask m(QStringLiteral("dd/mm/yyyy"), PictureType::Date, 1960, kProgram);
    m.setDate(day(2024, 1, 31));
    EXPECT_EQ(m.text(), QStringLiteral("31.01.2024"));
    EXPECT_EQ(m.date(), day(2024, 1, 31));
    m.setDate(0);
    EXPECT_EQ(m.text(), QStringLiteral("  .  .    "));
    EXPECT_EQ(m.date(), 0);
    // a date text put in as it is stored in memory
    m.setText(QStringLiteral("01.02.1998"));
    EXPECT_EQ(m.date(), day(1998, 2, 1));
    // typing the separator moves on to the month
    PictureMask typedDay(QStringLiteral("dd/mm/yyyy"), PictureType::Date, 1960, kProgram);
    typedDay.setOvertype(true);
    typedDay.typeText(QStringLiteral("5.3.2001"));
    EXPECT_EQ(typedDay.text(), QStringLiteral("5 .3 .2001"));
    EXPECT_EQ(typedDay.date(), day(2001, 3, 5));
}

TEST(PictureMask, Times) {
    EXPECT_EQ(typed("hh:mm:ss", PictureType::Time, "123005").time(), 12 * 3600 + 30 * 60 + 5);
    EXPECT_EQ(typed("hh:mm t", PictureType::Time, "0230p").time(), 14 * 3600 + 30 * 60);
    EXPECT_EQ(typed("hh:mm t", PictureType::Time, "1200a").time(), 0);
    EXPECT_EQ(typed("hh:mm", PictureType::Time, "2460").time(), std::nullopt);
    EXPECT_EQ(typed("hh:mm", PictureType::Time, "").time(), 0);
    PictureMask m(QStringLiteral("hh:mm t"), PictureType::Time, 1960, kProgram);
    m.setTime(13 * 3600 + 5 * 60);
    EXPECT_EQ(m.text(), QStringLiteral("01:05 P"));
}

TEST(PictureMask, LogicalFields) {
    PictureMask b(QStringLiteral("B"), PictureType::Boolean, 1960, kProgram);
    EXPECT_FALSE(b.boolean());
    b.setBoolean(true);
    EXPECT_EQ(b.text(), QStringLiteral("T"));
    EXPECT_TRUE(b.boolean());
    PictureMask y(QStringLiteral("Y"), PictureType::YesNo, 1960, kProgram);
    y.setBoolean(false);
    EXPECT_EQ(y.text(), QStringLiteral("N"));
    EXPECT_EQ(PictureMask::yearFromTwoDigits(59, 1960), 2059);
    EXPECT_EQ(PictureMask::yearFromTwoDigits(60, 1960), 1960);
}

}  // namespace
