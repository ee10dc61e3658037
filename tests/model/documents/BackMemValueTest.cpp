/*
 * Checks how a memo value is stored as a row of the back-side table and read again, against real
 * tables in a temporary folder. The fixture creates and indexes three tables and keeps their work
 * areas in `areas`, which the memo and document saves take as their target. The tests change a
 * memo, save it and read the raw records through rows(), so a reused, recalled or untouched row
 * shows up and not just the text a load would return. The tables are closed in TearDown, before
 * the folder member is destroyed.
 */
#include "model/documents/BackMemValue.h"

#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/RecordHolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Goods item with a memo of its own. The constructor arguments come out in the saved row: "31" in
// PR_GR, "3" in D_GR and FV31A in FIELD_NAME. The item's number goes to N_TOV, so item 1 does not
// share a row with the document's memo, which is stored under 0.
class MemoItem : public TArcAddition {
  public:
    explicit MemoItem(TArcDocument* doc) : TArcAddition(doc, u"MemoItem"_s) {
        SetNumberValue(new TValue(u"GoodNumber"_s, this, {u"FV32"_s}));
        notes = new TBackMemValue(u"Notes"_s, u"Примечания"_s, 3, this, u"31"_s, u"3"_s, {u"FV31A"_s});
    }
    TBackMemValue* notes;
};

// A document whose own memo lives on the back side, box 44, letter "*".
class MemoDoc : public TArcDocument {
  public:
    MemoDoc() : TArcDocument(0, u"MemoDoc"_s) {
        memo = new TBackMemValue(u"Docs"_s, u"Документы"_s, 3, this, u"44"_s, u"*"_s, {u"FV44"_s});
    }
    // Makes the items that InsertItem adds, which is what allows the static_cast to MemoItem in
    // the first test.
    TArcAddition* CreateItem() override { return new MemoItem(this); }
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    TBackMemValue* memo;
};

class BackMemValueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WorkDir = StoredFolder(QString::fromStdString(dir.path()));
        xbase::Table::create(dir.file("ARCHIV.DBF"),
                             {{"FKOD_ARC", 'C', 6, 0},
                              {"FMESTO", 'N', 4, 0},
                              {"FSTATUS", 'C', 16, 0},
                              {"FSLKT", 'N', 2, 0},
                              {"FDATEOP", 'D', 8, 0},
                              {"FTIMEOP", 'C', 8, 0},
                              {"FKOD_OKP", 'C', 10, 0},
                              {"FND", 'C', 10, 0},
                              {"FNOM_P", 'C', 6, 0}},
                             xbase::TableKind::Fox);
        xbase::Table::create(dir.file("ARCH_TOV.DBF"), {{"FKOD_ARC", 'C', 6, 0}, {"FV32", 'N', 3, 0}},
                             xbase::TableKind::Fox);
        backPath = dir.file("ARCH_OB.DBF");
        xbase::Table::create(backPath,
                             {{"FKOD_ARC", 'C', 6, 0},
                              {"FMESTO", 'N', 4, 0},
                              {"FNZ", 'C', 1, 0},
                              {"PR_GR", 'C', 2, 0},
                              {"D_GR", 'C', 1, 0},
                              {"N_TOV", 'N', 3, 0},
                              {"FDATEOP", 'D', 8, 0},
                              {"FTIMEOP", 'C', 8, 0},
                              {"FIELD_NAME", 'C', 10, 0},
                              {"FIELD_LAST", 'C', 1, 0},
                              {"ADDON_TIT", 'C', 30, 0},
                              {"FIELD_DATA", 'M', 10, 0}},
                             xbase::TableKind::Fox);
        // Slot order matters: 0 is the document table, 1 the goods table, 2 the back side.
        // sx_IndexTag works on the selected area, so a tag is built before the next sx_Use moves
        // the selection.
        areas[0] = int16_t(sx_Use(dir.file("ARCHIV.DBF"), "ARCH1", xbase::kOpenShared, xbase::kDriverCdx));
        sx_SetTranslate(true);
        sx_IndexTag({}, "KODARC", "FKOD_ARC", 0, false, {});
        areas[1] = int16_t(sx_Use(dir.file("ARCH_TOV.DBF"), "ARCH2", xbase::kOpenShared, xbase::kDriverCdx));
        sx_IndexTag({}, "NOM_P", "FKOD_ARC+STRZERO(FV32,3)", 0, false, {});
        areas[2] = int16_t(sx_Use(backPath, "ARCH3", xbase::kOpenShared, xbase::kDriverCdx));
        sx_SetTranslate(true);
        // The key joins fixed-width parts: document 000012, goods number 0, box 44 and letter *
        // give "00001200044*", while item 1 with box 31 and letter 3 gives "000012001313". STRZERO
        // pads the number to three digits and keeps the parts aligned.
        sx_IndexTag({}, "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR", 0, false, {});
    }
    void TearDown() override {
        for (int16_t area : areas)
            if (area) {
                // Slots still 0 were not opened and are skipped. sx_Close acts on the selected
                // area, hence the select first.
                sx_Select(area);
                sx_Close();
            }
    }
    // "field=text" of every back row in record order, "-" before deleted ones.
    QStringList rows(std::initializer_list<const char*> fields) {
        QStringList out;
        sx_Select(areas[2]);
        // Order 0 is record order, so expected lists follow the sequence of appends and not the
        // OBTYPE key. The former order is put back because later saves use the same work area.
        const int order = sx_SetOrder(0);
        const bool hide = xbase::environment().hideDeleted;
        // With hiding on, navigation would pass over deleted records and the "-" mark could not
        // appear. The setting belongs to the shared environment, so it is restored after the loop.
        xbase::environment().hideDeleted = false;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1)) {
            QStringList cells;
            for (const char* f : fields) {
                QString text;
                if (sx_FieldType(f) == "M") {
                    // The caller owns the returned buffer and frees it with sx_MemDealloc. Unlike
                    // the other fields, memo text is not trimmed, so its closing line break stays
                    // visible.
                    if (char* memo = sx_GetMemo(f, 0)) {
                        text = FromEngineText(memo);
                        sx_MemDealloc(memo);
                    }
                } else {
                    text = FromEngineText(sx_GetTrimString(f)).trimmed();
                }
                cells << text;
            }
            out << (sx_Deleted() ? u"-"_s : QString()) + cells.join(u'|');
        }
        xbase::environment().hideDeleted = hide;
        sx_SetOrder(order);
        return out;
    }

    testsupport::TempDir dir;
    std::string backPath;
    TWorkAreaSet areas{};
};

TEST_F(BackMemValueTest, NoRowGivesTheDefaultAndSavingAppendsOneKeyedRowThatLaterSavesReuse) {
    MemoDoc doc;
    doc.ArchNumber()->SetText(u"000012"_s);
    doc.PlaceValue()->SetText(u"7"_s);
    doc.memo->LoadValue(areas[2], 0, 0, u"по умолчанию"_s);
    EXPECT_EQ(doc.memo->Lines(), QStringList{u"по умолчанию"_s});

    doc.memo->SetText(u"первая\r\nвторая"_s);
    doc.memo->SaveToArchive(areas[2]);
    // The change stamped the document with the date and time of now.
    const QString date = doc.DateValue()->GetText();
    // Turns dd.mm.yyyy into the yyyymmdd form of a date field: 05.02.2020 becomes 20200205. Taking
    // the stamp from the document and not from the clock keeps a passing second from breaking the
    // comparison.
    const QString stamp = date.mid(6, 4) + date.mid(3, 2) + date.left(2) + u'|' + doc.TimeValue()->GetText();
    ASSERT_FALSE(doc.TimeValue()->GetText().trimmed().isEmpty());
    // The stored text ends with a line break that SetText was not given; the load at the end of
    // the test returns no extra empty line for it.
    const QStringList keys = {u"000012|7|0|44|*|0|"_s + stamp + u"|FV44|T|Документы|первая\r\nвторая\r\n"_s};
    EXPECT_EQ(rows({"FKOD_ARC", "FMESTO", "FNZ", "PR_GR", "D_GR", "N_TOV", "FDATEOP", "FTIMEOP", "FIELD_NAME",
                    "FIELD_LAST", "ADDON_TIT", "FIELD_DATA"}),
              keys);

    // The same row is written again; a goods item's memo of the same document has a row of its own.
    doc.memo->SetText(u"третья"_s);
    doc.memo->SaveToArchive(areas[2]);
    doc.InsertItem(0, 1);
    auto* item = static_cast<MemoItem*>(doc.CurrentItem());
    item->notes->SetText(u"товар"_s);
    item->notes->SaveToArchive(areas[2]);
    EXPECT_EQ(rows({"N_TOV", "PR_GR", "D_GR", "FIELD_NAME", "FIELD_DATA"}),
              (QStringList{u"0|44|*|FV44|третья\r\n"_s, u"1|31|3|FV31A|товар\r\n"_s}));

    // A fresh document, so the text can come from the table alone. The place is left unset because
    // FMESTO is not part of the OBTYPE key.
    MemoDoc back;
    back.ArchNumber()->SetText(u"000012"_s);
    back.memo->LoadValue(areas[2], 0, 0, u"по умолчанию"_s);
    EXPECT_EQ(back.memo->Lines(), QStringList{u"третья"_s});
}

TEST_F(BackMemValueTest, ADeletedRowIsRecalledBlankedAndKeyedAgain) {
    MemoDoc doc;
    doc.ArchNumber()->SetText(u"000003"_s);
    doc.memo->SetText(u"старое"_s);
    doc.memo->SaveToArchive(areas[2]);
    sx_Select(areas[2]);
    sx_GoTop();
    // The "9" is a leftover that a mere undelete would keep, so the "0" expected below proves the
    // row was rewritten. A single row without "-" proves the record was reused and no second one
    // appended.
    sx_Replace("FNZ", xbase::kReplaceText, std::string_view("9"));
    sx_Delete();
    sx_Commit();

    doc.memo->SetText(u"новое"_s);
    doc.memo->SaveToArchive(areas[2]);
    EXPECT_EQ(rows({"FKOD_ARC", "FNZ", "FIELD_NAME", "FIELD_DATA"}),
              QStringList{u"000003|0|FV44|новое\r\n"_s});
}

TEST_F(BackMemValueTest, CancelOnABusyRowReportsAnIncompleteSaveAndKeepsTheDocumentModified) {
    MemoDoc doc;
    doc.memo->SetText(u"строка"_s);
    // Leaves the memo in record 1 of the back table, the one locked below.
    ASSERT_EQ(doc.SaveDocument(areas, -1), 1);
    ASSERT_EQ(rows({"FIELD_DATA"}), QStringList{u"строка\r\n"_s});

    doc.memo->SetText(u"другая"_s);
    ASSERT_TRUE(doc.Modified());
    {
        // Holds the record until the block ends, so the save inside meets a busy row and the last
        // save finds it free.
        const testsupport::RecordHolder holder(backPath, 1);
        ASSERT_TRUE(holder.held());
        rtl::ScriptedQuestioner user;
        // Answers are used in order: the retry meets the same lock and asks again, the cancel
        // gives up, and OK closes the notice of the incomplete save, which makes three questions.
        user.answer(rtl::mrRetry).answer(rtl::mrCancel).answer(rtl::mrOk);
        EXPECT_EQ(doc.SaveDocument(areas, 1), -1);
        ASSERT_EQ(user.questions().size(), 3u);
        EXPECT_EQ(user.questions()[0].text, u"Архив уже редактируется ..."_s);
        EXPECT_EQ(user.questions()[2].text,
                  u"Документ сохранён не полностью: запись архива занята другим пользователем."_s);
    }
    EXPECT_FALSE(doc.SaveComplete());
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(rows({"FIELD_DATA"}), QStringList{u"строка\r\n"_s});
    EXPECT_EQ(doc.SaveDocument(areas, 1), 1);
    EXPECT_EQ(rows({"FIELD_DATA"}), QStringList{u"другая\r\n"_s});
}

}  // namespace
