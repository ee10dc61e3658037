/*
 * Checks the box gauge, the progress window built around it, and the calls through which working
 * code moves that window. The gauge turns a value in a range into filled boxes and limits how
 * often it repaints. The window runs in two ways: StartStepped leaves the steps to the caller,
 * while Start runs a timer that sweeps the gauge. Once installed with SetLongProcess, the window
 * is reached through LongProcess() and StepLongProcess().
 */
#include "core/ui/LongProcessForm.h"

#include "core/ui/ProgressKey.h"
#include "core/ui/Win95Gauge.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Parts of a box are dropped: 3 percent of 25 boxes is 0.75 and fills none. The range's lower end
// counts, so 20 within 10 to 30 is 50 percent, or 5 of 10 boxes. An empty range, 50 to 50, fills
// nothing.
TEST(Win95Gauge, FilledBoxesFollowThePercentOfTheRange) {
    const struct {
        int boxes, min, max, progress, filled;
    } cases[] = {{25, 0, 100, 40, 10}, {25, 0, 100, 3, 0}, {25, 0, 100, 100, 25},
                 {15, 50, 50, 50, 0},  {10, 10, 30, 20, 5}};
    for (const auto& c : cases) {
        TWin95Gauge g;
        g.SetBoxes(c.boxes);
        g.SetMinValue(c.min);
        g.SetMaxValue(c.max);
        g.SetProgress(c.progress);
        EXPECT_EQ(g.FilledBoxes(), c.filled) << c.boxes << " " << c.progress;
    }
}

TEST(Win95Gauge, ProgressOutsideTheRangeOrUnchangedIsIgnored) {
    TWin95Gauge g;
    int changes = 0;
    g.OnChange = [&](TWin95Gauge*) { ++changes; };
    g.SetProgress(150);
    g.SetProgress(-1);
    // The gauge starts at 0, so this sets the value it already has and raises no OnChange.
    g.SetProgress(0);
    EXPECT_EQ(changes, 0);
    g.SetProgress(60);
    EXPECT_EQ(g.Progress(), 60);
    EXPECT_EQ(changes, 1);
}

// Work that steps the gauge as fast as it can, letting messages run between steps, sees at most one
// paint per interval, and the last step is painted in the end.
TEST(Win95Gauge, StepsRepaintAtMostTwentyTimesASecondAndTheLastIsPainted) {
    TWin95Gauge g;
    g.SetMaxValue(2000);
    std::vector<int> painted;
    struct PaintSpy : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                onPaint();
            return false;
        }
    } spy;
    spy.onPaint = [&] { painted.push_back(g.Progress()); };
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // The filter goes in after the window is exposed, so the paint of first showing is not
    // counted.
    g.installEventFilter(&spy);
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 2000; ++i) {
        g.SetProgress(i);
        QCoreApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    // The bound grows with the time the loop really took. At 20 repaints a second, 500 ms would
    // allow 10 plus 2.
    EXPECT_LE(qint64(painted.size()), elapsed * kGaugeRepaintsPerSecond / 1000 + 2) << elapsed << " ms";
    // The paint of the last step may still be waiting when the loop ends, so events run until 2000
    // has been painted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !painted.empty() && painted.back() == 2000; }));
}

TEST(Win95Gauge, GeometryFollowsBoxesAndSizeAndRefusesBadBoxSizes) {
    vcl::DialogsHost host;
    TWin95Gauge g;
    EXPECT_EQ(g.size(), QSize(100, 30));
    EXPECT_EQ(g.Boxes(), 8);  // (100 - 4) div 12
    g.SetBoxes(25);
    EXPECT_EQ(g.size(), QSize(25 * 12 + 4, 30));
    g.show();
    g.SetBoxWidth(11);
    // The size now decides the boxes: (279 - 4) / 11 gives 25, and a height of 23 leaves 20 for a
    // box.
    g.resize(279, 23);
    EXPECT_EQ(g.Boxes(), 25);
    EXPECT_EQ(g.BoxHeight(), 20);
    vcl::ScriptedDialogs user;
    user.press("OK").press("OK");
    // Both values lie one step outside 4 to 256. Each is refused with a message and the old size
    // stays.
    g.SetBoxWidth(3);
    g.SetBoxHeight(257);
    EXPECT_EQ(g.BoxWidth(), 11);
    EXPECT_EQ(g.BoxHeight(), 20);
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].text, "Valid Range 4 ~ 256.");
}

TEST(LongProcessForm, StartsResetTheRangeAndModeShowsOrHidesCancel) {
    TLongProcessForm w;
    // A maximum set before the start does not survive it: StartStepped puts the range back to 100,
    // so callers set their own maximum afterwards.
    w.SetMaxValue(500);
    w.StartStepped("Ждите...", "Загрузка документа в память", 1);
    EXPECT_EQ(w.GetMaxValue(), 100);
    EXPECT_EQ(w.Meter->MaxValue(), 100);
    EXPECT_FALSE(w.btnCancel->isVisible());
    EXPECT_FALSE(w.Timer->isActive());
    EXPECT_EQ(w.HintCaption->text(), "Загрузка документа в память");
    w.Finish();
    w.Start("Ждите...", "Индексация", 0);
    EXPECT_TRUE(w.btnCancel->isVisible());
    EXPECT_TRUE(w.Timer->isActive());
    EXPECT_FALSE(w.Cancelled());
    // Cancel just records the wish. The window stays until the working code notices it and calls
    // Finish.
    w.btnCancel->click();
    EXPECT_TRUE(w.Cancelled());
    EXPECT_TRUE(w.isVisible());
    w.Finish();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Timer->isActive());
}

TEST(LongProcessForm, AnimationSweepsUpAndDownByTens) {
    TLongProcessForm w;
    w.Start("Ждите...", QString(), 1);
    // The timer is stopped so that its own ticks do not mix with the calls counted here. The sweep
    // turns at 100 and at 0 without repeating either value.
    w.Timer->stop();
    QList<int> seen;
    for (int i = 0; i < 24; ++i) {
        w.Animate();
        seen << w.GetProgress();
    }
    EXPECT_EQ(seen, QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10,
                                0, 10, 20, 30, 40}));
    w.Finish();
}

TEST(LongProcessForm, AWideHintWidensTheWindowAndSpreadsTheBoxes) {
    TLongProcessForm w;
    const QString hint(80, u'Ш');
    w.Start("Ждите...", hint, 1);
    const int width = w.fontMetrics().horizontalAdvance(hint) + 20;
    // The hint has to be wider than this for the widening to be tried, whatever font is in use.
    // The width is then shared among 25 boxes after 30 pixels are taken off.
    ASSERT_GT(width, 305);
    EXPECT_EQ(w.width(), width);
    EXPECT_EQ(w.Meter->BoxWidth(), (width - 30) / 25);
    EXPECT_EQ(w.PanelCurrent->width(), w.Meter->width() + 2);
    w.Finish();
}

TEST(LongProcessForm, AProgressKeyMovesTheGaugeAndReachesNoControl) {
    TLongProcessForm w;
    QLineEdit edit(&w);
    w.StartStepped("Ждите...", QString(), 1);
    SendProgressKey(&w, 50, true);
    // The code is 65536 - 50. The line edit is there to show that such a key types nothing into a
    // control.
    EXPECT_EQ(ProgressKeyCode(50), 65486);
    EXPECT_EQ(w.GetProgress(), 50);
    EXPECT_EQ(edit.text(), QString());
    w.Finish();
}

TEST(LongProcessForm, InstalledItIsTheWindowTheModelsStep) {
    auto w = std::make_unique<TLongProcessForm>();
    const TLongProcess* window = w.get();
    // The caller still owns the window. The previously installed process is kept and put back at
    // the end, so that later tests find it.
    TLongProcess* before = SetLongProcess(w.get());
    LongProcess().StartStepped("Ждите...", "Загрузка", 0);
    LongProcess().SetMaxValue(3);
    StepLongProcess();
    StepLongProcess();
    EXPECT_EQ(w->Meter->Progress(), 2);
    // Two steps of three are 66 percent, with the fraction dropped.
    EXPECT_EQ(w->Meter->PercentDone(), 66);
    w.reset();
    // A freed window is no longer the installed one.
    EXPECT_NE(&LongProcess(), window);
    SetLongProcess(before);
}

}  // namespace
