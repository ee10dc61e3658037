/*
 * Compares what the document kind routines answer with one text row per kind. Kinds are the
 * multiples of 7 from 0 to 210, and the row index times 7 gives the kind. answersOf asks every
 * routine about one kind and joins the answers with blanks in the column order of kindRows, so a
 * changed answer shows up as a difference between two lines. Codes that are no kind are checked
 * against one common row.
 */
#include "core/base/DocKinds.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// kind, print, convert, main list, goods, goods on main sheet, goods per sheet, paging keys, back side,
// seventh table, key field, number field, rate-date field, goods number, description, commodity code.
const char* const kindRows[] = {
    "0 yes yes yes yes 1 3 yes yes yes FKOD_ARC FV7 FV54A FV32 FV31DESC FV33",
    "7 yes yes yes yes 1 3 yes yes yes FNOM_P - FV54A FV32 FV31DESC FV33",
    "14 yes yes yes yes 1 2 yes yes yes NUM_KTS FV7 FV54A FV32 FV31DESC FV33",
    "21 yes yes yes yes 0 3 yes yes yes FNOM_P - FS10BC FS32 - FS33",
    "28 yes yes yes yes 0 3 yes yes yes FNOM_P - FS10AA FS32 - FS33",
    "35 yes yes yes yes 1 3 yes yes yes FKOD_ARC FV7 FV54A FV32 FV31DESC FV33",
    "42 yes yes yes no 0 0 no yes yes FNOM_P - - NOM_TOV - -",
    "49 no yes yes yes 0 1 no yes yes FNOM_P - - G32 G312 G33",
    "56 yes yes yes yes 0 3 no yes yes FNOM_P - - G32 G312 G33",
    "63 no yes yes yes 0 1 no yes yes FNOM_P - - G32 G312 G33",
    "70 no yes yes yes 0 1 no no no FNOM_P - - G32 TOVAR KOD_TOV",
    "77 no yes yes no 0 0 no yes yes - - - - - -",
    "84 yes yes yes no 0 0 no yes yes FNOM_P - - - - -",
    "91 no yes yes yes 1 3 no yes yes FNOM_P - FV54A - - -",
    "98 no no yes no 0 0 no yes yes FNOM_P - - - - -",
    "105 yes yes yes yes 1 3 yes yes yes FNOM_P - - FV32 FV31DESC FV33",
    "112 yes yes no no 0 1 no yes yes FNOM_P - - - - -",
    "119 no yes yes no 0 0 no yes yes - - - - - -",
    "126 yes no no yes 0 1 no yes yes FNOM_P - - FV32 - -",
    "133 yes no no yes 0 1 no yes yes FNOM_P - - FV32 - -",
    "140 no no no no 0 0 no yes yes - - - - - -",
    "147 yes no no yes 0 1 no yes yes FNOM_P - - FV32 - -",
    "154 yes yes yes yes 1 3 yes yes yes FKOD_ARC FV7 FV54A FV32 FV31DESC FV33",
    "161 no no no no 0 0 no yes yes - - - - - -",
    "168 no yes no no 0 0 no no no FKOD_ARC - - - - -",
    "175 yes no no no 0 0 yes no no FNOM_P DOC_N - - - -",
    "182 yes yes no yes 1 3 no yes yes FKOD_ARC FV7 - FV32 FV31DESC FV33",
    "189 no yes no no 0 0 no yes yes FNOM_P NACT - - - -",
    "196 yes no no yes 0 0 no yes yes FKOD_ARC FV7 - FV32 FV31DESC FV33",
    "203 no yes yes no 0 0 no yes yes - - - - - -",
    "210 no yes yes no 0 1 no no yes - - - - - -",
};

QString yesNo(bool b) {
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

// The goods answer is a number: 1 and 0 only.
QString goodsFlag(int n) {
    // A third value is printed as a number, which matches neither word in the rows, so it fails
    // the comparison instead of passing as yes.
    return n == 1 ? QStringLiteral("yes") : n == 0 ? QStringLiteral("no") : QString::number(n);
}

// The dash keeps the column visible; an empty name would leave only a double blank in the row.
QString nameOrDash(const QString& name) {
    return name.isEmpty() ? QStringLiteral("-") : name;
}

// A new routine needs its answer here and a column at the same place in every row. The paging
// answer is negated, because its routine tells which kinds lack the keys while the column says yes
// for those that have them.
QString answersOf(int kind) {
    // The routines take a byte, so only 0 to 255 can be asked; 256 would wrap to kind 0 while the
    // row still began with 256.
    const auto k = uint8_t(kind);
    const QStringList a = {QString::number(kind),
                           yesNo(CanPrintDocKind(k)),
                           yesNo(CanConvertDocKind(k)),
                           yesNo(IsPrimaryDocKind(k)),
                           goodsFlag(DocKindHasGoods(k)),
                           QString::number(MainSheetGoodsCount(k)),
                           QString::number(GoodsPerSheet(k)),
                           yesNo(!DocKindLacksGoodsPaging(k)),
                           yesNo(DocKindHasBackSide(k)),
                           yesNo(DocKindHasLastTable(k)),
                           nameOrDash(DocKeyFieldName(k)),
                           nameOrDash(DocNumberFieldName(k)),
                           nameOrDash(DocRateDateFieldName(k)),
                           nameOrDash(GoodsNumberFieldName(k)),
                           nameOrDash(GoodsDescFieldName(k)),
                           nameOrDash(GoodsCodeFieldName(k))};
    return a.join(u' ');
}

TEST(DocKinds, EveryKindAnswersItsRow) {
    // The count is checked first, since the loop runs over the rows alone and would not notice a
    // kind without one.
    ASSERT_EQ(std::size(kindRows), size_t(DocKindCount));
    for (size_t i = 0; i < std::size(kindRows); ++i)
        EXPECT_EQ(answersOf(int(i) * 7), QString::fromLatin1(kindRows[i]));
}

// The defaults are yes for convert, main list, back side and seventh table, no or 0 for the other
// answers, and no field names. Kinds 77, 119 and 203 give the same answers, so those cannot tell a
// known kind from an unknown one.
TEST(DocKinds, CodeOutsideTheTableConvertsHasBackSideAndNothingElse) {
    // Not a multiple of 7, above 210, and the byte's top.
    for (int kind : {3, 8, 211, 217, 255})
        EXPECT_EQ(answersOf(kind), QString::number(kind) + " no yes yes no 0 0 no yes yes - - - - - -")
            << kind;
}

}  // namespace
