// The main cargo declaration: its regime tests, the deal class, the fill-rules code derived from the
// regime and the question before it changes, the statistical feature of kind 154 and the factory's
// kind 0 model.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "core/base/CommonErrors.h"
#include "model/boxes/Country.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives a main declaration through its regime. setRegime() fills box 1, the tests then add
// procedures, countries or the box 24 number, and the derived answers are compared: direction,
// deal class, fill-rules code and whether the customs value may be split. Many tests run a table
// of cases and build a new document for each, so that no case inherits boxes from the one before.
// ParseRegimeCode and FillRulesFor need no document and are tested without the fixture.
class DclMainInternalTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    // The feature is written in each call, so leaving the argument out empties it and does not
    // keep an earlier value.
    static void setRegime(TDclMainInternal& doc, const QString& type, const QString& code,
                          const QString& feature = {}) {
        doc.tzGR01->RType()->SetText(type);
        doc.tzGR01->RCode()->SetText(code);
        doc.tzGR01->RPriz()->Code()->SetText(feature);
    }
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
};

// The flags are not exclusive: import 40 also counts as IsReOrImport, while import 10 does not.
// For export 10 the procedures 10 and 52 switch IsCExport off, but the same pair leaves it on for
// code 71.
TEST_F(DclMainInternalTest, MovementTestsByRegime) {
    struct Case {
        QString type, code, p1, p2;
        bool imp, exp, cexport, reimport, transit;
    };
    // Transit is accepted with its two letters in Cyrillic or in Latin; both rows look alike here
    // and must stay different. The last row has no type at all and must answer false throughout.
    const Case cases[] = {
        {u"ИМ"_s, u"40"_s, {}, {}, true, false, false, true, false},
        {u"ИМ"_s, u"10"_s, {}, {}, true, false, false, false, false},
        {u"ЭК"_s, u"10"_s, {}, {}, false, true, true, false, false},
        {u"ЭК"_s, u"10"_s, u"10"_s, u"52"_s, false, true, false, false, false},
        {u"ЭК"_s, u"71"_s, u"10"_s, u"52"_s, false, true, true, false, false},
        {u"ЭК"_s, u"31"_s, {}, {}, false, true, false, false, false},
        {u"ТР"_s, {}, {}, {}, false, false, false, false, true},
        {u"TP"_s, {}, {}, {}, false, false, false, false, true},
        {{}, {}, {}, {}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        TDclMainInternal doc;
        setRegime(doc, c.type, c.code);
        doc.tzGR37->SubSection(1)->SetText(c.p1);
        doc.tzGR37->SubSection(2)->SetText(c.p2);
        // The trace is set before the checks so that a failure names the regime and the procedures
        // of its case.
        SCOPED_TRACE((c.type + u' ' + c.code + u' ' + c.p1 + u' ' + c.p2).toStdString());
        EXPECT_EQ(doc.IsImport(), c.imp);
        EXPECT_EQ(doc.IsExport(), c.exp);
        EXPECT_EQ(doc.IsCExport(), c.cexport);
        EXPECT_EQ(doc.IsReOrImport(), c.reimport);
        EXPECT_EQ(doc.IsTransit(), c.transit);
    }
}

// The same box 24 number can give another class by direction: 1 is 8 for export and 9 for import,
// 11 is 3 and 5. Numbers 51, 52 and 80 give the same class in both directions. For import with 21,
// a code of 980 in either box 11 or box 16 gives 5, and other countries give 6.
TEST_F(DclMainInternalTest, DealClassByDirectionBox24AndUkrainianCountries) {
    struct Case {
        QString type;
        int n24;
        QString country11, country16;
        int expected;
    };
    const Case cases[] = {
        {u"ЭК"_s, 1, {}, {}, 8},        {u"ЭК"_s, 51, {}, {}, 2},       {u"ЭК"_s, 80, {}, {}, 1},
        {u"ЭК"_s, 11, {}, {}, 3},       {u"ТР"_s, 1, {}, {}, 1},        {u"ИМ"_s, 1, {}, {}, 9},
        {u"ИМ"_s, 21, u"980"_s, {}, 5}, {u"ИМ"_s, 71, {}, u"980"_s, 5}, {u"ИМ"_s, 21, u"276"_s, u"250"_s, 6},
        {u"ИМ"_s, 52, {}, {}, 2},       {u"ИМ"_s, 80, {}, {}, 1},       {u"ИМ"_s, 11, {}, {}, 5},
    };
    for (const Case& c : cases) {
        TDclMainInternal doc;
        // The regime code stays 40 in each case, also for export and transit, so the differences
        // come from the type, box 24 and the two countries.
        setRegime(doc, c.type, u"40"_s);
        doc.tzGR24->SetText(QString::number(c.n24));
        doc.tzGR11->Code()->SetText(c.country11);
        doc.tzGR16->Code()->SetText(c.country16);
        SCOPED_TRACE((c.type + u' ' + QString::number(c.n24) + u' ' + c.country11 + u'/' + c.country16).toStdString());
        EXPECT_EQ(doc.DealClass(), c.expected);
    }
}

// Blanks around a number are ignored, and a text that cannot be read gives 0. The letters are
// accepted in Latin, in Cyrillic or mixed, and in lower case.
TEST(ParseRegimeCode, NumbersAndKOInAnyMixOfAlphabets) {
    EXPECT_EQ(ParseRegimeCode(u"40"_s), 40);
    EXPECT_EQ(ParseRegimeCode(u" 10 "_s), 10);
    for (const QString& ko : {u"KO"_s, u"КО"_s, u"KО"_s, u"КO"_s, u"ко"_s})
        EXPECT_EQ(ParseRegimeCode(ko), 9000) << ko.toStdString();
    EXPECT_EQ(ParseRegimeCode(u"XY"_s), 0);
    // The second character here is the digit zero, not the letter, so this text is not the
    // lettered regime and gives 0.
    EXPECT_EQ(ParseRegimeCode(u"K0"_s), 0);
}

// The inputs are the type, the code, the feature, the second and third procedure parts and the box
// 24 number. For import 40 with second part 7, box 24 decides: 81 gives 44 and 11 gives 8. Code 12
// is the fallback, as for import ZZ and transit 80.
TEST(FillRules, CodeByRegimeFeatureProceduresAndDeal) {
    struct Case {
        QString type, code, feature, p2, p3;
        int n24, expected;
    };
    // Watch the pair for export with feature КО and third part 15: code 10 gives 39, but 010 gives
    // 34. The text of the code matters there and not just its number, so it must not be normalised
    // before the call.
    const Case cases[] = {
        {u"ИМ"_s, u"40"_s, {}, u"51"_s, {}, 0, 10},   {u"ИМ"_s, u"40"_s, {}, u"7"_s, {}, 81, 44},
        {u"ИМ"_s, u"40"_s, {}, u"7"_s, {}, 11, 8},    {u"ИМ"_s, u"40"_s, {}, u"61"_s, {}, 0, 13},
        {u"ИМ"_s, u"40"_s, {}, u"74"_s, {}, 0, 50},   {u"ИМ"_s, u"40"_s, {}, {}, u"16"_s, 0, 35},
        {u"ИМ"_s, u"40"_s, u"КО"_s, {}, u"11"_s, 0, 12}, {u"ИМ"_s, u"31"_s, {}, u"31"_s, {}, 0, 7},
        {u"ИМ"_s, u"31"_s, {}, u"xx"_s, {}, 0, 5},    {u"ИМ"_s, u"76"_s, {}, {}, {}, 0, 25},
        {u"ЭК"_s, u"10"_s, {}, u"52"_s, {}, 0, 39},   {u"ЭК"_s, u"10"_s, {}, {}, {}, 80, 45},
        {u"ЭК"_s, u"10"_s, {}, {}, {}, 0, 1},         {u"ЭК"_s, u"10"_s, u"КО"_s, {}, u"16"_s, 0, 34},
        {u"ЭК"_s, u"10"_s, u"КО"_s, {}, u"15"_s, 0, 39}, {u"ЭК"_s, u"010"_s, u"КО"_s, {}, u"15"_s, 0, 34},
        {u"ЭК"_s, u"32"_s, {}, u"32"_s, {}, 0, 6},    {u"ЭК"_s, u"80"_s, {}, {}, {}, 0, 26},
        {u"ЭК"_s, u"KО"_s, {}, {}, {}, 0, 31},        {u"ИМ"_s, u"Kо"_s, {}, {}, {}, 0, 32},
        {u"ИМ"_s, u"ZZ"_s, {}, {}, {}, 0, 12},        {u"ТР"_s, u"80"_s, {}, {}, {}, 0, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDclMainInternal::FillRulesFor(c.type, c.code, c.feature, c.p2, c.p3, c.n24), c.expected)
            << (c.type + u' ' + c.code + u' ' + c.feature + u' ' + c.p2 + u' ' + c.p3).toStdString();
}

// The question stands between a code already set and a different one worked out from the regime.
// It is left out when there is no code yet, when the result is the same, and when the result is
// 12. Without force, a code already set is kept as it is.
TEST_F(DclMainInternalTest, FillRulesAskOnlyBeforeChangingAKnownCode) {
    struct Case {
        int current;
        bool force;
        QString p2;
        int answer;  // mrNone: no question expected
        int expected;
    };
    // Import 40 with second part 51 works out to 10. From 8, Yes gives 10 and No keeps 8; from 0
    // the 10 is taken at once, and from 10 there is nothing to ask.
    const Case cases[] = {
        {5, false, u"51"_s, rtl::mrNone, 5},  // a loaded code stays without a question
        {0, false, u"51"_s, rtl::mrNone, 10}, {0, true, u"51"_s, rtl::mrNone, 10},
        {8, true, u"51"_s, rtl::mrYes, 10},   {8, true, u"51"_s, rtl::mrNo, 8},
        {10, true, u"51"_s, rtl::mrNone, 10}, {8, true, u"7"_s, rtl::mrNone, 8},
    };
    for (const Case& c : cases) {
        TDclMainInternal doc;
        setRegime(doc, u"ИМ"_s, u"40"_s);
        doc.tzGR24->SetText(u"11"_s);
        // The procedure goes to goods item 1, not to the header block, and is typed before the
        // current code is set.
        item(doc, 1)->Procs37()->SubSection(2)->SetText(c.p2);
        doc.TypeValue()->SetText(QString::number(c.current));
        if (c.p2 == u"7"_s)
            doc.tzGR01->RType()->SetText(u"ТР"_s);  // gives 12: never asked
        rtl::ScriptedQuestioner user;
        if (c.answer != rtl::mrNone)
            user.answer(c.answer);
        EXPECT_EQ(doc.DetermineFillRules(0, c.force), c.expected) << c.current << ' ' << c.p2.toStdString();
        // Comparing the exact number catches both a question that was not asked and one too many.
        EXPECT_EQ(user.questions().size(), c.answer != rtl::mrNone ? 1u : 0u);
        if (!user.questions().empty()) {
            EXPECT_EQ(user.questions()[0].text,
                      u"Установить правила заполнения ГТД\rв соответствии с данным таможенным режимом?"_s);
        }
    }
}

TEST_F(DclMainInternalTest, NewDocumentPreferencesStatisticalFeatureAndFactory) {
    TDclMainInternal doc;
    EXPECT_EQ(item(doc, 1)->Prefer()->Procs->GetText(), u"О"_s);
    EXPECT_EQ(item(doc, 1)->Prefer()->FitoSan->GetText(), u"О"_s);
    EXPECT_EQ(doc.GetState(), dsIdle);
    EXPECT_TRUE(doc.HasPreferenceLetter(u'О', {}));
    EXPECT_FALSE(doc.HasPreferenceLetter(u'В', {1, 2}));

    TDclMainInternal stat(154);
    EXPECT_EQ(stat.tzGR01->RPriz()->Code()->GetText(), u"С"_s);
    // The feature is changed on purpose: after ClearDocument the letter С must be there again, so
    // clearing restores the starting value of kind 154 and does not just empty the box.
    stat.tzGR01->RPriz()->Code()->SetText(u"Б"_s);
    stat.ClearDocument();
    EXPECT_EQ(stat.tzGR01->RPriz()->Code()->GetText(), u"С"_s);

    // The factory returns a plain pointer that the caller owns, hence the unique_ptr. The cast
    // proves the concrete class, and kind 21 has no model here and throws.
    std::unique_ptr<TArcDocument> made(CreateDocumentModel(0));
    EXPECT_NE(dynamic_cast<TDclMainInternal*>(made.get()), nullptr);
    EXPECT_THROW(CreateDocumentModel(21), rtl::Exception);
}

// Kinds 0 and 189 come to the first hook, kind 7 to the transit one; a source without the interface its
// kind's conversion reads is refused too, and so is kind 182 until the release applications build.
TEST_F(DclMainInternalTest, SourcesOfKinds0_189And7AreRefused) {
    TDclMainInternal source;
    TDclMainInternal target;
    TConvertRequest request;
    // The source is a real document of the same class, so the refusals below are not caused by an
    // empty request.
    request.Source = &source;
    EXPECT_THROW(target.ConvertFromKind0(request), EInvalidConversion);
    EXPECT_THROW(target.ConvertFromKind7(request), EInvalidConversion);
    EXPECT_THROW(target.ConvertFromKind21(request), EInvalidConversion);
    EXPECT_THROW(target.ConvertFromKind63(request), EInvalidConversion);
    EXPECT_THROW(target.ConvertFromKind182(request), EInvalidConversion);
}

}  // namespace

namespace {

// For kind 0 all of these are needed: an editable price in box 42, a currency in box 22 and a rate
// in box 23. Kind 154 is allowed with none of them.
TEST_F(DclMainInternalTest, CustomsValueSplitOnlyWithEditablePriceCurrencyAndRate) {
    struct Case {
        uint8_t kind;
        bool editable;
        QString currency, rate;
        bool expected;
    };
    const Case cases[] = {
        {0, true, u"840"_s, u"90"_s, true},  {0, true, {}, u"90"_s, false},         {0, true, u"840"_s, {}, false},
        {0, false, u"840"_s, u"90"_s, false}, {154, false, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::number(c.kind) + u' ' + c.currency + u' ' + c.rate).toStdString());
        TDclMainInternal doc(c.kind);
        {
            // The currency and the rate are typed in the loading state, which ends with the block,
            // so the check runs on an idle document holding exactly the texts of the case.
            const TDocStateScope loading(doc, dsLoading, dsIdle);
            doc.tzGR22a->Code()->SetText(c.currency);
            doc.tzGR23->SetText(c.rate);
        }
        // The state is written straight into the price's description, so the case does not depend
        // on the regime that would otherwise decide it.
        item(doc, 1)->Price42()->Description().FieldState = c.editable ? fsEditable : fsReadOnly;
        rtl::ScriptedQuestioner user;
        if (!c.expected)
            user.answer(rtl::mrOk);
        EXPECT_EQ(doc.CanCalcCustomsValue(), c.expected);
        // A refusal shows one message, and a permitted split must show none.
        ASSERT_EQ(user.questions().size(), c.expected ? 0u : 1u);
        if (!c.expected) {
            EXPECT_EQ(user.questions()[0].text, u"Расчет таможенной стоимости для этого режима не предусмотрен"_s);
        }
    }
}

// Box 12 holds 1000 in currency 840 at rate 90, which is 90000 national units. At 100 for the
// other currency that makes 900.
TEST_F(DclMainInternalTest, CustomsValueTotalInTheCurrencyOfABox) {
    TDclMainInternal doc;
    {
        const TDocStateScope loading(doc, dsLoading, dsIdle);
        doc.tzGR12->SetText(u"1000"_s);
        doc.tzGR12VAL->Code()->SetText(u"840"_s);
        doc.tzGR12VAL->Kurs()->SetText(u"90"_s);
    }
    TValute euro(u"Euro"_s, nullptr, {QString(), u"EK"_s, u"EN"_s, QString(), QString()}, 6);
    euro.Code()->SetText(u"978"_s);
    euro.Kurs()->SetText(u"100"_s);
    // This currency is given a code and no rate. Having the same code as box 12 is enough to get
    // the 1000 back unchanged, and a null currency gives the same.
    TValute dollar(u"Dollar"_s, nullptr, {QString(), u"DK"_s, u"DN"_s, QString(), QString()}, 6);
    dollar.Code()->SetText(u"840"_s);
    EXPECT_DOUBLE_EQ(doc.CustomsValueTotal(), 1000);
    EXPECT_DOUBLE_EQ(doc.CustomsValueTotalIn(nullptr), 1000);
    EXPECT_DOUBLE_EQ(doc.CustomsValueTotalIn(&dollar), 1000);
    EXPECT_DOUBLE_EQ(doc.CustomsValueTotalIn(&euro), 900);
}

}  // namespace
