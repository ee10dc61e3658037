// The entries an inventory collects: one entry per name and number, the field rules of a repeated offer,
// the rows they become, the macro date, the payment documents of a box B text and the sheet counts.
#include "model/accompanying/OpisEntries.h"

#include "model/accompanying/OpisDocTable.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "support/TreeTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds hand-made document offers to an entry list, then checks the entries it keeps and the table
// rows made from them. An offer is a set of named text fields; the number passed beside it tells
// its source, 0 for the declaration and 1 for the user's list, and comes back as VIEWTYPE and as
// the row's highlight. The order of the offers matters, because a repeated one just fills gaps in
// the entry already there. The last test calls the free helper functions on their own.
TOpisEntry offer(const char* razdel, const char* kod, const char* name, const char* number, const char* copy,
                 const char* sheets, const char* date) {
    return {{u"RAZDEL"_s, QString::fromUtf8(razdel)}, {u"KOD"_s, QString::fromUtf8(kod)},
            {u"NAME"_s, QString::fromUtf8(name)},     {u"NUMBER"_s, QString::fromUtf8(number)},
            {u"COPY"_s, QString::fromUtf8(copy)},     {u"LCOUNT"_s, QString::fromUtf8(sheets)},
            {u"DFROM"_s, QString::fromUtf8(date)}};
}

TEST(OpisEntries, AddDocEntryJoinsOneKeyAndFillsOnlyWhatIsMissing) {
    TOpisEntryList list;
    // 31 February is no calendar date, so this offer leaves the date open for the next one, as it
    // does the code and the sheet count.
    list.AddDocEntry(offer("2", "0000", "Сертификат", " ab1 ", "F", "", "31.02.2004"), 0);
    list.AddDocEntry(offer("1", "1234", "СЕРТИФИКАТ ", "AB1", "T", "3", "05.03.2004"), 1);
    list.AddDocEntry(offer("1", "5678", "Сертификат", "ab1", "T", "7", "06.03.2004"), 1);
    // An offer without a number still makes an entry. Its blank code becomes "00000" and its sheet
    // count "0" becomes empty text.
    list.AddDocEntry(offer("3", "", "Договор", "", "T", "0", ""), 1);
    ASSERT_EQ(list.Entries().size(), 2);
    const TOpisEntry& e = list.Entries()[0];
    EXPECT_EQ(e.value(u"RAZDEL"_s), u"2"_s);  // the first offer fixes the section
    EXPECT_EQ(e.value(u"KOD"_s), u"1234"_s);  // a real code replaces the placeholder "0000"
    EXPECT_EQ(e.value(u"NUMBER"_s), u" ab1 "_s);
    EXPECT_EQ(e.value(u"COPY"_s), u"F"_s);
    EXPECT_EQ(e.value(u"LCOUNT"_s), u"3"_s);
    EXPECT_EQ(e.value(u"DFROM"_s), u"05.03.2004"_s);  // replaced while no valid date
    EXPECT_EQ(e.value(u"VIEWTYPE"_s), u"0"_s);        // the declaration named it
    const TOpisEntry& f = list.Entries()[1];
    EXPECT_EQ(f.value(u"KOD"_s), u"00000"_s);
    EXPECT_EQ(f.value(u"LCOUNT"_s), QString());
    EXPECT_EQ(f.value(u"VIEWTYPE"_s), u"1"_s);  // only the user's list names it
}

TEST(OpisEntries, EntriesBecomeRowsOfTheirSections) {
    treetest::TestDocument doc;
    std::array<TOpisDocTable*, 3> tables{};
    for (uint8_t s = 0; s < 3; ++s)
        tables[s] = new TOpisDocTable(s, 2, &doc);
    TOpisEntryList list;
    list.AddDocEntry(offer("1", "0000", "ГТД", "1/2/3", "F", "2", "05.03.2004"), 0);
    list.AddDocEntry(offer("0", "0000", "А", "1", "T", "x", ""), 1);
    list.AddDocEntry(offer("4", "0000", "Б", "", "F", "", ""), 1);
    list.AddDocEntry(offer("z", "0000", "В", "2", "F", "", ""), 1);
    list.AddDocEntry(offer("3", "0000", "Г", "3", "F", "1", ""), 1);
    PutOpisEntries(list, tables);
    EXPECT_EQ(tables[0]->RowCount(), 1);
    // Sections "0", "4" and "z" match neither outer table and land in the middle one, hence three
    // rows.
    EXPECT_EQ(tables[1]->RowCount(), 3);
    EXPECT_EQ(tables[2]->RowCount(), 1);
    TOpisDocData* gtd = tables[0]->RowData(1);
    EXPECT_EQ(gtd->tzCopy->GetText(), u"О"_s);
    EXPECT_EQ(gtd->tzList->GetAsInteger(), 2);
    EXPECT_EQ(gtd->tzKol->GetAsInteger(), 1);
    EXPECT_EQ(static_cast<TOpisDocRow*>(tables[0]->Row(1))->RowHighlight(), 0);
    TOpisDocData* a = tables[1]->RowData(1);
    EXPECT_EQ(a->tzCopy->GetText(), u"К"_s);
    // The sheet count "x" is no number and reads as 0.
    EXPECT_EQ(a->tzList->GetAsInteger(), 0);
    EXPECT_EQ(a->tzRazdel->GetText(), u"1"_s);
    EXPECT_EQ(static_cast<TOpisDocRow*>(tables[1]->Row(1))->RowHighlight(), 1);
}

TEST(OpisEntries, SmallRulesOfTheFill) {
    EXPECT_EQ(OpisMacroDate(rtl::encodeDate(2004, 3, 5)), u"5 марта 04 г."_s);
    // A number counts when the marker and a date follow it directly: 12 is followed by a comma and
    // 34, so it is dropped. The marker matches in either letter case.
    const auto docs = OpisPaymentDocuments(u"12, 34 от 05.03.2004 56 ОТ 06.03.2004"_s);
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[0], (QPair<QString, QString>{u"34"_s, u"05.03.2004"_s}));
    EXPECT_EQ(docs[1], (QPair<QString, QString>{u"56"_s, u"06.03.2004"_s}));
    EXPECT_TRUE(OpisPaymentDocuments(u"12 от x"_s).isEmpty());
    // The pairs fit one main sheet plus one for each further three goods begun: 4 goods give 1 +
    // 1, 5 give 1 + 2, and 0 still gives 1.
    for (const auto& [goods, sheets] : {std::pair{0, 1}, {1, 1}, {4, 2}, {5, 3}})
        EXPECT_EQ(OpisDeclarationSheets(goods), sheets) << goods;
    EXPECT_EQ(OpisValueDeclarationSheets(1), 2);
    EXPECT_EQ(OpisValueDeclarationSheets(3), 3);
}

}  // namespace
