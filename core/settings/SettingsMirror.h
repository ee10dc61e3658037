// The settings mirror: "VORARO.DBF", a table of 250 records in which outside programs that do not read
// the settings file look a setting up by its record number (field ZNACHENIE, the key in OPISANIE). The
// program only writes it, and rebuilds it whole on every write: under a temporary name first, renamed
// into place when complete, so a reader never meets a half-written table.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace xbase {
class Table;
}

inline constexpr int kMirrorRecords = 250;

// The mirror open for writing; rows are written at their record numbers.
class TMirrorTable {
  public:
    // Creates a new table of 250 blank records beside storedPath under a temporary name. Throws
    // xbase::EngineError when the engine cannot create or fill it, win::FileError when the folder
    // refuses the file.
    explicit TMirrorTable(const QString& storedPath);
    // A table not committed is removed.
    ~TMirrorTable();
    TMirrorTable(const TMirrorTable&) = delete;
    TMirrorTable& operator=(const TMirrorTable&) = delete;

    bool HasField(const QString& name) const;
    // Goes to the record and sets the field's text (cut to the field's width); nothing for a field the
    // table lacks.
    void SetField(int32_t record, const QString& field, const QString& text);
    // Closes the table and puts it in place of storedPath. Throws xbase::EngineError when it cannot.
    void Commit();

  private:
    QString target_;  // real paths
    QString temp_;
    std::unique_ptr<xbase::Table> table_;
};
