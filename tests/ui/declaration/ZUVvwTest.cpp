// The release application window: box 1 fixed at binding, the sender's items hidden, box 45 and box 33
// marking the payments, box B's refusal and modes, box 47 computed as for origin "250", the declarant's
// licence and accounts, box 9 referring to box 8, the duplicated goods item and box 16 after a deletion.
#include "ui/declaration/ZUVvw.h"

#include "DclRatesFixture.h"

#include "core/settings/SetGroupsDecl.h"
#include "model/boxes/GraphB.h"
#include "model/declaration/DeclarationVariants.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/BackMemValue.h"
#include "ui/books/Pickers.h"
#include "ui/declaration/DclParties.h"
#include "ui/declaration/FormDclViewBack.h"
#include "ui/docwindow/DocKindForms.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

namespace {

// An application that notes what its current goods item holds when its payments are computed.
class TSeenApplication : public TZUVInternal {
  public:
    // Takes the place of the payment calculation and returns true, so the command goes on as after
    // a success. What the window sets just for the calculation can be seen only from here, since
    // the item looks different once the command is over.
    bool CalcItemPayments(QObject*, TValute*, TValute*, TValute*) override {
        auto* item = static_cast<TAdditionList*>(CurrentItem());
        Origin = item->Country34()->Code()->GetText();
        // The three letters are joined in the order fees, tax, excise, so "ООО" means that each of
        // them was "О".
        Preferences = item->Prefer()->Procs->GetText() + item->Prefer()->Tax->GetText() +
                      item->Prefer()->Akciz->GetText();
        return true;
    }
    QString Origin, Preferences;
};

// The window is held by form and owns the document; dcl and zuv are plain pointers to that
// document and that window, good only until the next openApplication.
class ZUVvwTest : public dclrates::DclRatesFixture {
  protected:
    void TearDown() override {
        // Tests put lambdas holding references to their own locals into these shared books, so the
        // books are emptied after each test.
        DclPartyBooks() = {};
        DclRatesFixture::TearDown();
    }
    // An application with the goods items bound to a fresh window (which owns it).
    template <class Model = TZUVInternal>
    void openApplication(int items) {
        auto* window = new TZUVForm();
        // This destroys an earlier window together with its document, so a test may open several
        // applications in turn.
        form.reset(window);
        zuv = window;
        // The same kind number for which the factory makes this window; it is set before
        // PrepareForm.
        form->FDocKind = 182;
        form->PrepareForm();
        auto* made = new Model();
        // The items are made in the creating state, and the document is idle again before it is
        // bound.
        made->SetState(dsCreating);
        made->TypeValue()->SetText(u"1"_s);
        // The first item is there from the start. Making a further number current adds that item,
        // so with items equal to 1 the loop does nothing.
        for (int n = 2; n <= items; ++n)
            made->SetCurrentItem(n);
        made->SetCurrentItem(1);
        made->SetState(dsIdle);
        form->BindDocument(made);
        form->RefreshView();
        dcl = made;
    }
    // The window is not shown here, so isVisible would be false for every child; isHidden tells
    // only what was hidden on purpose. A name that is not found gives false, so a misspelt one
    // fails the check instead of passing it.
    bool hidden(const char* name) const {
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isHidden();
    }
    QAction* action(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    // The same object as form under its own type, for calls such as ChooseDeclarant; it does not
    // own the window.
    TZUVForm* zuv = nullptr;
};

TEST_F(ZUVvwTest, TheFactoryMakesItAndBindingFixesBox1AndHidesTheSendersItems) {
    // The window kinds have to be registered before CreateDocumentForm can make one.
    InstallDeclarationForms();
    std::unique_ptr<TDocShowForm> made(CreateDocumentForm(182, 0));
    EXPECT_NE(dynamic_cast<TZUVForm*>(made.get()), nullptr);
    EXPECT_EQ(made->windowTitle(), u"ЗУВ - Заявление на условный выпуск"_s);
    made.reset();

    openApplication(1);
    // openApplication sets nothing in these three fields, so their values come from making and
    // binding the application.
    EXPECT_EQ(dcl->tzGR01->RType()->GetText(), u"ИМ"_s);
    EXPECT_EQ(dcl->tzGR01->RCode()->GetText(), u"40"_s);
    EXPECT_EQ(dcl->tzGR01->RPriz()->Code()->GetText(), u"ЗУВ"_s);
    for (const char* name : {"lbG1_INN", "abtGR449", "abtnGR02"})
        EXPECT_TRUE(hidden(name)) << name;
    // The tax number is hidden in the document as well, not just its label in the window.
    EXPECT_EQ(dcl->tzGR02->Inn->GetState(), fsHidden);
    // No box B mode yet: both currencies.
    EXPECT_TRUE(action("mnuGrBRubVal")->isChecked());
    EXPECT_FALSE(action("mnuGrBRub")->isChecked());
    // Even with no sender the fill mode comes out as 1.
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(form->FFillMode, 1);
}

TEST_F(ZUVvwTest, Box45AndBox33MarkBox47AndBoxBNotComputed) {
    openApplication(1);
    // The handler is given an object that has only the name of the box 45 entry, which is enough
    // for it to know the box.
    QObject sender;
    sender.setObjectName(u"dbeFV45"_s);
    TValue* box45 = goods(1)->CustomsPrice()->Current()->SummaVal();
    // A whole and a fractional amount: 100.5 has to stay 100.5, so the handler must not round it.
    for (const double amount : {100.0, 100.5}) {
        // Everything counts as computed again before each pass, so a false mark afterwards was set
        // by this pass.
        counted(true);
        box45->SetAsFloat(amount);
        form->RunHandler(u"GR47HaveChanged"_s, &sender);
        EXPECT_DOUBLE_EQ(box45->GetAsFloat(), amount);
        EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean()) << amount;
        EXPECT_FALSE(dcl->KeyGR47Counted->GetAsBoolean()) << amount;
        EXPECT_FALSE(dcl->KeyBCounted->GetAsBoolean()) << amount;
        EXPECT_EQ(goods(1)->Box47()->Highlight(), 1) << amount;
        EXPECT_EQ(dcl->tzGRB->GetHighlight(), 1) << amount;
    }
    // A new box 33 code marks them too; the same code again does not.
    counted(true);
    goods(1)->Good()->Code()->SetText(u"8703231940"_s);
    form->RunHandler(u"dbeFV33Change"_s, nullptr);
    EXPECT_FALSE(goods(1)->Counted()->GetAsBoolean());
    counted(true);
    // The code has not changed since the first run, so the handler has to know it from then and
    // leave the marks alone.
    form->RunHandler(u"dbeFV33Change"_s, nullptr);
    EXPECT_TRUE(goods(1)->Counted()->GetAsBoolean());
}

TEST_F(ZUVvwTest, BoxBRefusesAnItemWithoutBox47AndTheRoublesModeStoresRAndComputes) {
    openApplication(2);
    counted(true);
    // Only the second item lacks box 47, so the refusal must name number 2 and not the current
    // item, which is 1.
    goods(2)->Counted()->SetAsBoolean(false);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    form->RunHandler(u"abtnGRBClick"_s, nullptr);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Не рассчитана 47-я графа для товара № 2"_s);
    // The refusal leaves the command early, and the busy flag must be released on that way out
    // too.
    EXPECT_FALSE(form->FBusy);

    counted(true);
    // Box B starts as not computed and highlighted, so the checks below show that choosing the
    // mode computed it and took the highlight off.
    dcl->KeyBCounted->SetAsBoolean(false);
    dcl->tzGRB->SetHighlight(1);
    action("mnuGrBRub")->trigger();
    EXPECT_EQ(dcl->tzGRB->TypePlat()->GetText(), u"R"_s);
    EXPECT_TRUE(dcl->KeyBCounted->GetAsBoolean());
    EXPECT_EQ(dcl->tzGRB->GetHighlight(), 0);
    EXPECT_TRUE(action("mnuGrBRub")->isChecked());
    EXPECT_FALSE(action("mnuGrBRubVal")->isChecked());
    action("mnuGrBVal")->trigger();
    EXPECT_EQ(dcl->tzGRB->TypePlat()->GetText(), u"V"_s);
    EXPECT_TRUE(action("mnuGrBVal")->isChecked());
    // The mode with both currencies is stored as empty text, which is why an application with no
    // mode yet shows this action ticked.
    action("mnuGrBRubVal")->trigger();
    EXPECT_EQ(dcl->tzGRB->TypePlat()->GetText(), QString());
    EXPECT_TRUE(action("mnuGrBRubVal")->isChecked());
}

TEST_F(ZUVvwTest, PaymentLinksWithoutBoxBShowTheThreeTexts) {
    openApplication(1);
    // With nothing computed there is no box B to build payment links from, so the command must end
    // in one message.
    counted(false);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    action("mnuPlat")->trigger();
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].title, u"Графа В не расчитана."_s);
    EXPECT_TRUE(
        user.questions()[0].text.endsWith(u"Рассчитайте графу В, а затем снова выберите данное действие."_s));
}

TEST_F(ZUVvwTest, Box47IsComputedForOrigin250AndTheItemKeepsItsOwnCountryAndNoPreferences) {
    openApplication<TSeenApplication>(1);
    giveRates(1, u"8703231940"_s, {5});
    {
        // The country is put in under the loading state, and the block ends that state before the
        // command runs.
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        goods(1)->Country34()->Code()->SetText(u"156"_s);
    }
    form->RunHandler(u"mnu47CurrentClick"_s, nullptr);
    // The cast holds because openApplication was told to make a TSeenApplication.
    const auto* seen = static_cast<TSeenApplication*>(dcl);
    // The calculation saw "250", yet the item shows "156" again afterwards: the country is swapped
    // for the calculation only.
    EXPECT_EQ(seen->Origin, u"250"_s);
    EXPECT_EQ(seen->Preferences, u"ООО"_s);
    EXPECT_EQ(goods(1)->Country34()->Code()->GetText(), u"156"_s);
    // The letters do not stay either: each was "О" during the calculation and is blank after it.
    TPrefer* prefer = goods(1)->Prefer();
    for (TValue* letter : {prefer->Procs, prefer->Tax, prefer->Akciz})
        EXPECT_TRUE(letter->GetText().trimmed().isEmpty());
}

TEST_F(ZUVvwTest, TheDeclarantsLicenceIsSplitAndBothAccountsAreAskedForAnInn) {
    // "12345/6" is parted at the slash into 12345 and 6. "ABCDEFG" has no slash, so its first five
    // characters become the number, the second part stays empty and "FG" is dropped.
    const struct {
        const char* licence;
        const char* number;
        const char* second;
    } cases[] = {{"12345/6", "12345", "6"}, {"ABCDEFG", "ABCDE", ""}};
    for (const auto& c : cases) {
        openApplication(1);
        QList<int> accounts;
        // Answers as if the user had picked a firm. Both lambdas refer to locals of this pass, so
        // they are set anew for each case.
        DclPartyBooks().DomesticFirms = [&](TGr14Form& book, const QString&) {
            book.Result.Zayv = u"ООО Склад"_s;
            book.Result.Inn = u"7701234567"_s;
            book.Result.Gr14k = QString::fromUtf8(c.licence);
            return int(rtl::mrOk);
        };
        DclPartyBooks().Accounts = [&](int kind, const QString& inn, TSchet*, const QString&) {
            EXPECT_EQ(inn, u"7701234567"_s);
            accounts << kind;
            return int(rtl::mrOk);
        };
        zuv->ChooseDeclarant();
        TFirmLabel* box14 = dcl->tzGR14;
        EXPECT_EQ(box14->Name->GetText(), u"ООО Склад"_s);
        EXPECT_EQ(box14->Country->Code()->GetText(), u"643"_s);
        EXPECT_EQ(box14->LicN->GetText().trimmed().toStdString(), c.number) << c.licence;
        EXPECT_EQ(box14->LicNK->GetText().trimmed().toStdString(), c.second) << c.licence;
        // Accounts are asked for twice, kind 1 before kind 0, both times with the chosen firm's
        // tax number.
        EXPECT_EQ(accounts, (QList<int>{1, 0})) << c.licence;
    }
}

TEST_F(ZUVvwTest, Box9FromTheReceiverRefersToBox8) {
    openApplication(1);
    // With this setting on, box 9 gets a reference to box 8 in place of the firm's name, while the
    // tax number is still copied.
    Settings()->SetSpecial->FillSmGraph->Value = true;
    {
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        dcl->tzGR08->Name->SetText(u"ООО Получатель"_s);
        dcl->tzGR08->Inn->SetText(u"7701234567"_s);
    }
    // The answer has to be queued before the handler runs, since the handler asks where to take
    // the firm from; pending being 0 later proves that it did ask.
    dialogs.press(u"Получатель/Импортёр"_s);
    // The handler is named after box 8, and the sender tells it that box 9 is to be filled.
    form->RunHandler(u"abtnGR08Click"_s, form->findChild<QObject*>(u"abtnGR09"_s));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(dcl->tzGR09->Name->GetText(), u"СМ.ГРАФУ 8"_s);
    EXPECT_EQ(dcl->tzGR09->Inn->GetText(), u"7701234567"_s);
    Settings()->SetSpecial->FillSmGraph->Value = false;
}

TEST_F(ZUVvwTest, DuplicatingTheItemClearsTheCodesDataAndDeletingKeepsBox16OnTheCommonOrigin) {
    openApplication(2);
    for (int n = 1; n <= 2; ++n) {
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        // Both items get the same country, so the origin stays common whichever of them is
        // deleted.
        goods(n)->Country34()->Code()->SetText(u"156"_s);
        goods(n)->Country34()->NameValue()->SetText(u"КИТАЙ"_s);
        goods(n)->Good()->Data()->SetText(u"X"_s);
    }
    form->RunHandler(u"mnuGoodDoubleClick"_s, nullptr);
    ASSERT_EQ(dcl->ItemCount(), 3);
    EXPECT_EQ(goods(1)->Country34()->Code()->GetText(), u"156"_s);
    // After the duplication item 1 has the country but no data, while item 2 still holds "X".
    EXPECT_TRUE(goods(1)->Good()->Data()->GetText().isEmpty());
    EXPECT_EQ(goods(2)->Good()->Data()->GetText(), u"X"_s);

    // Answers the question that the deletion asks.
    dialogs.press(u"OK"_s);
    dcl->SetCurrentItem(3);
    form->RunHandler(u"mnuGoodDelCurrentClick"_s, nullptr);
    ASSERT_EQ(dcl->ItemCount(), 2);
    // The two items left share one origin, so box 16 must still name that country.
    EXPECT_EQ(dcl->tzGR16->NameValue()->GetText().trimmed(), u"КИТАЙ"_s);
}

TEST_F(ZUVvwTest, TheBox44ButtonsOpenTheBackSideOfTheFirstItemAndBox44GoesToEveryItem) {
    openApplication(2);
    QList<int> kinds;
    // The editor is a shared hook, so the old one is kept here and put back right after the
    // command.
    const auto editor = DclBackSideEditor();
    // Takes the place of the back side editor: it notes the kind and the current item, writes box
    // 44 of item 1 only, and returns 1 so that the command goes on.
    DclBackSideEditor() = [&](TFormDclView& window, uint8_t kind, int) {
        kinds << kind << window.CurrentDocument()->CurrentItemIndex();
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        goods(1)->Memo44()->SetText(u"02011 ДОГОВОР 12 ОТ 01.02.2024"_s);
        return uint8_t(1);
    };
    // Item 2 is current when the button is pressed, yet the editor must find item 1 current.
    dcl->SetCurrentItem(2);
    form->RunHandler(u"abtGR40Click"_s, form->findChild<QObject*>(u"abtGR444"_s));
    DclBackSideEditor() = editor;
    // The list holds the kind, 7, and then the item's number, 1; the editor was therefore called
    // just once.
    EXPECT_EQ(kinds, (QList<int>{7, 1}));
    EXPECT_FALSE(goods(1)->Memo44()->GetText().isEmpty());
    // The editor wrote to item 1 alone, so the command itself copied the text to item 2.
    EXPECT_EQ(goods(2)->Memo44()->GetText(), goods(1)->Memo44()->GetText());
    EXPECT_FALSE(form->FBusy);
}

}  // namespace
