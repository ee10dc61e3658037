// The base of the stubs that exchange values with a script's data sources: a script keeps the values of
// a record (a folder, a table record) as the variables of a data source named as it likes, and the stub
// copies them in and out by name.
#pragma once

#include "framework/document/Udocfld.h"
#include "framework/values/uclstub.h"

class TDS;

namespace vcl {
class TableDataset;
}  // namespace vcl

class TQorFldBufferStub : public TQorClassStub {
    Q_OBJECT
  public:
    Q_INVOKABLE TQorFldBufferStub() = default;

    // The script's data source of that name; nullptr when there is none (or no script).
    TDS* DSByName(const QString& name) const;
    // Each property into the data source's variable of its name. createVars: a property without a
    // variable gets one; withTypes: the variable takes the property's type with its value, otherwise it
    // keeps its own type and takes the value converted.
    void FldToDS(const qor::TDocFld& props, TDS& ds, bool createVars, bool withTypes) const;
    // Each property of the list takes the value of the data source's variable of its name, keeping its
    // type (PutValue). onlyProps: variables without a property are left, otherwise they become
    // properties of their own types; keepGoing: a value that does not convert leaves that property and the
    // copy goes on, otherwise the error stops it.
    void DSToFld(const TDS& ds, qor::TDocFld& props, bool onlyProps, bool keepGoing) const;

    // A table's record and the data source's variables, as UDBRecVars copies them: PrepareDS makes one
    // empty variable per field; DBRecToDS the current record into the variables; DSToDBRec the variables
    // into the record being edited.
    void PrepareDS(const vcl::TableDataset& dataset, TDS& ds) const;
    void DBRecToDS(const vcl::TableDataset& dataset, TDS& ds, bool createVars, bool withTypes) const;
    void DSToDBRec(const TDS& ds, vcl::TableDataset& dataset) const;

  protected:
    // A variable's value into a property of its own type; a value that does not convert raises.
    virtual void PutValue(TVarValue& prop, const TVarValue& var) const;
};
