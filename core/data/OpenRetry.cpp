/*
 * Repeats single open attempts until one ends the matter or the user declines another.
 * RunOpenProtocol packs a table's settings and handlers into TOpenRetry, and OpenWithRetryLoop
 * decides from each result code whether to wait, ask, create the file or return. A busy file is
 * first retried silently for a limited time, and only then does the user get a question.
 */
#include "core/data/OpenRetry.h"

#include "core/data/TableFiles.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Copied into each TOpenRetry when that is constructed, so a change affects later opens and not a
// loop already running.
int gBusyWaitMs = 2000;
constexpr auto kBusyPause = std::chrono::milliseconds(100);

}  // namespace

int BusyFileWait() {
    return gBusyWaitMs;
}

void SetBusyFileWait(int ms) {
    // A negative wait becomes 0, which switches the silent retries off.
    gBusyWaitMs = std::max(0, ms);
}

QString BusyFileText(const QString& name) {
    return QStringLiteral("Файл \"%1\" занят другим пользователем. Повторить ?").arg(name);
}

QString FileNotFoundText(const QString& name) {
    return QStringLiteral("Файл \"%1\" в указанном каталоге не найден.").arg(name);
}

bool AskRetry(const QString& text) {
    vcl::ArrowCursor arrow;
    return rtl::ask(rtl::DlgKind::Confirmation, QString(), text, rtl::mbOK | rtl::mbCancel, rtl::mrOk) ==
           rtl::mrOk;
}

void ShowFileNotFound(const QString& name) {
    vcl::ArrowCursor arrow;
    rtl::ask(rtl::DlgKind::Error, QString(), FileNotFoundText(name), rtl::mbOK, rtl::mrOk);
}

int OpenWithRetryLoop(const TOpenRetry& steps) {
    QElapsedTimer busy;  // since when the file has been busy, while it is tried again unasked
    for (;;) {
        QString message;
        const int result = steps.tryOpen(message);
        const bool isBusy = result == orBusy || (result == orOtherError && steps.otherErrorIsBusy);
        if (isBusy && steps.busyWaitMs > 0) {
            // The clock starts at the first busy result, not at the first attempt. With 2000 ms
            // and pauses of 100 ms, about twenty attempts pass before the question. The pause
            // blocks the calling thread.
            if (!busy.isValid())
                busy.start();
            if (busy.elapsed() < steps.busyWaitMs) {
                std::this_thread::sleep_for(kBusyPause);
                continue;
            }
        }
        QString question;
        switch (result) {
            case orDone:
                if (steps.checkOpened && !steps.checkOpened())
                    return orRefused;
                return orDone;
            case orNotFound:
                // Creating takes precedence over skipping. The handler should return true only
                // when the file is there, since the loop then tries again at once without asking;
                // otherwise the call ends without a message box.
                if (steps.createIfNotExist) {
                    if (steps.createMissing && steps.createMissing())
                        continue;
                    return orNotFound;
                }
                if (steps.skipIfNotExist)
                    return orSkipped;
                ShowFileNotFound(steps.fileName);
                return orNotFound;
            case orBusy:
                question = BusyFileText(steps.fileName);
                break;
            case orDatabaseError:
                // The name goes into the last sentence only: the message may hold a "%" of its own.
                question = message + QChar(13) +
                           QStringLiteral("при открытии файла \"%1\". Повторить ?").arg(steps.fileName);
                break;
            case orOtherError:
                question = steps.otherErrorIsBusy ? BusyFileText(steps.fileName)
                                                  : message + QStringLiteral(" Повторить ?");
                break;
            default:
                return result;
        }
        if (!AskRetry(question))
            return result;
        // After OK the busy clock starts anew, giving the file the full silent wait again. Without
        // this the time already used up would bring the question back on the next busy result.
        busy.invalidate();
    }
}

QString TTableFile::GetNormalName() const {
    return JoinNormalName(folder_, fileName_);
}

void TTableFile::SetNormalName(const QString& path) {
    SplitNormalName(path, folder_, fileName_);
}

// Skipping and creating exclude each other: switching one on clears the other, while switching one
// off leaves the other alone.
void TTableFile::SetSkipIfNotExist(bool on) {
    skipIfNotExist_ = on;
    if (on)
        createIfNotExist_ = false;
}

void TTableFile::SetCreateIfNotExist(bool on) {
    createIfNotExist_ = on;
    if (on)
        skipIfNotExist_ = false;
}

int TTableFile::RunOpenProtocol(QObject* sender, std::function<int(QString&)> tryOpen,
                                bool otherErrorIsBusy) {
    TOpenRetry steps;
    // The lambdas may capture this because the loop finishes before this method returns. They
    // build the full name when called, while the name for the message boxes is copied once below.
    steps.tryOpen = std::move(tryOpen);
    if (OnCheckOpened)
        steps.checkOpened = [this, sender] { return OnCheckOpened(sender, GetNormalName()); };
    if (OnCreateNonExist)
        steps.createMissing = [this, sender] { return OnCreateNonExist(sender, GetNormalName()); };
    steps.createIfNotExist = createIfNotExist_;
    steps.skipIfNotExist = skipIfNotExist_;
    steps.otherErrorIsBusy = otherErrorIsBusy;
    steps.fileName = fileName_;
    return OpenWithRetryLoop(steps);
}
