// The archive module's name kinds: 0 opens the archive tables, 1 the backups, 2 the working tables, each
// in the folder it is given; any other kind is refused.
#include "model/documents/ArchivModule.h"

#include "core/base/ProgramPaths.h"
#include "platform/rtl/Exceptions.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;

namespace {

class ArchivModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.file("arch"));
        std::filesystem::create_directory(dir.file("work"));
        archive = StoredFolder(QString::fromStdString(dir.file("arch")));
        work = StoredFolder(QString::fromStdString(dir.file("work")));
        // Every name of the cargo declaration's slots exists in both folders, so only the kind chooses.
        for (const char* folder : {"arch", "work"})
            for (const char* name :
                 {"ARCHIV.DBF", "ARCH_TOV.DBF", "ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF",
                  "USEROSN.DBF", "USERTOV.DBF", "USERBACK.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF",
                  "BACKOSN.DBF", "BACKTOV.DBF", "BACKBACK.DBF", "BACKG47.DBF", "BACKGB.DBF", "BACKGPL.DBF"})
                xbase::Table::create(dir.file(folder) + "/" + name, {{"FKOD_ARC", 'C', 6, 0}},
                                     xbase::TableKind::Fox);
    }
    void TearDown() override { xbase::workAreas().closeAll(); }

    // The files the module's seven tables opened, as folder/name; empty for a table the kind lacks.
    std::vector<std::string> openedFiles(TArchivModule& module) {
        std::vector<std::string> files;
        for (int16_t area : module.GetWorkAreas()) {
            const xbase::WorkArea* a = area ? xbase::workAreas().find(area) : nullptr;
            if (!a) {
                files.emplace_back();
                continue;
            }
            const std::filesystem::path p(a->table().path());
            files.push_back(p.parent_path().filename().string() + "/" + p.filename().string());
        }
        return files;
    }

    testsupport::TempDir dir;
    QString archive;
    QString work;
};

TEST_F(ArchivModuleTest, EachNameKind_OpensItsSevenTablesInItsFolder) {
    struct Case {
        int nameKind;
        bool inWork;
        std::vector<std::string> files;
    } cases[] = {
        {anArchive,
         false,
         {"arch/ARCHIV.DBF", "arch/ARCH_TOV.DBF", "arch/ARCH_OB.DBF", "arch/ARCH_G47.DBF",
          "arch/ARCH_GRB.DBF", "", "arch/ARCH_GPL.DBF"}},
        {anBackup,
         false,
         {"arch/BACKOSN.DBF", "arch/BACKTOV.DBF", "arch/BACKBACK.DBF", "arch/BACKG47.DBF", "arch/BACKGB.DBF",
          "", "arch/BACKGPL.DBF"}},
        {anWorking,
         true,
         {"work/USEROSN.DBF", "work/USERTOV.DBF", "work/USERBACK.DBF", "work/USERG47.DBF", "work/USERGB.DBF",
          "", "work/USERGPL.DBF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameKind);
        TArchivModule module;
        module.SetArchive(c.inWork ? work : archive, 0, c.nameKind);
        ASSERT_TRUE(module.OpenAll());
        EXPECT_EQ(openedFiles(module), c.files);
        EXPECT_EQ(module.Table(6), nullptr);
        module.CloseAll();
    }
}

TEST_F(ArchivModuleTest, NameKindOutsideTheThree_IsRefusedAndTheModuleKeepsItsTables) {
    TArchivModule module;
    module.SetArchive(archive, 0, anArchive);
    for (int kind : {-1, 3, 10}) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(module.SetArchive(work, 0, kind), rtl::Exception);
    }
    ASSERT_TRUE(module.OpenAll());
    EXPECT_EQ(openedFiles(module).front(), "arch/ARCHIV.DBF");
}

}  // namespace
