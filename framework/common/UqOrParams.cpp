/*
 * Splits the program's arguments into named parameters and positional ones and answers queries
 * about them. The arguments come from the application, from the process itself or from a given
 * command line, and each source ends in parseArguments. Named parameters are stored as
 * "name=value" strings, which GetByName searches in order. Errors go to the framework's log and
 * not to the caller, so they are recorded only if the log manager already exists.
 */
#include "framework/common/UqOrParams.h"

#include "framework/common/UqOrLogManager.h"

#include "platform/rtl/CommandLine.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QFile>

std::unique_ptr<TqOrParamManager> qOrParamManager;

namespace {

// The program's arguments: the application's, or the process's own before an application exists.
QStringList processArguments() {
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    // Every argument in this file ends with a zero byte, so "app\0-x\0" splits into "app", "-x"
    // and an empty piece, which is dropped below.
    QStringList args;
    if (cmdline.open(QIODevice::ReadOnly))
        for (const QByteArray& a : cmdline.readAll().split('\0'))
            args << QString::fromLocal8Bit(a);
    if (!args.isEmpty())
        args.removeLast();  // after the last terminator
    return args;
}

}  // namespace

TqOrParamManager::TqOrParamManager() {
    const QStringList args = processArguments();
    // The joined text is kept only for CommandLine(); parsing uses the list, so an argument
    // containing spaces stays whole.
    commandLine_ = args.join(u' ');
    parseArguments(args);
}

TqOrParamManager::TqOrParamManager(const QString& commandLine) {
    Parse(commandLine);
}

void TqOrParamManager::Parse(const QString& commandLine) {
    commandLine_ = commandLine;
    parseArguments(rtl::splitCommandLine(commandLine));
}

void TqOrParamManager::parseArguments(const QStringList& args) {
    try {
        for (qsizetype i = 1; i < args.size(); ++i) {
            if (args[i].startsWith(u'-')) {
                const QString name = args[i].mid(1);
                // The value is consumed by the ++i. "-a -b c" gives "a=-b" and the positional "c";
                // a switch at the very end gets an empty value.
                const QString value = i + 1 < args.size() ? args[++i] : QString();
                named_.add(name + u'=' + value);
            } else {
                positional_.add(args[i]);
            }
        }
    } catch (const std::exception&) {
        qOrLogUnknownError();
    }
}

QString TqOrParamManager::GetByName(const QString& name) const {
    for (int i = 0; i < named_.count(); ++i)
        if (named_.name(i).compare(name, Qt::CaseInsensitive) == 0)
            return named_.valueFromIndex(i);
    return QString();
}

QString TqOrParamManager::GetByNumber(int n) const {
    try {
        // Thrown inside the try on purpose: qOrLogUnknownError describes the exception being
        // handled, so it must be called from the handler.
        if (n < 0 || n >= positional_.count())
            rtl::throwStringListIndexError(n);
        return positional_.at(n);
    } catch (const std::exception&) {
        qOrLogUnknownError();
        return QString();
    }
}
