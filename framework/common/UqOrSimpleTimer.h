// Light timers that share one receiver per process: every tick arrives at that object with the id of the
// timer that fired and is handed to the timer. The receiver is made with the first timer and goes with the
// last. A one-shot timer stops itself before its handler runs, so the handler may start it again.
#pragma once

#include <QObject>

#include <functional>

class TqOrSimpleTimer;
using TqOrTimerEvent = std::function<void(TqOrSimpleTimer* sender)>;

class TqOrSimpleTimer {
  public:
    TqOrSimpleTimer();
    TqOrSimpleTimer(unsigned interval, TqOrTimerEvent onTimer);
    ~TqOrSimpleTimer();
    TqOrSimpleTimer(const TqOrSimpleTimer&) = delete;
    TqOrSimpleTimer& operator=(const TqOrSimpleTimer&) = delete;

    // False for an interval of 0 or when the system gives no timer.
    bool Start();
    // Kills the system timer; false when there was none.
    bool Stop(bool clearActive = true);

    bool Active() const { return active_; }
    void SetEnabled(bool on);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned interval);
    const TqOrTimerEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TqOrTimerEvent onTimer);
    bool OneShot = false;

    // The shared receiver's call.
    void Tick();

  private:
    void Initialize(unsigned interval, TqOrTimerEvent onTimer);

    int systemId_ = 0;  // 0 while no system timer runs
    bool active_ = false;
    unsigned interval_ = 1000;
    TqOrTimerEvent onTimer_;
};

int GetqOrSimpleTimerCount();
int GetqOrSimpleTimerActiveCount();
