/*
 * Fetches a page from local HTTPS servers and checks that it arrives only when the certificate
 * comes from a trusted authority, names the host and is within its dates.
 */
#include "platform/http/LoaderPage.h"

#include "platform/http/TrustedCertificates.h"
#include "support/OwnConfigFolder.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace testsupport;

namespace {

// The prefix keeps a fetched body apart from an error message, so one comparison covers both
// outcomes.
QString get(const std::string& url) {
    TLoaderPage page{QString(), QString()};
    try {
        page.Get(QString::fromStdString(url));
        return u"body: "_s + page.Body();
    } catch (const ELoaderFailed& e) {
        return e.message();
    }
}

}  // namespace

TEST(LoaderPage, Get_TakesAnHttpsPageOnlyFromAServerWhoseCertificateChecksOut) {
    OwnConfigFolder config;
    TempDir dir;
    TestPki pki(dir.path());
    HttpTestServer good(pki.signedServer("good"));
    HttpTestServer wrongName(pki.signedServer("other", {"DNS:rates.example", -1, 30}));
    HttpTestServer expired(pki.signedServer("old", {"IP:127.0.0.1", -30, -1}));
    for (HttpTestServer* s : {&good, &wrongName, &expired})
        s->respond(200, "rates");

    // This must come before the authority is added: until then even the good server is refused.
    EXPECT_EQ(get(good.address("/csv")), u"Невозможно установить соединение"_s);
    http::addTrustedCertificate(QByteArray::fromStdString(TestPki::pem(pki.caFile())));
    EXPECT_EQ(get(good.address("/csv")), u"body: rates"_s);
    EXPECT_EQ(get(wrongName.address("/csv")), u"Невозможно установить соединение"_s);
    EXPECT_EQ(get(expired.address("/csv")), u"Невозможно установить соединение"_s);
    // One request line after two attempts shows that the refused one broke off before any request
    // was sent.
    EXPECT_EQ(good.requestLines(), std::vector<std::string>{"GET /csv HTTP/1.1"});
    EXPECT_TRUE(wrongName.requestLines().empty());
    EXPECT_TRUE(expired.requestLines().empty());
}
