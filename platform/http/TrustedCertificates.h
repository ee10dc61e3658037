// The server certificates this user trusts beyond the system's store: one PEM file in the user's config
// folder. Every HTTPS request verifies against the system store and this file together; the user adds to
// it only after inspecting a server's certificate.
#pragma once

#include <QByteArray>
#include <QString>

namespace http {

// configFolder()/trusted-certificates.pem
QString trustedCertificatesPath();
// Appends one certificate (PEM text) unless the file holds it already; the file is replaced whole, so
// a failed write leaves it as it was. Throws std::runtime_error when it cannot be written.
void addTrustedCertificate(const QByteArray& pem);
// The system's bundle followed by the user's file; empty when the user trusts nothing of his own, so
// the system store alone applies.
QByteArray trustBundle(const QString& systemBundlePath);

}  // namespace http
