/*
 * Builds a packet in two stages. First the description is enciphered and its digest added to form
 * the header, while the folder is zipped into a scratch file beside the target; prefix, header and
 * archive then go into the packet one after another. Once that file is committed it is opened
 * again, and the signature is made from what was written. Each step returns at the first failure
 * with its message in error.
 */
#include "updater/PacketWriter.h"

#include "platform/zip/ZipFiles.h"
#include "updater/Coding.h"
#include "updater/PacketLayout.h"
#include "updater/PacketSignature.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace updater {

namespace {

constexpr qint64 kCopyBlock = 64 * 1024;

// Removes a file when it goes out of scope.
struct Scratch {
    // The result of the removal is ignored, so it does not matter whether the archive was ever
    // created.
    QString path;
    ~Scratch() { QFile::remove(path); }
};

// Copies block by block, so a large archive is never held in memory whole. An empty block before
// the end counts as a read error.
bool copyInto(QFile& from, QSaveFile& to) {
    while (!from.atEnd()) {
        const QByteArray block = from.read(kCopyBlock);
        if (block.isEmpty() || to.write(block) != block.size())
            return false;
    }
    return true;
}

}  // namespace

bool WritePacket(const QByteArray& description, const QString& folder, const QString& packetFile,
                 const TPacketSettings& settings, const QByteArray& privateKey, QString& error) {
    // At the limit, 2484 bytes become 4968 hexadecimal characters, which leaves 32 of the 5000
    // header bytes for the digest.
    if (description.size() > kMaxDescription) {
        error = QStringLiteral("Описание пакета длиннее %1 байт: заголовок пакета не может превышать %2 байт.")
                    .arg(kMaxDescription)
                    .arg(kPacketMaxHeader);
        return false;
    }
    // Declared before zip, so it is destroyed after it: the archive is closed first and removed
    // second, on every return path.
    const Scratch body{packetFile + QStringLiteral(".~body")};
    if (!ZipFolder(folder, body.path)) {
        error = QStringLiteral("Не удалось упаковать папку %1.").arg(folder);
        return false;
    }
    QFile zip(body.path);
    if (!zip.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Не удалось прочитать архив %1.").arg(body.path);
        return false;
    }
    const TCoding coding(settings.key);
    const QByteArray cipherText = coding.encode(description);
    // The digest covers the enciphered text, not the plain description.
    const QByteArray header = cipherText + coding.digest({cipherText});
    const qint64 total = kPacketPrefix + header.size() + zip.size();
    // The total, prefix included, is stored in four bytes, so 0xFFFFFFFF is the largest size that
    // fits.
    if (total > 0xFFFFFFFFLL) {
        error = QStringLiteral("Пакет больше 4 Гбайт не может быть записан.");
        return false;
    }
    char prefix[kPacketPrefix];
    qToLittleEndian<quint16>(quint16(header.size()), prefix);
    qToLittleEndian<quint32>(quint32(total), prefix + 2);

    QSaveFile packet(packetFile);
    if (!packet.open(QIODevice::WriteOnly) || packet.write(prefix, kPacketPrefix) != kPacketPrefix ||
        packet.write(header) != header.size() || !copyInto(zip, packet) || !packet.commit()) {
        error = QStringLiteral("Не удалось записать пакет %1.").arg(packetFile);
        return false;
    }
    // Signing reads the file under its final name, so it has to follow the commit.
    QFile written(packetFile);
    QSaveFile signature(PacketSignatureFile(packetFile));
    if (!written.open(QIODevice::ReadOnly) || !signature.open(QIODevice::WriteOnly) ||
        signature.write(SignPacket(written, privateKey)) <= 0 || !signature.commit()) {
        error = QStringLiteral("Не удалось записать подпись пакета %1.").arg(PacketSignatureFile(packetFile));
        return false;
    }
    return true;
}

}  // namespace updater
