// The editor window of the invoice ("Счет-фактура", kind 147): the supplier, shipper, payer and consignee
// from the domestic or foreign organisations, the bank accounts of the supplier and the payer from the
// accounts book, the goods grid of seven columns, and the import of the invoice from a spreadsheet when
// the import library and the kind's scheme are at hand.
#pragma once

#include "ui/accompanying/GoodsGridView.h"

class TFirmLabel;
class TSFInternal;

class TfrmSfView : public TGoodsGridView {
    Q_OBJECT
  public:
    explicit TfrmSfView(QWidget* parent = nullptr);

    void BindDocument(TArcDocSetOrOne* document) override;
    TSFInternal* Invoice() const { return sf_; }

  protected:
    TValue* columnValue(TArcAddition* item, int column) const override;
    // The menu "Загрузка" shows exactly when its import can run.
    void showEvent(QShowEvent* event) override;

  private:
    void buildLayout();
    // The block of a button by the digit after "abtnFV0": 1 supplier, 2 shipper, 3 payer, 4 consignee.
    TFirmLabel* blockOfButton(QObject* button) const;
    void chooseOrganisation(QObject* button);
    void chooseAccount(QObject* button);

    TSFInternal* sf_ = nullptr;
};
