/*
 * Reads files through TBufStream and compares what comes out with the bytes that fileBytes gives
 * for the same path. The tests write their files into a temporary folder through fileOf, whose
 * pattern makes shifted or repeated blocks visible. They cover reads that cross a block, going
 * back with Reset, copying the file after a partial read, and a missing file.
 */
#include "framework/ValueSupport.h"

#include "framework/values/Ubstream.h"

#include "platform/rtl/Exceptions.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file of size bytes, byte i being i mod 251, so that any misplaced block shows.
QString fileOf(const testsupport::TempDir& dir, const char* name, int size) {
    // 251 does not divide the block size: byte 61440 has the value 196, not 0, so a second block
    // that repeated the first would differ at once.
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    const QString path = QString::fromStdString(dir.file(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace

TEST(BufferedStream, ReadsInBlocksFromTheFront) {
    const testsupport::TempDir dir;
    const QString path = fileOf(dir, "doc.ppd", 100000);
    const QByteArray whole = fileBytes(path);
    TBufStream s(path);
    QByteArray read;
    char part[1000];
    int full = 0;
    qint64 n = 0;
    // The loop ends at the first short read. 100000 bytes make exactly 100 full parts, so the next
    // read must give 0.
    while ((n = s.Read(part, sizeof part)) == qint64(sizeof part)) {
        ++full;
        read.append(part, int(n));
    }
    EXPECT_EQ(full, 100);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(read, whole);  // the reads across byte 61440 give both blocks in order

    s.Reset();
    char ten[10];
    s.Read(ten, 10);
    s.Reset();
    s.Read(ten, 10);
    EXPECT_EQ(QByteArray(ten, 10), whole.left(10));
}

TEST(BufferedStream, SavesACopyOfTheWholeFile) {
    const testsupport::TempDir dir;
    // More than one block, exactly one block, and an empty file.
    for (const int size : {100000, 61440, 0}) {
        const QString path = fileOf(dir, "doc.ppd", size);
        TBufStream s(path);
        // Moves the stream off the front, so a copy that began at the current position would lack
        // five bytes.
        char some[5];
        s.Read(some, 5);
        const QString copy = QString::fromStdString(dir.file("copy.ppd"));
        s.SaveToFile(copy);
        EXPECT_EQ(fileBytes(copy), fileBytes(path)) << size;
        s.Reset();
        char first[3] = {};
        EXPECT_EQ(s.Read(first, 3), std::min(size, 3));
        // BufPos is the number of bytes just taken, 3 or, for the empty file, 0.
        EXPECT_EQ(QByteArray(first, int(s.BufPos)), fileBytes(path).left(3));
        // Onto its own file: refused, and the file stays whole.
        EXPECT_THROW(s.SaveToFile(path), rtl::Exception);
        EXPECT_EQ(fileBytes(path).size(), size);
    }
    EXPECT_THROW(TBufStream(QString::fromStdString(dir.file("missing.ppd"))), rtl::FileOpenError);
}
