/*
 * Turns the exceptions of the engine and of expressions into the run time's ErrorObject. Each of
 * the two converters passes the description through oemText and names the subsystem, then a switch
 * on the engine's code or the expression's kind picks the general code and, where one applies, the
 * subcode and system code. No state is kept between calls, and handing the object to a handler is
 * left to the caller.
 */
#include "converter/runtime/ErrorObject.h"

#include <sys/stat.h>

#include "platform/win/CodePage.h"

namespace converter {
namespace {

// Looks at the disk at the time of the call, after the open has already failed; an empty path
// counts as missing.
bool exists(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string oemText(const std::string& utf8) {
    try {
        return win::fromUtf8(utf8, win::CodePage::Cp866);
    } catch (const win::CodePageError&) {
        // A single character without a CP866 code leaves the whole message in UTF-8, so that
        // reporting an error does not itself fail over its text.
        return utf8;
    }
}

ErrorObject errorFromEngine(const xbase::EngineError& e, const std::string& operation, bool appending) {
    ErrorObject o;
    o.description = oemText(e.what());
    o.fileName = e.file();
    o.operation = operation;
    o.subSystem = "DBFCDX";
    o.subCode = e.code();
    switch (e.code()) {
        // A busy file is reported as a failed open, subcode included; only the system code 32
        // still tells it from the other open failures.
        case xbase::kErrFileBusy:
            o.genCode = kGenOpen;
            o.osCode = kOsSharingViolation;
            o.subCode = xbase::kErrOpen;
            break;
        case xbase::kErrOpen:
            o.genCode = kGenOpen;
            // The engine gives one code for both causes, so the disk decides: a file that is there
            // but would not open gives 5, a missing one 2.
            o.osCode = exists(e.file()) ? kOsAccessDenied : kOsFileNotFound;
            break;
        case xbase::kErrRecordLocked:
            // The same engine code becomes 40 while a record is being added and 41 otherwise.
            o.genCode = appending ? kGenAppendLock : kGenLock;
            break;
        case xbase::kErrCorrupt:
            o.genCode = kGenCorruption;
            break;
        case xbase::kErrRead:
            o.genCode = kGenRead;
            break;
        case xbase::kErrWrite:
            o.genCode = kGenWrite;
            break;
        case xbase::kErrDataWidth:
            o.genCode = kGenDataWidth;
            break;
        case xbase::kErrDataType:
            o.genCode = kGenDataType;
            break;
        case xbase::kErrNoField:
            o.genCode = kGenNoVar;
            break;
        case xbase::kErrReadOnly:
            o.genCode = kGenReadOnly;
            break;
        case xbase::kErrNoTable:
            o.genCode = kGenNoTable;
            break;
        case xbase::kErrAlias:
            o.genCode = kGenDupAlias;
            break;
        case xbase::kErrStructure:
            o.genCode = kGenCreate;
            break;
        case xbase::kErrExclusive:
            o.genCode = kGenShared;
            break;
        default:
            // Codes not listed above share the general code 1; subCode still holds the engine's
            // own number to tell them apart.
            o.genCode = kGenArg;
            break;
    }
    return o;
}

ErrorObject errorFromExpr(const xbase::ExprError& e) {
    using xbase::ExprCause;
    using xbase::ExprErrorKind;
    ErrorObject o;
    o.description = oemText(e.detail());
    // The text is already in the converter's bytes.
    o.operation = e.expression();
    o.subSystem = "BASE";
    switch (e.kind()) {
        case ExprErrorKind::Syntax:
            o.genCode = kGenSyntax;
            o.subCode = 1449;
            break;
        case ExprErrorKind::UnknownField:
        case ExprErrorKind::UnknownVariable:
            o.genCode = kGenNoVar;
            o.subCode = 1003;
            break;
        case ExprErrorKind::UnknownAlias:
            o.genCode = kGenNoAlias;
            o.subCode = 1002;
            break;
        case ExprErrorKind::UnknownFunction:
            o.genCode = kGenNoFunc;
            o.subCode = 1001;
            break;
        case ExprErrorKind::ArgumentCount:
        case ExprErrorKind::TypeMismatch:
            // subCode stays 0 here, as it does for run-time errors other than a zero divide or a
            // bound.
            o.genCode = kGenArg;
            break;
        case ExprErrorKind::Runtime:
            if (e.cause() == ExprCause::ZeroDivide) {
                o.genCode = kGenZeroDiv;
                o.subCode = 1340;
            } else if (e.cause() == ExprCause::Bound) {
                o.genCode = kGenBound;
                o.subCode = 1132;
            } else {
                o.genCode = kGenArg;
            }
            break;
    }
    return o;
}

}  // namespace converter
