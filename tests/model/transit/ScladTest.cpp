// The warehouse part: its fields from the owner's list, the document kind kept as a licence when cleared
// and dropped with the licence, and the store of the warehouse into SKL_LCN.DBF through the warehouse card:
// declined, no book, a known licence (silent, asked, overwritten), a new one, a held record, Cancel.
#include "model/declaration/Sclad.h"

#include "../declaration/BooksTestSupport.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdNum.h"
#include "model/transit/DocBook.h"
#include "model/transit/Pril6Internal.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "support/RecordHolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The list is read by position: licence, date and type first, the name at index 5 and the document
// base at index 6. An empty entry leaves its value without a field. FV52 is only a base, from
// which FV52A, FV52B and FV52C are made for the address and the document's number and date. G30C
// at index 4 feeds none of the eight values checked below.
const QStringList kBox30 = {u"FV30"_s, QString(), u"FV30A"_s, QString(), u"G30C"_s, QString(), u"FV52"_s};

// The card of the tests: records what it is shown and answers as told; on OK it writes the licence and the
// name it is given into the book, as the real card does.
class ScriptedScladCard : public TScladCard {
  public:
    // This method only sets fields and posts, so the caller must already have placed the book on
    // the record to be written. A refusal leaves before the first write and so changes nothing in
    // the book.
    bool Execute(TScladCardFields& fields, TSouz& book) override {
        // Copied before the answer replaces the fields, so that shown keeps what the caller passed
        // in.
        shown = fields;
        ++runs;
        if (!ok)
            return false;
        // Without an answer the fields go back as they came, like a user who presses OK without
        // editing.
        if (answer)
            fields = *answer;
        book.fieldByName(u"SK_LCN"_s).setAsString(fields.Lcn);
        book.fieldByName(u"SK_NAME"_s).setAsString(fields.Name);
        book.post();
        return true;
    }
    TScladCardFields shown;
    // When set, it replaces the whole structure, so members not filled in come back with their
    // defaults.
    std::optional<TScladCardFields> answer;
    bool ok = true;
    int runs = 0;
};

// Fixture with a book of one record, licence 10001/1 named СВХ Восток, and the scripted card
// registered in place of a real one.
class ScladTest : public declarationtest::BooksTest {
  protected:
    void SetUp() override {
        BooksTest::SetUp();
        book_ = makeBookFrom("SKL_LCN", "SKL_LCN", {{"LCN", "SK_LCN"}}, "transit");
        SetScladCard(&card);
    }
    void TearDown() override {
        // The registered pointer leads to a member of this fixture, so it is withdrawn before that
        // member is destroyed.
        SetScladCard(nullptr);
        BooksTest::TearDown();
    }
    std::vector<QMap<QString, QString>> warehouses() { return records(book_, {u"SK_LCN"_s, u"SK_NAME"_s}); }

    // Path of the table, needed to read it back, to delete it and to hold one of its records.
    std::string book_;
    ScriptedScladCard card;
};

// The kind has no entry of its own: its field is the licence field with _T added, so FV30 gives
// FV30_T. The address is derived too, as FV52A from the document base in the first case and as
// A_NAME_A from the name in the second. The third list ends after two entries, and the values
// beyond its end have no field.
TEST(Sclad, FieldsByPosition) {
    const struct {
        QStringList fields;
        QStringList stored;  // LicNum, LicDate, TipData, TipNum, Name, Addr, DocNo, DocDate
    } cases[] = {
        {kBox30,
         {u"FV30"_s, {}, u"FV30A"_s, u"FV30_T"_s, {}, u"FV52A"_s, u"FV52B"_s, u"FV52C"_s}},
        {{u"A_NLIC"_s, u"A_DLIC"_s, u"A_TYPE"_s, {}, {}, u"A_NAME"_s},
         {u"A_NLIC"_s, u"A_DLIC"_s, u"A_TYPE"_s, u"A_NLIC_T"_s, u"A_NAME"_s, u"A_NAME_A"_s, {}, {}}},
        {{u"FV49"_s, u"FV49D"_s},
         {u"FV49"_s, u"FV49D"_s, {}, u"FV49_T"_s, {}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.join(u',').toStdString());
        TSclad part(u"tzSclad"_s, nullptr, 2, c.fields);
        const QStringList stored{part.LicNum->StoredFieldName(),  part.LicDate->StoredFieldName(),
                                 part.TipData->StoredFieldName(), part.TipNum->StoredFieldName(),
                                 part.Name->StoredFieldName(),    part.Addr->StoredFieldName(),
                                 part.DocNo->StoredFieldName(),   part.DocDate->StoredFieldName()};
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(part.Mode, 2);
        EXPECT_EQ(part.TipNum->FirstOption, 1);
        EXPECT_EQ(part.TipNum->GetText(), u"1"_s);
    }
    TSclad part(u"tzGR30"_s, nullptr, 2, kBox30);
    EXPECT_EQ(part.FindValue(u"FV52B"_s, 3), part.DocNo);
    // The kind also answers to a name for each of its two options, the field with _1 or _2 in
    // front, and both lead to the same value.
    EXPECT_EQ(part.FindValue(u"_1FV30_T"_s, 0), part.TipNum);
    EXPECT_EQ(part.FindValue(u"_2FV30_T"_s, 0), part.TipNum);
}

TEST(Sclad, ClearedAsALicenceAndTheKindGoesWithTheLicence) {
    TSclad part(u"tzGR30"_s, nullptr, 2, kBox30);
    int told = 0;
    part.TipNum->OnChange = [&told](TValue*) { ++told; };
    part.LicNum->SetText(u"10001/1"_s);
    part.TipNum->SetText(u"2"_s);
    part.Name->SetText(u"Склад"_s);
    // Setting the texts above may have called the handler, so the count starts again just before
    // Clear.
    told = 0;
    // Clear puts the kind back to its starting value 1 instead of emptying it, and does so without
    // calling OnChange.
    part.Clear();
    EXPECT_EQ(part.TipNum->GetText(), u"1"_s);
    EXPECT_EQ(part.Name->GetText(), u""_s);
    EXPECT_EQ(told, 0);

    // Emptying the number takes the kind with it only when the date is empty as well. Undated,
    // kind 2 becomes empty; with 15.01.2020 still in place it stays 2.
    for (const bool dated : {false, true}) {
        SCOPED_TRACE(dated);
        part.LicNum->SetText(u"10001/1"_s);
        part.LicDate->SetText(dated ? u"15.01.2020"_s : QString());
        part.TipNum->SetText(u"2"_s);
        part.LicNum->SetText(QString());
        EXPECT_EQ(part.TipNum->GetText(), dated ? u"2"_s : u""_s);
    }

    TSclad copy(u"tzSclad"_s, nullptr, 2, kBox30);
    part.LicNum->SetText(u"20002"_s);
    part.DocNo->SetText(u"А-1"_s);
    // The two parts differ in name but share the field list; the copy goes through all the same.
    copy.Assign(&part);
    EXPECT_EQ(copy.LicNum->GetText(), u"20002"_s);
    EXPECT_EQ(copy.DocNo->GetText(), u"А-1"_s);
}

TEST_F(ScladTest, StoreDeclinedOrWithoutTheBookChangesNothing) {
    TSclad part(u"tzGR30"_s, nullptr, 2, kBox30);
    // Licence 30003 is not in the book, so mode 0 asks whether to add it, and No ends the call
    // with false.
    part.LicNum->SetText(u"30003"_s);
    {
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrNo);
        EXPECT_FALSE(part.StoreInReference(0));
        ASSERT_EQ(user.questions().size(), 1u);
        EXPECT_EQ(user.questions()[0].text, u"Добавить информацию в справочник?"_s);
    }
    // A known licence in silent mode: nothing is asked, shown or written.
    part.LicNum->SetText(u" 10001/1 "_s);
    // Differs from the name in the book, so an unwanted write would show when the record is read
    // back.
    part.Name->SetText(u"Другой"_s);
    EXPECT_FALSE(part.StoreInReference(1));
    EXPECT_EQ(card.runs, 0);
    EXPECT_EQ(warehouses()[0][u"SK_NAME"_s], u"СВХ Восток"_s);

    // The index goes together with the table; its path is the table's with the four characters of
    // the extension replaced.
    std::remove(book_.c_str());
    std::remove((book_.substr(0, book_.size() - 4) + ".CDX").c_str());
    rtl::ScriptedQuestioner user;
    // Answers stand ready both for a question and for a dialog, and the call has to give up before
    // it reaches the card.
    user.answer(rtl::mrCancel);
    vcl::ScriptedDialogs dialogs;
    dialogs.press(u"OK"_s);
    EXPECT_FALSE(part.StoreInReference(2));
    EXPECT_EQ(card.runs, 0);
}

TEST_F(ScladTest, NewLicenceIsAppendedThroughTheCard) {
    TSclad part(u"tzGR30"_s, nullptr, 2, kBox30);
    part.LicNum->SetText(u"30003"_s);
    part.Name->SetText(u"Новый склад"_s);
    part.TipData->SetText(u"ТС"_s);
    part.DocNo->SetText(u"Б-2"_s);
    // Each text here differs from what the part holds, so the checks can tell values sent to the
    // card from values taken back.
    TScladCardFields back;
    back.Lcn = u"30003/1"_s;
    back.Name = u"Склад с карточки"_s;
    back.Adr = u"Тверь"_s;
    back.Type = u"МБТ"_s;
    back.TipNum2 = true;
    back.DocNo = u"не берётся"_s;
    card.answer = back;
    // The card never appends, so the second record found below shows that StoreInReference had
    // made one before calling it.
    EXPECT_TRUE(part.StoreInReference(2));
    EXPECT_EQ(card.shown.Lcn, u"30003"_s);
    EXPECT_EQ(card.shown.Name, u"Новый склад"_s);
    EXPECT_EQ(card.shown.Type, u"ТС"_s);
    // The part still has its starting kind 1, which reaches the card as false; the card's true
    // comes back as kind 2.
    EXPECT_FALSE(card.shown.TipNum2);
    EXPECT_EQ(card.shown.DocNo, u"Б-2"_s);
    const auto all = warehouses();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1][u"SK_LCN"_s], u"30003/1"_s);
    // OK takes back the licence, type, kind, name and address only.
    EXPECT_EQ(part.LicNum->GetText(), u"30003/1"_s);
    EXPECT_EQ(part.Name->GetText(), u"Склад с карточки"_s);
    EXPECT_EQ(part.Addr->GetText(), u"Тверь"_s);
    EXPECT_EQ(part.TipData->GetText(), u"МБТ"_s);
    EXPECT_EQ(part.TipNum->GetText(), u"2"_s);
    EXPECT_EQ(part.DocNo->GetText(), u"Б-2"_s);
}

TEST_F(ScladTest, CardGetsTheRegisteredOrganisationsInn) {
    TPril6Internal doc;
    doc.GetDocBook()->DocType->SetText(u"ИМ"_s);
    // The part itself has no INN, so it must come from the document around it, here of type ИМ,
    // where the receiver's is used.
    doc.Receiver->Inn->SetText(u"7701234567"_s);
    doc.tzSclad->LicNum->SetText(u"40004"_s);
    EXPECT_TRUE(doc.tzSclad->StoreInReference(2));
    EXPECT_EQ(card.shown.Inn, u"7701234567"_s);
}

TEST_F(ScladTest, KnownLicenceShowsTheBooksValuesWhereThePartHasNone) {
    const struct {
        const char* what;
        QString overwrite;  // the button on "Данные обнаружены !"
        bool ok;
        // Once overwriting is agreed the result is true even if the card is then cancelled; only
        // refusing to overwrite gives false.
        bool result;
        int runs;
    } cases[] = {{"not overwritten", u"Нет"_s, true, false, 0},
                 {"overwritten", u"Да"_s, true, true, 1},
                 {"cancelled", u"Да"_s, false, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the counter, the shown fields and the answer in place, so the pointer registered
        // in SetUp stays valid.
        card = {};
        card.ok = c.ok;
        TSclad part(u"tzGR30"_s, nullptr, 2, kBox30);
        part.LicNum->SetText(u"10001/1"_s);
        part.TipData->SetText(u"ТС"_s);
        // A new part starts with kind 1, which would count as a value of its own. Emptied, it lets
        // the book's kind through, seen below as TipNum2 being true, while the type ТС set above
        // wins over the book's.
        part.TipNum->SetText(QString());
        vcl::ScriptedDialogs dialogs;
        dialogs.press(c.overwrite);
        EXPECT_EQ(part.StoreInReference(2), c.result);
        EXPECT_EQ(card.runs, c.runs);
        // Only OK takes the card's texts back, the stored name among them.
        EXPECT_EQ(part.Name->GetText(), c.ok && c.runs ? u"СВХ Восток"_s : u""_s);
        if (c.runs == 0)
            continue;
        EXPECT_EQ(card.shown.Name, u"СВХ Восток"_s);
        EXPECT_EQ(card.shown.Adr, u"Москва, Складская 1"_s);
        EXPECT_EQ(card.shown.Type, u"ТС"_s);
        EXPECT_TRUE(card.shown.TipNum2);
        EXPECT_EQ(card.shown.DocNo, u"А-17"_s);
        EXPECT_FALSE(card.shown.Date.isEmpty());
        // Overwriting edits the record found and adds none.
        EXPECT_EQ(warehouses().size(), 1u);
    }
}

TEST_F(ScladTest, HeldRecordIsLeftAsItIs) {
    TSclad part(u"tzGR30"_s, nullptr, 2, kBox30);
    part.LicNum->SetText(u"10001/1"_s);
    part.Name->SetText(u"Другой"_s);
    testsupport::RecordHolder holder(book_, 1);
    // The rest means nothing unless the record is really locked.
    ASSERT_TRUE(holder.held());
    vcl::ScriptedDialogs dialogs;
    // Agreeing to overwrite leads on to the locked record, where the question about repeating
    // comes up; Cancel ends the attempts after that one question, before the card is shown.
    dialogs.press(u"Да"_s);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrCancel);
    EXPECT_FALSE(part.StoreInReference(2));
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Запись занята другим пользователем. Повторить ?"_s);
    EXPECT_EQ(card.runs, 0);
    EXPECT_EQ(warehouses()[0][u"SK_NAME"_s], u"СВХ Восток"_s);
}

}  // namespace
