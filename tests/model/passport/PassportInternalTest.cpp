// The deal passport: its round trip through ARCH_PAS and ARCH_PAO, the older fields of the permission,
// its search and assignment in member order, its direction and resident, and its reactions to changes.
#include "model/passport/PassportInternal.h"

#include "PassportArchive.h"
#include "model/boxes/Country.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/DocumentFactory.h"
#include "model/passport/PassportParts.h"
#include "model/passport/PasspNumber.h"
#include "model/passport/PermitsTable.h"
#include "model/tree/MemoValue.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One text for each member, by field (the currency names follow their codes and are left out).
const std::vector<std::pair<QString, QString>>& memberTexts() {
    // The static is built on the first call and shared by reference afterwards. The round trip
    // test walks this list four times, to fill, compare after the load, compare after the copy and
    // check after the clearing, so a field added here is covered in all four. The texts are
    // compared exactly after the load, so a new one must fit its archive field.
    static const std::vector<std::pair<QString, QString>> texts = {
        {u"P0_1"_s, u"12345678"_s},   {u"P0_2"_s, u"123"_s},          {u"P0_3"_s, u"4567890"_s},
        {u"P01"_s, u"01.02.2024"_s},  {u"P0DT"_s, u"31.12.2025"_s},   {u"P0_1A"_s, u"87654321"_s},
        {u"P0_2A"_s, u"2222"_s},      {u"P0_3A"_s, u"3333"_s},        {u"P0_4A"_s, u"1"_s},
        {u"P0_4N"_s, u"Экспорт"_s},   {u"P0_5A"_s, u"5"_s},           {u"P0_6N"_s, u"П-6"_s},
        {u"P0_6D"_s, u"05.05.2025"_s}, {u"P0CLDT"_s, u"06.06.2026"_s}, {u"P0CLOSN"_s, u"исполнен"_s},
        {u"P_KPP"_s, u"770101001"_s}, {u"P4"_s, u"11111111"_s},       {u"P5"_s, u"ООО Экспортер"_s},
        {u"P5D"_s, u"Москва"_s},      {u"P6"_s, u"ул. Тверская, 1"_s}, {u"P5F"_s, u"РОССИЯ"_s},
        {u"P5KA"_s, u"2"_s},          {u"P5KB"_s, u"45286"_s},        {u"P4INN"_s, u"7701234567"_s},
        {u"P7"_s, u"40702810000000000001"_s}, {u"KSPI"_s, u"777"_s},  {u"P4KPP"_s, u"770101002"_s},
        {u"P4_OGRN"_s, u"1027700000001"_s}, {u"P6_SUBJRF"_s, u"77"_s}, {u"P6_REGION"_s, u"р-н"_s},
        {u"P6_CITY"_s, u"Москва"_s},  {u"P6_NASP"_s, u"пос."_s},      {u"P6_STREET"_s, u"Тверская"_s},
        {u"P6_HAUS"_s, u"1"_s},       {u"P6_BUILD"_s, u"2"_s},        {u"P6_FLAT"_s, u"3"_s},
        {u"P4DREG"_s, u"01.01.2001"_s}, {u"P8A"_s, u"22222222"_s},    {u"P8"_s, u"Foreign Ltd"_s},
        {u"P8D"_s, u"Berlin"_s},      {u"P10"_s, u"Unter den Linden 1"_s}, {u"P9"_s, u"ГЕРМАНИЯ"_s},
        {u"P8KA"_s, u"3"_s},          {u"P8KB"_s, u"11111"_s},        {u"P8INN"_s, u"7707654321"_s},
        {u"P7A"_s, u"DE0001"_s},      {u"KSP"_s, u"777"_s},           {u"P8KPP"_s, u"770101003"_s},
        {u"P8_OGRN"_s, u"1027700000002"_s}, {u"P8DREG"_s, u"02.02.2002"_s}, {u"P_32"_s, u"276"_s},
        {u"P_33"_s, u"*"_s},          {u"P2"_s, u"Банк"_s},           {u"P3"_s, u"Москва, 2"_s},
        {u"P_OKPO"_s, u"33333333"_s}, {u"P02"_s, u"Филиал"_s},        {u"P_ADRF"_s, u"Москва, 3"_s},
        {u"NUMPRED"_s, u"Р-1"_s},     {u"D1PRED"_s, u"03.03.2003"_s}, {u"SUMPRED"_s, u"1000"_s},
        {u"D2PRED"_s, u"04.04.2004"_s}, {u"ORGPRED"_s, u"ЦБ"_s},      {u"PB_KOT"_s, u"7"_s},
        {u"P_OT"_s, u"90"_s},         {u"P11"_s, u"К-11"_s},          {u"P12"_s, u"12.12.2012"_s},
        {u"P13"_s, u"250000"_s},      {u"P14"_s, u"840"_s},           {u"P16"_s, u"13.12.2013"_s},
        {u"P17"_s, u"978"_s},         {u"P19"_s, u"01"_s},            {u"P_VO"_s, u"оговорка"_s},
        {u"P20"_s, u"180"_s},         {u"P_VO_1"_s, u"X"_s},          {u"P117_3_9"_s, u"X"_s},
        {u"P117_3_10"_s, u"X"_s},     {u"P13Z"_s, u"500"_s},          {u"P21"_s, u"Директор"_s},
        {u"P22"_s, u"Иванов"_s},      {u"P23"_s, u"21.01.2021"_s},    {u"P24"_s, u"Президент"_s},
        {u"P25"_s, u"Петров"_s},      {u"P26"_s, u"22.01.2021"_s},    {u"P27"_s, u"отметка"_s},
        {u"P28"_s, u"Инспектор"_s},   {u"P29"_s, u"Сидоров"_s},       {u"P30"_s, u"23.01.2021"_s},
        {u"P_REGN"_s, u"1481"_s},     {u"PB_IMEX"_s, u"1"_s},         {u"PB_P0_1"_s, u"44444444"_s},
        {u"PB_P0_2"_s, u"444"_s},     {u"PB_P0_3"_s, u"4444444"_s},   {u"PB_P01"_s, u"24.01.2021"_s},
        {u"PB_P0_1A"_s, u"55555555"_s}, {u"PB_P0_4A"_s, u"2"_s},      {u"PB_P0_4N"_s, u"Импорт"_s},
        {u"PB_P0_6N"_s, u"П-7"_s},    {u"PO_IMEX"_s, u"2"_s},         {u"PO_P0_1"_s, u"66666666"_s},
        {u"PO_P01"_s, u"25.01.2021"_s}, {u"PB_EXP"_s, u"10"_s},       {u"PB_IMP"_s, u"20"_s},
        {u"PBZAK"_s, u"*"_s},         {u"PBDZAK"_s, u"26.01.2021"_s}, {u"PDEL"_s, u"-"_s},
        {u"PBZAM"_s, u"*"_s},         {u"PB_B_GTK"_s, u"27.01.2021"_s}, {u"PB_IZ_GTK"_s, u"28.01.2021"_s},
        {u"PB_B_GTKP"_s, u"29.01.2021"_s}, {u"PB_B_IM"_s, u"30.01.2021"_s}, {u"PB_IZ_IM"_s, u"31.01.2021"_s},
        {u"PBKOR"_s, u"01.02.2021"_s}, {u"PBNOP"_s, u"8"_s},          {u"PBSTAT"_s, u"9"_s},
    };
    return texts;
}

// Gives null both when the field is not found and when it belongs to something that is not a
// TValue, such as the permits table. Only fill checks for that; the later loops dereference the
// result at once and rely on fill having found the same fields.
TValue* valueOf(TPassportInternal& passport, const QString& field) {
    return dynamic_cast<TValue*>(passport.FindHeaderValue(field, 5));
}

// Every member's text put in the way a load puts it: nobody reacts to it.
void fill(TPassportInternal& passport) {
    // The scope covers the whole loop and gives the former state back at the end of fill. In
    // dsLoading the address parts, for one, compose nothing while they are being put in.
    const TDocStateScope loading(passport, dsLoading, passport.GetState());
    for (const auto& [field, text] : memberTexts()) {
        TValue* value = valueOf(passport, field);
        // A fatal assertion leaves fill but not the test that called it, so the field is named
        // here to tell the first cause from the mismatches that follow.
        ASSERT_TRUE(value) << field.toStdString();
        value->SetText(text);
    }
}

// Three passports take part: one is filled and saved, a second is loaded from its record, and a
// third is assigned from the second and then cleared. The first is destroyed before the load, so
// what the second holds can come from nowhere but the archive.
TEST(PassportInternal, EveryMemberOnItsFieldsThroughTheArchive) {
    passporttest::Archive archive;
    // Kept outside the block because the record is looked up by this number after the saved
    // passport is gone.
    int number = 0;
    {
        TPassportInternal passport;
        fill(passport);
        // The sheet and the place are not in the list of texts. They are set after fill has
        // returned, with the passport back in its former state.
        passport.TypeValue()->SetText(u"1"_s);
        passport.PlaceValue()->SetText(u"3"_s);
        passport.SetStatus(asPrinted);
        // The number goes in first: a permit without one takes no text in its other cells, and the
        // amount on the next line would be lost.
        passport.Permits->Row(1)->SetCellText(0, u"Р-15"_s);
        passport.Permits->Row(1)->SetCellText(2, u"700"_s);
        // With -1 the caller names no archive number, so the one given by the save is read from
        // the key value on the next line.
        ASSERT_GE(passport.SaveDocument(archive.Areas(), -1), 1);
        number = passport.KeyValue()->GetAsInteger();
    }
    // P0 is not in the list: the save builds it from P0_1, P0_2 and P0_3 joined by slashes, here
    // 12345678, 123 and 4567890.
    EXPECT_EQ(archive.Field(number, u"P0"_s), u"12345678/123/4567890"_s);
    EXPECT_EQ(archive.Field(number, u"PB_P0"_s), u"44444444/444/4444444"_s);
    // The list gives this number its first part alone. The empty middle part still holds its place
    // with three blanks, and nothing is read after the second slash.
    EXPECT_EQ(archive.Field(number, u"PO_P0"_s), u"66666666/   /"_s);
    // The same 84 is the document kind by which the factory makes this passport in the search
    // test.
    EXPECT_EQ(archive.Field(number, u"FDOCID"_s), u"84"_s);
    // No text was given for this date, so the test asks just that the save has filled it, not with
    // what.
    EXPECT_FALSE(archive.Field(number, u"FDATEOP"_s).isEmpty());
    // The permits are stored in table 3, and the one row typed above makes one record there.
    EXPECT_EQ(archive.Count(3), 1);
    // The three numbers do not have the same set of fields: some names that exist for the plain P0
    // group have no PB_ or PO_ counterpart in the model. The two loops pin both sides of that
    // difference.
    for (const char* field : {"PB_P0DT", "PB_P0CLDT", "PO_P0DT", "PO_P0CLOSN"})
        EXPECT_FALSE(passporttest::HasModelField(field)) << field;
    for (const char* field : {"P0", "PB_P0", "PO_P0", "P0CLDT", "P0CLOSN", "PB_P0_6D", "P4_OGRN", "P8_OGRN"})
        EXPECT_TRUE(passporttest::HasModelField(field)) << field;

    // The archive holds a single passport, so the top record is the one saved above.
    archive.module.Table(1)->GoTop();
    TPassportInternal back;
    // The result matches the sheet code: 1 for the sheet "1" set before the save, as it is 2 for
    // sheet "2" in the test that loads without tables.
    EXPECT_EQ(back.LoadDocument(&archive.module, 0, false), 1);
    for (const auto& [field, text] : memberTexts())
        EXPECT_EQ(valueOf(back, field)->GetText(), text) << field.toStdString();
    EXPECT_EQ(back.PlaceValue()->GetText(), u"3"_s);
    // Masked, because the status is a set of flags and others may stand beside asPrinted.
    EXPECT_EQ(back.GetStatus() & asPrinted, asPrinted);
    // Asserted before the row is read, since Row(1) answers on an empty table too and would not
    // show that the record is missing.
    ASSERT_EQ(back.Permits->RowCount(), 1);
    EXPECT_EQ(back.Permits->Row(1)->GetCellText(2), u"700"_s);
    // The bank's code is the number's first part.
    EXPECT_EQ(back.ImpBank->OkpoText->Number->GetText(), u"12345678"_s);
    // The address was loaded: the parts do not compose it.
    EXPECT_FALSE(back.ComposeAddress);

    TPassportInternal copy;
    // The assignment takes the archive key and the permit rows along with the values, which the
    // two checks after the loop confirm.
    copy.Assign(&back);
    for (const auto& [field, text] : memberTexts())
        EXPECT_EQ(valueOf(copy, field)->GetText(), text) << field.toStdString();
    EXPECT_EQ(copy.KeyValue()->GetText(), back.KeyValue()->GetText());
    EXPECT_EQ(copy.Permits->RowCount(), 1);

    // A cleared value may be left with blanks, so the texts are trimmed before they are judged
    // empty. The permit rows must go as well.
    copy.ClearValues();
    for (const auto& [field, text] : memberTexts())
        EXPECT_TRUE(valueOf(copy, field)->GetText().trimmed().isEmpty()) << field.toStdString();
    EXPECT_EQ(copy.Permits->RowCount(), 0);
}

// The record is written field by field instead of through SaveDocument, so that it can hold the
// older permission fields and a sheet of 0.
TEST(PassportInternal, ThePermissionFromItsOlderFieldsAndAStoredZeroSheet) {
    passporttest::Archive archive;
    TLTable* table = archive.module.Table(1);
    table->AppendBlank();
    // NUMPRED is empty while P_NL is filled, D1PRED and P_DL are both filled, and SUMPRED is not
    // put at all while P_OT is. The three cases show when an older field steps in.
    for (const auto& [field, text] : {std::pair{u"FNOM_P"_s, u"000007"_s}, {u"NUMPRED"_s, u""_s},
                                      {u"P_NL"_s, u"Р-старое"_s}, {u"P_DL"_s, u"01.01.1999"_s},
                                      {u"D1PRED"_s, u"02.02.2002"_s}, {u"P_OT"_s, u"60"_s}, {u"FSLKT"_s, u"0"_s}})
        table->PutFieldText(field, text);
    table->Commit();
    table->GoTop();
    TPassportInternal passport;
    EXPECT_EQ(passport.LoadDocument(&archive.module, 0, false), 1);
    // The stored 0 is read as sheet 1.
    EXPECT_EQ(passport.SheetCode(), 1);
    // An empty NUMPRED takes the text of P_NL. The date on the next line stays 02.02.2002, because
    // a filled D1PRED wins over the 01.01.1999 in P_DL.
    EXPECT_EQ(passport.NumPred->GetText(), u"Р-старое"_s);
    EXPECT_EQ(passport.D1Pred->GetText(), u"02.02.2002"_s);
    // The missing sum is taken from P_OT, and P_OT keeps its own 60 as well.
    EXPECT_EQ(passport.SumPred->GetText(), u"60"_s);
    EXPECT_EQ(passport.P_Ot->GetText(), u"60"_s);
    // An empty address: the parts compose it.
    EXPECT_TRUE(passport.ComposeAddress);
}

TEST(PassportInternal, ReadAgainWithoutItsTablesItKeepsWhatItHolds) {
    passporttest::Archive archive;
    TPassportInternal passport;
    passport.TypeValue()->SetText(u"2"_s);
    passport.Exporter->Inn->SetText(u"7701234567"_s);
    passport.Exporter->Country->Code()->SetTextDirect(u"643"_s);
    passport.Permits->Row(1)->SetCellText(0, u"Р-15"_s);
    // With no module to read from, the call still returns the sheet held, 2, and must not clear
    // the values or the permit rows.
    EXPECT_EQ(passport.LoadDocument(nullptr, 0, false), 2);
    EXPECT_EQ(passport.Exporter->Inn->GetText(), u"7701234567"_s);
    EXPECT_EQ(passport.Permits->RowCount(), 1);
}

// The search results are compared as pointers: the member itself has to answer, not another one
// with the same text.
TEST(PassportInternal, SearchInMemberOrderDirectionAndResident) {
    TPassportInternal passport;
    EXPECT_EQ(passport.FindHeaderValue(u"FNOM_P"_s, 3), passport.tzFNOMP());
    EXPECT_EQ(passport.FindHeaderValue(u"FSLKT"_s, 3), passport.TypeValue());
    // The banks share their fixed fields: the first one answers.
    EXPECT_EQ(passport.FindHeaderValue(u"G285"_s, 3), passport.ImpBank->G285);
    EXPECT_EQ(passport.FindHeaderValue(u"P0_4N"_s, 3), passport.Header->Nam117_4->NameValue());
    // The search can return a whole table, which is why valueOf needs its cast.
    EXPECT_EQ(passport.FindHeaderValue(u"PERMITS"_s, 3), passport.Permits);
    // The status is saved with the document but is no value of the header tree, so the search does
    // not reach it.
    EXPECT_EQ(passport.FindHeaderValue(u"FSTATUS"_s, 3), nullptr);

    // Sheet 9 sets none of the three directions, and its resident is still the exporter, as for
    // sheet 1. For sheets 2 and 3 it is the importer.
    const struct {
        int sheet;
        bool import, exportPassport, barter;
        TFirmLabel* resident;
    } cases[] = {{1, false, true, false, passport.Exporter},
                 {2, true, false, false, passport.Importer},
                 {3, false, false, true, passport.Importer},
                 {9, false, false, false, passport.Exporter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        // One passport goes through all four sheets, so the answers must follow the current sheet
        // and keep nothing from the one before.
        passport.TypeValue()->SetText(QString::number(c.sheet));
        EXPECT_EQ(passport.IsImport(), c.import);
        EXPECT_EQ(passport.IsExport(), c.exportPassport);
        EXPECT_EQ(passport.IsTransit(), c.barter);
        EXPECT_EQ(passport.OwnFirm(), c.resident);
    }

    // The registration has to come first, since the factory finds the class by its document kind.
    RegisterPassportDocumentModels();
    std::unique_ptr<TArcDocument> made(CreateDocumentModel(84));
    EXPECT_NE(dynamic_cast<TPassportInternal*>(made.get()), nullptr);
}

TEST(PassportInternal, TheBankCodeAndTheNumbersFirstPartFollowEachOther) {
    // In "5/12345678/1234" the eight-digit piece is the code, and both sides end as 12345678, the
    // typed one included. "5/123" has no such piece and passes over unchanged. A null in the last
    // column marks a state in which the other side must stay empty.
    const struct {
        uint8_t state;
        bool bankTyped;
        const char* typed;
        const char* both;
    } cases[] = {
        {dsIdle, true, "5/12345678/1234", "12345678"},
        {dsIdle, false, "87654321", "87654321"},
        {dsIdle, false, "5/123", "5/123"},
        {dsConverting, true, "1/12345678/123/4567890", "12345678"},
        {dsLoading, false, "11111111", "11111111"},
        {dsSaving, true, "22222222", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new passport for each case, so that no text left by the case before can pass for a
        // reaction.
        TPassportInternal passport;
        const TDocStateScope state(passport, c.state, dsIdle);
        TValue* bank = passport.ImpBank->OkpoText->Number;
        TValue* first = passport.Header->Name_1;
        (c.bankTyped ? bank : first)->SetText(QString::fromUtf8(c.typed));
        if (!c.both) {
            EXPECT_EQ((c.bankTyped ? first : bank)->GetText(), QString());
            continue;
        }
        EXPECT_EQ(bank->GetText(), QString::fromUtf8(c.both));
        EXPECT_EQ(first->GetText(), QString::fromUtf8(c.both));
    }
}

TEST(PassportInternal, TheSheetGivesTheTermsTheirDirection) {
    TPassportInternal passport;
    // The terms belong to the contract and stay the same object while the sheet changes, so one
    // pointer serves all the cases.
    TUslov* terms = passport.Contract->Uslov;
    const struct {
        const char* sheet;
        const char* kind;
        const char* kind2;
    } cases[] = {{"1", "Export", "Imp_Exp"},
                 {"2", "Import", "Imp_Exp"},
                 {"3", "Barter", "Barter"},
                 {"9", "Barter", "Barter"}};
    for (const auto& c : cases) {
        passport.TypeValue()->SetText(QString::fromUtf8(c.sheet));
        // Sheet 9 gets the Barter texts like sheet 3, though IsTransit is false for it. The two
        // texts are joined so that a failure shows both.
        EXPECT_EQ(terms->DealKind + u'/' + terms->DealKind2, QString::fromUtf8(c.kind) + u'/' + QString::fromUtf8(c.kind2))
            << c.sheet;
    }
}

TEST(PassportInternal, TheAddressIsComposedFromItsPartsUntilItIsTyped) {
    TPassportInternal passport;
    EXPECT_TRUE(passport.ComposeAddress);
    TStrLines* parts = passport.DetailedAddr;
    parts->Line(0)->SetText(u"Московская обл."_s);
    parts->Line(2)->SetText(u" Химки "_s);
    parts->Line(4)->SetText(u"Ленина"_s);
    parts->Line(5)->SetText(u"5"_s);
    parts->Line(6)->SetText(u"2"_s);
    parts->Line(7)->SetText(u"17"_s);
    EXPECT_EQ(passport.Exporter->Adress->GetText(), u"Московская обл. Химки Ленина д. 5 корп. 2 кв. 17"_s);
    EXPECT_TRUE(passport.Modified());

    // Typing the address turns composing off, so the flat number 18 on the line below no longer
    // reaches it.
    passport.Exporter->Adress->SetText(u"своими словами"_s);
    EXPECT_FALSE(passport.ComposeAddress);
    parts->Line(7)->SetText(u"18"_s);
    EXPECT_EQ(passport.Exporter->Adress->GetText(), u"своими словами"_s);

    // While the passport is not idle the parts compose nothing.
    passport.ComposeAddress = true;
    {
        // The flag was just set to true again, so the state alone holds the composing back here.
        const TDocStateScope loading(passport, dsLoading, dsIdle);
        parts->Line(7)->SetText(u"19"_s);
    }
    EXPECT_EQ(passport.Exporter->Adress->GetText(), u"своими словами"_s);
    // A direct call composes at once and picks up the 19 put in during the loading. The address it
    // writes does not count as typed: the flag stays true.
    passport.ComposeExporterAddress();
    EXPECT_EQ(passport.Exporter->Adress->GetText(), u"Московская обл. Химки Ленина д. 5 корп. 2 кв. 19"_s);
    EXPECT_TRUE(passport.ComposeAddress);
}

}  // namespace
