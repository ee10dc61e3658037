// The communication manager's lock files. While one of its programs runs it holds TALVREL.LCK or
// COMMGR.LCK in its folder; that is all the program can see of a run, so a run is waited for by its lock:
// it must show within half a minute of the start, and the run is over once no lock file is left.
#pragma once

#include <QString>

#include <functional>

bool ManagerLockExists(const QString& managerDir);
// Leftovers of an earlier run would read as a run that never ends.
void DeleteManagerLocks(const QString& managerDir);

enum class TManagerRun { NotStarted, Finished, CancelledBeforeStart, CancelledWhileRunning };

// Waits, handling window messages, for a run of the manager in the folder. clock: milliseconds of a
// steady clock; cancelled: asked between looks, stops the wait.
TManagerRun WaitForManagerRun(const QString& managerDir, const std::function<qint64()>& clock,
                              const std::function<bool()>& cancelled);

// Milliseconds since the first call.
qint64 SteadyClockMs();
