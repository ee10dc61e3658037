/*
 * Checks the goods-line dialog as its caller sees it: Execute fills the fields from a TGoodInfo,
 * writes the edits back on OK and leaves the record alone on cancel. Scripted steps work on the
 * dialog while Execute is running, and an optional set of lock flags disables chosen fields.
 */
#include "ui/kit/frmGood.h"

#include "platform/rtl/Questions.h"
#include "support/FormScript.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Unit2 is not set here, so the values the first test finds in it after OK come from its edits.
TGoodInfo sampleLine() {
    TGoodInfo g;
    g.FillRulesCode = 11;
    g.Number = 3;
    g.Code = u"8471300000"_s;
    g.InvoiceValue = 1500.5;
    g.GrossWeight = 12;
    g.NetWeight = 10;
    g.Places = 2;
    g.Country = u"156"_s;
    g.Unit1 = {u"796"_s, u"ШТ"_s, 4};
    g.Power = 0.5;
    g.PowerInKw = true;
    g.CustomsValue = 99000.25;
    g.Import = false;
    return g;
}

}  // namespace

TEST(frmGood, ShowsTheLineAndOkReturnsTheEditedValues) {
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto* f = qobject_cast<TfrmGood*>(&d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(d.windowTitle(), u"Информация о товаре"_s);
        EXPECT_EQ(f->edNumber->text(), u"3"_s);
        EXPECT_EQ(f->edInvoice->text(), u"1500.5"_s);
        EXPECT_EQ(f->lblCustomsValue->text(), u"99000.25"_s);
        EXPECT_TRUE(f->cbKw->isChecked());
        // Input may use a space between thousands and a comma for decimals: "1 750,75" is read as
        // 1750.75, although the dialog itself shows 1500.5 with a point.
        f->edInvoice->setText(u"1 750,75"_s);
        f->edCountry->setText(u"276"_s);
        f->edUnit2Code->setText(u"166"_s);
        f->edUnit2Qty->setText(u"8.5"_s);
        f->cbKw->setChecked(false);
    });
    user.press(u"OK"_s);
    TGoodInfo g = sampleLine();
    TfrmGood form;
    ASSERT_TRUE(form.Execute(g));
    EXPECT_DOUBLE_EQ(g.InvoiceValue, 1750.75);
    EXPECT_EQ(g.Country, u"276"_s);
    EXPECT_EQ(g.Unit2.Code, u"166"_s);
    EXPECT_DOUBLE_EQ(g.Unit2.Quantity, 8.5);
    EXPECT_FALSE(g.PowerInKw);
    // What the dialog only carries comes back as it went in.
    EXPECT_EQ(g.FillRulesCode, 11);
    EXPECT_EQ(g.Number, 3);
    EXPECT_DOUBLE_EQ(g.CustomsValue, 99000.25);
    EXPECT_FALSE(g.Import);
}

TEST(frmGood, CancelLeavesTheLineAndABadNumberKeepsTheDialogOpen) {
    rtl::ScriptedQuestioner told;
    // Answers the message box that the bad number brings up, so the test does not wait for a user.
    told.answer(rtl::mrOk);
    form_script::FormScript user;
    user.fill({{u"edGross"_s, u"12кг"_s}}, u"OK"_s);  // refused: the dialog stays
    user.press(u"Отмена"_s);
    TGoodInfo g = sampleLine();
    TfrmGood form;
    EXPECT_FALSE(form.Execute(g));
    ASSERT_EQ(told.questions().size(), 1u);
    EXPECT_EQ(told.questions()[0].text, u"Неверное число: 12кг"_s);
    // The rejected "12кг" must not reach the record, not even as its leading 12; since the old
    // weight is also 12, the message and the false result carry the proof.
    EXPECT_DOUBLE_EQ(g.GrossWeight, 12);
    EXPECT_EQ(user.pending(), 0u);
}

TEST(frmGood, TheCallerClosesAmountFields) {
    struct Case {
        unsigned locks;
        std::vector<const char*> closed;
    };
    const Case cases[] = {
        {0, {}},
        {glInvoice | glPlaces, {"edInvoice", "edPlaces"}},
        {glWeight | glQuantity | glPower, {"edGross", "edNet", "edUnit1Qty", "edUnit2Qty", "edPower", "cbKw"}},
    };
    // Every listed field is checked in each case, so a flag that closes too much fails as surely
    // as one that closes too little.
    const char* all[] = {"edInvoice", "edGross", "edNet", "edPlaces", "edUnit1Qty", "edUnit2Qty", "edPower", "cbKw"};
    for (const Case& c : cases) {
        form_script::FormScript user;
        user.act([&](QDialog& d) {
            for (const char* name : all) {
                const bool closed = std::find_if(c.closed.begin(), c.closed.end(), [&](const char* n) {
                                        // Compares the text, as equal literals need not share one
                                        // address.
                                        return qstrcmp(n, name) == 0;
                                    }) != c.closed.end();
                EXPECT_EQ(d.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), !closed) << name;
            }
            // Closes the dialog from inside the step; no button press is queued, and Execute would
            // otherwise keep waiting.
            d.reject();
        });
        TGoodInfo g = sampleLine();
        TfrmGood form;
        form.Execute(g, c.locks);
    }
}
