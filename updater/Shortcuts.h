// The program's shortcuts after an installation, as desktop entries (".desktop" where the system had
// ".lnk", the entry's Name the same text as its file name): the entries on the desktop and in the
// program's menu folder that begin with the product's name get the packet's names, the menu folder gets
// the packet's folder name, and an entry "Обновление АРМ Талвир" that starts Packwell is placed. Only
// plain names (no separator, no "..") are used as names, and no value written into an entry carries a
// line break. Renames never replace a file that exists; one that fails is passed over.
#pragma once

#include <QString>

namespace updater {

class TPacket;

struct TShortcutFolders {
    QString desktop;       // the desktop ("Рабочий стол")
    QString applications;  // the menu's programs folder ("Главное меню\Программы")
};

// Qt's desktop and applications folders.
TShortcutFolders StandardShortcutFolders();

// Renames the entries and the menu folder for a program update and places the updater's entry:
// in the program's menu folder for a program update, else in currentFolder. updaterProgram: the
// updater's own program file.
void UpdateShortcuts(const TPacket& packet, const TShortcutFolders& folders, const QString& updaterProgram,
                     const QString& currentFolder);

// A program file as a desktop entry's Exec value: quoted, with the characters the quoting reserves, "%"
// and the value escapes escaped.
QString DesktopExec(const QString& program);

}  // namespace updater
