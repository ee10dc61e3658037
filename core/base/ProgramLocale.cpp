/*
 * Fills the shared format settings with the program's separators, date formats and month names.
 * The numbered trace lines around the steps show in the log how far start-up came; they are
 * written only if tracing was switched on before this call.
 */
#include "core/base/ProgramLocale.h"

#include "core/base/TraceLog.h"
#include "platform/rtl/FormatSettings.h"

void SetProgramLocale() {
    TraceStartup(QStringLiteral("=D1.0="));
    TraceStartup(QStringLiteral("=D1.1="));
    // A reference, not a copy: the assignments change what every later user of rtl::formatSettings
    // gets.
    rtl::FormatSettings& fs = rtl::formatSettings();
    fs.currencyString = QStringLiteral("руб.");
    fs.currencyFormat = 3;
    fs.negCurrFormat = 5;
    fs.thousandSeparator = u' ';
    fs.decimalSeparator = u'.';
    fs.currencyDecimals = 2;
    fs.dateSeparator = u'.';
    fs.shortDateFormat = QStringLiteral("dd.mm.yy");
    fs.longDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.timeSeparator = u':';
    TraceStartup(QStringLiteral("=D1.2="));
    TraceStartup(QStringLiteral("=D1.3="));
    static const char* const months[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                           "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    // The names are UTF-8 literals, and index 0 is January.
    for (int i = 0; i < 12; ++i)
        fs.longMonthNames[size_t(i)] = QString::fromUtf8(months[i]);
    // The masked fields take their separators from these settings when they are made; nothing to copy.
    TraceStartup(QStringLiteral("=D1.4="));
    TraceStartup(QStringLiteral("=D1.5="));
    TraceStartup(QStringLiteral("=D1.9="));
}
