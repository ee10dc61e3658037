/*
 * Binds the consignment note to its window and answers the three kinds of picker button: country,
 * currency and carrier. The layout tables name the handlers, which pass the pressed button on, so
 * one slot serves several boxes. BindDocument sets cmr_ before the base binds, and a document of
 * another kind leaves it null, which turns the carrier picker off.
 */
#include "ui/accompanying/frmCmrView.h"

#include "model/accompanying/TransportDocs.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/transit/TransitParties.h"

using namespace Qt::Literals::StringLiterals;

TfrmCmrView::TfrmCmrView(QWidget* parent) : TGoodsGridView(u"TfrmCmrView"_s, parent) {
    setWindowTitle(u"CMR"_s);
    resize(900, 640);
    buildLayout();
    Handlers[u"abtnCountryClick"_s] = [this](const TDclEvent& e) { chooseCountryOfButton(e.Sender); };
    Handlers[u"abtnFV13NVClick"_s] = [this](const TDclEvent& e) { ChooseCurrencyOfButton(*this, e.Sender); };
    Handlers[u"abtnGR16Click"_s] = [this](const TDclEvent& e) { chooseCarrier(e.Sender); };
}

void TfrmCmrView::BindDocument(TArcDocSetOrOne* document) {
    cmr_ = dynamic_cast<TCMRInternal*>(document);
    TGoodsGridView::BindDocument(document);
}

TValue* TfrmCmrView::columnValue(TArcAddition* item, int column) const {
    auto* row = dynamic_cast<TCMRAddition*>(item);
    if (!row)
        return nullptr;
    // The order must match the column list in buildLayout: column 3, for example, is Good under
    // "Наименование груза". An index outside 0 to 6 yields nullptr.
    TValue* const values[] = {row->Signs, row->Places, row->Kind, row->Good, row->Number, row->Weight, row->Volume};
    return column >= 0 && column < int(std::size(values)) ? values[column] : nullptr;
}

void TfrmCmrView::chooseCarrier(QObject* button) {
    if (!cmr_ || !button)
        return;
    // The carnet's way of filling a carrier: a domestic one is named in Russia, a foreign one keeps its
    // registration number as its OKPO.
    ChooseCarrier(*this, button->objectName() == u"abtnGR16" ? cmr_->tzGR16 : cmr_->tzGR17, TCarrierFill::Carnet);
}
