/*
 * Checks how a rate sign is read from the book, kept during a document's load and found through a
 * column of a tariff row, and how the order of a row is looked up. The PRIZEURO book is opened as
 * table 2 and handed to the readers, while TARIFF.DBF is built by the tests that need rows. The
 * settings choose the wording at the moment of reading, so a test sets them before it reads.
 * Targets are often filled with old values first, to show that a failed lookup clears them.
 */
#include "refdata/tariff/RateSign.h"

#include "TariffTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/SetGroupsDocs.h"
#include "model/tree/GraphMain.h"
#include "refdata/tariff/OrderRef.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class RateSignTest : public tarifftest::TariffTest {
  protected:
    void SetUp() override {
        TariffTest::SetUp();
        makeBook("PRIZEURO");
        signs = OpenNsiTable(2, false);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // *signs without checking it again.
        ASSERT_TRUE(signs && signs->active());
    }
    void TearDown() override {
        // The table's file lies in the base fixture's directory, so it is closed while that
        // fixture still stands.
        tariff.close();
        TariffTest::TearDown();
    }
    // TARIFF.DBF with the fields and rows, open in the test's own table as a tariff row source.
    void openTariff(const std::vector<xbase::FieldSpec>& fields, const std::vector<QStringList>& rows) {
        treetest::makeTable(dir.file("TARIFF.DBF"), fields, rows);
        tariff.SetNormalName(dir.qfile("TARIFF.DBF"));
        // The table type and the name are set before TryOpen, which returns 1 on success and
        // otherwise leaves the reason in message.
        tariff.setTableType(vcl::TableType::Cdx);
        QString message;
        ASSERT_EQ(tariff.TryOpen(message), 1) << message.toStdString();
    }
    // Comes from OpenNsiTable and is not deleted here, unlike tariff, which the fixture owns and
    // closes.
    TSouz* signs = nullptr;
    TSouz tariff;
};

// Types 1 and 3 give two short forms of the name, such as "евро/кг" and "е/кг", while 2 and 7 give
// it in full. The upper case setting changes the name of the basis and leaves the name of the sign
// alone. For "Л" the 10 pieces are in ShownQty, while UnitQty stays 1.
TEST_F(RateSignTest, ReadRateSign_NamesQuantitiesAndMarksOfTheBook) {
    struct Case {
        const char16_t* stavType;
        bool upperCase;
        const char16_t* code;
        const char16_t* name;
        const char16_t* currency;
        double currencyQty, unitQty;
        int shownQty;
        const char16_t* unit;
        const char16_t* baseName;
        bool gross;
    } cases[] = {
        {u"2", false, u"", u"процент", u"", 0, 0, 0, u"", u"стоимость", false},  // blank is "%"
        {u"1", false, u"Е", u"евро/кг", u"978", 1, 1, 1, u"166", u"вес брутто", true},
        {u"3", false, u"Е", u"е/кг", u"978", 1, 1, 1, u"166", u"вес брутто", true},
        {u"2", true, u"Е", u"евро за килограмм", u"978", 1, 1, 1, u"166", u"ВЕС БРУТТО", true},
        {u"7", false, u"Л", u"долларов за 10 штук", u"840", 1, 1, 10, u"796", u"количество", false},
        // Quoted "per": the currency's quantity inverted when it is not 1, else the unit's.
        {u"3", false, u"Д", u"2е/кг", u"978", 0.5, 1, 1, u"166", u"вес", false},
        {u"3", false, u"Ш", u"е/т.шт", u"978", 1, 0.001, 1, u"796", u"количество", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString() + " " +
                     QString::fromUtf16(c.stavType).toStdString());
        settings().SetGr47->StavType->Value = QString::fromUtf16(c.stavType);
        settings().Documents->UpperCase->Value = c.upperCase;
        TRateSign s;
        ASSERT_TRUE(ReadRateSign(*signs, QString::fromUtf16(c.code), s));
        // A blank code is stored as "%", so later code can compare with "%" and needn't treat
        // blank apart.
        EXPECT_EQ(s.Code, QString::fromUtf16(c.code).isEmpty() ? u"%"_s : QString::fromUtf16(c.code));
        EXPECT_EQ(s.Name, QString::fromUtf16(c.name));
        EXPECT_EQ(s.Currency, QString::fromUtf16(c.currency));
        EXPECT_DOUBLE_EQ(s.CurrencyQty, c.currencyQty);
        EXPECT_DOUBLE_EQ(s.UnitQty, c.unitQty);
        EXPECT_EQ(s.ShownQty, c.shownQty);
        EXPECT_EQ(s.Unit, QString::fromUtf16(c.unit));
        EXPECT_EQ(s.ShownUnit, QString::fromUtf16(c.unit));
        EXPECT_EQ(s.BaseName, QString::fromUtf16(c.baseName));
        EXPECT_EQ(s.Gross, c.gross);
    }
}

TEST_F(RateSignTest, ReadRateSign_ACodeTheBookLacksBorrowsNothingFromTheNextSign) {
    TRateSign s;
    // An old name, to show that a failed lookup empties the target and doesn't leave half of
    // another sign in it.
    s.Name = u"прежнее"_s;
    // "Ж" lies between "Е" and "Л": a soft seek stops on "Л" with its dollars per 10 pieces.
    EXPECT_FALSE(ReadRateSign(*signs, u"Ж"_s, s));
    // The code asked for is kept even though the lookup fails; the name, currency and unit are
    // empty.
    EXPECT_EQ(s.Code, u"Ж"_s);
    EXPECT_TRUE(s.Name.isEmpty());
    EXPECT_TRUE(s.Currency.isEmpty());
    EXPECT_TRUE(s.ShownUnit.isEmpty());
    // The quantities fall back to 1 and not 0, so a sign that was not found is still quoted per
    // one unit.
    EXPECT_EQ(s.ShownQty, 1);
    EXPECT_EQ(QuotedQuantity(s), 1);
    EXPECT_EQ(RateSignOf(u"Ж"_s).Currency, QString());
    // The neighbour itself is found with its dollars, so the empty result above is not due to a
    // book without "Л".
    EXPECT_EQ(RateSignOf(u"Л"_s).Currency, u"840"_s);
}

// Signs are kept as long as a TDescriptionReadCache object lives, so the inner blocks set the
// length of a load. A change of StavType in between makes it visible whether a name was kept or
// read again.
TEST_F(RateSignTest, RateSignOf_WithinADocumentsLoadEachSignIsReadOnce) {
    settings().SetGr47->StavType->Value = u"1"_s;
    EXPECT_EQ(RateSignOf(u"Е"_s).Name, u"евро/кг"_s);
    {
        const TDescriptionReadCache load;
        EXPECT_EQ(RateSignOf(u"Е"_s).Name, u"евро/кг"_s);
        // The book would now give "е/кг", so the old name in the next check can only come from the
        // kept sign.
        settings().SetGr47->StavType->Value = u"3"_s;
        EXPECT_EQ(RateSignOf(u"Е"_s).Name, u"евро/кг"_s);  // kept
        EXPECT_EQ(RateSignOf(QString()).Code, u"%"_s);
    }
    EXPECT_EQ(RateSignOf(u"Е"_s).Name, u"е/кг"_s);  // read again once the load is over
    {
        const TDescriptionReadCache next;
        settings().SetGr47->StavType->Value = u"1"_s;
        EXPECT_EQ(RateSignOf(u"Е"_s).Name, u"евро/кг"_s);  // a new load keeps nothing of the last
    }
}

TEST_F(RateSignTest, ReadRateSignOfColumn_TheColumnsTextTheTokenItselfOrPercent) {
    // The columns are two characters wide and DBF text is padded with blanks, so the code has to
    // be trimmed before the book is searched.
    openTariff({{"PRIZN", 'C', 2, 0}, {"PRIZN2", 'C', 2, 0}}, {{u"Л"_s, QString()}});
    // The third argument can be a column name or a sign code. A column that exists wins, even when
    // blank, which gives "%"; a name the table lacks is taken as the code itself. Without a table
    // the answer is "%", even for the name of a column.
    struct Case {
        TSouz* table;
        const char16_t* column;
        const char16_t* currency;
        const char16_t* code;
    } cases[] = {
        {&tariff, u"PRIZN", u"840", u"Л"},  // padded "Л "
        {&tariff, u"PRIZN2", u"", u"%"},    // blank
        {&tariff, u"Е", u"978", u"Е"},      // no such column: the token
        {nullptr, u"PRIZN", u"", u"%"},
    };
    for (const Case& c : cases) {
        TRateSign s;
        EXPECT_TRUE(ReadRateSignOfColumn(c.table, *signs, QString::fromUtf16(c.column), s));
        EXPECT_EQ(s.Code, QString::fromUtf16(c.code)) << QString::fromUtf16(c.column).toStdString();
        EXPECT_EQ(s.Currency, QString::fromUtf16(c.currency));
    }
}

// The rows of the tariff table stand in the same order as the cases, and the loop moves through
// both together.
TEST_F(RateSignTest, ReadOrderRef_TheOrderOfTheRowFromTheOrderBook) {
    makeBook("NAMEORD", "CODE");
    // The order book is opened by hand in a work area of its own, so the selected area is
    // remembered and put back afterwards.
    const int before = sx_WorkArea({});
    sx_Use(dir.file("NAMEORD.DBF"), "ORDERS", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_Go(3);  // order 7
    // Deleting in a DBF only marks the record, which stays in the file. The lookup must therefore
    // pass over order 7 although its row is still there.
    sx_Delete();
    sx_Close();
    sx_Select(before);
    // Opened after the exclusive use above has been closed, so the mark on order 7 is already in
    // the file.
    TSouz* orders = OpenNsiTable(23, false);
    ASSERT_TRUE(orders && orders->active());
    openTariff({{"NORD", 'N', 5, 0}, {"PRIL", 'C', 1, 0}},
               {{u"12"_s, u"2"_s}, {u"0"_s, u"3"_s}, {u"1"_s, u"4"_s}, {u"7"_s, u"5"_s}});
    struct Case {
        int number;
        const char16_t* name;
        const char16_t* shortName;
        const char16_t* fileName;
        const char16_t* appendix;
    } cases[] = {
        {12, u"Постановление о ставках ввозных пошлин", u"ПП12", u"pp12", u"2"},
        {0, u"", u"", u"", u""},
        {1, u"", u"", u"", u""},  // not order 12, whose key begins the same
        {7, u"", u"", u"", u""},  // deleted
    };
    tariff.first();
    for (const Case& c : cases) {
        TOrderRef order;
        // An old name, which must be gone for the rows whose order is not found.
        order.Name = u"прежний"_s;
        ReadOrderRef(&tariff, u"NORD"_s, order);
        EXPECT_EQ(order.Number, c.number);
        EXPECT_EQ(order.Name, QString::fromUtf16(c.name)) << c.number;
        EXPECT_EQ(order.ShortName, QString::fromUtf16(c.shortName));
        EXPECT_EQ(order.FileName, QString::fromUtf16(c.fileName));
        // The appendix is taken from the tariff row, yet only when the order is found: the rows of
        // 0, 1 and 7 hold "3", "4" and "5" and still give nothing.
        EXPECT_EQ(order.Appendix, QString::fromUtf16(c.appendix));
        tariff.next();
    }
    TOrderRef none;
    // A column the table lacks and a null table both give number 0 and no failure.
    ReadOrderRef(&tariff, u"NOSUCH"_s, none);
    EXPECT_EQ(none.Number, 0);
    ReadOrderRef(nullptr, u"NORD"_s, none);
    EXPECT_EQ(none.Number, 0);
    // The order book closed: the number alone.
    tariff.first();
    orders->close();
    // The number comes from the tariff row and needs no order book, so 12 is still read while the
    // name stays empty.
    ReadOrderRef(&tariff, u"NORD"_s, none);
    EXPECT_EQ(none.Number, 12);
    EXPECT_TRUE(none.Name.isEmpty());
}

}  // namespace
