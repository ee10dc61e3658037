/*
 * Checks how TTalvrelConfig reads TALVREL.CFG and how MakePacketIdFor turns a time and a size into
 * a number. The configuration tests write a text into a temporary folder, open it through the
 * class and compare what GetValue, GetInt and IsDirect return, a file that cannot be opened
 * included. The packet test works out the expected number from the date's serial and then probes
 * both edges of the range where the signed 32-bit time is positive.
 */
#include "CommFixture.h"
#include "exchange/comm/PacketId.h"
#include "exchange/comm/TalvrelConfig.h"
#include "platform/rtl/Exceptions.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using commtest::at;

// The bytes go to disk as given, line ends included. The local QFile is closed as the function
// returns, so the text is complete before the reader opens the path.
QString configFile(const testsupport::TempDir& dir, const QByteArray& text) {
    const QString path = QString::fromStdString(dir.file("TALVREL.CFG"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

TEST(TalvrelConfig, ValuesAsTheManagerReadsThem) {
    const struct {
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"ReceivePath=c:\\mail\\in\r\n", "receivepath", "C:\\MAIL\\IN"},
        {"   ReceivePath=x\r\n", "ReceivePath", "X"},
        {"ReceivePath x\r\n", "ReceivePath", "X"},                // any one separator
        {"ReceivePathAndMore=1\r\n", "ReceivePath", "NDMORE=1"},  // a plain prefix test
        {";ReceivePath=old\r\n", "ReceivePath", "OLD"},           // the commented line alone
        {";ReceivePath=old\r\n;ReceivePath=older\r\n", "ReceivePath", "OLDER"},
        {";ReceivePath=old\r\nReceivePath=new\r\n", "ReceivePath", "NEW"},  // an active line wins
        {"ReceivePath=new\r\n;ReceivePath=old\r\n", "ReceivePath", "NEW"},
        {"ReceivePath=first\r\nReceivePath=second\r\n", "ReceivePath", "FIRST"},
        {"UserName=a\r\n", "ReceivePath", ""},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        const TTalvrelConfig cfg(configFile(dir, c.text));
        // Checked first because a file that did not open also gives empty values, so the last case
        // would pass without having read anything.
        EXPECT_TRUE(cfg.Opened());
        EXPECT_EQ(cfg.GetValue(QString::fromLatin1(c.key)).toStdString(), c.value) << c.text;
    }
}

TEST(TalvrelConfig, NumbersAndTheDirectLine) {
    const struct {
        const char* text;
        int playMode;
        bool direct;
    } cases[] = {
        {"PlayMode=3\r\n", 3, true},
        {"Modem/Direct=3\r\n", 0, true},
        {"PlayMode=  \r\nModem/Direct=1\r\n", 0, false},
        {"", 0, false},
    };
    // A 3 under either key reads as direct, while Modem/Direct=1 does not. A blank PlayMode counts
    // as 0 and is no conversion error, unlike the word in the check after the loop.
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        const TTalvrelConfig cfg(configFile(dir, c.text));
        EXPECT_EQ(cfg.GetInt(QStringLiteral("PlayMode")), c.playMode) << c.text;
        EXPECT_EQ(cfg.IsDirect(), c.direct) << c.text;
    }
    testsupport::TempDir dir;
    const TTalvrelConfig bad(configFile(dir, "PlayMode=fast\r\n"));
    EXPECT_THROW(bad.GetInt(QStringLiteral("PlayMode")), rtl::ConvertError);
}

TEST(TalvrelConfig, AFileThatDoesNotOpenGivesEmptyValues) {
    const TTalvrelConfig cfg(QStringLiteral("/nonexistent/TALVREL.CFG"));
    EXPECT_FALSE(cfg.Opened());
    EXPECT_TRUE(cfg.GetValue(QStringLiteral("ReceivePath")).isEmpty());
    EXPECT_FALSE(cfg.IsDirect());
}

TEST(PacketId, TimeInElevenSecondStepsWithTheSizeModuloEleven) {
    // 2026-12-16 12:00:00: T = (serial - 722815) * 86400 wrapped to 32 bits.
    const rtl::DateTime noon = at(2026, 12, 16, 12, 0, 0);
    // The serial is far below 722815, so the count is negative: noon is 46372.5, giving -676442.5
    // days or -58444632000 seconds. Cutting it to 32 bits adds 14 * 2^32, and t becomes
    // 1684910144.
    const int64_t seconds = int64_t((rtl::dateTimeToSerial(noon) - 722815.0) * 86400.0);
    const auto t = int32_t(uint32_t(uint64_t(seconds)));
    // 1000 modulo 11 is the 10 added here: t rounds down to 1684910139 and the identifier is
    // 1684910149.
    EXPECT_EQ(MakePacketIdFor(1000, noon), QString::number(t / 11 * 11 + 10));
    EXPECT_GT(t, 0);
    // Positive and changing every 11 seconds inside the window.
    for (const rtl::DateTime when :
         {at(1973, 7, 26, 5, 25, 0), at(2000, 1, 1, 0, 0, 0), at(2041, 8, 13, 8, 38, 0)}) {
        const qint64 id = MakePacketIdFor(0, when).toLongLong();
        EXPECT_GT(id, 0) << when;
        EXPECT_EQ(MakePacketIdFor(0, when + 11.0 / 86400).toLongLong(), id + 11) << when;
    }
    // Outside it the signed 32-bit wrap makes it negative.
    EXPECT_LT(MakePacketIdFor(0, at(1973, 7, 26, 5, 23, 0)).toLongLong(), 0);
    // At 08:38:00 the wrapped time is 2147483624, only 23 short of the signed maximum, so thirty
    // seconds later it has passed over to -2147483642.
    EXPECT_LT(MakePacketIdFor(0, at(2041, 8, 13, 8, 38, 30)).toLongLong(), 0);
}

}  // namespace
