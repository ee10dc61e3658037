// The organisation cards and the box 28 bank details window over fixture REG_TI.DBF, REG_IN.DBF,
// SHET_ORG.DBF and USERBANK.DBF, driven through the scripted user.
#include "ui/books/Gr28Form.h"
#include "ui/books/OrgCards.h"

#include "BooksFixture.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QTabWidget>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using form_script::FormScript;

namespace {

// Runs the organisation, partner, account and box 28 windows on tables in a temporary folder,
// checking both what they show and what they store. An organisation test opens a book, queues the
// work for the card and calls EditRegTiRecord, which shows the card on the book's current record.
// The book or table is then closed and column() reads the file afresh. The box 28 tests fill the
// form's start values, run it with vcl::execDialog and, after a confirmed run, read its Result
// fields. Queued steps are taken in order, so they must be in place before the window is shown.
const std::vector<xbase::FieldSpec> kRegTiFields = {
    {"ZAYV", 'C', 160},      {"THROUGH", 'C', 85},   {"INDEX", 'C', 6},    {"SITI", 'C', 25},
    {"ADRESS", 'C', 140},    {"FULL_ADR", 'C', 140}, {"TELEFON", 'C', 15}, {"NAME", 'C', 25},
    {"INN", 'C', 12},        {"GR_14K", 'C', 16},    {"DATR", 'D', 8},     {"ISMOVER", 'L', 1},
    {"ISHEADFIRM", 'L', 1},  {"ZAYV_", 'C', 80},     {"INDEX_", 'C', 6},   {"FULL_ADR_", 'C', 50},
    {"ADRESS_", 'C', 50}};

// The book is a member here, so it is destroyed before BooksFixture's destructor puts the
// program's folders back.
class OrgCards : public books_test::BooksFixture {
  protected:
    // The rows give 14 texts for 17 fields; makeTable stops at the shorter of the two, so the last
    // three fields stay blank. The first organisation has a split address and no short name. The
    // second has a head firm's text although its ISHEADFIRM is F.
    OrgCards() {
        makeTable("SHARED/REG_TI.DBF", kRegTiFields,
                  {{u"ООО \"Альфа\""_s, u""_s, u"101000"_s, u"Москва"_s, u"старый"_s, u"ул. Тверская, 1"_s, u"111"_s,
                    u""_s, u"7701000001"_s, u"12/3456"_s, u""_s, u"T"_s, u"F"_s, u""_s},
                   {u"ЗАО Бета"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"БЕТА"_s, u"7702000002"_s, u"777"_s,
                    u""_s, u"F"_s, u"F"_s, u"Головная"_s}},
                  {{"INN", "INN"}});
    }
    // A book over REG_TI in the INN order, as the organisation book opens it.
    void openBook() {
        // Each entry is a field name, an equals sign and the column's title.
        book.Columns = {u"ZAYV=Организация"_s, u"INN=ФКН"_s, u"FULL_ADR=Адрес"_s};
        ASSERT_TRUE(book.OpenBook(u"О"_s, SharedFolderPath + u"REG_TI"_s, u"INN"_s, 0, false, false));
    }
    void onCard(std::function<void(TFillRegTiForm&)> work) {
        // The work is captured by value because it runs later, when the dialog appears. The cast
        // is unchecked, so the next dialog shown has to be this card.
        script.act([work](QDialog& d) { work(static_cast<TFillRegTiForm&>(d)); });
    }

    FormScript script;
    TfrmSprav book;
};

}  // namespace

// The part before the slash is padded with blanks to five places, so "12" gets three; a text
// without a slash is left as it is.
TEST(LicenceText, SeriesPaddedBeforeTheNumber) {
    EXPECT_EQ(LicenceDisplayText(u"12/3456"_s), u"12   /3456"_s);
    EXPECT_EQ(LicenceDisplayText(u"777"_s), u"777"_s);
}

// The edited address goes into both ADRESS and FULL_ADR, while INDEX and SITI, which held 101000
// and Москва, are emptied so that the old parts do not stand beside the new whole.
TEST_F(OrgCards, SavingAnOrganisationKeepsTheWholeAddressAndCapitalShortName) {
    openBook();
    // The seek goes by INN because openBook chose that tag.
    book.szBase->seek(u"7701000001"_s);
    onCard([](TFillRegTiForm& card) {
        EXPECT_EQ(card.Edit13->text(), u"12   /3456"_s);
        EXPECT_FALSE(card.cbIsFilial->isChecked());
        EXPECT_FALSE(card.IsControlEnabled(card.edtZAYV_));  // the head group is greyed with the box off
        // Ticked and unticked again, so the group is seen to follow the box and the card is still
        // saved without a head firm.
        card.cbIsFilial->click();
        EXPECT_TRUE(card.IsControlEnabled(card.edtZAYV_));
        card.cbIsFilial->click();
        EXPECT_TRUE(card.Edit8->text().isEmpty());
        // The empty short name is made from the full one: the quoted part of ООО "Альфа" in
        // capitals, АЛЬФА.
        card.NameExit();
        EXPECT_EQ(card.Edit8->text(), u"АЛЬФА"_s);
        card.edtFULL_ADR->setText(u"ул. Новая, 5"_s);
        card.OkButton->click();
    });
    EXPECT_TRUE(EditRegTiRecord(true, book.grdBase));
    // The book lets go of the file before column() opens it again.
    book.CloseTable();
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"INDEX"_s)[0], QString());
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"SITI"_s)[0], QString());
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"ADRESS"_s)[0], u"ул. Новая, 5"_s);
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"FULL_ADR"_s)[0], u"ул. Новая, 5"_s);
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"NAME"_s)[0], u"АЛЬФА"_s);
}

// The text in ZAYV_ is enough to tick the branch box, even with ISHEADFIRM stored as F. The date
// 31.02.2024 does not exist, so each press of OK raises the question, and the two steps queued
// after the card answer it with No and then All.
TEST_F(OrgCards, AHeadTextTicksTheBranchAndAnInvalidDateIsAskedAbout) {
    openBook();
    book.szBase->seek(u"7702000002"_s);
    onCard([](TFillRegTiForm& card) {
        EXPECT_TRUE(card.cbIsFilial->isChecked());
        EXPECT_TRUE(card.IsControlEnabled(card.edtZAYV_));
        card.RegDate->setText(u"31.02.2024"_s);
        card.OkButton->click();  // No: the card stays on the date
        EXPECT_TRUE(card.isVisible());
        card.OkButton->click();  // All: saved at once with an empty date
    });
    // The question's buttons are Yes, No and All, in that order.
    auto pressNth = [](int n) {
        // Buttons are picked by position, counted from zero among the visible ones, so 1 is No and
        // 2 is All.
        return [n](QDialog& d) {
            QList<QPushButton*> buttons;
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->isVisibleTo(&d))
                    buttons << b;
            // Stops the step before the index could run past the list.
            ASSERT_GT(buttons.size(), n);
            buttons[n]->click();
        };
    };
    QString asked;
    script.act([&](QDialog& d) {
        // The message's text is gathered from whichever child widgets have a plainText or, failing
        // that, a text property, so the check does not depend on the kind of widget that shows it.
        for (QWidget* w : d.findChildren<QWidget*>())
            if (const QVariant t = w->property("plainText"); t.isValid())
                asked += t.toString();
            else if (const QVariant t2 = w->property("text"); t2.isValid())
                asked += t2.toString();
        pressNth(1)(d);
    });
    script.act(pressNth(2));
    EXPECT_TRUE(EditRegTiRecord(true, book.grdBase));
    EXPECT_TRUE(asked.contains(u"Неверно заполнено поле даты регистрации."_s));
    book.CloseTable();
    // Index 1 is the second record, the one edited; its date was left empty.
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"DATR"_s)[1], QString());
}

// The record is appended before the card opens, with a blank INN. Storing 7703000003 changes the
// key the book is ordered by, and finding both the name and the INN in the third record shows that
// the fields went into one and the same record.
TEST_F(OrgCards, ANewCardStoresIntoTheAppendedRecordUnderTheInnOrder) {
    openBook();
    ASSERT_TRUE(book.AppendRecord());
    onCard([](TFillRegTiForm& card) {
        EXPECT_TRUE(card.edtZAYV->text().isEmpty());
        card.edtZAYV->setText(u"Новая"_s);
        card.Edit11->setText(u"7703000003"_s);
        card.OkButton->click();
    });
    EXPECT_TRUE(EditRegTiRecord(false, book.grdBase));
    book.CloseTable();
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"ZAYV"_s),
              (QStringList{u"ООО \"Альфа\""_s, u"ЗАО Бета"_s, u"Новая"_s}));
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"INN"_s)[2], u"7703000003"_s);
}

// The table has ISHEADFIRM set to T but none of the fields for the head firm's name and address,
// so the tick has nothing to refer to. It is opened with an empty tag name, as it was made without
// tags.
TEST_F(OrgCards, WithoutHeadFieldsTheBranchBoxIsClearedAndDisabled) {
    makeTable("SHARED/OLD_TI.DBF", {{"ZAYV", 'C', 40}, {"INN", 'C', 12}, {"ISHEADFIRM", 'L', 1}},
              {{u"Гамма"_s, u"1"_s, u"T"_s}});
    book.Columns = {u"ZAYV=Организация"_s};
    ASSERT_TRUE(book.OpenBook(u"О"_s, SharedFolderPath + u"OLD_TI"_s, QString(), 0, false, false));
    onCard([](TFillRegTiForm& card) {
        EXPECT_FALSE(card.cbIsFilial->isChecked());
        EXPECT_FALSE(card.cbIsFilial->isEnabled());
        card.CancelButton->click();
    });
    EXPECT_FALSE(EditRegTiRecord(true, book.grdBase));
}

// The result tells whether something was stored: OK on an untouched card gives false. A lower-case
// "v" is shown as a currency account without counting as a change, so it stays "v" in the file. A
// blank kind is shown as a rouble account and counts as changed from the start, so plain OK writes
// "R".
TEST_F(OrgCards, PartnerAndAccountCardsStoreOnlyAChangeAndAnAccountOfNoKindSavesR) {
    makeTable("SHARED/REG_IN.DBF", {{"ZAYV", 'C', 40}, {"ISMOVER", 'L', 1}}, {{u"Partner"_s, u"F"_s}});
    makeTable("SHARED/SHET_ORG.DBF", {{"SHET", 'C', 20}, {"PRIZR", 'C', 1}},
              {{u"40702"_s, u"v"_s}, {u"40703"_s, u""_s}});
    TSouz partners;
    partners.SetNormalName(SharedFolderPath + u"REG_IN.DBF"_s);
    ASSERT_EQ(partners.OpenWithRetry(), 1);
    script.act([](QDialog& d) { static_cast<TfrmAddIn&>(d).btnOK->click(); });
    EXPECT_FALSE(EditForeignPartner(partners));
    script.act([](QDialog& d) {
        auto& card = static_cast<TfrmAddIn&>(d);
        // The card's boxes are found by object name, which is edFld followed by the field's name.
        EXPECT_EQ(card.findChild<QLineEdit*>(u"edFldZAYV"_s)->text(), u"Partner"_s);
        card.findChild<QCheckBox*>(u"edFldISMOVER"_s)->click();
        card.btnOK->click();
    });
    EXPECT_TRUE(EditForeignPartner(partners));
    partners.close();
    EXPECT_EQ(column("SHARED/REG_IN.DBF", u"ISMOVER"_s)[0], u"T"_s);

    TSouz accounts;
    accounts.SetNormalName(SharedFolderPath + u"SHET_ORG.DBF"_s);
    ASSERT_EQ(accounts.OpenWithRetry(), 1);
    script.act([](QDialog& d) {
        auto& card = static_cast<TfrmAddSh&>(d);
        EXPECT_EQ(card.ediPRIZR->currentText(), u"ВАЛЮТНЫЙ"_s);  // "v" in any case
        EXPECT_FALSE(card.Modified);
        card.btnOK->click();
    });
    EXPECT_FALSE(EditOrgAccount(accounts));
    // Moves on to the second account, the one with a blank kind.
    accounts.next();
    script.act([](QDialog& d) {
        auto& card = static_cast<TfrmAddSh&>(d);
        EXPECT_EQ(card.ediPRIZR->currentText(), u"РУБЛЕВЫЙ"_s);
        EXPECT_TRUE(card.Modified);
        card.btnOK->click();
    });
    EXPECT_TRUE(EditOrgAccount(accounts));
    accounts.close();
    EXPECT_EQ(column("SHARED/SHET_ORG.DBF", u"PRIZR"_s), (QStringList{u"v"_s, u"R"_s}));
}

namespace {

// Four accounts belong to the organisation under test. The fifth has the INN 770100000199, which
// begins with the same ten digits, so comparing only the beginning would let a foreign bank in.
class Box28 : public books_test::BooksFixture {
  protected:
    Box28() {
        makeTable("SHARED/SHET_ORG.DBF",
                  {{"INN", 'C', 12}, {"OKPO", 'C', 10}, {"SHET", 'C', 20}, {"BANK", 'C', 70}, {"ADRB", 'C', 70},
                   {"OKPOB", 'C', 10}, {"INNB", 'C', 10}, {"PRIZR", 'C', 1}},
                  {{u"7701000001"_s, u"1"_s, u"40702-A"_s, u"Банк Один"_s, u"Москва"_s, u"044525"_s, u"7710"_s, u"V"_s},
                   {u"7701000001"_s, u"1"_s, u"40702-B"_s, u"Банк Один"_s, u"Москва"_s, u"044525"_s, u"7710"_s, u"V"_s},
                   {u"7701000001"_s, u"1"_s, u"40702-C"_s, u"Банк Два"_s, u""_s, u"044526"_s, u"7720"_s, u""_s},
                   {u"7701000001"_s, u"1"_s, u"40702-R"_s, u"Банк Три"_s, u"Тверь"_s, u"044527"_s, u"7730"_s, u"R"_s},
                   {u"770100000199"_s, u"2"_s, u"40702-X"_s, u"Банк Чужой"_s, u"Омск"_s, u"044528"_s, u"7740"_s,
                    u"V"_s}});
        // Bank two has no address in SHET_ORG.DBF, so the one shown for it has to come from here,
        // matched by OKPO.
        makeTable("SHARED/USERBANK.DBF", {{"NAME", 'C', 41}, {"OKPO", 'C', 10}, {"ADDRESS", 'C', 70}},
                  {{u"Банк Два"_s, u"044526"_s, u"Санкт-Петербург"_s}}, {{"OKPO", "OKPO"}, {"NAME", "NAME"}});
        form.OrgInn = u"7701000001"_s;
        // The kinds wanted are V and blank, which takes in accounts A, B and C and leaves out R.
        form.AccountKinds = u"V "_s;
    }
    TGr28Form form;
    FormScript script;
};

}  // namespace

// Three accounts pass the kinds, but A and B share one bank, so two rows remain. Records 1 and 3
// are the first ones of banks one and two, and the form is moved between them to see what follows
// the row and what stays.
TEST_F(Box28, OneRowPerBankWithItsAccountsAndTheResultsOfTheRowChosen) {
    form.StartBankFkn = u"7720"_s;
    script.act([this](QDialog&) {
        // The temporary index lives as long as the window: it exists here and is gone after
        // execDialog returns.
        EXPECT_TRUE(QFile::exists(RealPath(TGr28Form::TempIndexPath())));
        EXPECT_EQ(form.szBank->visibleCount(), 2u);  // banks one and two; three is a rouble bank
        EXPECT_EQ(form.MaskEdit2->text().trimmed(), u"Банк Два"_s);  // started on the bank's FKN
        EXPECT_EQ(form.MaskEdit3->text().trimmed(), u"Санкт-Петербург"_s);  // from the country's bank book
        form.GoToRow(1);
        // Opening the list is what fills it for the current bank, so this has to come before an
        // item is counted or chosen.
        form.cbNumberDropDown();
        EXPECT_EQ(form.cbNumber->count(), 2);  // both accounts of bank one
        form.cbNumber->setCurrentIndex(1);
        form.cbNumberChange();
        form.CheckBox1->setChecked(false);
        form.MaskEdit1->setText(u"999"_s);
        form.GoToRow(3);
        EXPECT_EQ(form.MaskEdit1->text(), u"999"_s);  // an unticked box keeps what was typed
        form.GoToRow(1);
        // The row has changed twice since the first choice, so the list is filled and the account
        // chosen again before OK.
        form.cbNumberDropDown();
        form.cbNumber->setCurrentIndex(1);
        form.cbNumberChange();
        form.btnOk->click();
    });
    EXPECT_EQ(vcl::execDialog(form, {form.objectName(), form.windowTitle(), {}, {}, {}, {}}), rtl::mrOk);
    // The typed 999 is the result, because the box was unticked and the later moves did not
    // overwrite it.
    EXPECT_EQ(form.ResultKub, u"999"_s);
    EXPECT_EQ(form.ResultBankName, u"Банк Один"_s);
    EXPECT_EQ(form.ResultBankFkn, u"7710"_s);
    EXPECT_EQ(form.ResultAccount.trimmed(), u"40702-B"_s);
    EXPECT_FALSE(QFile::exists(RealPath(TGr28Form::TempIndexPath())));
}

// An account set beforehand heads the list even though no record holds it. The start account
// 40702-B leads to bank one, whose code 044525 is shown in ten places, six digits and four blanks.
TEST_F(Box28, ASetAccountIsOfferedFirstAndTheKubIsCutToTen) {
    form.ResultAccount = u"ВНЕ СПИСКА"_s;
    form.StartAccount = u"40702-B"_s;
    script.act([this](QDialog&) {
        EXPECT_EQ(form.cbNumber->itemText(0), u"ВНЕ СПИСКА"_s);
        EXPECT_EQ(form.MaskEdit1->text(), u"044525    "_s);
        form.btnCancel->click();
    });
    EXPECT_EQ(vcl::execDialog(form, {form.objectName(), form.windowTitle(), {}, {}, {}, {}}), rtl::mrCancel);
}

TEST_F(Box28, WithoutItsTablesTheWindowCannotAnswerYes) {
    // Removed before the window is run, since it looks for its tables on opening; cancelling is
    // then the only answer left.
    QFile::remove(RealPath(SharedFolderPath + u"USERBANK.DBF"_s));
    script.act([this](QDialog&) {
        EXPECT_FALSE(form.btnOk->isEnabled());
        form.btnCancel->click();
    });
    EXPECT_EQ(vcl::execDialog(form, {form.objectName(), form.windowTitle(), {}, {}, {}, {}}), rtl::mrCancel);
}

// The card is never shown, so the loss of focus is sent to the box by hand. Code 21 is looked up
// in DOCUM.DBF, and the name and abbreviation fill their boxes without reloading the rest of the
// card.
TEST_F(OrgCards, ThePickersLookAChangedFieldUpWhenItIsLeft) {
    makeTable("DBF/DOCUM.DBF", {{"KOD", 'C', 2}, {"NAME", 'C', 30}, {"ABBREV", 'C', 6}},
              {{u"21"_s, u"Паспорт  "_s, u"ПАС"_s}}, {{"KOD", "KOD"}});
    TFillRegTiForm card;
    card.Pages->setCurrentIndex(1);
    card.edtP_DOCCODE->setText(u"21"_s);
    // Has to follow setText, which clears the flag in Qt; the flag marks the code as changed by
    // the user.
    card.edtP_DOCCODE->setModified(true);
    card.edtZAYV->setText(u"набранное"_s);
    QFocusEvent out(QEvent::FocusOut);
    // sendEvent delivers at once and does not take the event over, so one on the stack will do and
    // the results can be read on the next line.
    QApplication::sendEvent(card.edtP_DOCCODE, &out);
    EXPECT_EQ(card.edtP_DOCUM->text(), u"Паспорт"_s);
    EXPECT_EQ(card.edtP_ABBREV->text(), u"ПАС"_s);
    EXPECT_FALSE(card.edtP_DOCCODE->isModified());
    EXPECT_EQ(card.Pages->currentIndex(), 1);  // the page and the typed fields stay
    EXPECT_EQ(card.edtZAYV->text(), u"набранное"_s);
}
