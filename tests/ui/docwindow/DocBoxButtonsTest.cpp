// The default handler of the document window's picker buttons over a document of box items (country,
// customs office, reference pair, document line, date, plain text), the bank details dialog and the
// currency book, each worked through the scripted user.
#include "DocPickerSupport.h"

#include "core/data/NsiTables.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/Schet.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "refdata/rates/BookFixture.h"
#include "support/FormScript.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/rates/frmGetVal.h"
#include "ui/shell/BankForm.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// A document of the tests holding one box item of each kind a picker button serves.
class ButtonDoc : public TestDoc {
  public:
    ButtonDoc() : TestDoc(7) {
        state_ = dsCreating;
        country = new TCountry(u"Country"_s, this, {u"FV15"_s, u"FV15N"_s}, false);
        custom = new TCustom(u"Custom"_s, this, {u"FV29N"_s, u"FV29"_s, u"FV29A"_s});
        pair = new TSpravValue(u"Pair"_s, this, {u"FV25"_s, u"FV25N"_s}, true, false);
        pair->TableFile = u"TRANSP.DBF"_s;
        line = new TInfoLine(u"Line"_s, this, {u"FV44"_s});
        date = new TValue(u"Date"_s, this, {u"FV54D"_s});
        date->Description().FieldType = u'D';
        text = new TValue(u"Text"_s, this, {u"FV54T"_s});
        country->Code()->SetCaption(u"Страна отправления"_s);
        line->KodG44->SetCaption(u"Документ"_s);
        state_ = dsIdle;
    }
    TGraphMain* FindHeaderValue(const QString& key, int kind) override {
        if (TGraphMain* found = TestDoc::FindHeaderValue(key, kind))
            return found;
        return FindValueAmong(HeaderNodes(), key, kind);
    }
    TCountry* country;
    TCustom* custom;
    TSpravValue* pair;
    TInfoLine* line;
    TValue* date;
    TValue* text;
};

class DocBoxButtonsTest : public PickerFixture<ButtonDoc> {
  protected:
    ~DocBoxButtonsTest() override { SetSpravBrowser({}); }
    // A picker button of the window for a value's field.
    QToolButton* button(const TValue* value) {
        auto* b = new QToolButton(form.box->parentWidget());
        b->setObjectName(u"abtn"_s + value->StoredFieldName());
        return b;
    }
};

TEST_F(DocBoxButtonsTest, CountryButtonOpensTheBookTitledWithTheBoxCaption) {
    makeTable("DBF/OKSMT.DBF", {{"KOD", 'C', 3}, {"NAME", 'C', 20}}, {{u"276"_s, u"ГЕРМАНИЯ"_s}},
              {{"KOD", "KOD"}, {"NAME", "NAME"}});
    QString title;
    onShow([&](TfrmSprav& b) {
        title = b.windowTitle();
        choose(b, 1);
    });
    BoxButtonClick(form, button(doc->country->Code()));
    EXPECT_EQ(title, u"Страна отправления"_s);
    EXPECT_EQ(doc->country->Code()->GetText(), u"276"_s);
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DocBoxButtonsTest, CustomsOfficeButtonFollowsTheCodesState) {
    makeTable("SHARED/USERCUST.DBF", {{"CODE", 'C', 8}, {"NAME", 'C', 20}, {"ADR", 'C', 10}},
              {{u"10001000"_s, u"Московская"_s, u"Москва"_s}, {u"10002000"_s, u"Тверская"_s, u"Тверь"_s}},
              {{"CODE", "CODE"}});
    TValue* code = doc->custom->Code();
    QToolButton* b = button(code);
    code->SetState(fsNotApplicable);
    BoxButtonClick(form, b);  // no book: a dialog would have no step
    code->SetState(fsReadOnly);
    onShow([](TfrmSprav& book) { choose(book, 2); });
    BoxButtonClick(form, b);
    EXPECT_EQ(code->GetText(), u"10002000"_s);
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(DocBoxButtonsTest, ReferencePairButtonRunsThePairsOwnChoice) {
    makeTable("DBF/TRANSP.DBF", {{"KOD", 'C', 2}, {"NAME", 'C', 10}}, {{u"31"_s, u"Авто"_s}}, {{"KOD", "KOD"}});
    int asked = 0;
    SetSpravBrowser([&](const TSpravRequest&) {
        ++asked;
        return TSpravChoice{u"31"_s, u"Авто"_s, {}};
    });
    QToolButton* b = button(doc->pair->Code());
    doc->pair->Code()->SetState(fsNotApplicable);
    BoxButtonClick(form, b);
    EXPECT_EQ(asked, 0);
    doc->pair->Code()->SetState(fsEditable);
    BoxButtonClick(form, b);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->pair->Code()->GetText(), u"31"_s);
}

TEST_F(DocBoxButtonsTest, DocumentLineTakesItsNameFromTheControlBook) {
    makeTable("DBF/GOSKONTR.DBF", {{"KOD", 'C', 5}, {"KRNAIM", 'C', 30}},
              {{u"01011"_s, u"Сертификат соответствия"_s}, {u"02015"_s, u"Лицензия"_s}}, {{"KOD", "KOD"}});
    TInfoLine* line = doc->line;
    int nameTold = 0;
    line->Name->OnChange = [&](TValue*) { ++nameTold; };
    QString title;
    onShow([&](TfrmSprav& b) {
        title = b.windowTitle();
        choose(b, 2);
    });
    BoxButtonClick(form, button(line->KodG44));
    EXPECT_EQ(title, u"Документ"_s);
    EXPECT_EQ(line->KodG44->GetText(), u"02015"_s);
    EXPECT_EQ(line->Name->GetText(), u"Лицензия"_s);
    EXPECT_EQ(nameTold, 0);

    // A name the fill mode governs keeps its text; an empty one under a fill mode is filled.
    line->Name->Description().ModeCode = 5;
    onShow([](TfrmSprav& b) { choose(b, 1); });
    BoxButtonClick(form, button(line->KodG44));
    EXPECT_EQ(line->KodG44->GetText(), u"01011"_s);
    EXPECT_EQ(line->Name->GetText(), u"Лицензия"_s);
    line->Name->SetText(QString());
    onShow([](TfrmSprav& b) { choose(b, 1); });
    BoxButtonClick(form, button(line->KodG44));
    EXPECT_EQ(line->Name->GetText(), u"Сертификат соответствия"_s);
}

TEST_F(DocBoxButtonsTest, DateButtonOpensTheCalendarAndOtherValuesNothing) {
    script.act([](QDialog& d) { d.reject(); });
    BoxButtonClick(form, button(doc->date));
    EXPECT_EQ(script.asked().size(), 1u);
    // A plain text value, a button without a value: nothing is shown.
    BoxButtonClick(form, button(doc->text));
    QToolButton none(&form);
    none.setObjectName(u"abtnNOSUCH"_s);
    BoxButtonClick(form, &none);
    EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(DocBoxButtonsTest, CalendarOfTheEditedBoxShowsTheDateInTheEditor) {
    doc->sender->Description().FieldType = u'D';
    form.show();
    form.MyExtLabelClick(form.box);
    ASSERT_EQ(form.EditedValue(), doc->sender);
    script.act([](QDialog& d) {
        d.findChild<QCalendarWidget*>()->setSelectedDate(QDate(2024, 5, 17));
        d.accept();
    });
    form.PickDate(doc->sender);
    EXPECT_EQ(doc->sender->GetText(), u"17.05.2024"_s);
    EXPECT_EQ(form.FEditor->value(), u"17.05.2024"_s);
}

TEST_F(DocBoxButtonsTest, ButtonsWithoutAHandlerGetTheDefaultOne) {
    makeTable("DBF/OKSMT.DBF", {{"KOD", 'C', 3}, {"NAME", 'C', 20}}, {{u"276"_s, u"ГЕРМАНИЯ"_s}},
              {{"KOD", "KOD"}, {"NAME", "NAME"}});
    QToolButton* plain = button(doc->country->Code());
    QToolButton* own = button(doc->date);
    int ownClicks = 0;
    QObject::connect(own, &QToolButton::clicked, [&] { ++ownClicks; });
    ConnectBoxButtons(form);
    onShow([](TfrmSprav& b) { choose(b, 1); });
    plain->click();
    own->click();  // its own handler only: no calendar
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(doc->country->Code()->GetText(), u"276"_s);
    EXPECT_EQ(script.asked().size(), 1u);
}

class DocBankDetailsTest : public DocBoxButtonsTest {
  protected:
    DocBankDetailsTest() {
        makeTable("SHARED/userbank.dbf", {{"NAME", 'C', 41}, {"OKPO", 'C', 10}, {"ADDRESS", 'C', 70}},
                  {{u"СБЕРБАНК"_s, u"0001"_s, u"Москва"_s}, {u"ВТБ"_s, u"0003"_s, u"Санкт-Петербург"_s}},
                  {{"NAME", "NAME"}, {"OKPO", "OKPO"}});
        rub = new TSchet(u"Rub"_s, doc, {u"FVA1B"_s, u"FVA1C"_s, u"FVA1A"_s, QString(), u"FVA1K"_s});
        val = new TSchet(u"Val"_s, doc, {u"FVA2B"_s, u"FVA2C"_s, u"FVA2A"_s, QString(), u"FVA2K"_s});
    }
    // The dialog takes the bank it was opened on; what it was opened on is noted.
    void confirm(QString& openedOn) {
        script.act([&openedOn](QDialog& d) {
            auto& w = static_cast<TBankForm&>(d);
            TBankRecord shown;
            w.CopyCurrentInto(shown);
            openedOn = shown.Code.trimmed();
            w.btnOK->click();
        });
    }
    TSchet* rub = nullptr;
    TSchet* val = nullptr;
};

TEST_F(DocBankDetailsTest, ABlankBlockStartsFromTheAlternativeAndOkWritesTheFirstOnly) {
    val->Bank()->SetText(u"ВТБ"_s);
    val->OKPOB()->SetText(u"0003"_s);
    QString openedOn;
    confirm(openedOn);
    ASSERT_TRUE(ChooseBankDetails(form, rub, val));
    EXPECT_EQ(openedOn, u"0003"_s);
    EXPECT_EQ(rub->Bank()->GetText().trimmed(), u"ВТБ"_s);
    EXPECT_EQ(rub->OKPOB()->GetText().trimmed(), u"0003"_s);
    EXPECT_EQ(rub->AdrB()->GetText().trimmed(), u"Санкт-Петербург"_s);
    EXPECT_EQ(val->AdrB()->GetText(), QString());  // the alternative stays as it was

    // A filled block opens on its own bank; a cancel changes nothing.
    rub->Bank()->SetText(u"СБЕРБАНК"_s);
    confirm(openedOn);
    ASSERT_TRUE(ChooseBankDetails(form, rub, val));
    EXPECT_EQ(openedOn, u"0001"_s);
    EXPECT_EQ(rub->OKPOB()->GetText().trimmed(), u"0001"_s);
    script.act([](QDialog& d) { static_cast<TBankForm&>(d).btnCancel->click(); });
    EXPECT_FALSE(ChooseBankDetails(form, val, nullptr));
    EXPECT_EQ(val->Bank()->GetText(), u"ВТБ"_s);
    EXPECT_EQ(script.pending(), 0u);
}

class DocCurrencyTest : public booktest::BookFolder {
  protected:
    void SetUp() override {
        savedNsi_ = NsiBases;
        booktest::BookFolder::SetUp();
        // A window without a document: binding one would move the rates' date to today's.
        form = std::make_unique<TestForm>(1);
    }
    void TearDown() override {
        form.reset();
        booktest::BookFolder::TearDown();
        // The book's tables belong to the fixture and go with it: the program's list must not keep them.
        NsiBases = savedNsi_;
    }
    std::array<TSouz*, NsiTableCount> savedNsi_{};
    std::unique_ptr<TestForm> form;
    form_script::FormScript script;
};

TEST_F(DocCurrencyTest, ChosenCodeReplacesTheCurrencyAndACancelKeepsIt) {
    TValute item(u"Currency"_s, nullptr, {u"FV22N"_s, u"FV22"_s, QString(), QString(), QString()}, 0);
    item.Code()->SetText(u"840"_s);
    QString openedOn;
    script.act([&](QDialog& dialog) {
        auto& book = static_cast<TfrmGetVal&>(dialog);
        openedOn = book.BookTable()->FieldAsTrimString(u"KOD"_s);
        book.BookTable()->setIndexName(u"KOD"_s);
        book.BookTable()->seek(u"978"_s);
        book.btnOk->click();
    });
    ChooseCurrency(*form, &item);
    EXPECT_EQ(openedOn, u"840"_s);
    EXPECT_EQ(item.Code()->GetText(), u"978"_s);
    EXPECT_EQ(item.NameValue()->GetText().trimmed(), u"ЕВРО"_s);
    script.act([](QDialog& dialog) { dialog.reject(); });
    ChooseCurrency(*form, &item);
    EXPECT_EQ(item.Code()->GetText(), u"978"_s);
    EXPECT_EQ(script.pending(), 0u);
}

}  // namespace
