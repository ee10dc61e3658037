/*
 * Buffers diagnostic entries as text and appends them in batches to a normal log and an error log.
 * The free functions at the end check that a manager exists and pass text to it, where it is
 * stamped, queued by addLog or addError and written by DropLog. An error takes both paths, so it
 * appears in both files. The handlers inside swallow their exceptions, so logging from a catch
 * block or a destructor does not throw. Entries left in memory reach the disk through Shutdown,
 * which the destructor calls.
 */
#include "framework/common/UqOrLogManager.h"

#include "framework/values/ModuleInfo.h"
#include "framework/common/UqOrConst.h"

#include "framework/values/AnsiText.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

std::unique_ptr<TqOrLogManager> qOrLogManager;
int qOrLogLevel = 0;

namespace {

constexpr qsizetype kMaxExceptionText = 500;

// Both arguments go into a single arg() call, so they are replaced in one pass: a "%1" or "%2"
// inside the logged text stays as written. Two chained calls would substitute into the text
// itself.
QString stamped(const char* format, const QString& text) {
    const rtl::DateTime now = rtl::now();
    return QString::fromUtf8(format).arg(rtl::dateToStr(now) + u' ' + rtl::timeToStr(now), text);
}

// Turns a type's run-time name into the source spelling, such as "St13runtime_error" into
// "std::runtime_error"; a name that cannot be demangled is returned as it came. The demangler
// allocates its result with malloc, hence the free, which accepts null.
QString demangled(const char* name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromUtf8(status == 0 && plain ? plain : name);
    std::free(plain);
    return result;
}

// As the run time describes the exception being handled: its class and its message.
QString currentExceptionText() {
    // The exception is thrown again only to let the catch clauses sort it by type. Outside a
    // handler there is none, and the result is empty.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return QString();
    try {
        std::rethrow_exception(current);
    } catch (const rtl::Exception& e) {
        return demangled(typeid(e).name()) + QStringLiteral(": ") + e.message();
    } catch (const std::exception& e) {
        return demangled(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        // A thrown value of another type has no message to read, so its type name alone is given:
        // throw 5 yields "int".
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? demangled(type->name()) : QStringLiteral("Unknown exception");
    }
}

}  // namespace

TqOrLogManager::TqOrLogManager(const QString& moduleName) {
    try {
        QString base;
        if (moduleName.isEmpty()) {
            const QFileInfo exe(qor::executablePath());
            base = exe.path() + u'/' + exe.completeBaseName();
        } else {
            // The address of a function from this code identifies the module that contains it.
            const QFileInfo module(qor::moduleFileOf(reinterpret_cast<const void*>(&qOrLog)));
            base = module.path() + u'/' + moduleName;
        }
        logFile_ = base + QLatin1String(sLogExt);
        errorFile_ = base + QLatin1String(sLogErrorSuffix);
        // The file names must be set before this, since a full buffer is written to them. The
        // start entry itself only waits in memory.
        Log(QString::fromLatin1(sLogStart));
    } catch (...) {
        // A log that cannot start stays silent.
    }
}

TqOrLogManager::~TqOrLogManager() {
    Shutdown();
}

// The 200th entry triggers the write; up to 199 stay in memory and would be lost if the process
// died.
void TqOrLogManager::addLog(const QString& entry) {
    log_.append(entry);
    if (log_.size() >= iMaxLogLines)
        DropLog(log_, logFile_);
}

void TqOrLogManager::addError(const QString& entry) {
    errors_.append(entry);
    DropLog(errors_, errorFile_);
}

void TqOrLogManager::Log(const QString& text) {
    try {
        addLog(stamped(sLogLineFormat, text));
    } catch (...) {
    }
}

void TqOrLogManager::LogError(const QString& text) {
    try {
        // Stamped once, so the entry carries the same time in both logs.
        const QString entry = stamped(sLogErrorLineFormat, text);
        addLog(entry);
        addError(entry);
    } catch (...) {
    }
}

void TqOrLogManager::LogUnknownError(const QString& text) {
    try {
        if (!text.isEmpty())
            LogError(text);
        exceptionText_ = currentExceptionText().left(kMaxExceptionText);
        if (!exceptionText_.isEmpty())
            LogError(exceptionText_);
    } catch (...) {
    }
}

// The stop entry goes through addLog like any other. With 199 entries waiting it is the 200th, the
// batch is written at once, and the then empty buffer gets no separator.
void TqOrLogManager::Shutdown() {
    try {
        Log(QString::fromLatin1(sLogStop));
        for (QStringList* buffer : {&log_, &errors_})
            if (!buffer->isEmpty())
                buffer->append(QString::fromLatin1(sLineEnd));
        DropLog(log_, logFile_);
        DropLog(errors_, errorFile_);
    } catch (...) {
    }
}

void TqOrLogManager::DropLog(QStringList& buffer, const QString& fileName) {
    try {
        QByteArray bytes;
        for (const QString& entry : buffer)
            bytes += qor::toAnsiMarked(entry) + sLineEnd;
        // Cleared before the file is opened, so a file that cannot be opened does not make the
        // buffer grow without end.
        buffer.clear();
        // Appended in one write, with no lock: other processes log into the same file, and each batch
        // lands as whole lines.
        const int fd =
            ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        qsizetype done = 0;
        // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
        // empty buffer skips it, though the open above has already created the file.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
    } catch (...) {
        buffer.clear();
    }
}

void qOrLog(const QString& text, int level) {
    if (qOrLogManager && level >= qOrLogLevel)
        qOrLogManager->Log(text);
}

void qOrLogError(const QString& text, int level) {
    if (qOrLogManager && level >= qOrLogLevel)
        qOrLogManager->LogError(text);
}

// Has no level: raising qOrLogLevel does not silence these entries.
void qOrLogUnknownError(const QString& text) {
    if (qOrLogManager)
        qOrLogManager->LogUnknownError(text);
}
