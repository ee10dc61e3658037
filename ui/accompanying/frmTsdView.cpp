/*
 * Drives the TSD window: it binds the document, maps goods rows to grid columns and fills boxes 1
 * and 2 from the books. The constructor builds the layout, then registers the handlers its buttons
 * name. Choices that can alter box 3 end by rebinding it, and without a bound TSD the party
 * pickers do nothing.
 */
#include "ui/accompanying/frmTsdView.h"

#include "model/accompanying/TransportDocs.h"
#include "model/boxes/Country.h"
#include "model/boxes/Units.h"
#include "ui/transit/TransitParties.h"

using namespace Qt::Literals::StringLiterals;

TfrmTsdView::TfrmTsdView(QWidget* parent) : TGoodsGridView(u"TfrmTsdView"_s, parent) {
    setWindowTitle(u"ТСД"_s);
    resize(900, 640);
    buildLayout();
    Handlers[u"abtnCountryClick"_s] = [this](const TDclEvent& e) {
        chooseCountryOfButton(e.Sender);
        redrawBox3();
    };
    Handlers[u"abtnFV1AClick"_s] = [this](const TDclEvent&) {
        if (tsd_)
            ChooseDomesticParty(*this, tsd_->tzGR01);
    };
    Handlers[u"abtnFV2CClick"_s] = [this](const TDclEvent&) {
        if (!tsd_)
            return;
        // The recipient is looked for among all foreign organisations, whoever the exporter is.
        ChooseForeignParty(*this, tsd_->tzGR02, nullptr);
        redrawBox3();
    };
}

void TfrmTsdView::BindDocument(TArcDocSetOrOne* document) {
    tsd_ = dynamic_cast<TTSDInternal*>(document);
    TGoodsGridView::BindDocument(document);
}

TValue* TfrmTsdView::columnValue(TArcAddition* item, int column) const {
    auto* row = dynamic_cast<TTSDAddition*>(item);
    if (!row)
        return nullptr;
    // The order follows the headings in buildLayout. Columns 4 and 5 both come from Amount, as
    // quantity and unit name; column 0, the row number, has no value.
    TValue* const values[] = {nullptr,          row->Good,  row->Places, row->Place,  row->Amount->Amount(),
                              row->Amount->NameValue(), row->Brutto, row->Netto, row->Gabarit};
    return column >= 0 && column < int(std::size(values)) ? values[column] : nullptr;
}

void TfrmTsdView::redrawBox3() {
    if (tsd_)
        RebindNode(tsd_->tzGR03);
}
