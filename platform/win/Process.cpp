/*
 * Starts a program with fork and execve and follows it until its exit status is collected.
 * ChildProcess::start prepares every string before the fork, then reads a pipe that stays silent
 * when execve succeeds and carries a ChildFailure when it does not; windowsCode turns that failure
 * into the number thrown in StartError. The waiting, querying and ending methods go through reap,
 * which stores the exit code once. A handle destroyed while its child runs passes the pid to the
 * orphans list, which the next start looks through.
 */
#include "platform/win/Process.h"

#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#ifndef CLOSE_RANGE_CLOEXEC
// A kernel that does not know this flag makes close_range fail, and becomeProgram then marks the
// descriptors one by one.
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

extern char** environ;

namespace win {

namespace {

// What the child reports through its pipe when it cannot become the program.
struct ChildFailure {
    // The record crosses the pipe as raw bytes, which works because the child is a fork of the
    // reader and shares its layout.
    int stage;  // 1 changing the folder, 2 executing
    int error;
};

// Children whose handles were dropped while they ran: reaped when they end, so none stays a zombie.
std::mutex orphansMutex;
// Guarded by orphansMutex: the destructor adds pids, reapOrphans takes them out.
std::vector<pid_t> orphans;

// WNOHANG keeps this from blocking on a child that still runs: waitpid then gives 0 and the pid
// stays listed. ECHILD means there is no such child left to collect, so the pid is dropped too.
void reapOrphans() {
    std::lock_guard lock(orphansMutex);
    std::erase_if(orphans, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

// A drive prefix counts even without a slash, so "C:tool" is resolved as a stored path and not
// looked up in PATH.
bool hasSeparator(const QString& path) {
    return path.contains(u'/') || path.contains(u'\\') || (path.size() >= 2 && path[1] == u':');
}

// Absolute, because the child changes its folder before it starts the program.
std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    // When the current folder cannot be read, the path is returned still relative.
    char cwd[4096];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// Where execvp would look for the program, in order.
std::vector<std::string> candidates(const QString& program) {
    if (hasSeparator(program))
        return {absolute(resolvePath(program.toStdString()))};
    const char* env = ::getenv("PATH");
    std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> result;
    size_t start = 0;
    // An empty PATH entry means the current folder: "/a::/b" gives /a/prog, then prog in the
    // current folder, then /b/prog. The text after the last colon is an entry as well, so the list
    // has at least one path.
    for (;;) {
        size_t end = path.find(':', start);
        std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        result.push_back(absolute((dir.empty() ? std::string(".") : dir) + "/" + program.toStdString()));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

bool folderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only a program with a single candidate path arrives here by name; for several it is empty, and
// ENOENT then means file not found. For "/opt/app/run" the answer is 3 when /opt/app is missing
// and 2 when only run is.
int windowsCode(const ChildFailure& f, const std::string& program) {
    if (f.stage == 1)
        return f.error == EACCES || f.error == EPERM ? kErrorAccessDenied : kErrorBadFolder;
    switch (f.error) {
        case ENOENT:
            return program.find('/') != std::string::npos && !folderExists(folderOf(program))
                       ? kErrorPathNotFound
                       : kErrorFileNotFound;
        // A program on an unmapped drive ends here: "D:\x.exe" resolves to "/dev/null/D:/x.exe",
        // and execve answers ENOTDIR because /dev/null is no folder.
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
            return kErrorAccessDenied;
        case ENOMEM:
        case E2BIG:
        case EAGAIN:
            return kErrorNotEnoughMemory;
        case ENOEXEC:
        case ELIBBAD:
            return kErrorBadFormat;
        case ETXTBSY:
            return kErrorSharingViolation;
        default:
            return kErrorGeneralFailure;
    }
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeProgram(int reportFd, const char* folder, const std::vector<const char*>& paths,
                                char* const* argv) {
    // The signal mask and ignored signals survive execve, so without this reset the program would
    // start with whatever the calling thread had blocked and with SIGPIPE possibly ignored.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    ChildFailure failure{0, 0};
    if (folder && ::chdir(folder) != 0) {
        failure = {1, errno};
    } else {
        // If descriptor 0 was closed, open returns 0 itself and there is nothing to move.
        // Otherwise dup2 puts the null device there.
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != 0) {
            ::dup2(null, 0);
            ::close(null);
        }
        // Whatever descriptor a library opened without close-on-exec must not reach the program: an
        // inherited descriptor would keep our file locks alive in it.
        if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
            // reportFd is left out because pipe2 already gave it close-on-exec. An unknown or very
            // large limit is replaced by 65536 to bound the loop.
            long max = ::sysconf(_SC_OPEN_MAX);
            for (int fd = 3; fd < (max > 0 && max < 65536 ? max : 65536); ++fd)
                if (fd != reportFd)
                    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        // A refused candidate does not end the search, but it is remembered. With PATH "/a:/b", a
        // non-executable /a/prog and no /b/prog, the last error is ENOENT, yet EACCES is reported.
        // An error such as ENOEXEC stops the search at once.
        bool denied = false;
        int error = ENOENT;
        for (const char* path : paths) {
            ::execve(path, argv, environ);
            error = errno;
            if (error == EACCES)
                denied = true;
            else if (error != ENOENT && error != ENOTDIR)
                break;
        }
        failure = {2, denied && (error == ENOENT || error == ENOTDIR) ? EACCES : error};
    }
    // _exit follows so that the copied parent's destructors, exit handlers and stdio buffers do
    // not run a second time in the child.
    ssize_t ignored = ::write(reportFd, &failure, sizeof failure);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

std::shared_ptr<ChildProcess> ChildProcess::start(const QString& program, const QStringList& arguments,
                                                  const QString& folder) {
    reapOrphans();
    std::vector<std::string> paths = candidates(program);
    std::string realFolder = folder.isEmpty() ? std::string() : resolvePath(folder.toStdString());
    // argv[0] is the program name as the caller gave it, not the resolved path.
    std::vector<std::string> args;
    args.push_back(program.toStdString());
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    // Pointers are taken only after args is complete, since a growing vector would move the
    // strings and leave the pointers dangling. The same holds for paths below.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<const char*> pathPointers;
    for (const std::string& p : paths)
        pathPointers.push_back(p.c_str());

    // Close-on-exec on the write end is the success signal: execve closes it, and the parent reads
    // end of file.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw StartError(kErrorNotEnoughMemory, errno, systemErrorText(errno));
    pid_t pid = ::fork();
    if (pid < 0) {
        // Saved first, because close may change errno.
        int e = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        throw StartError(kErrorNotEnoughMemory, e, systemErrorText(e));
    }
    if (pid == 0)
        becomeProgram(pipeFds[1], realFolder.empty() ? nullptr : realFolder.c_str(), pathPointers,
                      argv.data());

    ::close(pipeFds[1]);
    // The parent's own write end has to be closed before this read, or end of file would never
    // come. The read blocks until the child has either become the program or reported why not.
    ChildFailure failure{0, 0};
    ssize_t n;
    do {
        n = ::read(pipeFds[0], &failure, sizeof failure);
    } while (n < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    if (n == ssize_t(sizeof failure)) {
        // The failed child is collected here, as no ChildProcess will exist to do it.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::string text = systemErrorText(failure.error);
        if (failure.stage == 1)
            text += ": " + realFolder;
        throw StartError(windowsCode(failure, paths.size() == 1 ? paths[0] : std::string()), failure.error,
                         text);
    }
    return std::shared_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::~ChildProcess() {
    if (!exitCode_ && !reap(false)) {
        std::lock_guard lock(orphansMutex);
        orphans.push_back(pid_);
    }
}

// Returns true once the child has ended. After waitpid has collected the child the system may
// reuse its pid, so a set exitCode_ stops further use of pid_.
bool ChildProcess::reap(bool block) {
    if (exitCode_)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    if (r < 0) {
        // Reaped by someone else: it has ended, with a code nobody can tell any more.
        exitCode_ = -1;
        return true;
    }
    // A child killed by SIGKILL (9) gives 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool ChildProcess::isRunning() {
    return !reap(false);
}

std::optional<int> ChildProcess::exitCode() {
    reap(false);
    return exitCode_;
}

int ChildProcess::wait() {
    reap(true);
    return *exitCode_;
}

int ChildProcess::waitProcessingEvents() {
    // An event loop needs the application object.
    if (!QCoreApplication::instance())
        return wait();
    if (reap(false))
        return *exitCode_;
    QEventLoop loop;
    // A process descriptor turns readable when the child ends; where there is none, look now and then.
    int pidFd = int(::syscall(SYS_pidfd_open, pid_, 0));
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer poll;
    if (pidFd >= 0) {
        notifier = std::make_unique<QSocketNotifier>(pidFd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    } else {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (reap(false))
                loop.quit();
        });
        poll.start(20);
    }
    // Looks again before entering the loop, as the child may have ended during the setup.
    if (!reap(false))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The notifier must go before its descriptor is closed.
    notifier.reset();
    if (pidFd >= 0)
        ::close(pidFd);
    // The descriptor only signals the end, so the status is still to be collected. If something
    // else ended the loop, such as the application quitting, this blocks until the child ends.
    reap(true);
    return *exitCode_;
}

bool ChildProcess::waitFor(int milliseconds) {
    if (reap(false))
        return true;
    const int pidFd = int(::syscall(SYS_pidfd_open, pid_, 0));
    if (pidFd >= 0) {
        pollfd p{pidFd, POLLIN, 0};
        int r;
        do {
            // A negative timeout would make poll wait without limit, so it becomes 0, a single
            // look.
            r = ::poll(&p, 1, std::max(milliseconds, 0));
        } while (r < 0 && errno == EINTR);
        ::close(pidFd);
        return reap(false);
    }
    // Without a process descriptor: look now and then until the time is up.
    for (int waited = 0; waited < milliseconds; waited += 10) {
        ::usleep(10000);
        if (reap(false))
            return true;
    }
    return reap(false);
}

void ChildProcess::terminate() {
    // Until it is reaped, the child keeps its pid, so the kill below cannot hit another process
    // that was given the same number.
    if (reap(false))
        return;
    ::kill(pid_, SIGKILL);
    reap(true);
}

QString commandText(const QString& program, const QStringList& arguments) {
    QStringList parts{program};
    for (const QString& a : arguments) {
        // An empty argument is quoted to stay visible: prog with "a b", x and an empty one gives
        // prog "a b" x "". The program name itself is not quoted.
        if (a.isEmpty() || a.contains(u' ') || a.contains(u'"') || a.contains(u'\t')) {
            QString q = a;
            q.replace(u'"', QStringLiteral("\\\""));
            parts << u'"' + q + u'"';
        } else {
            parts << a;
        }
    }
    return parts.join(u' ');
}

}  // namespace win
