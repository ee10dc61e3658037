/*
 * Locates the installed program and collects its version values. Detect clears everything, reads
 * the registry, then lets CheckFolder test one folder after another until one holds the program
 * file. CheckFolder records the path and lets the version file override the registry's values.
 * State carries the result between these steps, so their order matters.
 */
#include "updater/CurVer.h"

#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"

#include <QFileInfo>

namespace updater {

namespace {

QString withSeparator(const QString& folder) {
    return folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder : folder + u'\\';
}

}  // namespace

TCurVer::TCurVer(const QString& registryKey) : RegistryKey(registryKey) {}

QStringList TCurVer::DefaultFolders() {
    return {QStringLiteral("d:\\decl\\"), QStringLiteral("c:\\brightmoor\\talvir\\"),
            QStringLiteral("d:\\brightmoor\\talvir\\"), QStringLiteral("c:\\Program files\\decl\\")};
}

void TCurVer::SetState() {
    FullVersion = Release + u'.' + Version;
    State = Release.isEmpty() || Version.isEmpty() ? 0 : 1;
}

void TCurVer::Detect(const QString& chosenFolder) {
    Path.clear();
    Release.clear();
    Version.clear();
    Date.clear();
    FullVersion.clear();
    State = -1;
    using win::Registry;
    using win::RegistryRoot;
    QString registryPath;
    if (Registry::keyExists(RegistryRoot::CurrentUser, RegistryKey)) {
        auto read = [&](const char* name) {
            return Registry::readString(RegistryRoot::CurrentUser, RegistryKey, QString::fromLatin1(name))
                .value_or(QString());
        };
        Release = read("release");
        Version = read("version");
        Date = read("date");
        registryPath = read("path");
        SetState();
    }
    // The registry values alone prove nothing: when this folder lacks the program file,
    // CheckFolder puts State back to -1 and the default folders are tried.
    CheckFolder(registryPath.trimmed().isEmpty() ? QStringLiteral("c:\\decl\\") : registryPath);
    if (State < 0) {
        for (const QString& folder : DefaultFolders()) {
            if (CheckFolder(folder))
                break;
        }
    }
    // Examined last, so that a chosen folder holding the program replaces the path and version
    // values found before.
    if (!chosenFolder.isEmpty())
        CheckFolder(chosenFolder);
}

bool TCurVer::CheckFolder(const QString& folder) {
    const QString stored = withSeparator(folder);
    if (!QFileInfo(RealPath(stored + QLatin1String(kProgramFile))).isFile()) {
        State = -1;
        return false;
    }
    Path = stored;
    const QString versionFile = RealPath(stored + QLatin1String(kVersionFile));
    if (QFileInfo(versionFile).isFile()) {
        const win::IniFile ini(versionFile);
        // A blank or missing entry keeps the value already held: a file giving only version leaves
        // the registry's release in place.
        auto take = [&](const char* key, QString& value) {
            const QString read = ini.readString(QStringLiteral("main"), QString::fromLatin1(key), QString());
            if (!read.trimmed().isEmpty())
                value = read;
        };
        take("release", Release);
        take("version", Version);
        take("date", Date);
        SetState();
    } else if (State < 0) {
        State = 0;
    }
    return true;
}

}  // namespace updater
