// A document kind of the tests: a header with the sender (FV2) and goods items of table 2 with their
// number (FV32), name (FV31, copied to a new item), code (FV33, never copied) and description (memo
// FDESC, where the goods table has the field); and an archive of the kind's tables for it.
#pragma once

#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"

#include <functional>
#include <string>

class TestItem : public TArcAddition {
  public:
    explicit TestItem(TArcDocument* doc) : TArcAddition(doc, QStringLiteral("TestItem")) {
        SetNumberValue(new TValue(QStringLiteral("GoodNumber"), this, {QStringLiteral("FV32")}));
        name = new TValue(QStringLiteral("Name"), this, {QStringLiteral("FV31")});
        name->Description().CopyMode = cmAlways;
        code = new TValue(QStringLiteral("Code"), this, {QStringLiteral("FV33")});
        code->Description().CopyMode = cmNever;
        description = new TValue(QStringLiteral("Description"), this, {QStringLiteral("FDESC")});
    }
    void LoadItem(const TWorkAreaSet& areas, int16_t desc, int mode) override {
        TArcAddition::LoadItem(areas, desc, mode);
        name->LoadFromArchive(areas[1], desc, mode);
        code->LoadFromArchive(areas[1], desc, mode);
        description->LoadFromArchive(areas[1], desc, mode);
    }
    void SaveItem(const TWorkAreaSet& areas) override {
        TArcAddition::SaveItem(areas);
        name->SaveToArchive(areas[1]);
        code->SaveToArchive(areas[1]);
        description->SaveToArchive(areas[1]);
    }
    TValue* name;
    TValue* code;
    TValue* description;  // a memo where the goods table has the field
};

class TestDoc : public TArcDocument {
  public:
    explicit TestDoc(uint8_t kind = 0) : TArcDocument(kind, QStringLiteral("TestDoc")) {
        sender = new TValue(QStringLiteral("tzFV2"), this, {QStringLiteral("FV2")});
    }
    TArcAddition* CreateItem() override { return new TestItem(this); }
    int LoadDocument(TArchivModule* module, int16_t desc, bool copy) override {
        const int result = TArcDocument::LoadDocument(module, desc, copy);
        if (result > 0)
            LoadHeaderAndItems(GetCurrArchiv(), desc, ModeCode());
        return result;
    }
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    TestItem* item(int n) const { return static_cast<TestItem*>(Item(n)); }
    TValue* sender;
};

// The tables of kind 0 the test document is saved into, keyed as an archive module orders them.
inline constexpr const char* kTestArchiveTables[] = {"ARCHIV.DBF",   "ARCH_TOV.DBF", "ARCH_OB.DBF",
                                                     "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"};

// Empty tables of the test document in the folder; `fill` (given the tables, empty and closed) may add
// records before the tags are built.
inline void MakeTestArchive(const std::string& folder,
                            const std::function<void(const std::string& folder)>& fill = {}) {
    const auto file = [&](const char* name) { return folder + "/" + name; };
    xbase::Table::create(file("ARCHIV.DBF"),
                         {{"FKOD_ARC", 'C', 6, 0},
                          {"FMESTO", 'N', 4, 0},
                          {"FSTATUS", 'C', 16, 0},
                          {"FSLKT", 'N', 2, 0},
                          {"FDATEOP", 'D', 8, 0},
                          {"FTIMEOP", 'C', 8, 0},
                          {"FDOCID", 'C', 3, 0},
                          {"FV2", 'C', 20, 0}},
                         xbase::TableKind::Fox);
    xbase::Table::create(file("ARCH_TOV.DBF"),
                         {{"FKOD_ARC", 'C', 6, 0},
                          {"FMESTO", 'N', 4, 0},
                          {"FV32", 'N', 3, 0},
                          {"FSTATUS", 'C', 16, 0},
                          {"FV31", 'C', 30, 0},
                          {"FV33", 'C', 10, 0},
                          {"FDESC", 'M', 10, 0}},
                         xbase::TableKind::Fox);
    for (int t = 2; t < 6; ++t)
        xbase::Table::create(file(kTestArchiveTables[t]), {{"FKOD_ARC", 'C', 6, 0}}, xbase::TableKind::Fox);
    if (fill)
        fill(folder);
    const auto tag = [&](const char* table, std::initializer_list<std::pair<const char*, const char*>> tags) {
        const int before = sx_WorkArea({});
        sx_Use(file(table), "KEYED", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (const auto& [name, expression] : tags)
            sx_IndexTag({}, name, expression, 0, false, {});
        sx_Close();
        sx_Select(before);
    };
    tag("ARCHIV.DBF", {{"NOM_P", "FKOD_ARC"}, {"KODARC", "FKOD_ARC"}});
    tag("ARCH_TOV.DBF", {{"NOM_P", "FKOD_ARC+STRZERO(FV32,3)"}});
    for (int t = 2; t < 6; ++t)
        tag(kTestArchiveTables[t], {{t == 5 ? "F000" : "NOM_P", "FKOD_ARC"}});
}
