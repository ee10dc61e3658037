/*
 * Turns a packet's hexadecimal cipher text into description lines and back, and computes the
 * digest that ties those lines to the key. One key serves both: the constructor keys the cipher
 * from it, and the raw bytes are kept for the digest.
 */
#include "updater/Coding.h"

#include "platform/rtl/StringList.h"
#include "platform/win/TextCodec.h"
#include "updater/DecBlowfish.h"
#include "updater/DecHex.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

namespace updater {

TCoding::TCoding(const QByteArray& key) : key_(key), cipher_(DecBlowfish::fromKeyText(key)) {}

TCoding::~TCoding() = default;

std::optional<QStringList> TCoding::decode(const QByteArrayList& lines) const {
    const std::optional<QByteArray> cipher = decHexBytes(lines.join());
    if (!cipher)
        return std::nullopt;
    // Deciphering cannot fail: a wrong key gives garbled text, not an error, so ReadPacketFile
    // compares the digest first.
    const QByteArray plain = cipher_->decode(*cipher);
    // Lines as the class library's string list splits a text: at CR, LF or CR LF.
    rtl::StringList text;
    text.setText(win::toQString(std::string_view(plain.constData(), plain.size()), win::CodePage::Cp1251));
    return text.toStringList();
}

QByteArray TCoding::digest(const QByteArrayList& lines) const {
    // Joining without a separator makes the digest independent of line cuts: {"AB", "CD"} and
    // {"ABCD"} give the same one.
    const QByteArray input = lines.join() + key_;
    QByteArray digest(CryptoPP::Weak::MD5::DIGESTSIZE, '\0');
    CryptoPP::Weak::MD5().CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                                          reinterpret_cast<const CryptoPP::byte*>(input.constData()),
                                          input.size());
    return decHexText(digest);
}

QByteArray TCoding::encode(const QByteArray& description) const {
    return decHexText(cipher_->encode(description));
}

}  // namespace updater
