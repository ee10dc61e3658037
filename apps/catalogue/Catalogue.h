// The catalogues of a work folder, written from the program's own document models: every document kind
// the program has a model for gets its field-description table (one row a field of its value tree, in
// tree order, with a column set for each fill mode) and its archive tables a structure, the fields its
// tree keeps in them. The table catalogue DBNAMES.DBF lists those tables and the reference tables of the
// demo's table list with their structures, the index catalogue INDEXES.DBF their tags.
#pragma once

#include "CatalogueTables.h"

class TFieldRules;

struct TCatalogue {
    TTableSpec Names, Indexes;
    // The field-description tables; the archive and work tables are the catalogue's to make.
    std::vector<TTableSpec> Tables;
};

// The fill modes of the regime books; every description table has the columns of each.
inline constexpr int kFillModes = 46;

// Registers nothing: the caller registers the document models first.
TCatalogue MakeCatalogue(const std::vector<TTableSpec>& listed, const TFieldRules& rules);
// The box a field shows in: the digits after FV, FS or G (box 2 for FV2A and G02OGRN), the letter of the
// lettered boxes (FVB1 is box B); nothing for fields outside boxes.
QString BoxNumber(const QString& field);
