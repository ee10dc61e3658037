/*
 * Runs one rate-file download through a process-wide fetcher that other code installs. While the
 * fetcher works, a pointer to the service on the call's stack is published, so code run meanwhile
 * can raise its cancel flag.
 */
#include "refdata/rates/FtpServiceStandIn.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Questions.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

TdtmFTPService::Fetcher& fetcher() {
    static TdtmFTPService::Fetcher f;
    return f;
}

TdtmFTPService* running = nullptr;

}  // namespace

void TdtmFTPService::SetFetcher(Fetcher f) {
    fetcher() = std::move(f);
}

TdtmFTPService* TdtmFTPService::Running() {
    return running;
}

bool DownloadCurrencyFiles(QWidget* /*form*/, QString& folder, rtl::DateTime from, bool /*flag*/) {
    TdtmFTPService service;
    running = &service;
    folder = ProgramDir + u"FTPVAL\\"_s;
    QString error;
    bool done = false;
    if (!fetcher()) {
        error = u"Загрузка файлов курсов валют по FTP в этой программе недоступна."_s;
    } else if (!QDir().mkpath(RealPath(folder))) {
        error = u"Не удалось создать папку "_s + folder;
    } else {
        done = fetcher()(folder, from, error);
        // A cancel overrides only a reported success; a failed fetch keeps the fetcher's own
        // reason.
        if (done && service.Cancelled()) {
            done = false;
            error = u"Загрузка курсов валют прервана."_s;
        }
    }
    // Cleared before the message, as the service dies with this call.
    running = nullptr;
    if (!done)
        rtl::ask(rtl::DlgKind::Error, QString(), error, rtl::mbOK);
    return done;
}
