// Data blocks sent from one program to a window of another, as the copy-data message did: a receiver
// listens under a name (the window it stands for), a sender hands it {sender, tag, bytes} and gets back
// what the receiver's handler answered, only after the handler has run. The transport is a local socket
// in the user's own runtime folder, so only the user's programs can reach a receiver.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace win {

struct CopyDataBlock {
    qint64 sender = 0;  // the sending window, as the sender names it
    quint32 tag = 0;
    QByteArray data;
    // The process that sent the block, as the system vouches for it (0 when it cannot tell).
    qint64 peerPid = 0;
};

class CopyDataReceiver : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<qint64(const CopyDataBlock&)>;

    // Handles blocks on this object's thread, one at a time, in the order they come.
    CopyDataReceiver(const QString& name, Handler handler, QObject* parent = nullptr);
    ~CopyDataReceiver() override;

    // Starts listening; false when another live receiver has the name or the socket cannot be made
    // (errorString says why). A socket left behind by a receiver that died is taken over.
    bool listen();
    QString errorString() const { return error_; }

    // Where the socket of a receiver of that name lives.
    static QString socketPath(const QString& name);

  private:
    void accept();
    QString name_;
    Handler handler_;
    QLocalServer* server_ = nullptr;
    QString error_;
};

// The process listening under name, as the system vouches for it; 0 when none listens.
qint64 copyDataReceiverPid(const QString& name);

// Sends the block to the receiver listening under name and answers its handler's result: 0 when there
// is no such receiver or it went away before answering. Waits as long as the handler takes (timeoutMs < 0)
// or at most timeoutMs, processing this thread's events except user input meanwhile, so a receiver in
// this very program answers too.
qint64 sendCopyData(const QString& name, qint64 sender, quint32 tag, const QByteArray& data,
                    int timeoutMs = -1);

}  // namespace win
