/*
 * Runs the editor window of an SMGS rail waybill, where the direction, import or export, decides
 * which of sender and receiver is the resident firm. Control events reach their handlers by name
 * through RunHandler; a handler changes the document and has the touched value bound again so that
 * it is redrawn. The direction itself is kept in the document, while importShown_ holds the one
 * the window last took account of, which lets FillModeChanged notice a switch and exchange the two
 * firms. Without a bound waybill the handlers do nothing.
 */
#include "ui/accompanying/SMGSForm.h"

#include "core/ui/ChoiceDialog.h"
#include "core/ui/DrawGridEvents.h"
#include "model/accompanying/BackRasdel.h"
#include "model/accompanying/SMGSInternal.h"
#include "model/accompanying/SMGSTables.h"
#include "model/boxes/Country.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Component.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/docwindow/DocPickers.h"

#include <QEvent>
#include <QMenu>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const QString TSMGSForm::kDirectionQuestion = u"Выберите направление перемещения"_s;
const QString TSMGSForm::kExchangeFailed = u"Ошибка при обмене граф !"_s;

// Splits the panel into two equal halves and keeps each button at the right edge of its half. At
// width 800 with label and box at 10, the divider is 400, the second label and box start at 410,
// and both boxes are 380 wide; buttons 20 wide go to 380 and 780.
TPanel14Places Panel14Layout(int clientWidth, const TPanel14Places& current) {
    TPanel14Places p = current;
    const int divider = clientWidth / 2;
    p.Label15.moveLeft(divider + current.Label14.left());
    p.Box15.moveLeft(divider + current.Box14.left());
    const int width = divider - 2 * current.Box14.left();
    // In a panel too narrow for both margins the boxes keep their former width instead of getting
    // a zero or negative one.
    if (width > 0) {
        p.Box14.setWidth(width);
        p.Box15.setWidth(width);
    }
    // QRect::right() is one less than left plus width, so the true end is computed here.
    const auto end = [](const QRect& r) { return r.left() + r.width(); };
    // The button never slides over its label: it stays at least 2 pixels behind the label's end,
    // even if that takes it past the divider.
    p.Button14.moveLeft(std::max(divider - current.Button14.width(), end(current.Label14) + 2));
    p.Button15.moveLeft(std::max(clientWidth - current.Button15.width(), end(p.Label15) + 2));
    return p;
}

TSMGSForm::TSMGSForm(QWidget* parent) : TDocShowForm(parent, u"TSMGSForm"_s) {
    setWindowTitle(u"СМГС - Накладная малой скорости"_s);
    resize(900, 680);
    buildLayout();
    installHandlers();
}

void TSMGSForm::installHandlers() {
    // Adapts the handlers, which need only the sender, to the event type of the table.
    const auto on = [this](const QString& name, std::function<void(QObject*)> handler) {
        Handlers.insert(name, [handler](const TDclEvent& e) { handler(e.Sender); });
    };
    on(u"dbeIMPORTClick"_s, [this](QObject* s) { dbeIMPORTClick(s); });
    on(u"abtnG1Click"_s, [this](QObject* s) { abtnG1Click(s); });
    on(u"abtnG1_2AClick"_s, [this](QObject* s) { abtnG1_2AClick(s); });
    on(u"dbeG5_3HaveChanged"_s, [this](QObject*) { dbeG5_3HaveChanged(); });
    on(u"abtnG25_1Click"_s, [this](QObject* s) { abtnG25_1Click(s); });
    on(u"abtnG14Click"_s, [this](QObject*) { abtnG14Click(); });
    on(u"abtnG15Click"_s, [this](QObject*) { abtnG15Click(); });
    on(u"dbeG21Click"_s, [this](QObject* s) { dbeG21Click(s); });
    on(u"sbtn54Click"_s, [this](QObject* s) { sbtn54Click(s); });
    // The debug item does nothing; the window hides it.
    on(u"mnuDebugClick"_s, [](QObject*) {});
}

void TSMGSForm::RunHandler(const QString& name, const TDclEvent& event) {
    RunDclHandler(Handlers, name, event);
}

QStringList TSMGSForm::HandlerNames() const {
    QStringList names = handlerNames_;
    names.removeDuplicates();
    return names;
}

void TSMGSForm::Loaded() {
    // Read before the base call, so that the set-up below runs on the first load only and is
    // skipped once the menu exists.
    const bool first = !FMainMenu;
    TDocShowForm::Loaded();
    if (!first)
        return;
    for (TDrawGrid* grid : findChildren<TDrawGrid*>()) {
        if (dmDrawGridEvents)
            dmDrawGridEvents->AssignHandlers(grid);
        // Two grids depart from their given options: in one both rows and columns can be dragged,
        // in the other rows cannot.
        if (grid->objectName() == u"dbeWAGONS"_s)
            grid->SetOptions(grid->Options() | goRowMoving | goColMoving);
        else if (grid->objectName() == u"dbeG07TABLE"_s)
            grid->SetOptions(grid->Options() & ~unsigned(goRowMoving));
    }
    if (auto* debug = findChild<QMenu*>(u"mnuDebug0"_s))
        debug->menuAction()->setVisible(false);
}

bool TSMGSForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched->objectName() == u"Panel14"_s)
        Panel14Resize();
    return TDocShowForm::eventFilter(watched, event);
}

bool TSMGSForm::idle() const {
    // False without a document too, so a caller that has passed this test may use smgs_ directly.
    return smgs_ && smgs_->GetState() == dsIdle;
}

// --- The slots of the base window ----------------------------------------------------------------------

void TSMGSForm::BindDocument(TArcDocSetOrOne* document) {
    smgs_ = dynamic_cast<TSMGSInternal*>(document);
    // Set before the base binds, so that opening an import waybill is not taken for a switch from
    // export.
    importShown_ = smgs_ && smgs_->IsImportWaybill();
    TDocShowForm::BindDocument(document);
}

void TSMGSForm::RefreshView() {
    if (!smgs_)
        return;
    const bool import = smgs_->IsImportWaybill();
    if (auto* label = findChild<QWidget*>(u"lbG1_INN"_s))
        label->setVisible(!import);
    if (auto* label = findChild<QWidget*>(u"lbG5_INN"_s))
        label->setVisible(import);
    // Only the resident's number can be edited: the receiver's on import, the sender's on export.
    // The states are set before the controls are bound, so that the binding works with the new
    // ones.
    smgs_->SendFirm->Inn->SetState(import ? fsHidden : fsEditable);
    smgs_->Receiver->Inn->SetState(import ? fsEditable : fsHidden);
    smgs_->SendFirm->Inn->BindControls(this);
    smgs_->Receiver->Inn->BindControls(this);
}

void TSMGSForm::ChooseFillMode(QObject*) {
    const int answer = ChoiceDialog(false, kDirectionQuestion, QString(), {u"Импорт"_s, u"Экспорт"_s});
    // Any answer but 1 (import) or 2 (export) leaves the document as it was.
    if (!smgs_ || (answer != 1 && answer != 2))
        return;
    const bool import = answer == 1;
    smgs_->Import->SetAsBoolean(import);
    // Brought into line before SetFillMode, so that FillModeChanged finds no difference and does
    // not exchange the firms of a document just being started.
    importShown_ = import;
    SetFillMode(answer);
}

void TSMGSForm::FillModeChanged() {
    if (!smgs_)
        return;
    const bool import = smgs_->IsImportWaybill();
    // The order of the tests matters: CopyFirmLabel runs only in an idle document whose direction
    // really changed. If it fails, the exception leaves importShown_ at the old direction.
    if (idle() && import != importShown_ && !CopyFirmLabel(smgs_->SendFirm, smgs_->Receiver))
        throw rtl::Exception(kExchangeFailed);
    importShown_ = import;
}

// --- The event handlers ---------------------------------------------------------------------------------

void TSMGSForm::dbeIMPORTClick(QObject* sender) {
    if (!smgs_)
        return;
    // The control named dbeIMPORT means import; any other sender, or none, means export.
    if (idle())
        smgs_->Import->SetAsBoolean(sender &&
                                    sender->objectName().compare(u"dbeIMPORT"_s, Qt::CaseInsensitive) == 0);
    // The code is worked out after the direction is stored, and the type value and the fill mode
    // both get the same one.
    const int code = smgs_->TypeCodeOf(0);
    smgs_->TypeValue()->SetText(QString::number(code));
    SetFillMode(code);
}

void TSMGSForm::abtnG1Click(QObject* sender) {
    if (!smgs_ || !sender)
        return;
    const bool import = smgs_->IsImportWaybill();
    TFirmLabel* resident = import ? smgs_->Receiver : smgs_->SendFirm;
    TFirmLabel* foreign = import ? smgs_->SendFirm : smgs_->Receiver;
    const QString box = sender->objectName().mid(4);
    // The name after the four-character prefix tells which firm the button belongs to. A match
    // with the resident's name field opens the domestic choice, anything else the foreign one,
    // which is also given the resident's number.
    if (box.compare(resident->Name->StoredFieldName(), Qt::CaseInsensitive) == 0)
        ChooseDomesticFirm(*this, resident);
    else
        ChooseForeignFirm(*this, foreign, resident->Inn->GetText());
}

void TSMGSForm::abtnG1_2AClick(QObject* sender) {
    // The sender is the foreign side only on import, so on export this button does nothing.
    if (!smgs_ || !smgs_->IsImportWaybill())
        return;
    const auto* button = qobject_cast<QWidget*>(sender);
    ChooseCountry(*this, smgs_->SendFirm->Country, button ? button->toolTip() : QString(), QString());
}

void TSMGSForm::dbeG5_3HaveChanged() {
    if (!smgs_)
        return;
    TValue* sender = smgs_->SendFirm->Inn;
    TValue* receiver = smgs_->Receiver->Inn;
    // Equal texts end the matter, which also stops the change made below from setting off another
    // round.
    if (sender->GetText() == receiver->GetText())
        return;
    // The hidden number follows the editable one: on import the receiver's text is copied to the
    // sender, on export the other way round.
    TValue* follower = smgs_->IsImportWaybill() ? sender : receiver;
    follower->SetText((follower == sender ? receiver : sender)->GetText());
    RebindNode(follower);
}

// Maps a button's tag to its picker value, for example 82 to Gr08_Road and 251 to Gr25_Road; an
// unknown tag gives nullptr.
TSpravValue* TSMGSForm::pickerOfTag(int tag) const {
    if (!smgs_)
        return nullptr;
    switch (tag) {
        case 31:
            return smgs_->Gr03;
        case 82:
            return smgs_->Gr08_Road;
        case 83:
            return smgs_->Gr08_Station;
        case 251:
            return smgs_->Gr25_Road;
        case 252:
            return smgs_->Gr25_Station;
        default:
            return nullptr;
    }
}

void TSMGSForm::abtnG25_1Click(QObject* sender) {
    // One handler serves the buttons of boxes 3, 8 and 25, told apart by tag. The value is redrawn
    // only after a choice was made.
    if (TSpravValue* picker = pickerOfTag(vcl::tag(sender)); picker && picker->Choose())
        RebindNode(picker);
}

void TSMGSForm::abtnG14Click() {
    if (!smgs_)
        return;
    // The total is taken at the moment of the click and replaces whatever text the box held.
    smgs_->Gr14->SetText(SMGSNumberWords(smgs_->Goods->TotalPlaces(), 2));
    RebindNode(smgs_->Gr14);
}

void TSMGSForm::abtnG15Click() {
    if (!smgs_)
        return;
    smgs_->Gr15->SetText(SMGSNumberWords(smgs_->Goods->TotalWeight(), 0));
    RebindNode(smgs_->Gr15);
}

void TSMGSForm::dbeG21Click(QObject* sender) {
    if (!idle() || !sender)
        return;
    // Both boxes share this handler: the sender's name picks the box and its tag is the number
    // stored.
    TValue* box = sender->objectName().contains(u"G21"_s, Qt::CaseInsensitive) ? smgs_->Gr21 : smgs_->Gr22;
    box->SetAsInteger(vcl::tag(sender));
}

void TSMGSForm::sbtn54Click(QObject* sender) {
    QWidget* edited = CurrentControl();
    // The pending text is written while the old section is still current; after the switch it
    // could land in the new one. The focused control is noted beforehand so that it can be
    // restored.
    CommitEditor(false);
    const int number = vcl::tag(sender);
    if (!smgs_ || !smgs_->SetCurrentSection(number))
        return;
    smgs_->Section(number)->BindControls(this);
    RestoreFocus(edited);
}

void TSMGSForm::Panel14Resize() {
    auto* panel = findChild<QWidget*>(u"Panel14"_s);
    if (!panel)
        return;
    const auto widget = [panel](const QString& name) { return panel->findChild<QWidget*>(name); };
    QWidget* const controls[] = {widget(u"LG14"_s), widget(u"dbeG14"_s), widget(u"abtnG14"_s),
                                 widget(u"LG15"_s), widget(u"dbeG15"_s), widget(u"abtnG15"_s)};
    // A resize can arrive while the panel is still being filled, so nothing moves until all six
    // controls exist.
    if (std::find(std::begin(controls), std::end(controls), nullptr) != std::end(controls))
        return;
    const TPanel14Places placed =
        Panel14Layout(panel->contentsRect().width(),
                      {controls[0]->geometry(), controls[1]->geometry(), controls[2]->geometry(),
                       controls[3]->geometry(), controls[4]->geometry(), controls[5]->geometry()});
    // The order must match controls above, as the two arrays are paired by index.
    const QRect rects[] = {placed.Label14, placed.Box14, placed.Button14,
                           placed.Label15, placed.Box15, placed.Button15};
    for (int i = 0; i < 6; ++i)
        controls[i]->setGeometry(rects[i]);
}
