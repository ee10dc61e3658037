// Documents packed and unpacked with and without a password, and archives that must not be unpacked.
#include "framework/tools/Uzip.h"

#include "framework/ValueSupport.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <gtest/gtest.h>

namespace {

class Zip : public testing::Test {
  protected:
    Zip() {
        // The target folder for unpacking. Doc.ppd lies beside it, so an unpacked copy never
        // overwrites the source.
        QDir().mkpath(path("out"));
        write(path("Doc.ppd"), "the document");
    }
    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The encryption method of the archive's first entry.
    int encryption(const QString& archive) const {
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
        zip_stat_t st;
        zip_stat_index(z, 0, 0, &st);
        // Closes the archive without writing anything back.
        zip_discard(z);
        return st.encryption_method;
    }

    // Holds every file of a test, so names such as "doc.zip" do not meet those of another test.
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(Zip, RoundTripWithAndWithoutAPassword) {
    struct Case {
        const char* password;
        int method;
    };
    // No password means no encryption, and a password, here not in Latin letters, means AES-256.
    // The encrypted case must come last, because the loop with wrong passwords uses the doc.zip it
    // leaves behind.
    for (const Case& c : {Case{"", ZIP_EM_NONE}, Case{"пароль", ZIP_EM_AES_256}}) {
        SCOPED_TRACE(c.password);
        const QString password = QString::fromUtf8(c.password);
        qorZip(path("Doc.ppd"), path("doc.zip"), password);
        EXPECT_EQ(encryption(path("doc.zip")), c.method);
        // Without this the second round could pass on the file unpacked by the first.
        QFile::remove(path("out/Doc.ppd"));
        qorUnZip(path("doc.zip"), path("out"), password);
        EXPECT_EQ(fileBytes(path("out/Doc.ppd")), QByteArray("the document")) << "straight into the folder";
    }
    for (const char* wrong : {"other", ""}) {
        const QString message =
            messageOf([&] { qorUnZip(path("doc.zip"), path("out"), QString::fromUtf8(wrong)); });
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Ошибка распаковки архива \"%1\"").arg(path("doc.zip"))))
            << message.toStdString();
    }
}

TEST_F(Zip, DamagedArchivesAndNamesLeavingTheFolderAreRefused) {
    // Starts with the signature of a zip entry, but what follows is not an archive.
    write(path("damaged.zip"), "PK\3\4 not an archive");
    EXPECT_TRUE(messageOf([&] {
                    qorUnZip(path("damaged.zip"), path("out"), QString());
                }).contains(path("damaged.zip")));
    // When the source file is missing, the message still names the archive being made.
    EXPECT_TRUE(
        messageOf([&] { qorZip(path("none.ppd"), path("new.zip"), QString()); }).contains(path("new.zip")));

    zip_t* z = zip_open(QFile::encodeName(path("climb.zip")).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    // The acceptable name goes first, so unpacking entry by entry would leave a.ppd behind before
    // reaching "../x". The last argument 0 of the buffer call tells libzip not to free the
    // literal.
    for (const char* name : {"a.ppd", "../x"})
        zip_file_add(z, name, zip_source_buffer(z, "data", 4, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    EXPECT_TRUE(
        messageOf([&] { qorUnZip(path("climb.zip"), path("out"), QString()); }).contains(u"\"../x\""));
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files), QStringList()) << "nothing unpacked, not even a.ppd";
    // Where "../x" would land when resolved from the out folder.
    EXPECT_FALSE(QFile::exists(path("x")));
}
