/*
 * Checks how the treatment rules of a range are sampled, previewed in the dialog and written back.
 * The sampling test calls the function directly on ranges over a raw workbook. The dialog tests
 * queue scripts on a FormScript first and only then call the function that opens the dialog, so
 * the expectations after the call see what reached the range. Scripts find their controls by
 * object name.
 */
#include "importscheme/RawData.h"
#include "importscheme/ui/FrmPreprocess.h"
#include "importscheme/ui/SchemeDialogs.h"

#include <QAction>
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

TEST(PreprocessDialog, SamplesOfEveryKindOfRange) {
    SchemeFixture s;
    TRawData raw;
    raw.OpenFile(workbook("rows40.xls"));
    TFieldArea* f = s.field(s.goods, 0);
    // Columns 1 to 3 and rows 1 to 2 are read column by column: A1, A2, B1, B2. The blank cells of
    // the third column add no samples, so four remain out of six.
    TRange* block = s.block(f, 1, 1, 3, 2);  // column C is empty
    TRange* falling = s.block(f, 0, 0, -1, -1, rkVariable);
    falling->SetStartValue("7");
    falling->SetStep(-2);
    // A step of -2 over five repeats would run 7, 5, 3, 1, -1, yet just the 7 is expected. The
    // rising variable lists 5, 5+3 and 5+6.
    falling->SetRepeatCount(5);
    TRange* rising = s.block(f, 0, 0, -1, -1, rkVariable);
    rising->SetStartValue("5");
    rising->SetStep(3);
    rising->SetRepeatCount(3);
    TRange* group = s.block(f, 0, 0, -1, -1, rkGroup);
    struct Case {
        const char* what;
        TRange* range;
        QStringList samples;
    } cases[] = {
        {"cells in reading order", block, {"Номер", "1", "Буква", "a"}},
        {"a falling variable: its start", falling, {"7"}},
        {"a rising variable: every step", rising, {"5", "8", "11"}},
        {"nothing to show", group, {"01234567890123456789"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmPreprocess::Samples(*c.range, &raw), c.samples) << c.what;
}

TEST(PreprocessDialog, TheResultFollowsEveryChangeAndOkWritesTheCopyBack) {
    SchemeFixture s;
    // A group has no cells of its own, so the dialog falls back on the twenty-digit sample and
    // needs no workbook.
    TRange* r = s.block(s.field(s.goods, 0), 0, 0, -1, -1, rkGroup);
    TPreprocessRules before;
    before.Prefix = "№";
    r->SetPreprocessRules(before);
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        auto* result = control<QLineEdit>(d, "edtResult");
        EXPECT_TRUE(result->isReadOnly());
        EXPECT_EQ(control<QComboBox>(d, "edtSource")->currentText(), "01234567890123456789");
        EXPECT_EQ(result->text(), "№01234567890123456789");
        EXPECT_FALSE(control<QLineEdit>(d, "edtBPos")->isEnabled());
        control<QSpinBox>(d, "edtCutB")->setValue(2);
        EXPECT_EQ(result->text(), "№234567890123456789");
        control<QRadioButton>(d, "rbCutEStr")->setChecked(true);
        EXPECT_FALSE(control<QSpinBox>(d, "edtCutE")->isEnabled());
        EXPECT_TRUE(control<QLineEdit>(d, "edtEPos")->isEnabled());
        control<QLineEdit>(d, "edtPostfix")->setText("!");
        EXPECT_EQ(result->text(), "№234567890123456789!");
        EXPECT_FALSE(control<QComboBox>(d, "cbDateOrder")->isEnabled());
        control<QCheckBox>(d, "chkAsDate")->setChecked(true);
        EXPECT_TRUE(control<QComboBox>(d, "cbDateOrder")->isEnabled());
        // The sample is no date, so the result is a placeholder, and neither the prefix nor the
        // postfix shows in it.
        EXPECT_EQ(result->text(), "??.??.??");
        control<QCheckBox>(d, "chkAsDate")->setChecked(false);
        control<QPushButton>(d, "btnCancel")->click();
    });
    EXPECT_FALSE(EditPreprocess(r, nullptr));
    EXPECT_EQ(r->PreprocessRules(), before);

    user.act([&](QDialog& d) {
        auto* sample = control<QComboBox>(d, "edtSource");
        // Three characters from offset 2 leave 2 to cut on the left and 20 - 2 - 3 = 15 on the
        // right.
        sample->lineEdit()->setSelection(2, 3);  // "234"
        control<QAction>(d, "miCutBySelection")->trigger();
        EXPECT_EQ(control<QSpinBox>(d, "edtCutB")->value(), 2);
        EXPECT_EQ(control<QSpinBox>(d, "edtCutE")->value(), 15);
        EXPECT_EQ(control<QLineEdit>(d, "edtResult")->text(), "№234");
        control<QPushButton>(d, "btnOK")->click();
    });
    ASSERT_TRUE(EditPreprocess(r, nullptr));
    EXPECT_EQ(r->PreprocessRules().CutLeft, 2);
    EXPECT_EQ(r->PreprocessRules().CutRight, 15);
    EXPECT_EQ(r->PreprocessRules().CutLeftMethod, cmPos);
    EXPECT_EQ(r->PreprocessRules().Prefix, "№");
}

TEST(PreprocessDialog, CancellingTheRangeDialogKeepsWhatWasAppliedBeforeTheTreatment) {
    SchemeFixture s;
    TRange* r = s.block(s.field(s.goods, 0), 1, 1, 1, 4);
    form_script::FormScript user;
    user.act([&](QDialog& d) {
        control<QSpinBox>(d, "edtBottom")->setValue(9);
        // This click applies the new bottom before the second dialog opens, which is why 9
        // survives the cancel below.
        control<QPushButton>(d, "btnPreprocess")->click();
    });
    user.act([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmPreprocess");
        control<QLineEdit>(d, "edtPrefix")->setText("x");
        control<QPushButton>(d, "btnOK")->click();
    });
    user.press("Отмена");
    EXPECT_FALSE(EditRange(r, nullptr, false));
    EXPECT_EQ(r->Bottom(), 9);
    EXPECT_EQ(r->PreprocessRules().Prefix, "x");
}

}  // namespace
