// The rules of the value documents that hold apart from their windows.
#include "ui/valuedocs/ValueDocRules.h"

#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Checks the plain rules behind the value documents: numbering by signing date, the colour of a
// customs value, splitting licence text, numbering goods, sharing out a new total and applying a
// correction kind. The tests call free functions with literal inputs and compare the results, so
// they need no window, table or shared state and can run in any order. Where a rule has many
// branches, a local table of cases holds the inputs beside the expected results and one loop runs
// them.
TEST(ValueDocRules, NumbersFollowTheSigningDateByTheDocumentsRule) {
    // The two check dates matter when the mask is empty: with 2011 the number starts with 000,
    // with 2009 it starts with 00000000.
    const double after = rtl::encodeDate(2011, 1, 1);
    const double before = rtl::encodeDate(2009, 1, 1);
    struct Case {
        TValueDocNumbering rule;
        const char16_t* number;
        const char16_t* mask;
        double check;
        const char16_t* archive;
        const char16_t* expected;  // nullptr: the number stays
    };
    // The date 05.03.2011 becomes 050311 and the archive number is padded to six digits, so 47
    // gives 000047. An archive number of 0 leaves the tail off under Dts1 but gives 000000 under
    // Dts2. Under Kts the tail appears where a number was already present, not where it was empty.
    // Mask text after the slash is dropped.
    const Case cases[] = {
        {TValueDocNumbering::Dts1, u"", u"12345/", after, u"47", u"12345/050311/000047"},
        {TValueDocNumbering::Dts1, u"", u"12345/", after, u"0", u"12345/050311/"},
        {TValueDocNumbering::Dts1, u"", u"", after, u"47", u"000/050311/"},
        {TValueDocNumbering::Dts1, u"", u"", before, u"0", u"00000000/050311/"},
        {TValueDocNumbering::Dts1, u"99/010111/", u"12345/ офис", after, u"0", u"12345/050311/"},
        {TValueDocNumbering::Dts1, u"99/010111/", u"", after, u"47", u"000/050311/000047"},
        {TValueDocNumbering::Dts2, u"", u"12345/", after, u"0", u"12345/050311/000000"},
        {TValueDocNumbering::Dts2, u"", u"", after, u"47", u"000/050311/"},
        {TValueDocNumbering::Kts, u"", u"12345/", after, u"45", u"12345/050311/"},
        {TValueDocNumbering::Kts, u"1/010111/", u"", after, u"45", u"000/050311/000045"},
        {TValueDocNumbering::Kts, u"1/010111/", u"12345/", after, u"45", u"12345/050311/000045"},
        {TValueDocNumbering::Dts1, u"Усл 1", u"12345/", after, u"47", nullptr},
        {TValueDocNumbering::Kts, u"Усл", u"", after, u"45", nullptr},
    };
    for (const Case& c : cases) {
        const QString got = ValueDocNumberForDate(c.rule, QString::fromUtf16(c.number), u"05.03.2011"_s,
                                                  QString::fromUtf16(c.mask), c.check, QString::fromUtf16(c.archive));
        // A null result means the present number stays. It needs isNull because QString compares
        // null and empty as equal, so EXPECT_EQ could not tell them apart.
        if (c.expected)
            EXPECT_EQ(got, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.number).toStdString();
        else
            EXPECT_TRUE(got.isNull());
    }
}

TEST(ValueDocRules, CustomsValueColourBySign) {
    EXPECT_EQ(CustomsValueColour(u"100"_s), QColor(Qt::green));
    // Spaces around the figure are ignored, and zero has its own colour, while blank or
    // non-numeric text gives black.
    EXPECT_EQ(CustomsValueColour(u" 0.00 "_s), QColor(Qt::yellow));
    EXPECT_EQ(CustomsValueColour(u"-5"_s), QColor(Qt::red));
    EXPECT_EQ(CustomsValueColour(u"  "_s), QColor(Qt::black));
    EXPECT_EQ(CustomsValueColour(u"abc"_s), QColor(Qt::black));
}

TEST(ValueDocRules, LicenceTextSplitsAtTheFirstSlashOrStaysWhole) {
    struct Case {
        const char16_t* text;
        bool split;
        const char16_t* number;
        const char16_t* second;
    };
    // Without a slash the number is cut to five characters, so 1234567 gives 12345. A second part
    // that is not purely digits, such as 3/4, comes back empty.
    const Case cases[] = {
        {u"0123/45", true, u"0123", u"45"},    {u"0123/4А", true, u"0123", u""},
        {u"1234567", true, u"12345", u""},     {u"0123/45", false, u"0123/45", u""},
        {u"12/3/4", true, u"12", u""},
    };
    for (const Case& c : cases) {
        const TLicenceParts parts = SplitLicenceText(QString::fromUtf16(c.text), c.split);
        EXPECT_EQ(parts.Number, QString::fromUtf16(c.number));
        EXPECT_EQ(parts.Second, QString::fromUtf16(c.second));
    }
}

TEST(ValueDocRules, AnUnlinkedNewItemTakesNoNumberAnotherHolds) {
    EXPECT_EQ(NextUnlinkedGoodsNumber(4, {1, 2, 3}), 4);
    // 4 is free here, yet the result is one past the highest number held, 7 + 1 = 8.
    EXPECT_EQ(NextUnlinkedGoodsNumber(4, {1, 2, 7}), 8);
    EXPECT_EQ(NextUnlinkedGoodsNumber(1, {}), 1);
}

TEST(ValueDocRules, NewTotalSplitsByThePreviousValuesTheLastTakingTheRest) {
    EXPECT_EQ(SplitNewTotal(1200, 600, {100, 200, 300}, false).Shares, (std::vector<double>{200, 400, 600}));
    // 1000 * 100 / 600 = 166.67 rounds to 167 and 333.33 to 333; the last item gets 1000 - 167 -
    // 333 = 500, which keeps the sum exact.
    EXPECT_EQ(SplitNewTotal(1000, 600, {100, 200, 300}, false).Shares, (std::vector<double>{167, 333, 500}));
    // A share of 0.3 rounds to 1 under round-micro, else to 0.
    EXPECT_EQ(SplitNewTotal(3, 1000, {100, 900}, true).Shares.front(), 1);
    EXPECT_EQ(SplitNewTotal(3, 1000, {100, 900}, false).Shares.front(), 0);
    // One item simply takes the total, whatever the previous one.
    EXPECT_EQ(SplitNewTotal(500, 0, {0}, false).Shares, (std::vector<double>{500}));
}

TEST(ValueDocRules, NewTotalSplitRefusesAZeroTotalAndNeverGoesBelowZero) {
    // With several items a previous total of 0 gives no proportions to split by, so the split is
    // refused and no shares are returned.
    EXPECT_TRUE(SplitNewTotal(500, 0, {0, 0}, false).Refused);
    EXPECT_TRUE(SplitNewTotal(500, 0, {0, 0}, false).Shares.empty());
    // The shares 0.17 and 0.33 both round up to 1, leaving 1 - 2 = -1 for the last item; it is
    // raised to 0 and Clamped reports it.
    const TNewTotalSplit micro = SplitNewTotal(1, 600, {100, 200, 300}, true);
    EXPECT_EQ(micro.Shares, (std::vector<double>{1, 1, 0}));
    EXPECT_TRUE(micro.Clamped);
    EXPECT_FALSE(SplitNewTotal(1000, 600, {100, 200, 300}, true).Clamped);
}

TEST(ValueDocRules, CorrectionKindSetsTypeDirectionAndSourceMode) {
    struct Case {
        const char16_t* code;
        bool exportBefore;
        const char16_t* regimeBefore;
        const char16_t* type;
        bool exportAfter;
        int sourceMode;
        const char16_t* regime;
    };
    const Case cases[] = {
        {u"04 Импорт", true, u"10", u"2", false, 8, u"40"},
        {u"03", false, u"40", u"1", false, 0, u"40"},
        {u"01", false, u"40", u"1", true, 1, u"10"},
        {u"02", true, u"", u"2", true, 1, u"10"},
        {u"ЭК", false, u"", u"", false, 8, u"40"},
    };
    for (const Case& c : cases) {
        // A fresh kind for each case keeps the type and source mode of one case from leaking into
        // the next.
        TKtsKind kind;
        kind.IsExport = c.exportBefore;
        kind.Regime = QString::fromUtf16(c.regimeBefore);
        const int n = KtsKindNumber(QString::fromUtf16(c.code));
        ApplyKtsKind(n, kind);
        EXPECT_EQ(kind.KtsType, QString::fromUtf16(c.type)) << n;
        EXPECT_EQ(kind.IsExport, c.exportAfter) << n;
        EXPECT_EQ(kind.SourceFillMode, c.sourceMode) << n;
        EXPECT_EQ(kind.Regime, QString::fromUtf16(c.regime)) << n;
    }
    EXPECT_EQ(KtsKindNumber(u"ЭК"_s), 0);
    // The pairs match the table above: 1 and 3 share type 1, 2 and 4 share type 2, and each pair
    // differs in direction.
    EXPECT_EQ(KtsModeOfOtherDirection(1), 3);
    EXPECT_EQ(KtsModeOfOtherDirection(4), 2);
}
