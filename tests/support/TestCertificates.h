// Throwaway certificates for the HTTPS tests, made with OpenSSL into a test's folder: a certificate
// authority of its own and server certificates it signs (for 127.0.0.1 by default, or another name, or
// with past dates), and self-signed ones. Nothing the system trusts.
#pragma once

#include "HttpTestServer.h"

#include <string>

namespace testsupport {

struct CertificateSpec {
    std::string subjectAltName = "IP:127.0.0.1";
    int notBeforeDays = -1;  // from now
    int notAfterDays = 30;
};

class TestPki {
  public:
    // Makes the authority: <folder>/ca.pem and its key.
    explicit TestPki(const std::string& folder);
    ~TestPki();
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;

    const std::string& caFile() const { return caFile_; }
    // The PEM text of a certificate file.
    static std::string pem(const std::string& file);

    // A server certificate signed by the authority: <name>.pem holds it followed by the authority's.
    TlsFiles signedServer(const std::string& name, const CertificateSpec& spec = {});
    // A self-signed server certificate: <name>.pem holds only it.
    TlsFiles selfSignedServer(const std::string& name, const CertificateSpec& spec = {});
    // The server certificate alone, without the authority's (the first of the chain file).
    static std::string leafPem(const TlsFiles& files);

  private:
    std::string folder_;
    std::string caFile_;
    void* caKey_ = nullptr;   // EVP_PKEY
    void* caCert_ = nullptr;  // X509
};

}  // namespace testsupport
