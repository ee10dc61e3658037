// Blowfish as the cipher library the update packets were made with (DEC 3) runs it: its key set-up from a
// key text (the text's RipeMD-256 digest is the cipher key), its initial vector (the encrypted block of all
// ones bits) and its cipher-text-stealing mode, which chains whole blocks as
//   C = E(P xor F), F = C xor F
// and enciphers a short last block as a stream, P xor E(F). Every call starts again from the vector, as
// the library's string coding does. The block function is Crypto++'s.
#pragma once

#include <QByteArray>

#include <array>
#include <memory>

namespace updater {

class DecBlowfish {
  public:
    // The cipher keyed with the bytes themselves (at most 56 are used), as the library's Init does.
    explicit DecBlowfish(const QByteArray& key);
    ~DecBlowfish();
    DecBlowfish(const DecBlowfish&) = delete;
    DecBlowfish& operator=(const DecBlowfish&) = delete;

    // The cipher keyed from a key text, as the library's InitKey (and its constructor with a password) does.
    static std::unique_ptr<DecBlowfish> fromKeyText(const QByteArray& keyText);

    QByteArray encode(const QByteArray& plain) const;
    QByteArray decode(const QByteArray& cipher) const;

  private:
    struct Blocks;
    std::unique_ptr<Blocks> blocks_;
    std::array<unsigned char, 8> vector_{};
};

}  // namespace updater
