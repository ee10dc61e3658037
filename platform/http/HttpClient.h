// One HTTP(S) client over a libcurl handle that lives as long as the client, so a connection the server
// keeps open serves the next request. HTTPS is always verified in full (chain, host name, dates) against
// the system store and the user's trusted certificates; a trusted leaf or self-signed certificate is
// accepted on its own. Failures come back as a small set of kinds the callers turn into their own
// texts; an exception raised by the caller's body sink ends the transfer and is raised again.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>

namespace http {

enum class Failure {
    None,
    InvalidUrl,
    UnsupportedScheme,
    NameNotResolved,
    CannotConnect,
    TimedOut,
    ConnectionReset,
    ConnectionAborted,
    InvalidResponse,
    UnknownAuthority,    // the certificate's chain ends in no trusted certificate
    NameMismatch,        // the certificate is not the host's
    CertificateDates,    // expired or not yet valid
    CertificateInvalid,  // any other verification failure
    SecureChannel,       // the TLS handshake failed
    BodyTooLarge,
    OutOfMemory,
    Internal,
};

// The times a request may take. A receive time is the longest silence of the server once connected.
struct Timeouts {
    int connectSeconds = 60;
    int receiveSeconds = 60;
    int totalSeconds = 0;  // 0: no limit of the whole request
};

struct Request {
    QByteArray method = "GET";
    QString url;
    QList<QByteArray> headers;  // "Name: value"
    bool post = false;          // the body is sent (method POST or the given one)
    QByteArray body;
    bool http10 = false;
    int64_t maxBodyBytes = -1;  // a larger announced body is refused before it is read
};

struct Response {
    Failure failure = Failure::None;
    long status = 0;
    QByteArray body;  // when no sink took it
};

class Client {
  public:
    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void setUserAgent(const QByteArray& agent) { userAgent_ = agent; }
    // An empty host: no proxy, whatever the environment says.
    void setProxy(const QString& host, int port);
    // Sent as basic authentication when both are set.
    void setCredentials(const QString& user, const QString& password);
    void setTimeouts(const Timeouts& timeouts) { timeouts_ = timeouts; }

    // Runs one request; the answer body goes to the sink piece by piece when one is given. The progress
    // is told, as data comes and about once a second while none does, the bytes received and the length
    // the server announced (0 when it announced none); what it raises ends the transfer, as the sink's.
    using BodySink = std::function<void(QByteArrayView piece)>;
    using Progress = std::function<void(int64_t received, int64_t total)>;
    Response perform(const Request& request, const BodySink& sink = {}, const Progress& progress = {});
    // Drops the connection kept open for the next request.
    void closeConnections();

  private:
    static size_t receive(char* data, size_t size, size_t count, void* client);
    static int progress(void* client, int64_t, int64_t downloaded, int64_t, int64_t uploaded);

    void* curl_ = nullptr;
    QByteArray userAgent_;
    QByteArray proxyHost_;
    int proxyPort_ = 0;
    QByteArray user_;
    QByteArray password_;
    Timeouts timeouts_;
    // The transfer under way.
    const BodySink* sink_ = nullptr;
    const Progress* progress_ = nullptr;
    QByteArray* body_ = nullptr;
    std::exception_ptr sinkError_;
    QElapsedTimer silentSince_;
    int64_t transferred_ = -1;
    bool silenceExpired_ = false;
};

// libcurl's process-wide set-up, made once before the first handle.
void ensureCurl();

// libcurl's own default bundle of the system's certificates.
QString systemCertificateBundle();

}  // namespace http
