// The remote check's transport: a state machine of three levels (the Internet session, the connection to
// the check server, the request) with explicit open and close steps, a numeric last-error code instead of
// exceptions, and texts of every code for the check log. Each command is one HTTP/1.0 POST of a packet
// whose whole answer body comes back whatever the HTTP status; the connection stays open from CONNECT
// to END. HTTPS is verified in full against the system store and the user's trusted certificates. The
// connector logs nothing: bodies carry sessions and passwords.
#pragma once

#include "platform/http/HttpClient.h"
#include "platform/http/ServerCertificate.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct THTTPLimits {
    http::Timeouts Timeouts{60, 60, 0};  // connect and receive times, as WinInet's
    qint64 MaxAnswerBytes = 64 * 1024 * 1024;
};

class THTTPConnector {
  public:
    // Port 0: 80 for HTTP, 443 for HTTPS. A proxy is used when its trimmed host is not empty.
    THTTPConnector(const QString& host, int port, const QString& user, const QString& password,
                   const QString& proxyHost, int proxyPort);
    ~THTTPConnector();
    THTTPConnector(const THTTPConnector&) = delete;
    THTTPConnector& operator=(const THTTPConnector&) = delete;

    void SetLimits(const THTTPLimits& limits) { limits_ = limits; }

    // False, the code left as it was, when the session is open already.
    bool OpenInternet();
    // Each false, the code left as it was, when its level is not open.
    bool CloseInternet();
    bool CloseConnection();
    bool CloseRequest();
    // -2 without a session, -3 with a connection open.
    bool Connect();
    // -4 without a connection.
    bool OpenRequest(const QString& verb, const QString& objectName, bool secure);
    // The answer body; none (-6) without a request, or with the code of a failed transfer. A failure
    // while receiving (an answer past the limit) raises ERemoteCheck "В результате выполнения запроса
    // возникла ошибка: " and its message.
    std::optional<QByteArray> Send(const QByteArray& body);

    int LastError() const { return error_; }
    QString LastErrorText() { return ErrorText(error_); }
    // The text of any code; the text of 12045 sets the certificate-missing flag.
    QString ErrorText(int code);
    bool CertificateMissing() const { return certificateMissing_; }
    // "https://host:port/object" of the last request opened.
    QString ServerAddress() const;

    // The certificate the server presents, by a handshake that sends nothing.
    std::optional<http::ServerCertificate> FetchCertificate() const;

    bool InternetOpen() const { return client_ != nullptr; }

  private:
    int effectivePort(bool secure) const;

    QString host_;
    int port_ = 0;
    QString user_;
    QString password_;
    bool useProxy_ = false;
    QString proxyHost_;
    int proxyPort_ = 0;
    THTTPLimits limits_;

    std::unique_ptr<http::Client> client_;
    bool connected_ = false;
    bool requestOpen_ = false;
    QString verb_;
    QString objectName_;
    bool secure_ = false;
    int error_ = 0;
    bool certificateMissing_ = false;
};
