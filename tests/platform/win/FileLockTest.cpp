// Share modes and byte-range locks between opens of one process and between processes.
#include "platform/win/FileLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Gives each test its own folder with a small file in it, and a way to try the same open from a
// second process. Locks left by one test cannot reach another, because the paths differ.
class FileLockTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the XXXXXX in this buffer, so the string must be
        // writable and is read back afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "filelock.XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/table.dbf";
        // The stream is a temporary and closes at the end of the statement, so no open of the
        // fixture's own remains. The four bytes are what the truncation test counts.
        std::ofstream(path_) << "data";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs `body` in a child process and answers its exit code.
    static int inChild(const std::function<int()>& body) {
        const pid_t pid = ::fork();
        // _exit leaves without running destructors or exit handlers, so the child does not clean
        // up the fixture's folder or go on with the remaining tests.
        if (pid == 0)
            ::_exit(body());
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which no exit code can equal, since those lie in 0
        // to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string dir_;
    std::string path_;
};

using win::LockedFile;
using win::ShareMode;

TEST_F(FileLockTest, ShareModes_ExclusiveRefusesEveryOtherOpenAndIsRefusedByThem) {
    struct Case {
        ShareMode first;
        ShareMode second;
        bool admitted;
    };
    const Case cases[] = {
        {ShareMode::Shared, ShareMode::Shared, true},
        {ShareMode::Shared, ShareMode::ReadOnly, true},
        {ShareMode::ReadOnly, ShareMode::Shared, true},
        {ShareMode::Exclusive, ShareMode::Shared, false},
        {ShareMode::Exclusive, ShareMode::ReadOnly, false},
        {ShareMode::Shared, ShareMode::Exclusive, false},
        {ShareMode::ReadOnly, ShareMode::Exclusive, false},
        {ShareMode::Exclusive, ShareMode::Exclusive, false},
    };
    for (const Case& c : cases) {
        // Closed at the end of each round. Were it to stay open, the rows that begin with
        // Exclusive would be refused by the row before them.
        LockedFile first = LockedFile::open(path_, c.first);
        // In this process, through a second open...
        bool admitted = true;
        // The second open lives only inside this block, so the child below meets the first open
        // alone.
        try {
            LockedFile second = LockedFile::open(path_, c.second);
        } catch (const win::FileBusyError&) {
            admitted = false;
        }
        EXPECT_EQ(admitted, c.admitted) << int(c.first) << " then " << int(c.second);
        // ...and in another process.
        const int code = inChild([&] {
            try {
                LockedFile second = LockedFile::open(path_, c.second);
                return 0;
            } catch (const win::FileBusyError&) {
                // Refusal travels back as exit code 3, apart from 0 for admitted and from the -1
                // of a child that crashed.
                return 3;
            }
        });
        EXPECT_EQ(code, c.admitted ? 0 : 3) << int(c.first) << " then " << int(c.second) << " in a child";
    }
    // Closing lets go of the share mode.
    { LockedFile ex = LockedFile::open(path_, ShareMode::Exclusive); }
    // Works only if the block above and all the opens of the loop have let go of the file.
    EXPECT_NO_THROW(LockedFile::open(path_, ShareMode::Exclusive));
}

TEST_F(FileLockTest, ByteLocks_HeldPerOpenFileAndSeenByOtherProcesses) {
    LockedFile a = LockedFile::open(path_, ShareMode::Shared);
    LockedFile b = LockedFile::open(path_, ShareMode::Shared);
    const uint64_t far = 1000000000u + 7;  // far past the end of the file, as table locks are
    // Taken twice through the same open here and released once further down; b gets the byte after
    // that single unlock, so repeated locks are not counted.
    ASSERT_TRUE(a.tryLock(far, 1));
    EXPECT_TRUE(a.tryLock(far, 1)) << "the same open file may take its own lock again";
    EXPECT_FALSE(b.tryLock(far, 1));
    // The neighbouring byte is free: a lock covers just its own range, here one byte.
    EXPECT_TRUE(b.tryLock(far + 1, 1));
    // The child returns 1 if it got the byte held by a, 0 if it was refused there but got a free
    // one, and 2 if it got neither. It tries far + 2 because far + 1 belongs to b by now.
    EXPECT_EQ(inChild([&] {
                  LockedFile c = LockedFile::open(path_, ShareMode::Shared);
                  return c.tryLock(far, 1) ? 1 : c.tryLock(far + 2, 1) ? 0 : 2;
              }),
              0);
    // Shared locks admit each other and exclude an exclusive one.
    ASSERT_TRUE(a.tryLock(5000, 1, false));
    EXPECT_TRUE(b.tryLock(5000, 1, false));
    // The third argument asks for an exclusive lock. Both a and b hold the byte shared, and this
    // third open is refused.
    EXPECT_FALSE(LockedFile::open(path_, ShareMode::Shared).tryLock(5000, 1, true));
    a.unlock(far, 1);
    EXPECT_TRUE(b.tryLock(far, 1));
}

TEST_F(FileLockTest, EveryDescriptorIsClosedOnExec) {
    LockedFile a = LockedFile::open(path_, ShareMode::Shared);
    // Without the flag the descriptor would stay open in a program started by exec, beyond the
    // reach of this one. Open and create are checked separately.
    EXPECT_TRUE(::fcntl(a.fd(), F_GETFD) & FD_CLOEXEC);
    LockedFile c = LockedFile::create(dir_ + "/new.dbf");
    EXPECT_TRUE(::fcntl(c.fd(), F_GETFD) & FD_CLOEXEC);
}

TEST_F(FileLockTest, CreateDoesNotTruncateAFileHeldByAnotherOpener) {
    LockedFile held = LockedFile::open(path_, ShareMode::Shared);
    // The refusal has to come before the file is emptied; a create that truncated while opening
    // would throw as well, but leave held with size 0 instead of 4.
    EXPECT_THROW(LockedFile::create(path_), win::FileBusyError);
    EXPECT_EQ(held.size(), 4u);
}

TEST_F(FileLockTest, MissingFileIsAnErrorNotBusy) {
    try {
        LockedFile::open(dir_ + "/missing.dbf", ShareMode::Shared);
        FAIL();
    } catch (const win::FileBusyError&) {
        // The busy handler stands first, so that a sharing violation cannot be taken for a general
        // file error by the handler below.
        FAIL() << "a missing file is no sharing violation";
    } catch (const win::FileError& e) {
        EXPECT_EQ(e.errorNumber(), ENOENT);
    }
}

}  // namespace
