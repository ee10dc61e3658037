/*
 * Enciphers and deciphers byte arrays of arbitrary length, the result being as long as the input.
 * Construction keys both directions of the block cipher and derives the starting vector; encode
 * and decode then work on a copy of their input with a local feedback block, so no chaining state
 * passes from one call to the next. Whole blocks are chained, and a short tail is treated as a
 * stream.
 */
#include "updater/DecBlowfish.h"

#include <cryptopp/blowfish.h>
#include <cryptopp/ripemd.h>

#include <algorithm>

namespace updater {

namespace {
constexpr int kBlock = 8;
constexpr int kMaxKey = 56;

void xorInto(unsigned char* target, const unsigned char* with, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
        target[i] ^= with[i];
}

}  // namespace

struct DecBlowfish::Blocks {
    CryptoPP::Blowfish::Encryption encryption;
    CryptoPP::Blowfish::Decryption decryption;
};

DecBlowfish::DecBlowfish(const QByteArray& key) : blocks_(std::make_unique<Blocks>()) {
    const auto* bytes = reinterpret_cast<const CryptoPP::byte*>(key.constData());
    // Blowfish takes at most 448 bits, which is 56 bytes. The 32-byte digest from fromKeyText is
    // below that and is used whole.
    const size_t size = std::min<size_t>(key.size(), kMaxKey);
    blocks_->encryption.SetKey(bytes, size);
    blocks_->decryption.SetKey(bytes, size);
    vector_.fill(0xFF);
    // Needs the key set above, since the vector is encrypted in place with it.
    blocks_->encryption.ProcessBlock(vector_.data());
}

DecBlowfish::~DecBlowfish() = default;

std::unique_ptr<DecBlowfish> DecBlowfish::fromKeyText(const QByteArray& keyText) {
    CryptoPP::RIPEMD256 hash;
    QByteArray digest(CryptoPP::RIPEMD256::DIGESTSIZE, '\0');
    hash.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                         reinterpret_cast<const CryptoPP::byte*>(keyText.constData()), keyText.size());
    return std::make_unique<DecBlowfish>(digest);
}

QByteArray DecBlowfish::encode(const QByteArray& plain) const {
    QByteArray out = plain;
    auto* d = reinterpret_cast<unsigned char*>(out.data());
    std::array<unsigned char, kBlock> feedback = vector_;
    qsizetype left = out.size();
    for (; left >= kBlock; left -= kBlock, d += kBlock) {
        xorInto(d, feedback.data(), kBlock);
        blocks_->encryption.ProcessBlock(d);
        xorInto(feedback.data(), d, kBlock);
    }
    // For 20 bytes, two blocks are chained and 4 are left, with d already pointing at them; only
    // the first 4 bytes of the encrypted feedback are used.
    if (left > 0) {
        blocks_->encryption.ProcessBlock(feedback.data());
        xorInto(d, feedback.data(), left);
    }
    return out;
}

QByteArray DecBlowfish::decode(const QByteArray& cipher) const {
    QByteArray out = cipher;
    auto* d = reinterpret_cast<unsigned char*>(out.data());
    std::array<unsigned char, kBlock> feedback = vector_;
    qsizetype left = out.size();
    for (; left >= kBlock; left -= kBlock, d += kBlock) {
        // The next feedback needs the cipher block, so it is computed before the block is
        // deciphered in place; the old feedback is still needed to recover the plain text.
        std::array<unsigned char, kBlock> next = feedback;
        xorInto(next.data(), d, kBlock);
        blocks_->decryption.ProcessBlock(d);
        xorInto(d, feedback.data(), kBlock);
        feedback = next;
    }
    if (left > 0) {
        // Encryption here too: XOR with the same E(F) undoes itself.
        blocks_->encryption.ProcessBlock(feedback.data());
        xorInto(d, feedback.data(), left);
    }
    return out;
}

}  // namespace updater
