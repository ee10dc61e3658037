// The archive tables of a register of kind 63 in a test's folder: the header table with every field the
// register stores there, the goods table with the goods item's, the other tables with the key only, and
// the books a save writes into.
#pragma once

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "model/documents/ArchivModule.h"
#include "model/transit/Pril6Internal.h"
#include "model/tree/MemoValue.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"
#include "support/TreeTestSupport.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace registertest {

// The stored fields of the archive table below the node, each once; goods items left out, and the names
// no DBF field can carry.
inline void storedFields(const TGraphParent* node, int slot, std::vector<xbase::FieldSpec>& fields) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TGraphParent* child = node->Child(i);
        if (dynamic_cast<const TAdditionNode*>(child))
            continue;
        const auto* field = dynamic_cast<const TGraphMain*>(child);
        const QString name = field ? field->StoredFieldName().toUpper() : QString();
        const bool known = std::any_of(fields.begin(), fields.end(), [&](const xbase::FieldSpec& f) {
            return f.name == name.toStdString();
        });
        if (field && child->GetArchiveIndex() == slot && !name.isEmpty() && !name.startsWith(u'_') &&
            !name[0].isDigit() &&
            name.size() <= 10 && !known) {
            const bool memo = dynamic_cast<const TMemValue*>(child) != nullptr;
            fields.push_back({name.toStdString(), memo ? 'M' : 'C', memo ? 10 : 60, 0});
        }
        storedFields(child, slot, fields);
    }
}

// The books a save writes into: the document kinds an identity document looks its kind up in, and the
// domestic and foreign organisations.
inline void makeSaveBooks(const treetest::TempDir& dir) {
    // The driver's identity document looks its kind up in the document kinds while it is saved.
    treetest::makeTable(
        dir.file("DOCUM.DBF"),
        {{"KOD", 'C', 2, 0}, {"ABBREV", 'C', 6, 0}, {"NAME", 'C', 30, 0}, {"COMMENT", 'C', 40, 0}}, {});
    // The organisations go into the domestic and the foreign book as they are saved.
    treetest::makeFixtureTable("REG_TI.txt", dir.file("REG_TI.DBF"), "declaration");
    treetest::openTable(dir.file("REG_TI.DBF"), "INN", "INN");
    sx_Close();
    treetest::makeFixtureTable("REG_IN.txt", dir.file("REG_IN.DBF"), "declaration");
    treetest::openTable(dir.file("REG_IN.DBF"), "INN", "INN_SUBJ");
    sx_IndexTag({}, "CNTRY_NAME", "COD_CNTRY+NAME", 0, false, {});
    sx_Close();
}

// The working tables of the document's module, which a conversion empties first.
inline void makeWorkingTables(TArcDocument& doc) {
    for (int t = 1; t <= 7; ++t)
        if (TLTable* table = doc.ArchivModule()->Table(t))
            xbase::Table::create(table->GetNormalName().toStdString(), {{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}},
                                 xbase::TableKind::Fox);
}

// The archive of a register kind in the work folder, with the fields of the model: the header table with
// every field the register stores there, the goods table with the goods item's, the back sheet (kind 70)
// with the row fields and the item's values its rows carry, the other tables with the key only; and the
// books a save writes into. The module is opened on it with the header, goods and back-sheet tags; false
// when the tables do not open.
inline bool makeRegisterArchive(const treetest::TempDir& dir, TArchivModule& module, TArcDocument& model,
                                int kind) {
    std::vector<xbase::FieldSpec> header{
        {"FKOD_ARC", 'C', 6, 0}, {"FDATEOP", 'C', 10, 0}, {"FTIMEOP", 'C', 8, 0}, {"FSTATUS", 'C', 16, 0}};
    storedFields(&model, 1, header);
    const std::string number = model.Item(1)->NumberValue()->StoredFieldName().toStdString();
    std::vector<xbase::FieldSpec> goods{{"FNOM_P", 'C', 6, 0}, {number.c_str(), 'N', 3, 0}};
    storedFields(model.Item(1), 2, goods);
    const std::vector<xbase::FieldSpec> back{
        {"FNOM_P", 'C', 6, 0},     {"FKOD_ARC", 'C', 6, 0},  {"FMESTO", 'N', 4, 0},    {"PR_GR", 'C', 2, 0},
        {"D_GR", 'C', 1, 0},       {"N_TOV", 'N', 3, 0},     {"FIELD_NAME", 'C', 10, 0}, {"ADDON_NO", 'N', 3, 0},
        {"ADDON_TIT", 'C', 80, 0}, {"FIELD_LAST", 'L', 1, 0}, {"FIELD_DATA", 'M', 10, 0}, {"G442", 'C', 30, 0},
        {"CUSTOM_OUT", 'C', 8, 0}};
    for (int t = 1; t <= 7; ++t) {
        const QString name = ArchiveSlotName(kind + t - 1);
        if (name.isEmpty())
            continue;
        xbase::Table::create(dir.file(name.toStdString().c_str()),
                             t == 1   ? header
                             : t == 2 ? goods
                             : t == 3 ? back
                                      : std::vector<xbase::FieldSpec>{{"FNOM_P", 'C', 6, 0}},
                             xbase::TableKind::Fox);
    }
    makeSaveBooks(dir);
    testsupport::addModuleTags(dir.path(), kind);
    module.SetArchive(WorkDir, kind, anArchive);
    if (!module.OpenAll())
        return false;
    for (const auto& [n, tag, key] :
         {std::tuple{1, "KODARC", std::string("FNOM_P")}, std::tuple{2, "NOM_P", "FNOM_P+STRZERO(" + number + ",3)"},
          std::tuple{3, "OBTYPE", std::string("FNOM_P+STRZERO(N_TOV,3)+PR_GR+D_GR")}}) {
        TLTable* table = module.Table(n);
        if (!table || !table->GetActive())
            continue;
        sx_Select(table->WorkArea());
        sx_IndexTag({}, tag, key, 0, false, {});
        sx_SetOrder(sx_TagArea(tag));
    }
    return true;
}

// The kind 63 archive, with every field of the register PRIL6.
inline bool makeKind63Archive(const treetest::TempDir& dir, TArchivModule& module) {
    TPril6Internal model(63);
    return makeRegisterArchive(dir, module, model, 63);
}

}  // namespace registertest
