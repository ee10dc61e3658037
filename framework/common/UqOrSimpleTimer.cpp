/*
 * Runs many light timers through one hidden QObject. Start asks that object for a system timer and
 * records its id in a map; a tick looks up the id and calls Tick on the owner. The object is
 * shared state, so timers have to be used in the thread that created it, because a QObject's
 * timers can only be started and stopped from its own thread. A timer can be active without a
 * system timer, which is its paused state.
 */
#include "framework/common/UqOrSimpleTimer.h"

#include <QTimerEvent>

#include <algorithm>
#include <climits>

#include <map>
#include <memory>

namespace {

// The process's receiver of every tick.
class TqOrSimpleTimerHandler : public QObject {
  public:
    int Users = 0;
    int Running = 0;
    // The pointers are not owned; Stop removes a timer's id before the timer is destroyed.
    std::map<int, TqOrSimpleTimer*> Timers;  // by system timer id

  protected:
    void timerEvent(QTimerEvent* e) override {
        const auto it = Timers.find(e->timerId());
        if (it != Timers.end())
            it->second->Tick();
    }
};

std::unique_ptr<TqOrSimpleTimerHandler> handler;

}  // namespace

TqOrSimpleTimer::TqOrSimpleTimer() {
    Initialize(1000, nullptr);
}

TqOrSimpleTimer::TqOrSimpleTimer(unsigned interval, TqOrTimerEvent onTimer) {
    Initialize(interval, std::move(onTimer));
}

// Runs once per object, from the constructor: each call adds a user, and the destructor takes away
// just one.
void TqOrSimpleTimer::Initialize(unsigned interval, TqOrTimerEvent onTimer) {
    active_ = false;
    OneShot = false;
    interval_ = interval;
    onTimer_ = std::move(onTimer);
    if (!handler)
        handler = std::make_unique<TqOrSimpleTimerHandler>();
    ++handler->Users;
}

TqOrSimpleTimer::~TqOrSimpleTimer() {
    if (active_)
        Stop(true);
    if (--handler->Users == 0)
        handler.reset();
}

bool TqOrSimpleTimer::Start() {
    if (interval_ == 0)
        return false;
    if (active_)
        Stop(true);
    // Qt takes a signed interval, so 3000000000 is cut to 2147483647 instead of turning negative.
    const int id = handler->startTimer(int(std::min<unsigned>(interval_, INT_MAX)));
    if (id == 0)
        return false;
    systemId_ = id;
    handler->Timers[id] = this;
    active_ = true;
    ++handler->Running;
    return true;
}

// With clearActive false only the system timer goes and active_ stays true. The result tells
// whether a system timer was running, so a paused timer gives false.
bool TqOrSimpleTimer::Stop(bool clearActive) {
    const bool killed = systemId_ != 0;
    if (killed) {
        handler->killTimer(systemId_);
        handler->Timers.erase(systemId_);
        systemId_ = 0;
        if (handler->Running > 0)
            --handler->Running;
    }
    if (clearActive)
        active_ = false;
    return killed;
}

void TqOrSimpleTimer::SetEnabled(bool on) {
    if (on)
        Start();
    else
        Stop(true);
}

void TqOrSimpleTimer::SetInterval(unsigned interval) {
    if (interval == interval_)
        return;
    interval_ = interval;
    if (!active_)
        return;
    // 0 pauses a running timer; it stays active, so a later interval starts it again.
    if (interval_ != 0)
        Start();
    else
        Stop(false);
}

// Taking the handler away pauses an active timer. Setting a new handler does not resume it; Start
// or a changed non-zero interval does.
void TqOrSimpleTimer::SetOnTimer(TqOrTimerEvent onTimer) {
    onTimer_ = std::move(onTimer);
    if (!onTimer_ && active_)
        Stop(false);
}

void TqOrSimpleTimer::Tick() {
    if (OneShot)
        Stop(true);
    if (onTimer_)
        onTimer_(this);
}

int GetqOrSimpleTimerCount() {
    return handler ? handler->Users : 0;
}

// Counts running system timers, so a paused timer is included in the other count but not here.
int GetqOrSimpleTimerActiveCount() {
    return handler ? handler->Running : 0;
}
