/*
 * Checks how a rate item is written as text, read back, shown and copied. The cases make items
 * through NewRateItem or directly, fill them or read them with FromText, then compare ToText,
 * DisplayText, CurrencyCode or the fields. Texts are fields split by "|", and the signs in them
 * are looked up by code, so SetUp makes the PRIZEURO book before a test asks for one. ToText and
 * FromText are tested as a pair: what the first writes, a new item of the same kind must read and
 * write again unchanged.
 */
#include "refdata/tariff/RateItems.h"

#include "TariffTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

class RateItemsTest : public tarifftest::TariffTest {
  protected:
    void SetUp() override {
        TariffTest::SetUp();
        makeBook("PRIZEURO");
    }
    static TRateSign sign(const QString& code) { return RateSignOf(code); }
};

// The order of the fields is main rate and sign, plus rate and sign, limit rate and sign,
// preference code, an empty field, T or F for an upper limit, description, limit mark and payment
// code. A new item writes 0 and "%" for rates that were not filled in.
TEST_F(RateItemsTest, ToText_FieldsInOrderWithRatesToFiveDecimals) {
    struct Case {
        const char* what;
        int kind;
        std::function<void(TBaseItem&)> fill;
        const char16_t* text;
    } cases[] = {
        {"the base rate", 2,
         [](TBaseItem& i) {
             i.Rate = 10;
             i.RateSign = sign(u"%"_s);
             i.Description = u"Базовая ставка"_s;
         },
         u"|10|%|0|%|0|%|||F|Базовая ставка|||"},
        {"halves go up at the fifth decimal", 2, [](TBaseItem& i) { i.Rate = 1.234565; },
         u"|1.23457|%|0|%|0|%|||F||||"},
        {"below the fifth decimal is nothing", 2, [](TBaseItem& i) { i.Rate = 0.000004; },
         u"|0|%|0|%|0|%|||F||||"},
        {"a user rate, an upper limit and the row's marks", 3,
         [](TBaseItem& i) {
             i.Rate = 2.5;
             i.RateSign = sign(u"Е"_s);
             // The flag has no field of its own: it shows as a U right after the code of the main
             // sign, here "ЕU".
             i.SetFlag(nfUser, true);
             i.PlusRate = 0.5;
             i.PlusSign = sign(u"Л"_s);
             i.LimitRate = 7;
             i.LimitSign = sign(u"Ш"_s);
             i.LimitIsUpper = true;
             i.PreferenceCode = u"ТКП1"_s;
             i.Description = u"особая"_s;
             i.LimitMark = u"*"_s;
             i.PaymentCode = u"21"_s;
         },
         u"|2.5|ЕU|0.5|Л|7|Ш|ТКП1||T|особая|*|21|"},
        {"the excise adds its two marks", 7,
         [](TBaseItem& i) {
             i.Rate = 3;
             // The cast to a reference throws std::bad_cast if kind 7 stops giving an excise item,
             // so the case fails instead of writing to a wrong type.
             auto& e = dynamic_cast<TAkcizItemInfo&>(i);
             // With this mark alone set the text ends in "T|F|", which fixes the order of the two
             // excise fields.
             e.SpecialMarks = true;
         },
         u"|3|%|0|%|0|%|||F||||T|F|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TBaseItem> item = NewRateItem(c.kind);
        c.fill(*item);
        EXPECT_EQ(item->ToText(), QString::fromUtf16(c.text));
        // Read back, the item writes the same text.
        std::unique_ptr<TBaseItem> back = NewRateItem(c.kind);
        // The texts are compared and not the fields, because writing rounds: 1.234565 goes out as
        // 1.23457 and can't come back as it was.
        back->FromText(item->ToText());
        EXPECT_EQ(back->ToText(), item->ToText());
    }
}

// The limit is 250 characters for the whole text, and the description alone pays for it. The
// fields before it take 18 characters and "|*|20|" takes 6, so 226 of the 300 letters stay, the
// last one at index 243.
TEST_F(RateItemsTest, ToText_ALongDescriptionIsCutBeforeTheLastFields) {
    TTaxItemInfo item;
    item.Rate = 10;
    item.Description = QString(300, u'д');
    item.LimitMark = u"*"_s;
    item.PaymentCode = u"20"_s;
    const QString text = item.ToText();
    EXPECT_EQ(text.size(), 250);
    EXPECT_EQ(text.mid(244), u"|*|20|"_s);  // 244 characters before the description's separator
    EXPECT_EQ(text[243], u'д');
}

TEST_F(RateItemsTest, FromText_SignsFromTheBookFlagsAndUserRates) {
    TTaxItemInfo item;
    // The order and the limit note have no field in the text. They are set here to show that
    // reading clears them, so that a reused item keeps nothing of its former rate.
    item.Order.Number = 12;
    item.LimitNote = u"прежняя"_s;
    // The text packs several rules: U after the sign marks a user rate, the preference code is cut
    // to four characters, a small "y" counts as true, and the description holds a separator of its
    // own.
    item.FromText(u"|5|ЕU|0|%|1.5|Ш|ПРЕФЕР||y|пошлина | с чертой|*|20|"_s);
    EXPECT_DOUBLE_EQ(item.Rate, 5);
    EXPECT_EQ(item.RateSign.Currency, u"978"_s);
    EXPECT_EQ(item.RateSign.Unit, u"166"_s);
    EXPECT_DOUBLE_EQ(item.LimitSign.UnitQty, 0.001);
    // The flags follow from the rates: 5 gives nfBase and 1.5 gives nfLimit, while the plus rate 0
    // leaves nfPlus out. nfUser comes from the U.
    EXPECT_EQ(item.Flags, nfBase | nfLimit | nfUser);
    EXPECT_EQ(item.PreferenceCode, u"ПРЕФ"_s);
    EXPECT_TRUE(item.LimitIsUpper);
    // The limit mark and the payment code after it must still land in their own fields, so
    // counting separators from the left is not enough to find where the description ends.
    EXPECT_EQ(item.Description, u"пошлина | с чертой"_s);  // the separator in it is kept
    EXPECT_EQ(item.LimitMark, u"*"_s);
    EXPECT_EQ(item.PaymentCode, u"20"_s);
    EXPECT_EQ(item.Order.Number, 0);
    EXPECT_TRUE(item.LimitNote.isEmpty());

    // Here no sign carries a U, so nfUser can come from the description alone. Capitals don't
    // matter and "пользовательская" is enough by itself, but the same words with " 2" after them
    // are an ordinary description.
    struct Case {
        const char16_t* text;
        uint8_t flags;
        const char16_t* description;
    } cases[] = {
        {u"|0|%|2|Л|0|%|||F|ПОЛЬЗОВАТЕЛЬСКАЯ СТАВКА|||", nfPlus | nfUser, u"ПОЛЬЗОВАТЕЛЬСКАЯ СТАВКА"},
        {u"|1|%|0|%|0|%|||F|пользовательская|||", nfBase | nfUser, u"пользовательская"},
        {u"|1|%|0|%|0|%|||F|Пользоват|||", nfBase, u"Пользоват"},  // 9 characters: not enough
        {u"|1|%|0|%|0|%|||F|Пользовательская ставка 2|||", nfBase, u"Пользовательская ставка 2"},
        {u"|abc|%|x", 0, u""},  // a short text: no number is 0, the rest empty
        {u"", 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        TTaxItemInfo i;
        // A leftover value, to show that a text with an empty payment code, or one too short to
        // have the field, clears it.
        i.PaymentCode = u"99"_s;
        i.FromText(QString::fromUtf16(c.text));
        EXPECT_EQ(i.Flags, c.flags);
        EXPECT_EQ(i.Description, QString::fromUtf16(c.description));
        EXPECT_TRUE(i.PaymentCode.isEmpty());
        // Holds for the empty text too: a missing sign is read as "%".
        EXPECT_EQ(i.RateSign.Code, u"%"_s);
    }

    TAkcizItemInfo excise;
    // An excise has four fields after the description instead of two, so its end is found
    // differently from that of a plain tax item. Both "t" and "Y" are read as true.
    excise.FromText(u"|3|%|0|%|0|%|||F|акциз | особый|||t|Y|"_s);
    EXPECT_TRUE(excise.SpecialMarks);
    EXPECT_TRUE(excise.Multiplier);
    EXPECT_EQ(excise.Description, u"акциз | особый"_s);
}

TEST_F(RateItemsTest, FromText_TheSelectedWorkAreaStaysSelected) {
    // Opening this table makes its work area the selected one. Looking up a sign has to go to the
    // book's area, and a caller halfway through its own table would go on in the wrong one if the
    // selection were not put back.
    treetest::makeTable(dir.file("OTHER.DBF"), {{"X", 'C', 1, 0}}, {{u"a"_s}});
    const int16_t other = treetest::openTable(dir.file("OTHER.DBF"));
    TTaxItemInfo item;
    item.FromText(u"|5|Е|0|%|0|%|||F||||"_s);
    // The currency proves that the sign was really looked up, without which the check of the work
    // area would mean little.
    EXPECT_EQ(item.RateSign.Currency, u"978"_s);
    EXPECT_EQ(sx_WorkArea({}), other);
}

TEST_F(RateItemsTest, DisplayText_ByClassWithTheMultiplier) {
    auto fill = [](TBaseItem& i, double rate, double plus, double limit, bool upper) {
        i.Rate = rate;
        i.RateSign = sign(u"%"_s);
        i.PlusRate = plus;
        i.PlusSign = sign(u"Е"_s);
        i.LimitRate = limit;
        i.LimitSign = sign(u"Е"_s);
        i.LimitIsUpper = upper;
        // The note is given to items of every kind, but the excise alone shows it in place of the
        // limit's rate and unit. With a limit rate of 0 the excise leaves the note out as well.
        i.LimitNote = u"но не менее 2 евро/л"_s;
    };
    // The multiplier scales the limit along with the main rate: 10 and 2 times 0.5 are shown as 5
    // and 1. A main rate of 0 reads "Не облагается", and a plus rate still follows it. A third is
    // shown to seven decimals.
    struct Case {
        int kind;
        double rate, plus, limit;
        bool upper, import;
        double multiplier;
        const char16_t* text;
    } cases[] = {
        {2, 10, 0, 0, false, true, 1, u" 10 процент"},
        {2, 10, 0.5, 2, false, true, 1,
         u" 10 процент + 0.5 евро за килограмм но не менее 2 евро за килограмм"},
        {2, 10, 0, 2, true, true, 0.5, u" 5 процент но не более 1 евро за килограмм"},
        {2, 1.0 / 3, 0, 0, false, true, 1, u" 0.3333333 процент"},
        {2, 0, 0.5, 0, false, true, 1, u"  Не облагается + 0.5 евро за килограмм"},
        {7, 10, 0, 2, false, true, 1, u" 10 процент но не менее 2 евро/л"},
        {7, 10, 0, 0, false, true, 1, u" 10 процент"},
        {8, 20, 0, 0, false, true, 1, u" 20 процент"},
        {8, 20, 0, 0, false, false, 1, u" Не облагается"},  // VAT on import only
        {8, 20, 0, 0, false, true, 0, u" Не облагается"},
        {0, 5, 0, 0, false, false, 1, u" 5 процент"},
        {1, 0, 0, 0, false, true, 1, u" Не облагается"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TBaseItem> item = NewRateItem(c.kind);
        fill(*item, c.rate, c.plus, c.limit, c.upper);
        TRateItemContext context;
        // Import matters to kind 8, which is untaxed without it, while kind 0 shows its 5 percent
        // all the same.
        context.Import = c.import;
        EXPECT_EQ(item->DisplayText(context, c.multiplier), QString::fromUtf16(c.text)) << c.kind;
    }
}

// The argument "643" is the fallback. Kind 2 passes on the sign's currency but gives the fallback
// for "000"; kind 7 has letter codes for "000", "978" and "840" and falls back for "156"; kinds 8
// and 0 ignore the sign.
TEST_F(RateItemsTest, CurrencyCode_ByClassAndSignCurrency) {
    struct Case {
        int kind;
        const char16_t* currency;
        const char16_t* code;
    } cases[] = {
        {2, u"978", u"978"}, {2, u"000", u"643"}, {7, u"000", u"РУБ"}, {7, u"978", u"XEU"},
        {7, u"840", u"USD"}, {7, u"156", u"643"}, {8, u"978", u"643"}, {0, u"840", u"643"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TBaseItem> item = NewRateItem(c.kind);
        item->RateSign.Currency = QString::fromUtf16(c.currency);
        EXPECT_EQ(item->CurrencyCode(u"643"_s), QString::fromUtf16(c.code))
            << c.kind << " " << QString::fromUtf16(c.currency).toStdString();
    }
}

TEST_F(RateItemsTest, NewRateItem_TheClassOfTheKindAndAssignCopiesEverything) {
    // The range runs past both ends, as kinds below 0 and above 12 must give a null pointer and
    // not a default item.
    for (int kind = -1; kind <= 14; ++kind) {
        std::unique_ptr<TBaseItem> item = NewRateItem(kind);
        const char* expected = kind < 0 || kind > 12 ? "none"
                               : kind <= 1           ? "gets"
                               : kind == 7           ? "akciz"
                               : kind == 8           ? "nds"
                                                     : "tax";
        // The cast to TTaxItemInfo comes last, so that a class derived from it would still be
        // named by its own type.
        const char* got = !item                                       ? "none"
                          : dynamic_cast<TGetsItemInfo*>(item.get())  ? "gets"
                          : dynamic_cast<TAkcizItemInfo*>(item.get()) ? "akciz"
                          : dynamic_cast<TNdsItemInfo*>(item.get())   ? "nds"
                          : dynamic_cast<TTaxItemInfo*>(item.get())   ? "tax"
                                                                      : "other";
        EXPECT_STREQ(got, expected) << kind;
        if (item) {
            // A new item has nfBase even though its rate is still 0, unlike an item read from a
            // text with rate 0, which has no flags.
            EXPECT_EQ(item->Flags, nfBase);
            EXPECT_TRUE(item->PaymentCode.isEmpty());
        }
    }

    TAkcizItemInfo source;
    source.FromText(u"|2|Е|1|Л|3|Ш|ПР||T|акциз|*|32|T|T|"_s);
    // The text doesn't carry the order or the note, so equal texts would not show that Assign
    // copies them; they are set and compared apart.
    source.Order.Number = 12;
    source.LimitNote = u"но не менее"_s;
    TAkcizItemInfo copy;
    copy.Assign(source);
    EXPECT_EQ(copy.ToText(), source.ToText());
    EXPECT_EQ(copy.Flags, source.Flags);
    EXPECT_EQ(copy.Order.Number, 12);
    EXPECT_EQ(copy.LimitNote, u"но не менее"_s);
    EXPECT_EQ(copy.LimitSign.Currency, u"978"_s);
    EXPECT_FALSE(copy.IsZero());
    TTaxItemInfo zero;
    // Assign also takes an item of another class, here an excise into a plain tax item. IsZero
    // then needs the main, plus and limit rates to be 0 together.
    zero.Assign(source);
    zero.Rate = zero.PlusRate = zero.LimitRate = 0;
    EXPECT_TRUE(zero.IsZero());
}

}  // namespace
