// Document kinds: every document has a kind code, a multiple of 7 from 0 to 210 (its seven archive slots
// start there). The per-kind answers the editor, archive, printing and conversion ask are fixed table
// look-ups; a code outside the table gets the answers of a kind that converts, is offered in the main
// list, has a back side and a seventh table, keeps no goods paging keys, and has nothing else.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

inline constexpr int DocKindCount = 31;
inline constexpr int MaxDocKind = 210;

bool CanPrintDocKind(uint8_t kind);
bool CanConvertDocKind(uint8_t kind);
bool IsPrimaryDocKind(uint8_t kind);  // offered in the main list of document kinds
int DocKindHasGoods(uint8_t kind);    // 1 or 0
int MainSheetGoodsCount(uint8_t kind);
int GoodsPerSheet(uint8_t kind);
bool DocKindLacksGoodsPaging(uint8_t kind);
bool DocKindHasBackSide(uint8_t kind);
bool DocKindHasLastTable(uint8_t kind);

// Field names of the main archive table and of the goods table; empty where the kind has none.
QString DocKeyFieldName(uint8_t kind);
QString DocNumberFieldName(uint8_t kind);
QString DocRateDateFieldName(uint8_t kind);
QString GoodsNumberFieldName(uint8_t kind);
QString GoodsDescFieldName(uint8_t kind);
QString GoodsCodeFieldName(uint8_t kind);

// The kinds whose documents a document of the kind is linked to: the cargo declaration to the customs
// value declarations (21, 28); the correction form (14), the value declarations and the inventory of
// documents (112) to the cargo declaration. Empty for the other kinds.
QList<int> LinkedDocTypes(uint8_t kind);
// The kinds that are made on the basis of a document of the kind: those linked to it, in code order.
QList<int> DocKindsMadeFrom(uint8_t kind);
