// Whether the remote check is pointed at a server of the user's own: copies sent there go in the send
// modes for another host. The built-in server can itself be set in remote.ini, so a site that moved the
// check's server keeps the ordinary modes.
#pragma once

#include <QString>

// The remote check's built-in server, used when remote.ini names none of its own.
inline constexpr const char* kDefaultRemoteHost = "rmi.talvir.local";

// Compares the key "host" of section "Connection" in remote.ini of the program's folder with the
// built-in server (the key "defaulthost" of the same section, kDefaultRemoteHost when absent), ignoring
// case and surrounding blanks.
bool RemoteHostChanged(const QString& programFolder);
