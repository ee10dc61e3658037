/*
 * Builds and takes apart stored table names as plain text. CdxFileName and NtxFileName share one
 * extension rule, and TableFileExists asks the disk about the real path behind a stored name.
 */
#include "core/data/TableFiles.h"
#include "platform/win/StoredPath.h"

#include <sys/stat.h>

#include <algorithm>

QString JoinNormalName(const QString& folder, const QString& fileName) {
    if (folder.isEmpty() || folder.endsWith(u'\\'))
        return folder + fileName;
    return folder + u'\\' + fileName;
}

void SplitNormalName(const QString& path, QString& folder, QString& fileName) {
    // With no "\" lastIndexOf gives -1, so cut is 0 and the whole path becomes the file name.
    // "C:\A\T.DBF" gives cut 5: "C:\A\" and "T.DBF". The path must not be the same string object
    // as folder, which is written first.
    const qsizetype cut = path.lastIndexOf(u'\\') + 1;
    folder = path.left(cut);
    fileName = path.mid(cut);
}

namespace {

QString withExtension(const QString& fileName, const QString& ext) {
    // Only a dot after the last separator starts an extension: "C:\A.B\TABLE" has none.
    const qsizetype sep =
        std::max({fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u':')});
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot > sep ? fileName.left(dot) : fileName;
    return stem + ext;
}

}  // namespace

QString CdxFileName(const QString& fileName) {
    return withExtension(fileName, QStringLiteral(".CDX"));
}

QString NtxFileName(const QString& fileName) {
    return withExtension(fileName, QStringLiteral(".NTX"));
}

std::string EngineName(const QString& storedName) {
    return storedName.toStdString();
}

bool TableFileExists(const QString& storedName) {
    if (storedName.isEmpty())
        return false;
    struct stat st {};
    return ::stat(RealPath(storedName).toStdString().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
