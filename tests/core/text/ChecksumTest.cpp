/*
 * Pins the running CRC-32 and the seeded digit generator to fixed values. The CRC lives in a
 * variable the caller owns, so a buffer may be fed in pieces, and one test compares such a chain
 * with the one-call result. The others fix the length limit and the repeatability of a seed.
 */
#include "core/text/Checksum.h"

#include "platform/rtl/Exceptions.h"

#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Checksum, Crc32IsTheReflectedStepWithoutFinalInversion) {
    const char check[] = "123456789";
    // The published CRC-32 of the check string is 0xCBF43926; without the final inversion it is its
    // complement.
    EXPECT_EQ(Crc32Buffer(check, 9), 0x340BC6D9u);
    EXPECT_EQ(Crc32StartValue, 0xFFFFFFFFu);

    // Each call updates crc in place and also returns it, so the second call carries on from the
    // first four bytes.
    uint32_t crc = Crc32StartValue;
    Crc32Update(check, crc, 4);
    EXPECT_EQ(Crc32Update(check + 4, crc, 5), 0x340BC6D9u);
    EXPECT_EQ(crc, 0x340BC6D9u);
    uint32_t zero = 0;
    EXPECT_EQ(Crc32Update(check, zero, 0), 0u);
}

TEST(Checksum, Crc32TakesAtMost65535BytesACall) {
    std::vector<char> block(65536, 'x');
    uint32_t crc = 0;
    EXPECT_NO_THROW(Crc32Update(block.data(), crc, 65535));
    EXPECT_THROW(Crc32Update(block.data(), crc, 65536), rtl::Exception);
    EXPECT_THROW(Crc32Buffer(block.data(), -1), rtl::Exception);
}

TEST(Checksum, RandomDigitsComeAgainFromTheSameSeed) {
    EXPECT_EQ(RandomDigits(12345, 12), "320563400993");
    EXPECT_EQ(RandomDigits(12345, 12), RandomDigits(12345, 12));
    EXPECT_NE(RandomDigits(12346, 12), RandomDigits(12345, 12));
    EXPECT_EQ(RandomDigits(1, 0), "");
    TProgramRandom random(0);
    EXPECT_EQ(random.Next(0), 0);
}
