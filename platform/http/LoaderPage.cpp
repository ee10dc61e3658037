/*
 * Runs one GET at a time through http::Client and turns its failure kinds into three texts. The
 * short Get passes the long one a sink that gathers the pieces in body_, which Body decodes on
 * request. A failed transfer goes through fail, which records the text, empties body_ and throws
 * ELoaderFailed, so the state can still be asked after the exception.
 */
#include "platform/http/LoaderPage.h"

#include "platform/http/HttpClient.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/TextCodec.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNoConnection = u"Невозможно установить соединение"_s;
const QString kNoSuchHost = u"Несуществующий хост !"_s;
const QString kGetFailed = u"Get Failed"_s;

}  // namespace

TLoaderPage::TLoaderPage(const QString& proxyHost, const QString& proxyPort, const TLoaderLimits& limits)
    : proxyHost_(proxyHost.trimmed()), limits_(limits) {
    if (!proxyHost_.isEmpty())
        proxyPort_ = rtl::strToInt(proxyPort);
    client_ = std::make_unique<http::Client>();
    const int seconds = limits_.TimeoutSeconds > 0 ? limits_.TimeoutSeconds : 60;
    // The 0 turns off the client's watch for silence. The same seconds limit the connecting and
    // the whole request, so with 20 even a steady download ends after 20 s.
    client_->setTimeouts({seconds, 0, seconds});
    client_->setProxy(proxyHost_, proxyPort_);
}

TLoaderPage::~TLoaderPage() = default;

void TLoaderPage::fail(const QString& text) {
    failed_ = true;
    errorText_ = text;
    body_.clear();
    throw ELoaderFailed(text);
}

void TLoaderPage::SetUserAgent(const QByteArray& agent) {
    client_->setUserAgent(agent);
}

void TLoaderPage::Get(const QString& url) {
    body_.clear();
    Get(url, [this](QByteArrayView piece) { body_.append(piece); }, {});
}

void TLoaderPage::Get(const QString& url, const TSink& sink, const TProgress& progress) {
    failed_ = false;
    errorText_.clear();
    http::Request request;
    request.url = url;
    request.headers = Headers;
    request.maxBodyBytes = limits_.MaxBodyBytes;
    int64_t received = 0;
    // A body past the limit ends the transfer.
    const http::Response response = client_->perform(
        request,
        [&](QByteArrayView piece) {
            received += piece.size();
            // Needed for answers that announce no length. Under the default limit exactly 4194304
            // bytes pass; one more fails before sink sees that piece, and perform carries the
            // exception out.
            if (received > limits_.MaxBodyBytes)
                fail(kGetFailed);
            sink(piece);
        },
        progress);
    switch (response.failure) {
        case http::Failure::None:
            if (response.status != 200)
                fail(kGetFailed);
            return;
        case http::Failure::InvalidUrl:
        case http::Failure::NameNotResolved:
            // fail never returns, so no case runs into the next.
            fail(kNoSuchHost);
        case http::Failure::CannotConnect:
        case http::Failure::SecureChannel:
        case http::Failure::UnknownAuthority:
        case http::Failure::NameMismatch:
        case http::Failure::CertificateDates:
        case http::Failure::CertificateInvalid:
            fail(kNoConnection);
        default:
            fail(kGetFailed);
    }
}

QString TLoaderPage::Body() const {
    return win::toQString(std::string_view(body_.constData(), size_t(body_.size())), win::CodePage::Cp1251);
}
