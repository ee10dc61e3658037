/*
 * Turns the header, goods and payment tables of a print request into plain field texts, so that
 * painting needs no table. ReadDeclarations opens the three tables first and gives up if one
 * fails. For each record number it goes to the header record, takes its FKOD_ARC key and scans the
 * other two tables for rows with that key. Payments are then attached to goods items by N_TOV.
 */
#include "apps/treport/DeclarationRecord.h"

#include "apps/treport/PrintRequest.h"
#include "core/base/ArchList.h"
#include "core/data/LTable.h"
#include "core/data/TableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/StoredPath.h"

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The cargo declaration's slots: its header, its goods and box 47's rows.
constexpr int kHeaderSlot = 0;
constexpr int kGoodsSlot = 1;
constexpr int kPaymentsSlot = 3;

// A number box the user left empty is saved as zero; on the paper form it stays empty. Box 47's rows are
// reckoned, not typed: a zero there is a sum.
enum class TZeros { Blank, Kept };

QString printedText(TLTable& table, const QString& name, TZeros zeros) {
    const QString text = table.GetTrimText(name).trimmed();
    if (zeros == TZeros::Kept)
        return text;
    const QString type = table.FieldType(name).trimmed().toUpper();
    // The length test matters because contains() would also accept an empty type or a run of
    // letters such as "FB".
    if (type.size() != 1 || !u"NFBIY"_s.contains(type) || text.isEmpty())
        return text;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "0.00" becomes empty and "0.50" stays; text that does not parse as a number is returned
    // unchanged.
    return ok && value == 0 ? QString() : text;
}

TFieldTexts currentFields(TLTable& table, TZeros zeros) {
    TFieldTexts fields;
    // Field numbers start at 1 and include FieldCount itself.
    for (int i = 1; i <= table.FieldCount(); ++i) {
        const QString name = table.FieldName(i).trimmed().toUpper();
        fields.insert(name, printedText(table, name, zeros));
    }
    return fields;
}

// The rows of the table under the archive key, in their order.
QList<TFieldTexts> rowsOfKey(TLTable& table, const QString& key, TZeros zeros) {
    QList<TFieldTexts> rows;
    // The scan reads the table from top to end and moves its current record.
    for (table.GoTop(); !table.Eof(); table.Skip(1))
        if (!table.IsDeleted() && table.GetTrimText(u"FKOD_ARC"_s).trimmed() == key)
            rows << currentFields(table, zeros);
    return rows;
}

std::unique_ptr<TLTable> openSlot(const TPrintRequest& request, int slot) {
    TArchSlot names;
    ArchiveSlots().GetSlot(slot, names);
    auto table = std::make_unique<TLTable>();
    table->OpenMode = 1;
    table->SetNormalName(
        JoinNormalName(StoredFolder(request.Folder),
                       ArchiveSlotFileName(names, request.Working ? anWorking : anArchive)));
    if (table->OpenWithRetry() != 1)
        return nullptr;
    return table;
}

// A missing, non-numeric, zero or negative N_TOV gives the fallback. Goods pass their position;
// payments pass 0, which matches no item because goods numbers start at 1.
int numberOf(const TFieldTexts& fields, int fallback) {
    bool ok = false;
    const int n = fields.value(u"N_TOV"_s).toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

}  // namespace

bool ReadDeclarations(const TPrintRequest& request, QList<TDeclarationRecord>& read) {
    read.clear();
    const std::unique_ptr<TLTable> header = openSlot(request, kHeaderSlot);
    if (!header)
        return false;
    const std::unique_ptr<TLTable> goods = openSlot(request, kGoodsSlot);
    if (!goods)
        return false;
    const std::unique_ptr<TLTable> payments = openSlot(request, kPaymentsSlot);
    if (!payments)
        return false;
    const QList<int> records = request.Working ? QList<int>{1} : request.Records;
    // Gathered apart from the result, so that an exception on a later record leaves the caller's
    // list empty.
    QList<TDeclarationRecord> declarations;
    for (const int n : records) {
        // The test for n < 1 catches 0, which the comparison with the record count would let
        // through.
        if (n < 1 || uint32_t(n) > header->RecCount())
            throw rtl::Exception(u"Запись %1 не найдена в файле \"%2\""_s.arg(n).arg(header->GetNormalName()));
        header->Go(uint32_t(n));
        TDeclarationRecord declaration;
        declaration.Header = currentFields(*header, TZeros::Blank);
        const QString key = declaration.Header.value(u"FKOD_ARC"_s);
        const QList<TFieldTexts> items = rowsOfKey(*goods, key, TZeros::Blank);
        const QList<TFieldTexts> rows = rowsOfKey(*payments, key, TZeros::Kept);
        for (qsizetype i = 0; i < items.size(); ++i)
            declaration.Goods << TGoodsItem{numberOf(items[i], int(i) + 1), items[i], {}};
        // Stable, so that items with equal numbers keep their table order.
        std::stable_sort(declaration.Goods.begin(), declaration.Goods.end(),
                         [](const TGoodsItem& a, const TGoodsItem& b) { return a.Number < b.Number; });
        // A row goes to each item bearing its number; a row whose number no item has is left out.
        for (const TFieldTexts& row : rows)
            for (TGoodsItem& item : declaration.Goods)
                if (item.Number == numberOf(row, 0))
                    item.Payments << row;
        declarations << declaration;
    }
    read = declarations;
    return true;
}
