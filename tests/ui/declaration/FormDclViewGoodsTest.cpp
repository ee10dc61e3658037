// The declaration window's goods list commands: the new item from the goods combo, the blank numbers per
// sheet, insert and delete with their questions and back-side rows, the limit of 100 items, the merge of
// a repeated commodity code, goods from another declaration and the client import.
#include "GoodsFormFixture.h"

#include "model/boxes/Back44Table.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "ui/declaration/FormDclViewBack.h"
#include "ui/declaration/FormDclViewGoods.h"
#include "ui/docwindow/DocGoodsItems.h"

#include <QAction>
#include <QLabel>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Replaces two program-wide hooks for the length of a test: the back-side editor notes the kind it
// was opened for and returns 0, and the full code search does nothing. The commands can then run
// to their end without a window waiting for input.
class FormDclViewGoodsTest : public goodstest::GoodsFormFixture {
  protected:
    void SetUp() override {
        GoodsFormFixture::SetUp();
        savedEditor_ = DclBackSideEditor();
        DclBackSideEditor() = [this](TFormDclView&, uint8_t kind, int) -> uint8_t {
            backSides << kind;
            return 0;
        };
        savedSearch_ = DclFullCodeSearch();
        DclFullCodeSearch() = [](TFormDclView&, TGoodData*) {};
    }
    void TearDown() override {
        // The editor hook captures this, and some tests give the goods loader lambdas over their
        // own locals, so the hooks are taken out before the fixture goes. The loader is cleared
        // and not restored: null means that there is no client base.
        DclBackSideEditor() = savedEditor_;
        DclFullCodeSearch() = savedSearch_;
        ClientGoodsLoader() = nullptr;
        GoodsFormFixture::TearDown();
    }
    void trigger(const QString& name) { form->findChild<QAction*>(name)->trigger(); }
    // Gives the trimmed commodity codes in item order, so a code shows where its item moved to; a
    // newly inserted item shows as an empty string.
    QStringList numbers() const {
        QStringList all;
        for (int n = 1; n <= dcl->ItemCount(); ++n)
            all << item(n)->Good()->Code()->GetText().trimmed();
        return all;
    }
    // Items count from 1, so list[0] goes to item 1. The declaration must already hold as many
    // items as the list has codes.
    void codes(const QStringList& list) {
        for (int n = 1; n <= list.size(); ++n)
            setCode(n, list[n - 1]);
    }
    QList<int> backSides;

  private:
    std::function<uint8_t(TFormDclView&, uint8_t, int)> savedEditor_;
    std::function<void(TFormDclView&, TGoodData*)> savedSearch_;
};

// Eight items fill four sheets: item 1, items 2 to 4, items 5 to 7, and item 8. The first item of
// a sheet keeps its own number and can be edited; the others take that number over and are closed.
// Item 6 starts with B6 and ends with B5.
TEST_F(FormDclViewGoodsTest, BlankNumbersFollowTheFirstItemOfTheirSheet) {
    openGoods(8);
    for (int n = 1; n <= 8; ++n)
        item(n)->BlankNumber()->SetText(u"B"_s + QString::number(n));
    for (int n = 1; n <= 8; ++n)
        ApplyBlankNumberRule(*dcl, n);
    struct Case {
        int n;
        bool editable;
        const char16_t* blank;
    };
    const Case cases[] = {{1, true, u"B1"}, {2, true, u"B2"}, {3, false, u"B2"}, {4, false, u"B2"},
                          {5, true, u"B5"}, {6, false, u"B5"}, {8, true, u"B8"}};
    for (const Case& c : cases) {
        EXPECT_EQ(item(c.n)->BlankNumber()->GetEditable(), c.editable) << c.n;
        EXPECT_EQ(item(c.n)->BlankNumber()->GetText().trimmed(), QString::fromUtf16(c.blank)) << c.n;
    }
}

// Item 1 is alone on its sheet and passes nothing on. Item 2 opens the sheet of 2 to 4, so its 777
// reaches those three and stops before item 5.
TEST_F(FormDclViewGoodsTest, AChangedBlankNumberGoesToTheSheetsItemsButNotFromItem1) {
    openGoods(5);
    const auto change = [this](int current, const QString& text) {
        dcl->SetCurrentItem(current);
        const QString old = u"X"_s;
        QString now = text;
        bool accept = true;
        // The event carries pointers to locals, valid for this call alone. The handler runs
        // without any change typed into the control, so item 1's own box stays empty when 111 is
        // sent.
        form->RunHandler(u"dbeFVNBLANK_TChange"_s, TDclEvent{nullptr, &old, &now, &accept, nullptr});
    };
    change(2, u"777"_s);
    change(1, u"111"_s);
    EXPECT_EQ(item(1)->BlankNumber()->GetText().trimmed(), QString());
    for (int n : {2, 3, 4})
        EXPECT_EQ(item(n)->BlankNumber()->GetText().trimmed(), u"777"_s) << n;
    EXPECT_EQ(item(5)->BlankNumber()->GetText().trimmed(), QString());
    EXPECT_EQ(dcl->CurrentItemIndex(), 1);
    // In the binding state the handler must leave the items as they are, so 999 does not replace
    // 777. The state goes back to idle before the items are read.
    dcl->SetState(dsBinding);
    change(2, u"999"_s);
    dcl->SetState(dsIdle);
    EXPECT_EQ(item(2)->BlankNumber()->GetText().trimmed(), u"777"_s) << "nothing while binding";
}

TEST_F(FormDclViewGoodsTest, NewItemTakesTheBoxesOfThePreviousAndOffersItsCopiedDocuments) {
    backRows({backrows::row(1, "44", "*", {u"G4401;1"_s, u"G441;01011"_s})});
    openGoods(1);
    item(1)->Correct43()->MethodTS->SetText(u"1"_s);
    item(1)->Procs37()->SubSection(1)->SetText(u"40"_s);
    rtl::ScriptedQuestioner answers;
    // The first Yes copies box 44 to the new item. The second agrees to correct the copied list,
    // which opens the back-side editor once, noted as kind 7.
    answers.answer(rtl::mrYes).answer(rtl::mrYes);
    {
        // The signal is held back so that the explicit GoodsComboChanged call is the one that
        // handles the new index. The last entry of the combo is the one that adds an item.
        const QSignalBlocker block(combo());
        combo()->setCurrentIndex(combo()->count() - 1);
    }
    GoodsComboChanged(*form);
    ASSERT_EQ(dcl->ItemCount(), 2);
    EXPECT_EQ(dcl->CurrentItemIndex(), 2);
    EXPECT_EQ(combo()->itemText(1), u"  - 2 -"_s);
    EXPECT_EQ(combo()->itemText(2), u"Новый"_s);
    EXPECT_EQ(item(2)->Procs37()->SubSection(1)->GetText(), u"40"_s);
    EXPECT_EQ(item(2)->BlankNumber()->GetEditable(), true);
    ASSERT_EQ(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions()[0].text, u"Копировать содержимое графы 44 товара №1 в новый товар ?"_s);
    EXPECT_EQ(answers.questions()[1].text, u"Список документов скопирован из товара № 1\rБудете корректировать его?"_s);
    EXPECT_EQ(backSides, QList<int>{7});
    EXPECT_EQ(backRecords().size(), 2) << "the box 44 row copied to item 2";
    EXPECT_FALSE(child(u"dbeFV331"_s)->isEnabled());
    EXPECT_FALSE(child(u"dbeFV332"_s)->isEnabled());
    // The insertion context is shared by the whole program, so a flag left set would carry over
    // into the next insertion.
    EXPECT_FALSE(MyGlobal().Insertion.CopySilently);
}

TEST_F(FormDclViewGoodsTest, EveryInsertCommandStopsAt100Items) {
    openGoods(1);
    {
        // The combo is padded to 101 entries, 100 items and the entry for a new one, while the
        // declaration keeps a single item: the limit is taken from the combo. The blocker keeps
        // the padding from being handled as a selection.
        const QSignalBlocker block(combo());
        while (combo()->count() < 101)
            combo()->insertItem(0, u"x"_s);
    }
    for (const char16_t* command : {u"mnuGoodInsNew", u"mnuGoodInsBefore", u"mnuGoodInsNumber", u"mnuGoodInsOther"}) {
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        trigger(QString::fromUtf16(command));
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions()[0].text, u"ГТД не может содержать более 100 товаров !"_s);
        EXPECT_EQ(dcl->ItemCount(), 1);
    }
}

TEST_F(FormDclViewGoodsTest, InsertAsksUnlessSilentAndShiftsTheBackRows) {
    backRows({backrows::row(2, "40", "*", {u"G40_1;10000000"_s})});
    openGoods(3);
    codes({u"1"_s, u"2"_s, u"3"_s});
    vcl::ScriptedDialogs user;
    rtl::ScriptedQuestioner answers;
    // A single No is enough for two attempts: the box 44 question belongs to the confirmed
    // insertion, and the cancelled one must end before reaching it.
    answers.answer(rtl::mrNo);
    user.press(u"Отмена"_s);
    EXPECT_FALSE(form->InsertGoodsItem(2, false));
    EXPECT_EQ(dcl->ItemCount(), 3);
    user.press(u"OK"_s);
    EXPECT_TRUE(form->InsertGoodsItem(2, false));
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[1].text, u"Вы действительно желаете вставить товар"_s);
    ASSERT_EQ(answers.questions().size(), 1u) << "the box 44 question of the model, once";
    EXPECT_EQ(numbers(), (QStringList{u"1"_s, QString(), u"2"_s, u"3"_s}));
    EXPECT_EQ(dcl->CurrentItemIndex(), 2);
    EXPECT_EQ(combo()->count(), 5);
    // Inserting at 2 moves the old item 2 to 3 together with its box 40 row, and the new item gets
    // a copy of that row, hence the same text under 3 and under 2.
    EXPECT_EQ(backRecords(), (QStringList{u"3:40*:---:G40_1;10000000/"_s, u"2:40*:---:G40_1;10000000/"_s}));
    // Silent: no question, no back rows moved; refused while the window is busy.
    EXPECT_TRUE(form->InsertGoodsItem(5, true));
    EXPECT_EQ(backRecords().size(), 2);
    // With this flag set even a silent insertion returns false and adds nothing. The count stays
    // at 5: the three opened, the confirmed one, and the silent one appended at 5.
    form->FAutoSaving = true;
    EXPECT_FALSE(form->InsertGoodsItem(1, true));
    form->FAutoSaving = false;
    EXPECT_EQ(dcl->ItemCount(), 5);
    EXPECT_FALSE(form->FAutoSaving);
    EXPECT_TRUE(user.failures().isEmpty());
}

TEST_F(FormDclViewGoodsTest, DeleteRemovesTheItemWithItsRowsAndTheLastLeavesAnEmptyItem) {
    backRows({backrows::row(2, "44", "*", {u"G4401;1"_s}), backrows::row(3, "40", "*", {u"G40_1;1"_s})});
    openGoods(3);
    codes({u"1"_s, u"2"_s, u"3"_s});
    dcl->SetCurrentItem(3);
    vcl::ScriptedDialogs user;
    user.press(u"OK"_s);
    // Deleting item 2 drops its box 44 row and renumbers what follows: the box 40 row of item 3
    // becomes one of item 2. The combo then has two items and the new-item entry, 3 in all.
    DeleteGoods(*form, 2, false, 1);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].text, u"Удалить из декларации товар № 2"_s);
    EXPECT_EQ(numbers(), (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(backRecords(), QStringList{u"2:40*:---:G40_1;1/"_s});
    EXPECT_EQ(combo()->count(), 3);
    // The last item deleted: the new last one is current.
    user.press(u"OK"_s);
    DeleteGoods(*form, 2, false, 1);
    EXPECT_EQ(dcl->ItemCount(), 1);
    EXPECT_EQ(dcl->CurrentItemIndex(), 1);
    // The only item is emptied and keeps its procedure.
    item(1)->Procs37()->SubSection(1)->SetText(u"40"_s);
    user.press(u"OK"_s);
    DeleteGoods(*form, 1, false, 1);
    EXPECT_EQ(dcl->ItemCount(), 1);
    EXPECT_TRUE(item(1)->Good()->Code()->GetText().trimmed().isEmpty());
    EXPECT_EQ(item(1)->Procs37()->SubSection(1)->GetText(), u"40"_s);
    // Cancel deletes nothing.
    setCode(1, u"9"_s);
    user.press(u"Отмена"_s);
    DeleteGoods(*form, 1, false, 1);
    EXPECT_EQ(numbers(), QStringList{u"9"_s});
    EXPECT_TRUE(user.failures().isEmpty());
}

TEST_F(FormDclViewGoodsTest, ARepeatedCodeMergesIntoTheFirstItemOnTheFirstAnswer) {
    struct Case {
        int choice;
        int items;
        double gross;
        int current;
    };
    // Choice 0 adds item 3 to item 1, 10 and 5 giving 15, then removes item 3 and makes item 1
    // current. Choice 1 removes item 3 without adding, so 10 remains. Choice 2 and a dismissed
    // list, written as -1, leave the three items and stay on item 3.
    const Case cases[] = {{0, 2, 15.0, 1}, {1, 2, 10.0, 1}, {2, 3, 10.0, 3}, {-1, 3, 10.0, 3}};
    for (const Case& c : cases) {
        openGoods(3);
        codes({u"8471300000"_s, u"0101210000"_s, u"8471300000"_s});
        item(1)->Gross()->SetText(u"10"_s);
        item(3)->Gross()->SetText(u"5"_s);
        item(1)->Price42()->SetText(u"100"_s);
        item(3)->Price42()->SetText(u"50"_s);
        // The prices carry different currency codes, so a merge cannot add them: item 1 stays at
        // 100 and does not become 150.
        item(1)->Price42Val()->Code()->SetText(u"840"_s);
        item(3)->Price42Val()->Code()->SetText(u"978"_s);
        dcl->SetCurrentItem(3);
        rtl::ScriptedQuestioner answers;
        if (c.choice >= 0)
            answers.choiceAnswer(rtl::Choice{c.choice, {}});
        else
            answers.choiceAnswer(std::nullopt);
        // Queued for the message about the currency, which choice 0 alone brings up; in the other
        // runs it stays unused.
        answers.answer(rtl::mrOk);
        form->RunHandler(u"dbeFV33HaveChanged"_s, nullptr);
        ASSERT_EQ(answers.choices().size(), 1u);
        EXPECT_EQ(answers.choices()[0].title, u"Дублирование товаров?"_s);
        EXPECT_EQ(answers.choices()[0].prompt, u"В документе найден товар с таким же кодом\r(Товар № 1)\rЧто делать?"_s);
        EXPECT_EQ(answers.choices()[0].index, 0);
        EXPECT_EQ(dcl->ItemCount(), c.items) << c.choice;
        EXPECT_EQ(item(1)->Gross()->GetAsFloat(), c.gross) << c.choice;
        EXPECT_EQ(dcl->CurrentItemIndex(), c.current) << c.choice;
        // Another currency: box 42 is not summed and the user is told so.
        EXPECT_EQ(item(1)->Price42()->GetAsFloat(), 100.0);
        EXPECT_EQ(answers.questions().size() == 1, c.choice == 0);
        if (c.choice == 0) {
            EXPECT_TRUE(answers.questions()[0].text.contains(u"42"_s));
            EXPECT_FALSE(dcl->KeyBCounted->GetAsBoolean());
        }
    }
}

TEST_F(FormDclViewGoodsTest, GoodsFromAnotherDeclarationKeepTheirContextOnlyWhileTheCommandRuns) {
    openGoods(2);
    const auto saved = ArchiveItemLoader();
    TGoodsInsertion seen;
    // Copies the shared context at the moment of the call, because the command clears it again
    // before it returns. The false means that no goods were taken.
    ArchiveItemLoader() = [&seen](QWidget*, int, int, TArcAddition*, int) {
        seen = MyGlobal().Insertion;
        return false;
    };
    trigger(u"mnuGoodInsOther"_s);
    ArchiveItemLoader() = saved;
    EXPECT_TRUE(seen.FromOtherDeclaration);
    EXPECT_EQ(seen.OtherGoodsCount, 2);
    EXPECT_FALSE(MyGlobal().Insertion.FromOtherDeclaration);
    EXPECT_EQ(MyGlobal().Insertion.OtherGoodsCount, 0);
    EXPECT_EQ(dcl->ItemCount(), 2) << "a new declaration takes the goods into its current item";
}

TEST_F(FormDclViewGoodsTest, TheSpBaseReplacesTheGoodsKeepingItem1sProcedure) {
    backRows({backrows::row(1, "31", "*", {u"G31;1"_s}), backrows::row(1, "44", "*", {u"G4401;1"_s}),
              {1, "31", "2", u"GOODDESC"_s, u"описание"_s}, backrows::row(2, "44", "*", {u"G4401;2"_s})});
    openGoods(3);
    dcl->ArchNumber()->SetAsInteger(42);  // the rows' archive number
    codes({u"1"_s, u"2"_s, u"3"_s});
    item(1)->Procs37()->SubSection(1)->SetText(u"40"_s);
    QList<int> asked;
    int itemsLoaded = -1;
    // The command passes its number and gets back the load, which it runs later. itemsLoaded
    // starts at -1 to tell a load that did not run from one that ran and counted the items.
    ClientGoodsLoader() = [&](int t) -> TClientGoodsLoad {
        asked << t;
        return [&](TDclMainInternal& d) { itemsLoaded = d.ItemCount(); };
    };
    rtl::ScriptedQuestioner answers;
    for (int i = 0; i < 40; ++i)
        answers.answer(rtl::mrOk);
    trigger(u"mnuStalvek1"_s);
    EXPECT_EQ(asked, QList<int>{1});
    EXPECT_EQ(itemsLoaded, 1) << "the load comes after the goods were cleared";
    EXPECT_EQ(dcl->ItemCount(), 1);
    EXPECT_TRUE(item(1)->Good()->Code()->GetText().trimmed().isEmpty());
    EXPECT_EQ(item(1)->Procs37()->SubSection(1)->GetText(), u"40"_s);
    EXPECT_EQ(dcl->tzGR05->GetText().trimmed(), u"1"_s);
    // Of the four rows the box 44 row of item 1 stays. The two box 31 rows of item 1 and the row
    // of item 2 leave with the goods.
    EXPECT_EQ(backRecords(), QStringList{u"1:44*:---:G4401;1/"_s});
    EXPECT_EQ(item(1)->Back44()->RowCount(), 1) << "item 1 takes its box 44 row back";
    EXPECT_EQ(combo()->count(), 2);
}

TEST_F(FormDclViewGoodsTest, TheGoodsBaseAddsToTheGoodsAndACancelledChoiceChangesNothing) {
    const std::vector<backrows::Rec> rows{backrows::row(1, "31", "*", {u"G31;1"_s}),
                                          backrows::row(1, "44", "*", {u"G4401;1"_s}),
                                          {1, "31", "2", u"GOODDESC"_s, u"описание"_s},
                                          backrows::row(2, "44", "*", {u"G4401;2"_s})};
    backRows(rows);
    openGoods(2);
    dcl->ArchNumber()->SetAsInteger(42);
    codes({u"1"_s, u"2"_s});
    bool choose = false;
    int itemsLoaded = -1;
    ClientGoodsLoader() = [&](int) -> TClientGoodsLoad {
        // An empty function stands for a cancelled choice. The command has to ask before it clears
        // anything, so under both commands the 2 items and the 4 rows survive.
        if (!choose)
            return {};
        return [&](TDclMainInternal& d) { itemsLoaded = d.ItemCount(); };
    };
    rtl::ScriptedQuestioner answers;
    for (int i = 0; i < 40; ++i)
        answers.answer(rtl::mrOk);
    for (const char* name : {"mnuStalvek1", "mnuStalvek2"}) {
        trigger(QString::fromLatin1(name));
        EXPECT_EQ(itemsLoaded, -1) << name;
        EXPECT_EQ(dcl->ItemCount(), 2) << name;
        EXPECT_EQ(backRecords().size(), 4) << name;
    }
    choose = true;
    trigger(u"mnuStalvek2"_s);
    EXPECT_EQ(itemsLoaded, 2) << "the goods base meets the goods the declaration has";
    EXPECT_EQ(dcl->ItemCount(), 2);
    EXPECT_EQ(item(2)->Good()->Code()->GetText().trimmed(), u"2"_s);
    EXPECT_EQ(backRecords().size(), 4);
    // Without the client's base nothing is touched.
    ClientGoodsLoader() = nullptr;
    ImportClientGoods(*form, 2);
    EXPECT_EQ(dcl->ItemCount(), 2);
    EXPECT_EQ(backRecords().size(), 4);
}

TEST_F(FormDclViewGoodsTest, ByNumberAsksForANumberFrom1ToTheGoodsCount) {
    openGoods(12);
    vcl::ScriptedDialogs user;
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrNo);
    // The 3 goes into the first dialog, and OK answers the second, the insertion's own
    // confirmation. Inserting at 3 makes 13 items of 12 and leaves the new one current.
    user.type(u"3"_s).press(u"OK"_s);
    trigger(u"mnuGoodInsNumber"_s);
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].title, u"Ввод номера товара"_s);
    EXPECT_EQ(user.asked()[0].text, u"Номер"_s);
    EXPECT_EQ(dcl->ItemCount(), 13);
    EXPECT_EQ(dcl->CurrentItemIndex(), 3);
    EXPECT_TRUE(user.failures().isEmpty());
}

TEST_F(FormDclViewGoodsTest, TheGoodsPageRefreshesTheCountAndAsksForTheFullCode) {
    openGoods(1);
    int asked = 0;
    DclFullCodeSearch() = [&asked](TFormDclView&, TGoodData*) { ++asked; };
    setCode(1, u"8471300000"_s);
    // Emptied so that the text seen later must come from the page change. Page 2 refreshes the
    // count without a search, and page 1 then starts the search once.
    child<QLabel>(u"LnumAssortiment"_s)->setText(QString());
    auto* notebook = child<QStackedWidget>(u"OvcNotebook"_s);
    notebook->setCurrentIndex(2);
    EXPECT_EQ(child<QLabel>(u"LnumAssortiment"_s)->text(), u"0 наим."_s);
    EXPECT_EQ(asked, 0);
    notebook->setCurrentIndex(1);
    EXPECT_EQ(asked, 1);
}

}  // namespace
