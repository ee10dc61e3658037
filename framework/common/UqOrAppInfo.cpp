/*
 * Answers questions about the program and its system, and writes the program's entries into the
 * Windows registry. The settings functions build on one another: GetKeyPath extends the root from
 * GetAppRegistryRoot, which is either the one set by SetAppRegistryRoot or one derived from the
 * title. That root is the only state that changes here. The other functions stand alone, and the
 * system and version queries answer from fixed values without asking the system or opening a file.
 */
#include "framework/common/UqOrAppInfo.h"

#include "framework/common/UqOrLogManager.h"

#include "framework/values/ModuleInfo.h"

#include "platform/win/Registry.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cassert>
#include <exception>

#ifndef TALV_VERSION
// Used when the build defines no version; GetVersionInfoValue reports it as both file and product
// version.
#define TALV_VERSION "1.0.0.0"
#endif

namespace {

QString appRegistryRoot;

// The title the program gave itself, else its file's name.
QString applicationTitle() {
    const QString title = QCoreApplication::applicationName();
    return title.isEmpty() ? QFileInfo(qor::executablePath()).completeBaseName() : title;
}

const QString kInternetSettings =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
const QString kButtonKey = QStringLiteral(
    "\\Software\\Microsoft\\Internet Explorer\\Extensions\\{4D77C95C-372D-445E-8ACF-B4B25373A1E9}\\");

// The programs this system builds, by their file's base name.
bool ownProgram(const QString& fileName) {
    static const QStringList programs{"talv_zrn", "qOrRun",    "Recast32", "Packwell",
                                      "Inishift", "catalogue", "dbftool"};
    // Only the name decides, without regard to case or folder: "QORRUN.EXE" counts as qOrRun
    // wherever it lies.
    return programs.contains(QFileInfo(fileName).completeBaseName(), Qt::CaseInsensitive);
}

}  // namespace

void AppError(const QString& message) {
    throw EAppError(message);
}

// The root must end with "\", because GetKeyPath appends the key directly. An empty root brings
// back the default.
void SetAppRegistryRoot(const QString& root) {
    appRegistryRoot = root;
}

QString GetAppRegistryRoot() {
    if (!appRegistryRoot.isEmpty())
        return appRegistryRoot;
    return QStringLiteral("Software\\Corvanta\\") + applicationTitle() + u'\\';
}

// With the title Recast32 and no root set, both "Forms" and "\Forms" give
// "Software\Corvanta\Recast32\Forms".
QString GetKeyPath(const QString& key) {
    return GetAppRegistryRoot() + (key.startsWith(u'\\') ? key.mid(1) : key);
}

// The scheme is the file name up to its first dot, so "app.v2.exe" registers "app". Windows takes
// the key as a URL scheme because the value "URL Protocol" exists, even though it is empty. The
// command starts this program with the address in quotes.
void SetURLProtocol() {
    const QString exe = qor::executablePath();
    const QString name = QFileInfo(exe).fileName().section(u'.', 0, 0);
    using win::Registry;
    Registry::writeString(win::RegistryRoot::ClassesRoot, name, QString(), QStringLiteral("URL: Protocol"));
    Registry::writeString(win::RegistryRoot::ClassesRoot, name, QStringLiteral("URL Protocol"), QString());
    Registry::writeString(win::RegistryRoot::ClassesRoot, name + QStringLiteral("\\shell\\open\\command\\"),
                          QString(), exe + QStringLiteral(" \"%L\""));
}

void AddIEToolBarButton() {
    const QString exe = qor::executablePath();
    const auto put = [](const char* name, const QString& value) {
        win::Registry::writeString(win::RegistryRoot::CurrentUser, kButtonKey, QString::fromLatin1(name),
                                   value);
    };
    put("CLSID", QStringLiteral("{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}"));
    put("Exec", exe);
    put("ButtonText", QStringLiteral("Corvanta"));
    put("MenuText", QStringLiteral("Corvanta"));
    put("Default Visible", QStringLiteral("YES"));
    // The number after the comma picks an icon inside the program file.
    put("Icon", exe + QStringLiteral(",2"));
    put("HotIcon", exe + QStringLiteral(",3"));
}

// "http=proxy:8080;ftp=other:21" gives the host "proxy" and the port "8080". With the proxy
// disabled or the settings unreadable, host is empty and port is still "80", so callers must test
// host to learn whether there is a proxy.
void GetInternetSettings(QString& host, QString& port) {
    host.clear();
    port.clear();
    try {
        using win::Registry;
        const auto enabled = Registry::readString(win::RegistryRoot::CurrentUser, kInternetSettings,
                                                  QStringLiteral("ProxyEnable"));
        // A missing or non-numeric value counts as disabled.
        if (enabled && enabled->trimmed().toInt() != 0) {
            QString server = Registry::readString(win::RegistryRoot::CurrentUser, kInternetSettings,
                                                  QStringLiteral("ProxyServer"))
                                 .value_or(QString());
            // One server for every protocol, or "http=h:p;ftp=..." of which the http entry counts.
            for (const QString& line : server.split(u';')) {
                // An entry without "=" is a single server such as "proxy:3128"; no assignment
                // happens and server stays as read.
                const qsizetype eq = line.indexOf(u'=');
                if (eq >= 0 && line.left(eq).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) {
                    server = line.mid(eq + 1);
                    break;
                }
            }
            const qsizetype colon = server.indexOf(u':');
            host = colon < 0 ? server : server.left(colon);
            port = colon < 0 ? QString() : server.mid(colon + 1);
        }
    } catch (const std::exception& e) {
        // A failed read is logged and not passed on, so the caller still gets the default port.
        qOrLogUnknownError(QString::fromUtf8(e.what()));
    }
    if (port.isEmpty())
        port = QStringLiteral("80");
}

bool IsWinNT() {
    return true;
}

bool IsNT50OrLater() {
    return true;
}

// No version text is ever supplied, so callers must cope with false and an empty string.
bool GetOSVersionString(QString& text) {
    text.clear();
    return false;
}

// "fileversion" asked of "dbftool.exe" gives TALV_VERSION, as keys ignore case. A program not in
// the list or an unknown key gives false with value emptied. The three names must not be empty,
// which is checked only in builds with assertions.
bool GetVersionInfoValue(const QString& fileName, const QString& language, const QString& key,
                         QString& value) {
    // Every program of ours has one set of values, whatever the language asked for.
    assert(!fileName.isEmpty() && !language.isEmpty() && !key.isEmpty());
    (void)language;
    value.clear();
    if (!ownProgram(fileName))
        return false;
    static const QList<QPair<QString, QString>> values{{"CompanyName", "Corvanta"},
                                                       {"ProductName", "Corvanta"},
                                                       {"FileVersion", TALV_VERSION},
                                                       {"ProductVersion", TALV_VERSION}};
    for (const auto& [name, v] : values)
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            value = v;
            return true;
        }
    return false;
}
