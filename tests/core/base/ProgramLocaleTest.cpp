/*
 * Runs SetProgramLocale over deliberately different settings, then checks formatted dates and
 * numbers, single settings and the markers it logs. The executable name and the tracing flag have
 * to be set before the call, because they decide where the log goes and whether it is written.
 */
#include "core/base/ProgramLocale.h"

#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramLocale, SetsSeparatorsDatesMonthsAndWritesItsMarkers) {
    rtl::FormatSettingsGuard keep;
    QTemporaryDir dir;
    SetExeName(dir.filePath("talv_zrn"));
    const uint8_t flags = ModeFlags;
    ModeFlags = mfStarted | mfTracing;
    {
        // Settings of some other locale, so that every value below is the program's own.
        rtl::FormatSettings& other = rtl::formatSettings();
        other.currencyFormat = 0;
        other.negCurrFormat = 1;
        other.currencyDecimals = 0;
        other.timeSeparator = u'-';
        other.thousandSeparator = u',';
        other.decimalSeparator = u',';
    }
    SetProgramLocale();
    // Flags and executable name are global, so they are reset before the first check: a failing
    // ASSERT leaves the test at once.
    ModeFlags = flags;
    SetExeName(QString());

    const rtl::DateTime d = rtl::encodeDate(2005, 3, 9);
    EXPECT_EQ(rtl::dateToStr(d), "09.03.05");
    // ddddd is the short date and dddddd the long one.
    EXPECT_EQ(rtl::formatDateTime("ddddd|dddddd|d mmmm", d), "09.03.05|09.03.2005|9 марта");
    EXPECT_EQ(rtl::format("%n", {1234567.5}), "1 234 567.50");
    const rtl::FormatSettings& fs = rtl::formatSettings();
    EXPECT_EQ(fs.currencyString, "руб.");
    EXPECT_EQ(fs.currencyFormat, 3);  // amount, blank, currency
    EXPECT_EQ(fs.negCurrFormat, 5);   // minus, amount, currency
    EXPECT_EQ(fs.currencyDecimals, 2);
    EXPECT_EQ(fs.timeSeparator, u':');
    EXPECT_EQ(rtl::formatSettings().longMonthNames[11], "декабря");

    QFile log(dir.filePath("talv_zrn.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The whole log is compared, so an extra, missing or reordered marker fails.
    EXPECT_EQ(log.readAll(), "=D1.0=\r\n=D1.1=\r\n=D1.2=\r\n=D1.3=\r\n=D1.4=\r\n=D1.5=\r\n=D1.9=\r\n");
}

}  // namespace
