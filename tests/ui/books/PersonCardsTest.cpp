// The person book with its card and the warehouse card over fixture FIO_DECL.DBF and SKL_LCN.DBF,
// driven through the scripted user.
#include "ui/books/PersonCards.h"

#include "model/declaration/Sclad.h"

#include "BooksFixture.h"
#include "core/settings/SetGroupsDocs.h"
#include "core/settings/Settings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"
#include "ui/books/Pickers.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
using form_script::FormScript;

namespace {

// These 22 fields give the 22 grid columns that the first test counts. FIO is 30 wide here
// although a chosen person keeps 20 characters of it.
const std::vector<xbase::FieldSpec> kPersonFields = {
    {"FIO", 'C', 30},      {"TIPLIC", 'C', 10},   {"CITY", 'C', 25},     {"ADDRESS", 'C', 40},
    {"LICNO", 'C', 20},    {"LICDATE", 'D', 8},   {"POST", 'C', 50},     {"PHONE", 'C', 12},
    {"DOCUM", 'C', 30},    {"NDOCUM", 'C', 23},   {"DFROM", 'D', 8},     {"DTO", 'D', 8},
    {"P_DOCUM", 'C', 30},  {"P_SERIA", 'C', 11},  {"P_NDOCUM", 'C', 20}, {"P_DFROM", 'D', 8},
    {"P_DOCCODE", 'C', 2}, {"P_ABBREV", 'C', 6},  {"P_ORG", 'C', 80},    {"DOGOVOR_N", 'C', 30},
    {"DOGOVOR_D", 'D', 8}, {"INN", 'C', 10}};

// Builds the four shared tables before each test body, so a test may change records freely. Record
// numbers used in the tests are 1-based row positions in these lists, while column() results are
// indexed from 0.
class Cards : public books_test::BooksFixture {
  protected:
    Cards() {
        // Row 1 has a 28-character name to exercise the cut and a full licence. Row 2 has a blank
        // licence number, which triggers the broker fallback. Rows may stop before the last field.
        makeTable("SHARED/FIO_DECL.DBF", kPersonFields,
                  {{u"Иванов Иван Иванович Длинное"_s, u"1"_s, u"Москва"_s, u"ул. 1"_s, u"77/001"_s, u"20230101"_s},
                   {u"Петров"_s, u"2"_s, u"Тверь"_s, u"ул. 2"_s, u""_s}},
                  {{"FIO", "FIO"}});
        // NAME and NAMET differ on purpose: the tests can then tell which of the two a typed code
        // and a picked record bring into the warehouse card.
        makeTable("SHARED/USERCUST.DBF", {{"CODE", 'C', 8}, {"NAME", 'C', 30}, {"NAMET", 'C', 30}},
                  {{u"10001000"_s, u"Московская"_s, u"Московская таможня"_s}}, {{"CODE", "CODE"}});
        makeTable("DBF/DOCUM.DBF", {{"KOD", 'C', 2}, {"NAME", 'C', 30}, {"ABBREV", 'C', 6}},
                  {{u"21"_s, u"Паспорт гражданина  "_s, u"ПАС"_s}}, {{"KOD", "KOD"}});
        // Row 1 holds values the card can show and an empty INN_SUBJ. Row 2 holds type XX and type
        // number 9, which the card cannot show, and an INN_SUBJ that is already filled.
        makeTable("SHARED/SKL_LCN.DBF",
                  {{"SK_NAME", 'C', 30}, {"SK_ADR", 'C', 100}, {"SK_DOCNO", 'C', 15}, {"SK_DOCDATE", 'D', 8},
                   {"SK_LCN", 'C', 15}, {"SK_DATE", 'D', 8}, {"SK_TYPE", 'C', 3}, {"SK_CUST", 'C', 8},
                   {"SK_CUSTN", 'C', 30}, {"SK_TYPENUM", 'C', 1}, {"INN_SUBJ", 'C', 12}},
                  {{u"Склад"_s, u"Адрес"_s, u"П-1"_s, u"20240101"_s, u"Л-7"_s, u"20230505"_s, u"ТС"_s, u"10001000"_s,
                    u"Московская таможня"_s, u"2"_s, u""_s},
                   {u"Старый"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"XX"_s, u""_s, u""_s, u"9"_s, u"7701"_s}},
                  {{"LCN", "SK_LCN"}});
        // The insert test expects the person book to open a card on a new record, so the cards are
        // installed before any test body runs.
        InstallBookCards();
    }
    // Runs after each test, also when an ASSERT has ended the body early, so settings created in
    // one test do not reach the next.
    ~Cards() override { DestroySettings(); }

    // Hands out the fixture's own table, so a test works on one shared cursor and closes it before
    // reading the file back with column(). It uses EXPECT because a GoogleTest ASSERT cannot be
    // used in a function that returns a value.
    TSouz& openWarehouses() {
        warehouses.SetNormalName(SharedFolderPath + u"SKL_LCN.DBF"_s);
        EXPECT_EQ(warehouses.OpenWithRetry(), 1);
        return warehouses;
    }

    FormScript script;
    TSouz warehouses;
};

}  // namespace

TEST_F(Cards, ThePersonBookGivesTheChosenPersonCutToTheLengths) {
    TDCLEditForm picker;
    picker.Book()->SettingsStore = store.get();
    picker.KeyText = u"Пет"_s;
    // The step is registered before Execute because Execute returns only after the dialog has
    // closed. The same order holds for the other scripted dialogs here.
    script.act([](QDialog& d) {
        auto& b = static_cast<TfrmSprav&>(d);
        EXPECT_EQ(b.windowTitle(), u"Редактирование имен физических лиц"_s);
        EXPECT_EQ(b.grdBase->Columns().Count(), 22);
        EXPECT_EQ(b.grdBase->GetCurrentRecNo(), 2u);  // the key positions the book
        // The key left the book on record 2. Table and grid are both moved to record 1 before the
        // choice, so the result has to come from the new position and not from the key.
        b.szBase->go(1);
        b.grdBase->GotoRecord(1);
        b.acChoiceExecute();
    });
    int result = 0;
    TDeclarantPerson person;
    picker.Execute(result, 0, person);
    EXPECT_EQ(result, rtl::mrOk);
    // The stored name has 28 characters and fits its field, but the person receives the first 20,
    // which drops the last word.
    EXPECT_EQ(person.FIO, u"Иванов Иван Иванович"_s);  // 20 characters
    EXPECT_EQ(person.LicNo.trimmed(), u"77/001"_s);
    EXPECT_EQ(person.TIPLIC.trimmed(), u"1"_s);
    EXPECT_EQ(person.LicDate, rtl::encodeDate(2023, 1, 1));
}

TEST_F(Cards, AnEmptyLicenceTakesTheBrokersAndTheOldLayoutGivesEmptyDocuments) {
    const QString shared = SharedFolderPath;
    CreateSettings();
    SharedFolderPath = shared;  // the settings' own folder is not this test's
    // The broker's licence date is kept as text in day.month.year order, so 02.03.2004 has to come
    // back as 2 March 2004.
    Settings()->SetBrocker->BROCKER_NLic->Value = u"0099/01"_s;
    Settings()->SetBrocker->BROCKER_DLic->Value = u"02.03.2004"_s;
    TSouz t;
    t.SetNormalName(SharedFolderPath + u"FIO_DECL.DBF"_s);
    ASSERT_EQ(t.OpenWithRetry(), 1);
    t.go(2);
    TDeclarantPerson p;
    // The preset x and the record's own type 2 must both give way to an empty type: with a blank
    // licence number, number and date come from the broker and the type is cleared.
    p.TIPLIC = u"x"_s;
    ReadDeclarantPerson(p, t);
    EXPECT_EQ(p.LicNo, u"0099/01"_s);
    EXPECT_EQ(p.LicDate, rtl::encodeDate(2004, 3, 2));
    EXPECT_TRUE(p.TIPLIC.isEmpty());
    t.close();

    // This table lacks the P_ fields and DOGOVOR_D but does have DOGOVOR_N and INN. Both are still
    // expected empty, so the newer fields are read as a group and not one by one.
    makeTable("WORK/OLD.DBF", {{"FIO", 'C', 20}, {"LICNO", 'C', 20}, {"DOGOVOR_N", 'C', 30}, {"INN", 'C', 10}},
              {{u"Сидоров"_s, u"1"_s, u"Д-5"_s, u"7701"_s}});
    TSouz old;
    old.SetNormalName(WorkDir + u"OLD.DBF"_s);
    ASSERT_EQ(old.OpenWithRetry(), 1);
    // Stale values are put in first, since p is reused from the previous read. They show that
    // missing fields are reset rather than left as they were.
    p.P_Docum = u"Паспорт"_s;
    p.Dogovor_D = 5;
    ReadDeclarantPerson(p, old);
    EXPECT_TRUE(p.P_Docum.isEmpty() && p.P_DocCode.isEmpty() && p.P_Abbrev.isEmpty() && p.P_Org.isEmpty());
    EXPECT_TRUE(p.Dogovor_N.isEmpty());
    EXPECT_EQ(p.Dogovor_D, 0);
    EXPECT_TRUE(p.INN.isEmpty());
    old.close();
}

TEST_F(Cards, ThePersonCardSavesOnlyAfterAChangeAndLooksTheDocumentUp) {
    TfrmSprav book;
    book.Columns = {u"FIO=ФИО"_s};
    ASSERT_TRUE(book.OpenBook(u"Лица"_s, SharedFolderPath + u"FIO_DECL"_s, u"FIO"_s, 0, false, false));
    book.szBase->go(2);
    // OK stays disabled until a field differs from the record, so the step edits TIPLIC before it
    // can save.
    script.act([](QDialog& d) {
        auto& card = static_cast<TfrmEditFIO&>(d);
        EXPECT_FALSE(card.btnOK->isEnabled());
        EXPECT_TRUE(card.rbtnSvid->isChecked());
        card.edtTIPLIC->setText(u"3"_s);
        EXPECT_TRUE(card.btnOK->isEnabled());
        // Code 21 is matched in DOCUM.DBF and fills both name and abbreviation. The stored name
        // ends in two blanks, which the card drops.
        card.edtP_DOCCODE->setText(u"21"_s);
        card.ChooseIdentityDocument(true);
        EXPECT_EQ(card.edtP_DOCUM->text(), u"Паспорт гражданина"_s);
        EXPECT_EQ(card.edtP_ABBREV->text(), u"ПАС"_s);
        card.btnOK->click();
    });
    EXPECT_TRUE(EditPersonRecord(*book.szBase, book.grdBase));
    // The second pass changes the name and cancels. The call must return false, and the name read
    // from the file further down must still be the old one.
    script.act([](QDialog& d) {
        static_cast<TfrmEditFIO&>(d).edtFIO->setText(u"Не сохранится"_s);
        static_cast<TfrmEditFIO&>(d).btnCancel->click();
    });
    EXPECT_FALSE(EditPersonRecord(*book.szBase, book.grdBase));
    // The book is closed before the file is read back. Index 1 in the column() results is record
    // 2, the one edited.
    book.CloseTable();
    EXPECT_EQ(column("SHARED/FIO_DECL.DBF", u"TIPLIC"_s)[1], u"3"_s);
    EXPECT_EQ(column("SHARED/FIO_DECL.DBF", u"P_ABBREV"_s)[1], u"ПАС"_s);
    EXPECT_EQ(column("SHARED/FIO_DECL.DBF", u"FIO"_s)[1], u"Петров"_s);
}

TEST_F(Cards, AnInsertedPersonWhoseCardIsCancelledIsTakenOutAgain) {
    TDCLEditForm picker;
    picker.Book()->SettingsStore = store.get();
    picker.Book()->SetChoiceAllowed(false);
    // This step is still running when the card opens inside acInsertExecute. The button press
    // queued after it answers the card, and then control returns here to leave the book.
    script.act([this](QDialog& d) {
        auto& b = static_cast<TfrmSprav&>(d);
        b.SetEditMode(true);
        b.acInsertExecute();  // the card opens on the new record
        b.acExitExecute();
    });
    script.press(u"Закрыть"_s);
    int result = 0;
    TDeclarantPerson person;
    picker.Execute(result, 0, person);
    picker.Book()->CloseTable();
    TSouz t;
    t.SetNormalName(SharedFolderPath + u"FIO_DECL.DBF"_s);
    ASSERT_EQ(t.OpenWithRetry(), 1);
    // Cancelling does not shrink the file: two original rows plus the inserted one make three. The
    // removal shows as the deletion flag, an asterisk in the first byte of a DBF record.
    ASSERT_EQ(t.recordCount(), 3u);
    t.go(3);
    EXPECT_TRUE(t.recordBuffer().startsWith('*'));
}

TEST_F(Cards, TheWarehouseCardLoadsAndStoresItsHiddenControlsAndItsType) {
    TSouz& t = openWarehouses();
    t.go(1);
    script.act([](QDialog& d) {
        auto& card = static_cast<TfrmScladCard&>(d);
        EXPECT_FALSE(card.Modified);  // the loading itself is no change
        EXPECT_EQ(card.ediSK_LCN->text(), u"Л-7"_s);
        EXPECT_EQ(card.ediSK_TYPE->currentText(), u"ТС"_s);
        EXPECT_TRUE(card.rbnTipNum2->isChecked());
        EXPECT_EQ(card.ediSK_CUSTN->text(), u"Московская таможня"_s);
        // Index 2 of the type list is МБТ, as the stored value below confirms. Together with the
        // switch from type number 2 to 1, both controls differ from the record.
        card.ediSK_TYPE->setCurrentIndex(2);
        card.rbnTipNum1->setChecked(true);
        card.bnOK->click();
    });
    EXPECT_TRUE(EditWarehouse(t));
    // Unchanged, OK cancels the pending edit and writes nothing.
    script.act([](QDialog& d) { static_cast<TfrmScladCard&>(d).bnOK->click(); });
    // A change is left pending on the table itself, outside the card. The card sees no edit of its
    // own, so OK has to return false and drop the pending name.
    t.go(1);
    t.edit();
    t.fieldByName(u"SK_NAME"_s).setAsString(u"не записать"_s);
    EXPECT_FALSE(EditWarehouse(t));
    // A type outside the list or a type number neither 1 nor 2 counts as changed from the start.
    t.go(2);
    script.act([](QDialog& d) {
        auto& card = static_cast<TfrmScladCard&>(d);
        EXPECT_TRUE(card.Modified);
        card.bnOK->click();
    });
    EXPECT_TRUE(EditWarehouse(t));
    t.close();
    // Record 1 goes from ТС and 2 to МБТ and 1 by the script's choice. Record 2 goes from XX and 9
    // to СВХ and 1 without any input, because the card replaces values it cannot show.
    EXPECT_EQ(column("SHARED/SKL_LCN.DBF", u"SK_TYPE"_s), (QStringList{u"МБТ"_s, u"СВХ"_s}));
    EXPECT_EQ(column("SHARED/SKL_LCN.DBF", u"SK_TYPENUM"_s), (QStringList{u"1"_s, u"1"_s}));
    EXPECT_EQ(column("SHARED/SKL_LCN.DBF", u"SK_NAME"_s), (QStringList{u"Склад"_s, u"Старый"_s}));
}

TEST_F(Cards, TheWarehouseCardsOwnerAndCustomsOffice) {
    TfrmScladCard card;
    // The codes have 7, 9, 8 and 8 characters, and only the last is in USERCUST. An unmatched code
    // empties the office name, while the changed flag follows the length: 10009999 is unknown yet
    // still marks the card.
    for (const auto& [code, name] : {std::pair{u"1000100"_s, QString()}, std::pair{u"100010001"_s, QString()},
                                     std::pair{u"10009999"_s, QString()},
                                     std::pair{u"10001000"_s, u"Московская таможня"_s}}) {
        card.ediSK_CUSTN->setText(u"было"_s);
        // The flag is reset after the preset name and before the code, so it reflects the code
        // edit alone.
        card.Modified = false;
        card.ediSK_CUST->setText(code);
        EXPECT_EQ(card.ediSK_CUSTN->text(), name) << code.toStdString();
        EXPECT_EQ(card.Modified, code.size() == 8) << code.toStdString();
    }
    script.act([](QDialog& d) {
        auto& b = static_cast<TfrmSprav&>(d);
        b.szBase->go(1);
        b.acChoiceExecute();
    });
    card.ediSK_CUST->setText(u"1"_s);
    card.ediSK_CUSTButtonClick();
    EXPECT_EQ(card.ediSK_CUST->text(), u"10001000"_s);
    // Picking from the book brings the NAME column, whereas typing the full code above brought
    // NAMET.
    EXPECT_EQ(card.ediSK_CUSTN->text(), u"Московская"_s);

    // The owner's INN goes only into an empty INN_SUBJ.
    TSouz& t = openWarehouses();
    // One card serves both records, so each pass loads the record before saving to it. Record 1
    // has no INN and takes 7799; record 2 keeps its 7701.
    for (uint32_t rec : {1u, 2u}) {
        t.go(rec);
        card.LoadFromTable(t);
        card.OwnerInn = u"7799"_s;
        card.SaveToTable(t);
    }
    t.close();
    EXPECT_EQ(column("SHARED/SKL_LCN.DBF", u"INN_SUBJ"_s), (QStringList{u"7799"_s, u"7701"_s}));
}

TEST_F(Cards, WithItsOwnTableOpenTheWarehouseCardTakesEnterAsOkAndEscapeDropsThePendingChange) {
    TfrmScladCard card;
    // The card names this table itself, so the test opens it without setting a path.
    ASSERT_EQ(card.szSclad->OpenWithRetry(), 1);
    card.szSclad->go(1);
    card.LoadFromTable(*card.szSclad);
    card.show();
    card.activateWindow();
    // Window activation arrives through the event loop. The loop is bounded at 50 rounds, so a
    // window that never becomes active fails the assertion instead of hanging the test.
    for (int i = 0; i < 50 && !card.isActiveWindow(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(card.isActiveWindow());
    card.ediSK_Name->setFocus();
    card.ediSK_Name->setText(u"Новое имя"_s);
    // The key goes to the name field, not to the card, so the card has to catch it from a child
    // control. sendEvent delivers at once, which lets the result be checked on the next line.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(card.ediSK_Name, &enter);
    EXPECT_EQ(card.result(), rtl::mrOk);
    EXPECT_EQ(card.szSclad->FieldAsTrimString(u"SK_NAME"_s), u"Новое имя"_s);

    card.show();
    card.activateWindow();
    for (int i = 0; i < 50 && !card.isActiveWindow(); ++i)
        QApplication::processEvents();
    card.ediSK_Name->setFocus();
    // The pending change is made on the table directly. Escape must return it to browse state with
    // the name saved by Enter still in place.
    card.szSclad->edit();
    card.szSclad->fieldByName(u"SK_NAME"_s).setAsString(u"не записать"_s);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(card.ediSK_Name, &escape);
    EXPECT_EQ(card.szSclad->state(), vcl::DatasetState::Browse);
    EXPECT_EQ(card.szSclad->FieldAsTrimString(u"SK_NAME"_s), u"Новое имя"_s);
    card.szSclad->close();
}

TEST_F(Cards, TheWarehousePartsCardWritesTheBooksRecordAndGivesTheFieldsBack) {
    TSouz& t = openWarehouses();
    // The appended record is the one the card writes, so the caller has to position the table
    // before calling ExecuteScladCard.
    t.append();
    TScladCardFields fields;
    fields.Inn = u"7788"_s;
    fields.Lcn = u"Л-9"_s;
    fields.Name = u"Новый склад"_s;
    fields.Type = u"МБТ"_s;
    fields.TipNum2 = true;
    fields.DocDate = u"05.06.2024"_s;
    script.act([](QDialog& d) {
        auto& card = static_cast<TfrmScladCard&>(d);
        EXPECT_EQ(card.ediSK_TYPE->currentText(), u"МБТ"_s);
        EXPECT_TRUE(card.rbnTipNum2->isChecked());
        card.ediSK_Adr->setText(u"Тверь"_s);
        card.bnOK->click();
    });
    EXPECT_TRUE(ExecuteScladCard(fields, t));
    // The address was typed in the card and was empty in the passed fields, so the structure is
    // filled back from the card after OK.
    EXPECT_EQ(fields.Adr, u"Тверь"_s);
    EXPECT_EQ(fields.DocDate, rtl::dateToStr(rtl::encodeDate(2024, 6, 5)));
    // Cancelling also ends the caller's pending edit, leaving the table in browse state.
    t.edit();
    script.act([](QDialog& d) { static_cast<TfrmScladCard&>(d).bnCancel->click(); });
    EXPECT_FALSE(ExecuteScladCard(fields, t));
    EXPECT_EQ(t.state(), vcl::DatasetState::Browse);
    t.close();
    EXPECT_EQ(column("SHARED/SKL_LCN.DBF", u"SK_NAME"_s).last(), u"Новый склад"_s);
    EXPECT_EQ(column("SHARED/SKL_LCN.DBF", u"INN_SUBJ"_s).last(), u"7788"_s);
    EXPECT_EQ(column("SHARED/SKL_LCN.DBF", u"SK_TYPENUM"_s).last(), u"2"_s);
}
