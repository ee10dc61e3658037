/*
 * Cuts a result line at its first blank: "ERROR bad login" gives "ERROR" and "bad login".
 */
#include "exchange/remotecheck/PacketLines.h"

#include "exchange/remotecheck/RemoteCheckError.h"

TResult::TResult(const QString& line) : line_(line.trimmed()) {
    const qsizetype blank = line_.indexOf(u' ');
    code_ = (blank < 0 ? line_ : line_.left(blank)).trimmed();
    text_ = blank < 0 ? QString() : line_.mid(blank + 1).trimmed();
    // An empty line has an empty code and is refused here too.
    if (code_ != QStringLiteral("OK") && code_ != QStringLiteral("ERROR"))
        throw ERemoteCheck(QStringLiteral("RESULT имеет некорректное значение !!!"));
}
