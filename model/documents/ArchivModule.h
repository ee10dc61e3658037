// The seven archive tables of one document kind as one unit: table t of kind K is slot K + t - 1 of the
// archive slot list, a file in a folder by one of the slot's names (the archive table, the backup or the
// working table). A slot without a table name has no table, and its work area is 0.
#pragma once

#include "core/base/ArchList.h"
#include "core/data/LTable.h"
#include "model/tree/DocumentRoot.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

// Which name of a slot the module's tables use; the caller gives the folder that goes with it.
inline constexpr int anArchive = 0;  // the archive table, in the archive folder
inline constexpr int anBackup = 1;   // the backup name + ".DBF", in the archive folder
inline constexpr int anWorking = 2;  // the working table an open document is edited in, in the work folder

// The file name of a slot by name kind; raises rtl::Exception for a kind outside 0 to 2.
QString ArchiveSlotFileName(const TArchSlot& slot, int nameKind);

class TArchivModule : public QObject {
  public:
    explicit TArchivModule(QObject* owner = nullptr);
    ~TArchivModule() override;

    // The tables open exclusively from the next open on.
    void SetExclusive(bool on);
    // Points the seven tables at the kind's slots in the folder (stored form, trailing "\"), by the
    // slots' names of the name kind. Open tables are closed first. A name kind outside 0 to 2 raises
    // rtl::Exception and leaves the module as it was.
    void SetArchive(const QString& folder, int kind, int nameKind);

    // Opens every table that has a file name and selects its first order; false at the first failure.
    bool OpenAll();
    void CloseAll();
    // Empties every table; false when one cannot be opened. Tables closed before are closed again.
    bool ZapAll();
    // The work areas of tables 1 to 7; 0 for a slot without a table or a table not open.
    TWorkAreaSet GetWorkAreas() const;

    // Table 1 to 7; nullptr for a slot without a table.
    TLTable* Table(int number) const;
    int Kind() const { return kind_; }

  private:
    std::array<std::unique_ptr<TLTable>, 7> tables_;
    bool exclusive_ = false;
    int kind_ = 0;
};
