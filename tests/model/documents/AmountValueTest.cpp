/*
 * Checks how amounts are tied to their currency boxes: conversion between two currencies, the
 * field names a currency box is given, who owns the box, and when the national currency is put in.
 * The trees are built by hand, mostly without a parent, so no archive or declaration is needed.
 * Some tests change globals such as the work folder, the mode flags and the national currency
 * hooks, and each has to put them back before it ends.
 */
#include "model/documents/AmountValue.h"

#include "core/base/ProgramPaths.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A currency box with a code and a rate and no fields.
struct Box {
    TValute box{u"v"_s, nullptr, {}, 0};
    Box(const QString& code, const QString& rate) {
        box.Code()->SetTextDirect(code);
        box.Kurs()->SetTextDirect(rate);
    }
};

TEST(AmountValueTest, ConvertCurrencyAmount_ThroughBothRatesAndNeverRaising) {
    Box a(u"840"_s, u"2.5"_s), same(u"840"_s, u"7"_s), zero(u"978"_s, u"0"_s), b(u"978"_s, u"5"_s);
    // A missing box counts as rate 1: 100 at 2.5 gives 250 one way, and 100 / 2.5 = 40 the other.
    // Two rates give 100 * 2.5 / 5 = 50. Equal codes return the amount unchanged even though the
    // rates 2.5 and 7 differ, and a target rate of zero gives 0 instead of a division.
    struct Case {
        const TValute* from;
        const TValute* to;
        double amount;
        double result;
    } cases[] = {
        {&a.box, nullptr, 100, 250}, {nullptr, &a.box, 100, 40}, {&a.box, &same.box, 100, 100},
        {&a.box, &zero.box, 100, 0}, {&a.box, &b.box, 100, 50},  {nullptr, nullptr, 100, 100},
        {&a.box, &b.box, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ConvertCurrencyAmount(c.from, c.to, c.amount), c.result);
}

// Outer blanks are dropped first. A name without leading digits gets the underscore in front, and
// an empty name stays empty.
TEST(AmountValueTest, LetterCodeField_UnderscoreAfterTheLeadingDigits) {
    EXPECT_EQ(LetterCodeFieldName(u" 12FV22 "_s), u"12_FV22"_s);
    EXPECT_EQ(LetterCodeFieldName(u"G22"_s), u"_G22"_s);
    EXPECT_EQ(LetterCodeFieldName(QString()), QString());
    // The reduced name has no entry of its own in the list; its field is derived from the code's
    // field, 12FV22.
    TLineSumma s(u"s"_s, nullptr, {u"R"_s, u"V"_s, u"12FV22"_s, u"K"_s, u"N"_s, u"C"_s}, 3, 0);
    EXPECT_EQ(s.Valuta()->ReducedName()->StoredFieldName(), u"12_FV22"_s);
    EXPECT_EQ(s.Valuta()->NameValue()->StoredFieldName(), u"N"_s);
    EXPECT_EQ(s.Valuta()->Kurs()->StoredFieldName(), u"K"_s);
    EXPECT_EQ(s.Valuta()->Coeff()->StoredFieldName(), u"C"_s);
    EXPECT_EQ(s.Valuta()->Tag(), 3);
}

TEST(AmountValueTest, SharedCurrencyBox_IsNeitherLoadedNorFreedByTheAmountAndIsNotedWhenTracing) {
    treetest::TempDir dir;
    const QString savedWork = WorkDir;
    WorkDir = dir.folder() + u'/';
    // With tracing on, destroying an amount that holds a foreign currency box writes a line to the
    // log in the work folder, which is why WorkDir points to the temporary one.
    ModeFlags |= mfTracing;
    // The document's own currency box, lent to the amount.
    TGraphParent doc(u"Doc"_s, nullptr);
    auto& shared = *new TValute(u"Valuta"_s, &doc, {u"N"_s, u"CODE"_s, {}, {}, {}}, 0);
    shared.Code()->SetTextDirect(u"840"_s);
    {
        // The inner block makes the amount's destructor run before the log is read and the shared
        // box is looked at again.
        TLineSumma s(u"s"_s, nullptr, {u"R"_s, u"V"_s, u"C"_s, {}, {}, {}}, 0, 0);
        s.ShareValuta(&shared);
        EXPECT_FALSE(s.OwnsValuta());
        s.LoadFromArchive(0, 0, 0);
        // Only the two sums remain as children; the lent box is not among them.
        EXPECT_EQ(s.ChildCount(), 2);
    }
    { TLineSumma own(u"own"_s, nullptr, {u"R"_s, u"V"_s, u"C"_s, {}, {}, {}}, 0, 0); }
    ModeFlags &= uint8_t(~mfTracing);
    WorkDir = savedWork;
    EXPECT_EQ(shared.Code()->GetText(), u"840"_s);
    // A single line is expected: the amount with its own currency box, destroyed just above, must
    // leave no note.
    EXPECT_EQ(treetest::logLines(dir.qfile("loadin.log")),
              QStringList{u"s.Destroy; Valuta.Parent = Doc (<> Self)"_s});

    TLineSumma from(u"f"_s, nullptr, {u"R"_s, u"V"_s, u"C"_s, {}, {}, {}}, 0, 0);
    TLineSumma to(u"t"_s, nullptr, {u"R"_s, u"V"_s, u"C"_s, {}, {}, {}}, 0, 0);
    from.SummaRub()->SetText(u"10"_s);
    from.SummaVal()->SetText(u"2"_s);
    to.Assign(&from);
    EXPECT_EQ(to.SummaRub()->GetText(), u"10"_s);
    EXPECT_EQ(to.SummaVal()->GetText(), u"2"_s);
}

TEST(AmountValueTest, ApplyNationalCurrency_OnlyInACargoDeclarationAndOnItsPaymentRows) {
    const QStringList fields = {u"R"_s,  u"V"_s,  u"R2"_s, u"V2"_s, u"RT"_s,
                                u"C1"_s, u"C2"_s, u"N1"_s, u"N2"_s, u"M"_s};
    TCustomPrice price(u"Price"_s, nullptr, true, fields);
    TValute row(u"row"_s, nullptr, {}, 0);
    // Puts a foreign code into all three boxes before each load, so a 000 found afterwards can
    // only come from that load.
    const auto setCodes = [&] {
        for (TValute* box : {price.Current()->Valuta(), price.Last()->Valuta(), &row})
            box->Code()->SetTextDirect(u"840"_s);
    };
    setCodes();
    price.LoadValues(0, 0, 0);
    EXPECT_EQ(price.Current()->Valuta()->Code()->GetText(), u"840"_s);  // no declaration: left alone

    // The hooks stand in for a cargo declaration: one says that the price belongs to it, the other
    // hands over the currency box of a payment row.
    NationalCurrencyHooks.InCargoDeclaration = [](const TCustomPrice&) { return true; };
    NationalCurrencyHooks.PaymentRowCurrencies = [&](const TCustomPrice&) {
        return std::vector<TValute*>{&row};
    };
    setCodes();
    price.LoadValues(0, 0, 0);
    // Cleared straight after the load, because the hooks are global and the second one refers to
    // the local row.
    NationalCurrencyHooks = {};
    for (TValute* box : {price.Current()->Valuta(), price.Last()->Valuta(), &row})
        EXPECT_EQ(box->Code()->GetText(), u"000"_s);
    // The ten field names are shared out between the two amounts: C1 goes to the current one's
    // currency code and N2 to the last one's currency name.
    EXPECT_EQ(price.Current()->Valuta()->Code()->StoredFieldName(), u"C1"_s);
    EXPECT_EQ(price.Last()->Valuta()->NameValue()->StoredFieldName(), u"N2"_s);
}

}  // namespace
