// The page loader of the rate download: one HTTP GET whose answer body is kept in memory, through the
// proxy of the settings unless its host is blank. It blocks until the server answers or the request's
// time is up. Anything but a whole answer with status 200 is a failed transfer, raised with the
// loader's text, so the download never takes a dead server for an empty one.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace http {
class Client;
}

// Limits of one request: the whole request's time and the size of the body taken.
struct TLoaderLimits {
    int TimeoutSeconds = 60;
    int64_t MaxBodyBytes = 4 * 1024 * 1024;
};

// A failed transfer; the message is the loader's text ("Невозможно установить соединение", ...).
class ELoaderFailed : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

class TLoaderPage {
  public:
    // The port is read as an integer (rtl::ConvertError when it is none) and used only with a host.
    TLoaderPage(const QString& proxyHost, const QString& proxyPort, const TLoaderLimits& limits = {});
    ~TLoaderPage();
    TLoaderPage(const TLoaderPage&) = delete;
    TLoaderPage& operator=(const TLoaderPage&) = delete;

    // An https address is taken only from a server whose certificate and name check out; only http and
    // https are spoken, and redirections are not followed. Raises ELoaderFailed.
    void Get(const QString& url);
    // The same request with the body handed to sink piece by piece rather than kept, and progress told
    // the bytes received and the length announced (0 for none) as data comes and about once a second
    // while none does. What sink or progress raise ends the transfer and is raised again.
    using TSink = std::function<void(QByteArrayView piece)>;
    using TProgress = std::function<void(int64_t received, int64_t total)>;
    void Get(const QString& url, const TSink& sink, const TProgress& progress);
    // Sent with every request.
    void SetUserAgent(const QByteArray& agent);
    QList<QByteArray> Headers;  // "Name: value"
    // The answer body as text (Windows-1251, as the rate server writes it).
    QString Body() const;

    bool Failed() const { return failed_; }
    const QString& ErrorText() const { return errorText_; }

  private:
    [[noreturn]] void fail(const QString& text);

    std::unique_ptr<http::Client> client_;
    QString proxyHost_;
    int proxyPort_ = 0;
    TLoaderLimits limits_;
    QByteArray body_;
    bool failed_ = false;
    QString errorText_;
};
