// The archive slot list: seven slots per document kind (the slot of table t of kind K is K + t), 217 in
// all. Each slot names the kind's archive table, the working table an open document is edited in and
// the backup name, and carries the kind's external code (used by print and conversion tasks) and a
// title. An empty table name means the slot has no table. The list is read from lines of five fields
// separated by ";"; lines starting "//" name a group and, like empty lines, are no slots.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TArchSlot {
    QString ArchiveTable;  // the file in the archive folder
    QString WorkTable;     // the file in the work folder
    QString BackupName;
    int ExtCode = 0;
    QString Title;
};

class TArchList {
  public:
    // Replaces the slots by those of the lines; raises rtl::Exception on a line whose code is no number.
    void LoadSlots(const QStringList& lines);
    void Clear() { slots_.clear(); }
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

// The archive table name of a slot of the process-wide list; empty outside the list.
QString ArchiveSlotName(int slot);
// The first slot carrying the external code; raises rtl::Exception when none does.
int ArchiveSlotByExtCode(int code);
// "F" and the external code of slot Kind in three digits ("F010"): the link field of a kind's table 7.
QString DocCodeFieldName(int kind);
