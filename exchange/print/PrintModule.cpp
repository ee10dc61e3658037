#include "exchange/print/PrintModule.h"

#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "exchange/print/frmSplash.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/CopyData.h"
#include "platform/win/StoredPath.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <vector>

namespace {

// The module found by the last connection, and the one this program started.
qint64 heldModule = 0;
TProcessHandle startedModule;

QString modulePath() {
    return ProgramDir + QStringLiteral("PAGEJOB.EXE");
}

// Whether the process listening under the module's name is a module this program may talk to: the
// one it started, or one running the program folder's module.
bool isOurModule(qint64 pid) {
    if (pid == 0)
        return false;
    if (startedModule && startedModule->pid() == pid)
        return true;
    const QString running =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).canonicalFilePath();
    const QString ours = QFileInfo(RealPath(modulePath())).canonicalFilePath();
    return !ours.isEmpty() && running == ours;
}

// The module's window when one of ours listens; 0 otherwise.
qint64 findModuleWindow() {
    const qint64 pid = win::copyDataReceiverPid(PrintModuleWindowName());
    return isOurModule(pid) ? pid : 0;
}

// Gives the window the activation back and lets the window system's answer in, so that whoever asks
// next finds it active.
void reactivate(QWidget* window) {
    if (!window)
        return;
    window->activateWindow();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The program's windows are off while the module works on a request, so that the user cannot start a
// second one; they come back, and the active one is active again, however the request ends.
class ApplicationWindowsOff {
  public:
    ApplicationWindowsOff() {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        active_ = QApplication::activeWindow();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isEnabled()) {
                w->setEnabled(false);
                off_.emplace_back(w);
            }
    }
    ~ApplicationWindowsOff() {
        for (const QPointer<QWidget>& w : off_)
            if (w)
                w->setEnabled(true);
        reactivate(active_);
    }
    ApplicationWindowsOff(const ApplicationWindowsOff&) = delete;
    ApplicationWindowsOff& operator=(const ApplicationWindowsOff&) = delete;

  private:
    std::vector<QPointer<QWidget>> off_;
    QPointer<QWidget> active_;
};

// One turn of the start wait: the windows are painted and timers run, but no input is taken, so that
// no second request starts meanwhile.
void waitAMoment() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void StartPrintModule() {
    if (findModuleWindow() != 0)
        return;
    // The splash may take the activation where the window system gives every new window the focus.
    const QPointer<QWidget> active =
        qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
    struct GiveBack {
        const QPointer<QWidget>& window;
        ~GiveBack() { reactivate(window); }
    } giveBack{active};
    TfrmSplash splash;
    splash.show();
    splash.repaint();
    const QString program = modulePath();
    const QStringList arguments{QStringLiteral("/TALVIR"), QStringLiteral("/D:") + WorkDir};
    if (TracingOn())
        WriteTraceLine(QStringLiteral("CmdLine = '") + win::commandText(program, arguments) + u'\'',
                       QString(), false);
    startedModule = StartProgramHidden(program, arguments, QString());
    if (!startedModule) {
        ReportStartError(program, arguments);
        return;
    }
    while (IsProcessRunning(startedModule) && findModuleWindow() == 0)
        waitAMoment();
}

bool SendPrintCommand(int command) {
    if (heldModule == 0)
        return false;
    // The window the user closed, or another that took its name, is no longer the module held.
    if (win::copyDataReceiverPid(PrintModuleWindowName()) != heldModule) {
        heldModule = 0;
        return false;
    }
    QByteArray payload(4, '\0');
    qToLittleEndian<qint32>(command, payload.data());
    qint64 answer = 0;
    {
        ApplicationWindowsOff off;
        answer = SendCopyData(PrintModuleWindowName(), kPrintModuleMessage, payload);
    }
    if (answer < 0 || answer != command) {
        heldModule = 0;
        throw rtl::Exception(QStringLiteral("Ошибка в модуле печати при вызове (%1)").arg(command));
    }
    return true;
}

void SendPrintInfo(const TPrintInfo& info) {
    StartPrintModule();
    const qint64 window = findModuleWindow();
    if (window == 0)
        throw rtl::Exception(QStringLiteral("Ошибка соединения (0) с модулем печати"));
    heldModule = window;
    TExchange exchange(1);
    exchange.PrintInfo = info;
    exchange.Write();
    SendPrintCommand(1);
}

void ReadPrintInfo(TPrintInfo& info) {
    TExchange exchange(2);
    if (!SendPrintCommand(2))
        return;
    exchange.Read();
    info = exchange.PrintInfo;
}

bool SendPrintDocData(const TPrintDocData& data, const TIntList* records) {
    TExchange exchange(3);
    exchange.PrintDocData = data;
    if (records)
        exchange.RecNos.AddItems(*records);
    exchange.Write();
    SendPrintCommand(3);
    return true;
}

void ReadPrintData(QByteArray& data) {
    data.clear();
    TExchange exchange(4);
    // Without an answer the file holds an earlier print's result, which says nothing of this one.
    if (!SendPrintCommand(4))
        return;
    exchange.Read();
    data = exchange.AddPrintInfo.PrintData;
}

void ShowModulePrintSetup() {
    SendPrintCommand(5);
}

void CloseModuleSession() {
    SendPrintCommand(6);
}

bool SendRegisterRange(const QString& fileName, rtl::DateTime from, rtl::DateTime to) {
    TExchange exchange(7);
    exchange.AddPrintInfo.FileName = fileName;
    exchange.AddPrintInfo.DateFrom = from;
    exchange.AddPrintInfo.DateTo = to;
    exchange.Write();
    SendPrintCommand(7);
    return true;
}

void SendErrorListJob(const TErrPrintInfo& info) {
    TExchange exchange(10);
    exchange.ErrPrintInfo = info;
    exchange.Write();
    SendPrintCommand(10);
}

void SendDualTableJob(const TErrPrintInfo& info) {
    TExchange exchange(12);
    exchange.ErrPrintInfo = info;
    exchange.Write();
    SendPrintCommand(12);
}

int64_t PrintModuleProcess() {
    return heldModule;
}

void WriteTraceLine(const QString& text, const QString& fileName, bool force) {
    if (text.isEmpty())
        return;
    WriteLogLine(text, force, fileName);
}
