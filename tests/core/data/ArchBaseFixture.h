// The archive and work folders of the archive-base tests: the cargo declaration's main and goods tables
// in both, each with its "NOM_P" key, holding the rows the test gives.
#pragma once

#include "TableTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/ArchBases.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tabletest {

class ArchBaseFixture : public ::testing::Test {
  protected:
    using Rows = std::vector<std::vector<std::string>>;
    void SetUp() override {
        std::filesystem::create_directory(dir.path() + "/arch");
        std::filesystem::create_directory(dir.path() + "/work");
        savedArchive_ = ArchiveFolderPath;
        savedWork_ = WorkDir;
        ArchiveFolderPath = StoredFolder(dir.folder() + QStringLiteral("/arch"));
        WorkDir = StoredFolder(dir.folder() + QStringLiteral("/work"));
    }
    void TearDown() override {
        CloseArchBases();
        xbase::workAreas().closeAll();
        ArchiveFolderPath = savedArchive_;
        WorkDir = savedWork_;
    }
    std::string path(const char* folder, const char* file) const {
        return dir.path() + "/" + folder + "/" + file;
    }
    // A main table: number and status a row.
    void mainTable(const char* folder, const char* file, const Rows& rows, bool keyed = true) {
        makeTable(path(folder, file), {{"FKOD_ARC", 'C', 6}, {"FSTATUS", 'C', 16}}, rows);
        if (keyed)
            tag(path(folder, file), "FKOD_ARC");
    }
    // A goods table: number, item number and status a row.
    void goodsTable(const char* folder, const char* file, const Rows& rows) {
        makeTable(path(folder, file), {{"FKOD_ARC", 'C', 6}, {"FV32", 'N', 3}, {"FSTATUS", 'C', 16}}, rows);
        tag(path(folder, file), "FKOD_ARC+STRZERO(FV32,3)");
    }
    static void tag(const std::string& file, const char* key) {
        const int before = sx_WorkArea({});
        sx_Use(file, "KEYED", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "NOM_P", key, 0, false, {});
        sx_Close();
        sx_Select(before);
    }
    // FSTATUS of every row, in file order.
    QStringList statuses(const char* folder, const char* file) const {
        const int before = sx_WorkArea({});
        sx_Use(path(folder, file), "READBACK", xbase::kOpenReadOnly, xbase::kDriverCdx);
        sx_SetOrder(0);
        QStringList out;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            out << QString::fromStdString(sx_GetString("FSTATUS"));
        sx_Close();
        sx_Select(before);
        return out;
    }
    // Whether a work area holds the file.
    bool isOpen(const char* folder, const char* file) const {
        for (const xbase::WorkArea* a : xbase::workAreas().all())
            if (std::error_code e; std::filesystem::equivalent(a->table().path(), path(folder, file), e))
                return true;
        return false;
    }

    TempDir dir;

  private:
    QString savedArchive_, savedWork_;
};

}  // namespace tabletest
