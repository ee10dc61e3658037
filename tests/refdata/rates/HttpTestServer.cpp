/*
 * Answers HTTP requests on a thread of its own, one connection at a time. The constructor opens
 * the listener and a wake pipe and then starts the loop. Tests change the answer and read the
 * request lines from their own thread, so that state is guarded by the mutex. The destructor wakes
 * the loop through the pipe, joins it and closes the descriptors.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace ratestest {

namespace {

// The address is zeroed, so port 0 is bound and the system picks a free one; getsockname then
// tells which. Clients can connect as soon as this returns, since the backlog queues them until
// the loop accepts.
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

// send may take just part of the bytes, so it is repeated from where it stopped. MSG_NOSIGNAL
// turns a client that has hung up into an error return, where a SIGPIPE would end the test
// program.
void sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

}  // namespace

// Takes a free port and gives it up at once, so a connection to it is refused.
int ClosedPort() {
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

// The thread starts last because run() reads the listener and the pipe.
HttpTestServer::HttpTestServer() {
    listener_ = listenOnLoopback(port_);
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("test server: no pipe");
    thread_ = std::thread([this] { run(); });
}

// The byte ends the poll in run(). The descriptors are closed after the join, as the thread may
// still be using them until then.
HttpTestServer::~HttpTestServer() {
    (void)!::write(wake_[1], "x", 1);
    thread_.join();
    for (int fd : held_)
        ::close(fd);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string HttpTestServer::address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Also ends an earlier stall().
void HttpTestServer::respond(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    stall_ = false;
}

void HttpTestServer::stall() {
    std::lock_guard lock(mutex_);
    stall_ = true;
}

std::vector<std::string> HttpTestServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void HttpTestServer::run() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // Waits without a timeout; an interrupted poll is simply tried again. The pipe is checked
        // before the listener, so shutdown wins over a waiting client.
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            serve(client);
    }
}

void HttpTestServer::serve(int client) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers. If the client closes early, whatever has
    // arrived is recorded.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, size_t(n));
    }
    // Locked after the reading, so a slow client can't block respond() or stall().
    std::lock_guard lock(mutex_);
    requests_.push_back(request.substr(0, request.find("\r\n")));
    if (stall_) {
        // Kept open so that the client runs into its own timeout and doesn't see a closed
        // connection.
        held_.push_back(client);
        return;
    }
    sendAll(client, "HTTP/1.1 " + std::to_string(status_) +
                        " Test\r\nContent-Type: text/plain\r\nContent-Length: " +
                        std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
    ::close(client);
}

}  // namespace ratestest
