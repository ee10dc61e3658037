/*
 * Checks the application's registry paths, the proxy taken from the Internet settings, the keys
 * written for a URL protocol and a toolbar button, and the version queries. The registry tests
 * write to or read from the store that the CommonServices fixture redirects to a folder of its
 * own, so each starts without keys. What a function writes is read back value by value through
 * Registry.
 */
#include "framework/common/UqOrAppInfo.h"

#include "framework/values/ModuleInfo.h"

#include "platform/win/Registry.h"

#include "CommonServices.h"

#include <QCoreApplication>

using win::Registry;
using win::RegistryRoot;

class AppInfo : public CommonServices {};

TEST_F(AppInfo, RegistryRootAndKeyPaths) {
    // The application name is global and part of the default root, so it is kept here and put back
    // at the end.
    const QString title = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Viewer");
    EXPECT_EQ(GetAppRegistryRoot(), "Software\\Corvanta\\Viewer\\");
    // The root ends with a backslash and a leading one in the argument is dropped, so both
    // spellings give the same key with a single separator.
    EXPECT_EQ(GetKeyPath("\\Forms\\Main"), "Software\\Corvanta\\Viewer\\Forms\\Main");
    EXPECT_EQ(GetKeyPath("Forms\\Main"), "Software\\Corvanta\\Viewer\\Forms\\Main");
    SetAppRegistryRoot("Software\\Other\\");
    EXPECT_EQ(GetKeyPath("\\x"), "Software\\Other\\x");
    // Takes the root set above away again, as it would otherwise hold for later tests.
    SetAppRegistryRoot(QString());
    QCoreApplication::setApplicationName(title);
}

TEST_F(AppInfo, ProxyOfTheInternetSettings) {
    const QString key = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    // In a list by protocol the http entry counts wherever it stands: "ftp=f:21;http=web" gives
    // web. Without a port it is 80, and a value without "=" is the proxy itself. With ProxyEnable
    // "0" the server is ignored.
    struct Case {
        const char* enable;
        const char* server;
        const char* host;
        const char* port;
    } cases[] = {
        {"1", "http=h:8080;ftp=f:21", "h", "8080"}, {"1", "ftp=f:21;http=web", "web", "80"},
        {"1", "proxy.local", "proxy.local", "80"},  {"1", "proxy.local:3128", "proxy.local", "3128"},
        {"0", "proxy.local:3128", "", "80"},
    };
    for (const Case& c : cases) {
        Registry::writeString(RegistryRoot::CurrentUser, key, "ProxyEnable", c.enable);
        Registry::writeString(RegistryRoot::CurrentUser, key, "ProxyServer", c.server);
        QString host, port;
        GetInternetSettings(host, port);
        EXPECT_EQ(host, c.host) << c.server;
        EXPECT_EQ(port, c.port) << c.server;
    }
    Registry::deleteKey(RegistryRoot::CurrentUser, key);
    // The host starts as "x" to show that it is emptied, not left alone, when the key is gone.
    QString host = "x", port;
    GetInternetSettings(host, port);
    EXPECT_EQ(host, "");
    EXPECT_EQ(port, "80");
}

TEST_F(AppInfo, ProtocolAndButtonKeysInTheStore) {
    SetURLProtocol();
    AddIEToolBarButton();
    const QString exe = qor::executablePath();
    // The protocol is named after the program's file up to its first dot: "viewer.bin" would give
    // "viewer".
    const QString name = QFileInfo(exe).fileName().section('.', 0, 0);
    EXPECT_EQ(Registry::readString(RegistryRoot::ClassesRoot, name, ""), "URL: Protocol");
    EXPECT_EQ(Registry::readString(RegistryRoot::ClassesRoot, name, "URL Protocol"), "");
    // The address takes the place of %L and stands in quotes, so one with spaces stays a single
    // argument.
    EXPECT_EQ(Registry::readString(RegistryRoot::ClassesRoot, name + "\\shell\\open\\command", ""),
              exe + " \"%L\"");
    const QString button =
        "Software\\Microsoft\\Internet Explorer\\Extensions\\{4D77C95C-372D-445E-8ACF-B4B25373A1E9}";
    const QList<QPair<QString, QString>> values{{"CLSID", "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}"},
                                                {"Exec", exe},
                                                {"ButtonText", "Corvanta"},
                                                {"MenuText", "Corvanta"},
                                                {"Default Visible", "YES"},
                                                {"Icon", exe + ",2"},
                                                {"HotIcon", exe + ",3"}};
    for (const auto& [value, expected] : values)
        EXPECT_EQ(Registry::readString(RegistryRoot::CurrentUser, button, value), expected)
            << value.toStdString();
}

TEST_F(AppInfo, NoWindowsVersionButOurProgramsKnowTheirs) {
    QString text = "x";
    // No version text is to be had, yet both questions about NT answer yes, so callers take the NT
    // branch.
    EXPECT_FALSE(GetOSVersionString(text));
    EXPECT_TRUE(IsWinNT());
    EXPECT_TRUE(IsNT50OrLater());
    QString value;
    // Needs the program installed under this path. An unknown key gives false and empties the
    // value of the query before; a program that is not ours has no version to give.
    EXPECT_TRUE(GetVersionInfoValue("/opt/talv/qOrRun", "041904E3", "FileVersion", value));
    EXPECT_FALSE(value.isEmpty());
    EXPECT_FALSE(GetVersionInfoValue("/opt/talv/qOrRun", "041904E3", "NoSuchKey", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(GetVersionInfoValue("/usr/bin/ls", "041904E3", "FileVersion", value));
    EXPECT_THROW(AppError("bad"), EAppError);
}
