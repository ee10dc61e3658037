/*
 * Gathers a request's package and answer in one WORK folder, then opens a window chosen by the
 * request's kind. The windows are reached through the function slots of RequestResultViewers, so
 * this code does not depend on them; the slots must be filled before the first view, and an empty
 * one is reported instead of called.
 */
#include "exchange/comm/RequestResults.h"

#include "core/base/LongProcess.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "exchange/comm/RequestQueue.h"
#include "platform/win/StoredPath.h"
#include "platform/zip/UnzipFiles.h"
#include "ui/kit/Unwired.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TRequestResultViewers& RequestResultViewers() {
    static TRequestResultViewers viewers;
    return viewers;
}

void ViewRequestResults(const TRequest& request) {
    const QString work = JoinPath(request.Directory, QStringLiteral("WORK"));
    {
        LongProcess().Start(QStringLiteral("Просмотр результатов"), QStringLiteral("Распаковка"), 1);
        // Ends the progress display on every way out of the block, an exception from unpacking
        // included, and before a window opens.
        struct Finish {
            ~Finish() { LongProcess().Finish(); }
        } finish;
        const QString realWork = RealPath(work);
        if (QFileInfo(realWork).isDir())
            ClearDirectory(work, false, false);
        else
            QDir().mkpath(realWork);
        for (const char* name : {"DECL.ZIP", "REZULT.ZIP"}) {
            const QString zip = JoinPath(request.Directory, QString::fromLatin1(name));
            // A missing archive is skipped, so a request with no answer yet still shows its
            // package.
            if (QFileInfo(RealPath(zip)).isFile())
                UnzipFiles(zip, work, false, {});
        }
        const QString answer = RealPath(JoinPath(request.Directory, QStringLiteral("REZULT.TXT")));
        if (QFileInfo(answer).isFile()) {
            const QString copy = QDir(realWork).filePath(QStringLiteral("REZULT.TXT"));
            // QFile::copy does not overwrite, so an earlier copy has to go first.
            QFile::remove(copy);
            QFile::copy(answer, copy);
        }
    }
    const TRequestResultViewers& viewers = RequestResultViewers();
    switch (request.Kind) {
        case 0:
        case 1:
        case 9:
        case 10:  // the VIP checks the electronic-copy writer sends read as the others
        case 11:
            if (viewers.ShowCopyResults)
                viewers.ShowCopyResults(AddBackslash(work));
            else
                ReportUnwired(QStringLiteral("RequestResultViewers().ShowCopyResults"), true);
            break;
        case 2:
            // This window gets the request's own folder, not WORK.
            if (viewers.ShowAccountAnswer)
                viewers.ShowAccountAnswer(request.Directory);
            else
                ReportUnwired(QStringLiteral("RequestResultViewers().ShowAccountAnswer"), true);
            break;
        // Kinds 3 to 8 open no window, though their files have been unpacked.
        default:
            break;
    }
}
