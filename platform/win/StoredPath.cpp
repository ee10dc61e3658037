/*
 * Turns paths between slash and backslash form by plain text replacement, sends only the way back
 * through the path resolver, and tests relative names component by component.
 */
#include "platform/win/StoredPath.h"

#include "platform/win/PathResolver.h"

#include <QStringList>

QString StoredPath(const QString& nativePath) {
    QString s = nativePath;
    s.replace(u'/', u'\\');
    return s;
}

QString RealPath(const QString& storedPath) {
    return QString::fromStdString(win::resolvePath(storedPath.toStdString()));
}

QString StoredFolder(const QString& nativeFolder) {
    QString s = StoredPath(nativeFolder);
    if (!s.isEmpty() && !s.endsWith(u'\\'))
        s += u'\\';
    return s;
}

bool IsInsideFolderPath(const QString& relativePath) {
    QString path = relativePath;
    path.replace(u'\\', u'/');
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u':') || path.contains(QChar(0)))
        return false;
    for (const QString& part : path.split(u'/')) {
        // An empty part comes from a doubled or trailing separator, so "a\\b" and "a\" are refused
        // too.
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}
