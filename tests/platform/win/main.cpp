// The test program, and, started with "--copydata-receiver <name> <log file>", the peer program of the
// copy-data tests: it answers blocks until one has the tag 99.
#include "platform/win/CopyData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstring>

namespace {

int runReceiver(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString log = QString::fromLocal8Bit(argv[3]);
    auto append = [&](const QByteArray& line) {
        QFile f(log);
        if (f.open(QIODevice::Append))
            f.write(line + "\n");
    };
    win::CopyDataReceiver receiver(
        QString::fromLocal8Bit(argv[2]), [&](const win::CopyDataBlock& b) -> qint64 {
            QThread::msleep(200);  // a slow handler: the sender must wait for it
            append("block " + QByteArray::number(b.sender) + " " + QByteArray::number(b.tag) + " " + b.data);
            if (b.tag == 99)
                QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
            return qint64(b.data.size()) * 1000 + b.tag;
        });
    if (!receiver.listen()) {
        append("error " + receiver.errorString().toUtf8());
        return 1;
    }
    append("ready");
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--copydata-receiver") == 0)
        return runReceiver(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
