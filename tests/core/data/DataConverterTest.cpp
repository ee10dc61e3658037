/*
 * Exercises a converter that keeps one value as text and reads it as the type asked for. Setting a
 * data type makes later texts be checked against it, and RaiseOnError decides whether a refusal
 * raises or passes silently. A refused text leaves the old one in place, while a type change that
 * the present text does not suit clears it, so the order of SetText and SetDataType matters.
 */
#include "core/data/DataConverter.h"

#include "core/base/ProgramLocale.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class DataConverterTest : public ::testing::Test {
  protected:
    void SetUp() override { SetProgramLocale(); }
    // Constructed before SetUp sets the program locale and destroyed after the test, so it spans
    // the change.
    rtl::FormatSettingsGuard guard;
    TDATAConverter value;
};

TEST_F(DataConverterTest, SetText_BadNumberKeepsThePreviousTextAndRaisesOnlyWhenAsked) {
    value.SetDataType(dtFloat);
    int changes = 0;
    value.OnChange = [&](TDATAConverter&) { ++changes; };
    value.SetText(QStringLiteral("1.5"));
    value.SetText(QStringLiteral("abc"));
    EXPECT_EQ(value.GetText(), QStringLiteral("1.5"));
    // Only the accepted text counts as a change; the refused one does not reach OnChange.
    EXPECT_EQ(changes, 1);
    value.RaiseOnError = true;
    EXPECT_THROW(value.SetText(QStringLiteral("abc")), rtl::ConvertError);
    EXPECT_EQ(value.GetText(), QStringLiteral("1.5"));
    EXPECT_EQ(changes, 1);
}

TEST_F(DataConverterTest, SetDataType_TextThatDoesNotSuitIsCleared) {
    value.SetText(QStringLiteral("abc"));
    value.SetDataType(dtInteger);
    EXPECT_EQ(value.GetText(), QString());
    value.SetText(QStringLiteral("12"));
    value.RaiseOnError = true;
    EXPECT_THROW(value.SetText(QStringLiteral("xx")), rtl::ConvertError);
    EXPECT_EQ(value.GetText(), QStringLiteral("12"));
    TDATAConverter dates;
    dates.RaiseOnError = true;
    dates.SetText(QStringLiteral("1,5"));
    // The text is cleared although the call raises, unlike after a refused SetText.
    EXPECT_THROW(dates.SetDataType(dtDate), rtl::ConvertError);
    EXPECT_EQ(dates.GetText(), QString());
}

TEST_F(DataConverterTest, Readings_OfTextsAsEachType) {
    struct Case {
        const char* text;
        bool asBoolean;
        double asFloat;
        int asInteger;
    };
    // Both point and comma are read as decimal separators, and halves round away from zero: 12.5
    // reads as 13 and -12.5 as -13. Unreadable text gives false or 0, not an error.
    const Case cases[] = {
        {"", false, 0, 0},      {"12.5", false, 12.5, 13}, {"-12,5", false, -12.5, -13},
        {"T", true, 0, 0},      {"yes", true, 0, 0},       {"True", true, 0, 0},
        {"False", false, 0, 0}, {"abc", false, 0, 0},      {" 7 ", false, 7, 7},
    };
    for (const Case& c : cases) {
        value.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(value.AsBoolean(), c.asBoolean) << c.text;
        EXPECT_DOUBLE_EQ(value.AsFloat(), c.asFloat) << c.text;
        EXPECT_EQ(value.AsInteger(), c.asInteger) << c.text;
    }
    value.SetDisplayTrue(QStringLiteral("Да"));
    value.SetText(QStringLiteral("Да"));
    EXPECT_TRUE(value.AsBoolean());
}

TEST_F(DataConverterTest, Dates_StoredWithTheFullYearAndReadWithAnySeparator) {
    const rtl::DateTime march5 = rtl::encodeDate(2007, 3, 5);
    value.SetAsDate(march5);
    EXPECT_EQ(value.GetText(), QStringLiteral("05.03.2007"));
    EXPECT_EQ(value.AsDate(), march5);
    // With a two-digit year 1931 could come back as 2031; the full year keeps it.
    const rtl::DateTime old = rtl::encodeDate(1931, 12, 1);
    value.SetAsDate(old);
    EXPECT_EQ(value.AsDate(), old);
    for (const char* text : {"05/03/2007", "05.03.2007 10-30"}) {
        value.SetText(QString::fromUtf8(text));
        EXPECT_EQ(value.AsDate(), march5) << text;
    }
    value.SetText(QStringLiteral("05.03.2007 10:30"));
    // Time is a fraction of a day: 10:30 is 10.5 / 24 = 0.4375.
    EXPECT_NEAR(value.AsTime(), 10.5 / 24, 1e-9);
    value.SetText(QStringLiteral("no date"));
    EXPECT_EQ(value.AsDateTime(), 0);
}

TEST_F(DataConverterTest, AsStringAndValidCharsFollowTheDataType) {
    value.SetText(QStringLiteral("2.5"));
    value.SetDataType(dtInteger);
    // The rounding is done on reading; the stored 2.5 is still there when the type becomes dtFloat
    // below.
    EXPECT_EQ(value.AsString(), QStringLiteral("3"));
    EXPECT_TRUE(value.IsValidChar(u'-'));
    EXPECT_FALSE(value.IsValidChar(u'.'));
    value.SetDataType(dtFloat);
    EXPECT_EQ(value.AsString(), QStringLiteral("2.5"));
    EXPECT_TRUE(value.IsValidChar(u'e'));
    value.SetDataType(dtBoolean);
    value.SetAsBoolean(true);
    EXPECT_EQ(value.AsString(), QStringLiteral("True"));
    value.SetDataType(dtPChar);
    EXPECT_EQ(value.AsString(), QString());
    EXPECT_FALSE(value.IsValidChar(u'a'));
}

}  // namespace
