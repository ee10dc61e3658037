// The certificate a TLS server presents, fetched by a handshake that sends no request at all, so that a
// user can inspect a certificate the program does not trust yet before deciding to trust it.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace http {

struct ServerCertificate {
    QString subject;
    QString issuer;
    QString notBefore;  // as the TLS library writes dates: "Mar  5 10:00:00 2024 GMT"
    QString notAfter;
    QString sha256;  // of the certificate's DER bytes, "AB:CD:..."
    QByteArray pem;
};

// None when nothing answers there with TLS in the given seconds. An empty proxy host goes direct.
std::optional<ServerCertificate> FetchServerCertificate(const QString& host, int port,
                                                        const QString& proxyHost, int proxyPort,
                                                        int timeoutSeconds);

}  // namespace http
