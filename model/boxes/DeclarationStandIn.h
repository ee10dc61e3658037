// What the payment boxes read of the cargo declaration and its goods item, as two narrow interfaces
// the declaration model and its goods item implement beside their tree node bases. The payment lines
// and tables find them by walking up the tree from their own node.
#pragma once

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

class TDeclarationStandIn {
  public:
    virtual ~TDeclarationStandIn() = default;

    virtual void SetDeclState(uint8_t state) = 0;
    // Set while the declaration recalculates its payments: a changed payment line leaves the box 47
    // rows as they are.
    virtual bool HoldsBox47Rows() const = 0;
    // The declaration's own payment line of group 0 or 1; nullptr when absent.
    virtual TPenalty* DocumentPayment(int group) const = 0;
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
};

class TDeclarationItemStandIn {
  public:
    virtual ~TDeclarationItemStandIn() = default;

    // The item's fixed payment line of a kind 2 to 12; nullptr when absent.
    virtual TPenalty* ItemPayment(int kind) const = 0;
    virtual TGr47Table* Box47() const = 0;
    virtual double CustomsValue() const = 0;
    // The currency of the customs value; nullptr when none.
    virtual TValute* CustomsValueCurrency() const = 0;
    virtual int ItemNumber() const = 0;

    // What a chosen rate sign fills an empty base from: the gross (box 35) and net (box 38) weights and
    // the unit boxes of the goods description (additional unit, physical volume, engine power).
    virtual double GrossWeight() const { return 0; }
    virtual double NetWeight() const { return 0; }
    virtual std::vector<TEdIzm*> DescriptionUnits() const { return {}; }
};

// The declaration over a node of its tree, and the goods item; nullptr outside them.
TDeclarationStandIn* DeclarationOf(const TGraphParent* node);
TDeclarationItemStandIn* DeclarationItemOf(const TGraphParent* node);
