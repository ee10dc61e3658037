/*
 * Holds the field names of an assortment line and opens an in-memory table with them.
 */
#include "refdata/assortment/AssortmentLines.h"

using namespace Qt::StringLiterals;

QStringList AssortmentFieldNames() {
    // A reserve copy uses its table's field names as keys, so a renamed field reads back blank
    // from older copies.
    return {u"ID"_s,       u"GTD_NUM"_s,   u"TOV_NUM"_s,   u"NAME_NUM"_s,   u"NAME"_s,     u"DETAL"_s,
            u"DOP_INFO"_s, u"PL_NUM"_s,    u"PL_NAME"_s,   u"PL_NAME_K"_s,  u"PK_NUM"_s,   u"PK_NAME"_s,
            u"PK_NAME_K"_s, u"PK_VOL"_s,   u"PK_ED_NAME"_s, u"PK_ED_K"_s,   u"PHYS_NUM"_s, u"PHYS_NAME"_s,
            u"PHYS_K"_s,   u"DOP_NUM"_s,   u"DOP_NAME"_s,  u"DOP_K"_s,      u"NETTO"_s,    u"BRUTTO"_s,
            u"COST"_s,     u"VAL_NAME"_s,  u"VAL_K"_s};
}

void MakeAssortmentStructure(TMemTable& table) {
    table.SetStructure(AssortmentFieldNames());
    table.Open();
}
