// The viewer's checks: the local one by the customs inspector's program started on the copy folder, the
// remote one through the communication manager (or the direct check window), and the buttons that show
// what a check found.
#include "exchange/ecopy/CnvView.h"

#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "core/settings/Settings.h"
#include "core/text/Checksum.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "core/text/SystemRoutines.h"
#include "core/ui/frmErrorMessage.h"
#include "exchange/checkerrors/CheckReport.h"
#include "exchange/checkerrors/frmRCReport.h"
#include "exchange/comm/MakerQuery.h"
#include "exchange/comm/RequestQueue.h"
#include "exchange/comm/frmCommStatus.h"
#include "exchange/ecopy/CopyAnswer.h"
#include "exchange/ecopy/CopyEntries.h"
#include "exchange/ecopy/RemoteCheckStart.h"
#include "exchange/ecopy/SendPacket.h"
#include "exchange/remotecheck/Environment.h"
#include "exchange/remotecheck/frmRemoteDeclChecking.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/FolderEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Send compares this with the TalvrelVersion setting: on a match the finished packet goes to the
// direct check window, otherwise to the request queue.
constexpr int kRemoteCheckWindowVersion = 3;

// The run number's seed: the whole minutes since the first of January of this year.
uint32_t minutesThisYear() {
    // The clock is read once, so the year and the moment it is subtracted from agree even at
    // midnight on New Year's Eve. Example: 00:10 on 2 January gives 1450.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime newYear(QDate(now.date().year(), 1, 1), QTime(0, 0));
    return uint32_t(newYear.secsTo(now) / 60);
}

// The setting may name either the program file itself or the folder it lies in. A path that is not
// an existing file is taken as the folder, so C:\KGTD becomes C:\KGTD\DIZOV.EXE; whether that file
// exists is not tested here.
QString checkProgram() {
    const QString path = Settings()->SetGlobal->KGTDPath->Value.trimmed();
    if (QFileInfo(RealPath(path)).isFile())
        return path;
    return AddBackslash(path) + u"DIZOV.EXE"_s;
}

// Waits, serving the window's messages, while the process runs and Cancel was not pressed.
void waitForCheck(const TProcessHandle& process) {
    // Either condition ends the wait, so a return does not mean the check is complete; the caller
    // has to ask about Cancel itself.
    const auto over = [&process] { return !IsProcessRunning(process) || LongProcess().Cancelled(); };
    if (over())
        return;
    // A nested loop keeps the window painting and Cancel working, with the state polled every 50
    // ms. Other clicks are served too, which is why RunLocalCheck disables its buttons first.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (over())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

// Deletes only the three result files and leaves the copy's own tables, so it can be used where
// the copy lies in the working folder.
void removeResults(const QString& folder) {
    for (const QString& name : {u"ERRORS.DBF"_s, u"ERRPRIM.DBF"_s, u"REZULT.TXT"_s})
        if (const QString path = JoinNormalName(folder, name); TableFileExists(path))
            QFile::remove(RealPath(path));
}

}  // namespace

// --- The local check --------------------------------------------------------------------------------

bool TfrmCnvView::RunLocalCheck() {
    // True means that the program started and the wait was not cancelled, not that the copy has no
    // errors. What was found is learned from the result files, through the state of the errors
    // button.
    const QString program = checkProgram();
    const QString copy = AddBackslash(Folder());
    const QString work = AddBackslash(WorkDir) + u"DIZOV\\"_s;
    QDir().mkpath(RealPath(work));
    // The copy folder is passed as an absolute path with forward slashes and a closing one, while
    // the program is started in the working folder.
    const QStringList arguments{u"TALVIR"_s, QDir(RealPath(copy)).absolutePath() + u'/', u"/Q"_s,
                                RandomDigits(minutesThisYear(), 5)};
    for (QPushButton* b : {btnClose, btnActions, btnCheck})
        b->setEnabled(false);
    CopyRunState().Busy = true;
    bool result = false;
    // Runs on every way out, including a failed start. The errors button is refreshed here, before
    // the caller gets control back, and CheckClick relies on that when it reads the button's
    // state.
    struct Restore {
        TfrmCnvView& view;
        ~Restore() {
            for (QPushButton* b : {view.btnClose, view.btnActions, view.btnCheck})
                b->setEnabled(true);
            CopyRunState().Busy = false;
            view.updateErrorsButton();
        }
    } restore{*this};
    // When the copy lies in the working folder, clearing that folder would delete the very files
    // to be checked; otherwise it is emptied of the previous run.
    if (checkFolderMode_ || IsSameFile(copy, work))
        // Automatic jobs put their copies into the working folder: only the old results give way there.
        removeResults(copy);
    else
        ClearDirectory(work, false, false);
    if (TArcDocument* document = boundDocument())
        if (auto* report = dynamic_cast<TfrmRCReport*>(document->BoundReport())) {
            report->close();
            QCoreApplication::processEvents();
        }
    LongProcess().Start(u"Подождите ..."_s, u"Идет проверка ГТД ..."_s, 0);
    // Declared after the restorer and so destroyed before it: the progress display ends first,
    // then the buttons come back.
    struct Finish {
        ~Finish() { LongProcess().Finish(); }
    } finish;
    const TProcessHandle process = StartProgramHidden(program, arguments, work);
    if (!process)
        return false;
    waitForCheck(process);
    result = !LongProcess().Cancelled();
    return result;
}

void TfrmCnvView::CheckClick() {
    askSaveEdits();
    closeReportAndEditor();
    if (LocalCheckMode()) {
        if (!Settings()->IsCheckProgramAvailable()) {
            rtl::ask(rtl::DlgKind::Custom, QString(), u"Не настроен путь к ПП \"Контроль ГТД\""_s, rtl::mbOK);
            return;
        }
        // The report opens by itself only after an uncancelled run that left the errors button
        // enabled, and not for check-folder or result windows.
        if (RunLocalCheck() && btnErrors->isEnabled() && !checkFolderMode_ && !ResultMode)
            ShowCheckReport(btnErrors, this, Folder(), QString(), true, boundDocument(), false);
        return;
    }
    // The remote check is open to mode 0, and to mode 2 only with the UseUK setting on.
    if (mode_ != 0 && !(mode_ == 2 && Settings()->SetGlobal->UseUK->Value))
        return;
    // A declaration takes precedence: a selection holding both kinds is sent with mode 0, one with
    // inspection acts alone with mode 9, and any other is refused with a message.
    int mode = -1;
    if (SelectionHasCode(kDeclarationEntry))
        mode = 0;
    else if (SelectionHasCode(kInspectionActEntry))
        mode = 9;
    if (mode < 0) {
        ShowResMessage(&StrHolder, 2, 3, 3);
        return;
    }
    if (!Settings()->CheckCommSettings(false)) {
        ShowResMessage(&StrHolder, 0, 1, 1);
        return;
    }
    Send(mode);
    btnErrors->setEnabled(TableFileExists(JoinNormalName(CopyRunState().CopyFolder, u"REZULT.TXT"_s)));
}

// Registration needs a declaration among the selected entries; inspection acts alone end it
// without a message.
void TfrmCnvView::RegisterClick() {
    closeReportAndEditor();
    askSaveEdits();
    if (!SelectionHasCode(kDeclarationEntry))
        return;
    if (!Settings()->CheckCommSettings(false)) {
        ShowResMessage(&StrHolder, 0, 1, 1);
        return;
    }
    Send(1);
}

// --- The remote check -------------------------------------------------------------------------------

void TfrmCnvView::Send(int mode) {
    LongProcess().StartStepped(u"Подождите ..."_s, u"Идет подготовка данных ..."_s, 0);
    CopyRunState().Busy = true;
    // On the queue path the progress has already been finished before the wait, so Finish is
    // called a second time here.
    struct Finish {
        ~Finish() {
            LongProcess().Finish();
            CopyRunState().Busy = false;
        }
    } finish;
    SentCopyFolder = Folder();
    QDir().mkpath(RealPath(RequestQueueFolder()));
    // mkpath fails where a file of the same name exists, so any such file is removed first. The
    // returned path ends with a backslash.
    const auto makeFolder = [](const QString& extension, const QString& under) {
        const QString name = MakeTempFileName(extension, under);
        QFile::remove(RealPath(name));
        if (!QDir().mkpath(RealPath(name)))
            throw rtl::Exception(u"Ошибка создания каталога "_s + name);
        return AddBackslash(name);
    };
    PacketFolder = makeFolder(u"000"_s, RequestQueueFolder());
    QString temp;
    vcl::BusyCursor busy;
    try {
        temp = makeFolder(u"111"_s, QString());
        TMakerQuery maker;
        QString list;
        // When the query cannot be made, both new folders are removed and the run state keeps its
        // earlier values.
        if (!maker.Make(mode, temp, list)) {
            DeleteDirectory(temp, true);
            DeleteDirectory(PacketFolder, true);
            return;
        }
        PackForSending(PacketFolder, temp, SentCopyFolder, list, mode, SelectedKeys(), [](int percent) {
            LongProcess().SetProgress(percent);
            // Cancel stays within reach while the packet is built.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        CopyRunState().PacketFolder = PacketFolder;
        CopyRunState().CopyFolder = SentCopyFolder;
        // Text that is not a number converts to 0 and so takes the queue path; " 3 " is trimmed
        // and opens the window.
        if (Settings()->SetTalvrel->TalvrelVersion->Value.trimmed().toInt() == kRemoteCheckWindowVersion) {
            OpenRemoteCheck(PacketFolder, SentCopyFolder);
            return;
        }
        if (LongProcess().Cancelled())
            return;
        // This throws if a communication status window is already open; the handler below then
        // deletes the packet and unlocks the viewer.
        LockForSending(true);
        LongProcess().Finish();
        // The queue may have dropped the request since the last send, so the pointer is looked up
        // by address before anything is read through it.
        if (PendingRequest && RequestQueue().IndexOf(PendingRequest) < 0)
            PendingRequest = nullptr;
        // An answered, unlocked request gives way to the new one, except in a result window, where
        // it stays in the queue.
        if (PendingRequest && PendingRequest->Done && !PendingRequest->Locked && !ResultMode) {
            RequestQueue().Remove(PendingRequest);
            PendingRequest = nullptr;
        }
        TRequest* request = nullptr;
        const bool received = SendRequestAndWait(PacketFolder, this, mode, request);
        PendingRequest = request;
        LockForSending(false);
        if (received)
            TakeAnswer();
    } catch (...) {
        // Errors from taking the answer also arrive here. The temporary name is still empty if
        // creating that folder was what failed.
        try {
            if (!temp.isEmpty())
                DeleteDirectory(temp, true);
            DeleteDirectory(PacketFolder, true);
        } catch (...) {
            // The error that ended the send is the one the user is told of.
        }
        LockForSending(false);
        throw;
    }
}

// The refusal comes before any control is touched, so a failed lock changes nothing. Unlocking may
// be repeated: it derives each state anew, keeping a collapsed grid hidden and a fixed folder
// disabled.
void TfrmCnvView::LockForSending(bool lock) {
    if (lock && FindCommStatusForm())
        throw rtl::Exception(StrHolder.value(17));
    grdMainDoc->setVisible(!lock && !collapsed_);
    pnlRemote->setVisible(!lock);
    edConvertDir->setEnabled(!lock && !checkFolderMode_);
    if (lock) {
        for (QPushButton* b : {btnAdd, btnAddAll, btnRemove, btnRemoveAll})
            b->setEnabled(false);
    } else {
        UpdateSelectionButtons();
    }
}

void TfrmCnvView::OpenRemoteCheck(const QString& packetFolder, const QString& copyFolder) {
    // Declared before the window so that it outlives it.
    TEnvironment env;
    SetRemoteCheckParameters(env, packetFolder, copyFolder);
    TfrmRemoteDeclChecking window(env, this);
    window.Execute();
}

void TfrmCnvView::TakeAnswer() {
    // The files are taken before the report opens, since the report reads the folder.
    TakeAnswerFiles(PacketFolder, Folder(), SentCopyFolder);
    if (!checkFolderMode_)
        LastAnswerClick();
    LockForSending(false);
}

void TfrmCnvView::ErrorsClick() {
    // On the tree page the report is narrowed to the declaration of the current line's top-level
    // ancestor; on the files page the key stays empty.
    QString declaration;
    if (tsVid->currentIndex() == pgTreePage)
        declaration = NodeKey(TopLevelOf(outPackets->currentItem()));
    CloseReport();
    ShowCheckReport(btnErrors, this, Folder(), declaration, LocalCheckMode(), boundDocument(), false);
}

// Unlike ErrorsClick it passes no declaration key, whatever line is current in the tree.
void TfrmCnvView::LastAnswerClick() {
    CloseReport();
    ShowCheckReport(btnLastAnswer, this, Folder(), QString(), LocalCheckMode(), boundDocument(), false);
}
