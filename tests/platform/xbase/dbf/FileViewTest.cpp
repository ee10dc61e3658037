// A view of a file gives the file's bytes as they are now, whoever wrote them and however far the file
// has grown since the view was made; a file cut short under it gives a failed read, and a bus error that
// is not a view's read still ends the process.
#include "platform/xbase/dbf/FileView.h"

#include "DbfTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <string>

using namespace xbase;

namespace {

class FileViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = dir_.file("view.bin");
        dbftest::writeFileBytes(path_, std::string(1000, 'a'));
        reader_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        writer_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(reader_, 0);
        ASSERT_GE(writer_, 0);
        ASSERT_TRUE(view_.attach(reader_)) << "the test folder is expected on a local disk";
    }
    void TearDown() override {
        view_.detach();
        ::close(reader_);
        ::close(writer_);
    }
    std::string viewed(uint64_t offset, size_t n) {
        std::string out(n, '?');
        return view_.read(offset, out.data(), n) ? out : std::string("(failed)");
    }
    void write(uint64_t offset, const std::string& bytes) {
        ASSERT_EQ(::pwrite(writer_, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
                  static_cast<ssize_t>(bytes.size()));
    }

    dbftest::TempDir dir_;
    std::string path_;
    int reader_ = -1;
    int writer_ = -1;
    FileView view_;
};

TEST_F(FileViewTest, Reads_GiveWhatAnotherHandleWroteAndWhatTheFileGrewBy) {
    EXPECT_EQ(viewed(10, 4), "aaaa");
    write(10, "bcde");
    EXPECT_EQ(viewed(10, 4), "bcde");
    // Far past the room the view first had.
    const uint64_t far = 5u * 1024 * 1024;
    write(far, "tail");
    EXPECT_EQ(viewed(far, 4), "tail");
    EXPECT_EQ(viewed(10, 4), "bcde");
}

TEST_F(FileViewTest, FileCutShortUnderTheView_GivesAFailedReadNotAStoppedProcess) {
    write(8192, "more");
    EXPECT_EQ(viewed(8192, 4), "more");
    ASSERT_EQ(::ftruncate(writer_, 0), 0);
    EXPECT_EQ(viewed(8192, 4), "(failed)");
    EXPECT_EQ(viewed(0, 4), "(failed)");
    write(0, "back");
    EXPECT_EQ(viewed(0, 4), "back");
}

// Ended by the signal, or by the sanitizer that had the handler before.
TEST_F(FileViewTest, BusErrorOutsideAViewsRead_StillEndsTheProcess) {
    EXPECT_DEATH(std::raise(SIGBUS), "");
}

}  // namespace
