/*
 * Runs blocking HTTP(S) requests over one libcurl handle and sorts the outcome into Failure kinds.
 * perform resets the handle, sets the options anew, points the client's transfer members at the
 * caller's sink and progress and at the response body, then enters libcurl, which calls receive
 * and progress back with the client as context. Those two keep an exception in sinkError_ and stop
 * the transfer, and perform raises it afterwards. Because this transfer state lives in the client,
 * one client must not run two requests at once.
 */
#include "platform/http/HttpClient.h"

#include "platform/http/TrustedCertificates.h"

#include <curl/curl.h>

#include <cstring>
#include <exception>
#include <new>
#include <type_traits>

namespace http {

namespace {

// Verification results of OpenSSL, as libcurl hands them on.
constexpr long kVerifyOk = 0;
constexpr long kUnspecified = 1;
constexpr long kUnableToGetIssuerCert = 2;
constexpr long kCertNotYetValid = 9;
constexpr long kCertHasExpired = 10;
constexpr long kSelfSignedLeaf = 18;
constexpr long kSelfSignedInChain = 19;
constexpr long kUnableToGetIssuerCertLocally = 20;
constexpr long kUnableToVerifyLeafSignature = 21;
constexpr long kHostnameMismatch = 62;

CURL* handle(void* curl) {
    return static_cast<CURL*>(curl);
}

// Codes without a case end as CertificateInvalid, and that includes 0: a failed verification whose
// result says OK and whose message names no host must still come out as a failure.
Failure certificateFailure(long verifyResult) {
    switch (verifyResult) {
        case kUnableToGetIssuerCert:
        case kSelfSignedLeaf:
        case kSelfSignedInChain:
        case kUnableToGetIssuerCertLocally:
        case kUnableToVerifyLeafSignature:
            return Failure::UnknownAuthority;
        case kCertNotYetValid:
        case kCertHasExpired:
            return Failure::CertificateDates;
        case kHostnameMismatch:
            return Failure::NameMismatch;
        default:
            return Failure::CertificateInvalid;
    }
}

// libcurl checks the host name itself once the chain is verified, and says so only in its message.
Failure verificationFailure(long verifyResult, const char* message) {
    if ((verifyResult == kVerifyOk || verifyResult == kUnspecified) && std::strstr(message, "host name"))
        return Failure::NameMismatch;
    return certificateFailure(verifyResult);
}

// CURLE_OK means only that the exchange completed: a 404 answer is Failure::None with status 404,
// and judging the status is left to the caller. The codes libcurl gives when receive or progress
// stops a transfer have no case here, since perform looks at sinkError_ and silenceExpired_ first.
Failure failureOf(CURLcode code, long verifyResult, const char* message) {
    switch (code) {
        case CURLE_OK:
            return Failure::None;
        case CURLE_URL_MALFORMAT:
            return Failure::InvalidUrl;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Failure::UnsupportedScheme;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Failure::NameNotResolved;
        case CURLE_COULDNT_CONNECT:
            return Failure::CannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return Failure::TimedOut;
        case CURLE_RECV_ERROR:
            return Failure::ConnectionReset;
        case CURLE_SEND_ERROR:
            return Failure::ConnectionAborted;
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
            return Failure::InvalidResponse;
        case CURLE_PEER_FAILED_VERIFICATION:
            return verificationFailure(verifyResult, message);
        case CURLE_SSL_CONNECT_ERROR:
            // A chain the handshake refused is still a certificate failure.
            return verifyResult != kVerifyOk ? certificateFailure(verifyResult) : Failure::SecureChannel;
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
            return Failure::SecureChannel;
        case CURLE_FILESIZE_EXCEEDED:
            return Failure::BodyTooLarge;
        case CURLE_OUT_OF_MEMORY:
            return Failure::OutOfMemory;
        default:
            return Failure::Internal;
    }
}

}  // namespace

void ensureCurl() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

QString systemCertificateBundle() {
    ensureCurl();
    CURL* c = curl_easy_init();
    char* path = nullptr;
    if (c)
        curl_easy_getinfo(c, CURLINFO_CAINFO, &path);
    // The path belongs to the handle, so it is copied into a QString before the cleanup below
    // frees it. With no handle or no built-in bundle the result is empty.
    const QString out = path ? QString::fromLocal8Bit(path) : QString();
    if (c)
        curl_easy_cleanup(c);
    return out;
}

Client::Client() {
    ensureCurl();
    curl_ = curl_easy_init();
    if (!curl_)
        throw std::bad_alloc();
}

Client::~Client() {
    curl_easy_cleanup(handle(curl_));
}

void Client::setProxy(const QString& host, int port) {
    proxyHost_ = host.trimmed().toUtf8();
    proxyPort_ = port;
}

void Client::setCredentials(const QString& user, const QString& password) {
    user_ = user.toUtf8();
    password_ = password.toUtf8();
}

void Client::closeConnections() {
    // The new handle is made before the old one is dropped: if that fails, the exception leaves
    // the client with its old handle. Cleaning up the old handle is what closes its connections.
    CURL* fresh = curl_easy_init();
    if (!fresh)
        throw std::bad_alloc();
    curl_easy_cleanup(handle(curl_));
    curl_ = fresh;
}

size_t Client::receive(char* data, size_t size, size_t count, void* client) {
    auto* self = static_cast<Client*>(client);
    const size_t bytes = size * count;
    // Nothing may be thrown through libcurl: the error is kept, the transfer stopped (by answering fewer
    // bytes than given), and the error raised again once libcurl has returned.
    try {
        if (*self->sink_)
            (*self->sink_)(QByteArrayView(data, qsizetype(bytes)));
        else
            self->body_->append(data, qsizetype(bytes));
    } catch (...) {
        self->sinkError_ = std::current_exception();
        return 0;
    }
    return bytes;
}

static_assert(std::is_same_v<curl_off_t, int64_t>, "libcurl's progress callback takes int64_t here");

int Client::progress(void* client, int64_t total, int64_t downloaded, int64_t, int64_t uploaded) {
    auto* self = static_cast<Client*>(client);
    const int64_t now = downloaded + uploaded;
    // transferred_ starts at -1, so the first call, with 0 bytes, counts as a change and restarts
    // the clock. After that only a changed sum restarts it: with receiveSeconds 60, calls that
    // keep seeing the same sum stop the transfer once 60000 ms have passed. Uploaded bytes count
    // too, so a long upload is not taken for silence.
    if (now != self->transferred_) {
        self->transferred_ = now;
        self->silentSince_.start();
    } else if (self->timeouts_.receiveSeconds > 0 &&
               self->silentSince_.hasExpired(qint64(self->timeouts_.receiveSeconds) * 1000)) {
        self->silenceExpired_ = true;
        return 1;
    }
    if (*self->progress_) {
        // As in the sink: kept, the transfer stopped, raised again once libcurl has returned.
        try {
            (*self->progress_)(downloaded, total);
        } catch (...) {
            self->sinkError_ = std::current_exception();
            return 1;
        }
    }
    return 0;
}

Response Client::perform(const Request& request, const BodySink& sink, const Progress& progress) {
    CURL* c = handle(curl_);
    // A reset forgets the options of the last request but keeps the connection it left open.
    curl_easy_reset(c);
    Response response;
    const QByteArray url = request.url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT,
                     long(timeouts_.connectSeconds > 0 ? timeouts_.connectSeconds : 60));
    if (timeouts_.totalSeconds > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT, long(timeouts_.totalSeconds));
    if (timeouts_.receiveSeconds > 0 || progress) {
        // libcurl's own low-speed limit averages over several seconds; silence is watched here instead.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Client::progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    }
    if (request.maxBodyBytes >= 0)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    if (request.http10)
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    if (!userAgent_.isEmpty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent_.constData());

    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A CA blob replaces libcurl's default bundle rather than adding to it, so the system's
    // certificates have to be part of it. An empty bundle leaves the default in force. It is built
    // for each request, so a newly trusted certificate counts from the next one.
    const QByteArray bundle = trustBundle(systemCertificateBundle());
    curl_blob blob{const_cast<char*>(bundle.constData()), size_t(bundle.size()), CURL_BLOB_COPY};
    if (!bundle.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &blob);

    // The settings alone decide the proxy: an empty one means none, and no host is exempted from one.
    curl_easy_setopt(c, CURLOPT_PROXY, proxyHost_.constData());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    if (!proxyHost_.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(c, CURLOPT_PROXYPORT, long(proxyPort_));
    }
    if (!user_.isEmpty() && !password_.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, user_.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password_.constData());
    }

    curl_slist* headers = nullptr;
    for (const QByteArray& header : request.headers)
        headers = curl_slist_append(headers, header.constData());
    // libcurl keeps this pointer without copying the list, so the list is freed only after the
    // transfer; the reset at the start of the next request makes the handle forget it.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (request.post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // The body is not copied either, so request.body must stay unchanged until
        // curl_easy_perform returns. The explicit size below lets it contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        // CUSTOMREQUEST changes only the method word: PUT with post set still sends its body,
        // while DELETE without post sends none.
        if (request.method != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.constData());
    } else if (request.method != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.constData());
    }

    sink_ = &sink;
    progress_ = &progress;
    body_ = &response.body;
    sinkError_ = nullptr;
    silentSince_.start();
    transferred_ = -1;
    silenceExpired_ = false;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Client::receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    const CURLcode result = curl_easy_perform(c);
    curl_slist_free_all(headers);
    // The buffer is a local array, so the handle, which outlives this call, must let go of it; the
    // text itself is still read below.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    sink_ = nullptr;
    progress_ = nullptr;
    body_ = nullptr;
    // Raised only after the header list is freed and the transfer's pointers are cleared, so the
    // client can take another request after the exception.
    if (sinkError_)
        std::rethrow_exception(std::exchange(sinkError_, nullptr));

    long verifyResult = kVerifyOk;
    curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    response.failure = silenceExpired_ ? Failure::TimedOut : failureOf(result, verifyResult, message);
    // Pieces a sink has already taken stay with the caller; only the body kept here is dropped.
    if (response.failure != Failure::None)
        response.body.clear();
    return response;
}

}  // namespace http
