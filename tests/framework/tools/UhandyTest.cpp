// The numeric edit driven as the user drives it (keys and typing) and as the dialogs set it.
#include "framework/tools/Uhandy.h"

#include "platform/rtl/FormatSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Handy : public testing::Test {
  protected:
    Handy() {
        // The texts below are written with a dot. The guard member is built before this body runs
        // and puts the old settings back when the test ends.
        rtl::formatSettings().decimalSeparator = u'.';
        edit.SetMinNumber(0);
        edit.SetMaxNumber(10);
        edit.SetDisplayFormat(QStringLiteral("%.2f"));
        edit.OnChange = [this](QObject*) { changes.push_back(edit.Number()); };
        edit.show();
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
    }
    QString text() const { return edit.findChild<QLineEdit*>()->text(); }
    // Selects the old text first, so that the keys replace it instead of adding to it.
    void type(const QString& keys) {
        edit.findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(&edit, keys);
    }

    rtl::FormatSettingsGuard guard;
    THandy edit;
    std::vector<double> changes;
};

}  // namespace

TEST_F(Handy, TheProgramSetsNumbersWithinTheBoundsUntold) {
    edit.SetNumber(12);
    EXPECT_EQ(edit.Number(), 10);
    EXPECT_EQ(text(), QStringLiteral("10.00"));
    edit.SetNumber(-3);
    EXPECT_EQ(edit.Number(), 0);
    edit.SetNumber(2.6);
    // GetInteger rounds rather than cuts: 2.6 gives 3.
    EXPECT_EQ(edit.GetInteger(), 3);
    edit.SetInteger(7);
    EXPECT_EQ(edit.Number(), 7);
    EXPECT_EQ(text(), QStringLiteral("7.00"));
    edit.SetMaxNumber(5);
    EXPECT_EQ(edit.Number(), 5) << "narrower bounds take the number in";
    // None of the calls above may fire OnChange, not even those that moved the number to a bound.
    EXPECT_TRUE(changes.empty());
}

TEST_F(Handy, ArrowsStepByTheIncrementAndStopAtTheBounds) {
    edit.Increment = 0.5;
    edit.SetNumber(9);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Down);
    // From 9 the first two presses give 9.5 and 10. The third stays at 10 and tells nothing, so
    // four keys make three changes.
    EXPECT_EQ(changes, std::vector<double>({9.5, 10, 9.5}));
    EXPECT_EQ(text(), QStringLiteral("9.50"));
}

TEST_F(Handy, TypedNumbersAreToldAndOutOfBoundsTakeTheBoundOnLeaving) {
    type(QStringLiteral("4.25"));
    EXPECT_EQ(edit.Number(), 4.25);
    EXPECT_EQ(changes.back(), 4.25);
    type(QStringLiteral("4x"));
    EXPECT_EQ(text(), QStringLiteral("4")) << "a letter is no part of a number";
    // The 5 is within 0 to 10 and is taken at once; with the 0 the text says 50, which is out of
    // bounds, so the number waits at 5 until Return makes it 10.
    type(QStringLiteral("50"));
    EXPECT_EQ(edit.Number(), 5) << "on its way to 50";
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.Number(), 10);
    EXPECT_EQ(text(), QStringLiteral("10.00"));
    EXPECT_EQ(changes.back(), 10);
}
