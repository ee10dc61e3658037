// A second process that holds one record of a table until the holder goes, so that tests meet a record
// another program has locked, as on a shared folder.
#pragma once

#include "platform/xbase/Sx.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace testsupport {

class RecordHolder {
  public:
    // Opens the table (CDX driver, shared) in a child process and locks the record there.
    RecordHolder(const std::string& path, uint32_t recNo) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0)
            throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(down[1]);
            close(up[0]);
            char ready = 'E';
            try {
                sx_Use(path, "HOLDER", xbase::kOpenShared, xbase::kDriverCdx);
                if (sx_Rlock(recNo))
                    ready = 'R';
            } catch (...) {
            }
            (void)!write(up[1], &ready, 1);
            char c;
            (void)!read(down[0], &c, 1);
            _exit(0);
        }
        close(down[0]);
        close(up[1]);
        toChild_ = down[1];
        char ready = 0;
        (void)!read(up[0], &ready, 1);
        close(up[0]);
        held_ = ready == 'R';
    }
    ~RecordHolder() {
        close(toChild_);
        waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

  private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    bool held_ = false;
};

}  // namespace testsupport
