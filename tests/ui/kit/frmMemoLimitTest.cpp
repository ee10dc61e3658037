/*
 * Tests the dialog that limits a memo field's line count and line length, both through
 * EditMemoLimits and directly on the form. A table of cases drives the first route: each edits the
 * open dialog, presses a button and compares the two values handed back. The direct tests need no
 * script, as they never run the dialog modally.
 */
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "ui/kit/frmMemoLimit.h"

#include "support/FormScript.h"

#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// edit runs on the open dialog before button is pressed; result, linesOut and sizeOut are what the
// caller must then see.
struct MemoLimitCase {
    const char* what;
    int lines, size;                       // handed in
    std::function<void(TfrmMemoLimit&)> edit;
    QString button;
    bool result;
    int linesOut, sizeOut;
};

}  // namespace

TEST(frmMemoLimit, OkReturnsTheEditedLimits_CancelLeavesThemAsTheyWere) {
    // Clearing the lines gives 0 but still returns the length of 60. Values past the range are
    // clamped by the spin boxes, so 41 becomes 40 and 251 becomes 250.
    const std::vector<MemoLimitCase> cases = {
        {"edited", 5, 60, [](TfrmMemoLimit& f) { f.edLinesCount->setValue(12); f.edLineSize->setValue(80); },
         u"OK"_s, true, 12, 80},
        {"lines cleared, the length kept", 5, 60, [](TfrmMemoLimit& f) { f.btnClearLines->click(); }, u"OK"_s,
         true, 0, 60},
        {"length cleared", 5, 60, [](TfrmMemoLimit& f) { f.btnClearSize->click(); }, u"OK"_s, true, 5, 0},
        {"ranges 0 to 40 and 0 to 250", 5, 60,
         [](TfrmMemoLimit& f) { f.edLinesCount->setValue(41); f.edLineSize->setValue(251); }, u"OK"_s, true, 40,
         250},
        {"cancelled", 5, 60, [](TfrmMemoLimit& f) { f.edLinesCount->setValue(0); f.edLineSize->setValue(9); },
         u"Отмена"_s, false, 5, 60},
    };
    for (const MemoLimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        form_script::FormScript user;
        // Capturing c by reference is fine because the step runs inside EditMemoLimits, within the
        // same loop pass.
        user.act([&](QDialog& d) {
            auto* f = qobject_cast<TfrmMemoLimit*>(&d);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(d.windowTitle(), u"Укажите ограничения на размер поля"_s);
            EXPECT_EQ(f->edLinesCount->value(), c.lines);
            EXPECT_EQ(f->edLineSize->value(), c.size);
            c.edit(*f);
        });
        user.press(c.button);
        // Copies are passed because EditMemoLimits changes its arguments, while the case stays
        // constant.
        int lines = c.lines;
        int size = c.size;
        EXPECT_EQ(EditMemoLimits(lines, size), c.result);
        EXPECT_EQ(lines, c.linesOut);
        EXPECT_EQ(size, c.sizeOut);
        EXPECT_EQ(user.pending(), 0u);
    }
}

TEST(frmMemoLimit, LengthAndClearButtonsAreEnabledOnlyWhileThereAreLines) {
    TfrmMemoLimit f;
    // Reads the widgets anew on each call, so one helper serves before and after each change.
    const auto enabled = [&] {
        return std::vector<bool>{f.edLineSize->isEnabled(), f.btnClearLines->isEnabled(),
                                 f.btnClearSize->isEnabled()};
    };
    EXPECT_EQ(enabled(), std::vector<bool>(3, false));  // a new dialog starts at 0 lines
    f.edLinesCount->setValue(3);
    EXPECT_EQ(enabled(), std::vector<bool>(3, true));
    f.edLineSize->setValue(70);
    f.btnClearLines->click();
    EXPECT_EQ(f.edLinesCount->value(), 0);
    EXPECT_EQ(enabled(), std::vector<bool>(3, false));
    // Disabling the length field does not reset it: 70 survives the line count going to 0.
    EXPECT_EQ(f.edLineSize->value(), 70);
}

TEST(frmMemoLimit, HelpButtonOpensTopic139) {
    TfrmMemoLimit f;
    // The list of requests is shared and may already hold entries, so only those added after this
    // point are compared.
    const qsizetype before = RequestedHelpTopics().size();
    f.findChild<QPushButton*>(u"btnHelp"_s)->click();
    EXPECT_EQ(RequestedHelpTopics().mid(before), QList<int>{139});
}
