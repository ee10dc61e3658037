/*
 * Derives the AES key and check value once, in the constructor; apply() then encrypts a counter
 * block for each 16 bytes and XORs the result into the data, so a second call with the same
 * arguments restores it.
 */
#include "platform/xbase/dbf/TableCipher.h"

#include <cryptopp/aes.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>

#include <cstring>

namespace xbase {

namespace {
// Part of the stored format: another count would derive another key and check value, and existing
// encrypted tables would stop accepting their password.
constexpr unsigned kIterations = 100000;
}

// Holds the encrypting direction alone, since apply() encrypts counters whether the data is being
// encrypted or decrypted.
struct TableCipher::Impl {
    CryptoPP::AES::Encryption aes;
};

TableCipher::TableCipher(std::string_view password, const Salt& salt) : impl_(std::make_unique<Impl>()) {
    uint8_t derived[36];
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> kdf;
    kdf.DeriveKey(derived, sizeof derived, 0, reinterpret_cast<const CryptoPP::byte*>(password.data()),
                  password.size(), salt.data(), salt.size(), kIterations);
    impl_->aes.SetKey(derived, 32);
    check_ = (uint32_t(derived[32]) << 24) | (uint32_t(derived[33]) << 16) | (uint32_t(derived[34]) << 8) |
             derived[35];
    std::memset(derived, 0, sizeof derived);
}

TableCipher::~TableCipher() = default;

TableCipher::Salt TableCipher::randomSalt() {
    Salt salt;
    CryptoPP::AutoSeededRandomPool rng;
    rng.GenerateBlock(salt.data(), salt.size());
    return salt;
}

void TableCipher::apply(Domain domain, uint64_t number, char* data, size_t size) const {
    uint8_t counter[16];
    uint8_t stream[16];
    for (int i = 0; i < 4; ++i)
        counter[i] = static_cast<uint8_t>(uint32_t(domain) >> (24 - 8 * i));
    for (int i = 0; i < 8; ++i)
        counter[4 + i] = static_cast<uint8_t>(number >> (56 - 8 * i));
    uint32_t block = 0;
    for (size_t pos = 0; pos < size; pos += 16, ++block) {
        for (int i = 0; i < 4; ++i)
            counter[12 + i] = static_cast<uint8_t>(block >> (24 - 8 * i));
        impl_->aes.ProcessBlock(counter, stream);
        // The last block may be short: with size 20, pos 16 gives n = 4, so nothing past the data
        // is touched.
        const size_t n = std::min<size_t>(16, size - pos);
        for (size_t i = 0; i < n; ++i)
            data[pos + i] = static_cast<char>(data[pos + i] ^ stream[i]);
    }
}

}  // namespace xbase
