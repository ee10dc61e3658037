// Interpretation errors: a failing text of a description record is written to Error.txt with the
// description record and the source table it failed on, and the run goes on with error level 1.
#pragma once

#include <string>

#include "converter/lib/Library.h"

namespace converter {

// The failure of a text the interpreter runs, broken out of the text by the breaking handler.
struct TextFailure {
    ErrorObject error;
};

// While it lives, errors of the texts break out of them as TextFailure, except those the handler it
// replaces answers without a report, which still go to that one.
class BreakingHandler {
  public:
    explicit BreakingHandler(Library& lib);
    ~BreakingHandler();
    BreakingHandler(const BreakingHandler&) = delete;
    BreakingHandler& operator=(const BreakingHandler&) = delete;

    // The handler it stands in for (the default handler of the run).
    const ErrorHandler& replaced() const { return replaced_; }

  private:
    Library& lib_;
    ErrorHandler replaced_;
};

// The file of the table open under the alias, as the error texts name it; empty when none is.
std::string aliasFile(Library& lib, const std::string& alias);

// MAKEERROR: writes the underlying error first when given, then answers the interpretation error of the
// current record of the description area: "Ошибка интерпретации, строка " + its record number, the
// result field and its OPIS, the description table's file and the source table's.
ErrorObject makeError(Library& lib, const std::string& sourceAlias, const std::string& descriptionAlias,
                      const ErrorObject* underlying = nullptr);

// The replaced handler's report of an error, in its mode that goes on.
void reportGoingOn(Library& lib, const BreakingHandler& breaking, const ErrorObject& e);

}  // namespace converter
