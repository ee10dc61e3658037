/*
 * Checks the document model against FoxPro tables in a temporary folder: saving, loading, item
 * editing, record locks, stamps and the working copy. The fixture builds a small archive and keeps
 * its header and goods tables open in a work area set, which the tests hand to SaveDocument.
 * Results are read back as raw field text with column, or by loading a second document through a
 * TArchivModule bound to the same files. The selected work area and the path variables are shared
 * state, so tests select an area before closing it and position the module's first table before
 * LoadDocument. Scripted answers stand in for the user, and RecordHolder makes records busy.
 */
#include "model/documents/ArcDocument.h"

#include "core/base/CommonErrors.h"
#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/DocumentFactory.h"
#include "model/tree/ArchiveField.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/RecordHolder.h"
#include "support/TempDir.h"
#include "TestDocument.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

using testsupport::RecordHolder;

class ArcDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // WorkDir is program-wide, so it is pointed at this test's own folder before any document
        // or module is made. The tests bind their modules to the same path.
        WorkDir = StoredFolder(QString::fromStdString(dir.path()));
        headerPath = dir.file("ARCHIV.DBF");
        goodsPath = dir.file("ARCH_TOV.DBF");
        xbase::Table::create(headerPath,
                             {{"FKOD_ARC", 'C', 6, 0},
                              {"FMESTO", 'N', 4, 0},
                              {"FSTATUS", 'C', 16, 0},
                              {"FSLKT", 'N', 2, 0},
                              {"FDATEOP", 'D', 8, 0},
                              {"FTIMEOP", 'C', 8, 0},
                              {"FDOCID", 'C', 3, 0},
                              {"FKOD_OKP", 'C', 10, 0},
                              {"FND", 'C', 10, 0},
                              {"FNOM_P", 'C', 6, 0},
                              {"FV2", 'C', 20, 0}},
                             xbase::TableKind::Fox);
        xbase::Table::create(goodsPath,
                             {{"FKOD_ARC", 'C', 6, 0},
                              {"FMESTO", 'N', 4, 0},
                              {"FV32", 'N', 3, 0},
                              {"FSTATUS", 'C', 16, 0},
                              {"FDATEOP", 'D', 8, 0},
                              {"FTIMEOP", 'C', 8, 0},
                              {"FV31", 'C', 30, 0},
                              {"FV33", 'C', 10, 0}},
                             xbase::TableKind::Fox);
        // Each table keyed as an archive module orders it: NOM_P, and the payment links by F000.
        for (const char* name : {"ARCH_OB.DBF", "ARCH_G47.DBF", "ARCH_GRB.DBF", "ARCH_GPL.DBF"}) {
            // One field is enough: these tables have to exist and carry a tag, because a module's
            // OpenAll fails when a bound table lacks the tag of its role.
            xbase::Table::create(dir.file(name), {{"FKOD_ARC", 'C', 6, 0}}, xbase::TableKind::Fox);
            sx_Use(dir.file(name), "KEYED", xbase::kOpenExclusive, xbase::kDriverCdx);
            // Wrapping the literal in std::string makes this compare text and not pointers. The
            // tag stays in the index file after the close, ready for the module that opens the
            // table later.
            sx_IndexTag({}, name == std::string("ARCH_GPL.DBF") ? "F000" : "NOM_P", "FKOD_ARC", 0, false, {});
            sx_Close();
        }
        // The position in the set is the table's role: slot 0 is the header and slot 1 the goods.
        // SaveDocument gets this set, so the two must not be swapped.
        areas[0] = int16_t(sx_Use(headerPath, "ARCH1", xbase::kOpenShared, xbase::kDriverCdx));
        sx_SetTranslate(true);
        sx_IndexTag({}, "NOM_P", "FKOD_ARC", 0, false, {});
        sx_IndexTag({}, "KODARC", "FKOD_ARC", 0, false, {});
        areas[1] = int16_t(sx_Use(goodsPath, "ARCH2", xbase::kOpenShared, xbase::kDriverCdx));
        sx_SetTranslate(true);
        // Document number plus padded item number sorts the goods by item within a document. Item
        // 2 of document 000001 has the key 000001002, the form that ItemKey also builds.
        sx_IndexTag({}, "NOM_P", "FKOD_ARC+STRZERO(FV32,3)", 0, false, {});
    }
    void TearDown() override {
        // sx_Close takes no area and works on the selected one, hence the select before it. Slots
        // that SetUp left at zero hold no table and are skipped.
        for (int16_t area : areas)
            if (area) {
                sx_Select(area);
                sx_Close();
            }
    }
    // The texts of a field over the records of a table, "-" before deleted ones.
    QStringList column(int16_t area, const char* field) {
        QStringList texts;
        sx_Select(area);
        // Order 0 walks the records as they lie in the file, so expected lists are in record order
        // and not key order. The previous order is put back after the walk, but the area stays
        // selected.
        const int order = sx_SetOrder(0);
        // Deleted records must be visited for their "-" mark to show. The setting is shared by all
        // areas and stays off after the call.
        xbase::environment().hideDeleted = false;
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            texts << (sx_Deleted() ? u"-"_s : QString()) + FromEngineText(sx_GetTrimString(field)).trimmed();
        sx_SetOrder(order);
        return texts;
    }
    // A document of three goods items named A, B, C.
    void fill(TestDoc& doc) {
        doc.sender->SetText(u"Отправитель"_s);
        for (const QString& n : {u"A"_s, u"B"_s, u"C"_s}) {
            // The place one past the end appends, so the three items get places 1, 2 and 3. The
            // inserted item becomes the current one, which the next two lines rely on.
            doc.InsertItem(0, doc.ItemCount() + 1);
            doc.CurrentItem()->Strings.clear();
            // A new item takes over the name of the item before it, so each name has to be set:
            // the second would otherwise start as A.
            static_cast<TestItem*>(doc.CurrentItem())->name->SetText(n);
        }
    }
    int16_t headerArea() const { return areas[0]; }

    testsupport::TempDir dir;
    std::string headerPath;
    std::string goodsPath;
    // Braces zero all slots, and zero means no table. TearDown depends on that to close just what
    // SetUp opened.
    TWorkAreaSet areas{};
};

// Follows one document through a new save, a load by another object and a second save with fewer
// items, comparing the raw records after each save.
TEST_F(ArcDocumentTest, NewDocument_SavesLoadsEqualAndASecondSaveDropsTheSurplusItems) {
    TestDoc doc;
    fill(doc);
    EXPECT_TRUE(doc.Modified());
    // A number of -1 asks for a new document, which takes the next free number, here 1. The result
    // is the header's record number, equal to the document number in this test because the table
    // started empty.
    const int recNo = doc.SaveDocument(areas, -1);
    EXPECT_EQ(recNo, 1);
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.KeyValue()->GetText(), u"000001"_s);
    EXPECT_EQ(column(areas[0], "FKOD_ARC"), QStringList{u"000001"_s});
    // FDOCID holds the kind as text: 0 for a default TestDoc, 112 for the one made with that kind
    // further down.
    EXPECT_EQ(column(areas[0], "FDOCID"), QStringList{u"0"_s});
    EXPECT_EQ(column(areas[0], "FV2"), QStringList{u"Отправитель"_s});
    EXPECT_FALSE(column(areas[0], "FDATEOP").first().isEmpty());
    EXPECT_EQ(column(areas[1], "FV31"), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(column(areas[1], "FV32"), (QStringList{u"1"_s, u"2"_s, u"3"_s}));

    // A second new document takes the next number.
    TestDoc other;
    // One unnamed item gives this document a single goods record, the fourth in the file. It shows
    // below that saving document 1 again leaves its neighbour alone.
    other.InsertItem(0, 1);
    EXPECT_EQ(other.SaveDocument(areas, -1), 2);
    EXPECT_EQ(other.KeyValue()->GetText(), u"000002"_s);

    TArchivModule module;
    module.SetArchive(WorkDir, 0, anArchive);
    ASSERT_TRUE(module.OpenAll());
    TLTable* header = module.Table(1);
    // The seek goes by document number, so the header must be on its KODARC tag first.
    // LoadDocument then reads the document on which the first table stands.
    header->SetOrder(header->TagArea(u"KODARC"_s));
    ASSERT_TRUE(header->Seek(u"000001"_s));
    TestDoc back;
    EXPECT_EQ(back.LoadDocument(&module, 0, false), 1);
    EXPECT_FALSE(back.Untouched());
    EXPECT_EQ(back.sender->GetText(), u"Отправитель"_s);
    ASSERT_EQ(back.ItemCount(), 3);
    EXPECT_EQ(back.item(2)->name->GetText(), u"B"_s);
    EXPECT_EQ(back.item(3)->Number(), 3);
    EXPECT_FALSE(back.item(1)->Untouched);
    EXPECT_EQ(back.CurrentItemIndex(), 1);

    // Item C moves from place 3 to place 2 and is renumbered, which leaves two items against three
    // stored records.
    back.DeleteItem(2, true);
    EXPECT_EQ(back.item(2)->name->GetText(), u"C"_s);
    EXPECT_EQ(back.item(2)->Number(), 2);
    EXPECT_TRUE(back.Modified());
    EXPECT_EQ(back.SaveDocument(module.GetWorkAreas(), back.KeyValue()->GetAsInteger()), 1);
    const int16_t goods = module.Table(2)->WorkArea();
    // Items are written over the document's records in order, and the surplus is marked deleted.
    // Record 2 changes from B to C, record 3 keeps the old C with number 3 under a deletion mark,
    // and record 4 is the other document's.
    EXPECT_EQ(column(goods, "FV31"), (QStringList{u"A"_s, u"C"_s, u"-C"_s, QString()}));
    EXPECT_EQ(column(goods, "FV32"), (QStringList{u"1"_s, u"2"_s, u"-3"_s, u"1"_s}));
    EXPECT_EQ(column(goods, "FKOD_ARC"), (QStringList{u"000001"_s, u"000001"_s, u"-000001"_s, u"000002"_s}));
    module.CloseAll();
}

TEST_F(ArcDocumentTest, InsertItem_MergesFromTheNearestEarlierItemByCopyModeAndRenumbers) {
    TestDoc doc;
    doc.InsertItem(0, 1);
    doc.item(1)->name->SetText(u"Name"_s);
    doc.item(1)->code->SetText(u"Code"_s);
    doc.InsertItem(0, 2);
    EXPECT_EQ(doc.CurrentItemIndex(), 2);
    EXPECT_EQ(doc.item(2)->name->GetText(), u"Name"_s);  // copied always
    EXPECT_EQ(doc.item(2)->code->GetText(), QString());  // never copied
    // Inserting at place 1 pushes the existing items up: the former first item, with its code, is
    // now item 2, and the numbers are dealt out again.
    doc.InsertItem(0, 1);                                // nothing before the first place
    EXPECT_EQ(doc.item(1)->name->GetText(), QString());
    EXPECT_EQ(doc.item(2)->code->GetText(), u"Code"_s);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(doc.item(i)->Number(), i);
    // Places count from 1, so 0 and one past the last of three items both give null.
    EXPECT_EQ(doc.Item(0), nullptr);
    EXPECT_EQ(doc.Item(4), nullptr);

    // With false as the second argument the removed item is put into DeletedItems.
    doc.DeleteItem(3, false);
    EXPECT_EQ(doc.ItemCount(), 2);
    EXPECT_EQ(doc.DeletedItems().size(), 1u);
    EXPECT_EQ(doc.CurrentItemIndex(), 1);
    doc.DeleteItem(1, true);
    doc.item(1)->name->SetText(u"Last"_s);
    doc.DeleteItem(1, true);  // the only item is cleared and stays
    ASSERT_EQ(doc.ItemCount(), 1);
    EXPECT_EQ(doc.item(1)->name->GetText(), QString());
    EXPECT_EQ(doc.item(1)->Number(), 1);
    // Six digits of document number and three of item number, matching the NOM_P key of the goods
    // table: 12 and 1 give 000012 followed by 001.
    EXPECT_EQ(ItemKey(12, 1), u"000012001"_s);
}

TEST_F(ArcDocumentTest, ReorderItems_MapsOldToNewNumbersAndRefusesWhatIsNoOrder) {
    TestDoc doc;
    for (int i = 1; i <= 3; ++i)
        doc.InsertItem(0, i);
    // The address is kept to show that reordering moves the item objects themselves and does not
    // copy contents between them.
    TArcAddition* first = doc.Item(1);
    QList<int> map;
    // An order has to name each item once. The first list repeats 1 and the second is too short;
    // both are refused and the items stay where they are.
    EXPECT_FALSE(doc.ReorderItems({1, 1, 2}, map));
    EXPECT_FALSE(doc.ReorderItems({1, 2}, map));
    EXPECT_EQ(doc.Item(1), first);
    // The unchanged order also returns false, since nothing moved, but the map is filled with the
    // identity. False alone therefore does not mean that the list was invalid.
    EXPECT_FALSE(doc.ReorderItems({1, 2, 3}, map));
    EXPECT_EQ(map, (QList<int>{0, 1, 2, 3}));
    // The list gives old numbers in their new order, while the map is indexed by old number with
    // entry 0 unused. For {3, 1, 2}, old 1 goes to place 2, old 2 to place 3 and old 3 to place 1,
    // hence {0, 2, 3, 1}.
    EXPECT_TRUE(doc.ReorderItems({3, 1, 2}, map));
    EXPECT_EQ(map, (QList<int>{0, 2, 3, 1}));
    EXPECT_EQ(doc.Item(2), first);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(doc.item(i)->Number(), i);
}

TEST_F(ArcDocumentTest, KindsWithoutGoodsRecordsWriteNone) {
    TestDoc doc(112);
    doc.InsertItem(0, 1);
    // The number 5 goes into the key field while the result is 1, so SaveDocument returns the
    // header's record number and not the document number.
    EXPECT_EQ(doc.SaveDocument(areas, 5), 1);
    EXPECT_EQ(column(areas[0], "FNOM_P"), QStringList{u"000005"_s});  // the kind's key field
    EXPECT_EQ(column(areas[0], "FDOCID"), QStringList{u"112"_s});
    // The document has an item, yet the goods table stays empty: the kind decides whether goods
    // records are written.
    EXPECT_TRUE(column(areas[1], "FKOD_ARC").isEmpty());
}

TEST_F(ArcDocumentTest, Save_BusyHeaderCancelWritesNothingAndKeepsTheDocumentModified) {
    TestDoc first;
    fill(first);
    ASSERT_EQ(first.SaveDocument(areas, -1), 1);
    TestDoc doc;
    fill(doc);
    doc.item(1)->name->SetText(u"New"_s);
    // Record 1 is the header of the document saved above. The hold has to be confirmed before the
    // save, or the test would pass through the free path.
    const RecordHolder holder(headerPath, 1);
    ASSERT_TRUE(holder.held());
    rtl::ScriptedQuestioner user;
    // Retry leads to a second attempt and the same question again, and Cancel ends the save. That
    // accounts for the two questions counted below.
    user.answer(rtl::mrRetry).answer(rtl::mrCancel);
    // Opening another table makes it the selected area, so the check after the save can tell
    // whether SaveDocument gives the caller's selection back when it fails.
    const int other = sx_Use(goodsPath, "OTHER", xbase::kOpenShared, xbase::kDriverCdx);
    EXPECT_EQ(doc.SaveDocument(areas, 1), -1);
    ASSERT_EQ(user.questions().size(), 2u);
    EXPECT_EQ(user.questions()[0].text, u"Архив уже редактируется ..."_s);
    EXPECT_EQ(user.questions()[0].buttons, unsigned(rtl::mbRetry | rtl::mbCancel));
    EXPECT_TRUE(doc.Modified());
    // This has to come before the next call of column, which selects the goods area.
    EXPECT_EQ(sx_WorkArea({}), other);
    EXPECT_EQ(column(areas[1], "FV31"), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    sx_Select(other);
    sx_Close();
}

TEST_F(ArcDocumentTest, Save_BusyGoodsRecordCancelReportsAPartialSave) {
    TestDoc first;
    fill(first);
    ASSERT_EQ(first.SaveDocument(areas, -1), 1);
    TestDoc doc;
    fill(doc);
    doc.item(1)->name->SetText(u"New"_s);
    doc.DeleteItem(3, true);
    // The document now has the items New and B against three stored records. Record 2 blocks the
    // writing of B, and record 3 blocks the deletion of the surplus C.
    for (uint32_t busy : {2u, 3u}) {  // an item's record, then a surplus record
        const RecordHolder holder(goodsPath, busy);
        ASSERT_TRUE(holder.held());
        rtl::ScriptedQuestioner user;
        // Cancel answers the question about the busy record, and OK closes the notice that the
        // save is incomplete.
        user.answer(rtl::mrCancel).answer(rtl::mrOk);
        EXPECT_EQ(doc.SaveDocument(areas, 1), -1) << busy;
        EXPECT_FALSE(doc.SaveComplete());
        EXPECT_TRUE(doc.Modified());
        ASSERT_EQ(user.questions().size(), 2u);
        EXPECT_EQ(user.questions()[1].text,
                  u"Документ сохранён не полностью: запись архива занята другим пользователем."_s);
        // Item 1 was written before the busy record was reached and is not rolled back, which is
        // what makes the save partial.
        EXPECT_EQ(column(areas[1], "FV31").first(), u"New"_s);
        EXPECT_EQ(column(areas[1], "FV31").last(), u"C"_s);  // not deleted while busy
    }
    // The holder went out of scope with its pass, so the same document can be saved again. This
    // completes the work: the surplus record gets its mark and SaveComplete turns true.
    EXPECT_EQ(doc.SaveDocument(areas, 1), 1);
    EXPECT_TRUE(doc.SaveComplete());
    EXPECT_EQ(column(areas[1], "FV31"), (QStringList{u"New"_s, u"B"_s, u"-C"_s}));
}

TEST_F(ArcDocumentTest, ConversionFromAKindWithoutOneRaisesAndSetsAreMadeByTheFactory) {
    for (const char* name :
         {"USEROSN.DBF", "USERTOV.DBF", "USERBACK.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF"})
        xbase::Table::create(dir.file(name), {{"FKOD_ARC", 'C', 6, 0}}, xbase::TableKind::Fox);
    TestDoc source(7);
    TestDoc doc;
    EXPECT_THROW(doc.ConvertFrom(TConvertRequest{&source, nullptr, {}}), EInvalidConversion);
    // The exception must not leave the document in a converting state, so the state is idle again
    // after the throw.
    EXPECT_EQ(doc.GetState(), dsIdle);

    // The maker is program-wide. It has to be installed before the set is built, because the set
    // creates its first document through it.
    SetDocumentModelMaker([](int kind) { return new TestDoc(uint8_t(kind)); });
    {
        TArcDocSet set(14);
        EXPECT_EQ(set.DocumentCount(), 1);
        // With one document, place 3 lies beyond the next free place and the call changes nothing.
        // Place 2 is the next free one, so selecting it below creates a document of the set's
        // kind.
        set.SelectDocument(3);
        EXPECT_EQ(set.DocumentCount(), 1);
        set.SelectDocument(2);
        EXPECT_EQ(set.DocumentCount(), 2);
        EXPECT_EQ(set.CurrentIndex(), 2);
        EXPECT_EQ(set.CurrentDocument()->Kind(), 14);
        EXPECT_FALSE(set.AnyModified());
        set.Document(1)->SetModified(true);
        EXPECT_TRUE(set.AnyModified());
        EXPECT_EQ(set.Document(0), nullptr);
    }
    // The set is gone by now, so the maker can be taken out. With an empty maker
    // CreateDocumentModel throws and does not return null.
    SetDocumentModelMaker({});
    EXPECT_THROW(CreateDocumentModel(105), rtl::Exception);
}

TEST_F(ArcDocumentTest, ChangedValue_StampsTheDocumentWithTheDateAndTimeOfTheChangeEveryTime) {
    TestDoc doc;
    // Twice: the second stamp falls in the same second as a rule and must still be written.
    for (int pass = 0; pass < 2; ++pass) {
        // Both values are emptied in each pass, so a stamp left from the first pass cannot satisfy
        // the checks of the second.
        doc.DateValue()->Clear();
        doc.TimeValue()->Clear();
        const rtl::DateTime before = rtl::now();
        // The text is "0" and then "1", a real change each time. The clock readings on both sides
        // bound the moment of the stamp.
        doc.sender->SetText(QString::number(pass));
        const rtl::DateTime after = rtl::now();
        EXPECT_TRUE(doc.Modified());
        const QString date = doc.DateValue()->GetText();
        // Midnight may fall between the two readings, so either date is accepted.
        EXPECT_TRUE(date == rtl::formatDateTime(u"dd.mm.yyyy"_s, before) ||
                    date == rtl::formatDateTime(u"dd.mm.yyyy"_s, after))
            << date.toStdString();
        const QString time = doc.TimeValue()->GetText();
        const QString from = rtl::formatDateTime(u"hh:nn:ss"_s, before);
        const QString to = rtl::formatDateTime(u"hh:nn:ss"_s, after);
        ASSERT_EQ(time.size(), 8) << time.toStdString();
        // Fixed-width hh:nn:ss texts sort as times do, so comparing strings is enough: 09:59:58
        // comes before 10:00:01. Across midnight 23:59:59 would exceed 00:00:00, and the range
        // check is skipped.
        if (from <= to) {  // not across midnight
            EXPECT_TRUE(from <= time && time <= to) << time.toStdString();
        }
    }
}

TEST_F(ArcDocumentTest, StampDateTime_WritesTheStampInAnyStateAndMarksNothing) {
    TestDoc doc;
    doc.SetModified(false);
    // The loading state shows that StampDateTime called directly does not depend on the state,
    // unlike a test that waits for a value change. The modified flag was cleared first so that a
    // stray mark would be seen.
    doc.SetState(dsLoading);
    doc.DateValue()->Clear();
    doc.TimeValue()->Clear();
    const rtl::DateTime before = rtl::now();
    StampDateTime(doc);
    EXPECT_TRUE(doc.DateValue()->GetText() == rtl::formatDateTime(u"dd.mm.yyyy"_s, before) ||
                doc.DateValue()->GetText() == rtl::formatDateTime(u"dd.mm.yyyy"_s, rtl::now()));
    EXPECT_EQ(doc.TimeValue()->GetText().size(), 8);
    EXPECT_EQ(doc.TimeValue()->GetText()[2], u':');
    EXPECT_FALSE(doc.Modified());
    doc.SetState(dsIdle);
}

TEST_F(ArcDocumentTest, Autosave_LeavesTheStampBlankAndDestructionWritesItIntoTheWorkingHeader) {
    const std::string working = dir.file("USEROSN.DBF");
    xbase::Table::create(working, {{"FDATEOP", 'D', 8, 0}, {"FTIMEOP", 'C', 8, 0}}, xbase::TableKind::Fox);
    sx_Use(working, "MAKEWORK", xbase::kOpenExclusive, xbase::kDriverCdx);
    // The working header needs a record to receive the stamp. The table is closed again because it
    // was opened exclusively, and the document has to reach it from its destructor.
    sx_AppendBlank();
    sx_Commit();
    sx_Close();
    {
        TestDoc doc;
        doc.SetModified(true);
        doc.DateValue()->SetText(kEmptyDateText);
        // In autosave mode SaveDocument leaves the date and time blank and remembers the stamp as
        // pending. The document's destructor, at the end of this block, writes it to USEROSN.DBF.
        doc.SetAutoSave(1);
        ASSERT_EQ(doc.SaveDocument(areas, -1), 1);
        EXPECT_EQ(column(areas[0], "FDATEOP"), QStringList{QString()});
        EXPECT_EQ(column(areas[0], "FTIMEOP"), QStringList{QString()});
        EXPECT_TRUE(doc.DateStampPending());
        EXPECT_TRUE(doc.Modified());  // an autosave is no save of the archive
        doc.SetAutoSave(0);
    }
    const int area = sx_Use(working, "READWORK", xbase::kOpenShared, xbase::kDriverCdx);
    // value(0) gives an empty text when there is no record, so the check fails without reading
    // past the list. The date is 8 long as well, because the table stores it as eight digits
    // without dots.
    EXPECT_EQ(column(int16_t(area), "FTIMEOP").value(0).size(), 8);
    EXPECT_EQ(column(int16_t(area), "FDATEOP").value(0).size(), 8);
    sx_Select(area);
    sx_Close();
}

TEST_F(ArcDocumentTest, CorrectField_TellsWhyNothingWasCorrectedAndKeepsTheCurrentItem) {
    struct Case {
        uint8_t kind;
        int item;
        QString message;
    };
    // The cases go one step further each time: kind 7 has no correction at all, item 5 is outside
    // the two items, and item 2 exists but the correction itself fails.
    const Case cases[] = {
        {7, 1, u"Корректировка не предусмотрена"_s},
        {0, 5, u"Неверен номер товара\rКорректировка не выполняется"_s},
        {0, 2, u"Корректировка данных не получилась.\rПридется исправить вручную..."_s},
    };
    for (const Case& c : cases) {
        TestDoc doc(c.kind);
        doc.InsertItem(0, 1);
        doc.InsertItem(0, 2);
        // The inserts left item 2 current. Going back to item 1 lets the last check notice a
        // CorrectField that stays on the item it was asked to correct.
        doc.SetCurrentItem(1);
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrOk);
        EXPECT_FALSE(doc.CorrectField(c.item, u"FV31"_s, u"31"_s, 0, u"X"_s)) << c.kind;
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].text, c.message);
        EXPECT_EQ(doc.CurrentItemIndex(), 1);
    }
}

TEST_F(ArcDocumentTest, WorkingCopy_TakesTheBackSideRowsMergesFieldLastAndBuildsTheCataloguedTags) {
    DbfDir = WorkDir;
    for (const char* name : {"USEROSN.DBF", "USERTOV.DBF", "USERG47.DBF", "USERGB.DBF", "USERGPL.DBF"})
        xbase::Table::create(dir.file(name), {{"FKOD_ARC", 'C', 6, 0}}, xbase::TableKind::Fox);
    // Source and working table share this layout. FIELD_LAST tells whether a logical row ends
    // here: F means that the next record continues it.
    const std::vector<xbase::FieldSpec> back{{"FKOD_ARC", 'C', 6, 0},
                                             {"FIELD_NAME", 'C', 10, 0},
                                             {"FIELD_DATA", 'M', 10, 0},
                                             {"FIELD_LAST", 'L', 1, 0}};
    xbase::Table::create(dir.file("USERBACK.DBF"), back, xbase::TableKind::Fox);
    // SetUp made a one-field ARCH_OB with its own tag. Table and index file both go, so that no
    // old index remains beside the new layout.
    std::remove(dir.file("ARCH_OB.DBF").c_str());
    std::remove(dir.file("ARCH_OB.CDX").c_str());
    xbase::Table::create(dir.file("ARCH_OB.DBF"), back, xbase::TableKind::Fox);
    sx_Use(dir.file("ARCH_OB.DBF"), "SRCBACK", xbase::kOpenExclusive, xbase::kDriverCdx);
    // For document 000001, A and B form one row because A is not last, and C stands alone. Z
    // belongs to document 000002 and must not be taken over.
    const char* rows[][4] = {{"000001", "A", "1", "F"},
                             {"000001", "B", "2", "T"},
                             {"000002", "Z", "9", "T"},
                             {"000001", "C", "3", "T"}};
    for (const auto& r : rows) {
        sx_AppendBlank();
        sx_Replace("FKOD_ARC", xbase::kReplaceText, std::string_view(r[0]));
        sx_Replace("FIELD_NAME", xbase::kReplaceText, std::string_view(r[1]));
        sx_Replace("FIELD_DATA", xbase::kReplaceMemo, std::string_view(r[2]));
        sx_Replace("FIELD_LAST", xbase::kReplaceText, std::string_view(r[3]));
    }
    sx_IndexTag({}, "NOM_P", "FKOD_ARC", 0, false, {});
    sx_IndexTag({}, "KODARC", "FKOD_ARC", 0, false, {});
    sx_Commit();
    sx_Close();
    xbase::Table::create(dir.file("INDEXES.DBF"),
                         {{"DBNAME", 'C', 12, 0},
                          {"TAGNAME", 'C', 10, 0},
                          {"INDEXP", 'C', 60, 0},
                          {"INDFOR", 'C', 60, 0},
                          {"INDUNIQUE", 'L', 1, 0},
                          {"TRANSLATE", 'L', 1, 0}},
                         xbase::TableKind::Fox);
    sx_Use(dir.file("INDEXES.DBF"), "MAKEIDX", xbase::kOpenExclusive, xbase::kDriverCdx);
    // This record describes a tag BYNAME on FIELD_NAME for USERBACK, named without its extension.
    // The last check looks for that tag in the working table.
    sx_AppendBlank();
    sx_Replace("DBNAME", xbase::kReplaceText, std::string_view("USERBACK"));
    sx_Replace("TAGNAME", xbase::kReplaceText, std::string_view("BYNAME"));
    sx_Replace("INDEXP", xbase::kReplaceText, std::string_view("FIELD_NAME"));
    sx_Replace("INDUNIQUE", xbase::kReplaceText, std::string_view("F"));
    sx_Replace("TRANSLATE", xbase::kReplaceText, std::string_view("F"));
    sx_IndexTag({}, "DBNAME", "DBNAME", 0, false, {});
    sx_Commit();
    sx_Close();

    TArchivModule module;
    module.SetArchive(WorkDir, 0, anArchive);
    ASSERT_TRUE(module.OpenAll());
    TestDoc seed;
    // The load needs a header, and number 1 matches the back side rows of 000001. The go-top then
    // puts the first table on it.
    ASSERT_EQ(seed.SaveDocument(module.GetWorkAreas(), 1), 1);
    module.Table(1)->GoTop();
    TestDoc doc;
    // True as the last argument asks for the working copy, where the first test passes false and
    // just loads.
    doc.LoadDocument(&module, 0, true);
    module.CloseAll();

    const int area = sx_Use(dir.file("USERBACK.DBF"), "READBACK", xbase::kOpenShared, xbase::kDriverCdx);
    // The merged row is named "---" and its data lists each part as name;value on a line of its
    // own. The single row keeps its name C and its plain value 3.
    EXPECT_EQ(column(int16_t(area), "FIELD_NAME"), (QStringList{u"---"_s, u"C"_s}));
    EXPECT_EQ(column(int16_t(area), "FIELD_DATA"), (QStringList{u"A;1\r\nB;2"_s, u"3"_s}));
    sx_Select(area);
    EXPECT_GT(sx_TagArea("BYNAME"), 0);
    sx_Close();
}

TEST_F(ArcDocumentTest, StatusFlagsAsSixteenBinaryDigits) {
    EXPECT_EQ(ArchStatusToStr(0), u"0000000000000000"_s);
    // Bit 0 is the rightmost digit: asPrinted is 1 and asConverted is 2, together 3 or binary 11.
    // Reading back skips leading blanks, and an empty text gives no flags.
    EXPECT_EQ(ArchStatusToStr(asPrinted | asConverted), u"0000000000000011"_s);
    EXPECT_EQ(StrToArchStatus(u"   10"_s), asConverted);
    EXPECT_EQ(StrToArchStatus(QString()), 0);
    TestDoc doc;
    doc.SetStatus(asConverted);
    EXPECT_EQ(doc.GetStatus(), asConverted);
    EXPECT_FALSE(doc.Modified());
}

}  // namespace
