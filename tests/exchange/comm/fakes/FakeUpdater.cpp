// A stand-in for the update program and the installer, copied into a test's folder as INTEGR.EXE,
// MAINTAIN.EXE or INSTALL.EXE. It writes ARGS.LOG beside itself: "DIR=" and the folder it was started in,
// then each of its arguments on a line of its own. The file is renamed into place whole, so a test that
// sees it reads it complete.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QDir home(QCoreApplication::applicationDirPath());
    QByteArray text = "DIR=" + QDir::currentPath().toUtf8() + '\n';
    for (const QString& argument : app.arguments().mid(1))
        text += argument.toUtf8() + '\n';
    const QString part = home.filePath(QStringLiteral("ARGS.LOG.part"));
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    f.write(text);
    f.close();
    QFile::remove(home.filePath(QStringLiteral("ARGS.LOG")));
    return QFile::rename(part, home.filePath(QStringLiteral("ARGS.LOG"))) ? 0 : 1;
}
