// The pickers over fixture books, the books worked through the scripted user: what each hands back,
// their filters, the card hook and the insert for a card, the constants book, the organisation book's
// role filters, resident link and import, and the country book's regime texts.
#include "ui/books/Pickers.h"

#include "BookScript.h"
#include "BooksFixture.h"
#include "core/data/NsiTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/IniFile.h"
#include "platform/xbase/Environment.h"
#include "support/FormScript.h"
#include "ui/books/BookServices.h"
#include "ui/books/OrgBooks.h"
#include "ui/dialogs/frmRaschet.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using form_script::FormScript;

namespace {

// BookScript supplies onShow, choose and cancel for driving a book. The tables built here serve
// several tests; a test that needs another book makes it in its own body.
class Pickers : public books_test::BooksFixture, protected books_test::BookScript {
  protected:
    Pickers() {
        makeTable("SHARED/USERCUST.DBF", {{"CODE", 'C', 8}, {"NAME", 'C', 30}, {"ADR", 'C', 20}, {"KOD", 'C', 3}},
                  {{u"10001000"_s, u"Московская"_s, u"Москва"_s}, {u"10002000"_s, u"Тверская"_s, u"Тверь"_s}},
                  {{"CODE", "CODE"}});
        // Partner B's INN_SUBJ is Partner A's followed by 99, so a filter comparing only the
        // beginning would wrongly take both.
        makeTable("SHARED/REG_IN.DBF",
                  {{"ZAYV", 'C', 20}, {"INN_SUBJ", 'C', 12}, {"INDEX", 'C', 6}, {"FULL_ADR", 'C', 30},
                   {"ISMOVER", 'L', 1}, {"COUNTRY", 'C', 10}},
                  {{u"Partner A"_s, u"7701000001"_s, u"123"_s, u"Berlin  "_s, u"T"_s, u"DE"_s},
                   {u"Partner B"_s, u"770100000199"_s, u"456"_s, u"Paris"_s, u"F"_s, u"FR"_s}});
        // Each of the three role flags is T on exactly one row. Альфа is the resident with an
        // empty INN_SUBJ, and Петров and Бета point to it through theirs.
        makeTable("SHARED/REG_TI.DBF",
                  {{"ZAYV", 'C', 20}, {"INN", 'C', 12}, {"INN_SUBJ", 'C', 12}, {"P_DOCCODE", 'C', 5},
                   {"DKUCH", 'D', 8}, {"ADRESS", 'C', 20}, {"FULL_ADR", 'C', 30}, {"ISMOVER", 'L', 1},
                   {"ISDOVERIT", 'L', 1}, {"ISDECLRNT", 'L', 1}, {"GR_14K", 'C', 4}, {"TELEFON", 'C', 10}},
                  {{u"ООО Альфа"_s, u"7701000001"_s, u""_s, u""_s, u"20200101"_s, u""_s, u" Москва "_s, u"T"_s,
                    u"F"_s, u"T"_s, u"0001"_s},
                   {u"Петров"_s, u"770100000199"_s, u"7701000001"_s, u"21"_s, u""_s, u""_s, u""_s, u"F"_s, u"T"_s,
                    u"F"_s, u""_s},
                   {u"ООО Бета"_s, u"7702000002"_s, u"7701000001"_s, u""_s, u""_s, u""_s, u""_s, u"F"_s, u"F"_s,
                    u"F"_s, u""_s}},
                  {{"INN", "INN"}});
        // Warehouse 2 is left without type number, date and INN_SUBJ to show how a picker treats
        // blanks.
        makeTable("DBF/SKL_LCN.DBF",
                  {{"SK_NAME", 'C', 20}, {"SK_LCN", 'C', 10}, {"SK_TYPENUM", 'C', 2}, {"SK_DOCDATE", 'D', 8},
                   {"INN_SUBJ", 'C', 12}},
                  {{u"Склад 1"_s, u"L-1"_s, u"21"_s, u"20240102"_s, u"7701000001"_s}, {u"Склад 2"_s, u"L-2"_s}});
    }
};

}  // namespace

// The result is 1 when the code changes and 2 when it does not. A caller cannot tell a repeated
// choice from a cancel, and in both cases its code stays the same.
TEST_F(Pickers, CustomsOfficesGiveTwoForTheSameCodeOrACancel) {
    TGr29Form picker;
    picker.Book()->SettingsStore = store.get();
    QString code = u"10001000"_s, name = u"было"_s, address;
    onShow([](TfrmSprav& b) { choose(b, 2); });
    EXPECT_EQ(picker.Execute(code, name, address), 1);
    EXPECT_EQ(code, u"10002000"_s);
    EXPECT_EQ(name.trimmed(), u"Тверская"_s);
    EXPECT_EQ(address.trimmed(), u"Тверь"_s);
    // The code is already 10002000 from the first run, so choosing record 2 again changes nothing
    // and gives 2.
    onShow([](TfrmSprav& b) { choose(b, 2); });
    EXPECT_EQ(picker.Execute(code, name, address), 2);
    onShow(cancel);
    EXPECT_EQ(picker.Execute(code, name, address), 2);
    EXPECT_EQ(code, u"10002000"_s);
}

TEST_F(Pickers, DeliveryTermsAreCutAndFoundByTheirLetters) {
    // The first row is wider than a result may be: code 0123 is cut to 01 and letters EXWXX to
    // EXW. The KODR index over BKV orders the book by letters.
    makeTable("DBF/USL_POST.DBF", {{"KOD", 'C', 4}, {"BKV", 'C', 5}, {"SBKV", 'C', 5}, {"NAME", 'C', 20}},
              {{u"0123"_s, u"EXWXX"_s, u""_s, u"Франко завод"_s}, {u"02"_s, u"FCA"_s, u""_s, u"Франко перевозчик"_s}},
              {{"KOD", "KOD"}, {"KODR", "BKV"}});
    RUslPost terms;
    uint32_t openedOn = 0;
    // The record the book opened on is noted before the choice moves it, so the search by code and
    // the returned terms are checked separately.
    onShow([&](TfrmSprav& b) {
        openedOn = b.grdBase->GetCurrentRecNo();
        choose(b, 1);
    });
    EXPECT_EQ(SelectDeliveryTerms(u"02"_s, terms), rtl::mrOk);
    EXPECT_EQ(openedOn, 2u);  // opened on the code
    EXPECT_EQ(terms.Code, u"01"_s);
    EXPECT_EQ(terms.Letters, u"EXW"_s);
    onShow([](TfrmSprav& b) { b.acExitExecute(); });
    EXPECT_EQ(SelectDeliveryTerms(u"02"_s, terms), rtl::mrCancel);
    EXPECT_EQ(terms.Code, u"01"_s);  // a cancel leaves the terms
    // The customs value split picks its terms in this book once the program installed it.
    const auto splitChooser = RaschetTermsChooser();
    // This replaces the chooser saved above. The hook then runs the same book and returns 1 with
    // code and letters through its output arguments.
    InstallBookServices();
    QString code, letters;
    onShow([](TfrmSprav& b) { choose(b, 2); });
    EXPECT_EQ(RaschetTermsChooser()(u"01"_s, code, letters), 1);
    EXPECT_EQ(code, u"02"_s);
    EXPECT_EQ(letters, u"FCA"_s);
    // These hooks live outside the fixture. The old chooser is put back and the other two are
    // emptied so that later tests do not run with them.
    RaschetTermsChooser() = splitChooser;
    SetSpravBrowser({});
    SetSelectConstantHook({});

    // Looking up by letters opens no dialog. A match fills the terms, and letters that are not in
    // the book leave the caller's values alone, as the preset x shows.
    RUslPost found;
    FindDeliveryTerms(u"FCA"_s, found);
    EXPECT_EQ(found.Code, u"02"_s);
    EXPECT_EQ(found.Name.trimmed(), u"Франко перевозчик"_s);
    RUslPost none{u"x"_s, u"y"_s, u"z"_s};
    FindDeliveryTerms(u"DDP"_s, none);
    EXPECT_EQ(none.Code, u"x"_s);
}

TEST_F(Pickers, CategoryAndOkatoGiveTheKeyBackWhenCancelled) {
    makeTable("DBF/KLASPR.DBF", {{"KOD", 'C', 2}, {"NAIM", 'C', 20}}, {{u"01"_s, u"Малое"_s}, {u"02"_s, u"Среднее"_s}},
              {{"KOD", "KOD"}});
    QString name, code;
    onShow([](TfrmSprav& b) { choose(b, 2); });
    SelectEnterpriseCategory(u"01"_s, name, code);
    EXPECT_EQ(code, u"02"_s);
    EXPECT_EQ(name, u"Среднее"_s);
    // The code is 02 from the first run, and the cancelled call is given key 01. The output
    // becomes 01, so a cancel writes the passed key back instead of keeping the old output.
    onShow(cancel);
    SelectEnterpriseCategory(u"01"_s, name, code);
    EXPECT_EQ(code, u"01"_s);
}

TEST_F(Pickers, CountriesByCodeOrWithoutOneByName) {
    makeTable("DBF/OKSMT.DBF", {{"KOD", 'C', 3}, {"NAME", 'C', 20}, {"PREFER", 'C', 1}, {"DEVELOP", 'C', 1}},
              {{u"276"_s, u"ГЕРМАНИЯ"_s}, {u"643"_s, u"РОССИЯ"_s}, {u"250"_s, u"ФРАНЦИЯ"_s}},
              {{"KOD", "KOD"}, {"NAME", "NAME"}});
    TGr17Form picker;
    // With an empty code the book is searched by name, and ФРАН is just the beginning of ФРАНЦИЯ.
    // The step chooses whichever record the book opened on, so code 250 proves that the search
    // found record 3.
    QString code, name = u"ФРАН"_s;
    uint32_t openedOn = 0;
    onShow([&](TfrmSprav& b) {
        openedOn = b.grdBase->GetCurrentRecNo();
        choose(b, openedOn);
    });
    EXPECT_EQ(picker.Execute(code, name), rtl::mrOk);
    EXPECT_EQ(openedOn, 3u);  // the name is searched in the name column
    EXPECT_EQ(code, u"250"_s);
    onShow(cancel);
    EXPECT_EQ(picker.Execute(code, name), rtl::mrCancel);
    EXPECT_EQ(code, u"250"_s);
}

TEST_F(Pickers, ForeignPartnersReadTheirFieldsAndFollowTheResidentsInn) {
    TGr08Form picker;
    picker.Book()->SettingsStore = store.get();
    picker.SetInnFilter(u"7701000001"_s);
    // The INN is padded to the 12 characters of INN_SUBJ. This makes the comparison exact and
    // keeps a 10-digit INN apart from a 12-digit one starting with the same digits.
    EXPECT_EQ(picker.Inn(), u"7701000001  "_s);
    uint32_t visible = 0;
    onShow([&](TfrmSprav& b) {
        visible = b.szBase->visibleCount();
        EXPECT_EQ(b.cbFilter->text(), u"Все организации"_s);
        // The box toggles the resident filter while the book is open: the first click shows both
        // partners and the second returns to one.
        b.cbFilter->click();  // all organisations
        EXPECT_EQ(b.szBase->visibleCount(), 2u);
        b.cbFilter->click();
        EXPECT_EQ(b.szBase->visibleCount(), 1u);
        choose(b, 1);
    });
    ASSERT_EQ(picker.Execute(), rtl::mrOk);
    EXPECT_EQ(visible, 1u);  // exactly the resident's: the 12-digit INN beginning with it is not
    EXPECT_EQ(picker.Index, u"123   "_s);  // padded as stored
    // The address is stored with a leading part and trailing blanks but comes back trimmed, unlike
    // the index above.
    EXPECT_EQ(picker.FullAdr, u"Berlin"_s);
    EXPECT_TRUE(picker.IsMover);
    EXPECT_FALSE(picker.IsKag);
    EXPECT_EQ(picker.Nomr3, QString());  // a field the table lacks
}

TEST_F(Pickers, ACardOpensInsteadOfTheCellEditorAndACancelledNewRecordGoes) {
    std::vector<bool> opened;
    bool confirm = false;
    // The hook stands in for the card: isNew tells an insert from an edit, and its result decides
    // whether a new record stays. The resident's INN must already be in the new record when the
    // card opens.
    SetBookCard(TBookCard::RegIn, [&](TfrmSprav& book, bool isNew) {
        opened.push_back(isNew);
        if (isNew) {
            EXPECT_EQ(book.szBase->FieldAsTrimString(u"INN_SUBJ"_s), u"7701000001"_s);
        }
        return confirm;
    });
    TGr08Form picker;
    picker.SetInnFilter(u"7701000001"_s);
    onShow([&](TfrmSprav& b) {
        auto& canEdit = b.grdBase->OnCanEditField;
        // Typing may still go into the cell. A click is refused because it opens the card instead,
        // which accounts for the single false at the start of the recorded calls; the two inserts
        // add the two true values.
        EXPECT_TRUE(canEdit(b.grdBase, 1, nullptr, efTyping));
        EXPECT_FALSE(canEdit(b.grdBase, 1, nullptr, efClick));
        b.acInsertExecute();  // cancelled: taken out again
        confirm = true;
        b.acInsertExecute();
        cancel(b);
    });
    picker.Execute();
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    SetBookCard(TBookCard::RegIn, {});
    EXPECT_EQ(opened, (std::vector<bool>{false, true, true}));
    picker.Book()->CloseTable();
    // The cancelled insert remains in the file marked as deleted. Hiding deleted records leaves
    // the two original rows and the confirmed one. The setting is global, so it is switched back
    // afterwards.
    xbase::environment().hideDeleted = true;
    EXPECT_EQ(column("SHARED/REG_IN.DBF", u"INN_SUBJ"_s),
              (QStringList{u"7701000001"_s, u"770100000199"_s, u"7701000001"_s}));
    xbase::environment().hideDeleted = false;
}

// Kind 1 adds the rouble condition and kind 5 adds none. The INN is padded to 12 characters, so
// 77'01 gets seven blanks, and the apostrophe survives because the text is put in double quotes.
TEST_F(Pickers, AccountsOfAKindAndTheirFilter) {
    TfrmShetOrg byInn;
    byInn.SetKind(1);
    EXPECT_EQ(byInn.Condition(), u"PRIZR = \"R\""_s);  // a blank INN: rouble accounts only
    byInn.SetInn(u"77'01"_s);
    EXPECT_EQ(byInn.Condition(), u"INN = \"77'01       \" .and. PRIZR = \"R\""_s);
    byInn.SetKind(5);
    EXPECT_EQ(byInn.Condition(), u"INN = \"77'01       \""_s);
}

TEST_F(Pickers, WarehousesGiveTheTypeNumbersFirstCharacterAndKeepAnUnreadableDate) {
    TGr30Form picker;
    picker.ResidentInn = u"7701000001"_s;
    // 77 is a marker value: a readable date has to replace it, while a blank one leaves it
    // standing in the second half of the test.
    picker.DocDate = 77;
    uint32_t visible = 0;
    onShow([&](TfrmSprav& b) {
        visible = b.szBase->visibleCount();
        EXPECT_EQ(b.FilterCaption(), u"Фильтр по резиденту"_s);
        choose(b, 1);
    });
    ASSERT_EQ(picker.Execute(), rtl::mrOk);
    EXPECT_EQ(visible, 1u);
    // SK_TYPENUM holds 21 in a two-character field, and only its first character is given back.
    EXPECT_EQ(picker.TypeNumber, u"2"_s);
    EXPECT_EQ(picker.DocDate, int64_t(rtl::encodeDate(2024, 1, 2)));
    EXPECT_EQ(picker.Licence.trimmed(), u"L-1"_s);
    // A warehouse without a resolution date or a type number still gives the rest.
    TGr30Form all;
    // No resident is set here. Warehouse 2 has a blank INN_SUBJ, so the resident filter would have
    // hidden it from the choice.
    all.DocDate = 77;
    onShow([](TfrmSprav& b) { choose(b, 2); });
    ASSERT_EQ(all.Execute(), rtl::mrOk);
    EXPECT_EQ(all.Name.trimmed(), u"Склад 2"_s);
    EXPECT_TRUE(all.TypeNumber.trimmed().isEmpty());
    EXPECT_EQ(all.DocDate, 77);
}

TEST_F(Pickers, Box14KindsSetCaptionFilterAndTicks) {
    struct Case {
        int kind;
        QString caption, filterCaption;
        uint32_t visible;
    } cases[] = {{3, u"Перевозчик"_s, u"Только перевозчики"_s, 1},
                 {4, u"Декларант/посредник"_s, u"Только декларанты"_s, 1},
                 {6, u"Доверитель"_s, u"Только доверители"_s, 1}};
    // A new picker for each kind keeps the filter of one case from affecting the next. The book
    // opens with the filter already ticked and one organisation visible.
    for (const Case& c : cases) {
        TGr14Form picker;
        picker.Book()->SettingsStore = store.get();
        picker.SetKind(c.kind);
        uint32_t visible = 0;
        onShow([&](TfrmSprav& b) {
            visible = b.szBase->visibleCount();
            EXPECT_TRUE(b.cbFilter->isChecked());
            EXPECT_EQ(b.FilterCaption(), c.filterCaption);
            // The current record is chosen whatever its number, since the filter alone decides
            // which organisation is left.
            choose(b, b.szBase->recNo());
        });
        ASSERT_EQ(picker.Execute(QString()), rtl::mrOk) << c.kind;
        EXPECT_EQ(picker.Book()->windowTitle(), c.caption);
        EXPECT_EQ(visible, c.visible) << c.kind;
    }
}

TEST_F(Pickers, TheOrganisationBooksRoleFiltersResidentLinkAndImport) {
    TGr02Form picker;
    TfrmSpravREG_TI& book = *picker.Book();
    book.SettingsStore = store.get();
    EXPECT_EQ(book.Columns.size(), 24);
    // The INN is passed with trailing blanks, and the link to INN_SUBJ must still match.
    picker.SetResidentInn(u"7701000001   "_s);
    onShow([&](TfrmSprav& b) {
        EXPECT_EQ(b.szBase->visibleCount(), 2u);  // Петров and Бета, not Альфа itself
        // The two filters exclude each other: switching to persons unticks organisations. Persons
        // is then triggered a second time to turn it off, otherwise record 3, an organisation,
        // would stay hidden from the choice.
        book.acOrgOnly->trigger();
        EXPECT_EQ(b.szBase->visibleCount(), 1u);
        book.acPersonOnly->trigger();
        EXPECT_FALSE(book.acOrgOnly->isChecked());
        EXPECT_EQ(b.szBase->FieldAsTrimString(u"ZAYV"_s), u"Петров"_s);
        book.acPersonOnly->trigger();
        choose(b, 3);
    });
    ASSERT_EQ(picker.Execute(QString()), rtl::mrOk);
    EXPECT_EQ(picker.Result.Zayv.trimmed(), u"ООО Бета"_s);
    // A blank date reads as 0, and a column the table does not have reads as an empty string.
    EXPECT_EQ(picker.Result.Dkuch, 0);
    EXPECT_EQ(picker.Result.Ogrn, QString());

    // A looked-up organisation outside the resident's stays visible, once however often it is looked up.
    onShow([&](TfrmSprav& b) {
        // Two linked organisations plus Альфа make three. Its own INN_SUBJ is blank, so it shows
        // only because the looked-up INN is added to the condition.
        EXPECT_EQ(b.szBase->visibleCount(), 3u);
        cancel(b);
    });
    picker.Execute(u"7701000001"_s);
    onShow([&](TfrmSprav& b) {
        EXPECT_EQ(b.szBase->visibleCount(), 3u);
        // Counting the .or. parts catches a condition that grows with each lookup, which the
        // number of visible records would not reveal.
        EXPECT_EQ(b.ActiveCondition().count(u".or."_s), 1);
        cancel(b);
    });
    picker.Execute(u"7701000001"_s);

    // A resident with no organisation of its own: all show, the box unticked and greyed.
    TGr02Form other;
    other.Book()->SettingsStore = store.get();
    // No row has 999 in INN_SUBJ, so a strict filter would leave an empty book.
    other.SetResidentInn(u"999"_s);
    onShow([&](TfrmSprav& b) {
        auto& reg = static_cast<TfrmSpravREG_TI&>(b);
        EXPECT_EQ(b.szBase->visibleCount(), 3u);
        EXPECT_FALSE(reg.cbInn_Subj->isChecked());
        EXPECT_FALSE(reg.cbInn_Subj->isEnabled());
        cancel(b);
    });
    other.Execute(QString());
}

TEST_F(Pickers, ImportAddsNewOrganisationsAndUpdatesTheListedFieldsKeepingRoles) {
    // The first row shares its INN with Альфа and updates that record; the second has an unknown
    // INN and is appended as the fourth.
    makeTable("WORK/REG_TI.DBF", {{"ZAYV", 'C', 20}, {"INN", 'C', 12}, {"ADRESS", 'C', 20}, {"TELEFON", 'C', 10}},
              {{u"Альфа новая"_s, u"7701000001"_s, u"Тверская 1"_s, u"111"_s},
               {u"Гамма"_s, u"7703000003"_s, u"Омск"_s, u"333"_s}});
    TfrmSpravREG_TI book;
    book.SetEditAllowed(true);
    ASSERT_TRUE(book.OpenBook(u"О"_s, SharedFolderPath + u"REG_TI"_s, u"INN"_s, 0, false, false));
    book.ImportFromTable(WorkDir + u"REG_TI.DBF"_s, u"INN"_s, &TfrmSpravREG_TI::CopyRegTiRecord);
    book.CloseTable();
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"ZAYV"_s),
              (QStringList{u"Альфа новая"_s, u"Петров"_s, u"ООО Бета"_s, u"Гамма"_s}));
    // The imported table has ADRESS but no FULL_ADR, so its address is what replaces the old full
    // address.
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"FULL_ADR"_s)[0], u"Тверская 1"_s);
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"ISMOVER"_s)[0], u"T"_s);  // roles kept
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"GR_14K"_s)[0], u"0001"_s);
    // The new organisation gets an explicit F for its role, although the imported table has no
    // such column.
    EXPECT_EQ(column("SHARED/REG_TI.DBF", u"ISDECLRNT"_s)[3], u"F"_s);
}

TEST_F(Pickers, TheConstantsBookFillsFromTheOldListAndInsertsIntoTheControl) {
    makeTable("DBF/CONSTS.DBF", {{"VALUES", 'C', 30}}, {});
    {
        // The inner block ends the IniFile's lifetime before the book reads the same file. Item1
        // is blank and is skipped, so three entries give two records and инвойс becomes record 2.
        win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
        ini.writeString(u"TfrmConst.lbConsts_Items"_s, u"Item0"_s, u"контракт"_s);
        ini.writeString(u"TfrmConst.lbConsts_Items"_s, u"Item1"_s, u" "_s);
        ini.writeString(u"TfrmConst.lbConsts_Items"_s, u"Item2"_s, u"инвойс"_s);
    }
    QLineEdit edit;
    edit.setText(u"счет старый"_s);
    // The selection starts after the five characters of the first word and its blank and covers
    // the six of the second, so the constant replaces just that word.
    edit.setSelection(5, 6);
    onShow([](TfrmSprav& b) {
        EXPECT_EQ(b.szBase->recordCount(), 2u);
        choose(b, 2);
    });
    EXPECT_TRUE(SelectConstant(&edit));
    EXPECT_EQ(edit.text(), u"счет инвойс"_s);
    // QLineEdit's setText clears the modified flag, so a true value here comes from the insertion
    // and not from the test's own setup.
    EXPECT_TRUE(edit.isModified());
    EXPECT_EQ(ConstsForm()->Control, &edit);

    // A trailing line break is dropped before the constant is added. The picture edit below shows
    // the same for the blanks after N.
    edit.setText(u"счет\r\n"_s);
    onShow([](TfrmSprav& b) { choose(b, 1); });
    SelectConstant(&edit);
    EXPECT_EQ(edit.text(), u"счетконтракт"_s);
    vcl::PictureEdit picture;
    picture.setText(u"N   "_s);
    onShow([](TfrmSprav& b) { choose(b, 1); });
    SelectConstant(&picture);
    EXPECT_EQ(picture.text(), u"Nконтракт"_s);
}

// Letters count in either case. With the same S, code 031 gives the plain CIS text and 112 the
// customs union one, and 643 gets the latter with no letter at all, so the code takes part in the
// choice. The development text follows after a blank and is left out when its letter is blank.
TEST(OksmtTexts, TheRegimeTextOfACountry) {
    struct Case {
        const char* prefer;
        const char* develop;
        const char* code;
        QString text;
    } cases[] = {
        {"s", "R", "031", u"Страна входит в СНГ Страна входит в группу развивающихся"_s},
        {"S", " ", "112", u"Страна входит в СНГ и Таможенный союз России- Белоруссии- Казахстана- Киргизии"_s},
        {" ", " ", "643", u"Страна входит в СНГ и Таможенный союз России- Белоруссии- Казахстана- Киргизии"_s},
        {"b", "r", "004", u"Режим наибольш. благопр. в торг. с РФ Страна входит в группу наимение разв."_s},
        {" ", " ", "276", u"Без режима наиб. благопр. в торг. с РФ"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OksmtPreferenceText(QString::fromLatin1(c.prefer), QString::fromLatin1(c.develop),
                                      QString::fromLatin1(c.code)),
                  c.text)
            << c.code;
}

TEST_F(Pickers, UnitsContractsAndTheWarehouseBook) {
    makeTable("DBF/ED_IZM2.DBF", {{"KOD", 'C', 3}, {"SOKR_NAME", 'C', 10}, {"NAME", 'C', 30}},
              {{u"166"_s, u"КГ"_s, u"Килограмм"_s}, {u"796"_s, u"ШТ"_s, u"Штука"_s}}, {{"KOD", "KOD"}});
    QString code;
    // This dialog is handled as a plain QDialog, so its grid is found by type and its OK button by
    // caption.
    script.act([](QDialog& d) {
        auto* grid = d.findChild<TApolloGrid*>();
        ASSERT_TRUE(grid);
        EXPECT_LT(grid->Columns().IndexOf(u"SOKR_NAME"_s), 0);  // hidden while the dialog is open
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == u"OK"_s)
                b->click();
    });
    // The code is passed with blanks around it and must still position the book on 796, because
    // the script presses OK without moving.
    EXPECT_EQ(SelectUnitOfMeasure(u" 796 "_s, code), 1);
    EXPECT_EQ(code, u"796"_s);

    makeTable("DBF/ARCH_DOG.DBF", {{"NDOG", 'C', 10}, {"NAIM", 'C', 20}, {"INN", 'C', 12}},
              {{u"Д-1"_s, u"Альфа"_s, u"7701000001"_s}, {u"Д-2"_s, u"Бета"_s, u"7702000002"_s}});
    TfrmRegDog contracts;
    contracts.Book()->SettingsStore = store.get();
    onShow([](TfrmSprav& b) {
        EXPECT_EQ(b.szBase->visibleCount(), 1u);  // the organisation's contracts
        choose(b, 2);
    });
    EXPECT_TRUE(contracts.Execute(u"7702000002"_s));
    EXPECT_EQ(contracts.ContractNo.trimmed(), u"Д-2"_s);

    makeTable("SHARED/SKL_LCN.DBF", {{"SK_NAME", 'C', 20}}, {{u"Склад"_s}});
    bool choosing = true;
    // The editor's constructor opens the book itself, so the step has to be registered before the
    // object is declared. choosing starts as true, so the false at the end shows that the step
    // really ran.
    onShow([&](TfrmSprav& b) {
        choosing = b.GetChoiceAllowed();
        EXPECT_EQ(b.windowTitle(), u"Редактирование справочника складов"_s);
        cancel(b);
    });
    TSkladForm editor;
    EXPECT_FALSE(choosing);
}

TEST_F(Pickers, CompanionListsFollowTheOrganisationUnderTheCursor) {
    TGr02Form picker;
    TfrmSpravREG_TI& book = *picker.Book();
    book.SettingsStore = store.get();
    onShow([&](TfrmSprav& b) {
        EXPECT_FALSE(book.acContractsList->isEnabled());  // the broker's books are off
        b.grdBase->GotoRecord(1);
        // The partners list opens beside the book without blocking it, so this same step can go on
        // working both windows. It is for viewing, so choosing is off.
        book.acPartnersList->trigger();
        TfrmSprav* partners = book.PartnersList->Book();
        ASSERT_TRUE(partners->isVisible());
        EXPECT_FALSE(partners->GetChoiceAllowed());
        EXPECT_EQ(partners->szBase->visibleCount(), 1u);  // Альфа's partner
        b.grdBase->GotoRecord(2);
        // The handler is called directly after the move to record 2 so that the list follows at
        // once. Both organisations have one partner, so the count alone would not show the switch;
        // the name does.
        book.grdBaseChangeCurRec();
        EXPECT_EQ(partners->szBase->visibleCount(), 1u);
        EXPECT_EQ(partners->szBase->FieldAsTrimString(u"ZAYV"_s), u"Partner B"_s);
        partners->reject();  // closing the list unticks its action
        EXPECT_FALSE(book.acPartnersList->isChecked());
        cancel(b);
    });
    picker.Execute(QString());
}
