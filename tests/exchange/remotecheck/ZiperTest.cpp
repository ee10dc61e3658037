/*
 * Packs archives with makeZip, unpacks them with TZiper into a folder of the test and checks the
 * contents and modes found on disk. One archive mixes DOS and Unix attributes; the other has an
 * entry whose name leads out of the folder. Unpack gives 6 for six unpacked entries and -1 when
 * one is refused.
 */
#include "exchange/remotecheck/Ziper.h"

#include "platform/win/StoredPath.h"
#include "support/TempDir.h"

#include "TestZip.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rctest;

namespace {

// lstat does not follow a symbolic link, so a link would show as one and not as its target; a
// missing path gives 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

std::string read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(none)");
}

}  // namespace

TEST(Ziper, UnpacksEveryFileKeepingOnlyReadOnly) {
    testsupport::TempDir dir;
    const std::string out = dir.path() + "/out/";
    QDir().mkpath(QString::fromStdString(out));
    {
        QFile old(QString::fromStdString(out + "REZULT.DBF"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Unix modes sit in the upper 16 bits of the attribute word, hence the shift; 0x01 is the DOS
    // read-only bit.
    makeZip(dir.path() + "/r.zip", {{"REZULT.DBF", "new", -1, 0},
                                    {"ERRORS.DBF", "errors", ZIP_OPSYS_DOS, 0x01},
                                    {"run.sh", "#!/bin/sh", ZIP_OPSYS_UNIX, 0100755u << 16},
                                    {"setid", "x", ZIP_OPSYS_UNIX, 0106755u << 16},
                                    {"link", "/etc/passwd", ZIP_OPSYS_UNIX, 0120777u << 16},
                                    {"sub/NOTE.TXT", "note", ZIP_OPSYS_UNIX, 0100444u << 16}});
    EXPECT_EQ(TZiper().Unpack(StoredPath(QString::fromStdString(dir.path() + "/r.zip")),
                              StoredFolder(QString::fromStdString(out))),
              6);
    EXPECT_EQ(read(out + "REZULT.DBF"), "new");
    EXPECT_EQ(read(out + "link"), "/etc/passwd");
    EXPECT_TRUE(S_ISREG(modeOf(out + "link")));
    EXPECT_EQ(modeOf(out + "ERRORS.DBF") & 0222, 0u);
    EXPECT_EQ(modeOf(out + "sub/NOTE.TXT") & 0222, 0u);
    EXPECT_NE(modeOf(out + "REZULT.DBF") & 0200, 0u);
    // 07111 covers set-user-ID, set-group-ID, sticky and the three execute bits; the mode stored
    // for setid would leave 06111 here.
    for (const char* name : {"run.sh", "setid", "link", "REZULT.DBF"})
        EXPECT_EQ(modeOf(out + name) & 07111, 0u) << name;
}

TEST(Ziper, AnEntryNamingAPlaceOutsideTheFolderIsRefused) {
    testsupport::TempDir dir;
    const std::string out = dir.path() + "/out/";
    QDir().mkpath(QString::fromStdString(out));
    makeZip(dir.path() + "/r.zip", {{"../evil.txt", "x", -1, 0}, {"GOOD.TXT", "ok", -1, 0}});
    // From out/ the first name leads to evil.txt beside r.zip. GOOD.TXT comes after it and is
    // still written, so a refusal does not end the run.
    EXPECT_EQ(TZiper().Unpack(QString::fromStdString(dir.path() + "/r.zip"), QString::fromStdString(out)),
              -1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path() + "/evil.txt")));
    EXPECT_EQ(read(out + "GOOD.TXT"), "ok");
}
