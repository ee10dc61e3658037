// The document window's pickers over fixture books worked by the scripted user: the organisation blocks
// filled from the domestic and foreign books, the country and category books, and the OKPO check.
#include "DocWindowTestSupport.h"

#include "core/ui/ApolloGrid.h"
#include "model/boxes/Country.h"
#include "model/boxes/RegTamNo.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "refdata/books/BooksFixture.h"
#include "refdata/books/OrgBooks.h"
#include "support/FormScript.h"
#include "ui/docwindow/DocPickers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

class DocPickersTest : public books_test::BooksFixture {
  protected:
    DocPickersTest() {
        ProgramDir = WorkDir;
        ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
        doc = new TDclMainInternal;
        form.BindDocument(doc);
    }
    void onBook(std::function<void(TfrmSprav&)> work) {
        script.act([work](QDialog& d) { work(static_cast<TfrmSprav&>(d)); });
    }
    static void choose(TfrmSprav& b, uint32_t rec) {
        b.grdBase->GotoRecord(rec);
        b.szBase->go(rec);
        b.acChoiceExecute();
    }
    static void cancel(TfrmSprav& b) { b.acExitExecute(); }

    // Two organisations: a branch by its head's name with a second address in parts, and a head
    // organisation whose second address is one text. The book lacks NOMR3 and OGRN.
    void makeDomesticBook() {
        makeTable("SHARED/REG_TI.DBF",
                  {{"INN", 'C', 12},        {"ZAYV", 'C', 20},      {"INDEX", 'C', 6},     {"SITI", 'C', 12},
                   {"FULL_ADR", 'C', 30},   {"TELEFON", 'C', 10},   {"TELEFAX", 'C', 10},  {"THROUGH", 'C', 10},
                   {"NOMR1", 'C', 4},       {"NOMR2", 'C', 11},     {"KPP", 'C', 9},       {"NKUCH", 'C', 8},
                   {"DKUCH", 'D', 8},       {"ISHEADFIRM", 'L', 1}, {"ZAYV_", 'C', 12},    {"COUNTRYKOD", 'C', 3},
                   {"COUNTRY", 'C', 10},    {"INDEX_", 'C', 6},     {"SITI_", 'C', 10},    {"ADRESS_", 'C', 12},
                   {"FULL_ADR_", 'C', 20},  {"TELEFON_", 'C', 8},   {"P_DOCCODE", 'C', 5}, {"P_ABBREV", 'C', 5},
                   {"P_DOCUM", 'C', 10},    {"P_SERIA", 'C', 6},    {"P_NDOCUM", 'C', 8},  {"P_DFROM", 'D', 8},
                   {"P_ORG", 'C', 6},       {"RTN_KT", 'C', 8},     {"RTN_NK", 'C', 4},      {"INN_SUBJ", 'C', 12}},
                  {{u"7701000001"_s, u"ООО Альфа"_s, u"101000"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"111"_s,
                    u"222"_s, u"через"_s, u"0001"_s, u"45000000000"_s, u"770101001"_s, u"12/34"_s, u"20030201"_s,
                    u"F"_s, u"Головная"_s, u"643"_s, u"РОССИЯ"_s, u"190000"_s, u"Питер"_s, u"Невский"_s, u""_s,
                    u"333"_s, u"21"_s, u"ПАС"_s, u"Паспорт"_s, u"45 01"_s, u"123456"_s, u"20000101"_s, u"ОВД"_s,
                    u"10005000"_s, u"0001"_s, u"7709999999"_s},
                   {u"7702000002"_s, u"ООО Бета"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                    u""_s, u""_s, u"T"_s, u""_s, u""_s, u""_s, u"190000"_s, u"Питер"_s, u"Невский"_s,
                    u"Минск, пр. Мира 5"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                    u""_s, u"7709999999"_s}},
                  {{"INN", "INN"}});
        makeTable("DBF/DOCUM.DBF", {{"KOD", 'C', 5}, {"NAME", 'C', 20}, {"ABBREV", 'C', 5}},
                  {{u"21"_s, u"Паспорт гражданина"_s, u"ПАСП"_s}}, {{"KOD", "KOD"}});
        makeTable("SHARED/USERCUST.DBF", {{"CODE", 'C', 8}, {"NAME", 'C', 20}},
                  {{u"10005000"_s, u"Московская"_s}}, {{"CODE", "CODE"}});
    }

    TestForm form{1};
    TDclMainInternal* doc = nullptr;
    form_script::FormScript script;
};

TEST_F(DocPickersTest, DomesticFirmTakesTheChosenOrganisation) {
    makeDomesticBook();
    TFirmLabel* block = doc->tzGR08;
    doc->tzGR02->Inn->SetText(u"7709999999  "_s);
    block->Okpo->SetText(u"старый"_s);
    block->OGRN->SetText(u"старый"_s);
    QString partnerInn;
    onBook([&](TfrmSprav& b) {
        partnerInn = static_cast<TfrmSpravREG_TI&>(b).ResidentInn;
        choose(b, 1);
    });
    ASSERT_TRUE(ChooseDomesticFirm(form, block));
    EXPECT_EQ(partnerInn, u"7709999999"_s);
    const std::pair<TValue*, QString> expected[] = {
        {block->Index, u"101000"_s},
        {block->City, u"Москва"_s},
        {block->Adress, u"ул. Мира, 1"_s},
        {block->Country->Code(), u"777"_s},
        {block->Tel, u"111"_s},
        {block->Fax, u"222"_s},
        {block->Name, u"ООО Альфа"_s},
        {block->Through, u"через"_s},
        {block->Kateg, u"0001"_s},
        {block->Soato, u"45000000000"_s},
        {block->Okpo, QString()},
        {block->OGRN, QString()},
        {block->Inn, u"7701000001"_s},
        {block->KPP, u"770101001"_s},
        {block->NKUch, u"12/34"_s},
        {block->DKUch, u"01.02.2003"_s},
        {block->Name_g, u"Головная"_s},
        {block->Country_g->Code(), u"643"_s},
        {block->Country_g->NameValue(), u"РОССИЯ"_s},
        {block->Index_g, u"190000"_s},
        {block->City_g, u"Питер"_s},
        {block->Adress_g, u"Невский"_s},
        {block->Tel_g, u"333"_s},
        {block->UdLic->CodeVid->Code(), u"21"_s},
        {block->UdLic->CodeVid->NameValue(), u"ПАС"_s},
        {block->UdLic->Number, u"Паспорт"_s},
        {block->UdLic->SerNumber, u"45 01"_s},
        {block->UdLic->Name, u"123456"_s},
        {block->UdLic->DateFrom, u"01.01.2000"_s},
        {block->UdLic->Key, u"ОВД"_s},
        {block->RTN->Code(), u"10005000"_s},
        {block->RTN->AkkredSv(), u"0001"_s},
    };
    for (const auto& [value, text] : expected)
        EXPECT_EQ(value->GetText().trimmed(), text) << value->Name().toStdString();
    EXPECT_TRUE(block->IsPodrazd->GetAsBoolean());  // a head's name makes a branch

    // A head organisation flag makes a branch too; a whole second address empties postcode and city.
    onBook([](TfrmSprav& b) { choose(b, 2); });
    ASSERT_TRUE(ChooseDomesticFirm(form, block));
    EXPECT_TRUE(block->IsPodrazd->GetAsBoolean());
    EXPECT_EQ(block->Index_g->GetText(), QString());
    EXPECT_EQ(block->City_g->GetText(), QString());
    EXPECT_EQ(block->Adress_g->GetText().trimmed(), u"Минск, пр. Мира 5"_s);
    EXPECT_EQ(block->Country_g->NameValue()->GetText().trimmed(), u"РОССИЯ"_s);  // a blank COUNTRY is not written
    EXPECT_EQ(block->Country->Code()->GetText(), u"777"_s);

    onBook(cancel);
    EXPECT_FALSE(ChooseDomesticFirm(form, block));
    EXPECT_EQ(block->Inn->GetText().trimmed(), u"7702000002"_s);
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DocPickersTest, DomesticFirmOfTheFirstPartyGetsNoPartnerInn) {
    makeDomesticBook();
    doc->tzGR02->Inn->SetText(u"7709999999"_s);
    QString partnerInn = u"-"_s;
    onBook([&](TfrmSprav& b) {
        partnerInn = static_cast<TfrmSpravREG_TI&>(b).ResidentInn;
        cancel(b);
    });
    EXPECT_FALSE(ChooseDomesticFirm(form, doc->tzGR02));
    EXPECT_EQ(partnerInn, QString());
}

TEST_F(DocPickersTest, ForeignFirmTakesTheChosenPartner) {
    makeTable("SHARED/REG_IN.DBF",
              {{"INN_SUBJ", 'C', 12}, {"ZAYV", 'C', 20}, {"COUNTRY", 'C', 10}, {"INDEX", 'C', 6}, {"SITI", 'C', 10},
               {"ADRESS", 'C', 12}, {"FULL_ADR", 'C', 30}, {"TELEFON", 'C', 8}, {"TELEFAX", 'C', 8},
               {"THROUGH", 'C', 8}, {"NOMR3", 'C', 8}, {"ISKAG", 'L', 1}},
              {{u"7701000001"_s, u"Partner A"_s, u"ГЕРМАНИЯ"_s, u"10115"_s, u"Berlin"_s, u"Unter 1"_s, u""_s,
                u"49-1"_s, u"49-2"_s, u"via"_s, u"12345678"_s, u"T"_s},
               {u"7701000001"_s, u"Partner B"_s, u"ФРАНЦИЯ"_s, u"75001"_s, u"Paris"_s, u"Rue 2"_s,
                u"Paris, Rue de Rivoli 2"_s, u""_s, u""_s, u""_s, u"87654321"_s, u"F"_s},
               {u"7702000002"_s, u"Other"_s}});
    TFirmLabel* block = doc->tzGR02;
    QString condition;
    onBook([&](TfrmSprav& b) {
        condition = b.ActiveCondition();
        choose(b, 1);
    });
    ASSERT_TRUE(ChooseForeignFirm(form, block, u"7701000001"_s));
    EXPECT_TRUE(condition.contains(u"INN_SUBJ="_s + XbaseLiteralText(u"7701000001  "_s))) << condition.toStdString();
    EXPECT_EQ(block->Country->NameValue()->GetText().trimmed(), u"ГЕРМАНИЯ"_s);
    EXPECT_EQ(block->Index->GetText().trimmed(), u"10115"_s);
    EXPECT_EQ(block->City->GetText().trimmed(), u"Berlin"_s);
    EXPECT_EQ(block->Adress->GetText().trimmed(), u"Unter 1"_s);
    EXPECT_EQ(block->Tel->GetText().trimmed(), u"49-1"_s);
    EXPECT_EQ(block->Fax->GetText().trimmed(), u"49-2"_s);
    EXPECT_EQ(block->Name->GetText().trimmed(), u"Partner A"_s);
    EXPECT_EQ(block->Through->GetText().trimmed(), u"via"_s);
    EXPECT_EQ(block->Okpo->GetText().trimmed(), u"12345678"_s);
    EXPECT_TRUE(block->IsKontragent->GetAsBoolean());

    // A full address replaces postcode and city; a registration number not applicable stays empty.
    block->Okpo->SetState(fsNotApplicable);
    onBook([](TfrmSprav& b) { choose(b, 2); });
    ASSERT_TRUE(ChooseForeignFirm(form, block, u"7701000001"_s));
    EXPECT_EQ(block->Index->GetText(), QString());
    EXPECT_EQ(block->City->GetText(), QString());
    EXPECT_EQ(block->Adress->GetText(), u"Paris, Rue de Rivoli 2"_s);
    EXPECT_EQ(block->Okpo->GetText(), QString());
    EXPECT_FALSE(block->IsKontragent->GetAsBoolean());

    onBook(cancel);
    EXPECT_FALSE(ChooseForeignFirm(form, block, u"7701000001"_s));
    EXPECT_EQ(block->Name->GetText().trimmed(), u"Partner B"_s);
}

TEST_F(DocPickersTest, CountryBookTitledWithTheCaption) {
    makeTable("DBF/OKSMT.DBF", {{"KOD", 'C', 3}, {"NAME", 'C', 20}},
              {{u"276"_s, u"ГЕРМАНИЯ"_s}, {u"250"_s, u"ФРАНЦИЯ"_s}}, {{"KOD", "KOD"}, {"NAME", "NAME"}});
    TCountry* item = doc->tzGR15;
    item->NameValue()->SetTextDirect(u"ГЕРМАНИЯ"_s);
    QString title, openedOn;
    onBook([&](TfrmSprav& b) {
        title = b.windowTitle();
        openedOn = b.szBase->FieldAsTrimString(u"KOD"_s);
        choose(b, 2);
    });
    ASSERT_TRUE(ChooseCountry(form, item, u"Страна отправления"_s, u"276"_s));
    EXPECT_EQ(title, u"Страна отправления"_s);
    EXPECT_EQ(openedOn, u"276"_s);  // the default code when the item's is blank
    EXPECT_EQ(item->Code()->GetText(), u"250"_s);
    EXPECT_EQ(item->NameValue()->GetText().trimmed(), u"ФРАНЦИЯ"_s);

    onBook(cancel);
    EXPECT_FALSE(ChooseCountry(form, item, u"Страна отправления"_s, QString()));
    EXPECT_EQ(item->Code()->GetText(), u"250"_s);
}

TEST_F(DocPickersTest, CategoryTakesTheAnswerOrKeepsItsCode) {
    makeTable("DBF/KLASPR.DBF", {{"KOD", 'C', 2}, {"NAIM", 'C', 20}}, {{u"01"_s, u"Малое"_s}, {u"02"_s, u"Среднее"_s}},
              {{"KOD", "KOD"}});
    TValue* value = doc->tzGR02->Kateg;
    value->SetText(u"01"_s);
    onBook([](TfrmSprav& b) { choose(b, 2); });
    PickEnterpriseCategory(form, value);
    EXPECT_EQ(value->GetText(), u"02"_s);
    onBook(cancel);
    PickEnterpriseCategory(form, value);
    EXPECT_EQ(value->GetText(), u"02"_s);
}

TEST_F(DocPickersTest, OkpoCheckAsksOnlyForABadCheckDigit) {
    auto* box = new TExtLabelVar(form.box->parentWidget());
    box->setObjectName(u"dbe"_s + doc->tzGR02->Okpo->StoredFieldName());
    form.FEditor = new vcl::PictureEdit(&form);
    struct Case {
        QString text;
        int answer;  // 0: no question
        bool accepted;
    };
    for (const Case& c : {Case{u"   "_s, 0, true}, Case{u" 28303883 "_s, 0, true}, Case{u"28303884"_s, rtl::mrYes, true},
                          Case{u"28303884"_s, rtl::mrNo, false}, Case{u"3170669078"_s, rtl::mrNo, false}}) {
        rtl::ScriptedQuestioner user;
        if (c.answer)
            user.answer(c.answer);
        form.FEditor->setValue(c.text);
        bool accept = false;
        ValidateOkpo(form, box, accept);
        EXPECT_EQ(accept, c.accepted) << c.text.toStdString();
        ASSERT_EQ(user.questions().size(), c.answer ? 1u : 0u) << c.text.toStdString();
        if (c.answer) {
            EXPECT_EQ(user.questions()[0].text, kOkpoCheckQuestion);
        }
    }
    // A box whose value the document lacks passes; INN and account boxes take anything.
    rtl::ScriptedQuestioner user;
    QWidget other;
    other.setObjectName(u"dbeNOSUCH"_s);
    form.FEditor->setValue(u"28303884"_s);
    for (auto [check, sender] : {std::pair{&ValidateOkpo, static_cast<QObject*>(&other)},
                                 {&ValidateInn, static_cast<QObject*>(box)}, {&ValidateAccount, static_cast<QObject*>(box)}}) {
        bool accept = false;
        check(form, sender, accept);
        EXPECT_TRUE(accept);
    }
    EXPECT_TRUE(user.questions().empty());
}

}  // namespace
