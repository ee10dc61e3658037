// The goods items of the transit declaration window: the goods combo, a new item made from the one
// before it, deleting and inserting items through the goods menu, items taken from another declaration,
// the busy flag, and the waybill registration number that only item 1 may take.
#include "ui/transit/DkdView.h"

#include "TransitWindowFixture.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/InfoLine.h"
#include "model/transit/DKDCommon.h"
#include "model/transit/DkdMainInternal.h"
#include "platform/rtl/Exceptions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A declaration whose deletion of a goods item fails, as a locked archive record makes it fail.
class FailingDkd : public TDkdMainInternal {
  public:
    // Throwing before any base code runs leaves the items untouched, so what a test sees
    // afterwards is only how the window left the command.
    void DeleteItem(int, bool) override { throw rtl::Exception(u"Архив уже редактируется"_s); }
};

// Doc is the declaration class the window edits, so the same helpers serve both the ordinary model
// and the one that refuses deletion. The base depends on Doc, which is why inherited members are
// reached through this-> here.
template <class Doc>
class GoodsFixture : public transittest::WindowFixture<TfrmDkdView, Doc> {
  protected:
    // A declaration of n goods items, item 1 current.
    void openWithGoods(int n) {
        this->open(7, [n](Doc& d) {
            // Choosing the index one past the last is what adds an item, and the loop ends only
            // because ItemCount grows with each call. From one item to n = 3 it asks for 2 and
            // then 3.
            while (d.ItemCount() < n)
                d.SetCurrentItem(d.ItemCount() + 1);
            // Items are indexed from 1, and the stored number must match the index.
            for (int i = 1; i <= n; ++i)
                d.Item(i)->SetNumber(i);
            // The loop above asked for the last item last, so item 1 has to be chosen again.
            d.SetCurrentItem(1);
            // Box 5 holds the item count as text. It is filled here by hand to agree with the
            // items, and later checks expect it to follow appends and inserts.
            d.tzGR05->SetText(QString::number(n));
        });
    }
    // Takes the item number, counted from 1, whereas pickGoods takes the combo row, counted from
    // 0: item 2 stands on row 1.
    TDkdAdditionList* goods(int n) const { return this->form->Goods(n); }
};

using DkdGoodsTest = GoodsFixture<TDkdMainInternal>;
using DkdFailingGoodsTest = GoodsFixture<FailingDkd>;

TEST_F(DkdGoodsTest, AnEmptyBox5StillListsItem1BeforeNew) {
    open(7);
    EXPECT_EQ(comboEntries(), (QStringList{u"  - 1 -"_s, u"Новый"_s}));
}

TEST_F(DkdGoodsTest, ANewItemTakesBoxes34To44AndTheContainersOnTheUsersWord) {
    openWithGoods(1);
    TDkdAdditionList* first = goods(1);
    first->Country34()->Code()->SetText(u"276"_s);
    first->Procs37()->SubSection(1)->SetText(u"80"_s);
    first->Docs44()->Line1->Number->SetText(u"CMR-1"_s);
    first->Description()->Containers()->SetText(u"2"_s);
    first->Description()->ContNumbers()->SetText(u"MSKU1234567"_s);
    // The new item has no container numbers of its own: the user is asked and agrees.
    script.press(u"Да"_s);
    // With one item, row 1 is the "Новый" entry, so picking it appends item 2. Afterwards the same
    // row stands for item 2, which is why the current row is still 1 below.
    pickGoods(1);
    EXPECT_EQ(comboEntries(), (QStringList{u"  - 1 -"_s, u"  - 2 -"_s, u"Новый"_s}));
    EXPECT_EQ(form->FGoodsCombo->currentIndex(), 1);
    ASSERT_EQ(doc->ItemCount(), 2);
    EXPECT_EQ(doc->CurrentItemIndex(), 2);
    EXPECT_EQ(doc->tzGR05->GetText(), u"2"_s);
    TDkdAdditionList* second = goods(2);
    EXPECT_EQ(second->Number(), 2);
    EXPECT_EQ(second->Country34()->Code()->GetText(), u"276"_s);
    EXPECT_EQ(second->Procs37()->SubSection(1)->GetText(), u"80"_s);
    EXPECT_EQ(second->Docs44()->Line1->Number->GetText(), u"CMR-1"_s);
    EXPECT_EQ(second->Description()->Containers()->GetText(), u"2"_s);
    EXPECT_EQ(second->Description()->ContNumbers()->GetText(), u"MSKU1234567"_s);
    // The script's record of questions grows through the whole test, so this 1 becomes 2 after the
    // declined third item.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, u"Дублировать номера контейнеров?"_s);

    // Declined, the third item stays without them; after an item without numbers nothing is asked.
    script.press(u"Нет"_s);
    pickGoods(2);
    EXPECT_TRUE(goods(3)->Description()->ContNumbers()->GetText().isEmpty());
    // Item 4 is made from item 3, so item 3 must have no container numbers if the next pick is to
    // raise no question.
    goods(3)->Description()->ContNumbers()->SetText(QString());
    pickGoods(3);
    EXPECT_EQ(doc->ItemCount(), 4);
    EXPECT_EQ(script.asked().size(), 2u);
    EXPECT_TRUE(doc->Modified());
}

TEST_F(DkdGoodsTest, DeletingAnItemSelectsTheOneThatTakesItsPlace) {
    // The selected item is the smaller of the deleted number and the count left: deleting 3 of 3
    // leaves two items and selects 2, deleting 1 of 3 selects the new item 1. The entries are the
    // remaining items plus the "Новый" row.
    const struct {
        int count;
        int deleted;
        int selected;
        int entries;
    } cases[] = {{3, 3, 2, 3}, {3, 1, 1, 3}, {3, 2, 2, 3}, {1, 1, 1, 2}};
    for (const auto& c : cases) {
        openWithGoods(c.count);
        // Answers are queued in the order the dialogs appear, first the number entry and then the
        // confirmation, and both must be ready before the command runs.
        answerNumber(c.deleted);
        script.press(u"OK"_s);
        press(u"mnuGoodDelNumber"_s);
        const std::string at = std::to_string(c.count) + "/" + std::to_string(c.deleted);
        // A declaration keeps at least one item: deleting the only one leaves the count at 1.
        EXPECT_EQ(doc->ItemCount(), c.count == 1 ? 1 : c.count - 1) << at;
        EXPECT_EQ(doc->CurrentItemIndex(), c.selected) << at;
        EXPECT_EQ(form->FGoodsCombo->currentIndex(), c.selected - 1) << at;
        EXPECT_EQ(form->FGoodsCombo->count(), c.entries) << at;
        EXPECT_EQ(form->FGoodsCombo->itemText(form->FGoodsCombo->count() - 1), u"Новый"_s) << at;
    }
    // The record covers all four cases, so its first two entries belong to the first one, where
    // item 3 was deleted.
    const auto& asked = script.asked();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, u"Ввод номера товара"_s);
    EXPECT_EQ(asked[1].text, u"Удалить из ДКД товар № 3"_s);
}

TEST_F(DkdGoodsTest, OnlyOkDeletesTheCurrentItem) {
    openWithGoods(2);
    // Two items exist, so row 1 is item 2 and not the "Новый" entry; this makes item 2 the current
    // one.
    pickGoods(1);
    script.press(u"Отмена"_s);
    press(u"mnuGoodDelCurrent"_s);
    EXPECT_EQ(doc->ItemCount(), 2);
    script.press(u"OK"_s);
    press(u"mnuGoodDelCurrent"_s);
    EXPECT_EQ(doc->ItemCount(), 1);
    EXPECT_EQ(script.asked().back().text, u"Удалить из ДКД товар № 2"_s);
}

TEST_F(DkdGoodsTest, InsertingAsksAndPutsTheNewItemBeforeTheCurrentOne) {
    openWithGoods(2);
    // The code 276 marks the old item 2, so that it can be recognised as item 3 once the new one
    // has pushed it down.
    goods(2)->Country34()->Code()->SetText(u"276"_s);
    pickGoods(1);
    script.press(u"Отмена"_s);
    press(u"mnuGoodInsBefore"_s);
    EXPECT_EQ(doc->ItemCount(), 2);
    // The model offers box 44 of the item before; the user declines.
    script.press(u"OK"_s).press(u"Нет"_s);
    press(u"mnuGoodInsBefore"_s);
    ASSERT_EQ(doc->ItemCount(), 3);
    // The new item takes index 2, the place of the one it was put before, and becomes current.
    EXPECT_EQ(doc->CurrentItemIndex(), 2);
    EXPECT_EQ(form->FGoodsCombo->currentIndex(), 1);
    EXPECT_EQ(comboEntries().size(), 4);
    EXPECT_EQ(goods(3)->Country34()->Code()->GetText(), u"276"_s);
    EXPECT_EQ(doc->tzGR05->GetText(), u"3"_s);
    // Entry 0 is the question cancelled in the first attempt; entry 1 is the confirmation of the
    // second, ahead of the one about box 44.
    EXPECT_EQ(script.asked().at(1).text, u"Вы действительно желаете вставить товар"_s);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(DkdGoodsTest, TheMenusNewItemAppendsWithoutAsking) {
    openWithGoods(1);
    // No answer is queued: item 1 has no container numbers, so even the question about copying
    // them does not arise.
    press(u"mnuGoodInsNew"_s);
    EXPECT_EQ(doc->ItemCount(), 2);
    EXPECT_EQ(doc->CurrentItemIndex(), 2);
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(DkdGoodsTest, GoodsOfAnotherDeclarationComeFromTheArchiveOfTransitDeclarations) {
    openWithGoods(1);
    QList<int> sources;
    // The replacement loader only records the source it is asked for and returns false, so no
    // archive is needed. The list must equal a single 7, so a second call would fail the test as
    // well.
    ArchiveItemLoader() = [&](QWidget*, int, int source, TArcAddition*, int) {
        sources << source;
        return false;
    };
    press(u"mnuGoodInsOther"_s);
    EXPECT_EQ(sources, QList<int>{7});
}

TEST_F(DkdGoodsTest, ABusyWindowDeletesAndInsertsNothing) {
    openWithGoods(2);
    // The flag is raised by hand, with no answer queued. The empty record below shows that it is
    // tested before the confirmation is asked, not after.
    form->FAutoSaving = true;
    press(u"mnuGoodDelCurrent"_s);
    press(u"mnuGoodInsBefore"_s);
    form->FAutoSaving = false;
    EXPECT_EQ(doc->ItemCount(), 2);
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(DkdFailingGoodsTest, AFailedDeletionLeavesTheWindowFreeForTheNextCommand) {
    openWithGoods(2);
    script.press(u"OK"_s);
    // Called directly and not through the menu, so the exception passes straight to the check.
    EXPECT_THROW(form->DeleteGoods(1), rtl::Exception);
    // The flag, the enabled window and the idle state must all be restored on the exception path
    // too. A flag left set would make the window refuse the next deletion or insertion, as in the
    // busy test above.
    EXPECT_FALSE(form->FAutoSaving);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(doc->GetState(), dsIdle);
}

TEST_F(DkdGoodsTest, TheWaybillRegistrationNumberIsOnlyItem1s) {
    // The columns are the state the declaration gives, the state expected on item 1 and the one
    // expected on item 2. On item 2 hidden and editable both become read-only, while not
    // applicable stays as it is.
    const struct {
        uint8_t described;
        uint8_t first;
        uint8_t later;
    } cases[] = {{fsNotApplicable, fsNotApplicable, fsNotApplicable},
                 {fsHidden, fsHidden, fsReadOnly},
                 {fsReadOnly, fsReadOnly, fsReadOnly},
                 {fsEditable, fsEditable, fsReadOnly}};
    for (const auto& c : cases) {
        open(7, [&c](TDkdMainInternal& d) { d.DKDCommon->tzG442REGNU->SetState(c.described); });
        TValue* number = doc->DKDCommon->tzG442REGNU;
        EXPECT_EQ(number->GetState(), c.first) << int(c.described);
        // The declaration opens with one item, so row 1 is "Новый" and this pick appends item 2.
        pickGoods(1);
        EXPECT_EQ(number->GetState(), c.later) << int(c.described);
        // Going back must bring the given state again, so it has to be remembered when item 2
        // overrides it: editable, read-only, editable.
        pickGoods(0);
        EXPECT_EQ(number->GetState(), c.first) << int(c.described);
    }
}

}  // namespace
