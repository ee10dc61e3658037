// Where an installed version is recorded after a program update: the packet's registry key under the
// current user (opened, never created) and the installation's ver.inf ([main] release, version, date).
#pragma once

#include <QString>

namespace updater {

class TPacket;

// Writes both records for a program update; false when the registry key cannot be opened (ver.inf is
// written all the same), for any packet.
bool RecordVersion(const TPacket& packet, const QString& installFolder);

}  // namespace updater
