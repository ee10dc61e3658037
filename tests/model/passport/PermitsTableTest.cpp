// The permits table of the passport: its columns, what a row takes without a number, the texts that count
// as empty, and its rows through the archive's table 3.
#include "model/passport/PermitsTable.h"

#include "PassportArchive.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The table is reached through a passport, which must live as long as the reference to it is used.
TEST(PermitsTable, Columns) {
    TPassportInternal passport;
    TPermitsTable& table = *passport.Permits;
    EXPECT_EQ(table.ColumnCount(), 4);
    EXPECT_EQ(table.FixedColumnCount(), 0);
    // A null mask stands for the free text column, whose mask is 255 times X, as many as its
    // width.
    const struct {
        const char* title;
        int type;
        const char* mask;
        int width;
        Qt::Alignment alignment;
    } columns[] = {
        {"Номер", 0, nullptr, 255, Qt::AlignLeft},
        {"Дата", 14, "99.99.9999", 10, Qt::AlignLeft},
        {"Сумма", 11, "9999999999999.99", 16, Qt::AlignRight},
        {"Срок окончания действия разрешения", 14, "99.99.9999", 10, Qt::AlignLeft},
    };
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(table.GetColumnTitle(c), QString::fromUtf8(columns[c].title));
        EXPECT_EQ(table.GetColumnDataType(c), columns[c].type);
        EXPECT_EQ(table.GetColumnMask(c), columns[c].mask ? QString::fromUtf8(columns[c].mask) : QString(255, u'X'));
        EXPECT_EQ(table.GetColumnMaxLength(c), columns[c].width);
        EXPECT_EQ(table.GetColumnAlignment(c), columns[c].alignment);
    }
}

TEST(PermitsTable, APermitWithoutANumberTakesNothingElseAndEmptyTextsStayEmpty) {
    TPassportInternal passport;
    TPermitsTable& table = *passport.Permits;
    // The row can be had while the table still counts no rows. It begins to count once its number
    // is filled.
    TRowObject* row = table.Row(1);
    for (int c = 1; c < 4; ++c)
        EXPECT_FALSE(table.CanEditCell(c, 1)) << c;
    row->SetCellText(1, u"01.02.2024"_s);
    // The date typed without a number was refused, so no row has come into being.
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_TRUE(table.CanEditCell(0, 1));

    row->SetCellText(0, u"Р-15"_s);
    EXPECT_EQ(table.RowCount(), 1);
    for (int c = 1; c < 4; ++c)
        EXPECT_TRUE(table.CanEditCell(c, 1)) << c;
    // 31.02.2024 is no real date, a sum of 0 or of letters is no sum, and all of them turn into
    // empty texts. The blank number comes last, because after it the other cells would take
    // nothing.
    const struct {
        int column;
        const char* typed;
        const char* shown;
    } cases[] = {
        {1, "01.02.2024", "01.02.2024"}, {1, "31.02.2024", ""}, {1, "  .  .    ", ""},
        {2, "1500.50", "1500.50"},       {2, "0", ""},          {2, "сто", ""},
        {3, "15.08.2026", "15.08.2026"}, {0, "  ", ""},
    };
    // The cast gives access to the stored field, to compare it with what the cell shows.
    auto* permit = static_cast<TBackDataItem*>(row);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        row->SetCellText(c.column, QString::fromUtf8(c.typed));
        EXPECT_EQ(row->GetCellText(c.column), QString::fromUtf8(c.shown));
        // What reads as empty is stored as empty.
        static const char* fields[] = {"NUM_LIC", "DATE_LIC", "SUMMA_LIC", "SROC_LIC"};
        EXPECT_EQ(permit->GetField(QString::fromUtf8(fields[c.column])), QString::fromUtf8(c.shown));
    }
    // The number is blank by now, but the end date 15.08.2026 is still there, and one filled cell
    // is enough to keep the row from being empty.
    EXPECT_FALSE(row->IsEmptyRow());
    // The number is put back so that the other cells can be changed again. The loop then clears
    // from column 3 down to 0, so the number goes last.
    row->SetCellText(0, u"Р-15"_s);
    for (int c = 0; c < 4; ++c)
        row->SetCellText(3 - c, QString());
    EXPECT_TRUE(row->IsEmptyRow());
}

}  // namespace
