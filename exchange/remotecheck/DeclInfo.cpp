/*
 * Parses the server's named-value text into a declaration's fields and pads texts on the left. The
 * constructor scans the text anew for each field, so the order of the items does not matter and
 * one bad field leaves the others intact.
 */
#include "exchange/remotecheck/DeclInfo.h"

#include "exchange/remotecheck/RemoteCheckError.h"
#include "platform/rtl/FloatText.h"

#include <QStringList>

#include <exception>

namespace {

template <typename T, typename Read>
T readOr(T fallback, Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

QString NamedValue(const QString& name, const QString& text) {
    for (const QString& raw : text.split(QStringLiteral("<next>"))) {
        const QString item = raw.trimmed();
        const qsizetype equals = item.indexOf(u'=');
        // Skips items without a name before the sign. Cutting at the first sign lets a value hold
        // further ones: "a=b=c" gives "b=c".
        if (equals < 1)
            continue;
        if (item.left(equals).trimmed() == name)
            return item.mid(equals + 1).trimmed();
    }
    throw ERemoteCheck(QStringLiteral("параметр с указанным именем (") + name +
                       QStringLiteral(") не найден в указанной строке"));
}

QString LeftFill(const QString& text, int length, QChar fill) {
    // A text already long enough is returned uncut; "7" filled to 3 with '0' gives "007".
    return text.size() >= length ? text : QString(length - text.size(), fill) + text;
}

TDeclInfo::TDeclInfo(const QString& text) {
    idRec_ = readOr(-1, [&] { return rtl::strToInt(NamedValue(QStringLiteral("idRec"), text)); });
    date_ = readOr(QString(), [&] { return NamedValue(QStringLiteral("date"), text); });
    archNum_ = readOr(-1, [&] { return rtl::strToInt(NamedValue(QStringLiteral("archNum"), text)); });
    otherInfo_ = readOr(QString(), [&] { return NamedValue(QStringLiteral("otherInfo"), text); });
    customs_ = readOr(QString(), [&] { return NamedValue(QStringLiteral("customs"), text); });
}
