// The rates of a new box 54 date: asked only while the declaration is idle, the declaration re-rated at
// the window's dollar rate on Yes, nothing on No, and a date without rates skipped silently.
#include "DclFormFixture.h"

#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"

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
