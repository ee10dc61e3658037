// Making an update packet: the description enciphered with the packet key and sealed with its digest,
// the folder's tree as the ZIP body, and the detached signature of the whole file beside it. The packet
// and its signature are written under temporary names and renamed into place, so a failure leaves no
// half-written packet.
#pragma once

#include "updater/PacketSettings.h"

#include <QByteArray>
#include <QString>

namespace updater {

// The longest description, in bytes: its hexadecimal text and digest must fit the 5000-byte header.
inline constexpr int kMaxDescription = 2484;

// Writes packetFile and "<packetFile>.sig". description: Windows-1251 bytes. False, with the message for
// the user in error, when the description is too long or a file cannot be read or written.
bool WritePacket(const QByteArray& description, const QString& folder, const QString& packetFile,
                 const TPacketSettings& settings, const QByteArray& privateKey, QString& error);

}  // namespace updater
