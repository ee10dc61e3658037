// A private temporary folder for one test, removed with everything in it when the test ends. Tests run
// in parallel, so every folder has a name of its own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
  public:
    TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
    // A folder under `base` instead.
    explicit TempDir(const std::filesystem::path& base) {
        std::string pattern = (base / "talv-test.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Where a test that kills a writer hundreds of times keeps its tables: a folder in memory when the
// machine has one, where the flushes a crash test does not need cost nothing.
inline std::filesystem::path MemoryTempBase() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
}

}  // namespace testsupport
