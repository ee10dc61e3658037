// The scripts' way to the tables of a document base: a script creates the stub by class name, opens a
// base from its profile ("OpenDBProfil") or shares the host's open base ("ShareManager", with the id the
// host gives), and calls it with command names and positional parameters to open, move, find, query,
// delete and save records, copying records into and out of its data sources by field name.
#pragma once

#include "framework/bufferstubs/UQorFldBufferStub.h"

#include <QVariant>

#include <map>
#include <memory>

class TQorDBManager;
class TQorTable;
class TQorTables;

class TQorTableSStub : public TQorFldBufferStub {
    Q_OBJECT
  public:
    Q_INVOKABLE TQorTableSStub();
    ~TQorTableSStub() override;

    bool OwnsManager = false;
    bool OwnsTables = false;
    TQorDBManager* Manager = nullptr;
    TQorTables* Tables = nullptr;

    // The data source's variable names joined with ";" and their values (null without variables, the one
    // value with one, else an array); nothing for a data source the script has not.
    void PrepareLocate(const QString& dsName, QString& keyFields, QVariant& keyValues) const;

  protected:
    std::unique_ptr<TPPUParam> RunName(const QString& name, const TPPUParams& params) override;

  private:
    std::unique_ptr<TVarValue> Execute(const QString& name, const TPPUParams& params);
    // The new manager and its tables in place of the earlier ones, which go when owned: tables first.
    void takeBase(TQorDBManager* manager, bool owns, std::unique_ptr<TQorTables> tables);
    void dropBase();
    // A shared manager that has gone takes its tables with it, closed without its profile.
    void dropGoneManager();
    int openDBProfil(const QString& file, bool showMessages);
    void copyMap(const QString& file, const QString& source, const QString& target, bool reversed) const;
    void beginSave(TQorTable& table, const QString& dsName);
    void endSave(TQorTable& table);
    void query(TQorTable& table, const QString& dsName);

    int sharedHandle_ = 0;
    // The order each table had before its save cycle ran in record order.
    std::map<const TQorTable*, int> savedOrders_;
};

// The package's registration: puts TQorTableSStub into the class registry; again does nothing.
namespace qortablesstb {
void Register();
}
