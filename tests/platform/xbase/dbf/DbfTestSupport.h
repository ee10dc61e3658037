// Helpers of the table tests: a private temporary folder, fixture copies, the reader of the fixtures'
// expected files and a child process for lock tests.
#pragma once

#include "support/TempDir.h"

#include <functional>
#include <string>
#include <vector>

namespace dbftest {

using testsupport::TempDir;

// `s` padded with blanks (or cut) to `width` bytes, as a field holds it.
std::string padded(std::string s, size_t width);
// The code of the EngineError that `f` throws; 0 when it throws none.
int errorCode(const std::function<void()>& f);
// The parts of a line between tabs.
std::vector<std::string> splitTabs(const std::string& line);

// Copies tests/fixtures/xbase/<name> into `dir` and answers the copy's path.
std::string copyFixture(const TempDir& dir, const std::string& name);

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// One record line of an *.expected.txt file: number, deleted, field texts (UTF-8).
struct ExpectedRecord {
    unsigned recNo = 0;
    bool deleted = false;
    std::vector<std::string> fields;
};
struct ExpectedTable {
    unsigned count = 0;
    std::vector<ExpectedRecord> records;
};
ExpectedTable readExpected(const std::string& path);

// Runs `body` in a forked child; answers its exit status (0 when body returned normally, 1 when it
// threw). The child writes a line to `toParent` through the pipe helpers below.
struct Child {
    int pid = -1;
    int toParent = -1;  // read end, in the parent
    int toChild = -1;   // write end, in the parent
};
Child startChild(const std::function<void(int readFd, int writeFd)>& body);
int waitChild(Child& child);
std::string readLine(int fd);
void writeLine(int fd, const std::string& line);

// Runs a command line (argv form, no shell) and answers its standard output; `status` gets the exit code.
std::string runProgram(const std::vector<std::string>& argv, int& status);

}  // namespace dbftest
