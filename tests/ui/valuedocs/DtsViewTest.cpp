// The customs value declaration windows: their controls reach their handlers by name, the direction keeps
// the ФКН with the domestic party, the declarant comes from a party or the declarants' base, form 1's
// goods share their sheet's values, goods are linked to a declaration's items and the customs values are
// carried into its window, and the signing date numbers the document.
#include "ui/valuedocs/DtsView.h"

#include "ValueDocsFixture.h"
#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtLabelVar.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphB.h"
#include "model/customsvalue/DtsMainInternal.h"
#include "model/customsvalue/DtsSections.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "support/FormScript.h"
#include "support/TreeTestSupport.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/Pickers.h"
#include "ui/declaration/BoxFrame.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/declaration/FormDclView.h"
#include "ui/dialogs/GetGood.h"
#include "ui/docwindow/DocGoodsItems.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/docwindow/DocManager.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test works on a window and the value declaration bound to it. open() replaces both, so
// pointers taken from an earlier window or document must not be used after it. closeWindow() drops
// the window but leaves dts as it was, so dts is to be read only while form is open.
class DtsViewTest : public valuedocstest::WindowTest {
  protected:
    void closeWindow() override { form.reset(); }
    // A new value declaration of the kind bound to a fresh window, as an import unless told.
    void open(int kind, int fillMode = 2) {
        // Kind 21 gets the form 1 window and any other number the form 2 window; the tests pass 28
        // for that.
        if (kind == 21)
            form = std::make_unique<TfrmDTS1View>();
        else
            form = std::make_unique<TfrmDTS2View>();
        form->FDocKind = kind;
        form->PrepareForm();
        auto* made = new TDtsMainInternal(uint8_t(kind));
        // The direction (1 export, 2 import) is written while the document counts as being
        // created, and the state is idle again before the window sees it. FFillMode below must get
        // the same number, or window and document would disagree about which party is the domestic
        // one.
        made->SetState(dsCreating);
        made->TypeValue()->SetText(QString::number(fillMode));
        made->SetState(dsIdle);
        form->BindDocument(made);
        form->FFillMode = fillMode;
        dts = made;
        // The combo is filled after binding because its entries stand for the bound document's
        // goods, plus a last one for a new item.
        form->FillGoodsCombo();
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        return form->findChild<T*>(name);
    }
    // Every handler records its name when it runs in place of what it does; each name must have one that
    // the window's own install code registered.
    QStringList recordHandlers() {
        QStringList* log = &calls;
        for (const QString& name : form->HandlerNames()) {
            EXPECT_TRUE(HasDclHandler(form->Handlers, name)) << name.toStdString() << " reaches no handler";
            // Replacing the entry in Handlers is enough because the controls look their handler up
            // by name when the event comes. A control tied straight to a function would pass the
            // log by and fail the test that reads it.
            form->Handlers[name] = [log, name](const TDclEvent&) { log->append(name); };
        }
        return form->HandlerNames();
    }
    // A new goods item through the combo's last entry.
    void addGoods() {
        QComboBox* combo = form->FGoodsCombo;
        {
            // The base window has asked for the new item already.
            const QSignalBlocker block(combo);
            // With the combo's signals blocked the index moves silently, and the handler then runs
            // once, by the call below. Unblocked, the move could start the handling too and the
            // item might be added twice.
            combo->setCurrentIndex(combo->count() - 1);
        }
        form->RunHandler(u"dbeFS32Change"_s, combo);
    }
    // Goods are counted from 1, as on the paper form, while the combo's indexes start at 0.
    TDts1Addition* goods(int n) const { return dts->Goods(n); }

    std::unique_ptr<TDtsView> form;
    TDtsMainInternal* dts = nullptr;
    QStringList calls;
};

TEST_F(DtsViewTest, ControlsAndEventsReachTheirHandlers) {
    enum Event { Click, Have, Change };
    struct Case {
        int kind;
        const char16_t* control;
        Event event;
        const char16_t* handler;
    };
    // Handler names have to match to the letter, and the two forms differ in them: box 1 runs
    // dbeFS1A____HaveChanged on form 1 but dbeFS1A__HaveChanged on form 2, and abtnFKOD_ARC has no
    // Click at its end. Several controls may share one handler, as abtnFS5_44 and abtnD06_2_44 do.
    const Case cases[] = {
        {21, u"abtnGR02", Click, u"abtnGR02Click"},          {21, u"abtnGR08", Click, u"abtnGR08Click"},
        {21, u"abtnGR14", Click, u"abtnGR14Click"},          {21, u"abtnFS5_44", Click, u"abtnFS4___Click"},
        {21, u"abtnD06_2_44", Click, u"abtnFS4___Click"},    {21, u"dbeExport", Click, u"dbeExportClick"},
        {21, u"dbeFS1L", Have, u"dbeFS1A____HaveChanged"},   {21, u"dbeFS2BG", Have, u"dbeFS1A____HaveChanged"},
        {21, u"dbeFS2AL", Have, u"dbeFS2AA____HaveChanged"}, {21, u"dbeFS10BC", Change, u"dbeFS10BCChange"},
        {21, u"abtnFS13A", Click, u"abtnValutaClick"},       {21, u"dbeFS13A", Have, u"dbeFS13AHaveChanged"},
        {21, u"dbeFS11B", Have, u"dbeFS11ABHaveChanged"},     {21, u"dbeFS21", Have, u"dbeFS19HaveChanged"},
        {21, u"dbeFS23B_X", Change, u"dbeFS23BChange"},      {21, u"bnCountTS", Click, u"bnCountTSClick"},
        {21, u"dbeFS10b_mode", Click, u"dbeFS10b_modeClick"}, {21, u"abtnDecl", Click, u"abtnDeclClick"},
        {21, u"abtnSendToGtd", Click, u"abtnSendToGtdClick"}, {21, u"abtnGR10b", Click, u"abtnGR10bClick"},
        {28, u"abtnFKOD_ARC", Click, u"abtnFKOD_ARC"},       {28, u"abtnF_ARC", Click, u"abtnF_ARCClick"},
        {28, u"dbeImport", Click, u"dbeImportClick"},        {28, u"dbeFS2AKPP", Have, u"dbeFS1A__HaveChanged"},
        {28, u"dbeFS2AA", Have, u"dbeFS2AA__HaveChanged"},   {28, u"dbeFS10AA", Change, u"dbeFS10AAChange"},
        {28, u"abtn1FS11AC_", Click, u"abtnValutaClick"},    {28, u"abtnGR10a", Click, u"abtnGR10aClick"},
    };
    for (const int kind : {21, 28}) {
        open(kind);
        calls.clear();
        recordHandlers();
        for (const Case& c : cases) {
            if (c.kind != kind)
                continue;
            const QString name = QString::fromUtf16(c.control);
            // The cast gives both branches of the conditional one pointer type. A click needs a
            // button, the other two events a label box.
            QObject* control = c.event == Click ? static_cast<QObject*>(form->findChild<QAbstractButton*>(name))
                                                : form->findChild<TExtLabelVar*>(name);
            ASSERT_TRUE(control) << name.toStdString();
            // Emptied before each event, so that comparing with a one-name list also shows that
            // the handler ran once and that no other ran with it.
            calls.clear();
            if (c.event == Click) {
                qobject_cast<QAbstractButton*>(control)->click();
            } else if (auto* label = qobject_cast<TExtLabelVar*>(control); c.event == Have) {
                label->OnHaveChanged(label);
            } else {
                // OnChange takes the text and the verdict by reference, since a handler may
                // rewrite the one and refuse through the other; both must therefore be variables.
                QString now = u"1"_s;
                bool action = true;
                label->OnChange(label, QString(), now, action);
            }
            EXPECT_EQ(calls, QStringList{QString::fromUtf16(c.handler)}) << QString::fromUtf16(c.control).toStdString();
        }
    }
    // The menus of form 2 split through their own handler.
    open(28);
    // open() has just made another window with its own handlers, so the recorders must be put in
    // again.
    recordHandlers();
    calls.clear();
    form->findChild<QAction*>(u"mnuCountTS"_s)->trigger();
    EXPECT_EQ(calls, QStringList{u"mnuCountTSClick"_s});
}

TEST_F(DtsViewTest, ANewDocumentStartsAsAnImportAndGoodsPagesAreTold) {
    for (const int kind : {21, 28}) {
        open(kind, 1);
        // The window was opened as an export (1), so the 2 expected next can only come from this
        // call; opened as an import, the check would prove nothing.
        form->ChooseFillMode(nullptr);
        EXPECT_EQ(form->FFillMode, 2);
        EXPECT_TRUE(dts->IsImport());
        for (int page = 0; page < 4; ++page) {
            form->FNotebook->setCurrentIndex(page);
            // Pages 0 and 1 give -1 and pages 2 and 3 give 1, so a page added before the goods
            // pages would shift this border.
            EXPECT_EQ(form->GoodsPageState(), page > 1 ? 1 : -1);
        }
    }
}

TEST_F(DtsViewTest, TheDirectionSwapsThePartiesAndKeepsTheFknWithTheDomesticOne) {
    open(21, 2);
    dts->Seller->Name->SetText(u"FOREIGN LTD"_s);
    dts->Byer->Name->SetText(u"ОТЕЧЕСТВЕННАЯ"_s);
    dts->Byer->Inn->SetText(u"7700000001"_s);
    // Before the click the buyer is the domestic firm and holds 7700000001. The click swaps the
    // names, and the number moves to the seller with the domestic name, leaving the foreign
    // buyer's box empty.
    child<QRadioButton>(u"dbeExport"_s)->click();
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_EQ(dts->Seller->Name->GetText(), u"ОТЕЧЕСТВЕННАЯ"_s);
    EXPECT_EQ(dts->Byer->Name->GetText(), u"FOREIGN LTD"_s);
    EXPECT_EQ(dts->Seller->Inn->GetText(), u"7700000001"_s);
    EXPECT_TRUE(dts->Byer->Inn->GetText().isEmpty());
    EXPECT_TRUE(child<QRadioButton>(u"dbeExport"_s)->isChecked());
    // Back to an import: the ФКН goes with the domestic firm into box 2(а) again.
    child<QRadioButton>(u"dbeImport"_s)->click();
    EXPECT_EQ(dts->Byer->Name->GetText(), u"ОТЕЧЕСТВЕННАЯ"_s);
    EXPECT_EQ(dts->Byer->Inn->GetText(), u"7700000001"_s);
    EXPECT_TRUE(dts->Seller->Inn->GetText().isEmpty());
}

TEST_F(DtsViewTest, FknEditsFollowTheDirectionByForm) {
    struct Case {
        int kind, mode;
        bool sellerSide;
        const char16_t *seller, *byer;      // before
        const char16_t *sellerAfter, *byerAfter;
    };
    // The two forms copy in opposite directions for the same edit, so their handlers cannot be
    // merged. With 111 and 222 in an export, the seller's edit ends as 222 and 222 on form 1 but
    // as 111 and 111 on form 2. Form 1 also looks at empty boxes first: with no buyer's number the
    // seller keeps 111 and the buyer stays empty.
    const Case cases[] = {
        {21, 1, true, u"111", u"222", u"222", u"222"},  // export: the buyer's when it has one
        {21, 1, true, u"111", u"", u"111", u""},        // else its own
        {21, 2, false, u"111", u"", u"111", u"111"},    // import: its own, else the seller's
        {21, 2, false, u"111", u"222", u"111", u"222"},
        {21, 2, true, u"111", u"222", u"111", u"222"},  // the seller's edit of an import changes nothing
        {28, 1, true, u"111", u"222", u"111", u"111"},  // form 2, export: the buyer takes the seller's
        {28, 2, false, u"111", u"222", u"222", u"222"}, // import: the seller takes the buyer's
    };
    for (const Case& c : cases) {
        open(c.kind, c.mode);
        dts->Seller->Inn->SetText(QString::fromUtf16(c.seller));
        dts->Byer->Inn->SetText(QString::fromUtf16(c.byer));
        const QString handler = c.kind == 21 ? (c.sellerSide ? u"dbeFS1A____HaveChanged"_s : u"dbeFS2AA____HaveChanged"_s)
                                             : (c.sellerSide ? u"dbeFS1A__HaveChanged"_s : u"dbeFS2AA__HaveChanged"_s);
        // The handler gets no sender, so it has to take the numbers from the document, where they
        // were set above, and not from a control.
        form->RunHandler(handler, nullptr);
        EXPECT_EQ(dts->Seller->Inn->GetText(), QString::fromUtf16(c.sellerAfter)) << c.kind << c.mode;
        EXPECT_EQ(dts->Byer->Inn->GetText(), QString::fromUtf16(c.byerAfter)) << c.kind << c.mode;
    }
}

TEST_F(DtsViewTest, TheDeclarantComesFromTheDomesticPartyOrTheBase) {
    open(21, 1);
    dts->Seller->Name->SetText(u"ПРОДАВЕЦ"_s);
    dts->Byer->Name->SetText(u"ПОКУПАТЕЛЬ"_s);
    {
        form_script::FormScript user;
        // The press is scripted before the click because the choice dialog opens inside click()
        // and has to be answered there. In an export the seller is the domestic party, which is
        // why its button is offered.
        user.press(u"Продавец"_s);
        child<QAbstractButton>(u"abtnGR14"_s)->click();
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].buttons.contains(u"Продавец"_s));
        EXPECT_TRUE(user.asked()[0].buttons.contains(u"База декларанта"_s));
    }
    EXPECT_EQ(dts->Decler->Name->GetText(), u"ПРОДАВЕЦ"_s);
    // Cancel of the choice changes nothing.
    dts->Decler->Name->SetText(u"ПРЕЖНИЙ"_s);
    {
        form_script::FormScript user;
        // Rejecting the dialog stands for closing it without a choice; the name put in above
        // differs from both parties' names, so either copy would be noticed.
        user.act([](QDialog& d) { d.reject(); });
        child<QAbstractButton>(u"abtnGR14"_s)->click();
    }
    EXPECT_EQ(dts->Decler->Name->GetText(), u"ПРЕЖНИЙ"_s);
}

TEST_F(DtsViewTest, FormTwosDeclarantFromTheBaseTakesCountry643AndTheLicenceRule) {
    TRegTiRecord record;
    record.Zayv = u"ДЕКЛАРАНТ"_s;
    record.Adress = u"МОСКВА"_s;
    record.Inn = u"7711111111"_s;
    record.Gr14k = u"0123/45"_s;
    record.Datr = u"01.02.2010"_s;
    for (const bool filtered : {false, true}) {
        open(28, 2);
        int kind = -1;
        // The hook stands in for the declarants' book: it leaves the chosen record in the picker
        // and reports OK, and the window reads both. It holds references to locals of this loop
        // pass, so each pass installs it anew.
        ValueDocBooks().Declarants = [&](TGr14Form& picker, const QString&) {
            kind = picker.Kind();
            picker.Book()->cbFilter->setChecked(filtered);
            picker.Result = record;
            return int(rtl::mrOk);
        };
        // An old city is put in first because the record has none: the base gives one address
        // line, and a city left over from the former declarant would be wrong beside it.
        dts->Decler->City->SetText(u"СТАРЫЙ"_s);
        form_script::FormScript user;
        user.press(u"База декларанта"_s);
        child<QAbstractButton>(u"abtnFKOD_ARC"_s)->click();
        EXPECT_EQ(kind, 4);
        EXPECT_EQ(dts->Decler->Name->GetText(), u"ДЕКЛАРАНТ"_s);
        EXPECT_EQ(dts->Decler->Adress->GetText(), u"МОСКВА"_s);
        EXPECT_TRUE(dts->Decler->City->GetText().isEmpty());
        EXPECT_EQ(dts->Decler->Country->Code()->GetText(), u"643"_s);
        EXPECT_EQ(dts->Decler->Inn->GetText(), u"7711111111"_s);
        // The licence values are pointers that may be null, so they are checked before the lines
        // below read through them.
        ASSERT_TRUE(dts->Decler->LicN && dts->Decler->LicD);
        // Ticked, the licence is taken (whole or split by the field description); unticked, the
        // declarant kind takes none.
        if (filtered) {
            EXPECT_TRUE(dts->Decler->LicN->GetText().startsWith(u"0123"_s));
            EXPECT_EQ(dts->Decler->LicD->GetText(), u"01.02.2010"_s);
        } else {
            EXPECT_TRUE(dts->Decler->LicN->GetText().isEmpty());
            EXPECT_TRUE(dts->Decler->LicD->GetText().isEmpty());
        }
    }
}

TEST_F(DtsViewTest, FormOnesSheetSharesBox17And20AmongItsThreeItems) {
    open(21);
    // The values are entered before items 2 and 3 exist, so what those items show must have been
    // copied when they were added.
    goods(1)->tzGRB->tzGR17_B->SetText(u"МИНСК"_s);
    goods(1)->tzGRB->tzGR17vDone_B->SetText(u"1"_s);
    goods(1)->tzGRV->tzGR20Place->SetText(u"БРЕСТ"_s);
    addGoods();
    addGoods();
    for (int n : {2, 3}) {
        EXPECT_EQ(goods(n)->tzGRB->tzGR17_B->GetText(), u"МИНСК"_s) << n;
        EXPECT_EQ(goods(n)->tzGRV->tzGR20Place->GetText(), u"БРЕСТ"_s) << n;
        EXPECT_EQ(goods(n)->tzGRB->tzGR17_B->GetState(), fsReadOnly) << n;
        EXPECT_EQ(goods(n)->tzGRB->tzGR17vDone_B->GetState(), fsReadOnly) << n;
    }
    // tzGR10a counts the sheets beyond the first, at three items to a sheet: three items give 0,
    // and the fourth starts a new sheet and gives 1. That item shares nothing with the first
    // sheet, so its box 17 is empty and editable.
    EXPECT_EQ(dts->tzGR10a->GetAsInteger(), 0);
    addGoods();
    EXPECT_EQ(dts->ItemCount(), 4);
    EXPECT_TRUE(goods(4)->tzGRB->tzGR17_B->GetText().isEmpty());
    EXPECT_EQ(goods(4)->tzGRB->tzGR17_B->GetState(), fsEditable);
    EXPECT_EQ(dts->tzGR10a->GetAsInteger(), 1);
    // Four goods and the entry for a new one make five; index 3 is the item just added.
    EXPECT_EQ(form->FGoodsCombo->count(), 5);
    EXPECT_EQ(form->FGoodsCombo->currentIndex(), 3);
}

TEST_F(DtsViewTest, ANewItemCarriesBox11AndTakesAGoodsNumberNoneHolds) {
    for (const int kind : {21, 28}) {
        open(kind);
        goods(1)->tzGRA->tzGR11a->SummaVal()->SetAsFloat(15);
        addGoods();
        EXPECT_EQ(goods(2)->tzGRA->tzGR11a->SummaVal()->GetAsFloat(), 15) << kind;
        // This leaves a gap in the numbers: 3 would fit the next item's position and is free, yet
        // the new item continues from the highest number held.
        goods(2)->GtdNumTov->SetAsInteger(7);
        addGoods();
        // 1 and 7 are held: the new third item gets 8, not 7.
        EXPECT_EQ(goods(3)->GtdNumTov->GetAsInteger(), 8) << kind;
    }
}

TEST_F(DtsViewTest, GoodsAreNeitherInsertedNorDeletedDuringAnotherGoodsOperation) {
    open(21);
    addGoods();
    // The flag marks a goods operation under way. While it is set both calls must do nothing: the
    // insertion reports false, and the count stays at 2.
    form->FAutoSaving = true;
    EXPECT_FALSE(form->InsertGoodsItem(1, true));
    form->DeleteGoods(1);
    EXPECT_EQ(dts->ItemCount(), 2);
    // Cleared by hand, as no real operation is there to end; otherwise the next deletion would be
    // refused like the first.
    form->FAutoSaving = false;
    rtl::ScriptedQuestioner answers;
    form_script::FormScript user;
    user.press(u"Да"_s);
    form->DeleteGoods(2);
    EXPECT_EQ(dts->ItemCount(), 1);
    EXPECT_TRUE(user.asked().at(0).text.contains(u"Удалить из ДТС товар № 2"_s));
}

// A cargo declaration of three goods items whose box 42 currency has the rate 70.
TDclMainInternal* makeDeclaration(int archiveNumber) {
    auto* dcl = new TDclMainInternal(0);
    dcl->SetState(dsCreating);
    dcl->ArchNumber()->SetAsInteger(archiveNumber);
    dcl->TypeValue()->SetText(u"1"_s);
    for (int n = 1; n <= 3; ++n) {
        // No other call here adds goods, so making number n current is also what extends the
        // declaration to three items.
        dcl->SetCurrentItem(n);
        auto* item = static_cast<TAdditionList*>(dcl->CurrentItem());
        // The weights 100, 200 and 300 tell the items apart: a linked item that shows 200 was
        // filled from item 2.
        item->Gross()->SetText(QString::number(100 * n));
        // Box 45 is in the national currency, as in a cargo declaration.
        if (TValute* box45 = item->CustomsPrice()->Current()->Valuta())
            box45->Code()->SetText(u"000"_s);
        // With 70 for 1 unit, 700 in the national currency comes to 10 in the contract's, the
        // figure the transfer test expects.
        if (item->Price42Val()) {
            item->Price42Val()->Kurs()->SetText(u"70"_s);
            item->Price42Val()->Coeff()->SetText(u"1"_s);
        }
    }
    dcl->SetCurrentItem(1);
    dcl->SetState(dsIdle);
    return dcl;
}

// The declaration's window (kind 0) with the declaration bound to it.
std::unique_ptr<TDocShowForm> declarationWindow(TDclMainInternal* dcl) {
    // SendToDeclaration is given no window and finds the open one itself, so the caller must keep
    // the returned pointer until the transfer is done. The declaration is bound as a raw pointer
    // and the tests do not delete it.
    auto window = std::make_unique<TFormDclView>();
    window->FDocKind = 0;
    window->PrepareForm();
    window->BindDocument(dcl);
    return window;
}

TEST_F(DtsViewTest, LinkedItemsComeFromTheManagersDeclarationAndAHeldNumberIsAskedAgain) {
    open(21);
    dts->ArchNumber()->SetAsInteger(47);
    TArcDocument* dcl = makeDeclaration(47);
    DocManager()->SetSource(dcl);
    // Number 1 is held by the first item, so the first answer is refused with a message and the
    // book asked again; the second answer, 2, is free.
    QList<int> answers = {1, 2};
    ValueDocBooks().Goods = [&](TArcDocument* document, vcl::TableDataset* table, const TGoodsChoiceInfo& info) {
        EXPECT_EQ(document, dcl);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(info.ArchiveNumber, 47);
        // A request beyond the two expected gets 0, because takeFirst() must not be called on an
        // empty list.
        return answers.isEmpty() ? 0 : answers.takeFirst();
    };
    goods(1)->GtdNumTov->SetAsInteger(1);
    rtl::ScriptedQuestioner questions;
    questions.answer(rtl::mrOk);
    addGoods();
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, kDtsGoodsTaken);
    EXPECT_EQ(goods(2)->GtdNumTov->GetAsInteger(), 2);
    // The gross weight of the declaration's item 2: 100 times 2.
    EXPECT_EQ(goods(2)->VesBrutto->GetText(), u"200"_s);
    // Linked, the number is read-only.
    EXPECT_EQ(goods(2)->GtdNumTov->GetState(), fsReadOnly);
}

TEST_F(DtsViewTest, WithoutADeclarationWindowNothingIsTransferred) {
    open(21);
    rtl::ScriptedQuestioner questions;
    questions.answer(rtl::mrOk);
    form->SendToDeclaration();
    // The size is asserted, not just expected, so that the test stops before the next line would
    // index an empty list.
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, kDtsNoDeclarationWindow);
}

TEST_F(DtsViewTest, CustomsValuesGoIntoBox45ByGoodsNumberSkippingMissingOnes) {
    open(21);
    TDclMainInternal* dcl = makeDeclaration(47);
    const std::unique_ptr<TDocShowForm> window = declarationWindow(dcl);
    dts->ArchNumber()->SetAsInteger(47);
    goods(1)->tzGR23->SummaRub()->SetAsFloat(700);
    addGoods();
    goods(2)->GtdNumTov->SetAsInteger(12);  // beyond the declaration's goods: skipped
    goods(2)->tzGR23->SummaRub()->SetAsFloat(1400);
    addGoods();
    goods(3)->GtdNumTov->SetAsInteger(0);   // its own goods number, 3
    goods(3)->tzGR23->SummaRub()->SetAsFloat(2100);
    // Item 2 is made current so that the last check can show that the transfer, which writes to
    // items 1 and 3, leaves the user's place in the declaration as it was.
    dcl->SetCurrentItem(2);
    form->SendToDeclaration();
    const auto box45 = [&](int n) {
        return static_cast<TAdditionList*>(dcl->Item(n))->CustomsPrice()->Current()->SummaVal()->GetAsFloat();
    };
    EXPECT_EQ(box45(1), 700);
    // The second item points to number 12 of a declaration with three goods, so its 1400 lands
    // nowhere and box 45 of item 2 stays at 0.
    EXPECT_EQ(box45(2), 0);
    EXPECT_EQ(box45(3), 2100);
    EXPECT_EQ(goods(1)->tzGR23FromGTD->SummaRub()->GetAsFloat(), 700);
    // 700 at the box 42 rate of 70 for 1 unit.
    EXPECT_EQ(goods(1)->tzGR23FromGTD->SummaVal()->GetAsFloat(), 10);
    EXPECT_EQ(dcl->CurrentItemIndex(), 2);
}

TEST_F(DtsViewTest, AWrittenBox45MarksItsItemsBox47AndBoxBAsAnEditWould) {
    open(21);
    TDclMainInternal* dcl = makeDeclaration(47);
    const std::unique_ptr<TDocShowForm> window = declarationWindow(dcl);
    const auto item = [&](int n) { return static_cast<TAdditionList*>(dcl->Item(n)); };
    // Every item and the whole document start as counted and box B without its highlight, so each
    // change checked below comes from the transfer.
    for (int n = 1; n <= 3; ++n)
        item(n)->Counted()->SetAsBoolean(true);
    dcl->KeyGR47Counted->SetAsBoolean(true);
    dcl->KeyBCounted->SetAsBoolean(true);
    dcl->tzGRB->SetHighlight(0);
    dts->ArchNumber()->SetAsInteger(47);
    // The sheet's first item points to the declaration's second, so it is item 2 that loses its
    // counted mark while 1 and 3 keep theirs. The marks held for the document as a whole fall all
    // the same.
    goods(1)->GtdNumTov->SetAsInteger(2);
    goods(1)->tzGR23->SummaRub()->SetAsFloat(700);
    form->SendToDeclaration();
    EXPECT_FALSE(item(2)->Counted()->GetAsBoolean());
    EXPECT_EQ(item(2)->Box47()->Highlight(), 1);
    EXPECT_TRUE(item(1)->Counted()->GetAsBoolean());
    EXPECT_TRUE(item(3)->Counted()->GetAsBoolean());
    EXPECT_FALSE(dcl->KeyGR47Counted->GetAsBoolean());
    EXPECT_FALSE(dcl->KeyBCounted->GetAsBoolean());
    EXPECT_EQ(dcl->tzGRB->GetHighlight(), 1);
}

TEST_F(DtsViewTest, TheIdentityDocumentKindComesFromTheDocumentBook) {
    testsupport::indexedTable(dir, "DOCUM.DBF", {{"KOD", 'C', 2, 0}, {"NAME", 'C', 30, 0}, {"ABBREV", 'C', 6, 0}},
                              {{u"10"_s, u"ВОЕННЫЙ БИЛЕТ"_s, u"ВБ"_s}, {u"21"_s, u"ПАСПОРТ"_s, u"ПАСП"_s}}, {"KOD"});
    for (const int kind : {21, 28}) {
        open(kind);
        TMarkedLine* line = dts->tzGR10b->UdLic;
        line->CodeVid->Code()->SetText(u"10"_s);
        QStringList asked;
        QString answer;
        // The hook refers to asked and answer, so the same one serves both calls: first with an
        // empty code, then with 21. It is process-wide and has to be removed before those locals
        // end with the loop pass.
        SetSpravBrowser([&](const TSpravRequest& r) {
            // Keeps the file name after the last slash, whichever way the slashes lean, and adds
            // the code the book is to open at, as in "DOCUM.DBF:10".
            asked << QString(r.TablePath).replace(u'\\', u'/').section(u'/', -1) + u":"_s + r.PositionKey;
            return TSpravChoice{answer, u"ПАСПОРТ"_s,
                                {{u"KOD"_s, answer}, {u"NAME"_s, u"ПАСПОРТ"_s}, {u"ABBREV"_s, u"ПАСП"_s}}};
        });
        form->RunHandler(u"abtnFS10BGCClick"_s, child(u"abtnFS10BGC"_s));
        EXPECT_EQ(line->CodeVid->Code()->GetText(), u"10"_s);  // nothing chosen
        answer = u"21"_s;
        form->RunHandler(u"abtnFS10BGCClick"_s, child(u"abtnFS10BGC"_s));
        SetSpravBrowser({});
        // Both requests start at 10 because the first, answered with an empty code, left the old
        // one in place.
        EXPECT_EQ(asked, (QStringList{u"DOCUM.DBF:10"_s, u"DOCUM.DBF:10"_s})) << kind;
        EXPECT_EQ(line->CodeVid->Code()->GetText(), u"21"_s) << kind;
        // The name shown is the book's ABBREV and not its NAME.
        EXPECT_EQ(line->CodeVid->NameValue()->GetText(), u"ПАСП"_s) << kind;
    }
}

TEST_F(DtsViewTest, DocumentCodesComeFromTheControlBookInTheButtonsScope) {
    open(21);
    QList<TValueDocBookRequest> asked;
    ValueDocBooks().Book = [&](const TValueDocBookRequest& r) {
        asked << r;
        return u"04021"_s;
    };
    // The buttons of the first two rows limit the book to the range 3 to 4; the third passes two
    // empty ends, which is no range.
    const struct {
        const char16_t *button, *value, *top, *bottom;
    } cases[] = {{u"abtnFS4_44", u"FS4_44", u"3", u"4"},
                 {u"abtnFS5_44", u"FS5_44", u"3", u"4"},
                 {u"abtnD06_1_44", u"D06_1_44", u"", u""}};
    for (const auto& c : cases) {
        asked.clear();
        child<QAbstractButton>(QString::fromUtf16(c.button))->click();
        const QString name = QString::fromUtf16(c.button);
        ASSERT_EQ(asked.size(), 1) << name.toStdString();
        EXPECT_EQ(asked[0].Table, u"GOSKONTR.DBF"_s);
        EXPECT_EQ(asked[0].KeyField, u"KOD"_s);
        EXPECT_EQ(asked[0].ScopeTop, QString::fromUtf16(c.top)) << name.toStdString();
        EXPECT_EQ(asked[0].ScopeBottom, QString::fromUtf16(c.bottom)) << name.toStdString();
        // The cast gives null both when the document has no such value and when it is of another
        // type.
        auto* value = dynamic_cast<TValue*>(dts->FindHeaderValue(QString::fromUtf16(c.value), 5));
        ASSERT_TRUE(value) << name.toStdString();
        EXPECT_EQ(value->GetText().trimmed(), u"04021"_s) << name.toStdString();
    }
}

TEST_F(DtsViewTest, FormTwosCurrenciesAreRatedAgainThroughTheNationalCode) {
    open(28);
    auto* goods1 = goods(1);
    ASSERT_TRUE(goods1);
    QStringList seen;
    for (const QString& box : {u"1FS11AC_"_s, u"FS11AC_"_s})
        if (auto* code = dynamic_cast<TValue*>(dts->FindHeaderValue(box, 5))) {
            code->SetText(u"840"_s);
            // Attached after the first SetText, so the log holds just what RefreshCurrencies does.
            // The code ends at the 840 it started with, but the step through 000 makes OnChange
            // run for it again. A box the document lacks is passed over here and then missing from
            // the expected list.
            code->OnChange = [&seen, box](TValue* v) { seen << box + u"="_s + v->GetText().trimmed(); };
        }
    form->RefreshCurrencies();
    EXPECT_EQ(seen, (QStringList{u"1FS11AC_=000"_s, u"1FS11AC_=840"_s, u"FS11AC_=000"_s, u"FS11AC_=840"_s}));
}

TEST_F(DtsViewTest, Box23FollowsTheSectionsAndAZeroContractRateIsNamed) {
    open(21);
    TDts1Addition* item = goods(1);
    TValute* contract = item->tzGRA->tzGR11a->Valuta();
    contract->Kurs()->SetAsFloat(70);
    contract->Coeff()->SetAsFloat(1);
    item->tzGRA->tzGR11a->SummaRub()->SetAsFloat(700);
    {
        // No answer is scripted, as a valid rate must raise no question.
        rtl::ScriptedQuestioner answers;
        form->RunHandler(u"dbeFS11ABHaveChanged"_s, child(u"dbeFS11AB"_s));
        EXPECT_TRUE(answers.questions().empty());
    }
    const double a = item->tzGRA->TotalRub->SummaRub()->GetAsFloat();
    EXPECT_NE(a, 0);
    EXPECT_DOUBLE_EQ(item->tzGR23->SummaRub()->GetAsFloat(), a);
    // The section A total is read back instead of being fixed here; at 70 for 1 unit the contract
    // currency sum is that total divided by 70.
    EXPECT_DOUBLE_EQ(item->tzGR23->SummaVal()->GetAsFloat(), a / 70);
    // There is nothing to divide by now, so the user is told and box 23 is emptied; keeping the
    // former sum would pass off an old result as the current one. The handler run this time
    // belongs to another box, which shows that it works out box 23 too.
    contract->Kurs()->SetAsFloat(0);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    form->RunHandler(u"dbeFS19HaveChanged"_s, child(u"dbeFS19"_s));
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, u"Курс валюты контракта = 0"_s);
    EXPECT_TRUE(item->tzGR23->SummaRub()->GetText().trimmed().isEmpty());
}

TEST_F(DtsViewTest, ASectionBEditShowsTheNewBox17Total) {
    open(21);
    TDts1Addition* item = goods(1);
    item->tzGRA->tzGR11a->Valuta()->Kurs()->SetAsFloat(70);
    // Each part is rounded to two places before adding: 1.005 gives 1.01, and twice that is 2.02.
    // Adding first would give 2.01.
    item->tzGRB->tzGR17a_B()->SummaRub()->SetAsFloat(1.005);
    item->tzGRB->tzGR17b_B()->SummaRub()->SetAsFloat(1.005);
    form->RunHandler(u"dbeFS13AHaveChanged"_s, child(u"dbeFS17A"_s));
    auto* shown = child<TExtLabelVar>(u"dbeFS17Sum"_s);
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(item->tzGRB->tzGR17Sum_B->GetAsFloat(), 2.02);
    // The value in the document is not enough: the box on the screen must show the new total
    // without the document being bound again.
    EXPECT_DOUBLE_EQ(shown->TextValue().trimmed().toDouble(), 2.02) << shown->TextValue().toStdString();
}

TEST_F(DtsViewTest, AZeroBox42RateSkipsTheItemAndNamesIt) {
    open(21);
    TDclMainInternal* dcl = makeDeclaration(47);
    // A zero rate would make the conversion of 700 impossible, so the item is left out, its number
    // closes the message, and nothing is recorded as sent.
    static_cast<TAdditionList*>(dcl->Item(1))->Price42Val()->Kurs()->SetText(u"0"_s);
    const std::unique_ptr<TDocShowForm> window = declarationWindow(dcl);
    dts->ArchNumber()->SetAsInteger(47);
    goods(1)->tzGR23->SummaRub()->SetAsFloat(700);
    rtl::ScriptedQuestioner questions;
    questions.answer(rtl::mrOk);
    form->SendToDeclaration();
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_TRUE(questions.questions()[0].text.endsWith(u"№ 1"_s));
    EXPECT_EQ(goods(1)->tzGR23FromGTD->SummaRub()->GetAsFloat(), 0);
}

TEST_F(DtsViewTest, TheSigningDateNumbersTheDocumentAndSetsTheRatesDate) {
    // The number is this mask, the signing date as day, month and two year digits, and the link
    // number padded to six: 12345/, 050311 and 000047. For a link of 0 form 1 leaves the last part
    // empty, while form 2 writes six zeros.
    Settings()->SetConv->NDMask->Value = u"12345/"_s;
    struct Case {
        int kind;
        int link;
        const char16_t* expected;
    };
    for (const Case& c : {Case{21, 47, u"12345/050311/000047"}, Case{21, 0, u"12345/050311/"},
                          Case{28, 0, u"12345/050311/000000"}}) {
        open(c.kind);
        // The link goes in before the date because the date's handler reads it to build the
        // number.
        dts->ArchNumber()->SetAsInteger(c.link);
        // Cleared so that the mark checked at the end can only come from the date's handler.
        dts->SetModified(false);
        QString now = u"05.03.2011"_s;
        bool action = true;
        auto* date = child<TExtLabelVar>(c.kind == 21 ? u"dbeFS10BC"_s : u"dbeFS10AA"_s);
        date->OnChange(date, QString(), now, action);
        EXPECT_EQ(dts->tzRegNom->GetText(), QString::fromUtf16(c.expected));
        EXPECT_EQ(dts->tzGR23Date->GetText(), u"05.03.2011"_s);
        EXPECT_TRUE(dts->Modified());
    }
    // A conditional number is never rewritten.
    open(21);
    dts->tzRegNom->SetText(u"Усл/1"_s);
    form->SigningDateChanged(u"05.03.2011"_s);
    EXPECT_EQ(dts->tzRegNom->GetText(), u"Усл/1"_s);
}

TEST_F(DtsViewTest, Box23IsColouredBySign) {
    open(21);
    auto* box = child<TExtLabelVar>(u"dbeFS23A"_s);
    // An empty box differs from a zero one: empty text is black, 0 is yellow.
    for (const auto& [text, colour] : {std::pair{u"100"_s, QColor(Qt::green)}, std::pair{u"0"_s, QColor(Qt::yellow)},
                                       std::pair{u"-5"_s, QColor(Qt::red)}, std::pair{QString(), QColor(Qt::black)}}) {
        QString now = text;
        bool action = true;
        box->OnChange(box, QString(), now, action);
        EXPECT_EQ(box->palette().color(QPalette::WindowText), colour) << text.toStdString();
    }
}

TEST_F(DtsViewTest, ACodeMissingFromTheClassifierIsAskedAbout) {
    open(21);
    auto* box = child<TExtLabelVar>(u"dbeFS33"_s);
    // Returns whether the entry was accepted and the text as the handler left it, which may be
    // another code than the one typed.
    const auto type = [box](const QString& text) {
        QString now = text;
        bool action = true;
        box->OnChange(box, QString(), now, action);
        return std::pair{action, now};
    };
    {
        rtl::ScriptedQuestioner answers;
        // No refuses the entry and Ignore lets the unknown code stand. The space after the second
        // code does not spare it the question, so two are counted.
        answers.answer(rtl::mrNo).answer(rtl::mrIgnore);
        EXPECT_FALSE(type(u"870321000"_s).first);
        EXPECT_TRUE(type(u"870321000 "_s).first);
        ASSERT_EQ(answers.questions().size(), 2u);
        EXPECT_EQ(answers.questions()[0].text,
                  u"Указаный Вами код товара не найден в справочнике.\rВыбрать товар по справочнику?"_s);
    }
    // Yes, and a code of another length, go to the code choice, whose answer is taken.
    ValueDocBooks().CommodityCode = [](TValue* code, bool exportFlag) {
        // The document was opened as an import, and the choice is told so.
        EXPECT_FALSE(exportFlag);
        code->SetText(u"8703210001"_s);
        return true;
    };
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrYes);
    EXPECT_EQ(type(u"870321000"_s).second, u"8703210001"_s);
    EXPECT_EQ(type(u"8703"_s).second, u"8703210001"_s);
    EXPECT_TRUE(type(QString()).first);
    // One question for three entries: 8703 went to the choice without being asked about, and an
    // empty text was accepted as it is.
    EXPECT_EQ(answers.questions().size(), 1u);
}

TEST_F(DtsViewTest, TheGoodsMenuTakesAnItemFromAnotherDocumentOfTheKind) {
    open(21);
    int asked = -1;
    const TArchiveItemLoader saved = ArchiveItemLoader();
    ArchiveItemLoader() = [&asked](QWidget*, int, int sourceKind, TArcAddition*, int) {
        asked = sourceKind;
        return false;
    };
    child<QAction>(u"mnuGoodInsOther"_s)->trigger();
    // The loader is process-wide and refers to a local of this test, so the former one goes back
    // before the test ends. Returning false from it tells the window that no item was loaded.
    ArchiveItemLoader() = saved;
    EXPECT_EQ(asked, 21);
}

TEST_F(DtsViewTest, AnyKeyInAYesNoBoxMarksItX) {
    open(21);
    form->show();
    auto* yes = child<TExtLabelVar>(u"dbeFS7AA"_s);
    // A widget counts as visible only when its parents are, so the window is shown and the box's
    // page brought up before the editor's visibility is tested.
    form->FNotebook->setCurrentIndex(1);
    form->MyExtLabelClick(yes);
    EXPECT_TRUE(form->MarkBoxFlag());
    // The click is needed for the mark flag; the editor may not be open after it, and focusing the
    // box then opens it.
    if (!form->FEditor->isVisible())
        form->FocusBox(yes);
    ASSERT_TRUE(form->FEditor->isVisible());
    // The key typed is an "a", yet the value must become "X": the flag turns any key into the
    // mark.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(form->FEditor, &press);
    EXPECT_EQ(dts->tzGR07a->Yes->GetText(), u"X"_s);
    // Another box clears the flag.
    form->MyExtLabelClick(child<TExtLabelVar>(u"dbeFS7BC"_s));
    EXPECT_FALSE(form->MarkBoxFlag());
}

// Form 1's pages are its sheet: every value stands in the frame of its box, numbered as the form numbers
// it, and the yes/no marks of boxes 7 to 9 carry "Да" and "Нет".
TEST_F(DtsViewTest, FormOnesValuesStandInTheirNumberedBoxes) {
    open(21);
    form->show();
    // Climbs from the control to the nearest frame that is a numbered box, passing over frames of
    // other modes, and gives null when there is none.
    const auto boxOf = [](QWidget* control) -> TBoxFrame* {
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
            if (auto* frame = qobject_cast<TBoxFrame*>(w); frame && frame->FrameMode() == TBoxFrame::Mode::Box)
                return frame;
        return nullptr;
    };
    // The numbers are compared as they are printed, so "1." has its full stop and "6" has none,
    // and boxes 13 and 14 share the frame "13-14". A null caption means that the caption is not
    // checked.
    const struct {
        const char16_t* control;
        const char16_t* number;
        const char16_t* caption;
    } cases[] = {
        {u"dbeFS1B", u"1.", nullptr},    {u"dbeFS2AOGRN", u"2(а)", nullptr}, {u"dbeFS5D", u"5.", nullptr},
        {u"dbeD06_2D", u"6", nullptr},   {u"dbeFS7AA", u"7(а)", u"Да"},       {u"dbeFS7AB", u"7(а)", u"Нет"},
        {u"dbeFS7CE", u"7(в)", nullptr}, {u"dbeFS8BB", u"8(б)", u"Нет"},      {u"dbeFS9BA", u"9(б)", u"Да"},
        {u"dbeFS10A", u"10(а)", nullptr}, {u"dbeFS10BG8E", u"10(б)", nullptr}, {u"dbeFS12", u"12", nullptr},
        {u"dbeFS14CK", u"13-14", nullptr}, {u"dbeFS17D", u"17", nullptr},  {u"dbeFS23B_X", u"23", nullptr},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.control);
        auto* control = child<TExtLabelVar>(name);
        ASSERT_TRUE(control) << name.toStdString();
        TBoxFrame* box = boxOf(control);
        ASSERT_TRUE(box) << name.toStdString();
        EXPECT_EQ(box->Number(), QString::fromUtf16(c.number)) << name.toStdString();
        if (c.caption) {
            EXPECT_EQ(TBoxFrame::CaptionOf(control), QString::fromUtf16(c.caption)) << name.toStdString();
        }
    }
    // The table holds samples; this loop covers every box of the notebook, so a control added
    // outside a frame fails here by name.
    for (TExtLabelVar* control : form->FNotebook->findChildren<TExtLabelVar*>())
        EXPECT_TRUE(boxOf(control)) << control->objectName().toStdString();
    // A box whose title starts with a word has no number.
    TBoxFrame* simplified = boxOf(child<QCheckBox>(u"dbeFS10b_mode"_s));
    ASSERT_TRUE(simplified);
    EXPECT_EQ(simplified->Number(), QString());
    EXPECT_EQ(simplified->Title(), u"Упрощение процедуры заявления таможенной стоимости товара:"_s);
}

TEST_F(DtsViewTest, FormTwosLinkNumberDialogSetsTheLink) {
    open(28);
    form_script::FormScript user;
    // The script is in place before the click because the dialog runs inside it; 123 goes into the
    // input EVal and, after OK, into the document's link number.
    user.fill({{u"EVal"_s, u"123"_s}}, u"OK"_s);
    child<QAbstractButton>(u"abtnF_ARC"_s)->click();
    EXPECT_EQ(dts->ArchNumber()->GetAsInteger(), 123);
}

TEST_F(DtsViewTest, TheFactoryMakesTheWindowsForKinds21And28) {
    // The factory must know the two kinds before CreateDocumentForm is asked for them.
    InstallValueDocForms();
    for (const auto& [kind, name] : {std::pair{21, u"TfrmDTS1View"_s}, std::pair{28, u"TfrmDTS2View"_s}}) {
        // The factory hands back a bare pointer, which the test takes over and deletes at the end
        // of each pass.
        std::unique_ptr<TDocShowForm> made(CreateDocumentForm(kind, 0));
        EXPECT_EQ(made->ClassName(), name);
        EXPECT_TRUE(dynamic_cast<TDtsView*>(made.get()));
        EXPECT_EQ(made->windowTitle(), kind == 21 ? u"Редактирование ДТС-1"_s : u"Редактирование ДТС-2"_s);
    }
}

}  // namespace
