// A check server for the remote check tests, on 127.0.0.1: it reads each client packet and answers by
// the packet's command word from a script, each word taking the next of its prepared answers (the last
// one is repeated). It keeps every packet it received, taken apart.
#pragma once

#include "exchange/remotecheck/Package.h"
#include "support/HttpTestServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace rctest {

// A text as the server writes it, in Windows-1251.
inline QByteArray cp1251(const QString& text) {
    return TParam(QString(), text).Stream();
}

struct Reply {
    QString word;                              // the answer's command word
    QList<QPair<QString, QByteArray>> params;  // in order
    QString session = QStringLiteral("SRV-1");
    QString result = QStringLiteral("OK");
    QByteArray raw;  // not empty: sent as it is instead
};

// An answer with the word, its parameters and the server's session.
inline Reply word(const QString& w, QList<QPair<QString, QByteArray>> params = {},
                  const QString& session = QStringLiteral("SRV-1")) {
    return {w, std::move(params), session, QStringLiteral("OK"), {}};
}

struct Received {
    QString session;
    QString command;
    QStringList names;
    QList<QByteArray> values;
    QByteArray bytes;
};

class CheckServer {
  public:
    CheckServer() : http_(std::make_unique<testsupport::HttpTestServer>()) { listen(); }
    explicit CheckServer(const testsupport::TlsFiles& tls)
        : http_(std::make_unique<testsupport::HttpTestServer>(tls)) {
        listen();
    }
    ~CheckServer() { http_.reset(); }
    int port() const { return http_->port(); }

    CheckServer& on(const QString& clientWord, Reply reply) {
        std::lock_guard lock(mutex_);
        script_[clientWord].push_back(std::move(reply));
        return *this;
    }
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    QStringList commands() const {
        QStringList out;
        for (const Received& r : received())
            out << r.command;
        return out;
    }

    static QByteArray answerBytes(const Reply& r) {
        if (!r.raw.isEmpty())
            return r.raw;
        auto params = std::make_unique<TParameters>();
        for (const auto& [name, value] : r.params)
            params->Add(std::make_unique<TParam>(name, QByteArray(value)));
        return TClientPackage(TServerSession(r.session), std::move(params), TCommand(r.word),
                              TResult(r.result))
            .Stream();
    }

  private:
    void listen() {
        http_->answer([this](const testsupport::HttpRequest& request) { return reply(request); });
    }
    testsupport::HttpAnswer reply(const testsupport::HttpRequest& request) {
        const QByteArray body = QByteArray::fromStdString(request.body);
        const TServerPackage packet(body);
        Received got{packet.Session(), packet.Command(), packet.Parameters()->Names(), {}, body};
        for (int i = 0; i < packet.Parameters()->Count(); ++i)
            got.values << packet.Parameters()->At(i).Stream();
        std::lock_guard lock(mutex_);
        received_.push_back(got);
        std::deque<Reply>& replies = script_[got.command];
        if (replies.empty())
            return {404, "no reply scripted for " + got.command.toStdString()};
        const Reply r = replies.front();
        if (replies.size() > 1)
            replies.pop_front();
        const QByteArray bytes = answerBytes(r);
        return {200, bytes.toStdString()};
    }

    mutable std::mutex mutex_;
    QMap<QString, std::deque<Reply>> script_;
    std::vector<Received> received_;
    std::unique_ptr<testsupport::HttpTestServer> http_;
};

}  // namespace rctest
