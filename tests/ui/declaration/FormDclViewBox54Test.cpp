// The rates of a new box 54 date: asked only while the declaration is idle, the declaration re-rated at
// the window's dollar rate on Yes, nothing on No, and a date without rates skipped silently; an empty
// date is no error.
#include "DclFormFixture.h"

#include "core/ui/ExtLabelVar.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

class FormDclViewBox54 : public dcltest::DclFormFixture {
  protected:
    // Runs the date change with the answers given; the questions asked.
    QStringList change(const QString& date, std::initializer_list<int> answers) {
        rtl::ScriptedQuestioner questions;
        for (int a : answers)
            questions.answer(a);
        QString text = date;
        bool action = true;
        form->RunHandler(u"dbeFV54AChange"_s, TDclEvent{nullptr, nullptr, &text, &action, nullptr});
        QStringList asked;
        for (const rtl::Question& q : questions.questions())
            asked << q.text;
        return asked;
    }
};

TEST_F(FormDclViewBox54, ANewDateReloadsTheRatesOnYes) {
    const QString question = u"Загрузить валюту на указанную дату?"_s;
    open(0);
    dcl->FV_Dollar->SetAsFloat(1);
    EXPECT_EQ(change(u"15.03.2020"_s, {rtl::mrNo}), QStringList{question});
    EXPECT_EQ(dcl->FV_Dollar->GetAsFloat(), 1);
    // Yes: the declaration takes the window's dollar rate; no customs value split without an invoice
    // price to split.
    EXPECT_EQ(change(u"15.03.2020"_s, {rtl::mrYes}), QStringList{question});
    EXPECT_EQ(dcl->FV_Dollar->GetAsFloat(), 70);
    // A date before any rate: nothing to re-rate, and nothing said.
    dcl->FV_Dollar->SetAsFloat(1);
    EXPECT_EQ(change(u"15.03.2019"_s, {rtl::mrYes}), QStringList{question});
    EXPECT_EQ(dcl->FV_Dollar->GetAsFloat(), 1);
    // Not while loading.
    dcl->SetState(dsLoading);
    EXPECT_TRUE(change(u"16.03.2020"_s, {}).isEmpty());
    dcl->SetState(dsIdle);
}

}  // namespace

namespace {

TEST_F(FormDclViewBox54, AnEmptyDateIsNoErrorWhenTheDeclarationOpensOrTheUserEmptiesTheBox) {
    // An export declaration as it opens from its tables: an empty date field loads as the empty date.
    rtl::ScriptedQuestioner told;
    TValue* date = nullptr;
    open(0, u"ЭК"_s, u"10"_s, 1, [&date](TDclMainInternal& loaded) {
        date = dynamic_cast<TValue*>(loaded.FindValue(u"FV54A"_s, 3));
        if (date)
            date->SetText(u"  .  .    "_s);
    });
    ASSERT_TRUE(date);
    form->show();
    form->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(told.questions().empty()) << told.questions().front().text.toStdString();
    auto* box = child<TExtLabelVar>(u"dbeFV54A"_s);
    ASSERT_TRUE(box);
    // The box emptied, as its editor hands the empty date on: taken, and nothing is said or asked.
    QString emptied = u"  .  .    "_s;
    bool action = true;
    form->RunHandler(u"dbeFV54AChange"_s, TDclEvent{box, nullptr, &emptied, &action, nullptr});
    EXPECT_TRUE(action);
    EXPECT_TRUE(told.questions().empty());
}

}  // namespace
