/*
 * Moves the settings between remote.ini and TRemoteSettings, one key for each field. Reader and
 * writer share the path rule and the section names, but each spells out the key names itself, so a
 * key must be renamed in both. The password alone is changed on the way: opened when read, sealed
 * when written.
 */
#include "exchange/remotecheck/RemoteIni.h"

#include "exchange/remotecheck/PasswordStore.h"
#include "platform/win/IniFile.h"

namespace {

const QString kConnection = QStringLiteral("Connection");
const QString kProxy = QStringLiteral("Proxy");
const QString kDeclarant = QStringLiteral("Declarant");

}  // namespace

QString RemoteIniPath(const QString& programFolder) {
    QString folder = programFolder;
    // An empty folder gets no separator and leaves the bare file name; "A" gives "A\remote.ini"
    // and "A/" gives "A/remote.ini".
    if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder + QStringLiteral("remote.ini");
}

TRemoteSettings ReadRemoteIni(const QString& programFolder, bool checkDefaults) {
    const win::IniFile ini(RemoteIniPath(programFolder));
    // Stands in for a missing port only; the other keys have the same defaults for both kinds of
    // caller.
    const QString zero = checkDefaults ? QStringLiteral("0") : QString();
    TRemoteSettings s;
    s.host = ini.readString(kConnection, QStringLiteral("host"), QString());
    s.resource = ini.readString(kConnection, QStringLiteral("resource"), QString());
    s.port = ini.readString(kConnection, QStringLiteral("port"), zero);
    // A missing ssl is HTTP for both readers; any value but "0", even an empty one, is HTTPS.
    s.ssl = ini.readString(kConnection, QStringLiteral("ssl"), QStringLiteral("0"));
    s.login = ini.readString(kConnection, QStringLiteral("login"), QString());
    s.password =
        password_store::Unprotect(ini.readString(kConnection, QStringLiteral("password"), QString()));
    s.proxyIp = ini.readString(kProxy, QStringLiteral("proxyip"), QString());
    s.proxyPort = ini.readString(kProxy, QStringLiteral("proxyport"), zero);
    s.declarant = ini.readString(kDeclarant, QStringLiteral("declarant"), QString());
    return s;
}

void WriteRemoteIni(const QString& programFolder, const TRemoteSettings& s) {
    win::IniFile ini(RemoteIniPath(programFolder));
    ini.writeString(kConnection, QStringLiteral("host"), s.host);
    ini.writeString(kConnection, QStringLiteral("resource"), s.resource);
    ini.writeString(kConnection, QStringLiteral("port"), s.port);
    ini.writeString(kConnection, QStringLiteral("ssl"), s.ssl);
    ini.writeString(kConnection, QStringLiteral("login"), s.login);
    // Protect seals whatever it is given, so the field must hold the clear password: an already
    // protected text would be sealed twice and read back still protected. An empty password is
    // written empty and needs no key. Protect can throw std::runtime_error, which passes through
    // to the caller.
    ini.writeString(kConnection, QStringLiteral("password"),
                    s.password.isEmpty() ? QString() : password_store::Protect(s.password));
    ini.writeString(kProxy, QStringLiteral("proxyip"), s.proxyIp);
    ini.writeString(kProxy, QStringLiteral("proxyport"), s.proxyPort);
    ini.writeString(kDeclarant, QStringLiteral("declarant"), s.declarant);
}
