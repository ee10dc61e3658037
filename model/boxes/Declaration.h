// What the boxes and the goods item read of the cargo declaration and its goods item, as two narrow
// interfaces the declaration model and its goods item implement beside their tree node bases (the boxes
// lie below the model). The payment lines and tables find them by walking up the tree from their own
// node; a goods item outside a cargo declaration answers for itself. Both hold their back-sheet lists.
#pragma once

#include "model/boxes/BackTable.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <vector>

class TEdIzm;
class TGraphParent;
class TLTable;
class TValue;
class TGr47Table;
class TPenalty;
class TValute;

class TDeclaration : public TBackSheetOwner {
  public:
    virtual ~TDeclaration() = default;

    virtual void SetDeclState(uint8_t state) = 0;
    // Set while the declaration recalculates its payments: a changed payment line leaves the box 47
    // rows as they are.
    virtual bool HoldsBox47Rows() const = 0;
    // The declaration's own payment line of group 0 or 1; nullptr when absent.
    virtual TPenalty* PaymentLines(int group) const = 0;
    // Sums the box 47 rows of the current goods item (or of all) into the totals.
    virtual void RecalcPayments(bool allItems) = 0;
    // The main currency box (box 12); nullptr when the kind has none.
    virtual TValute* MainCurrency() const = 0;
    virtual TGraphParent* FirstGoodsItem() const = 0;
    // The sum of the customs values of all goods items.
    virtual double TotalCustomsValue() const = 0;
    // Whether box B is counted; an old box B converted into rows must be counted again.
    virtual void SetKeyBCounted(bool counted) = 0;

    // What box B reads to bind payment documents.
    virtual bool IsImportDeclaration() const { return false; }
    // The taxpayer number of the firm of box 2, 8, 9 or 14.
    virtual QString PersonInn(int /*box*/) const { return {}; }
    // The declaration's payment-link table (its table 7); nullptr when none.
    virtual TLTable* PaymentLinkTable() const { return nullptr; }
    // The operation date and time values of the declaration; nullptr when none.
    virtual TValue* OperationDate() const { return nullptr; }
    virtual TValue* OperationTime() const { return nullptr; }

    // What the goods item reads: the fill-rules and procedure tests, the countries of boxes 11 and 15,
    // the invoice currency of box 22 and the regime's payment feature.
    // Fill-rules codes 2 to 4, 6, 7, 11, 19 to 27 or 33 of kinds 0 and 14.
    virtual bool AllowsConditionalPayment() const { return false; }
    // Fill-rules code 9 of kinds 0 and 14, or an import under procedure "41".
    virtual bool IsProcedure41() const { return false; }
    // The declaration's own rule on a payment way counting as deferred, that is not paid.
    virtual bool IsDeferredWay(const QString& /*way*/) const { return false; }
    virtual QString Country15Code() const { return {}; }
    virtual QString Country11Code() const { return {}; }
    // The code of the box 16 country.
    virtual QString Country16Code() const { return {}; }
    // The PREFER letter of the box 17 country; blank when none.
    virtual QChar Country17Prefer() const { return u' '; }
    // The invoice currency box (box 22); nullptr when none.
    virtual TValute* InvoiceCurrency() const { return nullptr; }
    // The regime box's payment feature ("РМ" holds the paid lines unpaid).
    virtual QString RegimePaymentFeature() const { return {}; }
    // The declaration whose first goods item is the summary one.
    virtual bool HasSummaryItem() const { return false; }
};

class TDeclarationItem : public TBackSheetOwner {
  public:
    virtual ~TDeclarationItem() = default;

    // The item's fixed payment line of a kind 2 to 12; nullptr when absent.
    virtual TPenalty* ItemPayment(int kind) const = 0;
    virtual TGr47Table* Box47() const = 0;
    virtual double CustomsValue() const = 0;
    // The currency of the customs value; nullptr when none.
    virtual TValute* CustomsValueCurrency() const = 0;
    virtual int ItemNumber() const = 0;
    // The goods item's number in the declaration a correction form was made from, which its box 47 rows
    // carry in NUMTOV; 0 for the items of other kinds, whose rows have no such field.
    virtual int SourceGoodsNumber() const { return 0; }

    // What a chosen rate sign fills an empty base from: the gross (box 35) and net (box 38) weights and
    // the unit boxes of the goods description (additional unit, physical volume, engine power).
    virtual double GrossWeight() const { return 0; }
    virtual double NetWeight() const { return 0; }
    virtual std::vector<TEdIzm*> DescriptionUnits() const { return {}; }
};

// The declaration over a node of its tree, and the goods item; nullptr outside them.
TDeclaration* DeclarationOf(const TGraphParent* node);
TDeclarationItem* DeclarationItemOf(const TGraphParent* node);
