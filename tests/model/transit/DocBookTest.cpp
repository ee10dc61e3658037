// The registration part: the document number's short form in memory and long form in the archive, its
// companion fields, the text kept over a failed write, the part's fields and copy, and the payer stamp.
#include "model/transit/DocBook.h"

#include "core/data/EngineText.h"
#include "model/boxes/Custom.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace treetest;
using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kFields = {u"FV1A"_s,       u"N_MDP"_s,     u"RELEASED"_s,   u"G_LIST_NO"_s,
                             u"VALID_DATE"_s, u"W_LIST_NO"_s, u"CUSTOMPOST"_s, u"N_BLANKGTD"_s,
                             u"TO_CUSTREG"_s, u"TOREG_TIME"_s};

TEST(DocNumber, DateForms_LongOnLoadShortOnSave) {
    const struct Case {
        QString stored;  // as the archive holds it
        QString edited;  // as the editor holds it
        bool loads;      // the stored form becomes the edited one on load (it always saves back)
    } cases[] = {
        {u"12345678/20100623/1234567"_s, u"12345678/230610/1234567"_s, true},
        {u"12345/20100623/1234567"_s, u"12345/230610/1234567"_s, true},
        {u"12345678/19990623/1234567"_s, u"12345678/23069/1234567"_s, false},
        {u"12345678/20000623/1234567"_s, u"12345678/23060/1234567"_s, false},
        {u"12345678/19980623/1234567"_s, u"12345678/23068/1234567"_s, false},
        {u"12345678/19900623/1234567"_s, u"12345678/230690/1234567"_s, true},
        {u"12345678/20850623/1234567"_s, u"12345678/230685/1234567"_s, true},
        {u"12345/20000623/1234567"_s, u"12345/23060/1234567"_s, false},
    };
    for (const Case& c : cases) {
        if (c.loads) {
            EXPECT_EQ(TDocNumber::ToShortDateForm(c.stored), c.edited) << c.stored.toStdString();
        }
        EXPECT_EQ(TDocNumber::ToLongDateForm(c.edited), c.stored) << c.edited.toStdString();
    }

    // Numbers of neither pattern stay as they are both ways.
    for (const QString& kept : {u"12345678/20100623/1"_s,  // 19 characters: too short to load
                                u"123/230610/1234567"_s,   // a 3-character office code
                                u"123/20100623/1234567"_s,
                                u"A2345678/20100623/1234567"_s,  // no leading digit
                                u"A2345678/230610/1234567"_s,
                                u"12345678/2306/1234567"_s,  // a four-digit date part
                                u"12345/23060/1"_s,          // too short to save
                                QString()}) {
        EXPECT_EQ(TDocNumber::ToShortDateForm(kept), kept) << kept.toStdString();
        EXPECT_EQ(TDocNumber::ToLongDateForm(kept), kept) << kept.toStdString();
    }
}

class DocBookTest : public ::testing::Test {
  protected:
    void TearDown() override { xbase::workAreas().closeAll(); }

    // One record of the number with its companion fields.
    std::string archive(const QString& number) {
        const std::string path = dir.file("ARCH.DBF");
        makeTable(path,
                  {{"N_MDP", 'C', 25, 0},
                   {"N_MDP_1", 'C', 8, 0},
                   {"N_MDP_2", 'C', 10, 0},
                   {"N_MDP_3", 'C', 10, 0},
                   {"CUSTOMPOST", 'C', 8, 0}},
                  {{number}});
        return path;
    }
    static QString stored(int16_t area, const char* field) {
        sx_Select(area);
        return FromEngineText(sx_GetTrimString(field));
    }

    TempDir dir;
    TestDocument doc;
};

TEST_F(DocBookTest, LoadAndSave_ArchiveHoldsTheLongFormOnlyItsDateCompanion) {
    const int16_t area = openTable(archive(u"12345678/20100623/1234567"_s));
    TDocBook book(u"DocBook"_s, &doc, kFields);
    book.LoadValues(area, 0, 1);
    EXPECT_EQ(book.DocNumber->GetText(), u"12345678/230610/1234567"_s);

    int changes = 0;
    book.DocNumber->OnChange = [&](TValue*) { ++changes; };
    book.DocNumber->TakeModified();
    book.SaveValues(area);
    EXPECT_EQ(stored(area, "N_MDP"), u"12345678/20100623/1234567"_s);
    // The long form is no declaration number the office and serial fields are taken from.
    EXPECT_EQ(stored(area, "N_MDP_1"), QString());
    EXPECT_EQ(stored(area, "N_MDP_2"), u"23.06.2010"_s);
    EXPECT_EQ(stored(area, "N_MDP_3"), QString());
    EXPECT_EQ(book.DocNumber->GetText(), u"12345678/230610/1234567"_s);
    EXPECT_EQ(changes, 0) << "the save tells nobody of the long form";
    EXPECT_FALSE(book.DocNumber->Modified());
}

TEST_F(DocBookTest, Save_KeepsTheShortFormWhenTheTableRefusesTheWrite) {
    const std::string path = archive(u"12345678/20100623/1234567"_s);
    const auto readOnly = int16_t(sx_Use(path, {}, xbase::kOpenReadOnly, xbase::kDriverCdx));
    TDocBook book(u"DocBook"_s, &doc, kFields);
    book.DocNumber->SetText(u"12345678/230610/1234567"_s);
    EXPECT_THROW(book.SaveValues(readOnly), std::exception);
    EXPECT_EQ(book.DocNumber->GetText(), u"12345678/230610/1234567"_s);
}

TEST_F(DocBookTest, Create_BindsByPositionAndKeepsOnlyThePostsCode) {
    TDocBook book(u"DocBook"_s, &doc, kFields);
    const std::pair<const TGraphMain*, QString> bound[] = {
        {book.DocType, u"FV1A"_s},
        {book.DocNumber, u"N_MDP"_s},
        {book.DocDate, u"RELEASED"_s},
        {book.DocListGreen, u"G_LIST_NO"_s},
        {book.DocValid, u"VALID_DATE"_s},
        {book.DocListWhite, u"W_LIST_NO"_s},
        {book.DocPost->Code(), u"CUSTOMPOST"_s},
        {book.BlankNo, u"N_BLANKGTD"_s},
        {book.RegNo, u"TO_CUSTREG"_s},
        {book.RegTime, u"TOREG_TIME"_s},
        {book.DocPost->NameValue(), QString()},
        {book.DocPost->Adress(), QString()},
    };
    for (const auto& [value, field] : bound)
        EXPECT_EQ(value->StoredFieldName(), field) << value->Name().toStdString();

    // A missing name binds nothing: the value lives in memory only.
    TDocBook few(u"DocBook"_s, &doc, kFields.mid(0, 2));
    EXPECT_EQ(few.RegTime->StoredFieldName(), QString());
    EXPECT_EQ(few.DocPost->Code()->StoredFieldName(), QString());
}

TEST_F(DocBookTest, AssignAndClear) {
    TDocBook book(u"DocBook"_s, &doc, kFields);
    book.DocType->SetText(u"ТР"_s);
    book.DocNumber->SetText(u"12345678/230610/1234567"_s);
    book.DocPost->Code()->SetText(u"10216000"_s);
    book.RegTime->SetText(u"10:15"_s);

    TDocBook copy(u"DocBook"_s, &doc, kFields);
    copy.Assign(&book);
    EXPECT_EQ(copy.DocType->GetText(), u"ТР"_s);
    EXPECT_EQ(copy.DocNumber->GetText(), u"12345678/230610/1234567"_s);
    EXPECT_EQ(copy.DocPost->Code()->GetText(), u"10216000"_s);
    EXPECT_EQ(copy.RegTime->GetText(), u"10:15"_s);

    // A node of another class gives nothing.
    TCustom stranger(u"DocBook"_s, &doc, {QString(), u"CUSTOMPOST"_s, QString()});
    copy.Assign(&stranger);
    EXPECT_EQ(copy.DocType->GetText(), u"ТР"_s);

    copy.ClearValues();
    for (const TValue* v : {copy.DocType, static_cast<TValue*>(copy.DocNumber), copy.RegTime,
                            static_cast<TValue*>(copy.DocPost->Code())})
        EXPECT_EQ(v->GetText(), QString()) << v->Name().toStdString();
}

TEST(PayerStamp, EveryTextIsZero) {
    for (const QString& text : {QString(), u" "_s, u"ООО \"Ромашка\""_s, u"40702810400000000001"_s}) {
        EXPECT_EQ(PayerStamp(text), 0) << text.toStdString();
        EXPECT_EQ(PayerStampText(text), u"00000000"_s) << text.toStdString();
    }
}

}  // namespace
