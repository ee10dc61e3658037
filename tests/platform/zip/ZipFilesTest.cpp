/*
 * Exercises packing, listing and unpacking of ZIP archives on real files in a temporary folder.
 * Archives made by ZipFiles and ZipFolder are read back through ListZipFiles and UnzipFiles. Where
 * a test needs an entry's attributes, or an archive with an explicit folder entry, it works on the
 * archive through libzip directly.
 */
#include "platform/zip/UnzipFiles.h"
#include "platform/zip/ZipFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <gtest/gtest.h>

namespace {

QString zq(const std::string& s) {
    return QString::fromStdString(s);
}

// A failed ASSERT leaves only this helper, not the calling test. The content is flushed when f
// closes on return, so the file is complete for the next call.
void writeFile(const std::string& path, const QByteArray& content) {
    QFile f(zq(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(ZipFiles, PacksTheListedFilesAndFailsOnAMissingOne) {
    testsupport::TempDir dir;
    writeFile(dir.file("A.TXT"), "a");
    writeFile(dir.file("B.TXT"), "bb");
    // The missing name stands between two good ones: the result is false, yet the archive is still
    // written with the files before and after it.
    EXPECT_FALSE(ZipFiles({zq(dir.file("A.TXT")), zq(dir.file("NONE.TXT")), zq(dir.file("B.TXT"))},
                          zq(dir.file("P.ZIP"))));
    EXPECT_EQ(ListZipFiles(zq(dir.file("P.ZIP"))), (QStringList{"A.TXT", "B.TXT"}));

    ASSERT_TRUE(ZipFiles({zq(dir.file("A.TXT")), zq(dir.file("B.TXT"))}, zq(dir.file("P.ZIP"))));
    QDir().mkpath(zq(dir.file("OUT")));
    ASSERT_TRUE(UnzipFiles(zq(dir.file("P.ZIP")), zq(dir.file("OUT")), true, {}));
    QFile b(zq(dir.file("OUT/B.TXT")));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), "bb");
}

TEST(ZipFolder, PacksTheTreeUnderRelativePathsWithTheFileModes) {
    testsupport::TempDir dir;
    QDir().mkpath(zq(dir.file("SRC/APPS/EMPTY")));
    writeFile(dir.file("SRC/talv_zrn"), "program");
    writeFile(dir.file("SRC/APPS/CONVZRN.INI"), "ini");
    // These flags make mode 0750, which the attribute check below expects.
    QFile::setPermissions(zq(dir.file("SRC/talv_zrn")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // The link must not show up in the listing, while the empty folder must.
    QFile::link(zq(dir.file("SRC/talv_zrn")), zq(dir.file("SRC/LINK")));
    ASSERT_TRUE(ZipFolder(zq(dir.file("SRC")), zq(dir.file("P.ZIP"))));
    EXPECT_EQ(ListZipFiles(zq(dir.file("P.ZIP"))),
              (QStringList{"APPS/", "APPS/CONVZRN.INI", "APPS/EMPTY/", "talv_zrn"}));

    int error = 0;
    zip_t* z = zip_open(dir.file("P.ZIP").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // For a Unix entry the file mode sits in the upper 16 bits of the attributes; masking with
    // 0777 drops the file type bits.
    ASSERT_EQ(zip_file_get_external_attributes(z, zip_name_locate(z, "talv_zrn", 0), 0, &system, &attributes), 0);
    EXPECT_EQ(system, ZIP_OPSYS_UNIX);
    EXPECT_EQ((attributes >> 16) & 0777, 0750u);
    zip_discard(z);
}

TEST(UnzipFiles, AFolderEntryIsNotAFileToUnpack) {
    testsupport::TempDir dir;
    int error = 0;
    zip_t* z = zip_open(dir.file("F.ZIP").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    ASSERT_GE(zip_dir_add(z, "SUB", 0), 0);
    // The last 0 tells libzip not to free the buffer. It reads the data only in zip_close, so the
    // buffer must live until then, as a string literal does.
    for (const char* name : {"SUB/ONE.TXT", "TWO.TXT"})
        ASSERT_GE(zip_file_add(z, name, zip_source_buffer(z, "x", 1, 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    EXPECT_EQ(ListZipFiles(zq(dir.file("F.ZIP"))), (QStringList{"SUB/", "SUB/ONE.TXT", "TWO.TXT"}));
    ASSERT_TRUE(UnzipFiles(zq(dir.file("F.ZIP")), zq(dir.path()), true, {}));
    EXPECT_TRUE(QFile::exists(zq(dir.file("SUB/ONE.TXT"))));
    EXPECT_TRUE(QFile::exists(zq(dir.file("TWO.TXT"))));
}

TEST(ListZipFiles, AnUnreadableArchiveListsNothing) {
    testsupport::TempDir dir;
    writeFile(dir.file("JUNK.ZIP"), "not a zip");
    // A file that is no archive and a path without a file both answer with an empty list.
    EXPECT_TRUE(ListZipFiles(zq(dir.file("JUNK.ZIP"))).isEmpty());
    EXPECT_TRUE(ListZipFiles(zq(dir.file("NONE.ZIP"))).isEmpty());
}

}  // namespace
