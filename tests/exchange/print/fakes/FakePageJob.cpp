// A stand-in for the old print module in the print bridge tests: it takes the program's commands on the
// module's window and reads what the program wrote into PAGEJOB.INI, as the module does. Every start
// and every command is a line of the log file FAKE_PAGEJOB_LOG (fields separated by tabs): "start" and
// the arguments; the command number, the keys of its section as key=value, and for command 3 whether
// VORARO.DBF lay in the work folder. The test steers it through the environment: FAKE_PAGEJOB_START
// ("die": it ends before it opens its window), FAKE_PAGEJOB_ANSWER_<n> (the answer to command n instead
// of n), FAKE_PAGEJOB_PRINTDATA (the [AddPrintInfo] PrintData it writes for command 4),
// FAKE_PAGEJOB_DELAY_MS (how long each command takes), FAKE_PAGEJOB_HOLD (a file name: with each command
// it writes that name with ".held" added and answers only once the file itself is there, which it then
// removes, so that a test sees the program while the module works) and FAKE_PAGEJOB_QUIT_AFTER (the
// command after which it closes). It closes after command 6, and after two minutes in any case.
#include "exchange/print/PrintModule.h"
#include "platform/win/CopyData.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QtEndian>

namespace {

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

void logLine(const QStringList& fields) {
    QFile log(env("FAKE_PAGEJOB_LOG"));
    if (log.fileName().isEmpty() || !log.open(QIODevice::Append))
        return;
    log.write((fields.join(u'\t') + u'\n').toUtf8());
}

QString realPath(const QString& stored) {
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

QString sectionOf(int command) {
    switch (command) {
        case 1:
        case 2:
            return QStringLiteral("PrintInfo");
        case 3:
            return QStringLiteral("PrintDocData");
        case 8:
        case 9:
        case 10:
        case 12:
            return QStringLiteral("ErrPrintInfo");
        case 4:
        case 7:
        case 11:
            return QStringLiteral("AddPrintInfo");
        default:
            return {};
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    logLine(QStringList{QStringLiteral("start")} + arguments);
    if (env("FAKE_PAGEJOB_START") == QLatin1String("die"))
        return 0;
    QString work;
    for (const QString& a : arguments)
        if (a.startsWith(QLatin1String("/D:")))
            work = a.mid(3);
    win::IniFile exchange(work + QStringLiteral("PAGEJOB.INI"));

    win::CopyDataReceiver window(PrintModuleWindowName(), [&](const win::CopyDataBlock& block) -> qint64 {
        if (block.tag != kPrintModuleMessage || block.data.size() != 4)
            return 0;
        const int command = qFromLittleEndian<qint32>(block.data.constData());
        QStringList fields{QString::number(command)};
        if (const QString section = sectionOf(command); !section.isEmpty())
            for (const auto& [key, value] : exchange.entries(section))
                fields << key + u'=' + value;
        if (command == 3)
            fields << QStringLiteral("VORARO=") +
                          (QFileInfo::exists(realPath(work + QStringLiteral("VORARO.DBF"))) ? u'1' : u'0');
        logLine(fields);
        if (const int delay = env("FAKE_PAGEJOB_DELAY_MS").toInt(); delay > 0)
            QThread::msleep(delay);
        if (const QString release = env("FAKE_PAGEJOB_HOLD"); !release.isEmpty()) {
            QFile held(release + QStringLiteral(".held"));
            held.open(QIODevice::WriteOnly);
            held.close();
            while (!QFile::exists(release))
                QThread::msleep(5);
            QFile::remove(release);
        }
        if (command == 4)
            exchange.writeString(QStringLiteral("AddPrintInfo"), QStringLiteral("PrintData"),
                                 env("FAKE_PAGEJOB_PRINTDATA"));
        if (command == 6 || QString::number(command) == env("FAKE_PAGEJOB_QUIT_AFTER"))
            QTimer::singleShot(50, &app, &QCoreApplication::quit);
        const QString answer =
            env(QStringLiteral("FAKE_PAGEJOB_ANSWER_%1").arg(command).toLatin1().constData());
        return answer.isEmpty() ? command : answer.toLongLong();
    });
    if (!window.listen()) {
        logLine({QStringLiteral("busy")});
        return 3;
    }
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}
