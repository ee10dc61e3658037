/*
 * Follows the progress functions from the script call to the tool bar item and the window's
 * enabled state. InitProgress sets caption and range and locks the window, StepProgress advances a
 * position kept by the host, and CloseProgress unlocks the window again.
 */
#include "ScriptHost.h"

#include "framework/scripthost/UProgress.h"

#include <QAction>

namespace {

class ScriptProgress : public ScriptHost {
  protected:
    // Visibility is read from the action that wraps the progress widget, the first one on the bar.
    bool itemShown() const { return bar->actions().value(0)->isVisible(); }
};

}  // namespace

TEST_F(ScriptProgress, InitShowsTheItemAndDisablesTheFormUntilClose) {
    start("1");
    EXPECT_FALSE(itemShown());
    host->RunEvnt("Lord.InitProgress('Загрузка', 5, 100)");
    EXPECT_FALSE(window.isEnabled());
    EXPECT_TRUE(itemShown());
    EXPECT_EQ(progress->format(), "Загрузка");
    EXPECT_EQ(progress->minimum(), 5);
    EXPECT_EQ(progress->maximum(), 100);
    host->RunEvnt("Lord.CloseProgress()");
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(itemShown());
}

TEST_F(ScriptProgress, TheBarJumpsByAboutATenth) {
    start("1");
    // With maximum 100 the first ten steps show nothing, the eleventh jumps to 11 and the
    // twenty-first to 22. With maximum 0 every step moves: to 1, then by 2.
    struct Case {
        int maximum;
        std::vector<int> positions;  // after each step
    } cases[] = {
        {100, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 22}},
        {0, {1, 3, 5, 7}},
    };
    for (const Case& c : cases) {
        // A new InitProgress starts again from 0 without a CloseProgress in between.
        host->RunEvnt(QString("Lord.InitProgress('x', 0, %1)").arg(c.maximum));
        for (size_t i = 0; i < c.positions.size(); ++i) {
            host->RunEvnt("Lord.StepProgress()");
            EXPECT_EQ(host->Progress().Position(), c.positions[i]) << c.maximum << " step " << i + 1;
        }
    }
    EXPECT_EQ(progress->value(), 0);  // shown within its range 0..0
}

TEST_F(ScriptProgress, AnAutomatedEventClosesTheProgressAlsoWhenItFails) {
    start("1");
    // The script does not close the progress; DoAutomatedEvent does.
    host->DoAutomatedEvent("Lord.InitProgress('x', 0, 10)");
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(itemShown());
    dialogs.press("OK");
    // F is declared but has no handler, so the script fails after InitProgress has already
    // disabled the window.
    host->DoAutomatedEvent("Block(Lord.InitProgress('x', 0, 10), Lord.F())");
    EXPECT_EQ(messages(), QStringList{"Jx7:Неизвестная функция \"F\""});
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(itemShown());
}
