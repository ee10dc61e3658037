/*
 * Joins, splits, expands and tests document base paths that may use either separator. Joining and
 * splitting work on the text alone, while the tests first turn the stored path into a real one
 * through the path resolver.
 */
#include "framework/dbmanager/DbPaths.h"

#include "framework/common/UqOrAlias.h"
#include "platform/win/PathResolver.h"

#include <QDir>
#include <QFileInfo>

namespace dbpaths {

namespace {
bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}
}  // namespace

QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty() || isSeparator(folder.back()))
        return folder + name;
    // "C:\base" gives "C:\base\a.ini" and "/srv/base" gives "/srv/base/a.ini"; a folder with both
    // separators, or with neither, gets "\".
    const QChar separator = folder.contains(u'/') && !folder.contains(u'\\') ? u'/' : u'\\';
    return folder + separator + name;
}

QString folderOf(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString resolveAliased(const QString& path) {
    return path.contains(u'@') ? UqOrAlias::GetResource(path) : path;
}

QString realPath(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

bool fileExists(const QString& stored) {
    return !stored.isEmpty() && QFileInfo(realPath(stored)).isFile();
}

bool staysInside(const QString& file, const QString& folder) {
    if (file.isEmpty() || folder.isEmpty())
        return false;
    const QString dir = QDir::cleanPath(QFileInfo(realPath(folder)).absoluteFilePath());
    const QString path = QDir::cleanPath(QFileInfo(realPath(file)).absoluteFilePath());
    // The closing "/" keeps "/srv/base2/a" from counting as inside "/srv/base". The root already
    // ends with one.
    return path.startsWith(dir.endsWith(u'/') ? dir : dir + u'/');
}

}  // namespace dbpaths
