// The register document: made with goods item 1, saved into its archive tables and loaded back, its
// goods items loaded until one is missing, the direction and own firm by the document type, the INN
// pairing of consignee and consignor, the sheet count of a PRIL6, the unit of a commodity code and the
// goods items deleted and added.
#include "model/transit/PrilInternal.h"

#include "RegisterArchiveSupport.h"
#include "core/base/ProgramPaths.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Cursors.h"
#include "platform/xbase/WorkArea.h"
#include "support/PointedFolders.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

#include <stdexcept>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// A register whose type code comes from the test, or whose reading fails.
class Register : public TPrilInternal {
  public:
    // Kind 63 is accepted by the base constructor, as is kind 70;
    // Create_HasGoodsItem1AndRefusesAnotherKind expects an exception for 7.
    Register() : TPrilInternal(63) {}
    // LoadDocument reaches this override: with TypeCode at 5, SavedAndLoadedBackEqual gets 5 back
    // as the result of the load. The failure flag is looked at first, so it wins over a fixed
    // code.
    int TypeCodeOf(int16_t area) override {
        if (FailTypeCode)
            throw std::runtime_error("type code");
        return TypeCode < 0 ? TPrilInternal::TypeCodeOf(area) : TypeCode;
    }
    // Goods items are numbered from 1. The cast is unchecked, so n must be the number of an
    // existing item.
    TPrilAddition* item(int n) const { return static_cast<TPrilAddition*>(Item(n)); }
    // Finds the value by its stored name below the driver's node. The tests use the result without
    // a null check, so the name has to match the model.
    TValue* passport() { return static_cast<TValue*>(DKDCommon->DriverMan->FindValue(u"DRV_PASS"_s, 3)); }
    // A negative value leaves the answer to the base class. Zero and above replace it, so 0 can be
    // given as a code as well.
    int TypeCode = -1;
    bool FailTypeCode = false;
};

// Tests that touch tables use this fixture; those that work on a register in memory are plain
// tests of the suite PrilInternal.
class PrilInternalTest : public ::testing::Test {
  protected:
    void SetUp() override { folders_.emplace(dir.folder() + u'/'); }
    // The order matters: first the module closes its tables, then the work areas opened beside it
    // are closed, and only then is the folder setting dropped. The members themselves, the
    // temporary folder among them, are destroyed after this has run.
    void TearDown() override {
        module.CloseAll();
        xbase::workAreas().closeAll();
        folders_.reset();
    }
    // Returns void because ASSERT_TRUE can be used only in functions without a result.
    void makeArchive() { ASSERT_TRUE(registertest::makeKind63Archive(dir, module)); }

    // Members are destroyed in reverse order, so the module goes before the folder its tables lie
    // in.
    TempDir dir;
    TArchivModule module;

  private:
    // Optional, so that SetUp and TearDown decide how long the setting lasts instead of the
    // fixture's constructor and destructor.
    std::optional<testsupport::PointedFolders> folders_;
};

TEST(PrilInternal, Create_HasGoodsItem1AndRefusesAnotherKind) {
    Register doc;
    // An assertion that stops the test, since the lines below use item 1 directly.
    ASSERT_EQ(doc.ItemCount(), 1);
    EXPECT_EQ(doc.CurrentItemIndex(), 1);
    EXPECT_EQ(doc.item(1)->Number(), 1);
    EXPECT_EQ(doc.GetState(), dsIdle);
    // Stored names are the column names by which values are kept; makeRegisterArchive builds its
    // test tables from the same names. A rename here changes the table layout the register
    // expects.
    EXPECT_EQ(doc.item(1)->GoodCode->StoredFieldName(), u"G33"_s);
    EXPECT_EQ(doc.Receiver->Inn->StoredFieldName(), u"INN_RECVER"_s);
    EXPECT_EQ(doc.tzGR03->Total->StoredFieldName(), u"FV3B"_s);
    EXPECT_EQ(doc.tzFNOMP()->StoredFieldName(), u"FNOM_P"_s);
    // Compares pointers: the register's document number is the very node of its document book, not
    // a second value with the same text.
    EXPECT_EQ(doc.DocNumberValue(), doc.GetDocBook()->DocNumber);
    TPrilInternal pril8(70);
    // In a register of kind 70 the commodity code is found under KOD_TOV, and the search must give
    // the item's own node.
    EXPECT_EQ(pril8.Item(1)->FindValue(u"KOD_TOV"_s, 3), static_cast<TPrilAddition*>(pril8.Item(1))->GoodCode);
    EXPECT_THROW(TPrilInternal(7), rtl::Exception);
}

TEST(PrilInternal, DirectionAndOwnFirmByDocumentType) {
    const struct {
        QString type;
        bool import, exportKind, transit;
        int firm;  // 0 none, 1 consignee, 2 consignor
    } cases[] = {{u"ИМ"_s, true, false, false, 1},
                 {u"ЭК"_s, false, true, false, 2},
                 {u"ТР"_s, false, false, true, 0},
                 {u""_s, false, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        // A new register for each case, so that the type of the case before cannot affect the
        // answers.
        Register doc;
        doc.GetDocBook()->DocType->SetText(c.type);
        EXPECT_EQ(doc.IsImport(), c.import);
        EXPECT_EQ(doc.IsExport(), c.exportKind);
        EXPECT_EQ(doc.IsTransit(), c.transit);
        // Turns the firm column of the table into a node of this register: for an import the 1
        // picks the consignee, for an export the 2 picks the consignor, and 0 stands for a null
        // result.
        TGraphParent* firms[] = {nullptr, doc.Receiver, doc.GetSender()};
        EXPECT_EQ(doc.OwnFirm(), firms[c.firm]);
    }
}

TEST(PrilInternal, BlankInnTakesThePartnersWithoutNotification) {
    Register doc;
    int told = 0;
    // The handler is set before the consignor's INN changes, so a notification during the pairing
    // would be counted. The consignee's INN must be filled while the count stays 0.
    doc.Receiver->Inn->OnChange = [&](TValue*) { ++told; };
    doc.GetSender()->Inn->SetText(u"7701000001"_s);
    EXPECT_EQ(doc.Receiver->Inn->GetText(), u"7701000001"_s);
    EXPECT_EQ(told, 0);

    // The opposite way needs a new register, because in the first one both INNs are filled by now
    // and the rule is about a blank one.
    Register other;
    other.Receiver->Inn->SetText(u"7702000002"_s);
    EXPECT_EQ(other.GetSender()->Inn->GetText(), u"7702000002"_s);
}

TEST(PrilInternal, GoodsCountGivesTheSheetsOfAnIdleRegister) {
    // Indexed by the goods count less one. The numbers fit one item on the first sheet and up to
    // three on each further one: 4 items give 1 + 1 = 2 sheets, 5 items give 1 + 2 = 3.
    const int sheets[] = {1, 2, 2, 2, 3};
    for (int goods = 1; goods <= 5; ++goods) {
        Register doc;
        doc.GetCargo()->tzGR05->SetText(QString::number(goods));
        EXPECT_EQ(doc.tzGR03->Total->GetText(), QString::number(sheets[goods - 1])) << goods;
    }
    Register loading;
    // While the register is loading, a goods count of 5 must leave the sheet total alone;
    // otherwise the rule could replace a total read from the archive.
    loading.SetState(dsLoading);
    loading.GetCargo()->tzGR05->SetText(u"5"_s);
    EXPECT_TRUE(loading.tzGR03->Total->GetText().isEmpty());
}

TEST_F(PrilInternalTest, CommodityCodeSetsTheUnitFromTheCommodityTable) {
    makeFixtureTable("new.txt", dir.file("NEW.DBF"), "transit");
    {
        // Opened once with its KOD key and closed again, so that the cases start without an open
        // area for the table. sx_Close works on the selected area, hence the selection before it.
        const int16_t area = openTable(dir.file("NEW.DBF"), "KOD", "KOD");
        sx_Select(area);
        sx_Close();
    }
    const struct {
        QString code;
        QString unit;  // the unit code before
        QString after;
        QString amount;  // the amount after: kept unless the box was cleared
    } cases[] = {
        {u"010121000"_s, u"166"_s, u""_s, u""_s},        // "000": no unit
        {u"870323194"_s, u"166"_s, u"796"_s, u""_s},     // another unit: cleared, then its code
        {u"87032319"_s, u"166"_s, u"166"_s, u"5"_s},     // 8 characters: nothing
        {u"870323194"_s, u"796"_s, u"796"_s, u"5"_s},    // the same unit: nothing
        {u"999999999"_s, u"166"_s, u""_s, u""_s},        // not found: no unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        Register doc;
        TEdIzm* unit = doc.item(1)->AddEdIzm;
        // The unit and the amount go in before the commodity code, because the change of the code
        // is what starts the lookup. In the second case 166 and 5 become 796 and an empty amount.
        unit->Code()->SetText(c.unit);
        unit->Amount()->SetText(u"5"_s);
        doc.item(1)->GoodCode->SetText(c.code);
        EXPECT_EQ(unit->Code()->GetText(), c.after);
        EXPECT_EQ(unit->Amount()->GetText(), c.amount);
        // The lookup must leave the ordinary cursor behind, also when the code is too short or not
        // found.
        EXPECT_EQ(vcl::currentCursor(), Qt::ArrowCursor);
        // Zero means that no work area has the alias NEW: the lookup closes the table it opened.
        EXPECT_EQ(sx_WorkArea("NEW"), 0);
    }
}

TEST_F(PrilInternalTest, SavedAndLoadedBackEqual) {
    makeArchive();
    {
        // The saved register lives in its own block, so the values checked later can come only
        // from the tables.
        Register doc;
        doc.Receiver->Name->SetText(u"Получатель"_s);
        doc.DKDCommon->DriverMan->Fio->SetText(u"Иванов И.И."_s);
        doc.passport()->SetText(u"ПАСПОРТ 1234"_s);
        doc.tzGR03->No->SetText(u"1"_s);
        doc.tzGR03->Total->SetText(u"2"_s);
        doc.item(1)->GoodCode->SetText(u"87032319"_s);
        doc.InsertItem(0, 2);
        doc.item(2)->GoodName->SetText(u"Автомобиль"_s);
        ASSERT_EQ(doc.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    Register back;
    // A fixed code unlike a usual one shows that both the result of the load and the type value
    // come from TypeCodeOf.
    back.TypeCode = 5;
    // Makes three items before the load, while the archive holds two, so the load has to drop one
    // as well as fill the others.
    back.InsertItem(0, 2);
    back.InsertItem(0, 3);
    EXPECT_EQ(back.LoadDocument(&module, 0, false), 5);
    EXPECT_EQ(back.GetState(), dsIdle);
    EXPECT_EQ(back.TypeValue()->GetText(), u"5"_s);
    EXPECT_EQ(back.Receiver->Name->GetText(), u"Получатель"_s);
    EXPECT_EQ(back.DKDCommon->DriverMan->Fio->GetText(), u"Иванов И.И."_s);
    EXPECT_EQ(back.passport()->GetText(), u"ПАСПОРТ 1234"_s);
    EXPECT_EQ(back.tzGR03->No->GetText(), u"1"_s);
    EXPECT_EQ(back.tzGR03->Total->GetText(), u"2"_s);
    EXPECT_EQ(back.tzFNOMP()->GetAsInteger(), 1);
    ASSERT_EQ(back.ItemCount(), 2);  // the third item from before is dropped
    EXPECT_EQ(back.CurrentItemIndex(), 1);
    EXPECT_EQ(back.item(1)->GoodCode->GetText(), u"87032319"_s);
    EXPECT_EQ(back.item(2)->GoodName->GetText(), u"Автомобиль"_s);
    EXPECT_EQ(back.GetCargo()->tzGR05->GetText(), u"2"_s);

    // Without goods item 1 (its record now numbered 5) no item loads: item 1 stays, empty.
    sx_Select(module.Table(2)->WorkArea());
    sx_GoTop();
    // The record is locked before it is changed, and the change is committed before the lock is
    // given up.
    ASSERT_TRUE(sx_Rlock(sx_RecNo()));
    // Goods records are found by document number and item number padded to three digits, so item 1
    // is now under 005. The load asks for 001, misses it and stops, although the record of item 2
    // is still there.
    sx_Replace("G32", xbase::kReplaceInteger, int32_t(5));
    sx_Commit();
    sx_Unlock(0);
    Register gap;
    gap.LoadDocument(&module, 0, false);
    ASSERT_EQ(gap.ItemCount(), 1);
    EXPECT_TRUE(gap.item(1)->GoodCode->GetText().isEmpty());
    EXPECT_EQ(gap.GetCargo()->tzGR05->GetText(), u"1"_s);
}

TEST_F(PrilInternalTest, FailingLoadRestoresTheState) {
    makeArchive();
    Register doc;
    // The exception comes out of TypeCodeOf in the middle of the load. It must reach the caller,
    // and the state must still return to idle on the way.
    doc.FailTypeCode = true;
    EXPECT_THROW(doc.LoadDocument(&module, 0, false), std::runtime_error);
    EXPECT_EQ(doc.GetState(), dsIdle);
}

TEST_F(PrilInternalTest, NewItemTakesThePreviousItemsCopiedValuesAndTheOnlyItemIsCleared) {
    makeFixtureTable("priladd.txt", dir.file("DESC.DBF"), "transit");
    // This area stays open because InsertItem reads from it which values a new item copies. The
    // other tests pass 0 instead and give no such table.
    const int16_t descArea = openTable(dir.file("DESC.DBF"), "FIELD", "FIELD");
    Register doc;
    doc.TypeValue()->SetText(u"1"_s);
    doc.item(1)->GoodCode->SetText(u"87032319"_s);
    doc.item(1)->GoodName->SetText(u"Автомобиль"_s);
    // Filling item 1 may have marked the register as modified. The mark is taken off so that the
    // check below shows the insertion setting it.
    doc.SetModified(false);
    doc.InsertItem(descArea, 2);
    ASSERT_EQ(doc.ItemCount(), 2);
    // The code is copied and the goods name is not, as the description table decides; the item
    // number is the new item's own.
    EXPECT_EQ(doc.item(2)->GoodCode->GetText(), u"87032319"_s);
    EXPECT_TRUE(doc.item(2)->GoodName->GetText().isEmpty());
    EXPECT_EQ(doc.item(2)->GoodNumber->GetText(), u"2"_s);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.GetCargo()->tzGR05->GetText(), u"2"_s);

    // One of two items is really removed, and the goods count box follows from 2 to 1.
    doc.DeleteItem(1, true);
    ASSERT_EQ(doc.ItemCount(), 1);
    EXPECT_EQ(doc.GetCargo()->tzGR05->GetText(), u"1"_s);
    // A register keeps at least one goods item, so deleting the last one empties it and leaves it
    // in place as number 1.
    doc.DeleteItem(1, true);
    ASSERT_EQ(doc.ItemCount(), 1);
    EXPECT_TRUE(doc.item(1)->GoodCode->GetText().isEmpty());
    EXPECT_EQ(doc.item(1)->Number(), 1);
}

}  // namespace
