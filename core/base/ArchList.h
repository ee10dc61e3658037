// The archive slot list: seven slots per document kind (the slot of table t of kind K is K + t), 217 in
// all. Each slot names the kind's archive table, the working table an open document is edited in and
// the backup name, and carries the kind's external code (used by print and conversion tasks) and a
// title. An empty table name means the slot has no table. The list is read from lines of five fields
// separated by ";"; lines starting "//" name a group and, like empty lines, are no slots. Each slot's
// file lies in a folder by the name kind: the archive table and the backup in the archive folder, the
// working table in the work folder.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TArchSlot {
    QString ArchiveTable;  // the file in the archive folder
    QString WorkTable;     // the file in the work folder
    QString BackupName;    // a file name without ".DBF" (kinds 175 and 189 give it with one)
    int ExtCode = 0;
    QString Title;  // the caption of the kind's table, as lists of documents show it
};

// Which name of a slot a table uses; the folder goes with it.
inline constexpr int anArchive = 0;  // the archive table, in the archive folder
inline constexpr int anBackup = 1;   // the backup name + ".DBF", in the archive folder
inline constexpr int anWorking = 2;  // the working table an open document is edited in, in the work folder

// The file name of a slot by name kind; raises rtl::Exception for a kind outside 0 to 2.
QString ArchiveSlotFileName(const TArchSlot& slot, int nameKind);

class TArchList {
  public:
    // Appends the slots of the lines to those loaded; names are cut to 12 characters, titles to 40. A
    // code that is no number raises rtl::ConvertError; the slots of the lines before it stay.
    void LoadSlots(const QStringList& lines);
    void ClearSlots() { slots_.clear(); }
    int Count() const { return static_cast<int>(slots_.size()); }
    // Copies slot Index into Slot; false, and an empty record, for an index outside the list.
    bool GetSlot(int index, TArchSlot& slot) const;

  private:
    std::vector<TArchSlot> slots_;
};

inline constexpr int ArchiveSlotCount = 217;

// The program's own slot list, as the main window holds it.
QStringList StandardArchiveSlotLines();
// The process-wide list, loaded from the standard lines when first asked for.
TArchList& ArchiveSlots();

// The archive table name of a slot of the process-wide list (its title is TArchSlot::Title); empty
// outside the list.
QString ArchiveSlotName(int slot);
// The first slot carrying the external code; raises rtl::Exception when none does.
int ArchiveSlotByExtCode(int code);
// "F" and the external code of slot Kind in three digits ("F010"): the link field of a kind's table 7.
QString DocCodeFieldName(int kind);
