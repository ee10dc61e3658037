// Helpers of the index tests: a private temporary folder, fixture copies, and the orders the other
// implementation read back from the fixture indexes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace xbase::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

std::string fixturePath(const std::string& name);
// Copies a fixture into the folder and makes it writable; returns the copy's path.
std::string copyFixture(const TempDir& dir, const std::string& name);

struct ExpectedTag {
    std::string name;
    std::string key;
    std::string forCondition;
    bool unique = false;
    bool descending = false;
    std::vector<uint32_t> order;
};

struct ExpectedTable {
    // Fields of each record as the file lists them (UTF-8), by record number; [0] is the deleted mark.
    std::map<uint32_t, std::vector<std::string>> records;
    std::vector<ExpectedTag> tags;
    const ExpectedTag& tag(const std::string& name) const;
};

ExpectedTable readExpected(const std::string& name);

}  // namespace xbase::test
