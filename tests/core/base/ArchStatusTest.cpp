/*
 * Checks archive flags in their two forms, a byte and a text of sixteen zeros and ones, where flag
 * n stands at index 15 - n, so flag 0 is the last character. The two readers treat a short text
 * differently: StrToArchStatus counts places from its right end, while ArchStatusHasFlag fills it
 * with zeros on the right first.
 */
#include "core/base/ArchStatus.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ArchStatus, SetsAndTextsConvertBothWays) {
    const struct {
        uint8_t flags;
        const char* text;
    } written[] = {
        {0, "0000000000000000"},
        {0x01 | 0x10, "0000000000010001"},
        {0x20, "0000000000100000"},
        {0xFF, "0000000000111111"},  // a set holds flags 0 to 5 only
    };
    // The cast prints a number; a uint8_t would come out as a character.
    for (const auto& c : written)
        EXPECT_EQ(ArchStatusToStr(c.flags), QString::fromLatin1(c.text)) << int(c.flags);

    const struct {
        QString text;
        uint8_t flags;
    } read[] = {
        {QString(16, u' '), 0},
        {QString(15, u' ') + u'1', 0x01},
        {u"   10"_s, 0x02},
        {u" 1 "_s, 0x02},            // blanks are zeros in place, not trimmed away
        {u"1111111111000000"_s, 0},  // flags 6 to 15 are not in a set
        {u"0000000000110011"_s, 0x33},
        {QString(), 0},
        {u"12"_s, 0},
    };
    // A digit other than 0 or 1, as in "12", gives the empty set.
    for (const auto& c : read)
        EXPECT_EQ(StrToArchStatus(c.text), c.flags) << c.text.toStdString();
}

TEST(ArchStatus, FlagsOfATextArePaddedOnTheRightToSixteen) {
    const struct {
        QString text;
        int flag;
        bool set;
    } cases[] = {
        {u"1"_s, 0, false},  // "1000000000000000": the 1 is flag 15
        {u"1"_s, 15, true},
        {u"0000000000010001"_s, 4, true},
        {u"0000000000010001"_s, 1, false},
        {u"00000000000000011"_s, 0, true},  // cut to 16: the last "1" goes, the one before is flag 0
        {u"00000000000000011"_s, 1, false},
        {u"0000000000000001"_s, -1, false},
        {u"0000000000000001"_s, 16, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchStatusHasFlag(c.text, c.flag), c.set) << c.text.toStdString() << " " << c.flag;
    for (int flag = 0; flag < 16; ++flag)
        EXPECT_FALSE(ArchStatusHasFlag(QString(), flag)) << flag;

    QString text;
    // An empty text becomes sixteen zeros first, then index 15 - 5 = 10 is set.
    SetArchStatusBit(text, 5);
    EXPECT_EQ(text, u"0000000000100000"_s);
    text = u"1"_s;
    SetArchStatusBit(text, 0);
    EXPECT_EQ(text, u"1000000000000001"_s);
    text = u"00000000000000000111"_s;
    // The cut to sixteen drops the three ones at the end before flag 15 is set.
    SetArchStatusBit(text, 15);
    EXPECT_EQ(text, u"1000000000000000"_s);
}

}  // namespace
