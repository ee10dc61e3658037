// The editor window of the transport accompanying document ТСД (kind 133): the exporter from the domestic
// organisations, the recipient from the foreign ones, the country of box 3 kept in step with them, the
// shipment's documents, and the goods grid of nine columns.
#pragma once

#include "ui/accompanying/GoodsGridView.h"

class TTSDInternal;

class TfrmTsdView : public TGoodsGridView {
    Q_OBJECT
  public:
    explicit TfrmTsdView(QWidget* parent = nullptr);

    void BindDocument(TArcDocSetOrOne* document) override;
    TTSDInternal* Tsd() const { return tsd_; }

  protected:
    TValue* columnValue(TArcAddition* item, int column) const override;

  private:
    void buildLayout();
    // Box 3 follows the recipient's country: it is drawn again after a choice that may have changed it.
    void redrawBox3();

    TTSDInternal* tsd_ = nullptr;
};
