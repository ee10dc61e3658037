/*
 * Runs real timers on a Qt event loop and checks two shared counts: timers that exist, and timers
 * whose system timer is running. Since the counts span all timers, each test keeps its own in an
 * inner scope and expects the total back at zero afterwards. Ticks arrive only while the loop is
 * being run, so the application object has to exist first.
 */
#include "framework/common/UqOrSimpleTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

void ensureApplication() {
    // Static because QCoreApplication keeps references to argc and argv, which must stay valid as
    // long as it exists.
    static int argc = 1;
    static char name[] = "framework_common_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Runs the event loop until done() holds or two seconds have passed.
template <typename F>
bool spinUntil(F done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked once more, so a condition met in the last pass counts even when the time is up.
    return done();
}

}  // namespace

TEST(SimpleTimer, StartStopAndCounts) {
    ensureApplication();
    EXPECT_EQ(GetqOrSimpleTimerCount(), 0);
    {
        TqOrSimpleTimer zero(0, nullptr);
        EXPECT_FALSE(zero.Start());
        EXPECT_FALSE(zero.Active());

        int ticks = 0;
        TqOrSimpleTimer t(10, [&](TqOrSimpleTimer* sender) {
            EXPECT_EQ(sender, &t);
            ++ticks;
        });
        // The timer that refused to start is counted too.
        EXPECT_EQ(GetqOrSimpleTimerCount(), 2);
        EXPECT_TRUE(t.Start());
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 1);
        EXPECT_TRUE(spinUntil([&] { return ticks >= 3; }));
        EXPECT_TRUE(t.Stop());
        EXPECT_FALSE(t.Active());
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 0);
        EXPECT_FALSE(t.Stop());  // nothing to kill: the count stays at 0
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 0);

        // Interval 0 and a removed handler pause the system timer; the timer stays active.
        t.SetEnabled(true);
        t.SetInterval(20);  // restarts
        EXPECT_TRUE(t.Active());
        // Enabling and then changing the interval leaves one running timer, not two.
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 1);
        t.SetInterval(0);
        EXPECT_TRUE(t.Active());
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 0);
        t.SetInterval(10);
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 1);
        t.SetOnTimer(nullptr);
        EXPECT_TRUE(t.Active());
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 0);
        t.SetEnabled(false);
        EXPECT_FALSE(t.Active());
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 0);
    }
    EXPECT_EQ(GetqOrSimpleTimerCount(), 0);
    EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 0);
}

TEST(SimpleTimer, OneShotIsInactiveInItsHandlerAndANewTimerMakesANewReceiver) {
    ensureApplication();
    for (int round = 0; round < 2; ++round) {
        int ticks = 0;
        // Starts true, so only the handler can make the check below pass.
        bool activeInHandler = true;
        TqOrSimpleTimer t(5, [&](TqOrSimpleTimer* sender) {
            activeInHandler = sender->Active();
            ++ticks;
        });
        t.OneShot = true;
        ASSERT_TRUE(t.Start());
        EXPECT_TRUE(spinUntil([&] { return ticks == 1; }));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(ticks, 1);
        EXPECT_FALSE(activeInHandler);
        // Nobody called Stop: the single tick ended the running state, while the object itself
        // still counts until its scope closes.
        EXPECT_EQ(GetqOrSimpleTimerActiveCount(), 0);
        EXPECT_EQ(GetqOrSimpleTimerCount(), 1);
    }
    EXPECT_EQ(GetqOrSimpleTimerCount(), 0);
}
