// Addresses and files handed to the desktop to open: the one way the programs' windows open a web page, a
// mail address or a help file. Only an http(s) address with a host, a mailto address or an existing help
// file goes; any other text (a program name, a script) is never started.
#pragma once

#include <QString>
#include <QUrl>

namespace vcl {

// The address as the desktop would open it; an invalid URL for anything else.
QUrl safeAddress(const QString& address);
// False, and nothing opened, for an address safeAddress refuses.
bool openAddress(const QString& address);
// The file (a stored path, resolved) opened with the desktop's viewer; false when it does not exist.
bool openHelpFile(const QString& fileName);

}  // namespace vcl
