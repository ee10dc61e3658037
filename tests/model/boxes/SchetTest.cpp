// The bank-account box: its fields, the values it keeps when cleared, and the store into the shared
// accounts book: the questions, the silent store of a save, the holders the filter keeps apart, the cut
// account number and a record held by another program.
#include "model/boxes/Schet.h"

#include "DealBoxesTestSupport.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/SxIndex.h"
#include "support/RecordHolder.h"

using namespace Qt::Literals::StringLiterals;
using namespace dealtest;

namespace {

// Box A's rouble account: bank, bank address, account, office code, no bank code.
const QStringList kDeclRub = {u"FVA1B"_s, u"FVA1C"_s, u"FVA1A"_s, u"FVA1F"_s, QString()};
// The same order as kDeclRub, but here all five have a field, the bank code included.
const QStringList kCarrier = {u"BANK"_s, u"ADRB"_s, u"SCHET"_s, u"CUSTOM"_s, u"OKPOB"_s};

// One record of the accounts book as the tests compare it. The account keeps its padding, while
// the other fields are trimmed.
struct BookRecord {
    QString shet, inn, okpob, adrb, bank, prizr;
    bool operator==(const BookRecord&) const = default;
};
// GoogleTest finds this function through the namespace of BookRecord and uses it to show the
// texts, parted by bars, when a comparison fails.
void PrintTo(const BookRecord& r, std::ostream* os) {
    *os << (QStringList{r.shet, r.inn, r.okpob, r.adrb, r.bank, r.prizr}.join(u'|')).toStdString();
}

class SchetTest : public ArchiveRecordTest {
  protected:
    void SetUp() override {
        // The old folders are remembered before they are redirected. StoreInReference is given no
        // path, so these globals are what lead it to the test's book, and they must be set before
        // any box is used.
        saved_ = {WorkDir, SharedFolderPath};
        WorkDir = StoredFolder(dir.folder());
        SharedFolderPath = WorkDir;
        book_ = dir.file("SHET_ORG.DBF");
        makeBook();
    }
    // The book of the fixture, made afresh, with its tag.
    void makeBook() {
        // An index left from an earlier call would not belong to the new table. On the first call
        // there is nothing to remove, and the failed removal is ignored.
        std::remove(dir.file("SHET_ORG.CDX").c_str());
        treetest::makeFixtureTable("SHET_ORG.txt", book_, "boxes/k43");
        sx_Use(book_, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        // The tag is called SCHET, but the field it is built on is SHET.
        sx_IndexTag({}, "SCHET", "SHET", 0, false, {});
        sx_Close();
    }
    void TearDown() override {
        // The folders are restored last, so the settings and the base class are still cleaned up
        // with the test's folders in force.
        DestroySettings();
        ArchiveRecordTest::TearDown();
        WorkDir = saved_[0];
        SharedFolderPath = saved_[1];
    }

    // The account of the book's first record, as a holder's box would hold it.
    void fillKnown(TSchet& box) {
        // Sets only what tells one record from another: the account, the holder's number and the
        // mark. The bank, its code and its address stay blank, and a test adds those it needs.
        box.Schet()->SetText(u"40702810400000000001"_s);
        box.INN()->SetText(u"7701234567"_s);
        box.Prizr()->SetText(u"R"_s);
    }
    // The holder's number and the mark are those of the book's first record, so whether the book
    // knows the result depends on the account alone.
    void fillNew(TSchet& box, const QString& account) {
        box.Schet()->SetText(account);
        box.INN()->SetText(u"7701234567"_s);
        box.OKPOB()->SetText(u"044525593"_s);
        box.Bank()->SetText(u"АО Альфа-Банк"_s);
        box.AdrB()->SetText(u"Москва, ул. Каланчевская, 27"_s);
        box.Prizr()->SetText(u"R"_s);
    }
    // Reads the book from disk at each call, so the checks see what was really written and not
    // what a box holds. SHET is read with its trailing spaces, which is why the expected accounts
    // are padded to 53.
    std::vector<BookRecord> records() {
        TSouz table;
        table.SetNormalName(QString::fromStdString(book_));
        table.setTableType(vcl::TableType::Cdx);
        EXPECT_EQ(table.OpenWithRetry(), 1);
        std::vector<BookRecord> all;
        for (table.first(); !table.eof(); table.next())
            all.push_back({table.FieldAsString(u"SHET"_s), table.FieldAsTrimString(u"INN"_s),
                           table.FieldAsTrimString(u"OKPOB"_s), table.FieldAsTrimString(u"ADRB"_s),
                           table.FieldAsTrimString(u"BANK"_s), table.FieldAsTrimString(u"PRIZR"_s)});
        // Closed before returning, because makeBook opens the same file exclusively when a test
        // calls it again.
        table.close();
        return all;
    }

    std::string book_;
    QStringList saved_;
};

// The account has 20 digits, so padding to 53 adds 33 spaces.
const BookRecord kFirst = {u"40702810400000000001"_s.leftJustified(53),
                           u"7701234567"_s,
                           u"044525225"_s,
                           u"Москва, ул. Вавилова, 19"_s,
                           u"ПАО Сбербанк"_s,
                           u"R"_s};

TEST_F(SchetTest, Create_FieldsOfTheFiveNames) {
    TSchet box(u"DeclRub"_s, &doc, kDeclRub);
    // The names are given in the order bank, address, account, office, bank code, so the third
    // one, FVA1A, belongs to Schet. The holder's number, the mark and the office's name and
    // address have no place in the list and are never stored in the archive.
    const std::pair<TValue*, QString> stored[] = {
        {box.Schet(), u"FVA1A"_s},
        {box.INN(), QString()},
        {box.OKPOB(), QString()},
        {box.Bank(), u"FVA1B"_s},
        {box.AdrB(), u"FVA1C"_s},
        {box.Prizr(), QString()},
        {box.Custom()->Code(), u"FVA1F"_s},
        {box.Custom()->NameValue(), QString()},
        {box.Custom()->Adress(), QString()},
    };
    for (const auto& [value, field] : stored)
        EXPECT_EQ(value->StoredFieldName(), field) << value->Name().toStdString();
    // The search also reaches into the nested office box.
    EXPECT_EQ(box.FindValue(u"FVA1F"_s, 5), box.Custom()->Code());
}

TEST_F(SchetTest, ClearValues_KeepsTheHoldersNumberWhichIsEmptyCounts) {
    TSchet box(u"DeclRub"_s, &doc, kCarrier);
    EXPECT_TRUE(box.IsEmpty());
    box.INN()->SetText(u"7701234567"_s);
    EXPECT_FALSE(box.IsEmpty());
    fillNew(box, u"40702810400000000009"_s);
    // Gives the nested office a text, so that the loop below can show that clearing reaches it
    // too.
    box.Custom()->Adress()->SetTextDirect(u"Москва"_s);
    box.ClearValues();
    EXPECT_EQ(box.INN()->GetText(), u"7701234567"_s);
    for (TSpravPart* v :
         {box.Schet(), box.OKPOB(), box.Bank(), box.AdrB(), box.Prizr(), box.Custom()->Adress()})
        EXPECT_TRUE(v->GetText().isEmpty()) << v->Name().toStdString();
    // The holder's number is the only text left, and it alone keeps the box from being empty.
    // ClearValues will not remove it, so it is cleared directly below.
    EXPECT_FALSE(box.IsEmpty());
    box.INN()->Clear();
    EXPECT_TRUE(box.IsEmpty());
    // The office alone makes the box not empty.
    box.Custom()->NameValue()->SetTextDirect(u"Московская таможня"_s);
    EXPECT_FALSE(box.IsEmpty());
}

TEST_F(SchetTest, Values_LoadSaveAndAssignInOrderWithTheOffice) {
    CreateSettings();
    // With this on, saving the copy would also store its account in the book, and the record count
    // at the end could change. TearDown destroys the settings.
    Settings()->SetGlobal->SaveInDict->Value = false;
    openArchive(
        {"BANK", "ADRB", "SCHET", "CUSTOM", "OKPOB"},
        {{u"ПАО Сбербанк"_s, u"Москва"_s, u"40702810400000000001"_s, u"10005"_s, u"044525225"_s}, {}});
    TSchet box(u"Carrier"_s, &doc, kCarrier);
    doc.State = dsLoading;
    box.LoadValues(area, 0, 0);
    EXPECT_EQ(box.Schet()->GetText(), u"40702810400000000001"_s);
    EXPECT_EQ(box.Bank()->GetText(), u"ПАО Сбербанк"_s);
    EXPECT_EQ(box.OKPOB()->GetText(), u"044525225"_s);
    EXPECT_EQ(box.Custom()->Code()->GetText(), u"10005"_s);
    doc.State = dsIdle;

    TSchet copy(u"Copy"_s, &doc, kCarrier);
    // The holder's number has no archive field, so the load cannot supply it. It is set by hand to
    // show that Assign copies it as well.
    box.INN()->SetText(u"7701234567"_s);
    copy.Assign(&box);
    EXPECT_EQ(copy.INN()->GetText(), u"7701234567"_s);
    EXPECT_EQ(copy.AdrB()->GetText(), u"Москва"_s);
    EXPECT_EQ(copy.Custom()->Code()->GetText(), u"10005"_s);
    go(2);
    copy.SaveValues(area);
    expectSecondLikeFirst({"BANK", "ADRB", "SCHET", "CUSTOM", "OKPOB"});
    // SaveInDict off: the book is not touched.
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(SchetTest, SaveValues_StoresANewAccountSilentlyAndLeavesAKnownOne) {
    // One record is enough: both boxes save to it, and the second save replaces the account of the
    // first.
    openArchive({"BANK", "ADRB", "SCHET", "CUSTOM", "OKPOB"}, {{}});
    rtl::ScriptedQuestioner user;  // no answers: any question fails the test
    TSchet known(u"Known"_s, &doc, kCarrier);
    fillKnown(known);
    // A bank that differs from the book's. The book must still keep its own, since a save does not
    // overwrite a known account.
    known.Bank()->SetText(u"Другой банк"_s);
    known.SaveValues(area);
    EXPECT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0], kFirst);

    TSchet fresh(u"Fresh"_s, &doc, kCarrier);
    fillNew(fresh, u"40702810900000000003"_s);
    fresh.SaveValues(area);
    // The fixture has two records, so the new account is the third, at index 2.
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(records()[2],
              (BookRecord{u"40702810900000000003"_s.leftJustified(53), u"7701234567"_s, u"044525593"_s,
                          u"Москва, ул. Каланчевская, 27"_s, u"АО Альфа-Банк"_s, u"R"_s}));
    EXPECT_TRUE(user.questions().empty());
    // The store into the book comes on top of the ordinary save, which must still write the
    // account to the archive.
    EXPECT_EQ(stored("SCHET"), u"40702810900000000003"_s);
}

TEST_F(SchetTest, StoreInReference_QuestionsByMode) {
    // Mode 0 asks before adding and mode 2 adds at once, but both report a blank account. Mode 1
    // asks and reports nothing and only returns false. A blank account is never added, whatever
    // the user answers.
    const struct Case {
        int mode;
        bool blankAccount;
        std::vector<int> answers;  // to the questions asked, in order
        QStringList asked;
        bool result;
        size_t records;
    } cases[] = {
        {0, false, {rtl::mrNo}, {u"Добавить информацию в справочник?"_s}, false, 2},
        {0, false, {rtl::mrYes}, {u"Добавить информацию в справочник?"_s}, true, 3},
        {2, false, {}, {}, true, 3},
        {0,
         true,
         {rtl::mrYes, rtl::mrOk},
         {u"Добавить информацию в справочник?"_s,
          u"Не указан номер счета организации.\nЗапись в классификатор невозможна."_s},
         false,
         2},
        {2,
         true,
         {rtl::mrOk},
         {u"Не указан номер счета организации.\nЗапись в классификатор невозможна."_s},
         false,
         2},
        {1, true, {}, {}, false, 2},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, so every count starts from two records and an account added by
        // one case is not already known to the next.
        makeBook();
        rtl::ScriptedQuestioner user;
        for (int a : c.answers)
            user.answer(a);
        TSchet box(u"Box"_s, &doc, kCarrier);
        // Two spaces must count as no account, just like an empty text.
        fillNew(box, c.blankAccount ? u"  "_s : u"40702810900000000003"_s);
        EXPECT_EQ(box.StoreInReference(c.mode), c.result) << c.mode;
        QStringList asked;
        for (const rtl::Question& q : user.questions())
            asked << q.text;
        // Compares the texts in order, so an additional question or one asked too early fails the
        // case.
        EXPECT_EQ(asked, c.asked) << c.mode;
        EXPECT_EQ(records().size(), c.records) << c.mode;
    }
}

TEST_F(SchetTest, StoreInReference_KnownAccountOverwrittenOnlyOnYes) {
    TSchet box(u"Box"_s, &doc, kCarrier);
    fillKnown(box);
    box.OKPOB()->SetText(u"044525593"_s);
    box.Bank()->SetText(u"АО Альфа-Банк"_s);
    // Silent: never overwrites, asks nothing.
    EXPECT_FALSE(box.StoreInReference(1));
    EXPECT_EQ(records()[0], kFirst);

    // Нет comes first, while the record still differs from the box. After Да it would already hold
    // the box's texts.
    for (const auto& [button, written] : {std::pair{u"Нет"_s, false}, std::pair{u"Да"_s, true}}) {
        vcl::ScriptedDialogs user;
        user.press(button);
        // Mode 2 skips the question about adding but still asks before overwriting. That question
        // is a dialog with buttons, so it is scripted through ScriptedDialogs and not through the
        // questioner.
        EXPECT_EQ(box.StoreInReference(2), written);
        ASSERT_EQ(user.asked().size(), 1u);
        EXPECT_TRUE(user.asked()[0].text.contains(u"В справочнике уже имеется данная информация."_s));
    }
    // The known record was changed in place, and no third one was added.
    ASSERT_EQ(records().size(), 2u);
    // The texts the box holds are written; a blank one (the address) leaves the field as it was.
    BookRecord expected = kFirst;
    expected.okpob = u"044525593"_s;
    expected.bank = u"АО Альфа-Банк"_s;
    EXPECT_EQ(records()[0], expected);
}

TEST_F(SchetTest, StoreInReference_HoldersKeptApartByTheFilter) {
    // The account is the same in each row, so only the holder and the mark decide. The nine digits
    // 770123456 begin the stored 7701234567 and would match it as a prefix. The last mark, if its
    // quote ended the literal, would make the condition true for every record, and nothing would
    // be added.
    const struct Case {
        QString inn;
        QString prizr;
        bool added;
    } cases[] = {
        {u"7701234567"_s, u"R"_s, false},
        {u"7701234567"_s, u"V"_s, true},                 // another mark
        {u"7709876543"_s, u"R"_s, true},                 // another holder
        {u"770123456"_s, u"R"_s, true},                  // the number compared padded, not as a prefix
        {u"7701234567"_s, u"R\".OR..T..OR.\""_s, true},  // a quote in the mark stays inside its literal
    };
    for (const Case& c : cases) {
        makeBook();
        TSchet box(u"Box"_s, &doc, kCarrier);
        box.Schet()->SetText(u"40702810400000000001"_s);
        box.INN()->SetText(c.inn);
        box.Prizr()->SetText(c.prizr);
        box.Bank()->SetText(u"Новый банк"_s);
        // Mode 1 does not overwrite, so false means that a matching record was found and true that
        // a new one was added.
        EXPECT_EQ(box.StoreInReference(1), c.added) << c.inn.toStdString() << " " << c.prizr.toStdString();
        EXPECT_EQ(records().size(), c.added ? 3u : 2u) << c.inn.toStdString() << " " << c.prizr.toStdString();
    }
}

TEST_F(SchetTest, StoreInReference_LongAccountCutTo53) {
    const QString account = u"4070281040000000000100000000001111111111222222222233333333"_s;
    ASSERT_GT(account.size(), 53);
    // The first round adds the account and the second must recognise it. The search therefore has
    // to use the same 53 characters that were stored; looking for the full text would miss the
    // record and add it again.
    for (int round = 0; round < 2; ++round) {
        TSchet box(u"Box"_s, &doc, kCarrier);
        fillNew(box, account);
        EXPECT_EQ(box.StoreInReference(1), round == 0);
    }
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(records()[2].shet, account.left(53));
}

TEST_F(SchetTest, StoreInReference_RecordHeldElsewhereWritesNothingWhenTheUserGivesUp) {
    TSchet box(u"Box"_s, &doc, kCarrier);
    fillKnown(box);
    box.Bank()->SetText(u"АО Альфа-Банк"_s);
    // Holds the book's first record, the one fillKnown describes, so the overwrite finds it
    // locked.
    testsupport::RecordHolder holder(book_, 1);
    ASSERT_TRUE(holder.held());
    vcl::ScriptedDialogs dialogs;
    // Two questions come through different channels: Да in the dialog agrees to overwrite, then
    // mrCancel gives up on the locked record.
    dialogs.press(u"Да"_s);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrCancel);
    EXPECT_FALSE(box.StoreInReference(2));
    // Exactly one question: after the cancel the lock is not tried again.
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Запись занята другим пользователем. Повторить ?"_s);
    EXPECT_EQ(records()[0], kFirst);
}

TEST_F(SchetTest, StoreInReference_MissingBookStoresNothing) {
    // The table and its index both go, so the store finds no book at all.
    std::remove(book_.c_str());
    std::remove(dir.file("SHET_ORG.CDX").c_str());
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    TSchet box(u"Box"_s, &doc, kCarrier);
    fillNew(box, u"40702810900000000003"_s);
    EXPECT_FALSE(box.StoreInReference(1));
    // Mode 1 is otherwise silent, but a book that cannot be opened is still reported once, which
    // is why an answer is scripted above.
    EXPECT_EQ(user.questions().size(), 1u);
}

}  // namespace
