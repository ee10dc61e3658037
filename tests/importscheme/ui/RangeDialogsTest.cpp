/*
 * Covers the dialogs that edit a block, a variable and a group, and the little picture of the
 * reading order. Scripts queued beforehand change the controls and press a button, then the test
 * compares the range with what was entered. OK writes the values to the range and reports through
 * a callback, while Cancel leaves the range as it was unless something had been applied earlier.
 * The tables of cases pin down which reading directions make sense for the shape of a block.
 */
#include "importscheme/RawData.h"
#include "importscheme/ui/FrmEditRange.h"
#include "importscheme/ui/SchemeDialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "../Workbooks.h"
#include "SchemeFixture.h"
#include "support/FormScript.h"

namespace {

// The corners are set one at a time, so the dialog reacts to intermediate shapes too. Going from
// 1,1,4,7 to the single cell 2,3,2,3 passes through the one-column block 2,3,2,7 before the bottom
// is set.
void setCoordinates(QDialog& d, int left, int top, int right, int bottom) {
    control<QSpinBox>(d, "edtLeft")->setValue(left);
    control<QSpinBox>(d, "edtTop")->setValue(top);
    control<QSpinBox>(d, "edtRight")->setValue(right);
    control<QSpinBox>(d, "edtBottom")->setValue(bottom);
}

// A direction with no effect is reset and locked. In one row the vertical direction becomes top to
// bottom and the order by rows, while the horizontal direction keeps its right-to-left setting. In
// one column it is the other way round. One cell locks all six buttons.
TEST(RangeDialogs, CoordinatesForceTheReadingOrderOfOneRowOrColumn) {
    struct Case {
        const char* what;
        int left, top, right, bottom;
        const char* checked[3];
        const char* disabled[6];
    } cases[] = {
        {"one row",
         2,
         3,
         5,
         3,
         {"rbByRows", "rbTopToBottom", "rbRightToLeft"},
         {"rbBottomToTop", "rbTopToBottom", "rbByColumns"}},
        {"one column",
         2,
         3,
         2,
         7,
         {"rbByColumns", "rbLeftToRight", "rbBottomToTop"},
         {"rbRightToLeft", "rbLeftToRight", "rbByRows"}},
        {"one cell",
         2,
         3,
         2,
         3,
         {"rbByColumns", "rbLeftToRight", "rbTopToBottom"},
         {"rbBottomToTop", "rbTopToBottom", "rbByColumns", "rbRightToLeft", "rbLeftToRight", "rbByRows"}},
        {"a block keeps its order", 2, 3, 4, 7, {"rbByRows", "rbRightToLeft", "rbBottomToTop"}, {}},
    };
    for (const Case& c : cases) {
        SchemeFixture s;
        // The range starts as a real block with all three settings away from by columns, left to
        // right and top to bottom, so a forced change is visible in the checked buttons.
        TRange* r = s.block(s.field(s.goods, 0), 1, 1, 4, 7);
        r->SetReadOrder(rdbRows);
        r->SetHrzReadDirection(rdhRightToLeft);
        r->SetVrtReadDirection(rdvBottomToTop);
        form_script::FormScript user;
        user.act([&](QDialog& d) {
            setCoordinates(d, c.left, c.top, c.right, c.bottom);
            for (const char* name : c.checked)
                EXPECT_TRUE(control<QRadioButton>(d, name)->isChecked()) << c.what << " " << name;
            QStringList disabled;
            // The array has room for six names, and the unused places are null and have to be
            // skipped.
            for (const char* name : c.disabled)
                if (name)
                    disabled << name;
            // Goes through all the radio buttons of the dialog, so a button that is locked without
            // being listed fails as well.
            for (QRadioButton* b : d.findChildren<QRadioButton*>())
                EXPECT_EQ(b->isEnabled(), !disabled.contains(b->objectName()))
                    << c.what << " " << b->objectName().toStdString();
            control<QPushButton>(d, "btnCancel")->click();
        });
        EXPECT_FALSE(EditRange(r, nullptr, false));
        // Cancel must drop the coordinates and also the reading order that the dialog changed on
        // its own account.
        EXPECT_EQ(r->Bounds(), (TCellRect{1, 1, 4, 7})) << c.what;
        EXPECT_EQ(r->ReadOrder(), rdbRows) << c.what;
    }
}

// Points are column and row in a 3 by 3 square counted from 0. The order says which coordinate
// runs faster: by rows from right to left starts 2,0 then 1,0 and ends at 0,2, while by columns
// from bottom to top starts 0,2 then 0,1.
TEST(RangeDialogs, TheSamplePictureRunsInTheReadingOrder) {
    struct Case {
        TReadOrder order;
        THrzReadDirection hrz;
        TVrtReadDirection vrt;
        QPoint first, second, last;
    } cases[] = {
        {rdbColumns, rdhLeftToRight, rdvTopToBottom, {0, 0}, {0, 1}, {2, 2}},
        {rdbRows, rdhLeftToRight, rdvTopToBottom, {0, 0}, {1, 0}, {2, 2}},
        {rdbRows, rdhRightToLeft, rdvTopToBottom, {2, 0}, {1, 0}, {0, 2}},
        {rdbColumns, rdhLeftToRight, rdvBottomToTop, {0, 2}, {0, 1}, {2, 0}},
        {rdbColumns, rdhRightToLeft, rdvBottomToTop, {2, 2}, {2, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        const QList<QPoint> path = TReadOrderSample::Path(c.order, c.hrz, c.vrt);
        ASSERT_EQ(path.size(), 9);
        EXPECT_EQ(path[0], c.first);
        EXPECT_EQ(path[1], c.second);
        EXPECT_EQ(path[8], c.last);
    }
    // drawn: the dot on the first data cell, a header cell in the button colour
    TReadOrderSample picture;
    picture.SetOrder(rdbRows, rdhLeftToRight, rdvTopToBottom);
    const QImage image = picture.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(36, 36)), QColor(0, 160, 0));
    EXPECT_EQ(QColor(image.pixel(12, 50)), picture.palette().color(QPalette::Button));
    EXPECT_EQ(QColor(image.pixel(54, 42)), QColor(Qt::white));
}

TEST(RangeDialogs, OkStoresTheBlockAndMovesItToTheChosenFieldAndPlace) {
    SchemeFixture s;
    // The sheet is 40 rows long here, and the block is later set to end at row 40, so its distance
    // to the sheet's end is zero.
    s.schema.SetDataBounds("Лист1$=2:40");
    TRange* r = s.block(s.field(s.goods, 0), 1, 1, 1, 1);
    // Gives the target field a block of its own, so that there is a choice of place after the
    // move.
    s.block(s.field(s.prices, 0), 2, 2, 2, 40);
    TRawData raw;
    raw.OpenFile(workbook("rows40.xls"));
    int told = 0;
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Новая область");
        auto* source = control<QComboBox>(d, "cbSource");
        EXPECT_EQ(source->currentText(), "Лист1$");
        setCoordinates(d, 1, 2, 1, 40);
        control<QRadioButton>(d, "rbBottomToTop")->setChecked(true);
        control<QCheckBox>(d, "chkAnchorBottom")->setChecked(true);
        control<QSpinBox>(d, "edtRepeatCount")->setValue(2);
        auto* index = control<QComboBox>(d, "cbIndex");
        EXPECT_FALSE(index->isEnabled());  // alone in its field
        // Switching the table also fills the field list and selects its first field. With one
        // block already there, two places are offered, before it and after it, and the last one is
        // preselected.
        control<QComboBox>(d, "cbDataSet")->setCurrentIndex(1);
        EXPECT_EQ(control<QComboBox>(d, "cbField")->currentText(), "PRICE");
        EXPECT_TRUE(index->isEnabled());
        EXPECT_EQ(index->count(), 2);
        EXPECT_EQ(index->currentIndex(), 1);
        // Place 0 puts the moved block ahead of the existing one, which the index check after the
        // call confirms.
        index->setCurrentIndex(0);
        control<QPushButton>(d, "btnOK")->click();
    });
    // The callback counts its calls: one OK has to report exactly once, even though bounds,
    // anchors, owner and place all change.
    EXPECT_TRUE(EditRange(r, &raw, true, QRect(100, 100, 64, 18), [&] { ++told; }));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(r->OwnerFieldArea(), s.field(s.prices, 0));
    EXPECT_EQ(r->Index(), 0);
    EXPECT_EQ(r->Bounds(), (TCellRect{1, 2, 1, 40}));
    EXPECT_EQ(r->ReadOrder(), rdbColumns);
    EXPECT_EQ(r->VrtReadDirection(), rdvBottomToTop);
    EXPECT_EQ(r->RepeatCount(), 2);
    // Only the bottom anchor was ticked by the script, so left and top were already set on a new
    // block.
    EXPECT_EQ(r->Anchors(), anchor(akLeft) | anchor(akTop) | anchor(akBottom));
    // the references were taken on the sheet as laid out: a longer sheet stretches the block
    s.schema.SetDataBounds("Лист1$=2:80");
    s.schema.AdjustRanges();
    // Row 40 of 40 becomes row 80 of 80, while the top anchor holds the first row at 2.
    EXPECT_EQ(r->Bounds(), (TCellRect{1, 2, 1, 80}));
}

TEST(RangeDialogs, AnErrorOnOkKeepsTheDialogOpen) {
    SchemeFixture s;
    TRange* group = s.block(s.field(s.goods, 1), 0, 0, -1, -1, rkGroup);
    TRange* member = s.block(s.field(s.goods, 1), 3, 3, 3, 3);
    // A member of a group can't be sent to another table from the dialog, so the table list is
    // locked but still names the table the group belongs to.
    member->MoveTo(group);
    rtl::ScriptedQuestioner questions;
    // The answer has to be ready before the dialog opens, because the error message is asked as a
    // question while OK is being handled.
    questions.answer(rtl::mrOk);
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        EXPECT_FALSE(control<QComboBox>(d, "cbDataSet")->isEnabled());
        EXPECT_EQ(control<QComboBox>(d, "cbDataSet")->currentText(), "Товары");
        control<QSpinBox>(d, "edtTop")->setValue(2);
        control<QPushButton>(d, "btnOK")->click();
    });
    // Pressing Cancel afterwards is possible only because the failed OK left the dialog open.
    user.press("Отмена");
    bool failed = false;
    EXPECT_FALSE(EditRange(member, nullptr, false, {}, [&] {
        // Exchange returns the old flag, so the first call throws and later ones pass.
        if (!std::exchange(failed, true))
            throw rtl::Exception("Дерево схемы не перестроено");
    }));
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].text, "Дерево схемы не перестроено");
    EXPECT_EQ(member->ParentArea(), group);
    // The callback runs after the values are written, so its exception doesn't take the new top
    // back.
    EXPECT_EQ(member->Top(), 2);  // what was applied before the error stays
}

TEST(RangeDialogs, VariableCountStepAndProgression) {
    SchemeFixture s;
    TRange* v = s.block(s.field(s.goods, 0), 0, 0, -1, -1, rkVariable);
    v->SetStartValue("1");
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Новая переменная");
        auto* step = control<QSpinBox>(d, "edtStep");
        EXPECT_FALSE(step->isEnabled());  // "нет" at start
        auto* progression = control<QWidget>(d, "rgProgression");
        auto radios = progression->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 3);
        // Button 2 is the falling progression and button 0 means no progression. The step box
        // holds just the size, and the button supplies the sign: 2 with button 2 is stored as -2,
        // and -2 is shown again as 2 with button 2 checked.
        radios[2]->setChecked(true);
        EXPECT_TRUE(step->isEnabled());
        control<QLineEdit>(d, "edtStartValue")->setText("A1");
        EXPECT_FALSE(step->isEnabled());  // only a whole number steps
        control<QLineEdit>(d, "edtStartValue")->setText("10");
        step->setValue(2);
        // Zero stands for as many as possible: it is stored as 65535 and shown as a word instead
        // of a number when the dialog opens again.
        control<QSpinBox>(d, "edtRepeatCount")->setValue(0);
        control<QPushButton>(d, "btnOK")->click();
    });
    // Second script, used by the second call below, which passes false for a new item and so gets
    // the other title.
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Свойства переменной");
        EXPECT_EQ(control<QSpinBox>(d, "edtRepeatCount")->text(), "макс.");
        EXPECT_EQ(control<QSpinBox>(d, "edtStep")->value(), 2);
        auto radios = control<QWidget>(d, "rgProgression")->findChildren<QRadioButton*>();
        EXPECT_TRUE(radios[2]->isChecked());
        radios[0]->setChecked(true);
        // Choosing no progression clears the step to 0 as well as locking the box, so no old step
        // is stored.
        EXPECT_EQ(control<QSpinBox>(d, "edtStep")->value(), 0);
        EXPECT_FALSE(control<QSpinBox>(d, "edtStep")->isEnabled());
        control<QPushButton>(d, "btnOK")->click();
    });
    ASSERT_TRUE(EditSchemaVariable(v, nullptr, true));
    EXPECT_EQ(v->StartValue(), "10");
    EXPECT_EQ(v->Step(), -2);
    EXPECT_EQ(v->RepeatCount(), 65535);
    ASSERT_TRUE(EditSchemaVariable(v, nullptr, false));
    EXPECT_EQ(v->Step(), 0);
}

TEST(RangeDialogs, GroupJoinsToRowOrColumn) {
    SchemeFixture s;
    // A new group joins to a row, so choosing the column proves that the dialog really writes the
    // type.
    TRange* g = s.block(s.field(s.goods, 0), 0, 0, -1, -1, rkGroup);
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Свойства группы");
        EXPECT_TRUE(control<QRadioButton>(d, "rbToRow")->isChecked());
        control<QRadioButton>(d, "rbToCol")->setChecked(true);
        control<QSpinBox>(d, "edtRepeatCount")->setValue(3);
        control<QPushButton>(d, "btnOK")->click();
    });
    ASSERT_TRUE(EditRangeGroup(g, nullptr, false));
    EXPECT_EQ(g->GroupType(), gtToCol);
    EXPECT_EQ(g->RepeatCount(), 3);
}

}  // namespace
