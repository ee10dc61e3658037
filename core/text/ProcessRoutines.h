// Starting outside programs and waiting for them. A program is always a program file with a list of
// arguments (never one command line for a shell to split), started in a folder; a handle stands for
// the running program and can be asked whether it still runs. Waits keep the windows repainting. Blocks
// of data go to another program's window by SendCopyData.
#pragma once

#include "platform/win/Process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

using TProcessHandle = std::shared_ptr<win::ChildProcess>;

// Show commands of the started program's window. This system cannot tell a program how to show its
// window, so they are taken and not passed on.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWDEFAULT_PROGRAM = 6776
};

// The Windows error number and the system's text of the last start that failed on this thread.
int LastStartError();
QString LastStartErrorText();

// Starts program with args in folder (empty: the current folder); null when no process was created
// (LastStartError says why).
TProcessHandle StartProcess(const QString& program, const QStringList& args, int showCmd,
                            const QString& folder);
// StartProcess, then, when a process was started, waits for its end while processing events.
TProcessHandle StartProcessAndWait(const QString& program, const QStringList& args, int showCmd,
                                   const QString& folder);
// StartProcess hidden; does not wait.
TProcessHandle StartProgramHidden(const QString& program, const QStringList& params, const QString& folder);
// The handle while its process runs, null once it has ended (or for a null handle).
TProcessHandle IsProcessActive(const TProcessHandle& handle);
bool IsProcessRunning(const TProcessHandle& handle);
// Waits for the process to end while processing events.
void WaitWhileRunning(const TProcessHandle& handle);

// Starts the program; answers 33 when it started, otherwise the Windows error number, after showing the
// message the number has (numbers without one show nothing).
int WinExecReport(const QString& program, const QStringList& args, int showCmd);
// Shows the message of the last start that failed on this thread, as WinExecReport does, for the program
// that failed: for callers that keep the handle of the start.
void ReportStartError(const QString& program, const QStringList& args);

// A DOS program: started directly (there is no DOS box to start it in), in workFolder, and waited for.
// folder is where its program-information file used to be and is not used. Raises rtl::Exception
// "Ошибка N запуска программы" with the command when it cannot start.
TProcessHandle RunDosProgram(const QString& folder, const QString& program, const QStringList& args,
                             const QString& workFolder, int showCmd);
// The same, waiting through StartProcessAndWait; raises "Ошибка запуска программы ! " + the command.
TProcessHandle RunDosProgramAndWait(const QString& folder, const QString& program, const QStringList& args,
                                    const QString& workFolder, int showCmd);

// Sends the block to the window (a receiver of that name, platform/win/CopyData.h) and answers what it
// returns, once it has handled the block; 0 when there is no such window.
qint64 SendCopyData(const QString& window, quint32 tag, const QByteArray& data);
