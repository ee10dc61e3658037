/*
 * Writes a small settings file from the print task and opens the table manager over it.
 * OpenPrintBase first has PrintProfileFile prove that the kind's profile exists, then rebuilds the
 * .edd file in the work folder, and only then makes the manager, which is given nothing but that
 * file's path. The manager reaches the caller only after the profile has yielded at least one
 * table and every described table has been found.
 */
#include "apps/qorprint/PrintBase.h"

#include "framework/dbmanager/UQorApolloDBManDirect.h"
#include "framework/dbmanager/uquerydefs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

QString formsFolder(const TPrintTask& task) {
    return task.Folder(TPrintTask::SamplesFolder) + u"QORPRINT\\"_s;
}

}  // namespace

QString PrintProfileFile(const TPrintTask& task) {
    // The stored path goes through RealPath for the disk check alone; the message and the caller
    // get the stored form, for "001" one that ends in QORPRINT\001.edp.
    const QString file = formsFolder(task) + task.DocType + u".edp"_s;
    if (!QFileInfo(RealPath(file)).isFile())
        throw rtl::Exception(
            u"Нет описания таблиц для документа вида %1: файл \"%2\" не найден."_s.arg(task.DocType, file));
    return file;
}

std::unique_ptr<TQorApolloDBManDirect> OpenPrintBase(const TPrintTask& task) {
    // Called for its exception, the result being dropped: a kind without a profile is refused
    // before a folder or file is made.
    PrintProfileFile(task);
    const QString work = task.Folder(TPrintTask::WorkFolder) + u"QORPRINT\\"_s;
    if (!QDir().mkpath(RealPath(work)))
        throw rtl::Exception(u"Не удалось создать каталог %1"_s.arg(work));
    // Written anew for every task: the folders are the task's, never those of an earlier one.
    const QString base = work + task.DocType + u".edd"_s;
    QFile::remove(RealPath(base));
    {
        // The inner block destroys the writer before the manager is constructed on the same file.
        win::IniFile ini(base);
        ini.writeString(u"Root"_s, u"DBManClass"_s, u"TQorApolloDBManDirect"_s);
        ini.writeString(u"Root"_s, u"ProfilDir"_s, formsFolder(task));
        ini.writeString(u"Root"_s, u"DocProfil"_s, task.DocType);
        ini.writeString(u"Root"_s, u"DatabaseName"_s, task.Database);
        // Printing changes no table.
        ini.writeString(u"Root"_s, u"ReadOnly"_s, u"1"_s);
        ini.writeString(u"Root"_s, u"DefWorkDir"_s, u"0"_s);
        ini.writeString(u"Root"_s, u"WorkDirPath"_s, work);
    }
    auto manager = std::make_unique<TQorApolloDBManDirect>(base);
    manager->PrepareDB();
    if (!manager->QueryDefs || manager->QueryDefs->GetQueryesCount() == 0)
        throw rtl::Exception(u"В описании таблиц \"%1\" нет ни одной таблицы."_s.arg(PrintProfileFile(task)));
    for (int i = 0; i < manager->QueryDefs->GetQueryesCount(); ++i) {
        TQueryDefObj& def = *manager->QueryDefs->GetQueryDefs(i);
        if (!manager->TableExists(def))
            throw rtl::Exception(u"Не найдена таблица %1 в каталоге %2"_s.arg(def.GetDBTblName(), task.Database));
    }
    return manager;
}
