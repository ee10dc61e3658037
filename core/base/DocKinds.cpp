/*
 * Answers questions about a document kind from one constant table. The public functions pass a
 * kind code to answer or nameOf, which fetch the row through rowOf and pick one member of it; a
 * code without a row gets the fallback written in the function, or an empty name. Links between
 * kinds are kept apart from the table, in LinkedDocTypes, and DocKindsMadeFrom derives the
 * opposite direction from it. Nothing here changes at run time.
 */
#include "core/base/DocKinds.h"

#include <optional>

namespace {

// The rows below are filled by position, so a member added, removed or moved here needs the same
// change in every row. The bool columns stand together, so a slip among them still compiles.
struct KindRow {
    bool print, convert, mainList, goods;
    uint8_t mainSheetGoods, goodsPerSheet;
    bool pagingKeys, backSide, seventhTable;
    const char* keyField;
    // Names are plain ASCII; "" means that the kind has no such field.
    const char* numberField;
    const char* rateDateField;
    const char* goodsNumber;
    const char* goodsDesc;
    const char* goodsCode;
};

constexpr bool Y = true;
constexpr bool N = false;

// One row per kind, in kind order (row i is kind 7 * i).
constexpr KindRow kinds[DocKindCount] = {
    {Y, Y, Y, Y, 1, 3, Y, Y, Y, "FKOD_ARC", "FV7", "FV54A", "FV32", "FV31DESC", "FV33"},  // 0 ГТД
    {Y, Y, Y, Y, 1, 3, Y, Y, Y, "FNOM_P", "", "FV54A", "FV32", "FV31DESC", "FV33"},       // 7
    {Y, Y, Y, Y, 1, 2, Y, Y, Y, "NUM_KTS", "FV7", "FV54A", "FV32", "FV31DESC", "FV33"},   // 14 КТС
    {Y, Y, Y, Y, 0, 3, Y, Y, Y, "FNOM_P", "", "FS10BC", "FS32", "", "FS33"},              // 21 ДТС-1
    {Y, Y, Y, Y, 0, 3, Y, Y, Y, "FNOM_P", "", "FS10AA", "FS32", "", "FS33"},              // 28 ДТС-2
    {Y, Y, Y, Y, 1, 3, Y, Y, Y, "FKOD_ARC", "FV7", "FV54A", "FV32", "FV31DESC", "FV33"},  // 35
    {Y, Y, Y, N, 0, 0, N, Y, Y, "FNOM_P", "", "", "NOM_TOV", "", ""},                     // 42
    {N, Y, Y, Y, 0, 1, N, Y, Y, "FNOM_P", "", "", "G32", "G312", "G33"},                  // 49 TIR6
    {Y, Y, Y, Y, 0, 3, N, Y, Y, "FNOM_P", "", "", "G32", "G312", "G33"},                  // 56
    {N, Y, Y, Y, 0, 1, N, Y, Y, "FNOM_P", "", "", "G32", "G312", "G33"},                  // 63 PRIL6
    {N, Y, Y, Y, 0, 1, N, N, N, "FNOM_P", "", "", "G32", "TOVAR", "KOD_TOV"},             // 70 PRIL8
    {N, Y, Y, N, 0, 0, N, Y, Y, "", "", "", "", "", ""},                                  // 77
    {Y, Y, Y, N, 0, 0, N, Y, Y, "FNOM_P", "", "", "", "", ""},                            // 84
    {N, Y, Y, Y, 1, 3, N, Y, Y, "FNOM_P", "", "FV54A", "", "", ""},                       // 91 ДК
    {N, N, Y, N, 0, 0, N, Y, Y, "FNOM_P", "", "", "", "", ""},                            // 98
    {Y, Y, Y, Y, 1, 3, Y, Y, Y, "FNOM_P", "", "", "FV32", "FV31DESC", "FV33"},            // 105
    {Y, Y, N, N, 0, 1, N, Y, Y, "FNOM_P", "", "", "", "", ""},                            // 112
    {N, Y, Y, N, 0, 0, N, Y, Y, "", "", "", "", "", ""},                                  // 119
    {Y, N, N, Y, 0, 1, N, Y, Y, "FNOM_P", "", "", "FV32", "", ""},                        // 126 CMR
    {Y, N, N, Y, 0, 1, N, Y, Y, "FNOM_P", "", "", "FV32", "", ""},                        // 133
    {N, N, N, N, 0, 0, N, Y, Y, "", "", "", "", "", ""},                                  // 140
    {Y, N, N, Y, 0, 1, N, Y, Y, "FNOM_P", "", "", "FV32", "", ""},                        // 147
    {Y, Y, Y, Y, 1, 3, Y, Y, Y, "FKOD_ARC", "FV7", "FV54A", "FV32", "FV31DESC", "FV33"},  // 154
    {N, N, N, N, 0, 0, N, Y, Y, "", "", "", "", "", ""},                                  // 161
    {N, Y, N, N, 0, 0, N, N, N, "FKOD_ARC", "", "", "", "", ""},                          // 168
    {Y, N, N, N, 0, 0, Y, N, N, "FNOM_P", "DOC_N", "", "", "", ""},                       // 175
    {Y, Y, N, Y, 1, 3, N, Y, Y, "FKOD_ARC", "FV7", "", "FV32", "FV31DESC", "FV33"},       // 182 ЗУВ
    {N, Y, N, N, 0, 0, N, Y, Y, "FNOM_P", "NACT", "", "", "", ""},                        // 189
    {Y, N, N, Y, 0, 0, N, Y, Y, "FKOD_ARC", "FV7", "", "FV32", "FV31DESC", "FV33"},       // 196
    {N, Y, Y, N, 0, 0, N, Y, Y, "", "", "", "", "", ""},                                  // 203
    {N, Y, Y, N, 0, 1, N, N, Y, "", "", "", "", "", ""},                                  // 210
};

// The one place that turns a kind into an index, so the table is not read out of range. Kind 21
// gives row 3; 20 is refused as no multiple of 7, and 217 because it would give row 31, one past
// the last.
std::optional<KindRow> rowOf(uint8_t kind) {
    if (kind % 7 != 0 || kind > MaxDocKind)
        return std::nullopt;
    return kinds[kind / 7];
}

// T is taken from the fallback, so the fallback's type sets the result type: 0 makes the answer an
// int, true or false a bool. The fallback is used only when the kind has no row; a value of 0 or N
// in the table is returned as it stands.
template <typename T, typename Get>
T answer(uint8_t kind, T unknown, Get get) {
    const std::optional<KindRow> row = rowOf(kind);
    return row ? get(*row) : unknown;
}

// The member pointer selects the column, so the six name functions share one look-up. An unknown
// kind and a kind with "" both give an empty text, and callers cannot tell them apart with
// isEmpty.
QString nameOf(uint8_t kind, const char* KindRow::*member) {
    const std::optional<KindRow> row = rowOf(kind);
    return row ? QString::fromLatin1((*row).*member) : QString();
}

}  // namespace

bool CanPrintDocKind(uint8_t kind) {
    return answer(kind, false, [](const KindRow& r) { return r.print; });
}

bool CanConvertDocKind(uint8_t kind) {
    // The fallback is true here but false in CanPrintDocKind: an unknown code converts and does
    // not print.
    return answer(kind, true, [](const KindRow& r) { return r.convert; });
}

bool IsPrimaryDocKind(uint8_t kind) {
    return answer(kind, true, [](const KindRow& r) { return r.mainList; });
}

int DocKindHasGoods(uint8_t kind) {
    return answer(kind, 0, [](const KindRow& r) { return r.goods ? 1 : 0; });
}

int MainSheetGoodsCount(uint8_t kind) {
    return answer(kind, 0, [](const KindRow& r) { return int(r.mainSheetGoods); });
}

int GoodsPerSheet(uint8_t kind) {
    return answer(kind, 0, [](const KindRow& r) { return int(r.goodsPerSheet); });
}

bool DocKindLacksGoodsPaging(uint8_t kind) {
    // The column is stored the other way round, hence the negation. The fallback is already the
    // final answer and is not negated: an unknown kind lacks the paging keys.
    return answer(kind, true, [](const KindRow& r) { return !r.pagingKeys; });
}

bool DocKindHasBackSide(uint8_t kind) {
    return answer(kind, true, [](const KindRow& r) { return r.backSide; });
}

bool DocKindHasLastTable(uint8_t kind) {
    return answer(kind, true, [](const KindRow& r) { return r.seventhTable; });
}

QString DocKeyFieldName(uint8_t kind) {
    return nameOf(kind, &KindRow::keyField);
}

QString DocNumberFieldName(uint8_t kind) {
    return nameOf(kind, &KindRow::numberField);
}

QString DocRateDateFieldName(uint8_t kind) {
    return nameOf(kind, &KindRow::rateDateField);
}

QString GoodsNumberFieldName(uint8_t kind) {
    return nameOf(kind, &KindRow::goodsNumber);
}

QString GoodsDescFieldName(uint8_t kind) {
    return nameOf(kind, &KindRow::goodsDesc);
}

QString GoodsCodeFieldName(uint8_t kind) {
    return nameOf(kind, &KindRow::goodsCode);
}

// The links are not symmetric as a rule: 0 and 21 name each other, but 14 and 112 name 0 without
// being named by it. A new link added here also changes DocKindsMadeFrom.
QList<int> LinkedDocTypes(uint8_t kind) {
    switch (kind) {
        case 0:
            return {21, 28};
        case 14:
        case 21:
        case 28:
        case 112:
            return {0};
        default:
            return {};
    }
}

QList<int> DocKindsMadeFrom(uint8_t kind) {
    QList<int> made;
    // Reads the links backwards by asking each kind in turn. For kind 0 the kinds 14, 21, 28 and
    // 112 list it, so the result is {14, 21, 28, 112}; for 21 it is {0}, and for 14 it is empty.
    for (int k = 0; k <= MaxDocKind; k += 7)
        if (LinkedDocTypes(uint8_t(k)).contains(kind))
            made << k;
    return made;
}
