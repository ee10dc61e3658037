// Table components bound to a document kind's tables by the archive slot list: one slot table in the
// archive folder or any folder, the kind's field-description table, the seven tables of a kind in a
// folder (missing ones made from the archive folder's structure when asked), and the kind's working
// tables. Every table is a FoxPro one with CDX indexes and is never created by opening it.
#pragma once

#include <QString>

#include <array>

class TLTable;
class TSouz;

// The seven tables of a kind, table 1 first; the caller owns them.
using TSlotTables = std::array<TSouz*, 7>;

// Table Index (1 to 7) of the kind: the slot's archive table in the folder (stored form, trailing "\"),
// or in the archive folder. Nothing is opened.
void BindArchiveSlotIn(TSouz& table, int kind, int index, const QString& folder);
void BindArchiveSlot(TSouz& table, int kind, int index);

// The kind's field-description table: VAR.DBF (VAR2004.DBF under the 2004 edition) for kind 0, the
// kind's own VAR table for the others in the DBF folder, USERVGTD.DBF and USERSTF.DBF in the shared
// folder for kinds 35 and 154; no name for a kind without one, so opening it fails. A dataset is bound
// shared and read-only, a light table read-only.
void BindFieldDescTable(TSouz& table, int kind);
void BindFieldDescTable(TLTable& table, int kind);
// Binds and opens it with the retry dialogs, in the order "FIELD" when it has it; true when it opened.
bool OpenFieldDescTable(TSouz& table, int kind);

// Binds the kind's seven archive tables in the folder and opens them: tables 1, 2, 3 and 7 with the
// retry dialogs (false when one does not open), 4 to 6 silently when they are there. With checkTags
// each takes its order ("NOM_P"; table 7 the kind's link tag but for kinds 168 and 175), a missing one
// asked about: Ignore goes on in file order, anything else answers false. With translate, text is read
// with OEM translation but in table 3 of kinds other than 168 and 175. Tables opened before a false
// answer stay open.
bool OpenArchiveSlots(const TSlotTables& tables, int kind, const QString& folder, bool checkTags,
                      bool translate);
// The same for a folder that may lack some tables (made with its parents when missing): a missing table
// is created empty with the structure of its table in the archive folder (opened through the source
// component) and then opened; each takes its order when it has it.
bool OpenArchiveSlotsCreating(const TSlotTables& tables, const TSlotTables& sources, int kind,
                              const QString& folder);
// Opens the kind's working tables 1, 2, 3 and 7 exclusively in the work folder, each in its order;
// tables 4 to 6 are left closed. False when one that the kind has does not open.
bool OpenWorkingTables(const TSlotTables& tables, int kind);
