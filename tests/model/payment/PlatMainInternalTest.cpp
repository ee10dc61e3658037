// The payment order: when it counts as filled, its round trip through the archive table with the stamp,
// the type code and the status flags, clearing, the search and the factory's initial values.
#include "model/payment/PlatMainInternal.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/DocumentFactory.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"
#include "support/ArchiveModuleTags.h"
#include "support/PointedFolders.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The folders point to a temporary directory during each test. Tests that need the archive call
// makeArchive, which creates the table on disk, opens it through the module and sets its order;
// the others work on an order in memory.
class PlatMainInternalTest : public ::testing::Test {
  protected:
    void SetUp() override { folders_.emplace(dir.folder() + u'/'); }
    void TearDown() override {
        // The tables are closed before the folders are given back, and the module goes before the
        // work areas it opened.
        module.CloseAll();
        xbase::workAreas().closeAll();
        folders_.reset();
    }
    // The payment orders' archive table with every field the order and the links keep.
    void makeArchive() {
        std::vector<xbase::FieldSpec> fields;
        // All the fields are character fields of width 20, so the tests can write and read any of
        // them as plain text.
        for (const char* name : {"FKOD_ARC", "FNOM_P", "FMESTO", "FSTATUS", "FKOD_OKP", "FSLKT", "FND", "FDATEOP",
                                 "FTIMEOP", "OKPO", "INN", "KPP", "G02OGRN", "K92", "K93", "SP", "BANK_ID", "K96",
                                 "PRIZ", "K95", "K_VAL", "K100", "OSTATOK"})
            fields.push_back({name, 'C', 20, 0});
        const QString name = ArchiveSlotName(98);
        // An empty name would mean that slot 98 is unknown, and there would be no file to create.
        ASSERT_FALSE(name.isEmpty());
        xbase::Table::create(dir.file(name.toStdString().c_str()), fields, xbase::TableKind::Fox);
        // The tags are added while the table is still closed; the module opens it two lines
        // further down.
        testsupport::addModuleTags(dir.path(), 98);
        module.SetArchive(WorkDir, 98, anArchive);
        ASSERT_TRUE(module.OpenAll());
        // The tag is built in the selected area, so the first table has to be selected before
        // sx_IndexTag. The order is then set to that tag, by archive number.
        sx_Select(module.Table(1)->WorkArea());
        sx_IndexTag({}, "KODARC", "FNOM_P", 0, false, {});
        sx_SetOrder(sx_TagArea("KODARC"));
    }
    // These seven values are the ones IsFilled asks for: the test of the required values spoils
    // them one at a time, all but the OKPO.
    static void fill(TPlatMainInternal& order) {
        order.tzPlat->Inn->SetText(u"7701234567"_s);
        order.tzPlat->Okpo->SetText(u"12345678"_s);
        order.tzData->Number->SetText(u"15"_s);
        order.tzData->Date->SetText(u"01.02.2024"_s);
        order.tzData->SP->SetText(u"01"_s);
        order.tzSumma->Summa->SetText(u"1500"_s);
        order.tzSumma->Valuta->Code()->SetTextDirect(u"643"_s);
    }

    // Declared before the module and the folders, so it is destroyed after them and the files
    // outlive those that use them.
    treetest::TempDir dir;
    TArchivModule module;

  private:
    std::optional<testsupport::PointedFolders> folders_;
};

TEST_F(PlatMainInternalTest, FilledOnlyWithEveryRequiredValue) {
    // Each case spoils one value of a filled order. Blanks count as missing for the INN and the
    // СП, and so does an amount of 0.
    const struct {
        const char* what;
        std::function<void(TPlatMainInternal&)> spoil;
    } cases[] = {
        {"all filled", [](TPlatMainInternal&) {}},
        {"no INN", [](TPlatMainInternal& o) { o.tzPlat->Inn->SetText(u"  "_s); }},
        {"no number", [](TPlatMainInternal& o) { o.tzData->Number->Clear(); }},
        {"no date", [](TPlatMainInternal& o) { o.tzData->Date->Clear(); }},
        {"no СП", [](TPlatMainInternal& o) { o.tzData->SP->SetText(u" "_s); }},
        {"amount 0", [](TPlatMainInternal& o) { o.tzSumma->Summa->SetText(u"0"_s); }},
        {"no currency", [](TPlatMainInternal& o) { o.tzSumma->Valuta->Code()->SetTextDirect(QString()); }},
    };
    for (const auto& c : cases) {
        TPlatMainInternal order;
        fill(order);
        c.spoil(order);
        // Compared as std::string, since comparing two character pointers would compare addresses
        // and not the texts.
        EXPECT_EQ(order.IsFilled(), std::string(c.what) == "all filled") << c.what;
    }
}

TEST_F(PlatMainInternalTest, SavedAndLoadedWithItsStampTypeAndStatus) {
    makeArchive();
    {
        TPlatMainInternal order;
        fill(order);
        order.tzData->PRIZ->SetText(u"Ф"_s);
        order.SetStatus(asPrinted);
        // The number -1 leaves the choice to the save. The empty table gives the order number 1,
        // which the later save and the key check rely on.
        ASSERT_EQ(order.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    TLTable* table = module.Table(1);
    table->GoTop();
    // Both fields are written past the order: a type of 0, to be corrected by the load, and a
    // remainder that the order has no value for.
    table->PutFieldText(u"FSLKT"_s, u"0"_s);
    table->PutFieldText(u"OSTATOK"_s, u"700"_s);
    table->Commit();
    // The fill gives the stamp no text, so what stands in K100 was put there by the save.
    EXPECT_EQ(table->GetTrimText(u"K100"_s), u"00000000"_s);

    TPlatMainInternal back;
    EXPECT_EQ(back.LoadDocument(&module, 0, false), 1);
    // The 0 in the record is read as type 1; the record itself changes with the next save.
    EXPECT_EQ(back.TypeValue()->GetText(), u"1"_s);
    EXPECT_EQ(back.tzPlat->Inn->GetText(), u"7701234567"_s);
    EXPECT_EQ(back.tzData->Number->GetText(), u"15"_s);
    EXPECT_EQ(back.tzData->PRIZ->GetText(), u"Ф"_s);
    EXPECT_EQ(back.tzSumma->Summa->GetText(), u"1500"_s);
    EXPECT_EQ(back.tzSumma->Valuta->Code()->GetText(), u"643"_s);
    // The printed flag survives the load, so a save keeps it.
    EXPECT_EQ(back.GetStatus() & asPrinted, asPrinted);
    // Saved under its own number 1, the order goes back into the same record, which is read again
    // below.
    ASSERT_EQ(back.SaveDocument(module.GetWorkAreas(), 1), 1);
    table->GoTop();
    // The corrected type has now reached the archive.
    EXPECT_EQ(table->GetTrimText(u"FSLKT"_s), u"1"_s);
    EXPECT_EQ(StrToArchStatus(table->GetTrimText(u"FSTATUS"_s)) & asPrinted, asPrinted);
    // The save leaves a field it has no value for as it was, so the 700 survives.
    EXPECT_EQ(table->GetTrimText(u"OSTATOK"_s), u"700"_s);
    EXPECT_EQ(table->GetTrimText(u"K100"_s), u"00000000"_s);

    // Clearing leaves the header values.
    back.ClearDocument();
    // The number of the order is emptied, while the type and the archive key stay. A cleared order
    // therefore still belongs to record 1.
    EXPECT_EQ(back.tzData->Number->GetText(), u""_s);
    EXPECT_EQ(back.TypeValue()->GetText(), u"1"_s);
    EXPECT_EQ(back.KeyValue()->GetAsInteger(), 1);
}

TEST_F(PlatMainInternalTest, SearchOrderAndTheFactorysInitialValues) {
    TPlatMainInternal order;
    // The pointers are compared, so it is the member itself that must answer for its field.
    EXPECT_EQ(order.FindHeaderValue(u"INN"_s, 3), order.tzPlat->Inn);
    EXPECT_EQ(order.FindHeaderValue(u"K92"_s, 3), order.tzData->Number);
    EXPECT_EQ(order.FindHeaderValue(u"K_VAL"_s, 3), order.tzSumma->Valuta->Code());
    EXPECT_EQ(order.FindHeaderValue(u"K100"_s, 3), order.Stamp);
    EXPECT_EQ(order.FindHeaderValue(u"FNOM_P"_s, 3), order.tzFNOMP());
    // The order holds no value for the remainder. This is why the save in the test above does not
    // touch that field.
    EXPECT_EQ(order.FindHeaderValue(u"OSTATOK"_s, 3), nullptr);
    EXPECT_EQ(order.OwnFirm(), order.tzPlat);

    // Without the registration the factory has no maker for kind 98.
    RegisterPaymentDocumentModels();
    // The initial values come as "field=text". OSTATOK has no value in the order, and the order is
    // made all the same.
    const std::unique_ptr<TArcDocument> made(CreateDocumentModel(
        98, {u"OKPO=12345678"_s, u"INN=7701234567"_s, u"G02OGRN=1027700000000"_s, u"KPP=770101001"_s,
             u"FDATEOP=01.02.2024"_s, u"FTIMEOP=10:30"_s, u"K_VAL=643"_s, u"OSTATOK=5"_s}));
    // The maker is taken out again so that it does not stay for other tests in the same process.
    // The order already made is not affected.
    SetDocumentKindMaker(98, {});
    auto* made98 = dynamic_cast<TPlatMainInternal*>(made.get());
    ASSERT_NE(made98, nullptr);
    EXPECT_EQ(made98->tzPlat->Okpo->GetText(), u"12345678"_s);
    EXPECT_EQ(made98->tzPlat->Inn->GetText(), u"7701234567"_s);
    EXPECT_EQ(made98->tzPlat->KPP->GetText(), u"770101001"_s);
    // This value is reached through the search by its field name, where the ones above are read
    // from members.
    EXPECT_EQ(dynamic_cast<TValue*>(made98->FindHeaderValue(u"G02OGRN"_s, 3))->GetText(), u"1027700000000"_s);
    EXPECT_EQ(made98->DateValue()->GetText(), u"01.02.2024"_s);
    EXPECT_EQ(made98->TimeValue()->GetText(), u"10:30"_s);
    EXPECT_EQ(made98->tzSumma->Valuta->Code()->GetText(), u"643"_s);
    // Initial values are no changes by the user: a new order with them counts as unmodified.
    EXPECT_FALSE(made98->Modified());
}

}  // namespace
