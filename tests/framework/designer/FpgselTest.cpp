// The page selection window: the range counted from 1 on screen and from 0 by the callers, names moved
// between the lists choosing list mode, and Enter and Escape.
#include "framework/designer/Fpgsel.h"

#include "platform/vcl/ScriptedDialogs.h"

#include "support/FormScript.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// SetUp takes page numbers counted from 0 and the spin boxes show them one higher, so 0 and 2
// appear as 1 and 3. The getters take the one off again: a begin box set to 2 answers 1. After
// SetUp the window stands in range mode.
TEST(PageSelection, ShowsTheRangeFromOneAndGivesItFromZero) {
    TPageSelectForm form;
    EXPECT_EQ(form.windowTitle(), "Печать");
    form.SetUp(0, 2, {"Лист 1", "Лист 2", "Лист 3"});
    EXPECT_EQ(form.SEBegin->value(), 1);
    EXPECT_EQ(form.SEEnd->value(), 3);
    EXPECT_EQ(form.SEBegin->minimum(), 1);
    EXPECT_EQ(form.SEEnd->maximum(), 10000);
    EXPECT_EQ(form.LBPages->count(), 3);
    EXPECT_TRUE(form.GetIsRange());
    form.SEBegin->setValue(2);
    EXPECT_EQ(form.GetBeginPage(), 1);
    EXPECT_EQ(form.GetEndPage(), 2);
    EXPECT_EQ(form.rbRange->text(), " Диапазон  ");
    EXPECT_EQ(form.rbList->text(), " Список");
    EXPECT_FALSE(form.GetAcknow());
    form.ChkAcknow->setChecked(true);
    EXPECT_TRUE(form.GetAcknow());
    EXPECT_EQ(form.ChkAcknow->text(), "Запрашивать подтверждение после каждой страницы");
}

// Each arrow moves the current row and puts the name at the end of the other list, so the answer
// keeps the order of the moves: C goes first and A second, giving C, A instead of the pages' own
// order.
TEST(PageSelection, ArrowsMoveTheSelectedNameAndChooseTheList) {
    TPageSelectForm form;
    form.SetUp(0, 2, {"A", "B", "C"});
    form.LBPages->setCurrentRow(2);
    form.btnRight->click();
    EXPECT_TRUE(form.GetIsList());
    form.LBPages->setCurrentRow(0);
    form.btnRight->click();
    EXPECT_EQ(form.GetPageList(), (QStringList{"C", "A"}));
    EXPECT_EQ(form.LBPages->count(), 1);
    // Back to range mode first, so that the check after the click shows that the left arrow, too,
    // chooses list mode.
    form.rbRange->setChecked(true);
    form.LBSelected->setCurrentRow(0);
    form.btnLeft->click();
    EXPECT_TRUE(form.GetIsList());
    EXPECT_EQ(form.GetPageList(), QStringList{"A"});
    // B alone was left at row 0, so the returned C lands at row 1.
    EXPECT_EQ(form.LBPages->item(1)->text(), "C");
    // Nothing selected moves nothing.
    form.LBSelected->setCurrentRow(-1);
    form.btnLeft->click();
    EXPECT_EQ(form.GetPageList(), QStringList{"A"});
}

TEST(PageSelection, EnterPrintsAndEscapeCancels) {
    const struct {
        Qt::Key key;
        bool confirmed;
    } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Escape, false}};
    for (const auto& c : cases) {
        TPageSelectForm form;
        form.SetUp(0, 0, {"A"});
        form_script::FormScript user;
        // The key goes to the dialog itself, with no button pressed by the test.
        user.act([&](QDialog& d) { QTest::keyClick(&d, c.key); });
        EXPECT_EQ(form.Execute(), c.confirmed);
    }
    TPageSelectForm form;
    vcl::ScriptedDialogs user;
    // One press is used by each Execute, in this order, so the same form is confirmed first and
    // cancelled second.
    user.press("Печать").press("Отмена");
    EXPECT_TRUE(form.Execute());
    EXPECT_FALSE(form.Execute());
    EXPECT_EQ(user.asked()[0].sort, "PageSelectForm");
}

}  // namespace
