// The print program's task file as talv_zrn writes it, read back, and each way a task is refused.
#include "apps/qorprint/PrintTask.h"

#include "ProgramFolders.h"

#include "core/base/ProgramPaths.h"
#include "exchange/print/QorPrintTask.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

using qorprint_tests::ProgramFolders;

// Writes tasks with the exchange code and reads them back with the print program's reader, so a
// change of the format on one side alone fails here.
TEST(PrintTask, TheBridgesTaskIsReadKeyByKey) {
    ProgramFolders f;
    const TPrintTask archived = ReadPrintTask(f.writeTask(QorPrintDocType(30), 7));
    EXPECT_EQ(archived.IniFile, WorkDir + u"TALVIR.INI"_s);
    EXPECT_EQ(archived.Database, ArchiveFolderPath);
    // The order of the six folders is part of the format: Folder picks one by its position, and
    // SamplesFolder has to give the last of them.
    EXPECT_EQ(archived.Paths, (QStringList{ArchiveFolderPath, SharedFolderPath, DbfDir, AppsDir, WorkDir, SamplesDir}));
    EXPECT_EQ(archived.Folder(TPrintTask::SamplesFolder), SamplesDir);
    EXPECT_EQ(archived.DocType, u"030"_s);
    EXPECT_EQ(archived.RecNo, 7);
    EXPECT_FALSE(archived.Setup);
    // A negative kind takes the working folder as its database instead of the archive. Its code
    // keeps three characters with the sign included, so -5 becomes -05 where 30 becomes 030. The
    // record number 0 passed in comes back as 1, while a stored recno=0 is refused in the next
    // test.
    const TPrintTask open = ReadPrintTask(f.writeTask(QorPrintDocType(-5), 0, true));
    EXPECT_EQ(open.Database, WorkDir);
    EXPECT_EQ(open.DocType, u"-05"_s);
    EXPECT_EQ(open.RecNo, 1);
    EXPECT_TRUE(open.Setup);
}

// Each case starts from a valid task in new folders and spoils one thing, so the reason told can
// only come from that change and the order of the cases does not matter.
TEST(PrintTask, AFaultyTaskIsRefusedWithItsReason) {
    const struct {
        const char* name;
        std::function<void(const QString& task, const ProgramFolders& f)> spoil;
        const char* told;
    } cases[] = {
        {"no file", [](const QString& task, const ProgramFolders&) { QFile::remove(RealPath(task)); },
         "не найден"},
        {"damaged file",
         [](const QString& task, const ProgramFolders&) {
             QFile file(RealPath(task));
             // A failed assertion leaves only this function, not the test; the loop then goes on
             // with the unspoiled task and reports it as accepted.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("\x01\x02garbage\xff\xfe");
         },
         "нет раздела [PrintTask]"},
        {"database elsewhere",
         [](const QString& task, const ProgramFolders& f) {
             // The shared folder is one of the task's six paths, but a database may only be the
             // archive folder or the working folder.
             win::IniFile(task).writeString(u"PrintTask"_s, u"database"_s, StoredFolder(f.root() + u"/SHARE"_s));
         },
         "ни каталогом архива, ни рабочим каталогом"},
        {"database missing",
         [](const QString& task, const ProgramFolders& f) {
             win::IniFile(task).writeString(u"PrintTask"_s, u"database"_s, StoredFolder(f.root() + u"/NONE"_s));
         },
         "каталог данных"},
        {"five paths",
         [](const QString& task, const ProgramFolders&) {
             // SamplesDir is left out. The remaining folders are quoted and joined by commas, so
             // the entry is wrong only in its count.
             QStringList five;
             for (const QString& folder : {ArchiveFolderPath, SharedFolderPath, DbfDir, AppsDir, WorkDir})
                 five << u'"' + folder + u'"';
             win::IniFile(task).writeString(u"PrintTask"_s, u"Paths"_s, five.join(u','));
         },
         "должно быть 6 каталогов"},
        {"a path no folder",
         [](const QString&, const ProgramFolders& f) { QDir(f.root() + u"/APPS"_s).removeRecursively(); },
         "APPS\\ не найден"},
        {"doctype", [](const QString& task, const ProgramFolders&) {
             // Three characters long like 030, so the length alone cannot be the ground for
             // refusing it.
             win::IniFile(task).writeString(u"PrintTask"_s, u"doctype"_s, u"ГТД"_s);
         }, "doctype=ГТД"},
        {"recno", [](const QString& task, const ProgramFolders&) {
             // Records count from 1, so 0 is the nearest value below the range.
             win::IniFile(task).writeString(u"PrintTask"_s, u"recno"_s, u"0"_s);
         }, "recno=0"},
    };
    for (const auto& c : cases) {
        ProgramFolders f;
        const QString task = f.writeTask(u"001"_s, 1);
        c.spoil(task, f);
        try {
            // The result is dropped because only the refusal matters. An exception of a type other
            // than rtl::Exception is not caught here and fails the test.
            ReadPrintTask(task);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.told))) << c.name << ": " << e.message().toStdString();
        }
    }
}

}  // namespace
