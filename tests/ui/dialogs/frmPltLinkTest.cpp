// The payment order links window: the sums grid, closing by document kind, the archive choice with the
// payer and filter, a new payment order's initial values and unlinking from the link grid's keys.
#include "ui/dialogs/frmPltLink.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "model/boxes/BoxesAToD.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/PaymentLinkTables.h"
#include "support/TreeTestSupport.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

void pressDelete(QWidget* w) {
    // The event goes straight to the widget and is handled before sendEvent returns, so the grid
    // needs no focus and the result can be checked on the next line.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &key);
}

// Runs the window against small order and link tables in a temporary folder. The two hooks stand
// in for the archive window and for opening a new document, and write down what they were asked,
// so tests read "selects" and "opened" instead of driving further windows.
class PltLinkFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedArchive_ = ArchiveFolderPath;
        ArchiveFolderPath = dir.folder() + u'/';
        root_ = std::make_unique<TGraphParent>(u"Doc"_s, nullptr);
        paymenttest::makeOrders(
            dir, {{1, "12", "20240201", 100, "643", 100, "77"}, {2, "13", "20240203", 30, "840", 30, "77"}});
        paymenttest::makeLinks(dir);
        // Records the request and returns the orders listed in "chosen", without applying the
        // query to them; a test of the filter has to look at the query text. An empty list returns
        // 0, as if nothing had been picked.
        SelectArchiveDocumentsHook() = [this](TArchivSelect& s, TIdentList& orders, bool&, bool) {
            selects.push_back(s);
            for (int code : chosen) {
                auto order = std::make_shared<TIdent>(98);
                order->ArchNumber = QString::number(code);
                orders.Add(order);
            }
            return chosen.isEmpty() ? 0 : 1;
        };
        savedOpen_ = OpenNewDocumentHook();
        OpenNewDocumentHook() = [this](int kind, const QStringList& values, int parentKind) {
            // Flattens the call to one string, "kind:values@parent kind", with the values joined
            // by semicolons.
            opened.push_back(QString::number(kind) + u':' + values.join(u';') + u'@' +
                             QString::number(parentKind));
        };
    }
    void TearDown() override {
        // The form goes first, while the pay lines, the tables and the hooks it may use are still
        // there. The hooks capture this fixture, so they must not outlive it either.
        form.reset();
        SelectArchiveDocumentsHook() = nullptr;
        OpenNewDocumentHook() = savedOpen_;
        xbase::workAreas().closeAll();
        ArchiveFolderPath = savedArchive_;
    }
    TGraphBItem* row(const char* kind, double amount, const char* currency) {
        return paymenttest::payLine(root_.get(), kind, amount, currency);
    }
    // Builds and shows the window for a document kind. Kind 91 takes its rows as pay lines by
    // position, the others as box B rows. Each call replaces the previous form, so a reference
    // from an earlier call is dead after the next one.
    TfrmPltLink& make(uint8_t kind, std::vector<TGraphBItem*> rows) {
        TSourceData s;
        s.ByKinds = kind != 91;
        s.DocKind = kind;
        s.LinkTablePath = dir.qfile("USERGPL.DBF");
        s.DocKey = 5;
        // The order follows the payer question: the first entry is the sender of box 2, with INN
        // 22 and OKPO 2. The other parties have no OKPO.
        s.PartyInn = {u"22"_s, u"88"_s, u"99"_s, u"1414"_s};
        s.PartyOkpo = {u"2"_s, QString(), QString(), QString()};
        if (s.ByKinds)
            s.BoxBRows = rows;
        else
            for (size_t i = 0; i < rows.size(); ++i)
                s.PayLines[i] = rows[i];
        form = std::make_unique<TfrmPltLink>(s);
        form->Prepare();
        form->show();
        return *form;
    }
    static QString cell(QTableWidget* g, int r, int c) {
        // A cell that has no item reads as an empty string, the same as a cell with empty text.
        const QTableWidgetItem* i = g->item(r, c);
        return i ? i->text() : QString();
    }

    treetest::TempDir dir;
    std::unique_ptr<TfrmPltLink> form;
    std::vector<TArchivSelect> selects;
    QList<int> chosen;
    QStringList opened;

  private:
    QString savedArchive_;
    // Parent of the pay lines that row() hands out as plain pointers. It is declared after "form"
    // and so is destroyed before it, which is why TearDown resets the form explicitly.
    std::unique_ptr<TGraphParent> root_;
    std::function<void(int, const QStringList&, int)> savedOpen_;
};

TEST_F(PltLinkFormTest, SumsGridHasATitleRowAndAtLeastTwoRows) {
    TfrmPltLink& f = make(0, {});
    EXPECT_EQ(f.grdToPay->rowCount(), 2);
    EXPECT_EQ(cell(f.grdToPay, 0, 3), u"Остаток"_s);
    EXPECT_EQ(cell(f.grdToPay, 1, 0), QString());
    form.reset();
    // Currency "000" is counted together with 643, so three lines give two currency rows under the
    // title. The first holds 10.005 + 1 = 11.005, shown as 11.01.
    TfrmPltLink& g = make(0, {row("10", 10.005, "643"), row("20", 5, "840"), row("30", 1, "000")});
    EXPECT_EQ(g.grdToPay->rowCount(), 3);
    EXPECT_EQ(cell(g.grdToPay, 1, 0), u"643"_s);
    EXPECT_EQ(cell(g.grdToPay, 1, 3), u"11.01"_s);
    EXPECT_FALSE(g.btnEditPlat->isEnabled());
    EXPECT_FALSE(g.btnDelPlat->isEnabled());
}

TEST_F(PltLinkFormTest, ArchiveChoiceAsksThePayerAndFiltersByItsInn) {
    TfrmPltLink& f = make(0, {row("10", 100, "643"), row("20", 30, "840")});
    vcl::ScriptedDialogs user;
    f.mnuArchivPopup();
    ASSERT_EQ(f.mnuArchiv->actions().size(), 3);
    EXPECT_TRUE(f.mnuArchiv->actions()[0]->isEnabled());
    user.press(u"Гр.2 - отправитель"_s);
    // Both orders are picked. They hold 100 in 643 and 30 in 840, exactly the two sums to pay, so
    // nothing is left over for the second half of the test.
    chosen = {1, 2};
    f.mnuAddPlatClick(-1);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].DocType, 98);
    EXPECT_EQ(selects[0].OrderTag, u"KODVAL"_s);
    EXPECT_TRUE(selects[0].Interactive && selects[0].UseQuery && !selects[0].UseScope);
    EXPECT_EQ(selects[0].Query,
              u"(INN=\"22\") .and. (K_VAL == \"810\" .or. K_VAL == \"643\" .OR. K_VAL == \"840\")"_s);
    EXPECT_EQ(f.grdPlat->rowCount(), 2);
    EXPECT_EQ(cell(f.grdPlat, 0, 0), u"12 ОТ 01.02.2024"_s);
    EXPECT_EQ(cell(f.grdPlat, 0, 9), u"Гр.2 - отправитель"_s);
    EXPECT_TRUE(f.btnDelPlat->isEnabled());
    EXPECT_TRUE(f.LinksChanged());

    // Everything is paid: a line shows "Сумма уже распределена." and opens nothing; the menu is off.
    f.grdToPay->setCurrentCell(1, 0);
    user.press(u"Другой"_s).press(u"OK"_s);
    f.mnuAddPlatClick(-2);
    // The payer is still asked, but the archive is not opened: the count of requests stays at 1
    // from the first choice.
    EXPECT_EQ(selects.size(), 1u);
    EXPECT_TRUE(user.asked().back().text.contains(u"Сумма уже распределена."_s))
        << user.asked().back().text.toStdString();
    f.mnuArchivPopup();
    EXPECT_FALSE(f.mnuArchiv->actions()[0]->isEnabled());
    EXPECT_FALSE(f.mnuArchiv->actions()[1]->isEnabled());
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(PltLinkFormTest, ClosingFollowsTheDocumentKind) {
    vcl::ScriptedDialogs user;
    {
        TfrmPltLink& f = make(0, {row("10", 100, "643")});
        f.btnClose->click();  // not covered: No, nothing asked
        EXPECT_EQ(f.result(), rtl::mrNo);
        EXPECT_TRUE(user.asked().empty());
    }
    {
        TfrmPltLink& f = make(0, {row("10", 100, "643")});
        // Order 1 covers the whole line of 100. The link is made behind the window's back, so
        // LoadLinks has to follow for the window to take it in.
        f.Links().LinkByKinds(1, 100);
        f.LoadLinks();
        user.press(u"Отмена"_s).press(u"Да"_s);
        f.btnClose->click();
        // Cancel at the question keeps the window open; the second click asks again and Yes closes
        // it.
        EXPECT_TRUE(f.isVisible());
        f.btnClose->click();
        EXPECT_EQ(f.result(), rtl::mrYes);
        EXPECT_TRUE(user.asked().back().text.contains(u"Перенести номера платежек?"_s))
            << user.asked().back().text.toStdString();
    }
    {
        TfrmPltLink& f = make(182, {});
        // Kinds 182 and 91 close without a question, with Yes and OK as their results. The check
        // of pending() at the end also shows that no answer was used out of turn.
        f.btnClose->click();
        EXPECT_EQ(f.result(), rtl::mrYes);
        form.reset();
        TfrmPltLink& g = make(91, {});
        g.btnClose->click();
        EXPECT_EQ(g.result(), rtl::mrOk);
        EXPECT_TRUE(g.Links().Source.DocKind == 91);
    }
    EXPECT_EQ(user.pending(), 0u);
}

TEST_F(PltLinkFormTest, NewOrderAlwaysAsksThePayer) {
    TfrmPltLink& f = make(0, {row("10", 100, "840")});
    vcl::ScriptedDialogs user;
    // Row 0 is the title, so row 1 is the first currency line, the one that supplies K_VAL=840.
    f.grdToPay->setCurrentCell(1, 0);
    user.press(u"Гр.2 - отправитель"_s).press(u"Другой"_s);
    f.BitBtnNewPlatClick();
    f.BitBtnNewPlatClick();
    // Each on behalf of the links window's document, kind 0.
    EXPECT_EQ(opened, (QStringList{u"98:OKPO=2;INN=22;K_VAL=840@0"_s, u"98:@0"_s}));
    // Asking for a new order does not link anything by itself.
    EXPECT_EQ(f.grdPlat->rowCount(), 0);
}

TEST_F(PltLinkFormTest, LinkGridKeysActOnlyWhileTheirButtonIsEnabled) {
    TfrmPltLink& f = make(0, {row("10", 100, "643")});
    vcl::ScriptedDialogs user;
    pressDelete(f.grdPlat);
    EXPECT_TRUE(user.asked().empty());
    // Pays 50 of the 100, which enables the button and with it the Delete key.
    f.Links().LinkByKinds(1, 50);
    f.LoadLinks();
    ASSERT_EQ(f.grdPlat->rowCount(), 1);
    user.press(u"Нет"_s).press(u"Да"_s);
    pressDelete(f.grdPlat);
    EXPECT_EQ(f.grdPlat->rowCount(), 1);
    pressDelete(f.grdPlat);
    EXPECT_EQ(f.grdPlat->rowCount(), 0);
    EXPECT_TRUE(user.asked().back().text.contains(u"Отвязать платежку от ДК?"_s))
        << user.asked().back().text.toStdString();
    // Unlinking gives the 50 back, so the remainder is the full 100.00 again.
    EXPECT_EQ(cell(f.grdToPay, 1, 3), u"100.00"_s);
}

}  // namespace
