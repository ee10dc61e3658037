// A stand-in for the communication manager, copied into a test's manager folder as ZEM_WIN.EXE or
// ZEM.EXE. It speaks the manager's side of the protocol: it records each command line in CALLS.LOG
// (the words joined by "|", and for PREPAREMAIL the script's lines after "SCRIPT:"), holds TALVREL.LCK
// while it "works", and on a GETMAIL moves the files of the folder ANSWER into the ReceivePath of its
// TALVREL.CFG. What it does is steered by files of its folder:
//   NOLOCK    never make the lock file
//   LOCKMS    how long the lock is held, in milliseconds (default 150)
//   ANSWERAT  the GETMAIL (counted from 1) that brings the answer (default: the first)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

namespace {

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

void appendLine(const QString& path, const QString& line) {
    QFile f(path);
    if (f.open(QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

QString receivePath(const QDir& home) {
    for (const QString& line : readText(home.filePath(QStringLiteral("TALVREL.CFG"))).split(u'\n')) {
        const QString l = line.trimmed();
        if (l.startsWith(QLatin1String("ReceivePath="), Qt::CaseInsensitive))
            return l.mid(12).trimmed();
    }
    return {};
}

int getMailCalls(const QDir& home) {
    int n = 0;
    for (const QString& line : readText(home.filePath(QStringLiteral("CALLS.LOG"))).split(u'\n'))
        if (line.startsWith(QLatin1String("GETMAIL")))
            ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QDir home(QCoreApplication::applicationDirPath());
    QStringList args = app.arguments().mid(1);
    const QString log = home.filePath(QStringLiteral("CALLS.LOG"));
    const QString lock = home.filePath(QStringLiteral("TALVREL.LCK"));
    const bool withLock = !QFileInfo::exists(home.filePath(QStringLiteral("NOLOCK")));
    if (withLock) {
        QFile f(lock);
        f.open(QIODevice::WriteOnly);
    }
    appendLine(log, args.join(u'|'));
    if (!args.isEmpty() && args[0] == u"PREPAREMAIL" && args.size() > 2)
        appendLine(log, QStringLiteral("SCRIPT:") +
                            readText(args[2]).replace(QLatin1String("\r\n"), QStringLiteral("|")));
    if (!args.isEmpty() && args[0] == u"GETMAIL") {
        const QString at = readText(home.filePath(QStringLiteral("ANSWERAT"))).trimmed();
        const int wanted = at.isEmpty() ? 1 : at.toInt();
        const QDir answer(home.filePath(QStringLiteral("ANSWER")));
        if (answer.exists() && getMailCalls(home) >= wanted) {
            const QDir target(receivePath(home));
            for (const QString& name : answer.entryList(QDir::Files))
                QFile::rename(answer.filePath(name), target.filePath(name));
        }
    }
    const QString ms = readText(home.filePath(QStringLiteral("LOCKMS"))).trimmed();
    QThread::msleep(ms.isEmpty() ? 150 : ms.toULong());
    if (withLock)
        QFile::remove(lock);
    return 0;
}
