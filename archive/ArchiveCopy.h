// What the archive merge and the copy of chosen documents into another folder share as they carry
// documents between two sets of a kind's tables: a table's field description from the table catalogue,
// archive numbers read and written in key fields of either type, one record copied field by field by
// name, the fill mode a target's field descriptions do not know set back to 0, and the targets'
// indexes built again at the end.
#pragma once

#include "core/data/FieldDescription.h"
#include "model/documents/ArchiveSlotBinding.h"

#include <QString>

#include <functional>
#include <optional>

class TSouz;

// The description of the table's catalogue record (its file name without extension); none when the
// catalogue is closed or lacks it.
std::optional<tables::TFieldDescription> DescribeArchiveTable(TSouz& catalogue, TSouz& table);

// An archive number as the key's index sees it: a number; a blank or unreadable one is 0.
int KeyNumber(const std::string& text);
// The field's number; 0 for a missing field.
int FieldNumber(TSouz& table, const QString& name);
// The number into the field: as a number into a numeric field, as six digits with leading zeros (cut to
// the field) into a text one; nothing for a missing field.
void SetNumberField(TSouz& table, const QString& name, int number);

// A new record of the target filled from the source's current one by the description, then finished;
// nothing reaches the table when the filling fails (the error goes on).
void CopyArchiveRecord(const tables::TFieldDescription& description, TSouz& from, TSouz& to,
                       const std::function<void(TSouz&)>& finish);
// The record's fill mode FSLKT becomes 0 when the kind's field descriptions have no column "MOD_" of
// it.
void ResetUnknownFillMode(TSouz& record, TSouz& fieldDescriptions);

// The tags of each open target table built again with the table to itself; another station holding it
// is told about ("Ошибка индексации " + title) and the table keeps the tags it kept up to date during the
// copy. The tables are closed afterwards.
void RebuildTargetIndexes(const TSlotTables& target, const QString& title);
