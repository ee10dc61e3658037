// The control document window: a new document's sheet, goods items appended through the goods combo and
// taken from the working tables when they hold them, the currency, payment method, taxpayer, guarantee
// kind and date pickers of its boxes, and the payment orders linked to it through "Привязки".
#include "ui/payment/frmDKView.h"

#include "DocWindowFixture.h"
#include "model/boxes/BoxesAToD.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/Valute.h"
#include "model/transit/DkMainInternal.h"
#include "model/tree/Value.h"
#include "support/FormScript.h"
#include "support/PaymentLinkTables.h"
#include "ui/dialogs/frmPltLink.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/payment/PaymentForms.h"
#include "ui/rates/frmGetVal.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class DKViewTest : public windowtest::DocWindowTest<TfrmDKView, TDkMainInternal> {
  protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        InstallPaymentForms();
    }
    // A control document of archive number 5 on sheet 1.
    void openDocument() {
        open(91);
        doc->tzFNOMP()->SetText(u"5"_s);
        form->ChooseFillMode(nullptr);
    }
    TValue* value(const QString& field) const { return dynamic_cast<TValue*>(doc->FindHeaderValue(field, 5)); }
    // The currency book's record of the code, chosen.
    void chooseCurrency(const QString& code) {
        script.act([code](QDialog& d) {
            auto& book = static_cast<TfrmGetVal&>(d);
            book.BookTable()->setIndexName(u"KOD"_s);
            book.BookTable()->seek(code);
            book.btnOk->click();
        });
    }
    // The choice dialog's button of the place (from 0), pressed.
    void pressChoice(int place) {
        script.act([place](QDialog& d) {
            auto* button = d.findChild<QAbstractButton*>(u"BTN%1"_s.arg(place));
            ASSERT_NE(button, nullptr) << place;
            button->click();
        });
    }
    // The goods combo's last entry chosen, and the new item confirmed.
    void chooseNewGoods() {
        answer(u"OK"_s);
        form->FGoodsCombo->setCurrentIndex(form->FGoodsCombo->count() - 1);
    }
};

TEST_F(DKViewTest, ANewDocumentTakesSheetOne) {
    open(91);
    form->ChooseFillMode(nullptr);
    EXPECT_EQ(doc->TypeValue()->GetAsInteger(), 1);
    EXPECT_EQ(form->FFillMode, 1);
}

TEST_F(DKViewTest, NewGoodsItemsAreNumberedOnAndTakenFromTheWorkingTablesWhenThere) {
    treetest::makeTable(dir.file("USERDK.DBF"), {{"FNOM_P", 'C', 6, 0}}, {});
    treetest::makeTable(dir.file("USERGPL.DBF"), {{"FNOM_P", 'C', 6, 0}}, {});
    // Goods item 2 of document 5 is in the working goods table, item 3 is not.
    treetest::makeTable(dir.file("USERDT.DBF"), {{"FNOM_P", 'C', 6, 0}, {"K8", 'N', 3, 0}, {"K7M2", 'C', 10, 0}},
                        {{u"000005"_s, u"2"_s, u"12"_s}});
    treetest::openTable(dir.file("USERDT.DBF"), "NOM_P", "FNOM_P+STRZERO(K8,3,0)");
    sx_Close();
    openDocument();
    chooseNewGoods();
    chooseNewGoods();
    QComboBox* combo = form->FGoodsCombo;
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    EXPECT_EQ(entries, (QStringList{u"  - 1 -"_s, u"  - 2 -"_s, u"  - 3 -"_s, u"Новый"_s}));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(combo->isEnabled());
    ASSERT_EQ(doc->ItemCount(), 3);
    EXPECT_EQ(doc->CurrentItemIndex(), 3);
    EXPECT_EQ(form->CurrentGoodsItem(), doc->Item(3));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(static_cast<TDkAddition*>(doc->Item(n))->GoodNumber->GetAsInteger(), n);
    EXPECT_EQ(static_cast<TDkAddition*>(doc->Item(2))->Marks->Amount->GetText().trimmed(), u"12"_s);
    EXPECT_TRUE(static_cast<TDkAddition*>(doc->Item(3))->Marks->Amount->GetText().trimmed().isEmpty());
    // Stepping back shows item 2's boxes; the working tables are closed again.
    combo->setCurrentIndex(1);
    EXPECT_EQ(shown(u"K7M2"_s), u"12"_s);
    EXPECT_FALSE(doc->ArchivModule()->Table(2)->GetActive());
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DKViewTest, CurrencyButtonsOpenTheCurrencyChoiceOfTheirBox) {
    openDocument();
    const struct {
        const char16_t* button;
        const char16_t* field;
        const char16_t* code;
    } cases[] = {{u"abtnK912", u"K912", u"840"}, {u"abtnK8R2", u"K8R2", u"978"}, {u"abtnK4", u"K4", u"978"}};
    for (const auto& c : cases) {
        chooseCurrency(QString::fromUtf16(c.code));
        press(QString::fromUtf16(c.button));
        EXPECT_EQ(value(QString::fromUtf16(c.field))->GetText(), QString::fromUtf16(c.code))
            << QString::fromUtf16(c.button).toStdString();
        EXPECT_EQ(shown(QString::fromUtf16(c.field)), QString::fromUtf16(c.code));
    }
    EXPECT_EQ(doc->tzKONTR->Code()->GetText(), u"978"_s);
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DKViewTest, PaymentMethodButtonsFillTheBoxNamedAfterThem) {
    openDocument();
    for (const QString& n : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"7"_s, u"8"_s}) {
        pressChoice(1);  // "КТ"
        press(u"abtnFV47E"_s + n);
        ASSERT_EQ(script.asked().back().title, kPaymentKindTitle) << n.toStdString();
        EXPECT_EQ(value(u"FV47E"_s + n)->GetText(), u"КТ"_s) << n.toStdString();
        EXPECT_EQ(shown(u"FV47E"_s + n), u"КТ"_s) << n.toStdString();
    }
    // The payment-kind buttons offer nothing yet.
    const size_t asked = script.asked().size();
    press(u"abtnFV47A3"_s);
    press(u"abtnK911"_s);
    EXPECT_EQ(script.asked().size(), asked);
}

TEST_F(DKViewTest, TheTaxpayerComesFromTheDomesticBook) {
    treetest::makeFixtureTable("REG_TI.txt", dir.file("REG_TI.DBF"), "declaration");
    treetest::openTable(dir.file("REG_TI.DBF"), "INN", "INN");
    sx_Close();
    openDocument();
    onShow([](TfrmSprav& book) { choose(book, 1); });
    press(u"abtnK6"_s);
    EXPECT_EQ(doc->tzOKPO->Inn->GetText().trimmed(), u"7701234567"_s);
    EXPECT_EQ(shown(u"K6"_s), u"7701234567"_s);
}

TEST_F(DKViewTest, GuaranteeKindsAreChosenAndTheBoxIsShownAgainEvenOnCancel) {
    openDocument();
    const struct {
        const char16_t* button;
        int place;  // -1: closed without a choice
        const char16_t* stored;
    } cases[] = {{u"abtnK1011", 0, u"ГБ"}, {u"abtnK1021", 1, u"ЗТ"}, {u"abtnK1071", 2, u"ДТ"},
                 {u"abtnK1011", -1, u"ГБ"}};
    for (const auto& c : cases) {
        const QString field = QString::fromUtf16(c.button).mid(4);
        TValue* box = value(field);
        ASSERT_NE(box, nullptr) << field.toStdString();
        if (c.place >= 0) {
            pressChoice(c.place);
        } else {
            // Written behind the window's back: only showing the box again makes it visible.
            box->Locked = true;
            box->SetText(u"ГБ"_s);
            box->Locked = false;
            script.act([](QDialog& d) { d.reject(); });
        }
        press(QString::fromUtf16(c.button));
        EXPECT_EQ(script.asked().back().title, u"Возможные виды обеспечения уплаты платежей"_s);
        EXPECT_EQ(box->GetText(), QString::fromUtf16(c.stored)) << field.toStdString();
        EXPECT_EQ(shown(field), QString::fromUtf16(c.stored)) << field.toStdString();
    }
    // A button of a box the document does not have asks nothing.
    QToolButton stray(form.get());
    stray.setObjectName(u"abtnK1099"_s);
    const size_t asked = script.asked().size();
    form->RunHandler(u"abtnMKClick"_s, &stray);
    EXPECT_EQ(script.asked().size(), asked);
}

TEST_F(DKViewTest, TheFillingDateIsPickedInTheCalendar) {
    openDocument();
    doc->tzFDATE->SetText(u"01.02.2003"_s);
    QDate openedOn;
    script.act([&openedOn](QDialog& d) {
        auto* calendar = d.findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        openedOn = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2024, 5, 17));
        d.accept();
    });
    press(u"abtnGR54A"_s);
    EXPECT_EQ(openedOn, QDate(2003, 2, 1));
    EXPECT_EQ(doc->tzFDATE->GetText(), u"17.05.2024"_s);
    EXPECT_EQ(shown(u"FV54A"_s), u"17.05.2024"_s);
}

TEST_F(DKViewTest, F3ShowsTheLinkedPaymentOrdersAndAChangedLinkMarksTheDocument) {
    paymenttest::makeOrders(dir, {{1, "12", "20240201", 100, "643", 100, "77"}});
    paymenttest::makeLinks(dir, {{1, 50, "8", "10"}});
    openDocument();
    TGraphBItem* toPay = doc->PayLine(0);
    toPay->Shifr()->SetText(u"10"_s);
    toPay->Amount()->SetText(u"100"_s);
    toPay->Valuta()->Code()->SetText(u"643"_s);
    // The operation's stamp as a saved document brings it, which no change may renew.
    for (auto [stamp, text] : {std::pair{doc->DateValue(), u"01.03.2024"_s}, std::pair{doc->TimeValue(), u"10:20:30"_s}}) {
        stamp->Locked = true;
        stamp->SetText(text);
        stamp->Locked = false;
    }
    doc->SetModified(false);
    QList<int> offered{1};
    SelectArchiveDocumentsHook() = [&offered](TArchivSelect&, TIdentList& orders, bool&, bool) {
        for (int code : offered) {
            auto order = std::make_shared<TIdent>(98);
            order->ArchNumber = QString::number(code);
            orders.Add(order);
        }
        return 1;
    };
    for (const bool linking : {false, true}) {
        script.act([this, linking](QDialog& d) {
            auto& links = static_cast<TfrmPltLink&>(d);
            const TSourceData& s = links.Links().Source;
            EXPECT_EQ(s.DocKind, 91);
            EXPECT_EQ(s.ByKinds, 0);
            EXPECT_EQ(s.LinkTable, doc->ArchivModule()->Table(7));
            for (int kind = 0; kind < 13; ++kind)
                EXPECT_EQ(s.PayLines[size_t(kind)], doc->PayLine(kind)) << kind;
            EXPECT_EQ(s.DocKey, 5);
            for (size_t p = 0; p < 4; ++p)
                EXPECT_TRUE(s.PartyInn[p].isEmpty() && s.PartyOkpo[p].isEmpty()) << p;
            EXPECT_EQ(s.IsImport, 0);
            EXPECT_EQ(s.DateOp, u"01.03.2024"_s);
            EXPECT_EQ(s.TimeOp, u"10:20:30"_s);
            if (linking) {
                // The order already linked is taken again from the archive for the currency's line.
                links.mnuArchivPopup();
                links.mnuArchiv->actions().at(1)->trigger();
            }
            links.btnClose->click();
        });
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F3);
        EXPECT_EQ(script.pending(), 0u) << linking;
        EXPECT_EQ(doc->Modified(), linking);
    }
    SelectArchiveDocumentsHook() = nullptr;
}

}  // namespace
