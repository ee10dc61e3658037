// A chart's series read from its files: numbers a line in the program's decimal separator, or whole
// little-endian doubles.
#include "framework/modules/HistSeries.h"

#include "platform/rtl/FormatSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SeriesCase {
    const char* what;
    QByteArray bytes;
    bool text;
    hist::Series expected;
};

TEST(ChartSeries, FilesGiveTheirValues) {
    QTemporaryDir dir;
    rtl::FormatSettingsGuard settings;
    rtl::formatSettings().decimalSeparator = u',';
    // With the comma as separator "1,5" reads as 1.5, while "abc" and "1.5" each hold their place
    // in the series as 0, and the closing line break adds no fifth value. Three doubles take 24
    // bytes, so the first 20 hold two whole values and 4 bytes that are ignored.
    const SeriesCase cases[] = {
        {"numbers with the program's separator", "1,5\r\n-2\r\nabc\r\n1.5\r\n", true, {1.5, -2, 0, 0}},
        {"20 bytes are two values", hist::SeriesBytes({1.25, -3, 7}).left(20), false, {1.25, -3}},
        {"an empty file", "", false, {}},
    };
    for (const SeriesCase& c : cases) {
        const QString file = dir.filePath("series.dat");
        QFile f(file);
        // Truncating matters because the cases share one file name.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(c.text ? hist::TextSeries(file) : hist::BinaryFileSeries(file), c.expected) << c.what;
    }
    EXPECT_TRUE(hist::TextSeries(dir.filePath("missing.dat")).empty());
}

}  // namespace
