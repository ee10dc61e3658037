// Errors of the DBF engine. Every failure carries a numeric code and a UTF-8 message that names the file;
// the table classes above turn the codes into their result codes (11011 busy file, 10245 locked record).
#pragma once

#include <stdexcept>
#include <string>

namespace xbase {

enum ErrorCode : int {
    kErrNone = 0,
    kErrOpen = 1001,           // the file cannot be opened or created (missing, no access)
    kErrCorrupt = 1012,        // the file is not a table or memo of a known kind, or is damaged
    kErrRead = 1013,           // the operating system failed a read
    kErrWrite = 1014,          // the operating system failed a write
    kErrDataWidth = 1020,      // a value does not fit its field
    kErrDataType = 1021,       // a value of the wrong kind for the field, or a bad type code
    kErrNoField = 1022,        // no field of that name or number
    kErrBadArgument = 1023,    // a call made with arguments it cannot take
    kErrReadOnly = 1024,       // a write to a table opened read-only
    kErrNoTable = 1025,        // no table in the work area
    kErrAlias = 1026,          // the alias is in use or not valid
    kErrPassword = 1027,       // wrong table password, or an encrypted table used without one
    kErrStructure = 1028,      // a table definition that cannot be created (field name, type, width)
    kErrExclusive = 1029,      // the operation needs the table opened exclusively
    kErrCancelled = 1030,      // a long operation stopped by its progress hook
    kErrRecordLocked = 10245,  // the record is locked by another user
    kErrFileBusy = 11011,      // the file is held by another user
};

class EngineError : public std::runtime_error {
  public:
    EngineError(int code, const std::string& message, std::string file = {})
        : std::runtime_error(message), code_(code), file_(std::move(file)) {}
    int code() const { return code_; }
    const std::string& file() const { return file_; }

  private:
    int code_;
    std::string file_;
};

}  // namespace xbase
