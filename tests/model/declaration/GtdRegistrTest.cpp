// The declarant block: its fields from 15 and from 11 names, the identity document's number taken from
// the kind name, the filling from the person book under both rules, and the store of the person into the
// shared person book: a new person, a known one (silent, asked, declined), a blank name, a record held by
// another program.
#include "model/declaration/GtdRegistr.h"

#include "BooksTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "support/RecordHolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The constructor goes by position, so the order matters. Some entries are also stems for further
// names: index 10, G541, gives G541_INN and G541_KPP, and index 7, FV54G, gives FV54GF, FV54GT,
// FV54G8E and FV54GC. The last four, from index 11 on, belong to the Brok values and may be left
// off.
const QStringList kBox54 = {u"FV54A"_s,   u"FV54B"_s,   u"FV54C"_s,  u"FV54D"_s,  u"FV54E"_s,
                            u"FV54F"_s,   u"FV543"_s,   u"FV54G"_s,  u"FV54G_ABR"_s, u"FV54H"_s,
                            u"G541"_s,    u"FV54S_B"_s, u"FV54N_B"_s, u"FV54D_B"_s, u"FV54FKN"_s};
// The columns people() reads back. The checks look values up by column name, so a column missing
// here would read as blank and not as an error.
const QStringList kColumns = {u"FIO"_s,       u"CITY"_s,     u"ADDRESS"_s,  u"LICNO"_s,    u"LICDATE"_s,
                              u"TIPLIC"_s,    u"POST"_s,     u"PHONE"_s,    u"DOCUM"_s,    u"NDOCUM"_s,
                              u"DFROM"_s,     u"P_DOCCODE"_s, u"P_ABBREV"_s, u"P_DOCUM"_s, u"P_SERIA"_s,
                              u"P_NDOCUM"_s,  u"P_DFROM"_s,  u"P_ORG"_s,    u"DOGOVOR_N"_s, u"DOGOVOR_D"_s};

// Gives each test its own person book. As the checks below show, it starts with one record: Петров
// П.П. from Москва, with the post Декларант.
class GtdRegistrTest : public declarationtest::BooksTest {
  protected:
    void SetUp() override {
        BooksTest::SetUp();
        book_ = makeBook("FIO_DECL", {{"NAME", "FIO"}});
    }
    void TearDown() override {
        // The switch is global and the loops over both rules end with it on, so it is put back for
        // the tests that follow.
        TariffEdition2004 = false;
        BooksTest::TearDown();
    }
    // Fills a person the book does not hold. The blanks around the name check that it is stored
    // trimmed. In the identity document Number goes to P_DOCUM, SerNumber to P_SERIA and Name to
    // P_NDOCUM, which the member names do not suggest. The kind is given by its code alone.
    void fillNew(TGtdRegistr& block) {
        block.Fio->SetText(u"  Сидоров С.С. "_s);
        block.Place->SetText(u"Тверь"_s);
        block.Adress->SetText(u"ул. Советская, 5"_s);
        block.Post->SetText(u"Специалист"_s);
        block.Doc->Number->SetText(u"Доверенность"_s);
        block.Doc->DateFrom->SetText(u"10.01.2024"_s);
        block.UdLic->CodeVid->Code()->SetText(u"21"_s);
        block.UdLic->Number->SetText(u"Паспорт РФ"_s);
        block.UdLic->SerNumber->SetText(u"28 04"_s);
        block.UdLic->Name->SetText(u"654321"_s);
    }
    // Reads the book afresh at each call, so a test sees what was really written and not what the
    // block holds.
    std::vector<QMap<QString, QString>> people() { return records(book_, kColumns); }

    std::string book_;
};

TEST_F(GtdRegistrTest, Create_FieldsFromFifteenAndElevenNames) {
    TGtdRegistr full(u"tzGR54"_s, nullptr, kBox54);
    // Pairs each value with the field it must be stored under. Many names are not in the list but
    // made from one of its entries: FV54B_T from FV54B, FV54HDF from FV54H, FV54AD, FV54ADF and
    // FV54ADT from FV54A.
    const std::pair<const TValue*, QString> fields[] = {
        {full.INN_Brok, u"G541_INN"_s},     {full.KPP_Brok, u"G541_KPP"_s},
        {full.TipN, u"FV54B_T"_s},          {full.Date, u"FV54A"_s},
        {full.Place, u"FV54B"_s},           {full.Adress, u"FV54C"_s},
        {full.Dogovor->Number, u"FV54H"_s}, {full.Dogovor->DateFrom, u"FV54HDF"_s},
        {full.Fio, u"FV54D"_s},             {full.Fio2, u"FV543"_s},
        {full.BrokS, u"FV54S_B"_s},         {full.BrokFKN, u"FV54FKN"_s},
        {full.Doc->Number, u"FV54AD"_s},    {full.Doc->DateFrom, u"FV54ADF"_s},
        {full.Doc->DateTo, u"FV54ADT"_s},   {full.UdLic->Number, u"FV54G"_s},
        {full.UdLic->DateFrom, u"FV54GF"_s}, {full.UdLic->DateTo, u"FV54GT"_s},
        {full.UdLic->Key, u"FV54G8E"_s},    {full.UdLic->CodeVid->Code(), u"FV54GC"_s},
        {full.UdLic->CodeVid->NameValue(), u"FV54G_ABR"_s},
    };
    for (const auto& [value, field] : fields)
        EXPECT_EQ(value->StoredFieldName(), field) << value->Name().toStdString();
    EXPECT_EQ(full.TipN->OptionCount, 2);
    EXPECT_EQ(full.TipN->FirstOption, 1);
    // The search goes by stored field name and must reach nested values as well, as the contract
    // date shows.
    EXPECT_EQ(full.FindItem(u"FV54FKN"_s, 3), full.BrokFKN);
    EXPECT_EQ(full.FindItem(u"FV54HDF"_s, 3), full.Dogovor->DateFrom);

    // Cut just before the Brok names. Those values still exist, but with a blank field name, while
    // the INN name made from index 10 is unaffected.
    TGtdRegistr eleven(u"tzGR54"_s, nullptr, kBox54.mid(0, 11));
    for (const TValue* v : {eleven.BrokS, eleven.BrokN, eleven.BrokD, eleven.BrokFKN})
        EXPECT_EQ(v->StoredFieldName(), QString()) << v->Name().toStdString();
    EXPECT_EQ(eleven.INN_Brok->StoredFieldName(), u"G541_INN"_s);

    QStringList noBroker = kBox54;
    // A single space must count as blank just like an empty string. Without that rule the values
    // built on these stems would get names made of the bare suffix, such as DF or _INN, instead of
    // none.
    noBroker[7] = u" "_s;
    noBroker[9] = QString();
    noBroker[10] = QString();
    TGtdRegistr bare(u"tzGR54"_s, nullptr, noBroker);
    EXPECT_EQ(bare.INN_Brok->StoredFieldName(), QString());
    EXPECT_EQ(bare.Dogovor->DateFrom->StoredFieldName(), QString());
    EXPECT_EQ(bare.UdLic->Number->StoredFieldName(), QString());
    EXPECT_EQ(bare.UdLic->CodeVid->Code()->StoredFieldName(), QString());
}

TEST_F(GtdRegistrTest, ReadAndAssign_BlankNumberTakesTheKindName) {
    // Two records that differ only in FV54G: blank in the first, filled in the second. The table
    // has just four of the block's fields, so reading also has to cope with missing columns.
    treetest::makeTable(dir.file("ARC.DBF"),
                        {{"FV54D", 'C', 30}, {"FV54G", 'C', 30}, {"FV54GC", 'C', 2}, {"FV54G_ABR", 'C', 12}},
                        {{u"Иванов"_s, QString(), u"99"_s, u"ВНЖ"_s}, {u"Иванов"_s, u"Свой"_s, u"99"_s, u"ВНЖ"_s}});
    const int16_t area = treetest::openTable(dir.file("ARC.DBF"));
    treetest::TestDocument doc;
    // The fields are read in the loading state, and the document is set back to idle before the
    // edits and Assign below.
    doc.State = dsLoading;
    auto* block = new TGtdRegistr(u"tzGR54"_s, &doc, kBox54);
    block->ReadFields(area, 0, 0);
    EXPECT_EQ(block->Fio->GetText(), u"Иванов"_s);
    // The record's own number is blank, so the kind name ВНЖ from FV54G_ABR takes its place.
    EXPECT_EQ(block->UdLic->Number->GetText(), u"ВНЖ"_s);
    sx_Go(2);
    block->ReadFields(area, 0, 0);
    EXPECT_EQ(block->UdLic->Number->GetText(), u"Свой"_s) << "a filled number stays";
    doc.State = dsIdle;

    auto* source = new TGtdRegistr(u"src"_s, &doc, kBox54);
    // Only the kind name is set and the number stays blank, so the ВНЖ expected in the target's
    // number shows that Assign applies the same rule as reading.
    source->UdLic->CodeVid->NameValue()->SetText(u"ВНЖ"_s);
    source->Post->SetText(u"Брокер"_s);
    block->Assign(source);
    EXPECT_EQ(block->Post->GetText(), u"Брокер"_s);
    EXPECT_EQ(block->UdLic->Number->GetText(), u"ВНЖ"_s);
    block->ClearFields();
    EXPECT_EQ(block->Post->GetText(), QString());
    // Clearing has to reach the nested kind name too. If it stayed, a blank number could be filled
    // from it again.
    EXPECT_EQ(block->UdLic->CodeVid->NameValue()->GetText(), QString());
    sx_Close();
}

TEST_F(GtdRegistrTest, AssignDeclarant_PlaceAndAddressByThe2004Switch) {
    // Place and address differ from licence number and date, so the checks can tell which pair
    // went into the two shared boxes.
    TDeclarantPerson person;
    person.FIO = u"Петров П.П."_s;
    person.City = u"Москва"_s;
    person.Address = u"ул. Тверская, 1"_s;
    person.LicNo = u"0123/00"_s;
    person.LicDate = rtl::encodeDate(2003, 1, 15);
    person.TIPLIC = u"1"_s;
    person.P_DocCode = u"21"_s;
    person.P_Abbrev = u"ПАС"_s;
    person.P_Docum = u"Паспорт"_s;
    person.P_Seria = u"45 01"_s;
    person.P_dFrom = rtl::encodeDate(2000, 1, 1);
    person.P_Org = u"ОВД"_s;
    person.Dogovor_N = u"Д-1"_s;
    person.INN = u"7701234567"_s;
    for (bool rules2004 : {false, true}) {
        TariffEdition2004 = rules2004;
        TGtdRegistr block(u"tzGR54"_s, nullptr, kBox54);
        // Filled beforehand to show that the assignment empties it. The person's INN goes to
        // BrokFKN instead.
        block.INN_Brok->SetText(u"5000"_s);
        int told = 0;
        // Listeners on the name must be told exactly once for the whole assignment, not once per
        // field.
        block.Fio->OnChange = [&](TValue*) { ++told; };
        block.AssignDeclarant(person);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(block.INN_Brok->GetText(), QString());
        EXPECT_EQ(block.Fio->GetText(), u"Петров П.П."_s);
        // The switch decides what the two boxes hold: off, city and address; on, licence number
        // and licence date, the date as text such as 15.01.2003. The Brok values below get the
        // licence data under both rules.
        EXPECT_EQ(block.Place->GetText(), rules2004 ? u"0123/00"_s : u"Москва"_s);
        EXPECT_EQ(block.Adress->GetText(), rules2004 ? u"15.01.2003"_s : u"ул. Тверская, 1"_s);
        EXPECT_EQ(block.UdLic->CodeVid->Code()->GetText(), u"21"_s);
        EXPECT_EQ(block.UdLic->CodeVid->NameValue()->GetText(), u"ПАС"_s);
        EXPECT_EQ(block.UdLic->Number->GetText(), u"Паспорт"_s);
        EXPECT_EQ(block.UdLic->DateFrom->GetText(), u"01.01.2000"_s);
        EXPECT_EQ(block.UdLic->Key->GetText(), u"ОВД"_s);
        EXPECT_EQ(block.TipN->GetText(), u"1"_s);
        EXPECT_EQ(block.BrokN->GetText(), u"0123/00"_s);
        EXPECT_EQ(block.BrokD->GetText(), u"15.01.2003"_s);
        EXPECT_EQ(block.BrokFKN->GetText(), u"7701234567"_s);
    }
}

TEST_F(GtdRegistrTest, StoreInReference_NewPersonIsAppended) {
    for (bool rules2004 : {false, true}) {
        // A new book for each pass. The first pass adds Сидоров, so in the same book the second
        // would find him and no longer test the appending.
        book_ = makeBook("FIO_DECL", {{"NAME", "FIO"}});
        TariffEdition2004 = rules2004;
        TGtdRegistr block(u"tzGR54"_s, nullptr, kBox54);
        fillNew(block);
        // Under the 2004 rule this box is stored as the licence date, so it must hold one:
        // 01.02.2020 is expected in LICDATE as 20200201.
        if (rules2004)
            block.Adress->SetText(u"01.02.2020"_s);
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrYes);
        // Mode 0 asks before it stores anything.
        EXPECT_TRUE(block.StoreInReference(0));
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].text, u"Добавить информацию в справочник?"_s);
        const auto all = people();
        // The known person stays first and the new one is appended, so the new record is all[1].
        ASSERT_EQ(all.size(), 2u);
        const QMap<QString, QString>& r = all[1];
        EXPECT_EQ(r[u"FIO"_s], u"Сидоров С.С."_s);
        // The reverse of AssignDeclarant: one pair of columns gets the two boxes and the other
        // pair stays blank, depending on the switch.
        EXPECT_EQ(r[u"CITY"_s], rules2004 ? QString() : u"Тверь"_s);
        EXPECT_EQ(r[u"ADDRESS"_s], rules2004 ? QString() : u"ул. Советская, 5"_s);
        EXPECT_EQ(r[u"LICNO"_s], rules2004 ? u"Тверь"_s : QString());
        EXPECT_EQ(r[u"LICDATE"_s], rules2004 ? u"20200201"_s : QString());
        EXPECT_EQ(r[u"POST"_s], u"Специалист"_s);
        EXPECT_EQ(r[u"DOCUM"_s], u"Доверенность"_s);
        EXPECT_EQ(r[u"DFROM"_s], u"20240110"_s);
        EXPECT_EQ(r[u"P_DOCCODE"_s], u"21"_s);
        // fillNew set only the code 21, so the abbreviation must have been supplied from that
        // code.
        EXPECT_EQ(r[u"P_ABBREV"_s], u"ПАС"_s);
        EXPECT_EQ(r[u"P_DOCUM"_s], u"Паспорт РФ"_s);
        EXPECT_EQ(r[u"P_SERIA"_s], u"28 04"_s);
        EXPECT_EQ(r[u"P_NDOCUM"_s], u"654321"_s);
        // The identity document was given no date, and a blank date is stored as blank.
        EXPECT_EQ(r[u"P_DFROM"_s], QString());
    }
}

TEST_F(GtdRegistrTest, StoreInReference_KnownPersonAndRefusals) {
    const QString error = u"Фамилия декларанта не указана.\rЗапись в классификатор невозможна."_s;
    // Mode 0 first asks whether to store, mode 1 asks nothing. Only a Yes leads on to the next
    // step: for a known name the overwrite dialog, for a blank one the error message, which needs
    // the second answer mrOk. In silent mode a known or blank name simply returns false. The name
    // with a leading blank must still be found as the known person.
    const struct Case {
        const char* what;
        int mode;
        QString fio;
        std::vector<int> answers;
        QString overwrite;  // the button pressed on "Данные обнаружены !", empty when not asked
        QStringList asked;
        bool result;
        QString post;  // POST of the known person afterwards
    } cases[] = {
        {"silent and found", 1, u"Петров П.П."_s, {}, {}, {}, false, u"Декларант"_s},
        {"declined", 0, u"Петров П.П."_s, {rtl::mrNo}, {}, {u"Добавить информацию в справочник?"_s}, false,
         u"Декларант"_s},
        {"overwrite refused", 0, u" Петров П.П."_s, {rtl::mrYes}, u"Нет"_s,
         {u"Добавить информацию в справочник?"_s}, false, u"Декларант"_s},
        {"overwritten", 0, u"Петров П.П."_s, {rtl::mrYes}, u"Да"_s, {u"Добавить информацию в справочник?"_s},
         true, u"Брокер"_s},
        {"blank name asked", 0, u"  "_s, {rtl::mrYes, rtl::mrOk}, {},
         {u"Добавить информацию в справочник?"_s, error}, false, u"Декларант"_s},
        {"blank name silent", 1, QString(), {}, {}, {}, false, u"Декларант"_s},
    };
    for (const Case& c : cases) {
        // The row that overwrites changes POST, so each row needs a new book; otherwise the rows
        // after it would find Брокер.
        book_ = makeBook("FIO_DECL", {{"NAME", "FIO"}});
        TGtdRegistr block(u"tzGR54"_s, nullptr, kBox54);
        block.Fio->SetText(c.fio);
        block.Post->SetText(u"Брокер"_s);
        rtl::ScriptedQuestioner user;
        for (int a : c.answers)
            user.answer(a);
        vcl::ScriptedDialogs dialogs;
        // The press is scripted only where the dialog is expected, and the count of dialogs is
        // checked further down.
        if (!c.overwrite.isEmpty())
            dialogs.press(c.overwrite);
        EXPECT_EQ(block.StoreInReference(c.mode), c.result) << c.what;
        QStringList asked;
        for (const rtl::Question& q : user.questions())
            asked << q.text;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(dialogs.asked().size(), c.overwrite.isEmpty() ? 0u : 1u) << c.what;
        const auto all = people();
        // No row may add a record: the name is either known or blank. The test stops on a wrong
        // count because all[0] is read next.
        ASSERT_EQ(all.size(), 1u) << c.what;
        EXPECT_EQ(all[0][u"POST"_s], c.post) << c.what;
        // The block's place was never filled. Even the row that overwrites must leave the city in
        // the book as it was.
        EXPECT_EQ(all[0][u"CITY"_s], u"Москва"_s) << c.what << ": a blank item erases nothing";
    }
}

TEST_F(GtdRegistrTest, StoreInReference_RecordHeldElsewhereWritesNothing) {
    TGtdRegistr block(u"tzGR54"_s, nullptr, kBox54);
    block.Fio->SetText(u"Петров П.П."_s);
    block.Post->SetText(u"Брокер"_s);
    // Holds record 1, the known person's, for the rest of the test. The check that it is really
    // held matters, since without the lock the store would go through and the test would say
    // nothing about refusal.
    testsupport::RecordHolder holder(book_, 1);
    ASSERT_TRUE(holder.held());
    vcl::ScriptedDialogs dialogs;
    // Two separate scripts are needed: the overwrite question goes to the dialogs, and the retry
    // question about the held record goes to the questioner. Cancelling the retry ends the
    // attempt.
    dialogs.press(u"Да"_s);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrCancel);
    // Mode 2 skips the question whether to store, so the retry question is the only one recorded,
    // but it still asks before overwriting.
    EXPECT_FALSE(block.StoreInReference(2));
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Запись занята другим пользователем. Повторить ?"_s);
    EXPECT_EQ(people()[0][u"POST"_s], u"Декларант"_s);
}

TEST_F(GtdRegistrTest, WriteFields_SavesAndStoresANewPersonSilently) {
    // One blank record, which both passes of the loop write to.
    treetest::makeTable(dir.file("ARC.DBF"), {{"FV54D", 'C', 30}, {"FV54F", 'C', 30}, {"FV54G", 'C', 30}}, {{}});
    const int16_t area = treetest::openTable(dir.file("ARC.DBF"));
    rtl::ScriptedQuestioner user;  // no answers: a question fails the test
    // The known person comes first and the new one second. Both are saved in the archive record,
    // so it ends with Сидоров, but only he is added to the person book.
    for (const QString& fio : {u"Петров П.П."_s, u"Сидоров С.С."_s}) {
        TGtdRegistr block(u"tzGR54"_s, nullptr, kBox54);
        block.Fio->SetText(fio);
        block.Post->SetText(u"Брокер"_s);
        block.WriteFields(area);
    }
    // Storing in the person book works with another table, so the archive table is selected by
    // name of its area before the field is read.
    sx_Select(area);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV54D")), u"Сидоров С.С."_s);
    const auto all = people();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0][u"POST"_s], u"Декларант"_s) << "a silent store never overwrites";
    EXPECT_EQ(all[1][u"FIO"_s], u"Сидоров С.С."_s);
    EXPECT_TRUE(user.questions().empty());
    sx_Close();
}

}  // namespace
