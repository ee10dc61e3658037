// The export register window (kind 70): its pages, and what it does beyond the registers' goods items
// and customs-code redraw.
#include "platform/vcl/Component.h"
#include "ui/transit/RegisterView.h"

#include "core/data/Souz.h"
#include "model/boxes/Custom.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/transit/DKDParts.h"
#include "model/transit/Pril8Internal.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/transit/TransitParties.h"
#include "ui/transit/TransitPickers.h"
#include "ui/transit/TransitVersions.h"

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace {

// Entries in a box string are split by '|'. The part after '>' names the handler, '#' gives the
// control's tag and '~' the button's hint. The tags are a contract with installHandlers: for
// abtnGR02Click the sender's entries carry 1 and the receiver's 2, and abtnG26 carries 0.
// REG_DATE_BOX is joined with the literals beside it at compile time, so those neighbours have to
// supply the '|' on both sides.
const TBoxRow kPril8General[] = {
    {u"Декларация",
     u"dbeG07|dbeN_BLANKGTD|" REG_DATE_BOX(u"G542") u"|dbePRIM+|check:dbeGTD_CUSTOM' Оригинал ГТД в таможне"},
    {u"ОТПРАВИТЕЛЬ",
     u"lab:pnlSender#1>abtnGR02Click'ОТПРАВИТЕЛЬ|dbeOTPRAV+|dbeG023+|dbeINN_SENDER|dbeOKPO_SNDR|dbeKPP|"
     u"dbeSNDR_UK_N|"
     u"dbeSNDR_UK_D|dbeG024A|abtnG024A>abtnG024AClick|dbeG024B|abtnG024B>abtnG024BClick|dbeSND_OGRN|"
     u"abtnGR02#1>abtnGR02Click~Отправитель"},
    {u"ПОЛУЧАТЕЛЬ",
     u"lab:pnlReceiver#2>abtnGR02Click'ПОЛУЧАТЕЛЬ|dbeG082+|dbeG083+|dbeG17C|dbeG17CN|"
     u"abtnG17C>abtnG17CClick~Страна получателя|dbeG17A|dbeG17AN|abtnG17A>abtnG17CClick~Страна "
     u"назначения|"
     u"abtnGR08#2>abtnGR02Click~Получатель"},
    {u"ТАМОЖНЯ ОТПРАВЛЕНИЯ",
     u"dbeKODT_OTPR!Have=dbeKODT_OTPRHaveChanged|abtnKODT_OTPR>abtnCustomClick|dbeTAM_NAIM+"
     u"|" REG_DATE_BOX(u"DATA_"
                       u"OU"
                       u"T") u"|dbeN_SHT|dbeNUM_LNP_O|dbeCODELNP_O|abtnCODELNP_O>"
                             u"abtnCustomClick|" REG_DATE_BOX(
                                 u"D_"
                                 u"UVEDOM"
                                 u"L") u"|dbeCUSTOMPOST!Have=dbeKODT_"
                                       u"OTPRHaveChanged|abtnCUSTOMPOST>"
                                       u"abtnCustomClick|"
                                       u"dbeFTELEXTOTO|" REG_DATE_BOX(u"DTELEXTOT"
                                                                      u"O") u"|dbeG26|abtnG26#0>"
                                                                            u"abtnG26Click~Вид "
                                                                            u"транспортных средств"},
    {u"ТОВАРЫ:", u"dbeG05|dbeG05_FULL|dbeG05_OUT|dbeG06|dbeG222|dbeG222_OUT"},
};

// Adjacent literals join without a gap: the pieces "D_", "LOADRE" and "Q" make the one field name
// D_LOADREQ. The combo has to stay named dbeG32, because installHandlers looks it up by that name,
// and abtnVIDTRANS needs a tag other than 0 to reach the goods branch of abtnG26Click.
const TBoxRow kPril8Cargo[] = {
    {u"ТОВАР",
     u"combo:dbeG32!Change=dbeG32Change~Номер "
     u"товара|dbeKOD_TOV|abtnTnvedCode>abtnTnvedCodeClick|dbeTOVAR+|dbeG37|"
     u"dbeBRUTTO|dbeNETTO|dbeG32_DKDMDP|dbeMDP_LIST_N|dbePRIM_T+|" REG_DATE_BOX(
         u"DTELEXTOTT") u"|dbeFTELEXTOTT|"
                        u"dbeG53T|abtnTypeDoc>abtnTypeDocClick|dbeG07_NMDP|dbeCUSTOM_OUT!Have=dbeKODT_"
                        u"OTPRHaveChanged|"
                        u"abtnCUSTOM_OUT>abtnCustomClick|" REG_DATE_BOX(
                            u"DATA_"
                            u"OUT"
                            u"T") u"|dbeN_LNP_OUT|dbeN_TR|"
                                  u"dbeSHIPNAME+|dbeG35_"
                                  u"GTD|" REG_DATE_BOX(
                                      u"D_"
                                      u"LOADRE"
                                      u"Q") u"|dbeN_LOADREQ|dbeN_"
                                            u"CONT+|dbeG45|"
                                            u"dbeVIDTRANS|"
                                            u"abtnVIDTRANS#1>"
                                            u"abtnG26Click|dbe_"
                                            u"VIDTRANS+|"
                                            u"dbeG315|dbeG317C|"
                                            u"abtnG317C>"
                                            u"abtnG317CClick~"
                                            u"Ввод кода "
                                            u"ДЕИ|dbe_G317C|"
                                            u"dbeG442"
                                            u"|" REG_DATE_BOX(u"G442"
                                                              u"D") u"|dbeCUSTO"
                                                                    u"M_LNP|"
                                                                    u"abtnCUSTO"
                                                                    u"M_LNP>"
                                                                    u"abtnCusto"
                                                                    u"mClick|"
                                                                    u"dbeN_"
                                                                    u"RETURN"
                                                                    u"|" REG_DATE_BOX(u"D_RETURN")},
};

const TBoxRow kPril8Documents[] = {
    {u"Предшествующие документы", u"grid:dbeBDC_OUT*80x12"},
};

// std::size has to be given the same array as the pointer beside it. It is worked out at compile
// time, so a box added to a table needs no change here.
const TBoxPageRows kPril8Pages[] = {
    {u"Общее", kPril8General, std::size(kPril8General)},
    {u"Груз", kPril8Cargo, std::size(kPril8Cargo)},
    {u"Предшеств. документы", kPril8Documents, std::size(kPril8Documents)},
};

// A name ending in '{' opens a submenu and a lone '}' closes the innermost open one, so the two
// must balance. The last column names the click handler, or is null where the row has none.
const TBoxMenuRow kPril8Menu[] = {
    {u"mnuSys{", u"=", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGood{", u"Товар", 0, nullptr},
    {u"mnuGoodDel", u"Удалить", 0, u"mnuGoodDelClick"},
    {u"mnuGoodAdd{", u"Добавить", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"}", nullptr, 0, nullptr},
    {u"mnuGraph{", u"Графа", 0, nullptr},
    {u"}", nullptr, 0, nullptr},
};

}  // namespace

TRegisterDesign Pril8Design() {
    TRegisterDesign d;
    d.ClassName = u"TfrmPril8"_s;
    d.Caption = u"Учет вывоза по ГТД"_s;
    // The design holds the address of the table, not its rows. The table has static storage, so
    // the pointer stays good after the design is returned by value.
    d.Pages = kPril8Pages;
    d.PageCount = std::size(kPril8Pages);
    d.Menu = kPril8Menu;
    d.MenuCount = std::size(kPril8Menu);
    // The name goes in without the '{' that marks the submenu in kPril8Menu.
    d.HiddenMenus = {u"mnuGoodAdd"_s};
    return d;
}

// The base constructor runs first, so by the time installHandlers assigns its entries they replace
// those of the same name already in Handlers.
TfrmPril8::TfrmPril8(QWidget* parent) : TRegisterView(Pril8Design(), parent) {
    installHandlers();
}

// The mode follows the type code at index 0, whichever control sent the call. Without a register
// the mode stays as it was.
void TfrmPril8::ChooseFillMode(QObject*) {
    if (reg_)
        SetFillMode(reg_->TypeCodeOf(0));
}

// Items of another type, and null, fail the cast and are left untouched.
void TfrmPril8::GoodsAppended(TPrilAddition* item) {
    auto* exported = dynamic_cast<TPril8Addition*>(item);
    if (!exported)
        return;
    const double version = DeliveryProgramVersion();
    // The container numbers are locked only for a known version below the threshold: a hundredfold
    // value of 380 gives read-only, 381 gives editable, and a version of zero or less counts as
    // unknown and gives editable.
    exported->ContNumbers->SetState(version > 0 && VersionHundredfold(version) < 381 ? fsReadOnly
                                                                                     : fsEditable);
}

// Serves the buttons bound to abtnCustomClick in both the general and the goods tables. The value
// is found from the button itself, and a hidden or inapplicable one ends the call before the
// chooser opens.
void TfrmPril8::customsButton(QObject* sender) {
    TValue* value = ControlValue(*this, sender, 5, 5);
    if (!value || value->GetState() == fsHidden || value->GetState() == fsNotApplicable)
        return;
    TCustom* office = value->FindOwner<TCustom>();
    const std::optional<TChosenOffice> chosen = ChooseCustomsOffice(this, value->GetText());
    // A cancelled choice ends here, before anything has been written.
    if (!chosen)
        return;
    // What is offered to the other goods is a single value: the office's code when the value
    // belongs to a TCustom, otherwise the value itself. The name is set on this office but is not
    // passed on.
    TValue* offered = value;
    if (office) {
        office->Code()->SetText(chosen->Code);
        office->NameValue()->SetText(chosen->Name);
        rebind(office);
        offered = office->Code();
    } else {
        value->SetText(chosen->Code);
        rebind(value);
    }
    CopyValueToAllGoods(offered);
}

void TfrmPril8::installHandlers() {
    // The goods combo entered: the editor's text goes in and the item's number is the value being edited.
    if (auto* combo = findChild<QComboBox*>(u"dbeG32"_s)) {
        // The hook carries just the handler's name, so the entry in Handlers may be made after it.
        SetOnEnter(combo, [this](QObject* s) { RunHandler(u"dbeG32Enter"_s, s); });
        handlerNames_.append(u"dbeG32Enter"_s);
    }
    // An open editor is committed before currentValue_ moves to the goods number, so that its text
    // is dealt with while the old value is still current. If there is no goods item, currentValue_
    // stays as it was.
    Handlers[u"dbeG32Enter"_s] = [this](const TDclEvent&) {
        if (editorVisible() || memoEditorVisible())
            CommitEditor(false);
        if (TPrilAddition* item = Goods(reg_ ? reg_->CurrentItemIndex() : 0))
            currentValue_ = item->GoodNumber;
    };
    // The tag set in kPril8General picks the party: 1 the sender, 2 the receiver. Other tags do
    // nothing. The receiver's chooser is also given the sender.
    Handlers[u"abtnGR02Click"_s] = [this](const TDclEvent& e) {
        if (!reg_)
            return;
        if (vcl::tag(e.Sender) == 1)
            ChooseDomesticParty(*this, reg_->GetSender());
        else if (vcl::tag(e.Sender) == 2)
            ChooseForeignParty(*this, reg_->Receiver, reg_->GetSender());
    };
    Handlers[u"abtnG024AClick"_s] = [this](const TDclEvent&) {
        PickEnterpriseCategory(*this, field(u"G024A"_s));
    };
    Handlers[u"abtnG024BClick"_s] = [this](const TDclEvent&) { PickOkatoCode(*this, field(u"G024B"_s)); };
    // One handler serves two buttons. Tag 0 sets the transport kind of the whole register and
    // returns; the other button, abtnVIDTRANS with tag 1, works on the current goods item and then
    // offers the chosen code to the rest of the goods.
    Handlers[u"abtnG26Click"_s] = [this](const TDclEvent& e) {
        if (!reg_)
            return;
        if (vcl::tag(e.Sender) == 0) {
            PickTransportKind(*this, ButtonHint(e.Sender), reg_->GetCargo()->VidTransp);
            return;
        }
        auto* item = dynamic_cast<TPril8Addition*>(Goods(reg_->CurrentItemIndex()));
        // A null item or a refused choice stops here, so nothing is redrawn or copied.
        if (!item || !item->VidTranspT->Choose())
            return;
        rebind(item->VidTranspT);
        CopyValueToAllGoods(item->VidTranspT->Code());
    };
    Handlers[u"abtnTnvedCodeClick"_s] = [this](const TDclEvent&) {
        if (TValue* code = field(u"KOD_TOV"_s))
            pickCommodityCode(code, true);
    };
    Handlers[u"abtnTypeDocClick"_s] = [this](const TDclEvent&) {
        if (auto* item = dynamic_cast<TPril8Addition*>(Goods(reg_ ? reg_->CurrentItemIndex() : 0)))
            ChoosePrevDocKind(item->DocType);
    };
    Handlers[u"abtnG317CClick"_s] = [this](const TDclEvent& e) {
        TPrilAddition* item = Goods(reg_ ? reg_->CurrentItemIndex() : 0);
        // The state is read from the unit's code, so a unit that does not apply to this item opens
        // no picker.
        if (item && item->AddEdIzm->Code()->GetState() != fsNotApplicable)
            PickUnitOfMeasure(*this, ButtonHint(e.Sender), item->AddEdIzm);
    };
    // customsButton does not test reg_ itself, so the test has to be made here.
    Handlers[u"abtnCustomClick"_s] = [this](const TDclEvent& e) {
        if (reg_)
            customsButton(e.Sender);
    };
}
