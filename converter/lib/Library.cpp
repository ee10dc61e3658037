/*
 * Provides what the library's routines share: a clock, a file copy, the error log and the way a
 * run ends. An error goes to outErr, which writes its filled-in parts as log lines and raises the
 * level; fatal does the same, then closes the log, calls the exit procedure and throws RunEnd.
 * registerLibrary adds the function groups and then installs the default handler.
 */
#include "converter/lib/Library.h"

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cmath>

#include "converter/runtime/ErrorObject.h"
#include "platform/win/FileOps.h"
#include "platform/win/PathResolver.h"

namespace converter {
namespace {

class SystemClock final : public Clock {
  public:
    double seconds() override {
        // A steady clock is unaffected by changes to the system time; only differences between two
        // readings have a meaning.
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleep(double s) override {
        if (s <= 0)
            return;
        timespec ts{static_cast<time_t>(s), static_cast<long>((s - std::floor(s)) * 1e9)};
        // When a signal interrupts the sleep, nanosleep leaves the remaining time in `ts`, so the
        // loop sleeps only the rest.
        while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
};

}  // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

void FileLayer::copy(const std::string& source, const std::string& target) {
    win::copyFile(source, target);
}

Library::Library(Runtime& rt, Clock& clock) : rt_(rt), clock_(clock) {}

Library::~Library() {
    closeLog();
}

std::string Library::logPath() const {
    std::string folder = userFolder.empty() ? std::string(".") : userFolder;
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '\\';
    return win::resolvePath(folder + "Error.txt");
}

void Library::writeLogLine(const std::string& text) {
    // The log opens with the first line. If that fails, the line is dropped and the next one tries
    // again.
    if (!log_) {
        // Appending to what the run wrote before; the runner looks for the file whatever its case.
        log_ = std::fopen(logPath().c_str(), "ab");
        if (!log_)
            return;
    }
    std::fwrite(text.data(), 1, text.size(), log_);
    std::fwrite("\r\n", 1, 2, log_);
    std::fflush(log_);
    raiseLevel(1);
}

void Library::closeLog() {
    if (log_) {
        std::fclose(log_);
        log_ = nullptr;
    }
}

void Library::outErr(const ErrorObject& e) {
    writeLogLine(e.description);
    if (!e.fileName.empty())
        writeLogLine(oemText("Файл ") + oemText(e.fileName));
    if (!e.operation.empty())
        writeLogLine(e.operation);
    if (e.osCode)
        writeLogLine(oemText("( Код ошибки ОС :" + std::to_string(e.osCode) + " )"));
    if (!e.cargo.empty())
        writeLogLine(e.cargo);
    // Needed even after the lines above, because writeLogLine raises nothing when the log cannot
    // be opened.
    raiseLevel(1);
}

void Library::fatal(const ErrorObject& e, int level) {
    outErr(e);
    raiseLevel(level);
    // Closed before the exit procedure runs; a line written from there reopens the file and
    // appends.
    closeLog();
    if (exitProcedure)
        exitProcedure();
    throw RunEnd{e};
}

void registerLibrary(Library& lib) {
    registerDictFunctions(lib);
    registerTextFunctions(lib);
    registerDateFunctions(lib);
    registerFileFunctions(lib);
    registerProgramFunctions(lib);
    registerTableFunctions(lib);
    registerMirrorFunctions(lib);
    registerStubFunctions(lib);
    installDefaultHandler(lib);
}

}  // namespace converter
