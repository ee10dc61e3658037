// Ground of the tariff tests: a private folder as the program's reference, work and common-files folder,
// the reference tables made afresh for each test, and the books of tests/fixtures/tariff made into DBF
// tables with the tags the program seeks on, and tariff tables written from rows. The program seeks
// softly, so the tests do too.
#pragma once

#include "model/boxes/RefBoxTestSupport.h"
#include "model/tree/SpravValue.h"
#include "core/data/NsiTables.h"
#include "refdata/tariff/PaymentKindGroups.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarifftest {

// A row as the fields it fills; the others stay blank.
using Row = std::vector<std::pair<const char*, QString>>;

class TariffTest : public refboxtest::RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        ResetPaymentKindGroups();
        sx_SetSoftSeek(true);
    }
    void TearDown() override {
        sx_SetSoftSeek(false);
        TariffEdition2004 = false;
        TariffEdition2005 = false;
        ResetPaymentKindGroups();
        RefBoxTest::TearDown();
    }
    // tests/fixtures/tariff/<name>.txt as <name>.DBF with one tag on the key field.
    void makeBook(const std::string& name, const std::string& key = "KOD") {
        const std::string path = dir.file(name + ".DBF");
        treetest::makeFixtureTable((name + ".txt").c_str(), path, "tariff");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, key, key, 0, false, {});
        sx_Close();
        sx_Select(before);
    }
    // The reference table nsi with the rows, ordered by the tag DO on the key, opened as the program does.
    // Rows that give no validity dates are valid from 2000 to 2099.
    TSouz* tariff(int nsi, const std::vector<xbase::FieldSpec>& fields, const std::vector<Row>& rows,
                  const std::string& key = "DO") {
        // The program's component may still hold the file of an earlier table.
        if (NsiBases[size_t(nsi)]->active())
            NsiBases[size_t(nsi)]->close();
        std::vector<QStringList> cells;
        for (const Row& row : rows) {
            QStringList line;
            for (const xbase::FieldSpec& f : fields) {
                QString text = f.name == "DATABEGIN" ? QStringLiteral("20000101")
                               : f.name == "DATAEND" ? QStringLiteral("20991231")
                                                     : QString();
                for (const auto& [name, value] : row)
                    if (f.name == name)
                        text = value;
                line << text;
            }
            cells.push_back(line);
        }
        const std::string path = dir.file(NsiFileName(nsi).toStdString());
        treetest::makeTable(path, fields, cells);
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKETARIFF", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "DO", key, 0, false, {});
        sx_Close();
        sx_Select(before);
        TSouz* table = OpenNsiTable(nsi, true);
        EXPECT_TRUE(table->active());
        return table;
    }
};

}  // namespace tarifftest
