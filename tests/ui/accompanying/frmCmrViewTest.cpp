// The CMR window: the carriers of boxes 16 and 17 from the carriers' books, filled as the TIR carnets
// fill theirs; the country buttons by their names; the currency of box 13.
#include "GoodsGridTestSupport.h"

#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "ui/books/Pickers.h"
#include "ui/books/Sprav.h"
#include "ui/rates/frmGetVal.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace gridtest;

// Presses the CMR window's picker buttons and checks the values and boxes they fill. The partner
// books are replaced by functions that answer at once, while the country and currency books open
// as dialogs and are answered by actions queued before the press. openWindow returns the note
// behind the window; filter and caption keep what the foreign book showed when it was last opened.
class CmrViewTest : public GridWindowTest<Cmr> {
  protected:
    // The books answer with a carrier; the foreign one tells its filter and caption.
    void answerCarrierBooks() {
        // Answers through book.Result and reports mrOk, as a user's choice would. Zayv_ is filled
        // too, and the test expects IsPodrazd to be set after this answer.
        DclPartyBooks().DomesticFirms = [](TGr14Form& book, const QString&) {
            book.Result.Zayv = u"ПЕРЕВОЗЧИК РФ"_s;
            book.Result.FullAdr = u"МОСКВА, ТВЕРСКАЯ 1"_s;
            book.Result.Inn = u"7701000001"_s;
            book.Result.Nomr3 = u"12345678"_s;
            book.Result.Zayv_ = u"ФИЛИАЛ"_s;
            return int(rtl::mrOk);
        };
        DclPartyBooks().ForeignFirms = [this](TGr08Form& book) {
            // The condition is recorded only when the filter's box is ticked, so an empty filter
            // can mean an unticked box.
            filter = book.Book()->cbFilter->isChecked() ? book.Book()->ActiveCondition() : QString();
            caption = book.Book()->FilterCaption();
            book.Zayv = u"CARRIER GMBH"_s;
            book.Siti = u"BERLIN"_s;
            book.Country = u"ГЕРМАНИЯ"_s;
            book.Nomr3 = u"DE123"_s;
            return int(rtl::mrOk);
        };
    }
    QString filter, caption;
};

// The country code already in the block decides the book: 643 leads to the domestic one and 276 to
// the foreign one without a question. With no code the user is asked, and the answer chooses.
TEST_F(CmrViewTest, TheCarrierButtonsFillTheirBoxFromTheBookOfItsCountryAsACarnetDoes) {
    const struct {
        const char16_t* button;
        const char16_t* code;
        const char16_t* answer;  // to "Сведения о перевозчике."; null: not asked
        bool domestic;
    } cases[] = {{u"abtnGR16", u"643", nullptr, true},
                 {u"abtnGR17", u"", u"База российских перевозчиков", true},
                 {u"abtnGR16", u"", u"База иностранных перевозчиков", false},
                 {u"abtnGR17", u"276", nullptr, false}};
    for (const auto& c : cases) {
        const QString button = QString::fromUtf16(c.button);
        SCOPED_TRACE(button.toStdString() + " " + QString::fromUtf16(c.code).toStdString());
        auto* note = openWindow(0);
        answerCarrierBooks();
        TFirmLabel* block = button == u"abtnGR16" ? note->tzGR16 : note->tzGR17;
        TFirmLabel* other = block == note->tzGR16 ? note->tzGR17 : note->tzGR16;
        block->Country->Code()->SetTextDirect(QString::fromUtf16(c.code));
        // Leftovers of an earlier carrier. The domestic answer must empty all five, as the new
        // carrier would otherwise keep the old one's details.
        for (TValue* v : {block->Index, block->City, block->Kateg, block->Soato, block->Okpo})
            v->SetText(u"1"_s);
        // The script keeps counting over the cases, so the growth is compared: one more question
        // when an answer is given, none otherwise.
        const size_t asked = script.asked().size();
        if (c.answer)
            answer(QString::fromUtf16(c.answer));
        press(button);
        ASSERT_EQ(script.asked().size(), asked + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(script.asked().back().title, u"Сведения о перевозчике."_s);
        }
        const QString box = button == u"abtnGR16" ? u"FV16C"_s : u"FV17C"_s;
        if (c.domestic) {
            EXPECT_EQ(block->Name->GetText(), u"ПЕРЕВОЗЧИК РФ"_s);
            EXPECT_EQ(block->Inn->GetText(), u"7701000001"_s);
            // Also holds for the case that began without a code: choosing a domestic carrier
            // writes 643 and the name of the country.
            EXPECT_EQ(block->Country->Code()->GetText(), u"643"_s);
            EXPECT_EQ(block->Country->NameValue()->GetText(), u"РОССИЯ"_s);
            for (TValue* v : {block->Index, block->City, block->Kateg, block->Soato, block->Okpo})
                EXPECT_EQ(v->GetText(), QString()) << v->Name().toStdString();
            EXPECT_TRUE(block->IsPodrazd->GetAsBoolean());
        } else {
            EXPECT_EQ(block->Name->GetText(), u"CARRIER GMBH"_s);
            EXPECT_EQ(block->City->GetText(), u"BERLIN"_s);
            EXPECT_EQ(block->Country->NameValue()->GetText(), u"ГЕРМАНИЯ"_s);
            EXPECT_EQ(block->Okpo->GetText(), u"DE123"_s);
        }
        EXPECT_EQ(shown(box), block->Name->GetText());
        // The other carrier's block must stay empty, which shows that the button found its own
        // box.
        EXPECT_EQ(other->Name->GetText(), QString());
    }
    // Both strings come from the last case, whose code 276 is built into the condition and the
    // caption; the earlier foreign case had no code and was overwritten.
    EXPECT_EQ(filter, u"IsMover .and. COD_CNTRY==\"276\""_s);
    EXPECT_EQ(caption, u"только перевозчики, страна код \"276\""_s);
}

TEST_F(CmrViewTest, ACountryButtonFillsTheCountryOfTheBoxItIsNamedAfter) {
    auto* note = openWindow(0);
    const struct {
        const char16_t* button;
        TCountry* country;
    } cases[] = {{u"abtnFV1F", note->tzGR01->Country},  {u"abtnFV2F", note->tzGR02->Country},
                 {u"abtnFV03CN", note->tzGR03->Country}, {u"abtnFV04CN", note->tzGR04->Country},
                 {u"abtnFV16F", note->tzGR16->Country},  {u"abtnFV17F", note->tzGR17->Country}};
    for (const auto& c : cases) {
        const QString button = QString::fromUtf16(c.button);
        QString title;
        // Queued before the press, because the book is modal and press returns after it has
        // closed.
        onShow([&title](TfrmSprav& book) {
            title = book.windowTitle();
            choose(book, 2);
        });
        press(button);
        EXPECT_EQ(c.country->Code()->GetText(), u"156"_s) << button.toStdString();
        EXPECT_EQ(c.country->NameValue()->GetText().trimmed(), u"КИТАЙ"_s) << button.toStdString();
        EXPECT_EQ(title, child<QWidget>(button)->toolTip());
        // Dropping the four letters of abtn leaves the box's name: abtnFV16F fills and shows
        // FV16F.
        EXPECT_EQ(shown(button.mid(4)), u"КИТАЙ"_s);
    }
}

TEST_F(CmrViewTest, TheCurrencyButtonOfBox13ChoosesTheSumsCurrency) {
    auto* note = openWindow(1);
    script.act([](QDialog& d) {
        auto& book = static_cast<TfrmGetVal&>(d);
        // seek looks the key up in the active index, so the index by code is chosen before 978 is
        // sought.
        book.BookTable()->setIndexName(u"KOD"_s);
        book.BookTable()->seek(u"978"_s);
        book.btnOk->click();
    });
    press(u"abtnFV13NV"_s);
    EXPECT_EQ(note->tzGR13Cost->Valuta()->Code()->GetText(), u"978"_s);
}

}  // namespace
