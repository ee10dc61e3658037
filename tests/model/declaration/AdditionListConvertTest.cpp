#include "GoodsTestSupport.h"

#include "model/boxes/Back44Table.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Units.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// A goods item of another kind with everything a conversion may take.
class SourceItem : public TArcAddition, public TConvertSourceItem {
  public:
    // Each value is created with this item as its parent. The four cost lines get numbered names
    // so that their fields do not clash.
    explicit SourceItem(TArcDocument* doc) : TArcAddition(doc, u"SourceItem"_s) {
        price = new TLineSumma(u"Price"_s, this, {{}, u"P"_s, u"PV"_s, {}, {}, {}}, 6, 0);
        for (size_t i = 0; i < costs.size(); ++i)
            costs[i] = new TLineSumma(u"Cost%1"_s.arg(i), this,
                                      {{}, u"C%1"_s.arg(i), u"C%1V"_s.arg(i), {}, {}, {}}, 6, 0);
        unit = new TEdIzm(u"Unit"_s, this, {u"UA"_s, u"UC"_s, u"UN"_s}, false);
    }
    // The answers are the same for every document kind, so a difference between two results can
    // only come from the conversion's own choice of boxes.
    QString CommodityCode() const override { return u"8703211090"_s; }
    QString GrossWeight() const override { return u"1500"_s; }
    QString DescriptionText() const override { return Description; }
    QString ProcedureText() const override { return u"ИМ4"_s; }
    TLineSumma* PriceBox() const override { return price; }
    // The bounds-checked access makes an index past the fourth cost line throw instead of reading
    // beyond the array.
    TLineSumma* CostLine(int i) const override { return costs.at(size_t(i)); }
    TEdIzm* AdditionalUnit() const override { return unit; }
    QString ContainerNumbers() const override { return u"CONT1"_s; }

    QString Description;
    TLineSumma* price;
    std::array<TLineSumma*, 4> costs{};
    TEdIzm* unit;
};

class SourceDoc : public TArcDocument {
  public:
    // The kind is handed in because it is what the conversion branches on; the remaining answers
    // are fixed to an import with mode 0.
    explicit SourceDoc(uint8_t kind) : TArcDocument(kind, u"SourceDoc"_s) {}
    // Items are made through this override, so InsertItem yields SourceItem objects and the
    // static_cast in the test below holds.
    TArcAddition* CreateItem() override { return new SourceItem(this); }
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    int ModeCode() override { return 0; }
};

using AdditionListConvertTest = goodstest::GoodsTest;

// What the converted item shows: number, code, gross weight, box 42 and its currency, box 45, the
// first cost line and line 99, the description's first and third lines, box 37, the unit and the
// containers, the common-goods mark.
QStringList shown(TAdditionList& item) {
    // Turns the item into thirteen short strings, so that one comparison covers changed and
    // unchanged boxes together. The order must match the expected lists. A description line of
    // exactly 50 characters is shown as "50" to keep those lists readable.
    TGoodsDescription* d = item.Description();
    return {QString::number(item.Number()),
            item.Good()->Code()->GetText(),
            item.Gross()->GetText(),
            item.Price42()->GetText() + u' ' + item.Price42Val()->Code()->GetText(),
            item.CustomsPrice()->Current()->SummaVal()->GetText(),
            item.CostLine(0)->SummaVal()->GetText() + u' ' + item.CostLine(0)->Valuta()->Code()->GetText(),
            item.CostLine(4)->SummaVal()->GetText(),
            d->OldLine(1)->GetText().size() == 50 ? u"50"_s : d->OldLine(1)->GetText(),
            d->OldLine(3)->GetText(),
            item.Procs37()->SubSection(1)->GetText() + item.Procs37()->SubSection(2)->GetText() +
                item.Procs37()->SubSection(3)->GetText(),
            d->AddEdIzm()->Code()->GetText() + u' ' + d->AddEdIzm()->Amount()->GetText(),
            d->ContNumbers()->GetText(),
            item.Good()->CommonGood()->GetAsBoolean() ? u"T"_s : u"F"_s};
}

TEST_F(AdditionListConvertTest, ConvertItem_EachSourceKindGivesItsOwnBoxes) {
    // Before: what the target item holds ahead of the conversion.
    const QStringList before = {u"2"_s,   u"0000000000"_s, u"1"_s,   u"9 643"_s, u"9"_s,   u"9 643"_s, u"9"_s,
                                u"old"_s, u"old"_s,        u"XXX"_s, u"166 9"_s, u"OLD"_s, u"T"_s};
    // Annex and goods-list items: their number, description, unit, invoice price and containers.
    const QStringList annex = {u"1"_s,     u"8703211090"_s, u"1500"_s, u"250 643"_s, u"9"_s,
                               u"9 643"_s, u"9"_s,          u"50"_s,   u"C"_s,       u"XXX"_s,
                               u"796 4"_s, u"CONT1"_s,      u"T"_s};
    struct Case {
        uint8_t kind;
        QStringList after;
    } cases[] = {
        {21,
         {u"2"_s, u"8703211090"_s, u"1500"_s, u"250 978"_s, u"250"_s, u"40 840"_s, u""_s, u"old"_s, u"old"_s,
          u"XXX"_s, u"166 9"_s, u"OLD"_s, u"F"_s}},
        {28,
         {u"2"_s, u"8703211090"_s, u"1500"_s, u"9 643"_s, u"9"_s, u"9 643"_s, u"9"_s, u"old"_s, u"old"_s,
          u"XXX"_s, u"166 9"_s, u"OLD"_s, u"F"_s}},
        {63, annex},
        {56, annex},
        {49, annex},
        {70,
         {u"1"_s, u"8703211090"_s, u"1500"_s, u"9 643"_s, u"9"_s, u"9 643"_s, u"9"_s, u"50"_s, u"C"_s,
          u"ИМ4"_s, u"166 9"_s, u"OLD"_s, u"T"_s}},
        {182, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SourceDoc source(c.kind);
        source.InsertItem(0, 1);
        auto* from = static_cast<SourceItem*>(source.Item(1));
        // 101 characters fill two description lines of 50 and leave the C alone on the third,
        // which shows where the text is cut.
        from->Description = QString(100, u'A') + u"C"_s;
        from->price->SummaVal()->SetText(u"250"_s);
        from->price->Valuta()->Code()->SetText(u"978"_s);
        from->costs[0]->SummaVal()->SetText(u"40"_s);
        from->costs[0]->Valuta()->Code()->SetText(u"840"_s);
        from->unit->Code()->SetText(u"796"_s);
        from->unit->Amount()->SetText(u"4"_s);

        goodstest::TestDeclaration doc;
        // The target is the second item while the conversion is asked for item 1, so a result with
        // number 1 shows that the number was taken over and 2 that it was kept.
        doc.prepare(2);
        TAdditionList& item = *doc.item(2);
        item.SetNumber(2);
        item.Good()->Code()->SetText(u"0000000000"_s);
        item.Gross()->SetText(u"1"_s);
        item.Price42()->SetText(u"9"_s);
        item.Price42Val()->Code()->SetText(u"643"_s);
        item.CustomsPrice()->Current()->SummaVal()->SetText(u"9"_s);
        item.CostLine(0)->SummaVal()->SetText(u"9"_s);
        item.CostLine(0)->Valuta()->Code()->SetText(u"643"_s);
        item.CostLine(4)->SummaVal()->SetText(u"9"_s);
        for (int i = 1; i <= 3; ++i)
            item.Description()->OldLine(i)->SetText(u"old"_s);
        item.Procs37()->SetFromCode(u"XXX"_s);
        item.Description()->AddEdIzm()->Code()->SetText(u"166"_s);
        item.Description()->AddEdIzm()->Amount()->SetText(u"9"_s);
        item.Description()->ContNumbers()->SetText(u"OLD"_s);
        item.Good()->CommonGood()->SetAsBoolean(true);
        // Setting one box may affect another, so the starting state is checked before the
        // conversion; otherwise a wrong start could pass for a conversion result.
        ASSERT_EQ(shown(item), before);

        TConvertRequest request;
        request.Source = &source;
        item.ConvertItem(request, 1);
        EXPECT_EQ(shown(item), c.after);
        // The current item follows the number passed to ConvertItem, and does so even for kind
        // 182, where no box changes.
        EXPECT_EQ(doc.CurrentItemIndex(), 1);
    }
}

// Item 3 of the target is converted from item 2 of the source. The number, the code, the procedure
// and the box 44 rows all come over, and both documents end up on item 2.
TEST_F(AdditionListConvertTest, FromADeclaration_TheSourceItemIsTakenWholeAndBecomesCurrentThere) {
    goodstest::TestDeclaration source;
    source.prepare(2);
    TAdditionList& from = *source.item(2);
    from.Good()->Code()->SetText(u"8703211090"_s);
    from.Procs37()->SetFromCode(u"400000"_s);
    auto* row = static_cast<TBackDataItem*>(from.Back44()->CreateRow());
    row->SetPairs({u"G44_1=01"_s});
    from.Back44()->PutRow(1, row);
    // The source has a change mark, so the empty one in the target at the end shows that it is
    // left out of the copy.
    from.GoodChanges()->SetText(u"1"_s);

    goodstest::TestDeclaration doc;
    doc.prepare(3);
    TAdditionList& item = *doc.item(3);
    TConvertRequest request;
    request.Source = &source;
    item.ConvertItem(request, 2);
    EXPECT_EQ(source.CurrentItemIndex(), 2);
    EXPECT_EQ(doc.CurrentItemIndex(), 2);
    EXPECT_EQ(item.Number(), 2);
    EXPECT_EQ(item.Good()->Code()->GetText(), u"8703211090"_s);
    // The procedure code is split into parts on entry, and the first part is its first two digits:
    // 40 from 400000.
    EXPECT_EQ(item.Procs37()->SubSection(1)->GetText(), u"40"_s);
    EXPECT_EQ(item.Back44()->RowCount(), 1);
    EXPECT_TRUE(item.GoodChanges()->GetText().isEmpty());
}

}  // namespace
