// The document window's pickers over fixture books worked by the scripted user: the generic reference
// picker and its family, the organisation blocks filled from the domestic and foreign books, the country
// and category books, the calendar, the kind of payment, the delivery terms and the OKPO check.
#include "DocPickerSupport.h"

#include "model/boxes/Country.h"
#include "model/boxes/RegTamNo.h"
#include "model/boxes/Units.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/books/OrgBooks.h"
#include "ui/docwindow/DocPickers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

class DocPickersTest : public PickerFixture<TDclMainInternal> {
  protected:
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

};

// A reference pair of the tests that looks nothing up itself, so what a picker writes stays to be seen.
class QuietPair : public TSpravValue {
  public:
    QuietPair(TGraphParent* parent) : TSpravValue(u"Pair"_s, parent, {u"FV25"_s, u"FV25N"_s}, true, false) {}
    bool Lookup(int) override { return false; }
};

TEST_F(DocPickersTest, GenericPickerWritesTheKeyToldAndTheNameUntold) {
    makeTable("DBF/TRANSP.DBF", {{"KOD", 'C', 2}, {"NAME", 'C', 20}, {"FULL", 'C', 20}},
              {{u"10"_s, u"Морской"_s, u"Морской транспорт"_s}, {u"20"_s, u"Ж/д"_s, u"Железная дорога"_s}},
              {{"KOD", "KOD"}});
    auto* pair = new QuietPair(doc);
    pair->Code()->SetTextDirect(u" 20 "_s);
    int codeTold = 0, nameTold = 0;
    pair->Code()->OnChange = [&](TValue*) { ++codeTold; };
    pair->NameValue()->OnChange = [&](TValue*) { ++nameTold; };
    QString openedOn, title;
    Qt::CursorShape inside = Qt::BusyCursor;
    onShow([&](TfrmSprav& b) {
        openedOn = b.szBase->FieldAsTrimString(u"KOD"_s);
        title = b.windowTitle();
        inside = vcl::currentCursor();
        choose(b, 1);
    });
    QString name = u"было"_s;
    {
        const vcl::BusyCursor busy;
        ASSERT_TRUE(PickFromSprav(form, u"Вид транспорта"_s, u"TRANSP.DBF"_s, QString(), u"FULL"_s, {}, name,
                                  pair->Code(), QString(), QString(), u"KOD"_s));
        EXPECT_EQ(vcl::currentCursor(), Qt::WaitCursor);  // the cursor before the picker is back
    }
    EXPECT_EQ(inside, Qt::ArrowCursor);
    EXPECT_EQ(openedOn, u"20"_s);  // positioned on the trimmed text
    EXPECT_EQ(title, u"Вид транспорта"_s);
    EXPECT_EQ(name, u"Морской транспорт"_s);
    EXPECT_EQ(pair->Code()->GetText(), u"10"_s);
    EXPECT_EQ(pair->NameValue()->GetText(), u"Морской транспорт"_s);
    EXPECT_EQ(codeTold, 1);
    EXPECT_EQ(nameTold, 0);

    // Cancelled: false, nothing written, the result text as passed.
    onShow(cancel);
    name = u"было"_s;
    EXPECT_FALSE(PickFromSprav(form, u"Вид транспорта"_s, u"TRANSP.DBF"_s, QString(), u"FULL"_s, {}, name,
                               pair->Code(), QString(), QString(), u"KOD"_s));
    EXPECT_EQ(name, u"было"_s);
    EXPECT_EQ(pair->Code()->GetText(), u"10"_s);
    EXPECT_EQ(codeTold, 1);
}

TEST_F(DocPickersTest, FamilyMembersOpenTheirOwnBooks) {
    struct Member {
        const char* table;
        std::function<bool(TValue*)> pick;
    };
    const Member members[] = {
        {"DBF/REJ_DOP.DBF", [this](TValue* v) { return PickExtraRegime(form, u"Доп"_s, v); }},
        {"DBF/GARANT.DBF", [this](TValue* v) { return PickGuaranteeKind(form, u"Гарантия"_s, v); }},
        {"DBF/HAR_SDLK.DBF", [this](TValue* v) { return PickDealNature(form, u"Сделка"_s, v); }},
        {"DBF/TRANSP.DBF", [this](TValue* v) { return PickTransportKind(form, u"Транспорт"_s, v); }},
    };
    for (const Member& m : members) {
        makeTable(m.table, {{"KOD", 'C', 3}, {"NAME", 'C', 10}}, {{u"001"_s, u"один"_s}, {u"002"_s, u"два"_s}},
                  {{"KOD", "KOD"}});
        TValue value(u"V"_s, nullptr, {u"FVX"_s});
        QString table;
        onShow([&](TfrmSprav& b) {
            table = b.szBase->GetNormalName().section(u'\\', -1);
            choose(b, 2);
        });
        EXPECT_TRUE(m.pick(&value)) << m.table;
        EXPECT_EQ(table.toUpper(), QString::fromLatin1(m.table).mid(4)) << m.table;
        EXPECT_EQ(value.GetText(), u"002"_s) << m.table;
        onShow(cancel);
        EXPECT_FALSE(m.pick(&value)) << m.table;
    }

    // The unit block is bound as a whole; the unit book is keyed by KOD too.
    makeTable("DBF/ED_IZM2.DBF", {{"KOD", 'C', 3}, {"NAME", 'C', 10}}, {{u"166"_s, u"кг"_s}, {u"796"_s, u"шт"_s}},
              {{"KOD", "KOD"}});
    TEdIzm unit(u"Unit"_s, doc, {u"FV41A"_s, u"FV41B"_s, u"FV41C"_s}, false);
    onShow([](TfrmSprav& b) { choose(b, 2); });
    EXPECT_TRUE(PickUnitOfMeasure(form, u"Единица"_s, &unit));
    EXPECT_EQ(unit.Code()->GetText(), u"796"_s);
}

TEST_F(DocPickersTest, PaymentTermsAreKeyedByDirectionAndScopedToMarkedTerms) {
    makeTable("DBF/SROK_VAL.DBF", {{"IMPORT", 'C', 2}, {"EXPORT", 'C', 2}, {"T", 'C', 1}},
              {{u"I1"_s, u"E1"_s, u"T"_s}, {u"I2"_s, u"E2"_s, u"F"_s}}, {{"IMPORT", "T+IMPORT"}, {"EXPORT", "T+EXPORT"}});
    TValue term(u"Term"_s, nullptr, {u"FV20T"_s});
    QString order;
    onShow([&](TfrmSprav& b) {
        order = b.szBase->indexName();
        choose(b, 1);
    });
    EXPECT_TRUE(PickPaymentTerm(form, &term));
    EXPECT_EQ(order, u"IMPORT"_s);  // the declaration of the fixture imports
    EXPECT_EQ(term.GetText(), u"I1"_s);
}

TEST_F(DocPickersTest, SettlementFormTakesTheAnswerEvenWhenCancelled) {
    makeTable("DBF/FORM_RAS.DBF", {{"KOD", 'C', 2}, {"NAME", 'C', 20}}, {{u"01"_s, u"Аккредитив"_s}, {u"02"_s, u"Инкассо"_s}},
              {{"KOD", "KOD"}});
    TValue item(u"Form"_s, nullptr, {u"FV20B"_s});
    item.SetText(u"01"_s);
    QStringList columns;
    onShow([&](TfrmSprav& b) {
        columns = b.Columns;
        choose(b, 2);
    });
    PickSettlementForm(form, &item);
    EXPECT_EQ(columns, (QStringList{u"KOD=Код"_s, u"NAME=Обязательства"_s}));
    EXPECT_EQ(item.GetText(), u"02"_s);
    onShow(cancel);
    PickSettlementForm(form, &item);
    EXPECT_EQ(item.GetText(), u"02"_s);
}

TEST_F(DocPickersTest, RailwayStationCodeIsCutToFive) {
    makeTable("DBF/RAILWAY.DBF", {{"KOD", 'C', 6}, {"NAME", 'C', 20}},
              {{u"123456"_s, u"Москва-Товарная"_s}, {u""_s, u"Без кода"_s}}, {{"KOD", "KOD"}});
    TValue code(u"Code"_s, nullptr, {u"FV30K"_s}), name(u"Name"_s, nullptr, {u"FV30N"_s});
    code.SetText(u"999"_s);
    name.SetText(u"Прежняя"_s);
    onShow([](TfrmSprav& b) { choose(b, 1); });
    EXPECT_TRUE(PickRailwayStation(form, u"Станция"_s, &code, &name));
    EXPECT_EQ(code.GetText(), u"12345"_s);
    EXPECT_EQ(name.GetText(), u"Москва-Товарная"_s);
    // A record without a code changes nothing.
    onShow([](TfrmSprav& b) { choose(b, 2); });
    EXPECT_FALSE(PickRailwayStation(form, u"Станция"_s, &code, &name));
    EXPECT_EQ(code.GetText(), u"12345"_s);
    EXPECT_EQ(name.GetText(), u"Москва-Товарная"_s);
}

TEST_F(DocPickersTest, DeliveryTermsWriteCodeAndLetters) {
    makeTable("DBF/USL_POST.DBF", {{"KOD", 'C', 4}, {"BKV", 'C', 5}, {"SBKV", 'C', 5}, {"NAME", 'C', 20}},
              {{u"0123"_s, u"EXWXX"_s, u""_s, u"Франко завод"_s}}, {{"KOD", "KOD"}});
    TUslov terms(u"Terms"_s, doc, {u"FV20A"_s, u"FV20L"_s, u"FV20P"_s, u"FV20B"_s, u"FV20C"_s});
    onShow([](TfrmSprav& b) { choose(b, 1); });
    EXPECT_TRUE(PickDeliveryTerms(form, &terms));
    EXPECT_EQ(terms.CodeNum()->GetText(), u"01"_s);
    EXPECT_EQ(terms.CodeAlf()->GetText(), u"EXW"_s);
    onShow(cancel);
    EXPECT_FALSE(PickDeliveryTerms(form, &terms));
    EXPECT_EQ(terms.CodeNum()->GetText(), u"01"_s);
}

TEST_F(DocPickersTest, PaymentKindListsPreselectionClearingAndTheDefault) {
    const QString savedDefault = DefaultPaymentMethod();
    struct Case {
        int kind;
        bool clearing;
        QString current;
        int press;  // place from 0
        bool tick;
        QStringList offered;
        int preselected;  // place from 0
        QString answer;
    };
    const QStringList short_{u"БН"_s, u"КТ"_s, u"УН"_s, u"ПС"_s};
    const QStringList long_{u"БН"_s, u"КТ"_s, u"ОП"_s, u"РП"_s, u"УН"_s, u"ПС"_s, u"УР"_s};
    for (const Case& c : {Case{1, true, u"КТ"_s, 4, false, short_ + QStringList{u"Очистить"_s}, 1, QString()},
                          Case{2, false, u"ПС"_s, 0, true, short_, 3, u"БН"_s},
                          Case{0, false, u"ЗЗ"_s, 6, true, long_, 0, u"УР"_s}}) {
        DefaultPaymentMethod() = u"БН"_s;
        QStringList offered;
        int preselected = -1;
        script.act([&](QDialog& d) {
            for (int i = 0; auto* b = d.findChild<QPushButton*>(u"BTN%1"_s.arg(i)); ++i) {
                offered << b->text().trimmed();
                if (b->isDefault())
                    preselected = i;
                EXPECT_TRUE(b->text().startsWith(u"  "_s) || b->text() == u"Очистить"_s);
            }
            EXPECT_EQ(d.windowTitle(), kPaymentKindTitle);
            d.findChild<QCheckBox*>()->setChecked(c.tick);
            d.findChild<QPushButton*>(u"BTN%1"_s.arg(c.press))->click();
        });
        QString answer = u"-"_s;
        EXPECT_TRUE(PickPaymentKind(c.current, c.kind, answer, c.clearing));
        EXPECT_EQ(offered, c.offered) << c.kind;
        EXPECT_EQ(preselected, c.preselected) << c.kind;
        EXPECT_EQ(answer, c.answer) << c.kind;
        EXPECT_EQ(DefaultPaymentMethod(), c.tick ? c.answer : u"БН"_s) << c.kind;
    }
    // Closed without a choice: the text stays.
    script.act([](QDialog& d) { d.reject(); });
    QString answer;
    EXPECT_FALSE(PickPaymentKind(u"УН"_s, 1, answer, true));
    EXPECT_EQ(answer, u"УН"_s);
    DefaultPaymentMethod() = savedDefault;

    // The button's tag is the list kind, and its value takes the answer.
    QToolButton button(&form);
    button.setObjectName(u"abtn"_s + doc->tzGR02->Kateg->StoredFieldName());
    vcl::setTag(&button, 1);
    QStringList offered;
    script.act([&](QDialog& d) {
        for (int i = 0; auto* b = d.findChild<QPushButton*>(u"BTN%1"_s.arg(i)); ++i)
            offered << b->text().trimmed();
        d.findChild<QPushButton*>(u"BTN1"_s)->click();
    });
    PickPaymentKindOfButton(form, &button);
    EXPECT_EQ(offered, short_);  // no clearing
    EXPECT_EQ(doc->tzGR02->Kateg->GetText(), u"КТ"_s);
}

TEST_F(DocPickersTest, CalendarSetsTheDateOfTheButtonsValue) {
    TValue* date = doc->tzGR02->DKUch;
    date->Description().FieldType = u'D';
    date->SetText(u"01.02.2003"_s);
    QToolButton button(&form);
    button.setObjectName(u"abtn"_s + date->StoredFieldName());
    QDate openedOn;
    script.act([&](QDialog& d) {
        auto* calendar = d.findChild<QCalendarWidget*>();
        openedOn = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2024, 5, 17));
        d.accept();
    });
    EXPECT_TRUE(PickDate(form, &button, false));
    EXPECT_EQ(openedOn, QDate(2003, 2, 1));
    EXPECT_EQ(date->GetText(), u"17.05.2024"_s);
    // A value that cannot be edited is found only by name alone.
    date->SetState(fsReadOnly);
    EXPECT_FALSE(PickDate(form, &button, false));
    script.act([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(PickDate(form, &button, true));
    EXPECT_EQ(date->GetText(), u"17.05.2024"_s);
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DocPickersTest, DomesticFirmTakesTheChosenOrganisation) {
    makeDomesticBook();
    TFirmLabel* block = doc->tzGR08;
    doc->tzGR02->Inn->SetText(u"7709999999  "_s);
    block->Okpo->SetText(u"старый"_s);
    block->OGRN->SetText(u"старый"_s);
    QString partnerInn;
    onShow([&](TfrmSprav& b) {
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
    onShow([](TfrmSprav& b) { choose(b, 2); });
    ASSERT_TRUE(ChooseDomesticFirm(form, block));
    EXPECT_TRUE(block->IsPodrazd->GetAsBoolean());
    EXPECT_EQ(block->Index_g->GetText(), QString());
    EXPECT_EQ(block->City_g->GetText(), QString());
    EXPECT_EQ(block->Adress_g->GetText().trimmed(), u"Минск, пр. Мира 5"_s);
    EXPECT_EQ(block->Country_g->NameValue()->GetText().trimmed(), u"РОССИЯ"_s);  // a blank COUNTRY is not written
    EXPECT_EQ(block->Country->Code()->GetText(), u"777"_s);

    onShow(cancel);
    EXPECT_FALSE(ChooseDomesticFirm(form, block));
    EXPECT_EQ(block->Inn->GetText().trimmed(), u"7702000002"_s);
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DocPickersTest, DomesticFirmOfTheFirstPartyGetsNoPartnerInn) {
    makeDomesticBook();
    doc->tzGR02->Inn->SetText(u"7709999999"_s);
    QString partnerInn = u"-"_s;
    onShow([&](TfrmSprav& b) {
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
    onShow([&](TfrmSprav& b) {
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
    onShow([](TfrmSprav& b) { choose(b, 2); });
    ASSERT_TRUE(ChooseForeignFirm(form, block, u"7701000001"_s));
    EXPECT_EQ(block->Index->GetText(), QString());
    EXPECT_EQ(block->City->GetText(), QString());
    EXPECT_EQ(block->Adress->GetText(), u"Paris, Rue de Rivoli 2"_s);
    EXPECT_EQ(block->Okpo->GetText(), QString());
    EXPECT_FALSE(block->IsKontragent->GetAsBoolean());

    onShow(cancel);
    EXPECT_FALSE(ChooseForeignFirm(form, block, u"7701000001"_s));
    EXPECT_EQ(block->Name->GetText().trimmed(), u"Partner B"_s);
}

TEST_F(DocPickersTest, CountryBookTitledWithTheCaption) {
    makeTable("DBF/OKSMT.DBF", {{"KOD", 'C', 3}, {"NAME", 'C', 20}},
              {{u"276"_s, u"ГЕРМАНИЯ"_s}, {u"250"_s, u"ФРАНЦИЯ"_s}}, {{"KOD", "KOD"}, {"NAME", "NAME"}});
    TCountry* item = doc->tzGR15;
    item->NameValue()->SetTextDirect(u"ГЕРМАНИЯ"_s);
    QString title, openedOn;
    onShow([&](TfrmSprav& b) {
        title = b.windowTitle();
        openedOn = b.szBase->FieldAsTrimString(u"KOD"_s);
        choose(b, 2);
    });
    ASSERT_TRUE(ChooseCountry(form, item, u"Страна отправления"_s, u"276"_s));
    EXPECT_EQ(title, u"Страна отправления"_s);
    EXPECT_EQ(openedOn, u"276"_s);  // the default code when the item's is blank
    EXPECT_EQ(item->Code()->GetText(), u"250"_s);
    EXPECT_EQ(item->NameValue()->GetText().trimmed(), u"ФРАНЦИЯ"_s);

    onShow(cancel);
    EXPECT_FALSE(ChooseCountry(form, item, u"Страна отправления"_s, QString()));
    EXPECT_EQ(item->Code()->GetText(), u"250"_s);
}

TEST_F(DocPickersTest, CategoryTakesTheAnswerOrKeepsItsCode) {
    makeTable("DBF/KLASPR.DBF", {{"KOD", 'C', 2}, {"NAIM", 'C', 20}}, {{u"01"_s, u"Малое"_s}, {u"02"_s, u"Среднее"_s}},
              {{"KOD", "KOD"}});
    TValue* value = doc->tzGR02->Kateg;
    value->SetText(u"01"_s);
    onShow([](TfrmSprav& b) { choose(b, 2); });
    PickEnterpriseCategory(form, value);
    EXPECT_EQ(value->GetText(), u"02"_s);
    onShow(cancel);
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
