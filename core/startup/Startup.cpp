/*
 * Carries one run of the program from start to exit. RunApplication shows the splash window, lets
 * InitApplication settle the folders, the lock and the settings, then makes the windows, runs the
 * loop and ends in ShutdownApplication. The order matters: the lock name needs WorkDir, the
 * settings file is checked only under the lock, and the windows come after both. A step refuses
 * the start by answering false, by setting StartStopped or by throwing, and RunApplication turns
 * all three into exit code 1.
 */
#include "core/startup/Startup.h"

#include "core/base/InOutError.h"
#include "core/base/ProgramLocale.h"
#include "core/base/ProgramPaths.h"
#include "core/base/TraceLog.h"
#include "core/data/AdminModule.h"
#include "core/data/OpenRetry.h"
#include "core/settings/Profile.h"
#include "core/settings/Settings.h"
#include "core/startup/ProgramCursors.h"
#include "core/startup/SessionLock.h"
#include "core/startup/SplashForm.h"
#include "core/startup/TestPathForm.h"
#include "core/text/FileRoutines.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "core/ui/AskOnce.h"
#include "core/ui/frmErrorMessage.h"
#include "core/ui/frmGetP.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Cursors.h"
#include "platform/win/FileOps.h"
#include "platform/win/IniFile.h"
#include "platform/win/Registry.h"
#include "platform/win/StoredPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

// Owned here but lent as a bare pointer to the history and confirmation stores, so both must be
// given null before it is reset.
std::unique_ptr<win::RegistryIniFile> regIni;
// Set from the event loop, not inside the signal handler, so a plain bool is enough.
bool terminationRequested = false;

const QString kSettingsFile = QStringLiteral("TALVIR.INI");

void errorBox(const QString& text) {
    rtl::ask(rtl::DlgKind::Error, QString(), text, rtl::mbOK);
}


bool fileExists(const QString& stored) {
    return QFileInfo::exists(RealPath(stored));
}

void deleteIfExists(const QString& stored) {
    const QString real = RealPath(stored);
    if (QFileInfo::exists(real))
        QFile::remove(real);
}

// The drive part of a stored path ("C:"), or the path itself when it has none: a folder stands for
// its own drive here.
QString driveOf(const QString& stored) {
    // "C:\TALVIR\" gives "C:", while a path without a letter and colon in front comes back whole;
    // callers compare the result with the input to tell the two apart.
    if (stored.size() >= 2 && stored[1] == u':' && stored[0].isLetter())
        return stored.left(2);
    return stored;
}

// Error numbers of the system as four hexadecimal digits.
QString hex4(int code) {
    // Keeps the low 16 bits and pads with zeros: error 13 becomes "000D".
    return QStringLiteral("%1").arg(uint(code) & 0xFFFF, 4, 16, QChar(u'0')).toUpper();
}

// The program has no window yet when a terminating signal may come: the handler only notes it in a pipe,
// and the loop reads the pipe.
int signalPipe[2] = {-1, -1};

// A handler may interrupt the program anywhere, so it does nothing but write, one of the few calls
// allowed there. If the pipe is full the byte is lost harmlessly, since unread bytes already wake
// the loop.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void installTerminationSignals(QObject* parent) {
    // Once a process: a second run in the same process (a test's) keeps the first one's notifier.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // The pipe and its reader are set up before the handlers below, so the first signal already
    // finds a valid descriptor to write to.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char buffer[16];
        // Empties the pipe so that several signals count as one request. The loop ends only
        // because the pipe is non-blocking; a blocking read would hang here.
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        terminationRequested = true;
        AskBeforeExit = false;
        // Every running loop ends, a question on screen included, so that the shutdown runs.
        QCoreApplication::exit(0);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // System calls interrupted by one of these signals are resumed where possible instead of
    // failing with EINTR in unrelated code.
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

// Ends the loop once the main form has really closed. Its close may first ask questions in loops of their
// own (the exit question, the documents' save questions), and it may be refused: only the form's own
// answer to the close tells, so the watch hands the close to the form and reads that answer.
class MainFormWatch : public QObject {
  public:
    // The watch is a child of the form it filters, so it is deleted with the form and needs no
    // other owner.
    explicit MainFormWatch(QWidget* form) : QObject(form), form_(form) { form->installEventFilter(this); }

    // Takes over the form's close events and passes the rest through. While a close is being
    // handed on, a second one arriving from a question's own loop goes straight to the form, so
    // the hand-over never nests.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != form_ || event->type() != QEvent::Close || handing_)
            return false;
        handing_ = true;
        // QWidget makes event protected, so the call goes through QObject, where it is public;
        // being virtual, it still reaches the form's own handling.
        static_cast<QObject*>(form_)->event(event);
        handing_ = false;
        // An accepted close hides the form as soon as this returns; the loop ends after that.
        if (event->isAccepted()) {
            QTimer::singleShot(0, this, [this] {
                if (!form_->isVisible())
                    QCoreApplication::exit(0);
            });
        }
        // The form has already had the event, so it is stopped here or it would be handled twice.
        // The accepted flag stays in the event for whoever sent it.
        return true;
    }

  private:
    QWidget* form_;
    bool handing_ = false;
};

void copyKeepingDate(const QString& fromStored, const QString& toStored) {
    const QString from = RealPath(fromStored);
    const QString to = RealPath(toStored);
    win::copyFile(from.toStdString(), to.toStdString());
    // The source's date is read separately because the new file gets the time of the copying.
    const QDateTime stamp = QFileInfo(from).lastModified();
    QFile target(to);
    // Setting the time needs an open file, and ReadWrite opens it without truncating what was just
    // copied.
    if (target.open(QIODevice::ReadWrite))
        target.setFileTime(stamp, QFileDevice::FileModificationTime);
}

}  // namespace

win::RegistryIniFile* ProgramRegIni() {
    return regIni.get();
}

bool TerminationRequested() {
    return terminationRequested;
}

// A folder that cannot be queried counts as not read-only, so ChooseWorkDir then falls back to its
// write test of the program folder.
bool IsReadOnlyMedium(const QString& storedFolder) {
    struct statvfs st {};
    const QString real = RealPath(storedFolder);
    return ::statvfs(real.toLocal8Bit().constData(), &st) == 0 && (st.f_flag & ST_RDONLY) != 0;
}

QString SessionLockFileName() {
    return RealPath(WorkDir + QStringLiteral("TALVIR.BLK"));
}

// Starts from the current folder, which a "/D:" argument may change first, and replaces it with a
// chosen one on a read-only medium. A path is returned even when StartStopped was set, so the
// caller must test that flag before using the result.
QString ChooseWorkDir(const QStringList& arguments) {
    deleteIfExists(QStringLiteral("C:\\TALVIR.LOG"));
    deleteIfExists(QStringLiteral("C:\\TALV32.LOG"));

    for (const QString& arg : arguments) {
        if (arg.left(3).toUpper() != QLatin1String("/D:"))
            continue;
        // "/d:C:\WORK" gives "C:\WORK\"; the prefix is matched in either case and at most 255
        // characters after it are used.
        const QString folder = AddBackslash(arg.mid(3, 255));
        const QString real = RealPath(folder);
        if (!QDir::setCurrent(real)) {
            // setCurrent tells only that it failed, so the error code is picked by whether
            // something exists at that path.
            const int code = QFileInfo(real).exists() ? ENOTDIR : ENOENT;
            throw EInOutError(code, folder);
        }
        break;  // only the first such argument counts
    }

    CdMode = false;
    // Must be read after the argument loop, because that is where "/D:" takes effect.
    QString candidate = StoredFolder(QDir::currentPath());
    CdMode = IsReadOnlyMedium(ProgramDir);
    if (CdMode) {
        QString folder;
        if (ChooseCdWorkDir(folder)) {
            QDir().mkpath(RealPath(folder));
            candidate = AddBackslash(folder);
        } else {
            errorBox(
                QStringLiteral("Невозможно запустить программу, без указания\rкаталога для записи временных "
                               "файлов"));
            StartStopped = true;
        }
    } else if (!CheckDirWritable(ProgramDir, false)) {
        errorBox(
            QStringLiteral("Каталог, в котором записана программа защищен от записи.\rНеобходимо разрешить "
                           "запись в каталог ") +
            RealPath(ProgramDir));
        StartStopped = true;
    }
    return candidate;
}

// Answers true with the folder when a usable one is known or the installer could be started for a
// new one. On false, folder may still hold a rejected choice and must not be used.
bool ChooseCdWorkDir(QString& folder) {
    win::IniFile veldraw(QStringLiteral("VELDRAW.INI"));
    const QString section = QStringLiteral("Main");
    const QString key = QStringLiteral("CDPath");
    folder = veldraw.readString(section, key, QString());
    if (folder.isEmpty())
        folder = QStringLiteral("C:\\BRIGHTMOOR\\TALVIR\\");

    bool answer = false;
    // A remembered or default folder is taken without asking only if its drive is valid and it
    // already holds the settings file.
    if (CheckDriveValid(driveOf(folder), false) && fileExists(AddBackslash(folder) + kSettingsFile)) {
        answer = true;
    } else {
        TTestPathForm form;
        // Leaving the form without a choice ends the loop with answer still false; an unwritable
        // folder leads to the question below and, on Yes, another round.
        while (form.Execute(folder)) {
            if (CheckDriveValid(driveOf(folder), false) && CheckDirWritable(folder, false)) {
                win::IniFile version(ProgramDir + QStringLiteral("VERSION.INI"));
                const QString integrator =
                    version.readString(QStringLiteral("CDPaths"), QStringLiteral("Integrator"), QString());
                // With no Integrator entry there is nothing to run, so answer stays false and the
                // start is refused.
                if (!integrator.isEmpty()) {
                    // driveOf hands back the whole path when there is no drive letter, and that
                    // must become an empty prefix here. With a program folder "D:\TALVIR\" the
                    // prefix is "D:", so an entry "\SETUP" becomes "D:\SETUP".
                    const QString drive = driveOf(ProgramDir) == ProgramDir ? QString() : driveOf(ProgramDir);
                    QDir::setCurrent(RealPath(drive + integrator));
                    // The installer gets the chosen folder as an argument of its own, whatever it holds.
                    const QString installer = RealPath(drive + AddBackslash(integrator) + "INSTALL.EXE");
                    // Follows the WinExec convention, in which small results are error codes: 32
                    // or less counts as a failed launch.
                    answer =
                        WinExecReport(installer, {QStringLiteral("/TALVIR"), folder}, SW_SHOWNORMAL) > 32;
                }
                break;
            }
            if (rtl::ask(
                    rtl::DlgKind::Error, QString(),
                    QStringLiteral("Указанный каталог должен быть доступен для записи.\r Повторить выбор?"),
                    rtl::mbYes | rtl::mbNo) != rtl::mrYes)
                break;
        }
    }
    // Only an accepted folder is remembered, so a failed choice is not offered at the next start.
    if (answer)
        veldraw.writeString(section, key, folder);
    return answer;
}

// Works in three steps: probe for another copy, log in, then take the lock. Locking last means
// that a refused login leaves no lock file behind to look like a bad end next time.
bool CreateSessionLock() {
    const QString lockFile = SessionLockFileName();
    switch (ProbeSessionLock(lockFile)) {
        case TLockProbe::Held:
            MessageDlgRes(nullptr, 10062, 10063, 10064, mtError, ButtonMask(bkOk));
            return false;
        // The probe has already deleted the stale file, so this branch only informs the user and
        // records the answer as IndexOnly in VERSION.INI of the program folder.
        case TLockProbe::Stale: {
            const int answer = MessageDlgRes(nullptr, 10065, 10066, 10067, mtConfirmation, ButtonMask(bkOk));
            TProfile profile;
            profile.SetFileName(ProgramDir + QStringLiteral("VERSION.INI"));
            profile.SetSection(QStringLiteral("Main"));
            profile.SetEntry(QStringLiteral("IndexOnly"));
            profile.SetState(answer == rtl::mrOk);
            break;
        }
        case TLockProbe::Absent:
            break;
    }
    if (!dmAdmin().Login())
        return false;
    // The probe does not reserve the folder: during the login another copy may take the lock or
    // the folder may turn out unwritable, so failure is still possible here.
    try {
        TakeSessionLock(lockFile);
    } catch (const win::FileError& e) {
        errorBox(
            rtl::format(QStringLiteral("Ошибка создания блокировки %s.\rПроверьте, что каталог открыт на "
                                       "запись и перезапустите программу."),
                        {hex4(e.errorNumber())}));
        return false;
    }
    return true;
}

// False means only that the user cancelled the first-run question. On success the settings are
// loaded, SharedFolderPath is settled and the stores have their INI; the caller must already hold
// the lock.
bool CheckSettingsFile(QObject* owner) {
    if (!regIni) {
        QString key = ProgramDir + QStringLiteral("TALVIR.ini");
        // Each work folder other than the program folder gets its own branch. Backslashes separate
        // registry keys, so "C:\WORK\" is appended as "C:/WORK/" and stays one level deep.
        if (WorkDir.compare(ProgramDir, Qt::CaseInsensitive) != 0)
            key += u'\\' + QString(WorkDir).replace(u'\\', u'/');
        regIni = std::make_unique<win::RegistryIniFile>(win::RegistryRoot::CurrentUser, key);
    }

    const QString workSettings = WorkDir + kSettingsFile;
    // True only if the work folder lacks the file and the program folder has one to copy; when
    // both are the same folder it is always false.
    const bool firstRun = !fileExists(workSettings) && fileExists(ProgramDir + kSettingsFile);
    if (firstRun) {
        if (rtl::ask(
                rtl::DlgKind::Warning, QString(),
                QStringLiteral("Вы еще не запускали АРМ талвира Талвир из каталога \r") + RealPath(WorkDir),
                rtl::mbCancel | rtl::mbIgnore) == rtl::mrCancel)
            return false;
        copyKeepingDate(ProgramDir + kSettingsFile, workSettings);
    }

    auto* profile = new TProfile(owner);
    profile->SetFileName(workSettings);
    profile->SetSection(QStringLiteral("Fonts"));
    profile->SetEntry(QStringLiteral("AFont"));
    if (profile->GetText().isEmpty())
        profile->SetText(QStringLiteral("Arial Cyr"));
    AppFont = profile->GetText();
    win::IniFile ini(workSettings);
    ini.deleteKey(QStringLiteral("Dirs"), QStringLiteral("DBFDir"));
    // The copy brings along the program folder's Version entry, which is overwritten so that it
    // does not pass for this folder's own.
    if (firstRun)
        ini.writeString(QStringLiteral("Main"), QStringLiteral("Version"), QStringLiteral("0.00"));
    if (!owner)
        delete profile;

    SetHistoryIni(regIni.get());
    SetConfirmationsStore(regIni.get());
    // Comes after the first-run copy, so that the copied values are the ones read.
    Settings()->Load();

    // A first run asks even if the shared folder exists, because the copied path was set for the
    // program folder.
    if (firstRun || !QFileInfo::exists(RealPath(SharedFolderPath))) {
        for (;;) {
            const int answer = rtl::ask(rtl::DlgKind::Information, QString(),
                                        QStringLiteral("Каталог общих файлов ") + RealPath(SharedFolderPath) +
                                            QStringLiteral(" не найден. Заменить его на ") +
                                            RealPath(WorkDir) + QStringLiteral("  ?") + u'\r' +
                                            QStringLiteral("(Для выбора другого каталога выберите НЕТ)"),
                                        rtl::mbYes | rtl::mbNo);
            // Reset in each round: Yes takes the work folder, No opens the chooser, and cancelling
            // the chooser asks again. The loop ends only with a folder chosen.
            QString chosen = WorkDir;
            if (answer == rtl::mrYes ||
                TfrmGetP().Execute(QStringLiteral("Выбор пути к папке общих файлов..."), chosen)) {
                // The setting and the global path are changed together, since the path was derived
                // from the old value.
                Settings()->SetGlobal->SharedDir->Value = chosen;
                SharedFolderPath = AddBackslash(chosen);
                break;
            }
        }
    }

    FlushIniFile(workSettings);
    const QString newToolbar = QStringLiteral("FormSettings\\TMainFormTalvirToolbar");
    const QString oldToolbar = QStringLiteral("FormSettings\\TMainFormToolbar");
    // The old toolbar section is copied only when the new one is empty, so newer layouts are not
    // overwritten; the old one is erased either way.
    if (ini.entries(newToolbar).isEmpty()) {
        for (const auto& [key, value] : ini.entries(oldToolbar))
            ini.writeString(newToolbar, key, TrimSpaces(value));
    }
    ini.eraseSection(oldToolbar);
    return true;
}

// Exactly six characters must follow the dash: "SAVE-A1B2C3" goes, "SAVE-A1B2" stays. Plain files
// and symbolic links are passed over, so nothing outside the folder is reached through a link of
// that name.
void RemoveOldSaveCopies(const QString& storedFolder) {
    const QDir folder(RealPath(storedFolder));
    for (const QFileInfo& copy : folder.entryInfoList({QStringLiteral("SAVE-??????")},
                                                      QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        QDir(copy.absoluteFilePath()).removeRecursively();
}

void ReadBusyFileWait(const QString& storedSettingsFile) {
    const QString text =
        win::IniFile(storedSettingsFile).readString(QStringLiteral("Main"), QStringLiteral("BusyWait"), QString());
    if (text.trimmed().isEmpty())
        return;
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    // "1500" and "0" are accepted; "-5", "1.5" and "2s" are reported, and the wait in force stays
    // as it was.
    if (ok && ms >= 0) {
        SetBusyFileWait(ms);
        return;
    }
    errorBox(QStringLiteral("Неверное значение BusyWait=%1 в разделе [Main] файла %2: ожидается число миллисекунд. "
                            "Принято %3.")
                 .arg(text, storedSettingsFile)
                 .arg(BusyFileWait()));
}

// Every false return leaves the lock released: before CreateSessionLock succeeds none is held, and
// after it the one refusal releases it. An exception can leave it held, which RunApplication
// handles.
bool InitApplication(const QStringList& arguments) {
    TraceStartup(QStringLiteral("=1.0.0="));
    ProgramDir = StoredFolder(QFileInfo(ExeName()).absolutePath());
    TraceStartup(QStringLiteral("=1.0.1="));
    DbfDir = ProgramDir + QStringLiteral("DBF\\");

    WorkDir = AddBackslash(ChooseWorkDir(arguments));
    // Has to stand before the lock, as WorkDir may be a folder the program was just refused.
    if (StartStopped)
        return false;
    TraceStartup(QStringLiteral("=1.0.2="));
    Settings()->Profile->SetFileName(WorkDir + kSettingsFile);
    TraceStartup(QStringLiteral("=1.0.3="));

    const bool locked = CreateSessionLock();
    TraceStartup(QStringLiteral("=1.0.4="));
    if (!locked)
        return false;

    PrinterDir = WorkDir + QStringLiteral("PRINTER\\");
    SamplesDir = ProgramDir + QStringLiteral("SAMPLES\\");
    TraceStartup(QStringLiteral("=1.0.5="));
    SetProgramLocale();
    TraceStartup(QStringLiteral("=1.0.6="));
    LoadProgramCursors();
    TraceStartup(QStringLiteral("=1.0.7="));
    TraceStartup(QStringLiteral("=1.1="));

    const bool settingsOk = CheckSettingsFile(qApp);
    TraceStartup(QStringLiteral("=1.2="));
    if (!settingsOk) {
        // The lock file is this run's own: leaving it would make the next start report a bad end.
        ReleaseSessionLock();
        return false;
    }

    ReadBusyFileWait(WorkDir + kSettingsFile);
    TSettings* s = Settings();
    // A reference into the settings, so the completed path is also what a later save writes.
    QString& archDir = s->SetGlobal->ArchDir->Value;
    // On a read-only medium the program folder cannot take archives, so the default moves to the
    // work folder: "C:\WORK\" gives "C:\WORK\ARCHIV\".
    if (archDir.trimmed().isEmpty())
        archDir = (CdMode ? WorkDir : ProgramDir) + QStringLiteral("ARCHIV\\");
    else
        archDir = AddBackslash(archDir);
    TraceStartup(QStringLiteral("=1.3="));
    ArchiveFolderPath = archDir;
    RemoveOldSaveCopies(ArchiveFolderPath);
    RemoveOldSaveCopies(WorkDir);
    // Replaces the font CheckSettingsFile took from the Fonts section; from here the general
    // setting decides.
    AppFont = s->SetGlobal->AplFont->Value;
    AppsDir = ProgramDir + QStringLiteral("APPS\\");
    TraceStartup(QStringLiteral("=1.4="));

    // The mirror is written here only when missing; an existing one is left as it is.
    const QString mirror = WorkDir + QStringLiteral("VORARO.DBF");
    if (!fileExists(mirror)) {
        QString written;
        s->WriteMirrorTable(mirror, written);
    }
    TraceStartup(QStringLiteral("=1.5="));
    AskBeforeExit = true;
    return true;
}

// Runs after a normal end and before a loop exception is passed on. It is written to tolerate
// missing pieces: no lock, no INI or no settings container.
void ShutdownApplication() {
    ReleaseSessionLock();
    // The remembered answers and window layouts belong to this run's folders.
    SetHistoryIni(nullptr);
    SetConfirmationsStore(nullptr);
    regIni.reset();
    try {
        if (TSettings* s = Settings()) {
            // Copied out first, because the container that holds the name is gone by the time the
            // file is flushed.
            const QString name = s->Profile->FileName();
            DestroySettings();  // a loaded container saves itself
            FlushIniFile(name);
        }
    } catch (...) {
        // The run is over; a settings file that cannot be written now cannot be helped.
    }
}

int RunApplication(const QStringList& arguments, const TProgramForms& forms) {
    // The run time counts days from 1 January of year 1 already: nothing to set for the date origin.
    ModeFlags = mfStarted;
    // Must be noted before InitApplication, where a "/D:" argument changes the current folder.
    StartFolder = StoredPath(QDir::currentPath());
    const QString exeFolder = StoredFolder(QFileInfo(ExeName()).absolutePath());
    // The mere presence of this file next to the program turns tracing on; without it the logs of
    // earlier runs are deleted.
    if (fileExists(exeFolder + QStringLiteral("DROMEL.DEB"))) {
        ModeFlags |= mfTracing;
        TraceStartup(QStringLiteral("=========== WinTalv - Start; CurrDir=") + StartFolder +
                     QStringLiteral(" ================="));
    } else {
        deleteIfExists(QStringLiteral("C:\\TALVIR.LOG"));
        deleteIfExists(QStringLiteral("C:\\TALV32.LOG"));
        QFile::remove(ProgramLogFileName());
    }
    if (!Settings())
        CreateSettings();
    installTerminationSignals(qApp);
    // Start-up dialogs and the splash window close before the main window exists, and must not end
    // the program; MainFormWatch decides that instead.
    QApplication::setQuitOnLastWindowClosed(false);

    // Held in an optional so that it can be dropped before the loop starts; on an early return it
    // goes by itself.
    std::optional<vcl::BusyCursor> busy(std::in_place);
    StartStopped = false;
    TraceStartup(QStringLiteral("=1="));

    auto splash = std::make_unique<TSplashForm_ZRN>();
    TraceStartup(QStringLiteral("=2="));
    splash->show();
    TraceStartup(QStringLiteral("=3="));
    // No event loop is running yet, so the window is painted at once rather than by a queued paint
    // event.
    splash->repaint();
    TraceStartup(QStringLiteral("=4="));

    try {
        if (!InitApplication(arguments))
            StartStopped = true;
    } catch (const std::exception& e) {
        StartStopped = true;
        // The exception may have come after the lock was taken; with no lock held this does
        // nothing.
        ReleaseSessionLock();
        if (vcl::Application* app = vcl::Application::instance())
            app->handleException(&e);
        else
            qWarning("%s", e.what());
    }
    qApp->setProperty("Title", QStringLiteral("1111"));
    TraceStartup(QStringLiteral("=6="));

    if (StartStopped) {
        splash.reset();
        return 1;
    }

    std::vector<std::unique_ptr<QObject>> created =
        forms.CreateForms ? forms.CreateForms() : std::vector<std::unique_ptr<QObject>>();
    TraceStartup(QStringLiteral("=7="));
    if (forms.CreateLongProcess)
        created.push_back(forms.CreateLongProcess());
    TraceStartup(QStringLiteral("=8="));
    for (const auto& f : created)
        vcl::own(qApp, f.get());
    // Only the first object can be the main form. If there is none, or it is no widget, the loop
    // is skipped and the run goes straight to the shutdown with code 0.
    QWidget* mainForm = created.empty() ? nullptr : qobject_cast<QWidget*>(created.front().get());

    if (forms.InstallPrintProgram)
        forms.InstallPrintProgram(mainForm);
    splash->close();
    TraceStartup(QStringLiteral("=9a="));
    vcl::processAllMessages();
    TraceStartup(QStringLiteral("=9b="));
    splash.reset();
    TraceStartup(QStringLiteral("=10= - Release"));
    busy.reset();

    TraceStartup(QStringLiteral("=11="));
    int code = 0;
    try {
        if (mainForm) {
            new MainFormWatch(mainForm);
            mainForm->show();
        }
        // A signal may have been handled while the windows were being made. Calling exit before
        // exec has no effect, so without this test the loop would start and the request be lost.
        if (!terminationRequested && mainForm)
            code = QCoreApplication::exec();
    } catch (...) {
        // The lock and the settings are dealt with before the exception leaves, since the normal
        // shutdown below is not reached.
        ShutdownApplication();
        throw;
    }
    ShutdownApplication();
    // Deletes in reverse order of making, so that the main form goes last; a vector's own
    // destructor does not promise that order.
    while (!created.empty())
        created.pop_back();
    return code;
}
