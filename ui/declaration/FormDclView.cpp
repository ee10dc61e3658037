/*
 * Runs the declaration window over whichever document is current. The constructor builds the
 * controls from a layout table and installs handlers, which RunHandler later finds by name.
 * BindDocument picks the current document into declaration_, and RefreshView then fits captions,
 * visibility and box states to the document's kind, direction and fill mode. declaration_ is null
 * when the document is of another type, so the methods test it before use. States are set on the
 * model first and reach the controls through BindControls, usually with the document held in a
 * binding state meanwhile.
 */
#include "ui/declaration/FormDclView.h"
#include "ui/declaration/DclBoxCommands.h"
#include "ui/declaration/DclFillMode.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/declaration/DclParties.h"
#include "ui/declaration/FormDclViewRates.h"
#include "ui/declaration/Ranges.h"
#include "ui/declaration/FormDclViewBack.h"
#include "ui/declaration/FormDclViewGoods.h"
#include "ui/declaration/ZUVvw.h"

#include "core/base/ProgramPaths.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ExtLabelVar.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BackRows.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/Units.h"
#include "model/declaration/InfoDoc.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/BackMemValue.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/RegTamNo.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/documents/Valute.h"
#include "model/tree/Binding.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "ui/declaration/DocType.h"
#include "ui/dialogs/GetMonths.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/shell/FillOrder.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Holds the model in a state for a stretch of code, putting the old one back on every way out.
struct TDclStateHold {
    TArcDocument* doc;
    uint8_t before;
    // A null document is accepted and makes the hold do nothing, so callers need not test first.
    TDclStateHold(TArcDocument* d, uint8_t state) : doc(d), before(d ? d->GetState() : 0) {
        if (doc)
            doc->SetState(state);
    }
    ~TDclStateHold() {
        if (doc)
            doc->SetState(before);
    }
    // A copy would put the old state back a second time, perhaps after someone else had changed
    // it.
    TDclStateHold(const TDclStateHold&) = delete;
    TDclStateHold& operator=(const TDclStateHold&) = delete;
};

void setDclState(TGraphMain* node, uint8_t state) {
    // Accepts null, so optional boxes can be passed straight in.
    if (node)
        node->SetState(state);
}

bool dclFilled(const TValue* value) {
    // A missing value and one holding only blanks both count as empty.
    return value && !value->GetText().trimmed().isEmpty();
}

const QString kClearDataTitle = u"Очистить данные?"_s;
const QString kClearDataAnswers =
    u"\"Да\" - данные будут очищены; \"Нет\" - данные останутся и будут напечатаны и сконвертированы в электронную копию, что может привести к ошибке."_s;

bool askClearData(const QString& finding) {
    // Only an explicit Yes returns true; any other way out of the question keeps the data.
    return rtl::ask(rtl::DlgKind::Confirmation, kClearDataTitle, finding + u"\r"_s + kClearDataAnswers,
                    rtl::mbYes | rtl::mbNo, rtl::mrNo) == rtl::mrYes;
}

}  // namespace

TFormDclView::TFormDclView(QWidget* parent) : TFormDclView(u"TFormDclView"_s, DeclarationLayout(), parent) {}

TFormDclView::TFormDclView(const QString& className, const TDclLayout& layout, QWidget* parent)
    : TDocShowForm(parent, className) {
    setWindowTitle(QString::fromUtf16(layout.Caption));
    resize(980, 720);
    // The controls and menu items are made here, so everything below that looks them up or
    // installs handlers must come after it.
    buildLayout(layout);
    // Creating the window: the book item follows the setting, the errors table waits for the check.
    setActionShown(u"N13"_s, Settings() && Settings()->SetBrocker->BROCKER_USE->Value);
    szErrors->disableControls();
    // Sends the box about to be edited to a named handler, so the code that reacts can be
    // installed separately from the window.
    FOnBeforeBoxEdit = [this](QWidget* box) { RunHandler(u"PartyPanelBeforeEdit"_s, box); };
    handlerNames_.append(u"PartyPanelBeforeEdit"_s);
    // A function and not a stored flag: RefreshView calls it each time and so sees the mode flags
    // as they are then.
    ClientImportOn = [] { return (ModeFlags & mfStalvek) != 0; };
    // The currency items are read through the window at the time of the call, so a later change of
    // them is taken into account. Without a declaration the answer is false.
    CalcGoodsPayments = [this](TDocShowForm* window) {
        return declaration_ &&
               declaration_->CalcItemPayments(window, FUsdItem, FEurItem, FNationalCurrencyItem);
    };
    installBackRowHooks();
    installRegimeHandlers();
    installLifeHandlers();
    InstallPartyHandlers(*this);
    InstallPartyPanels(*this);
    InstallBoxCommandHandlers(*this);
    InstallFillModeHandlers(*this);
    InstallRatesHandlers(*this);
    InstallBackHandlers(*this);
    InstallGoodsHandlers(*this);
    RolledPanels.clear();
    RollDepth = 0;
    GoodsCodeRangeFlag = false;
}

TFormDclView::~TFormDclView() = default;

// The back-side rows live in the document's third working table.
TLTable* TFormDclView::BackTable() const {
    TArchivModule* module = DocArchivModule();
    // Null when there is no archive module, so each caller tests the result.
    return module ? module->Table(3) : nullptr;
}

TAdditionList* TFormDclView::CurrentGoods() const {
    // Null without a declaration, without a current item, or when the item is not a TAdditionList.
    return declaration_ ? dynamic_cast<TAdditionList*>(declaration_->CurrentItem()) : nullptr;
}

// A kind's rows belong to the current goods item or, for the document's own kinds, to none (the key takes
// care of that).
void TFormDclView::installBackRowHooks() {
    // The item is looked up at each call, so the hooks follow the user from item to item. A
    // negative index, or no declaration, becomes 0.
    const auto goodsNumber = [this] { return declaration_ ? std::max(0, declaration_->CurrentItemIndex()) : 0; };
    HasBackRows = [this, goodsNumber](int kind) {
        TLTable* back = BackTable();
        return back && AnyBackSideLines(*back, goodsNumber(), {kind});
    };
    DeleteBackRows = [this, goodsNumber](int kind) {
        if (TLTable* back = BackTable())
            DeleteBackRowsOfKind(*back, goodsNumber(), kind);
    };
    HasCarTableRows = [this] {
        TAdditionList* goods = CurrentGoods();
        return goods && goods->CarBackSide() && goods->CarBackSide()->RowCount() > 0;
    };
    ClearCarTable = [this] {
        TAdditionList* goods = CurrentGoods();
        if (goods && goods->CarBackSide()) {
            // Clearing changes the rows only; binding again afterwards makes the window show the
            // emptied table.
            goods->CarBackSide()->ClearRows();
            goods->CarBackSide()->BindControls(this);
        }
    };
}

void TFormDclView::RunHandler(const QString& name, const TDclEvent& event) {
    RunDclHandler(Handlers, name, event);
}

void TFormDclView::RunHandler(const QString& name, QObject* sender) {
    TDclEvent event;
    event.Sender = sender;
    RunHandler(name, event);
}

bool TFormDclView::eventFilter(QObject* watched, QEvent* event) {
    // A plain label becomes clickable by carrying a handler's name in its DclClick property.
    // TExtLabelVar boxes are left to the base class even though they may pass the label test, and
    // so are labels with an empty property.
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched) &&
        !qobject_cast<TExtLabelVar*>(watched)) {
        const QString handler = watched->property("DclClick").toString();
        if (!handler.isEmpty()) {
            RunHandler(handler, watched);
            return true;
        }
    }
    return TDocShowForm::eventFilter(watched, event);
}

// --- Binding and the view ------------------------------------------------------------------------------

void TFormDclView::BindDocument(TArcDocSetOrOne* document) {
    // The argument may be a set, whose current document is taken, or a single document.
    auto* set = dynamic_cast<TArcDocSet*>(document);
    TArcDocument* current = set ? set->CurrentDocument() : dynamic_cast<TArcDocument*>(document);
    // Held until the method returns, so the tariff work, the base binding and the rate below all
    // run in the binding state, and the old state comes back even if one of them throws.
    TDclStateHold hold(current, dsBinding);
    declaration_ = dynamic_cast<TDclMainInternal*>(current);
    // With no document the window's own kind decides which menus and which document manager it
    // gets.
    const int kind = current ? current->Kind() : FDocKind;
    setActionShown(u"mnuDocMan"_s, kind == 0);
    if (RefreshDocManager)
        RefreshDocManager(kind);
    // Tariff data is applied before the base class binds the boxes, so they come up with the
    // results. Items count from 1, and only codes of exactly nine characters after trimming are
    // looked up: one of four digits is passed over.
    if (kind == 0 && declaration_)
        for (int n = 1; n <= declaration_->ItemCount(); ++n)
            if (auto* goods = dynamic_cast<TAdditionList*>(declaration_->Item(n)))
                if (goods->Good()->Code()->GetText().trimmed().size() == 9)
                    goods->ApplyTariff(goods->Description()->AddEdIzm()->Code()->GetText(), this);
    TDocShowForm::BindDocument(document);
    // Only a zero rate is filled in, so a rate already stored in the document stays.
    if (declaration_ && declaration_->FV_Dollar->GetAsFloat() == 0 && FUsdItem)
        declaration_->FV_Dollar->SetAsFloat(FUsdItem->Kurs()->GetAsFloat());
}

// The first two steps work without a document; the rest need one. The order matters for kind 154:
// step 8 enables the box 47 and box B buttons for every kind, and refreshByKind then disables them
// again, so step 14 has to stay after it.
void TFormDclView::RefreshView() {
    // 1. The sources panel follows its first box.
    if (auto* panel = findChild<QWidget*>(u"pnlG31C1"_s))
        if (auto* first = findChild<QWidget*>(u"dbeG31C1"_s)) {
            const bool shown = vcl::ownVisible(first);
            // The panel is resized only when its visibility really changes, not at each refresh.
            if (vcl::ownVisible(panel) != shown) {
                panel->setVisible(shown);
                panel->adjustSize();
            }
        }
    // 2. The client import menu.
    setActionShown(u"mnuStalvek0"_s, ClientImportOn && ClientImportOn());
    TDclMainInternal* dcl = declaration_;
    if (!dcl)
        return;
    // The steps below bind boxes again, party by party and value by value as the values they set change:
    // one map of the window's controls serves them all. They make no controls.
    const TBindingPass binding(this);
    const int kind = dcl->Kind();
    auto* goods = dynamic_cast<TAdditionList*>(dcl->CurrentItem());
    // 3. Kind 154: the box 44 document block.
    if (kind == 154) {
        // No current item, or an item without a box 44 memo, counts as not editable: the menu is
        // hidden and the button turns gray.
        const bool editable = goods && goods->Memo44() && goods->Memo44()->GetEditable();
        setActionShown(u"mnuG44"_s, editable);
        if (auto* button = findChild<QWidget*>(u"abtnGR44"_s)) {
            QPalette p = button->palette();
            p.setColor(QPalette::Button, editable ? QColor(Qt::green) : QColor(Qt::gray));
            button->setPalette(p);
        }
    }
    // 4. The goods signs of box 33 are shown only.
    const std::pair<const char16_t*, const char16_t*> signs[] = {
        {u"dbeFV330", u"Графа 33 - Признак товара"},
        {u"dbeFV331", u"Графа 33 - Дополнительный признак нетарифного регулирования"},
        {u"dbeFV332", u"Графа 33 - Признак объекта интеллек.собственности"}};
    for (const auto& [name, hint] : signs)
        if (auto* label = findChild<TExtLabelVar*>(QString::fromUtf16(name))) {
            label->SetBorder(true);
            label->setToolTip(QString::fromUtf16(hint));
            label->setProperty("ReadOnly", true);
        }
    // 5. Box 45 under processing.
    const bool processing = FFillMode == 11 || FFillMode == 39;
    if (auto* title = findChild<QLabel*>(u"labG45"_s))
        title->setText(processing ? u"45.Стоимость переработки"_s : u"45.Таможенная стоимость"_s);
    const QString caption45 =
        processing ? u"Стоимость переработки + стоимость отечественных материалов"_s : u"Таможенная стоимость товара"_s;
    if (auto* box = findChild<QWidget*>(u"dbeFV45"_s))
        box->setToolTip(caption45);
    // The caption belongs to the value, so each goods item gets it, not just the one on screen.
    // Items lacking a price or a current price line are skipped.
    for (int n = 1; n <= dcl->ItemCount(); ++n)
        if (auto* item = dynamic_cast<TAdditionList*>(dcl->Item(n)))
            if (item->CustomsPrice() && item->CustomsPrice()->Current())
                item->CustomsPrice()->Current()->SummaVal()->SetCaption(caption45);
    // 6, 7. Box 14 outside fill mode 12.
    if (FFillMode != 12)
        refreshBox14();
    // 8. Box 47 and box B commands.
    for (const char* name : {"btnGR47", "btnGraphB"})
        if (auto* b = findChild<QWidget*>(QString::fromLatin1(name)))
            b->setEnabled(true);
    for (const char* name : {"N471", "mnuGraph47Calc", "mnuGraph47CalcAll", "mnuGraph47RANG", "mnuGraphBCalc"})
        if (QAction* a = action(QString::fromLatin1(name))) {
            a->setVisible(true);
            a->setEnabled(true);
        }
    // 9. Head organisations and the extra currency.
    for (TFirmLabel* firm : {dcl->tzGR02, dcl->tzGR08, dcl->tzGR09, dcl->tzGR14})
        if (firm)
            firm->UpdateItemStates();
    // May be null, when the document has no such box.
    FExtraCurrencyItem = dcl->tzGR22a;
    // 10. The direction.
    refreshDirection();
    // 11 to 13. Back-side data the regime or the code leaves without a place.
    refreshBackQuestions();
    // 14. By kind.
    refreshByKind();
    // 15. The double fees box and the box B marks.
    if (auto* twice = findChild<QCheckBox*>(u"dbeFV47DOUBLE"_s)) {
        // The box is cleared and locked for every kind at each refresh, so a tick does not outlive
        // one.
        twice->setChecked(false);
        twice->setEnabled(false);
    }
    if (SetBoxBMarks)
        SetBoxBMarks();
}

// Lets the declarant be identified either by a registration or by a licence, locking the one that
// is blank while the other is in use. The states go to the model first, and the binding at the end
// brings them to the controls.
void TFormDclView::refreshBox14() {
    TDclMainInternal* dcl = declaration_;
    if (auto* title = findChild<QLabel*>(u"labG142"_s))
        title->setText(u"14.Декларант/представитель"_s);
    for (const char* name : {"abtnRANG", "labStavki", "dbeFV14C1", "dbeFV14KA", "dbeFV14UK_D", "labFV14UK_D",
                             "abtnFV14UK_D", "abtnFV14KA"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(true);
    TFirmLabel* box14 = dcl->tzGR14;
    if (!box14)
        return;
    setDclState(box14->Through, fsEditable);
    // Either value stays null when the box has no RTN part; dclFilled and setDclState both accept
    // that.
    TValue* registration = box14->RTN ? static_cast<TValue*>(box14->RTN->Code()) : nullptr;
    TValue* certificate = box14->RTN ? box14->RTN->AkkredSv() : nullptr;
    const bool licence = dclFilled(box14->LicN) || dclFilled(box14->LicNK) || dclFilled(box14->LicD);
    const auto licenceState = [&](uint8_t state) {
        for (TValue* v : {box14->LicN, box14->LicNK, box14->LicD})
            setDclState(v, state);
    };
    // Four cases come out of this. Licence only: the registration and its certificate are locked.
    // Registration only: the licence fields are locked. Both filled: the registration side is
    // opened and the licence fields keep their states. Neither filled: nothing is touched, so the
    // user can begin with whichever is open.
    if (!dclFilled(registration) && licence) {
        licenceState(fsEditable);
        setDclState(registration, fsReadOnly);
        setDclState(certificate, fsReadOnly);
    } else if (dclFilled(registration)) {
        setDclState(registration, fsEditable);
        setDclState(certificate, fsEditable);
        if (!licence)
            licenceState(fsReadOnly);
    }
    // Hidden after the loop above has shown the other box 14 controls; the two name lists do not
    // overlap.
    for (const char* name : {"dbeFV14CNTC", "dbeFV14CNTN", "abtnFV14CNTC"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(false);
    box14->Role = 4;
    box14->BindControls(this);
}

void TFormDclView::refreshDirection() {
    TDclMainInternal* dcl = declaration_;
    // Sets the four identifying codes of a party together; a missing party is skipped.
    const auto ids = [](TFirmLabel* firm, uint8_t state) {
        if (!firm)
            return;
        for (TValue* v : {firm->Id, firm->Soato, firm->Inn, firm->Okpo})
            setDclState(v, state);
    };
    // A direction that is neither import nor export leaves both parties' codes open, and box 17 as
    // well. Import hides the codes of box 2 and export those of box 8, each opening the other's,
    // so changing direction undoes what the previous one hid.
    if (!dcl->IsImport() && !dcl->IsExport()) {
        ids(dcl->tzGR02, fsEditable);
        ids(dcl->tzGR08, fsEditable);
        if (dcl->tzGR17) {
            setDclState(dcl->tzGR17->Code(), fsEditable);
            setDclState(dcl->tzGR17->NameValue(), fsEditable);
        }
    } else if (dcl->IsImport()) {
        ids(dcl->tzGR02, fsHidden);
        ids(dcl->tzGR08, fsEditable);
    } else {
        ids(dcl->tzGR08, fsHidden);
        ids(dcl->tzGR02, fsEditable);
    }
    // The states above are set on the model only; this brings them to the boxes.
    for (TFirmLabel* firm : {dcl->tzGR02, dcl->tzGR08})
        if (firm)
            firm->BindControls(this);
    if (dcl->tzGR17)
        dcl->tzGR17->BindControls(this);
}

void TFormDclView::refreshBackQuestions() {
    TDclMainInternal* dcl = declaration_;
    const int kind = dcl->Kind();
    const bool carrierShown = kind == 0 && dcl->IsExport();
    setActionShown(u"mnuG50MHC"_s, carrierShown);
    // The order of the tests matters: the question comes up only when rows of kind 14 exist, and
    // they are deleted only after a Yes. After a No they remain, so the next refresh asks again.
    if (!carrierShown && HasBackRows && HasBackRows(14) &&
        askClearData(u"Обнаружены данные о взаимодействии таможенных и налоговых органов, однако в выбранном режиме эти данные не заполняются."_s) &&
        DeleteBackRows)
        DeleteBackRows(14);

    auto* goods = dynamic_cast<TAdditionList*>(dcl->CurrentItem());
    // Without a goods item the vehicle commands stay available.
    bool carShown = true;
    if (goods) {
        const QString code = goods->Good()->Code()->GetText().trimmed();
        const bool vehicle = goods->Good()->IsVehicleCode();
        carShown = vehicle;
        // Vehicle data may sit in the back-side rows or in the item's own car table; either one is
        // enough to ask, and a Yes clears both.
        const bool carRows = (HasBackRows && HasBackRows(3)) || (HasCarTableRows && HasCarTableRows());
        // The question waits for a full nine-character code, so a code still being typed does not
        // bring it up. With four digits entered, for instance, the vehicle commands may be hidden
        // but no data is cleared.
        if (code.size() == 9 && !vehicle && carRows) {
            if (askClearData(u"Указанный код товара не является кодом транспортного средства; при этом для данного товара заполнены данные об автомобилях на обороте."_s)) {
                if (DeleteBackRows)
                    DeleteBackRows(3);
                if (ClearCarTable)
                    ClearCarTable();
            } else {
                // The user kept the data, so the commands stay visible to reach it although the
                // code is not a vehicle's.
                carShown = true;
            }
        }
    }
    setActionShown(u"mnuG31Car"_s, carShown);
    if (auto* avto = findChild<QWidget*>(u"sbAvtoBack"_s))
        avto->setVisible(carShown);
    // The panel is only ever hidden here; a vehicle code does not open it.
    if (!carShown)
        if (auto* panel = findChild<QWidget*>(u"pnlCARBACKM"_s))
            panel->setVisible(false);
    // Shares the outcome with code outside this window, so it has to be set after the question is
    // answered.
    MyGlobal().CarDescription = carShown;
}

void TFormDclView::refreshByKind() {
    TDclMainInternal* dcl = declaration_;
    const int kind = dcl->Kind();
    if (kind == 35) {
        if (dcl->tzGR29) {
            // The fixed text goes in under the loading state, and the inner block ends the hold
            // before the box is bound below.
            TDclStateHold hold(dcl, dsLoading);
            dcl->tzGR29->NameValue()->SetText(u"СМ.ГРАФУ 50"_s);
        }
        if (dcl->tzGR29)
            dcl->tzGR29->BindControls(this);
        UpdateCaption();
    } else if (kind == 154) {
        // Undoes for this kind what RefreshView has just enabled, and so must run after it.
        for (const char* name : {"btnGR47", "abtnRANG", "dbeFV47DOUBLE", "btnGraphB"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setEnabled(false);
        for (const char* name : {"dbeFV18A", "dbeFV21A"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
                w->setProperty("Warning", QString());
    } else if (kind == 0) {
        setDclState(dcl->tzGR19, fsReadOnly);
        if (dcl->tzGR19)
            dcl->tzGR19->BindControls(this);
        // Without settings both permissions count as off, which locks the boxes they control.
        const bool openC = Settings() && Settings()->SetAccess->OpenC->Value;
        const bool open43 = Settings() && Settings()->SetAccess->Open43->Value;
        if (dcl->tzGRC) {
            dcl->tzGRC->SetLinesEditable(openC);
            dcl->tzGRC->BindControls(this);
        }
        if (dcl->tzGR50)
            dcl->tzGR50->BindControls(this);
        const bool exportDcl = dcl->IsExport();
        for (int n = 1; n <= dcl->ItemCount(); ++n) {
            auto* item = dynamic_cast<TAdditionList*>(dcl->Item(n));
            TCorrect* box43 = item ? item->Correct43() : nullptr;
            if (!box43)
                continue;
            // The method field needs both the permission and a declaration that is not an export;
            // the correction field needs only the permission. With the permission on, an export
            // has its method emptied and locked while the correction stays open. Emptying changes
            // the document itself, in each goods item and at each refresh.
            const bool method = open43 && !exportDcl;
            box43->MethodTS->SetState(method ? fsEditable : fsReadOnly);
            if (!method)
                box43->MethodTS->SetText(QString());
            box43->CorrectTS->SetState(open43 ? fsEditable : fsReadOnly);
            if (!open43)
                box43->CorrectTS->SetText(QString());
        }
        // The loop changed the values of all items, but only the current one is on screen, so only
        // its box is bound.
        if (auto* item = dynamic_cast<TAdditionList*>(dcl->CurrentItem()); item && item->Correct43())
            item->Correct43()->BindControls(this);
        UpdateCaption();
    }
}

void TFormDclView::HandleNotification(int code, const QString& text) {
    TDocShowForm::HandleNotification(code, text);
    TDclMainInternal* dcl = declaration_;
    if (!dcl)
        return;
    // Boxes 22 and 23 are bound again under the binding state, which keeps this from passing for
    // the user's own editing. A document in state 5 is left alone.
    if (code == ncRatesChanged && dcl->GetState() != 5) {
        TDclStateHold hold(dcl, dsBinding);
        if (dcl->tzGR22a)
            dcl->tzGR22a->BindControls(this);
        if (dcl->tzGR23)
            dcl->tzGR23->BindControls(this);
    } else if (code == ncRefresh) {
        if (auto* goods = dynamic_cast<TAdditionList*>(dcl->CurrentItem()); goods && goods->Box47())
            goods->Box47()->BindControls(this);
    }
}

void TFormDclView::FillModeChanged() {
    TDclMainInternal* dcl = declaration_;
    if (!dcl)
        return;
    const bool import = dcl->IsImport();
    // Only a change into or out of import matters. Going from export to a direction that is
    // neither gives false both times, so the parties stay where they are.
    if (import == ImportBeforeFillMode)
        return;
    // Stored before the exchange, so a second call with the same direction does not exchange the
    // parties again.
    ImportBeforeFillMode = import;
    if (!dcl->tzGR02 || !dcl->tzGR08)
        return;
    // Each block keeps its own FKN code.
    const QString inn2 = dcl->tzGR02->Inn ? dcl->tzGR02->Inn->GetText() : QString();
    const QString inn8 = dcl->tzGR08->Inn ? dcl->tzGR08->Inn->GetText() : QString();
    bool swapped = false;
    {
        TDclStateHold hold(dcl, dsBinding);
        swapped = CopyFirmLabel(dcl->tzGR02, dcl->tzGR08);
        if (swapped) {
            if (dcl->tzGR02->Inn)
                dcl->tzGR02->Inn->SetText(inn2);
            if (dcl->tzGR08->Inn)
                dcl->tzGR08->Inn->SetText(inn8);
        }
    }
    if (!swapped)
        throw rtl::Exception(u"Ошибка при обмене граф !"_s);
    // Shown as binding: the identifier handlers of the boxes must not undo the kept codes.
    TDclStateHold rebind(dcl, dsBinding);
    dcl->tzGR02->BindControls(this);
    dcl->tzGR08->BindControls(this);
}

void TFormDclView::ChooseFillMode(QObject* argument) {
    TDclMainInternal* dcl = declaration_;
    // Taken before the mode can change, since FillModeChanged compares the new direction with it.
    // No declaration counts as not import.
    ImportBeforeFillMode = dcl && dcl->IsImport();
    const int kind = dcl ? int(dcl->Kind()) : FDocKind;
    if (kind != 0 && kind != 35 && kind != 154)
        return;
    int mode = 0;
    // An installed choice function takes the place of the built-in choosers for all three kinds.
    if (FillModeChoice) {
        mode = FillModeChoice(kind, argument);
    } else if (kind == 35 || kind == 154) {
        mode = chooseOwnFillMode(kind);
    } else {
        // The declaration's regime book applies the chosen mode itself.
        ChooseFillModeGtd(*this, argument);
        return;
    }
    // Zero or less means nothing was chosen, and the present mode stays.
    if (mode > 0)
        SetFillMode(mode);
}

void TFormDclView::RateChanged(const QString& currencyCode) {
    TDclMainInternal* dcl = declaration_;
    const QString box22 = dcl && dcl->tzGR22a ? dcl->tzGR22a->Code()->GetText().trimmed() : QString();
    // The handler runs when the changed currency is the one in box 22, and for 978 and 840
    // whatever box 22 holds. An empty box 22 is ruled out first, so an empty code does not match
    // it.
    if ((!box22.isEmpty() && currencyCode == box22) || currencyCode == u"978" || currencyCode == u"840")
        RunHandler(u"dbeFV22HaveChanged"_s, nullptr);
}

bool TFormDclView::InsertGoodsItem(int position, bool silent) {
    // The handler reports back through this variable; if it does not set it, the answer is false.
    // Action and OldValue point at locals of this method, so a handler must not keep them after it
    // returns.
    bool inserted = false;
    TDclEvent event;
    event.Sender = this;
    event.Action = &inserted;
    // The event carries both arguments as one text: position 3 with silent on becomes "3|1", and
    // with it off "3|0".
    const QString text = QString::number(position) + (silent ? u"|1"_s : u"|0"_s);
    event.OldValue = &text;
    RunHandler(u"InsertGoodsItem"_s, event);
    return inserted;
}

void TFormDclView::SetFillRulesCode(int code) {
    SetFillMode(code);
}

// --- The factory ---------------------------------------------------------------------------------------

void InstallDeclarationForms() {
    // Each call makes a new window, and the two numbers passed to the factory are ignored. The
    // registration must be done before a window is asked for by either class name.
    RegisterDocumentForm(u"TFormDclView"_s, [](int, int) -> TDocShowForm* { return new TFormDclView(); });
    RegisterDocumentForm(u"TZUVForm"_s, [](int, int) -> TDocShowForm* { return new TZUVForm(); });
    // Box 47's temporary import months are asked in their dialog while a declaration is edited.
    InstallTemporaryMonthsDialog();
    // The fill rules windows choose their regime in the regime book.
    SetRegimeChooser(ChooseRegimeFromBook);
    // The goods items choose their rates in the rates and permits window.
    InstallRatesWindow();
}
