// The party boxes of the declaration window: box 9 copied or chosen by direction and regime, the
// declarant choice of boxes 14 and 50 with its books, the identifiers kept in step, box A's accounts,
// box 28's bank and box 54's person, each book answered as its user would.
#include "DclFormFixture.h"

#include "core/settings/SetGroupsDecl.h"
#include "model/boxes/Country.h"
#include "model/boxes/GraphA.h"
#include "model/boxes/Schet.h"
#include "model/declaration/Bank.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "support/FormScript.h"
#include "ui/books/Gr28Form.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/PersonCards.h"
#include "ui/books/Pickers.h"
#include "ui/declaration/DclParties.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

class FormDclViewParties : public dcltest::DclFormFixture {
  protected:
    void TearDown() override {
        DclPartyBooks() = {};
        DclFormFixture::TearDown();
    }
    static void fill(TFirmLabel* block, const QString& name, const QString& inn) {
        block->Name->SetText(name);
        block->Inn->SetText(inn);
        block->Okpo->SetText(inn.left(8));
    }
    void click(const QString& button) {
        auto* b = child<QAbstractButton>(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->click();
    }
    static void fillSmGraph(bool on) { Settings()->SetSpecial->FillSmGraph->Value = on; }
};

TEST(DclPartiesRules, CarrierFilterAndLicenceSplit) {
    const struct {
        QString code, name, condition, caption;
    } filters[] = {
        {u""_s, u""_s, u"IsMover"_s, u"Только перевозчики"_s},
        {u"643"_s, u"РОССИЯ"_s, u"IsMover"_s, u"Только перевозчики"_s},
        {u"276"_s, u"ГЕРМАНИЯ"_s, u"IsMover .and. COD_CNTRY==\"276\""_s, u"Только перевозчики, ГЕРМАНИЯ"_s},
        {u"276"_s, u"  "_s, u"IsMover .and. COD_CNTRY==\"276\""_s, u"Только перевозчики, страна код \"276\""_s},
        // A typed code that is no country code never reaches the expression.
        {u"2\")"_s, u""_s, u"IsMover"_s, u"Только перевозчики"_s},
        {u"27"_s, u""_s, u"IsMover"_s, u"Только перевозчики"_s},
    };
    for (const auto& c : filters) {
        const TDclCarrierFilter f = CarrierFilterFor(c.code, c.name);
        EXPECT_EQ(f.Condition, c.condition) << c.code.toStdString();
        EXPECT_EQ(f.Caption, c.caption) << c.code.toStdString();
    }
    const struct {
        QString text;
        bool split;
        int width;
        QString number, second;
    } licences[] = {
        {u"0123/0456/7"_s, true, 10, u"0123"_s, u"0456/7"_s},
        {u"0123456789AB"_s, true, 10, u"0123456789"_s, u""_s},
        {u"0123/0456"_s, false, 4, u"0123/0456"_s, u""_s},
    };
    for (const auto& c : licences) {
        const TDclLicence l = SplitLicence(c.text, c.split, c.width);
        EXPECT_EQ(l.Number, c.number) << c.text.toStdString();
        EXPECT_EQ(l.Second, c.second) << c.text.toStdString();
    }
}

TEST_F(FormDclViewParties, Box9ByDirectionAndRegime) {
    std::vector<TFirmLabel*> domestic;
    DclPartyBooks().DomesticFirm = [&](TDocShowForm&, TFirmLabel* block) {
        domestic.push_back(block);
        return true;
    };
    // An import under 80 asks nothing.
    open(0, u"ИМ"_s, u"80"_s);
    click(u"abtnGR9"_s);
    EXPECT_EQ(domestic, std::vector<TFirmLabel*>{dcl->tzGR09});

    // An export: box 2 or the contract holder; box 2 is copied whole, or referred to under FillSmGraph.
    for (bool reference : {false, true}) {
        fillSmGraph(reference);
        open(0, u"ЭК"_s, u"10"_s);
        fill(dcl->tzGR02, u"ООО Альфа"_s, u"7701000001"_s);
        form_script::FormScript script;
        script.press(u"Отправитель/Экспортёр"_s);
        click(u"abtnGR9"_s);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, u"Лицо, ответственное за финансовое урегулирование"_s);
        EXPECT_EQ(script.asked()[0].buttons, (QStringList{u"Отправитель/Экспортёр"_s, u"Контрактодержатель"_s}));
        EXPECT_EQ(dcl->tzGR09->Name->GetText(), reference ? u"СМ.ГРАФУ 2"_s : u"ООО Альфа"_s);
        EXPECT_EQ(dcl->tzGR09->Inn->GetText().trimmed(), u"7701000001"_s);
    }
    // An import: box 8 or the contract holder; Cancel copies nothing, the contract holder is chosen.
    open(0, u"ИМ"_s, u"40"_s);
    fill(dcl->tzGR08, u"ООО Бета"_s, u"7702000002"_s);
    domestic.clear();
    form_script::FormScript script;
    script.act([](QDialog& d) { d.reject(); }).press(u"Контрактодержатель"_s);
    click(u"abtnGR9"_s);
    EXPECT_TRUE(dcl->tzGR09->Name->GetText().isEmpty());
    click(u"abtnGR9"_s);
    EXPECT_EQ(script.asked()[0].buttons, (QStringList{u"Получатель/Импортёр"_s, u"Контрактодержатель"_s}));
    EXPECT_EQ(domestic, std::vector<TFirmLabel*>{dcl->tzGR09});
}

TEST_F(FormDclViewParties, Boxes2And8ChooseTheirBookByDirection) {
    QStringList calls;
    DclPartyBooks().DomesticFirm = [&](TDocShowForm&, TFirmLabel* block) {
        calls << (block == dcl->tzGR02 ? u"domestic 2"_s : u"domestic 8"_s);
        return true;
    };
    DclPartyBooks().ForeignFirm = [&](TDocShowForm&, TFirmLabel* block, const QString& inn) {
        calls << (block == dcl->tzGR02 ? u"foreign 2 "_s : u"foreign 8 "_s) + inn.trimmed();
        return true;
    };
    const struct {
        QString direction, regime;
        QStringList expected;
    } cases[] = {{u"ЭК"_s, u"10"_s, {u"domestic 2"_s, u"foreign 8 7701000001"_s}},
                 {u"ЭК"_s, u"80"_s, {u"domestic 2"_s, u"domestic 8"_s}},
                 {u"ИМ"_s, u"40"_s, {u"foreign 2 7702000002"_s, u"domestic 8"_s}}};
    for (const auto& c : cases) {
        open(0, c.direction, c.regime);
        dcl->tzGR02->Inn->SetText(u"7701000001"_s);
        dcl->tzGR08->Inn->SetText(u"7702000002"_s);
        calls.clear();
        click(u"abtnGR02"_s);
        click(u"abtnGR08"_s);
        EXPECT_EQ(calls, c.expected) << c.direction.toStdString() << c.regime.toStdString();
    }
}

TEST_F(FormDclViewParties, DeclarantChoicesByKindDirectionAndBox8) {
    const struct {
        int kind;
        QString direction, regime, country8;
        QString title;
        QStringList buttons;
    } cases[] = {
        {0, u"ЭК"_s, u"10"_s, u""_s, u"Декларирующая организация."_s,
         {u"Отправитель/Экспортёр"_s, u"База декларантов (организаций)"_s}},
        {0, u"ЭК"_s, u"80"_s, u""_s, u"Декларирующая организация."_s,
         {u"Отправитель/Экспортёр"_s, u"Получатель/Импортёр"_s, u"База декларантов (организаций)"_s}},
        {0, u"ИМ"_s, u"40"_s, u""_s, u"Декларирующая организация."_s,
         {u"Получатель/Импортёр"_s, u"База декларантов (организаций)"_s}},
        {0, u"ИМ"_s, u"80"_s, u"643"_s, u""_s, {}},  // the declarants' base alone is taken unasked
        {7, u"ИМ"_s, u"40"_s, u""_s, u"Перевозчик."_s,
         {u"Отправитель/Экспортёр"_s, u"Получатель/Импортёр"_s, u"База перевозчиков (Росс)"_s,
          u"База перевозчиков (Иностр)"_s}},
    };
    for (const auto& c : cases) {
        open(c.kind, c.direction, c.regime);
        fill(dcl->tzGR02, u"Альфа"_s, u"7701000001"_s);
        fill(dcl->tzGR08, u"Бета"_s, u"7702000002"_s);
        dcl->tzGR08->Country->Code()->SetText(c.country8);
        int booksOpened = 0;
        DclPartyBooks().DomesticFirms = [&](TGr14Form& picker, const QString&) {
            EXPECT_EQ(picker.Kind(), 4);
            ++booksOpened;
            return int(rtl::mrCancel);
        };
        form_script::FormScript script;
        if (!c.buttons.isEmpty())
            script.act([](QDialog& d) { d.reject(); });
        EXPECT_FALSE(ChooseDeclarantBlock(form.get(), true, dcl->tzGR14));
        if (c.buttons.isEmpty()) {
            EXPECT_TRUE(script.asked().empty());
            EXPECT_EQ(booksOpened, 1);
            continue;
        }
        ASSERT_EQ(script.asked().size(), 1u) << c.kind << c.regime.toStdString();
        EXPECT_EQ(script.asked()[0].title, c.title);
        EXPECT_EQ(script.asked()[0].buttons, c.buttons) << c.kind << c.regime.toStdString();
        EXPECT_EQ(booksOpened, 0);
    }
}

TEST_F(FormDclViewParties, DeclarantFromAnotherBoxEmptiesTheLicence) {
    for (int mode : {1, 12}) {
        open(0, u"ИМ"_s, u"40"_s, mode);
        fill(dcl->tzGR08, u"Бета"_s, u"7702000002"_s);
        dcl->tzGR14->LicN->SetText(u"0123"_s);
        form_script::FormScript script;
        script.press(u"Получатель/Импортёр"_s);
        ASSERT_TRUE(ChooseDeclarantBlock(form.get(), true, dcl->tzGR14));
        EXPECT_EQ(dcl->tzGR14->Name->GetText(), u"Бета"_s);
        EXPECT_EQ(dcl->tzGR14->Inn->GetText().trimmed(), u"7702000002"_s);
        for (TValue* v : {dcl->tzGR14->LicN, dcl->tzGR14->LicNK, dcl->tzGR14->LicD, dcl->tzGR14->LicNC}) {
            EXPECT_TRUE(v->GetText().isEmpty());
            EXPECT_EQ(v->GetState(), mode == 12 ? fsEditable : fsReadOnly) << mode;
        }
        EXPECT_TRUE(dcl->tzGR14->RTN->Code()->GetEditable());
    }
}

TEST_F(FormDclViewParties, DeclarantFromTheDeclarantsBase) {
    TRegTiRecord record;
    record.Zayv = u"ООО Гамма"_s;
    record.FullAdr = u"Москва, Тверская 1"_s;
    record.Inn = u"7703000003"_s;
    record.Nomr3 = u"12345678"_s;
    record.Kpp = u"770301001"_s;
    record.Gr14k = u" 0123/0456 "_s;
    record.Zayv_ = u"ООО Головная"_s;
    const struct {
        bool filterChecked;
        int licNMode, licNKMode, fillMode;
        QString okpo, licN, licNK;
        bool licNKEditable;
    } cases[] = {
        {true, 0, 0, 1, u""_s, u"0123"_s, u"0456"_s, true},
        {false, 1, 0, 1, u"12345678"_s, u"0123/0456"_s, u""_s, false},
        {false, 1, 0, 12, u"12345678"_s, u"0123/0456"_s, u""_s, true},
    };
    for (const auto& c : cases) {
        open(0, u"ИМ"_s, u"40"_s, c.fillMode);
        fill(dcl->tzGR08, u"Бета"_s, u"7702000002"_s);
        dcl->tzGR14->Inn->SetText(u"7703000003"_s);
        dcl->tzGR14->LicN->Description().ModeCode = c.licNMode;
        dcl->tzGR14->LicNK->Description().ModeCode = c.licNKMode;
        QString key;
        DclPartyBooks().DomesticFirms = [&](TGr14Form& picker, const QString& inn) {
            key = inn.trimmed();
            EXPECT_EQ(picker.Book()->ResidentInn.trimmed(), u"7702000002"_s);  // box 14 is not the importer
            picker.Book()->cbFilter->setChecked(c.filterChecked);
            picker.Result = record;
            return int(rtl::mrOk);
        };
        form_script::FormScript script;
        script.press(u"База декларантов (организаций)"_s);
        ASSERT_TRUE(ChooseDeclarantBlock(form.get(), true, dcl->tzGR14));
        TFirmLabel* b = dcl->tzGR14;
        EXPECT_EQ(key, u"7703000003"_s);
        EXPECT_EQ(b->Name->GetText(), u"ООО Гамма"_s);
        EXPECT_EQ(b->Adress->GetText(), u"Москва, Тверская 1"_s);
        EXPECT_EQ(b->Country->Code()->GetText(), u"643"_s);
        EXPECT_EQ(b->Okpo->GetText().trimmed(), c.okpo);
        EXPECT_EQ(b->LicN->GetText().trimmed(), c.licN);
        EXPECT_EQ(b->LicNK->GetText().trimmed(), c.licNK);
        EXPECT_EQ(b->LicNK->GetEditable(), c.licNKEditable);
        EXPECT_TRUE(b->IsPodrazd->GetAsBoolean());
        EXPECT_EQ(b->Name_g->GetText(), u"ООО Головная"_s);
    }
}

TEST_F(FormDclViewParties, CarrierFromTheForeignBaseAndPrincipalOfBox50) {
    open(7, u"ИМ"_s, u"40"_s);
    TFirmLabel* b = dcl->tzGR14;
    b->Country->Code()->SetText(u"250"_s);  // not in the country book: no name
    b->Okpo->SetText(u"11111111"_s);
    DclPartyBooks().ForeignFirms = [&](TGr08Form& picker) {
        EXPECT_EQ(picker.Book()->FilterCaption(), u"Только перевозчики, страна код \"250\""_s);
        EXPECT_TRUE(picker.Book()->cbFilter->isChecked());
        picker.Zayv = u"Trans GmbH"_s;
        picker.Siti = u"Berlin"_s;
        picker.CodCntry = u"276"_s;
        picker.Country = u"ГЕРМАНИЯ"_s;
        return int(rtl::mrOk);
    };
    form_script::FormScript script;
    script.press(u"База перевозчиков (Иностр)"_s);
    ASSERT_TRUE(ChooseDeclarantBlock(form.get(), true, b));
    EXPECT_EQ(b->Name->GetText(), u"Trans GmbH"_s);
    EXPECT_EQ(b->City->GetText(), u"Berlin"_s);
    EXPECT_EQ(b->Country->NameValue()->GetText(), u"ГЕРМАНИЯ"_s);
    EXPECT_TRUE(b->Okpo->GetText().trimmed().isEmpty());

    // Box 50's button asks nothing and opens the principals.
    open(0);
    int kind = 0;
    DclPartyBooks().DomesticFirms = [&](TGr14Form& picker, const QString&) {
        kind = picker.Kind();
        return int(rtl::mrCancel);
    };
    click(u"abtnFV50A"_s);
    EXPECT_EQ(kind, 6);
}

TEST_F(FormDclViewParties, IdentifiersFollowTheDomesticParty) {
    open(0, u"ИМ"_s, u"40"_s);
    fill(dcl->tzGR08, u"Бета"_s, u"7702000002"_s);
    dcl->tzGR08->Kateg->SetText(u"2"_s);
    dcl->tzGR09->Name->SetText(u"см. гр. 8"_s);
    dcl->tzGR14->Name->SetText(u"ООО Гамма"_s);
    form->RunHandler(u"dbeFV8LHaveChanged"_s, nullptr);
    EXPECT_EQ(dcl->tzGR02->Inn->GetText().trimmed(), u"7702000002"_s);
    EXPECT_EQ(dcl->tzGR09->Inn->GetText().trimmed(), u"7702000002"_s);
    EXPECT_EQ(dcl->tzGR09->Okpo->GetText().trimmed(), u"77020000"_s);
    EXPECT_EQ(dcl->tzGR09->Kateg->GetText().trimmed(), u"2"_s);
    EXPECT_TRUE(dcl->tzGR14->Inn->GetText().trimmed().isEmpty());

    // The importer's OKPO goes to box 2; in an export box 2's to box 8.
    dcl->tzGR08->Okpo->SetText(u"87654321"_s);
    form->RunHandler(u"dbeFV8A__HaveChanged"_s, nullptr);
    EXPECT_EQ(dcl->tzGR02->Okpo->GetText().trimmed(), u"87654321"_s);
    dcl->tzGR02->Okpo->SetText(u"11111111"_s);
    form->RunHandler(u"dbeFV2A__HaveChanged"_s, nullptr);
    EXPECT_EQ(dcl->tzGR08->Okpo->GetText().trimmed(), u"87654321"_s);

    // Box 14's FKN goes into both account blocks of box A.
    dcl->tzGR14->Inn->SetText(u"7703000003"_s);
    form->RunHandler(u"dbeFV14MHaveChanged"_s, nullptr);
    EXPECT_EQ(dcl->tzGRA->DeclRub()->INN()->GetText().trimmed(), u"7703000003"_s);
    EXPECT_EQ(dcl->tzGRA->DeclVal()->INN()->GetText().trimmed(), u"7703000003"_s);
}

TEST_F(FormDclViewParties, BoxAAccountsNeedTheDeclarantFirst) {
    open(0);
    QStringList calls;
    form->Handlers[u"abtnGR14Click"_s] = [&](const TDclEvent&) { calls << u"box 14"_s; };
    DclPartyBooks().Accounts = [&](int kind, const QString& inn, TSchet* account, const QString&) {
        calls << QString::number(kind) + u' ' + inn + (account == dcl->tzGRA->DeclVal() ? u" val"_s : u" rub"_s);
        return int(rtl::mrOk);
    };
    click(u"abtnGRARub"_s);
    dcl->tzGR14->Inn->SetText(u"770300000312345"_s);
    click(u"abtnGRARub"_s);
    click(u"abtnGRAVal"_s);
    EXPECT_EQ(calls, (QStringList{u"box 14"_s, u"1 770300000312 rub"_s, u"0 770300000312 val"_s}));
}

TEST_F(FormDclViewParties, Box28FromTheBankDialog) {
    open(0);
    dcl->tzGR09->Inn->SetText(u"7701000001  "_s);
    dcl->tzGR28->Schet->SetText(u"40702810"_s);
    dcl->tzGR28->G285A->SetText(u"5"_s);
    for (int choice : {1, 2}) {
        DclPartyBooks().Bank28 = [&](TGr28Form& dialog) {
            EXPECT_EQ(dialog.OrgInn, u"7701000001"_s);
            EXPECT_EQ(dialog.AccountKinds, u"V "_s);
            EXPECT_EQ(dialog.StartAccount.trimmed(), choice == 1 ? u"40702810"_s : u"30101"_s);
            dialog.ResultBankFkn = u"044525225"_s;
            dialog.ResultKub = u"0101"_s;
            dialog.ResultBankName = u"Сбербанк"_s;
            dialog.ResultBankAddress = u"Москва"_s;
            dialog.ResultAccount = u"30101"_s;
            return int(rtl::mrOk);
        };
        form_script::FormScript script;
        script.press(choice == 1 ? u"Реквизиты банка"_s : u"Декларация репатриации"_s);
        click(u"abtnBank28"_s);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, u"Что заносить в 28-ю графу?"_s);
        TBank* bank = dcl->tzGR28;
        EXPECT_EQ(bank->OkpoText->Number->GetText().trimmed(), choice == 1 ? u"044525225"_s : u"044525225 ДР"_s);
        EXPECT_EQ(bank->OkpoText->DateFrom->GetState(), fsReadOnly);
        EXPECT_EQ(bank->KUB->GetText().trimmed(), u"0101"_s);
        EXPECT_EQ(bank->Name->GetText(), u"Сбербанк"_s);
        EXPECT_EQ(bank->Schet->GetText().trimmed(), u"30101"_s);
    }
    // A cancelled dialog leaves the box as it is.
    DclPartyBooks().Bank28 = [](TGr28Form&) { return int(rtl::mrCancel); };
    form_script::FormScript script;
    script.press(u"Реквизиты банка"_s);
    click(u"abtnBank28"_s);
    EXPECT_EQ(dcl->tzGR28->Name->GetText(), u"Сбербанк"_s);
}

TEST_F(FormDclViewParties, Box54FromThePersonBook) {
    open(0);
    dcl->tzGR54->Fio->SetText(u"Иванов"_s);
    QString key;
    DclPartyBooks().Persons = [&](TDCLEditForm& book, TDeclarantPerson& person) {
        key = book.KeyText;
        person.FIO = u"Петров П.П."_s;
        person.Phone = u"1234567"_s;
        return int(rtl::mrOk);
    };
    click(u"abtnDecl"_s);
    EXPECT_EQ(key, u"Иванов"_s);
    EXPECT_EQ(dcl->tzGR54->Fio->GetText().trimmed(), u"Петров П.П."_s);
}

}  // namespace
