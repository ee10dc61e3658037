// The converter's utility library (dictionaries, the INI-like reader, tables opened with retries, files
// and paths, texts, the settings mirror, the default error handler), each routine registered by name in
// the run time's function table for the descriptions. The Library holds what the routines share for a
// run: the opener's settings and its registry of open tables, the clock the retries wait on, the error
// file and the stack of converter routines that the error report names.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "converter/runtime/Runtime.h"

namespace converter {

// A monotonic clock the waits and retries run on; tests give one of their own that no real time passes
// on.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double seconds() = 0;  // since any fixed point
    virtual void sleep(double seconds) = 0;
};
Clock& systemClock();

// The file layer MOVEFILE copies through; tests give one that copies short.
class FileLayer {
  public:
    virtual ~FileLayer() = default;
    // Copies source to target (created or truncated). Throws win::FileError.
    virtual void copy(const std::string& source, const std::string& target);
};

// One routine of the converter on the stack the error report names ("Вызов из   : NAME (LINE)").
struct CallLevel {
    std::string routine;
    int line = 0;  // the description record, 0 when there is none
};

// A table the opener opened: what SX_TABLENAME, SX_ISSHARED and SX_ISREADONLY tell.
struct OpenTable {
    std::string path;  // full, upper case, ".DBF" added when it has none
    std::string mode;  // "RS", "WS" or "WE"
};

class Library {
  public:
    Library(Runtime& rt, Clock& clock = systemClock());
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    Runtime& runtime() { return rt_; }
    Clock& clock() { return clock_; }
    void setFileLayer(FileLayer* files) { files_ = files ? files : &ownFiles_; }
    FileLayer& files() { return *files_; }

    // The opener's settings.
    bool exclusiveAll = false;
    double retrySeconds = 5;
    bool quiet = true;
    bool autoOpen = true;

    std::map<std::string, OpenTable> openTables;  // by upper-case alias

    // The user folder (voraro.dbf, Error.txt); empty before it is known, when Error.txt goes to the
    // current folder.
    std::string userFolder;

    // The converter's routine stack.
    std::vector<CallLevel> calls;

    // Error.txt: opened for appending on the first line written; lines are CP866 with CR LF.
    void writeLogLine(const std::string& text);
    void closeLog();
    bool logOpen() const { return log_ != nullptr; }
    std::string logPath() const;

    // OUTERR: the error's lines in Error.txt (description, "Файл " + file, operation, the OS code,
    // cargo); the level is raised to 1 at least.
    void outErr(const ErrorObject& e);
    // A failure that ends the run with `level` as its exit code: written, the exit procedure run, and
    // RunEnd thrown.
    [[noreturn]] void fatal(const ErrorObject& e, int level);

    // The run's error level (the exit code): raised, never lowered.
    int errorLevel = 0;
    void raiseLevel(int level) { errorLevel = std::max(errorLevel, level); }
    // The continue flag of the default handler (Part of the interpreter's error logging).
    bool continueOnError = false;
    // Set by the handler on a sharing violation or append-lock failure: the opener retries.
    bool networkError = false;

    // The exit procedure of the run, called when the handler ends it (before RunEnd is thrown).
    std::function<void()> exitProcedure;

    // The settings mirror's cache, by record number from 1; read once per run.
    std::vector<std::string> mirror;
    bool mirrorRead = false;

  private:
    Runtime& rt_;
    Clock& clock_;
    FileLayer ownFiles_;
    FileLayer* files_ = &ownFiles_;
    std::FILE* log_ = nullptr;
};

// Registers every routine of the library into the run time's table, and installs DEFERROR as the
// run time's error handler (ERRORSYS).
void registerLibrary(Library& lib);

// The errors DEFERROR answers without a report: a division by zero goes on with 0, a table held by
// another program or a failed append lock answers false so that the opener retries.
bool handledQuietly(const ErrorObject& e);

// The parts, one file each.
void registerDictFunctions(Library& lib);
void registerTextFunctions(Library& lib);
void registerDateFunctions(Library& lib);
void registerFileFunctions(Library& lib);
void registerProgramFunctions(Library& lib);
void registerTableFunctions(Library& lib);
void registerMirrorFunctions(Library& lib);
void registerStubFunctions(Library& lib);
void installDefaultHandler(Library& lib);

}  // namespace converter
