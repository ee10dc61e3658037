// A document kind of the tests: a header with the sender (FV2) and goods items of table 2 with their
// number (FV32), name (FV31, copied to a new item), code (FV33, never copied) and description (memo
// FDESC, where the goods table has the field).
#pragma once

#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"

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
