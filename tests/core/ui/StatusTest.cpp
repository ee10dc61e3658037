/*
 * Builds the status bar inside a plain window and compares its panels, gauge and timers with fixed
 * expectations. Tests that depend on the machine's state put their own readers in place before the
 * bar is built, because the bar already shows a reading when its constructor returns. A later
 * change of the state is brought in by Refresh, and the sweep is stepped by hand, so no test waits
 * for a timer.
 */
#include "core/ui/Status.h"

#include "core/ui/SystemState.h"
#include "core/ui/Win95Gauge.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Installs readers of the machine's state for one test and puts the previous ones back.
struct MachineState {
    TKeyToggles keys;
    int load = 50;
    // The setter returns the reader it replaces, so one initializer both installs the new reader
    // and keeps the old. The lambda holds this object's address, so the object must stay where it
    // is and outlive the bar that reads through it; the tests declare it first, and it is
    // therefore destroyed last.
    KeyTogglesReader oldKeys = SetKeyTogglesReader([this] { return keys; });
    MemoryLoadReader oldLoad = SetMemoryLoadReader([this] { return load; });
    ~MachineState() {
        SetKeyTogglesReader(oldKeys);
        SetMemoryLoadReader(oldLoad);
    }
};

TEST(Status, PanelsStandFromTheRightAndTheTextPanelTakesTheRest) {
    QWidget window;
    window.resize(800, 600);
    TStatus status(&window);
    // The bar is 19 high and lies on the owner's bottom edge: 600 - 19 = 581.
    EXPECT_EQ(status.geometry(), QRect(0, 581, 800, 19));
    const QList<QLabel*> fromRight{status.DatePanel, status.ProgressPanel, status.CapPanel, status.NumPanel,
                                   status.InsPanel};
    int right = 800;
    for (QLabel* panel : fromRight) {
        // QRect::right() is x + width - 1, hence the + 1. The loop walks leftwards, and each panel
        // must end exactly where the one before it begins.
        EXPECT_EQ(panel->geometry().right() + 1, right) << panel->objectName().toStdString();
        EXPECT_GT(panel->width(), 0) << panel->objectName().toStdString();
        right = panel->x();
    }
    EXPECT_EQ(status.TextPanel->geometry(), QRect(0, 0, right, 19));
    EXPECT_EQ(status.RefreshTimer->interval(), 500);
    EXPECT_TRUE(status.RefreshTimer->isActive());
    EXPECT_EQ(status.Gauge->geometry(), status.ProgressPanel->contentsRect());
    EXPECT_EQ(status.Gauge->BoxWidth(), 5);
    // The bar follows the owner's bottom edge.
    window.show();
    // The window has to be visible first, since Qt holds back the resize event of a hidden widget.
    // The new top is 400 - 19 = 381.
    window.resize(600, 400);
    EXPECT_EQ(status.geometry(), QRect(0, 381, 600, 19));
}

TEST(Status, KeyPanelsShowTheToggledKeysAndGiveTheirRoomAwayWhenOff) {
    const struct {
        // The flags stand in the order Num, Cap, Ins, unlike the text columns below: true, false,
        // true lights Num and Ins.
        TKeyToggles keys;
        const char* cap;
        const char* num;
        const char* ins;
    } cases[] = {
        {{}, "", "", ""},
        {{true, false, true}, "", "  Num  ", "  Ins  "},
        {{false, true, false}, "  Cap  ", "", ""},
    };
    for (const auto& c : cases) {
        MachineState machine;
        machine.keys = c.keys;
        QWidget window;
        window.resize(800, 600);
        TStatus status(&window);
        EXPECT_EQ(status.CapPanel->text(), c.cap);
        EXPECT_EQ(status.NumPanel->text(), c.num);
        EXPECT_EQ(status.InsPanel->text(), c.ins);
    }
    // Without an installed reader the keys read as off.
    QWidget window;
    window.resize(800, 600);
    TStatus status(&window);
    EXPECT_TRUE(status.NumPanel->text().isEmpty());
    // Widths are summed from the panels, not written as numbers, so the check does not depend on
    // the font.
    const int keysWidth = status.CapPanel->width() + status.NumPanel->width() + status.InsPanel->width();
    const int textWidth = status.TextPanel->width();
    status.SetShowKeys(false);
    EXPECT_EQ(status.CapPanel->width() + status.NumPanel->width() + status.InsPanel->width(), 0);
    EXPECT_EQ(status.TextPanel->width(), textWidth + keysWidth);
    status.SetShowDate(false);
    status.SetShowTime(false);
    EXPECT_EQ(status.DatePanel->width(), 0);
    EXPECT_TRUE(status.DatePanel->text().isEmpty());
}

TEST(Status, WithoutProgressTheGaugeShowsTheMemoryLoad) {
    MachineState machine;
    machine.load = 64;
    QWidget window;
    window.resize(800, 600);
    TStatus status(&window);
    EXPECT_TRUE(status.ShowProgress());
    EXPECT_FALSE(status.ShowResources());
    // The load is already 64 here, but a gauge that shows progress ignores it.
    EXPECT_EQ(status.Gauge->Progress(), 0);
    status.SetShowProgress(false);
    EXPECT_TRUE(status.ShowResources());
    EXPECT_EQ(status.Gauge->Progress(), 64);
    EXPECT_NE(status.Gauge->BoxColor(), QColor(Qt::red));
    machine.load = 12;
    status.Refresh();
    EXPECT_EQ(status.Gauge->Progress(), 12);
    // A load of 12 turns the boxes red and 64 does not; where between them the colour changes is
    // left open.
    EXPECT_EQ(status.Gauge->BoxColor(), QColor(Qt::red));
    status.SetShowResources(false);
    // The two displays exclude each other, so switching one off switches the other on.
    EXPECT_TRUE(status.ShowProgress());
}

TEST(Status, CaptionAndProgressSweep) {
    QWidget window;
    TStatus status(&window);
    status.SetCaption(QStringLiteral("Готово"));
    EXPECT_EQ(status.TextPanel->text(), QStringLiteral(" Готово"));
    status.StartProgress(QStringLiteral(" Сохранение временных файлов ..."));
    EXPECT_EQ(status.Caption(), QStringLiteral(" Сохранение временных файлов ..."));
    EXPECT_TRUE(status.AnimationTimer->isActive());
    EXPECT_EQ(status.AnimationTimer->interval(), 10);
    QList<int> sweep;
    for (int i = 0; i < 12; ++i) {
        // The signal is raised directly, which runs the connected slots at once. Ten steps of 10
        // reach 100, then the direction turns and the last two give 90 and 80.
        QMetaObject::invokeMethod(status.AnimationTimer, "timeout", Qt::DirectConnection);
        sweep << status.Gauge->Progress();
    }
    EXPECT_EQ(sweep, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 90, 80}));
    status.StopProgress();
    EXPECT_FALSE(status.AnimationTimer->isActive());
    EXPECT_TRUE(status.Caption().isEmpty());
    EXPECT_EQ(status.Gauge->Progress(), 0);
}

}  // namespace
