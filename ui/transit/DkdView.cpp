/*
 * Ties the window to one transit declaration and derives field states and visible party controls
 * from it. BindDocument sets dkd_, which the lookups and refresh steps read; it is null when the
 * bound document is of another type. ChooseFillMode rewrites box 1 and, when export and import
 * change places, has ExchangeParties swap boxes 2 and 8. RefreshView then works the states out
 * from the document's current direction, program version and goods item. Only the registration
 * number state is remembered from one pass to the next.
 */
#include "ui/transit/DkdView.h"

#include "core/ui/ChoiceDialog.h"
#include "core/ui/ExtLabelVar.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/FirmLabel.h"
#include "model/transit/DKDCommon.h"
#include "model/transit/DkdMainInternal.h"
#include "model/transit/DocBook.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "ui/transit/TransitVersions.h"

#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace {

// The controls of a party box that only the domestic party shows: its category and region code with
// their buttons, its OKPO and INN.
QStringList domesticOnlyControls(QChar box) {
    QStringList names;
    // %1 takes the box digit, so '2' turns abtnSOATO%1 into abtnSOATO2.
    for (const char16_t* part :
         {u"dbeFV%1KA", u"dbeFV%1KB", u"abtnKategor%1", u"abtnSOATO%1", u"dbeFV%1A", u"dbeFV%1L"})
        names << QString::fromUtf16(part).arg(box);
    return names;
}

}  // namespace

TfrmDkdView::TfrmDkdView(QWidget* parent) : TValueDocView(u"TfrmDkdView"_s, parent) {
    setWindowTitle(u"Редактирование ДКД"_s);
    resize(980, 720);
    buildLayout();
    // The combo's append is the window's own and asks nothing.
    FAppendsGoodsUnasked = true;
    installHandlers();
}

TDkdAdditionList* TfrmDkdView::Goods(int n) const {
    // Null both without a declaration and when item n is of another type, so callers must test the
    // result.
    return dkd_ ? dynamic_cast<TDkdAdditionList*>(dkd_->Item(n)) : nullptr;
}

void TfrmDkdView::BindDocument(TArcDocSetOrOne* document) {
    auto* set = dynamic_cast<TArcDocSet*>(document);
    // Set before the base class binds, so that an override it calls already sees the new
    // declaration.
    dkd_ = dynamic_cast<TDkdMainInternal*>(set ? set->CurrentDocument() : document);
    TDocShowForm::BindDocument(document);
}

void TfrmDkdView::Loaded() {
    TValueDocView::Loaded();
    if (auto* number = findChild<TExtLabelVar*>(u"dbeFV7"_s))
        number->SetqPictureMask(ReferenceNumberMask());
}

TValue* TfrmDkdView::headerField(const QString& name) const {
    return dkd_ ? dynamic_cast<TValue*>(dkd_->FindHeaderValue(name, 5)) : nullptr;
}

TValue* TfrmDkdView::field(const QString& name) const {
    // A name present in both places resolves to the header's value; the goods item is only the
    // fallback.
    if (TValue* value = headerField(name))
        return value;
    TArcAddition* item = dkd_ ? dkd_->CurrentItem() : nullptr;
    return item ? dynamic_cast<TValue*>(item->FindValue(name, 5)) : nullptr;
}

void TfrmDkdView::rebind(TGraphParent* node) {
    if (node)
        RebindNode(node);
}

bool TfrmDkdView::isImport() const {
    return dkd_ && dkd_->IsImport();
}

bool TfrmDkdView::isExport() const {
    return dkd_ && dkd_->IsExport();
}

bool TfrmDkdView::isTransitRegime() const {
    return dkd_ && dkd_->IsTransitRegime();
}

// --- The kind of the declaration ---------------------------------------------------------------------------

void TfrmDkdView::ChooseFillMode(QObject*) {
    if (!dkd_)
        return;
    // Read before box 1 is overwritten, because the comparison below needs the direction the
    // parties were filled in for.
    const bool wasImport = isImport();
    const bool wasExport = isExport();
    const QStringList lines = holderLines(u"StrHldType"_s);
    const int choice =
        ChoiceDialogFromStrings(false, u"Выберите вид ТД:"_s, QString(), lines, 0, int(lines.size()) - 1);
    // The answer counts from 1; anything outside the list leaves the document untouched.
    if (choice < 1 || choice > lines.size())
        return;
    const QString line = lines.at(choice - 1);
    TValue* type = dkd_->tzGR01->RType();
    TValue* transit = dkd_->tzGR01->RCode();
    TValue* direction = dkd_->DKDCommon->DocBook->DocType;
    const QString oldType = type->GetText();
    const QString oldTransit = transit->GetText();
    const QString oldDirection = direction->GetText();
    type->SetText(line.left(2));
    transit->SetText(line.right(3));
    direction->SetText(line.left(2));
    // Only a direct turn between export and import moves the parties; a change to or from a kind
    // that is neither leaves them in place.
    if ((wasExport && isImport()) || (wasImport && isExport())) {
        try {
            ExchangeParties();
        } catch (...) {
            // Box 1 goes back to the kind the parties still stand for.
            type->SetText(oldType);
            transit->SetText(oldTransit);
            direction->SetText(oldDirection);
            rebind(dkd_->tzGR01);
            throw;
        }
    }
    // The fourth line maps to mode 6, while 1 to 3 pass through unchanged. A failed exchange has
    // rethrown by now, so the mode stays as it was.
    SetFillMode(choice == 4 ? 6 : choice);
    rebind(dkd_->tzGR01);
}

void TfrmDkdView::ExchangeParties() {
    if (!dkd_ || !CopyFirmLabel(dkd_->tzGR02, dkd_->tzGR08))
        throw rtl::Exception(u"Ошибка при обмене граф !"_s);
    rebind(dkd_->tzGR02);
    rebind(dkd_->tzGR08);
}

// --- The after-bind pass -----------------------------------------------------------------------------------

void TfrmDkdView::RefreshView() {
    // refreshParties and refreshVersionStates use dkd_ without testing it, so this check must stay
    // ahead of them.
    if (!dkd_)
        return;
    FExtraCurrencyItem = dkd_->tzGR22a;
    refreshParties();
    refreshVersionStates();
    applyRegistrationNumberState();
}

void TfrmDkdView::refreshParties() {
    // Any kind that is not an import, transit included, takes box 2 as the domestic party.
    const bool import = isImport();
    TFirmLabel* domestic = import ? dkd_->tzGR08 : dkd_->tzGR02;
    TFirmLabel* foreign = import ? dkd_->tzGR02 : dkd_->tzGR08;
    for (TValue* value : {domestic->Kateg, domestic->Soato})
        if (value) {
            value->SetState(fsEditable);
            rebind(value);
        }
    // Closing the other side in the same pass keeps a box from staying editable after the
    // direction turns.
    for (TValue* value : {foreign->Kateg, foreign->Soato})
        if (value) {
            value->SetState(fsReadOnly);
            rebind(value);
        }
    for (const QString& name : domesticOnlyControls(u'2'))
        if (auto* w = findChild<QWidget*>(name))
            w->setVisible(!import);
    for (const QString& name : domesticOnlyControls(u'8'))
        if (auto* w = findChild<QWidget*>(name))
            w->setVisible(import);
}

void TfrmDkdView::refreshVersionStates() {
    const double version = DeliveryProgramVersion();
    const auto setState = [this](const QString& name, uint8_t state) {
        // The name may belong to the header or the goods item, so both are rebound, and rebind
        // skips whichever is null.
        dkd_->SetStateByName(name, state);
        rebind(headerField(name));
        if (TArcAddition* item = dkd_->CurrentItem())
            rebind(dynamic_cast<TValue*>(item->FindValue(name, 5)));
    };
    setState(u"DCDELIVERY"_s, DeliveryDateLocked(version) ? fsReadOnly : fsEditable);
    const uint8_t cases = CaseFieldsLocked(version) ? fsReadOnly : fsEditable;
    for (const QString& name : {u"CASENUMBER"_s, u"CASEDATE"_s, u"FINED"_s, u"PAY_DATE"_s})
        setState(name, cases);
}

void TfrmDkdView::applyRegistrationNumberState() {
    TValue* number = dkd_ ? dkd_->DKDCommon->tzG442REGNU : nullptr;
    if (!number)
        return;
    // A state differing from the last one written here came from elsewhere and becomes the one to
    // restore. For example, an editable field turns read-only on item 2; back on item 1 the state
    // equals regNumberWritten_, so the remembered editable state returns.
    if (number->GetState() != regNumberWritten_)
        regNumberState_ = number->GetState();
    if (regNumberState_ == fsNotApplicable)
        return;
    const uint8_t state = dkd_->CurrentItemIndex() <= 1 ? uint8_t(regNumberState_) : fsReadOnly;
    number->SetState(state);
    regNumberWritten_ = state;
    rebind(number);
}
