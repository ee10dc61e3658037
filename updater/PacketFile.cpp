/*
 * Opens a packet and admits it through a chain of checks, each of which reports its failure and
 * returns null. Sizes are checked first, then the description's digest, then the signature if a
 * public key is set, and only then is the description deciphered and its updater version compared.
 * The open file passes into the TPacketFile, which works out from the header length where the body
 * lies; on a refusal it closes with its owner.
 */
#include "updater/PacketFile.h"

#include "platform/rtl/FloatText.h"
#include "platform/rtl/Questions.h"
#include "updater/Coding.h"
#include "updater/PacketLayout.h"
#include "updater/PacketSignature.h"

#include <QtEndian>

namespace updater {

namespace {

// A signature is 64 bytes; a larger file is no signature, and is not read.
constexpr qint64 kMaxSignatureFile = 1024;

void tell(const QString& text) {
    rtl::ask(rtl::DlgKind::Custom, QString(), text, rtl::mbOK);
}

void tellDamaged() {
    tell(QStringLiteral("Нарушена целостность пакета. Дальнейшая работа с пакетом невозможна."));
}

// A missing signature file counts the same as a wrong signature. Checking moves the packet's file
// position, so whoever reads the body afterwards must seek to bodyOffset first.
bool signatureHolds(QFile& packet, const QString& fileName, const QByteArray& publicKey) {
    QFile signatureFile(PacketSignatureFile(fileName));
    if (!signatureFile.open(QIODevice::ReadOnly) || signatureFile.size() > kMaxSignatureFile)
        return false;
    return VerifyPacket(packet, publicKey, signatureFile.readAll());
}

// `ver_updater` as a number: "." is the separator, and "," too where the system's separator is a comma.
bool readUpdaterVersion(const QString& text, double& value) {
    rtl::FormatSettings dot = rtl::formatSettings();
    dot.decimalSeparator = u'.';
    if (rtl::tryStrToFloat(text, value, dot))
        return true;
    // The second try uses the system's own settings, so "1,4" is read only where the comma is the
    // decimal separator.
    return rtl::formatSettings().decimalSeparator == u',' && rtl::tryStrToFloat(text, value, rtl::formatSettings());
}

}  // namespace

TPacketFile::TPacketFile(std::unique_ptr<QFile> file, int headerLength, TPacket packet)
    : file_(std::move(file)), headerLength_(headerLength), packet_(std::move(packet)) {}

qint64 TPacketFile::bodyOffset() const {
    // A header length of 200 puts the body at 206.
    return kPacketPrefix + headerLength_;
}

qint64 TPacketFile::bodySize() const {
    return file_->size() - bodyOffset();
}

std::unique_ptr<TPacketFile> ReadPacketFile(const QString& fileName, const TPacketSettings& settings) {
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        tell(QStringLiteral("Возникли проблемы при открытии файла"));
        return nullptr;
    }
    const qint64 realSize = file->size();
    const QByteArray prefix = file->read(kPacketPrefix);
    if (prefix.size() != kPacketPrefix) {
        tellDamaged();
        return nullptr;
    }
    // Both fields are read byte by byte as little-endian, so neither the machine's byte order nor
    // the unaligned offset 2 matters.
    const int headerLength = qFromLittleEndian<quint16>(prefix.constData());
    const qint64 statedSize = qFromLittleEndian<quint32>(prefix.constData() + 2);
    // The lower limit keeps the cipher text length below from going negative. The stated size has
    // 32 bits, so a file of 4 GiB or more cannot match and is refused.
    if (headerLength > kPacketMaxHeader || headerLength < kPacketDigestLength || statedSize != realSize) {
        tellDamaged();
        return nullptr;
    }
    const QByteArray header = file->read(headerLength);
    if (header.size() != headerLength) {
        tellDamaged();
        return nullptr;
    }
    // With a header of 200, the first 168 characters are cipher text and the last 32 the digest.
    const QByteArray cipherText = header.left(headerLength - kPacketDigestLength);
    const QByteArray storedDigest = header.right(kPacketDigestLength);
    const TCoding coding(settings.key);
    // The comparison is exact and digest() writes upper case, so a digest stored in lower case is
    // refused.
    if (coding.digest({cipherText}) != storedDigest) {
        tellDamaged();
        return nullptr;
    }
    if (!settings.publicKey.isEmpty() && !signatureHolds(*file, fileName, settings.publicKey)) {
        tellDamaged();
        return nullptr;
    }
    std::optional<QStringList> lines = coding.decode({cipherText});
    if (!lines) {
        tell(QStringLiteral("Ошибка в модуле PASSW_DECODINGFILE. Ошибка при декодировании данных !!!"));
        // One empty line leaves each field of the packet empty, so the version test below works on
        // an empty ver_updater.
        lines = QStringList{QString()};
    }
    TPacket packet(*lines);
    double updater = 0;
    if (!readUpdaterVersion(packet.ver_updater, updater)) {
        tell(QStringLiteral("Неизвестная версия пакета."));
        return nullptr;
    }
    // Equal or lower versions pass; "1.5" is refused.
    if (updater > kUpdaterVersion) {
        tell(QStringLiteral("Ваша версия менеджера обновлений устарела. На сайте доступна новая версия для "
                            "скачивания."));
        return nullptr;
    }
    return std::make_unique<TPacketFile>(std::move(file), headerLength, std::move(packet));
}

std::unique_ptr<TPacketFile> ReadPacketFile(const QString& fileName, const QString& settingsFile) {
    QString error;
    const std::optional<TPacketSettings> settings = ReadPacketSettings(settingsFile, error);
    if (!settings) {
        tell(error);
        return nullptr;
    }
    return ReadPacketFile(fileName, *settings);
}

}  // namespace updater
