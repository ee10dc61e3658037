/*
 * Records an installed version in the registry and in the version file. The registry key is
 * checked first and that answer is the return value, whatever is written afterwards. Packets that
 * do not update the program get the check alone.
 */
#include "updater/VersionRecords.h"

#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"
#include "updater/CurVer.h"
#include "updater/Packet.h"

namespace updater {

bool RecordVersion(const TPacket& packet, const QString& installFolder) {
    using win::Registry;
    using win::RegistryRoot;
    // No key name opens the current user's root itself, which always opens; nothing is written there.
    const bool opened = packet.registry.isEmpty() || Registry::keyExists(RegistryRoot::CurrentUser, packet.registry);
    if (!packet.updatesProgram)
        return opened;
    // An empty key name counts as opened, yet has no place for values, so it is tested again here.
    if (opened && !packet.registry.isEmpty()) {
        Registry::writeString(RegistryRoot::CurrentUser, packet.registry, QStringLiteral("release"), packet.release);
        Registry::writeString(RegistryRoot::CurrentUser, packet.registry, QStringLiteral("version"), packet.version);
        Registry::writeString(RegistryRoot::CurrentUser, packet.registry, QStringLiteral("date"), packet.ver_date);
    }
    // Reached even when the key is absent, so the version file still shows the new version. The
    // folder and file name are joined without adding a separator.
    win::IniFile versionFile(RealPath(installFolder + QLatin1String(kVersionFile)));
    versionFile.writeString(QStringLiteral("main"), QStringLiteral("release"), packet.release);
    versionFile.writeString(QStringLiteral("main"), QStringLiteral("version"), packet.version);
    versionFile.writeString(QStringLiteral("main"), QStringLiteral("date"), packet.ver_date);
    return opened;
}

}  // namespace updater
