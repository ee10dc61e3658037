// Shared ground of the reference-box tests: a private folder that serves as the program's reference,
// work and common-files folder, the reference components made afresh for each test, and reference
// tables built from the fixtures with the tags the program seeks on.
#pragma once

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/settings/Settings.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace refboxtest {

class RefBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {DbfDir, WorkDir, SharedFolderPath};
        WorkDir = StoredFolder(dir.folder());
        DbfDir = WorkDir;
        SharedFolderPath = WorkDir;
        CreateNsiBases(&owner_);
    }
    void TearDown() override {
        CloseNsiTables();
        NsiBases = {};
        xbase::workAreas().closeAll();
        DestroySettings();
        DbfDir = saved_[0];
        WorkDir = saved_[1];
        SharedFolderPath = saved_[2];
    }

    // The fixture tests/fixtures/boxes/k40/<name>.txt as <name>.DBF with its tags (name and key).
    void makeReference(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& tags) {
        const std::string path = dir.file(name + ".DBF");
        treetest::makeFixtureTable((name + ".txt").c_str(), path, "boxes/k40");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEREF", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        for (const auto& [tag, key] : tags)
            sx_IndexTag({}, tag, key, 0, false, {});
        sx_Close();
        sx_Select(before);
    }
    // The settings the boxes read, with their defaults until a test changes them.
    TSettings& settings() {
        if (!Settings()) {
            CreateSettings();
            // The defaults name a common-files folder of their own; the tests keep theirs.
            SharedFolderPath = WorkDir;
        }
        return *Settings();
    }

    treetest::TempDir dir;
    QObject owner_;
    QStringList saved_;
};

}  // namespace refboxtest
