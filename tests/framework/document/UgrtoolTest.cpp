/*
 * Writes pen and font settings into a document field as properties named with a prefix, and reads
 * them back. It also pins down what a read does when the properties are missing: a pen is left
 * alone, while a font keeps its name, height and colour but loses its styles.
 */
#include "framework/document/Ugrtool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using qor::TDocFld;

TEST(Ugrtool, PenUnderAPrefixReadsBackAndAnAbsentOneStays) {
    TDocFld f;
    const vcl::Pen pen{vcl::clRed, 2, vcl::psDot, vcl::pmMerge};
    qor::grtool::Pen2Fld(pen, f, u"Axe"_s);
    QStringList names;
    for (int i = 0; i < f.cmdFPC(); ++i)
        names << f.cmdFPN(i);
    EXPECT_EQ(names, QStringList({u"AxePenColor"_s, u"AxePenWidth"_s, u"AxePenStyle"_s, u"AxePenMode"_s}));
    vcl::Pen read;
    qor::grtool::Fld2Pen(f, read, u"Axe"_s);
    EXPECT_EQ(read, pen);
    vcl::Pen untouched = pen;
    // The field holds only names starting with "Axe", so nothing matches this prefix.
    qor::grtool::Fld2Pen(f, untouched, u"Line"_s);
    EXPECT_EQ(untouched, pen);
}

TEST(Ugrtool, FontWithoutPropertiesKeepsNameSizeColourAndLosesItsStyles) {
    vcl::Font font;
    font.name = u"Courier New"_s;
    font.height = -17;
    font.color = vcl::clMaroon;
    font.style = vcl::fsBold | vcl::fsItalic | vcl::fsUnderline | vcl::fsStrikeOut;
    vcl::Font read = font;
    qor::grtool::Fld2Font(TDocFld(), read, QString());
    EXPECT_EQ(read.name, font.name);
    EXPECT_EQ(read.height, font.height);
    EXPECT_EQ(read.color, font.color);
    EXPECT_EQ(read.style, 0u);

    TDocFld f;
    qor::grtool::Font2Fld(font, f, u"Text"_s);
    // Starts from a default font, so the bold, italic, underline and strike-out flags compared
    // below must have come from the field.
    vcl::Font back;
    qor::grtool::Fld2Font(f, back, u"Text"_s);
    EXPECT_EQ(back.style, font.style);
    EXPECT_EQ(back.name, font.name);
}
