/*
 * Turns the order number in a table's current row into an order reference, seeking it in the
 * shared order book, whose current row moves with the seek.
 */
#include "refdata/tariff/OrderRef.h"

#include "core/data/NsiTables.h"
#include "core/data/Souz.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kOrderBook = 23;

bool isDeleted(TSouz& table) {
    // A DBF record begins with its deletion mark, and an asterisk there means deleted.
    const QByteArray record = table.recordBuffer();
    return !record.isEmpty() && record[0] == '*';
}

}  // namespace

void ReadOrderRef(TSouz* table, const QString& column, TOrderRef& order) {
    // Cleared first, so no early return leaves values of an earlier row.
    order = TOrderRef{};
    if (!table || !table->findField(column))
        return;
    order.Number = int(table->FieldAsFloat(column));
    TSouz* book = NsiBases[kOrderBook];
    if (order.Number == 0 || !book || !book->active())
        return;
    // The number is sought as plain digits without padding, so the trimmed CODE must equal them
    // exactly.
    const QString key = QString::number(order.Number);
    // The seek matches a key's beginning: order 1 must not take order 12's row.
    if (!book->seek(key) || book->FieldAsTrimString(u"CODE"_s).trimmed() != key || isDeleted(*book))
        return;
    order.Name = book->FieldAsTrimString(u"NAME"_s).left(80);
    order.ShortName = book->FieldAsTrimString(u"NAME_ZIP"_s).left(8);
    order.FileName = book->FieldAsTrimString(u"NAME_FILE"_s).left(5);
    order.Appendix = table->FieldAsTrimString(u"PRIL"_s).left(1);
}
