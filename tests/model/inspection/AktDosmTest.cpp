// The inspection act over its archive tables 1, 4 and 5 in a test's folder: the round trip of every
// member, the checksum text and CRC.TXT, the look-up order that lets the window's code boxes reach the
// organisation blocks, the switches on a form, the seal numbering and the build from a declaration.
#include "model/inspection/AktDosm.h"

#include "../declaration/GoodsTestSupport.h"
#include "../transit/RegisterArchiveSupport.h"
#include "core/base/ArchList.h"
#include "core/base/CommonErrors.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/Sclad.h"
#include "model/inspection/AktChecksum.h"
#include "model/inspection/AktSwitches.h"
#include "model/inspection/AktTables.h"
#include "model/tree/MemoValue.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/DateTime.h"
#include "platform/xbase/Sx.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Today in the form the act's date cells show, taken from the same clock library as the program's
// dates.
QString today() {
    int year = 0, month = 0, day = 0;
    rtl::decodeDate(rtl::currentDate(), year, month, day);
    return QDate(year, month, day).toString(u"dd.MM.yyyy"_s);
}

// The cell texts of a column, the blank row's included.
QStringList column(TGraphTable& table, int col) {
    // Rows count from 1, and RowCount leaves out the blank row at the end, so two filled rows give
    // three texts.
    QStringList texts;
    for (int i = 1; i <= table.RowCount() + 1; ++i)
        texts << table.Row(i)->GetCellText(col);
    return texts;
}

class AktDosmTest : public goodstest::GoodsTest {
  protected:
    // The base fixture comes first, because its folder is used by what follows. The country
    // reference is there for the tests that type a country code such as 276 and expect its name.
    void SetUp() override {
        goodstest::GoodsTest::SetUp();
        settings();
        makeReference("OKSMT", {{"KOD", "KOD"}, {"NAME", "NAME"}});
        registertest::makeSaveBooks(dir);
    }
    void TearDown() override {
        // The module holds tables open in the test's folder, so it lets go of them before the base
        // fixture is taken down.
        module.CloseAll();
        goodstest::GoodsTest::TearDown();
    }

    // The act's archive tables 1, 4 and 5 with every field the act stores there (dates of the rows as
    // date fields), ordered on the archive number, opened in the module.
    bool makeArchive(TAktDosm& shape) {
        // The blank rows carry the rows' fields.
        shape.Docs->RowCount();
        // As with the documents above, the count itself is dropped; the call is made for the blank
        // row, whose fields are needed when the field lists are gathered below.
        shape.Obesps->RowCount();
        std::vector<xbase::FieldSpec> header{
            {"FKOD_ARC", 'C', 6, 0}, {"FNOM_P", 'C', 6, 0}, {"FDATEOP", 'C', 10, 0}, {"FTIMEOP", 'C', 8, 0},
            {"FSTATUS", 'C', 16, 0}, {"FMESTO", 'N', 4, 0}, {"FSLKT", 'C', 2, 0},    {"FDOCID", 'C', 3, 0}};
        registertest::storedFields(&shape, 1, header);
        // DATE is listed by hand as a real date field, so a cell text such as 15.03.2024 has to be
        // converted on its way into the table and back.
        std::vector<xbase::FieldSpec> docs{
            {"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}, {"DATE", 'D', 8, 0}};
        registertest::storedFields(&shape, 4, docs);
        std::vector<xbase::FieldSpec> seals{{"FNOM_P", 'C', 6, 0}, {"FKOD_ARC", 'C', 6, 0}};
        registertest::storedFields(&shape, 5, seals);
        // The slot is 188 plus the table number: table 1 is slot 189, table 4 is 192 and table 5
        // is 193.
        for (const auto& [slot, fields] :
             {std::pair{189, header}, std::pair{192, docs}, std::pair{193, seals}})
            xbase::Table::create(dir.file(ArchiveSlotName(slot).toStdString()), fields,
                                 xbase::TableKind::Fox);
        testsupport::addModuleTags(dir.path(), 189);
        module.SetArchive(WorkDir, 189, anArchive);
        if (!module.OpenAll())
            return false;
        // The tags can be added only once the module has the tables open. Both tag names index the
        // same field, FNOM_P, and the order is switched on at once, so that the rows of one act
        // stand together.
        for (int t : {1, 4, 5}) {
            sx_Select(module.Table(t)->WorkArea());
            sx_IndexTag({}, t == 1 ? "KODARC" : "NOM_P", "FNOM_P", 0, false, {});
            sx_SetOrder(sx_TagArea(t == 1 ? "KODARC" : "NOM_P"));
        }
        return true;
    }
    // A field of a record of archive table t, trimmed.
    QString field(int t, uint32_t record, const QString& name) {
        // Moves the table to the record and leaves it there, so a test that depends on the current
        // record must position the table again afterwards.
        TLTable* table = module.Table(t);
        table->Go(record);
        return table->GetText(name).trimmed();
    }
    // Appends a record to table t with the texts of its fields as the engine stores them.
    void appendRecord(int t, const std::vector<std::pair<const char*, const char*>>& texts) {
        // Fields not named in the list stay blank, which is how the tests make rows with no date
        // or no act number. A date field takes its text as year, month and day, such as 20240401.
        sx_Select(module.Table(t)->WorkArea());
        sx_AppendBlank();
        for (const auto& [name, text] : texts) {
            const std::string bytes = ToEngineText(QString::fromUtf8(text));
            sx_Replace(name, xbase::kReplaceText, std::string_view(bytes));
        }
        sx_Commit();
    }
    QString checksumFile() const {
        QFile file(dir.qfile("CRC.TXT"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : u"<none>"_s;
    }

    // Opened by makeArchive, not by SetUp, because the fields of its tables are taken from an act.
    // A test must therefore call makeArchive before it uses the module.
    TArchivModule module;
};

// One act is filled and saved, its records are checked, rows from elsewhere are added, and a
// second, new act loads the result. Using a new object means that nothing can pass the test merely
// by having stayed in memory.
TEST_F(AktDosmTest, RoundTripOfEveryMember) {
    TAktDosm act;
    ASSERT_TRUE(makeArchive(act));
    act.SetState(dsIdle);
    // Every plain value of the header a text of its own; the memos two lines.
    std::vector<std::pair<TValue*, QString>> expected;
    // Each value gets a text with its own child index, such as "V7", so two members stored in each
    // other's fields would show up. Left out are the copies of the organisation blocks, the
    // members named tz and the three values that are checked separately below.
    for (int i = 0; i < act.ChildCount(); ++i) {
        auto* value = dynamic_cast<TValue*>(act.Child(i));
        if (!value || dynamic_cast<TAktCopyValue*>(value) || value->Name().startsWith(u"tz"_s) ||
            value == act.DMODIFY || value == act.CRC || value == act.NACT)
            continue;
        const QString text =
            dynamic_cast<TMemValue*>(value) ? u"строка %1\r\nвторая"_s.arg(i) : u"V%1"_s.arg(i);
        value->SetText(text);
        expected.emplace_back(value, text);
    }
    const QString number = u"10130010/150324/000001/ДОП"_s;  // longer than the rows' 23 characters
    act.NACT->SetText(number);
    act.tzGR37->SetFromCode(u"400000"_s);
    act.SendFirm->Inn->SetText(u"7701234567"_s);
    act.SendFirm->Okpo->SetText(u"12345678"_s);
    act.SendFirm->City->SetText(u"Москва"_s);
    act.SendFirm->Adress->SetText(u"ул. Первая, 1"_s);
    act.Receiver->Inn->SetText(u"5502123456"_s);
    act.Receiver->Okpo->SetText(u"87654321"_s);
    act.Receiver->City->SetText(u"Берлин"_s);
    act.Receiver->Adress->SetText(u"Hauptstr. 2"_s);
    act.Receiver->Country->Code()->SetText(u"276"_s);
    // A guard: the name has to come from the country reference through the code, or the later
    // check of the loaded name would mean nothing.
    ASSERT_EQ(act.Receiver->Country->NameValue()->GetText().trimmed(), u"Германия"_s);
    for (const auto& [col, text] :
         {std::pair{0, u"01"_s}, {1, u"ГТД"_s}, {2, u"10130010/1"_s}, {3, u"15.03.2024"_s}})
        act.Docs->Row(1)->SetCellText(col, text);
    // Row 2 exists only because filling row 1 made a new blank row after it, so rows have to be
    // filled in order. No date is set here, and the row keeps the day of its creation.
    act.Docs->Row(2)->SetCellText(2, u"ДК-5"_s);
    act.Obesps->Row(1)->SetCellText(1, u"А123ВС"_s);
    act.Obesps->Row(1)->SetCellText(2, u"ПЛ"_s);
    act.Obesps->Row(2)->SetCellText(3, u"001 002"_s);
    ASSERT_EQ(act.SaveDocument(module.GetWorkAreas(), 5), 1);

    EXPECT_EQ(field(1, 1, u"NACT"_s), number);
    // Each row of both tables repeats the act's number, but its field is shorter: of the 26
    // characters the first 23 remain, "10130010/150324/000001/". The header keeps the whole
    // number.
    for (const auto& [t, count] : {std::pair{4, 2u}, std::pair{5, 2u}}) {
        ASSERT_EQ(module.Table(t)->RecCount(), count) << t;
        for (uint32_t r = 1; r <= count; ++r)
            EXPECT_EQ(field(t, r, u"NACT"_s), number.left(23)) << t << " " << r;
    }
    // Rows written by another program: a date of the date field, an empty one, a number out of turn.
    appendRecord(4, {{"FNOM_P", "000005"}, {"T_DOC", "05"}, {"DATE", "20240401"}});
    appendRecord(4, {{"FNOM_P", "000005"}, {"T_DOC", "06"}});
    appendRecord(5, {{"FNOM_P", "000005"}, {"OBESP_TYPE", "ЗПУ"}, {"OBESP_NUM", "9"}});
    // The load starts from the current record of table 1, so it is put on the saved act after the
    // work on the other tables.
    module.Table(1)->Go(1);

    TAktDosm back;
    ASSERT_EQ(back.LoadDocument(&module, 0, false), 1);
    EXPECT_EQ(back.TypeValue()->GetText(), u"1"_s);
    for (const auto& [value, text] : expected) {
        // Found by the name of its stored field, not by its position among the children, so this
        // also checks that every one of these names leads back to a value.
        auto* loaded = dynamic_cast<TValue*>(back.FindHeaderValue(value->StoredFieldName(), 3));
        ASSERT_NE(loaded, nullptr) << value->Name().toStdString();
        EXPECT_EQ(loaded->GetText().trimmed(), text) << value->Name().toStdString();
    }
    EXPECT_EQ(back.NACT->GetText(), number);
    // The test never sets this date; it is there because the act was stored and loaded today.
    EXPECT_EQ(back.DMODIFY->GetText(), today());
    EXPECT_EQ(back.tzGR37->SubSection(1)->GetText(), u"40"_s);
    EXPECT_EQ(back.SendFirm->Inn->GetText(), u"7701234567"_s);
    EXPECT_EQ(back.SendFirm->Okpo->GetText(), u"12345678"_s);
    EXPECT_EQ(back.SendFirm->City->GetText(), u"Москва"_s);
    EXPECT_EQ(back.SendFirm->Adress->GetText(), u"ул. Первая, 1"_s);
    // The receiver's INN stays although its country item (the country of destination) is foreign.
    EXPECT_EQ(back.Receiver->Inn->GetText(), u"5502123456"_s);
    EXPECT_EQ(back.Receiver->Okpo->GetText(), u"87654321"_s);
    EXPECT_EQ(back.Receiver->Adress->GetText(), u"Hauptstr. 2"_s);
    EXPECT_EQ(back.Receiver->Country->Code()->GetText(), u"276"_s);
    EXPECT_EQ(back.Receiver->Country->NameValue()->GetText().trimmed(), u"Германия"_s);
    EXPECT_EQ(back.CRC->GetText(), QString());  // never loaded
    EXPECT_EQ(column(*back.Docs, 0), (QStringList{u"01"_s, QString(), u"05"_s, u"06"_s, QString()}));
    EXPECT_EQ(column(*back.Docs, 2),
              (QStringList{u"10130010/1"_s, u"ДК-5"_s, QString(), QString(), QString()}));
    // Row 3 shows the date field's 20240401 as 01.04.2024. Row 4 was stored with an empty date and
    // loads as today, and the last text is that of the blank row, which is dated today as well.
    EXPECT_EQ(column(*back.Docs, 3),
              (QStringList{u"15.03.2024"_s, today(), u"01.04.2024"_s, today(), today()}));
    // The numbers follow the place of the row, not the stored value: the added seal was stored
    // with 9 and becomes 3.
    EXPECT_EQ(column(*back.Obesps, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, QString()}));
    EXPECT_EQ(column(*back.Obesps, 2), (QStringList{u"ПЛ"_s, QString(), u"ЗПУ"_s, QString()}));
    EXPECT_EQ(column(*back.Obesps, 3), (QStringList{QString(), u"001 002"_s, QString(), QString()}));

    // A blank entry date loads as today.
    back.DDATE->SetText(QString());
    ASSERT_EQ(back.SaveDocument(module.GetWorkAreas(), 5), 1);
    TAktDosm again;
    ASSERT_EQ(again.LoadDocument(&module, 0, false), 1);
    EXPECT_EQ(again.DDATE->GetText(), today());
}

// The text is the digits of chosen members joined in a fixed order. A changed order or a member
// more or less gives another checksum, so the expected text is written out piece by piece.
TEST_F(AktDosmTest, ChecksumTextOfTheStoredAct) {
    TAktDosm act;
    ASSERT_TRUE(makeArchive(act));
    act.SetState(dsIdle);
    // Only digits go into the text: "10130/1 от" gives 101301 and "ГТД" gives nothing. The date is
    // turned round first, so 15.03.2024 gives 20240315 and not 15032024.
    for (const auto& [col, text] :
         {std::pair{0, u"01"_s}, {1, u"ГТД"_s}, {2, u"10130/1 от"_s}, {3, u"15.03.2024"_s}})
        act.Docs->Row(1)->SetCellText(col, text);
    act.Obesps->Row(1)->SetCellText(2, u"ПЛ-1"_s);
    act.Obesps->Row(1)->SetCellText(3, u"77 88"_s);
    // A switch adds one digit: "T" counts as 1 and "F" as 0, so these three lines give 1, 1 and 0.
    act.TD_SUBJ->SetText(u"1"_s);
    act.IMPORT->SetText(u"T"_s);
    act.CHG_MODE->SetText(u"F"_s);
    act.SendFirm->Inn->SetText(u"7701"_s);
    act.SendFirm->Okpo->SetText(u"11"_s);
    act.Receiver->Inn->SetText(u"5502"_s);
    act.Receiver->Okpo->SetText(u"22"_s);
    act.Receiver->Country->Code()->SetText(u"276"_s);
    act.SKL_NLIC->SetText(u"10001/5"_s);
    act.SKL_NAME->SetText(u"Склад 3"_s);
    act.SKL_ADDR->SetText(u"ул. 8"_s);
    act.G05->SetText(u"12"_s);
    act.G35->SetText(u"1500.5"_s);
    // Gives the closing 4 of the text; the word and the comma before it drop out.
    act.TOV[5]->SetText(u"да, 4"_s);
    // What is outside the text changes nothing of it.
    act.G38->SetText(u"999"_s);
    act.NACT->SetText(u"555"_s);

    // Documents (code, number, date), seals (type, numbers, row), TD_SUBJ, IMPORT, CHG_MODE, then G021,
    // G024C, G081, G084C, G17B ("Германия" has no digits), G17A, SKL_NLIC, SKL_NAME, SKL_ADDR, G05, G35
    // and TOV_HASNN; the blank rows add nothing.
    const QString text =
        u"01"
        "101301"
        "20240315"
        "1"
        "7788"
        "1"
        "1"
        "1"
        "0"
        "7701"
        "11"
        "5502"
        "22"
        "276"
        "100015"
        "3"
        "8"
        "12"
        "15005"
        "4"_s;
    // Saving has to come first: it fills the copies of the organisation blocks that the text is
    // built from, writes CRC.TXT and stores the checksum.
    ASSERT_EQ(act.SaveDocument(module.GetWorkAreas(), 5), 1);
    EXPECT_EQ(act.ChecksumText(), text);
    EXPECT_EQ(checksumFile(), text);
    const QString crc = AktChecksumText(Crc32Register(text.toLatin1()));
    EXPECT_EQ(act.CRC->GetText(), crc);
    EXPECT_EQ(field(1, 1, u"CRC"_s), crc);
    // The test never sets G17A itself; the save has copied it from the country of the receiver.
    EXPECT_EQ(field(1, 1, u"G17A"_s), u"276"_s);

    // A new country of destination is in the copies before the checksum is made.
    act.Receiver->Country->Code()->SetText(u"112"_s);
    ASSERT_EQ(act.SaveDocument(module.GetWorkAreas(), 5), 1);
    EXPECT_EQ(act.G17A->GetText(), u"112"_s);
    EXPECT_EQ(act.G17B->GetText().trimmed(), u"БЕЛАРУСЬ"_s);
    // The search text starts with the receiver's 22, so the code is replaced in its own place:
    // 22276 becomes 22112 and all other digits stay as they were.
    EXPECT_EQ(checksumFile(), QString(text).replace(u"22276"_s, u"22112"_s));
    EXPECT_NE(act.CRC->GetText(), crc);
    EXPECT_EQ(field(1, 1, u"CRC"_s), act.CRC->GetText());
}

TEST_F(AktDosmTest, AStoreWithoutTable1WritesNothingAndAnUnwritableChecksumFileNothingElse) {
    TAktDosm act;
    ASSERT_TRUE(makeArchive(act));
    act.SetState(dsIdle);
    act.Obesps->Row(1)->SetCellText(1, u"А123ВС"_s);
    act.Docs->Row(1)->SetCellText(0, u"01"_s);
    TWorkAreaSet areas = module.GetWorkAreas();
    // The set counts from 0, so this takes away the area of table 1. Without a header record the
    // rows would belong to no act, and so neither they nor the checksum may be written.
    areas[0] = 0;
    act.SaveHeader(areas);
    EXPECT_EQ(module.Table(4)->RecCount(), 0u);
    EXPECT_EQ(module.Table(5)->RecCount(), 0u);
    EXPECT_EQ(act.CRC->GetText(), QString());
    EXPECT_EQ(checksumFile(), u"<none>"_s);

    // A folder in the file's place: the act is stored all the same.
    ASSERT_TRUE(QDir(dir.folder()).mkdir(u"CRC.TXT"_s));
    // The save still reports 1, and the checksum is in the table even though the file could not be
    // written.
    ASSERT_EQ(act.SaveDocument(module.GetWorkAreas(), 5), 1);
    EXPECT_EQ(field(1, 1, u"CRC"_s), AktChecksumText(Crc32Register(act.ChecksumText().toLatin1())));
    // One record each, which also shows that the refused store above left no row behind.
    EXPECT_EQ(module.Table(4)->RecCount(), 1u);
    EXPECT_EQ(module.Table(5)->RecCount(), 1u);
}

TEST_F(AktDosmTest, HeaderLookUpFindsTheBlocksBeforeTheCopies) {
    // The act holds the same data twice, in the organisation blocks and in copies with the same
    // field names. A window that asks for "G081" must reach the box in the block, as a text put
    // into the copy would be overwritten at the next save.
    TAktDosm act;
    const struct {
        const char* key;
        TGraphMain* found;
    } cases[] = {
        {"G081", act.Receiver->Inn},
        {"g084c", act.Receiver->Okpo},
        {"G17A", act.Receiver->Country->Code()},
        {"G17B", act.Receiver->Country->NameValue()},
        {"ADDRRECV", act.Receiver->Adress},
        {"G021", act.SendFirm->Inn},
        {"G024C", act.SendFirm->Okpo},
        {"CITYSEND", act.SendFirm->City},
        {"FNOM_P", act.KeyValue()},
        {"NACT", act.NACT},
        {"DATE", act.DDATE},
        {"FV37C", act.tzGR37->SubSection(3)},
        {"DOCS", act.Docs},
        {"OBESPS", act.Obesps},
        {"OBESP_NUM", act.OBESP_NUM},
        {"CRC", act.CRC},
        {"NOSUCH", nullptr},
    };
    for (const auto& c : cases) {
        // Both look-ups must give the same object for each key. The key "g084c" shows that case
        // does not matter, and an unknown name gives null instead of an error.
        EXPECT_EQ(act.FindHeaderValue(QString::fromLatin1(c.key), 3), c.found) << c.key;
        EXPECT_EQ(act.FindValue(QString::fromLatin1(c.key), 3), c.found) << c.key;
    }
}

TEST_F(AktDosmTest, SwitchesCheckTheirRadioButtons) {
    QWidget form;
    // Qt makes radio buttons exclusive among those with the same parent, so each switch has a
    // parent of its own; with a shared one, checking a button of one switch would clear the other.
    auto* subject = new QWidget(&form);
    auto* method = new QWidget(&form);
    for (const char* name : {"dbeTD_SUBJ", "dbe_TD_SUBJ"})
        (new QRadioButton(subject))->setObjectName(QString::fromLatin1(name));
    for (int n = 11; n <= 14; ++n)
        (new QRadioButton(method))->setObjectName(u"RadioButton%1"_s.arg(n));
    // A button that is not on the form counts as unchecked, so a wrong name fails the test instead
    // of crashing it.
    const auto checked = [&form](const QString& name) {
        const auto* button = form.findChild<QRadioButton*>(name);
        return button && button->isChecked();
    };
    TAktDosm act;
    // Blank and empty texts choose the first button, "1" and "2" the second. The cases alternate,
    // so each one has to move the check mark and cannot pass on what the previous case left.
    for (const auto& [text, button] :
         {std::pair{" ", "dbeTD_SUBJ"}, {"1", "dbe_TD_SUBJ"}, {"", "dbeTD_SUBJ"}, {"2", "dbe_TD_SUBJ"}}) {
        act.TD_SUBJ->SetText(QString::fromLatin1(text));
        act.TD_SUBJ->BindControls(&form);
        EXPECT_TRUE(checked(QString::fromLatin1(button))) << '"' << text << '"';
    }
    // The texts 1 to 4 choose buttons 11 to 14, and a blank, empty or unknown text such as "7"
    // chooses 14. Each of these fallback cases follows one with another button, so the change is
    // seen.
    for (const auto& [text, button] : {std::pair{"1", 11},
                                       {"2", 12},
                                       {"3", 13},
                                       {"4", 14},
                                       {"1", 11},
                                       {" ", 14},
                                       {"2", 12},
                                       {"", 14},
                                       {"3", 13},
                                       {"7", 14}}) {
        act.SPOSOB->SetText(QString::fromLatin1(text));
        act.SPOSOB->BindControls(&form);
        EXPECT_TRUE(checked(u"RadioButton%1"_s.arg(button))) << '"' << text << '"';
    }
    // The name with a leading underscore, as in the second button's dbe_TD_SUBJ, must lead to the
    // same switch for each of these kinds.
    for (int kind : {0, 3, 5})
        EXPECT_EQ(act.FindHeaderValue(u"_TD_SUBJ"_s, kind), act.TD_SUBJ) << kind;
}

TEST_F(AktDosmTest, RowCellsAndSealNumbering) {
    TAktDosm act;
    TAktDocs& docs = *act.Docs;
    EXPECT_EQ(docs.Row(1)->GetCellText(3), today());  // a new row is dated today
    docs.Row(1)->SetCellText(0, u" 01 "_s);
    EXPECT_EQ(docs.RowCount(), 1);  // the filled blank row grew a new one
    // The cases build on each other. A day that does not exist leaves today in the cell, a good
    // date is taken without its spaces, and the other notation and the empty text are then
    // refused, so the last good date stays.
    for (const auto& [typed, shown] : {std::pair{u"31.02.2024"_s, today()},
                                       {u" 01.03.2024 "_s, u"01.03.2024"_s},
                                       {u"2024-03-05"_s, u"01.03.2024"_s},
                                       {QString(), u"01.03.2024"_s}}) {
        docs.Row(1)->SetCellText(3, typed);
        EXPECT_EQ(docs.Row(1)->GetCellText(3), shown) << typed.toStdString();
    }
    // The spaces typed around the code above are gone.
    EXPECT_EQ(docs.Row(1)->GetCellText(0), u"01"_s);
    EXPECT_TRUE(docs.Row(2)->IsEmptyRow());  // the date does not count

    TObesps& seals = *act.Obesps;
    seals.Row(1)->SetCellText(1, u"А1"_s);
    seals.Row(2)->SetCellText(2, u"ПЛ"_s);
    seals.Row(3)->SetCellText(3, u"7"_s);
    EXPECT_EQ(column(seals, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, QString()}));
    // Putting null in place of a row removes it. The third row moves up with its "7" and is
    // renumbered from 3 to 2, so the numbers stay without a gap.
    seals.PutRow(2, nullptr);
    EXPECT_EQ(column(seals, 0), (QStringList{u"1"_s, u"2"_s, QString()}));
    EXPECT_EQ(column(seals, 3), (QStringList{QString(), u"7"_s, QString()}));
    // The row is filled before it joins the table. Once it is inserted at place 1, "А1" moves to
    // row 2 and all rows are numbered again.
    auto* inserted = seals.CreateRow();
    inserted->SetCellText(1, u"В2"_s);
    seals.InsertRow(1, inserted);
    EXPECT_EQ(column(seals, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, QString()}));
    EXPECT_EQ(column(seals, 1), (QStringList{u"В2"_s, u"А1"_s, QString(), QString()}));
    // The number can also be typed over. Spaces go from the middle as well as the ends, so " 4 2"
    // becomes 42, and an empty text is accepted here, unlike in a date cell.
    for (const auto& [typed, shown] : {std::pair{u" 4 2"_s, u"42"_s}, {QString(), QString()}}) {
        seals.Row(1)->SetCellText(0, typed);
        EXPECT_EQ(seals.Row(1)->GetCellText(0), shown) << typed.toStdString();
    }
}

TEST_F(AktDosmTest, BuiltFromACargoDeclaration) {
    TDclMainInternal declaration;
    {
        // The scope sets the loading state while the members are filled, and the braces end it
        // before the declaration is converted.
        const TDocStateScope loading(declaration, dsLoading, dsIdle);
        declaration.ArchNumber()->SetText(u"17"_s);
        declaration.tzGR02->Name->SetText(u"Отправитель"_s);
        declaration.tzGR02->Inn->SetText(u"7701234567"_s);
        declaration.tzGR08->Name->SetText(u"Получатель"_s);
        declaration.tzGR08->City->SetText(u"Минск"_s);
        declaration.tzGR06->SetText(u"12"_s);
        declaration.tzGR07->SetText(u"10130010/150324/0001234"_s);
        declaration.tzGR30->LicNum->SetText(u"10130/111"_s);
        declaration.tzGR37->SetFromCode(u"400000"_s);
    }
    const struct {
        const char* direction;
        // What the act's IMPORT holds before the conversion; isImport is the result after it. An
        // import declaration turns "F" into true, also when written in small letters, while an
        // export one leaves the act as it was: "T" stays true and "F" stays false.
        const char* actImport;
        bool isImport;
        const char* control;
        const char* carnet;
        const char* carnetDate;
        // The 14th character decides about document 09: "12345678901237" and the longer text
        // ending in "7ab" give the row, while "12345678901236" and an empty text do not.
        const char* box40;
        // The expected document codes in row order. 01, the declaration itself, is in every case;
        // 02 comes with a control number and 03 with a carnet number.
        QStringList codes;
    } cases[] = {
        {"ИМ", "F", true, "", "", "", "", {u"01"_s}},
        {"им",
         "F",
         true,
         "ДКД-7",
         "",
         "",
         "1234567890123"
         "7"
         "ab",
         {u"01"_s, u"02"_s, u"09"_s}},
        {"ЭК", "T", true, "", "TIR 55", "01.02.2024", "12345678901236", {u"01"_s, u"03"_s}},
        {"ЭК",
         "F",
         false,
         "ДКД-8",
         "TIR 56",
         "05.06.2024",
         "12345678901237",
         {u"01"_s, u"02"_s, u"03"_s, u"09"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction + std::string(" ") + c.control + " " + c.carnet + " " + c.box40);
        {
            // One declaration serves all cases, so each case sets every varying member, the empty
            // ones too; otherwise a carnet number would live on into the next case.
            const TDocStateScope loading(declaration, dsLoading, dsIdle);
            declaration.tzGR01->RType()->SetText(QString::fromUtf8(c.direction));
            declaration.tzGR53->DKDNumber->SetText(QString::fromUtf8(c.control));
            declaration.tzGR53->DocNumber->SetText(QString::fromUtf8(c.carnet));
            declaration.tzGR53->DocDate->SetText(QString::fromUtf8(c.carnetDate));
            static_cast<TAdditionList*>(declaration.Item(1))
                ->Line40()
                ->Number->SetText(QString::fromUtf8(c.box40));
        }
        TAktDosm act;
        registertest::makeWorkingTables(act);
        // A key is set beforehand so that the empty key after the conversion proves it was
        // cleared: the new act is not yet stored under any number. The archive number, 17, is
        // taken from the declaration.
        act.KeyValue()->SetText(u"000009"_s);
        act.IMPORT->SetText(QString::fromLatin1(c.actImport));
        act.ConvertFrom(TConvertRequest{&declaration, nullptr, {}});
        EXPECT_EQ(act.KeyValue()->GetText(), QString());
        EXPECT_EQ(act.ArchNumber()->GetText(), u"17"_s);
        EXPECT_EQ(act.IsImport(), c.isImport);
        EXPECT_EQ(act.G082->GetText().trimmed(), u"Получатель"_s);
        EXPECT_EQ(act.G022->GetText().trimmed(), u"Отправитель"_s);
        EXPECT_EQ(act.Receiver->City->GetText(), u"Минск"_s);
        EXPECT_EQ(act.SendFirm->Inn->GetText(), u"7701234567"_s);
        EXPECT_EQ(act.tzGR37->SubSection(1)->GetText(), u"40"_s);
        EXPECT_EQ(act.SKL_NLIC->GetText(), u"10130/111"_s);
        EXPECT_EQ(act.G05->GetText(), u"12"_s);
        EXPECT_EQ(act.TypeValue()->GetText(), u"1"_s);
        TAktDocs& docs = *act.Docs;
        // The list of codes is copied before the blank row's empty text is added, because the case
        // itself is constant and is used again below.
        EXPECT_EQ(column(docs, 0), QStringList(c.codes) << QString());
        // Read again while its tables are closed, as the window does before showing it: nothing is lost.
        act.LoadDocument(nullptr, 0, false);
        EXPECT_EQ(column(docs, 0), QStringList(c.codes) << QString());
        EXPECT_EQ(act.G082->GetText().trimmed(), u"Получатель"_s);
        EXPECT_EQ(docs.Row(1)->GetCellText(1), u"Грузовая таможенная декларация"_s);
        EXPECT_EQ(docs.Row(1)->GetCellText(2), u"10130010/150324/0001234"_s);
        EXPECT_EQ(docs.Row(1)->GetCellText(3), today());
        // Rows are found by their code, since their places differ: the carnet, 03, is row 2 in the
        // third case and row 3 in the fourth.
        for (int r = 1; r <= docs.RowCount(); ++r) {
            const QString code = docs.Row(r)->GetCellText(0);
            if (code == u"02"_s) {
                EXPECT_EQ(docs.Row(r)->GetCellText(2), QString::fromUtf8(c.control));
            }
            if (code == u"03"_s) {
                EXPECT_EQ(docs.Row(r)->GetCellText(1), u"Книжка международного дорожного перевозчика"_s);
                EXPECT_EQ(docs.Row(r)->GetCellText(2), QString::fromUtf8(c.carnet));
                // This row carries the date of the carnet from the declaration, unlike row 1,
                // which is dated today.
                EXPECT_EQ(docs.Row(r)->GetCellText(3), QString::fromUtf8(c.carnetDate));
            }
            if (code == u"09"_s) {
                EXPECT_EQ(docs.Row(r)->GetCellText(1), u"Краткая декларация"_s);
                EXPECT_EQ(docs.Row(r)->GetCellText(2), QString::fromUtf8(c.box40));
            }
        }
    }
    TAktDosm act;
    // The conversion step is called directly here and has to refuse this declaration by throwing.
    goodstest::TestDeclaration other(7);
    EXPECT_THROW(act.ConvertFromKind0(TConvertRequest{&other, nullptr, {}}), EInvalidConversion);
}

}  // namespace
