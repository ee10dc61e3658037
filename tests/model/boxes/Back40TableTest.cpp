/*
 * Checks the text composed for a box 40 row: a three-part document number when G40_1 is filled,
 * otherwise the number with its date, or the number alone when the date is blank.
 */
#include "model/boxes/Back40Table.h"

#include "BackTableTestSupport.h"
#include "core/settings/SetGroupsDocs.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backtest::BackSheetTest;

namespace {

TEST_F(BackSheetTest, Box40RowText_DocumentNumberOrNumberAndDate) {
    TBack40Table table(u"t"_s, QString(), 3, nullptr, {u"X"_s}, u"40"_s, u"*"_s);
    backtest::fillRows(table, {{u"G40_1=10702"_s, u"G40_2=05.03.2024"_s, u"G40_3=123"_s},
                               {u"G40_2=05.03.2024"_s, u"G40_3= 77 "_s},
                               {u"G40_2=  .  .    "_s, u"G40_3=88"_s}});
    // 10702 is cut to 107, the date becomes 050324 and 123 is padded to 000123.
    EXPECT_EQ(table.RowText(1), u"107/050324/000123"_s);
    EXPECT_EQ(table.RowText(2), u"77 от 05.03.2024"_s);
    EXPECT_EQ(table.RowText(3), u"88"_s);
    // Rows count from 1, so 0 and 4 lie outside the three.
    EXPECT_EQ(table.RowText(0), QString());
    EXPECT_EQ(table.RowText(4), QString());
    settings().Documents->UpperCase->Value = true;
    EXPECT_EQ(table.RowText(2), u"77 ОТ 05.03.2024"_s);
}

}  // namespace
