// Shared ground of the tests of the deal, regime, procedure and account boxes: a private folder with
// one archive record table, opened in its own work area, and the stored texts read back from it.
#pragma once

#include "core/data/EngineText.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include <string>
#include <vector>

namespace dealtest {

class ArchiveRecordTest : public ::testing::Test {
  protected:
    void TearDown() override { xbase::workAreas().closeAll(); }

    // ARC.DBF with the character fields (width 20) and the rows, opened on its first record.
    int16_t openArchive(const std::vector<std::string>& fields, const std::vector<QStringList>& rows) {
        std::vector<xbase::FieldSpec> specs;
        for (const std::string& f : fields)
            specs.push_back({f, 'C', 20, 0});
        treetest::makeTable(dir.file("ARC.DBF"), specs, rows);
        area = treetest::openTable(dir.file("ARC.DBF"));
        return area;
    }
    void go(uint32_t recNo) {
        sx_Select(area);
        sx_Go(recNo);
    }
    QString stored(const char* field) {
        sx_Select(area);
        return FromEngineText(sx_GetTrimString(field));
    }
    // The fields of the second record hold what the first holds (a box loaded from one, saved into the
    // other).
    void expectSecondLikeFirst(std::initializer_list<const char*> fields) {
        for (const char* f : fields) {
            go(1);
            const QString first = stored(f);
            go(2);
            EXPECT_EQ(stored(f), first) << f;
        }
    }

    treetest::TempDir dir;
    treetest::TestDocument doc;
    int16_t area = 0;
};

}  // namespace dealtest
