// What the cargo declaration's goods item reads of its declaration beyond the payment boxes' needs: the
// regime and mode tests, the countries of boxes 11 and 15, the invoice currency of box 22 and the
// regime's payment feature. The declaration model implements it beside its document base; outside a
// cargo declaration the goods item answers for itself.
#pragma once

#include <QString>

class TValute;

class TCargoDeclarationStandIn {
  public:
    virtual ~TCargoDeclarationStandIn() = default;

    // Mode codes 2 to 4, 6, 7, 11, 19 to 27 or 33 of kinds 0 and 14.
    virtual bool IsConditionalRelief() const = 0;
    // Mode code 9 of kinds 0 and 14, or an import under procedure "41".
    virtual bool IsSpecialProcedure() const = 0;
    // The declaration's own rule on a payment method counting as not paid.
    virtual bool CountsAsUnpaid(const QString& /*way*/) const { return false; }
    virtual QString Country15Code() const = 0;
    virtual QString Country11Code() const = 0;
    // The invoice currency box (box 22); nullptr when none.
    virtual TValute* InvoiceCurrency() const = 0;
    // The regime box's payment feature ("РМ" holds the paid lines unpaid).
    virtual QString RegimePaymentFeature() const { return {}; }
    // The declaration whose first goods item is a common one.
    virtual bool FirstItemIsCommon() const { return false; }
};
