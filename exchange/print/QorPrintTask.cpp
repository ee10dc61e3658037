#include "exchange/print/QorPrintTask.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/settings/SettingItems.h"
#include "core/settings/Settings.h"
#include "core/text/PathText.h"
#include "core/text/SystemRoutines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/FileOps.h"
#include "platform/win/StoredPath.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

const QString kSection = QStringLiteral("PrintTask");

QString quoted(const QString& folder) {
    return u'"' + AddBackslash(folder) + u'"';
}

// The open document is printed from the work folder, where the print program looks for the kind's
// tables under their archive names: each working table, with its index and memo files, is copied
// onto those names. A file the table lacks is skipped.
void copyWorkingTablesToArchiveNames(int code) {
    const int first = FindArchiveSlotByCode(code);
    if (first >= ArchiveSlotCount)
        return;
    for (int s = first; s < first + 7 && s < ArchiveSlotCount; ++s) {
        TArchSlot slot;
        if (!ArchiveSlots().GetSlot(s, slot) || slot.WorkTable.trimmed().isEmpty() ||
            slot.ArchiveTable.trimmed().isEmpty())
            continue;
        for (const char* extension : {".DBF", ".CDX", ".FPT"}) {
            const QString ext = QString::fromLatin1(extension);
            const QString source = RealPath(AddBackslash(WorkDir) +
                                            QFileInfo(slot.WorkTable.trimmed()).completeBaseName() + ext);
            if (!QFileInfo(source).isFile())
                continue;
            const QString target = RealPath(AddBackslash(WorkDir) +
                                            QFileInfo(slot.ArchiveTable.trimmed()).completeBaseName() + ext);
            win::copyFile(source.toStdString(), target.toStdString());
        }
    }
}

}  // namespace

QString QorPrintExePath() {
    return ProgramDir + QStringLiteral("qorprint\\qorprint.exe");
}

bool QorPrintInstalled() {
    return QFileInfo(RealPath(QorPrintExePath())).isFile();
}

QString QorPrintTaskFileName() {
    return AddBackslash(WorkDir) + QStringLiteral("CORVANTA.INI");
}

QString QorPrintDocType(int code) {
    const int digits = code < 0 ? 2 : 3;
    return (code < 0 ? QStringLiteral("-") : QString()) +
           QString::number(std::abs(qint64(code))).rightJustified(digits, u'0');
}

std::unique_ptr<win::IniFile> OpenQorPrintTaskFile(QString& path) {
    path = QorPrintTaskFileName();
    const QString real = RealPath(path);
    // Keys of an earlier job must not survive into this one.
    if (QFileInfo::exists(real) && !QFile::remove(real))
        throw rtl::Exception(QStringLiteral("Не удалось удалить файл ") + path);
    auto ini = std::make_unique<win::IniFile>(path);
    ini->writeString(kSection, QStringLiteral("IniFile"),
                     AddBackslash(WorkDir) + QStringLiteral("TALVIR.INI"));
    ini->writeString(kSection, QStringLiteral("database"), AddBackslash(ArchiveFolderPath));
    const QStringList folders{quoted(ArchiveFolderPath), quoted(SharedFolderPath), quoted(DbfDir),
                              quoted(AppsDir),           quoted(WorkDir),          quoted(SamplesDir)};
    ini->writeString(kSection, QStringLiteral("Paths"), folders.join(u','));
    return ini;
}

bool WriteQorPrintTask(int code, int recNo, bool setup) {
    if (!QorPrintInstalled())
        return false;
    // The working tables go onto the archive's names inside the work folder: were that the archive
    // folder, every saved document of the kind would be replaced by this one's tables.
    if (recNo == 0 && SameFolderName(AddBackslash(WorkDir), AddBackslash(ArchiveFolderPath)))
        throw rtl::Exception(QStringLiteral("Рабочий каталог совпадает с каталогом архива: документ не может "
                                            "быть напечатан, его таблицы заменили бы архивные.\r"
                                            "Укажите в настройках другой каталог архива."));
    try {
        QString database = AddBackslash(ArchiveFolderPath);
        int record = recNo;
        if (recNo == 0) {
            copyWorkingTablesToArchiveNames(code);
            database = AddBackslash(WorkDir);
            record = 1;
        }
        QString path;
        const std::unique_ptr<win::IniFile> task = OpenQorPrintTaskFile(path);
        if (setup)
            task->writeString(kSection, QStringLiteral("Setup"), QStringLiteral("1"));
        task->writeString(kSection, QStringLiteral("database"), database);
        task->writeString(kSection, QStringLiteral("doctype"), QorPrintDocType(code));
        task->writeString(kSection, QStringLiteral("recno"), QString::number(record));
        // The print program works on the tables meanwhile: the program waits for it, taking no input.
        return RunCommandAndWait(QorPrintExePath(), {path}, false) != -1;
    } catch (const std::exception&) {
        // A task that could not be written, or a program that did not start, printed nothing.
        return false;
    }
}
