// The box commands of the transit declaration window: the parties of boxes 2, 8, 14 and 50 from the
// organisation books, the countries (boxes 15 and 17 guarded by their state), box 18 copied into box 21,
// the container flag, the currency of box 22, box A's warehouse and office, the customs offices, the
// stations, the commodity codes and the weights and values carried from box to box.
#include "ui/transit/DkdView.h"

#include "core/base/CommonRoutines.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphA.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Units.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/Valute.h"
#include "model/transit/DKDCommon.h"
#include "model/transit/DkdMainInternal.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "ui/books/Pickers.h"
#include "ui/declaration/DclParties.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/transit/TransitParties.h"
#include "ui/transit/TransitPickers.h"

#include <QAction>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers the pick buttons and change events of the boxes by writing into the value tree of dkd_
// and then calling rebind, which brings the new values back to the controls. Commands are lambdas
// stored in Handlers under the names that the layout tables give to the controls. The direction of
// the movement (isExport, isImport, isTransitRegime) decides which book opens and which box is
// copied into which. Change events that carry a value into another box do so with the document
// idle, so that loading and binding do not count as typing.
bool autoFillOn() {
    const TSettings* settings = Settings();
    return settings && settings->SetSpecial && SettingOn(settings->SetSpecial->AutoFill);
}

// Used by box18Into21 to choose between a reference to box 18 and a copy of its text. Missing
// settings, or settings without the SetSpecial group, count as off.
bool fillSmGraphOn() {
    const TSettings* settings = Settings();
    return settings && settings->SetSpecial && SettingOn(settings->SetSpecial->FillSmGraph);
}

// Tells an edit that touched nothing but outer spaces: "12 " against "12" is the same. If either
// value is missing the result is false, that is, changed, so callers that read NewValue have to
// test it for null themselves.
bool sameTrimmed(const TDclEvent& event) {
    return event.OldValue && event.NewValue && event.OldValue->trimmed() == event.NewValue->trimmed();
}

}  // namespace

// The key texts have to match the handler names in the page and menu tables letter for letter,
// since the name is the one link between a control and its command.
void TfrmDkdView::installHandlers() {
    Handlers[u"abtnGR01Click"_s] = [this](const TDclEvent& e) { ChooseFillMode(e.Sender); };
    installGoodsHandlers();
    installPartyHandlers();
    installBoxHandlers();
}

// --- Parties -----------------------------------------------------------------------------------------------

void TfrmDkdView::chooseBox2() {
    TFirmLabel* box2 = dkd_->tzGR02;
    // For an export the sender is domestic and for an import foreign, so the book is known at
    // once. For other kinds the country already in the box decides, and failing that the user.
    bool domestic = isExport();
    if (!isExport() && !isImport()) {
        if (box2->Country->NameValue()->GetText().trimmed().isEmpty()) {
            const int answer = ChoiceDialog(false, u"Из спраочника:"_s, QString(),
                                            {u"Российских организаций"_s, u"Иностранных организаций"_s});
            // Answers are numbered from 1, so anything below 1 means no choice was made and the
            // box stays as it was.
            if (answer < 1)
                return;
            domestic = answer == 1;
        } else {
            // 643 is the numeric ISO 3166 code of Russia; any other code opens the foreign book.
            domestic = box2->Country->Code()->GetText().trimmed() == u"643";
        }
    }
    if (domestic)
        ChooseDomesticParty(*this, box2);
    else
        ChooseForeignParty(*this, box2, dkd_->tzGR08);
}

void TfrmDkdView::chooseBox8() {
    // The receiver mirrors box 2: domestic for an import or the transit regime, foreign otherwise.
    bool domestic = isImport() || isTransitRegime();
    // Under the regime code 80 of a cargo declaration the sides turn round.
    if (ParseRegimeCode(dkd_->tzGR01->RCode()->GetText().trimmed()) == 80) {
        // An import under code 80 stays domestic if isTransitRegime() holds as well, and an export
        // becomes domestic. For example, an export starts with domestic false, code 80 sets it to
        // true and the domestic book opens. Other kinds keep the value worked out above.
        if (isImport())
            domestic = isTransitRegime();
        else if (isExport())
            domestic = true;
    }
    if (domestic)
        ChooseDomesticParty(*this, dkd_->tzGR08);
    else
        ChooseForeignParty(*this, dkd_->tzGR08, dkd_->tzGR02);
}

// The button commands look at dkd_ when they run, not when they are registered, so they can be
// installed before there is a document and do nothing while there is none.
void TfrmDkdView::installPartyHandlers() {
    Handlers[u"abtnGR02Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            chooseBox2();
    };
    Handlers[u"abtnGR08Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            chooseBox8();
    };
    Handlers[u"abtnGR14Click"_s] = [this](const TDclEvent& e) {
        if (!dkd_)
            return;
        // Boxes 14 and 50 share this command: the layout gives abtnFV50A the same handler name.
        // The sender's object name tells them apart, and any other name, or no sender, means box
        // 50.
        const bool box14 = e.Sender && e.Sender->objectName() == u"abtnGR14";
        ChooseDeclarantBlock(this, box14, box14 ? dkd_->tzGR14 : static_cast<TFirmLabel*>(dkd_->tzGR50));
    };
    Handlers[u"abtnCountry2Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            ChooseCountry(*this, dkd_->tzGR02->Country, u"Графа 2 - Страна"_s, QString());
    };
    Handlers[u"abtnCountry8Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            ChooseCountry(*this, dkd_->tzGR08->Country, u"Графа 8 - Страна"_s, QString());
    };
    Handlers[u"abtnFV14FClick"_s] = [this](const TDclEvent& e) {
        if (dkd_)
            ChooseCountry(*this, dkd_->tzGR14->Country, ButtonHint(e.Sender), QString());
    };
    // Builds one command for the category or the OKATO button of a party box. The box is passed as
    // a pointer to member and resolved against dkd_ at the click, so the command follows whatever
    // document is open then. With tzGR08 and true it picks the OKATO code into the Soato value of
    // box 8.
    const auto category = [this](TFirmLabel* TDkdMainInternal::*box, bool okato) {
        return [this, box, okato](const TDclEvent&) {
            if (!dkd_)
                return;
            TFirmLabel* block = dkd_->*box;
            if (okato)
                PickOkatoCode(*this, block->Soato);
            else
                PickEnterpriseCategory(*this, block->Kateg);
        };
    };
    Handlers[u"abtnKategor2Click"_s] = category(&TDkdMainInternal::tzGR02, false);
    Handlers[u"abtnKategor8Click"_s] = category(&TDkdMainInternal::tzGR08, false);
    Handlers[u"abtnSOATO2Click"_s] = category(&TDkdMainInternal::tzGR02, true);
    Handlers[u"abtnSOATO8Click"_s] = category(&TDkdMainInternal::tzGR08, true);
    // The INN of the foreign party follows the domestic one's.
    Handlers[u"dbeFV2AHaveChanged"_s] = [this](const TDclEvent&) {
        // An export copies box 2 into box 8 and an import, in the handler below, box 8 into box 2,
        // so the source is the domestic party's box in both. An emptied INN is copied too and
        // clears the other one.
        if (!isExport())
            return;
        dkd_->tzGR08->Inn->SetText(dkd_->tzGR02->Inn->GetText());
        rebind(dkd_->tzGR08);
    };
    Handlers[u"dbeFV8AHaveChanged"_s] = [this](const TDclEvent&) {
        if (!isImport())
            return;
        dkd_->tzGR02->Inn->SetText(dkd_->tzGR08->Inn->GetText());
        rebind(dkd_->tzGR02);
    };
}

// --- Boxes -------------------------------------------------------------------------------------------------

void TfrmDkdView::guardedCountry(TCountry* country, int titleLine, const QString& caption) {
    if (!country)
        return;
    TValue* code = country->Code();
    const int state = code->GetState();
    // A hidden or not applicable box ignores the button without a message.
    if (state == fsHidden || state == fsNotApplicable)
        return;
    if (state == fsReadOnly) {
        const QStringList lines = holderLines(u"StrHolder"_s);
        uint32_t mask = mbmOkCancel;
        // Clearing is offered only when there is a code to clear.
        if (!code->GetText().trimmed().isEmpty())
            mask |= ButtonMask(bkClear);
        const int answer = MessageDlgRes(&lines, titleLine, 5, 6, mtWarning, mask);
        // Clear empties the code and the name together, so that no name is left without its code,
        // and ends here without opening the picker.
        if (answer == mrmClear) {
            code->SetText(QString());
            country->NameValue()->SetText(QString());
            rebind(country);
            return;
        }
        // OK goes on to the picker; any other answer leaves the box unchanged.
        if (answer != rtl::mrOk)
            return;
    }
    ChooseCountry(*this, country, caption, QString());
}

void TfrmDkdView::box18Into21() {
    TTransport* from = dkd_->tzGR18;
    TTransport* to = dkd_->tzGR21;
    // The outcome of the picker is not looked at: the question about copying follows in either
    // case, so box 18 can be copied as it stands.
    ChooseCountry(*this, from->CCode, u"Графа 18 - Страна"_s, QString());
    if (ChoiceDialog(false, u"Копировать данные из 18 графы в 21"_s, u"Подтверждение"_s,
                     {u"- Да, копировать"_s, u"- Нет, не копировать"_s}) != 1)
        return;
    to->Amount->SetText(from->Amount->GetText());
    // With FillSmGraph on, box 21 refers the reader to box 18 instead of repeating the
    // description. The amount and the country code are copied in both cases.
    to->Descript->SetText(fillSmGraphOn() ? u"СМ.ГРАФУ 18"_s : from->Descript->GetText());
    to->CCode->Code()->SetText(from->CCode->Code()->GetText());
    rebind(to);
}

void TfrmDkdView::containerFlag() {
    TValue* flag = dkd_->tzGR19;
    // Choices are numbered from 1. A stored "0" preselects 2, not in a container; "1", an empty
    // box or any other text preselects 1.
    const int preselected = flag->GetText().trimmed() == u"0" ? 2 : 1;
    const int answer = ChoiceDialog(false, u"Графа 19"_s, u"Товары перемещаются"_s,
                                    {u"В контейнере"_s, u"Не в контейнере"_s}, false, preselected);
    // Without an answer neither branch runs and the old flag stays.
    if (answer == 1)
        flag->SetText(u"1"_s);
    else if (answer == 2)
        flag->SetText(u"0"_s);
    rebind(flag);
}

void TfrmDkdView::currency22() {
    TValute* currency = dkd_->tzGR22a;
    // The code is cut to the first three characters of the picker's answer. An empty answer keeps
    // the present currency.
    const QString chosen = ChooseCurrencyCode(currency->Code()->GetText().trimmed()).left(3).trimmed();
    if (!chosen.isEmpty())
        currency->Code()->SetText(chosen);
    rebind(currency);
    rebind(dkd_->tzGR23);
}

// customsA tests the same condition before it overwrites the place and address, because FVA1A and
// FVA1B are written by both commands.
void TfrmDkdView::warehouseA() {
    // The sheet of a transit declaration is 3, so that only an import reaches the warehouses.
    if (!isImport() && !(isTransitRegime() && FFillMode == 4))
        return;
    TGr30Form book(this);
    book.Caption = u"Склады СВХ"_s;
    if (book.Execute() != rtl::mrOk)
        return;
    // Pairs each field name of box A with the text chosen in the book. A field that headerField
    // does not find is skipped and the others are still filled. FVA1E is not in the list and keeps
    // its value.
    const std::pair<const char16_t*, QString> fields[] = {{u"FVA1A", book.Name},
                                                          {u"FVA1B", book.Address},
                                                          {u"FVA1C", book.Licence},
                                                          {u"FVA1D", book.Date},
                                                          {u"FVA1F", book.Custom}};
    for (const auto& [name, text] : fields)
        if (TValue* value = headerField(QString::fromUtf16(name)))
            value->SetText(text);
    rebind(dkd_->tzGRA);
}

void TfrmDkdView::customsA() {
    TValue* office = headerField(u"FVA1F"_s);
    TValue* place = headerField(u"FVA1A"_s);
    TValue* address = headerField(u"FVA1B"_s);
    // All three fields are required before the picker opens, so the box cannot end up with an
    // office code but no place for its name.
    if (!office || !place || !address)
        return;
    const std::optional<TChosenOffice> chosen = ChooseCustomsOffice(this, office->GetText());
    if (!chosen)
        return;
    // Outside an import or fill mode 4 the name and address of the office go into the place of
    // delivery without a question. Otherwise that happens unasked only if both fields are empty;
    // with the place empty and the address filled, say, the user has to answer Yes.
    bool copy = true;
    if (isImport() || (isTransitRegime() && FFillMode == 4))
        copy = (place->GetText().trimmed().isEmpty() && address->GetText().trimmed().isEmpty()) ||
               AskOnce(u"TD_grA_CustToSclad"_s,
                       u"Копировать наименование и адрес таможни\r\nв наименование и адрес места доставки?"_s,
                       mdtConfirmation, rtl::mbYes | rtl::mbNo, {}, {}, false,
                       u"Больше не спрашивать"_s) == rtl::mrYes;
    if (copy) {
        place->SetText(chosen->Name);
        address->SetText(chosen->Address);
    }
    // The office code is written even when the user declines to copy the name and address.
    office->SetText(chosen->Code);
    rebind(dkd_->tzGRA);
}

// The office is the part that is written and the box the whole that is refreshed, which lets boxes
// 53 and 55 share this method. A cancelled choice returns before the first write.
void TfrmDkdView::customsOf(TCustom* office, TGraphParent* box) {
    const std::optional<TChosenOffice> chosen = ChooseCustomsOffice(this, office->Code()->GetText());
    if (!chosen)
        return;
    office->NameValue()->SetText(chosen->Name);
    office->Code()->SetText(chosen->Code);
    office->Adress()->SetText(chosen->Address);
    rebind(box);
}

void TfrmDkdView::commodityCodeChanged(const TDclEvent& event) {
    TDkdAdditionList* item = Goods(dkd_->CurrentItemIndex());
    // Dropping the three letters "dbe" turns the control name into the field name: dbeFV33A gives
    // FV33A. That is how one handler serves both code fields of box 33.
    TValue* code = event.Sender ? field(event.Sender->objectName().mid(3)) : nullptr;
    if (!item || !code)
        return;
    checkGoodsCode(event, code, !isImport(), nullptr, 7);
    // The supplementary unit and PhizVolume go with the commodity code, so they are refreshed once
    // the check is done and the item's code reports a change.
    if (item->Good()->Code()->TakeModified()) {
        rebind(item->Description()->AddEdIzm());
        rebind(item->Description()->PhizVolume());
    }
}

void TfrmDkdView::grossWeightChanged(const TDclEvent& event) {
    TDkdAdditionList* item = Goods(dkd_->CurrentItemIndex());
    // The idle test keeps binding another item from being taken for typing. NewValue has to be
    // tested here as well, because sameTrimmed returns false for a missing value and the text is
    // read below.
    if (!item || !dkd_->IsIdle() || !event.NewValue || sameTrimmed(event) || !autoFillOn())
        return;
    const QString gross = event.NewValue->trimmed();
    // The weights are compared as numbers, so "5" and "05" are equal. Text that is not a number
    // counts as 0, and so does an empty box 38.
    const double net = TextToFloatDef(item->Net()->GetText(), 0);
    if (TextToFloatDef(gross, 0) == net)
        return;
    // A net weight of 0 is filled without asking: gross 120 with box 38 empty makes it 120. If box
    // 38 holds 100, the user is asked first and any answer but Yes keeps the 100.
    if (net != 0 &&
        AskOnce(u"AutoFill"_s, u"Переносить вес БРУТТО в 38-ю графу\rнесмотря на то, что она заполнена?"_s,
                mdtConfirmation, rtl::mbYes | rtl::mbNo, {}, u"Графа 38 не пуста"_s, false,
                u"Больше не спрашивать"_s) != rtl::mrYes)
        return;
    // The typed text is passed on rather than the parsed number, so box 38 shows the weight as it
    // was entered.
    item->Net()->SetText(gross);
    rebind(item->Net());
}

void TfrmDkdView::invoiceValueChanged(const TDclEvent& event) {
    TDkdAdditionList* item = Goods(dkd_->CurrentItemIndex());
    if (!item || !dkd_->IsIdle() || !event.NewValue || sameTrimmed(event) || !autoFillOn())
        return;
    // The amount is converted from the currency of Price42Val into that of the current customs
    // price line. Unlike the weight, it replaces the old sum without a question, and text that is
    // not a number counts as 0.
    TLineSumma* value = item->CustomsPrice()->Current();
    value->SummaVal()->SetAsFloat(ConvertCurrencyAmount(item->Price42Val(), value->Valuta(),
                                                        TextToFloatDef(event.NewValue->trimmed(), 0)));
    rebind(item->CustomsPrice());
    rebind(dkd_->tzGR22b);
}

void TfrmDkdView::installBoxHandlers() {
    Handlers[u"abtnCountry15Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            guardedCountry(dkd_->tzGR15, 4, u"Графа 15 - Страна отправления"_s);
    };
    Handlers[u"abtnCountry17aClick"_s] = [this](const TDclEvent&) {
        if (dkd_)
            guardedCountry(dkd_->tzGR17, 3, u"Графа 17 - Страна назначения"_s);
    };
    Handlers[u"abtnCountry18Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            box18Into21();
    };
    Handlers[u"abtnCountry21Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            ChooseCountry(*this, dkd_->tzGR21->CCode, u"Графа 21 - Страна"_s, QString());
    };
    Handlers[u"abtnFV34Click"_s] = [this](const TDclEvent& e) {
        // The country is reached through the value behind the button and then its owner, not
        // through dkd_. A control without a value, or whose value has no TCountry above it, does
        // nothing.
        if (TValue* value = ControlValue(*this, e.Sender, 5, 5))
            if (auto* country = value->FindOwner<TCountry>())
                ChooseCountry(*this, country, ButtonHint(e.Sender), QString());
    };
    Handlers[u"abtnFV19Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            containerFlag();
    };
    Handlers[u"abtnCountry22Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            currency22();
    };
    // The kind of transport of box 25 is kept in the CodeVid of box 21, and the layout puts this
    // button in the row of box 21 too.
    Handlers[u"abtnTransp25Click"_s] = [this](const TDclEvent& e) {
        if (dkd_)
            PickTransportKind(*this, ButtonHint(e.Sender), dkd_->tzGR21->CodeVid->Code());
    };
    Handlers[u"abtnFV8_KSTClick"_s] = [this](const TDclEvent& e) {
        PickRailwayStation(*this, ButtonHint(e.Sender), field(u"FV8_KST"_s), field(u"FV8_NST"_s));
    };
    Handlers[u"abtnDateClick"_s] = [this](const TDclEvent& e) { ::PickDate(*this, e.Sender, true); };
    Handlers[u"abtnGRAClick"_s] = [this](const TDclEvent&) {
        if (dkd_)
            warehouseA();
    };
    Handlers[u"abtnFVA1FClick"_s] = [this](const TDclEvent&) {
        if (dkd_)
            customsA();
    };
    Handlers[u"abtn52Click"_s] = [this](const TDclEvent& e) {
        if (dkd_)
            PickGuaranteeKind(*this, ButtonHint(e.Sender), dkd_->tzGR52->Available);
    };
    Handlers[u"abtnGR53Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            customsOf(dkd_->tzGR53->Custom, dkd_->tzGR53);
    };
    Handlers[u"abtnGR55Click"_s] = [this](const TDclEvent&) {
        if (dkd_)
            customsOf(dkd_->tzGR55->Custom, dkd_->tzGR55);
    };
    Handlers[u"abtnGR54DatClick"_s] = [this](const TDclEvent&) {
        if (dkd_)
            PickDateOfValue(*this, dkd_->tzGR54->Date, findChild<QWidget*>(u"dbeFV54A"_s));
    };
    Handlers[u"abtnFV33Click"_s] = [this](const TDclEvent& e) {
        // Here the prefix is "abtn", four letters: abtnFV33A leads to FV33A, so both buttons of
        // box 33 use this command.
        if (TValue* code = e.Sender ? field(e.Sender->objectName().mid(4)) : nullptr)
            pickCommodityCode(code, !isImport());
    };
    Handlers[u"abtnGR41Click"_s] = [this](const TDclEvent& e) {
        if (TDkdAdditionList* item = Goods(dkd_ ? dkd_->CurrentItemIndex() : 0))
            PickUnitOfMeasure(*this, ButtonHint(e.Sender), item->Description()->AddEdIzm());
    };
    Handlers[u"abtnFV40AClick"_s] = [this](const TDclEvent&) {
        if (TDkdAdditionList* item = Goods(dkd_ ? dkd_->CurrentItemIndex() : 0))
            ChoosePrevDocKind(item->Line40()->Key);
    };
    Handlers[u"abtnVALTOVClick"_s] = [this](const TDclEvent&) {
        if (TDkdAdditionList* item = Goods(dkd_ ? dkd_->CurrentItemIndex() : 0))
            ChooseCurrency(*this, item->tzGR221Dost);
    };
    Handlers[u"abtnSTATIONOFFClick"_s] = [this](const TDclEvent& e) {
        if (!dkd_)
            return;
        // The tag comes from the layout: abtnRAILWAYST#2 picks the station of destination, while
        // abtnSTATIONOFF#1, like any tag other than 2, picks the station of departure.
        TSpravValue* station =
            vcl::tag(e.Sender) == 2 ? dkd_->DKDCommon->RailWaySt : dkd_->DKDCommon->StationOff;
        if (station->Choose())
            rebind(station);
    };
    Handlers[u"dbeFV33Change"_s] = [this](const TDclEvent& e) {
        if (dkd_)
            commodityCodeChanged(e);
    };
    Handlers[u"dbeFV35Change"_s] = [this](const TDclEvent& e) {
        if (dkd_)
            grossWeightChanged(e);
    };
    Handlers[u"dbeFV42Change"_s] = [this](const TDclEvent& e) {
        if (dkd_)
            invoiceValueChanged(e);
    };
    // Two fields of box 31, FV31A and FV31G, raise this event; box 6 is refreshed from the
    // document, nothing is written into it here.
    Handlers[u"dbeFV31AGChange"_s] = [this](const TDclEvent& e) {
        if (dkd_ && !sameTrimmed(e))
            rebind(dkd_->tzGR06);
    };
    Handlers[u"dbeFV45HaveChanged"_s] = [this](const TDclEvent&) {
        if (dkd_)
            rebind(dkd_->tzGR12);
    };
    const auto countryName = [this](TCountry* TDclTypeDocument::*box) {
        return [this, box](const TDclEvent&) {
            // Binding the box below can raise this same event again; the test makes that inner
            // call return at once.
            if (!dkd_ || dkd_->IsLoadingOrBinding())
                return;
            {
                // The inner block releases the hold before SetState, so that idle is the last
                // state set.
                TValueDocStateHold binding(dkd_, dsBinding);
                rebind(dkd_->*box);
            }
            dkd_->SetState(dsIdle);
        };
    };
    Handlers[u"dbeFV15AHaveChanged"_s] = countryName(&TDclTypeDocument::tzGR15);
    Handlers[u"dbeFV17AHaveChanged"_s] = countryName(&TDclTypeDocument::tzGR17);
    Handlers[u"mnu47CalcClick"_s] = [this](const TDclEvent&) {
        // The menu item doubles as the switch: if it is missing or hidden, the payments are not
        // calculated, whichever way the command was called.
        QAction* item = action(u"mnu47Calc"_s);
        if (dkd_ && item && item->isVisible())
            dkd_->CalcItemPayments(this, FUsdItem, FEurItem, FNationalCurrencyItem);
    };
}
