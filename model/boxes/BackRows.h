// Back-side rows that follow their goods items: when items are deleted, inserted, reordered or copied
// the rows under their numbers (N_TOV) move with them; the key writer of a row written outside the
// back-side editor; and the texts composed from a box's rows (the vehicles of boxes 18 and 21, the cars
// of box 31, the transit documents of box 53). Every routine opens a closed back table itself (exclusive,
// without OEM translation) and closes it again; an open table keeps its order, scope and record number.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class TArcDocument;
class TBackTable;
class TIntList;
class TLTable;
class TSouz;

// Rows of goods item `goods` deleted, the later items' rows moved down by one.
bool DeleteGoodsBackRows(TLTable& table, int goods);
// The rows of one kind of one goods item deleted; the record numbers of the rows it deleted go into
// `deleted` when given (rows deleted before are left as they are).
bool DeleteBackRowsOfKind(TLTable& table, int goods, int kind, QList<uint32_t>* deleted = nullptr);
// Room for an item inserted at `goods`: the rows from there on move up by one, and the new item gets
// copies of the box 44 and box 40 rows of the item that stood there. True when a box 44 row was copied.
bool ShiftBackRowsForInsertedGoods(TLTable& table, int goods);
// The next goods item gets copies of the box 40 and 44 rows of `goods`; true when a box 44 row was copied.
bool CopyBackRowsToNextGoods(TLTable& table, int goods);
// Every row of item n (0 < n < the map's count) goes to item map[n].
bool RenumberBackRows(TLTable& table, const TIntList& map);
// The rows of the items of an ascending list deleted and the numbering closed up.
bool DeleteGoodsListBackRows(TLTable& table, const TIntList& list);
// The declaration goods number of a value correction form's goods item into its box 44 and
// additional-information rows (the field K32 and the K32 lines of row records).
bool WriteKtsGoodsNumber(int itemNumber, const QString& declarationGoodsNumber, TLTable& table);
// The key fields of a row of (kind, goods) into the current record of the table.
void WriteBackRowKeysOfTable(TLTable& table, int kind, int goods, const TArcDocument& document);

// The printed text of a box's rows for kinds 0 and 1 (vehicle list), 3 (cars, one description per car
// or a summary) and 8 (transit documents); none for other kinds or no rows. detail < 0 takes the
// setting FullCopyAvto, > 0 one description per car, 0 the summary; a single row is always in detail.
// Sources: the back table (rows of the key), a dataset that is the back table or the editor's temporary
// table of one box (all its records when it has no FIELD_DATA), a value-model back table.
std::optional<QString> ComposeVehicleDescription(TLTable& source, int goods, const QString& commodityCode,
                                                 int detail, int kind);
std::optional<QString> ComposeVehicleDescription(TSouz& source, int goods, const QString& commodityCode,
                                                 int detail, int kind);
std::optional<QString> ComposeVehicleDescription(TBackTable& source, int goods, const QString& commodityCode,
                                                 int detail, int kind);
