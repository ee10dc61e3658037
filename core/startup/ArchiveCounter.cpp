/*
 * Keeps the archive number counter usable and draws numbers from it. CheckArchiveCounter opens or
 * creates the counter table, copies the supplied records into an empty one and, where the number
 * is blank or the table was just made for another folder, stores the result of MaxArchiveNumber.
 * NextArchiveNumber later raises that stored number by one for each document, waiting through
 * OpenWaitingForLock while the table does not open. ArchiveFolderPath is the shared state: an
 * empty folder argument means that folder, and offerArchiveCreation may change it in the middle of
 * a check.
 */
#include "core/startup/ArchiveCounter.h"

#include "core/base/ArchList.h"
#include "core/base/DocKinds.h"
#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/RecordFields.h"
#include "core/data/TableFiles.h"
#include "core/data/frmCheckStructure.h"
#include "core/settings/Settings.h"
#include "core/startup/UpdateProgress.h"
#include "core/text/PathText.h"
#include "core/ui/LongProcessForm.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/frmErrorMessage.h"
#include "core/ui/frmGetP.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// A function-local static is built on first use, so a check can be installed even while other
// static objects are still being initialised.
std::function<void()>& archiveTablesCheck() {
    static std::function<void()> check;
    return check;
}

// The pause between two attempts at a busy counter table.
constexpr int kRetryPauseMs = 200;

// Archive tables and their backups checked, created where missing, and re-indexed.
constexpr unsigned kArchiveTablesCheck = cfDataA | cfBackups | cfReindex | cfCheck;
// Stops the build if the combined flags ever stop giving 114, so a changed flag value cannot
// silently alter what the check does.
static_assert(kArchiveTablesCheck == 114);

// Replaces the last extension and drops a leading folder: "LOCKS.OLD" gives "LOCKS.DBF" and
// "A.B.C" gives "A.B.DBF". A name with nothing before its only dot is kept whole and extended.
QString withDbfExtension(const QString& name) {
    const QString base = QFileInfo(name).completeBaseName();
    return (base.isEmpty() ? name : base) + QStringLiteral(".DBF");
}

QString cannotOpenText(const QString& fileName) {
    return rtl::format(
        QStringLiteral("Невозможно монопольно открыть файл %s для\rпроверки архивных номеров."), {fileName});
}

void runArchiveTablesCheck(TUpdateProgress* window) {
    if (window)
        window->SetVisible(false);
    if (archiveTablesCheck())
        archiveTablesCheck()();
    else
        RunCheckStructure(kArchiveTablesCheck);
    if (window)
        window->SetVisible(true);
}

// The table missing from the archive folder: create the archive there, or in a folder the user picks.
// False when the user lets the program end instead.
bool offerArchiveCreation(TUpdateProgress* window) {
    // The folder shown is the one in force now; choosing another happens only after this question
    // is answered.
    const QString text = rtl::format(QStringLiteral("Файл \"%s\" в каталоге %s не найден."),
                                     {"LOCKS.DBF", ArchiveFolderPath}) +
                         QStringLiteral(
                             "\r\nПри выборе \"Да\" в указанном каталоге будут созданы файлы архива."
                             "\r\nПри выборе \"Настроить\" Вы сможете сменить архивный каталог."
                             "\r\nПри выборе \"Нет\" программа завершит работу.");
    const int answer = MessageDlgTextFmt(QStringLiteral("Создать файлы архива?"), mtConfirmation, text,
                                         {bkYes, bkSetup, bkNo}, 0, 0, {});
    if (answer == rtl::mrYes) {
        runArchiveTablesCheck(window);
        return true;
    }
    if (answer != mrmSetup)
        return false;
    QString folder = ArchiveFolderPath;
    // Cancelling the folder choice counts as a refusal. Nothing has been changed up to here, so
    // the old archive folder stays in force.
    if (!TfrmGetP().Execute(QString(), folder))
        return false;
    // Set before the check runs, since the tables are created in ArchiveFolderPath. The global
    // changes even when there is no settings object to record it.
    ArchiveFolderPath = folder;
    if (TSettings* settings = Settings())
        settings->SetGlobal->ArchDir->Value = folder;
    runArchiveTablesCheck(window);
    // Saving rewrites the settings mirror, so outside programs see the new archive folder too.
    if (TSettings* settings = Settings())
        settings->Save();
    return true;
}

// True when the table was made here, in another folder than the archive folder.
bool openCounter(TLTable& table, const QString& fileName, const QString& supplyName, const QString& folder,
                 TUpdateProgress* window) {
    table.OpenMode = 2;
    table.SetNormalName((folder.isEmpty() ? ArchiveFolderPath : folder) + fileName);
    QString message;
    const int code = table.TryOpen(message);
    bool made = false;
    // Only another folder gets a copied counter; the user is never asked about creating an archive
    // there. The question in the next branch concerns the archive folder alone.
    if (code == orNotFound && !folder.isEmpty()) {
        // Another folder's counter is a copy of the supplied one, or of the archive folder's own where
        // none is supplied; its number is set from the folder's tables afterwards.
        const QString supplied = TableFileExists(SamplesDir + supplyName) ? SamplesDir + supplyName
                                                                         : ArchiveFolderPath + fileName;
        made = QFile::copy(RealPath(supplied), RealPath(folder) + u'/' + fileName);
        if (made)
            table.OpenWithRetry();
    } else if (code == orNotFound) {
        if (offerArchiveCreation(window)) {
            // The name is set again because the user may have picked a different folder, and the
            // table still carries the path built from the old one.
            table.SetNormalName(ArchiveFolderPath + fileName);
            table.OpenWithRetry();
        }
    } else if (code != orDone && !message.isEmpty()) {
        MessageDlgText(QString(), message, mtError, ButtonMask(bkOk));
    }
    // The one exit for every failure above: a refused creation, a failed copy, a busy file or an
    // unsuccessful second opening all leave the table inactive and end in this exception.
    if (!table.GetActive())
        throw rtl::Exception(cannotOpenText(QStringLiteral("LOCKS.DBF")));
    return made;
}

// Appends the supplied records to the already open counter one by one, carrying the field values
// over through the shared field list. The caller uses it only for a counter without records, as it
// would otherwise add duplicates.
void copySuppliedCounter(TLTable& counter, const QString& supplyName) {
    TLTable supplied;
    supplied.OpenMode = 1;
    supplied.SetNormalName(SamplesDir + supplyName);
    if (supplied.OpenWithRetry() != orDone)
        throw rtl::Exception(cannotOpenText(SamplesDir + QStringLiteral("LOCKS.DBF")));
    std::unique_ptr<TRecordFieldList> fields;
    for (supplied.GoTop(); !supplied.Eof(); supplied.Skip()) {
        counter.AppendBlank();
        ReadRecordFields(nullptr, supplied.WorkArea(), fields);
        WriteRecordFields(nullptr, counter.WorkArea(), *fields);
        counter.Commit();
    }
}

}  // namespace

void SetArchiveTablesCheck(std::function<void()> check) {
    archiveTablesCheck() = std::move(check);
}

bool ArchiveTablesCheckInstalled() {
    return bool(archiveTablesCheck());
}

void CheckArchiveCounter(TUpdateProgress* window, const QString& fileName, const QString& supplyName,
                         const QString& folder) {
    TLTable counter;
    const bool made = openCounter(counter, withDbfExtension(fileName), withDbfExtension(supplyName), folder, window);
    if (counter.GetIsEmpty())
        copySuppliedCounter(counter, withDbfExtension(supplyName));
    counter.Go(1);
    const QString field = counter.FieldName(2);
    // A number already present is left alone, since lowering it could issue numbers twice. A table
    // made just now is the exception: its number was copied from elsewhere and says nothing about
    // this folder.
    if (counter.RecCount() == 0 || field.isEmpty() || (!made && !counter.GetTrimText(field).trimmed().isEmpty()))
        return;
    // Repeats until the lock is obtained; any answer other than Retry raises the exception, so the
    // code below runs only with the file locked.
    while (!counter.LockFile()) {
        if (MessageDlgText(QString(), cannotOpenText(QStringLiteral("LOCKS.DBF")), mtError,
                           ButtonMask(bkRetry) | ButtonMask(bkCancel)) != rtl::mrRetry)
            throw rtl::Exception(cannotOpenText(QStringLiteral("LOCKS.DBF")));
    }
    // The maximum is worked out before anything is written, so an exception there leaves a blank
    // counter blank and the next check tries again. With 87 and 120 as the largest keys of two
    // tables, 120 is stored and the next document gets 121.
    counter.Replace(field, xbase::kReplaceText, QString::number(MaxArchiveNumber(window, folder)));
    counter.Commit();
}

int MaxArchiveNumber(TUpdateProgress* window, const QString& folder) {
    int largest = 0;
    for (int kind = 0; kind <= MaxDocKind; kind += 7) {
        if (kind == 140 || kind == 161 || kind == 168)
            continue;
        const QString keyField = DocKeyFieldName(static_cast<uint8_t>(kind));
        const QString tableName = ArchiveSlotName(kind);
        if (keyField.isEmpty() || tableName.isEmpty())
            continue;
        // Whole-number percentage: kind 0 gives 200 / 216 = 0, kind 7 gives 900 / 216 = 4 and kind
        // 105 gives 10700 / 216 = 49.
        SendProgressKey(window, (kind + 2) * 100 / 216, true);
        TLTable table;
        table.OpenMode = 2;
        table.SetNormalName((folder.isEmpty() ? ArchiveFolderPath : folder) + tableName);
        QString message;
        const int opened = table.TryOpen(message);
        if (opened == orNotFound && !folder.isEmpty())
            continue;
        // Any other failure has to stop the count, because the unread table might hold the highest
        // number and the counter would then be set too low.
        if (opened != orDone)
            throw rtl::Exception(cannotOpenText(tableName));
        table.SetOrder(table.TagArea(QStringLiteral("KODARC")));
        table.GoBottom();
        // The last record in key order carries the largest number, so one read per table is
        // enough. An empty table is at its end and adds nothing; a key that is not a number counts
        // as 0.
        if (!table.Eof())
            largest = std::max(largest, table.GetTrimText(keyField).trimmed().toInt());
    }
    return largest;
}

int OpenWaitingForLock(TLTable& table) {
    QString message;
    int result = table.TryOpen(message);
    if (result == orDone)
        return result;
    // The shared window gives way to the waiting one and comes back as it was, on every way out.
    struct SharedWindow {
        TLongProcess& window = LongProcess();
        // Remembered before hiding, so a window that was not visible at the start is not brought
        // up at the end.
        const bool shown = window.IsVisible();
        SharedWindow() {
            if (shown)
                window.SetVisible(false);
        }
        ~SharedWindow() {
            if (shown)
                window.SetVisible(true);
        }
    } shared;
    // Declared after the guard and so destroyed before it: the waiting window is gone by the time
    // the shared one returns.
    TLongProcessForm wait;
    wait.Start(QStringLiteral("Ждите..."), QStringLiteral("Файл архива занят другим пользователем."), 0);
    do {
        // A pause with the events running: Cancel is seen at once, and the file is not hammered.
        QEventLoop pause;
        QTimer::singleShot(kRetryPauseMs, &pause, &QEventLoop::quit);
        pause.exec();
        // Tried once more even if Cancel came during the pause; when that attempt succeeds the
        // table counts as open and the cancellation has no effect.
        result = table.TryOpen(message);
    } while (result != orDone && !wait.Cancelled());
    wait.Finish();
    return result;
}

int NextArchiveNumber(int recordNo, const QString& folder) {
    const QString fileName =
        (folder.isEmpty() ? ArchiveFolderPath : AddBackslash(folder)) + QStringLiteral("LOCKS.DBF");
    // Closed by its destructor on every way out, so no station is kept from the counter by an error here.
    TLTable counter;
    counter.OpenMode = 2;
    counter.SetNormalName(fileName);
    // Without an open table no number may be issued, so the caller has to treat -1 as no number at
    // all.
    if (OpenWaitingForLock(counter) != orDone)
        return -1;
    const QString field = counter.FieldName(2);
    // Values below 1 are rejected before the cast to unsigned, where a negative number would turn
    // into a huge one.
    if (recordNo < 1 || uint32_t(recordNo) > counter.RecCount() || field.isEmpty())
        throw rtl::Exception(rtl::format(QStringLiteral("В файле %s нет счетчика архивных номеров %d."),
                                         {fileName, recordNo}));
    counter.Go(uint32_t(recordNo));
    // A stored "41" yields 42. A blank or unreadable counter reads as 0 and yields 1.
    const int next = counter.GetTrimText(field).trimmed().toInt() + 1;
    counter.Replace(field, xbase::kReplaceText, QString::number(next));
    counter.Commit();
    counter.Close();
    return next;
}
