// The detached signature of an update packet, "<packet>.sig": an Ed25519 signature (64 bytes) of the whole
// packet file. The packet writer signs with a private key kept apart from the tree; Packwell holds only the
// public key, so a packet whose body was changed or made by anyone else is refused. Keys are written as
// hexadecimal text; the packet is read in blocks, never whole.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace updater {

struct TPacketKeyPair {
    QByteArray privateKey;  // the 32-byte secret
    QByteArray publicKey;   // the 32-byte public key
};

TPacketKeyPair MakePacketKeyPair();
// The public key that belongs to a 32-byte secret.
QByteArray PacketPublicKey(const QByteArray& privateKey);

// The signature of the device's bytes from its start to its end; the device's position is left at its end.
QByteArray SignPacket(QIODevice& packet, const QByteArray& privateKey);
// True when signature is the signature of the device's bytes under publicKey.
bool VerifyPacket(QIODevice& packet, const QByteArray& publicKey, const QByteArray& signature);

// "<packet>.sig"
QString PacketSignatureFile(const QString& packetFile);

}  // namespace updater
