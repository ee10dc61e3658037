// remote.ini in the program's folder: where the check server is, how to reach it and who asks. The check
// reads it at the start of every run, the settings window reads and writes it. The password is kept
// protected (PasswordStore); everything else as the user wrote it.
#pragma once

#include <QString>

struct TRemoteSettings {
    QString host;
    QString resource;
    QString port;
    QString ssl;
    QString login;
    QString password;  // in clear, in memory only
    QString proxyIp;
    QString proxyPort;
    QString declarant;
};

QString RemoteIniPath(const QString& programFolder);
// Missing keys are empty and ssl "0"; with the check's defaults the ports read "0" too.
TRemoteSettings ReadRemoteIni(const QString& programFolder, bool checkDefaults);
// Every key; the password protected. Throws win::IniError when the file cannot be written.
void WriteRemoteIni(const QString& programFolder, const TRemoteSettings& settings);
