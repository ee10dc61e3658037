// The 33 reference tables the forms and the value model open by number. One table component per table
// is kept in a shared array (the main window makes them when it is created); OpenNsiTable opens one on
// first use, keeps it open for later calls, and hands it back with no filter or scope and its own tag
// selected. Table 4, the import duties, comes in two editions: IMP_T_01.DBF for a declaration dated in
// 2015, IMP_T_02.DBF otherwise.
#pragma once

#include "core/data/Souz.h"

#include <QObject>
#include <QString>

#include <array>

inline constexpr int NsiTableCount = 33;
inline constexpr int NsiImportDuties = 4;

// The components, indexes 0 to 32; empty until CreateNsiBases.
extern std::array<TSouz*, NsiTableCount> NsiBases;
// Makes the 33 components, owned by owner; the old ones, if any, are forgotten, not freed.
void CreateNsiBases(QObject* owner);

// The listed file name and index tag ("" for none) of a table; the file of table 4 is the edition
// the current declaration date asks for.
QString NsiFileName(int index);
QString NsiTagName(int index);
// The folder of a table: the work folder for table 1, the shared folder for 19 and 20, else DbfDir.
QString NsiFolder(int index);
bool NsiReadOnly(int index);

// The component, opened (or reopened when Reopen is set or it is open on another file) and set to the
// table's tag with filter and scope cleared; unopened when the open failed. Nullptr for an index
// outside the list or before CreateNsiBases.
TSouz* OpenNsiTable(int index, bool reopen);
// Closes every component that is open.
void CloseNsiTables();
