// A write stopped at any point, as a crash stops a program: a child process does the work and is killed
// (SIGKILL) just before its n-th write call to a file of the engine (table, memo, index or journal), so
// nothing from that call on reaches the files. The parent must hold no table open when it runs one:
// the child would share its open files.
#pragma once

#include "platform/xbase/dbf/Journal.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

namespace killer_detail {
inline int gKillAt = 0;
inline int gWrites = 0;
inline void probe() {
    if (++gWrites == gKillAt)
        ::kill(::getpid(), SIGKILL);
}
}  // namespace killer_detail

// Runs `work` in a child killed before its `killAt`-th write (0: never). Answers the count of writes
// when the work ran to its end, -1 when the child was killed, -2 when the work failed.
inline int RunKilledAt(int killAt, const std::function<void()>& work) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -2;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -2;
    if (pid == 0) {
        ::close(fds[0]);
        killer_detail::gKillAt = killAt;
        killer_detail::gWrites = 0;
        xbase::setWriteProbe(killer_detail::probe);
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 2;
        }
        const int writes = killer_detail::gWrites;
        const bool told = ::write(fds[1], &writes, sizeof writes) == sizeof writes;
        ::_exit(told ? code : 3);
    }
    ::close(fds[1]);
    int writes = 0;
    const bool got = ::read(fds[0], &writes, sizeof writes) == sizeof writes;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !got)
        return -2;
    return writes;
}

}  // namespace testsupport
