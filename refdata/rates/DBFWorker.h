// The rate archive as a source of rate records: a DBF table with the NTX index on the code and the date
// that the rate cache seeks by. It is opened shared, so other users keep their rates open while the
// download reads or appends; a worker made read-only leaves the index alone, a writable one keeps it
// (built again only when it is missing, damaged or on another key) and appends each rate whole under a
// record lock. Every step is written to the process log.
#pragma once

#include "refdata/rates/DbWorker.h"

#include <QString>

#include <memory>

class TGlobal;
class TSouz;

class DBFWorker final : public DbWorker {
  public:
    DBFWorker(const TGlobal& log, const QString& folder, const QString& tableName, bool readOnly,
              bool translate);
    ~DBFWorker() override;

    std::unique_ptr<TCurrencyRec> ReadRecord() override;
    bool AppendRecord(const TCurrencyRec& rec) override;
    void Open() override;
    void Close() override;
    void First() override;
    void Next() override;
    void Prior() override;
    void Last() override;
    int GoTo(int recNo) override;
    bool Eof() override;
    bool Bof() override;
    int Query(const QString& expression) override;
    bool Prepare() override;

    const QString& TableName() const { return tableName_; }
    // The table's name up to its first point, then ".NTX".
    const QString& IndexName() const { return indexName_; }

  private:
    void log(const QString& text) const;
    bool openIndex();
    void buildIndex();
    void remember();

    const TGlobal& log_;
    QString tableName_;
    QString indexName_;
    bool readOnly_;
    bool translate_;
    std::unique_ptr<TSouz> table_;
};

// The key of the archive's index: the currency code followed by the date.
inline constexpr char kRateIndexKey[] = "KOD+DTOS(DATA)";
