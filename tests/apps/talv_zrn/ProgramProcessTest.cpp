// The program started as a user starts it, as a process of its own: a copy of the program's test build in
// a program folder of its own (beside its own marker and VERSION.INI, so that tests run side by side),
// headless, its dialogs answered by the scripted user of a script file, and ended by the system's
// terminating signal.
#include "platform/win/FileLock.h"
#include "support/ExternalDocumentsTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <functional>

namespace {

QString stored(const QString& path) {
    return QString(path).replace(u'/', u'\\');
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

bool waitFor(const std::function<bool()>& done, int ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A field of the test hook's record: "\\", "\r" and "\n" stand for themselves.
QString unescaped(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A dialog as the test build wrote it down.
struct Asked {
    QString sort, title, text, buttons;
};

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir r(root.path());
        ASSERT_TRUE(r.mkpath("prog") && r.mkpath("work") && r.mkpath("config"));
        const QString binary = QStringLiteral(TALV_BINARY_DIR "/tests/apps/talv_zrn/talv_zrn_scripted");
        exe = prog("talv_zrn");
        if (::link(binary.toLocal8Bit().constData(), exe.toLocal8Bit().constData()) != 0) {
            ASSERT_TRUE(QFile::copy(binary, exe)) << "built program missing: " << binary.toStdString();
        }
        writeFile(prog("VERSION.INI"), "[Main]\r\nIndexOnly=False\r\n");
        // The main window reads the external documents when it is first shown; an empty list will do.
        ASSERT_TRUE(r.mkpath("prog/DBF"));
        testsupport::makeEmptyExternalDocuments(prog("DBF/EXTDOCS.DBF").toStdString());
        // A work folder used before: its common folder is settled, so the start asks nothing about it.
        writeFile(work("TALVIR.INI"), "[GtdGlobals]\r\nSharedDir=" + stored(work()).toUtf8() + "\r\n");
    }
    void TearDown() override {
        for (auto& p : running) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString prog(const QString& name = QString()) const { return root.filePath("prog/" + name); }
    QString work(const QString& name = QString()) const { return root.filePath("work/" + name); }
    QString lockFile() const { return work("TALVIR.BLK"); }

    void trace() { writeFile(prog("DROMEL.DEB"), ""); }

    // Starts the program; the script answers its dialogs in order.
    QProcess* start(const QStringList& args, const QStringList& script = {}, const QString& name = "a") {
        const QString scriptFile = root.filePath("dialogs-" + name);
        writeFile(scriptFile, script.join('\n').toUtf8());
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("TALV_TEST_DIALOGS", scriptFile);
        // The program folder has no tables for the first showing's data check.
        env.insert("TALV_TEST_NO_DATA_CHECK", "1");
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(root.path());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(exe, args);
        EXPECT_TRUE(p->waitForStarted(5000));
        running.push_back(std::move(p));
        return running.back().get();
    }

    std::vector<Asked> asked(const QString& name = "a") const {
        std::vector<Asked> out;
        for (const QByteArray& line : readAll(root.filePath("dialogs-" + name + ".asked")).split('\n')) {
            if (line.isEmpty())
                continue;
            QStringList f = QString::fromUtf8(line).split('\t');
            for (QString& s : f)
                s = unescaped(s);
            while (f.size() < 4)
                f << QString();
            out.push_back({f[0], f[1], f[2], f[3]});
        }
        return out;
    }

    // The program runs its loop: it holds the work folder's lock.
    static bool holdsLock(const QString& path) {
        try {
            win::LockedFile::open(path.toStdString(), win::ShareMode::Shared);
            return false;
        } catch (const win::FileBusyError&) {
            return true;
        } catch (const win::FileError&) {
            return false;
        }
    }

    void waitRunning(QProcess* p, const QString& lock) {
        ASSERT_TRUE(waitFor([&] { return holdsLock(lock) || p->state() == QProcess::NotRunning; }));
        ASSERT_EQ(p->state(), QProcess::Running) << "the program ended instead of running";
        // The lock is taken before the settings check and the windows; the loop runs once the last marker
        // is out, which only a traced start shows.
        if (QFile::exists(prog("DROMEL.DEB"))) {
            ASSERT_TRUE(waitFor([&] { return readAll(prog("talv_zrn.log")).contains("=11="); }));
        }
    }

    int terminate(QProcess* p) {
        ::kill(pid_t(p->processId()), SIGTERM);
        EXPECT_TRUE(p->waitForFinished(10000));
        return p->exitCode();
    }

    int finish(QProcess* p) {
        EXPECT_TRUE(p->waitForFinished(15000));
        return p->exitCode();
    }

    QTemporaryDir root;
    QString exe;
    std::vector<std::unique_ptr<QProcess>> running;
};

TEST_F(Program, TracedStartWritesEveryMarkerAndTheEndRemovesTheLock) {
    trace();
    QProcess* p = start({"/D:" + work()});
    waitRunning(p, lockFile());
    EXPECT_EQ(terminate(p), 0);
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(QFile::exists(lockFile()));

    QByteArray expected =
        "=========== WinTalv - Start; CurrDir=" + stored(root.path()).toUtf8() + " =================\r\n";
    for (const char* m : {"=1=",     "=2=",      "=3=",     "=4=",     "=1.0.0=", "=1.0.1=", "=1.0.2=",
                          "=1.0.3=", "=1.0.4=",  "=1.0.5=", "=D1.0=",  "=D1.1=",  "=D1.2=",  "=D1.3=",
                          "=D1.4=",  "=D1.5=",   "=D1.9=",  "=1.0.6=", "=1.0.7=", "=1.1=",   "=1.2=",
                          "=1.3=",   "=1.4=",    "=1.5=",   "=6=",     "=M1.1=",  "=M1.2=",  "=M1.3=",
                          "=M1.4=",  "=M1.5=",   "=M1.6=",  "=M1.7=",  "=M1.8=",  "=M1.9=",  "=M1.10=",
                          "=M1.11=", "=M1.999=", "=7=",     "=8=",     "=9a=",    "=9b=",    "=10= - Release",
                          "=11="})
        expected += QByteArray(m) + "\r\n";
    // The main window's own markers of its showing may follow.
    EXPECT_EQ(readAll(prog("talv_zrn.log")).left(expected.size()), expected);

    // A blank archive folder setting became the program folder's ARCHIV and was stored back.
    const QByteArray ini = readAll(work("TALVIR.INI"));
    EXPECT_TRUE(ini.contains("ArchDir=" + stored(prog()).toUtf8() + "ARCHIV\\\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("SharedDir=" + stored(work()).toUtf8() + "\r\n")) << ini.toStdString();
    EXPECT_TRUE(asked().empty());
}

TEST_F(Program, WithoutTheMarkerTheOldLogGoesAndNoneIsWritten) {
    writeFile(prog("talv_zrn.log"), "=1=\r\n");
    QProcess* p = start({"/D:" + work()});
    waitRunning(p, lockFile());
    EXPECT_FALSE(QFile::exists(prog("talv_zrn.log")));
    EXPECT_EQ(terminate(p), 0);
    EXPECT_FALSE(QFile::exists(prog("talv_zrn.log")));
}

TEST_F(Program, FirstWorkFolderArgumentCountsInAnyCase) {
    trace();
    ASSERT_TRUE(QDir(root.path()).mkpath("other"));
    QFile::remove(work("TALVIR.INI"));
    // A new work folder names no common folder yet: the start offers the work folder.
    QProcess* p = start({"-S", "/d:" + work(), "/D:" + root.filePath("other")}, {"press Да"});
    waitRunning(p, lockFile());
    EXPECT_FALSE(QFile::exists(root.filePath("other/TALVIR.BLK")));
    EXPECT_TRUE(QFile::exists(work("TALVIR.INI")));
    const std::vector<Asked> q = asked();
    ASSERT_EQ(q.size(), 1u);
    // Paths are shown as this machine's own; the settings keep the stored form.
    EXPECT_EQ(q[0].text, "Каталог общих файлов  не найден. Заменить его на " + work() +
                             "  ?\r(Для выбора другого каталога выберите НЕТ)");
    EXPECT_EQ(terminate(p), 0);
    EXPECT_TRUE(readAll(work("TALVIR.INI")).contains("SharedDir=" + stored(work()).toUtf8() + "\r\n"));
}

TEST_F(Program, SecondStartInTheSameWorkFolderIsRefused) {
    trace();
    QProcess* first = start({"/D:" + work()});
    waitRunning(first, lockFile());

    QProcess* second = start({"/D:" + work()}, {"press OK"}, "b");
    EXPECT_NE(finish(second), 0);
    const std::vector<Asked> q = asked("b");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].title, "Ошибка");
    EXPECT_TRUE(
        q[0].text.startsWith("Программа запущена из этого каталога.\nОбнаружено наличие запуска АРМа"))
        << q[0].text.toStdString();
    EXPECT_EQ(q[0].buttons, "OK");

    // The first copy runs on and keeps its lock.
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(holdsLock(lockFile()));
    EXPECT_EQ(terminate(first), 0);
    EXPECT_FALSE(QFile::exists(lockFile()));
}

TEST_F(Program, LockFileLeftByABadEndAsksAndSetsIndexOnlyFromTheAnswer) {
    trace();
    const struct {
        const char* step;
        const char* indexOnly;
    } cases[] = {{"press OK", "IndexOnly=True\r\n"}, {"escape", "IndexOnly=False\r\n"}};
    for (const auto& c : cases) {
        writeFile(prog("VERSION.INI"), "[Main]\r\nIndexOnly=Maybe\r\n");
        writeFile(lockFile(), "");
        QProcess* p = start({"/D:" + work()}, {c.step}, c.step);
        waitRunning(p, lockFile());
        const std::vector<Asked> q = asked(c.step);
        ASSERT_EQ(q.size(), 1u) << c.step;
        EXPECT_EQ(q[0].title, "Подтверждение");
        EXPECT_TRUE(q[0].text.startsWith("Сеанс некорректно завершен\nПредыдущий сеанс работы с программой"));
        EXPECT_EQ(readAll(prog("VERSION.INI")), QByteArray("[Main]\r\n") + c.indexOnly) << c.step;
        EXPECT_EQ(terminate(p), 0);
        EXPECT_FALSE(QFile::exists(lockFile()));
    }
}

TEST_F(Program, FirstRunWarnsCancelEndsWithoutLockAndIgnoreCopiesTheSettings) {
    trace();
    QFile::remove(work("TALVIR.INI"));
    writeFile(prog("TALVIR.INI"), "[GtdGlobals]\r\nSharedDir=\\nowhere\\shared\\\r\n");
    const QString warning = "Вы еще не запускали АРМ талвира Талвир из каталога \r" + work();

    QProcess* cancelled = start({"/D:" + work()}, {"press Отмена"}, "cancel");
    EXPECT_NE(finish(cancelled), 0);
    std::vector<Asked> q = asked("cancel");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].title, "Предупреждение");
    EXPECT_EQ(q[0].text, warning);
    EXPECT_FALSE(QFile::exists(work("TALVIR.INI")));
    // The refused start took its own lock file away: the next start sees no bad end.
    EXPECT_FALSE(QFile::exists(lockFile()));

    QProcess* ignored = start({"/D:" + work()}, {"press Пропустить", "press Да"}, "ignore");
    waitRunning(ignored, lockFile());
    q = asked("ignore");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].text, warning);
    EXPECT_EQ(q[1].text, "Каталог общих файлов /nowhere/shared/ не найден. Заменить его на " + work() +
                             "  ?\r(Для выбора другого каталога выберите НЕТ)");
    EXPECT_EQ(terminate(ignored), 0);
    const QByteArray ini = readAll(work("TALVIR.INI"));
    EXPECT_TRUE(ini.contains("[Main]\r\nVersion=0.00\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("SharedDir=" + stored(work()).toUtf8() + "\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[Fonts]\r\nAFont=Arial Cyr\r\n")) << ini.toStdString();
}

}  // namespace

namespace {

TEST_F(Program, UsersTableWithUsersRefusesTheStartBeforeTheLock) {
    trace();
    QByteArray header(32, '\0');
    header[0] = 0x03;
    header[4] = 1;  // one user record
    writeFile(prog("ADMIN.DBF"), header);
    QProcess* p = start({"/D:" + work()}, {"press OK"});
    EXPECT_NE(finish(p), 0);
    const std::vector<Asked> q = asked();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].title, "Проверка пароля...");
    // The header promises a record the file does not hold: the table cannot be read.
    EXPECT_TRUE(q[0].text.startsWith("Невозможно прочитать файл паролей ")) << q[0].text.toStdString();
    EXPECT_TRUE(q[0].text.contains("ADMIN.DBF")) << q[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(lockFile()));
    EXPECT_TRUE(readAll(prog("talv_zrn.log")).endsWith("=1.0.4=\r\n=6=\r\n"));
}

}  // namespace

namespace {

TEST_F(Program, WorkFolderThatCannotBeMadeCurrentEndsTheStartWithAnInOutError) {
    QProcess* p = start({"/D:" + root.filePath("missing")}, {"press OK"});
    EXPECT_NE(finish(p), 0);
    const std::vector<Asked> q = asked();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].sort, "error");
    EXPECT_TRUE(q[0].text.contains("missing")) << q[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(root.filePath("missing")));
}

}  // namespace
