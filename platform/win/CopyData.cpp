/*
 * Passes data blocks between programs over a local socket and brings back a 64-bit answer.
 * sendCopyData opens a connection for a single block, writes it and waits for eight bytes; on the
 * other side listen claims the name, accept gives each connection its own buffer, and serve cuts
 * complete blocks out of it and runs the handler. Both sides find each other only through
 * socketPath, so a change there has to reach both programs.
 */
#include "platform/win/CopyData.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <sys/socket.h>

namespace win {

namespace {

// A block on the wire: "TCD1", sender (8 bytes), tag (4), size (4), the bytes; the answer is 8 bytes.
// Little-endian throughout.
constexpr char kMagic[4] = {'T', 'C', 'D', '1'};
// Offsets are 0 for the mark, 4 for the sender, 12 for the tag and 16 for the size; encodeBlock
// and serve both rely on them.
constexpr int kHeaderSize = 20;
// 256 MiB. serve compares the announced size with it as soon as the header is there, before it
// waits for the data.
constexpr quint32 kMaxBlock = 256u << 20;

QByteArray encodeBlock(qint64 sender, quint32 tag, const QByteArray& data) {
    char header[kHeaderSize];
    memcpy(header, kMagic, 4);
    qToLittleEndian<qint64>(sender, header + 4);
    qToLittleEndian<quint32>(tag, header + 12);
    qToLittleEndian<quint32>(quint32(data.size()), header + 16);
    return QByteArray(header, kHeaderSize) + data;
}

// The process at the other end of a connected local socket.
qint64 peerPidOf(const QLocalSocket& socket) {
    // The kernel recorded these credentials, so they do not depend on what the peer writes. The
    // helper serves both ends: the sender's process in serve, the receiver's in
    // copyDataReceiverPid.
    ucred cred{};
    socklen_t length = sizeof(cred);
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return 0;
    return cred.pid;
}

// Answers every complete block in the socket's buffer; a stream that is no block stream is dropped.
void serve(QLocalSocket* socket, QByteArray& buffer, const CopyDataReceiver::Handler& handler) {
    buffer += socket->readAll();
    // One read may bring several blocks or a part of one, so the loop runs until less than a
    // header is left.
    while (buffer.size() >= kHeaderSize) {
        char header[kHeaderSize];
        memcpy(header, buffer.constData(), kHeaderSize);
        quint32 size = qFromLittleEndian<quint32>(header + 16);
        if (memcmp(header, kMagic, 4) != 0 || size > kMaxBlock) {
            socket->abort();
            return;
        }
        // The incomplete block stays in the buffer, and the next readyRead appends to it.
        if (buffer.size() < kHeaderSize + qsizetype(size))
            return;
        CopyDataBlock block;
        block.sender = qFromLittleEndian<qint64>(header + 4);
        block.tag = qFromLittleEndian<quint32>(header + 12);
        block.data = buffer.mid(kHeaderSize, size);
        block.peerPid = peerPidOf(*socket);
        // The block leaves the buffer before the handler runs, so a handler that processes events
        // and gets back into serve does not meet it again.
        buffer.remove(0, kHeaderSize + size);
        // A handler that processes events can let the peer's disconnect delete the socket; after
        // that neither the socket nor the buffer is touched.
        QPointer<QLocalSocket> alive(socket);
        qint64 result = handler ? handler(block) : 0;
        if (!alive)
            return;
        char answer[8];
        qToLittleEndian<qint64>(result, answer);
        socket->write(answer, 8);
        socket->flush();
    }
}

// A lost connection also ends the wait; sendCopyData then tells the cases apart by the number of
// bytes.
bool answered(QLocalSocket& socket) {
    return socket.bytesAvailable() >= 8 || socket.state() != QLocalSocket::ConnectedState;
}

void waitWithEvents(QLocalSocket& socket, int timeoutMs) {
    // An answer that is already here would raise no further signal, and the loop below would wait
    // for nothing.
    if (answered(socket))
        return;
    QEventLoop loop;
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.bytesAvailable() >= 8)
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer timer;
    if (timeoutMs >= 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Without an application object there is no event loop to run: wait on the socket itself.
void waitBlocking(QLocalSocket& socket, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!answered(socket)) {
        // The time still left: with a timeout of 1000 and 300 ms gone, 700. -1 waits without
        // limit.
        int left = timeoutMs < 0 ? -1 : timeoutMs - int(clock.elapsed());
        if (timeoutMs >= 0 && left <= 0)
            break;
        // The receiver answers only a complete block, so unsent bytes go out before waiting for
        // the reply.
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(left);
        else
            socket.waitForReadyRead(left);
    }
}

}  // namespace

CopyDataReceiver::CopyDataReceiver(const QString& name, Handler handler, QObject* parent)
    : QObject(parent), name_(name), handler_(std::move(handler)) {}

CopyDataReceiver::~CopyDataReceiver() = default;

QString CopyDataReceiver::socketPath(const QString& name) {
    // Encoding turns "/" into %2F, so a name stays a single file name. Length is measured after
    // encoding: a Cyrillic letter takes six characters, so eleven of them (66) already switch to
    // the 40-character digest.
    QByteArray file = QUrl::toPercentEncoding(name);
    // Socket paths are short; a long name goes by its digest.
    if (file.size() > 64)
        file = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    QString folder =
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/talv_zrn");
    return folder + u'/' + QString::fromLatin1(file) + QStringLiteral(".sock");
}

bool CopyDataReceiver::listen() {
    QString path = socketPath(name_);
    QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        error_ = QStringLiteral("Не удалось создать папку ") + folder;
        return false;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QFileInfo::exists(path)) {
        // A socket file outlives a process that died, so its presence proves nothing; only a
        // successful connection shows a live owner. A stale file must be removed, or listening on
        // that path would fail.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500)) {
            error_ = QStringLiteral("Имя уже занято: ") + name_;
            return false;
        }
        QLocalServer::removeServer(path);
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        error_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &CopyDataReceiver::accept);
    return true;
}

void CopyDataReceiver::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The lambda shares ownership of the buffer, so partial blocks survive between signals and
        // go away with the connection.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, buffer] { serve(socket, *buffer, handler_); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came before readyRead was connected would not be announced again.
        if (socket->bytesAvailable() > 0)
            serve(socket, *buffer, handler_);
    }
}

namespace {

// Connects to the receiver listening under name; false when none does.
bool connectToReceiver(const QString& name, QLocalSocket& socket) {
    const QString path = CopyDataReceiver::socketPath(name);
    if (!QFileInfo::exists(path))
        return false;
    socket.connectToServer(path);
    return socket.waitForConnected(2000);
}

}  // namespace

qint64 copyDataReceiverPid(const QString& name) {
    QLocalSocket socket;
    if (!connectToReceiver(name, socket))
        return 0;
    // No block is sent, so the receiver's handler does not run.
    const qint64 pid = peerPidOf(socket);
    socket.disconnectFromServer();
    return pid;
}

qint64 sendCopyData(const QString& name, qint64 sender, quint32 tag, const QByteArray& data, int timeoutMs) {
    QLocalSocket socket;
    if (!connectToReceiver(name, socket))
        return 0;
    socket.write(encodeBlock(sender, tag, data));
    if (QCoreApplication::instance())
        waitWithEvents(socket, timeoutMs);
    else
        waitBlocking(socket, timeoutMs);
    // Covers a timeout as well as a lost connection; the caller cannot tell this 0 from a handler
    // that answered 0.
    if (socket.bytesAvailable() < 8)
        return 0;
    char answer[8];
    socket.read(answer, 8);
    return qFromLittleEndian<qint64>(answer);
}

}  // namespace win
