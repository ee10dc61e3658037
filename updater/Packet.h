// An update packet's description, deciphered: lines "[key]=value". A key is found on the first line that
// begins with it in square brackets, upper-cased on both sides; its value is everything after the line's
// first "=", untrimmed, and a line without "=" or a missing key gives "". The object keeps the ten values
// and what Packwell reads out of them: the note's lines, the versions the packet is made for, the release
// and version of the packet's program version, and whether it updates the program at all.
#pragma once

#include <QString>
#include <QStringList>

namespace updater {

class TPacket {
  public:
    explicit TPacket(const QStringList& lines);

    // The value of the key as the description gives it.
    QString value(const QString& key) const;
    // True when one of `for_ver` is the installed version's text, or is "0.0.0.0" (any version).
    bool supportsVersion(const QString& installed) const;

    QString ver_updater;
    QString registry;
    QString path;
    QString prg_folder_name;
    QString link_name;
    QString ver_update;
    QString ver_date;
    QString for_ver;
    QString note;
    QString make_update_decl;

    QStringList noteLines;   // `note` trimmed, split at "<br>"
    QStringList forVerList;  // `for_ver` split at "<br>"
    QString release;         // `ver_update` up to its second "."
    QString version;         // `ver_update` after its second "."
    bool updatesProgram = false;  // `make_update_decl` is "1"

  private:
    QStringList lines_;
};

}  // namespace updater
