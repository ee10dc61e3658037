/*
 * Computes a table-driven CRC-32 and seeded digit strings. The running checksum lives with the
 * caller, so a long block can be fed to Crc32Update in consecutive pieces.
 */
#include "core/text/Checksum.h"

#include "platform/rtl/Exceptions.h"

#include <array>

namespace {

const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

uint32_t Crc32Update(const void* data, uint32_t& crc, int length) {
    // Checked before any byte is read, so a refused call leaves crc unchanged.
    if (length < 0 || length > Crc32MaxLength)
        throw rtl::Exception(QStringLiteral("Crc32Update: недопустимая длина блока %1").arg(length));
    const auto& table = crcTable();
    const auto* p = static_cast<const unsigned char*>(data);
    uint32_t c = crc;
    for (int i = 0; i < length; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    crc = c;
    return c;
}

uint32_t Crc32Buffer(const void* data, int length) {
    uint32_t crc = Crc32StartValue;
    return Crc32Update(data, crc, length);
}

int TProgramRandom::Next(int n) {
    // The seed advances even for n <= 0, so such a call still uses up one step of the sequence.
    seed_ = seed_ * 134775813u + 1u;
    if (n <= 0)
        return 0;
    // Scales the 32-bit seed to the range: 0x80000000 with n = 10 gives 5.
    return int((uint64_t(seed_) * uint64_t(n)) >> 32);
}

QString RandomDigits(uint32_t seed, int count) {
    TProgramRandom random(seed);
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + random.Next(10));
    return digits;
}
