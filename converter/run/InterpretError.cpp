/*
 * Breaks failing texts out of the interpreter and builds the reports about them. The breaking
 * handler takes the runtime's error handler for its lifetime and throws, so the caller must catch
 * TextFailure. The report is read from the current record of the description area, which therefore
 * has to stand on the failed record when makeError is called.
 */
#include "converter/run/InterpretError.h"

#include "converter/lib/Strings.h"
#include "converter/runtime/AreaContext.h"
#include "converter/runtime/ErrorObject.h"
#include "converter/runtime/SelectedArea.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"

namespace converter {

// The old handler is saved in the initializer list, before the new one replaces it. The lambda
// holds `this`, so the object must stay where it was built.
BreakingHandler::BreakingHandler(Library& lib) : lib_(lib), replaced_(lib.runtime().errorHandler()) {
    lib.runtime().setErrorHandler([this](const ErrorObject& e) -> xbase::Value {
        if (handledQuietly(e))
            return replaced_(e);
        throw TextFailure{e};
    });
}

BreakingHandler::~BreakingHandler() {
    lib_.runtime().setErrorHandler(replaced_);
}

std::string aliasFile(Library& lib, const std::string& alias) {
    const int number = xbase::workAreas().areaOf(upperAscii(alias));
    xbase::WorkArea* area = number ? xbase::workAreas().find(number) : nullptr;
    if (!area)
        return std::string();
    // The path noted when the table was opened goes before the path the table itself reports.
    const auto it = lib.openTables.find(upperAscii(alias));
    return it != lib.openTables.end() ? it->second.path : area->table().path();
}

ErrorObject makeError(Library& lib, const std::string& sourceAlias, const std::string& descriptionAlias,
                      const ErrorObject* underlying) {
    if (underlying)
        lib.outErr(*underlying);
    ErrorObject e;
    e.subSystem = "BASE";
    const int area = xbase::workAreas().areaOf(upperAscii(descriptionAlias));
    if (area) {
        // With the description area selected, the record number and both fields below come from
        // its current record.
        SelectedArea selected(area);
        e.description = oemText("Ошибка интерпретации, строка ") + std::to_string(sx_RecNo());
        const std::string field = sx_FieldNum("FIELD_NAME") ? trimmed(sx_GetString("FIELD_NAME")) : "";
        if (!field.empty()) {
            e.description += "\r\n" + oemText("Результирующее поле:") + field;
            std::string opis = sx_FieldNum("OPIS") ? trimmed(sx_GetString("OPIS")) : "";
            for (char& c : opis) {
                if (c == ';')
                    c = ' ';
            }
            if (!opis.empty())
                e.description += " (" + opis + ")";
        }
        e.fileName = aliasFile(lib, descriptionAlias);
    } else {
        e.description = oemText("Ошибка интерпретации");
    }
    const std::string source = aliasFile(lib, sourceAlias);
    if (!source.empty())
        e.operation = oemText("Исходный файл:" + source);
    return e;
}

// Lends the replaced handler a continueOnError of true for one call. The old setting comes back on
// both ways out, since the handler may throw.
void reportGoingOn(Library& lib, const BreakingHandler& breaking, const ErrorObject& e) {
    const bool going = lib.continueOnError;
    lib.continueOnError = true;
    try {
        breaking.replaced()(e);
    } catch (...) {
        lib.continueOnError = going;
        throw;
    }
    lib.continueOnError = going;
}

}  // namespace converter
