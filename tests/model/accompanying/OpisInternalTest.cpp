// The inventory of documents: its parts and default print lines, and the macros of its print lines.
#include "model/accompanying/OpisInternal.h"

#include "model/accompanying/OpisDocTable.h"
#include "model/accompanying/OpisEntries.h"
#include "model/transit/RegisterArchiveSupport.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/xbase/WorkArea.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(OpisInternal, PartsAndDefaultLines) {
    TOpisInternal opis;
    EXPECT_EQ(opis.GetDocKind(), 112);
    EXPECT_EQ(opis.GetState(), 0);
    EXPECT_EQ(opis.Header->LineCount(), 4);
    EXPECT_EQ(opis.Footer->LineCount(), 10);
    EXPECT_TRUE(opis.Header->GetLineText(3).endsWith(u"документов, прилагаемых к ГТД № <№_ГТД>"_s))
        << opis.Header->GetLineText(3).toStdString();
    EXPECT_EQ(opis.tzDocTables[2]->Name(), u"tzDocTables[3]"_s);
    EXPECT_EQ(opis.tzDocTables[1]->Section(), 1);
}

TEST(OpisInternal, MacrosWithoutASource) {
    TOpisInternal opis;
    const QString today = OpisMacroDate(rtl::currentDate());
    const struct {
        const char* number;
        const char* text;
        const char* expanded;
        bool changed;
    } cases[] = {
        {"", "ГТД № <№_ГТД>", "ГТД № <№_ГТД>", false},  // unavailable: stays
        {"10130010/050304/0001234", "ГТД № <№_ГТД>", "ГТД № 10130010/050304/0001234", true},
        {"", "опись <Арх_№>", "опись <Арх_№>", false},
        {"", "<Дата>", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        opis.tzGR07->SetText(QString::fromUtf8(c.number));
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(opis.ExpandMacros(text, nullptr), c.changed);
        EXPECT_EQ(text, c.expanded ? QString::fromUtf8(c.expanded) : today);
    }
    opis.tzGR07->SetText(u"10130010/050304/0001234"_s);
    EXPECT_TRUE(opis.ExpandLineMacros(opis.Header, nullptr));
    EXPECT_TRUE(opis.Header->GetLineText(3).endsWith(u"№ 10130010/050304/0001234"_s));
    EXPECT_FALSE(opis.ExpandLineMacros(opis.Header, nullptr));
}

TEST(OpisInternal, HeaderAndRowsRoundTripOverTheArchiveTables) {
    treetest::TempDir dir;
    const QString savedWork = WorkDir, savedDbf = DbfDir, savedShared = SharedFolderPath;
    WorkDir = DbfDir = SharedFolderPath = dir.folder() + u'/';
    {
        TArchivModule module;
        {
            TOpisInternal shape;
            std::vector<xbase::FieldSpec> header{{"FKOD_ARC", 'C', 6, 0}, {"FNOM_P", 'N', 6, 0},
                                                 {"FDATEOP", 'C', 10, 0}, {"FTIMEOP", 'C', 8, 0},
                                                 {"FSTATUS", 'C', 16, 0}, {"FMESTO", 'N', 4, 0},
                                                 {"FSLKT", 'C', 2, 0}};
            registertest::storedFields(&shape, 1, header);
            xbase::Table::create(dir.file(ArchiveSlotName(112).toStdString().c_str()), header,
                                 xbase::TableKind::Fox);
            xbase::Table::create(dir.file(ArchiveSlotName(113).toStdString().c_str()),
                                 {{"FNOM_P", 'N', 6, 0},
                                  {"FKOD_ARC", 'C', 6, 0},
                                  {"FVNPP", 'N', 3, 0},
                                  {"FVDOCCLASS", 'C', 1, 0},
                                  {"FV441", 'C', 4, 0},
                                  {"FVTYPE", 'C', 40, 0},
                                  {"FVNAME", 'C', 30, 0},
                                  {"FVDATA", 'D', 8, 0},
                                  {"FVSTATDOC", 'C', 1, 0},
                                  {"FVLIST", 'N', 3, 0},
                                  {"FVKOL", 'N', 3, 0}},
                                 xbase::TableKind::Fox);
        }
        module.SetArchive(WorkDir, 112, anArchive);
        ASSERT_TRUE(module.OpenAll());
        sx_Select(module.Table(1)->WorkArea());
        sx_IndexTag({}, "KODARC", "STRZERO(FNOM_P,6,0)", 0, false, {});
        sx_SetOrder(sx_TagArea("KODARC"));
        sx_Select(module.Table(2)->WorkArea());
        sx_IndexTag({}, "NOM_P", "STRZERO(FNOM_P,6,0)+FVDOCCLASS+STR(FVNPP,3)", 0, false, {});
        sx_SetOrder(sx_TagArea("NOM_P"));
        {
            TOpisInternal opis;
            opis.tzGR07->SetText(u"10130010/050304/0001234"_s);
            opis.NList->SetText(u"7"_s);
            opis.tzDocTables[0]->Row(1)->SetCellText(5, u"A-1"_s);
            opis.tzDocTables[2]->Row(1)->SetCellText(5, u"C-3"_s);
            ASSERT_EQ(opis.SaveDocument(module.GetWorkAreas(), 5), 1);
            EXPECT_TRUE(opis.Header->GetLineText(3).endsWith(u"№ 10130010/050304/0001234"_s));
        }
        TOpisInternal back;
        ASSERT_EQ(back.LoadDocument(&module, 0, false), 1);
        EXPECT_EQ(back.NList->GetText().trimmed(), u"7"_s);
        EXPECT_TRUE(back.Header->GetLineText(3).endsWith(u"№ 10130010/050304/0001234"_s));
        ASSERT_EQ(back.tzDocTables[0]->RowCount(), 1);
        EXPECT_EQ(back.tzDocTables[0]->RowData(1)->tzNumber->GetText().trimmed(), u"A-1"_s);
        EXPECT_EQ(back.tzDocTables[1]->RowCount(), 0);
        ASSERT_EQ(back.tzDocTables[2]->RowCount(), 1);
        EXPECT_EQ(back.tzDocTables[2]->RowData(1)->tzNumber->GetText().trimmed(), u"C-3"_s);
        module.CloseAll();
    }
    xbase::workAreas().closeAll();
    WorkDir = savedWork;
    DbfDir = savedDbf;
    SharedFolderPath = savedShared;
}

}  // namespace
