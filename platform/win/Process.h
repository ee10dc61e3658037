// Starting outside programs: a program file and a list of arguments, handed to the program as they are
// (never through a shell, so no argument can change what runs), in a given folder, with the caller's
// environment and no descriptor of ours (stdin is the null device). A start that fails reports the
// system's own error, as an errno and as the Windows error number the callers test (2 file not found,
// 3 path not found, 5 access denied, ...). Waiting can keep the program's windows alive: events are
// processed until the child ends. A handle dropped while its child runs leaves the child running.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <memory>
#include <optional>
#include <stdexcept>

namespace win {

// Windows error numbers a failed start is reported with.
enum StartErrorCode : int {
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorAccessDenied = 5,
    kErrorNotEnoughMemory = 8,
    kErrorBadFormat = 11,
    kErrorSharingViolation = 32,
    kErrorGeneralFailure = 31,
    kErrorBadFolder = 267,
};

class StartError : public std::runtime_error {
  public:
    StartError(int code, int systemError, const std::string& text)
        : std::runtime_error(text), code_(code), systemError_(systemError) {}
    // The Windows error number (StartErrorCode).
    int code() const { return code_; }
    // The errno the system answered.
    int systemError() const { return systemError_; }
    QString text() const { return QString::fromUtf8(what()); }

  private:
    int code_;
    int systemError_;
};

class ChildProcess {
  public:
    // Starts program with arguments in folder (empty: the current folder). Stored paths are resolved
    // (PathResolver.h); a bare program name is looked up in PATH. Throws StartError.
    static std::shared_ptr<ChildProcess> start(const QString& program, const QStringList& arguments,
                                               const QString& folder = QString());
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool isRunning();
    // The exit code once the child has ended; a child ended by a signal gives 128 + the signal number.
    std::optional<int> exitCode();
    // Waits without processing events.
    int wait();
    // Waits while processing the thread's events (no user input), so windows keep repainting and timers
    // run. Without an application object this is wait().
    int waitProcessingEvents();
    // Waits at most that many milliseconds without processing events; true when the child has ended.
    bool waitFor(int milliseconds);
    // Ends the child at once, as the system's terminate does (it cannot refuse), and reaps it.
    void terminate();

  private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    bool reap(bool block);
    pid_t pid_;
    std::optional<int> exitCode_;
};

// The program and its arguments as one line, for messages: arguments with blanks or quotes are quoted.
QString commandText(const QString& program, const QStringList& arguments);

}  // namespace win
