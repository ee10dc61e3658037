// Packwell's settings file "Packwell.ini" ([Packet]): the packet key (Key, 240 characters), which enciphers
// the description and seals its digest, and the public key (PublicKey, 64 hexadecimal digits of an Ed25519
// key) that a packet's detached signature is checked with. The packet writer reads the same file. Neither
// key is ever put in a message.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace updater {

inline constexpr char kPacketSettingsFile[] = "Packwell.ini";
inline constexpr int kPacketKeyLength = 240;

struct TPacketSettings {
    QByteArray key;        // the Windows-1251 bytes of the packet key
    QByteArray publicKey;  // 32 bytes; empty: packets are read without a signature
};

// The settings of the file at iniPath; nullopt, with the message for the user in error, when the key is
// missing or not 240 characters long, or the public key is set but not a key.
std::optional<TPacketSettings> ReadPacketSettings(const QString& iniPath, QString& error);

}  // namespace updater
