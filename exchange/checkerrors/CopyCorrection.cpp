/*
 * Finds the field of a copy table that an error record points at and writes a corrected value into
 * it. FindCopyField turns alias, box and goods number into a table index, gets the table from
 * TCopyTables, filters it to the declaration and steps to the wanted record. WriteCopyValue then
 * edits the record on which the field's table stands. Filter and position belong to the shared
 * table, so a value has to be written before another search moves it.
 */
#include "exchange/checkerrors/CopyCorrection.h"

#include "core/base/CommonRoutines.h"
#include "core/data/EngineText.h"
#include "core/data/Souz.h"
#include "core/data/TableFiles.h"
#include "exchange/checkerrors/ErrorModes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatText.h"
#include "platform/vcl/Field.h"
#include "refdata/tariff/PaymentKindGroups.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The copy tables beyond this index are none of the list's.
constexpr int kCopyTableLimit = 16;

// Gives the table index for a numbered box: 33 gives 1 and 47 gives 2. Numbers in the gaps, such
// as 29 or 51, give -1, which FindCopyField turns into no field.
int boxTable(int box) {
    if ((box >= 2 && box <= 28) || box == 49 || box == 50 || box == 52 || box == 54)
        return 0;
    if ((box >= 30 && box <= 39) || (box >= 41 && box <= 46))
        return 1;
    if (box == 47 || box == 48)
        return 2;
    return -1;
}

// Only the first character counts, in Latin or Cyrillic, so "B1" gives 3 and "C2" gives 12. The
// comparison is case-sensitive, and a small letter gives -1.
int letterTable(const QString& grafa) {
    const QString letter = grafa.trimmed().left(1);
    if (letter == u"A" || letter == u"А" || letter == u"D" || letter == u"Д")
        return 0;
    if (letter == u"B" || letter == u"В")
        return 3;
    if (letter == u"C" || letter == u"С")
        return 12;
    return -1;
}

// The payment group a character of FIELD names for box 47; -1 for none.
int paymentGroup(QChar c) {
    switch (c.unicode()) {
        // FindCopyField passes a blank when FIELD has no fifth character, so a short name lands in
        // group 0.
        case ' ':
            return 0;
        case 'A':
            return 1;
        case 'B':
        // P shares a group with B, as L does with C and G; FindCopyField tells them apart by going
        // one record further for P and L.
        case 'P':
            return 2;
        case 'C':
        case 'G':
        case 'L':
            return 7;
        case 'D':
            return 8;
        case 'H':
            return 4;
        case 'I':
            return 3;
        default:
            return -1;
    }
}

// Moves on from the current record to the first whose payment kind is of the group; false when none.
bool findPaymentKind(TSouz& table, const QString& kindField, int group) {
    if (!table.findField(kindField))
        return false;
    for (; !table.eof(); table.next())
        if (PaymentKindGroup(table.FieldAsTrimString(kindField).toInt()) == group)
            return true;
    return false;
}

}  // namespace

// A known alias decides first, then the box text, and only when both are blank the goods number.
// Blank alias with box "47" gives 2, both blank with goods 3 gives 1. An unknown alias without a
// box gives -1 rather than a guess from the goods number.
int CopyTableIndex(const QString& alias, const QString& grafa, int goods) {
    const QString name = alias.trimmed();
    if (!name.isEmpty()) {
        // The first character is dropped before the split, so position 0 is the name right after
        // it. The order of kCopyAliases is therefore the table numbering that boxTable and
        // letterTable must agree with.
        const QStringList aliases = kCopyAliases.mid(1).split(u'|');
        if (const qsizetype at = aliases.indexOf(name); at >= 0)
            return int(at);
    }
    if (grafa.trimmed().isEmpty())
        return name.isEmpty() ? (goods != 0 ? 1 : 0) : -1;
    bool number = false;
    int box = grafa.trimmed().toInt(&number);
    if (!number)
        box = -1;
    // Text that is no number arrives here as -1 and is tried as a letter. Boxes 0 and 1 go the
    // same way and end in -1, as they hold no letter.
    if (box <= 1)
        return letterTable(grafa);
    return boxTable(box);
}

TCopyTables::TCopyTables() = default;
TCopyTables::~TCopyTables() = default;

// Opens a table on first use and keeps it in tables_, which owns it; callers get a borrowed
// pointer. A table used before comes back with its last filter and position, so the caller must
// set both. A failed open is not remembered, and the next call tries again.
TSouz* TCopyTables::Table(int index) {
    if (const auto found = tables_.find(index); found != tables_.end())
        return found->second.get();
    if (index < 0 || index >= names_.size() || names_[index].trimmed().isEmpty())
        return nullptr;
    const QString file = JoinNormalName(folder_, names_[index].trimmed());
    if (!TableFileExists(file))
        return nullptr;
    auto table = std::make_unique<TSouz>();
    table->SetNormalName(file);
    table->setTableType(vcl::TableType::Cdx);
    // Shared and writable, because WriteCopyValue edits records through this same table.
    table->setExclusive(false);
    table->setReadOnly(false);
    QString message;
    if (table->TryOpen(message) != 1)
        return nullptr;
    return tables_.emplace(index, std::move(table)).first->second.get();
}

vcl::Field* FindCopyField(TCopyTables& tables, const TErrorPlace& place) {
    const int index = CopyTableIndex(place.Alias, place.Grafa, place.Goods);
    if (index < 0 || index >= kCopyTableLimit)
        return nullptr;
    TSouz* table = tables.Table(index);
    if (!table)
        return nullptr;
    // Cut or padded to the eight characters DTOS returns, so a missing date is compared as eight
    // blanks and matches records with an empty G072.
    QString date = place.G072.left(8);
    date = date.leftJustified(8, u' ');
    QString condition = u"G071=="_s + XbaseLiteral(place.G071) + u" .and. DTOS(G072)=="_s +
                        XbaseLiteral(date) + u" .and. G073=="_s + XbaseLiteral(place.G073);
    // These tables are searched by the declaration number alone. The others are narrowed to the
    // goods item as well, provided they have a G32 field.
    const bool noGoodsTerm = index == 0 || index == 3 || index == 5 || index == 12 || index == 13;
    if (!noGoodsTerm && table->findField(u"G32"_s))
        condition = u"("_s + condition + u") .and. G32=="_s + QString::number(place.Goods);
    table->setFilter(condition);
    // The first match is the base for what follows: findPaymentKind searches on from here and
    // moveBy counts from here.
    table->first();
    if (table->eof())
        return nullptr;
    const QString fieldName = place.Field.trimmed();
    vcl::Field* chosen = nullptr;
    int steps = 0;
    // Tables 0 and 1 skip this block and use the first match. In the others a nonzero Noborot with
    // a field the table has goes straight to the move below: Noborot 3 goes two records on.
    if (index > 1) {
        steps = place.Noborot;
        if (place.Noborot == 0 || !table->findField(fieldName)) {
            if (index == 2) {
                if (place.Noborot == 0) {
                    // With no repeat number the fifth character of FIELD picks the payment:
                    // "G474P" looks for group 2 and takes two steps, so it ends one record after
                    // the first of that group.
                    const QChar fifth = place.Field.size() > 4 ? place.Field[4] : QChar(u' ');
                    const int group = paymentGroup(fifth);
                    if (group < 0 || !findPaymentKind(*table, u"G471"_s, group))
                        return nullptr;
                    steps = fifth == u'L' || fifth == u'P' ? 2 : 1;
                }
                // The fifth character is no part of the field name, so "G474P" is looked up as
                // "G474". This also serves a nonzero Noborot whose full name is not in the table.
                chosen = table->findField(place.Field.left(4).trimmed());
                if (!chosen)
                    return nullptr;
            } else if (index == 3 && place.Noborot == 0) {
                // Table 3 codes the record and the field in the third and fourth characters:
                // "GB14" looks for group 0 in GB1 and then takes the field GB3. Any other
                // character in either place gives no field.
                const QChar third = place.Field.size() > 2 ? place.Field[2] : QChar();
                const int group = third == u'1' ? 0 : third == u'2' ? 1 : -1;
                if (group < 0 || !findPaymentKind(*table, u"GB1"_s, group))
                    return nullptr;
                steps = 1;
                const QChar fourth = place.Field.size() > 3 ? place.Field[3] : QChar();
                const QString name = fourth == u'1'   ? u"GB1"_s
                                     : fourth == u'2' ? u"GB2"_s
                                     : fourth == u'4' ? u"GB3"_s
                                                      : QString();
                chosen = name.isEmpty() ? nullptr : table->findField(name);
                if (!chosen)
                    return nullptr;
            }
        }
    }
    if (steps > 1)
        table->moveBy(steps - 1);
    // Stepping beyond the last matching record means the wanted repeat does not exist, and null
    // keeps the caller from writing to a different one.
    if (table->eof())
        return nullptr;
    return chosen ? chosen : table->findField(fieldName);
}

// Opens the edit first and parses the text by the field's type. Text that does not parse cancels
// the edit, so the record keeps its old value and the result is false.
bool WriteCopyValue(vcl::Field& field, const QString& value) {
    vcl::TableDataset& table = field.dataset();
    table.edit();
    bool written = true;
    switch (field.dataType()) {
        case 'N':
        case 'F':
        case 'I':
        case 'B':
            // Whole-number fields are parsed as integers, so "2.5" is refused there instead of
            // being rounded; the other numeric fields accept it.
            if (field.dataType() == 'I' || (field.dataType() == 'N' && field.decimals() == 0)) {
                int number = 0;
                written = rtl::tryStrToInt(value.trimmed(), number);
                if (written)
                    field.setAsInteger(number);
            } else {
                const double number = TextToFloatDef(value, std::nan(""));
                written = !std::isnan(number);
                if (written)
                    field.setAsFloat(number);
            }
            break;
        case 'D': {
            rtl::DateTime date = 0;
            written = rtl::tryStrToDate(value.trimmed(), date);
            if (written)
                field.setAsDate(int64_t(date));
            break;
        }
        // Other types take the text as given, without trimming, and have no parsing step that
        // could refuse it.
        default:
            field.setAsString(value);
    }
    if (written)
        table.post();
    else
        table.cancel();
    return written;
}
