// A small HTTP server on 127.0.0.1 for the download tests: it answers every request with the status
// and body it was given (or holds the connection without a word), and keeps each request's first line,
// which for a request through a proxy carries the absolute address.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ratestest {

class HttpTestServer {
  public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    std::string address(const std::string& path) const;
    void respond(int status, std::string body);
    // Reads the request and never answers, until the server goes.
    void stall();
    std::vector<std::string> requestLines() const;

  private:
    void run();
    void serve(int client);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_;
    bool stall_ = false;
    std::vector<std::string> requests_;
    std::vector<int> held_;
    std::thread thread_;
};

// A port of 127.0.0.1 where nothing listens.
int ClosedPort();

}  // namespace ratestest
