// Key filters: the master table of a base of customs declarations narrowed by the parts of the
// declaration's registration number, the customs office code (G071), the registration date (G072) and
// the serial number (G073). A filter keeps the criteria and writes them as a condition in the dialect of
// the base's database: the local tables' xBase language or Oracle's SQL. The criteria come from the
// dialog "Отбор по номеру ГТД" or from a script.
#pragma once

#include "framework/dbmanager/uquerydefs.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QVariant>

#include <memory>

class TKeyFilter {
  public:
    explicit TKeyFilter(TDBType dbType) : DBType(dbType) {}
    virtual ~TKeyFilter() = default;

    // The filter for the base's database (declaration numbers are the only kind).
    static std::unique_ptr<TKeyFilter> CreateFilter(TDBType dbType);

    // True when the user applied the dialog; the criteria are then updated.
    virtual bool ShowSelKeyForm() = 0;
    // The condition; "0=0" when no criterion is in use. The alias prefixes the fields in Oracle's dialect.
    virtual QString GetKeyFilter(const QString& alias) = 0;
    // The criteria as a list of eight elements; a wrong one is reported and ends the reading there.
    virtual void SetKeyFilter(const QVariant& criteria) = 0;
    // A fixed probe condition.
    virtual QString GetTestKeyFilter(const QString& alias) = 0;

    // A value as a literal of the dialect: dates as to_date or stod calls, texts in single quotes.
    QString FldValToSQL(const QVariant& value) const;

    TDBType DBType;
};

class TKeyFilterGtd : public TKeyFilter {
  public:
    // Both dates are today's date.
    explicit TKeyFilterGtd(TDBType dbType);

    bool ShowSelKeyForm() override;
    QString GetKeyFilter(const QString& alias) override;
    void SetKeyFilter(const QVariant& criteria) override;
    QString GetTestKeyFilter(const QString& alias) override;

    const QString OfficeField = QStringLiteral("g071");
    const QString DateField = QStringLiteral("g072");
    const QString NumberField = QStringLiteral("g073");
    bool UseOffice = false;
    bool UseDateFrom = false;
    bool UseDateTo = false;
    bool UseNumber = false;
    QString OfficeCode;
    QString Number;
    rtl::DateTime DateFrom;
    rtl::DateTime DateTo;
};
