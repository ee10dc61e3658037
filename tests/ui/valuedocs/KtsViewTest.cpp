// The correction form window: kind and direction from the kinds' book, the goods with their numbers in
// the corrected declaration and the shared blank numbers, the reference number and the rates date, the
// link to a declaration, and box 12's totals with the split of a new total.
#include "ui/valuedocs/KtsView.h"

#include "../../model/boxes/BackRowsTestSupport.h"
#include "../../model/boxes/PaymentBookSupport.h"
#include "ValueDocsFixture.h"
#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/ExtLabelVar.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/KtsMainInternal.h"
#include "model/declaration/RateChoiceWindow.h"
#include "model/documents/AmountValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/widgets/DrawGrid.h"
#include "refdata/tariff/Ranges.h"
#include "refdata/tariff/RateItems.h"
#include "support/FormScript.h"
#include "support/TreeTestSupport.h"
#include "ui/backside/FrmBackGtd.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/declaration/DocType.h"
#include "ui/declaration/FormDclView.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture that keeps one correction window together with the document bound to it. A test calls
// open() first, drives the window through its buttons, actions and named handlers or through a
// label's events, and then reads the results from the model. The values checked are therefore
// mostly model values and not what is painted on the screen.
class KtsViewTest : public valuedocstest::WindowTest {
  protected:
    // Destroys the window only. The pointer in kts is not cleared, so it must not be used again
    // until open() has set it anew.
    void closeWindow() override { form.reset(); }
    // A correction of the fill mode (3: an import of the first kind) with the goods count; the model
    // given, or a new one.
    void open(int fillMode = 3, int goodsCount = 1, TKtsMainInternal* made = nullptr) {
        // A test may call open() several times. The new window is constructed before the
        // assignment destroys the former one, and widgets, goods pointers and replaced handlers
        // taken from the former window must not be used afterwards.
        form = std::make_unique<TfrmKTSView>();
        // The kind has to be in place before PrepareForm runs. It is the same 14 for which the
        // factory makes this window.
        form->FDocKind = 14;
        form->PrepareForm();
        if (!made)
            made = new TKtsMainInternal();
        // The document is filled in the creating state and goes back to idle only when its items
        // and count are complete, just before it is bound to the window.
        made->SetState(dsCreating);
        // The fill mode is kept twice, as text in the document and as a number in the window. Both
        // get the same value here, so a test starts with the two in agreement.
        made->TypeValue()->SetText(QString::number(fillMode));
        // Items come into being by being selected: with a goods count of 3 this selects 2 and 3,
        // and with 1 the loop does not run. Item 1 is selected afterwards, so each test starts on
        // the first item.
        for (int n = 2; n <= goodsCount; ++n)
            made->SetCurrentItem(n);
        made->SetCurrentItem(1);
        made->tzGR05->SetAsInteger(goodsCount);
        made->SetState(dsIdle);
        form->BindDocument(made);
        // Set after binding, so the mode the test asked for stands whatever binding has put there.
        form->FFillMode = fillMode;
        kts = made;
        // Comes last because the list is built from the bound document with its items already
        // made.
        form->FillGoodsCombo();
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        // Gives null when no child has both this name and this type. Tests that depend on a
        // control being there check the pointer first.
        return form->findChild<T*>(name);
    }
    // Moves the document and the window to item n together. The refresh at the end is what applies
    // field states and visibility, so tests that check read-only or hidden fields call this after
    // changing the model.
    void current(int n) {
        kts->SetCurrentItem(n);
        form->SetCurrentGoodsItem(kts->CurrentItem());
        form->RefreshView();
    }
    // Goods items are numbered from 1, as in the document, while the combo's indexes start at 0.
    TKtsAdditionList* goods(int n) const { return form->Goods(n); }
    // Plays the change event of a typed field: the handler gets the old and the new text and a
    // flag it can clear to refuse the input. The helper does not write the text into the model
    // itself, so any change seen there was made by the handler.
    void fireChange(const QString& control, const QString& oldText, QString text, bool* accepted = nullptr) {
        auto* label = child<TExtLabelVar>(control);
        // A missing label records a failure and returns from this helper only. The calling test
        // goes on, and accepted keeps the value it had.
        ASSERT_TRUE(label) << control.toStdString();
        bool action = true;
        label->OnChange(label, oldText, text, action);
        if (accepted)
            *accepted = action;
    }

    // The fixture owns the window, and kts below is a plain pointer to the document handed to it.
    // The fixture never deletes that document itself.
    std::unique_ptr<TfrmKTSView> form;
    TKtsMainInternal* kts = nullptr;
};

TEST_F(KtsViewTest, TheBackSideOfAGoodsItemNamesTheCorrectedDeclarationsItem) {
    InstallValueDocForms();
    backrows::makeBackTable(dir.file("USERKTD.DBF"), {});
    open();
    goods(1)->GtdNumTov->SetText(u"7"_s);
    form_script::FormScript user;
    int corrected = 0;
    // The step is queued before the action is triggered because the editor runs inside trigger().
    // It reads the number while the editor exists and then rejects it, which lets trigger()
    // return.
    user.act([&corrected](QDialog& editor) {
        corrected = static_cast<TFrmBackGtd&>(editor).CorrectedGoodsNumber;
        editor.reject();
    });
    form->findChild<QAction*>(u"mnuBackInfo"_s)->trigger();
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(corrected, 7);
}

TEST_F(KtsViewTest, ControlsAndEventsReachTheirHandlers) {
    open();
    QStringList calls;
    for (const QString& name : form->HandlerNames()) {
        // Each registered name must first resolve to a real handler. Only then is the entry
        // replaced by a recorder that notes its own name, so the clicks below show the routing
        // without running the real work.
        EXPECT_TRUE(HasDclHandler(form->Handlers, name)) << name.toStdString() << " reaches no handler";
        form->Handlers[name] = [&calls, name](const TDclEvent&) { calls.append(name); };
    }
    // Several buttons share a handler: abtnFV1B and abtnGR37a both reach abtnGR37Click. The
    // expected list holds exactly one name, so a click that reaches no handler or two of them
    // fails.
    const struct {
        const char16_t *control, *handler;
    } clicks[] = {
        {u"abtnFV1A", u"ObCorrectTypeClick"}, {u"abtnFV1F", u"ObCorrectTypeClick"}, {u"abtnFV1B", u"abtnGR37Click"},
        {u"abtnGR01", u"abtnGR01Click"},      {u"abtnGR37a", u"abtnGR37Click"},     {u"abtnGR37b", u"abtnGR37bClick"},
        {u"btnConToGTD", u"btnConToGTDClick"}, {u"abtnFV12", u"abtnFV12Click"},     {u"abtnPref3", u"abtnPrefClick"},
        {u"abtnGR47", u"mnuGR47Click"},       {u"abtnRanges", u"mnuGR47RangesClick"},
        {u"abtnFV31_PWRN", u"abtnFV31_PWRNClick"}, {u"abtnGR44", u"OnBackClick"},   {u"abtnDecl", u"abtnDeclClick"},
        {u"dbe_2FV54B_T__", u"LicSvidClick"},  {u"abtnValuta22", u"abtnValuta22Click"},
        {u"abtnFV15A", u"abtnCountryClick"},   {u"abtnGR14COATO__", u"abtnGR14COATO__Click"},
        {u"abtnGR20Srok", u"abtnGR20SrokClick"}, {u"abtnGR20forma", u"abtnGR20formaClick"},
    };
    for (const auto& c : clicks) {
        calls.clear();
        auto* button = child<QAbstractButton>(QString::fromUtf16(c.control));
        ASSERT_TRUE(button) << QString::fromUtf16(c.control).toStdString();
        button->click();
        EXPECT_EQ(calls, QStringList{QString::fromUtf16(c.handler)}) << QString::fromUtf16(c.control).toStdString();
    }
    // Items that share a handler are told apart by their tag. mnuGR47 and mnuGR47Old both run
    // mnuGR47Click with tags 1 and 2, and the two OnBackClick items carry 11 and 15, so a changed
    // tag changes what the command does.
    const struct {
        const char16_t *item, *handler;
        int tag;
    } menus[] = {{u"mnuGR47", u"mnuGR47Click", 1},        {u"mnuGR47Old", u"mnuGR47Click", 2},
                 {u"mnuGR47OldAll", u"mnuGR47AllClick", 0}, {u"mnuTamCostOld", u"mnuTamCostClick", 1},
                 {u"mnuNewTamCost", u"mnuNewTamCostClick", 0}, {u"mnuBack44", u"OnBackClick", 11},
                 {u"mnuBackInfo", u"OnBackClick", 15},      {u"popPropagate", u"popPropagateClick", 0}};
    for (const auto& m : menus) {
        calls.clear();
        auto* a = child<QAction>(QString::fromUtf16(m.item));
        ASSERT_TRUE(a) << QString::fromUtf16(m.item).toStdString();
        EXPECT_EQ(vcl::tag(a), m.tag);
        a->trigger();
        EXPECT_EQ(calls, QStringList{QString::fromUtf16(m.handler)});
    }
    calls.clear();
    // The old and new texts do not matter here, since the handlers are still the recorders. Only
    // the path from each label's event to its own handler is checked.
    fireChange(u"dbeNUMTOV"_s, u"1"_s, u"2"_s);
    fireChange(u"dbeFV45_OLD"_s, QString(), u"1"_s);
    fireChange(u"dbeFV54A"_s, QString(), u"01.01.2012"_s);
    EXPECT_EQ(calls, (QStringList{u"dbeNUMTOVChange"_s, u"dbeFV45_OLDChange"_s, u"dbeFV54AChange"_s}));
}

TEST_F(KtsViewTest, TheKindBookSetsTheKindDirectionAndSourceMode) {
    // Starts as an export with regime 10, the opposite of what the book will answer, so each value
    // checked below has to be changed by the choice.
    open(1);
    kts->KtsHeader->IsExport->SetAsBoolean(true);
    kts->KtsHeader->Rejim->SetText(u"10"_s);
    QString book;
    // The replaced book notes which table it was asked for and answers at once. Returning true
    // means that a row was chosen, and the texts in chosen are the row.
    ValueDocBooks().Regime = [&book](const QString& table, int, TRegimeNodeData& chosen) {
        book = table;
        chosen.Info = u"04 импорт, окончательная"_s;
        return true;
    };
    // One chosen text settles several fields: "04 импорт, окончательная" gives correction kind 2,
    // the import direction, regime 40 and fill mode 4.
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(book, u"KTSREJ.DBF"_s);
    EXPECT_EQ(kts->KtsHeader->KtsType->GetText(), u"2"_s);
    EXPECT_FALSE(kts->KtsHeader->IsExport->GetAsBoolean());
    EXPECT_EQ(kts->tzSLKT_GTD->GetAsInteger(), 8);
    EXPECT_EQ(kts->KtsHeader->Rejim->GetText(), u"40"_s);
    EXPECT_EQ(form->FFillMode, 4);
    // Cancelled, a new document keeps fill mode 0 and is not opened.
    open(0);
    ValueDocBooks().Regime = [](const QString&, int, TRegimeNodeData&) { return false; };
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(form->FFillMode, 0);
}

TEST_F(KtsViewTest, ARegimeOfTheOtherDirectionTurnsTheFillModeAndFillsBox37) {
    open(3, 2);
    // The answer is an export regime while the window is in import mode 3. The direction turns and
    // the correction stays of the first kind, which is fill mode 1.
    ValueDocBooks().Regime = [](const QString& table, int, TRegimeNodeData& chosen) {
        EXPECT_EQ(table, u"CUSTREJ.DBF"_s);
        chosen.Info = u"1"_s;
        chosen.Rej1 = u"10"_s;
        chosen.Imex = u"ЭК"_s;
        return true;
    };
    child<QAbstractButton>(u"abtnGR37a"_s)->click();
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_EQ(kts->KtsHeader->Rejim->GetText(), u"10"_s);
    // Box 37 is filled in both items and not only in the current one.
    for (int n : {1, 2})
        EXPECT_EQ(goods(n)->Procs37()->SubSection(1)->GetText(), u"10"_s);
}

TEST_F(KtsViewTest, ANewItemKeepsBoxes36And37AndTheCountryAndTakesTheNextNumber) {
    open(3);
    goods(1)->Prefer()->Procs->SetText(u"Л"_s);
    goods(1)->Procs37()->SubSection(1)->SetText(u"40"_s);
    goods(1)->Country34()->Code()->SetText(u"156"_s);
    // Gives the first item number 5, so that the next number, 6, differs from the new item's
    // position, 2.
    goods(1)->GtdNumTov->SetAsInteger(5);
    QComboBox* combo = form->FGoodsCombo;
    {
        // Changing the index would emit the combo's own signal. It is blocked here so that the
        // explicit handler call below is the only one and one item is added, not two.
        const QSignalBlocker block(combo);
        // The last entry is the one for a new item: with one goods item the combo has two entries
        // and index 1 is chosen.
        combo->setCurrentIndex(combo->count() - 1);
    }
    form->RunHandler(u"dbeFV32Change"_s, combo);
    ASSERT_EQ(kts->ItemCount(), 2);
    EXPECT_EQ(kts->CurrentItemIndex(), 2);
    EXPECT_EQ(goods(2)->Prefer()->Procs->GetText(), u"Л"_s);
    EXPECT_EQ(goods(2)->Procs37()->SubSection(1)->GetText(), u"40"_s);
    EXPECT_EQ(goods(2)->Country34()->Code()->GetText(), u"156"_s);
    EXPECT_EQ(goods(2)->GtdNumTov->GetAsInteger(), 6);
    // The count in box 5 was 1 after open() and has to follow the added item.
    EXPECT_EQ(kts->tzGR05->GetAsInteger(), 2);
}

TEST_F(KtsViewTest, ATypedGoodsNumberAnotherItemHoldsIsRefusedAndOffersTheJump) {
    open(3, 2);
    goods(1)->GtdNumTov->SetAsInteger(1);
    goods(2)->GtdNumTov->SetAsInteger(2);
    current(2);
    rtl::ScriptedQuestioner answers;
    // The question offers a jump to the item that already holds the number, and Yes takes it.
    answers.answer(rtl::mrYes);
    bool accepted = true;
    fireChange(u"dbeNUMTOV"_s, u"2"_s, u"1"_s, &accepted);
    EXPECT_FALSE(accepted);
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, TfrmKTSView::kGoodsTwice);
    // The refused number leaves no trace in item 2. The jump shows in both places that hold the
    // selection: the document's item 1 and the combo's index 0.
    EXPECT_EQ(goods(2)->GtdNumTov->GetAsInteger(), 2);
    EXPECT_EQ(kts->CurrentItemIndex(), 1);
    EXPECT_EQ(form->FGoodsCombo->currentIndex(), 0);
}

TEST_F(KtsViewTest, AGoodsNumberOfZeroIsInvalid) {
    open();
    goods(1)->GtdNumTov->SetAsInteger(0);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrYes);
    // Starts as true, so the false expected below can only come from the handler.
    bool valid = true;
    auto* label = child<TExtLabelVar>(u"dbeNUMTOV"_s);
    label->OnValidate(label, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(answers.questions().at(0).text, TfrmKTSView::kGoodsNumberRequired);
}

TEST_F(KtsViewTest, OddItemsFromThreeOnShareTheBlankNumberOfTheItemBefore) {
    // Four items give one full pair, 2 and 3, and item 4, which begins the next pair and has no
    // follower yet.
    open(3, 4);
    goods(2)->BlankNumber()->SetText(u"B2"_s);
    // Selecting item 3 pulls in the number of item 2 and locks the field, because the number
    // belongs to the item before. Item 2 itself stays editable.
    current(3);
    EXPECT_EQ(goods(3)->BlankNumber()->GetText(), u"B2"_s);
    EXPECT_EQ(goods(3)->BlankNumber()->GetState(), fsReadOnly);
    current(2);
    EXPECT_EQ(goods(2)->BlankNumber()->GetState(), fsEditable);
    // A number typed into item 2 goes on into item 3; one typed into the last item goes nowhere.
    fireChange(u"dbeFVNBLANK_T"_s, u"B2"_s, u"B22"_s);
    EXPECT_EQ(goods(3)->BlankNumber()->GetText(), u"B22"_s);
    current(4);
    // A different text is put into item 3 so that a number wrongly copied backwards from item 4
    // would show.
    goods(3)->BlankNumber()->SetText(u"KEEP"_s);
    fireChange(u"dbeFVNBLANK_T"_s, QString(), u"B4"_s);
    EXPECT_EQ(goods(3)->BlankNumber()->GetText(), u"KEEP"_s);
}

TEST_F(KtsViewTest, DeletingTheOnlyItemLeavesTheComboAsItWas) {
    open();
    // Counted before the call and compared afterwards, so the check does not depend on how many
    // extra entries the combo has.
    const int entries = form->FGoodsCombo->count();
    form_script::FormScript user;
    // The prepared answer is Yes, so the unchanged combo cannot be the result of the user
    // refusing.
    user.press(u"Да"_s);
    form->DeleteGoods(1);
    EXPECT_EQ(form->FGoodsCombo->count(), entries);
}

TEST_F(KtsViewTest, TheBox54DateNumbersTheCorrection) {
    open();
    // The archive number supplies the last part of the correction's number, padded to six digits:
    // 45 becomes 000045.
    kts->ArchNumber()->SetAsInteger(45);
    kts->tzGR07->SetText(u"1/010112/"_s);
    // The setup has already changed the document. The mark is cleared so that the later check
    // proves that the date change sets it again.
    kts->SetModified(false);
    // The new number's date is offered as the rates date: not now.
    form_script::FormScript user;
    // One No for each of the two date changes below, since each gives the number a date that can
    // be offered for the rates.
    user.press(u"Нет"_s).press(u"Нет"_s);
    fireChange(u"dbeFV54A"_s, QString(), u"05.03.2012"_s);
    // The default settings' check program is older than 23.06.2010: the long office prefix.
    EXPECT_EQ(kts->tzGR07->GetText(), u"00000000/050312/000045"_s);
    EXPECT_TRUE(kts->Modified());
    // An empty number gets no archive part even when linked.
    Settings()->SetConv->NDMask->Value = u"12345/"_s;
    kts->tzGR07->SetText(QString());
    fireChange(u"dbeFV54A"_s, QString(), u"05.03.2012"_s);
    EXPECT_EQ(kts->tzGR07->GetText(), u"12345/050312/"_s);
}

TEST_F(KtsViewTest, TheRatesDateWaitsForTheDeclarationWindowToClose) {
    open();
    kts->tzGR07->SetText(u"10000000/050312/000045"_s);
    {
        // An open declaration window: only the warning.
        auto* window = new TFormDclView();
        // The owner destroys the declaration window at the end of this block. That is what lets
        // the same handler take its other path afterwards.
        std::unique_ptr<TDocShowForm> owner(window);
        window->FDocKind = 0;
        window->PrepareForm();
        window->BindDocument(new TDclMainInternal(0));
        form_script::FormScript user;
        user.press(u"OK"_s);
        form->RunHandler(u"dbeFV7HaveChanged"_s, nullptr);
        // Exactly one message: while the declaration window is open, the offer to load the rates
        // does not follow the warning.
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(TfrmKTSView::kCloseDeclaration));
        EXPECT_TRUE(user.asked()[0].text.contains(u"будут произведены некорректно!"_s));
    }
    form_script::FormScript user;
    // With no declaration window left, the same unchanged number leads to the question about
    // loading the rates, and it is declined here.
    user.press(u"Нет"_s);
    form->RunHandler(u"dbeFV7HaveChanged"_s, nullptr);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(TfrmKTSView::kLoadRates));
}

TEST_F(KtsViewTest, LinkingTakesTheArchiveNumberAndBox7) {
    open();
    // Stands for the user's pick in the archive. Each call makes a new declaration that is filled
    // in the creating state and handed over idle, as open() does with the correction.
    ValueDocBooks().ArchiveDeclaration = [] {
        auto* dcl = new TDclMainInternal(0);
        dcl->SetState(dsCreating);
        dcl->ArchNumber()->SetAsInteger(45);
        dcl->tzGR07->SetText(u"10000000/010312/0000045"_s);
        dcl->SetState(dsIdle);
        return static_cast<TArcDocument*>(dcl);
    };
    rtl::ScriptedQuestioner answers;
    // No declines only the transfer of the declaration's data. The link itself, that is the
    // archive number and the declaration's number from box 7, is still taken.
    answers.answer(rtl::mrNo);
    child<QAbstractButton>(u"btnConToGTD"_s)->click();
    EXPECT_EQ(kts->ArchNumber()->GetAsInteger(), 45);
    EXPECT_EQ(kts->Typ_Dts->GetText(), u"10000000/010312/0000045"_s);
    EXPECT_EQ(answers.questions().at(0).text, u"Переносить данные из ГТД?"_s);
}

TEST_F(KtsViewTest, AFailedConversionIsShownAndTheLinkPutBack) {
    open();
    // A link to 7 exists beforehand, so putting it back can be told from merely clearing it.
    kts->ArchNumber()->SetAsInteger(7);
    ValueDocBooks().ArchiveDeclaration = [] {
        // A document of a kind the correction cannot be converted from.
        auto* other = new TKtsMainInternal();
        other->SetState(dsCreating);
        other->ArchNumber()->SetAsInteger(45);
        other->SetState(dsIdle);
        return static_cast<TArcDocument*>(other);
    };
    kts->SetModified(false);
    rtl::ScriptedQuestioner answers;
    // Yes asks for the transfer, which then fails, and the two OKs are for the messages that may
    // follow. The check below needs at least two questions and looks at the last one for the
    // error.
    answers.answer(rtl::mrYes).answer(rtl::mrOk).answer(rtl::mrOk);
    child<QAbstractButton>(u"btnConToGTD"_s)->click();
    ASSERT_GE(answers.questions().size(), 2u);
    EXPECT_EQ(answers.questions().back().kind, rtl::DlgKind::Error);
    EXPECT_EQ(kts->ArchNumber()->GetAsInteger(), 7);
    // The document counts as changed although the archive number is back at its former value.
    EXPECT_TRUE(kts->Modified());
}

// Three goods items with previous values 100, 200 and 300.
class KtsTotalsTest : public KtsViewTest {
  protected:
    void SetUp() override {
        KtsViewTest::SetUp();
        open(3, 3);
        for (int n = 1; n <= 3; ++n)
            goods(n)->CustomsPrice()->Last()->SummaVal()->SetAsFloat(100.0 * n);
        // The declared total equals the sum of the previous values, 100 + 200 + 300 = 600. The
        // split of a new total is measured against it.
        kts->TotalCost->GtdCost->SetAsFloat(600);
    }
    // Reads the current values, not the previous ones set above. Items that no split has touched
    // give 0.
    std::vector<double> corrected() const {
        std::vector<double> values;
        for (int n = 1; n <= 3; ++n)
            values.push_back(goods(n)->CustomsPrice()->Current()->SummaVal()->GetAsFloat());
        return values;
    }
    // Follows the order a user goes through: the menu action sets the mark and the editing flag,
    // the value is entered, and the commit handler does the split. Without the first step the
    // commit changes no goods values.
    void typeNewTotal(double total) {
        form->findChild<QAction*>(u"mnuNewTamCost"_s)->trigger();
        EXPECT_TRUE(form->NewTotalMark());
        EXPECT_TRUE(kts->EditingTotal);
        kts->TotalCost->CorrectCost->SetAsFloat(total);
        form->RunHandler(u"dbeFV12AHaveChanged"_s, nullptr);
    }
};

TEST_F(KtsTotalsTest, ACommittedNewTotalIsSplitOverTheGoods) {
    typeNewTotal(1000);
    // Each item gets its share of the old total in whole units: 100/600 of 1000 is 166.67 and
    // gives 167, 200/600 gives 333, and 300/600 gives 500. Together they make 1000 again.
    EXPECT_EQ(corrected(), (std::vector<double>{167, 333, 500}));
    EXPECT_FALSE(form->NewTotalMark());
    EXPECT_FALSE(kts->EditingTotal);
    // Without the mark nothing is split again.
    kts->TotalCost->CorrectCost->SetAsFloat(1200);
    form->RunHandler(u"dbeFV12AHaveChanged"_s, nullptr);
    EXPECT_EQ(corrected(), (std::vector<double>{167, 333, 500}));
}

TEST_F(KtsTotalsTest, LeavingTheEditorUncommittedSplitsNothing) {
    form->findChild<QAction*>(u"mnuNewTamCost"_s)->trigger();
    form->RunHandler(u"dbeFV12AEnter"_s, nullptr);
    // Leaving the editor withdraws the mark and the editing flag together. The commit handler that
    // runs afterwards then finds nothing to split.
    form->RunHandler(u"NewTotalEditorExit"_s, nullptr);
    EXPECT_FALSE(form->NewTotalMark());
    EXPECT_FALSE(kts->EditingTotal);
    form->RunHandler(u"dbeFV12AHaveChanged"_s, nullptr);
    EXPECT_EQ(corrected(), (std::vector<double>{0, 0, 0}));
}

TEST_F(KtsTotalsTest, ANewTotalOverADeclaredZeroIsRefused) {
    // A declared total of zero gives no proportion by which the new total could be divided.
    kts->TotalCost->GtdCost->SetAsFloat(0);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    // The helper still expects the mark right after the menu action, so the refusal comes when the
    // total is committed. It then ends the editing as well, as a successful split does.
    typeNewTotal(1000);
    EXPECT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(corrected(), (std::vector<double>{0, 0, 0}));
    EXPECT_FALSE(kts->EditingTotal);
}

TEST_F(KtsTotalsTest, TheDeclaredTotalFollowsThePreviousValues) {
    kts->TotalCost->GtdCost->SetAsFloat(0);
    // The button sums the previous values of the goods: 100 + 200 + 300 = 600, in place of the
    // zero set above.
    child<QAbstractButton>(u"abtnFV12"_s)->click();
    EXPECT_EQ(kts->TotalCost->GtdCost->GetAsFloat(), 600);
    // From here on the total moves by the difference between the new and the old text, with an
    // empty text as 0: 600 + 150 = 750, then 750 - 50 = 700. A text that is no number leaves the
    // total alone.
    fireChange(u"dbeFV45_OLD"_s, QString(), u"150"_s);
    EXPECT_EQ(kts->TotalCost->GtdCost->GetAsFloat(), 750);
    fireChange(u"dbeFV45_OLD"_s, u"150"_s, u"100"_s);
    EXPECT_EQ(kts->TotalCost->GtdCost->GetAsFloat(), 700);
    fireChange(u"dbeFV45_OLD"_s, u"100"_s, u"abc"_s);
    EXPECT_EQ(kts->TotalCost->GtdCost->GetAsFloat(), 700);
}

TEST_F(KtsViewTest, AnExportsDutyPreferenceIsSetWithoutTheBook) {
    open(1);
    bool opened = false;
    ValueDocBooks().Book = [&opened](const TValueDocBookRequest&) {
        opened = true;
        return QString();
    };
    child<QAbstractButton>(u"abtnPref2"_s)->click();
    // The four parts are joined so that one comparison checks two things: a part holds the
    // export's mark, and the other three are empty.
    EXPECT_EQ(goods(1)->Prefer()->Tax->GetText() + goods(1)->Prefer()->SpecPosh->GetText() +
                  goods(1)->Prefer()->Procs->GetText() + goods(1)->Prefer()->Akciz->GetText(),
              u"О"_s);
    // The remaining preference buttons are pressed as well, because none of them may open the book
    // for an export.
    child<QAbstractButton>(u"abtnPref3"_s)->click();
    child<QAbstractButton>(u"abtnPref4"_s)->click();
    EXPECT_FALSE(opened);
    // An import opens the book on the tag's key.
    open(3);
    TValueDocBookRequest asked;
    ValueDocBooks().Book = [&asked](const TValueDocBookRequest& r) {
        asked = r;
        return u"Л"_s;
    };
    child<QAbstractButton>(u"abtnPref4"_s)->click();
    EXPECT_EQ(asked.Table, u"PRFRNTS.DBF"_s);
    // The key is compared with its two trailing blanks, so the padding is part of what the book
    // has to be asked with.
    EXPECT_EQ(asked.KeyField, u"NDS  "_s);
    EXPECT_EQ(asked.Caption, u"Преференции для НДС"_s);
}

TEST_F(KtsViewTest, Box16FollowsTheGoodsCountriesAndGivesThemItsOwn) {
    open(3, 2);
    // The countries are set as a load sets them, without the model's own rules.
    const auto set = [this](TCountry* country, const QString& code, const QString& name) {
        TValueDocStateHold hold(kts, dsLoading);
        country->Code()->SetText(code);
        country->NameValue()->SetText(name);
    };
    set(goods(1)->Country34(), u"156"_s, u"КИТАЙ"_s);
    set(goods(2)->Country34(), u"156"_s, u"КИТАЙ"_s);
    set(kts->tzGR16, u"643"_s, u"РОССИЯ"_s);
    // Both goods come from the same country, so box 16 drops its own and takes theirs. Once the
    // two differ it gets "РАЗНЫЕ" instead.
    form->UpdateOriginSummary();
    EXPECT_EQ(kts->tzGR16->NameValue()->GetText(), u"КИТАЙ"_s);
    set(goods(2)->Country34(), u"643"_s, u"РОССИЯ"_s);
    form->UpdateOriginSummary();
    EXPECT_EQ(kts->tzGR16->NameValue()->GetText(), u"РАЗНЫЕ"_s);
    // A box 16 of "РАЗНЫЕ" stays and gives the goods nothing.
    set(goods(2)->Country34(), u"156"_s, u"КИТАЙ"_s);
    form->UpdateOriginSummary();
    EXPECT_EQ(kts->tzGR16->NameValue()->GetText(), u"РАЗНЫЕ"_s);
    // Works the other way round: the country is written into all items, not just the current one.
    form->SetGoodsOriginCountry(u"643"_s);
    EXPECT_EQ(goods(1)->Country34()->Code()->GetText(), u"643"_s);
    EXPECT_EQ(goods(2)->Country34()->Code()->GetText(), u"643"_s);
    // Reaching the second item must not leave it selected. The user stays on the item that was
    // current before.
    EXPECT_EQ(kts->CurrentItemIndex(), 1);
}

TEST_F(KtsViewTest, APreviousValueChangeMarksThePreviousPaymentsOfAllGoods) {
    open(3, 2);
    for (int n : {1, 2}) {
        // The marks are cleared first so that those found below come from the handler and not from
        // opening the document.
        goods(n)->ItemPayment(2)->OldSumma()->SetHighlight(0);
        goods(n)->ItemPayment(2)->Modify()->SetHighlight(0);
    }
    form->RunHandler(u"dbeFV45_OLDHaveChanged"_s, nullptr);
    for (int n : {1, 2}) {
        TPenalty* duty = goods(n)->ItemPayment(2);
        ASSERT_TRUE(duty);
        EXPECT_EQ(duty->OldSumma()->Highlight(), 1) << n;
        EXPECT_EQ(duty->Modify()->Highlight(), 1) << n;
    }
}

// The rate choice window as the test's user: the group it opened on and whether the lists were read
// again, answered with the script's result.
struct KtsRateScript {
    // What the next window returns from ShowModal. OK stands for a made choice, and a test sets
    // Cancel to see that nothing changes.
    int result = rtl::mrOk;
    // Gets one entry for each window shown, so an empty list means that no window was opened at
    // all.
    QList<int> modes;
};

class KtsRateWindow : public TRateChoiceWindow {
  public:
    // Each opening makes a new window and destroys it afterwards. The results are therefore kept
    // in the script outside it, which has to outlive every window made.
    explicit KtsRateWindow(KtsRateScript& script) : script_(script) {}
    // Shows nothing and returns at once, so the code that opened the window goes on as if the user
    // had closed it with the script's result.
    int ShowModal() override {
        script_.modes << Mode;
        return script_.result;
    }

  private:
    KtsRateScript& script_;
};

// Adds to the correction window what the payment tests need: a scripted rate choice, the books
// read by the payment lines, and helpers that prepare rates, codes and calculated items.
class KtsPaymentsTest : public KtsViewTest {
  protected:
    void SetUp() override {
        KtsViewTest::SetUp();
        // The factory is global and the lambda refers to this fixture, so TearDown has to clear it
        // before the fixture goes away.
        TRateChoiceWindow::SetFactory([this](QObject*) { return std::make_unique<KtsRateWindow>(script); });
        Settings()->SetGr47->AllwaysReload->Value = false;
        // The books of the payment lines: rate signs, payment kinds, the order book of the rate window.
        paytest::makePaymentBook(dir, "PRIZEURO");
        paytest::makePaymentBook(dir, "KOD_PLAT");
        paytest::makeBudgetBook(dir);
        const std::string orders = dir.file("NAMEORD.DBF");
        treetest::makeFixtureTable("NAMEORD.txt", orders, "tariff");
        // Opened exclusively because the index tag is built into the file. It is closed again
        // right after that, so that the rate window's code can open the table itself.
        sx_Use(orders, "MAKEORDERS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "CODE", "CODE", 0, false, {});
        sx_Close();
    }
    void TearDown() override {
        TRateChoiceWindow::SetFactory({});
        KtsViewTest::TearDown();
    }
    // Rate variants of a payment kind for the current item, read from the tariff already.
    void giveRates(int kind, int count) {
        TRanges& ranges = goods(kts->CurrentItemIndex())->Ranges();
        ranges.List(kind)->Items.clear();
        for (int i = 0; i < count; ++i)
            ranges.List(kind)->Items.push_back(NewRateItem(kind));
        ranges.Chosen[size_t(kind)] = 0;
        // Stored and Refreshed together say that the rates need no reading. A test that clears
        // Refreshed afterwards gets an item whose rates look restored from the archive.
        ranges.List(kind)->Stored = true;
        ranges.Refreshed = true;
    }
    // Puts the code in as a load does and returns to idle. The handler for a changed code is left
    // for the test to run.
    void setCode(const QString& code) {
        kts->SetState(dsLoading);
        goods(kts->CurrentItemIndex())->Good()->Code()->SetText(code);
        kts->SetState(dsIdle);
    }
    // Marks each item and the whole document as calculated. A flag that turns false later is then
    // the sign that box 47 has become stale.
    void counted() {
        for (int n = 1; n <= kts->ItemCount(); ++n)
            goods(n)->Counted()->SetAsBoolean(true);
        kts->KeyGR47Counted->SetAsBoolean(true);
    }
    // A box 47 row of the item's duty with a payment order number.
    void dutyRow(int n, const QString& order) {
        current(n);
        goods(n)->ItemPayment(2)->Vid()->SetText(u"20"_s);
        goods(n)->ItemPayment(2)->Summa()->SetAsFloat(100.0 * n);
        ASSERT_GE(goods(n)->Box47()->RowCount(), 1);
        goods(n)->Box47()->RowLine(1)->PaymentOrd()->SetText(order);
    }
    QString order(int n, int row = 1) const {
        return goods(n)->Box47()->RowLine(row)->PaymentOrd()->GetText();
    }

    // Lives as long as the fixture, since the factory and the windows it makes refer to it.
    KtsRateScript script;
};

TEST_F(KtsPaymentsTest, ACodeChangeOffersTheRatesOfTheKindWithMostVariantsEvenOne) {
    open(3, 1);
    // A full code alone is not enough: with no variants given the handler must stay silent.
    setCode(u"8703231981"_s);
    // Nothing to choose: no window.
    form->RunHandler(u"dbeFV33HaveChanged"_s, nullptr);
    EXPECT_TRUE(script.modes.isEmpty());
    // One duty variant is enough; the excise with two wins over it; kind 9 is not among those reviewed.
    const struct {
        int duty, excise, kind9;
        // The group on which the window has to open, or -1 when no window may open. With one duty
        // and two excise variants the larger list wins and the group is 7.
        int mode;
    } cases[] = {{1, 0, 0, 2}, {1, 2, 0, 7}, {0, 0, 3, -1}};
    for (const auto& c : cases) {
        script.modes.clear();
        giveRates(2, c.duty);
        giveRates(7, c.excise);
        giveRates(9, c.kind9);
        // Repeated for each case because the choice made in the case before has cleared the flags.
        counted();
        form->RunHandler(u"dbeFV33HaveChanged"_s, nullptr);
        // Without a window no choice is made, so the checks for a stale box 47 do not apply to
        // this case.
        if (c.mode < 0) {
            EXPECT_TRUE(script.modes.isEmpty());
            continue;
        }
        EXPECT_EQ(script.modes, QList<int>{c.mode});
        // The choice made: box 47 is stale.
        EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean());
        EXPECT_FALSE(kts->KeyGR47Counted->GetAsBoolean());
        EXPECT_EQ(goods(1)->Box47()->Highlight(), 1);
    }
    // While loading, no review.
    script.modes.clear();
    // Two variants are supplied on purpose, so that the loading state alone explains why no window
    // opens.
    giveRates(2, 2);
    kts->SetState(dsLoading);
    form->RunHandler(u"dbeFV33HaveChanged"_s, nullptr);
    kts->SetState(dsIdle);
    EXPECT_TRUE(script.modes.isEmpty());
}

TEST_F(KtsPaymentsTest, RateVariantsNeedAFullCodeAndAskBeforeReadingRestoredRates) {
    open(3, 1);
    // Eight digits are too few: an error naming the goods item appears and no window opens. The
    // nine digits set further down are enough.
    setCode(u"87032319"_s);
    {
        rtl::ScriptedQuestioner answers;
        answers.answer(rtl::mrOk);
        child<QAbstractButton>(u"abtnRanges"_s)->click();
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions()[0].kind, rtl::DlgKind::Error);
        EXPECT_TRUE(answers.questions()[0].title.startsWith(u"Товар №1: "_s));
        EXPECT_TRUE(script.modes.isEmpty());
    }
    giveRates(2, 2);
    setCode(u"870323198"_s);
    goods(1)->Ranges().Refreshed = false;  // restored from the archive
    counted();
    rtl::ScriptedQuestioner answers;
    // No keeps the rates as they are instead of reading them again. The window still opens on
    // them, and the choice made there leaves box 47 stale.
    answers.answer(rtl::mrNo);
    form->findChild<QAction*>(u"mnuGR47Ranges"_s)->trigger();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].title, u"Перечитать ставки?"_s);
    EXPECT_EQ(script.modes, QList<int>{2});
    EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean());
    // Cancelled: box 47 stays as it was.
    script.result = rtl::mrCancel;
    // The choice before has made the item stale, so it has to be marked as calculated again before
    // the cancelled choice can be judged.
    counted();
    answers.answer(rtl::mrNo);
    form->findChild<QAction*>(u"mnuGR47Ranges"_s)->trigger();
    EXPECT_TRUE(goods(1)->Counted()->GetAsBoolean());
}

TEST_F(KtsPaymentsTest, TheCodeButtonOffersTheRateVariantsOfAFullCode) {
    open(3, 1);
    giveRates(2, 2);
    setCode(u"870323198"_s);
    int picked = 0;
    // Replaces the classifier by a counter, which shows for each click whether the button led
    // there or to the rate window.
    ValueDocBooks().CommodityCode = [&](TValue*, bool exportFlag) {
        EXPECT_FALSE(exportFlag);
        ++picked;
        return true;
    };
    vcl::ScriptedDialogs user;
    // Two answers for the first two clicks: the first goes to the rate variants and leaves picked
    // at 0, the second goes to the classifier and makes it 1.
    user.press(u"Выбрать варианты ставок"_s).press(u"Выбрать код товара из ТН ВЭД"_s);
    child<QAbstractButton>(u"abtnTNVED"_s)->click();
    EXPECT_EQ(script.modes, QList<int>{2});
    EXPECT_EQ(picked, 0);
    child<QAbstractButton>(u"abtnTNVED"_s)->click();
    EXPECT_EQ(picked, 1);
    // A shorter code goes to the classifier without the question.
    setCode(u"8703"_s);
    child<QAbstractButton>(u"abtnTNVED"_s)->click();
    EXPECT_EQ(picked, 2);
    // Three clicks but only two questions, since the short code was sent on without asking.
    EXPECT_EQ(user.asked().size(), 2u);
}

TEST_F(KtsPaymentsTest, AChangedAdditionalCodeMakesBox47Stale) {
    open(3, 1);
    TValue* extra = goods(1)->Good()->CodeAdd();
    extra->SetText(u"1"_s);
    // Clears the mark left by setting the text, so the first run of the handler finds no change
    // and leaves box 47 alone.
    extra->TakeModified();
    counted();
    form->RunHandler(u"dbeFV330Change"_s, nullptr);
    EXPECT_TRUE(goods(1)->Counted()->GetAsBoolean());
    extra->SetText(u"2"_s);
    form->RunHandler(u"dbeFV330Change"_s, nullptr);
    EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean());
    EXPECT_FALSE(kts->KeyGR47Counted->GetAsBoolean());
}

TEST_F(KtsPaymentsTest, ValueChangesMarkTheDocumentsOwnPaymentLines) {
    open(3, 1);
    // These lines belong to the document itself, unlike the payments of a goods item reached
    // through ItemPayment.
    TPenalty* percent = kts->PaymentLines(0);
    TPenalty* fixed = kts->PaymentLines(1);
    ASSERT_TRUE(percent && fixed);
    // The sign decides the reaction to a changed current value: a rate in percent depends on the
    // value, while one in roubles does not. Only the first line is to be marked.
    percent->StavPriznak()->Code()->SetText(u"%"_s);
    fixed->StavPriznak()->Code()->SetText(u"Р"_s);
    // Each line has a second part behind Add(). All the marks are cleared in both parts, so each
    // one found later comes from the handler run before it.
    for (TPenalty* line : {percent, fixed})
        for (TLinePenalty* part : {static_cast<TLinePenalty*>(line), line->Add()})
            for (TValue* v : std::initializer_list<TValue*>{part->Summa(), part->Base(), part->Modify(), part->OldSumma()})
                v->SetHighlight(0);
    form->RunHandler(u"dbeFV45HaveChanged"_s, nullptr);
    EXPECT_EQ(percent->Summa()->Highlight(), 1);
    EXPECT_EQ(percent->Base()->Highlight(), 1);
    EXPECT_EQ(percent->Modify()->Highlight(), 1);
    EXPECT_EQ(fixed->Summa()->Highlight(), 0);
    EXPECT_EQ(percent->OldSumma()->Highlight(), 0);
    // A changed previous value marks the old amount and the difference of both lines, whatever
    // their sign. The amounts themselves are not part of it, so the fixed line's amount is still
    // unmarked.
    form->RunHandler(u"dbeFV45_OLDHaveChanged"_s, nullptr);
    for (TPenalty* line : {percent, fixed})
        for (TLinePenalty* part : {static_cast<TLinePenalty*>(line), line->Add()}) {
            EXPECT_EQ(part->OldSumma()->Highlight(), 1);
            EXPECT_EQ(part->Modify()->Highlight(), 1);
        }
    EXPECT_EQ(fixed->Summa()->Highlight(), 0);
}

TEST_F(KtsPaymentsTest, APaymentOrderNumberIsCopiedToAllRowsOrTheChosenOnes) {
    open(3, 2);
    // Item 1 gets a row without a number and item 2 one with "ПП-7". The second call leaves item 2
    // current, so it is the source of the copying.
    dutyRow(1, QString());
    dutyRow(2, u"ПП-7"_s);
    auto* grid = child<TDrawGrid>(u"dbeFV47"_s);
    ASSERT_TRUE(grid);
    QAction* copy = form->findChild<QAction*>(u"popPropagate"_s);
    // Offered only on a filled row that has a number.
    grid->SetRowCount(3);
    // Row 0 is the heading. Data rows start at 1, which matches the numbering of the rows in box
    // 47.
    grid->SetRow(0);
    form->RunHandler(u"popG47Popup"_s, nullptr);
    EXPECT_FALSE(copy->isVisible());
    grid->SetRow(1);
    form->RunHandler(u"popG47Popup"_s, nullptr);
    EXPECT_TRUE(copy->isVisible());
    // The row of item 1 is filled but has no order number, so there is nothing to copy and the
    // command is hidden.
    current(1);
    form->RunHandler(u"popG47Popup"_s, nullptr);
    EXPECT_FALSE(copy->isVisible());
    current(2);
    grid->SetRow(1);
    // Chosen rows: the user marks the first goods item's row.
    {
        vcl::ScriptedDialogs user;
        // The button text has to match the program's own spelling letter by letter. The second
        // dialog lists the rows, and index 0 is the row of item 1.
        user.press(u"Выброчно"_s).pick(0);
        copy->trigger();
        ASSERT_EQ(user.asked().size(), 2u);
        EXPECT_EQ(user.asked()[1].title, u"Куда копировать?"_s);
        // The list names the rows of all goods, including the source row itself, with the item in
        // three digits, the row in two, and the payment kind 20 followed by the text of the first
        // cell.
        EXPECT_EQ(user.asked()[1].items,
                  (QStringList{u"Товар 001; Строка 01 (20-%1)"_s.arg(goods(1)->Box47()->RowAt(1)->GetCellText(0)),
                               u"Товар 002; Строка 01 (20-%1)"_s.arg(goods(2)->Box47()->RowAt(1)->GetCellText(0))}));
    }
    EXPECT_EQ(order(1), u"ПП-7"_s);
    // All rows.
    goods(1)->Box47()->RowLine(1)->PaymentOrd()->SetText(QString());
    // A new number, so that this copy cannot be mistaken for the "ПП-7" left by the one before.
    goods(2)->Box47()->RowLine(1)->PaymentOrd()->SetText(u"ПП-8"_s);
    vcl::ScriptedDialogs user;
    user.press(u"Все"_s);
    copy->trigger();
    EXPECT_EQ(order(1), u"ПП-8"_s);
    EXPECT_EQ(order(2), u"ПП-8"_s);
    // Cancelled: nothing.
    goods(1)->Box47()->RowLine(1)->PaymentOrd()->SetText(QString());
    user.press(u"Отмена"_s);
    copy->trigger();
    EXPECT_TRUE(order(1).isEmpty());
}

TEST_F(KtsViewTest, TheLoadedRatesDateGoesIntoTheMainWindowsEntryOfTheDocument) {
    // The main window is created first and gets an entry of kind 14 by hand, since the correction
    // window here is not opened through it.
    TMainFormTalvir main;
    open();
    TShowDocument shown;
    shown.DocType = 14;
    main.ShownDocuments << shown;
    kts->tzGR07->SetText(u"10000000/050312/000045"_s);
    form_script::FormScript user;
    // Yes loads the rates, and their date is then noted in that entry. It comes from the middle
    // part of box 7: 050312 is 5 March 2012.
    user.press(u"Да"_s);
    form->RunHandler(u"dbeFV7HaveChanged"_s, nullptr);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(main.ShownDocuments.last().RateDateSet, rtl::encodeDate(2012, 3, 5));
}

TEST_F(KtsViewTest, LinkingAsksTheArchivedDeclarationsListAndKeepsTheLinkWhenNoneIsChosen) {
    open();
    kts->ArchNumber()->SetAsInteger(7);
    auto before = ValueDocBooks().ArchiveDeclaration;
    int asked = 0;
    ValueDocBooks().ArchiveDeclaration = [&asked]() -> TArcDocument* {
        ++asked;
        // Null is the answer of a user who leaves the list without choosing. The list must still
        // have been asked once, and the link to 7 stays.
        return nullptr;
    };
    child<QAbstractButton>(u"btnConToGTD"_s)->click();
    ValueDocBooks().ArchiveDeclaration = before;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(kts->ArchNumber()->GetAsInteger(), 7);
}

TEST_F(KtsViewTest, ThePaymentGridShowsItsColumnsInTheFormsOrderAndWidths) {
    TdmDrawGridEvents events;
    open();
    // The grid is bound to box 47 before the window's show handler runs, because that handler
    // arranges columns that have to exist already.
    goods(1)->Box47()->BindControls(form.get());
    auto* grid = child<TDrawGrid>(u"dbeFV47"_s);
    ASSERT_TRUE(grid);
    // The arrangement moves column 14, so the grid needs at least fifteen columns.
    ASSERT_GT(grid->ColCount(), 14);
    form->RunHandler(u"FormShow"_s, form.get());
    // Column 14 went to place 8, then column 2 out to place 13, moving those between back by one.
    QList<int> shown;
    for (int c = 0; c <= 14; ++c)
        shown << GridBoxColumn(grid, c);
    EXPECT_EQ(shown, (QList<int>{0, 1, 3, 4, 5, 6, 7, 14, 8, 9, 10, 11, 12, 2, 13}));
    QList<int> widths;
    for (int c = 1; c <= 7; ++c)
        widths << grid->ColWidth(c);
    EXPECT_EQ(widths, (QList<int>{50, 90, 50, 60, 40, 90, 50}));
}

TEST_F(KtsViewTest, TheViewShowsRoubleAmountsForForeignCurrenciesAndThePowerUnitForVehicles) {
    open(3, 1);
    TCustomPrice* price = goods(1)->CustomsPrice();
    const struct {
        const char16_t *currency, *code;
        // The rouble amount depends only on the currency and is shown for any of these but "000".
        // The power unit depends only on the goods code: it is there for the 8703 and 8705 codes,
        // but not for 8706 or the four-digit 8700.
        bool roubles, unit;
    } cases[] = {{u"000", u"8703231981", false, true},
                 {u"840", u"8705100000", true, true},
                 {u"840", u"8706000000", true, false},
                 {u"000", u"8700", false, false}};
    for (const auto& c : cases) {
        kts->SetState(dsLoading);
        price->Current()->Valuta()->Code()->SetText(QString::fromUtf16(c.currency));
        goods(1)->Good()->Code()->SetText(QString::fromUtf16(c.code));
        kts->SetState(dsIdle);
        current(1);
        const QString name = QString::fromUtf16(c.code);
        EXPECT_EQ(price->Current()->SummaRub()->GetState(), c.roubles ? fsReadOnly : fsHidden) << name.toStdString();
        // isHidden() is asked instead of isVisible() because the window itself is not shown here,
        // and a child of a window that is not shown is never visible.
        EXPECT_EQ(!child<QLabel>(u"LFV45R"_s)->isHidden(), c.roubles) << name.toStdString();
        EXPECT_EQ(!child<QLabel>(u"LPWRN"_s)->isHidden(), c.unit) << name.toStdString();
        EXPECT_EQ(goods(1)->FindValue(u"FV31_PWRN"_s, 5)->GetState(), c.unit ? fsEditable : fsHidden)
            << name.toStdString();
    }
}

TEST_F(KtsViewTest, ALinkMakesTheDeclaredValuesReadOnly) {
    open(3, 2);
    for (const bool isLinked : {true, false}) {
        // An archive number other than 0 is what makes the correction linked. The second pass sets
        // 0 and shows that the fields become editable again.
        kts->ArchNumber()->SetAsInteger(isLinked ? 45 : 0);
        current(1);
        const uint8_t expected = isLinked ? fsReadOnly : fsEditable;
        EXPECT_EQ(kts->TotalCost->GtdCost->GetState(), expected);
        EXPECT_EQ(form->findChild<QAction*>(u"mnuGR47Old"_s)->isVisible(), !isLinked);
        // Only item 1 is current, yet the lock has to cover the goods of both items.
        for (int n : {1, 2}) {
            EXPECT_EQ(goods(n)->GtdNumTov->GetState(), expected) << n;
            EXPECT_EQ(goods(n)->Procs37()->SubSection(1)->GetState(), expected) << n;
            EXPECT_EQ(goods(n)->CustomsPrice()->Last()->SummaVal()->GetState(), expected) << n;
        }
        // The regime is read-only in both passes, so its state does not depend on the link.
        EXPECT_EQ(kts->KtsHeader->Rejim->GetState(), fsReadOnly);
    }
}

TEST_F(KtsViewTest, TheKindOfCorrectionSetsTheFillModeUpToFour) {
    const struct {
        int mode;
        const char16_t* kind;
        // Modes 1 and 2 are the export's two kinds, 3 and 4 the import's. Kind 2 turns 3 into 4
        // and 1 into 2, kind 1 turns 4 back into 3, and in the last two cases the mode stays as it
        // was.
        int expected;
    } cases[] = {{3, u"2", 4}, {4, u"1", 3}, {1, u"2", 2}, {3, u"3", 3}, {1, u"", 1}};
    for (const auto& c : cases) {
        open(c.mode);
        form->SetFillMode(c.mode);
        kts->KtsHeader->KtsType->SetText(QString::fromUtf16(c.kind));
        form->RunHandler(u"dbeFV1GHaveChanged"_s, nullptr);
        EXPECT_EQ(form->FFillMode, c.expected) << c.mode << " " << QString::fromUtf16(c.kind).toStdString();
    }
}

TEST_F(KtsViewTest, TheBooksOfBox1And37AreAskedWithTheirKeys) {
    open(3, 2);
    QList<TValueDocBookRequest> asked;
    ValueDocBooks().Book = [&](const TValueDocBookRequest& r) {
        asked << r;
        // Each book gives the same answer, so the tests below tell the two requests apart by their
        // order and find "Х1" in the field each one belongs to.
        return u"Х1"_s;
    };
    child<QAbstractButton>(u"abtnFV1C"_s)->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Table, u"TYP_KOR.DBF"_s);
    EXPECT_EQ(asked[0].KeyField, u"V1C"_s);
    EXPECT_EQ(asked[0].ScopeTop, u"T"_s);
    EXPECT_EQ(dynamic_cast<TValue*>(kts->FindHeaderValue(u"FV1C"_s, 0))->GetText(), u"Х1"_s);
    // Box 37's previous regime by the direction.
    child<QAbstractButton>(u"abtnGR37b"_s)->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].Table, u"CST_REJ.DBF"_s);
    // The key follows the direction: fill mode 3 is an import, so the book is asked with "IMP".
    EXPECT_EQ(asked[1].KeyField, u"IMP"_s);
    EXPECT_EQ(asked[1].ResultField, u"TYP"_s);
    // The previous regime goes into the second part of box 37. The first part holds the regime
    // itself.
    EXPECT_EQ(goods(1)->Procs37()->SubSection(2)->GetText(), u"Х1"_s);
}

TEST_F(KtsViewTest, TheFknOfTheDomesticPartyIsMirroredByDirection) {
    const struct {
        int mode;
        const char16_t* handler;
        // Box 2 is copied to box 8 for an export, and box 8 to box 2 for an import. The other two
        // cases type into the foreign party's box, and nothing may be copied.
        bool box2Typed, mirrored;
    } cases[] = {{1, u"dbeFV2LHaveChanged", true, true},
                 {3, u"dbeFV2LHaveChanged", true, false},
                 {3, u"dbeFV8LHaveChanged", false, true},
                 {1, u"dbeFV8LHaveChanged", false, false}};
    for (const auto& c : cases) {
        open(c.mode);
        TFirmLabel* typed = c.box2Typed ? kts->tzGR02 : kts->tzGR08;
        TFirmLabel* other = c.box2Typed ? kts->tzGR08 : kts->tzGR02;
        // The two boxes start with different numbers, so a box that was not to be touched still
        // shows 111.
        other->Inn->SetText(u"111"_s);
        typed->Inn->SetText(u"222"_s);
        form->RunHandler(QString::fromUtf16(c.handler), nullptr);
        EXPECT_EQ(other->Inn->GetText(), c.mirrored ? u"222"_s : u"111"_s) << QString::fromUtf16(c.handler).toStdString();
    }
}

TEST_F(KtsViewTest, ThePowerUnitChangesOnlyToAnotherUnitAndMakesAPendingBox47Stale) {
    open(3, 1);
    kts->SetState(dsLoading);
    goods(1)->Good()->Code()->SetText(u"8703231981"_s);
    kts->SetState(dsIdle);
    current(1);
    TValue* unit = nullptr;
    // The lookup may give a node inside the value rather than the value itself. The loop climbs
    // through the parents until it meets the first TValue.
    for (TGraphParent* node = dynamic_cast<TGraphParent*>(goods(1)->FindValue(u"FV31_PWRN"_s, 5)); node && !unit;
         node = node->Parent())
        unit = dynamic_cast<TValue*>(node);
    ASSERT_TRUE(unit);
    unit->SetText(u"251"_s);
    goods(1)->Counted()->SetAsBoolean(true);
    vcl::ScriptedDialogs user;
    // The unit is already 251, which is "л.с.", so the first choice changes nothing and box 47
    // stays calculated. The second, "кВт", puts 214 in and makes it stale.
    user.press(u"л.с."_s).press(u"кВт"_s);
    child<QAbstractButton>(u"abtnFV31_PWRN"_s)->click();
    EXPECT_EQ(unit->GetText(), u"251"_s);
    EXPECT_TRUE(goods(1)->Counted()->GetAsBoolean());
    child<QAbstractButton>(u"abtnFV31_PWRN"_s)->click();
    EXPECT_EQ(unit->GetText(), u"214"_s);
    EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean());
    EXPECT_EQ(goods(1)->Box47()->Highlight(), 1);
}

TEST_F(KtsViewTest, TheGrossWeightFillsTheNetWeightByTheSettings) {
    open(3, 1);
    Settings()->SetSpecial->AutoFill->Value = true;
    // An empty setting means that the user is still to be asked before a filled net weight is
    // replaced.
    Settings()->SetSpecial->AskAutoFill->Value = QString();
    // An empty net weight is filled without a question.
    fireChange(u"dbeFV35"_s, QString(), u"120"_s);
    EXPECT_EQ(goods(1)->Net()->GetAsFloat(), 120);
    // A filled one only after Yes; "Больше не спрашивать" with No keeps it so from then on.
    {
        vcl::ScriptedDialogs user;
        // No with the box ticked is stored as "7". The net weight stays at 120, and the next
        // change of the gross weight neither asks nor fills, so the number of questions remains 1.
        user.pressChecked(u"Нет"_s, true);
        fireChange(u"dbeFV35"_s, u"120"_s, u"130"_s);
        EXPECT_EQ(goods(1)->Net()->GetAsFloat(), 120);
        EXPECT_EQ(Settings()->SetSpecial->AskAutoFill->Value, u"7"_s);
        fireChange(u"dbeFV35"_s, u"130"_s, u"140"_s);
        EXPECT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(goods(1)->Net()->GetAsFloat(), 120);
    }
    // The stored "6" stands for Yes: the filled net weight is now replaced without a question,
    // from 120 to 150.
    Settings()->SetSpecial->AskAutoFill->Value = u"6"_s;
    fireChange(u"dbeFV35"_s, u"140"_s, u"150"_s);
    EXPECT_EQ(goods(1)->Net()->GetAsFloat(), 150);
    // The main switch comes before the stored answer: with it off the net weight stays at 150
    // although "6" is still set.
    Settings()->SetSpecial->AutoFill->Value = false;
    fireChange(u"dbeFV35"_s, u"150"_s, u"160"_s);
    EXPECT_EQ(goods(1)->Net()->GetAsFloat(), 150);
}

TEST_F(KtsViewTest, DeletingAGoodsItemAsksAndDropsItsComboEntry) {
    open(3, 3);
    // The last item is made current, so deleting it further down forces the selection to move back
    // to item 2.
    current(3);
    {
        vcl::ScriptedDialogs user;
        user.press(u"Нет"_s);
        // The item to delete is given by number and need not be the current one. The question
        // names item 2 while item 3 is selected, and No leaves all three.
        form->DeleteGoods(2);
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(u"Удалить из КТС товар № 2"_s));
        EXPECT_EQ(kts->ItemCount(), 3);
    }
    vcl::ScriptedDialogs user;
    user.press(u"Да"_s);
    form->DeleteGoods(3);
    EXPECT_EQ(kts->ItemCount(), 2);
    EXPECT_EQ(form->FGoodsCombo->count(), 3);  // two items and "Новый"
    EXPECT_EQ(kts->CurrentItemIndex(), 2);
    // While another goods command runs, nothing is asked or deleted.
    form->FAutoSaving = true;
    form->DeleteGoods(1);
    form->FAutoSaving = false;
    EXPECT_EQ(kts->ItemCount(), 2);
    EXPECT_EQ(user.asked().size(), 1u);
}

TEST_F(KtsViewTest, TheLicenceButtonsSetTheirNumber) {
    open(3, 1);
    auto* value = dynamic_cast<TValue*>(kts->FindHeaderValue(u"FV54B_T"_s, 5));
    ASSERT_TRUE(value);
    // The digit in the button's name is the number it sets. Pressing the second button first makes
    // sure that the later 1 replaces a value that is really there.
    child<QAbstractButton>(u"dbe_2FV54B_T__"_s)->click();
    EXPECT_EQ(value->GetAsInteger(), 2);
    child<QAbstractButton>(u"dbe_1FV54B_T__"_s)->click();
    EXPECT_EQ(value->GetAsInteger(), 1);
}

// A correction whose box 47 calculation only notes the goods item and the switch ("1p": item 1, the
// previous payments; "2c": item 2, the current ones).
class KtsCalcRecorder : public TKtsMainInternal {
  public:
    // Computes nothing and reports success, so the caller goes on through its remaining passes and
    // the order of the calls can be compared as a list.
    bool CalcItemPayments(QObject*, TValute*, TValute*, TValute*) override {
        calls << QString::number(CurrentItemIndex()) + (PreviousMode ? u"p"_s : u"c"_s);
        return true;
    }
    QStringList calls;
};

TEST_F(KtsViewTest, Box47IsCalculatedByTheTagBothWaysOnlyWhileUnlinked) {
    // Tag 1 calculates the current item's present payments and tag 2 its previous ones. Tag 0 does
    // both for the current item, and tag 3 does both for all goods, with the previous ones first
    // throughout. A link drops the previous passes: tag 3 then gives only "1c" and "2c".
    const struct {
        int tag;
        bool linked;
        QStringList calls;
        bool previousAfter;
    } cases[] = {
        {1, false, {u"2c"_s}, false},
        {2, false, {u"2p"_s}, true},
        {3, false, {u"1p"_s, u"2p"_s, u"1c"_s, u"2c"_s}, false},
        {3, true, {u"1c"_s, u"2c"_s}, false},
        {0, false, {u"2p"_s, u"2c"_s}, false},
        {0, true, {u"2c"_s}, false},
    };
    for (const auto& c : cases) {
        auto* recorder = new KtsCalcRecorder();
        // The recorder is handed to open() as the document, so kts and recorder point to the same
        // object and its items are made like those of any other correction.
        open(3, 2, recorder);
        kts->ArchNumber()->SetAsInteger(c.linked ? 45 : 0);
        current(2);
        // Set to the opposite of the expected value, so the calculation has to set the switch
        // itself and cannot pass by leaving it alone.
        kts->PreviousMode = !c.previousAfter;
        auto* grid = child<TDrawGrid>(u"dbeFV47"_s);
        ASSERT_TRUE(grid);
        grid->SetRowCount(3);
        grid->SetRow(2);
        form->CalcBox47(c.tag);
        EXPECT_EQ(recorder->calls, c.calls) << c.tag << c.linked;
        EXPECT_EQ(kts->PreviousMode, c.previousAfter) << c.tag << c.linked;
        // Tag 3 passes through item 1 as well, and the document still has to end on item 2 and in
        // the idle state.
        EXPECT_EQ(kts->CurrentItemIndex(), 2);
        EXPECT_EQ(kts->GetState(), dsIdle);
        // The grid returns to the row chosen before. If the calculation has left fewer rows, it
        // stops at the last one, hence the smaller of the two.
        EXPECT_EQ(grid->Row(), std::min(2, grid->RowCount() - 1));
    }
}

TEST_F(KtsViewTest, TheFactoryMakesTheWindowForKind14) {
    InstallValueDocForms();
    // The factory returns a plain pointer that the caller owns. The forms must be installed before
    // it can make a window of this kind.
    std::unique_ptr<TDocShowForm> made(CreateDocumentForm(14, 0));
    EXPECT_EQ(made->ClassName(), u"TfrmKTSView"_s);
    EXPECT_EQ(made->windowTitle(), u"Редактирование КТС"_s);
}

}  // namespace
