// The visual side of the reference-book manager: the base of the pickers the manager makes by class name
// (its settings name the class) to let the user choose a record of a reference table.
#pragma once

#include <QObject>
#include <QString>

class TNSIManager;
class TVarSegment;

class TVisualNSI : public QObject {
    Q_OBJECT
  public:
    Q_INVOKABLE TVisualNSI() = default;

    // Binds the picker to the manager it is made for.
    virtual void Create(TNSIManager* manager) { Manager = manager; }
    // Shows the table of that name; true when a record was chosen and copied into result. locate holds
    // the values of the record to stand on first, params the picker's options; either may be null.
    virtual bool Select(const QString& tableName, TVarSegment* locate, TVarSegment* result, TVarSegment* params);

    TNSIManager* Manager = nullptr;
};
