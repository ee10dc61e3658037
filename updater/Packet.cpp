/*
 * Parses the deciphered description once, in the constructor, into public fields. The raw values
 * are looked up first, because the lists, the release and version pair and the update flag are
 * derived from them.
 */
#include "updater/Packet.h"

namespace updater {

namespace {
const QString kBreak = QStringLiteral("<br>");
const QString kAnyVersion = QStringLiteral("0.0.0.0");
}  // namespace

TPacket::TPacket(const QStringList& lines) : lines_(lines) {
    ver_updater = value(QStringLiteral("ver_updater"));
    registry = value(QStringLiteral("registry"));
    path = value(QStringLiteral("path"));
    prg_folder_name = value(QStringLiteral("prg_folder_name"));
    link_name = value(QStringLiteral("link_name"));
    ver_update = value(QStringLiteral("ver_update"));
    ver_date = value(QStringLiteral("ver_date"));
    for_ver = value(QStringLiteral("for_ver"));
    note = value(QStringLiteral("note")).trimmed();
    make_update_decl = value(QStringLiteral("make_update_decl"));

    // An empty text splits into one empty entry, not an empty list.
    noteLines = note.split(kBreak);
    forVerList = for_ver.split(kBreak);
    const qsizetype first = ver_update.indexOf(u'.');
    const qsizetype second = first < 0 ? -1 : ver_update.indexOf(u'.', first + 1);
    release = second < 0 ? ver_update : ver_update.left(second);
    version = second < 0 ? QString() : ver_update.mid(second + 1);
    updatesProgram = make_update_decl == u"1";
}

QString TPacket::value(const QString& key) const {
    // The closing bracket keeps ver_update from matching a [ver_updater] line.
    const QString head = u'[' + key.toUpper() + u']';
    for (const QString& line : lines_) {
        if (!line.toUpper().startsWith(head))
            continue;
        // The first matching line decides, even when it has no "=" and a later one does.
        const qsizetype equals = line.indexOf(u'=');
        return equals < 0 ? QString() : line.mid(equals + 1);
    }
    return QString();
}

bool TPacket::supportsVersion(const QString& installed) const {
    for (const QString& entry : forVerList) {
        if (entry == installed || entry == kAnyVersion)
            return true;
    }
    return false;
}

}  // namespace updater
