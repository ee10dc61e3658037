// The run time's one error object, made alike from the engine's errors, the expressions' errors and the
// functions', and handed to one replaceable handler. Its texts are bytes in CP866, as every text of the
// converter's processing; the codes are the xBase run time's, which the handler tells errors apart by.
#pragma once

#include <string>

#include "platform/xbase/dbf/DbfError.h"
#include "platform/xbase/expr/ExprError.h"

namespace converter {

// General codes.
enum GenCode : int {
    kGenArg = 1,
    kGenBound = 2,
    kGenStrOverflow = 3,
    kGenZeroDiv = 5,
    kGenSyntax = 7,
    kGenNoFunc = 12,
    kGenNoVar = 14,
    kGenNoAlias = 15,
    kGenDupAlias = 18,
    kGenCreate = 20,
    kGenOpen = 21,
    kGenRead = 23,
    kGenWrite = 24,
    kGenCorruption = 32,
    kGenDataType = 33,
    kGenDataWidth = 34,
    kGenNoTable = 35,
    kGenShared = 37,
    kGenReadOnly = 39,
    kGenAppendLock = 40,
    kGenLock = 41,
};

// Severities.
inline constexpr int kSeverityWarning = 1;
inline constexpr int kSeverityError = 2;

// Operating-system codes the handler looks at.
inline constexpr int kOsFileNotFound = 2;
inline constexpr int kOsAccessDenied = 5;
inline constexpr int kOsSharingViolation = 32;

struct ErrorObject {
    std::string description;
    std::string fileName;
    std::string operation;
    int osCode = 0;
    std::string cargo;
    int severity = kSeverityError;
    std::string subSystem;  // "BASE" for expressions and functions, "DBFCDX" or "DBFNTX" for tables
    int subCode = 0;
    int genCode = 0;
};

// An error of the engine met while doing `operation` (a function's name, "DBUSEAREA", "APPEND"...).
// `appending`: the error came from adding a record, where a lock held by another is an append lock.
ErrorObject errorFromEngine(const xbase::EngineError& e, const std::string& operation, bool appending = false);

// An error of an expression (compiling or running it).
ErrorObject errorFromExpr(const xbase::ExprError& e);

// A UTF-8 message in the converter's bytes; characters CP866 lacks keep their UTF-8 bytes.
std::string oemText(const std::string& utf8);

}  // namespace converter
