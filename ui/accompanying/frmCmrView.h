// The editor window of the international road consignment note CMR (kind 126): the sender, consignee,
// places of taking over and delivery, the carrier and the next carrier with their books, and the goods
// grid of seven columns.
#pragma once

#include "ui/accompanying/GoodsGridView.h"

class TCMRInternal;

class TfrmCmrView : public TGoodsGridView {
    Q_OBJECT
  public:
    explicit TfrmCmrView(QWidget* parent = nullptr);

    void BindDocument(TArcDocSetOrOne* document) override;
    TCMRInternal* Note() const { return cmr_; }

  protected:
    TValue* columnValue(TArcAddition* item, int column) const override;

  private:
    void buildLayout();
    // The carrier of box 16 (abtnGR16) or box 17 (abtnGR17) from the carriers' books.
    void chooseCarrier(QObject* button);

    TCMRInternal* cmr_ = nullptr;
};
