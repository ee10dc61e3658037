// The railway waybill's tests: the railway books in the test's folder (two roads, three stations, a road
// of box 53), the seven archive tables of kind 175 with every field the model keeps in each (tag NOM_P on
// the archive number, table 7 keyed by number and section), the books a save writes organisations into,
// and a module opened on the tables.
#pragma once

#include "../boxes/RefBoxTestSupport.h"
#include "../transit/RegisterArchiveSupport.h"
#include "core/data/EngineText.h"
#include "model/accompanying/BackRasdel.h"
#include "model/accompanying/RailwayBooks.h"
#include "model/accompanying/SMGSInternal.h"
#include "model/accompanying/SMGSTables.h"
#include "model/tree/SpravValue.h"
#include "platform/xbase/DeletedScope.h"

#include <gtest/gtest.h>

namespace waybilltest {

using namespace Qt::Literals::StringLiterals;

class WaybillTest : public refboxtest::RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        makeBook("ROADS.DBF", {{"KOD", 'C', 2, 0}, {"NAME", 'C', 40, 0}},
                 {{u"12"_s, u"Белорусская"_s}, {u"20"_s, u"Октябрьская"_s}});
        makeBook("STATIONS.DBF",
                 {{"KOD", 'C', 6, 0}, {"NAME", 'C', 40, 0}, {"ROAD", 'C', 2, 0}, {"KODT", 'C', 8, 0}},
                 {{u"100001"_s, u"Брест"_s, u"12"_s, u"10201000"_s},
                  {u"200002"_s, u"Бусловская"_s, u"20"_s, u"10206000"_s},
                  {u"100003"_s, u"Минск"_s, u"12"_s, u"10201000"_s}});
        makeBook("NAMROAD.DBF", {{"KOD", 'C', 2, 0}, {"NAME", 'C', 40, 0}}, {{u"21"_s, u"БЧ"_s}});
        registertest::makeSaveBooks(dir);
    }
    void TearDown() override {
        SetSpravBrowser({});
        module.CloseAll();
        RefBoxTest::TearDown();
    }

    // A book with tags on its code and name.
    void makeBook(const char* file, const std::vector<xbase::FieldSpec>& fields,
                  const std::vector<QStringList>& rows) {
        const std::string path = dir.file(file);
        treetest::makeTable(path, fields, rows);
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_IndexTag({}, "NAME", "NAME", 0, false, {});
        sx_Close();
        sx_Select(before);
    }

    // The seven tables of kind 175 with the model's fields, the module opened on them.
    void makeArchive() { ASSERT_TRUE(openWaybillTables(module, anArchive)); }
    // Binds the module to the waybill's tables of the name kind, makes them and opens them in their orders.
    bool openWaybillTables(TArchivModule& tables, int nameKind) const {
        tables.WarnMissing = false;  // the tables are made under the names bound
        tables.SetArchive(WorkDir, 175, nameKind);
        makeWaybillTables(tables);
        testsupport::addModuleTags(dir.path(), 175, nameKind);
        if (!tables.OpenAll())
            return false;
        indexWaybillTables(tables);
        return true;
    }
    // The tables of the module's names with the fields the model keeps in each.
    static void makeWaybillTables(const TArchivModule& tables) {
        TSMGSInternal model;
        // The tables make their blank rows, whose cells name the row tables' fields.
        for (TGraphTable* table : std::initializer_list<TGraphTable*>{model.Wagons, model.TransStations, model.Goods,
                                                                      model.GrDOCUMS, model.GrPLOMBS})
            table->RowCount();
        for (int t = 1; t <= 7; ++t) {
            std::vector<xbase::FieldSpec> fields{{"FNOM_P", 'C', 6, 0}};
            if (t == 1)
                fields.push_back({"FDOCID", 'C', 3, 0});
            if (t == 7)
                fields.push_back({"PART", 'C', 2, 0});
            registertest::storedFields(&model, t, fields);
            xbase::Table::create(tables.Table(t)->GetNormalName().toStdString(), fields, xbase::TableKind::Fox);
        }
    }
    // Tag NOM_P on the archive number (with the section in table 7), the current order of each table.
    static void indexWaybillTables(const TArchivModule& tables) {
        for (int t = 1; t <= 7; ++t) {
            sx_Select(tables.Table(t)->WorkArea());
            sx_IndexTag({}, "NOM_P", t == 7 ? "FNOM_P+PART" : "FNOM_P", 0, false, {});
            sx_SetOrder(sx_TagArea("NOM_P"));
        }
    }
    std::string tablePath(int t) const {
        return dir.file(ArchiveSlotName(175 + t - 1).toStdString().c_str());
    }
    TWorkAreaSet areas() const { return module.GetWorkAreas(); }

    // The texts of a field over the table's records in record order, deleted ones marked "*".
    QStringList stored(int t, const char* field) {
        QStringList texts;
        const int before = sx_WorkArea({});
        sx_Select(module.Table(t)->WorkArea());
        const DeletedVisible all;
        for (uint32_t r = 1; r <= sx_RecCount(); ++r) {
            sx_Go(r);
            texts << (sx_Deleted() ? u"*"_s : QString()) + FromEngineText(sx_GetTrimString(field));
        }
        sx_Select(before);
        return texts;
    }
    // The waybill of the archive number loaded into a new model.
    std::unique_ptr<TSMGSInternal> loadBack(int number) {
        TLTable* header = module.Table(1);
        EXPECT_TRUE(header->Seek(ArchKey(number)));
        auto back = std::make_unique<TSMGSInternal>();
        back->LoadDocument(&module, 0, false);
        return back;
    }

    TArchivModule module;
};

// The texts a row table shows, row by row, its columns joined with "|".
inline QStringList rowTexts(TGraphTable& table) {
    QStringList rows;
    for (int n = 1; n <= table.RowCount(); ++n) {
        QStringList cells;
        for (int c = 0; c < table.ColumnCount(); ++c)
            cells << table.Row(n)->GetCellText(c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Fills the rows of a table cell by cell, as the user types them; an empty text is a cell passed over.
inline void typeRows(TGraphTable& table, const std::vector<QStringList>& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < int(rows[r].size()); ++c)
            if (!rows[r][c].isEmpty())
                table.Row(int(r) + 1)->SetCellText(c, rows[r][c]);
}

}  // namespace waybilltest
