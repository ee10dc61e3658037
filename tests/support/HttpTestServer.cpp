/*
 * Runs a small HTTP server on the loopback address, plain or over TLS, for tests of client code.
 * One worker thread accepts connections, reads each request, records it and answers it, while the
 * test's thread chooses the behaviour and looks at the record. Both sides meet in the members
 * guarded by mutex_, and the worker copies the settings anew for each request, so a change takes
 * effect from the next one. A pipe wakes the worker out of its poll when the server is destroyed.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

// The port in the zeroed address is 0, which makes the system pick a free one, so tests running
// side by side do not collide. getsockname then reads back the chosen port. The caller owns the
// returned socket.
int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        throw std::runtime_error("test server: no socket");
    port = ntohs(addr.sin_port);
    return fd;
}

// The character passes as unsigned char because tolower is undefined for negative values, which
// bytes above 127 would give where char is signed.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Test";
    }
}

}  // namespace

// Finds the first header of that name, whatever its case. The colon is part of the comparison, so
// "Content" does not match "Content-Length". A missing header and one with a blank value both give
// an empty string.
std::string HttpRequest::header(const std::string& name) const {
    const std::string wanted = lower(name) + ":";
    size_t from = 0;
    while (from < head.size()) {
        size_t end = head.find("\r\n", from);
        if (end == std::string::npos)
            end = head.size();
        const std::string line = head.substr(from, end - from);
        if (lower(line.substr(0, wanted.size())) == wanted) {
            const size_t value = line.find_first_not_of(' ', wanted.size());
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        from = end + 2;
    }
    return {};
}

// Owns the socket and its TLS state: destroying it closes the connection. Setting fd to -1 hands
// the socket over to someone else.
struct HttpTestServer::Connection {
    int fd = -1;
    SSL* ssl = nullptr;
    int number = 0;
    std::string pending;  // bytes read past the last request

    ~Connection() {
        if (ssl)
            SSL_free(ssl);
        if (fd >= 0)
            ::close(fd);
    }
    // TLS failures are folded into -1, so callers need only test for a result of zero or less.
    ssize_t read(char* buffer, size_t size) {
        if (ssl) {
            const int n = SSL_read(ssl, buffer, int(size));
            return n > 0 ? n : -1;
        }
        return ::recv(fd, buffer, size, 0);
    }
    // False when the peer has gone.
    bool write(const std::string& bytes) {
        // One call may take only part of the bytes, so it goes on from where the last one stopped.
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ssl ? SSL_write(ssl, bytes.data() + done, int(bytes.size() - done))
                                  : ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return true;
    }
    // Until the head is complete and then the body its length announces; false when the peer went.
    bool readRequest(HttpRequest& request) {
        char buffer[4096];
        size_t headEnd;
        // The buffer is searched before reading, since the previous read may already have brought
        // the start of this request.
        while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = read(buffer, sizeof buffer);
            if (n <= 0)
                return false;
            pending.append(buffer, size_t(n));
        }
        const size_t lineEnd = pending.find("\r\n");
        request.line = pending.substr(0, lineEnd);
        // Keeps the line end of the last header. In "GET / HTTP/1.1", "Host: a" and the blank
        // line, lineEnd is 14 and headEnd 23, so 9 characters are taken from 16: "Host: a" and its
        // CR LF. Without headers the two positions are equal and the length is 0.
        request.head = pending.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
        pending.erase(0, headEnd + 4);
        const std::string length = request.header("Content-Length");
        const size_t size = length.empty() ? 0 : std::stoul(length);
        while (pending.size() < size) {
            const ssize_t n = read(buffer, sizeof buffer);
            if (n <= 0)
                return false;
            pending.append(buffer, size_t(n));
        }
        request.body = pending.substr(0, size);
        pending.erase(0, size);
        request.connection = number;
        return true;
    }
};

// Gives a port that was free a moment ago and has no listener now, for tests of a refused
// connection.
int ClosedPort() {
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

HttpTestServer::HttpTestServer() {
    listener_ = listenOnLoopback(port_);
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("test server: no pipe");
    // Started last, because run() uses the listener and the pipe at once. A client that connects
    // earlier waits in the listen queue.
    thread_ = std::thread([this] { run(); });
}

HttpTestServer::HttpTestServer(const TlsFiles& tls) {
    // OpenSSL writes its alerts with write(), so a client that has gone would end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, tls.certificateChain.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, tls.key.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("test server: bad certificate or key");
    // Must be set before the thread starts: run() decides by it whether to make a handshake, and
    // address() picks the scheme by it.
    tls_ = ctx;
    listener_ = listenOnLoopback(port_);
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("test server: no pipe");
    thread_ = std::thread([this] { run(); });
}

HttpTestServer::~HttpTestServer() {
    (void)!::write(wake_[1], "x", 1);
    // The worker must have ended before the descriptors are closed and held_ is read without the
    // lock. The join waits out a request still being served.
    thread_.join();
    for (int fd : held_)
        ::close(fd);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    if (tls_)
        SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

std::string HttpTestServer::address(const std::string& path) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

// Drops the handler too, since serve() would prefer it to the fixed answer. It also ends a stall
// or reset mode.
void HttpTestServer::respond(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    handler_ = nullptr;
    mode_ = Mode::Answer;
}

// The handler runs on the worker thread without the lock held, so it may call the server's own
// methods, but whatever it shares with the test needs its own protection.
void HttpTestServer::answer(std::function<HttpAnswer(const HttpRequest&)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
    mode_ = Mode::Answer;
}

// Requests are still read and recorded, but get no answer. The mode lasts until respond(),
// answer() or resetConnections() changes it.
void HttpTestServer::stall() {
    std::lock_guard lock(mutex_);
    mode_ = Mode::Stall;
}

void HttpTestServer::resetConnections() {
    std::lock_guard lock(mutex_);
    mode_ = Mode::Reset;
}

std::vector<std::string> HttpTestServer::requestLines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const HttpRequest& r : requests_)
        lines.push_back(r.line);
    return lines;
}

// A request is recorded before it is answered, so a test that has its reply will find the request
// here.
std::vector<HttpRequest> HttpTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Over TLS only connections with a completed handshake count.
int HttpTestServer::connections() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

void HttpTestServer::run() {
    // The connections kept alive for their next request, served one request at a time.
    std::vector<std::unique_ptr<Connection>> open;
    int counted = 0;
    for (;;) {
        // Rebuilt each round because the connections change. The listener is at 0, the pipe at 1,
        // and connection i at 2 + i.
        std::vector<pollfd> fds = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        for (const auto& c : open)
            fds.push_back({c->fd, POLLIN, 0});
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        // Goes backwards so that an erase moves only connections already visited, and i keeps
        // matching its entry in fds. A client that hung up also shows here: its read fails and it
        // is dropped.
        for (size_t i = open.size(); i-- > 0;) {
            if (fds[2 + i].revents && !serve(*open[i]))
                open.erase(open.begin() + long(i));
        }
        if (!fds[0].revents)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        auto c = std::make_unique<Connection>();
        c->fd = client;
        if (tls_) {
            c->ssl = SSL_new(static_cast<SSL_CTX*>(tls_));
            SSL_set_fd(c->ssl, client);
            // A client that refuses the certificate ends the handshake: nothing was asked.
            if (SSL_accept(c->ssl) != 1) {
                ERR_clear_error();
                continue;
            }
        }
        c->number = ++counted;
        {
            // Published before the request is served, so the count is already right when the
            // client gets its answer.
            std::lock_guard lock(mutex_);
            accepted_ = counted;
        }
        if (serve(*c))
            open.push_back(std::move(c));
    }
}

// Serves one request; true when the connection stays open for the next.
bool HttpTestServer::serve(Connection& c) {
    // Every false returned from here on makes run() destroy the connection, which closes it.
    HttpRequest request;
    if (!c.readRequest(request))
        return false;
    std::function<HttpAnswer(const HttpRequest&)> handler;
    HttpAnswer answer;
    Mode mode;
    {
        // The lock covers only the copying. Held longer, it would deadlock a handler that calls
        // the server and block the test during slow answers.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        handler = handler_;
        answer = {status_, body_};
        mode = mode_;
    }
    if (mode == Mode::Stall) {
        std::lock_guard lock(mutex_);
        // The socket moves to held_, so the client sees an open but silent connection until the
        // server is destroyed.
        held_.push_back(c.fd);
        c.fd = -1;
        return false;
    }
    if (mode == Mode::Reset) {
        // A zero linger time makes the close a reset.
        const linger hard{1, 0};
        ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        return false;
    }
    if (handler)
        answer = handler(request);
    // The size check comes first because a shorter line would make the subtraction wrap around.
    const bool http10 =
        request.line.size() >= 8 && request.line.compare(request.line.size() - 8, 8, "HTTP/1.0") == 0;
    const std::string status = std::string(http10 ? "HTTP/1.0 " : "HTTP/1.1 ") +
                               std::to_string(answer.status) + " " + reason(answer.status);
    if (answer.pieceBytes > 0) {
        // Piece by piece, each after the pause, with the length or chunked; the connection closes after.
        const std::string length = answer.chunked ? std::string("Transfer-Encoding: chunked")
                                                  : "Content-Length: " + std::to_string(answer.body.size());
        if (!c.write(status + "\r\nContent-Type: text/html\r\n" + length + "\r\nConnection: close\r\n\r\n"))
            return false;
        // A body of 10 bytes in pieces of 4 goes out as 4, 4 and 2, with beforePiece called at 4
        // and 8 but not before the first. The pause applies to the first piece as well, after the
        // head has gone out.
        for (size_t at = 0; at < answer.body.size(); at += answer.pieceBytes) {
            if (at > 0 && answer.beforePiece)
                answer.beforePiece(at);
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.pieceDelayMs));
            std::string piece = answer.body.substr(at, answer.pieceBytes);
            if (answer.chunked) {
                char size[32];
                // The chunk size is written in hexadecimal: 26 bytes give "1a".
                std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                piece = size + piece + "\r\n";
            }
            if (!c.write(piece))
                return false;
        }
        if (answer.chunked)
            c.write("0\r\n\r\n");
        return false;
    }
    // A negative cutAfter, or one not below the body's size, sends the whole body. With 10 bytes
    // and a cutAfter of 4, the head announces 10, 4 are sent and the connection closes, so the
    // client sees a broken transfer.
    const bool cut = answer.cutAfter >= 0 && size_t(answer.cutAfter) < answer.body.size();
    // Kept open only when the client asks for it by name, even under HTTP/1.1; otherwise the
    // answer announces the close.
    const bool keep = !cut && lower(request.header("Connection")) == "keep-alive";
    c.write(status + "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(answer.body.size()) +
            (keep ? "\r\nConnection: Keep-Alive" : "\r\nConnection: close") + "\r\n\r\n" +
            (cut ? answer.body.substr(0, size_t(answer.cutAfter)) : answer.body));
    return keep;
}

}  // namespace testsupport
