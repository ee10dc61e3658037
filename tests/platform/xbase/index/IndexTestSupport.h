// Helpers of the index tests (header-only, so the engine's other test programs use them too): a private
// temporary folder, fixture copies, and the orders the other implementation read back from the fixture
// indexes.
#pragma once

#include "support/TempDir.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace xbase::test {

using testsupport::TempDir;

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

inline std::string fixturePath(const std::string& name) {
    return std::string(TALV_FIXTURES_DIR) + "/xbase/" + name;
}

inline std::string copyFixture(const TempDir& dir, const std::string& name) {
    const std::string target = dir.file(name);
    std::filesystem::copy_file(fixturePath(name), target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    return target;
}

inline const ExpectedTag& ExpectedTable::tag(const std::string& name) const {
    for (const auto& t : tags)
        if (t.name == name)
            return t;
    throw std::runtime_error("no expected tag " + name);
}

inline std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return out;
}

inline ExpectedTable readExpected(const std::string& name) {
    std::ifstream in(fixturePath(name));
    if (!in)
        throw std::runtime_error("no fixture " + name);
    ExpectedTable table;
    std::string line;
    std::getline(in, line);  // "records N"
    while (std::getline(in, line)) {
        if (line.rfind("tag ", 0) == 0) {
            ExpectedTag tag;
            const size_t nameEnd = line.find(' ', 4);
            tag.name = line.substr(4, nameEnd - 4);
            const size_t forPos = line.find(" for=", nameEnd);
            tag.key = line.substr(nameEnd + 1, forPos - nameEnd - 1);
            const std::string rest = line.substr(forPos + 5);
            tag.forCondition = rest.substr(0, rest.find(' '));
            const std::string flags = rest.substr(tag.forCondition.size());
            tag.unique = flags.find("unique") != std::string::npos;
            tag.descending = flags.find("descend") != std::string::npos;
            std::string orderLine;
            std::getline(in, orderLine);
            std::istringstream numbers(orderLine);
            for (uint32_t rec; numbers >> rec;)
                tag.order.push_back(rec);
            table.tags.push_back(std::move(tag));
            continue;
        }
        if (line.empty())
            continue;
        auto fields = splitTabs(line);
        const auto rec = static_cast<uint32_t>(std::stoul(fields[0]));
        fields.erase(fields.begin());
        table.records[rec] = std::move(fields);
    }
    return table;
}

// Runs body(i) for i = 0 .. count-1, each in a child process, all at once; true when every child
// ended with status 0 (the body's result; an exception counts as 1).
template <class Body>
bool inChildren(int count, Body body) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            int status = 1;
            try {
                status = body(i);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child %d: %s\n", i, e.what());
            } catch (...) {
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

}  // namespace xbase::test
