/*
 * Keeps the user's own trusted certificates in one PEM file and joins them to the system's bundle
 * for verification. A file that cannot be opened reads as empty, which counts as holding no
 * certificates.
 */
#include "platform/http/TrustedCertificates.h"

#include "platform/win/Registry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace http {

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString trustedCertificatesPath() {
    return win::configFolder() + QStringLiteral("/trusted-certificates.pem");
}

void addTrustedCertificate(const QByteArray& pem) {
    const QString path = trustedCertificatesPath();
    QByteArray all = readAll(path);
    // Trimmed to one form, so the same PEM text with other blank space around it is still found as
    // a duplicate.
    const QByteArray entry = pem.trimmed() + '\n';
    if (all.contains(entry))
        return;
    if (!all.isEmpty() && !all.endsWith('\n'))
        all += '\n';
    all += entry;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(all) != all.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray trustBundle(const QString& systemBundlePath) {
    const QByteArray own = readAll(trustedCertificatesPath());
    if (own.trimmed().isEmpty())
        return {};
    QByteArray bundle = readAll(systemBundlePath);
    // Otherwise the last END line and the next BEGIN line would run together.
    if (!bundle.isEmpty() && !bundle.endsWith('\n'))
        bundle += '\n';
    return bundle + own;
}

}  // namespace http
