/*
 * Runs the older deal passport window, whose boxes come from the layout tables. Clicks arrive
 * through Handlers by name; the entries that edit the passport fetch it at the moment of the
 * click, do nothing without one, and hand its parts to a picker or the bank dialog. A choice is
 * written into the passport's values first and the nodes concerned are then rebound, so that the
 * boxes show it. The sheet code drives the look: RefreshView derives from it the visible taxpayer
 * number, the group titles, the buttons and the access to the barter page.
 */
#include "ui/passport/PassportView.h"

#include "core/ui/ChoiceDialog.h"
#include "core/ui/ExtValueControl.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/Bank.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/passport/PassportInternal.h"
#include "model/passport/PassportParts.h"
#include "model/passport/PasspNumber.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "ui/docwindow/DocPickers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Zero-based position in the notebook; it must match the place of the barter page in
// kPassportPages, the third entry.
constexpr int kBarterPage = 2;

// The captions of the groups that change between the older bank passport and the barter passport.
struct SheetCaptions {
    const char16_t* exporter;
    const char16_t* importer;
    const char16_t* bank;
    const char16_t* bankDetails;
    const char16_t* signingBank;
};
constexpr SheetCaptions kBankCaptions{u"Экспортер", u"Импортер", u"БАНК",
                                      u"Сведения о банке, код по ОКПО которого указан в № ПС",
                                      u"БАНК, подписавший ПС"};
constexpr SheetCaptions kBarterCaptions{u"Росс. лицо", u"Иностр. лицо", u"Уполномоч.МВЭС",
                                        u"Сведения об Управлении, уполномоченном МВЭС России", u"БАНК/ФИЛИАЛ"};

}  // namespace

// The shared handlers go in before the window's own, so an own entry under the same key would
// replace the shared one.
TfrmPassport::TfrmPassport(QWidget* parent) : TPassportWindow(u"TfrmPassport"_s, parent) {
    setWindowTitle(u"Паспорт сделки"_s);
    resize(900, 700);
    buildLayout();
    installCommonHandlers();
    installHandlers();
}

void TfrmPassport::Loaded() {
    // Without the notebook, or with fewer than three pages, barterPage_ stays null and RefreshView
    // leaves out the page handling.
    if (auto* pages = findChild<QStackedWidget*>(u"OvcNotebook"_s))
        barterPage_ = pages->widget(kBarterPage);
    TPassportWindow::Loaded();
}

void TfrmPassport::installHandlers() {
    // Two buttons share this handler and differ by tag: abtnPB_IMEX has tag 1 and sets the
    // direction of the referenced passport, while abtnGR01 has tag 0 and sets the type of this
    // one.
    Handlers[u"abtnGR01Click"_s] = [this](const TDclEvent& e) {
        if (vcl::tag(e.Sender) == 1)
            chooseReferencedDirection();
        else
            ChooseFillMode(e.Sender);
    };
    // The foreign party is the exporter of an import passport and the importer of the others; it is
    // looked for among the partners of the resident.
    Handlers[u"abtnEXPClick"_s] = [this](const TDclEvent&) {
        TPassportInternal* p = Passport();
        if (p && p->IsImport())
            ChooseForeignFirm(*this, p->Exporter, p->Importer->Inn->GetText());
        else if (p)
            ChooseDomesticFirm(*this, p->Exporter);
    };
    Handlers[u"abtnIMPClick"_s] = [this](const TDclEvent&) {
        TPassportInternal* p = Passport();
        if (p && p->IsImport())
            ChooseDomesticFirm(*this, p->Importer);
        else if (p)
            ChooseForeignFirm(*this, p->Importer, p->Exporter->Inn->GetText());
    };
    // Makes a click handler from a picker and a pointer to a member of the firm block. The block
    // is looked up at click time, not here, so the handler follows whichever passport is bound
    // when the button is pressed.
    const auto onBlock = [this](void (*pick)(TDocShowForm&, TValue*), TValue* TFirmLabel::*item, bool exporter) {
        return [this, pick, item, exporter](const TDclEvent&) {
            if (TPassportInternal* p = Passport())
                pick(*this, (exporter ? p->Exporter : p->Importer)->*item);
        };
    };
    Handlers[u"abtnKategorExpClick"_s] = onBlock(&PickEnterpriseCategory, &TFirmLabel::Kateg, true);
    Handlers[u"abtnKategorImpClick"_s] = onBlock(&PickEnterpriseCategory, &TFirmLabel::Kateg, false);
    Handlers[u"abtnSOATOExpClick"_s] = onBlock(&PickOkatoCode, &TFirmLabel::Soato, true);
    Handlers[u"abtnSOATOImpClick"_s] = onBlock(&PickOkatoCode, &TFirmLabel::Soato, false);
    Handlers[u"abtnPlatValClick"_s] = [this](const TDclEvent&) {
        if (TPassportInternal* p = Passport())
            ChooseCurrency(*this, p->Contract->PayValuta);
    };
    Handlers[u"abtnKontrUPClick"_s] = [this](const TDclEvent&) {
        if (TPassportInternal* p = Passport())
            PickSettlementForm(*this, p->Contract->Uslov->CodeForm()->Code());
    };
    Handlers[u"abtnKontrFRClick"_s] = [this](const TDclEvent&) {
        if (TPassportInternal* p = Passport())
            PickPaymentTerm(*this, p->Contract->Uslov->CodeVal()->Code());
    };
    Handlers[u"abtnP0_1Click"_s] = [this](const TDclEvent& e) { bankDialog(e.Sender); };
    Handlers[u"lblP_33Click"_s] = [this](const TDclEvent& e) { labelClick(e.Sender); };
    // A ticked box is stored as "*" and an unticked one as a single space, not as an empty text. A
    // click while the passport is not idle is ignored and neither writes the value nor marks the
    // passport as modified.
    Handlers[u"dbeP_33Click"_s] = [this](const TDclEvent& e) {
        TPassportInternal* p = Passport();
        auto* box = qobject_cast<QCheckBox*>(e.Sender);
        if (!p || !box || !p->IsIdle())
            return;
        p->P_33->SetText(box->isChecked() ? u"*"_s : u" "_s);
        p->SetModified(true);
    };
}

void TfrmPassport::ChooseFillMode(QObject*) {
    TPassportInternal* p = Passport();
    if (!p)
        return;
    // Must come before SetFillMode: FillModeChanged compares the passport's direction with the
    // remembered one, and a direction remembered after the change would equal the new one, so
    // exporter and importer would not be exchanged.
    rememberDirection();
    int code = p->SheetCode();
    if (code < 1 || code > 3)
        code = 2;
    // The 0 and 2 select the lines of kMessages on offer, while the answer counts from 1: the
    // third line, barter, comes back as 3 and is used directly as the sheet code. An answer
    // outside 1 to 3 leaves the passport as it was.
    const int answer = ChoiceDialogFromStrings(true, u"Тип паспорта сделки"_s, QString(), kMessages, 0, 2, false, code);
    if (answer < 1 || answer > 3)
        return;
    SetFillMode(answer);
    RebindNode(p->TypeValue());
}

void TfrmPassport::chooseReferencedDirection() {
    TPassportInternal* p = Passport();
    if (!p)
        return;
    const int current = p->PB_ValPasImEx->GetAsInteger();
    const int answer = ChoiceDialogFromStrings(true, u"Тип паспорта сделки"_s, QString(), kMessages, 0, 1, false,
                                               current == 1 || current == 2 ? current : 2);
    if (answer < 1 || answer > 2)
        return;
    p->PB_ValPasImEx->SetAsInteger(answer);
    RebindNode(p->PB_ValPasImEx);
}

// The button's tag, set in the layout table, decides where the answer goes. Each case starts the
// dialog with the code already stored in its own target and writes nothing when the dialog is
// cancelled. An unknown tag does nothing.
void TfrmPassport::bankDialog(QObject* button) {
    TPassportInternal* p = Passport();
    if (!p)
        return;
    // Cannot be null here, since ResidentBlock gives null just when there is no passport, and that
    // was checked above.
    TFirmLabel* resident = ResidentBlock();
    switch (vcl::tag(button)) {
        case 0:
            if (const auto bank = AskBank(resident, p->ImpBank->OkpoText->Number->GetText())) {
                p->ImpBank->OkpoText->Number->SetText(bank->Code);
                p->ImpBank->Name->SetText(bank->Name);
                p->ImpBank->Adress->SetText(bank->Address);
                // This case alone takes the account from the dialog back into the resident's
                // block, which is why that block is rebound as well. The other two cases use the
                // resident merely to start the dialog.
                resident->LicN->SetText(bank->Account);
                RebindNode(p->ImpBank);
                RebindNode(p->Header);
                RebindNode(resident);
            }
            break;
        case 1:
            if (const auto bank = AskBank(resident, p->PodpBank->OkpoText->Number->GetText())) {
                p->PodpBank->OkpoText->Number->SetText(bank->Code);
                p->PodpBank->Name->SetText(bank->Name);
                p->PodpBank->Adress->SetText(bank->Address);
                RebindNode(p->PodpBank);
            }
            break;
        case 2:
            if (const auto bank = AskBank(resident, p->PB_ValPasNum->Name_1->GetText())) {
                // The referenced passport takes the code alone; the name, address and account from
                // the dialog are dropped.
                p->PB_ValPasNum->Name_1->SetText(bank->Code);
                RebindNode(p->PB_ValPasNum);
            }
            break;
        default:
            break;
    }
}

// The names tie label and box together: "lblP_33" loses its first three letters, "P_33" remains
// and "dbeP_33" is looked for. A label without a check box of that name is ignored.
void TfrmPassport::labelClick(QObject* label) {
    const QString name = label ? label->objectName() : QString();
    if (!name.startsWith(u"lbl"_s))
        return;
    auto* box = findChild<QCheckBox*>(u"dbe"_s + name.mid(3));
    if (!box)
        return;
    FocusBox(box);
    // click() toggles the box and emits clicked() as a user's click would; setChecked() would not
    // emit clicked().
    box->click();
}

void TfrmPassport::showControl(const QString& name, bool visible) {
    if (auto* control = findChild<QWidget*>(name))
        control->setVisible(visible);
}

// The group is addressed through a box inside it: the search starts at the control, climbs from
// parent to parent and renames the first group box it meets. Moving a box to another group in the
// layout therefore moves the title with it. An unknown name, or a box outside any group, changes
// nothing.
void TfrmPassport::setGroupTitle(const QString& control, const QString& title) {
    for (QWidget* w = findChild<QWidget*>(control); w; w = w->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(w)) {
            group->setTitle(title);
            return;
        }
}

// With a sheet code outside 1 to 3 the two firm blocks are still rebound, but the states of the
// taxpayer numbers, the titles and the barter page keep what they had.
void TfrmPassport::RefreshView() {
    TPassportInternal* p = Passport();
    if (!p)
        return;
    const int sheet = p->SheetCode();
    if (sheet >= 1 && sheet <= 3) {
        // Just one taxpayer number is editable at a time, that of the resident's side: on sheet 2
        // the importer's is editable and the exporter's hidden, on sheets 1 and 3 it is the
        // reverse. The states are set before the rebinding below, so that the blocks are bound
        // with them.
        const bool importer = sheet == 2;
        p->Exporter->Inn->SetState(importer ? fsHidden : fsEditable);
        p->Importer->Inn->SetState(importer ? fsEditable : fsHidden);
    }
    {
        // The braces limit the binding state to the two rebinds; the titles and visibility below
        // are set after it has ended.
        const TDocStateScope binding(*p, dsBinding, p->GetState());
        RebindNode(p->Exporter);
        RebindNode(p->Importer);
    }
    if (sheet < 1 || sheet > 3)
        return;
    // After the blocks: their binding shows the labels that go with their boxes.
    setGroupTitle(u"dbeNUMPRED"_s, sheet == 1   ? u"Разрешение на отсрочку"_s
                                   : sheet == 2 ? u"Разрешение на предварительную оплату"_s
                                                : u"Разрешение МВЭС России"_s);
    const bool barter = sheet == 3;
    auto* arrow = findChild<QWidget*>(u"abtnP0_1"_s);
    if (arrow)
        arrow->setVisible(!barter);
    // The bank code box and the bank name box share the one arrow. On a barter sheet it is hidden
    // and also taken off both boxes; on the other sheets it is given back to them.
    for (const QString& box : {u"dbeP0_1"_s, u"dbeP2"_s})
        if (auto* control = findChild<TExtValueControl*>(box))
            control->SetAddButton(barter ? nullptr : arrow);
    const SheetCaptions& captions = barter ? kBarterCaptions : kBankCaptions;
    setGroupTitle(u"dbeP5"_s, QString::fromUtf16(captions.exporter));
    setGroupTitle(u"dbeP8"_s, QString::fromUtf16(captions.importer));
    setGroupTitle(u"dbeP0_1"_s, QString::fromUtf16(captions.bank));
    setGroupTitle(u"dbeP2"_s, QString::fromUtf16(captions.bankDetails));
    setGroupTitle(u"dbeP02"_s, QString::fromUtf16(captions.signingBank));
    setGroupTitle(u"dbeP21"_s, u"От Банка"_s);
    for (const QString& name : {u"lblCountryExp"_s, u"abtnCountryExp"_s, u"lblP_33"_s})
        showControl(name, !barter);
    for (const QString& name :
         {u"lblValPasName"_s, u"abtnPB_IMEX"_s, u"abtnPB_P0_1"_s, u"lblSepPB_P0_2"_s, u"lblSepPB_P0_3"_s})
        showControl(name, barter);
    // Hidden on every known sheet. It has to stay after the rebinds, which can show labels again.
    showControl(u"lblPB_P01"_s, false);
    // The barter page is no page of a bank passport: it is left when shown and cannot be turned to.
    if (barterPage_) {
        // The page is disabled and flagged but stays in the stack, so the positions of the pages
        // do not change.
        barterPage_->setEnabled(barter);
        barterPage_->setProperty("PageHidden", !barter);
        auto* pages = qobject_cast<QStackedWidget*>(FNotebook);
        // Goes back to the first page only if the barter page is the one showing; a user on the
        // contract page stays there.
        if (!barter && pages && pages->currentWidget() == barterPage_)
            pages->setCurrentIndex(0);
    }
}
