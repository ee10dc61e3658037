// The outside print programs of the print bridge's tests, put into a program folder: the old print
// module (the fake built with the tests, linked in as PAGEJOB.EXE), the print library (the fake copied
// in as treport) and the print program and qorcdoc (scripts that keep each command line and the task
// file they were given). The module's window is a socket in the runtime folder, which each test gets
// of its own, so that tests running at once never meet; a module still running when the test ends is
// ended. The fakes' logs lie in the log folder.
#pragma once

#include "exchange/print/PrintModule.h"
#include "platform/win/CopyData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <signal.h>
#include <sys/types.h>

#include <vector>

namespace testsupport {

class PrintFakes {
  public:
    PrintFakes(const QString& programFolder, const QString& logFolder)
        : program_(programFolder), logs_(logFolder) {
        QDir().mkpath(logs_ + QStringLiteral("/run"));
        QFile::setPermissions(logs_ + QStringLiteral("/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setEnv("XDG_RUNTIME_DIR", logs_ + QStringLiteral("/run"));
        setEnv("FAKE_PAGEJOB_LOG", logs_ + QStringLiteral("/pagejob.log"));
        setEnv("FAKE_TREPORT_LOG", logs_ + QStringLiteral("/treport.log"));
    }
    ~PrintFakes() {
        if (const qint64 module = win::copyDataReceiverPid(PrintModuleWindowName()); module > 0) {
            ::kill(pid_t(module), SIGTERM);
            QElapsedTimer clock;
            clock.start();
            while (win::copyDataReceiverPid(PrintModuleWindowName()) != 0 && clock.elapsed() < 5000)
                QThread::msleep(10);
        }
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    PrintFakes(const PrintFakes&) = delete;
    PrintFakes& operator=(const PrintFakes&) = delete;

    // An environment variable for the test's length (the fakes are steered by theirs).
    void setEnv(const char* name, const QString& value) {
        saved_.emplace_back(QByteArray(name), qEnvironmentVariableIsSet(name)
                                                  ? std::optional<QByteArray>(qgetenv(name))
                                                  : std::nullopt);
        qputenv(name, value.toUtf8());
    }

    void installModule(const QString& fake) const {
        QFile::link(fake, program_ + QStringLiteral("/PAGEJOB.EXE"));
    }
    void installLibrary(const QString& fake) const {
        QFile::copy(fake, program_ + QStringLiteral("/libtreport.so"));
    }
    // The print program ("qorprint") or qorcdoc, in its folder of the program folder.
    void installProgram(const QString& name) const {
        QDir(program_).mkpath(name);
        const QString path = programPath(name);
        QFile script(path);
        script.open(QIODevice::WriteOnly);
        script.write(
            "#!/bin/sh\n"
            "printf '%s\\n' \"$#:$*\" >> \"$0.calls\"\n"
            "cp \"$(printf '%s' \"$1\" | tr '\\\\' '/')\" \"$0.task\"\n");
        script.close();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

    QStringList moduleLog() const { return lines(logs_ + QStringLiteral("/pagejob.log")); }
    QStringList libraryLog() const { return lines(logs_ + QStringLiteral("/treport.log")); }
    // The command lines the program was run with: the number of arguments, ":" and the arguments.
    QStringList programCalls(const QString& name) const {
        return lines(programPath(name) + QStringLiteral(".calls"));
    }
    // The task file the program was last given, as it was then.
    QString programTask(const QString& name) const {
        QFile task(programPath(name) + QStringLiteral(".task"));
        return task.open(QIODevice::ReadOnly) ? QString::fromUtf8(task.readAll()) : QString();
    }
    // The module's commands in the order they came, without their sections.
    QStringList moduleCommands() const {
        QStringList commands;
        for (const QString& line : moduleLog())
            commands << line.section(u'\t', 0, 0);
        return commands;
    }
    // The keys of the module's n-th line (from 0) as key=value.
    QStringList moduleFields(int line) const {
        const QStringList all = moduleLog();
        return line < all.size() ? all[line].split(u'\t').mid(1) : QStringList();
    }

  private:
    QString programPath(const QString& name) const {
        return program_ + u'/' + name + u'/' + name + QStringLiteral(".exe");
    }
    static QStringList lines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QString program_;
    QString logs_;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

}  // namespace testsupport
