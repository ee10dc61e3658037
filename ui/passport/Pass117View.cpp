/*
 * Sets up the window for a transaction passport under Instruction 117-I and the actions behind its
 * buttons. The constructor builds the layout and then registers handlers by name in Handlers. They
 * fetch the current passport through Passport() at the moment of the click and do nothing when
 * there is none. Picked values go straight into the passport's nodes, and RebindNode is then
 * called for the nodes concerned.
 */
#include "ui/passport/Pass117View.h"

#include "core/ui/ChoiceDialog.h"
#include "core/ui/DrawGridEvents.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/passport/PasspNumber.h"
#include "model/passport/PassportInternal.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/docwindow/DocPickers.h"

using namespace Qt::Literals::StringLiterals;

// installHandlers comes last, so an entry it sets replaces one registered earlier under the same
// name.
TfrmPass117::TfrmPass117(QWidget* parent) : TPassportWindow(u"TfrmPass117"_s, parent) {
    setWindowTitle(u"Паспорт сделки по инструкции № 117-И"_s);
    resize(900, 760);
    buildLayout();
    installCommonHandlers();
    installHandlers();
}

void TfrmPass117::Loaded() {
    // The search covers grids at any depth, so the layout must already exist; without the shared
    // events object the grids are left as they are.
    if (dmDrawGridEvents)
        for (TDrawGrid* grid : findChildren<TDrawGrid*>())
            dmDrawGridEvents->AssignHandlers(grid);
    TPassportWindow::Loaded();
}

// Asks nothing: the direction is remembered first, while the former fill mode is still set, and
// then the mode becomes 9.
void TfrmPass117::ChooseFillMode(QObject*) {
    rememberDirection();
    SetFillMode(9);
}

void TfrmPass117::installHandlers() {
    Handlers[u"abtnGR01Click"_s] = [this](const TDclEvent&) { chooseOldDirection(); };
    Handlers[u"abtnP5Click"_s] = [this](const TDclEvent&) {
        TPassportInternal* p = Passport();
        if (!p)
            return;
        ChooseDomesticFirm(*this, p->Exporter);
        // Looked at after the dialog, so the flag is set only if the exporter still has no
        // address; blanks alone count as none.
        if (p->Exporter->Adress->GetText().trimmed().isEmpty())
            p->ComposeAddress = true;
    };
    Handlers[u"abtnP8Click"_s] = [this](const TDclEvent&) {
        if (TPassportInternal* p = Passport())
            ChooseForeignFirm(*this, p->Importer, p->Exporter->Inn->GetText());
    };
    // The bank code of the passport made before 18 June 2004.
    Handlers[u"abtnP0_1Click"_s] = [this](const TDclEvent&) {
        TPassportInternal* p = Passport();
        if (!p)
            return;
        // The present code is handed to the picker; without a chosen bank it stays as it was.
        if (const auto bank = AskBank(ResidentBlock(), p->POld_PasNum->Name_1->GetText())) {
            p->POld_PasNum->Name_1->SetText(bank->Code);
            RebindNode(p->POld_PasNum);
        }
    };
    // The bank that signed the passport: its code is the first part of the number.
    Handlers[u"abtnP0_3AClick"_s] = [this](const TDclEvent&) {
        TPassportInternal* p = Passport();
        if (!p)
            return;
        if (const auto bank = AskBank(p->Importer, p->PodpBank->OkpoText->Number->GetText())) {
            p->PodpBank->OkpoText->Number->SetText(bank->Code);
            p->PodpBank->Name->SetText(bank->Name);
            p->PodpBank->Adress->SetText(bank->Address);
            RebindNode(p->PodpBank);
            // The header is rebound although none of its fields is written here, because the
            // bank's code forms part of the passport number.
            RebindNode(p->Header);
        }
    };
    Handlers[u"abtnPB_P0_3AClick"_s] = [this](const TDclEvent&) {
        if (TPassportInternal* p = Passport(); p && AskBank(nullptr, QString()))
            RebindNode(p->PB_ValPasNum);
    };
    Handlers[u"FullAddrFromDet"_s] = [this](const TDclEvent&) { fullAddressFromParts(); };
}

void TfrmPass117::chooseOldDirection() {
    TPassportInternal* p = Passport();
    if (!p)
        return;
    // Finds the preselected type: the stored one if it is 1 to 3, else the header's code with 9
    // read as 3, else 2. A stored 0 with header code "9" gives 3; with an empty header code, toInt
    // yields 0 and the result is 2.
    int current = p->POld_ValPasImEx->GetAsInteger();
    if (current < 1 || current > 3) {
        current = p->Header->Nam117_4->Code()->GetText().trimmed().toInt();
        if (current == 9)
            current = 3;
        if (current < 1 || current > 3)
            current = 2;
    }
    const int answer =
        ChoiceDialogFromStrings(true, u"Тип паспорта сделки"_s, QString(), kMessages, 0, 2, false, current);
    // An answer outside 1 to 3 leaves the stored type untouched.
    if (answer < 1 || answer > 3)
        return;
    p->POld_ValPasImEx->SetAsInteger(answer);
    RebindNode(p->POld_ValPasImEx);
}

void TfrmPass117::fullAddressFromParts() {
    TPassportInternal* p = Passport();
    if (!p)
        return;
    p->ComposeExporterAddress();
    // The address field is looked up by object name and enabled once the address is composed; a
    // layout without it is simply passed over.
    if (auto* address = findChild<QWidget*>(u"dbeP6"_s))
        address->setEnabled(true);
}
