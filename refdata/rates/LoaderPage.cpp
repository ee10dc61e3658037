/*
 * Fetches one page over HTTP or HTTPS into memory with libcurl, directly or through a proxy. Each
 * Get drops the previous result and sets up the handle anew; receive gathers the body, and a
 * failure goes through fail, which throws one of three fixed texts.
 */
#include "refdata/rates/LoaderPage.h"

#include "platform/rtl/FloatText.h"
#include "platform/win/TextCodec.h"

#include <curl/curl.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNoConnection = u"Невозможно установить соединение"_s;
const QString kNoSuchHost = u"Несуществующий хост !"_s;
const QString kGetFailed = u"Get Failed"_s;

// libcurl's process-wide set-up, made once before the first handle.
void initCurl() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

CURL* handle(void* curl) {
    return static_cast<CURL*>(curl);
}

}  // namespace

// The port is converted only when there is a proxy host, so a blank host makes the port text
// irrelevant; with a host, an unreadable port raises here.
TLoaderPage::TLoaderPage(const QString& proxyHost, const QString& proxyPort, const TLoaderLimits& limits)
    : proxyHost_(proxyHost.trimmed()), limits_(limits) {
    if (!proxyHost_.isEmpty())
        proxyPort_ = rtl::strToInt(proxyPort);
    initCurl();
    // A null handle is not an error yet; Get reports it.
    curl_ = curl_easy_init();
}

TLoaderPage::~TLoaderPage() {
    if (curl_)
        curl_easy_cleanup(handle(curl_));
}

size_t TLoaderPage::receive(char* data, size_t size, size_t count, void* page) {
    auto* self = static_cast<TLoaderPage*>(page);
    const size_t bytes = size * count;
    // A body past the limit ends the transfer: answering fewer bytes than given is libcurl's stop.
    if (int64_t(self->body_.size()) + int64_t(bytes) > self->limits_.MaxBodyBytes)
        return 0;
    self->body_.append(data, qsizetype(bytes));
    return bytes;
}

// Never returns, and the switch in Get relies on that to keep its cases apart. The body is emptied
// so that a partial answer is not read as a page.
void TLoaderPage::fail(const QString& text) {
    failed_ = true;
    errorText_ = text;
    body_.clear();
    throw ELoaderFailed(text);
}

void TLoaderPage::Get(const QString& url) {
    failed_ = false;
    errorText_.clear();
    body_.clear();
    if (!curl_)
        fail(kNoConnection);
    CURL* c = handle(curl_);
    curl_easy_reset(c);
    const QByteArray address = url.toUtf8();
    const QByteArray proxy = proxyHost_.toUtf8();
    // To libcurl a timeout of 0 means no limit on the transfer, hence the 60 seconds for zero or
    // less.
    const long seconds = limits_.TimeoutSeconds > 0 ? long(limits_.TimeoutSeconds) : 60L;
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: it arrives as a status other than 200 and fails.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, seconds);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, seconds);
    // This refuses a body whose announced size is too large; receive stops one that announced
    // none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.MaxBodyBytes));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &TLoaderPage::receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    // The settings alone decide the proxy: an empty one means none, whatever the environment says, and
    // no host is exempted from a given one.
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    if (!proxyHost_.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(c, CURLOPT_PROXYPORT, long(proxyPort_));
    }
    const CURLcode result = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    switch (result) {
        case CURLE_OK:
            // libcurl calls any completed exchange a success, a 404 included.
            if (status != 200)
                fail(kGetFailed);
            return;
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            fail(kNoSuchHost);
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            fail(kNoConnection);
        // Timeouts and bodies over the limit end here.
        default:
            fail(kGetFailed);
    }
}

QString TLoaderPage::Body() const {
    // The bytes are read as Windows-1251 whatever the answer's headers declare.
    return win::toQString(std::string_view(body_.constData(), size_t(body_.size())), win::CodePage::Cp1251);
}
