/*
 * Reads the task section into a TPrintTask and stops at the first thing wrong in it. The order of
 * the steps counts: Paths has to be complete before database can be compared with the archive and
 * work folders, which Folder takes from it by position. Errors within the section leave through
 * refuse, which throws, so a caller gets a fully checked task or none.
 */
#include "apps/qorprint/PrintTask.h"

#include "core/settings/SettingItems.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSection = u"PrintTask"_s;
// Has to equal the number of TFolder values. Folder answers an empty string for a missing
// position, so the count check is what lets callers rely on it.
constexpr int kPathCount = 6;

[[noreturn]] void refuse(const QString& taskFile, const QString& why) {
    throw rtl::Exception(u"Ошибка в задании печати \"%1\": %2"_s.arg(taskFile, why));
}

// A value of blanks alone counts as missing.
QString required(const win::IniFile& ini, const QString& taskFile, const QString& key) {
    const QString value = ini.readString(kSection, key, QString()).trimmed();
    if (value.isEmpty())
        refuse(taskFile, u"не задан параметр %1"_s.arg(key));
    return value;
}

bool isFolder(const QString& stored) {
    return QFileInfo(RealPath(stored)).isDir();
}

// "\"C:\ARCHIV\\",\"C:\SHARE\\",..." into its six folders.
QStringList pathsOf(QString text, const QString& taskFile) {
    // The settings file reader takes off the quotes around a whole value: the first and the last here.
    if (!text.startsWith(u'"') && !text.endsWith(u'"'))
        text = u'"' + text + u'"';
    static const QRegularExpression quoted(uR"re(^\s*"([^"]*)"\s*$)re"_s);
    QStringList folders;
    for (const QString& part : text.split(u',')) {
        const auto m = quoted.match(part);
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty())
            refuse(taskFile, u"неверный список каталогов Paths"_s);
        folders << m.captured(1).trimmed();
    }
    if (folders.size() != kPathCount)
        refuse(taskFile, u"в списке каталогов Paths должно быть %1 каталогов"_s.arg(kPathCount));
    for (const QString& folder : folders)
        if (!isFolder(folder))
            refuse(taskFile, u"каталог %1 не найден"_s.arg(folder));
    return folders;
}

}  // namespace

TPrintTask ReadPrintTask(const QString& taskFile) {
    const QFileInfo file(RealPath(taskFile));
    if (!file.isFile())
        throw rtl::Exception(u"Файл задания печати \"%1\" не найден."_s.arg(taskFile));
    win::IniFile ini(taskFile);
    if (!ini.sectionExists(kSection))
        refuse(taskFile, u"нет раздела [%1]"_s.arg(kSection));
    TPrintTask task;
    task.IniFile = required(ini, taskFile, u"IniFile"_s);
    task.Paths = pathsOf(required(ini, taskFile, u"Paths"_s), taskFile);
    task.Database = required(ini, taskFile, u"database"_s);
    if (!isFolder(task.Database))
        refuse(taskFile, u"каталог данных %1 не найден"_s.arg(task.Database));
    if (!SameFolderName(task.Database, task.Folder(TPrintTask::ArchiveFolder)) &&
        !SameFolderName(task.Database, task.Folder(TPrintTask::WorkFolder)))
        refuse(taskFile, u"каталог данных %1 не является ни каталогом архива, ни рабочим каталогом"_s.arg(task.Database));
    // The one optional key: a missing value, or any other than 1, means an ordinary print.
    task.Setup = ini.readString(kSection, u"Setup"_s, QString()).trimmed() == u"1";
    task.DocType = required(ini, taskFile, u"doctype"_s);
    // "001" and "-05" pass, "01" and "-5" do not. The code becomes part of file names, and the
    // pattern keeps path separators out of them.
    static const QRegularExpression code(uR"(^(\d{3,}|-\d{2,})$)"_s);
    if (!code.match(task.DocType).hasMatch())
        refuse(taskFile, u"неверный вид документа doctype=%1"_s.arg(task.DocType));
    bool ok = false;
    task.RecNo = required(ini, taskFile, u"recno"_s).toInt(&ok);
    // Text such as "12a" or a number too large for int clears ok; "0" and "-3" convert but fall
    // below the first record.
    if (!ok || task.RecNo < 1)
        refuse(taskFile, u"неверный номер записи recno=%1"_s.arg(ini.readString(kSection, u"recno"_s, QString())));
    return task;
}
