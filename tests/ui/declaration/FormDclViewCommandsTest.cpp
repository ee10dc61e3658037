// The remaining box commands of the declaration window: the document manager menu item, box 25 into
// box 26 by fill mode, the box 28 total and free text, the kinds of box 30, the book of operations, and
// the row list of box 27's acts (steps, typed numbers, deleting rows).
#include "DclFormFixture.h"

#include "core/ui/ExtLabelVar.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "support/FormScript.h"
#include "ui/declaration/DclBoxCommands.h"
#include "ui/docwindow/DocManager.h"

#include <QAbstractButton>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test opens a declaration through the fixture, runs a handler by its name, clicks a button
// or sets a control, and reads the outcome back from the model or the window. The document manager
// and the maker of the book window live outside the form, so they are cleared after each test.
class FormDclViewCommands : public dcltest::DclFormFixture {
  protected:
    // Both go before the fixture's own teardown: the manager's source is the fixture's
    // declaration, and the maker can hold a lambda that captures a test's locals by reference,
    // which would dangle in the next test.
    void TearDown() override {
        FreeDocManager();
        BrokOpFormMaker() = {};
        DclFormFixture::TearDown();
    }
    void click(const QString& button) {
        auto* b = child<QAbstractButton>(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->click();
    }
    // Box 27 with acts numbered 1 to n.
    TAktOHTable* acts(int n) {
        TAktOHTable* table = dcl->tzGR27;
        table->ClearRows();
        for (int i = 1; i <= n; ++i) {
            auto* row = static_cast<TAktOHItem*>(table->CreateRow());
            row->oAktOH->Number->SetText(QString::number(i));
            // One past the last row appends. Null put at a row, as below, takes that row out, so
            // the loop trims from the top until n rows are left.
            table->PutRow(table->RowCount() + 1, row);
        }
        // The first number typed also filled the blank row.
        while (table->RowCount() > n)
            table->PutRow(1, nullptr);
        showRow(1);
        return table;
    }
    // Row n shown, as the window's binding shows it.
    void showRow(int n) {
        // The row number changes under dsBinding, and dsIdle comes back at the end because the
        // box's up-down takes steps only in the idle state.
        dcl->SetState(dsBinding);
        dcl->tzGR27->tzCurrRow->SetAsInteger(n);
        dcl->tzGR27->BindControls(form.get());
        dcl->SetState(dsIdle);
    }
};

// Blank texts count as zero and a leading space is accepted; the sum drops trailing zeros, so
// 100.50 + 20 gives 120.5 and three blanks give 0.
TEST(DclBoxCommandRules, Box28TotalIsTheSumWithAPoint) {
    const struct {
        QString a, b, c, total;
    } cases[] = {{u"100.50"_s, u"20"_s, u""_s, u"120.5"_s},
                 {u""_s, u""_s, u""_s, u"0"_s},
                 {u"1.25"_s, u" 2.5"_s, u"3"_s, u"6.75"_s}};
    for (const auto& c : cases)
        EXPECT_EQ(Box28Total(c.a, c.b, c.c), c.total) << c.a.toStdString();
}

TEST_F(FormDclViewCommands, Box28TotalAndFreeText) {
    open(0);
    TBank* bank = dcl->tzGR28;
    bank->G285A->SetText(u"100.50"_s);
    bank->G285B->SetText(u"20"_s);
    for (const QString& box : {u"dbeG285A"_s, u"dbeG285C"_s}) {
        auto* label = child<TExtLabelVar>(box);
        ASSERT_TRUE(label->OnHaveChanged) << box.toStdString();
        // Emptied in each pass, so the total found for the second box can't be the one the first
        // box wrote. No text is set in G285C here: 100.50 + 20 = 120.5.
        bank->G285->SetText(QString());
        label->OnHaveChanged(label);
        EXPECT_EQ(bank->G285->GetText().trimmed(), u"120.5"_s);
    }
    click(u"abtnGR28ClrMask"_s);
    EXPECT_EQ(bank->Kind, -1);
}

TEST_F(FormDclViewCommands, Box25IntoBox26SilentInModes4To7) {
    const struct {
        int mode;
        QString answer;  // empty: nothing asked
        bool copied;
    } cases[] = {{5, u""_s, true}, {1, u"- Да, копировать"_s, true}, {1, u"- Нет, не копировать"_s, false}};
    for (const auto& c : cases) {
        // Opened anew for every case, so a copy made in one case is not still in box 26 when the
        // next one expects none.
        open(0, u"ИМ"_s, u"40"_s, c.mode);
        form->show();
        dcl->tzGR25->Code()->SetTextDirect(u"31"_s);
        form_script::FormScript script;
        if (!c.answer.isEmpty())
            script.press(c.answer);
        form->RunHandler(u"dbeFV25HaveChanged"_s, child(u"dbeFV25"_s));
        EXPECT_EQ(script.asked().size(), c.answer.isEmpty() ? 0u : 1u) << c.mode;
        if (!c.answer.isEmpty()) {
            EXPECT_EQ(script.asked()[0].text, u"Копировать данные из 25 графы в 26?"_s);
        }
        EXPECT_EQ(dcl->tzGR26->Code()->GetText().trimmed() == u"31", c.copied) << c.mode;
        // Box 26's own change copies nothing.
        dcl->tzGR26->Code()->SetTextDirect(u"40"_s);
        // The same handler takes both boxes and tells them apart by the sender. Box 25 still holds
        // 31, so a wrong copy would show as 31 in place of 40.
        form->RunHandler(u"dbeFV25HaveChanged"_s, child(u"dbeFV26"_s));
        EXPECT_EQ(dcl->tzGR26->Code()->GetText().trimmed(), u"40"_s);
    }
}

TEST_F(FormDclViewCommands, TheManagerGetsTheDeclarationOnceTheUserAllows) {
    open(0);
    // No comes first: after it no manager may have this declaration as its source, which could not
    // be told once Ignore had handed it over.
    for (int answer : {rtl::mrNo, rtl::mrIgnore}) {
        rtl::ScriptedQuestioner answers;
        answers.answer(answer);
        form->RunHandler(u"mnuDocManClick"_s, nullptr);
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_TRUE(answers.questions()[0].text.startsWith(u"Этой декларации архивный номер еще не присвоен."_s));
        EXPECT_EQ(FindDocManager() && FindDocManager()->Source() == dcl, answer == rtl::mrIgnore);
    }
    // With an archive number nothing is asked.
    FreeDocManager();
    dcl->KeyValue()->SetText(u"7"_s);
    form->RunHandler(u"mnuDocManClick"_s, nullptr);
    ASSERT_NE(FindDocManager(), nullptr);
    EXPECT_EQ(FindDocManager()->Source(), dcl);
}

TEST_F(FormDclViewCommands, Box30OffersItsFourKinds) {
    open(0);
    TValue* item = dynamic_cast<TValue*>(dcl->FindValue(u"FV30A"_s, 5));
    ASSERT_NE(item, nullptr);
    item->SetState(fsEditable);
    item->SetText(u"ТС"_s);
    form_script::FormScript script;
    script.press(u"МБТ"_s);
    click(u"abtnFV30A"_s);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].buttons, kBox30Kinds);
    EXPECT_EQ(item->GetText(), u"МБТ"_s);

    // A box the fill mode closes only says so.
    item->SetState(fsNotApplicable);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    form_script::FormScript notice;
    notice.press(u"OK"_s);
    click(u"abtnFV30A"_s);
    // The notice may come as a plain question or as a dialog form, so both are scripted and their
    // texts joined; the joined list must hold exactly one.
    const QStringList texts = notice.texts() + [&] {
        QStringList t;
        for (const rtl::Question& q : answers.questions())
            t << q.text;
        return t;
    }();
    EXPECT_EQ(texts, QStringList{u"В этом режиме поле не заполняется"_s});
    EXPECT_EQ(item->GetText(), u"МБТ"_s);
}

TEST_F(FormDclViewCommands, TheBookOfOperationsMarksTheArchiveUpdate) {
    open(0);
    // Notes the document it was run for and returns a preset result. The note goes to the test's
    // own variable, since the book belongs to whoever called the maker and may be gone by the time
    // of the check.
    struct TBook : TBrokOpWindow {
        int result;
        TArcDocument** shown;
        TBook(int r, TArcDocument** s) : result(r), shown(s) {}
        bool Ready() const override { return true; }
        int RunForDocument(TArcDocument* document) override {
            *shown = document;
            return result;
        }
    };
    TArcDocument* shown = nullptr;
    int result = rtl::mrCancel;
    // The maker reads result when it runs, so changing it to mrOk further down reaches the book
    // made for the second click.
    BrokOpFormMaker() = [&](QWidget*) { return std::make_unique<TBook>(result, &shown); };
    form->RunHandler(u"N13Click"_s, nullptr);
    EXPECT_EQ(shown, dcl);
    EXPECT_FALSE(form->FArchiveUpdatePending);
    result = rtl::mrOk;
    form->RunHandler(u"N13Click"_s, nullptr);
    EXPECT_TRUE(form->FArchiveUpdatePending);
}

TEST_F(FormDclViewCommands, ActsOfBox27StepTypeAndDelete) {
    open(0);
    TAktOHTable* table = acts(3);
    ASSERT_EQ(table->RowCount(), 3);
    auto* upDown = child<QSpinBox>(u"updnG27_I"_s);
    ASSERT_NE(upDown, nullptr);
    const auto step = [&](int to) {
        upDown->setValue(to);  // the up-down's change runs the handler
        return table->tzCurrRow->GetAsInteger();
    };
    // Sets the starting value without running the handler, so the first step tested is the one to
    // 0.
    upDown->blockSignals(true);
    upDown->setValue(1);
    upDown->blockSignals(false);
    EXPECT_EQ(step(0), 1);  // below 1: refused
    EXPECT_EQ(upDown->value(), 1);
    EXPECT_EQ(step(2), 2);
    EXPECT_EQ(step(3), 3);
    EXPECT_EQ(step(4), 4);  // the blank row after the acts
    EXPECT_EQ(step(5), 4);  // not beyond it
    // Only while idle.
    dcl->SetState(dsLoading);
    EXPECT_EQ(step(3), 4);
    dcl->SetState(dsIdle);

    // A typed number from 1 to the rows + 1.
    auto* label = child<TExtLabelVar>(u"dbeG27_I"_s);
    // With three acts the highest valid number is 3 + 1 = 4, the blank row; 5 and text that is no
    // number are invalid.
    const struct {
        QString text;
        bool valid;
    } typed[] = {{u"0"_s, false}, {u"1"_s, true}, {u"4"_s, true}, {u"5"_s, false}, {u"x"_s, false}};
    for (const auto& t : typed) {
        label->SetTextValue(t.text);
        EXPECT_EQ(label->Valid(), t.valid) << t.text.toStdString();
    }
    EXPECT_EQ(upDown->value(), 4);

    // Deleting the last of three gives row 2; the only row leaves row 1 and an empty list.
    showRow(3);
    // Building the rows and typing may have marked the declaration as changed; cleared here, so
    // the mark checked below comes from the deletion.
    dcl->SetModified(false);
    EXPECT_TRUE(child(u"btnG27_IDelItem"_s)->isEnabled());
    click(u"btnG27_IDelItem"_s);
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->tzCurrRow->GetAsInteger(), 2);
    EXPECT_TRUE(dcl->Modified());
    // Two rows are left: the first click leaves one, the second none. The current row is then 1,
    // the blank row at 0 + 1, and with nothing left to delete the button is disabled.
    showRow(1);
    click(u"btnG27_IDelItem"_s);
    click(u"btnG27_IDelItem"_s);
    EXPECT_FALSE(child(u"btnG27_IDelItem"_s)->isEnabled());
    EXPECT_EQ(table->RowCount(), 0);
    EXPECT_EQ(table->tzCurrRow->GetAsInteger(), 1);
}

}  // namespace
