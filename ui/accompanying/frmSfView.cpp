/*
 * Drives the invoice window: it binds the document, maps goods rows to grid columns and fills
 * party and account boxes from the books. The constructor builds the layout and registers handlers
 * under the names that the layout's buttons carry. Several buttons share a handler, so the pickers
 * work out their target from the sender's object name. They rely on the invoice pointer set by
 * BindDocument and do nothing while it is null.
 */
#include "ui/accompanying/frmSfView.h"

#include "core/ui/ChoiceDialog.h"
#include "model/accompanying/TransportDocs.h"
#include "model/boxes/Schet.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/Value.h"
#include "ui/books/Pickers.h"
#include "ui/declaration/DclParties.h"
#include "ui/docwindow/DocImport.h"
#include "ui/transit/TransitParties.h"

#include <QAction>

#include <memory>

using namespace Qt::Literals::StringLiterals;

TfrmSfView::TfrmSfView(QWidget* parent) : TGoodsGridView(u"TfrmSfView"_s, parent) {
    resize(642, 374);
    buildLayout();
    // The organisation buttons of the four blocks all name abtnFV01AClick, and the account buttons
    // of blocks 1 and 3 both name abtnFV01SClick, so the sender has to be passed on.
    Handlers[u"abtnCountryClick"_s] = [this](const TDclEvent& e) { chooseCountryOfButton(e.Sender); };
    Handlers[u"abtnFV01AClick"_s] = [this](const TDclEvent& e) { chooseOrganisation(e.Sender); };
    Handlers[u"abtnFV01SClick"_s] = [this](const TDclEvent& e) { chooseAccount(e.Sender); };
    // What a station of departure or destination should fill is not settled: the buttons choose nothing.
    Handlers[u"abtnFV02SClick"_s] = [](const TDclEvent&) {};
    Handlers[u"mnuImportFromExcelClick"_s] = [this](const TDclEvent&) { ImportFromSpreadsheet(*this); };
}

void TfrmSfView::BindDocument(TArcDocSetOrOne* document) {
    // The cast gives null for a document of another type, which the pickers test for before they
    // touch the invoice.
    sf_ = dynamic_cast<TSFInternal*>(document);
    TGoodsGridView::BindDocument(document);
}

TValue* TfrmSfView::columnValue(TArcAddition* item, int column) const {
    auto* row = dynamic_cast<TSFAddition*>(item);
    if (!row)
        return nullptr;
    // The order must match the headings given to makeGoodsGrid in buildLayout. Column 0 is the row
    // number and has no value; column 3, "Ед.изм.", gives the unit's name, and column 7 is past
    // the end and gives nullptr.
    TValue* const values[] = {nullptr,     row->TnCode, row->EdIzm->Amount(), row->EdIzm->NameValue(),
                              row->Price1, row->Desc,   row->Price2};
    return column >= 0 && column < int(std::size(values)) ? values[column] : nullptr;
}

void TfrmSfView::showEvent(QShowEvent* event) {
    // Asked again at each showing, so the menu follows a change in availability between two
    // showings.
    const bool available = ImportAvailable(*this);
    if (QAction* item = action(u"mnuImportFromExcel"_s))
        item->setVisible(available);
    if (QAction* menu = action(u"mnuImport"_s))
        menu->setVisible(available);
    TGoodsGridView::showEvent(event);
}

TFirmLabel* TfrmSfView::blockOfButton(QObject* button) const {
    if (!sf_ || !button)
        return nullptr;
    // Position 7 holds the block's digit: "abtnFV03A" gives 3, the payer. A name that is too short
    // or has no digit there converts to 0 and ends in the default case.
    switch (button->objectName().mid(7, 1).toInt()) {
        case 1:
            return sf_->Supplier;
        case 2:
            return sf_->Sender;
        case 3:
            return sf_->Payer;
        case 4:
            return sf_->Receiver;
        default:
            return nullptr;
    }
}

void TfrmSfView::chooseOrganisation(QObject* button) {
    TFirmLabel* block = blockOfButton(button);
    if (!block)
        return;
    // The answer counts the choices from 1 in the order listed; any other answer leaves the block
    // as it was.
    const int answer = ChoiceDialog(false, u"Выбор организации"_s, QString(), {u"Российская"_s, u"Иностранная"_s});
    if (answer == 1)
        ChooseDomesticParty(*this, block);
    else if (answer == 2)
        ChooseForeignParty(*this, block, nullptr);
}

void TfrmSfView::chooseAccount(QObject* button) {
    if (!sf_ || !button)
        return;
    const int answer = ChoiceDialog(false, u"Вид счета"_s, QString(), {u"Рублевый"_s, u"Валютный"_s});
    if (answer < 1)
        return;
    // Dropping "abtn" from the button's name leaves the name of the value: "abtnFV01S" looks up
    // "FV01S".
    auto* account = dynamic_cast<TValue*>(sf_->FindHeaderValue(button->objectName().mid(4), 3));
    if (!account)
        return;
    auto* block = account->FindOwner<TFirmLabel>();
    // The taxpayer number comes from the block that owns the account, and stays empty if there is
    // no such block or no number box in it.
    const QString inn = block && block->Inn ? block->Inn->GetText().trimmed() : QString();
    // The book's answer lands in a box of its own; only its account number goes into the invoice.
    const auto chosen = std::make_unique<TSchet>(u"Schet"_s, nullptr, QStringList(5));
    const QString caption = button->isWidgetType() ? static_cast<QWidget*>(button)->toolTip() : QString();
    // The first choice, the rouble account, becomes kind 1 and the currency account kind 0.
    const int kind = answer == 1 ? 1 : 0;
    const auto& pick = DclPartyBooks().Accounts;
    // A picker set in DclPartyBooks takes the place of SelectOrgAccount; with either, a result
    // other than 1 leaves the invoice unchanged.
    if ((pick ? pick(kind, inn, chosen.get(), caption) : SelectOrgAccount(kind, inn, chosen.get(), caption)) != 1)
        return;
    account->SetText(chosen->Schet()->GetText());
    RebindNode(account);
}
