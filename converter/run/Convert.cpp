/*
 * Runs one task file from start to finish: it sets up the runtime, reads the task and the scheme,
 * prepares the folders and hands each document to prepnt. convert owns the runtime and the library
 * and turns every way of ending into an error level, while run does the steps in order and leaves
 * through endRun when one fails. What the steps learn is shared in two ways, as public variables
 * for the descriptions and as RunFolders for the C++ code. The order matters: folders are checked
 * before they are emptied, and the settings table before the first document. Every ending passes
 * through cnvExit, which closes tables and log.
 */
#include "converter/run/Convert.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "converter/customs/Customs.h"
#include "converter/lib/Dict.h"
#include "converter/lib/Files.h"
#include "converter/lib/IniDict.h"
#include "converter/lib/SettingsMirror.h"
#include "converter/lib/Strings.h"
#include "converter/lib/Tables.h"
#include "converter/run/Failure.h"
#include "converter/run/Prepnt.h"
#include "converter/run/Printany.h"
#include "converter/run/TaskValues.h"
#include "platform/win/CodePage.h"
#include "platform/win/PathResolver.h"
#include "platform/win/TempFiles.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Dates.h"

namespace converter {
namespace {

using xbase::Value;
namespace fs = std::filesystem;

// A folder as the task gives it: CP1251 bytes, a stored path; resolved, with one trailing backslash.
std::string taskFolder(const std::string& bytes) {
    std::string real = win::resolvePath(trimmed(win::toUtf8(bytes, win::CodePage::Cp1251)));
    // The slashes are dropped first so that exactly one backslash ends the path, and file names
    // can be appended directly. A lone "/" is kept, and an empty path stays empty instead of
    // turning into a root.
    while (real.size() > 1 && real.back() == '/')
        real.pop_back();
    return real.empty() ? real : real + "\\";
}

// A stored folder or file as a message names it: the path of this machine.
std::string shownPath(const std::string& stored) {
    std::string real = win::resolvePath(stored);
    while (real.size() > 1 && real.back() == '/')
        real.pop_back();
    return real;
}

// "T", "Y", "Д" or "д" first: the results replace the target tables.
bool replacing(const std::string& bytes) {
    // Converted to UTF-8 first, because the Russian letters below are UTF-8 literals of two bytes
    // each and are compared as prefixes. An empty value counts as yes.
    const std::string text = win::toUtf8(bytes, win::CodePage::Cp1251);
    if (text.empty())
        return true;
    const char c = text[0];
    if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
        return true;
    return text.rfind("Д", 0) == 0 || text.rfind("д", 0) == 0;
}

void setPublic(Library& lib, const char* name, const Value& value) {
    lib.runtime().memvars().declarePublic(name) = value;
}

// The folder exists, or is made with its whole path; the error number when that fails, else 0.
int makeFolder(const std::string& stored) {
    const std::string real = win::resolvePath(slash(stored, false));
    std::error_code ec;
    if (fs::is_directory(real, ec))
        return 0;
    // Success is judged by looking for the folder again, not by the error code, so a folder made
    // meanwhile by another program is fine.
    fs::create_directories(real, ec);
    if (fs::is_directory(real, ec))
        return 0;
    // When a plain file bears the name, the last check finds it without an error and `ec` is 0.
    // ENOTDIR then keeps the failure from being reported as success.
    return ec.value() ? ec.value() : ENOTDIR;
}

// A shadow folder that takes a file, else none.
std::string usableShadow(const std::string& stored) {
    // The shadow folder is optional: whatever goes wrong here gives an empty name and the run goes
    // on without it, unlike the work and target folders, which end the run.
    if (stored.empty() || makeFolder(stored) != 0)
        return {};
    const std::string folder = slash(stored);
    try {
        // That the folder exists does not prove that it can be written to, so a temporary file is
        // made in it and removed again.
        const QString probe =
            win::createTempFile(QString::fromStdString(win::resolvePath(folder)), QStringLiteral("SDW"));
        if (probe.isEmpty() || !fileExists(probe.toStdString()))
            return {};
        ::unlink(probe.toLocal8Bit().constData());
    } catch (const std::exception&) {
        return {};
    }
    return folder;
}

void emptyWorkFolder(Library& lib, const std::string& work) {
    std::error_code ec;
    std::vector<std::string> names;
    // The names are collected before anything is deleted, since removing files while the folder is
    // being listed may make the listing skip or repeat entries. A folder that cannot be listed
    // gives no names.
    for (const fs::directory_entry& entry : fs::directory_iterator(win::resolvePath(work), ec))
        names.push_back(entry.path().filename().string());
    for (const std::string& name : names) {
        const std::string file = work + name;
        if (erfErase(lib, file, 10) == 0)
            continue;
        // The delete is tried once more only to get an error number for the message; errno is
        // cleared so that an older one is not shown.
        errno = 0;
        ::unlink(win::resolvePath(file).c_str());
        endRun(lib, oemText("Не могу удалить файл"), 2, win::resolvePath(file), errno);
    }
}

// CNV_EXIT: every table committed and closed, Error.txt closed.
void cnvExit(Library& lib) {
    // Each table is committed in its own try, so one that fails does not keep the others from
    // being written.
    for (xbase::WorkArea* area : xbase::workAreas().all()) {
        try {
            xbase::workAreas().select(area->number());
            sx_Commit();
        } catch (const std::exception&) {
        }
    }
    // closeAllBut with an empty list also clears the registry; closeAll then takes whatever areas
    // are still open. The log closes last, so it remains available while the tables are closed.
    closeAllBut(lib, {});
    xbase::workAreas().closeAll();
    lib.closeLog();
}

// The steps lean on endRun not coming back: after a failed check the next lines use the value
// without testing it again, as with args[0].
void run(Library& lib, const std::vector<std::string>& args, const std::string& programFolder) {
    Runtime& rt = lib.runtime();
    std::string program = programFolder;
    while (program.size() > 1 && program.back() == '/')
        program.pop_back();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    applyRunSettings(local.tm_year + 1900);
    char clock[9];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    setPublic(lib, "TALVNET", Value::character(oemText(program)));
    setPublic(lib, "PRODUCT", Value::character("convert"));
    // These exist, empty, from the start, so an early ending still finds them; the real values are
    // set as each folder is resolved.
    for (const char* name : {"CFROM", "CUSERDIR", "CTO", "CNSIPATH", "CSHADOW"})
        setPublic(lib, name, Value::character(""));
    setPublic(lib, "LCLEAROUT", Value::boolean(true));
    setPublic(lib, "AEXTRAPARS", newList());
    setPublic(lib, "ACNVOPTIONS", newList());
    // The tm fields count years from 1900 and months from 0, hence the two corrections.
    setPublic(lib, "DSTART",
              Value::date(xbase::julianFromYmd({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday})));
    setPublic(lib, "TSTART", Value::character(clock));
    setPublic(lib, "NZP", Value::numeric(0));
    setPublic(lib, "__FILE_LOG", Value::numeric(0));

    if (args.empty() || trimmed(args[0]).empty())
        endRun(lib, oemText("Не указан файл задания"), 2);
    // The read error goes to Error.txt and the run goes on to say what it makes of the task.
    lib.continueOnError = true;
    const Value task = iniToDict(lib, win::resolvePath(args[0]), false, true);
    // Going on after an error is meant for the task file alone, so it is switched off before the
    // scheme is read.
    lib.continueOnError = false;
    if (!task.array || task.array->items.empty())
        endRun(lib, oemText("Неверна структура файла задания"), 2);
    const Value common = getDict(task, Value::character("COMMON"), Value());
    if (common.type != xbase::ValueType::Array)
        endRun(lib, oemText("Неверна структура файла задания (нет секции [COMMON])"), 2);
    const auto key = [&](const Value& section, const char* name, const std::string& fallback) {
        return taskText(section, name, fallback);
    };

    const std::string product = key(common, "PRODUCT", "convert");
    setPublic(lib, "PRODUCT", Value::character(product));
    // The scheme lies beside the program and is named after the product: PRODUCT=convert reads
    // convert.ini there.
    const Value scheme = iniToDict(lib, win::resolvePath(program + "\\" + win::toUtf8(product, win::CodePage::Cp1251) + ".ini"));
    const Value options = getDict(scheme, Value::character("COMMON"), Value());
    // A scheme without [COMMON] gives an empty list, so later look-ups fall back to their
    // defaults, such as "Y" for VERS_INTERPRET.
    setPublic(lib, "ACNVOPTIONS", options.type == xbase::ValueType::Array ? options : newList());
    const std::string nsi = key(common, "NSI", "");
    setPublic(lib, "CNSIPATH", Value::character(oemText(nsi.empty() ? program : slash(taskFolder(nsi), false))));

    RunFolders folders;
    folders.program = program;
    const std::string fromText = key(common, "FROM", "");
    // USERDIR falls back to FROM, so the check below fails only when neither gives a path.
    const std::string userText = key(common, "USERDIR", fromText);
    if (trimmed(userText).empty())
        endRun(lib, oemText("Не указан путь к файлу Voraro.dbf"), 2);
    folders.from = taskFolder(fromText);
    folders.userDir = taskFolder(userText);
    // Either folder may be the missing one: the message names FROM if it is absent, and otherwise
    // USERDIR.
    if (!dirExist(folders.from) || !dirExist(folders.userDir))
        endRun(lib, oemText("Не найден каталог " + shownPath(dirExist(folders.from) ? folders.userDir : folders.from)), 2);
    setPublic(lib, "CFROM", Value::character(oemText(folders.from)));
    setPublic(lib, "CUSERDIR", Value::character(oemText(folders.userDir)));
    // From here on Error.txt is looked for in the user's folder; if the run ends earlier, convert
    // takes the one in the current folder.
    lib.userFolder = folders.userDir;

    // Traces of an earlier run go before the work starts: the error file is erased and Debug.log
    // is cut to nothing.
    erfErase(lib, folders.userDir + "ERROR.TXT", 30);
    std::ofstream(win::resolvePath(folders.userDir + "Debug.log"), std::ios::binary | std::ios::trunc);

    // The work folder must exist before emptyWorkFolder clears it, and must be clear before the
    // first document uses it.
    if (const int code = makeFolder(folders.work()))
        endRun(lib, oemText("Не удалось создать рабочий каталог " + shownPath(folders.work())), 2, {}, code);
    folders.shadow = usableShadow(taskFolder(key(common, "SHADOW", "")));
    setPublic(lib, "CSHADOW", Value::character(oemText(folders.shadow)));
    emptyWorkFolder(lib, folders.work());

    if (!fileExists(win::resolvePath(folders.userDir + "voraro.dbf")))
        endRun(lib, oemText("Не найден файл " + shownPath(folders.userDir + "voraro.dbf")), 2);
    mirrorRecord(lib, 1);

    folders.to = taskFolder(key(common, "TO", ""));
    if (const int code = makeFolder(folders.to))
        endRun(lib, oemText("Не удалось зоздать каталог " + shownPath(folders.to) + "; DOS-ошибка" + std::to_string(code)),
               2);
    setPublic(lib, "CTO", Value::character(oemText(folders.to)));
    erfErase(lib, folders.userDir + "OK.TXT", 30);

    const std::string deal = upperAscii(trimmed(key(common, "DEAL", "CONVERT")));
    char work = 0;
    if (deal == "CONVERT")
        work = 'c';
    else if (deal == "PRINT")
        work = 'p';
    else if (deal == "INIT")
        work = 'i';
    else
        endRun(lib, oemText("Не распознан вид работы: " + win::toUtf8(deal, win::CodePage::Cp1251)), 1);

    folders.archive = taskFolder(key(common, "ARCHIVE", ""));
    folders.clearOut = replacing(trimmed(key(common, "CLEAROUT", "T")));
    setPublic(lib, "LCLEAROUT", Value::boolean(folders.clearOut));

    RunResults results;
    // Text that is no number counts as 0, and then no document is run.
    const long count = std::atol(key(common, "DOCCOUNT", "1").c_str());
    for (long n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        DocumentTask doc;
        // Sections are numbered from 1 without gaps. A missing one ends the run only when its turn
        // comes, after the documents before it are done. EVAL sections are not checked in this
        // way.
        doc.job = getDict(task, Value::character("DOC" + number), Value());
        if (doc.job.type != xbase::ValueType::Array)
            endRun(lib, oemText("Не найдено задание номер " + number), 1);
        doc.evals = getDict(task, Value::character("EVAL" + number), Value());
        doc.work = work;
        doc.id = key(doc.job, "ID", "000");
        doc.record = std::atol(key(doc.job, "RECORD", "0").c_str());
        // Without SOURCE the record number decides: "U" for record 0 and "A" for any other. Only
        // the first letter counts, and a blank entry gives "U".
        const std::string source = upperAscii(trimmed(key(doc.job, "SOURCE", doc.record == 0 ? "U" : "A")));
        doc.source = source.empty() ? 'U' : source[0];
        doc.last = n == count;
        // Reset for each document, so a value left by the previous one does not carry over.
        rt.memvars().assign("NZP").setNumeric(0);
        // The same `results` goes to every document, so later ones can see what earlier ones put
        // there.
        prepnt(lib, folders, doc, results);
    }
}

}  // namespace

// The runtime is declared before the library that refers to it, so it is destroyed after it. All
// functions are registered before run, because the descriptions call them by name.
int convert(const std::vector<std::string>& args, const ConvertSetup& setup) {
    Runtime rt;
    Library lib(rt, setup.clock ? *setup.clock : systemClock());
    lib.setFileLayer(setup.files);
    lib.retrySeconds = 5;
    lib.quiet = true;
    registerLibrary(lib);
    CustomsState customs;
    registerCustoms(lib, customs);
    registerInterpreterFunctions(lib);
    lib.exitProcedure = [&lib] { cnvExit(lib); };
    try {
        run(lib, args, setup.programFolder);
        cnvExit(lib);
        // Error.txt is erased only when the level is still 0, and only after cnvExit has closed
        // it; otherwise it stays for the user to read.
        if (lib.errorLevel == 0)
            erfErase(lib, lib.userFolder.empty() ? std::string("Error.txt") : lib.userFolder + "Error.txt", 30);
    } catch (const RunEnd&) {
        // A run cut short by endRun must not answer 0, even if no level was raised on the way.
        lib.raiseLevel(1);
        cnvExit(lib);
    } catch (const std::exception& e) {
        // What no handler took (a file system failing under the run) still ends it as a failure.
        ErrorObject error;
        error.description = oemText(std::string("Ошибка выполнения: ") + e.what());
        // The error is written before cnvExit, which closes the log.
        lib.outErr(error);
        lib.raiseLevel(2);
        cnvExit(lib);
    }
    return lib.errorLevel;
}

}  // namespace converter
