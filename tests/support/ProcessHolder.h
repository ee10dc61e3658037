// A second process, as a second workstation on a shared folder: it runs `hold` (which opens a table in
// its own work areas, or takes whatever it is to hold), tells the parent it holds, and lets go when
// released or when the parent goes away. The held files go with the process; nothing is written back on
// the way out.
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

namespace testsupport {

class ProcessHolder {
  public:
    explicit ProcessHolder(const std::function<void()>& hold) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            close(down[1]);
            close(up[0]);
            int code = 0;
            try {
                hold();
            } catch (...) {
                code = 2;
            }
            const char ready = code == 0 ? 'R' : 'E';
            if (write(up[1], &ready, 1) != 1)
                _exit(3);
            char c;
            (void)!read(down[0], &c, 1);  // released, or the parent has gone
            _exit(code);
        }
        close(down[0]);
        close(up[1]);
        toChild_ = down[1];
        fromChild_ = up[0];
        char ready = 0;
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1 || read(fromChild_, &ready, 1) != 1 || ready != 'R') {
            release();
            throw std::runtime_error("the holder did not take its hold");
        }
    }
    ~ProcessHolder() { release(); }
    ProcessHolder(const ProcessHolder&) = delete;
    ProcessHolder& operator=(const ProcessHolder&) = delete;

    // Lets go and waits until the process has ended; answers its exit status (0: it held as asked).
    int release() {
        if (pid_ > 0) {
            const char go = 'G';
            (void)!write(toChild_, &go, 1);
            close(toChild_);
            close(fromChild_);
            int status = 0;
            waitpid(pid_, &status, 0);
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
        }
        return status_;
    }

  private:
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    int status_ = -1;
};

}  // namespace testsupport
