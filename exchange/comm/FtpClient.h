// An FTP session over a libcurl handle kept for the whole session, so the login serves every step:
// binary transfers, passive or active, a 20-second time-out of connecting and of silence. Every step
// answers false with the client's error text; the server's answer lines go to the reply sink.
#pragma once

#include <QString>

#include <functional>

class TFtpClient {
  public:
    TFtpClient();
    ~TFtpClient();
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    // "host" or "host:port"; the port is 21 unless given.
    QString Host;
    QString UserName;
    QString Password;
    bool Passive = true;
    std::function<void(const QString& line)> OnReply;

    bool Connect();
    // Changes to the folder (relative to the login folder) for the steps below.
    bool ChangeDir(const QString& folder);
    // The bare names of the current folder, one a line, into a local file.
    bool List(const QString& localFile);
    bool Get(const QString& name, const QString& localFile);
    void Disconnect();

    const QString& ErrorText() const { return error_; }

  private:
    bool perform(const QString& path, bool noBody, bool listOnly, const QString& localFile);
    static int debug(void* curl, int type, char* data, size_t size, void* self);

    void* curl_ = nullptr;
    QString folder_;
    QString error_;
    QByteArray pending_;
};
