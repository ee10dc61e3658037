// Errors of the class library's run time: list errors and conversion errors. Each carries its message as
// UTF-8 (std::runtime_error) and gives it back as QString for the user interface.
#pragma once

#include <QString>

#include <stdexcept>

namespace rtl {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A list asked for an item it does not have, or refusing a duplicate.
class ListError : public Exception {
  public:
    using Exception::Exception;
};

class StringListError : public ListError {
  public:
    using ListError::ListError;
};

// A text that is no number or date of the expected form, or a Format argument of the wrong sort.
class ConvertError : public Exception {
  public:
    using Exception::Exception;
};

// Integer division by zero: "Division by zero".
class DivByZeroError : public Exception {
  public:
    DivByZeroError();
};

// Floating-point division by zero: "Floating point division by zero".
class ZeroDivideError : public Exception {
  public:
    ZeroDivideError();
};

// A stream that ends before the data it has to give, or that states more data than it holds: "Stream
// read error".
class ReadError : public Exception {
  public:
    ReadError();
};

// A file stream that cannot open or create its file: 'Cannot open file "name". reason' and 'Cannot create
// file "name". reason', as the class library's file streams report it.
class FileOpenError : public Exception {
  public:
    FileOpenError(const QString& fileName, const QString& reason);
};

class FileCreateError : public Exception {
  public:
    FileCreateError(const QString& fileName, const QString& reason);
};

// ConvertError "'text' is not a valid <what>" ("date", "integer value" ...).
[[noreturn]] void throwNotValid(const QString& text, const char* what);

// The value of a conversion that answers whether it succeeded, or the ConvertError of throwNotValid.
template <typename T, typename Try>
T convertOrThrow(const QString& text, const char* what, Try tryConvert) {
    T value{};
    if (!tryConvert(value))
        throwNotValid(text, what);
    return value;
}

// "List index out of bounds (N)", as lists of the class library report a bad index.
[[noreturn]] void throwListIndexError(qsizetype index);
[[noreturn]] void throwStringListIndexError(qsizetype index);

}  // namespace rtl
