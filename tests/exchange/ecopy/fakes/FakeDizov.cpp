// A stand-in for the customs inspector's check program DIZOV.EXE, copied into a test's folder. It writes
// its arguments and its working folder into ARGS.TXT beside itself, then does what DIZOV.TODO beside it
// says, line by line, in the copy folder it was given (its second argument):
//   text NAME CONTENT   write the file NAME holding CONTENT
//   copy SOURCE NAME    copy the file SOURCE in as NAME
//   wait                run until a file STOP lies beside it, then write STOPPED there
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QDir home(QCoreApplication::applicationDirPath());
    const QStringList args = QCoreApplication::arguments().mid(1);
    write(home.filePath(QStringLiteral("ARGS.TXT")),
          (args.join(u'\n') + QStringLiteral("\nCWD=") + QDir::currentPath() + u'\n').toUtf8());
    const QDir copy(args.value(1));
    QFile todo(home.filePath(QStringLiteral("DIZOV.TODO")));
    if (!todo.open(QIODevice::ReadOnly))
        return 0;
    for (const QString& line : QString::fromUtf8(todo.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(u' ');
        if (words.value(0) == QLatin1String("text")) {
            write(copy.filePath(words.value(1)), words.mid(2).join(u' ').toUtf8());
        } else if (words.value(0) == QLatin1String("copy")) {
            QFile::remove(copy.filePath(words.value(2)));
            QFile::copy(words.value(1), copy.filePath(words.value(2)));
        } else if (words.value(0) == QLatin1String("wait")) {
            for (int i = 0; i < 3000 && !home.exists(QStringLiteral("STOP")); ++i)
                QThread::msleep(20);
            write(home.filePath(QStringLiteral("STOPPED")), "1");
        }
    }
    return 0;
}
