// What a rate list or a measure reader asks of the goods item it belongs to: the document around the
// item (its kind, whether it declares an export) and some of its boxes: the country of box 16, the
// PREFER letter of the box 17 country and the item's country of origin. The goods data answers it, so
// the tariff layer reads a document without knowing its model.
#pragma once

#include <QChar>
#include <QString>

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
};
