/*
 * Sends POST requests to the check server and reports failures as WinInet-style codes. The calls
 * build on one another: OpenInternet creates the HTTP client, Connect sets the login, OpenRequest
 * records the verb and object, and Send alone performs the exchange. Three pieces of state guard
 * that order (client_, connected_ and requestOpen_), and closing an outer level also clears the
 * inner ones. A step out of order returns false or no value, in several cases with one of the
 * connector's negative codes in error_.
 */
#include "exchange/remotecheck/HTTPConnector.h"

#include "exchange/remotecheck/ConnectorErrors.h"
#include "exchange/remotecheck/RemoteCheckError.h"

#include <QUrl>

#include <exception>
#include <new>

using namespace connector_errors;

namespace {

const QByteArray kUserAgent = QByteArrayLiteral("Talv THTTPConnector");
// The accept types of the original client, sent as one header line.
const QByteArray kAcceptTypes = QByteArrayLiteral(
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/msword, "
    "application/vnd.ms-excel, "
    "application/vnd.ms-powerpoint, */*");

// Translates the HTTP client's failure into the codes ConnectorErrors has texts for, so log texts
// do not depend on the client library.
int codeOf(http::Failure failure) {
    using http::Failure;
    switch (failure) {
        case Failure::None:
            return 0;
        case Failure::InvalidUrl:
            return kInvalidUrl;
        case Failure::UnsupportedScheme:
            return kUnrecognizedScheme;
        case Failure::NameNotResolved:
            return kNameNotResolved;
        case Failure::CannotConnect:
            return kCannotConnect;
        case Failure::TimedOut:
            return kTimeout;
        case Failure::ConnectionReset:
            return kConnectionReset;
        case Failure::ConnectionAborted:
            return kConnectionAborted;
        case Failure::InvalidResponse:
            return kInvalidServerResponse;
        case Failure::UnknownAuthority:
            return kInvalidCa;
        case Failure::NameMismatch:
            return kCertNameInvalid;
        case Failure::CertificateDates:
            return kCertDateInvalid;
        case Failure::CertificateInvalid:
            return kInvalidCertificate;
        case Failure::SecureChannel:
            return kSecurityChannelError;
        case Failure::OutOfMemory:
            return kNotEnoughMemory;
        // These two have no code of their own and leave the switch for the general 12004 below.
        case Failure::BodyTooLarge:
        case Failure::Internal:
            break;
    }
    return kInternalError;
}

// The address is built by joining host, port and path, so a path without its slash would run into
// the port number.
QString objectPath(const QString& objectName) {
    return objectName.startsWith(u'/') ? objectName : u'/' + objectName;
}

}  // namespace

// A proxy name of blanks only counts as no proxy. The host is taken as given, without trimming.
THTTPConnector::THTTPConnector(const QString& host, int port, const QString& user, const QString& password,
                               const QString& proxyHost, int proxyPort)
    : host_(host),
      port_(port),
      user_(user),
      password_(password),
      useProxy_(!proxyHost.trimmed().isEmpty()),
      proxyHost_(proxyHost.trimmed()),
      proxyPort_(proxyPort) {}

THTTPConnector::~THTTPConnector() = default;

// A second call returns false and leaves error_ alone, so false by itself does not mean that a new
// error was recorded.
bool THTTPConnector::OpenInternet() {
    if (client_)
        return false;
    try {
        client_ = std::make_unique<http::Client>();
    } catch (const std::bad_alloc&) {
        error_ = kNotEnoughMemory;
        return false;
    }
    client_->setUserAgent(kUserAgent);
    // An empty host stands for no proxy; the port is passed along either way.
    client_->setProxy(useProxy_ ? proxyHost_ : QString(), proxyPort_);
    error_ = 0;
    return true;
}

bool THTTPConnector::CloseInternet() {
    if (!client_)
        return false;
    // The session's connection and request go with it.
    client_.reset();
    connected_ = false;
    requestOpen_ = false;
    error_ = 0;
    return true;
}

bool THTTPConnector::Connect() {
    if (!client_) {
        error_ = kNoInternet;
        return false;
    }
    if (connected_) {
        error_ = kConnectedAlready;
        return false;
    }
    // The web server's login goes only as a pair.
    if (!user_.isEmpty() && !password_.isEmpty())
        client_->setCredentials(user_, password_);
    else
        client_->setCredentials(QString(), QString());
    // No request is performed here, so a wrong host or login cannot show before Send. The client
    // outlives CloseConnection, which is why the branch above also resets the login when the pair
    // is incomplete.
    connected_ = true;
    error_ = 0;
    return true;
}

bool THTTPConnector::CloseConnection() {
    if (!connected_)
        return false;
    // If memory runs out here, the connection and the request still count as open.
    try {
        client_->closeConnections();
    } catch (const std::bad_alloc&) {
        error_ = kNotEnoughMemory;
        return false;
    }
    connected_ = false;
    requestOpen_ = false;
    error_ = 0;
    return true;
}

bool THTTPConnector::OpenRequest(const QString& verb, const QString& objectName, bool secure) {
    // Stored before the connection is tested, so ServerAddress names this object even when the
    // request is refused.
    objectName_ = objectName;
    if (!connected_) {
        error_ = kNotConnected;
        return false;
    }
    verb_ = verb;
    secure_ = secure;
    // An open request is not refused: the new verb, object and scheme replace the old ones.
    requestOpen_ = true;
    error_ = 0;
    return true;
}

bool THTTPConnector::CloseRequest() {
    if (!requestOpen_)
        return false;
    requestOpen_ = false;
    error_ = 0;
    return true;
}

// Port 0 means the default of the scheme, 443 or 80; a given port is used for both schemes.
int THTTPConnector::effectivePort(bool secure) const {
    return port_ != 0 ? port_ : (secure ? 443 : 80);
}

// No value comes with a code in error_, while an exception from the client is raised again as
// ERemoteCheck and leaves error_ as it was. The request stays open afterwards, so it can be sent
// again until it is closed.
std::optional<QByteArray> THTTPConnector::Send(const QByteArray& body) {
    if (!requestOpen_) {
        error_ = kNoRequest;
        return std::nullopt;
    }
    http::Request request;
    request.method = verb_.toUtf8();
    request.url = QUrl(QString(secure_ ? QStringLiteral("https://") : QStringLiteral("http://")) + host_ +
                           u':' + QString::number(effectivePort(secure_)) + objectPath(objectName_),
                       QUrl::TolerantMode)
                      .toString(QUrl::FullyEncoded);
    request.post = true;
    request.body = body;
    request.http10 = true;
    // libcurl keeps a 1.0 connection only when asked to, as WinInet asks for every request.
    request.headers = {QByteArrayLiteral("Content-Type: application/x-www-form-urlencoded"), kAcceptTypes,
                       QByteArrayLiteral("Connection: Keep-Alive")};
    client_->setTimeouts(limits_.Timeouts);
    QByteArray answer;
    http::Response response;
    try {
        response = client_->perform(request, [&](QByteArrayView piece) {
            // Tested before the piece is added, so the buffer never grows past the limit; an
            // answer of exactly MaxAnswerBytes is still accepted.
            if (answer.size() + piece.size() > limits_.MaxAnswerBytes)
                throw ERemoteCheck(
                    QStringLiteral("ответ сервера больше %1 байт").arg(limits_.MaxAnswerBytes));
            answer.append(piece);
        });
    } catch (const rtl::Exception& e) {
        throw ERemoteCheck(QStringLiteral("В результате выполнения запроса возникла ошибка: ") + e.message());
    } catch (const std::exception& e) {
        throw ERemoteCheck(QStringLiteral("В результате выполнения запроса возникла ошибка: ") +
                           QString::fromUtf8(e.what()));
    }
    // Only the failure field decides between an answer and an error here; an empty body without a
    // failure is returned as an empty array, not as no value.
    error_ = codeOf(response.failure);
    if (error_ != 0)
        return std::nullopt;
    return answer;
}

QString THTTPConnector::ErrorText(int code) {
    // Asking for the text of 12045 also marks the certificate as missing, so this call does more
    // than format a message.
    if (code == kInvalidCa)
        certificateMissing_ = true;
    return Text(code, ServerAddress());
}

// Uses https and the secure port even if the last request was plain, since the address is meant
// for the certificate message. With port 0 it shows 443.
QString THTTPConnector::ServerAddress() const {
    return QStringLiteral("https://") + host_ + u':' + QString::number(effectivePort(true)) +
           objectPath(objectName_);
}

// Needs no open session: it works from the stored host, proxy and limits. A connect limit of 0 or
// less is replaced by 60 seconds.
std::optional<http::ServerCertificate> THTTPConnector::FetchCertificate() const {
    return http::FetchServerCertificate(
        host_, effectivePort(true), useProxy_ ? proxyHost_ : QString(), proxyPort_,
        limits_.Timeouts.connectSeconds > 0 ? limits_.Timeouts.connectSeconds : 60);
}
