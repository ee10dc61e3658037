/*
 * Follows a run of the manager from outside by polling its lock files in two phases: first until
 * one appears, then until both are gone. Between looks a short event loop runs and the caller's
 * cancelled is asked, so a wait ends by lock, timeout or cancel.
 */
#include "exchange/comm/ManagerLocks.h"

#include "core/text/PathText.h"
#include "platform/win/StoredPath.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString kLockFiles[] = {QStringLiteral("TALVREL.LCK"), QStringLiteral("COMMGR.LCK")};
constexpr qint64 kStartWaitMs = 30000;

// Window messages go on being handled while the manager runs: Cancel and the timers stay alive.
void pumpMessages() {
    // The 10 ms loop also paces the polling, so the waits do not spin on the disk.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

bool ManagerLockExists(const QString& managerDir) {
    for (const QString& name : kLockFiles)
        if (QFileInfo::exists(RealPath(JoinPath(managerDir, name))))
            return true;
    return false;
}

void DeleteManagerLocks(const QString& managerDir) {
    for (const QString& name : kLockFiles)
        QFile::remove(RealPath(JoinPath(managerDir, name)));
}

TManagerRun WaitForManagerRun(const QString& managerDir, const std::function<qint64()>& clock,
                              const std::function<bool()>& cancelled) {
    const qint64 started = clock();
    bool seen = false;
    // Started at clock 1000, this phase gives up once the clock reads 31000.
    while (clock() - started < kStartWaitMs) {
        if (ManagerLockExists(managerDir)) {
            seen = true;
            break;
        }
        pumpMessages();
        if (cancelled())
            return TManagerRun::CancelledBeforeStart;
    }
    if (!seen)
        return TManagerRun::NotStarted;
    // This phase has no time limit: it ends when the locks are gone or on a cancel.
    while (ManagerLockExists(managerDir)) {
        pumpMessages();
        if (cancelled())
            return TManagerRun::CancelledWhileRunning;
    }
    return TManagerRun::Finished;
}

qint64 SteadyClockMs() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}
