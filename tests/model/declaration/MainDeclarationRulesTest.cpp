// The boxes of the main cargo declaration that follow a changed value: box C's warehouse by the
// fill-rules code, an emptied box B line, the fee preference after box B's payment type, the other unit
// amount, the customs value kept as the real one, and the organisation's country offered to box 15.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/AmountValue.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The shared start: the settings and a country reference with a KOD and a NAME column have to
// exist before a test builds its declaration. The cast in item() is unchecked and relies on the
// declaration's goods items being of the type TAdditionList.
class MainDeclarationRulesTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
};

// Each pass takes a new declaration, so the visibility left by one code cannot carry over to the
// next.
TEST_F(MainDeclarationRulesTest, WarehouseOfBoxCByTheFillRulesCode) {
    // From shown: 12 leaves it, 19 and 20 show it, others hide it.
    for (const auto& [code, shown] : {std::pair{12, true}, std::pair{19, true}, std::pair{20, true}, std::pair{10, false}}) {
        TDclMainInternal doc;
        // Both boxes start shown, so hiding by code 10 can be seen. From this start, a code that
        // leaves the boxes alone looks the same as one that shows them.
        doc.tzGRC->NSclad()->SetVisible(true);
        doc.tzGRC->DSclad()->SetVisible(true);
        doc.TypeValue()->SetText(QString::number(code));
        EXPECT_EQ(doc.tzGRC->NSclad()->IsVisible(), shown) << code;
        EXPECT_EQ(doc.tzGRC->DSclad()->IsVisible(), shown) << code;
    }
    // The second start separates the two: with the number box hidden beforehand, code 12 must not
    // bring it back.
    TDclMainInternal doc;
    doc.tzGRC->NSclad()->SetVisible(false);
    doc.TypeValue()->SetText(u"12"_s);
    EXPECT_FALSE(doc.tzGRC->NSclad()->IsVisible());
}

// A payment type that disagrees with the letter of the preference raises a question, and only the
// answer Да switches the letter. RB with О asks and gives В on Да, or keeps О on Нет; VX with В
// asks nothing; БН with В asks and gives О.
TEST_F(MainDeclarationRulesTest, FeePreferenceAfterBoxBPaymentType) {
    struct Case {
        QString type, letter, press;
        bool asked;
        QString result;
    };
    const Case cases[] = {
        {u"RB"_s, u"О"_s, u"Да"_s, true, u"В"_s},  {u"RB"_s, u"О"_s, u"Нет"_s, true, u"О"_s},
        {u"VX"_s, u"В"_s, QString(), false, u"В"_s}, {u"БН"_s, u"В"_s, u"Да"_s, true, u"О"_s},
    };
    for (const Case& c : cases) {
        TDclMainInternal doc;
        // The letter goes in before the payment type, because setting the type is what compares
        // the two and may open the dialog.
        item(doc, 1)->Prefer()->Procs->SetText(c.letter);
        vcl::ScriptedDialogs user;
        // The answer has to be queued before the type is set, since the dialog opens inside that
        // SetText call.
        if (c.asked)
            user.press(c.press);
        doc.tzGRB->TypePlat()->SetText(c.type);
        ASSERT_EQ(user.asked().size(), c.asked ? 1u : 0u) << c.type.toStdString();
        if (c.asked) {
            // Title and text are joined, so the check holds whichever of the two carries the
            // wording.
            EXPECT_TRUE((user.asked()[0].title + user.asked()[0].text).contains(u"Изменить преференцию?"_s));
        }
        EXPECT_EQ(item(doc, 1)->Prefer()->Procs->GetText(), c.result) << c.type.toStdString();
    }
}

// Emptying the code normally empties the amount of the same line; while CalcRunning is set, the
// 180 has to stay.
TEST_F(MainDeclarationRulesTest, EmptiedBoxBCodeClearsItsLineUnlessACalculationRuns) {
    for (const bool running : {false, true}) {
        TDclMainInternal doc;
        TGraphBItem* line = static_cast<TGrBRow*>(doc.tzGRB->FTable()->Row(1))->Line();
        line->Shifr()->SetText(u"10"_s);
        line->Amount()->SetText(u"180"_s);
        // The flag is set only after the line is filled, so it can affect nothing but the emptying
        // of the code that follows.
        doc.CalcRunning = running;
        line->Shifr()->SetText(QString());
        EXPECT_EQ(line->Amount()->GetText().trimmed().isEmpty(), !running);
    }
}

// The first value, 500, is copied because the real one is still empty. The later 700 finds 500
// there and must not overwrite it.
TEST_F(MainDeclarationRulesTest, CustomsValueBecomesTheRealOneOnlyWhenThatIsEmpty) {
    TDclMainInternal doc;
    TCustomPrice* price = item(doc, 1)->CustomsPrice();
    price->Current()->SummaVal()->SetAsFloat(500);
    EXPECT_DOUBLE_EQ(price->RealTamCost()->GetAsFloat(), 500);
    price->Current()->SummaVal()->SetAsFloat(700);
    EXPECT_DOUBLE_EQ(price->RealTamCost()->GetAsFloat(), 500);
}

// With equal unit codes the amount is converted by the two factors: 2 * 1000 / 1 = 2000.
TEST_F(MainDeclarationRulesTest, OtherUnitFollowsAnAmountOfTheSameUnit) {
    TDclMainInternal doc;
    TGoodsDescription* description = item(doc, 1)->Description();
    TEdIzm* additional = description->AddEdIzm();
    TEdIzm* volume = description->PhizVolume();
    additional->Code()->SetText(u"166"_s);
    volume->Code()->SetText(u"166"_s);
    // Codes and factors must be in place before the amount is set, because the amount's change
    // triggers the conversion.
    additional->UnitFactor = 1000;
    volume->UnitFactor = 1;
    additional->Amount()->SetAsFloat(2);
    EXPECT_DOUBLE_EQ(volume->Amount()->GetAsFloat(), 2000);
    // Now the codes differ, 166 against 112, so the new amount 3 is not passed on and the volume
    // stays 2000 instead of becoming 3000.
    volume->Code()->SetText(u"112"_s);
    additional->Amount()->SetAsFloat(3);
    EXPECT_DOUBLE_EQ(volume->Amount()->GetAsFloat(), 2000);
}

// An empty box 15 takes the country without a question. A box 15 already holding 156 is replaced
// by 276 only after Да, and Нет keeps it.
TEST_F(MainDeclarationRulesTest, OrganisationCountryOfferedToBox15) {
    struct Case {
        QString box15, press, result;
    };
    const Case cases[] = {{QString(), QString(), u"276"_s}, {u"156"_s, u"Да"_s, u"276"_s}, {u"156"_s, u"Нет"_s, u"156"_s}};
    for (const Case& c : cases) {
        TDclMainInternal doc;
        // Type, code and the country of box 11 are set before the country of box 2, whose change
        // makes the offer and so must come last.
        doc.tzGR01->RType()->SetText(u"ИМ"_s);
        doc.tzGR01->RCode()->SetText(u"40"_s);
        doc.tzGR15->Code()->SetText(c.box15);
        doc.tzGR11->Code()->SetText(u"276"_s);
        // The dialogs are scripted only from here on, so the count below belongs to the change in
        // box 2 and not to the preparation.
        vcl::ScriptedDialogs user;
        if (!c.press.isEmpty())
            user.press(c.press);
        doc.tzGR02->Country->Code()->SetText(u"276"_s);
        EXPECT_EQ(user.asked().size(), c.press.isEmpty() ? 0u : 1u) << c.box15.toStdString();
        EXPECT_EQ(doc.tzGR15->Code()->GetText().trimmed(), c.result) << c.box15.toStdString();
    }
}

}  // namespace
