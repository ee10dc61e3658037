// Addresses and files handed to the desktop to open: the one way the programs' windows open a web page, a
// mail address, a help file or a file they have just written. Only an http(s) address with a host, a
// mailto address or an existing file goes; any other text (a program name, a script) is never started.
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
// A file the program has written (an export) opened with the program the desktop has for its type; false
// when it does not exist.
bool openWrittenFile(const QString& fileName);

}  // namespace vcl
