// Which archive field each value of the common block of transit and register documents is bound to, by
// document kind: 7 the transit declaration, 49 and 56 the TIR carnet documents, 63 and 70 the registers.
// One table a part, one row a node in the order the part makes its nodes; a box's fields are separated
// by "|", and an empty name keeps the value in memory only.
#pragma once

#include <QList>
#include <QStringList>

#include <array>
#include <span>

// The kinds the block is built for.
inline constexpr std::array<int, 5> DKDKinds = {7, 49, 56, 63, 70};
bool IsDKDKind(int kind);

struct TKindFields {
    int Kind = 0;  // 0: no exception
    const char16_t* Fields = u"";
};

struct TNodeBinding {
    const char16_t* Node;
    const char16_t* Fields;  // for every kind the exceptions leave out
    std::array<TKindFields, 2> Other{};
    // The exceptions go by the kind of the document the block belongs to, not by the block's own.
    bool ByDocument = false;
};

// The field names of every row of the table for the block's kind and its document's kind.
QList<QStringList> BindingFields(std::span<const TNodeBinding> table, int kind, int documentKind);
// The first name of each row, for parts whose rows are one value each (the registration part, the
// organisation block).
QStringList SingleFields(std::span<const TNodeBinding> table, int kind);

// In position order: the ten names of the registration part and the 22 of the consignor's block.
std::span<const TNodeBinding> DocBookBindings();
std::span<const TNodeBinding> SenderBindings();
// In creation order.
std::span<const TNodeBinding> CustSenderBindings();
std::span<const TNodeBinding> OkdtBindings();
std::span<const TNodeBinding> CargoBindings();
std::span<const TNodeBinding> CustomDataBindings();
// The block's own values: the MPS lines, the two stations and the four single values.
std::span<const TNodeBinding> CommonBindings();
// What the transit declaration's block adds: its file and date lines and the declaration number.
std::span<const TNodeBinding> DKDDataBindings();
