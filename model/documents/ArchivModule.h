// The seven archive tables of one document kind as one unit: table t of kind K is slot K + t - 1 of the
// archive slot list, a file in a folder by one of the slot's names (the archive table, the backup or the
// working table). A slot without a file, or, while warn missing is on, a file that is not there, leaves
// its table out for good: later bindings of the module do not bring it back, and every operation skips
// it. The module opens its tables in one mode with the order each role keys them by, restricts them to
// one document, marks a document's rows deleted or recalls them, empties them, and copies one document
// from another module, preparing a foreign folder for such copies first.
#pragma once

#include "core/base/ArchList.h"
#include "core/data/LTable.h"
#include "model/tree/DocumentRoot.h"
#include "platform/rtl/DateTime.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

// One flag per table; a table whose flag is not 0 is chosen.
using TTableMask = std::array<uint16_t, 7>;
inline constexpr TTableMask AllTables{1, 1, 1, 1, 1, 1, 1};

class TArchivModule : public QObject {
  public:
    explicit TArchivModule(QObject* owner = nullptr);
    ~TArchivModule() override;

    // Text is read and written with OEM translation, as the archive tables hold it; table 3 of every kind
    // but 168 and 175, whose rows are stored as they are, never is. Applies at the next binding.
    bool Translate = true;
    // A table whose file is missing is left out when bound (with a warning in trace mode); off, it stays
    // bound to the missing file, as a copy target that is still to be made.
    bool WarnMissing = true;
    // The date of the document the tables are positioned on and the rate date it is to be filled on, as
    // the choice of the rate date leaves them (0: not chosen).
    rtl::DateTime DocDate = 0;
    rtl::DateTime RateDate = 0;

    // Exclusive and read-only exclude each other; each applies at the next open. Switching one on puts
    // every table in its mode, switching it off puts the tables of its mode back to shared.
    void SetExclusive(bool on);
    void SetReadOnly(bool on);
    bool Exclusive() const { return exclusive_; }
    bool ReadOnly() const { return readOnly_; }

    // Binds the tables to the kind's slots in the folder (stored form, trailing "\") by the slots' names
    // of the name kind, closing open tables first. False when an error was raised on the way (a name
    // kind outside 0 to 2 among them); the tables bound before it keep their names.
    bool SetArchive(const QString& folder, int kind, int nameKind);

    // Opens every chosen table with the retry dialogs and selects its order; true when each opened and
    // has its order. A table that does not open ends the call; a missing order is told in trace mode only.
    bool OpenAll();
    bool OpenTables(const TTableMask& mask);
    // The same without dialogs (a table already open stays so); false at the first table that does
    // not open or lacks its order.
    bool ReopenTables(const TTableMask& mask);
    // Selects table n's order by the kind and the name kind; false, with the message, when the table
    // lacks it.
    bool SelectOrder(int table, QString& message);
    bool CheckOrder(int table);
    // Closes every table NOT chosen; false when a close failed.
    bool CloseTables(const TTableMask& mask);
    bool CloseAll();

    // Scopes tables 2 to 7 (and 1 when asked) to the document of table 1's current record.
    void ScopeToDocument(bool includeFirst);
    // Empties every table, each opened exclusively for it; false when one could not be, the others are
    // emptied all the same. A table whose file is missing has nothing to empty. Each table is left open
    // or closed, in its mode, as it was.
    bool ZapAll();
    // Marks every row of the document deleted, or recalls them; the rows are locked first, so another
    // user's rows are never written: false, and nothing changed, when a row is held or the number is not
    // in table 1. Afterwards table 1 is unscoped and the others stay scoped on the document.
    bool DeleteDocument(const QString& number, bool deleteRows);
    // Copies the document the source's tables are positioned and scoped on. Replace: over the rows of
    // the document with the same key in this module (extra rows deleted), or appended when there is none.
    // A new number other than 0 goes into every copied row's key field. The fields that could not be
    // written (absent here, or a value this table refuses), as "FILE.DBF: FIELD"; the rest are written.
    QStringList CopyDocumentFrom(TArchivModule& source, bool replace, int newNumber);
    // Makes the target's folder ready for copies from this module: a table missing there is created
    // empty with this table's structure; a table of another structure refuses the copy with a message.
    bool PrepareTarget(TArchivModule& target);
    // Gives every target table the index tags this module's table has and it lacks.
    bool CopyMissingIndexes(TArchivModule& target);

    // The work areas of tables 1 to 7; 0 for a table left out or not open.
    TWorkAreaSet GetWorkAreas() const;
    // Table 1 to 7; nullptr for a table left out.
    TLTable* Table(int number) const;
    int Kind() const { return kind_; }
    QString Folder() const { return folder_; }
    int NameKind() const { return nameKind_; }
    // The kind's key field ("FKOD_ARC", "FNOM_P" or "NUM_KTS") and the seventh table's link tag.
    QString KeyFieldName() const;
    QString LinkTagName() const;

  private:
    uint16_t openMode() const { return exclusive_ ? 2 : readOnly_ ? 1 : 0; }
    QString orderTag(int table) const;
    void copyTable(int n, TArchivModule& source, bool replace, bool found, int newNumber,
                   QStringList& unwritten);

    std::array<std::unique_ptr<TLTable>, 7> tables_;
    std::array<bool, 7> left_{};  // left out by a binding: never bound again
    bool exclusive_ = false;
    bool readOnly_ = false;
    int kind_ = 0;
    QString folder_;
    int nameKind_ = anArchive;
};

// Whether two work areas hold tables of one structure: the same fields in the same order, by name,
// type, width and decimals.
bool CompareStructures(int areaA, int areaB);
// Creates in the target area every tag of the source area it lacks, with the source's key expression.
// The source's order (and scope and record) and the selected work area are as before on every path; an
// error is shown in a box titled "Ошибка" and gives false.
bool CopyIndexTags(int sourceArea, int targetArea);
