// What a rate list or a measure reader asks of the goods item it belongs to: the document around the
// item (its kind, whether it declares an export) and some of its boxes: the country of box 16, the
// PREFER letter of the box 17 country and the item's country of origin; and of the goods item itself the
// payment rows of box 47, the box 36 letters and the box 37 procedure code that the tariff ranges read.
// The goods data answers it, so the tariff layer reads a document without knowing its model.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

// One rate of a box 47 row with its sign code, currency and unit; Empty when the row gives no rate.
struct TBox47Rate {
    bool Empty = true;
    double Rate = 0;
    QString Sign;
    QString Currency;
    QString Unit;
};

// A box 47 row as the tariff ranges remember a choice from it: its payment code and method and its two
// rates.
struct TBox47RateRow {
    QString PaymentCode;
    QString PaymentMethod;
    TBox47Rate First;
    TBox47Rate Second;
};

class TRateListOwner {
  public:
    virtual ~TRateListOwner() = default;

    // The kind code of the document the owner lies in; -1 when it lies in none.
    virtual int RateDocumentKind() const = 0;
    // Whether that document declares an export (for the cargo declaration: its type begins with "Э").
    virtual bool RateDocumentIsExport() const = 0;
    // The code of the document's box 16 country; empty when none is given.
    virtual QString RateBox16Country() const = 0;
    // The PREFER letter of the document's box 17 country; blank when none.
    virtual QChar RateBox17Prefer() const = 0;
    // The code of the goods item's box 34 country (of origin); empty when none is given.
    virtual QString RateBox34Country() const { return QString(); }
    // The box 47 rows of the payment kind (0 to 12) in row order; none outside a goods item of the cargo
    // declaration.
    virtual std::vector<TBox47RateRow> RateBox47Rows(int /*kind*/) const { return {}; }
    // The box 36 letter of the payment kind: the duty letter for kind 2, the excise letter for kind 7;
    // blank for the others or outside a goods item.
    virtual QChar RateBox36Letter(int /*kind*/) const { return u' '; }
    // The goods item's procedure code (box 37); empty outside a goods item.
    virtual QString RateProcedureCode() const { return QString(); }
};
