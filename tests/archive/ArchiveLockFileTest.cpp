// The archive lock file and its rules, tick by tick: the file's text, the request, the heartbeat, the
// poll over what another station does to the file between two ticks, failed writes, and two stations
// that ask at the same moment.
#include "archive/ArchiveLockFile.h"

#include "LockFolderTest.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace {

// "Петров" and "Станция-1" in Windows-1251.
const QByteArray kPetrov = QByteArray::fromHex("cfe5f2f0eee2");
const QByteArray kStation = QByteArray::fromHex("d1f2e0edf6e8ff2d31");
const TLockHolder kOwn{QStringLiteral("Петров"), QStringLiteral("Станция-1"), 0};
const QString kUnit = QLatin1String(" c") + QStringLiteral("екунд");  // with a Latin "c"

class LockFile : public LockFolderTest {
  protected:
    static QByteArray ownText(int seconds) {
        return kPetrov + "\r\n" + kStation + "\r\n" + QByteArray::number(seconds) + "\r\n";
    }
};

TEST_F(LockFile, ReadingTakesTheLinesBeforeAnError) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;  // nullptr: read whole
        TLockHolder after;  // read into a holder of "-", "-", -1
    };
    const Case cases[] = {
        {"three lines", kPetrov + "\r\nPC1\r\n12\r\n", nullptr, {"Петров", "PC1", 12}},
        {"no line end after the seconds", "ivanov\r\nPC1\r\n7", nullptr, {"ivanov", "PC1", 7}},
        {"empty", "", "Файл пустой", {"-", "-", -1}},
        {"one line", "ivanov\r\n", "Файл не полный", {"ivanov", "-", -1}},
        {"two lines", "ivanov\r\nPC1\r\n", "Файл не полный", {"ivanov", "PC1", -1}},
        {"seconds no number",
         "ivanov\r\nPC1\r\nx\r\n",
         "'x' is not a valid integer value",
         {"ivanov", "PC1", -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.bytes);
        TLockHolder holder{"-", "-", -1};
        try {
            ReadLockFile(path(), holder);
            EXPECT_EQ(c.error, nullptr);
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error ? c.error : "no error"));
        }
        EXPECT_EQ(holder.User, c.after.User);
        EXPECT_EQ(holder.Computer, c.after.Computer);
        EXPECT_EQ(holder.Seconds, c.after.Seconds);
    }
}

TEST_F(LockFile, NamesThatCannotBeWrittenAreUnknown) {
    EXPECT_EQ(LockHolderName("ivanov"), "ivanov");
    EXPECT_EQ(LockHolderName("Петров"), "Петров");
    EXPECT_EQ(LockHolderName(""), "Unknown");
    EXPECT_EQ(LockHolderName(QStringLiteral("用户")), "Unknown");
    const TLockHolder own = OwnLockHolder();
    EXPECT_FALSE(own.User.isEmpty());
    EXPECT_FALSE(own.Computer.isEmpty());
    EXPECT_EQ(own.Seconds, 0);
}

TEST_F(LockFile, WithoutAFileTheRequestTakesTheLockAndTheHeartbeatCountsTheSeconds) {
    TArchiveLock lock(stored(), kOwn);
    EXPECT_TRUE(lock.CanWrite());
    EXPECT_EQ(content(), ownText(0));
    lock.BeginWrite();
    EXPECT_TRUE(lock.Beating());
    EXPECT_EQ(content(), ownText(0));
    for (int second = 1; second <= 3; ++second) {
        lock.HeartbeatTick();
        EXPECT_EQ(content(), ownText(second));
        EXPECT_EQ(lock.TimerText(), QString::number(second) + kUnit);
    }
    lock.EndWrite();
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_FALSE(lock.Beating());
    lock.HeartbeatTick();
    EXPECT_FALSE(QFileInfo::exists(path()));
}

// What the holder does to the file before a tick, and what this station sees after it.
struct Tick {
    std::optional<QByteArray> file;  // the new content; nullopt: the file is deleted
    bool canWrite;
};

TEST_F(LockFile, ThePollTakesAStillLockOnlyOnItsThirdTickElseOnlyAGoneOne) {
    const QByteArray two = "ivanov\r\nPC1\r\n";
    const auto at = [](int s) {
        return std::optional<QByteArray>("ivanov\r\nPC1\r\n" + QByteArray::number(s) + "\r\n");
    };
    struct Case {
        const char* name;
        std::vector<Tick> ticks;
    };
    const Case cases[] = {
        {"standing still", {{at(5), false}, {at(5), false}, {at(5), true}}},
        {"beating, then standing still from the third tick",
         {{at(6), false},
          {at(7), false},
          {at(8), false},
          {at(8), false},
          {at(8), false},
          {std::nullopt, true}}},
        {"changing only between the second and third tick",
         {{at(5), false}, {at(5), false}, {at(6), false}, {at(6), false}, {std::nullopt, true}}},
        {"two lines", {{two, false}, {two, false}, {two, false}, {two, false}, {std::nullopt, true}}},
        {"empty", {{"", false}, {"", false}, {"", false}, {std::nullopt, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(*at(5));
        TArchiveLock lock(stored(), kOwn);
        EXPECT_FALSE(lock.CanWrite());
        EXPECT_EQ(content(), *at(5));
        lock.StartPolling();
        EXPECT_TRUE(lock.Polling());
        EXPECT_EQ(lock.UserText(), "ivanov");
        EXPECT_EQ(lock.ComputerText(), "PC1");
        EXPECT_EQ(lock.TimerText(), "5" + kUnit);
        QString shownSeconds = lock.TimerText();
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const Tick& t = c.ticks[i];
            if (t.file)
                put(*t.file);
            else
                QFile::remove(path());
            lock.PollTick();
            EXPECT_EQ(lock.RequestTicks(), int(i + 1));
            EXPECT_EQ(lock.CanWrite(), t.canWrite);
            EXPECT_EQ(lock.Polling(), !t.canWrite);
            // A file that does not read whole changes nothing shown.
            const bool whole = t.file && t.file->count('\n') == 3;
            if (whole)
                shownSeconds = QString::fromLatin1(t.file->split('\n')[2].trimmed()) + kUnit;
            if (!t.canWrite) {
                EXPECT_EQ(lock.TimerText(), shownSeconds);
                EXPECT_EQ(lock.UserText(), "ivanov");
            }
        }
        // A lock found gone is made again at once, so that no third station takes it meanwhile.
        if (!c.ticks.back().file) {
            EXPECT_EQ(content(), ownText(0));
        }
        lock.EndWrite();
        EXPECT_FALSE(QFileInfo::exists(path()));
    }
}

TEST_F(LockFile, FailedWritesChangeNothingVisible) {
    // A folder that is not there: nothing can be written, and the station goes on as if it held the lock.
    TArchiveLock lock(StoredFolder(QString::fromStdString(dir_.file("gone"))) + "lock.clt", kOwn);
    EXPECT_TRUE(lock.CanWrite());
    lock.BeginWrite();
    lock.HeartbeatTick();
    lock.HeartbeatTick();
    EXPECT_EQ(lock.TimerText(), "2" + kUnit);
    lock.EndWrite();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir_.file("gone"))));
}

TEST_F(LockFile, OfTwoStationsAskingAtOnceExactlyOneTakesTheLock) {
    // Each round both stations are let go at once; the child tells whether it won, and both let go of
    // their requests only after both have answered, so that the winner's file is there for the loser.
    int go[2], answer[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(answer), 0);
    ASSERT_EQ(pipe(done), 0);
    // Rounds enough that stations which only looked for the file before making it are caught both
    // taking the lock (a few times in a thousand rounds).
    constexpr int kRounds = 2000;
    const QString file = stored();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int round = 0; round < kRounds; ++round) {
            char c;
            if (::read(go[0], &c, 1) != 1)
                _exit(1);
            {
                TArchiveLock lock(file, {"child", "PC2", 0});
                const char won = lock.CanWrite() ? 'W' : 'L';
                (void)!::write(answer[1], &won, 1);
                if (::read(done[0], &c, 1) != 1)
                    _exit(1);
            }
            (void)!::write(answer[1], "D", 1);
        }
        _exit(0);
    }
    int bothWon = 0, noneWon = 0;
    for (int round = 0; round < kRounds; ++round) {
        (void)!::write(go[1], "G", 1);
        char childWon = 0;
        {
            TArchiveLock lock(file, kOwn);
            ASSERT_EQ(::read(answer[0], &childWon, 1), 1);
            const bool parentWon = lock.CanWrite();
            bothWon += parentWon && childWon == 'W';
            noneWon += !parentWon && childWon != 'W';
            (void)!::write(done[1], "E", 1);
        }
        char d = 0;
        ASSERT_EQ(::read(answer[0], &d, 1), 1);
        // The winner's request took its file along; the loser's left it alone until then.
        EXPECT_FALSE(QFileInfo::exists(path())) << "round " << round;
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(bothWon, 0);
    EXPECT_EQ(noneWon, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
