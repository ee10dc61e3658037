#include "exchange/convert/ConvertTask.h"

#include "core/base/LongProcess.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/ProcessRoutines.h"
#include "core/text/SystemRoutines.h"
#include "core/ui/ProgressKey.h"
#include "core/ui/frmErrorMessage.h"
#include "platform/rtl/Questions.h"
#include "platform/win/CodePage.h"
#include "platform/win/IniFile.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QString workFile(const QString& name) {
    return RealPath(WorkDir + name);
}

// The converter's error lines, turned from the DOS code page.
QStringList readErrorLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << QString::fromStdString(win::toUtf8(line.toStdString(), win::CodePage::Cp866));
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool converterSwitchedOn() {
    return !Settings() || !Settings()->SetConv || Settings()->SetConv->Recast32_Exe->Value;
}

}  // namespace

QString ConverterRunCode(int64_t minutes) {
    // The run time's linear congruential generator, one draw of a number below 100000.
    uint32_t seed = static_cast<uint32_t>(minutes);
    seed = seed * 134775813u + 1u;
    const uint32_t code = static_cast<uint32_t>((uint64_t(seed) * 100000u) >> 32);
    return u"%1"_s.arg(code, 5, 10, QChar(u'0'));
}

bool RunConverterTask(const QString& taskFile, uint8_t flags) {
    QFile::remove(workFile(u"OK.TXT"_s));
    QFile::remove(workFile(u"ERROR.TXT"_s));
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime yearStart(QDate(now.date().year(), 1, 1), QTime(0, 0));
    const QString runCode = ConverterRunCode(yearStart.secsTo(now) / 60);

    TLongProcess& window = LongProcess();
    window.Start(u"Ждите ..."_s,
                 (flags & tfConvert) ? u"Идет конвертирование документа..."_s
                                     : u"Идет промежуточное конвертирование документов."_s,
                 1);
    const QString converter = RealPath(AppsDir + u"RECAST32.EXE"_s);
    TProcessHandle process;
    const bool started = converterSwitchedOn() && QFileInfo(converter).isFile();
    if (started)
        process = StartProcessAndWait(converter, {StoredPath(taskFile), runCode}, SW_SHOWMINIMIZED,
                                      RealPath(WorkDir));
    window.Finish();
    bool result = false;
    if (!process) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"Ошибка выполнения <%1>"_s.arg(started ? LastStartError() : 0), rtl::mbOK);
    } else if (QFileInfo::exists(workFile(u"ERROR.TXT"_s))) {
        ShowMessageForm(u"Ошибки при конвертации."_s, mtError, readErrorLines(workFile(u"ERROR.TXT"_s)),
                        ButtonMask(bkOk));
    } else {
        result = true;
    }
    QFile::remove(workFile(runCode + u"OK.TXT"_s));
    QFile::remove(RealPath(taskFile));
    return result;
}

bool WriteTaskList(uint8_t flags, const QStringList& ids, const QList<int>& records, const QString& to,
                   const QString& from) {
    const QString task = MakeTempFileName(u"INI"_s, QString());
    const auto traced = [&task] {
        if (TracingOn())
            rtl::ask(rtl::DlgKind::Information, QString(),
                     u"Файл задания - "_s + task + u"; можно смотреть"_s, rtl::mbOK);
    };
    try {
        win::IniFile ini(StoredPath(task));
        const QString common = u"Common"_s;
        ini.writeString(common, u"Archive"_s, ArchiveFolderPath);
        ini.writeString(common, u"From"_s, from);
        ini.writeString(common, u"To"_s, to);
        ini.writeString(common, u"Nsi"_s, DbfDir);
        ini.writeString(common, u"Deal"_s, (flags & (tfConvert | tfListConvert)) ? u"CONVERT"_s : u"PRINT"_s);
        ini.writeString(common, u"ClearOut"_s, u"YES"_s);
        ini.writeString(common, u"DocCount"_s, QString::number(ids.size()));
        ini.writeString(common, u"UserDir"_s, WorkDir);
        ini.writeString(common, u"SharedDir"_s, SharedFolderPath);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QString section = u"Doc"_s + QString::number(i + 1);
            ini.writeString(section, u"Id"_s, ids[i]);
            ini.writeString(section, u"Record"_s, QString::number(i < records.size() ? records[i] : 0));
        }
    } catch (const win::IniError&) {
        traced();
        QFile::remove(task);
        return false;
    }
    traced();
    ProcessPendingEvents();
    return RunConverterTask(task, flags);
}
