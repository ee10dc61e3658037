/*
 * Drives the rate choice of a goods item without a real window. The fixture installs a factory for
 * a window that records what ChooseRates handed over and answers from a script, so each test sets
 * the script, calls the item, then compares both the record and the item's ranges. Script and
 * factory refer to the fixture, so the factory is removed before the fixture goes. The last test
 * leaves the window aside and runs the preference check alone, with a bound editor and scripted
 * dialog answers.
 */
#include "GoodsTestSupport.h"

#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/declaration/RateChoiceWindow.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;
using goodstest::chooseRate;
using goodstest::makeRate;

// What the scripted window was given, and what it answers: the result and the index each kind takes.
struct WindowScript {
    int result = rtl::mrCancel;
    std::array<int, RatesKindCount> rates{};
    std::array<int, MeasureTabCount> measures{};
    int shown = 0;
    // A window that only holds a copy of the shown one, so the tests can read the fields after
    // ChooseRates has returned. Its own ShowModal is not what answers the item.
    struct Seen : TRateChoiceWindow {
        int ShowModal() override { return 0; }
    } seen;
};

// Made by the factory for each choice. It keeps a reference to the script, which therefore has to
// outlive it; the fixture's member does.
class ScriptedWindow : public TRateChoiceWindow {
  public:
    explicit ScriptedWindow(WindowScript& script) : script_(script) {}
    int ShowModal() override {
        ++script_.shown;
        // Copied before the answers are written, so seen holds the indexes the item passed in and
        // not the scripted ones. Both sides are cast to the base because only that part is common
        // to the two classes.
        static_cast<TRateChoiceWindow&>(script_.seen) = static_cast<const TRateChoiceWindow&>(*this);
        RateIndexes = script_.rates;
        MeasureIndexes = script_.measures;
        return script_.result;
    }

  private:
    WindowScript& script_;
};

class GoodsRateChoiceTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        GoodsTest::SetUp();
        // The lambda reads the member script at each call. makeItem assigns a new value to that
        // same member, so the factory need not be installed again.
        TRateChoiceWindow::SetFactory([this](QObject*) { return std::make_unique<ScriptedWindow>(script); });
        makeItem();
    }
    void TearDown() override {
        // The factory captured this fixture, so it must not stay installed for later tests. The
        // document goes before the base class takes down what it was built on.
        TRateChoiceWindow::SetFactory({});
        doc.reset();
        GoodsTest::TearDown();
    }
    // A fresh item with a ten-character code: duty 10 % chosen, the other duty rate is per piece and wants
    // the preference С; two licence entries; the additional unit litres. The window keeps every index.
    void makeItem() {
        // Lets a test loop start again from the same state: the answers, the shown count and the
        // recorded window are all cleared. The old document is destroyed before the next is built,
        // which a plain assignment would do the other way round.
        script = {};
        doc.reset();
        doc = std::make_unique<goodstest::TestDeclaration>();
        doc->prepare(1);
        item = doc->item(1);
        // The code comes before the rates because a code change refreshes the ranges and would
        // drop rates put in earlier.
        item->Good()->Code()->SetText(u"8703211090"_s);
        chooseRate(*item, 2, makeRate(10));
        // A sign other than "%" makes rateSign fill in currency 978 and the unit, so this is 2
        // euro per one of unit 796. chooseRate left the 10 % rate alone at index 0, so this one
        // lands at index 1.
        auto perPiece = makeRate(2, u"Е"_s, u"796"_s);
        perPiece->PreferenceCode = u"С"_s;
        item->Ranges().List(2)->Items.push_back(std::move(perPiece));
        for (const QString& text : {u"Л1"_s, u"Л2"_s}) {
            std::unique_ptr<TPermissionItem> measure = NewPermissionItem(1);
            measure->Description = text;
            item->Ranges().Measures[1].Items.push_back(std::move(measure));
        }
        item->Ranges().MeasureChosen[1] = 0;
        item->Description()->AddEdIzm()->Code()->SetText(u"112"_s);
        // The script starts with the item's own indexes, so a test that alters nothing gets the
        // answer of a user who changed nothing.
        for (int k = 0; k < RatesKindCount; ++k)
            script.rates[size_t(k)] = item->Ranges().Chosen[size_t(k)];
        for (int t = 0; t < MeasureTabCount; ++t)
            script.measures[size_t(t)] = item->Ranges().MeasureChosen[size_t(t)];
    }
    QString addUnit() const { return item->Description()->AddEdIzm()->Code()->GetText().trimmed(); }
    QString extraUnit() const { return item->Description()->PhizVolume()->Code()->GetText().trimmed(); }

    WindowScript script;
    std::unique_ptr<goodstest::TestDeclaration> doc;
    TAdditionList* item = nullptr;
};

TEST_F(GoodsRateChoiceTest, ChooseRates_ResultsAndForcedMode) {
    // In the first row the window answers mrOk with index 1 for kind 2: Chosen[2] goes from 0 to
    // 1, the extra unit becomes 796 and the rate's preference С is set after one dialog. The
    // forced row with mrCancel still returns true, yet its index stays 0, so neither the unit nor
    // the preference changes.
    struct Case {
        const char* what;
        int result;
        bool forced;
        bool pickPerPiece;  // the window moves the duty to the rate per piece
        bool returned;
        int chosenAfter;
        const char16_t* extraAfter;  // the tariff applied asks for the pieces beside the litres
        bool checked;                // the preference check ran and set С
    } cases[] = {
        {"OK with a changed index", rtl::mrOk, false, true, true, 1, u"796", true},
        {"all with a changed index", rtl::mrAll, false, true, true, 1, u"796", true},
        {"OK with nothing changed", rtl::mrOk, false, false, true, 0, u"", false},
        {"cancel changes nothing", rtl::mrCancel, false, true, false, 0, u"", false},
        {"forced takes every kind", rtl::mrCancel, true, false, true, 0, u"", false},
        {"forced with a changed index", rtl::mrOk, true, true, true, 1, u"796", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeItem();
        script.result = c.result;
        script.rates[2] = c.pickPerPiece ? 1 : 0;
        // Blank at the start, so a С found afterwards can only come from the preference check.
        item->Prefer()->Tax->SetTextDirect(QString());
        vcl::ScriptedDialogs user;
        if (c.checked)
            user.press(u"OK"_s);
        // A value that no row uses as its result, which proves that the code was written. Passing
        // the pointer also goes with AllVisible being set.
        int resultCode = -1;
        EXPECT_EQ(item->ChooseRates(nullptr, c.forced, 1, &resultCode), c.returned);
        EXPECT_EQ(resultCode, c.result);
        EXPECT_EQ(script.shown, 1);
        EXPECT_TRUE(script.seen.AllVisible);
        // A forced choice offers no way out: both cancelling and closing are switched off.
        EXPECT_EQ(script.seen.CancelEnabled, !c.forced);
        EXPECT_EQ(script.seen.CloseEnabled, !c.forced);
        EXPECT_EQ(item->Ranges().Chosen[2], c.chosenAfter);
        EXPECT_EQ(addUnit(), u"112"_s);  // the goods unit stays
        EXPECT_EQ(extraUnit(), QString::fromUtf16(c.extraAfter));
        EXPECT_EQ(item->Prefer()->Tax->GetText(), c.checked ? u"С"_s : QString());
        // Stops the test on a wrong count, since the text check below reads element 0.
        ASSERT_EQ(user.asked().size(), c.checked ? 1u : 0u);
        if (c.checked) {
            EXPECT_TRUE(user.asked()[0].text.contains(u"Установлены преференции:"_s));
        }
    }
}

TEST_F(GoodsRateChoiceTest, ChooseRates_WindowIsGivenTheListsCaptionAndCountry) {
    // The first attribute decides here although the second is filled too; a small s counts as the
    // mark.
    item->Country34()->CountryAttributes = {u's', u'D'};
    script.rates[2] = 0;
    // Differs from the item's 0, so the checks below can tell the index given to the window (0)
    // from the one taken over from it (1).
    script.measures[1] = 1;
    script.result = rtl::mrOk;
    EXPECT_TRUE(item->ChooseRates(nullptr, false, 3));
    EXPECT_EQ(script.seen.Caption, u"Выбор ставок для товара № 1 (код 8703211090)"_s);
    EXPECT_FALSE(script.seen.AllVisible);  // no result code asked for
    EXPECT_EQ(script.seen.Mode, 3);
    EXPECT_EQ(script.seen.CountryLetter, u's');
    EXPECT_EQ(script.seen.Country, item->Country34());
    EXPECT_TRUE(script.seen.Import);
    EXPECT_FALSE(script.seen.DescriptionVisible);
    // Compares addresses: the window works on the item's own lists, not on copies.
    EXPECT_EQ(script.seen.RateLists[2], item->Ranges().List(2));
    EXPECT_EQ(script.seen.MeasureLists[1], &item->Ranges().Measures[1]);
    EXPECT_EQ(script.seen.RateIndexes[2], 0);
    EXPECT_EQ(script.seen.MeasureIndexes[1], 0);
    EXPECT_EQ(item->Ranges().MeasureChosen[1], 1);

    // A country not marked S gives its development letter; a description shows its panel.
    item->Country34()->CountryAttributes = {u' ', u'D'};
    item->Description()->GoodDesc()->SetText(u"легковой автомобиль"_s);
    item->ChooseRates(nullptr, false, 0);
    EXPECT_EQ(script.seen.CountryLetter, u'D');
    EXPECT_TRUE(script.seen.DescriptionVisible);
    // The description reaches the window as a list of strings, hence the join.
    EXPECT_EQ(script.seen.GoodsDescription.join(u' '), u"легковой автомобиль"_s);
}

TEST_F(GoodsRateChoiceTest, ChooseRates_ACodeOfEightCharactersOrTheDefaultWindowDoNothing) {
    // The code change refreshes the ranges: the rate is put back afterwards.
    item->Good()->Code()->SetText(u"87032110"_s);
    chooseRate(*item, 2, makeRate(10));
    // Beyond the single rate in the list. If the answer were used despite the short code,
    // Chosen[2] would show 5.
    script.rates[2] = 5;
    int resultCode = -1;
    // Even a forced choice is refused for the short code. It stops before the window, so
    // resultCode keeps its -1.
    EXPECT_FALSE(item->ChooseRates(nullptr, true, 0, &resultCode));
    EXPECT_EQ(script.shown, 0);
    EXPECT_EQ(resultCode, -1);
    EXPECT_EQ(item->Ranges().Chosen[2], 0);

    // Without an installed window the choice is cancelled unseen.
    TRateChoiceWindow::SetFactory({});
    item->Good()->Code()->SetText(u"8703211090"_s);
    chooseRate(*item, 2, makeRate(10));
    EXPECT_FALSE(item->ChooseRates(nullptr, false, 0, &resultCode));
    // Unlike with the short code, the result is written here, because the window was reached.
    EXPECT_EQ(resultCode, rtl::mrCancel);
    EXPECT_EQ(item->Ranges().Chosen[2], 0);
}

TEST_F(GoodsRateChoiceTest, CheckPreferences_RebindsBox36UnlessAProposalIsRefused) {
    QWidget form;
    auto* tax = new QLineEdit(&form);
    // The object name is the only link the test gives between this editor and the box, so it is
    // set before BindControls.
    tax->setObjectName(u"dbeFV36B"_s);
    doc->BindControls(&form);
    auto rate = makeRate(10);
    rate->PreferenceCode = u"С"_s;
    chooseRate(*item, 2, std::move(rate));
    item->Prefer()->Tax->SetTextDirect(QString());
    {
        // Scoped so that this script is gone before the loop below sets up its own.
        vcl::ScriptedDialogs user;
        user.press(u"OK"_s);
        item->CheckPreferences(false);
    }
    EXPECT_EQ(tax->text(), u"С"_s);

    // An excise letter the rate does not need is proposed to be taken away; No keeps it and the form.
    item->Prefer()->Akciz->SetTextDirect(u"С"_s);
    // Set directly, the Г does not reach the editor, which goes on showing С until the form is
    // bound again. That makes the rebinding visible.
    item->Prefer()->Tax->SetTextDirect(u"Г"_s);
    item->Ranges().List(2)->Items[0]->PreferenceCode = QString();
    // No has to come first: it leaves the excise letter in place, so the second pass has something
    // to ask about. After No the editor still shows the old С; after Yes the letter is gone and
    // the editor shows Г.
    for (const auto& [answer, akcizAfter, shown] :
         {std::tuple{u"Нет"_s, u"С"_s, u"С"_s}, std::tuple{u"Да"_s, QString(), u"Г"_s}}) {
        vcl::ScriptedDialogs user;
        user.press(answer);
        item->CheckPreferences(false);
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(
            u"АКЦИЗ: В соответствии с выбранной ставкой указание преференции \"С\" не требуется"_s));
        EXPECT_EQ(item->Prefer()->Akciz->GetText(), akcizAfter);
        EXPECT_EQ(tax->text(), shown);
    }
}

}  // namespace
