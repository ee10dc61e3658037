/*
 * Checks the connector that carries check packets over HTTP, against local servers that answer,
 * stall, reset or present different certificates. The connector works in levels that must be
 * opened in order: the session, the connection, then a request, and Send needs all three. Most
 * failures come back as a code in LastError, negative for a wrong order of calls and WinInet-like
 * for the network. An answer over the size limit is thrown as ERemoteCheck instead.
 */
#include "exchange/remotecheck/HTTPConnector.h"

#include "TestText.h"
#include "exchange/remotecheck/RemoteCheckError.h"
#include "platform/http/TrustedCertificates.h"
#include "support/OwnConfigFolder.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QString kResource = QStringLiteral("/check/rmi.php");

// A connector to 127.0.0.1 at the port, connected and with a request open.
std::unique_ptr<THTTPConnector> ready(int port, bool secure = false, const QString& proxy = {},
                                      int proxyPort = 0, const QString& user = {},
                                      const QString& password = {}) {
    // Mind the order: the constructor takes the login before the proxy, this helper the proxy
    // before the login.
    auto c =
        std::make_unique<THTTPConnector>(QStringLiteral("127.0.0.1"), port, user, password, proxy, proxyPort);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that has a result.
    EXPECT_TRUE(c->OpenInternet());
    EXPECT_TRUE(c->Connect());
    EXPECT_TRUE(c->OpenRequest(QStringLiteral("POST"), kResource, secure));
    return c;
}

// The code and text of one send.
struct Outcome {
    int code;
    std::optional<QByteArray> answer;
};

// The code is read after Send has returned, because LastError tells about the latest call.
Outcome send(THTTPConnector& c, const QByteArray& body = "S\r\nOK \r\nCONNECT\r\n") {
    std::optional<QByteArray> answer = c.Send(body);
    return {c.LastError(), answer};
}

}  // namespace

TEST(HTTPConnector, PostsThePacketOverOneKeptConnectionAndReturnsEveryAnswerWhole) {
    HttpTestServer server;
    const std::string page = "<html><body>Internal error</body></html>";
    const std::string big(1300, 'x');
    int n = 0;
    // The first request gets an error page with status 500, the next a longer answer with 200. A
    // counter chooses, since both arrive at the same server.
    server.answer([&](const HttpRequest&) {
        return ++n == 1 ? HttpAnswer{500, page} : HttpAnswer{200, big};
    });
    auto c = ready(server.port());
    // The body contains a zero byte, so its length is given; otherwise the packet would end there.
    const QByteArray packet("S\r\nOK \r\nCHECK\r\ndecl{4}=\0\r\n\x01\r\n", 25);
    const Outcome first = send(*c, packet);
    // An HTTP status of 500 is not a failure of the connector: the code is 0 and the page is
    // returned like any other answer.
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.answer, QByteArray::fromStdString(page));
    // The request alone is closed and opened again. The connection under it stays, which is what
    // the connection counts at the end check.
    EXPECT_TRUE(c->CloseRequest());
    EXPECT_TRUE(c->OpenRequest(QStringLiteral("POST"), kResource, false));
    const Outcome second = send(*c);
    EXPECT_EQ(second.answer, QByteArray::fromStdString(big));

    const std::vector<HttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const HttpRequest& r = requests[0];
    EXPECT_EQ(r.line, "POST /check/rmi.php HTTP/1.0");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("Accept"),
              "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/msword, "
              "application/vnd.ms-excel, application/vnd.ms-powerpoint, */*");
    EXPECT_EQ(r.header("Connection"), "Keep-Alive");
    // The test server gives an empty text for a header that was not sent.
    EXPECT_EQ(r.header("Authorization"), "");
    EXPECT_EQ(QByteArray::fromStdString(r.body), packet);
    EXPECT_EQ(requests[1].connection, 1);
    // Both requests came over the first connection and no second one was made.
    EXPECT_EQ(server.connections(), 1);
}

// The login is sent only when both the user and the password are given. If either is empty there
// is no Authorization header at all, not one with half a login.
TEST(HTTPConnector, SendsTheWebServersLoginOnlyAsAPair) {
    HttpTestServer server;
    const struct {
        const char* user;
        const char* password;
        std::string authorization;
    } cases[] = {
        {"user", "secret", "Basic dXNlcjpzZWNyZXQ="},
        {"user", "", ""},
        {"", "secret", ""},
    };
    for (const auto& k : cases) {
        // The login is fixed when the connector is made, so each case needs a new one. The server
        // is shared, hence the look at its latest request.
        auto c =
            ready(server.port(), false, {}, 0, QString::fromLatin1(k.user), QString::fromLatin1(k.password));
        EXPECT_EQ(send(*c).code, 0);
        EXPECT_EQ(server.requests().back().header("Authorization"), k.authorization) << k.user << k.password;
    }
}

TEST(HTTPConnector, LevelsOpenAndCloseInOrder) {
    // Nothing listens on this port, and yet Connect below succeeds: opening the levels does not
    // touch the network, so an unreachable server shows up first in Send.
    THTTPConnector c(QStringLiteral("127.0.0.1"), ClosedPort(), {}, {}, {}, 0);
    // All the steps act on one connector, so each starts from the state the one before it left,
    // and moving a row changes the codes expected after it. A refused step leaves the levels as
    // they were: after the second connect is refused with -3, a request can still be opened.
    // Closing goes the other way round: request, connection, session.
    const struct {
        const char* step;
        std::function<bool()> call;
        bool result;
        int code;
    } steps[] = {
        {"send before any request", [&] { return c.Send("x").has_value(); }, false, -6},
        {"connect before the session", [&] { return c.Connect(); }, false, -2},
        {"close a closed session", [&] { return c.CloseInternet(); }, false, -2},
        {"request without a connection", [&] { return c.OpenRequest("POST", kResource, false); }, false, -4},
        {"open the session", [&] { return c.OpenInternet(); }, true, 0},
        {"request without a connection", [&] { return c.OpenRequest("POST", kResource, false); }, false, -4},
        {"close a closed connection", [&] { return c.CloseConnection(); }, false, -4},
        {"close a closed request", [&] { return c.CloseRequest(); }, false, -4},
        {"open the session again", [&] { return c.OpenInternet(); }, false, -4},
        {"connect", [&] { return c.Connect(); }, true, 0},
        {"connect twice", [&] { return c.Connect(); }, false, -3},
        {"send without a request", [&] { return c.Send("x").has_value(); }, false, -6},
        {"open a request", [&] { return c.OpenRequest("POST", kResource, false); }, true, 0},
        {"close the request", [&] { return c.CloseRequest(); }, true, 0},
        {"close the connection", [&] { return c.CloseConnection(); }, true, 0},
        {"close the session", [&] { return c.CloseInternet(); }, true, 0},
    };
    for (const auto& s : steps) {
        // The step runs before its code is read, and a successful one must set the code back to 0.
        EXPECT_EQ(s.call(), s.result) << s.step;
        EXPECT_EQ(c.LastError(), s.code) << s.step;
    }
}

TEST(HTTPConnector, FailuresGiveTheirWinInetCodes) {
    THTTPLimits quick;
    // Used for the stalled server only, so that the test does not sit through the default wait.
    quick.Timeouts = {5, 1, 0};
    const int closed = ClosedPort();
    auto refused = ready(closed);
    EXPECT_EQ(send(*refused).code, 12029);
    // A failed send gives no answer at all, which differs from an empty one.
    EXPECT_EQ(send(*refused).answer, std::nullopt);
    EXPECT_EQ(show(refused->LastErrorText()),
              "ERROR_INTERNET_CANNOT_CONNECT (не могу установить подключение к удалённому серверу)");

    HttpTestServer silent;
    // This server takes the connection and then does not answer, so the wait for the answer runs
    // out, while the closed port above refuses at once.
    silent.stall();
    auto waiting = ready(silent.port());
    waiting->SetLimits(quick);
    EXPECT_EQ(send(*waiting).code, 12002);

    HttpTestServer resetting;
    resetting.resetConnections();
    auto reset = ready(resetting.port());
    EXPECT_EQ(send(*reset).code, 12031);

    // A success afterwards sets 0 again.
    HttpTestServer fine;
    auto c = ready(fine.port());
    EXPECT_EQ(send(*c).code, 0);
}

TEST(HTTPConnector, HttpsIsVerifiedAgainstTheSystemAndTheUsersTrustedCertificates) {
    OwnConfigFolder config;
    TempDir dir;
    TestPki pki(dir.path());
    const TlsFiles self = pki.selfSignedServer("self");
    HttpTestServer selfSigned(self);
    HttpTestServer byCa(pki.signedServer("server"));
    HttpTestServer wrongName(pki.signedServer("other", {"DNS:check.example", -1, 30}));
    // Here the address is right and the dates are past. With one fault in each certificate, each
    // code can be tied to its cause.
    HttpTestServer expired(pki.signedServer("old", {"IP:127.0.0.1", -30, -1}));
    // The closing bracket belongs to the expected text: the message puts the address in brackets,
    // and the address ends it.
    const QString address = QStringLiteral("https://127.0.0.1:%1/check/rmi.php)").arg(byCa.port());

    auto untrusted = ready(byCa.port(), true);
    EXPECT_EQ(send(*untrusted).code, 12045);
    // The flag is still off after the failed send. It is asking for the error's text that turns it
    // on, so the order of these checks matters.
    EXPECT_FALSE(untrusted->CertificateMissing());
    const QString text = untrusted->LastErrorText();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("ERROR_INTERNET_INVALID_CA  (SSL-сертификат запрашиваемого узла на "
                       "Вашем компьютере не найден. Будет произведена попытка его добавления. "
                       "Если сертификат не удастся добавить, откройте HTML-страницу по адресу: ")))
        << show(text);
    EXPECT_TRUE(text.endsWith(address)) << show(text);
    EXPECT_TRUE(untrusted->CertificateMissing());

    auto selfUntrusted = ready(selfSigned.port(), true);
    EXPECT_EQ(send(*selfUntrusted).code, 12045);
    // For a self-signed server the certificate itself is trusted. The same connector then gets
    // through, so it does not hold on to the earlier verdict.
    http::addTrustedCertificate(QByteArray::fromStdString(TestPki::leafPem(self)));
    EXPECT_EQ(send(*selfUntrusted).code, 0);

    // From here on the authority that signed the other three servers is trusted, so the two
    // failures below can come only from the name and the dates.
    http::addTrustedCertificate(QByteArray::fromStdString(TestPki::pem(pki.caFile())));
    EXPECT_EQ(send(*ready(byCa.port(), true)).code, 0);
    auto misnamed = ready(wrongName.port(), true);
    EXPECT_EQ(send(*misnamed).code, 12038);
    EXPECT_EQ(
        show(misnamed->LastErrorText()),
        "ERROR_INTERNET_SEC_CERT_CN_INVALID  (данный ресурс использует защищённый протокол передачи данных "
        "HTTPS. Зайдите в настройки и укажите \"Использовать SSL\")");
    EXPECT_EQ(send(*ready(expired.port(), true)).code, 12037);
    // Nothing was sent to a server that did not check out.
    for (const HttpTestServer* s : {&wrongName, &expired})
        EXPECT_TRUE(s->requests().empty());
    // The one request is the send after the authority was trusted; the first attempt ended before
    // anything was posted.
    EXPECT_EQ(byCa.requests().size(), 1u);
}

TEST(HTTPConnector, GoesThroughTheProxyWhenItsHostIsSet) {
    HttpTestServer proxy;
    // The blanks around the proxy's host have to be trimmed. The check server's name is not looked
    // up here: it goes to the proxy inside the request line, as a full address with the port.
    THTTPConnector viaProxy(QStringLiteral("check.example"), 8081, {}, {}, QStringLiteral(" 127.0.0.1 "),
                            proxy.port());
    ASSERT_TRUE(viaProxy.OpenInternet() && viaProxy.Connect() &&
                viaProxy.OpenRequest("POST", kResource, false));
    EXPECT_EQ(send(viaProxy).code, 0);
    EXPECT_EQ(proxy.requestLines(),
              std::vector<std::string>{"POST http://check.example:8081/check/rmi.php HTTP/1.0"});

    HttpTestServer server;
    // A host of blanks counts as no proxy, even though a working proxy port is given with it.
    auto direct = ready(server.port(), false, QStringLiteral("   "), proxy.port());
    EXPECT_EQ(send(*direct).code, 0);
    EXPECT_EQ(server.requestLines(), std::vector<std::string>{"POST /check/rmi.php HTTP/1.0"});
    EXPECT_EQ(proxy.requestLines().size(), 1u);
}

TEST(HTTPConnector, AFailureWhileReceivingIsRaisedWithTheRequestsText) {
    HttpTestServer server;
    server.respond(200, std::string(1300, 'x'));
    auto c = ready(server.port());
    THTTPLimits small;
    // The answer has 1300 bytes, so the limit is passed while it is being received, after the
    // request itself has gone through.
    small.MaxAnswerBytes = 1000;
    c->SetLimits(small);
    try {
        c->Send("x");
        ADD_FAILURE() << "no exception";
    } catch (const ERemoteCheck& e) {
        EXPECT_EQ(show(e.message()),
                  "В результате выполнения запроса возникла ошибка: ответ сервера больше 1000 байт");
    }
}

TEST(HTTPConnector, TextsOfTheCodes) {
    // This connector is never opened: ErrorText needs only the code, and the host and port just
    // for the address in one of the messages.
    THTTPConnector c(QStringLiteral("h"), 0, {}, {}, {}, 0);
    // The rows include the edges of the ranges: 20000 is still an unknown error, while 20001 gives
    // an empty text, as -9 does. A gap among the network codes is named by its last two digits, so
    // 12035 becomes ERROR_35_UNDEFINED_ERROR.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, ""},
        {-1, "Перед открытием нового соединения необходимо закрыть старое соединение ! "},
        {-2, "Перед установкой соединения с сервером должно быть установлено соединение с Интернет ! "},
        {-3, "Перед установкой соединения с сервером необходимо разорвать предыдущее соединение ! "},
        {-4, "Не установлено соединение с сервером ! "},
        {-5, "Перед открытием запроса необходимо закрыть предыдущий запрос ! "},
        {-6, "Перед посылкой запроса необходимо открыть запрос ! "},
        {-7, "Перед посылкой запроса необходимо закрыть предыдущий запрос ! "},
        {-8, "Соединение не может быть закрыто, поскольку он не открыто ! "},
        {-9, ""},
        {8, "Недостаточно памяти для обработки команды."},
        {5, "неизвестная ошибка "},
        {12001, "ERROR_INTERNET_OUT_OF_HANDLES"},
        {12002, "ERROR_INTERNET_TIMEOUT"},
        {12007, "ERROR_INTERNET_NAME_NOT_RESOLVED"},
        {12031, "ERROR_INTERNET_CONNECTION_RESET"},
        {12035, "ERROR_35_UNDEFINED_ERROR"},
        {12037, "ERROR_INTERNET_SEC_CERT_DATE_INVALID"},
        {12051, "ERROR_51_UNDEFINED_ERROR"},
        {12057, "ERROR_INTERNET_SEC_CERT_REV_FAILED"},
        {12152, "Ответ сервера не удалось распознать.\r\n"},
        {12100, "неизвестная ошибка "},
        {20000, "неизвестная ошибка "},
        {20001, ""},
        {30000, ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(show(c.ErrorText(k.code)), k.text) << k.code;
    // Code 12045 is missing from the table on purpose for this check: none of the other texts may
    // turn the flag on.
    EXPECT_FALSE(c.CertificateMissing());
    // Port 0 appears as 443, the usual HTTPS port, and the path is a bare slash because no request
    // was opened.
    EXPECT_TRUE(c.ErrorText(12045).endsWith(QStringLiteral("https://h:443/)")));
    EXPECT_TRUE(c.CertificateMissing());
}
