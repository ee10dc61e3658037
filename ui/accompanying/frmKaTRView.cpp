/*
 * Edits vehicle cards through card_, the card now shown, which is either the bound document or the
 * current member of a bound set. BindDocument chooses it, and stepThroughSet replaces it whenever
 * the spinner moves, after the open editor has given up its text. The button handlers read card_
 * at the moment of the click, change a value of that card and call RebindNode so that the boxes
 * show it. The sheet, held in FFillMode, follows the card's type value.
 */
#include "ui/accompanying/frmKaTRView.h"

#include "core/ui/ChoiceDialog.h"
#include "model/accompanying/VehicleCard.h"
#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "ui/docwindow/DocPickers.h"

#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The layout has to come first: findChild can only find the spinner and labels once the tables
// have been turned into widgets, and later code uses those pointers without a null test. The
// position of a StrHolder line is the card type, so the lines must keep their order.
TfrmKaTRView::TfrmKaTRView(QWidget* parent) : TValueDocView(u"TfrmKaTRView"_s, parent) {
    setWindowTitle(u"Редактирование карточки транспортного средства"_s);
    resize(900, 680);
    buildLayout();
    spedDocNum_ = findChild<QSpinBox*>(u"spedDocNum"_s);
    lblDocNum_ = findChild<QLabel*>(u"lblDocNum"_s);
    lblSLKT_ = findChild<QLabel*>(u"lblSLKT"_s);
    addHolder(u"StrHolder"_s, {u"- Транспортного ср-ва -"_s, u"- Шасси трансп.ср-ва -"_s, u"- Самоходные и др. -"_s});
    installHandlers();
}

// The keys are the handler names written after '>' in the layout tables, so a name changed in one
// place has to be changed in the other. The lambdas capture the window, not a card, and therefore
// keep working after a step through the set.
void TfrmKaTRView::installHandlers() {
    Handlers[u"abtnGR01Click"_s] = [this](const TDclEvent& e) { ChooseFillMode(e.Sender); };
    Handlers[u"abtnColorCodeClick"_s] = [this](const TDclEvent& e) { chooseReferenceValue(e.Sender); };
    Handlers[u"abtnMadeCountryClick"_s] = [this](const TDclEvent&) {
        if (card_)
            ChooseCountry(*this, card_->IdTSData->MakeOrgan->Country, u"Страна изготовителя"_s, QString());
    };
    Handlers[u"abtnInCountryClick"_s] = [this](const TDclEvent&) {
        if (card_)
            ChooseCountry(*this, card_->IdTSData->StrVyv, u"Страна вывоза"_s, QString());
    };
    Handlers[u"abtnFaceTypeClick"_s] = [this](const TDclEvent&) { chooseOwnerType(); };
    Handlers[u"abtnKODIZGOTClick"_s] = [this](const TDclEvent&) { chooseManufacturer(); };
    Handlers[u"abtnKOD_TOVClick"_s] = [this](const TDclEvent&) { chooseCommodityCode(); };
    Handlers[u"abtnDULClick"_s] = [this](const TDclEvent&) { chooseOwnerDocument(); };
    Handlers[u"spedDocNumChange"_s] = [this](const TDclEvent&) { stepThroughSet(); };
}

// A document that is no set is taken as a single card; card_ becomes null when neither a set's
// current document nor the document itself is a TKaTRInternal, and the handlers then do nothing.
void TfrmKaTRView::BindDocument(TArcDocSetOrOne* document) {
    auto* set = dynamic_cast<TArcDocSet*>(document);
    if (set) {
        // Documents of a set are counted from 1; an empty set has none to select.
        if (set->DocumentCount() > 0)
            set->SelectDocument(1);
        // Without the block, setRange and setValue could fire spedDocNumChange and run
        // stepThroughSet while the base class still holds the previous document.
        const QSignalBlocker block(spedDocNum_);
        // An empty set still gets the range 1 to 1, and the spinner is disabled for it as it is
        // for a set of one.
        spedDocNum_->setRange(1, std::max(1, set->DocumentCount()));
        spedDocNum_->setValue(1);
        spedDocNum_->setEnabled(set->DocumentCount() > 1);
    }
    spedDocNum_->setVisible(set != nullptr);
    lblDocNum_->setVisible(set != nullptr);
    card_ = dynamic_cast<TKaTRInternal*>(set ? set->CurrentDocument() : document);
    showCardType(card_ ? card_->TypeValue()->GetAsInteger() : 0);
    TValueDocView::BindDocument(document);
}

// Type 2 shows the second StrHolder line; 0, or a number past the last line, clears the label.
void TfrmKaTRView::showCardType(int sheet) {
    const QStringList types = holderLines(u"StrHolder"_s);
    lblSLKT_->setText(sheet >= 1 && sheet <= types.size() ? types[sheet - 1] : QString());
}

// The label is taken from FFillMode, the sheet on display, and not read again from the card.
void TfrmKaTRView::RefreshView() {
    TValueDocView::RefreshView();
    showCardType(FFillMode);
}

// The answer counts from 1 like the sheet, so it is passed on unchanged; the present sheet is
// offered as the initial choice.
void TfrmKaTRView::ChooseFillMode(QObject*) {
    const QStringList types = holderLines(u"StrHolder"_s);
    const int answer = ChoiceDialog(true, u"Заполняется карточка:"_s, QString(), types, false, FFillMode);
    if (answer >= 1 && answer <= types.size())
        SetFillMode(answer);
}

void TfrmKaTRView::stepThroughSet() {
    auto* set = dynamic_cast<TArcDocSet*>(Document());
    if (!set)
        return;
    // Showing another card may destroy the focused widget; the QPointer then turns null and the
    // focus is left alone.
    QPointer<QWidget> control = CurrentControl();
    // A text the open editor cannot take keeps the shown card, and the spinner says which one that is.
    if (!CommitEditor(false)) {
        // Putting the old number back would otherwise fire the change handler again.
        const QSignalBlocker block(spedDocNum_);
        spedDocNum_->setValue(set->CurrentIndex());
        return;
    }
    // Only after the commit may the set move on, or the typed text would meet a different card.
    set->SelectDocument(spedDocNum_->value());
    card_ = dynamic_cast<TKaTRInternal*>(set->CurrentDocument());
    if (!card_)
        return;
    const int sheet = card_->TypeValue()->GetAsInteger();
    // The sheet is shown once: by the switch when it differs, else on its own.
    if (sheet != FFillMode)
        SetFillMode(sheet);
    else
        ApplyFillMode();
    UpdateCaption();
    if (control)
        RestoreFocus(control);
}

// The cases are the tags given to the buttons in the layout: tag 6, for example, belongs to the
// button beside the model code and picks MarkaTS. The boxes are rebound only when Choose reports a
// choice.
void TfrmKaTRView::chooseReferenceValue(QObject* button) {
    if (!card_ || !button)
        return;
    TIDTS* id = card_->IdTSData;
    TSpravValue* value = nullptr;
    switch (vcl::tag(button)) {
        case 1:
            value = id->KodColor;
            break;
        case 2:
            value = id->KodTypeTS;
            break;
        case 3:
            value = id->KodKategoryTS;
            break;
        case 4:
            value = id->KodTypeDV;
            break;
        case 5:
            value = card_->VidDvig;
            break;
        case 6:
            value = id->MarkaTS;
            break;
        default:
            return;
    }
    if (value->Choose())
        RebindNode(value);
}

// Writes the owner type as one letter into the header value LIC, and does nothing if the card has
// no such value.
void TfrmKaTRView::chooseOwnerType() {
    auto* lic = card_ ? dynamic_cast<TValue*>(card_->FindHeaderValue(u"LIC"_s, 5)) : nullptr;
    if (!lic)
        return;
    const QStringList types{u"- Юридическое лицо -"_s, u"- Физическое лицо -"_s, u"- Частное лицо -"_s};
    const int answer = ChoiceDialog(true, u"Выберите тип собственника"_s, QString(), types, false, 1);
    if (answer < 1 || answer > types.size())
        return;
    // Position 2 lies just past the leading "- ", so "- Юридическое лицо -" gives "Ю". The
    // captions need that prefix and different first letters.
    lic->SetText(types[answer - 1].mid(2, 1));
    RebindNode(lic);
}

// The chosen name arrives in a local string so that it can be trimmed before it is stored. The
// whole maker node is rebound, since its Okpo value takes part in the pick as well.
void TfrmKaTRView::chooseManufacturer() {
    if (!card_)
        return;
    TFirmLabel* maker = card_->IdTSData->MakeOrgan;
    QString name;
    if (!PickFromSprav(*this, u"Справочник изготовителей"_s, SpravTablePath(u'C', u"USERIZG.DBF"_s), QString(),
                       u"NAME"_s, {u"SKI=Код"_s, u"MKI=Первые символы VIN"_s, u"NAME=Наименование"_s}, name,
                       maker->Okpo, QString(), QString(), u"SKI"_s))
        return;
    maker->Name->SetText(name.trimmed());
    RebindNode(maker);
}

// The commit comes before the test for emptiness, so that a code just typed is seen and not
// replaced by the preset group.
void TfrmKaTRView::chooseCommodityCode() {
    if (!card_)
        return;
    TValue* code = card_->OtherTS->Kod_Tov;
    // The code being typed is the one the choice starts from.
    if (editorVisible() && EditedValue() == code)
        CommitEditor(false);
    // The commodity group of vehicles.
    if (code->GetText().trimmed().isEmpty())
        code->SetText(u"87"_s);
    pickCommodityCode(code, false);
    // An answer given at once shows now; the classifier's later answer shows through its callback.
    RebindNode(code);
}

// Rebinds the whole identity document and not just its kind code, so that boxes bound to its other
// values are refreshed too.
void TfrmKaTRView::chooseOwnerDocument() {
    if (card_ && card_->UdLic->CodeVid->Choose())
        RebindNode(card_->UdLic);
}
