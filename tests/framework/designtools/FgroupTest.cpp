/*
 * Drives the group properties window against a field held in memory. SetFld fills the controls
 * from the field's properties, and Execute runs the window modally, so the scripted user's actions
 * are queued before that call. Applying writes the controls back and creates properties the field
 * lacks, while cancelling leaves the field as it was.
 */
#include "framework/designtools/Fgroup.h"

#include "support/FormScript.h"

#include "platform/vcl/RadioGroup.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

QStringList Members(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A group master of three members, horizontal, centred, height fixed, margins 1 to 5.
void Master(qor::TDocFld& fld) {
    TVMemo slaves;
    slaves.setText("A\r\nB\r\nC");
    fld.CreateMemo("Slaves", slaves);
    fld.CreateInteger("GroupOrientation", 1);
    fld.CreateInteger("Align", 3);
    fld.CreateInteger("HeightFixed", 1);
    fld.CreateInteger("WidthFixed", 0);
    const char* margins[] = {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin", "InterMargin"};
    // Distinct values reveal a margin that lands in the wrong edit: LeftMargin gets 1,
    // BottomMargin 4 and InterMargin 5.
    for (int i = 0; i < 5; ++i)
        fld.CreateInteger(margins[i], i + 1);
}

}  // namespace

TEST(TGroupForm, LoadsTheGroupAndWritesItBackOnApply) {
    qor::TDocFld fld;
    Master(fld);
    TGroupForm form;
    form.SetFld(&fld);
    EXPECT_EQ(Members(form.LBSlaves), QStringList({"A", "B", "C"}));
    EXPECT_EQ(form.RGOrientation->ItemIndex(), 1);
    EXPECT_EQ(form.RGAlign->ItemIndex(), 3);
    EXPECT_TRUE(form.CBHeightFixed->isChecked());
    EXPECT_FALSE(form.CBWidthFixed->isChecked());
    EXPECT_EQ(form.SELeft->value(), 1);
    EXPECT_EQ(form.SEInter->value(), 5);

    form_script::FormScript user;
    user.act([&](QDialog&) {
        // The first member up and the last down change nothing.
        form.LBSlaves->setCurrentRow(0);
        form.BUp->click();
        form.LBSlaves->setCurrentRow(2);
        form.BDown->click();
        EXPECT_EQ(Members(form.LBSlaves), QStringList({"A", "B", "C"}));
        // Moving A down gives B, A, C, and the selection follows A to row 1.
        form.LBSlaves->setCurrentRow(0);
        form.BDown->click();
        EXPECT_EQ(form.LBSlaves->currentRow(), 1);
        form.RGOrientation->SetItemIndex(0);
        form.RGAlign->SetItemIndex(4);
        form.CBWidthFixed->setChecked(true);
        form.SETop->setValue(-7);
        form.BApply->click();
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_EQ(fld.GetMemo("Slaves", nullptr)->toStringList(), QStringList({"B", "A", "C"}));
    EXPECT_EQ(fld.GetInteger("GroupOrientation", -1), 0);
    EXPECT_EQ(fld.GetInteger("Align", -1), 4);
    EXPECT_EQ(fld.GetInteger("HeightFixed", -1), 1);
    EXPECT_EQ(fld.GetInteger("WidthFixed", -1), 1);
    EXPECT_EQ(fld.GetInteger("TopMargin", 0), -7);
    // Not edited in the window, so the 4 set by Master has to survive the round trip.
    EXPECT_EQ(fld.GetInteger("BottomMargin", 0), 4);
}

TEST(TGroupForm, CancelWritesNothingAndApplyCreatesWhatTheFieldLacks) {
    qor::TDocFld fld;
    Master(fld);
    form_script::FormScript user;
    // The answers are used up in order: the cancel by the first Execute, the apply by the second.
    user.press("Отмена").press("Применить");
    {
        TGroupForm form;
        form.SetFld(&fld);
        form.SELeft->setValue(50);
        EXPECT_FALSE(form.Execute());
        EXPECT_EQ(fld.GetInteger("LeftMargin", 0), 1);
    }
    qor::TDocFld bare;
    bare.CreateMemo("Slaves", TVMemo());
    TGroupForm form;
    form.SetFld(&bare);
    EXPECT_TRUE(form.Execute());
    // Slaves was there already; applying adds the orientation, Align, two fixed flags and five
    // margins, which makes 10.
    EXPECT_EQ(bare.cmdFPC(), 10);
    EXPECT_EQ(bare.GetInteger("InterMargin", -1), 0);
    EXPECT_EQ(bare.GetInteger("Align", -1), 0);
    EXPECT_EQ(user.asked()[0].title, "Свойства группы");
}
