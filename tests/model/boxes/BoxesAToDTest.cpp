/*
 * Tests for a payment line of box B and for boxes C and D. A line is built from an ordered list of
 * field names, from which the stored names of its values are derived. The tests then set texts or
 * load records from a small table and check what the line fills in and what it reports through
 * OnChange. The older layout is checked as plain name lists, and boxes C and D get short checks of
 * clearing, editing and lookup by field name.
 */
#include "model/boxes/BoxesAToD.h"

#include "PaymentBookSupport.h"
#include "model/documents/Valute.h"
#include "model/tree/MemoValue.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class BoxesAToDTest : public paytest::PaymentBookTest {};

// Position decides which value a name goes to, so the list has eleven entries and the empty one at
// index 5 must stay. With it in place FVB8 sits at index 9 and reaches the payment order.
QStringList boxBNames() {
    return {u"FVB"_s,  u"FVB1"_s, u"FVB2"_s, u"FVB3"_s, u"FVB4"_s, QString(),
            u"FVB5"_s, u"FVB6"_s, u"FVB7"_s, u"FVB8"_s, u"FVB9"_s};
}

TEST_F(BoxesAToDTest, BItem_FieldsDerivedFromTheBaseNames) {
    TGraphBItem line(u"Data"_s, nullptr, boxBNames());
    EXPECT_EQ(line.Shifr()->StoredFieldName(), u"FVB"_s);
    EXPECT_EQ(line.Pr_Plat()->StoredFieldName(), u"FVB_0"_s);
    EXPECT_EQ(line.SubShifr()->StoredFieldName(), u"FVB_1"_s);
    EXPECT_EQ(line.KodDoh()->StoredFieldName(), u"FVB_KB"_s);
    EXPECT_EQ(line.Valuta()->ReducedName()->StoredFieldName(), u"FVB2_RN"_s);
    EXPECT_EQ(line.Valuta()->Coeff()->StoredFieldName(), u"FVB4_CF"_s);
    EXPECT_EQ(line.ValutaAdd()->Code()->StoredFieldName(), u"FVB7K"_s);
    EXPECT_EQ(line.ValutaAdd()->Kurs()->StoredFieldName(), u"FVB7KV"_s);
    EXPECT_TRUE(line.ValutaAdd()->ReducedName()->StoredFieldName().isEmpty());
    EXPECT_TRUE(line.Factor()->StoredFieldName().isEmpty());
    EXPECT_EQ(line.PaymentOrd()->StoredFieldName(), u"FVB8"_s);

    // An empty kind name stores no sign or sub-code; the suffixed names match no field.
    TGraphBItem blank(u"Data"_s, nullptr, QStringList(11, QString()));
    EXPECT_TRUE(blank.Pr_Plat()->StoredFieldName().isEmpty());
    EXPECT_EQ(blank.KodDoh()->StoredFieldName(), u"_KB"_s);
}

TEST_F(BoxesAToDTest, BItem_KindFillsIncomeCodeAndSignButNotTheSignWhileLoading) {
    makeBook("KOD_PLAT");
    makeBudgetBook();
    treetest::TestDocument doc;
    TGraphBItem line(u"Data"_s, &doc, boxBNames());
    std::vector<TGraphParent*> heard;
    line.OnChange = [&](TGraphParent* v) { heard.push_back(v); };

    line.Shifr()->SetText(u"20"_s);
    EXPECT_EQ(line.KodDoh()->GetText(), u"1020000"_s);
    EXPECT_EQ(line.Pr_Plat()->GetText(), u"П"_s);
    EXPECT_FALSE(line.KodDoh()->Modified());  // set directly

    // "1" alone is listed for 10: "|1|" must not find "|10|"'s record by "1".
    line.Shifr()->SetText(u"2"_s);
    EXPECT_EQ(line.KodDoh()->GetText(), u"1020000"_s);  // no record: kept
    EXPECT_EQ(line.Pr_Plat()->GetText(), u"П"_s);

    // Under dsLoading the income code still follows kind 40, giving 1040000, while the sign stays
    // as kind 20 left it.
    doc.State = dsLoading;
    line.Shifr()->SetText(u"40"_s);
    EXPECT_EQ(line.KodDoh()->GetText(), u"1040000"_s);
    EXPECT_EQ(line.Pr_Plat()->GetText(), u"П"_s);
    doc.State = dsIdle;

    line.Amount()->SetText(u"5"_s);
    // Three kinds and one amount were set, so four reports are expected, in that order. The filled
    // income code and sign add none, and the kind set while loading is reported as well.
    EXPECT_EQ(heard, (std::vector<TGraphParent*>{line.Shifr(), line.Shifr(), line.Shifr(), line.Amount()}));
}

TEST_F(BoxesAToDTest, BItem_LoadedBlankSubCodeReadsOne) {
    makeBudgetBook();
    const std::string path = dir.file("B.DBF");
    // The first record has a blank FVB_1, which loads as 1; the second holds 2, which is kept.
    // Only three of the line's stored names have a column here.
    treetest::makeTable(path, {{"FVB", 'C', 2, 0}, {"FVB_1", 'C', 1, 0}, {"FVB1", 'N', 17, 2}},
                        {{u"10"_s, QString(), u"100.5"_s}, {u"20"_s, u"2"_s, u"7"_s}});
    const int16_t area = treetest::openTable(path);
    TGraphBItem line(u"Data"_s, nullptr, boxBNames());
    line.LoadValues(area, 0, 0);
    EXPECT_EQ(line.SubShifr()->GetText(), u"1"_s);
    EXPECT_EQ(line.Amount()->GetAsFloat(), 100.5);
    sx_Skip(1);
    line.LoadValues(area, 0, 0);
    EXPECT_EQ(line.SubShifr()->GetText(), u"2"_s);
}

TEST_F(BoxesAToDTest, OldLayout_ThirteenLinesOfElevenNames) {
    const TOldBoxBLayout& l = OldBoxBLayout();
    EXPECT_EQ(l[0], (QStringList{u"FVBA"_s, u"FVBA1"_s, u"FVBA2"_s, u"FVBA3"_s, QString(), u"FVBA4"_s,
                                 QString(), u"FVBA6"_s, QString(), u"FVBB"_s, QString()}));
    EXPECT_EQ(l[1][9], u"FVBD"_s);
    EXPECT_TRUE(l[1][7].isEmpty());
    // The gap here is at index 4, whereas boxBNames has it at index 5.
    EXPECT_EQ(l[7], (QStringList{u"FVBF"_s, u"FVBF1"_s, u"FVBF2"_s, u"FVBF3"_s, QString(), u"FVBF4"_s,
                                 u"FVBF5"_s, u"FVBF6"_s, u"FVBF7"_s, u"FVBF8"_s, u"FVBF9"_s}));
    EXPECT_EQ(l[3][0], u"FVBJ"_s);
    EXPECT_EQ(l[8][0], u"FVBG"_s);
    for (int i : {5, 6, 9, 10, 11, 12}) {
        // The size is asserted first because an empty list would pass the loop below without
        // checking a single name.
        ASSERT_EQ(l[size_t(i)].size(), 11);
        for (const QString& n : l[size_t(i)])
            EXPECT_TRUE(n.isEmpty()) << i;
    }
}

TEST_F(BoxesAToDTest, BoxesCAndD_LinesOffKeepTheWarehouseAndBlankKeysFindNothingInD) {
    TGraphC c(u"tzGRC"_s, nullptr,
              {u"FVCA"_s, u"FVCB"_s, u"FVCC"_s, u"FVCD"_s, u"FVCE"_s, u"FVCF"_s, u"FVCG"_s});
    for (int i = 1; i <= 4; ++i)
        c.Str(i)->SetText(u"line"_s);
    c.Date()->SetText(u"01.02.2026"_s);
    c.NSclad()->SetText(u"12"_s);
    c.DSclad()->SetText(u"03.04.2026"_s);
    // Switching the lines off clears the four lines and the date; the NSclad and DSclad values
    // must survive it.
    c.SetLinesEditable(false);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(c.Str(i)->GetText().isEmpty());
    EXPECT_TRUE(c.Date()->GetText().isEmpty());
    EXPECT_FALSE(c.Str(1)->GetEditable());
    EXPECT_EQ(c.NSclad()->GetText(), u"12"_s);
    EXPECT_EQ(c.DSclad()->GetText(), u"03.04.2026"_s);
    c.SetLinesEditable(true);
    EXPECT_TRUE(c.Str(1)->GetEditable());

    TGraphD d(u"tzGRD"_s, nullptr, {u"FVDA"_s, u"FVDB"_s, u"FVDC"_s, u"FVDD"_s, u"FVDFREETXT"_s});
    EXPECT_EQ(d.FindValue(u"FVDB"_s, 3), d.Str(1));
    EXPECT_EQ(d.FindValue(u"FVDFREETXT"_s, 3), d.FreeText());
    EXPECT_EQ(d.FindValue(QString(), 3), nullptr);
    EXPECT_EQ(d.FindValue(u"  "_s, 3), nullptr);
}

}  // namespace
