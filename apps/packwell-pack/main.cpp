// packwell-pack: the project's own writer of update packets, for its tests and its demo.
//   packwell-pack DESCRIPTION.TXT FOLDER PACKET PRIVATE.KEY
//        writes PACKET (and PACKET.sig) from the description (Windows-1251 text, at most 2484 bytes) and
//        the files under FOLDER, enciphered with the packet key of Packwell.ini in the current folder,
//        the settings file Packwell reads, and signed with the private key of PRIVATE.KEY
//   packwell-pack keys PRIVATE.KEY PUBLIC.KEY
//        makes a signing key pair: each file holds one key as 64 hexadecimal digits; the public one goes
//        into Packwell.ini ([Packet] PublicKey), the private one stays with whoever makes the packets
// Errors go to standard error; the exit code is 0 on success, 1 on failure, 2 on a wrong command line.
#include "updater/PacketSettings.h"
#include "updater/PacketSignature.h"
#include "updater/PacketWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "packwell-pack: %s\n", message.toLocal8Bit().constData());
    return 1;
}

bool writeKey(const QString& path, const QByteArray& key, QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(permissions) &&
           file.write(key.toHex() + '\n') > 0 && file.commit();
}

int makeKeys(const QString& privatePath, const QString& publicPath) {
    const updater::TPacketKeyPair keys = updater::MakePacketKeyPair();
    if (!writeKey(privatePath, keys.privateKey, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("не удалось записать закрытый ключ %1").arg(privatePath));
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther;
    if (!writeKey(publicPath, keys.publicKey, everyone))
        return fail(QStringLiteral("не удалось записать открытый ключ %1").arg(publicPath));
    return 0;
}

int pack(const QString& descriptionPath, const QString& folder, const QString& packetPath,
         const QString& privatePath) {
    QString error;
    const std::optional<updater::TPacketSettings> settings =
        updater::ReadPacketSettings(QDir::current().absoluteFilePath(updater::kPacketSettingsFile), error);
    if (!settings)
        return fail(error);
    QFile keyFile(privatePath);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("не удалось прочитать закрытый ключ %1").arg(privatePath));
    const QByteArray privateKey = QByteArray::fromHex(keyFile.readAll().trimmed());
    if (privateKey.size() != 32)
        return fail(QStringLiteral("в файле %1 нет закрытого ключа").arg(privatePath));
    if (!settings->publicKey.isEmpty() && updater::PacketPublicKey(privateKey) != settings->publicKey)
        return fail(QStringLiteral("закрытый ключ %1 не подходит к открытому ключу Packwell.ini").arg(privatePath));
    QFile description(descriptionPath);
    if (!description.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("не удалось прочитать описание %1").arg(descriptionPath));
    if (!updater::WritePacket(description.readAll(), folder, packetPath, *settings, privateKey, error))
        return fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == u"keys")
        return makeKeys(args[1], args[2]);
    if (args.size() == 4)
        return pack(args[0], args[1], args[2], args[3]);
    std::fprintf(stderr,
                 "usage: packwell-pack DESCRIPTION.TXT FOLDER PACKET PRIVATE.KEY\n"
                 "       packwell-pack keys PRIVATE.KEY PUBLIC.KEY\n");
    return 2;
}
