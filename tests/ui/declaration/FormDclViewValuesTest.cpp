// The declaration window's value boxes: the transfers into boxes 38 and 45 under AutoFill and
// AskAutoFill, the contract rate of box 23, box 19's containers, the payment orders, the duty preference
// and the power unit.
#include "ui/declaration/FormDclViewValues.h"

#include "DclRatesFixture.h"
#include "ui/declaration/FormDclViewBack.h"
#include "core/data/LTable.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Units.h"
#include "model/documents/Valute.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the tests two shortcuts: the settings that steer the transfers, and a run of a change
// handler with all of its in and out values supplied. Document, items and rates come from the base
// fixture.
class FormDclViewValuesTest : public dclrates::DclRatesFixture {
  protected:
    // A reference into the shared settings, not a copy: what one loop round writes is still there
    // in the next, so each test sets the values it depends on.
    TSetSpecial& special() const { return *Settings()->SetSpecial; }
    // The handler as the box runs it before taking the text: the accept flag it leaves.
    bool change(const QString& handler, const QString& oldText, QString newText, QObject* sender = nullptr) {
        // Starts as true, so a false result can only come from the handler refusing the text.
        bool accept = true;
        // The event holds pointers to the parameters and to the local flag. The handler may
        // rewrite newText in place, and the pointers are good only for the duration of this call.
        form->RunHandler(handler, TDclEvent{sender, &oldText, &newText, &accept, nullptr});
        // Keeps the text as the handler left it, for tests where the typed value is replaced, such
        // as "г" turned into "Г".
        last = newText;
        return accept;
    }
    QString last;
};

// Runs the box 35 handler with 12 typed over 10 and looks at what reaches box 38. Each round sets
// both settings and box 38 first, since the round before may have changed any of them.
TEST_F(FormDclViewValuesTest, GrossWeightGoesToBox38AsAutoFillAndTheAnswerSay) {
    open(1);
    struct Case {
        bool autoFill;
        QString ask;
        double net;
        int answer;  // 0: no question expected
        // Whether the scripted answer also ticks the "remember" box; only then does AskAutoFill
        // change.
        bool checked;
        double expected;
        QString askAfter;
    };
    // With AutoFill off box 38 stays 0; with it on an empty box takes 12 unasked. Over a filled
    // box, "6" replaces 5 with 12 silently, "7" keeps 5 silently, and an empty setting asks. A
    // ticked answer is then stored: Yes as "6", No as "7".
    const Case cases[] = {
        {false, u""_s, 0, 0, false, 0, u""_s},         {true, u""_s, 0, 0, false, 12, u""_s},
        {true, u"6"_s, 5, 0, false, 12, u"6"_s},       {true, u"7"_s, 5, 0, false, 5, u"7"_s},
        {true, u""_s, 5, rtl::mrYes, false, 12, u""_s}, {true, u""_s, 5, rtl::mrNo, true, 5, u"7"_s},
        {true, u""_s, 5, rtl::mrYes, true, 12, u"6"_s},
    };
    for (const Case& c : cases) {
        special().AutoFill->Value = c.autoFill;
        special().AskAutoFill->Value = c.ask;
        goods(1)->Net()->SetAsFloat(c.net);
        // A new questioner for each case makes the question count start from zero.
        rtl::ScriptedQuestioner user;
        if (c.answer)
            user.answer(c.answer, c.checked);
        change(u"dbeFV35Change"_s, u"10"_s, u"12"_s);
        EXPECT_EQ(user.questions().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(user.questions()[0].title, u"Графа 38 не пуста"_s);
        }
        EXPECT_DOUBLE_EQ(goods(1)->Net()->GetAsFloat(), c.expected) << c.ask.toStdString() << c.net;
        EXPECT_EQ(special().AskAutoFill->Value, c.askAfter);
    }
}

// Three stages on one document: typing in mode 11, a rate run in mode 11, and a rate run in mode
// 1. Box 45 of item 1 keeps its 120 from the first stage to the end.
TEST_F(FormDclViewValuesTest, InvoiceValueInFillMode11AlwaysReplacesBox45_TheRateRunNever) {
    open(2);
    TValue* box45 = goods(1)->CustomsPrice()->Current()->SummaVal();
    box45->SetAsFloat(50);
    // Switched off to show that mode 11 does not depend on AutoFill: 50 still becomes 120, and no
    // question is put.
    special().AutoFill->Value = false;
    form->FFillMode = 11;
    {
        rtl::ScriptedQuestioner user;
        change(u"dbeFV42Change"_s, u"100"_s, u"120"_s);
        EXPECT_TRUE(user.questions().empty());
    }
    EXPECT_DOUBLE_EQ(box45->GetAsFloat(), 120);

    // A box 22 rate change carries no invoice value in mode 11, whatever is remembered.
    goods(1)->Price42()->SetAsFloat(300);
    // "6" means replace without asking, the setting most favourable to a transfer. Box 45 must
    // still stay at 120 and not take the 300 now in box 42.
    special().AskAutoFill->Value = u"6"_s;
    TransferInvoiceValues(*form);
    EXPECT_DOUBLE_EQ(box45->GetAsFloat(), 120);

    // Outside it an empty box 45 is filled at once; a filled one is asked about once for the run.
    form->FFillMode = 1;
    // Item 1 now has 300 against a filled 120, item 2 has 40 against an empty box. AskAutoFill was
    // left at "6" above, and the run is still expected to ask.
    special().AutoFill->Value = true;
    goods(2)->Price42()->SetAsFloat(40);
    form_script::FormScript user;
    // The No applies to the filled box only: item 1 keeps 120 while item 2 gets its 40.
    user.press(u"Нет"_s);
    TransferInvoiceValues(*form);
    EXPECT_EQ(user.asked().size(), 1u);
    EXPECT_DOUBLE_EQ(goods(2)->CustomsPrice()->Current()->SummaVal()->GetAsFloat(), 40);
    EXPECT_DOUBLE_EQ(box45->GetAsFloat(), 120);
    // The run reaches item 2 as well, yet the current item must be the same afterwards.
    EXPECT_EQ(dcl->CurrentItemIndex(), 1);
}

TEST_F(FormDclViewValuesTest, ContractRateTakesTheCoefficientAndOffersToStoreAChange) {
    open(1);
    // Blanks around the number do not make a new value: " 70 " against "70" is turned down, while
    // "71" goes through.
    EXPECT_FALSE(change(u"dbeFV23Change"_s, u"70"_s, u" 70 "_s));
    EXPECT_TRUE(change(u"dbeFV23Change"_s, u"70"_s, u"71"_s));
    TValute* box22 = dcl->tzGR22a;
    box22->Code()->SetText(u"840"_s);
    // The rate stored with the currency is box 23 divided by this coefficient, so 700 typed gives
    // 70 and 720 gives 72.
    box22->Coeff()->SetAsFloat(10);
    QObject rate;
    // The handler carries box 22's name, so the sender's object name is what tells it that box 23
    // was edited.
    rate.setObjectName(u"dbeFV23"_s);
    // 700 / 10 = 70 raises no question; 720 / 10 = 72 counts as a changed rate and does.
    for (const auto& [typed, asked] : {std::pair{700.0, false}, std::pair{720.0, true}}) {
        dcl->tzGR23->SetAsFloat(typed);
        rtl::ScriptedQuestioner user;
        if (asked)
            user.answer(rtl::mrNo);
        form->RunHandler(u"dbeFV22HaveChanged"_s, &rate);
        // Holds for the No answer too: declining the offer still leaves 72 in box 22.
        EXPECT_DOUBLE_EQ(box22->Kurs()->GetAsFloat(), typed / 10);
        // An assertion that ends the test here, because the title check below reads the first
        // question and needs one to exist.
        ASSERT_EQ(user.questions().size(), asked ? 1u : 0u) << typed;
        if (asked) {
            EXPECT_EQ(user.questions()[0].title, u"Изменился курс валюты."_s);
        }
    }
}

// A "0" in box 19 has to reach every item, not just the current one, and also the rows of the user
// back table. The second half repeats the run with that table unreadable.
TEST_F(FormDclViewValuesTest, NotInContainerClearsEveryItemAndTheUserBackRows) {
    open(2);
    // The user back table of this case has no index of the working back table's.
    QFile::remove(QString::fromStdString(dir.file("USERBACK.CDX")));
    // One row for box 31 and one for box 44, both of item 1, so the check can tell removal by box
    // from removal of everything the item has.
    treetest::makeTable(dir.file("USERBACK.DBF"),
                        {{"PR_GR", 'C', 3, 0}, {"D_GR", 'C', 3, 0}, {"FIELD_DATA", 'C', 20, 0}},
                        {{u"31"_s, u"1"_s, u"MSCU1234567"_s}, {u"44"_s, u"1"_s, u"КОНТРАКТ"_s}});
    for (int n = 1; n <= 2; ++n)
        goods(n)->Description()->Containers()->SetText(u"2"_s);
    dcl->tzGR19->SetText(u"0"_s);
    form->RunHandler(u"dbeFV19HaveChanged"_s, nullptr);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_TRUE(goods(n)->Description()->Containers()->GetText().isEmpty());
        EXPECT_EQ(goods(n)->Description()->ContNumbers()->GetState(), fsReadOnly);
    }
    // Reads the file through a table object of its own, so the check sees what the handler wrote
    // to disk. Rows marked as deleted stay in a DBF until it is packed, hence the IsDeleted test
    // in the loop.
    TLTable back;
    back.SetNormalName(QString::fromStdString(dir.file("USERBACK.DBF")));
    back.Open();
    QStringList kept;
    for (back.GoTop(); !back.Eof(); back.Skip(1))
        if (!back.IsDeleted())
            kept << back.GetTrimText(u"PR_GR"_s).trimmed();
    // Closed before the same file is truncated and overwritten below.
    back.Close();
    EXPECT_EQ(kept, QStringList{u"44"_s});

    // A damaged table: the items are cleared all the same and the user is told once.
    QFile damaged(QString::fromStdString(dir.file("USERBACK.DBF")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a table");
    damaged.close();
    goods(1)->Description()->Containers()->SetState(fsEditable);
    // Item 1 gets a value again; without it the final emptiness check would pass on what the first
    // run had left.
    goods(1)->Description()->Containers()->SetText(u"3"_s);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    form->RunHandler(u"dbeFV19HaveChanged"_s, nullptr);
    EXPECT_EQ(user.questions().size(), 1u);
    EXPECT_TRUE(goods(1)->Description()->Containers()->GetText().isEmpty());
}

// The menu handler must stop with a message while box B is not calculated, and open the payment
// window once it is.
TEST_F(FormDclViewValuesTest, PaymentOrdersNeedBoxBCalculated) {
    open(1);
    int opened = 0;
    const auto saved = DclPaymentLinkWindow();
    // Stands in for the real window: it counts the openings and reports a run that ended with Yes.
    DclPaymentLinkWindow() = [&opened](TFormDclView&) {
        ++opened;
        return TPaymentLinkRun{rtl::mrYes, true};
    };
    dcl->KeyBCounted->SetAsBoolean(false);
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        form->RunHandler(u"mnuPlatClick"_s, nullptr);
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].title, u"Графа В не расчитана."_s);
    }
    EXPECT_EQ(opened, 0);
    dcl->KeyBCounted->SetAsBoolean(true);
    // Cleared just before the click, so that the true checked afterwards can only come from the
    // handler taking over the window's result.
    dcl->SetModified(false);
    form->RunHandler(u"mnuPlatClick"_s, nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(dcl->Modified());
    // The busy flag must be down again once the window has closed.
    EXPECT_FALSE(form->FBusy);
    DclPaymentLinkWindow() = saved;
}

// Covers the preference letter in box 36 by direction and duty rate, then the country check that
// "Б" sets off for goods from 980.
TEST_F(FormDclViewValuesTest, DutyPreferenceCases) {
    open(1);
    {
        // The braces matter: the document is in the loading state only while the country is set,
        // and is idle again before any handler runs.
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        goods(1)->Country34()->Code()->SetText(u"276"_s);
    }
    giveRates(1, u"870321109"_s, {0});
    struct Case {
        const char16_t* direction;
        const char16_t* typed;
        int answer;  // 0: no question
        bool accepted;
        const char16_t* result;
    };
    // For "ЭК" a letter is refused but an empty box is fine. For "ИМ" a small "г" comes back as a
    // capital, and "Б" with a zero rate asks whether to use "О" instead: Yes changes the letter,
    // No keeps "Б".
    const Case cases[] = {
        {u"ЭК", u"г", 0, false, u"Г"},  // refused with an error (answered OK below)
        {u"ЭК", u"", 0, true, u""},
        {u"ИМ", u"г", 0, true, u"Г"},
        {u"ИМ", u"Б", rtl::mrYes, true, u"О"},  // the single duty rate is zero
        {u"ИМ", u"Б", rtl::mrNo, true, u"Б"},
    };
    for (const Case& c : cases) {
        {
            TDocStateScope loading(*dcl, dsLoading, dsIdle);
            dcl->tzGR01->RType()->SetText(QString::fromUtf16(c.direction));
        }
        rtl::ScriptedQuestioner user;
        const bool errorExpected = !c.accepted;
        // A refused text shows an error message, which needs an answer as well, so OK is queued
        // where the case names none.
        if (c.answer || errorExpected)
            user.answer(c.answer ? c.answer : rtl::mrOk);
        EXPECT_EQ(change(u"dbeFV36BChange"_s, QString(), QString::fromUtf16(c.typed)), c.accepted)
            << QString::fromUtf16(c.typed).toStdString();
        if (c.accepted) {
            EXPECT_EQ(last, QString::fromUtf16(c.result));
        }
        // Nothing left in the queue proves that the expected question or error really came up.
        EXPECT_EQ(user.pending(), 0u);
    }

    // "Б" on goods from 980 with unequal countries: Yes makes boxes 11 and 15 the origin, No refuses.
    giveRates(1, u"870321109"_s, {10});
    {
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        dcl->tzGR01->RType()->SetText(u"ИМ"_s);
        goods(1)->Country34()->Code()->SetText(u"980"_s);
        dcl->tzGR11->Code()->SetText(u"276"_s);
    }
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrNo);
        EXPECT_FALSE(change(u"dbeFV36BChange"_s, u"О"_s, u"Б"_s));
        EXPECT_EQ(user.questions()[0].title, u"Найдены несоответствия стран."_s);
    }
    {
        // Loading keeps the new countries from reading the tariff, which this folder does not hold.
        TDocStateScope loading(*dcl, dsLoading, dsIdle);
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrYes);
        EXPECT_TRUE(change(u"dbeFV36BChange"_s, u"О"_s, u"Б"_s));
    }
    // Box 11 held 276 before; after Yes both boxes carry the origin code 980.
    EXPECT_EQ(dcl->tzGR11->Code()->GetText(), u"980"_s);
    EXPECT_EQ(dcl->tzGR15->Code()->GetText(), u"980"_s);
}

// Each pass runs the handler twice, with the button as sender and with none, the latter being a
// call by the program.
TEST_F(FormDclViewValuesTest, Box44ButtonOpensItsBackSideEvenWithRows_TheProgramOnlyWithout) {
    open(1);
    QList<int> opened;
    const auto saved = DclBackSideEditor();
    DclBackSideEditor() = [&opened](TFormDclView&, uint8_t kind, int) {
        opened << kind;
        return uint8_t(0);
    };
    QObject button;
    button.setObjectName(u"abtnGR44"_s);
    for (bool rows : {false, true}) {
        form->HasBackRows = [rows](int kind) { return kind == 7 && rows; };
        form->RunHandler(u"abtnGR44Click"_s, &button);
        form->RunHandler(u"abtnGR44Click"_s, nullptr);
    }
    // Without rows both calls open the editor; with rows only the button does. That makes three
    // openings, all of kind 7.
    EXPECT_EQ(opened, (QList<int>{7, 7, 7}));
    DclBackSideEditor() = saved;
}

// Choosing kilowatts over 214 changes nothing, so the calculated mark stays; going from 251 to 214
// is a real change and clears it.
TEST_F(FormDclViewValuesTest, PowerUnitChangeMarksACalculatedBox47) {
    open(1);
    TEdIzm* power = goods(1)->Description()->AutoPower();
    power->Amount()->SetState(fsEditable);
    for (const auto& [unit, button, marked] :
         {std::tuple{u"214"_s, u"кВт"_s, false}, std::tuple{u"251"_s, u"кВт"_s, true}}) {
        power->Code()->SetText(unit);
        // Set after the unit code, so that a mark lost later is the handler's doing and not that
        // of the preparation above.
        counted(true);
        form_script::FormScript user;
        user.press(button);
        form->RunHandler(u"abtnFV31_PWRNClick"_s, nullptr);
        EXPECT_EQ(power->Code()->GetText(), u"214"_s);
        EXPECT_EQ(goods(1)->Counted()->GetAsBoolean(), !marked) << unit.toStdString();
    }
}

}  // namespace
