// The payment order links: splitting an order over box B rows by kind, the old unsplit links, the sum
// asked for a link, the order numbers per payment line and per box B row, the archive filters and the
// close test, over a payment order archive and a link table on disk.
#include "model/payment/PltLinks.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "model/boxes/BoxesAToD.h"
#include "model/documents/Valute.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/PaymentLinkTables.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using paymenttest::OrderRow;

// A test makes the order and link tables on disk, opens the links over its payment lines and then
// reads the link table back as short texts. The question for a sum is answered from a queue, and
// its requests are kept for the checks.
class PltLinksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The archive folder is a global, so its old value is kept and put back in TearDown, or
        // the following tests would look into a deleted directory.
        savedArchive_ = ArchiveFolderPath;
        ArchiveFolderPath = dir.folder() + u'/';
        // The parent of the payment lines that row makes, so it has to exist before the first of
        // them.
        root_ = std::make_unique<TGraphParent>(u"Doc"_s, nullptr);
    }
    void TearDown() override {
        // The links are dropped first, while the work areas they use are still open.
        links_.reset();
        xbase::workAreas().closeAll();
        ArchiveFolderPath = savedArchive_;
    }
    void makeOrders(const std::vector<OrderRow>& rows) { paymenttest::makeOrders(dir, rows); }
    // Without rows the link table is created empty. The path is remembered for open, so a test has
    // to call this before it.
    void makeLinks(const std::vector<std::tuple<int, double, const char*, const char*>>& rows = {}) {
        linkPath_ = paymenttest::makeLinks(dir, rows);
    }
    TGraphBItem* row(const char* kind, double amount, const char* currency) {
        return paymenttest::payLine(root_.get(), kind, amount, currency);
    }
    // Builds the links over the given lines, opens the tables and loads them. The reference is
    // good until links_ is reset or open is called again, since links_ owns the object.
    TPltLinks& open(uint8_t kind, bool byKinds, std::vector<TGraphBItem*> rows) {
        TSourceData s;
        s.ByKinds = byKinds;
        s.DocKind = kind;
        s.LinkTablePath = linkPath_;
        s.DocKey = 5;
        s.DateOp = u"02.03.2024"_s;
        s.TimeOp = u"11:12:13"_s;
        // By kinds the rows go in as a list of any length; otherwise they fill the 13 fixed
        // payment lines from the first on, and the rest stay unset.
        if (byKinds)
            s.BoxBRows = rows;
        else
            for (size_t i = 0; i < rows.size() && i < 13; ++i)
                s.PayLines[i] = rows[i];
        links_ = std::make_unique<TPltLinks>(s);
        // Stands in for the sum dialog: 1 accepts the sum put into the request, 2 cancels. With no
        // answer left it cancels, so an unexpected question links nothing.
        links_->AskSum = [this](TLinkSumRequest& r) {
            // Kept before the answer changes the sum, so the checks see what was offered and not
            // what was typed.
            asked.push_back(r);
            if (answers.empty())
                return 2;
            const double a = answers.front();
            answers.erase(answers.begin());
            if (a < 0)
                return 2;
            r.Summa = a;
            return 1;
        };
        EXPECT_TRUE(links_->OpenTables());
        links_->LoadLinks();
        return *links_;
    }
    // The link records as "number/kind/amount/payer".
    QStringList records() {
        // Walks the whole table and leaves it behind its last record. A test that then reads or
        // edits the current link has to call first again.
        QStringList out;
        TSouz& t = links_->Links();
        for (t.first(); !t.eof(); t.next())
            out << u"%1/%2/%3/%4"_s.arg(int(t.FieldAsFloat(u"FNOM_PP"_s)))
                       .arg(t.FieldAsTrimString(u"FVB"_s))
                       .arg(t.FieldAsFloat(u"K94"_s))
                       .arg(t.FieldAsTrimString(u"WHO"_s));
        return out;
    }

    treetest::TempDir dir;
    std::vector<TLinkSumRequest> asked;
    std::vector<double> answers;  // below 0: Cancel
    std::unique_ptr<TPltLinks> links_;

  private:
    QString savedArchive_;
    QString linkPath_;
    std::unique_ptr<TGraphParent> root_;
};

TEST_F(PltLinksTest, WithoutThePaymentOrderTableTheLinksStayClosed) {
    makeLinks({{1, 10, "2", "10"}});
    rtl::ScriptedQuestioner user;
    // The message about the missing table is answered in advance. No orders table was made in this
    // test.
    user.answer(rtl::mrOk);
    TSourceData s;
    s.LinkTablePath = dir.qfile("USERGPL.DBF");
    TPltLinks links(s);
    EXPECT_FALSE(links.OpenTables());
    EXPECT_FALSE(links.LinksOpen());
    // Loading after the failed opening must do nothing and leave the currency lines empty.
    links.LoadLinks();
    EXPECT_TRUE(links.CurrencyLines.empty());
}

TEST_F(PltLinksTest, ByKindsSplitsAnOrderOverTheRowsOfItsCurrency) {
    // The fourth value is the K95 of the order and the last one its OSTATOK, which is 0 for orders
    // 1 and 9, so those two have their sum asked for.
    makeOrders({{1, "12", "20240201", 150, "643", 0},
                {2, "13", "20240203", 500, "643", 30},
                {3, "14", "20240203", 500, "840", 30},
                {9, "19", "20240203", 40, "840", 0}});
    makeLinks();
    TPltLinks& l = open(0, true, {row("10", 100, "643"), row("20", 80, "000"), row("30", 40, "840")});
    ASSERT_EQ(l.CurrencyLines.size(), 2u);  // "643" and "000" are one currency
    l.PayerLetter = u'8';
    // The whole 150 is accepted. The rows take it in their order: 100 fills kind 10, and the
    // remaining 50 goes to kind 20, which makes two link records for one order.
    answers = {150};
    EXPECT_TRUE(l.LinkByKinds(1, -1));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_DOUBLE_EQ(asked[0].Summa, 150);  // min(remainder 180, K95 150)
    EXPECT_DOUBLE_EQ(asked[0].UpperLimit, 150);
    EXPECT_EQ(asked[0].AllowedLetters, u"8"_s);
    EXPECT_EQ(asked[0].OrderText, u"12 ОТ 01.02.2024"_s);
    EXPECT_EQ(records(), (QStringList{u"1/10/100/8"_s, u"1/20/50/8"_s}));
    l.Links().first();
    EXPECT_EQ(l.Links().FieldAsTrimString(u"FVB_1"_s), u"1"_s);
    EXPECT_EQ(l.Links().FieldAsTrimString(u"FTIMEOP"_s), u"11:12:13"_s);
    EXPECT_TRUE(l.LinksChanged);

    // A non-zero OSTATOK is taken without asking.
    l.LoadLinks();
    // Kind 20 had 80 and got 50, so 30 is left, just what the OSTATOK of order 2 covers. No second
    // question appears.
    EXPECT_TRUE(l.LinkByKinds(2, -1));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(records().last(), u"2/20/30/8"_s);

    // Already linked: only its date and time are rewritten.
    l.LoadLinks();
    const int before = records().size();
    l.Source.TimeOp = u"15:00:00"_s;
    // Order 1 has two records already, so a repeated payment adds none; the new time shows that it
    // was noticed.
    l.AddPayment(1);
    EXPECT_EQ(records().size(), before);
    l.Links().first();
    EXPECT_EQ(l.Links().FieldAsTrimString(u"FTIMEOP"_s), u"15:00:00"_s);

    // Cancel links nothing.
    l.PayerLetter = u' ';
    // A negative answer is a Cancel. No payer letter is chosen now, so the request offers 294 and
    // begins with 2.
    answers = {-1};
    EXPECT_FALSE(l.LinkByKinds(9, -1));
    EXPECT_EQ(asked.back().AllowedLetters, u"294"_s);
    EXPECT_EQ(asked.back().Payer, u'2');
}

TEST_F(PltLinksTest, CoverAndTransferRoundEachCurrency) {
    // 0.10 and 0.20 do not add up to exactly 0.30 in binary, so without rounding the line of 0.30
    // would never count as covered.
    makeOrders({{1, "12", "20240201", 0.10, "643", 0.10},
                {2, "13", "20240203", 0.20, "643", 0.20},
                {3, "14", "", 5, "840", 5}});
    makeLinks();
    TGraphBItem* a = row("10", 0.30, "643");
    TGraphBItem* b = row("20", 5, "840");
    TPltLinks& l = open(0, true, {a, b});
    l.PayerLetter = u'4';
    EXPECT_FALSE(l.AllCovered());
    l.LinkByKinds(1, -1);
    // The links are loaded again after each one, so that the next order meets the remainder that
    // is really left.
    l.LoadLinks();
    l.LinkByKinds(2, -1);
    l.LoadLinks();
    EXPECT_FALSE(l.AllCovered());  // 840 is still open
    l.LinkByKinds(3, -1);
    l.LoadLinks();
    EXPECT_TRUE(l.AllCovered());
    // The order texts are written into the rows of box B, each with a blank after it. Order 14 has
    // no date and gives just its number.
    l.SaveLinks();
    EXPECT_EQ(a->PaymentOrd()->GetText(), u"12 ОТ 01.02.2024 13 ОТ 03.02.2024 "_s);
    EXPECT_EQ(b->PaymentOrd()->GetText(), u"14 "_s);
    // The payer letter 4 stands for box 14 in the caption.
    EXPECT_EQ(l.LinkColumnText(u"WHOIT"_s), u"Гр.14 - декларант"_s);
}

TEST_F(PltLinksTest, OldUnsplitLinksAskOnceAndKeepWhatCannotBeRelinked) {
    // The links have no kind yet. "Да" splits order 1 and gives its 70 to kind 10, "Очистить"
    // drops both records, and "Нет" leaves both as they are.
    const struct {
        const char* button;
        QStringList expected;
    } cases[] = {
        {"Да", {u"1/10/70/9"_s, u"7/ /25/2"_s}},  // order 7 is gone: written back as it was
        {"Очистить", {}},
        {"Нет", {u"1/ /70/9"_s, u"7/ /25/2"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Both tables are made again for each case, because the answer before has changed the
        // links.
        makeOrders({{1, "12", "20240201", 70, "643", 70}});
        makeLinks({{1, 70, "9", ""}, {7, 25, "2", ""}});
        // Set up before open, whose first LoadLinks already asks the question.
        vcl::ScriptedDialogs user;
        user.press(QString::fromUtf8(c.button));
        TPltLinks& l = open(0, true, {row("10", 100, "643")});
        QStringList got = records();
        // A blank kind comes out as nothing between two slashes; it is widened to match the
        // expected texts.
        for (QString& s : got)
            s.replace(u"//"_s, u"/ /"_s);
        EXPECT_EQ(got, c.expected);
        l.LoadLinks();  // asked once per opening
        EXPECT_EQ(user.asked().size(), 1u);
        EXPECT_EQ(user.pending(), 0u);
        // Closes the tables before the next case creates the files again.
        links_.reset();
    }
}

TEST_F(PltLinksTest, EditLinkSumOffersItsBounds) {
    makeOrders({{1, "12", "20240201", 60, "643", 0}, {2, "13", "20240203", 500, "978", 0}});
    makeLinks();
    TPltLinks& l = open(91, false, {row("", 100, "643"), row("", 50, "643")});
    // Set after the opening and still in time, since the letters are worked out when a sum is
    // asked for.
    l.Source.IsImport = 1;
    // A new link: the payer letter alone, the remainder bounded by the order's sum.
    answers = {60};
    l.AddPayment(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_DOUBLE_EQ(asked[0].Summa, 60);
    EXPECT_DOUBLE_EQ(asked[0].UpperLimit, 60);
    EXPECT_EQ(asked[0].AllowedLetters, u" "_s);
    EXPECT_EQ(records(), QStringList{u"1//60/"_s});
    l.LoadLinks();
    // The existing link: previous sum, up to previous + min(remainder, K95).
    answers = {30};
    // The edit works on the current record, so the table is first put on the link.
    l.Links().first();
    EXPECT_TRUE(l.EditCurrentLink());
    EXPECT_DOUBLE_EQ(asked[1].Summa, 60);
    // After the 60 the lines have 90 left. The smaller of 90 and the order's 60 is added to the
    // previous 60, which gives 120.
    EXPECT_DOUBLE_EQ(asked[1].UpperLimit, 120);
    EXPECT_EQ(asked[1].AllowedLetters, u"894"_s);
    EXPECT_EQ(records(), QStringList{u"1//30/"_s});
    // A currency without a line: 0 within 0 and 0; Cancel drops the append.
    answers = {-1};
    // No line is in currency 978, so nothing can be linked. The cancelled record must not stay:
    // one link is left.
    l.AddPayment(2);
    EXPECT_DOUBLE_EQ(asked[2].Summa, 0);
    EXPECT_DOUBLE_EQ(asked[2].UpperLimit, 0);
    EXPECT_EQ(records().size(), 1);
}

TEST_F(PltLinksTest, BoxBNumbersSpreadEachRecordOverItsCurrencyLines) {
    makeOrders({{1, "12", "20100201", 120, "643", 0}, {2, "13", "20100203", 60, "643", 0}});
    makeLinks();
    TPltLinks& l = open(91, false, {row("", 100, "643"), row("", 50, "000"), row("", 10, "840")});
    // Order 12 pays 100 on the first line and 20 on the second, whose currency "000" goes together
    // with "643". The 30 of order 13 fill the second line up to 50, so that line names both orders
    // and the 840 line none.
    answers = {120, 30};
    l.AddPayment(1);
    l.LoadLinks();
    l.AddPayment(2);
    const TReturnData t = l.GetBoxBNumbers();
    EXPECT_EQ(t[0], u"12 ОТ 01.02.2010"_s);
    EXPECT_EQ(t[1], u"12 ОТ 01.02.2010, 13 ОТ 03.02.2010"_s);
    EXPECT_EQ(t[2], QString());
    // The old links are let go before the link table is created again.
    links_.reset();
    // After a run by kinds there are no payment lines: 13 empty texts.
    makeLinks();
    TPltLinks& k = open(182, true, {row("10", 100, "643")});
    for (const QString& s : k.GetBoxBNumbers())
        EXPECT_TRUE(s.isEmpty());
}

TEST_F(PltLinksTest, FiltersAndNewOrderValues) {
    makeOrders({{1, "12", "20240201", 100, "643", 0}});
    makeLinks();
    TPltLinks& l = open(0, true, {row("10", 100, "000"), row("20", 10, "840")});
    // The ruble line looks for both codes, 810 and 643, although the row itself has "000".
    EXPECT_EQ(l.LineFilter(0), u"K_VAL == \"810\" .or. K_VAL == \"643\""_s);
    EXPECT_EQ(l.AllLinesFilter(), u"K_VAL == \"810\" .or. K_VAL == \"643\" .OR. K_VAL == \"840\""_s);
    // An INN with a double quote in it is put between single quotes, and a plain one between
    // double quotes. An empty INN leaves the currency filter alone.
    EXPECT_EQ(TPltLinks::ArchiveFilter(u"77\"01"_s, u"K_VAL == \"840\""_s),
              u"(INN='77\"01') .and. (K_VAL == \"840\")"_s);
    EXPECT_EQ(TPltLinks::ArchiveFilter(u"7701"_s, QString()), u"INN=\"7701\""_s);
    EXPECT_EQ(TPltLinks::ArchiveFilter(QString(), u"X"_s), u"X"_s);

    l.Source.IsImport = 1;
    // The parties go by index in the order of boxes 2, 8, 9 and 14, so index 1 below takes the INN
    // 8 and the OKPO 888.
    l.Source.PartyInn = {u"2"_s, u"8"_s, u"9"_s, u"14"_s};
    l.Source.PartyOkpo[1] = u"888"_s;
    // For an import the letter 8 replaces the 2. The blank at the end is the choice of another
    // payer.
    EXPECT_EQ(l.PayerLetters(), u"894 "_s);
    EXPECT_EQ(l.PayerChoiceItems().first(), u"Гр.8 - получатель"_s);
    // The second argument picks the currency line: 1 is the 840 one.
    EXPECT_EQ(l.NewOrderValues(1, 1), (QStringList{u"OKPO=888"_s, u"INN=8"_s, u"FDATEOP=02.03.2024"_s,
                                                   u"FTIMEOP=11:12:13"_s, u"K_VAL=840"_s}));
    // Party 3 has no OKPO, so that entry is left out and the INN comes first.
    EXPECT_EQ(l.NewOrderValues(3, -1).first(), u"INN=14"_s);
    // Index 4 is behind the four parties, and a payer who is none of them gives no values to start
    // with.
    EXPECT_TRUE(l.NewOrderValues(4, 0).isEmpty());
    EXPECT_EQ(PayerCaption(QString()), u"Другой"_s);
    // A letter that is not known falls back to the caption of box 2, while an empty one means
    // another payer.
    EXPECT_EQ(PayerCaption(u"X"_s), u"Гр.2 - отправитель"_s);
    EXPECT_EQ(PayerCaption(u"9"_s), u"Гр.9 - контрактодержатель"_s);

    // A line with nothing left gives no filter.
    l.LinkByKinds(1, 100);
    l.LoadLinks();
    EXPECT_EQ(l.LineFilter(0), QString());
    EXPECT_EQ(l.AllLinesFilter(), u"K_VAL == \"840\""_s);
}

}  // namespace
