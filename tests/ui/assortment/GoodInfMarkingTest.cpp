// The marking of an assortment line built from the description rules of the goods item's code.
#include "refdata/assortment/AssortmentFixture.h"

#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GoodsTestTables.h"
#include "model/declaration/AdditionList.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "ui/assortment/GoodInf.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using GoodInfMarkingTest = goodstest::GoodsTables;

TEST_F(GoodInfMarkingTest, TheMarkingIsBuiltOnlyForACodeOfTheRulesRanges) {
    assortmenttest::Holder h;
    assortmenttest::makeUserBack(h.file("USERBACK.DBF"), {});
    TAdditionList goods(nullptr);
    SetBuilderAnswer([](BuilderScreen& w) {
        w.memMaket = {u"BMW"_s, u"X5"_s};
        return rtl::mrOk;
    });
    for (const QString& code : {u"870321109"_s, u"870390100"_s}) {
        h->Lines().Close();
        h->Lines().Open();
        TfrmGoodInf form(nullptr, &*h);
        form.GoodsItem = &goods;
        form.GoodsCode = code;
        form.UserDir = h.work();
        form.RefDir = h.work();
        form.show();
        vcl::ScriptedDialogs user;
        const bool ranged = code == u"870321109"_s;
        if (ranged)
            user.press(u"OK"_s);  // the correction of the composed parts
        EXPECT_EQ(form.MarkingLocked(), ranged);
        EXPECT_EQ(form.findChild<QLineEdit*>(u"DBEdetal"_s)->isReadOnly(), ranged);
        form.BuildDetal(false);
        h->Lines().First();
        EXPECT_EQ(h->Lines().FieldText(u"DETAL"_s), ranged ? u" BMW X5"_s : QString()) << code.toStdString();
    }
}

}  // namespace
