// The act's checksum routines: the register over a text of any length, checked against a plain bitwise
// CRC-32, its 11-character text, and the digits of a text.
#include "model/inspection/AktChecksum.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The register bit by bit, without a table: the reference the table-driven routine must agree with.
uint32_t bitwiseRegister(const QByteArray& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

TEST(AktChecksum, RegisterAndTextOfTheChecksumText) {
    const struct {
        const char* text;
        uint32_t crcRegister;
        const char* checksum;
    } cases[] = {
        {"", 0xFFFFFFFFu, "00000000001"},           // read as -1
        {"123456789", 0x340BC6D9u, "00873187033"},  // the complement of the published check value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Crc32Register(QByteArray(c.text)), c.crcRegister);
        EXPECT_EQ(AktChecksumText(c.crcRegister), QString::fromLatin1(c.checksum));
    }
    EXPECT_EQ(AktChecksumText(0x80000000u), u"-2147483648"_s);  // the one value without an absolute value
    EXPECT_EQ(AktChecksumText(0x7FFFFFFFu), u"02147483647"_s);
    EXPECT_EQ(AktChecksumText(0x00000000u), u"00000000000"_s);
}

TEST(AktChecksum, RegisterOfALongTextAgreesWithTheBitwiseOne) {
    // Longer than one step of the table routine takes.
    QByteArray digits;
    for (int i = 0; i < 70000; ++i)
        digits += char('0' + (i * 7) % 10);
    for (const QByteArray& text : {QByteArray("0"), digits.left(65535), digits.left(65536), digits}) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(Crc32Register(text), bitwiseRegister(text));
    }
}

TEST(AktChecksum, DigitsOfAText) {
    EXPECT_EQ(KeepDigits(u"№ 10130/050304 от 1.2"_s), u"1013005030412"_s);
    EXPECT_EQ(KeepDigits(u"Германия ½ ٣"_s), u""_s);  // only the characters 0 to 9
}

TEST(AktChecksum, FileHoldsExactlyTheTextOrStaysAsItWas) {
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("CRC.TXT"));
    ASSERT_TRUE(WriteChecksumFile(path, u"0123456789"_s));
    ASSERT_TRUE(WriteChecksumFile(path, u"42"_s));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("42"));
    EXPECT_FALSE(WriteChecksumFile(QString::fromStdString(dir.file("missing/CRC.TXT")), u"1"_s));
}

}  // namespace
