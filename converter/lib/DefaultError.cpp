// DEFERROR, the default error handler that ERRORSYS installs: every run-time error of the run reaches
// it. Division by zero goes on with 0; a table held by another program and a failed append lock answer
// false, so the opener retries; anything else is written to Error.txt with the routine stack and ends
// the run, unless the continue flag lets the caller go on.
#include "converter/lib/Library.h"
#include "converter/runtime/ErrorObject.h"
#include "platform/xbase/WorkArea.h"

namespace converter {
namespace {

using xbase::Value;

// The report's text: the kind, subsystem/code, description, the file or the operation, the cargo, the
// OS code and the current area.
std::string reportText(Library& lib, const ErrorObject& e) {
    std::string m = oemText(e.severity > 1 ? "Ошибка " : "Сообщение ");
    m += e.subSystem.empty() ? "???" : e.subSystem;
    m += e.subCode ? "/" + std::to_string(e.subCode) : "/???";
    m += "  " + e.description + ": " + (e.fileName.empty() ? e.operation : oemText(e.fileName));
    if (!e.cargo.empty())
        m += "\r\n" + e.cargo;
    if (e.osCode)
        m += oemText(" (Ошибка DOS " + std::to_string(e.osCode) + ") ");
    if (xbase::WorkArea* area = xbase::workAreas().find(xbase::workAreas().selected())) {
        const auto it = lib.openTables.find(area->alias());
        const std::string file = it != lib.openTables.end() ? it->second.path : area->table().path();
        m += "\r\n" + oemText("Текущий алиас: ") + area->alias() + oemText(" ( файл ") + oemText(file) + ")";
    }
    return m;
}

Value defError(Library& lib, const ErrorObject& e) {
    if (handledQuietly(e)) {
        if (e.genCode == kGenZeroDiv)
            return Value::numeric(0);
        lib.networkError = true;
        return Value::boolean(false);
    }
    lib.writeLogLine("    " + reportText(lib, e));
    for (auto level = lib.calls.rbegin(); level != lib.calls.rend(); ++level) {
        lib.writeLogLine(oemText("Вызов из   : ") + level->routine + " (" + std::to_string(level->line) + ")");
    }
    if (e.osCode == 4) {
        for (const char* line :
             {"Внимание!",
              "Ошибка возникла из-за недостаточного количества свободных заголовков файлов; Вам следует "
              "увеличить значения параметров:",
              "   - в файле config.Sys - FILES = 100;",
              "   - в файле Shell.cfg  - File Handles = 100 ( при сетевой работе )"})
            lib.writeLogLine(oemText(line));
    }
    lib.raiseLevel(1);
    if (lib.continueOnError)
        return Value();
    lib.closeLog();
    if (lib.exitProcedure)
        lib.exitProcedure();
    throw RunEnd{e};
}

void setDefaultHandler(Library& lib) {
    lib.runtime().setErrorHandler([&lib](const ErrorObject& e) { return defError(lib, e); });
}

}  // namespace

bool handledQuietly(const ErrorObject& e) {
    return e.genCode == kGenZeroDiv || (e.genCode == kGenOpen && e.osCode == kOsSharingViolation) ||
           e.genCode == kGenAppendLock;
}

void installDefaultHandler(Library& lib) {
    setDefaultHandler(lib);
    lib.runtime().functions().add("ERRORSYS", 0, 0, [&lib](xbase::FunctionCall& c) {
        setDefaultHandler(lib);
        c.result.setNil();
    });
}

}  // namespace converter
