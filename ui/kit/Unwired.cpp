/*
 * Sends a report of a missing handler either to an installed reporter or to the trace log,
 * followed by a message for user actions. One process-wide reporter decides the route.
 */
#include "ui/kit/Unwired.h"

#include "core/base/TraceLog.h"
#include "platform/rtl/Questions.h"

#include <utility>

namespace {

TUnwiredReporter& reporter() {
    static TUnwiredReporter r;
    return r;
}

}  // namespace

QString UnwiredFunctionText() {
    return QStringLiteral("Эта функция в данной версии программы недоступна.");
}

// Passing an empty function brings back logging and the message.
TUnwiredReporter SetUnwiredReporter(TUnwiredReporter r) {
    return std::exchange(reporter(), std::move(r));
}

void ReportUnwired(const QString& what, bool userAction) {
    if (reporter()) {
        reporter()(what);
        return;
    }
    try {
        WriteLogLine(QStringLiteral("Не подключено: ") + what);
    } catch (const std::exception&) {
        // A log that cannot be written must not stop what the user was doing.
    }
    if (userAction)
        rtl::ask(rtl::DlgKind::Information, QString(), UnwiredFunctionText(), rtl::mbOK);
}
