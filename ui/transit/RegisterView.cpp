/*
 * Runs the register windows from a design record: the constructor builds the pages and fills a
 * table of named event handlers, and each handler works on the register held in reg_. Binding a
 * document sets reg_, which is null until then and again when the document is of another kind, so
 * the entry points test it before use. The usual path of an edit is to find the value, let a
 * picker or dialog change it, then rebind it so that the window shows the change. Goods changes
 * also keep the combo, the register's current item and the bound fields in step.
 */
#include "ui/transit/RegisterView.h"

#include "core/data/Souz.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/ValueDialogs.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDParts.h"
#include "model/transit/DocBook.h"
#include "model/transit/Pril6Internal.h"
#include "model/transit/PrilInternal.h"
#include "model/transit/TirInternal.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "ui/books/Pickers.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/transit/TransitPickers.h"
#include "ui/transit/TransitVersions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The first two characters of a line are the code written to the document, the rest is only shown.
// A new line must therefore start with its two-digit code.
const QStringList TRegisterView::kGuaranteeCodes = {
    u"00 - не применяется;                                        "_s,
    u"05 - предоставляется договор поручительства с иными лицами"_s,
    u"07 - товары перевозятся с таможенным сопровождением.       "_s};

// The base class is constructed before design_, so the class name is taken from the parameter. The
// design is copied, and the caller's record need not outlive the window.
TRegisterView::TRegisterView(const TRegisterDesign& design, QWidget* parent)
    : TValueDocView(design.ClassName, parent), design_(design) {
    setWindowTitle(design_.Caption);
    resize(980, 720);
    // The window has to be built first: the menus and buttons below are looked up by object name
    // among its children, and a name not found is passed over.
    buildWindow(design_.Pages, design_.PageCount, design_.Menu, design_.MenuCount);
    for (const QString& name : design_.HiddenMenus)
        if (auto* menu = findChild<QMenu*>(name))
            menu->menuAction()->setVisible(false);
    // The abtnG52CODEClick handler reads this list back under the same name, so "StrHolder" must
    // match in both places.
    if (design_.GuaranteePicker == TRegisterDesign::Guarantee::CodeList)
        addHolder(u"StrHolder"_s, kGuaranteeCodes);
    // The combo's append is the window's own and asks nothing.
    FAppendsGoodsUnasked = true;
    for (const QString& name : design_.InertButtons)
        if (auto* button = findChild<QAbstractButton*>(name))
            connect(button, &QAbstractButton::clicked, this, [] {});
    // The handlers go in before a document is bound. They capture the window, not the register,
    // and so work on whichever register is bound at the time of the click.
    installCommonHandlers();
    installDesignHandlers();
}

// Gives nullptr without a register, and also when the item is not a TPrilAddition, so callers test
// a single result.
TPrilAddition* TRegisterView::Goods(int n) const {
    return reg_ ? dynamic_cast<TPrilAddition*>(reg_->Item(n)) : nullptr;
}

// For a set, the register is its current document; otherwise it is the document itself. A null
// document or one of another type leaves reg_ null. The field is set before the base class binds,
// so it already holds the new register while that binding runs.
void TRegisterView::BindDocument(TArcDocSetOrOne* document) {
    auto* set = dynamic_cast<TArcDocSet*>(document);
    reg_ = dynamic_cast<TPrilInternal*>(set ? set->CurrentDocument() : document);
    TDocShowForm::BindDocument(document);
}

// The header wins when both it and the current goods item have a value of this name. A header
// match that is not a TValue does not stop the search. The item is the one current at the time of
// the call, so the result should not be kept across a change of goods item.
TValue* TRegisterView::field(const QString& name) const {
    if (!reg_)
        return nullptr;
    if (auto* value = dynamic_cast<TValue*>(reg_->FindHeaderValue(name, 5)))
        return value;
    TArcAddition* item = reg_->CurrentItem();
    return item ? dynamic_cast<TValue*>(item->FindValue(name, 5)) : nullptr;
}

void TRegisterView::rebind(TGraphParent* node) {
    // Null is accepted, so a caller can pass on a lookup's result without a test of its own.
    if (node)
        RebindNode(node);
}

// --- Direction and field states ----------------------------------------------------------------------------

void TRegisterView::ChooseFillMode(QObject*) {
    if (!reg_)
        return;
    // The order of DirectionButtons is part of the contract: the answer's number picks both the
    // letters of the direction and the sheet. An answer outside 1 to 4 counts as no choice.
    const int choice = ChoiceDialog(false, QString(), u"Подтверждение"_s, design_.DirectionButtons);
    TValue* direction = reg_->GetDocBook()->DocType;
    const bool chosen = choice >= 1 && choice <= 4;
    // Two letters per direction: choice 1 reads from position 0 and gives ИМ, choice 2 from
    // position 2 and gives ЭК, then ТР and ПР.
    if (chosen)
        direction->SetText(u"ИМЭКТРПР"_s.mid((choice - 1) * 2, 2));
    else if (design_.CancelEndsDirection)
        return;
    rebind(direction);
    // The sheet of the direction just chosen, not of the one the archive record still holds.
    static const int kChoiceSheets[] = {2, 1, 3, 4};
    // Choice 1 opens sheet 2 and choice 2 opens sheet 1; 3 and 4 keep their numbers. After a
    // cancel that goes on, there is no choice to index the table with, so the register's own type
    // code decides even under OfChoice.
    SetFillMode(design_.SheetRule == TRegisterDesign::Sheet::OfChoice && chosen ? kChoiceSheets[choice - 1]
                                                                                : reg_->TypeCodeOf(0));
}

void TRegisterView::RefreshView() {
    // The test belongs here because the state methods below use reg_ without one.
    if (reg_)
        applyVersionStates();
}

void TRegisterView::setFieldState(const QString& name, uint8_t state) {
    // The name may belong to the header, to the goods item or to both, so after the state is set
    // both places are searched and redrawn. Needs a bound register.
    reg_->SetStateByName(name, state);
    if (auto* value = dynamic_cast<TValue*>(reg_->FindHeaderValue(name, 5)))
        rebind(value);
    if (TArcAddition* item = reg_->CurrentItem())
        if (auto* value = dynamic_cast<TValue*>(item->FindValue(name, 5)))
            rebind(value);
}

void TRegisterView::applyVersionStates() {
    if (!design_.VersionStates)
        return;
    // Each state is written in both cases, locked or not, so a refresh after a change of version
    // also undoes what the former version had set.
    const double version = DeliveryProgramVersion();
    const bool dateLocked = DeliveryDateLocked(version);
    // With the date locked, DCDELIVERY is read-only, NUM_LNP_P opens and 1NUM_LNP_P does not
    // apply; otherwise DCDELIVERY and 1NUM_LNP_P are open and NUM_LNP_P is read-only.
    setFieldState(u"DCDELIVERY"_s, dateLocked ? fsReadOnly : fsEditable);
    setFieldState(u"NUM_LNP_P"_s, dateLocked ? fsEditable : fsReadOnly);
    setFieldState(u"1NUM_LNP_P"_s, dateLocked ? fsNotApplicable : fsEditable);
    const uint8_t cases = CaseFieldsLocked(version) ? fsReadOnly : fsEditable;
    for (const QString& name : {u"CASENUMBER"_s, u"CASEDATE"_s, u"FINED"_s, u"PAY_DATE"_s})
        setFieldState(name, cases);
    if (!design_.PreviousDocumentStates)
        return;
    // From 3.90 the previous document goes with the goods item, and the second and third receivers
    // are filled; the sign of the version does not count here.
    const bool itemDocuments = VersionHundredfold(version) >= 390;
    // The two groups always take opposite states: at 390 and above G40 and G40T are read-only and
    // the seven fields below are open, under 390 it is the reverse.
    for (const QString& name : {u"G40"_s, u"G40T"_s})
        setFieldState(name, itemDocuments ? fsReadOnly : fsEditable);
    for (const QString& name :
         {u"G40_T"_s, u"G40T_T"_s, u"G082S"_s, u"G083S"_s, u"G082T"_s, u"G083T"_s, u"N_TTH"_s})
        setFieldState(name, itemDocuments ? fsEditable : fsReadOnly);
}

// --- Goods -------------------------------------------------------------------------------------------------

void TRegisterView::GoodsAppended(TPrilAddition*) {}

void TRegisterView::GoodsChanged() {
    if (!reg_ || !FGoodsCombo)
        return;
    // Kept outside the block because the hold that supplies it ends there, while finishGoodsCombo
    // needs it after the hold is released.
    QWidget* edited = nullptr;
    {
        TGoodsComboHold hold(*this);
        edited = hold.Edited;
        TPrilAddition* appended = nullptr;
        // The last entry of the combo stands for a new item. With two goods items and three
        // entries, index 2 is the last, so item 3 is appended; index 0 or 1 only switches the
        // item.
        if (FGoodsCombo->currentIndex() == FGoodsCombo->count() - 1) {
            const int n = reg_->ItemCount() + 1;
            AddGoodsComboEntry(n);
            // The register stays in the loading state while the new item is made current and
            // filled, and leaves it at the end of this branch, before the binding state is set.
            TValueDocStateHold loading(reg_, dsLoading);
            reg_->SetCurrentItem(n);
            if (TArcAddition* item = reg_->Item(n)) {
                TArchivModule* module = DocArchivModule();
                // Without an archive module the item is loaded with an empty set of work areas,
                // and without a field table with work area 0.
                reg_->LoadNewItem(item, module ? module->GetWorkAreas() : TWorkAreaSet{},
                                  FFieldDescTable ? int16_t(FFieldDescTable->workArea()) : int16_t(0),
                                  FFillMode);
            }
            appended = Goods(n);
        }
        // Combo indexes start at 0, items at 1. The upper bound is kept at 1 or more because
        // std::clamp needs its low bound not above its high one; an index of -1 gives item 1.
        reg_->SetCurrentItem(std::clamp(FGoodsCombo->currentIndex() + 1, 1, std::max(reg_->ItemCount(), 1)));
        SetCurrentGoodsItem(reg_->CurrentItem());
        // The hook runs when the new item is already current but not yet bound, so what an
        // override sets in it is there when the fields are bound.
        if (appended)
            GoodsAppended(appended);
        // Declared after the combo hold and so released before it: the binding state ends while
        // the combo is still held.
        TValueDocStateHold binding(reg_, dsBinding);
        reg_->BindCurrentItem(this);
    }
    finishGoodsCombo(edited);
}

void TRegisterView::DeleteGoodsByNumber() {
    if (!reg_)
        return;
    const int count = reg_->ItemCount();
    int number = reg_->CurrentItemIndex();
    // The current item is offered as the default, but another may be typed within 1 to the item
    // count. The width follows the digits of the count: 12 items allow two. FAutoSaving is tested
    // after the dialog closes, since a save may have begun while it was open, and the command is
    // then given up.
    if (!AskInteger(QString(), u"Укажите номер товара"_s, u"Удалить товар №"_s, 1, count,
                    int(QString::number(count).size()), number) ||
        FAutoSaving)
        return;
    if (AskOnce(u"DeleteGoodNumber"_s, u"Удалить из декларации товар № "_s + QString::number(number),
                mdtConfirmation, rtl::mbOK | rtl::mbCancel, {}, {}, false,
                u"Больше не спрашивать"_s) != rtl::mrOk ||
        FAutoSaving)
        return;
    TGoodsCommandHold busy(*this, false);
    // Read before the deletion, because the deleted number need not be the current one.
    // DropGoodsComboEntry gets this old position with the new count and returns the item to show.
    const int current = reg_->CurrentItemIndex();
    reg_->DeleteItem(number, true);
    const int shown = DropGoodsComboEntry(current, reg_->ItemCount());
    reg_->SetCurrentItem(shown);
    SetCurrentGoodsItem(reg_->CurrentItem());
    {
        TValueDocStateHold binding(reg_, dsBinding);
        reg_->BindCurrentItem(this);
    }
    // This value belongs to the cargo, not to a goods item, so it is redrawn apart from the
    // binding of the current item.
    rebind(reg_->GetCargo()->tzGR05);
}

// --- Customs offices ---------------------------------------------------------------------------------------

TCustom* TRegisterView::customsOf(QObject* control, int from) const {
    // ControlValue takes a non-const window, hence the cast. The position from counts from 1 and
    // marks where the field name starts in the control's name: 4 after "dbe", 5 after "abtn".
    auto* self = const_cast<TRegisterView*>(this);
    TValue* value = ControlValue(*self, control, from, 5);
    return value ? value->FindOwner<TCustom>() : nullptr;
}

// The picker opens on the office's present code. Code and name are written together, and only
// after a choice; a null office or a cancel changes nothing and returns false.
bool TRegisterView::pickCustoms(TCustom* office) {
    if (!office)
        return false;
    const std::optional<TChosenOffice> chosen = ChooseCustomsOffice(this, office->Code()->GetText());
    if (!chosen)
        return false;
    office->Code()->SetText(chosen->Code);
    office->NameValue()->SetText(chosen->Name);
    rebind(office);
    return true;
}

void TRegisterView::customsButton(QObject* sender) {
    if (design_.CustomsRule == TRegisterDesign::Customs::ByTag) {
        TCustSender* departure = reg_->GetCustSender();
        // The order is that of the button tags, 1 to 4, so tag 3 fills PostDost. Another tag does
        // nothing. Field states are not consulted on this path.
        TCustom* const offices[] = {departure->CustSend, departure->CustOrder, reg_->GetOkdt()->PostDost,
                                    departure->LNPCustom};
        const int tag = vcl::tag(sender);
        if (tag >= 1 && tag <= 4)
            pickCustoms(offices[tag - 1]);
        return;
    }
    // The same lookup as customsOf, written out because the state of the value itself is needed
    // below, not only its office.
    TValue* value = ControlValue(*this, sender, 5, 5);
    TCustom* office = value ? value->FindOwner<TCustom>() : nullptr;
    if (!office || value->GetState() == fsHidden || value->GetState() == fsNotApplicable)
        return;
    // A read-only field can still be filled, but only after a Yes; hidden and not applicable
    // fields have already been turned away without a question.
    if (value->GetState() == fsReadOnly &&
        rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 u"Это поле в данном режиме не редактируется.\rВы действительно хотите его заполнить?"_s,
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    pickCustoms(office);
}

// --- Parties -----------------------------------------------------------------------------------------------

void TRegisterView::chooseParty(int tag, QObject*) {
    // The design's rule settles three things: the block to fill, its partner on the other side,
    // and whether the domestic or the foreign book opens. Needs a bound register, which the
    // calling handler checks.
    TFirmLabel* sender = reg_->GetSender();
    TFirmLabel* receiver = reg_->Receiver;
    TFirmLabel* block = nullptr;
    TFirmLabel* partner = nullptr;
    bool domestic = false;
    switch (design_.PartyRule) {
        case TRegisterDesign::Parties::BySheet: {
            if (tag != 1 && tag != 2)
                return;
            block = tag == 1 ? sender : receiver;
            partner = tag == 1 ? receiver : sender;
            if (FFillMode == 1 || FFillMode == 2) {
                // On sheet 1 the sender is domestic and the receiver foreign; on sheet 2 it is the
                // reverse. For the receiver on sheet 2 both comparisons are false, hence equal,
                // and the result is true.
                domestic = (FFillMode == 1) == (block == sender);
            } else {
                // Other sheets do not tell which side is domestic, so the user is asked. The first
                // button means domestic, and an answer below 1 ends without a change.
                const int answer =
                    ChoiceDialog(false, u"Выберите фирму:"_s, QString(), {u"Российская"_s, u"Иностранная"_s});
                if (answer < 1)
                    return;
                domestic = answer == 1;
            }
            break;
        }
        case TRegisterDesign::Parties::ByTag: {
            auto* carnet = dynamic_cast<TTirInternal*>(reg_);
            // Tags 3 and 4 are the further receivers, which only a TIR register has. For another
            // register they stay null and the test after the switch ends the call.
            TFirmLabel* const blocks[] = {sender, receiver, carnet ? carnet->Recver2 : nullptr,
                                          carnet ? carnet->Recver3 : nullptr};
            // Must come before the array is indexed with tag - 1.
            if (tag < 1 || tag > 4)
                throw rtl::Exception(u"Данная функция не реализована!\rОбратитесь к разработчику"_s);
            block = blocks[tag - 1];
            // Tags 2 to 4 are receivers: their partner is the sender, and they count as domestic
            // on an import.
            partner = tag == 1 ? receiver : sender;
            domestic = tag == 1 ? reg_->IsExport() : reg_->IsImport();
            break;
        }
        case TRegisterDesign::Parties::ByDirection:
            // Only tag 1 means the sender here; other tags fall to the receiver.
            block = tag == 1 ? sender : receiver;
            partner = tag == 1 ? receiver : sender;
            domestic = tag == 1 ? reg_->IsExport() : reg_->IsImport();
            break;
    }
    if (!block)
        return;
    if (domestic)
        ChooseDomesticParty(*this, block);
    else
        ChooseForeignParty(*this, block, partner);
}

// --- Handlers ----------------------------------------------------------------------------------------------

void TRegisterView::installCommonHandlers() {
    // The keys are the event names used in the layouts. Several controls may share one, as the
    // date buttons do with abtnDateClick, so such a handler finds its field through the event's
    // sender.
    Handlers[u"dbeG32Change"_s] = [this](const TDclEvent&) { GoodsChanged(); };
    Handlers[u"mnuGoodDelClick"_s] = [this](const TDclEvent&) { DeleteGoodsByNumber(); };
    Handlers[u"abtnDateClick"_s] = [this](const TDclEvent& e) { ::PickDate(*this, e.Sender, true); };
    // A customs code typed: its office's name and address are shown as the code gave them.
    const auto customsRedraw = [this](const TDclEvent& e) {
        // A control whose value does not lie in a customs block gives nullptr, and nothing is
        // redrawn.
        if (TCustom* office = customsOf(e.Sender, 4)) {
            rebind(office->NameValue());
            rebind(office->Adress());
        }
    };
    for (const QString& name :
         {u"dbeKODT_OTPRHaveChanged"_s, u"dbeG531HaveChanged"_s, u"CustomHaveChanged"_s})
        Handlers[name] = customsRedraw;
    // A country of a goods item or of the header named after the button, titled with its hint.
    const auto countryOfButton = [this](const TDclEvent& e) {
        // The value has to belong to a TCountry block; for a button that leads elsewhere the click
        // does nothing.
        if (TValue* value = ControlValue(*this, e.Sender, 5, 5))
            if (auto* country = value->FindOwner<TCountry>())
                ChooseCountry(*this, country, ButtonHint(e.Sender), QString());
    };
    for (const QString& name : {u"abtnG34Click"_s, u"abtnG17CClick"_s})
        Handlers[name] = countryOfButton;
}

void TRegisterView::installDesignHandlers() {
    Handlers[u"abtnTypeClick"_s] = [this](const TDclEvent& e) { ChooseFillMode(e.Sender); };
    const auto sender = [this](const TDclEvent&) {
        if (reg_)
            ChooseCountry(*this, reg_->GetSender()->Country, u"Страна отправления"_s, QString());
    };
    Handlers[u"abtnSendCountryClick"_s] = sender;
    Handlers[u"abtnSenderCountryClick"_s] = sender;
    // Settled once, by the window's class name, and captured by value because the handler outlives
    // this method.
    const QString targetCaption =
        design_.ClassName == u"TfrmTIR6" ? u"Страна наначения"_s : u"Страна назначения"_s;
    const auto target = [this, targetCaption](const TDclEvent&) {
        if (reg_)
            ChooseCountry(*this, reg_->Receiver->Country, targetCaption, QString());
    };
    Handlers[u"abtnRecCountryClick"_s] = target;
    Handlers[u"abtnTargetCountryClick"_s] = target;
    Handlers[u"abtnCountryDriveClick"_s] = [this](const TDclEvent&) {
        // Only a TPril6Internal has the Transfer block, so in windows on other registers this
        // click does nothing.
        if (auto* carrier = dynamic_cast<TPril6Internal*>(reg_))
            ChooseCountry(*this, carrier->Transfer->Country, u"Страна перевозчика"_s, QString());
    };
    Handlers[u"abtnTransportClick"_s] = [this](const TDclEvent& e) {
        if (reg_)
            PickTransportKind(*this, ButtonHint(e.Sender), reg_->GetCargo()->VidTransp);
    };
    const auto currency = [this](const TDclEvent& e) {
        if (!reg_)
            return;
        if (design_.CurrencyPicker == TRegisterDesign::Currency::OfButton) {
            ChooseCurrencyOfButton(*this, e.Sender);
            return;
        }
        auto* arrivals = dynamic_cast<TPril6Internal*>(reg_);
        // The delivery currency is filled only when the button is abtnG221_DELIV and the register
        // is a TPril6Internal. Otherwise the choice goes to the cargo's currency.
        const bool delivered = e.Sender && e.Sender->objectName() == u"abtnG221_DELIV";
        ChooseCurrency(*this, delivered && arrivals ? arrivals->DeliveVal : reg_->GetCargo()->Valute);
    };
    Handlers[u"abtnG221Click"_s] = currency;
    Handlers[u"abtnValutaClick"_s] = currency;
    // Builds a handler for one field name. The field is looked up at each click, so the code goes
    // to the goods item current then. A value found also means that reg_ is set, which the
    // direction test relies on.
    const auto commodity = [this](const QString& fieldName) {
        return [this, fieldName](const TDclEvent&) {
            if (TValue* code = field(fieldName))
                pickCommodityCode(code, !reg_->IsImport());
        };
    };
    Handlers[u"abtnTnvedCodeWaitClick"_s] = commodity(u"G33"_s);
    Handlers[u"abtnTnvedCodeDeliveClick"_s] = commodity(u"G33_DELIV"_s);
    Handlers[u"abtnTnvedCodeDelivClick"_s] = commodity(u"G33_DELIV"_s);
    Handlers[u"abtnEdIzmClick"_s] = [this](const TDclEvent& e) {
        // Without a register Goods returns nullptr whatever the number, so the 0 passed is never
        // used to reach an item.
        TPrilAddition* item = Goods(reg_ ? reg_->CurrentItemIndex() : 0);
        if (!item)
            return;
        if (design_.UnitPicker == TRegisterDesign::Unit::Picker) {
            PickUnitOfMeasure(*this, ButtonHint(e.Sender), item->AddEdIzm);
            return;
        }
        QString code;
        // The unit dialog reports a choice by returning 1; with another result the item keeps its
        // unit.
        if (SelectUnitOfMeasure(item->AddEdIzm->Code()->GetText(), code) == 1) {
            item->AddEdIzm->Code()->SetText(code);
            rebind(item->AddEdIzm);
        }
    };
    const auto previousKind = [this](const QString& fieldName) {
        return [this, fieldName](const TDclEvent&) {
            if (TValue* value = field(fieldName))
                ChoosePrevDocKind(value);
        };
    };
    Handlers[u"abtnTA_DOCClick"_s] = previousKind(u"TA_DOC"_s);
    Handlers[u"abtnG40T_TClick"_s] = previousKind(u"G40T_T"_s);
    Handlers[u"abtnDRV_PASSClick"_s] = [this](const TDclEvent&) {
        TValue* code = field(u"DRV_PASS"_s);
        // The field must belong to a TSpravValue. It makes the choice itself, and the whole block
        // is redrawn only when Choose reports success.
        if (auto* kind = code ? code->FindOwner<TSpravValue>() : nullptr; kind && kind->Choose())
            rebind(kind);
    };
    Handlers[u"abtnKTG_RCVRClick"_s] = [this](const TDclEvent&) {
        if (reg_)
            PickEnterpriseCategory(*this, reg_->Receiver->Kateg);
    };
    Handlers[u"abtnSOAT_RCVRClick"_s] = [this](const TDclEvent&) {
        if (reg_)
            PickOkatoCode(*this, reg_->Receiver->Soato);
    };
    Handlers[u"abtnG52CODEClick"_s] = [this](const TDclEvent& e) {
        if (!reg_)
            return;
        TValue* code = reg_->GetCargo()->CodeMer;
        if (design_.GuaranteePicker == TRegisterDesign::Guarantee::Book) {
            PickGuaranteeKind(*this, ButtonHint(e.Sender), code);
            return;
        }
        const QStringList lines = holderLines(u"StrHolder"_s);
        const int answer =
            ChoiceDialogFromStrings(false, ButtonHint(e.Sender), QString(), lines, 0, int(lines.size()) - 1);
        if (answer < 1)
            return;
        // Answers count from 1: the second line of the list starts with "05", so answer 2 writes
        // 05.
        code->SetText(lines.at(answer - 1).left(2));
        rebind(code);
    };
    Handlers[u"abtnDostVidClick"_s] = [this](const TDclEvent&) {
        if (!reg_)
            return;
        const int answer =
            ChoiceDialog(false, QString(), u"Выберите вид доставки"_s, {u"- ДТ1 -"_s, u"- ДТ2 -"_s});
        if (answer < 1)
            return;
        // The button's number itself is stored: 1 for ДТ1, 2 for ДТ2.
        reg_->GetCargo()->VidDost->SetText(QString::number(answer));
        rebind(reg_->GetCargo()->VidDost);
    };
    Handlers[u"antnPPNumberClick"_s] = [this](const TDclEvent&) {
        if (!reg_)
            return;
        TValue* number = reg_->GetOkdt()->Number;
        if (const int answer = ChoiceDialog(false, u"Номер П/П таможни назначения"_s, QString(),
                                            {u"- 1 -"_s, u"- 2 -"_s, u"- 3 -"_s});
            answer >= 1)
            number->SetText(QString::number(answer));
        // Redrawn after a cancel too; the value is then unchanged.
        rebind(number);
    };
    Handlers[u"abtnSignClick"_s] = [this](const TDclEvent&) {
        if (!reg_)
            return;
        TValue* sign = reg_->GetOkdt()->UnloadSign;
        if (const int answer =
                ChoiceDialog(false, u"Режим разгрузки"_s, QString(),
                             {u" \"F\" - полная "_s, u" \"P\" - частичная "_s, u" \"N\" - нет "_s});
            answer >= 1)
            sign->SetText(u"FPN"_s.mid(answer - 1, 1));
        // The letters follow the order of the buttons: answer 2 takes position 1 and stores P.
        // Buttons and letters must be reordered together.
        rebind(sign);
    };
    Handlers[u"abtnSTATIONOFFClick"_s] = [this](const TDclEvent& e) {
        if (TValue* station = ControlValue(*this, e.Sender, 5, 5))
            PickRailwayStation(*this, ButtonHint(e.Sender), station, nullptr);
    };
    const auto customs = [this](const TDclEvent& e) {
        // customsButton uses reg_ without a test, so it is made here.
        if (reg_)
            customsButton(e.Sender);
    };
    for (const QString& name : {u"abtnCustSendClick"_s, u"abtnCUSTOMClick"_s, u"abtnCUSTOMSClick"_s})
        Handlers[name] = customs;
    Handlers[u"abtnMoverClick"_s] = [this](const TDclEvent&) {
        if (auto* carrier = dynamic_cast<TPril6Internal*>(reg_))
            ChooseCarrier(*this, carrier->Transfer, design_.CarrierFill);
    };
    const auto party = [this](const TDclEvent& e) {
        // The tag set on the button in the layout tells chooseParty which side to fill, so both
        // event names can share this handler.
        if (reg_)
            chooseParty(vcl::tag(e.Sender), e.Sender);
    };
    Handlers[u"abtnGR0208Click"_s] = party;
    Handlers[u"abtnGR02Click"_s] = party;
}
