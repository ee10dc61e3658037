/*
 * Builds X.509 certificates on fresh P-256 keys with OpenSSL and writes each one and its private
 * key as PEM files into a single folder. The constructor makes the authority and keeps its
 * certificate and key in memory until the destructor, because signedServer signs with them;
 * selfSignedServer needs neither. Both server calls go through the same helpers, free their
 * OpenSSL objects and hand back only file paths.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

EVP_PKEY* newKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        throw std::runtime_error("test certificates: no key");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The subject certificate goes into the context because the value "hash" is computed from its
    // public key, so that key must be set before extensions are added.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext)
        throw std::runtime_error("test certificates: bad extension " + value);
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes the certificate self-signed: it takes its own subject as issuer name and is
// signed with its own key. Pass issuer and issuerKey together or not at all. The caller frees the
// result.
X509* makeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                      bool authority, const CertificateSpec& spec) {
    static long serial = 1;
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // Days become seconds from now: -1 gives -86400, a start one day ago. A negative notAfterDays
    // gives an expired certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), long(spec.notBeforeDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), long(spec.notAfterDays) * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Talv test"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // The subject must be complete by now, since a self-signed certificate copies it as its issuer
    // name.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    if (authority) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert, signer, NID_basic_constraints, "CA:FALSE");
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert, signer, NID_subject_alt_name, spec.subjectAltName);
    }
    addExtension(cert, signer, NID_subject_key_identifier, "hash");
    // The signature covers all the fields and extensions set above, so signing comes last.
    if (X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) == 0)
        throw std::runtime_error("test certificates: cannot sign");
    return cert;
}

void writeKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f || PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw std::runtime_error("test certificates: cannot write " + path);
    std::fclose(f);
}

void writeCertificates(const std::string& path, X509* first, X509* second) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f || PEM_write_X509(f, first) != 1 || (second && PEM_write_X509(f, second) != 1))
        throw std::runtime_error("test certificates: cannot write " + path);
    std::fclose(f);
}

}  // namespace

TestPki::TestPki(const std::string& folder) : folder_(folder), caFile_(folder + "/ca.pem") {
    EVP_PKEY* key = newKey();
    caKey_ = key;
    X509* cert = makeCertificate(key, "Talv test authority", nullptr, nullptr, true, {"", -1, 365});
    caCert_ = cert;
    writeCertificates(caFile_, cert, nullptr);
    writeKey(folder + "/ca.key", key);
}

TestPki::~TestPki() {
    X509_free(static_cast<X509*>(caCert_));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(caKey_));
}

// A file that cannot be opened gives an empty string, not an exception.
std::string TestPki::pem(const std::string& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string TestPki::leafPem(const TlsFiles& files) {
    const std::string all = pem(files.certificateChain);
    const std::string end = "-----END CERTIFICATE-----\n";
    // Keeps the 26-character end line too: a marker found at offset 700 yields 726 characters.
    return all.substr(0, all.find(end) + end.size());
}

TlsFiles TestPki::signedServer(const std::string& name, const CertificateSpec& spec) {
    EVP_PKEY* key = newKey();
    X509* cert =
        makeCertificate(key, name, static_cast<X509*>(caCert_), static_cast<EVP_PKEY*>(caKey_), false, spec);
    const TlsFiles files{folder_ + "/" + name + ".pem", folder_ + "/" + name + ".key"};
    // The server's certificate goes first, the order TLS chain files use and leafPem relies on.
    writeCertificates(files.certificateChain, cert, static_cast<X509*>(caCert_));
    writeKey(files.key, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

TlsFiles TestPki::selfSignedServer(const std::string& name, const CertificateSpec& spec) {
    EVP_PKEY* key = newKey();
    X509* cert = makeCertificate(key, name, nullptr, nullptr, false, spec);
    const TlsFiles files{folder_ + "/" + name + ".pem", folder_ + "/" + name + ".key"};
    writeCertificates(files.certificateChain, cert, nullptr);
    writeKey(files.key, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

}  // namespace testsupport
