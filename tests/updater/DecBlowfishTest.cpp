/*
 * Checks the Blowfish cipher against a known answer and by round trips, and the hexadecimal reader
 * and writer against a table. The cipher cases build one object either from a raw key or from a
 * key text and use it in both directions, so encoding must leave nothing behind that disturbs
 * decoding.
 */
#include "updater/DecBlowfish.h"
#include "updater/DecHex.h"

#include <gtest/gtest.h>

namespace {

using updater::DecBlowfish;
using updater::decHexBytes;
using updater::decHexText;

// The library's own self-test of its Blowfish: its class name as the raw key, the initial vector of that
// key, cipher-text stealing over its 32-byte test vector.
TEST(DecBlowfish, TheLibrarysKnownAnswerEncodesAndDecodes) {
    const QByteArray plain = QByteArray::fromHex("3044ED6E45A496F5F635A2EB3D1A5DD6CB1D09822DBDF560C2B858A191F981B1");
    const QByteArray cipher = QByteArray::fromHex("1971CACD2B9C8529DA8147B7EBCE16C6910E1DC840123E3570EDBC964C13D0B8");
    const DecBlowfish blowfish("TCipher_Blowfish");
    EXPECT_EQ(blowfish.encode(plain).toHex(), cipher.toHex());
    EXPECT_EQ(blowfish.decode(cipher).toHex(), plain.toHex());
}

TEST(DecBlowfish, ShortLastBlocksComeBackFromAKeyText) {
    const auto blowfish = DecBlowfish::fromKeyText(QByteArray(240, 'k'));
    // Blowfish works on 8-byte blocks, so the sizes cover no data, less than one block, whole
    // blocks and a block with a remainder, such as 17 = 8 + 8 + 1.
    for (const int size : {0, 1, 7, 8, 9, 15, 16, 17}) {
        const QByteArray plain = QByteArray("The quick brown fox jumps").left(size);
        const QByteArray cipher = blowfish->encode(plain);
        // No padding is added: the cipher text is as long as the plain text even when the last
        // block is short.
        EXPECT_EQ(cipher.size(), size);
        EXPECT_EQ(blowfish->decode(cipher), plain) << size;
        // Empty input enciphers to empty output, which would equal the plain text.
        if (size > 0) {
            EXPECT_NE(cipher, plain) << size;
        }
    }
}

TEST(DecHex, WritesUpperCaseAndReadsWhatTheLibraryReads) {
    EXPECT_EQ(decHexText(QByteArray::fromHex("00ab7f")), "00AB7F");
    struct Case {
        QByteArray text;
        std::optional<QByteArray> bytes;
    };
    // Either letter case, white space and a leading $ are accepted, and a last digit without a
    // partner is dropped, so ABC gives the single byte AB. A character that is no digit voids the
    // whole text.
    const Case cases[] = {
        {"00AB7F", QByteArray::fromHex("00ab7f")},
        {"00ab7f", QByteArray::fromHex("00ab7f")},
        {"00 AB\r\n7F", QByteArray::fromHex("00ab7f")},
        {"$00AB", QByteArray::fromHex("00ab")},
        {"ABC", QByteArray::fromHex("ab")},
        {"", QByteArray()},
        {"00AG", std::nullopt},
        {"0Z", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decHexBytes(c.text), c.bytes) << c.text.constData();
}

}  // namespace
