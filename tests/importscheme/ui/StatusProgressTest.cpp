/*
 * Checks a progress display laid over one panel of a status bar: while it exists it covers the
 * panel and blanks its text, and its destructor restores the text.
 */
#include "importscheme/ui/StatusProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(StatusProgress, CoversItsPanelAndPutsItsTextBack) {
    QStatusBar bar;
    bar.resize(600, 24);
    auto* first = new QLabel("первая");
    auto* panel = new QLabel("Лист1");
    bar.addWidget(first);
    bar.addWidget(panel, 1);
    bar.show();
    // The layout has to run before the panel's geometry is read, as the display is measured
    // against it.
    QApplication::processEvents();
    const QRect cell = panel->geometry();
    {
        TStatusProgress progress(panel);
        EXPECT_EQ(progress.geometry(), cell.adjusted(1, 1, -1, -1));
        EXPECT_TRUE(panel->text().isEmpty());
        EXPECT_EQ(progress.AbortButton()->width(), progress.AbortButton()->height());
        EXPECT_EQ(progress.AbortButton()->toolTip(), "Прервать загрузку");
        progress.SetMax(3);
        progress.StepIt();
        EXPECT_EQ(progress.Bar()->value(), 1);
        EXPECT_FALSE(progress.Aborted());
        progress.AbortButton()->click();
        // A second click must leave the abort in force, not toggle it back.
        progress.AbortButton()->click();
        EXPECT_TRUE(progress.Aborted());
    }
    EXPECT_EQ(panel->text(), "Лист1");
    EXPECT_EQ(first->text(), "первая");
}

}  // namespace
