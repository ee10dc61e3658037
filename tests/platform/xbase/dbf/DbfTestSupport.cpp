#include "DbfTestSupport.h"

#include "platform/xbase/dbf/DbfError.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dbftest {

std::string padded(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

int errorCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const xbase::EngineError& e) {
        return e.code();
    }
    return 0;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

std::string copyFixture(const TempDir& dir, const std::string& name) {
    const std::string target = dir.file(name);
    std::filesystem::copy_file(std::string(TALV_FIXTURES_DIR) + "/xbase/" + name, target,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return target;
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

ExpectedTable readExpected(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    ExpectedTable t;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == ' ')
            line.pop_back();  // every line ends in one blank
        if (line.rfind("records", 0) == 0) {
            t.count = static_cast<unsigned>(std::stoul(line.substr(7)));
            continue;
        }
        if (line.rfind("tag ", 0) == 0)
            break;
        const std::vector<std::string> parts = splitTabs(line);
        if (parts.size() < 2)
            continue;
        ExpectedRecord r;
        r.recNo = static_cast<unsigned>(std::stoul(parts[0]));
        r.deleted = parts[1] == "*";
        r.fields.assign(parts.begin() + 2, parts.end());
        t.records.push_back(std::move(r));
    }
    return t;
}

Child startChild(const std::function<void(int, int)>& body) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(up[0]);
        ::close(down[1]);
        int code = 0;
        try {
            body(down[0], up[1]);
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    ::close(up[1]);
    ::close(down[0]);
    return Child{pid, up[0], down[1]};
}

int waitChild(Child& child) {
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.toParent);
    ::close(child.toChild);
    child.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    return line;
}

void writeLine(int fd, const std::string& line) {
    const std::string out = line + "\n";
    if (::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
        throw std::runtime_error("write failed");
}

std::string runProgram(const std::vector<std::string>& argv, int& status) {
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
    return text;
}

}  // namespace dbftest
