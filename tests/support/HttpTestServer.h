// A small HTTP(S) server on 127.0.0.1 for the tests that talk to a web server: it answers every request
// with the status and body it was given, or from a function of the request (so per path, chunked without
// a length, slowly, or cut short), or holds the connection without a word, or resets it. It keeps every
// request whole (its first line, which for a request through a proxy carries the absolute address, its head
// and its body) and the connection it came on. A request asking to keep its connection alive is answered with
// a length and the connection kept, as web servers do. Given a certificate chain and a key it speaks HTTPS.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpRequest {
    std::string line;  // "POST /check HTTP/1.0"
    std::string head;  // the header lines, each ending with CR LF
    std::string body;
    int connection = 0;  // 1 for the first connection the server accepted, and so on
    // The value of a header, the name matching without regard to case; empty when absent.
    std::string header(const std::string& name) const;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    // Sent in pieces of this many bytes, each after the pause (0: at once).
    size_t pieceBytes = 0;
    int pieceDelayMs = 0;
    // The pieces as chunks, without a length.
    bool chunked = false;
    // The whole length announced, the connection closed after this many bytes of the body (-1: none).
    long cutAfter = -1;
    // Called on the server's thread before each piece but the first, with the body's bytes sent so far;
    // it may wait, so that a test paces the pieces by what the client has shown of them.
    std::function<void(size_t sent)> beforePiece = {};
};

// PEM files of the server's certificate (the chain it sends) and its private key.
struct TlsFiles {
    std::string certificateChain;
    std::string key;
};

class HttpTestServer {
  public:
    HttpTestServer();
    explicit HttpTestServer(const TlsFiles& tls);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>", or https.
    std::string address(const std::string& path) const;
    void respond(int status, std::string body);
    void answer(std::function<HttpAnswer(const HttpRequest&)> handler);
    // Reads the request and never answers, until the server goes.
    void stall();
    // Reads the request and resets the connection.
    void resetConnections();
    std::vector<std::string> requestLines() const;
    std::vector<HttpRequest> requests() const;
    // Connections accepted so far (for TLS: those whose handshake succeeded).
    int connections() const;

  private:
    struct Connection;
    void run();
    bool serve(Connection& c);

    void* tls_ = nullptr;  // SSL_CTX
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    std::function<HttpAnswer(const HttpRequest&)> handler_;
    enum class Mode { Answer, Stall, Reset } mode_ = Mode::Answer;
    std::vector<HttpRequest> requests_;
    int accepted_ = 0;
    std::vector<int> held_;
    std::thread thread_;
};

// A port of 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace testsupport
