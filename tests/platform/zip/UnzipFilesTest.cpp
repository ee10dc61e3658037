/*
 * Checks that archives are unpacked only beneath the folder given, whether whole, by a list of
 * names, or from a slice inside a larger file. The tests build their archives with libzip in a
 * temporary folder, unpack them and then look at the disk as well as the result. Names are mostly
 * stored as raw bytes, so backslashes, climbing paths and CP866 letters reach the reader
 * unchanged. By default UnzipFiles skips a bad name, returns false and still writes the good
 * entries; with Refuse, and in UnzipFileSlice, one bad name means that nothing is written.
 */
#include "platform/zip/UnzipFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;  // stored name, content

// A ZIP archive written by libzip with the names exactly as given (raw bytes, "\" kept).
void makeZip(const std::string& path, const Entries& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // The binding must stay a reference: libzip does not copy the buffers and reads them only in
    // zip_close, after this loop has ended. The trailing 0 of zip_source_buffer leaves the memory
    // with the caller.
    for (const auto& [name, content] : entries) {
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QByteArray readAll(const std::string& path) {
    QFile f(q(path));
    // The marker tells a file that cannot be opened from an empty one, so a comparison with the
    // expected content fails clearly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(UnzipFiles, ListedFilesByPathOrName_RecreatedFoldersOrFlat) {
    struct Case {
        QStringList list;
        bool recreate;
        bool result;
        std::vector<std::pair<std::string, std::string>> expected;  // file under the folder, content
        std::vector<std::string> absent;
    };
    // Listed names match without regard to case, by stored path or by bare name, and an empty list
    // means everything. Without recreate, SUB/PAGE.HTM lands as PAGE.HTM. A listed name that is
    // not in the archive makes the result false, yet A.HTM from the same list is still unpacked.
    const Case cases[] = {
        {{}, true, true, {{"A.HTM", "a"}, {"SUB/PAGE.HTM", "page"}, {"SUB/DEEP/X.TXT", "x"}}, {}},
        {{}, false, true, {{"A.HTM", "a"}, {"PAGE.HTM", "page"}, {"X.TXT", "x"}}, {"SUB"}},
        {{u"sub\\page.htm"_s}, true, true, {{"SUB/PAGE.HTM", "page"}}, {"A.HTM", "SUB/DEEP"}},
        {{u"x.txt"_s}, false, true, {{"X.TXT", "x"}}, {"A.HTM", "PAGE.HTM"}},
        {{u"A.HTM"_s, u"NONE.HTM"_s}, true, false, {{"A.HTM", "a"}}, {"SUB"}},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        // One name uses a backslash and one a slash, since both must act as folder separators.
        makeZip(dir.file("REP.ZIP"), {{"A.HTM", "a"}, {"SUB\\PAGE.HTM", "page"}, {"SUB/DEEP/X.TXT", "x"}});
        const std::string out = dir.file("out");
        EXPECT_EQ(UnzipFiles(q(dir.file("REP.ZIP")), q(out), c.recreate, c.list), c.result) << c.list.join(u',').toStdString();
        for (const auto& [file, content] : c.expected)
            EXPECT_EQ(readAll(out + "/" + file), QByteArray::fromStdString(content)) << file;
        for (const std::string& file : c.absent)
            EXPECT_FALSE(QFileInfo::exists(q(out + "/" + file))) << file;
    }
}

TEST(UnzipFiles, AlwaysOverwrites) {
    testsupport::TempDir dir;
    makeZip(dir.file("R.ZIP"), {{"A.HTM", "new"}});
    QFile old(q(dir.file("A.HTM")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new content, so an overwrite that did not truncate the file would leave a
    // tail behind.
    old.write("old and longer");
    old.close();
    EXPECT_TRUE(UnzipFiles(q(dir.file("R.ZIP")), q(dir.path()), true, {}));
    EXPECT_EQ(readAll(dir.file("A.HTM")), "new");
}

TEST(UnzipFiles, NamesLeavingTheFolderAreNeverUnpacked) {
    for (const std::string bad : {"../ESCAPE.TXT", "..\\ESCAPE.TXT", "SUB/../../ESCAPE.TXT", "/tmp/ESCAPE.TXT",
                                  "C:\\ESCAPE.TXT", "C:ESCAPE.TXT"}) {
        testsupport::TempDir dir;
        makeZip(dir.file("BAD.ZIP"), {{"GOOD.TXT", "g"}, {bad, "evil"}});
        // The target lies two levels down, so a name that climbs one level would still end inside
        // the temporary folder, where the checks below can see it.
        const std::string out = dir.file("a/b");
        ASSERT_TRUE(QDir().mkpath(q(out)));
        EXPECT_FALSE(UnzipFiles(q(dir.file("BAD.ZIP")), q(out), true, {})) << bad;
        // Even flat unpacking by bare name, which would drop the path, must refuse such an entry.
        EXPECT_FALSE(UnzipFiles(q(dir.file("BAD.ZIP")), q(out), false, {u"ESCAPE.TXT"_s})) << bad;
        // The bad entry does not stop the others in the default mode.
        EXPECT_EQ(readAll(out + "/GOOD.TXT"), "g");
        EXPECT_FALSE(QFileInfo::exists(q(dir.file("a/ESCAPE.TXT"))));
        EXPECT_FALSE(QFileInfo::exists(q(dir.file("ESCAPE.TXT"))));
        // The name must not be cut down to its last part and written inside the folder either.
        EXPECT_FALSE(QFileInfo::exists(q(out + "/ESCAPE.TXT"))) << bad;
        EXPECT_FALSE(QFileInfo::exists(u"/tmp/ESCAPE.TXT"_s));
    }
}

// A caller that refuses such an archive gets nothing of it, and the name that made it refuse.
TEST(UnzipFiles, RefusingCallerGetsNothingOfAnArchiveWithOneBadName) {
    testsupport::TempDir dir;
    makeZip(dir.file("BAD.ZIP"), {{"GOOD.TXT", "g"}, {"SUB/", ""}, {"SUB\\..\\..\\ESCAPE.TXT", "evil"}});
    const std::string out = dir.file("out");
    QString refused;
    EXPECT_FALSE(UnzipFiles(q(dir.file("BAD.ZIP")), q(out), true, {}, TZipBadEntry::Refuse, &refused));
    // The name comes back with its backslashes turned into slashes, not as stored.
    EXPECT_EQ(refused, u"SUB/../../ESCAPE.TXT"_s);
    // GOOD.TXT comes first in the archive, so its absence shows that all names are checked before
    // anything is written.
    EXPECT_FALSE(QFileInfo::exists(q(out + "/GOOD.TXT")));

    makeZip(dir.file("OK.ZIP"), {{"GOOD.TXT", "g"}, {"SUB/", ""}, {"SUB/X.TXT", "x"}});
    // Clearing makes the string null, so the isNull check below shows that a successful call
    // reports no name.
    refused.clear();
    EXPECT_TRUE(UnzipFiles(q(dir.file("OK.ZIP")), q(out), true, {}, TZipBadEntry::Refuse, &refused));
    EXPECT_TRUE(refused.isNull());
    EXPECT_EQ(readAll(out + "/SUB/X.TXT"), "x");
}

TEST(ListZipEntries, NamesWithSlashesAndTheReadOnlyMark) {
    testsupport::TempDir dir;
    makeZip(dir.file("R.ZIP"), {{"SUB\\RO.TXT", "r"}, {"RW.TXT", "w"}});
    int error = 0;
    zip_t* z = zip_open(dir.file("R.ZIP").c_str(), 0, &error);
    ASSERT_NE(z, nullptr);
    // For DOS entries the attribute value is used directly, and bit 0x01 marks a read-only file.
    // For Unix entries the file mode sits in the upper 16 bits, hence the shift; 0644 lets the
    // owner write, so that entry is not read-only.
    ASSERT_EQ(zip_file_set_external_attributes(z, 0, 0, ZIP_OPSYS_DOS, 0x01), 0);
    ASSERT_EQ(zip_file_set_external_attributes(z, 1, 0, ZIP_OPSYS_UNIX, 0100644u << 16), 0);
    ASSERT_EQ(zip_close(z), 0);
    const QList<TZipEntry> entries = ListZipEntries(q(dir.file("R.ZIP")));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, u"SUB/RO.TXT"_s);
    EXPECT_TRUE(entries[0].readOnly);
    EXPECT_EQ(entries[1].name, u"RW.TXT"_s);
    EXPECT_FALSE(entries[1].readOnly);
}

TEST(UnzipFiles, NoFileIsWrittenThroughALinkedFolder) {
    testsupport::TempDir dir;
    const std::string outside = dir.file("outside");
    const std::string out = dir.file("out");
    ASSERT_TRUE(QDir().mkpath(q(outside)));
    ASSERT_TRUE(QDir().mkpath(q(out)));
    // The stored name is harmless in itself. Only the link already on disk, from out/SUB to the
    // outside folder, would lead the write away, so checking names alone does not catch this.
    ASSERT_TRUE(QFile::link(q(outside), q(out + "/SUB")));
    makeZip(dir.file("L.ZIP"), {{"SUB/PAGE.HTM", "p"}});
    EXPECT_FALSE(UnzipFiles(q(dir.file("L.ZIP")), q(out), true, {}));
    EXPECT_FALSE(QFileInfo::exists(q(outside + "/PAGE.HTM")));
}

TEST(UnzipFiles, OemNamesAreReadAsCp866) {
    testsupport::TempDir dir;
    // "ОТЧЕТ.HTM" in CP866
    makeZip(dir.file("O.ZIP"), {{"\x8e\x92\x97\x85\x92.HTM", "r"}});
    // The lower-case Cyrillic name must match the upper-case stored one, so the bytes have to be
    // decoded from CP866 before case is ignored.
    EXPECT_TRUE(UnzipFiles(q(dir.file("O.ZIP")), q(dir.path()), true, {u"отчет.htm"_s}));
    EXPECT_EQ(readAll(dir.file("ОТЧЕТ.HTM")), "r");
}

TEST(UnzipFiles, AMissingOrBrokenArchiveUnpacksNothing) {
    testsupport::TempDir dir;
    EXPECT_FALSE(UnzipFiles(q(dir.file("NONE.ZIP")), q(dir.path()), true, {}));
    QFile junk(q(dir.file("JUNK.ZIP")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Unlike the missing archive above, this file exists and can be opened, so the failure has to
    // come from reading its content.
    junk.write("not a zip at all");
    junk.close();
    EXPECT_FALSE(UnzipFiles(q(dir.file("JUNK.ZIP")), q(dir.path()), true, {}));
}

namespace {

// The archive laid into a file after a header of its own, as an update packet carries its body.
QString sliceFile(const std::string& zip, const std::string& path, qint64& offset, qint64& length) {
    const QByteArray body = readAll(zip);
    const QByteArray header = "HEADER-0123456789";
    QFile f(q(path));
    f.open(QIODevice::WriteOnly);
    f.write(header + body);
    // The 17-byte header makes the archive start at offset 17. Offsets stored inside a ZIP count
    // from its own start, so the reader has to treat this position as zero. The file is closed
    // when f goes out of scope, before the caller opens it.
    offset = header.size();
    length = body.size();
    return q(path);
}

}  // namespace

TEST(UnzipFileSlice, UnpacksTheBodyInPlaceWithStoredPathsAndModes) {
    testsupport::TempDir dir;
    int error = 0;
    zip_t* z = zip_open(dir.file("B.ZIP").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    const zip_int64_t program = zip_file_add(z, "talv_zrn", zip_source_buffer(z, "prog", 4, 0), 0);
    // The mode 0100755 is a regular file with execute permission, which must survive unpacking.
    zip_file_set_external_attributes(z, program, 0, ZIP_OPSYS_UNIX, (0100755u) << 16);
    zip_file_add(z, "APPS\\CONVZRN.INI", zip_source_buffer(z, "ini", 3, 0), ZIP_FL_ENC_RAW);
    ASSERT_EQ(zip_close(z), 0);
    qint64 offset = 0, length = 0;
    QFile packet(sliceFile(dir.file("B.ZIP"), dir.file("P.PACK"), offset, length));
    ASSERT_TRUE(packet.open(QIODevice::ReadOnly));
    int unpacked = 0;
    ASSERT_TRUE(UnzipFileSlice(packet, offset, length, q(dir.file("OUT")), nullptr, &unpacked));
    // Counts the two files; the APPS folder made on the way is not included.
    EXPECT_EQ(unpacked, 2);
    EXPECT_EQ(readAll(dir.file("OUT/talv_zrn")), "prog");
    EXPECT_TRUE(QFileInfo(q(dir.file("OUT/talv_zrn"))).isExecutable());
    EXPECT_EQ(readAll(dir.file("OUT/APPS/CONVZRN.INI")), "ini");
}

TEST(UnzipFileSlice, RefusesBadNamesLinksAndBrokenDataBeforeWritingAny) {
    struct Case {
        const char* what;
        Entries entries;
        bool link = false;      // the second entry is stored as a symbolic link
        bool corrupt = false;   // a byte of the first entry's data is changed
    };
    // In each case a good entry comes first, so a missing A.TXT proves that the second entry was
    // judged before the first was written.
    const Case cases[] = {
        {"absolute", {{"A.TXT", "a"}, {"/etc/B.TXT", "b"}}},
        {"a drive", {{"A.TXT", "a"}, {"C:\\B.TXT", "b"}}},
        {"climbing out", {{"A.TXT", "a"}, {"SUB/../../B.TXT", "b"}}},
        {"a link", {{"A.TXT", "a"}, {"B", "/etc/passwd"}}, true},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        makeZip(dir.file("B.ZIP"), c.entries);
        if (c.link) {
            int error = 0;
            zip_t* z = zip_open(dir.file("B.ZIP").c_str(), 0, &error);
            // The mode 0120777 marks entry 1 as a symbolic link, whose content is then the link's
            // target. The archive is reopened for this because makeZip stores plain entries.
            zip_file_set_external_attributes(z, 1, 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
            ASSERT_EQ(zip_close(z), 0);
        }
        qint64 offset = 0, length = 0;
        QFile packet(sliceFile(dir.file("B.ZIP"), dir.file("P.PACK"), offset, length));
        ASSERT_TRUE(packet.open(QIODevice::ReadOnly));
        QString refused;
        EXPECT_FALSE(UnzipFileSlice(packet, offset, length, q(dir.file("OUT")), &refused)) << c.what;
        EXPECT_FALSE(refused.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(q(dir.file("OUT/A.TXT")))) << c.what;
    }

    // Data that does not match its CRC fails the extract.
    testsupport::TempDir dir;
    int error = 0;
    zip_t* z = zip_open(dir.file("B.ZIP").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    const zip_int64_t entry = zip_file_add(z, "A.TXT", zip_source_buffer(z, "aaaaaaaaaaaaaaaa", 16, 0), 0);
    zip_set_file_compression(z, entry, ZIP_CM_STORE, 0);  // so that the data can be changed in place
    ASSERT_EQ(zip_close(z), 0);
    QByteArray zip = readAll(dir.file("B.ZIP"));
    // The entry's name is in capitals, so the first run of small letters is its stored data.
    const qsizetype data = zip.indexOf("aaaa");
    ASSERT_GT(data, 0);
    // The archive keeps the CRC of sixteen letters a, which no longer fits. The length is
    // unchanged, so the rest of the structure still reads correctly.
    zip[data] = 'b';
    QFile broken(q(dir.file("B.ZIP")));
    broken.open(QIODevice::WriteOnly);
    broken.write(zip);
    // Closing flushes the changed bytes, which sliceFile then reads through a handle of its own.
    broken.close();
    qint64 offset = 0, length = 0;
    QFile packet(sliceFile(dir.file("B.ZIP"), dir.file("P.PACK"), offset, length));
    ASSERT_TRUE(packet.open(QIODevice::ReadOnly));
    EXPECT_FALSE(UnzipFileSlice(packet, offset, length, q(dir.file("OUT"))));
    // The altered content must not be left in place as if it were good; a file that is absent
    // passes too, since readAll then returns its marker.
    EXPECT_NE(readAll(dir.file("OUT/A.TXT")), "baaaaaaaaaaaaaaa");
}
