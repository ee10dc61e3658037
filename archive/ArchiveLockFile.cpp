/*
 * Coordinates which station writes into the shared archive through a small signal file.
 * Construction tries to create the file; a station that finds it taken calls StartPolling and then
 * PollTick each second until writing is allowed. BeginWrite puts the station's own lines into the
 * file, HeartbeatTick renews them with a growing count, and EndWrite deletes it. The flags for
 * polling, beating and ownership decide which ticks act and whether the destructor deletes the
 * file.
 */
#include "archive/ArchiveLockFile.h"

#include "core/text/SystemRoutines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileOps.h"
#include "platform/win/StoredPath.h"
#include "platform/win/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The label's text before anything is shown, and the unit after every number shown later: that one begins
// with a Latin "c", as the waiting window has always written it.
const QString kFirstTimerText = QStringLiteral("0 секунд");
const QString kSecondsUnit = QLatin1String(" c") + QStringLiteral("екунд");

QString secondsText(int seconds) {
    return QString::number(seconds) + kSecondsUnit;
}

QByteArray lockFileText(const TLockHolder& holder) {
    std::string bytes;
    for (const QString& line : {holder.User, holder.Computer, QString::number(holder.Seconds)})
        bytes += win::fromQString(line, win::CodePage::Cp1251) + "\r\n";
    return QByteArray::fromStdString(bytes);
}

}  // namespace

QString LockHolderName(const QString& systemName) {
    if (systemName.isEmpty())
        return QStringLiteral("Unknown");
    // A trial conversion: its result is dropped, only the error for a character outside the code
    // page matters.
    try {
        win::fromQString(systemName, win::CodePage::Cp1251);
    } catch (const win::CodePageError&) {
        return QStringLiteral("Unknown");
    }
    return systemName;
}

TLockHolder OwnLockHolder() {
    return {LockHolderName(LoginUserName()), LockHolderName(LocalComputerName()), 0};
}

void ReadLockFile(const QString& path, TLockHolder& holder) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::Exception(win::ownErrorWords(file.errorString()));
    const QByteArray bytes = file.readAll();
    qsizetype pos = 0;
    const auto atEnd = [&] { return pos >= bytes.size(); };
    // Steps past one line and drops its CR; a last line without a line feed is still returned
    // whole.
    const auto readLine = [&] {
        const qsizetype end = bytes.indexOf('\n', pos);
        QByteArray line = bytes.mid(pos, end < 0 ? -1 : end - pos);
        pos = end < 0 ? bytes.size() : end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        return win::toQString(std::string_view(line.constData(), size_t(line.size())), win::CodePage::Cp1251);
    };
    if (atEnd())
        throw rtl::Exception(QStringLiteral("Файл пустой"));
    holder.User = readLine();
    if (atEnd())
        throw rtl::Exception(QStringLiteral("Файл не полный"));
    holder.Computer = readLine();
    if (atEnd())
        throw rtl::Exception(QStringLiteral("Файл не полный"));
    holder.Seconds = rtl::strToInt(readLine());
}

TLockWrite WriteLockFile(const QString& path, const TLockHolder& holder, bool createNew) {
    QByteArray text;
    try {
        text = lockFileText(holder);
    } catch (const win::CodePageError&) {
        return lwNotMade;
    }
    QFile file(path);
    // NewOnly makes the creation fail when the file exists; the check after the failure tells that
    // case from other causes, such as a missing folder.
    if (!file.open(QIODevice::WriteOnly | (createNew ? QIODevice::NewOnly : QIODevice::Truncate)))
        return createNew && QFileInfo::exists(path) ? lwExists : lwNotMade;
    // Flushing brings a write error out here, where it can still be reported.
    if (file.write(text) != text.size() || !file.flush())
        return lwNotWritten;
    return lwWritten;
}

TArchiveLock::TArchiveLock(const QString& storedFileName, const TLockHolder& own)
    : fileName_(storedFileName), own_(own), timerText_(kFirstTimerText) {
    own_.Seconds = 0;
    canWrite_ = takeFree();
}

TArchiveLock::~TArchiveLock() {
    if (owned_)
        QFile::remove(realPath());
}

QString TArchiveLock::realPath() const {
    return RealPath(fileName_);
}

bool TArchiveLock::takeFree() {
    TLockHolder lines = own_;
    lines.Seconds = seconds_;
    // The exclusive create decides between two stations that both found no file: the one that loses
    // waits as for any held lock.
    const TLockWrite result = WriteLockFile(realPath(), lines, true);
    if (result == lwExists)
        return false;
    // A file created but not fully written is still this station's to delete; one that could not
    // be made leaves nothing to own.
    owned_ = result == lwWritten || result == lwNotWritten;
    return true;
}

void TArchiveLock::showHolder() {
    userText_ = holder_.User;
    computerText_ = holder_.Computer;
    timerText_ = secondsText(holder_.Seconds);
}

void TArchiveLock::StartPolling() {
    polling_ = true;
    // The first reading gives PollTick a count to compare with; a failed one leaves the window
    // texts as they were.
    try {
        ReadLockFile(realPath(), holder_);
        showHolder();
    } catch (const std::exception&) {
    }
}

void TArchiveLock::PollTick() {
    if (!polling_)
        return;
    ++ticks_;
    // Each tick compares with the reading before it: counts of 7, 8, 9 and 9 from the start to the
    // third tick allow the takeover, 7, 8, 9 and 10 do not.
    const int before = holder_.Seconds;
    try {
        const QString path = realPath();
        if (QFileInfo::exists(path)) {
            ReadLockFile(path, holder_);
            // Only the third look may take a lock whose holder seems gone; later ones wait for the file
            // to be deleted.
            if (holder_.Seconds == before && ticks_ == 3) {
                // The file still carries the other station's lines until BeginWrite, and owned_
                // stays false so that the destructor leaves it alone.
                polling_ = false;
                canWrite_ = true;
            } else {
                showHolder();
            }
        } else if (takeFree()) {
            polling_ = false;
            canWrite_ = true;
        }
    } catch (const std::exception&) {
    }
}

void TArchiveLock::BeginWrite() {
    TLockHolder lines = own_;
    lines.Seconds = seconds_;
    WriteLockFile(realPath(), lines, false);
    owned_ = true;
    beating_ = true;
}

void TArchiveLock::HeartbeatTick() {
    if (!beating_)
        return;
    ++seconds_;
    timerText_ = secondsText(seconds_);
    TLockHolder lines = own_;
    lines.Seconds = seconds_;
    WriteLockFile(realPath(), lines, false);
}

void TArchiveLock::EndWrite() {
    polling_ = false;
    beating_ = false;
    // Cleared so that the destructor cannot later remove a file another station has created since.
    owned_ = false;
    QFile::remove(realPath());
}
