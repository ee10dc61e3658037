// The payment order window: closing a changed, incomplete order asks whether to go on, a new order takes
// sheet 1, and the payment method, payer and currency buttons fill their boxes from the user's choice.
#include "ui/payment/frmPlatView.h"

#include "DocWindowFixture.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/Valute.h"
#include "model/payment/PlatMainInternal.h"
#include "model/tree/Value.h"
#include "support/FormScript.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/payment/PaymentForms.h"
#include "ui/rates/frmGetVal.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PlatViewTest : public windowtest::DocWindowTest<TfrmPlatView, TPlatMainInternal> {
  protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        InstallPaymentForms();
    }
    // A complete order on sheet 1, as a saved order comes: its values set, so it counts as changed.
    static TPlatMainInternal* completeOrder() {
        auto* order = new TPlatMainInternal;
        order->tzPlat->Inn->SetText(u"7701234567"_s);
        order->tzData->Number->SetText(u"15"_s);
        order->tzData->Date->SetText(u"01.03.2020"_s);
        order->tzData->SP->SetText(u"БН"_s);
        order->tzSumma->Valuta->Code()->SetText(u"643"_s);
        order->tzSumma->Summa->SetText(u"100"_s);
        order->TypeValue()->SetText(u"1"_s);
        return order;
    }
};

TEST_F(PlatViewTest, ClosingAChangedIncompleteOrderAsksWhetherToGoOn) {
    // The archive the base's save question is asked over.
    for (const char* table : {"ARCH_PLT.DBF", "USERPLT.DBF"})
        testsupport::indexedTable(dir, table, {{"FNOM_P", 'C', 6, 0}}, {}, {"FNOM_P"});
    struct Case {
        const char* what;
        const char16_t* typedSum;  // nullptr: the order is left as it was bound
        bool shuttingDown;
        QStringList answers;  // the order's question first when it is asked, then the save question
        bool asksOwnQuestion;
        bool stays;
    };
    const Case cases[] = {
        {"a sum of 0 is incomplete; Yes goes on", u"0", false, {u"Да"_s}, true, true},
        {"No closes on the base's road", u"0", false, {u"Нет"_s, u"Нет"_s}, true, false},
        {"complete: only the save question", u"250", false, {u"Нет"_s}, false, false},
        {"unmodified: nothing asked", nullptr, false, {}, false, false},
        {"shutting down: nothing asked", u"0", true, {}, false, false},
    };
    for (const Case& c : cases) {
        TPlatMainInternal* order = completeOrder();
        ASSERT_TRUE(order->Modified());
        open(98, order);
        EXPECT_FALSE(doc->Modified()) << c.what;  // binding is no change of the user's
        if (c.typedSum)
            typeInto(u"K95"_s, QString::fromUtf16(c.typedSum));
        EXPECT_EQ(doc->Modified(), c.typedSum != nullptr) << c.what;
        form_script::FormScript user;
        for (const QString& a : c.answers)
            user.press(a);
        ProgramShuttingDown() = c.shuttingDown;
        form->close();
        ProgramShuttingDown() = false;
        EXPECT_EQ(form->isVisible(), c.stays) << c.what;
        ASSERT_EQ(user.asked().size(), size_t(c.answers.size())) << c.what;
        const bool ownAsked = !user.asked().empty() && user.asked()[0].text.startsWith(u"Продолжить"_s);
        EXPECT_EQ(ownAsked, c.asksOwnQuestion) << c.what;
        if (ownAsked) {
            EXPECT_EQ(user.asked()[0].text,
                      u"Продолжить редактирование платежки?\n"
                      u"Вами введены не полные данные по платежному поручению. Неполные данные не могут быть "
                      u"сохранены в архиве.\n"
                      u"Вы можете отменить сохранение П/П в архиве, нажатием клавиши \"Нет\" или продолжить "
                      u"заполнение нажатием клавиши \"Да\"."_s);
            EXPECT_EQ(user.asked()[0].buttons, (QStringList{u"Да"_s, u"Нет"_s}));
        }
        if (c.stays) {
            form.reset();
        } else {
            // A closed window deletes itself.
            QPointer<TfrmPlatView> closed(form.release());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(closed.isNull()) << c.what;
        }
    }
}

TEST_F(PlatViewTest, ANewOrderTakesSheetOneAndTheTypeButtonSetsItAgain) {
    open(98);
    ASSERT_EQ(doc->TypeValue()->GetAsInteger(), 0);
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(form->FFillMode, 1);
    EXPECT_EQ(doc->TypeValue()->GetAsInteger(), 1);
    doc->TypeValue()->SetText(u"0"_s);
    press(u"abtnType"_s);
    EXPECT_EQ(doc->TypeValue()->GetAsInteger(), 1);
}

TEST_F(PlatViewTest, ThePaymentMethodIsChosenInAColumnAndStoredWithoutBlanks) {
    open(98);
    form->ChooseFillMode(nullptr);
    script.act([](QDialog& d) {
        auto* first = d.findChild<QAbstractButton*>(u"BTN0"_s);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->hasFocus() || static_cast<QPushButton*>(first)->isDefault());
        auto* second = d.findChild<QAbstractButton*>(u"BTN1"_s);
        EXPECT_GT(second->y(), first->y());  // one below the other
        second->click();
    });
    press(u"abtnSP"_s);
    EXPECT_EQ(doc->tzData->SP->GetText(), u"КТ"_s);
    EXPECT_EQ(shown(u"SP"_s), u"КТ"_s);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, u"Вид платежа"_s);
    EXPECT_EQ(script.asked()[0].buttons, (QStringList{u"   БН   "_s, u"   КТ   "_s, u"   КК   "_s}));
    // Closed without a choice: the method stays.
    script.act([](QDialog& d) { d.reject(); });
    press(u"abtnSP"_s);
    EXPECT_EQ(doc->tzData->SP->GetText(), u"КТ"_s);
}

TEST_F(PlatViewTest, ThePayerComesFromTheDomesticBookAndTheCurrencyFromTheCurrencyBook) {
    treetest::makeFixtureTable("REG_TI.txt", dir.file("REG_TI.DBF"), "declaration");
    treetest::openTable(dir.file("REG_TI.DBF"), "INN", "INN");
    sx_Close();
    open(98);
    form->ChooseFillMode(nullptr);
    onShow([](TfrmSprav& book) { choose(book, 1); });
    press(u"abtnOKPO"_s);
    EXPECT_EQ(doc->tzPlat->Inn->GetText().trimmed(), u"7701234567"_s);
    EXPECT_EQ(doc->tzPlat->KPP->GetText().trimmed(), u"770101001"_s);
    EXPECT_EQ(shown(u"INN"_s), u"7701234567"_s);

    script.act([](QDialog& d) {
        auto& book = static_cast<TfrmGetVal&>(d);
        book.BookTable()->setIndexName(u"KOD"_s);
        book.BookTable()->seek(u"840"_s);
        book.btnOk->click();
    });
    press(u"abtnK_VAL"_s);
    EXPECT_EQ(doc->tzSumma->Valuta->Code()->GetText(), u"840"_s);
    EXPECT_EQ(shown(u"K_VAL"_s), u"840"_s);
}

}  // namespace
