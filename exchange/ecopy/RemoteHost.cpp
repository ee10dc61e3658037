/*
 * Tells whether the remote check's configured host differs from its built-in one; both are read
 * from remote.ini, and the answer decides nothing here beyond that comparison.
 */
#include "exchange/ecopy/RemoteHost.h"

#include "exchange/remotecheck/RemoteIni.h"
#include "platform/win/IniFile.h"

bool RemoteHostChanged(const QString& programFolder) {
    const win::IniFile ini(RemoteIniPath(programFolder));
    const QString section = QStringLiteral("Connection");
    const QString host = ini.readString(section, QStringLiteral("host"), QString()).trimmed();
    const QString builtIn =
        ini.readString(section, QStringLiteral("defaulthost"), QString::fromLatin1(kDefaultRemoteHost))
            .trimmed();
    return host.compare(builtIn, Qt::CaseInsensitive) != 0;
}
