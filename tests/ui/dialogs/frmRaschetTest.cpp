// The customs value split dialog: the costs the delivery terms allow, the grey mode, the value
// declaration layout, the goods grid, the currency picker, the goods buttons, closing, and the report.
#include "ui/dialogs/frmRaschet.h"

#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ArrowButton.h"
#include "model/documents/ValKurs.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/CodePage.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"
#include "support/FormScript.h"
#include "support/RatesTable.h"
#include "support/TreeTestSupport.h"
#include "ui/dialogs/PictureFields.h"
#include "ui/dialogs/RaschetReport.h"
#include "ui/dialogs/frmGood.h"
#include "ui/kit/HtmView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace dialogfields;

namespace {

bool raschetGreyed(const QWidget* w) {
    // Tells the grey paint apart from a disabled field: in grey mode a barred cost is painted like
    // this and can still be typed into.
    return w->palette().color(QPalette::Base) == QColor(0xC0, 0xC0, 0xC0);
}

// Each test gets its own rates and settings in a temporary folder. Paths, settings, the rates
// cache and the two choosers are global, so all of them are put back or cleared for the next test.
class FrmRaschetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = SharedFolderPath;
        savedWork_ = WorkDir;
        // The grey-mode choice is saved with the settings, into the work folder.
        WorkDir = StoredFolder(dir.folder());
        SharedFolderPath = StoredFolder(dir.folder());
        // Both rates are per one unit and start on 1 January 2020, before the document date of 1
        // March 2020 set in fill(), so a lookup for that date finds them.
        ratestest::makeRatesTable(dir.path() + "/", {{"840", 1, 70.0, "20200101"}, {"978", 1, 80.0, "20200101"}});
        // The rates object is shared by all tests; without this it could answer from the table of
        // an earlier one.
        ValKurs().ClearCache();
        CreateSettings();
        // Set a second time, so the rates folder is the temporary one whatever CreateSettings did
        // to the path.
        SharedFolderPath = StoredFolder(dir.folder());
        savedCurrency_ = RaschetCurrencyChooser();
        savedTerms_ = RaschetTermsChooser();
    }
    void TearDown() override {
        // The tests replace the choosers with lambdas, one of which captures a local by reference,
        // so the old ones must come back before the next test.
        RaschetCurrencyChooser() = savedCurrency_;
        RaschetTermsChooser() = savedTerms_;
        // The report test leaves the viewer open. It is deleted while the settings still exist.
        if (TfrmHtmView* view = HtmView())
            delete view;
        DestroySettings();
        ValKurs().ClearCache();
        SharedFolderPath = saved_;
        // The paths are restored after the settings are gone, so anything written on the way still
        // lands in the temporary folder.
        WorkDir = savedWork_;
    }
    // Two goods of 10 and 20 kg worth 100 each and the four costs of 30 in the national currency.
    static void fill(TCustomsCost& model, uint8_t kind = 0, const QString& terms = QString()) {
        // The costs start as allowed whatever the terms, so a barred cost in a test was barred by
        // the dialog and not by this data. Equal values with weights of 10 and 20 make it visible
        // whether a cost was divided by weight, 10 and 20, or evenly, 15 and 15.
        model.DocKind = kind;
        model.DocNumber = u"10130010/010320/0000001"_s;
        model.DocDate = rtl::encodeDate(2020, 3, 1);
        model.IsImport = true;
        model.TermsCode = terms;
        model.CalcCurrency = {u"000"_s, 1};
        model.ContractCurrency = {u"000"_s, 1};
        for (double w : {10.0, 20.0}) {
            TTovar& line = model.AddGoods();
            line.GrossWeight = w;
            line.InvoiceValue = 100;
            line.Code = u"8471300000"_s;
        }
        for (int k = 0; k < CostKindCount; ++k)
            model.Costs[size_t(k)] = {0, k == ckOther ? 0.0 : 30.0, u"000"_s, 1, true};
    }
    static bool settingOn() { return Settings()->SetGr47->EnableFillGrayF5->Value; }

    treetest::TempDir dir;
    QString saved_;
    QString savedWork_;
    std::function<QString(const QString&)> savedCurrency_;
    std::function<int(const QString&, QString&, QString&)> savedTerms_;
};

// The flags follow the order of the cost kinds, the fourth being the cost after the border. Codes
// "30" and "0" behave like blank terms and allow everything.
TEST_F(FrmRaschetTest, DeliveryTermsAllowTheirCostsBlankTermsAllowAll) {
    struct Case {
        QString code;
        std::array<bool, 4> allowed;
    };
    const Case cases[] = {{u"01"_s, {true, true, true, false}},  {u"22"_s, {true, true, true, false}},
                          {u"05"_s, {true, false, true, false}}, {u"24"_s, {false, false, true, true}},
                          {u"08"_s, {false, false, false, true}}, {u"11"_s, {false, false, true, false}},
                          {u"30"_s, {true, true, true, true}},    {u"0"_s, {true, true, true, true}},
                          {QString(), {true, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        TCustomsCost model;
        fill(model, 0, c.code);
        form_script::FormScript user;
        user.act([&c](QDialog& d) {
            auto& f = static_cast<TfrmRaschet&>(d);
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(f.Model().Costs[k].Allowed, c.allowed[k]) << k;
            // A recalculation clears what the terms bar.
            f.bnRecalc->click();
            for (size_t k = 0; k < 4; ++k) {
                // A barred cost loses its amount and its field is switched off; an allowed one
                // keeps its 30 and stays open.
                EXPECT_DOUBLE_EQ(f.Model().Costs[k].Amount, c.allowed[k] ? 30.0 : 0.0) << k;
                EXPECT_EQ(f.edAmount[k]->isEnabled(), c.allowed[k]) << k;
            }
            f.bnCancel->click();
        });
        TfrmRaschet form(model);
        EXPECT_FALSE(form.Execute());
    }
}

TEST_F(FrmRaschetTest, ChosenTermsClearTheBarredCostsAndRecalculate) {
    // Plays the user picking terms 08. The result 1 means that a choice was made, and the code and
    // letters come back through the references.
    RaschetTermsChooser() = [](const QString&, QString& code, QString& letters) {
        code = u"08"_s;
        letters = u"DDP"_s;
        return 1;
    };
    TCustomsCost model;
    fill(model, 0, u"01"_s);
    model.TermsLetters = u"EXW"_s;
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmRaschet&>(d);
        // Shown as loaded: the barred cost after the border goes at the first recalculation.
        EXPECT_DOUBLE_EQ(f.Model().TotalCustomsValue, 200 + 90 - 30);
        f.abtnovKod->OnClick(f.abtnovKod);
        // The field shows the letters, although the rules work by the code.
        EXPECT_EQ(f.edUslovKod->text(), u"DDP"_s);
        EXPECT_DOUBLE_EQ(f.Model().Costs[ckTransportToBorder].Amount, 0);
        EXPECT_DOUBLE_EQ(f.Model().Costs[ckInsurance].Amount, 0);
        EXPECT_DOUBLE_EQ(f.Model().Costs[ckAfterBorder].Amount, 30);
        // Terms 08 leave just the cost after the border, which is deducted: 200 for the goods less
        // 30 gives 170, where the loaded total was 200 + 90 - 30 = 260. Choosing the terms
        // recalculates without a press of the button.
        EXPECT_DOUBLE_EQ(f.Model().TotalCustomsValue, 200 - 30);
        EXPECT_FALSE(f.edAmount[ckLoading]->isEnabled());
        EXPECT_TRUE(f.edAmount[ckAfterBorder]->isEnabled());
        f.bnClose->click();
    });
    TfrmRaschet form(model);
    ASSERT_TRUE(form.Execute());
    // Closing with bnClose accepts the dialog, so the chosen terms reach the caller's model.
    EXPECT_EQ(model.TermsCode, u"08"_s);
    EXPECT_EQ(model.TermsLetters, u"DDP"_s);
}

TEST_F(FrmRaschetTest, GreyModeKeepsBarredCostsEnterableAndIsRemembered) {
    // Set before the form is built, so the check box has to take its state from the settings.
    Settings()->SetGr47->EnableFillGrayF5->Value = true;
    TCustomsCost model;
    fill(model, 0, u"08"_s);
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmRaschet&>(d);
        EXPECT_TRUE(f.cbEnabledGray->isChecked());
        f.bnRecalc->click();
        // Terms 08 bar this cost, and without the grey mode the recalculation would have set it to
        // 0.
        EXPECT_DOUBLE_EQ(f.Model().Costs[ckTransportToBorder].Amount, 30);
        // Enabled and greyed together: the colour warns that the terms bar the cost, and the field
        // still takes input.
        EXPECT_TRUE(f.edAmount[ckTransportToBorder]->isEnabled());
        EXPECT_TRUE(raschetGreyed(f.edAmount[ckTransportToBorder]));
        EXPECT_FALSE(raschetGreyed(f.edAmount[ckAfterBorder]));
        // Off again through the label: the barred costs go.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // The label acts as part of the check box, so a mouse release on it is enough to switch
        // the mode.
        QApplication::sendEvent(f.blEnabledGray_1, &release);
        EXPECT_FALSE(f.cbEnabledGray->isChecked());
        // The setting is already off while the dialog is open. The Cancel that follows does not
        // bring it back.
        EXPECT_FALSE(settingOn());
        // Cleared by switching the mode off, with no recalculation asked for.
        EXPECT_DOUBLE_EQ(f.Model().Costs[ckTransportToBorder].Amount, 0);
        EXPECT_FALSE(f.edAmount[ckTransportToBorder]->isEnabled());
        EXPECT_FALSE(raschetGreyed(f.edAmount[ckTransportToBorder]));
        f.bnCancel->click();
    });
    TfrmRaschet form(model);
    EXPECT_FALSE(form.Execute());
}

TEST_F(FrmRaschetTest, ValueDeclarationHasNoOtherCostsNorGreyChoiceAndClearsNothing) {
    TCustomsCost model;
    fill(model, 21, u"08"_s);
    // A zero amount next to one of 30. Terms 08 bar both costs, so any difference between their
    // fields comes from the amounts.
    model.Costs[ckLoading].Amount = 0;
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmRaschet&>(d);
        EXPECT_TRUE(f.lbl99->isHidden());
        EXPECT_TRUE(f.edAmount[ckOther]->isHidden());
        EXPECT_TRUE(f.cbEnabledGray->isHidden());
        EXPECT_TRUE(f.blEnabledGray_1->isHidden());
        f.bnRecalc->click();
        // For kind 21 the terms clear nothing: transport keeps its 30, where kind 0 with the same
        // terms loses it.
        EXPECT_DOUBLE_EQ(f.Model().Costs[ckTransportToBorder].Amount, 30);
        EXPECT_TRUE(f.edAmount[ckTransportToBorder]->isEnabled());
        // Here the amount decides: the field with 0 is off and the one with 30 is on.
        EXPECT_FALSE(f.edAmount[ckLoading]->isEnabled());
        f.bnCancel->click();
    });
    TfrmRaschet form(model);
    EXPECT_FALSE(form.Execute());
}

TEST_F(FrmRaschetTest, GoodsGridRowsTotalsAndMovedColumns) {
    TCustomsCost model;
    fill(model, 0, u"01"_s);
    model.FillRulesCode = 11;
    model.Item(0).Country = {u"156"_s, u"КИТАЙ"_s};
    // A country without a name is shown as the bare code, with no empty brackets after it.
    model.Item(1).Country = {u"156"_s, QString()};
    model.Item(0).ExtraUnit = {u"796"_s, u"шт"_s, 4};
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& f = static_cast<TfrmRaschet&>(d);
        QTableWidget* g = f.grdGoods;
        ASSERT_EQ(g->rowCount(), 3);
        EXPECT_EQ(g->horizontalHeaderItem(5)->text(), u"Таможенная стоимость"_s);
        // The total of 260 is 200 + 90 - 30, as the cost after the border is still in the loaded
        // data. The first line is 100 + 10 + 10 + 15 - 10 = 125 and the second 100 + 20 + 20 + 15
        // - 20 = 135: one added cost is divided evenly, the rest by weight, 1 to 2.
        EXPECT_EQ(g->item(0, 5)->text(), u"125"_s);
        EXPECT_EQ(g->item(1, 5)->text(), u"135"_s);
        EXPECT_EQ(g->item(0, 8)->text(), u"156 (КИТАЙ)"_s);
        EXPECT_EQ(g->item(1, 8)->text(), u"156"_s);
        EXPECT_EQ(g->item(0, 9)->text(), u"<не вычисляется>"_s);
        EXPECT_EQ(g->item(0, 10)->text(), u"796 (шт)"_s);
        EXPECT_EQ(g->item(2, 0)->text(), u"Итого"_s);
        EXPECT_EQ(g->item(2, 3)->text(), u"200"_s);
        EXPECT_EQ(g->item(2, 5)->text(), u"260"_s);
        EXPECT_EQ(g->item(2, 9)->text(), u"<не вычисляется>"_s);
        // Moves the column on the screen only. Its logical index stays 5, so items are still
        // addressed by 5, and the recalculation must not undo the new position.
        g->horizontalHeader()->moveSection(5, 1);
        f.bnRecalc->click();
        const int at = g->horizontalHeader()->visualIndex(5);
        EXPECT_EQ(at, 1);
        // Terms 01 bar the cost after the border, which the recalculation cleared.
        EXPECT_EQ(g->item(0, g->horizontalHeader()->logicalIndex(at))->text(), u"135"_s);
        f.bnCancel->click();
    });
    TfrmRaschet form(model);
    EXPECT_FALSE(form.Execute());
}

TEST_F(FrmRaschetTest, CurrencyPickerOnlyForAnAmountAndF4) {
    QStringList opened;
    // Notes the code the picker was opened with and answers with dollars each time.
    RaschetCurrencyChooser() = [&opened](const QString& code) {
        opened << code;
        return u"840"_s;
    };
    TCustomsCost model;
    fill(model, 0, u"01"_s);
    model.Costs[ckLoading].Amount = 0;
    form_script::FormScript user;
    user.act([&opened](QDialog& d) {
        auto& f = static_cast<TfrmRaschet&>(d);
        // The loading cost is 0, so its button opens nothing.
        f.abtnCode[ckLoading]->OnClick(f.abtnCode[ckLoading]);
        EXPECT_TRUE(opened.isEmpty());
        f.edCode[ckTransportToBorder]->setFocus();
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QApplication::sendEvent(f.edCode[ckTransportToBorder], &f4);
        ASSERT_EQ(opened.size(), 1);
        // The picker gets the code now in the field, so it can start from the current currency.
        EXPECT_EQ(opened[0], u"000"_s);
        EXPECT_EQ(f.edCode[ckTransportToBorder]->text(), u"840"_s);
        EXPECT_DOUBLE_EQ(f.Model().Costs[ckTransportToBorder].Rate, 70);
        // The rate comes from the rates table: 30 at 70 is 2100 in the national currency.
        EXPECT_DOUBLE_EQ(f.Model().Costs[ckTransportToBorder].Share, 2100);
        f.abtnKontr->OnClick(f.abtnKontr);
        EXPECT_EQ(f.Model().ContractCurrency.Code, u"840"_s);
        EXPECT_DOUBLE_EQ(f.Model().ContractCurrency.Rate, 70);
        // Ctrl+Enter in the grid accepts the dialog like the closing button, which is why Execute
        // returns true below.
        QKeyEvent save(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QApplication::sendEvent(f.grdGoods, &save);
    });
    TfrmRaschet form(model);
    ASSERT_TRUE(form.Execute(u"Разбиение ДТС"_s));
    EXPECT_EQ(form.windowTitle(), u"Разбиение ДТС"_s);
    EXPECT_EQ(model.Costs[ckTransportToBorder].Currency, u"840"_s);
}

TEST_F(FrmRaschetTest, GoodsButtonsAddEditAndDelete) {
    TCustomsCost model;
    fill(model, 0, u"01"_s);
    model.Item(0).IsCommon = true;
    form_script::FormScript user;
    rtl::ScriptedQuestioner messages;
    // Messages go through the questioner, not through the form script, so the refusal to delete
    // needs its answer here.
    messages.answer(rtl::mrOk);
    user.act([&user](QDialog& d) {
        auto& f = static_cast<TfrmRaschet&>(d);
        // Insert in the grid: a new line, cancelled in its dialog, goes again.
        f.grdGoods->setFocus();
        QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        QApplication::sendEvent(f.grdGoods, &insert);
        // The new line had been added before its dialog opened. Cancelling the dialog takes it out
        // again, which leaves the two loaded goods.
        EXPECT_EQ(f.Model().Count(), 2);
        f.bnNewGood->click();
        ASSERT_EQ(f.Model().Count(), 3);
        EXPECT_EQ(f.grdGoods->currentRow(), 2);
        // The new line was kept with the weight typed in the second goods dialog, and the grid
        // moved to its row.
        EXPECT_DOUBLE_EQ(f.Model().Item(2).GrossWeight, 5);
        // The common first line cannot go; another can, and the totals row never counts.
        f.grdGoods->setCurrentCell(0, 0);
        f.bnDelGood->click();
        EXPECT_EQ(f.Model().Count(), 3);
        // With three goods in rows 0 to 2, row 3 is the totals. Deleting there does nothing and
        // shows no message, as the single question counted at the end confirms.
        f.grdGoods->setCurrentCell(3, 0);
        f.bnDelGood->click();
        EXPECT_EQ(f.Model().Count(), 3);
        f.grdGoods->setCurrentCell(1, 0);
        f.bnDelGood->click();
        EXPECT_EQ(f.Model().Count(), 2);
        // The added line moves up into the gap and is renumbered from 3 to 2, so the numbers stay
        // without holes.
        EXPECT_EQ(f.Model().Item(1).Number, 2);
        EXPECT_EQ(user.pending(), 0u);
        f.bnCancel->click();
    });
    // The goods dialogs open inside the step above, in this order: the first is cancelled, the
    // second filled in and accepted.
    user.press(u"Отмена"_s);
    user.act([](QDialog& d) {
        auto& g = static_cast<TfrmGood&>(d);
        SetNumber(g.edRVesBrutto, 5);
        SetNumber(g.edFactCost, 50);
        g.bnOK->click();
    });
    TfrmRaschet form(model);
    EXPECT_FALSE(form.Execute());
    ASSERT_EQ(messages.questions().size(), 1u);
    EXPECT_EQ(messages.questions()[0].text, u"\"Общий\" товар не может быть удален!"_s);
}

TEST_F(FrmRaschetTest, ReportLeavesOutTheCostsTheDocumentHasNot) {
    TCustomsCost model;
    fill(model, 0, u"01"_s);
    model.Costs[ckInsurance].Amount = 0;
    model.UsdRate = 70;
    model.EurRate = 80;
    // The report is made from the model directly, with no dialog to apply the terms. The cost
    // after the border therefore keeps its 30 and its column, although terms 01 would bar it.
    model.Calculate();
    const QString html = CustomsCostReportBody(model, u"Отчет"_s);
    EXPECT_TRUE(html.contains(u"<TITLE>Отчет</TITLE>"_s));
    EXPECT_TRUE(html.contains(u"charset=windows-1251"_s));
    // Amounts are padded to nine characters, money with two decimals and rates with four, so the
    // spaces belong to the expected text.
    EXPECT_TRUE(html.contains(u"Транспорт до границы: <B>    30.00</B>"_s));
    EXPECT_TRUE(html.contains(u"Курс доллара:<B>  70.0000</B>"_s));
    EXPECT_FALSE(html.contains(u">Страхование</TD>"_s));
    EXPECT_FALSE(html.contains(u">Прочие расходы</TD>"_s));
    EXPECT_TRUE(html.contains(u"<TD WIDTH=0%>Транспорт до границы</TD>"_s));
    EXPECT_TRUE(html.contains(u"<TD WIDTH=0%>Транспорт после границы</TD>"_s));
    EXPECT_TRUE(html.contains(u"фактурная стоимость + транспортные расходы"_s));
    // Two goods rows and the totals, each with ten cells: twelve columns less the two absent costs.
    const qsizetype cells = html.count(u"<TD WIDTH=0% BGCOLOR=#FFFFFF>"_s) + html.count(u"<TD WIDTH=0% >"_s);
    EXPECT_EQ(cells, 30);
    EXPECT_TRUE(html.contains(u"<TD WIDTH=0% ><I><B>Итого</B></I></TD>"_s));

    const QString file = WriteCustomsCostReport(model);
    QFile written(RealPath(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The page declares windows-1251, so the file's bytes have to be decoded with that code page
    // and not as UTF-8.
    const QString text = win::toQString(std::string_view(bytes.constData(), size_t(bytes.size())), win::CodePage::Cp1251);
    EXPECT_TRUE(text.contains(u"Расчет таможенной стоимости для "_s));
    EXPECT_TRUE(text.endsWith(u"</BODY> </HTML>\n"_s));
    // Writing the report also opens the viewer, which TearDown deletes.
    ASSERT_NE(HtmView(), nullptr);
}

}  // namespace
