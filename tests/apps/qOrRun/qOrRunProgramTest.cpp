// The launcher as a user starts it: a copy of the program in a folder of its own with its start file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

class Launcher : public testing::Test {
  protected:
    Launcher() {
        EXPECT_TRUE(QFile::copy(QORRUN_PROGRAM, path("launch")));
        QDir(dir_.path()).mkpath("bin");
        QDir(dir_.path()).mkpath("sys");
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& text, bool executable = false) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QString read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A fake program that records its arguments, folder and search path, then runs the rest of its script.
    void fake(const QByteArray& rest = "") const {
        write("fake.sh",
              "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"" + path("out.txt").toUtf8() +
                  "\"\npwd >> \"" + path("out.txt").toUtf8() + "\"\necho \"$PATH\" >> \"" +
                  path("out.txt").toUtf8() + "\"\n" + rest,
              true);
    }
    int launch(const QStringList& arguments = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QORRUN_TEST_MARK", path("mark.txt"));
        env.insert("QORRUN_TEST_PACKAGE", QORRUN_PACKAGE);
        env.insert("XDG_CONFIG_HOME", path("config"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(path("launch"), arguments);
        EXPECT_TRUE(p.waitForFinished(20000));
        errors = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }
    QStringList trace() const { return read("trace.txt").split("\r\n", Qt::SkipEmptyParts); }

    QString errors;

  private:
    QTemporaryDir dir_;
};

const QByteArray kRunHere = "[Run]\r\nCreateProcess=1\r\nSystemDir=EXE@sys\r\nDebug=EXE@trace.txt\r\n";

}  // namespace

TEST_F(Launcher, StartsTheProgramInItsFolderWithTheSearchPath) {
    fake();
    write("launch.RES",
          "[Path]\r\nEXE@bin=\r\nSYSTEM@=\r\n[Command]\r\nEXE@fake.sh=@\r\n1=#\"\r\n2=#\"[\r\n" + kRunHere +
              "Wait=0\r\n");
    EXPECT_EQ(launch({"a b"}), 0);
    const QStringList out = read("out.txt").split('\n');
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out[0], "[a b]");
    EXPECT_EQ(out[1], QFileInfo(path("sys")).canonicalFilePath());
    EXPECT_TRUE(out[2].startsWith(path("bin") + ":")) << out[2].toStdString();

    const QStringList lines = trace();
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "CMD=" + path("fake.sh") + " \"a b\"");
    EXPECT_TRUE(lines[1].startsWith("PATH=" + path("bin") + ";")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(";"));
    EXPECT_EQ(lines[2], "SYSTEMDIR=" + path("sys"));
    EXPECT_EQ(lines[3], "WORKDIR=" + path("launch").chopped(7));
    EXPECT_EQ(lines.mid(4, 3), (QStringList{"WAIT=0", "TERMINATE=0", "DEBUG=" + path("trace.txt")}));
    EXPECT_EQ(lines[7], "EXITCODE=0");
    EXPECT_TRUE(lines[8].startsWith("EXITMESSAGE="));
}

TEST_F(Launcher, WaitsAsToldAndTerminates) {
    // Wait 0: to the end.
    fake("sleep 0.3\necho end > \"" + path("end.txt").toUtf8() + "\"\n");
    write("launch.RES", "[Command]\r\nEXE@fake.sh=@\r\n" + kRunHere + "Wait=0\r\n");
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(read("end.txt"), "end\n");

    // Wait 200: no longer than that; the program runs on.
    QFile::remove(path("end.txt"));
    fake("echo $$ > \"" + path("pid.txt").toUtf8() + "\"\nsleep 30\n");
    write("launch.RES", "[Command]\r\nEXE@fake.sh=@\r\n" + kRunHere + "Wait=200\r\n");
    EXPECT_EQ(launch(), 0);
    const pid_t running = read("pid.txt").trimmed().toInt();
    ASSERT_GT(running, 0);
    EXPECT_EQ(::kill(running, 0), 0);
    ::kill(running, SIGKILL);

    // Wait -1 with Terminate: ended at once (perhaps before it could write anything).
    QFile::remove(path("pid.txt"));
    write("launch.RES", "[Command]\r\nEXE@fake.sh=@\r\n" + kRunHere + "Wait=-1\r\nTerminate=1\r\n");
    EXPECT_EQ(launch(), 0);
    const pid_t ended = read("pid.txt").trimmed().toInt();
    if (ended > 0) {
        EXPECT_NE(::kill(ended, 0), 0);
    }
    EXPECT_EQ(trace().value(5), "TERMINATE=1");
}

TEST_F(Launcher, AProgramThatDoesNotStartShowsOnlyInTheTrace) {
    for (const QByteArray command : {"[Command]\r\nEXE@missing.exe=@\r\n", "", "[Command]\r\n1=#\r\n"}) {
        write("launch.RES", command + kRunHere);
        EXPECT_EQ(launch(), 0) << command.toStdString();
        EXPECT_EQ(errors, "");
        const QStringList lines = trace();
        ASSERT_EQ(lines.size(), 9) << command.toStdString();
        EXPECT_EQ(lines[7], "EXITCODE=2");
        // The system's reason in the program's words, in the trace's code page (1251).
        QFile file(path("trace.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().endsWith("EXITMESSAGE=\xCD\xE5\xF2 \xF2\xE0\xEA\xEE\xE3\xEE \xF4\xE0\xE9\xEB\xE0 "
                                            "\xE8\xEB\xE8 \xEF\xE0\xEF\xEA\xE8\r\n"));
    }
    write("launch.RES", "[Command]\r\nx=#\r\n" + kRunHere);
    EXPECT_NE(launch(), 0);
    EXPECT_TRUE(errors.contains("is not a valid integer")) << errors.toStdString();
}

TEST_F(Launcher, LoaderPackage) {
    // No start file: all defaults, so the loader package, which is not there.
    EXPECT_EQ(launch(), 1);
    EXPECT_TRUE(errors.startsWith("Can't load package qOrLoader100a.bpl.\n")) << errors.toStdString();

    write("launch.RES", "[Run]\r\nDebug=EXE@trace.txt\r\nLoaderPackage=none.bpl\r\n");
    EXPECT_EQ(launch(), 1);
    EXPECT_TRUE(errors.startsWith("Can't load package none.bpl.\n")) << errors.toStdString();
    EXPECT_EQ(trace().size(), 7);  // no exit lines

    // Found through the search path, its Init runs and returns.
    write("launch.RES", "[Path]\r\n" QORRUN_LOADER_DIR
                        "=\r\n[Run]\r\nDebug=EXE@trace.txt\r\n"
                        "LoaderPackage=qorrunloader.bpl\r\n");
    EXPECT_EQ(launch(), 0) << errors.toStdString();
    EXPECT_EQ(read("mark.txt"), "init handle\npackage loaded\n");
    EXPECT_EQ(trace().value(7), "EXITCODE=0");
}

namespace {

TEST_F(Launcher, TheViewerPackageThroughItsLoader) {
    // The loader holds the framework program; the viewer package it loads registers the application,
    // whose start-up shows the viewer window and whose shut-down frees it.
    write("launch.RES", "[Path]\r\n" QORVIEW_LOADER_DIR
                        "=\r\n[Run]\r\nDebug=EXE@trace.txt\r\nLoaderPackage=qorviewloader.bpl\r\n");
    qputenv("QORVIEW_TEST_PACKAGE", QORVIEW_PACKAGE);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(launch(), 0) << errors.toStdString();
    EXPECT_EQ(read("mark.txt"), "package loaded\nshown: Corvanta DB Viewer\nafter shut-down: \n");
    EXPECT_EQ(trace().value(7), "EXITCODE=0");
}

}  // namespace
