/*
 * Sends blocks of bytes to a receiver found by its name, first in another process and then in this
 * one, and checks the answer that comes back. A name without a listener answers 0, so the handlers
 * here return other values. A receiver must be listening before the first send: the other process
 * tells this by a line in its log, the tests with a local receiver call listen() themselves.
 */
#include "platform/win/CopyData.h"
#include "platform/win/Process.h"

#include "platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

using testing_win::readBytes;
using testing_win::TempFolder;

namespace {

// Compares whole lines, so other output in the log does no harm. Gives up after 5 seconds, so a
// peer that failed to start fails the test instead of hanging it.
bool waitForLine(const QString& path, const QByteArray& line) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (readBytes(path).split('\n').contains(line))
            return true;
        QThread::msleep(10);
    }
    return false;
}

QString uniqueName(const char* what) {
    return QString("test-%1-%2").arg(what).arg(QCoreApplication::applicationPid());
}

}  // namespace

TEST(CopyData, SendReturnsTheAnswerOfAnotherProgramAfterItsHandlerRan) {
    TempFolder t;
    QString name = uniqueName("peer") + " окно";
    QString log = t.file("peer.log");
    auto peer = win::ChildProcess::start(QFileInfo("/proc/self/exe").symLinkTarget(),
                                         {"--copydata-receiver", name, log});
    ASSERT_TRUE(waitForLine(log, "ready")) << readBytes(log).toStdString();

    // The peer answers size * 1000 + tag. The six Cyrillic letters take 12 bytes in UTF-8, so the
    // answer here is 12007.
    EXPECT_EQ(win::sendCopyData(name, 42, 7, "первый"), qint64(QByteArray("первый").size()) * 1000 + 7);
    // The handler has written its line before the answer came back.
    EXPECT_TRUE(readBytes(log).contains("block 42 7 " + QByteArray("первый")));

    // A block cut short on its way would give less than 300000002.
    QByteArray big(300000, 'z');
    EXPECT_EQ(win::sendCopyData(name, 1, 2, big), 300000LL * 1000 + 2);
    // An empty block is still delivered: 0 * 1000 + 99. The wait below returns only once the peer
    // has ended.
    EXPECT_EQ(win::sendCopyData(name, 1, 99, ""), 99);
    EXPECT_EQ(peer->wait(), 0);
    // Gone: nobody answers.
    EXPECT_EQ(win::sendCopyData(name, 1, 5, "x"), 0);
}

TEST(CopyData, ReceiverInThisProgramAnswersAndANameIsHeldOnce) {
    // QCoreApplication keeps references to argc and argv, so they must outlive this test; hence
    // static.
    static int argc = 1;
    static char arg0[] = "platform_win_tests";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    TempFolder t;
    QString name = uniqueName("self");
    // Declared before the receiver, whose handler writes to it, so that it is destroyed after it.
    win::CopyDataBlock seen;
    win::CopyDataReceiver receiver(name, [&](const win::CopyDataBlock& b) -> qint64 {
        seen = b;
        return -5;
    });
    ASSERT_TRUE(receiver.listen()) << receiver.errorString().toStdString();
    win::CopyDataReceiver second(name, nullptr);
    EXPECT_FALSE(second.listen());

    EXPECT_EQ(win::sendCopyData(name, 3, 4, "data", 5000), -5);
    EXPECT_EQ(seen.sender, 3);
    EXPECT_EQ(seen.tag, 4u);
    EXPECT_EQ(seen.data, "data");
    EXPECT_EQ(win::sendCopyData(uniqueName("nobody"), 3, 4, "data"), 0);
}

TEST(CopyData, TheReceiverLearnsTheSendingProcessAndTheSenderTheListeningOne) {
    static int argc = 1;
    static char arg0[] = "platform_win_tests";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    const QString name = uniqueName("pid");
    // Neither a process id nor the 0 of an absent receiver, so a handler that did not run shows
    // up.
    qint64 seen = -1;
    win::CopyDataReceiver receiver(name, [&](const win::CopyDataBlock& b) -> qint64 {
        seen = b.peerPid;
        return 1;
    });
    ASSERT_TRUE(receiver.listen()) << receiver.errorString().toStdString();
    EXPECT_EQ(win::sendCopyData(name, 1, 1, "x"), 1);
    EXPECT_EQ(seen, QCoreApplication::applicationPid());
    EXPECT_EQ(win::copyDataReceiverPid(name), QCoreApplication::applicationPid());
    EXPECT_EQ(win::copyDataReceiverPid(uniqueName("nobody")), 0);
}
