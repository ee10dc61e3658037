// The main declaration's goods-item rules: the current goods item, the replacement of a preference letter
// over the goods items and the refresh of the goods items' currencies.
#include "model/declaration/DclMainInternal.h"

#include "GoodsTestSupport.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/documents/Valute.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// These tests call the declaration's own operations over its goods items, whereas the dependency
// tests only change boxes.
class DeclarationItemRulesTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        // The preference test inserts a goods item without scripting any answers, so the insertion
        // has to run without asking questions.
        MyGlobal().Insertion.CopySilently = true;
    }
    static TAdditionList* item(TDclMainInternal& doc, int n) { return static_cast<TAdditionList*>(doc.Item(n)); }
};

// Asking for item 5 of a declaration with one item appends a single item and makes that current:
// the count becomes 2, not 5. The modified flag stays false, and asking for the existing item 2
// adds nothing.
TEST_F(DeclarationItemRulesTest, CurrentItemPastTheEndIsMadeAndNumberedQuietly) {
    TDclMainInternal doc;
    doc.SetModified(false);
    doc.SetCurrentItem(5);
    ASSERT_EQ(doc.ItemCount(), 2);
    EXPECT_EQ(doc.CurrentItemIndex(), 2);
    EXPECT_EQ(item(doc, 2)->Number(), 2);
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.GetState(), dsIdle);
    doc.SetCurrentItem(2);
    EXPECT_EQ(doc.ItemCount(), 2);
}

// Item 1 starts with О in both Procs and Tax, item 2 with О in Procs and Л in Tax. Position 2 is
// Tax, so the first call changes item 1 alone.
TEST_F(DeclarationItemRulesTest, PreferenceLetterReplacedInTheChosenPositions) {
    TDclMainInternal doc;
    doc.InsertItem(0, 2);
    for (int n = 1; n <= 2; ++n) {
        item(doc, n)->Prefer()->Procs->SetText(u"О"_s);
        item(doc, n)->Prefer()->Tax->SetText(n == 1 ? u"О"_s : u"Л"_s);
        item(doc, n)->Counted()->SetAsBoolean(true);
    }
    doc.SetCurrentItem(1);
    doc.ReplacePreferenceLetter(u'О', {2}, u'Л');
    // The replacement covers all goods items but leaves the current one as it was.
    EXPECT_EQ(doc.CurrentItemIndex(), 1);
    EXPECT_EQ(item(doc, 1)->Prefer()->Procs->GetText(), u"О"_s);
    EXPECT_EQ(item(doc, 1)->Prefer()->Tax->GetText(), u"Л"_s);
    EXPECT_FALSE(item(doc, 1)->Counted()->GetAsBoolean());
    // Item 2 had no О at position 2, so nothing changed in it and its payments stay counted. Only
    // items that really change lose the mark.
    EXPECT_TRUE(item(doc, 2)->Counted()->GetAsBoolean());
    // An empty set of positions puts no limit on the replacement, so Procs is now reached as well
    // and item 2 loses its mark.
    doc.ReplacePreferenceLetter(u'О', {}, u'Т');
    EXPECT_EQ(item(doc, 2)->Prefer()->Procs->GetText(), u"Т"_s);
    EXPECT_FALSE(item(doc, 2)->Counted()->GetAsBoolean());
}

TEST_F(DeclarationItemRulesTest, RefreshLooksTheGoodsCurrenciesUpAndMarksThePayments) {
    TDclMainInternal doc;
    item(doc, 1)->Price42Val()->Code()->SetText(u"840"_s);
    // A rate of 1 is wrong on purpose; the 70 expected below must come from the refreshed lookup.
    item(doc, 1)->Price42Val()->Kurs()->SetAsFloat(1);
    item(doc, 1)->Counted()->SetAsBoolean(true);
    doc.RefreshReferences();
    EXPECT_DOUBLE_EQ(item(doc, 1)->Price42Val()->Kurs()->GetAsFloat(), 70);
    EXPECT_FALSE(item(doc, 1)->Counted()->GetAsBoolean());
    // The new rate makes the item's payments stale: the item is no longer counted, and payment 2
    // is highlighted.
    EXPECT_EQ(item(doc, 1)->ItemPayment(2)->Highlight(), 1);
}

}  // namespace
