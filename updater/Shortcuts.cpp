/*
 * Brings the desktop and menu entries in line with an installed packet. For a program update it
 * renames the desktop entries, then the menu folder, then the entries inside that folder, and last
 * writes the updater's own entry there. The folder must be renamed before its entries, because
 * they are looked for under the new name. Any other packet only gets the updater's entry, in the
 * current folder.
 */
#include "updater/Shortcuts.h"

#include "updater/Packet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace updater {

namespace {

// Both prefixes must stay in capitals: beginsWith raises the file name to capitals but compares
// the prefix as it stands.
const QString kPrefix = QStringLiteral("АРМ ТАЛВ");
const QString kUninstallPrefix = QStringLiteral("UNINSTALL АРМ ТАЛВ");
const QString kExtension = QStringLiteral(".desktop");
// This name begins with neither prefix, so a later run never renames the updater's entry.
const QString kUpdaterEntry = QStringLiteral("Обновление АРМ Талвир");

// Two dots are refused anywhere in the name, so "a..b" fails as well as "..". Blank names fail
// too.
bool plainName(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u"..") &&
           !name.contains(u'\n') && !name.contains(u'\r');
}

// A value of a desktop entry on one line, its backslashes escaped.
QString entryValue(QString value) {
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

bool beginsWith(const QString& fileName, const QString& prefix) {
    return fileName.trimmed().toUpper().startsWith(prefix);
}

// Gives the entry its new name (never over an existing file) and its Name the same text.
void renameEntry(const QString& folder, const QString& fileName, const QString& newName) {
    const QString from = folder + u'/' + fileName;
    const QString to = folder + u'/' + newName + kExtension;
    // When several entries match, the first to be renamed takes the name; the next finds it in use
    // and keeps its old file name and text.
    if (from == to || !QFile::rename(from, to))
        return;
    QFile file(to);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    file.close();
    // Only lines starting with exactly "Name=" change; a translated "Name[ru]=" line keeps its
    // text.
    for (QString& line : lines) {
        if (line.startsWith(QStringLiteral("Name=")))
            line = QStringLiteral("Name=") + entryValue(newName);
    }
    // The renamed entry is replaced only on commit, so a failed write leaves its former contents
    // whole.
    QSaveFile out(to);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(lines.join(u'\n').toUtf8());
        out.commit();
    }
}

// The list is complete before the callers start renaming, so their loops are not disturbed by the
// new names. Sorting by name settles which of several matching entries is renamed first.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList({u'*' + kExtension}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Creates the folder with its parents if needed and replaces an earlier updater entry.
void writeUpdaterEntry(const QString& folder, const QString& updaterProgram) {
    QDir().mkpath(folder);
    QSaveFile out(folder + u'/' + kUpdaterEntry + kExtension);
    if (!out.open(QIODevice::WriteOnly))
        return;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nComment=%2\nExec=%3\nPath=%4\n"
                                        "Terminal=false\n")
                             .arg(entryValue(kUpdaterEntry), entryValue(QStringLiteral("Обновление программы АРМ Талвир")),
                                  DesktopExec(updaterProgram), entryValue(QFileInfo(updaterProgram).absolutePath()));
    out.write(text.toUtf8());
    out.commit();
}

}  // namespace

TShortcutFolders StandardShortcutFolders() {
    return {QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
            QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)};
}

// Escapes in three passes: the characters special inside quotes, then "%", then the entry's own
// backslashes. The path /opt/a$b% becomes /opt/a\$b%% and, quoted, ends as "/opt/a\\$b%%". One
// backslash in the path therefore ends as four.
QString DesktopExec(const QString& program) {
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    return entryValue(u'"' + quoted + u'"');
}

void UpdateShortcuts(const TPacket& packet, const TShortcutFolders& folders, const QString& updaterProgram,
                     const QString& currentFolder) {
    if (!packet.updatesProgram) {
        writeUpdaterEntry(currentFolder, updaterProgram);
        return;
    }
    const bool linkName = plainName(packet.link_name);
    const bool folderName = plainName(packet.prg_folder_name);
    if (linkName) {
        for (const QString& entry : entries(folders.desktop)) {
            if (beginsWith(entry, kPrefix))
                renameEntry(folders.desktop, entry, packet.link_name);
        }
    }
    if (folderName) {
        for (const QString& sub : QDir(folders.applications).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (beginsWith(sub, kPrefix)) {
                QDir(folders.applications).rename(sub, packet.prg_folder_name);
                // Only one folder can take the new name, so the first match in name order is the
                // only one tried.
                break;
            }
        }
    }
    // If no folder was renamed to this name and none exists, the listing below is empty and
    // writeUpdaterEntry creates the folder. Without a usable folder name the entries directly in
    // the applications folder are handled instead.
    const QString menu = folderName ? folders.applications + u'/' + packet.prg_folder_name : folders.applications;
    if (linkName) {
        for (const QString& entry : entries(menu)) {
            if (beginsWith(entry, kUninstallPrefix))
                renameEntry(menu, entry, QStringLiteral("Uninstall ") + packet.link_name);
            else if (beginsWith(entry, kPrefix))
                renameEntry(menu, entry, packet.link_name);
        }
    }
    writeUpdaterEntry(menu, updaterProgram);
}

}  // namespace updater
