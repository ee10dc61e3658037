/*
 * Counts out long intervals in several timer periods. SetLInterval splits the interval, and tick
 * switches to the remainder and back before it fires.
 */
#include "core/ui/LTimer.h"

TLTimer::TLTimer(QObject* parent) : QTimer(parent) {
    setInterval(interval_);
    connect(this, &QTimer::timeout, this, &TLTimer::tick);
}

void TLTimer::SetLInterval(int ms) {
    if (ms < 0)
        throw ERangeError();
    interval_ = ms;
    ticks_ = 0;
    if (ms <= kMaxPeriod) {
        periods_ = 0;
        remainder_ = 0;
        setInterval(ms);
    } else {
        // For 150000 ms this gives 2 periods and a remainder of 20000: two ticks at 65000, one at
        // 20000, then OnTimer.
        periods_ = ms / kMaxPeriod;
        remainder_ = ms % kMaxPeriod;
        setInterval(kMaxPeriod);
    }
}

void TLTimer::tick() {
    if (periods_ == 0) {
        fire();
        return;
    }
    ++ticks_;
    if (ticks_ < periods_)
        return;
    if (ticks_ == periods_ && remainder_ > 0) {
        setInterval(remainder_);
        return;
    }
    ticks_ = 0;
    if (remainder_ > 0)
        setInterval(kMaxPeriod);
    fire();
}

void TLTimer::fire() {
    if (OnTimer)
        OnTimer(this);
}
