/*
 * Supplies the message texts of the run time's errors: constructors with fixed or assembled text
 * pass it to Exception, and the throw functions build theirs at the point of failure.
 */
#include "platform/rtl/Exceptions.h"

namespace rtl {

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()) {}

DivByZeroError::DivByZeroError() : Exception(QStringLiteral("Division by zero")) {}
ZeroDivideError::ZeroDivideError() : Exception(QStringLiteral("Floating point division by zero")) {}
ReadError::ReadError() : Exception(QStringLiteral("Stream read error")) {}
// Both values go in through one arg call, so a %2 inside the file name stays as it is; chained
// calls would replace it.
FileOpenError::FileOpenError(const QString& fileName, const QString& reason)
    : Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason)) {}
FileCreateError::FileCreateError(const QString& fileName, const QString& reason)
    : Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason)) {}

void throwNotValid(const QString& text, const char* what) {
    throw ConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QString::fromUtf8(what)));
}

namespace {
QString indexMessage(qsizetype index) {
    return QStringLiteral("List index out of bounds (%1)").arg(index);
}
}  // namespace

void throwListIndexError(qsizetype index) {
    throw ListError(indexMessage(index));
}

// StringListError derives from ListError, so a handler for ListError catches this one too.
void throwStringListIndexError(qsizetype index) {
    throw StringListError(indexMessage(index));
}

}  // namespace rtl
