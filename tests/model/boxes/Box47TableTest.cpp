/*
 * Exercises the box 47 payment table against a stub goods item and a stub declaration: filling its
 * rows from payment lines, merging, sorting, deleting, editing cells, and saving to and loading
 * from an archive table. Changes travel both ways: a payment line rebuilds the rows of its group,
 * while an edited row recalculates its sum and passes its effects on to the declaration or to the
 * payment lines. The declaration's State governs these reactions, so many tests set data up under
 * dsRecalcPayments and return to dsIdle before the step they check. The expected sums in other
 * currencies rest on 100 for the euro and 70 for the dollar.
 */
#include "model/boxes/Box47Table.h"

#include "core/text/NumberText.h"

#include "PaymentBookSupport.h"
#include "model/boxes/Declaration.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/Units.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ComboEdit.h"
#include "support/TestEditorWindow.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A percent rate gives base * rate / 100 and leaves the quantity and the converter out of it. The
// signs Е and Д multiply base, rate and quantity, then convert the euro result; a quantity of 0
// counts as 1. So 20 * 1.5 * 2 is 60 euro, which the converter turns into 6000.
TEST(Box47AmountTest, RateOfThePercentOrOfTheSignCurrency) {
    auto rub = [](double e) { return e * 100; };  // euro into the line's currency
    struct Case {
        double base, rate;
        const char16_t* sign;
        double amountVal, expected2;
    } cases[] = {
        {1234.567, 10, u"%", 0, 123.46},  // 123.4567 rounds to 123.46
        {1000, 0.5, u"%", 7, 5},          // the quantity is for currency rates only
        {20, 1.5, u"Е", 0, 3000},         // 30 euro converted
        {20, 1.5, u"Д", 2, 6000},         // per 2 euro
        {0.125, 0.1, u"%", 0, 0},         // 0.000125 rounds to 0
        {1, 0.00005, u"Е", 1, 0.01},      // 0.005 halves up
    };
    for (const Case& c : cases) {
        const double f = Box47Amount(c.base, c.rate, QString::fromUtf16(c.sign), c.amountVal, rub);
        // Rounding to two places is done here because the tested function returns the raw product.
        EXPECT_DOUBLE_EQ(RoundDecimals(2, false, f), c.expected2) << c.base << " " << c.rate;
    }
    EXPECT_DOUBLE_EQ(Box47Amount(1234.567, 10, u"%"_s, 0, rub), 123.4567);  // unrounded for the alternative
}

// The goods item of the tests: fixed payment lines of kinds 2 to 12 and the box 47 table.
class TestItem : public treetest::TestAddition, public TDeclarationItem {
  public:
    // The table and the currency node are given this item as their parent; the class keeps plain
    // pointers to them and deletes nothing itself.
    TestItem(TGraphParent* doc, int number) : TestAddition(u"item"_s, 2, doc), number_(number) {
        table_ = new TGr47Table(u"tzGR47Table"_s, 4, this, u"FV47"_s);
        currency_ =
            new TValute(u"tzGR45Val"_s, this, {QString(), u"FV45K"_s, QString(), QString(), QString()}, 1);
    }
    // Null tells the caller that the item has no fixed line of this kind, which is the state until
    // addPayment() has been called for it.
    TPenalty* ItemPayment(int kind) const override {
        auto it = payments_.find(kind);
        return it == payments_.end() ? nullptr : it->second;
    }
    TGr47Table* Box47() const override { return table_; }
    // These constants feed the expected bases of the rate sign test: 1000 for a percent rate and
    // 500 for the gross weight. The net weight differs from the gross one, so taking the wrong
    // weight would change the result.
    double CustomsValue() const override { return 1000; }
    TValute* CustomsValueCurrency() const override { return currency_; }
    int ItemNumber() const override { return number_; }
    double GrossWeight() const override { return 500; }
    double NetWeight() const override { return 400; }
    std::vector<TEdIzm*> DescriptionUnits() const override { return units; }

    // Filled by the tests with plain pointers; a null entry is allowed and has to be passed over
    // by the reader of the list.
    std::vector<TEdIzm*> units;

    // Builds the fixed line of one kind with field names that end in the kind, so kind 8 gets
    // "FV47A8". Adding the same kind twice would make ItemPayment() return the newer line.
    TPenalty* addPayment(int kind) {
        const QString k = QString::number(kind);
        QStringList names;
        // The list is positional: an empty literal becomes a null name and holds its place, so the
        // names after it keep their positions.
        for (const char* n :
             {"FV47A", "FV47B", "FV47C", "FV47C0", "", "", "FV47D", "FV47E", "FV47D0", "FVV47D0", "FPRZN_47B",
              "FV47B_A", "FV47C_A", "FV47G", "FV47H", "FV47I", "FV47KB"})
            names << (*n ? QString::fromLatin1(n) + k : QString());
        auto* p = new TPenalty(u"tzGR47[%1]"_s.arg(kind), this, 0, false, names);
        payments_[kind] = p;
        return p;
    }

  private:
    int number_;
    TGr47Table* table_;
    TValute* currency_;
    std::map<int, TPenalty*> payments_;
};

// Stands in for the declaration and records what the table asks of it: the states it is put into
// and the recalculations it is told to do.
class TestDeclaration : public treetest::TestDocument, public TDeclaration {
  public:
    TestDeclaration() {
        for (int g = 0; g <= 1; ++g)
            own_[g] =
                new TPenalty(u"own"_s + QString::number(g), this, 0, false, {u"FVG"_s + QString::number(g)});
    }
    // Keeps the history as well as the current value, since a reaction that enters a state and
    // leaves it again would not show in State afterwards.
    void SetDeclState(uint8_t state) override {
        State = state;
        states.push_back(state);
    }
    bool HoldsBox47Rows() const override { return Hold; }
    // Only groups 0 and 1 belong to the declaration itself; for other groups null sends the caller
    // to the goods item's lines.
    TPenalty* PaymentLines(int group) const override {
        return group == 0 || group == 1 ? own_[group] : nullptr;
    }
    // Calculates nothing. It notes the argument and checks that the caller entered
    // dsRecalcPayments first, the state that keeps the changes of a recalculation from starting
    // another one.
    void RecalcPayments(bool allItems) override {
        recalcs.push_back(allItems);
        EXPECT_EQ(State, dsRecalcPayments);
    }
    TValute* MainCurrency() const override { return nullptr; }
    // Decides whether an item's table also receives the declaration's own lines: they go to the
    // first goods item only, and null means that no item is the first.
    TGraphParent* FirstGoodsItem() const override { return First; }
    // Twice the item's own customs value, so the percent base of a declaration payment (2000) can
    // be told from that of an item payment (1000).
    double TotalCustomsValue() const override { return 2000; }
    void SetKeyBCounted(bool) override {}
    TValue* GetArchNumValue() const override { return archNum_.get(); }

    bool Hold = false;
    TGraphParent* First = nullptr;
    std::vector<uint8_t> states;
    std::vector<bool> recalcs;

  private:
    TPenalty* own_[2];
    // The number has the same six zeros that the archive test puts into FKOD_ARC, so a record
    // there differs from the saved rows by its goods item number alone.
    std::unique_ptr<TValue> archNum_ = [] {
        auto v = std::make_unique<TValue>(u"FKOD_ARC"_s, nullptr, QStringList{u"FKOD_ARC"_s});
        v->SetText(u"000000"_s);
        return v;
    }();
};

class Box47TableTest : public paytest::PaymentBookTest {
  protected:
    void SetUp() override {
        PaymentBookTest::SetUp();
        makeAllBooks();
        item = new TestItem(&doc, 1);
        // Makes the item the first one, without which the declaration's lines would not reach its
        // table.
        doc.First = item;
        table = item->Box47();
    }
    // Writes the rows in table order as "code:sum", so one comparison covers count, order, codes
    // and sums. A row whose sum was never set reads as "20:" and not as "20:0".
    QStringList codes() const {
        QStringList out;
        for (int n = 1; n <= table->RowCount(); ++n)
            out << table->RowLine(n)->Vid()->GetText() + u':' + table->RowLine(n)->Summa()->GetText();
        return out;
    }
    // Writes three values one after another, and in the idle state each of them may set off a
    // reaction. Tests that need quiet data change State before calling this.
    void setLine(TLinePenalty* line, const QString& code, double summa, const QString& currency = u"000"_s) {
        line->Vid()->SetText(code);
        line->Valute()->Code()->SetText(currency);
        line->Summa()->SetAsFloat(summa);
    }
    // RowCount() leaves out the blank row at the end, so RowCount() + 1 is the position where a
    // new row is appended. The row is placed before its values are set.
    void addRow(const QString& code, double summa) {
        auto* row = static_cast<TGr47Row*>(table->CreateRow());
        table->PutRow(table->RowCount() + 1, row);
        setLine(row->Line(), code, summa);
    }

    TestDeclaration doc;
    TestItem* item = nullptr;
    TGr47Table* table = nullptr;
};

TEST_F(Box47TableTest, Fill_DocumentLinesOnTheFirstItemGoodsLinesMergedAndSortedByGroup) {
    doc.State = dsRecalcPayments;  // no payment rebuilds while the lines are set up
    setLine(doc.PaymentLines(0), u"10"_s, 500);
    setLine(doc.PaymentLines(1), u"11"_s, 0);  // neither sum nor previous sum: not taken
    setLine(item->addPayment(8), u"40"_s, 200);
    TPenalty* duty = item->addPayment(2);
    setLine(duty, u"20"_s, 100);
    // The second line of the same payment has its own code and is in euro, which makes the
    // conversion visible when the rows are merged later.
    setLine(duty->Add(), u"21"_s, 3, u"978"_s);
    setLine(item->addPayment(3), u"30"_s, 0);  // zero sum: not taken
    doc.State = dsIdle;

    // The first argument picks the source: 0 for the declaration's lines, 1 for the goods item's,
    // 2 for both. The second asks for merging into existing rows instead of adding new ones.
    table->FillFromPayments(2, false);
    EXPECT_EQ(codes(), (QStringList{u"10:500"_s, u"20:100"_s, u"21:3"_s, u"40:200"_s}));
    EXPECT_EQ(table->RowKind(1), 0);
    EXPECT_EQ(table->RowKind(4), 8);
    EXPECT_EQ(table->RowAt(2)->CachedName(), u"Пошлина ввозная"_s);

    // Merging adds each line's sum, converted into the row's currency, to the row of its code; the
    // second line goes to its main line's row.
    table->FillFromPayments(1, true);
    // Row 20 had 100 and receives 100 from the main line plus 3 euro at 100 from the second line,
    // so 500. Row 40 doubles from 200 to 400. Row 21 keeps its 3, as the second line is not added
    // to the row of its own code.
    EXPECT_EQ(codes(), (QStringList{u"10:500"_s, u"20:500"_s, u"21:3"_s, u"40:400"_s}));

    // Groups 0 and 1 rebuilt: the goods item's rows stay in place after sorting.
    table->DeleteRowsOfType(0);
    // Type 0 covers the rows of groups 0 and 1; the merged sums of the item's rows survive the
    // deletion.
    EXPECT_EQ(codes(), (QStringList{u"20:500"_s, u"21:3"_s, u"40:400"_s}));
    table->FillFromPayments(0, false);
    EXPECT_EQ(codes(), (QStringList{u"10:500"_s, u"20:500"_s, u"21:3"_s, u"40:400"_s}));

    // Not the first goods item: no document lines.
    doc.First = nullptr;
    // Type 2 empties the table. The following fill then asks for declaration lines and gets none,
    // because this item is no longer the first.
    table->DeleteRowsOfType(2);
    EXPECT_EQ(table->RowCount(), 0);
    table->FillFromPayments(0, false);
    EXPECT_EQ(table->RowCount(), 0);
}

// A second line is merged by the code of its main line. With that code empty there is no row to
// look for, and the sum of 9 must not end up in row 20, which would then read 10.
TEST_F(Box47TableTest, Merge_SecondLineWithoutAMainCodeTouchesNoRow) {
    doc.State = dsRecalcPayments;
    TPenalty* p = item->addPayment(2);
    p->Summa()->SetAsFloat(50);  // a sum but no code
    setLine(p->Add(), u"21"_s, 9);
    addRow(u"20"_s, 1);
    doc.State = dsIdle;
    table->FillFromPayments(1, true);
    EXPECT_EQ(codes(), (QStringList{u"20:1"_s}));
}

// Codes 20 and 21 share group 2, while 10, 11 and 40 belong to groups 0, 1 and 8. The rows are
// entered out of order so that searching and sorting have something to show.
TEST_F(Box47TableTest, DeleteAndFind_ByGroupByCodeAndByType) {
    doc.State = dsRecalcPayments;
    for (const auto& [code, summa] : {std::pair{u"10"_s, 1.0},
                                      {u"20"_s, 2.0},
                                      {u"21"_s, 3.0},
                                      {u"40"_s, 4.0},
                                      {u"20"_s, 5.0},
                                      {u"11"_s, 6.0}})
        addRow(code, summa);
    doc.State = dsIdle;
    // Both searches take the row to start from, which is itself included, and give the first match
    // at or after it: from row 4 the next group 2 row is row 5. No match gives -1.
    EXPECT_EQ(table->FindKindRow(2, 1), 2);
    EXPECT_EQ(table->FindKindRow(2, 4), 5);
    EXPECT_EQ(table->FindKindRow(5, 1), -1);
    EXPECT_EQ(table->FindCodeRow(20, 3), 5);
    // Kind 13 means "no group" and is also the answer for positions outside the filled rows, so
    // callers need no range check before asking.
    EXPECT_EQ(table->RowKind(0), 13);
    EXPECT_EQ(table->RowKind(7), 13);  // the blank row
    EXPECT_EQ(table->RowLine(7), nullptr);

    table->SortByKind();
    // Sorting goes by group alone and keeps the entry order within one: 21 stays between the two
    // 20 rows. Deleting by code then removes both 20 rows and leaves 21, although it is of the
    // same group.
    EXPECT_EQ(codes(), (QStringList{u"10:1"_s, u"11:6"_s, u"20:2"_s, u"21:3"_s, u"20:5"_s, u"40:4"_s}));
    table->DeletePaymentCode(20);
    EXPECT_EQ(codes(), (QStringList{u"10:1"_s, u"11:6"_s, u"21:3"_s, u"40:4"_s}));
    table->DeleteRowsOfType(1);
    EXPECT_EQ(codes(), (QStringList{u"10:1"_s, u"11:6"_s}));
    // A type other than 0, 1 and 2 deletes nothing.
    table->DeleteRowsOfType(5);
    EXPECT_EQ(table->RowCount(), 2);
    table->DeleteGroup(1);
    EXPECT_EQ(codes(), (QStringList{u"10:1"_s}));
}

// A change on a fixed payment line drops the rows of its group and copies the line anew. This
// happens only while the declaration is idle and does not hold its rows.
TEST_F(Box47TableTest, PaymentChange_RebuildsItsRowsOnlyWhenIdleAndNotHeld) {
    doc.State = dsRecalcPayments;
    TPenalty* duty = item->addPayment(2);
    addRow(u"40"_s, 9);
    addRow(u"20"_s, 1);
    doc.State = dsIdle;

    // The old "20:1" row is replaced by a copy whose sum is still empty. Unlike a full fill, which
    // passes over lines without a sum, this rebuild needs only a code.
    duty->Vid()->SetText(u"20"_s);
    EXPECT_EQ(codes(), (QStringList{u"20:"_s, u"40:9"_s}));  // a row copying the line, sorted
    EXPECT_EQ(doc.State, dsIdle);

    duty->Add()->Vid()->SetText(u"21"_s);  // the second line's own change rebuilds nothing
    // The main line's change rebuilds the whole group, so the row of the second line, left out
    // until now, appears together with the new sum.
    duty->Summa()->SetAsFloat(12);
    EXPECT_EQ(codes(), (QStringList{u"20:12"_s, u"21:"_s, u"40:9"_s}));

    doc.Hold = true;
    // The held table misses this change and is not brought up to date when the hold ends; only the
    // next change of the payment does that.
    duty->Summa()->SetAsFloat(13);
    EXPECT_EQ(codes(), (QStringList{u"20:12"_s, u"21:"_s, u"40:9"_s}));
    doc.Hold = false;

    // An emptied main code removes row 20 at once, while row 21 stays because its line still had a
    // code during that rebuild.
    duty->Vid()->SetText(QString());
    duty->Add()->Vid()->SetText(QString());
    EXPECT_EQ(codes(), (QStringList{u"21:"_s, u"40:9"_s}));  // the Add row goes with the next rebuild
    duty->Summa()->SetAsFloat(14);
    EXPECT_EQ(codes(), (QStringList{u"40:9"_s}));
}

// Such a row has no group by which the rebuild could find and drop it, so three changes of one
// line could leave three rows. One row with the latest sum must remain.
TEST_F(Box47TableTest, PaymentChange_CodeOfNoGroupKeepsOneRow) {
    TPenalty* duty = item->addPayment(2);
    duty->Vid()->SetText(u"55"_s);  // the book puts 55 outside every group
    duty->Summa()->SetAsFloat(5);
    duty->Summa()->SetAsFloat(6);
    EXPECT_EQ(codes(), (QStringList{u"55:6"_s}));
}

// Walks through one row's cells: a new base recalculates the sum, a typed sum goes on to the
// declaration, and the alternative side follows its own rules.
TEST_F(Box47TableTest, RowEdit_RecalculatesFromTheRateAndTellsTheDeclaration) {
    doc.State = dsRecalcPayments;
    addRow(u"20"_s, 0);
    TGr47Row* row = table->RowAt(1);
    TLinePenalty* line = row->Line();
    line->StavPriznak()->Code()->SetText(u"%"_s);
    line->Stavka()->SetAsFloat(10);
    // The line's currency is left empty so that the recalculation has to fetch it from the item's
    // customs value, set to 840 on the next line.
    line->Valute()->Code()->SetText(QString());
    item->CustomsValueCurrency()->Code()->SetText(u"840"_s);
    doc.State = dsIdle;
    doc.states.clear();

    row->SetCellText(3, u"1234.567"_s);
    // 10 percent of 1234.567 is 123.4567, stored in the main sum with two decimals.
    EXPECT_EQ(line->Summa()->GetText(), u"123.46"_s);
    EXPECT_EQ(line->Valute()->Code()->GetText(), u"840"_s);  // from the customs value
    EXPECT_EQ(doc.State, dsIdle);
    EXPECT_TRUE(doc.recalcs.empty());  // the sum changed while recalculating

    // A step below the threshold does not recalculate.
    line->Summa()->SetAsFloat(1);
    // The base moves by 0.0000004 only. The sum was set to 1 beforehand, so a recalculation would
    // show by bringing 123.46 back.
    row->SetCellText(3, u"1234.5670004"_s);
    EXPECT_EQ(line->Summa()->GetText(), u"1"_s);

    // A typed sum makes the declaration recalculate, in state 6, for the current goods item.
    doc.recalcs.clear();
    row->SetCellText(7, u"50"_s);
    // Exactly one call, with false for "not all items"; the stub itself checks the state during
    // that call.
    EXPECT_EQ(doc.recalcs, std::vector<bool>{false});
    EXPECT_EQ(doc.State, dsIdle);

    // The alternative: converted, unrounded, and never a recalculation of its own.
    line->AltStavPriznak()->Code()->SetText(u"Е"_s);
    line->AltStavPriznak()->Valute()->Code()->SetText(u"978"_s);
    line->AltStavka()->SetAsFloat(0.0123);
    row->SetCellText(8, u"10"_s);  // alternative base
    // 10 * 0.0123 is 0.123 euro; times 100 and divided by 70 that is about 0.1757 dollars. With
    // two decimals the sum would be 0.18, which the tolerance of 1e-9 rejects.
    EXPECT_NEAR(line->AltSumma()->GetAsFloat(), 0.123 * 100 / 70, 1e-9);
    EXPECT_EQ(row->GetCellText(8), u"10.00"_s);
    row->SetCellText(12, u"5"_s);
    EXPECT_EQ(line->AltSumma()->GetText(), u"5"_s);
}

// Choosing a rate sign picks the base that suits it, sets the currency on the side where it
// belongs and recalculates the sum. Each case starts from a rebuilt table, so the results of one
// do not leak into the next.
TEST_F(Box47TableTest, RateSignChosen_FillsAnEmptyBaseFromTheGoodsItemAndRecalculates) {
    doc.State = dsRecalcPayments;
    item->CustomsValueCurrency()->Code()->SetText(u"840"_s);
    auto* volume = new TEdIzm(u"PhizVolume"_s, item, {QString(), QString()}, false);
    volume->Amount()->SetAsFloat(3);
    // 3 units with a factor of 1000 make 3000 base units, the base expected for the sign Ш. No
    // unit is given for Н and Т, so their base stays 0.
    volume->BaseUnitCode = u"796"_s;
    volume->UnitFactor = 1000;
    // The leading null checks that the search passes over empty entries and still reaches the
    // volume.
    item->units = {nullptr, volume};
    doc.State = dsIdle;
    struct Case {
        const char16_t* code;
        const char16_t* kind;
        int column;
        double base, rate, summa;
    } cases[] = {
        {u"%", u"20", 6, 1000, 10, 100},             // the item's customs value
        {u"%", u"40", 6, 1070, 10, 107},             // plus the first duty row's sum
        {u"%", u"10", 6, 2000, 10, 200},             // the declaration's own payment: all items' values
        {u"Е", u"20", 6, 500, 1, 500 * 100 / 70.0},  // gross weight, euro converted into dollars
        {u"Ш", u"20", 6, 3000, 1, 3000 * 100 / 70.0},
        {u"Н", u"20", 6, 0, 1, 0},  // no unit count: no base
        {u"Т", u"20", 6, 0, 1, 0},
        {u"%", u"20", 11, 1000, 10, 0},  // the alternative side
    };
    for (const Case& c : cases) {
        doc.State = dsRecalcPayments;
        table->ClearRows();
        // This duty row supplies the 70 that a percent rate on code 40 adds to the customs value:
        // 1000 + 70 = 1070, and 10 percent of that is 107.
        addRow(u"20"_s, 70);
        table->RowLine(1)->Valute()->Code()->SetText(u"840"_s);
        // For kind 20 the duty row itself is the one under test; other kinds get a second row
        // behind it.
        if (QString::fromUtf16(c.kind) != u"20"_s)
            addRow(QString::fromUtf16(c.kind), 0);
        const int n = table->RowCount();
        TLinePenalty* line = table->RowLine(n);
        // With a single row this also wipes the 70 set above, so the duty never counts itself.
        line->Summa()->SetAsFloat(0);
        line->Valute()->Code()->SetText(u"840"_s);
        (c.column == 11 ? line->AltStavka() : line->Stavka())->SetAsFloat(c.rate);
        if (n == 1)
            line->Base()->Clear();
        doc.State = dsIdle;
        table->ApplyRateSign(n, c.column, QString::fromUtf16(c.code));
        const bool alt = c.column == 11;
        TSPriznak* sign = alt ? line->AltStavPriznak() : line->StavPriznak();
        EXPECT_EQ(sign->Code()->GetText(), QString::fromUtf16(c.code));
        EXPECT_DOUBLE_EQ((alt ? line->AltBase() : line->Base())->GetAsFloat(), c.base)
            << QString::fromUtf16(c.code).toStdString() << QString::fromUtf16(c.kind).toStdString();
        // The alternative side is checked against 10 percent of 1000. The summa of its case is not
        // used, as the main sum plays no part here.
        if (alt) {
            EXPECT_DOUBLE_EQ(line->AltSumma()->GetAsFloat(), 100);
        } else {
            EXPECT_NEAR(line->Summa()->GetAsFloat(), c.summa, 0.005)
                << QString::fromUtf16(c.code).toStdString() << QString::fromUtf16(c.kind).toStdString();
        }
        // A percent rate has no currency of its own, so the currency goes to the base. A rate per
        // unit is in euro and has it on the sign, while the base, being a quantity, has none.
        if (QString::fromUtf16(c.code) == u"%"_s) {
            EXPECT_EQ((alt ? line->AltBase() : line->Base())->BaseValute()->Code()->GetText(), u"840"_s);
            EXPECT_TRUE(sign->Valute()->Code()->GetText().trimmed().isEmpty());
        } else {
            EXPECT_EQ(sign->Valute()->Code()->GetText(), u"978"_s);
            EXPECT_TRUE(line->Base()->BaseValute()->Code()->GetText().trimmed().isEmpty());
        }
    }
}

// The way of payment typed into a row goes back to the line the row stands for: group 2 to the
// item's fixed line and its second line, group 0 to the declaration's own line.
TEST_F(Box47TableTest, MethodChange_ReachesTheFixedOrTheDeclarationLineOfTheRowsGroup) {
    doc.State = dsRecalcPayments;
    TPenalty* duty = item->addPayment(2);
    duty->Add()->Vid()->SetText(u"21"_s);
    addRow(u"20"_s, 5);
    addRow(u"10"_s, 6);
    doc.State = dsIdle;
    table->RowLine(1)->Way()->SetText(u"УН"_s);
    EXPECT_EQ(duty->Way()->GetText(), u"УН"_s);
    EXPECT_EQ(duty->Add()->Way()->GetText(), u"УН"_s);
    EXPECT_FALSE(duty->Way()->Modified());  // written directly
    EXPECT_EQ(doc.State, dsIdle);
    EXPECT_FALSE(doc.recalcs.empty());

    // The row's code 10 is not carried along with the method, and the line of group 1 stays
    // untouched.
    table->RowLine(2)->Way()->SetText(u"БН"_s);
    EXPECT_EQ(doc.PaymentLines(0)->Way()->GetText(), u"БН"_s);
    EXPECT_EQ(doc.PaymentLines(0)->Vid()->GetText(), QString());  // only a changed code is taken
    EXPECT_EQ(doc.PaymentLines(1)->Way()->GetText(), QString());
}

// The grid's cell editors on an editor window, with the books scripted.
class Box47EditorsTest : public Box47TableTest {
  protected:
    // The window is attached after the base fixture has built the table; the table looks for its
    // editor's window through the declaration's Form.
    void SetUp() override {
        Box47TableTest::SetUp();
        doc.Form = &window;
    }

    TestEditorWindow window;
    paytest::ScriptedBook book;
};

// The button only changes the editor's text. The row receives it when the editor is left, which
// Exit() stands for here.
TEST_F(Box47EditorsTest, CodeAndIncomeColumns_TheButtonEditorPicksAndLeavingWritesTheRow) {
    addRow(u"20"_s, 5);
    auto* editor = dynamic_cast<vcl::ComboEdit*>(table->GetCellEditor(1, 1));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Text(), u"20"_s);
    book.Answer = u"10"_s;
    editor->OnButton();
    ASSERT_EQ(book.Requests.size(), 1u);
    EXPECT_EQ(book.Requests[0].Caption, u"Выбор вида платежа"_s);
    EXPECT_TRUE(book.Requests[0].TablePath.endsWith(u"KOD_PLAT.DBF"_s));
    EXPECT_EQ(editor->Text(), u"10"_s);
    table->ButtonEditor().Exit();
    EXPECT_EQ(table->RowLine(1)->Vid()->GetText(), u"10"_s);
    EXPECT_TRUE(editor->isHidden());

    // The same editor object serves another column, so its text and column belong to the cell
    // opened last.
    ASSERT_EQ(table->GetCellEditor(2, 1), editor);  // one editor per table
    book.Answer = u"1010000"_s;
    editor->OnButton();
    ASSERT_EQ(book.Requests.size(), 2u);
    EXPECT_TRUE(book.Requests[1].TablePath.endsWith(u"BUDKLAS.DBF"_s));
    // The filter is the row's group plus one in two digits. The code was changed to 10 above,
    // which is group 0 and gives "01"; the earlier code 20 would have given another filter.
    EXPECT_EQ(book.Requests[1].ExtraFilter, XbaseLiteralText(u"01"_s) + u" $ STROKA"_s);  // group 0
    table->ButtonEditor().Exit();
    EXPECT_EQ(table->RowLine(1)->KodDoh()->GetText(), u"1010000"_s);
}

// For these columns GetCellEditor() runs the choice itself and returns null, so the value is
// already in the row when the call returns.
TEST_F(Box47EditorsTest, SignCurrencyAndMethodColumns_ChooseAtOnceWithoutAnEditor) {
    addRow(u"20"_s, 5);
    TLinePenalty* line = table->RowLine(1);
    line->Base()->SetAsFloat(1000);
    line->Stavka()->SetAsFloat(10);

    book.Answer = u"%"_s;
    EXPECT_EQ(table->GetCellEditor(6, 1), nullptr);
    ASSERT_EQ(book.Requests.size(), 1u);
    EXPECT_EQ(book.Requests[0].Caption, u"Выбор вида ставки"_s);
    EXPECT_TRUE(book.Requests[0].TablePath.endsWith(u"PRIZEURO.DBF"_s));
    EXPECT_EQ(line->StavPriznak()->Code()->GetText(), u"%"_s);
    // The chosen sign takes effect at once: 10 percent of the base of 1000 that was already there.
    EXPECT_DOUBLE_EQ(line->Summa()->GetAsFloat(), 100);

    window.currency = u"978"_s;
    line->Valute()->Code()->SetText(u"840"_s);
    // Without the alternative columns the grid has a gap of five against the numbering used by the
    // titles, so column 13 lands on the currency and 14 on the way of payment.
    EXPECT_EQ(table->GetCellEditor(13, 1), nullptr);  // grid columns above 7 show logical column c - 5
    EXPECT_EQ(window.askedCurrency, u"840"_s);
    EXPECT_EQ(line->Valute()->Code()->GetText(), u"978"_s);

    window.method = u"КТ"_s;
    EXPECT_EQ(table->GetCellEditor(14, 1), nullptr);
    EXPECT_EQ(window.askedKind, 0);
    EXPECT_TRUE(window.askedClearing);
    EXPECT_EQ(line->Way()->GetText(), u"КТ"_s);
    // An empty optional means that the choice was closed, which differs from choosing an empty
    // method.
    window.method.reset();  // closed: the method stays
    table->GetCellEditor(14, 1);
    EXPECT_EQ(line->Way()->GetText(), u"КТ"_s);

    EXPECT_EQ(table->GetCellEditor(4, 1), nullptr);
    QLabel picture;
    // The amount column takes whatever editor the window supplies for the cell.
    window.cellEditor = &picture;
    EXPECT_EQ(table->GetCellEditor(3, 1), &picture);

    auto* blank = static_cast<TGr47Row*>(table->CreateRow());
    table->PutRow(table->RowCount() + 1, blank);
    // The row has a base but no code, so it differs from an empty row and the missing code is
    // asked for before an editor opens.
    blank->Line()->Base()->SetAsFloat(1);
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    EXPECT_EQ(table->GetCellEditor(3, 2), nullptr);
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(user.questions()[0].text, u"Сначала надо указать вид платежа!"_s);
}

// The table reports 15 columns in its plain layout, while titles, lengths and types can be asked
// up to column 17. Column 8 repeats the limits of column 3 and column 12 those of column 7, being
// their alternative counterparts.
TEST_F(Box47TableTest, Columns_FifteenOrEighteenWithTheAlternativeMapped) {
    EXPECT_EQ(table->ColumnCount(), 15);
    EXPECT_EQ(table->FixedColumnCount(), 1);
    struct Case {
        int column;
        QString title;
        int maxLength;
        int type;
    } cases[] = {
        {0, u"Вид|платежа"_s, 50, 0}, {3, u"Основа|начисления"_s, 5, 11},
        {7, u"Сумма"_s, 9, 11},       {8, u"Основа|начисления(*)"_s, 5, 11},
        {12, u"Сумма(*)"_s, 9, 11},   {13, u"Вал."_s, 5, 0},
        {14, u"Сп.|платежа"_s, 2, 0}, {17, u"Номер платежного документа"_s, 255, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table->GetColumnTitle(c.column), c.title) << c.column;
        EXPECT_EQ(table->GetColumnMaxLength(c.column), c.maxLength) << c.column;
        EXPECT_EQ(table->GetColumnDataType(c.column), c.type) << c.column;
    }
    // The blank row takes only the code; the base units never.
    EXPECT_TRUE(table->CanEditCell(1, 1));
    // The table has no rows yet, so row 1 is the blank one. The same cell opens as soon as a row
    // with a code stands there.
    EXPECT_FALSE(table->CanEditCell(2, 1));
    addRow(u"20"_s, 1);
    EXPECT_TRUE(table->CanEditCell(2, 1));
    EXPECT_FALSE(table->CanEditCell(4, 1));
    EXPECT_FALSE(table->CanEditCell(9, 1));
}

}  // namespace

namespace {

// Saves two rows, reads them into a second item with the same number and compares. The record of
// item 002 already in the table must not come back with them.
TEST_F(Box47TableTest, SaveAndLoad_RowsOfTheGoodsItemInTheirOwnRange) {
    const std::string path = dir.file("G47.DBF");
    std::vector<xbase::FieldSpec> fields{{"FKOD_ARC", 'C', 6, 0}, {"N_TOV", 'C', 3, 0}};
    for (const char* f : {"FV47A_", "FV47KB_", "FV47E_", "FVV47D0_", "FPRZN_47B_"})
        fields.push_back({f, 'C', 10, 0});
    // Six decimals let the alternative sum of 0.123456 pass through the table unchanged; two would
    // cut it to 0.12.
    for (const char* f : {"FV47B_", "FV47C_", "FV47D_", "AV47D_"})
        fields.push_back({f, 'N', 17, 6});
    treetest::makeTable(path, fields, {{u"000000"_s, u"002"_s, u"40"_s}});  // another item's row
    // The index on archive number and item number puts one item's records side by side, which is
    // what lets the loader read them as a range.
    const int16_t area = treetest::openTable(path, "NOM_P", "FKOD_ARC+N_TOV");

    doc.State = dsRecalcPayments;
    addRow(u"20"_s, 123.46);
    addRow(u"40"_s, 7);
    table->RowLine(1)->Base()->SetAsFloat(1234.567);
    table->RowLine(1)->AltSumma()->SetAsFloat(0.123456);
    table->RowLine(2)->Way()->SetText(u"УН"_s);
    doc.State = dsSaving;
    table->SaveToArchive(area);

    doc.State = dsLoading;
    // Built under dsLoading and with number 1 again, since the number is part of the key. A new
    // object makes sure that the values come from the table and not from memory.
    auto* other = new TestItem(&doc, 1);
    other->Box47()->LoadFromArchive(area, 0, 0);
    doc.State = dsIdle;
    ASSERT_EQ(other->Box47()->RowCount(), 2);
    EXPECT_EQ(other->Box47()->RowLine(1)->Summa()->GetAsFloat(), 123.46);
    EXPECT_EQ(other->Box47()->RowLine(1)->Base()->GetAsFloat(), 1234.567);
    EXPECT_EQ(other->Box47()->RowLine(1)->AltSumma()->GetAsFloat(), 0.123456);
    EXPECT_EQ(other->Box47()->RowLine(2)->Way()->GetText(), u"УН"_s);
    // The name is not among the fields of the table, so it has to be found again from the loaded
    // code.
    EXPECT_EQ(other->Box47()->RowAt(2)->CachedName(), u"НДС"_s);
}

}  // namespace
