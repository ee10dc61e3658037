// The tables an electronic copy may hold (DCLHEAD.DBF and its kin): a copy folder is recognised, emptied
// and checked for tables another program holds by this one list.
#pragma once

#include <QStringList>

// Each name with ".DBF", in the order a writer tests them for being held by another program.
const QStringList& CopyTableNames();
