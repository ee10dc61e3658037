/*
 * Performs a TLS handshake with a server, directly or through an HTTP proxy, and reports the
 * certificate it presents. libcurl collects the chain as text fields during the handshake; the
 * first certificate's fields are copied into the result, and the fingerprint is computed from its
 * PEM text. A failure at any step gives no result, and the handle is released on each way out.
 */
#include "platform/http/ServerCertificate.h"

#include "platform/http/HttpClient.h"

#include <QCryptographicHash>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace http {

namespace {

struct CurlCloser {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// Expects the PEM of a single certificate: the "-----" lines are skipped and the rest joined and
// decoded. Trimming also removes the '\r' of CRLF line ends.
QByteArray derOf(const QByteArray& pem) {
    QByteArray base64;
    for (const QByteArray& line : pem.split('\n'))
        if (!line.startsWith("-----"))
            base64 += line.trimmed();
    return QByteArray::fromBase64(base64);
}

// The 32 bytes of the hash become 64 hex digits and 31 colons, 95 characters in all.
QString fingerprint(const QByteArray& der) {
    const QByteArray hex = QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':').toUpper();
    return QString::fromLatin1(hex);
}

}  // namespace

std::optional<ServerCertificate> FetchServerCertificate(const QString& host, int port,
                                                        const QString& proxyHost, int proxyPort,
                                                        int timeoutSeconds) {
    ensureCurl();
    std::unique_ptr<CURL, CurlCloser> handle(curl_easy_init());
    if (!handle)
        return std::nullopt;
    CURL* c = handle.get();
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(host);
    address.setPort(port);
    const QByteArray url = address.toEncoded();
    const QByteArray proxy = proxyHost.trimmed().toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(timeoutSeconds));
    // The handshake only: no request, no body, nothing of the user's goes to a server not trusted yet,
    // which is why its certificate need not check out here.
    curl_easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    // Must be set before the handshake, as libcurl gathers the chain's fields only while it runs.
    curl_easy_setopt(c, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    if (!proxy.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(c, CURLOPT_PROXYPORT, long(proxyPort));
    }
    if (curl_easy_perform(c) != CURLE_OK)
        return std::nullopt;
    curl_certinfo* chain = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CERTINFO, &chain) != CURLE_OK || !chain || chain->num_of_certs < 1)
        return std::nullopt;
    ServerCertificate out;
    // Entry 0 is the server's own certificate, the issuers follow. The list belongs to the handle,
    // so the values are copied out.
    for (curl_slist* field = chain->certinfo[0]; field; field = field->next) {
        const QByteArray item(field->data);
        // Only the first colon separates: "Start date:Mar  5 10:00:00 2024 GMT" keeps the colons
        // of its time in the value.
        const qsizetype colon = item.indexOf(':');
        const QByteArray name = item.left(colon);
        const QByteArray value = item.mid(colon + 1);
        if (name == "Subject")
            out.subject = QString::fromUtf8(value);
        else if (name == "Issuer")
            out.issuer = QString::fromUtf8(value);
        else if (name == "Start date")
            out.notBefore = QString::fromUtf8(value);
        else if (name == "Expire date")
            out.notAfter = QString::fromUtf8(value);
        else if (name == "Cert")
            out.pem = value;
    }
    // Without this check the hash of no bytes would pass for a real fingerprint.
    if (out.pem.isEmpty())
        return std::nullopt;
    out.sha256 = fingerprint(derOf(out.pem));
    return out;
}

}  // namespace http
