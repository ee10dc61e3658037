/*
 * Appends lines to a log file, opening and closing it for each line. WriteLogLine decides whether
 * to write at all, picks the file, then sends the stamp and the text through LogBytes and
 * writeAll; TraceStartup is the short form for the program's own log. A failure to open, write or
 * close reaches the caller as EInOutError.
 */
#include "core/base/TraceLog.h"

#include "core/base/InOutError.h"
#include "core/base/ProgramPaths.h"
#include "platform/win/CodePage.h"
#include "platform/win/PathResolver.h"
#include "platform/win/StoredPath.h"

#include <QList>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Writes the whole buffer; the errno of the failure otherwise.
int writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes; done moves on by what was taken and the loop
        // sends the rest. A call interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += size_t(n);
    }
    return 0;
}

}  // namespace

QString ProgramLogFileName() {
    const QString exe = ExeName();
    const qsizetype slash = exe.lastIndexOf(u'/');
    const qsizetype dot = exe.lastIndexOf(u'.');
    // The dot must belong to the file name and not start it: "/a/prog.bin" gives "/a/prog.log",
    // "/a.d/prog" gives "/a.d/prog.log", and "/a/.prog" gives "/a/.prog.log".
    return (dot > slash + 1 ? exe.left(dot) : exe) + QStringLiteral(".log");
}

void TraceStartup(const QString& text) {
    if (!text.isEmpty() && TracingOn())
        WriteLogLine(text);
}

QString LogStamp(int stampKind, rtl::DateTime at) {
    switch (stampKind) {
        case lsTime:
            return rtl::formatDateTime(QStringLiteral("hh.nn.ss.zzz - "), at);
        case lsDateTime:
            return rtl::formatDateTime(QStringLiteral("dd.mm.yyyy hh.nn.ss.zzz - "), at);
        default:
            return QString();
    }
}

std::string LogBytes(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    // Going by whole code points keeps a surrogate pair together, so a character beyond U+FFFF
    // gives one mark, such as "<U+1F600>", and not two.
    for (char32_t ch : text.toUcs4()) {
        try {
            out += char(win::encodeChar(ch, win::CodePage::Cp1251));
        } catch (const win::CodePageError&) {
            out += QStringLiteral("<U+%1>").arg(uint(ch), 4, 16, QChar(u'0')).toUpper().toStdString();
        }
    }
    return out;
}

void WriteLogLine(const QString& text, bool force, const QString& fileName, int stampKind) {
    if (text.isEmpty() && stampKind == lsNone)
        return;
    if (!TracingOn() && !force)
        return;
    const QString name = fileName.isEmpty() ? ProgramLogFileName() : RealPath(fileName);
    const std::string path = name.toStdString();
    int fd;
    // O_APPEND places each write at the current end of the file, also when another process has
    // added lines since the opening.
    do
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw EInOutError(errno, name);
    // The stamp goes out first and on its own, so it is on disk even when the text cannot follow.
    int err = 0;
    // The clock only for a line that is stamped: reading the local time is a cost of its own.
    const QString stamp = stampKind == lsNone ? QString() : LogStamp(stampKind, rtl::now());
    if (!stamp.isEmpty())
        err = writeAll(fd, LogBytes(stamp));
    if (err == 0)
        err = writeAll(fd, LogBytes(text) + "\r\n");
    // The file is closed whatever happened before. An error from close counts only if no write
    // failed, so the first cause is the one reported.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        throw EInOutError(err, name);
}
