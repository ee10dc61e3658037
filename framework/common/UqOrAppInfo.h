// Facts about the program's environment that framework programs ask for: the program's key in the
// per-user registry store, the URL-protocol and browser-button registration (written to the store as the
// system's other programs expect to find them; nothing on Linux reads them), the user's proxy settings,
// the Windows version (there is none here) and the version values of this system's own programs.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QString>

class EAppError : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

[[noreturn]] void AppError(const QString& message);

void SetAppRegistryRoot(const QString& root);
// The root set, or "Software\Corvanta\" + the application's title + "\".
QString GetAppRegistryRoot();
// The root followed by the key without one leading "\".
QString GetKeyPath(const QString& key);

// The program as the handler of the URL protocol named like it, under the classes root.
void SetURLProtocol();
// The browser's tool-bar button that starts the program, under the current user.
void AddIEToolBarButton();
// The http proxy of the user's Internet settings; port "80" when none is given, host "" when disabled.
void GetInternetSettings(QString& host, QString& port);

bool IsWinNT();
bool IsNT50OrLater();
// False: no Windows version can be read here.
bool GetOSVersionString(QString& text);
// The key's value among the version values of the file (this system's own programs know theirs);
// false and "" for any other file or key.
bool GetVersionInfoValue(const QString& fileName, const QString& language, const QString& key,
                         QString& value);
