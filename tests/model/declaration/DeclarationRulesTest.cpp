// The further boxes of a cargo declaration that follow a changed value: box 46 in US dollars, the tariff
// ranges after a country change, box 6 from places or containers, a filled last row of box 27, the
// excise marks, and item 1's fill-rules code handed to the editor window.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/FillRulesEditor.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "refdata/tariff/Ranges.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A main declaration a test binds to a window.
class BindableDeclaration : public TDclMainInternal {
  public:
    void bindForm(QObject* form) { boundForm_ = form; }
};

// An editor window of the tests: it takes the fill-rules code it is handed.
class FillRulesWindow : public QObject, public TFillRulesEditor {
  public:
    void SetFillRulesCode(int code) override { codes << code; }
    QList<int> codes;
};

class DeclarationRulesTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
    static void addItem(TDclMainInternal& doc) {
        rtl::ScriptedQuestioner copyBox44;
        copyBox44.answer(rtl::mrNo);
        doc.InsertItem(0, doc.ItemCount() + 1);
    }
};

TEST_F(DeclarationRulesTest, Box46IsTheValueInUsDollars) {
    struct Case {
        int rules;
        double value, production;
        bool roundMicro;
        double box46;
    };
    // 1 USD = 70 national units.
    const Case cases[] = {
        {0, 7000.004, 0, false, 100.00}, {11, 7000, 1400, false, 20.00}, {39, 0, 700, false, 10.00},
        {0, 0.2, 0, false, 0.00},        {0, 0.2, 0, true, 1.00},        {0, 0, 0, true, 0.00},
    };
    for (const Case& c : cases) {
        settings().SetGrB->RoundMicro->Value = c.roundMicro;
        TDclMainInternal doc;
        doc.TypeValue()->SetText(QString::number(c.rules));
        TAdditionList* goods = item(doc, 1);
        goods->Price42Val()->Code()->SetText(u"000"_s);
        goods->CustomsPrice()->Current()->Valuta()->Code()->SetText(u"000"_s);
        goods->ProductionPrice()->Current()->SummaVal()->SetAsFloat(c.production);
        goods->CustomsPrice()->Current()->SummaVal()->SetAsFloat(c.value);
        goods->Price42()->SetAsFloat(1);
        EXPECT_DOUBLE_EQ(goods->Stat46()->GetAsFloat(), c.box46) << c.rules << " " << c.value;
    }
}

TEST_F(DeclarationRulesTest, CountryChangeRefreshesTheTariffRangesWhileIdle) {
    makeTariffTables();
    TDclMainInternal doc;
    addItem(doc);
    rtl::ScriptedQuestioner noClassifier;  // the classifier's table is not there to give the unit
    for (int i = 0; i < 4; ++i)
        noClassifier.answer(rtl::mrOk);
    item(doc, 1)->Good()->Code()->SetText(u"870310100"_s);
    item(doc, 2)->Good()->Code()->SetText(u"8703101010"_s);  // ten characters: not refreshed
    // Which items' ranges were filled from the tables since the flags were last cleared.
    auto refreshed = [&] {
        std::vector<bool> r;
        for (int n = 1; n <= 2; ++n) {
            r.push_back(item(doc, n)->Ranges().Refreshed);
            item(doc, n)->Ranges().Refreshed = false;
        }
        return r;
    };
    refreshed();

    doc.tzGR15->Code()->SetText(u"276"_s);
    EXPECT_EQ(refreshed(), (std::vector<bool>{true, false}));

    item(doc, 2)->Good()->Code()->SetText(u"870310102"_s);
    EXPECT_EQ(refreshed(), (std::vector<bool>{false, true}));
    doc.SetCurrentItem(2);
    item(doc, 2)->Country34()->Code()->SetText(u"156"_s);
    EXPECT_EQ(refreshed(), (std::vector<bool>{false, true}));

    // Not idle: nothing is refreshed.
    doc.SetState(dsBinding);
    doc.tzGR15->Code()->SetText(u"156"_s);
    item(doc, 2)->Country34()->Code()->SetText(u"276"_s);
    doc.SetState(dsIdle);
    EXPECT_EQ(refreshed(), (std::vector<bool>{false, false}));
}

TEST_F(DeclarationRulesTest, Box6TotalsPlacesOrContainersByItsMode) {
    struct Case {
        QString mode;
        int box19;
        bool containers;
        double box6;
    };
    // Item 1 holds 3 places and 2 containers, item 2 (the changed one) 4 and 5.
    const Case cases[] = {
        {u"1"_s, 1, false, 7}, {u"2"_s, 0, false, 7}, {u"2"_s, 1, false, 0}, {u"0"_s, 0, false, 0},
        {u"2"_s, 1, true, 7},  {u"2"_s, 0, true, 0},  {u"1"_s, 1, true, 0},
    };
    for (const Case& c : cases) {
        settings().SetAccess->Fill6->Value = c.mode;
        TDclMainInternal doc;
        addItem(doc);
        doc.tzGR19->SetAsInteger(c.box19);
        doc.SetState(dsLoading);
        item(doc, 1)->Description()->PlacesAmount()->SetAsInteger(3);
        item(doc, 1)->Description()->Containers()->SetAsInteger(2);
        item(doc, 2)->Description()->PlacesAmount()->SetAsInteger(1);
        doc.SetState(dsIdle);
        doc.SetCurrentItem(2);
        TGoodsDescription* description = item(doc, 2)->Description();
        (c.containers ? description->Containers() : description->PlacesAmount())->SetAsInteger(c.containers ? 5 : 4);
        EXPECT_DOUBLE_EQ(doc.tzGR06->GetAsFloat(), c.box6) << c.mode.toStdString() << c.box19 << c.containers;
    }
}

TEST_F(DeclarationRulesTest, FilledLastRowOfBox27AsksForTheNext) {
    TDclMainInternal doc;
    TAktOHTable* box27 = doc.tzGR27;
    while (box27->RowCount() < 1)
        box27->AddBlankRow();
    const int rows = box27->RowCount();
    box27->LineOfRow(rows)->Number->SetText(u"15"_s);
    ASSERT_EQ(box27->RowCount(), rows + 1);
    // An earlier row appends nothing; neither does a last row left empty.
    box27->LineOfRow(rows)->Number->SetText(u"16"_s);
    EXPECT_EQ(box27->RowCount(), rows + 1);
    box27->LineOfRow(rows + 1)->Number->SetText(QString());
    EXPECT_EQ(box27->RowCount(), rows + 1);
}

TEST_F(DeclarationRulesTest, ExciseMarksCallForBoxB) {
    TDclMainInternal doc;
    doc.KeyBCounted->SetAsBoolean(true);
    doc.tzGRB->SetHighlight(0);
    item(doc, 1)->Description()->NMarks()->SetAsInteger(120);
    EXPECT_FALSE(doc.KeyBCounted->GetAsBoolean());
    EXPECT_EQ(doc.tzGRB->GetHighlight(), 1);
}

TEST_F(DeclarationRulesTest, ItemOneFillRulesCodeGoesToTheEditorWindow) {
    BindableDeclaration doc;
    doc.tzGR01->RType()->SetText(u"ИМ"_s);
    doc.tzGR01->RCode()->SetText(u"40"_s);
    doc.TypeValue()->SetText(u"0"_s);
    FillRulesWindow window;
    doc.bindForm(&window);
    item(doc, 1)->Procs37()->SubSection(2)->SetText(u"51"_s);
    EXPECT_EQ(window.codes, QList<int>{10});
    EXPECT_EQ(doc.TypeValue()->GetAsInteger(), 0);
    doc.bindForm(nullptr);
}

}  // namespace
