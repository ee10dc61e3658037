/*
 * Drives the arrow properties dialog with a scripted user and checks the integers that EditArrows
 * leaves in the field. The actions are queued on FormScript before the call; EditArrows opens the
 * form, the queued action works on it, and the field is read after the call returns.
 */
#include "framework/designtools/farrows.h"

#include "framework/tools/Uhandy.h"

#include "support/FormScript.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Just two of the six numbers are stored beforehand, so the form has to mix stored values, such as
// 20 for ToLenArrow, with its own defaults of 8 and 4.
TEST(TArrowsForm, ShowsTheDefaultsAndWritesAllSixOnApply) {
    qor::TDocFld fld;
    fld.CreateInteger("ToArrow", 1);
    fld.CreateInteger("ToLenArrow", 20);
    form_script::FormScript user;
    user.act([](QDialog& d) {
        auto& form = static_cast<TArrowsForm&>(d);
        EXPECT_FALSE(form.CBFrom->isChecked());
        EXPECT_TRUE(form.CBTo->isChecked());
        EXPECT_EQ(form.EFromLen->GetInteger(), 8);
        EXPECT_EQ(form.EFromOpen->GetInteger(), 4);
        EXPECT_EQ(form.EToLen->GetInteger(), 20);
        EXPECT_EQ(form.EToOpen->GetInteger(), 4);
        EXPECT_EQ(form.EFromLen->text(), "8");
        form.CBFrom->setChecked(true);
        // A number put in the edit that it has not taken yet: it takes it only when it loses the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.EFromOpen->setFocus();
        form.EFromOpen->findChild<QLineEdit*>()->setText("15");
        EXPECT_EQ(form.EFromOpen->GetInteger(), 4);
        // click() does not move the focus by itself, so the pending 15 has to be taken on the way
        // out through Ok.
        form.BOk->click();
    });
    EXPECT_TRUE(EditArrows(fld));
    EXPECT_EQ(fld.GetInteger("FromArrow", -1), 1);
    EXPECT_EQ(fld.GetInteger("ToArrow", -1), 1);
    EXPECT_EQ(fld.GetInteger("FromLenArrow", -1), 8);
    EXPECT_EQ(fld.GetInteger("FromOpenArrow", -1), 15);
    EXPECT_EQ(fld.GetInteger("ToLenArrow", -1), 20);
    EXPECT_EQ(fld.GetInteger("ToOpenArrow", -1), 4);
    EXPECT_EQ(user.asked()[0].title, "Свойства стрелок");
}

TEST(TArrowsForm, CancelWritesNothing) {
    qor::TDocFld fld;
    form_script::FormScript user;
    user.press("Отмена");
    EXPECT_FALSE(EditArrows(fld));
    // Not even the defaults the form displays may be created as properties.
    EXPECT_EQ(fld.cmdFPC(), 0);
}
