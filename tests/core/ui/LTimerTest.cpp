#include "core/ui/LTimer.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One period of the underlying timer ends: the timer is told so as the event loop would tell it.
void endPeriod(TLTimer& timer) {
    QTimerEvent e(timer.timerId());
    QCoreApplication::sendEvent(&timer, &e);
}

// The periods a long interval is made of, and on which of them the event comes.
TEST(LTimer, LongIntervalsRunAsWholePeriodsAndTheRest) {
    const struct {
        int interval;
        std::vector<int> periods;  // two intervals' worth
    } cases[] = {
        {30000, {30000, 30000}},
        {300000, {65000, 65000, 65000, 65000, 40000, 65000, 65000, 65000, 65000, 40000}},
        {130000, {65000, 65000, 65000, 65000}},
    };
    for (const auto& c : cases) {
        TLTimer timer;
        std::vector<int> firedAfter;
        int elapsed = 0;
        timer.OnTimer = [&](TLTimer*) { firedAfter.push_back(elapsed); };
        timer.SetLInterval(c.interval);
        timer.start();
        for (const int period : c.periods) {
            EXPECT_EQ(timer.interval(), period) << c.interval << " at " << elapsed;
            elapsed += timer.interval();
            endPeriod(timer);
        }
        EXPECT_EQ(firedAfter, (std::vector<int>{c.interval, 2 * c.interval})) << c.interval;
        EXPECT_EQ(timer.LInterval(), c.interval);
    }
}

TEST(LTimer, NewIntervalCountsAfreshAndANegativeOneIsRefused) {
    TLTimer timer;
    int fired = 0;
    timer.OnTimer = [&](TLTimer*) { ++fired; };
    timer.SetLInterval(300000);
    timer.start();
    endPeriod(timer);
    endPeriod(timer);
    timer.SetLInterval(130000);
    endPeriod(timer);
    EXPECT_EQ(fired, 0);
    endPeriod(timer);
    EXPECT_EQ(fired, 1);
    EXPECT_THROW(timer.SetLInterval(-1), ERangeError);
    EXPECT_EQ(timer.LInterval(), 130000);
}

}  // namespace
