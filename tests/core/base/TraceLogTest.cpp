/*
 * Checks the trace log: which file a line goes to, when it is written, and its exact bytes.
 * Without a file name a line goes to the log beside the executable, and an unforced line needs the
 * mfTracing flag. The fixture points the executable into a temp folder and puts the global flags
 * back afterwards, so the tests do not see each other's lines.
 */
#include "core/base/TraceLog.h"

#include "core/base/InOutError.h"
#include "core/base/ProgramPaths.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::string readBytes(const QString& path) {
    QFile f(path);
    // The marker tells a file that was never made from an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

class TraceLog : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedFlags = ModeFlags;
        SetExeName(dir.filePath("talv_zrn"));
    }
    void TearDown() override {
        ModeFlags = savedFlags;
        SetExeName(QString());
    }
    QTemporaryDir dir;
    uint8_t savedFlags = 0;
};

TEST_F(TraceLog, LogFileIsTheExecutablesPathWithLogExtension) {
    const struct {
        const char* exe;
        const char* log;
    } cases[] = {
        {"/opt/talvir/talv_zrn", "/opt/talvir/talv_zrn.log"},
        {"/opt/talvir/TALV_ZRN.EXE", "/opt/talvir/TALV_ZRN.log"},
        {"/opt/tal.vir/talv_zrn", "/opt/tal.vir/talv_zrn.log"},
    };
    // Only a dot in the last path part starts an extension, so the one in tal.vir stays.
    for (const auto& c : cases) {
        SetExeName(QString::fromUtf8(c.exe));
        EXPECT_EQ(ProgramLogFileName(), QString::fromUtf8(c.log)) << c.exe;
    }
}

TEST_F(TraceLog, TracingOffWritesOnlyForcedLines) {
    ModeFlags = mfStarted;
    const QString named = dir.filePath("loadin.log");
    TraceStartup("=1=");
    WriteLogLine("не записано", false, named);
    EXPECT_FALSE(QFile::exists(ProgramLogFileName()));
    EXPECT_FALSE(QFile::exists(named));

    WriteLogLine("Поле FV31 не найдено", true, named);
    WriteLogLine("второе", true, named);
    // The text is stored in CP1251, one byte per letter, with CR LF after each line; the second
    // call appends.
    EXPECT_EQ(readBytes(named),
              "\xCF\xEE\xEB\xE5 FV31 \xED\xE5 \xED\xE0\xE9\xE4\xE5\xED\xEE\r\n"
              "\xE2\xF2\xEE\xF0\xEE\xE5\r\n");
}

TEST_F(TraceLog, TracingOnAppendsStartupLinesToTheProgramLog) {
    ModeFlags = mfStarted | mfTracing;
    TraceStartup("=1=");
    TraceStartup("");  // an empty text writes nothing
    TraceStartup("=10= - Release");
    EXPECT_EQ(readBytes(ProgramLogFileName()), "=1=\r\n=10= - Release\r\n");
}

TEST_F(TraceLog, StampsHaveTheTwoFormats) {
    // The 42 milliseconds must come out as 042, so the stamps keep a fixed width.
    const rtl::DateTime at = rtl::encodeDate(2024, 2, 3) + rtl::encodeTime(9, 5, 7, 42);
    EXPECT_EQ(LogStamp(lsNone, at), "");
    EXPECT_EQ(LogStamp(lsTime, at), "09.05.07.042 - ");
    EXPECT_EQ(LogStamp(lsDateTime, at), "03.02.2024 09.05.07.042 - ");
    EXPECT_EQ(LogStamp(3, at), "");
}

TEST_F(TraceLog, EmptyTextWithAStampWritesTheStampAlone) {
    ModeFlags = mfStarted | mfTracing;
    WriteLogLine("", false, QString(), lsNone);
    EXPECT_FALSE(QFile::exists(ProgramLogFileName()));
    WriteLogLine("", false, QString(), lsDateTime);
    WriteLogLine("=5=", false, QString(), lsTime);
    // The stamp for kind 7 is empty, yet the line end is still written: only lsNone with an empty
    // text writes nothing.
    WriteLogLine("", false, QString(), 7);  // no stamp of that kind: an empty line
    const QString text = QString::fromLatin1(readBytes(ProgramLogFileName()));
    // The time of writing is not known here, so the pattern fixes just the digits' places; its
    // anchors rule out further lines.
    static const QRegularExpression form(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3} - \r\n"
                       "\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3} - =5=\r\n\r\n$"));
    EXPECT_TRUE(form.match(text).hasMatch()) << text.toStdString();
}

TEST_F(TraceLog, NamedFileIsAStoredPath) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Work"));
    // The folder on disk is Work, so WORK must be found regardless of case and the backslashes
    // taken as separators. The new file keeps its name as given.
    WriteLogLine("x", true, StoredPath(dir.path()) + "\\WORK\\LOADIN.LOG");
    EXPECT_EQ(readBytes(dir.filePath("Work/LOADIN.LOG")), "x\r\n");
}

TEST_F(TraceLog, CharacterOutsideTheCodePageIsWrittenByItsNumber) {
    WriteLogLine(QString::fromUtf8("a\u4E2Db"), true, dir.filePath("x.log"));
    EXPECT_EQ(readBytes(dir.filePath("x.log")), "a<U+4E2D>b\r\n");
}

TEST_F(TraceLog, FileThatCannotBeOpenedRaisesInOutError) {
    try {
        // The folder is not created on the way, so opening fails with ENOENT, and the message has
        // to name the path.
        WriteLogLine("x", true, dir.filePath("missing/x.log"));
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.errorCode(), ENOENT);
        EXPECT_TRUE(e.message().contains("missing/x.log"));
    }
}

}  // namespace
