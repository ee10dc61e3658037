// Reading an update packet: the integrity check (stated size, header length, the digest of the
// description, and the detached signature when Packwell holds a public key), the deciphering of the
// description and the test that this updater may install it. Every refusal is told to the user through
// the dialogs host in the system's words. An accepted packet keeps its file open, so the body installed
// is the body that was checked; reading writes nothing and never loads the body whole.
#pragma once

#include "updater/Packet.h"
#include "updater/PacketSettings.h"

#include <QFile>
#include <QString>

#include <memory>

namespace updater {

// The highest packet updater version this updater installs.
inline constexpr double kUpdaterVersion = 1.4;

class TPacketFile {
  public:
    TPacketFile(std::unique_ptr<QFile> file, int headerLength, TPacket packet);

    const TPacket& packet() const { return packet_; }
    // The packet's file, open for reading since it was checked.
    QFile& file() const { return *file_; }
    int headerLength() const { return headerLength_; }
    qint64 bodyOffset() const;
    qint64 bodySize() const;

  private:
    std::unique_ptr<QFile> file_;
    int headerLength_;
    TPacket packet_;
};

// The packet of fileName (a real path) read with the settings; nullptr when it is refused, after the
// user was told why.
std::unique_ptr<TPacketFile> ReadPacketFile(const QString& fileName, const TPacketSettings& settings);
// The same with the settings read from the settings file settingsFile; a settings file without a sound
// packet key is told to the user and no packet is read.
std::unique_ptr<TPacketFile> ReadPacketFile(const QString& fileName, const QString& settingsFile);

}  // namespace updater
