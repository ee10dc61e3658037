/*
 * Writes converter jobs as INI task files and runs an external program on them while the window
 * events keep being processed. WriteTaskList fills a temporary file through WriteTaskFolders and
 * passes its path to RunConverterTask, which starts either the converter or the fallback runner.
 * The outcome comes back through files in the work folder as well as through the process: an
 * ERROR.TXT there means failure, and a file named by the run code marks the end of the fallback
 * runner. OK.TXT and ERROR.TXT have fixed names, so they have to be cleared before each start.
 */
#include "exchange/convert/ConvertTask.h"

#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/Checksum.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "core/text/SystemRoutines.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// WorkDir and the name are joined without a separator, so WorkDir has to end with one.
QString workFile(const QString& name) {
    return RealPath(WorkDir + name);
}

// The converter's error lines, turned from the DOS code page.
QStringList readErrorLines(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty list; the caller then still shows its heading, only
    // without detail lines.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (QByteArray line : file.readAll().split('\n')) {
        // The split is on line feeds alone, so a line ended by CR LF keeps its CR until this cut.
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromStdString(win::toUtf8(line.toStdString(), win::CodePage::Cp866));
    }
    // A closing line break leaves an empty last element: "A\r\nB\r\n" splits into A, B and an
    // empty line. Only the tail is trimmed; blank lines in between stay.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Until the file is there or the user cancels the window, the events are processed; a look at the
// folder wakes the wait when the file comes, a slow beat when it never does.
void waitForFile(const QString& path, TLongProcess& window) {
    // The folder is watched, not the file, because a path that does not exist yet cannot be
    // watched.
    QFileSystemWatcher watcher({QFileInfo(path).absolutePath()});
    QTimer beat;
    beat.start(200);
    // WaitForMoreEvents sleeps until some event arrives, and the 200 ms timer supplies one even
    // when the folder is quiet, so both conditions are tested again. After a cancel the function
    // returns with the file still absent.
    while (!QFileInfo::exists(path) && !window.Cancelled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool converterSwitchedOn() {
    // With no settings loaded the converter counts as switched on.
    return !Settings() || !Settings()->SetConv || Settings()->SetConv->Recast32_Exe->Value;
}

}  // namespace

QString ConverterRunCode(const QDateTime& at) {
    const QDateTime yearStart(QDate(at.date().year(), 1, 1), QTime(0, 0));
    // Whole minutes make the seed: 1 January 01:30:45 is 5445 seconds, so the seed is 90. Two runs
    // started within the same minute therefore get the same code and the same finish file name.
    return RandomDigits(static_cast<uint32_t>(yearStart.secsTo(at) / 60), 5);
}

bool RunConverterTask(const QString& taskFile, uint8_t flags) {
    // A leftover ERROR.TXT would make this run look failed, since its mere presence is the test
    // further down.
    QFile::remove(workFile(u"OK.TXT"_s));
    QFile::remove(workFile(u"ERROR.TXT"_s));
    const QString runCode = ConverterRunCode(QDateTime::currentDateTime());
    const QString finished = workFile(runCode + u"OK.TXT"_s);
    TLongProcess& window = LongProcess();
    // Whatever way the run ends, nothing of it stays behind but the converter's output.
    struct AtEnd {
        TLongProcess& window;
        QString finished, task;
        ~AtEnd() {
            window.Finish();
            QFile::remove(finished);
            QFile::remove(RealPath(task));
        }
    } atEnd{window, finished, taskFile};
    window.Start(u"Ждите ..."_s,
                 (flags & tfConvert) ? u"Идет конвертирование документа..."_s
                                     : u"Идет промежуточное конвертирование документов."_s,
                 0);
    const QStringList args{StoredPath(RealPath(taskFile)), runCode};
    const QString converter = RealPath(AppsDir + u"RECAST32.EXE"_s);
    TProcessHandle process;
    // Both the setting and the file on disk are needed; if either is lacking, the fallback runner
    // is used.
    const bool byConverter = converterSwitchedOn() && QFileInfo(converter).isFile();
    if (byConverter) {
        process = StartProcessAndWait(converter, args, SW_SHOWMINIMIZED, RealPath(WorkDir));
    } else {
        // The fallback runner, a DOS program, leaves its finish file once the work is done.
        process = RunDosProgram(WorkDir, RealPath(AppsDir + u"RUNNER.EXE"_s), args, RealPath(WorkDir),
                                SW_SHOWMINIMIZED);
        waitForFile(finished, window);
    }
    // The window is closed before a message box can appear. The AtEnd guard calls Finish once more
    // on leaving, so Finish has to bear a second call.
    window.Finish();
    if (!process) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Ошибка выполнения <0>"_s, rtl::mbOK);
        return false;
    }
    // Errors are looked for before the cancel, so a cancelled run that also left ERROR.TXT is
    // reported with its error lines.
    if (QFileInfo::exists(workFile(u"ERROR.TXT"_s))) {
        ShowMessageForm(u"Ошибки при конвертации."_s, mtError, readErrorLines(workFile(u"ERROR.TXT"_s)),
                        ButtonMask(bkOk));
        return false;
    }
    if (window.Cancelled()) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Прервано по желанию пользователя"_s, rtl::mbOK);
        return false;
    }
    // A converter that failed without saying why has not converted.
    if (const int code = byConverter ? process->exitCode().value_or(0) : 0; code != 0) {
        rtl::ask(rtl::DlgKind::Error, QString(), u"Ошибка выполнения <%1>"_s.arg(code), rtl::mbOK);
        return false;
    }
    return true;
}

// The paths are written exactly as passed, with no RealPath, so callers hand over the form the
// converter is to read.
void WriteTaskFolders(win::IniFile& ini, const QString& from, const QString& to, bool converting,
                      bool clearOut) {
    const QString common = u"Common"_s;
    ini.writeString(common, u"Archive"_s, ArchiveFolderPath);
    ini.writeString(common, u"From"_s, from);
    ini.writeString(common, u"To"_s, to);
    ini.writeString(common, u"Nsi"_s, DbfDir);
    ini.writeString(common, u"Deal"_s, converting ? u"CONVERT"_s : u"PRINT"_s);
    ini.writeString(common, u"ClearOut"_s, clearOut ? u"YES"_s : u"NO"_s);
}

bool WriteTaskList(uint8_t flags, const QStringList& ids, const QList<int>& records, const QString& to,
                   const QString& from) {
    const QString task = MakeTempFileName(u"INI"_s, QString());
    const auto traced = [&task] {
        if (TracingOn())
            rtl::ask(rtl::DlgKind::Information, QString(),
                     u"Файл задания - "_s + task + u"; можно смотреть"_s, rtl::mbOK);
    };
    // The INI object lives only inside this block and is gone before the converter is started on
    // the file.
    try {
        win::IniFile ini(StoredPath(task));
        const QString common = u"Common"_s;
        // Either flag selects CONVERT: flags 4 gives CONVERT, flags 16 gives PRINT. The output is
        // always marked for emptying here, whatever tfClearOut says.
        WriteTaskFolders(ini, from, to, flags & (tfConvert | tfListConvert), true);
        ini.writeString(common, u"DocCount"_s, QString::number(ids.size()));
        ini.writeString(common, u"UserDir"_s, WorkDir);
        ini.writeString(common, u"SharedDir"_s, SharedFolderPath);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QString section = u"Doc"_s + QString::number(i + 1);
            ini.writeString(section, u"Id"_s, ids[i]);
            // A record list shorter than the ids is allowed: with three ids and two records, Doc3
            // gets Record 0.
            ini.writeString(section, u"Record"_s, QString::number(i < records.size() ? records[i] : 0));
        }
    } catch (const win::IniError&) {
        // The trace message comes before the removal, so a partly written task can still be looked
        // at while the message is open.
        traced();
        QFile::remove(task);
        return false;
    }
    traced();
    ProcessPendingEvents();
    return RunConverterTask(task, flags);
}
