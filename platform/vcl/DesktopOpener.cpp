/*
 * Decides by form whether a text may go to the desktop, then hands it over through
 * QDesktopServices. Addresses are filtered by safeAddress(), and files must exist after their path
 * is resolved.
 */
#include "platform/vcl/DesktopOpener.h"

#include "platform/win/PathResolver.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace vcl {

QUrl safeAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A bare program name has no scheme, so it fails both tests and comes out as an invalid URL.
    const bool web = (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
    const bool mail = scheme == u"mailto" && !url.path().isEmpty();
    return url.isValid() && (web || mail) ? url : QUrl();
}

bool openAddress(const QString& address) {
    const QUrl url = safeAddress(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool openHelpFile(const QString& fileName) {
    if (fileName.isEmpty())
        return false;
    const QFileInfo file(QString::fromStdString(win::resolvePath(fileName.toStdString())));
    // isFile() turns folders away as well as missing paths.
    return file.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool openWrittenFile(const QString& fileName) {
    // The same rule as for help files: a local file that is there, never a command.
    return openHelpFile(fileName);
}

}  // namespace vcl
