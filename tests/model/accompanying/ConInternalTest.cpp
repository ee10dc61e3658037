// The bill of lading: its direction, its goods items appended, moved and deleted, and a round trip of its
// blocks, boxes and goods through A_CON and A_CONT.
#include "model/accompanying/ConInternal.h"

#include "../declaration/GoodsTestSupport.h"
#include "../transit/RegisterArchiveSupport.h"
#include "model/boxes/Country.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives each test an archive module beside what the goods fixture sets up. The archive tables are
// not made in SetUp; a test that saves has to call makeArchive itself.
class ConInternalTest : public goodstest::GoodsTest {
  protected:
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        // The countries of the parties and ports are looked up as they load.
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
    }
    void TearDown() override {
        // The module lets go of its tables first, while the fixture they were made in still
        // stands.
        module.CloseAll();
        goodstest::GoodsTest::TearDown();
    }
    // A_CON with every field the bill stores in its header, A_CONT with the goods item's, keyed by the
    // archive number (and the item number); the module opened on them.
    bool makeArchive() {
        // An unsaved bill serves as the pattern for both tables, so their fields follow what the
        // model stores. A new bill has no items, so one is made current first; without it there
        // would be no Item(1) to take the goods fields from.
        TConInternal model;
        model.SetCurrentItem(1);
        // These four fields and the two key fields of the goods table are given by hand;
        // storedFields then adds those the model itself stores.
        std::vector<xbase::FieldSpec> header{
            {"FKOD_ARC", 'C', 6, 0}, {"FDATEOP", 'C', 10, 0}, {"FTIMEOP", 'C', 8, 0}, {"FSTATUS", 'C', 16, 0}};
        registertest::storedFields(&model, 1, header);
        std::vector<xbase::FieldSpec> goods{{"FKOD_ARC", 'C', 6, 0}, {"NUMTOV", 'N', 3, 0}};
        registertest::storedFields(model.Item(1), 2, goods);
        xbase::Table::create(dir.file("A_CON.DBF"), header, xbase::TableKind::Fox);
        xbase::Table::create(dir.file("A_CONT.DBF"), goods, xbase::TableKind::Fox);
        registertest::makeSaveBooks(dir);
        // The module opens its tables in their NOM_P order, so the tags come first.
        for (const auto& [file, key] :
             {std::pair{"A_CON.DBF", "FKOD_ARC"}, std::pair{"A_CONT.DBF", "FKOD_ARC+STRZERO(NUMTOV,3)"}}) {
            // Opened exclusively to build the tag and closed again at the end of each round, so
            // that the module finds both tables free.
            sx_Use(dir.file(file), "CONTAGS", xbase::kOpenExclusive, xbase::kDriverCdx);
            sx_IndexTag({}, "NOM_P", key, 0, false, {});
            sx_Close();
        }
        module.SetArchive(WorkDir, 203, anArchive);
        return module.OpenAll();
    }
    static QString goods(const TConInternal& bill, int n, const QString& column) {
        return static_cast<TConAddition*>(bill.Item(n))->Value(column)->GetText();
    }
    // The items' descriptions in order, with their numbers.
    static QStringList items(const TConInternal& bill) {
        QStringList out;
        for (int n = 1; n <= bill.ItemCount(); ++n)
            out << QString::number(bill.Item(n)->Number()) + u' ' + goods(bill, n, u"DESC_"_s);
        return out;
    }
    // Making the item one past the last current is what appends it, so each text lands in a new
    // item at the end of the bill.
    static void addItems(TConInternal& bill, const QStringList& descriptions) {
        for (const QString& text : descriptions) {
            bill.SetCurrentItem(bill.ItemCount() + 1);
            static_cast<TConAddition*>(bill.CurrentItem())->Value(u"DESC_"_s)->SetText(text);
        }
    }

    TArchivModule module;
};

TEST_F(ConInternalTest, ANewBillHasNoItemsAndItsModeIsItsDirection) {
    TConInternal bill;
    EXPECT_EQ(bill.ItemCount(), 0);
    EXPECT_EQ(bill.TypeCodeOf(0), 1);
    // A new bill starts with type 1, export; type 2 is import. Both answers are checked for each
    // type, so they cannot hold together.
    for (const auto& [mode, exportBill, importBill] : {std::tuple{1, true, false}, std::tuple{2, false, true}}) {
        bill.TypeValue()->SetText(QString::number(mode));
        EXPECT_EQ(bill.IsExport(), exportBill);
        EXPECT_EQ(bill.IsImport(), importBill);
    }
    // Every goods column is a value of the item under its own name.
    bill.SetCurrentItem(1);
    for (const QString& column : TConAddition::ColumnNames())
        EXPECT_EQ(bill.Item(1)->FindValue(column, 5), static_cast<TConAddition*>(bill.Item(1))->Value(column))
            << column.toStdString();
}

TEST_F(ConInternalTest, ItemsAreAppendedMovedAndDeletedWithTheirNumbersInStep) {
    TConInternal bill;
    addItems(bill, {u"A"_s, u"B"_s, u"C"_s});
    EXPECT_EQ(items(bill), (QStringList{u"1 A"_s, u"2 B"_s, u"3 C"_s}));
    // The flag is cleared after the items are added, and again before the deletion, so that each
    // step has to raise it itself.
    bill.SetModified(false);
    // Item 3 moves to place 1 and pushes the others down, C, A, B. The numbers stay with the
    // places and not with the goods.
    bill.MoveItem(3, 1);
    EXPECT_EQ(items(bill), (QStringList{u"1 C"_s, u"2 A"_s, u"3 B"_s}));
    EXPECT_TRUE(bill.Modified());
    bill.SetModified(false);
    // Takes out A, now second; B moves up and is numbered 2.
    bill.DeleteItem(2, true);
    EXPECT_EQ(items(bill), (QStringList{u"1 C"_s, u"2 B"_s}));
    EXPECT_TRUE(bill.Modified());
    bill.DeleteItem(1, false);
    // Two deletions from a bill of two items do not end in an empty list: one blank item numbered
    // 1 remains.
    bill.DeleteItem(1, true);
    EXPECT_EQ(items(bill), QStringList{u"1 "_s});
}

TEST_F(ConInternalTest, SavedIntoItsTablesItLoadsBackEqual) {
    ASSERT_TRUE(makeArchive());
    // Header boxes reached by field name alone. The parties, the port countries and the unit are
    // objects of the bill and are filled and compared separately.
    const QStringList boxes{u"PASS_NUM"_s,  u"SEN_PORT_"_s, u"REC_PORT_"_s, u"FDATEDOC"_s,  u"SHIP_NAME_"_s,
                            u"SHIPOWN_N_"_s, u"SHIPOWN_A_"_s, u"NOTE_"_s,    u"T_PIECES"_s,  u"S_PIECES"_s,
                            u"T_NETTO"_s,   u"S_NETTO"_s,   u"T_GROSS"_s,   u"S_GROSS"_s,   u"S_AMOUNT"_s,
                            u"SEN_FIO"_s,   u"REC_FIO"_s,   u"INSP_FIO"_s,  u"SEN_NAME"_s,  u"SEN_ADR"_s,
                            u"REC_NAME"_s,  u"REC_ADR"_s,   u"SHIPOWN_N"_s, u"SHIP_NAME"_s, u"REC_PORT"_s,
                            u"SEN_NCNTR"_s, u"REC_NCNTR"_s, u"REC_PCNTR"_s, u"SEN_PCNTR"_s, u"NOT_ADR"_s,
                            u"FLAG"_s,      u"SEN_PORT"_s,  u"REFERENCE"_s, u"INVOICE"_s,   u"DATE_OUT"_s,
                            u"PLACE"_s,     u"FND"_s};
    // Null both for an unknown field and for one that is not a plain value. The filling loop
    // asserts on it before writing, so a box missing from the bill stops the test with its name.
    const auto header = [](TConInternal& bill, const QString& field) {
        return dynamic_cast<TValue*>(bill.FindHeaderValue(field, 5));
    };
    {
        // The filled bill lives in this block alone. What the second bill shows afterwards can
        // come from the tables only.
        TConInternal bill;
        bill.TypeValue()->SetText(u"2"_s);
        for (const QString& field : boxes) {
            ASSERT_NE(header(bill, field), nullptr) << field.toStdString();
            // Each box gets its own field name as text, so two boxes stored in each other's
            // columns would be noticed.
            header(bill, field)->SetText(u"Т "_s + field);
        }
        bill.Sender->Name->SetText(u"ООО Отправитель"_s);
        bill.Sender->Adress->SetText(u"Москва"_s);
        bill.Sender->Inn->SetText(u"7701000001"_s);
        // A domestic party as the domestic book fills it: the code 777, which keeps its INN.
        bill.Sender->Country->Code()->SetTextDirect(u"777"_s);
        bill.Receiver->Name->SetText(u"ПОЛУЧАТЕЛЬ"_s);
        bill.Receiver->Country->NameValue()->SetTextDirect(u"ГЕРМАНИЯ"_s);
        bill.SenPortCountry->NameValue()->SetTextDirect(u"ФИНЛЯНДИЯ"_s);
        bill.RecPortCountry->NameValue()->SetTextDirect(u"НИДЕРЛАНДЫ"_s);
        bill.EdIzm->Amount()->SetText(u"12"_s);
        bill.EdIzm->NameValue()->SetTextDirect(u"ШТ"_s);
        addItems(bill, {u"ТОВАР 1"_s, u"ТОВАР 2"_s});
        for (int n = 1; n <= 2; ++n) {
            // The first column is left out of the filling and of the comparison, and DESC_ keeps
            // the text addItems gave it. The item number at the end of each text tells the rows of
            // the two items apart.
            for (const QString& column : TConAddition::ColumnNames().mid(1)) {
                if (column != u"DESC_")
                    static_cast<TConAddition*>(bill.Item(n))->Value(column)->SetText(column + QString::number(n));
            }
        }
        // The tables were just created, so this bill is their sole document and the load below
        // cannot meet another.
        ASSERT_EQ(bill.SaveDocument(module.GetWorkAreas(), -1), 1);
    }
    // The header table has to stand on the bill's record before the load.
    module.Table(1)->GoTop();
    TConInternal back;
    EXPECT_EQ(back.LoadDocument(&module, 0, false), 2);
    EXPECT_TRUE(back.IsImport());
    for (const QString& field : boxes)
        EXPECT_EQ(header(back, field)->GetText().trimmed(), u"Т "_s + field) << field.toStdString();
    EXPECT_EQ(back.Sender->Name->GetText().trimmed(), u"ООО Отправитель"_s);
    EXPECT_EQ(back.Sender->Adress->GetText().trimmed(), u"Москва"_s);
    EXPECT_EQ(back.Sender->Inn->GetText().trimmed(), u"7701000001"_s);
    EXPECT_EQ(back.Sender->Country->Code()->GetText().trimmed(), u"777"_s);
    EXPECT_EQ(back.Receiver->Name->GetText().trimmed(), u"ПОЛУЧАТЕЛЬ"_s);
    EXPECT_EQ(back.Receiver->Country->NameValue()->GetText().trimmed(), u"ГЕРМАНИЯ"_s);
    EXPECT_EQ(back.SenPortCountry->NameValue()->GetText().trimmed(), u"ФИНЛЯНДИЯ"_s);
    EXPECT_EQ(back.RecPortCountry->NameValue()->GetText().trimmed(), u"НИДЕРЛАНДЫ"_s);
    EXPECT_EQ(back.EdIzm->Amount()->GetText().trimmed(), u"12"_s);
    EXPECT_EQ(back.EdIzm->NameValue()->GetText().trimmed(), u"ШТ"_s);
    // Asserted before the items are used: with fewer loaded, the loop below would ask for an item
    // that is not there.
    ASSERT_EQ(back.ItemCount(), 2);
    EXPECT_EQ(items(back), (QStringList{u"1 ТОВАР 1"_s, u"2 ТОВАР 2"_s}));
    for (int n = 1; n <= 2; ++n) {
        for (const QString& column : TConAddition::ColumnNames().mid(1)) {
            if (column != u"DESC_") {
                EXPECT_EQ(goods(back, n, column).trimmed(), column + QString::number(n));
            }
        }
    }
}

}  // namespace
