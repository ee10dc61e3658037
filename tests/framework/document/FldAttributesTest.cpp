/*
 * Checks how drawing attributes are stored as properties of a document field and read back. The
 * writers put a pen, brush, font, background or alignment into a TDocFld under an optional name
 * prefix; the readers fill a tool from it, and take what is missing from a default tool if one is
 * given. The removers delete one family under one prefix. The prefix is simply put in front of the
 * property name, so several pens can share a field.
 */
#include "framework/document/FldAttributes.h"

#include "framework/document/DocSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using qor::TDocFld;

namespace {

// Names come in index order, so comparing the whole list checks the order of creation and shows up
// extra properties too.
QStringList propNames(const TDocFld& f) {
    QStringList names;
    for (int i = 0; i < f.cmdFPC(); ++i)
        names << f.cmdFPN(i);
    return names;
}

vcl::Font sampleFont() {
    vcl::Font font;
    font.name = u"Arial Cyr"_s;
    font.setSize(14);
    font.color = vcl::clNavy;
    font.style = vcl::fsBold | vcl::fsUnderline;
    return font;
}

}  // namespace

// Each family written with a prefix and read back into a tool of other values gives back every value.
TEST(FldAttributes, WriteThenReadGivesBackEveryValue) {
    const vcl::Pen pen{vcl::clRed, 3, vcl::psDashDot, vcl::pmXor};
    const vcl::Brush brush{vcl::clBtnFace, vcl::bsDiagCross};
    const TBack back{vcl::clYellow, 2};
    const THVAlign align{thaRight, tvaBottom};
    // The families have different types, so each function writes, reads and compares on its own
    // and reports just success. The names are listed without the prefix, in the order they are
    // written.
    struct Case {
        const char* what;
        std::function<bool(TDocFld&, const QString&)> roundTrip;
        QStringList names;
    };
    const Case cases[] = {
        {"pen",
         [&](TDocFld& f, const QString& p) {
             qor::Pen2Fld(pen, f, p);
             vcl::Pen read;
             // With no default given, a value the reader missed would keep what the new pen had
             // and not the one written.
             qor::Fld2Pen(f, read, nullptr, p);
             return read == pen;
         },
         {u"PenColor"_s, u"PenWidth"_s, u"PenStyle"_s, u"PenMode"_s}},
        {"brush",
         [&](TDocFld& f, const QString& p) {
             qor::Brush2Fld(brush, f, p);
             vcl::Brush read;
             qor::Fld2Brush(f, read, nullptr, p);
             return read == brush;
         },
         {u"BrushColor"_s, u"BrushStyle"_s}},
        {"font",
         [&](TDocFld& f, const QString& p) {
             qor::Font2Fld(sampleFont(), f, p);
             vcl::Font read;
             // Starts with the two styles sampleFont lacks and without the two it has, so reading
             // must clear styles as well as set them.
             read.style = vcl::fsItalic | vcl::fsStrikeOut;
             qor::Fld2Font(f, read, nullptr, p);
             return read == sampleFont();
         },
         {u"FontName"_s, u"FontSize"_s, u"FontColor"_s, u"FontBold"_s, u"FontItalic"_s, u"FontUnderline"_s,
          u"FontStrikeout"_s}},
        {"back",
         [&](TDocFld& f, const QString& p) {
             qor::Back2Fld(back, f, p);
             TBack read;
             qor::Fld2Back(f, read, nullptr, p);
             // Compared member by member, and the same is done for the alignment.
             return read.Color == back.Color && read.Mode == back.Mode;
         },
         {u"BackColor"_s, u"BackMode"_s}},
        {"alignment",
         [&](TDocFld& f, const QString& p) {
             qor::HVAlign2Fld(align, f, p);
             THVAlign read;
             qor::Fld2HVAlign(f, read, nullptr, p);
             return read.HAlign == align.HAlign && read.VAlign == align.VAlign;
         },
         {u"HAlign"_s, u"VAlign"_s}},
    };
    for (const Case& c : cases)
        for (const QString& prefix : {QString(), u"Frame"_s}) {
            // Each family runs with no prefix and with Frame, where PenColor becomes
            // FramePenColor.
            SCOPED_TRACE(std::string(c.what) + " " + prefix.toStdString());
            TDocFld f;
            EXPECT_TRUE(c.roundTrip(f, prefix));
            QStringList expected;
            for (const QString& n : c.names)
                expected << prefix + n;
            EXPECT_EQ(propNames(f), expected);
        }
}

TEST(FldAttributes, StylesAreCutToSevenBits) {
    TDocFld f;
    // The low seven bits are kept: 0x85 & 0x7F is 5, and for the brush below 0xFF & 0x7F is 0x7F.
    qor::Pen2Fld(vcl::Pen{vcl::clBlack, 1, vcl::PenStyle(0x85), vcl::pmCopy}, f, QString());
    qor::Brush2Fld(vcl::Brush{vcl::clWhite, vcl::BrushStyle(0xFF)}, f, QString());
    EXPECT_EQ(f.GetInteger(u"PenStyle"_s, -1), 5);
    EXPECT_EQ(f.GetInteger(u"BrushStyle"_s, -1), 0x7F);
}

TEST(FldAttributes, MissingPropertiesComeFromTheDefault) {
    TDocFld empty;
    const vcl::Pen before{vcl::clLime, 4, vcl::psDot, vcl::pmNot};
    vcl::Pen pen = before;
    qor::Fld2Pen(empty, pen, nullptr, QString());
    EXPECT_EQ(pen, before) << "no default: the pen stays";

    // Differs from the pen's present values in all four members, so each of them has to come from
    // the default.
    const vcl::Pen def{vcl::clBlue, 2, vcl::psDash, vcl::pmCopy};
    qor::Fld2Pen(empty, pen, &def, QString());
    EXPECT_EQ(pen, def);

    TDocFld boldOnly;
    boldOnly.CreateInteger(u"FontBold"_s, 0x100);  // the low byte counts
    boldOnly.CreateInteger(u"FontUnderline"_s, 1);
    vcl::Font defFont;
    defFont.style = vcl::fsBold;
    vcl::Font font;
    font.style = vcl::fsItalic;
    // Three sources meet here. FontBold is present and its low byte is 0, so bold is off although
    // the default has it; FontUnderline is 1, so underline is on; italic is absent, so the
    // default's "off" replaces the italic the font started with.
    qor::Fld2Font(boldOnly, font, &defFont, QString());
    EXPECT_EQ(font.style, vcl::FontStyles(vcl::fsUnderline))
        << "FontBold 0x100 clears, italic absent is the default's";

    TDocFld italicAbsent;
    // The value 1 has a nonzero low byte, the opposite of 0x100 above, so bold is set.
    italicAbsent.CreateInteger(u"FontBold"_s, 1);
    vcl::Font plain;
    qor::Fld2Font(italicAbsent, plain, &defFont, QString());
    EXPECT_TRUE(plain.has(vcl::fsBold));
    EXPECT_FALSE(plain.has(vcl::fsItalic));
}

TEST(FldAttributes, RemoversTakeOnlyTheirFamily) {
    TDocFld f;
    // The field ends up with two pens, one with and one without the prefix, and a prefixed font: 4
    // + 4 + 7 properties.
    qor::Pen2Fld(vcl::Pen(), f, u"Frame"_s);
    qor::Pen2Fld(vcl::Pen(), f, QString());
    qor::Font2Fld(vcl::Font(), f, u"Frame"_s);
    qor::RemFldPen(f, u"Frame"_s);
    // The filter matches "Pen" anywhere in a name, so a FramePen property that had survived would
    // be listed as well.
    EXPECT_EQ(propNames(f).filter(u"Pen"_s),
              QStringList({u"PenColor"_s, u"PenWidth"_s, u"PenStyle"_s, u"PenMode"_s}));
    // The font has the same prefix as the removed pen and must keep its seven properties.
    EXPECT_EQ(propNames(f).filter(u"FrameFont"_s).size(), 7);
    qor::RemFldFont(f, u"Frame"_s);
    qor::RemFldBrush(f, QString());  // nothing to remove
    // What is left is the pen without a prefix.
    EXPECT_EQ(propNames(f).size(), 4);
}
