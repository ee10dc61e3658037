// The goods assortment lines held in memory, as the assortment window and its reserve copies use them:
// an in-memory table of text fields. The assortment structure names the fields: three key fields of the
// storage and the line number, then the line's own fields.
#pragma once

#include "platform/vcl/MemTable.h"

#include <QStringList>

// The assortment line fields, in the order of the assortment storage's lines table: ID, GTD_NUM,
// TOV_NUM, NAME_NUM, then the line's own fields NAME to VAL_K with their code fields, so that a reserve
// copy brings a line back whole.
QStringList AssortmentFieldNames();
// Gives the table the structure of the assortment lines.
void MakeAssortmentStructure(TMemTable& table);
