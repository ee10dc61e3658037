/*
 * Starts programs, waits for them and reports failed starts. Every start goes through
 * StartProcess, which turns a win::StartError into a null handle and keeps its number and text in
 * thread-local variables. Other routines take these for a message box, a return value or an
 * exception text, so they must be read on the same thread and before the next start overwrites
 * them. The waits that process events let handlers of this program run before they return.
 */
#include "core/text/ProcessRoutines.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CopyData.h"

#include <QCoreApplication>

namespace {

thread_local int lastError = 0;
thread_local QString lastErrorText;

// The messages of the old program starter's failure numbers.
QString winExecMessage(int code, const QString& command) {
    // Only 2 and 3 name the command. A number without a case gives an empty text, which
    // ReportStartError takes as nothing to show.
    switch (code) {
        case 0:
            return QStringLiteral("Недостаточно памяти в системе или выполняемый файл поврежден.");
        case 2:
            return command + QStringLiteral(" Файл не найден.");
        case 3:
            return command + QStringLiteral(" Путь не найден.");
        case 5:
            return QStringLiteral(
                "Attempt was made to dynamically link to a task, or there was a sharing or "
                "network-protection error.");
        case 6:
            return QStringLiteral("Library required separate data segments for each task.");
        case 8:
            return QStringLiteral("Недостаточно памяти для запуска приложения.");
        case 10:
            return QStringLiteral("Некорректная версия Windows.");
        case 11:
            return QStringLiteral("Выполняемый файл некорректен.");
        case 12:
            return QStringLiteral("Application was designed for a different operating system.");
        case 13:
            return QStringLiteral("Application was designed for MS-DOS 4.0.");
        case 14:
            return QStringLiteral("Type of executable file was unknown.");
        case 15:
            return QStringLiteral(
                "Attempt was made to load a real-mode application (developed for an earlier "
                "version of Windows).");
        case 16:
            return QStringLiteral(
                "Attempt was made to load a second instanceof an executable file containing "
                "multiple data segments that were not marked read-only.");
        case 19:
            return QStringLiteral(
                "Attempt was made to load a compressed executable file. The file must be "
                "decompressed before it can be loaded.");
        case 20:
            return QStringLiteral(
                "Dynamic-link library (DLL) file was invalid. One of the DLLs required to run "
                "this application was corrupt.");
        case 21:
            return QStringLiteral("Application requires 32-bit extensions.");
        default:
            return {};
    }
}

}  // namespace

int LastStartError() {
    return lastError;
}

QString LastStartErrorText() {
    return lastErrorText;
}

TProcessHandle StartProcess(const QString& program, const QStringList& args, int showCmd,
                            const QString& folder) {
    (void)showCmd;
    try {
        TProcessHandle handle = win::ChildProcess::start(program, args, folder);
        // A successful start resets both variables, so they describe the latest start on this
        // thread and not an older failure.
        lastError = 0;
        lastErrorText.clear();
        return handle;
    } catch (const win::StartError& e) {
        // Only win::StartError is handled; another exception passes to the caller and leaves both
        // variables as they were.
        lastError = e.code();
        lastErrorText = e.text();
        return nullptr;
    }
}

// The handle comes back even though the process has ended, so a null answer means only that the
// start failed.
TProcessHandle StartProcessAndWait(const QString& program, const QStringList& args, int showCmd,
                                   const QString& folder) {
    TProcessHandle handle = StartProcess(program, args, showCmd, folder);
    if (handle)
        handle->waitProcessingEvents();
    return handle;
}

TProcessHandle StartProgramHidden(const QString& program, const QStringList& params, const QString& folder) {
    return StartProcess(program, params, SW_HIDE, folder);
}

// The answer shares ownership with handle and holds for the moment of the call: the process may
// end right after it.
TProcessHandle IsProcessActive(const TProcessHandle& handle) {
    return handle && handle->isRunning() ? handle : nullptr;
}

bool IsProcessRunning(const TProcessHandle& handle) {
    return IsProcessActive(handle) != nullptr;
}

void WaitWhileRunning(const TProcessHandle& handle) {
    if (handle)
        handle->waitProcessingEvents();
}

int WinExecReport(const QString& program, const QStringList& args, int showCmd) {
    // 33 lies above 31, the limit over which the Windows WinExec call reports success. The handle
    // is not kept, so the caller cannot wait for the program.
    if (StartProcess(program, args, showCmd, QString()))
        return 33;
    ReportStartError(program, args);
    return lastError;
}

// To be called directly after a failed start: a success sets the number to 0, and 0 has a message
// of its own, about memory.
void ReportStartError(const QString& program, const QStringList& args) {
    const QString message = winExecMessage(lastError, win::commandText(program, args));
    if (!message.isEmpty())
        rtl::ask(rtl::DlgKind::Custom, QString(), message, rtl::mbOK);
}

TProcessHandle RunDosProgram(const QString& folder, const QString& program, const QStringList& args,
                             const QString& workFolder, int showCmd) {
    (void)folder;
    TProcessHandle handle = StartProcess(program, args, showCmd, workFolder);
    // The arg call with two texts fills %2 and %3 in one pass, so a % with a digit in the command
    // is not taken for a place to fill.
    if (!handle)
        throw rtl::Exception(QStringLiteral("Ошибка %1 запуска программы\r%2\r%3")
                                 .arg(lastError)
                                 .arg(win::commandText(program, args), lastErrorText));
    WaitWhileRunning(handle);
    return handle;
}

TProcessHandle RunDosProgramAndWait(const QString& folder, const QString& program, const QStringList& args,
                                    const QString& workFolder, int showCmd) {
    (void)folder;
    // The wait lies inside this call and is skipped for a null handle, so the test below can
    // follow it.
    TProcessHandle handle = StartProcessAndWait(program, args, showCmd, workFolder);
    if (!handle)
        throw rtl::Exception(QStringLiteral("Ошибка запуска программы ! ") + win::commandText(program, args) +
                             u'\r' + lastErrorText);
    return handle;
}

// The process id passed on is that of this program, the sending side, not the receiver's.
qint64 SendCopyData(const QString& window, quint32 tag, const QByteArray& data) {
    return win::sendCopyData(window, QCoreApplication::applicationPid(), tag, data);
}
