#include "updater/Coding.h"

#include "platform/win/TextCodec.h"
#include "updater/DecBlowfish.h"
#include "updater/DecHex.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

namespace updater {

namespace {

// Lines as the class library's string list splits a text: at CR, LF or CR LF; a final line break ends
// the last line rather than starting an empty one.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

}  // namespace

TCoding::TCoding(const QByteArray& key) : key_(key), cipher_(DecBlowfish::fromKeyText(key)) {}

TCoding::~TCoding() = default;

std::optional<QStringList> TCoding::decode(const QByteArrayList& lines) const {
    const std::optional<QByteArray> cipher = decHexBytes(lines.join());
    if (!cipher)
        return std::nullopt;
    const QByteArray plain = cipher_->decode(*cipher);
    return splitLines(win::toQString(std::string_view(plain.constData(), plain.size()), win::CodePage::Cp1251));
}

QByteArray TCoding::digest(const QByteArrayList& lines) const {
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
