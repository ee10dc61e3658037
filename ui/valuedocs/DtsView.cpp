/*
 * Drives the editor window of the customs value declaration, kind 21 being form 1 and any other
 * kind form 2. BindDocument finds the document, and the methods work on it through dts_, doing
 * nothing while it is null. User actions arrive by handler name through the table that
 * installHandlers fills. A method changes the document's values first and then calls BindControls
 * to show them. While controls are being filled the document is held in dsBinding, and handlers
 * that recalculate or renumber run only in dsIdle, so that showing a value does not count as
 * editing it.
 */
#include "ui/valuedocs/DtsView.h"

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/ValueDialogs.h"
#include "model/boxes/Country.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/Uslov.h"
#include "model/customsvalue/DtsMainInternal.h"
#include "model/customsvalue/DtsSections.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/books/OrgBooks.h"
#include "ui/books/PersonCards.h"
#include "ui/books/Pickers.h"
#include "ui/books/Sprav.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/shell/ClassifierLink.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/valuedocs/ValueDocRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const QString kDtsNoDeclarationWindow = u"Для переноса таможенной стоимости\rоткройте нужную ГТД на редактирование!"_s;
const QString kDtsGoodsTaken = u"Товар с таким номером есть в ДТС!"_s;

namespace {

// A box that the form lacks reads as blank, so callers need no null test of their own.
QString dtsTrim(const TValue* value) {
    return value ? value->GetText().trimmed() : QString();
}

void dtsSet(TValue* value, const QString& text) {
    if (value)
        value->SetText(text);
}

// The yes/no boxes of form 1 and the method boxes of form 2, as the click remembers them.
const QStringList kDtsYesNoBoxes = {u"dbeFS7AA"_s, u"dbeFS7AB"_s, u"dbeFS7BA"_s, u"dbeFS7BB"_s,
                                    u"dbeFS8AA"_s, u"dbeFS8AB"_s, u"dbeFS8BA"_s, u"dbeFS8BB"_s,
                                    u"dbeFS9AA"_s, u"dbeFS9AB"_s, u"dbeFS9BA"_s, u"dbeFS9BB"_s};
const QStringList kDtsMethodBoxes = {u"dbeFS6A"_s, u"dbeFS6B"_s, u"dbeFS6C"_s, u"dbeFS6D"_s, u"dbeFS6E"_s};

}  // namespace

TDtsView::TDtsView(int kind, QWidget* parent)
    : TValueDocView(kind == 21 ? u"TfrmDTS1View"_s : u"TfrmDTS2View"_s, parent), kind_(kind) {
    setWindowTitle(kind == 21 ? u"Редактирование ДТС-1"_s : u"Редактирование ДТС-2"_s);
    resize(900, 680);
    buildLayout();
    // The widgets must exist by now: the lookup of dbeFKOD_ARC below finds a child only after
    // buildLayout has made it.
    installHandlers();
    if (!IsForm1())
        if (auto* link = findChild<QWidget*>(u"dbeFKOD_ARC"_s)) {
            // A double click on this box of form 2 is caught by eventFilter, which runs the
            // handler of this name to edit the linked declaration's number.
            link->installEventFilter(this);
            handlerNames_.append(u"dbeFKOD_ARCDblClick"_s);
        }
    // A key typed into the box editor over a yes/no or method box marks it.
    if (FEditor)
        FEditor->installEventFilter(this);
    handlerNames_.append(u"FormShow"_s);
}

// --- The slots of the base window ----------------------------------------------------------------------

void TDtsView::BindDocument(TArcDocSetOrOne* document) {
    // A document set supplies its current document, a single document stands for itself. dts_ is
    // set before the base class binds, so whatever the binding calls in this window already works
    // on the new document.
    auto* set = dynamic_cast<TArcDocSet*>(document);
    dts_ = dynamic_cast<TDtsMainInternal*>(set ? set->CurrentDocument() : document);
    TDocShowForm::BindDocument(document);
}

void TDtsView::RefreshView() {
    TDtsMainInternal* doc = dts_;
    if (!doc)
        return;
    auto* item = doc->Goods(doc->CurrentItemIndex());
    // The contract currency of the current item's box 11, or null when the item has none.
    FExtraCurrencyItem = item && item->tzGRA && item->tzGRA->tzGR11a ? item->tzGRA->tzGR11a->Valuta() : nullptr;
    const bool first = doc->CurrentItemIndex() == 1;
    // The contract currency belongs to the whole document and can be edited only while the first
    // goods item is shown.
    if (doc->tzValKontr)
        doc->tzValKontr->SetStateAll(first ? fsEditable : fsReadOnly);
    // With a linked declaration the goods numbers refer to its items, so they are locked against
    // typing in every item, not just the one shown.
    const bool linked = doc->ArchNumber() && doc->ArchNumber()->GetAsInteger() != 0;
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (TDts1Addition* goods = doc->Goods(n))
            goods->GtdNumTov->SetState(linked ? fsReadOnly : fsEditable);
    if (item)
        item->GtdNumTov->BindControls(this);
    if (doc->tzValKontr)
        doc->tzValKontr->BindControls(this);
    const bool import = doc->IsImport();
    // The fill state follows the direction: on import the seller's block is hidden and the buyer's
    // editable, on export the reverse.
    SetFirmLabelFillState(doc->Seller, import ? fsHidden : fsEditable);
    SetFirmLabelFillState(doc->Byer, import ? fsEditable : fsHidden);
    doc->Seller->BindControls(this);
    doc->Byer->BindControls(this);
    if (auto* radio = findChild<QRadioButton*>(import ? u"dbeImport"_s : u"dbeExport"_s)) {
        // The button is set to match the document here, so its signals are held back and it does
        // not act as a choice of the user.
        const QSignalBlocker block(radio);
        radio->setChecked(true);
    }
}

void TDtsView::MyExtLabelClick(QObject* sender) {
    const QString name = sender ? sender->objectName() : QString();
    // Remembered before the base class handles the click, so that eventFilter already knows
    // whether the box just clicked takes a mark when the first key arrives.
    markBox_ = (IsForm1() ? kDtsYesNoBoxes : kDtsMethodBoxes).contains(name, Qt::CaseInsensitive);
    TDocShowForm::MyExtLabelClick(sender);
}

void TDtsView::FillModeChanged() {
    // The parties change places with the direction; when CopyFirmLabel reports failure the change
    // is broken off with an exception.
    if (dts_ && !CopyFirmLabel(dts_->Seller, dts_->Byer))
        throw rtl::Exception(u"Ошибка при обмене граф !"_s);
}

void TDtsView::ChooseFillMode(QObject*) {
    SetFillMode(2);
}

int TDtsView::GoodsPageState() {
    // Pages from index 2 on give 1; the first two pages, or no notebook at all, give -1.
    return FNotebook && FNotebook->currentIndex() > 1 ? 1 : -1;
}

void TDtsView::showEvent(QShowEvent* event) {
    TValueDocView::showEvent(event);
    // Run after the base class has shown the window, through the handler table like any other
    // event.
    RunHandler(u"FormShow"_s, this);
}

bool TDtsView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == u"dbeFKOD_ARC") {
        RunHandler(u"dbeFKOD_ARCDblClick"_s, watched);
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == FEditor && markBox_ && editorVisible()) {
        // Keys without printable text, such as arrows or Backspace, pass through to the editor. A
        // printable one is swallowed once the box is marked, otherwise it would be typed next to
        // the mark.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint() && MarkBoxKey(text.at(0)))
            return true;
    }
    return TValueDocView::eventFilter(watched, event);
}

bool TDtsView::MarkBoxKey(QChar) {
    if (!markBox_ || !editorVisible() || !FEditor)
        return false;
    // Whatever character was typed, the box gets "X" and the editor moves on to the next box.
    FEditor->setText(u"X"_s);
    GoToNextBox(1, false);
    return true;
}

// --- Goods ---------------------------------------------------------------------------------------------

std::vector<int> TDtsView::otherGoodsNumbers(const TDts1Addition* except) const {
    std::vector<int> numbers;
    // Items are told apart by address, so the excepted item is left out even when another carries
    // the same number. Without a document the list is empty.
    for (int n = 1; dts_ && n <= dts_->ItemCount(); ++n)
        if (TDts1Addition* goods = dts_->Goods(n); goods && goods != except)
            numbers.push_back(goods->GtdNumTov->GetAsInteger());
    return numbers;
}

void TDtsView::setSheetValuesEnabled(TDts1Addition* item, bool on) {
    if (!item || !item->tzGRB || !item->tzGRV)
        return;
    // These three values are entered once for a sheet of three goods items, on its first item; the
    // other two show copies that cannot be edited.
    for (TValue* v : {item->tzGRB->tzGR17_B, item->tzGRB->tzGR17vDone_B, item->tzGRV->tzGR20Place})
        v->SetState(on ? fsEditable : fsReadOnly);
}

void TDtsView::copySheetValues(TDts1Addition* to, const TDts1Addition* from) {
    if (!to || !from || !to->tzGRB || !from->tzGRB)
        return;
    to->tzGRB->tzGR17_B->SetText(from->tzGRB->tzGR17_B->GetText());
    to->tzGRB->tzGR17vDone_B->SetText(from->tzGRB->tzGR17vDone_B->GetText());
    to->tzGRV->tzGR20Place->SetText(from->tzGRV->tzGR20Place->GetText());
}

void TDtsView::goodsComboChange() {
    TDtsMainInternal* doc = dts_;
    QComboBox* combo = FGoodsCombo;
    if (!doc || !combo)
        return;
    TGoodsComboHold hold(*this);
    QWidget* edited = hold.Edited;
    // The combo's last row is not an item but the command to add one; choosing an earlier row
    // skips this block and just moves to that item.
    if (combo->currentIndex() == combo->count() - 1) {
        // A new goods item at the end, box 11 carried over from the current one.
        TDts1Addition* previous = doc->Goods(doc->CurrentItemIndex());
        // The previous item is looked up before SetCurrentItem moves the index, since box 11 is
        // copied from it further down.
        const int n = doc->ItemCount() + 1;
        {
            const QSignalBlocker block(combo);
            // With three items the combo has four rows: the new row goes in at index 3, before the
            // command row, and count() - 2 of the now five rows selects it. The signals are
            // blocked because selecting would start this method again.
            combo->insertItem(combo->count() - 1, u"  - "_s + QString::number(n) + u" -"_s);
            combo->setCurrentIndex(combo->count() - 2);
        }
        doc->SetCurrentItem(n);
        TDts1Addition* item = doc->Goods(n);
        if (item) {
            if (IsForm1()) {
                // Three items share a sheet, so items 1, 4, 7 begin one. For item 6 the first of
                // its sheet is (6 - 1) / 3 * 3 + 1 = 4, and the shared values are copied from
                // there.
                const bool sheetFirst = n % 3 == 1;
                if (!sheetFirst)
                    copySheetValues(item, doc->Goods((n - 1) / 3 * 3 + 1));
                setSheetValuesEnabled(item, sheetFirst);
            }
            item->GoodNumber->SetAsInteger(n);
            if (previous && previous != item)
                item->tzGRA->Assign(previous->tzGRA);
            // A linked declaration supplies the goods number through its own list; without a link
            // a free number is worked out here.
            if (doc->ArchNumber() && doc->ArchNumber()->GetAsInteger() != 0) {
                PickDeclarationGoods();
            } else {
                // The larger of its own goods number and the others' largest + 1: no two items share one.
                const int own = item->GtdNumTov->GetAsInteger() != 0 ? item->GtdNumTov->GetAsInteger() : n;
                // With an own number of 4 and others 1, 2 and 7 the item gets 8.
                item->GtdNumTov->SetAsInteger(NextUnlinkedGoodsNumber(own, otherGoodsNumbers(item)));
            }
        }
    }
    // Reached both for an added and for a chosen item; after adding, the combo already stands on
    // the new row, so the index leads to the same item.
    doc->SetCurrentItem(combo->currentIndex() + 1);
    SetCurrentGoodsItem(doc->CurrentItem());
    RefreshView();
    if (TDts1Addition* item = doc->Goods(doc->CurrentItemIndex())) {
        if (IsForm1())
            setSheetValuesEnabled(item, doc->CurrentItemIndex() % 3 == 1);
        // Holds back the handlers that act in dsIdle alone; otherwise filling the boxes could
        // start a recalculation.
        TValueDocStateHold hold(doc, dsBinding);
        doc->BindCurrentItem(this);
    }
    doc->tzGR10a->BindControls(this);
    finishGoodsCombo(edited);
}

bool TDtsView::InsertGoodsItem(int position, bool silent) {
    TDtsMainInternal* doc = dts_;
    // False tells the caller that nothing was inserted, either for want of a document or because
    // the user declined.
    if (!doc || !confirmInsertGoods(silent))
        return false;
    TGoodsCommandHold busy(*this, true);
    doc->InsertItem(FFieldDescTable ? int16_t(FFieldDescTable->workArea()) : int16_t(0), position);
    doc->SetCurrentItem(position);
    SetCurrentGoodsItem(doc->CurrentItem());
    // The inserted item must be current by now, because PickDeclarationGoods works on the current
    // item.
    if (doc->ArchNumber() && doc->ArchNumber()->GetAsInteger() != 0)
        PickDeclarationGoods();
    // The items behind the insertion have moved on by one, so the combo is filled anew. Position 2
    // is then row 1, selected with signals blocked to keep goodsComboChange out.
    FillGoodsCombo();
    if (FGoodsCombo) {
        const QSignalBlocker block(FGoodsCombo);
        FGoodsCombo->setCurrentIndex(position - 1);
    }
    RefreshView();
    TValueDocStateHold hold(doc, dsBinding);
    doc->BindCurrentItem(this);
    return true;
}

void TDtsView::DeleteGoods(int number) {
    TDtsMainInternal* doc = dts_;
    // Also refused during an automatic save and for numbers outside 1 to ItemCount().
    if (!doc || FAutoSaving || number < 1 || number > doc->ItemCount())
        return;
    if (AskOnce(u"DeleteGoodNumber"_s, u"Удалить из ДТС товар № "_s + QString::number(number), 3,
                rtl::mbYes | rtl::mbNo, {}, {}, false, u"Больше не спрашивать"_s) != rtl::mrYes)
        return;
    TGoodsCommandHold busy(*this, false);
    // Compared before the deletion, which lowers ItemCount().
    const bool last = number == doc->ItemCount();
    doc->DeleteItem(number, true);
    if (FGoodsCombo) {
        const QSignalBlocker block(FGoodsCombo);
        // The rows count the items, so the last numbered row is removed whichever item went. More
        // than two rows are required, so that one item row and the command row remain.
        if (FGoodsCombo->count() > 2)
            FGoodsCombo->removeItem(FGoodsCombo->count() - 2);
        // After deleting 5 of 5 item 4 is selected; after deleting 2 of 5 item 2 is, which is the
        // former item 3.
        const int selected = last ? std::max(1, number - 1) : number;
        FGoodsCombo->setCurrentIndex(std::min(selected, doc->ItemCount()) - 1);
        doc->SetCurrentItem(FGoodsCombo->currentIndex() + 1);
    }
    SetCurrentGoodsItem(doc->CurrentItem());
    {
        TValueDocStateHold hold(doc, dsBinding);
        doc->BindControls(this);
    }
    doc->tzGR10a->BindControls(this);
    // The value being edited may have belonged to the deleted item, so the window must not hold on
    // to it.
    ForgetEditedValue();
    if (FGoodsCombo)
        FGoodsCombo->setFocus();
}

void TDtsView::PickDeclarationGoods() {
    TDtsMainInternal* doc = dts_;
    TDts1Addition* current = doc ? doc->Goods(doc->CurrentItemIndex()) : nullptr;
    if (!current)
        return;
    // Tells whether another item already has the number; the current item is left out, so its own
    // number does not count as taken.
    const auto taken = [this, current](int n) {
        const std::vector<int> others = otherGoodsNumbers(current);
        return std::find(others.begin(), others.end(), n) != others.end();
    };
    // A number is worked out below only when nothing was taken from the declaration and the item
    // has none yet. An item that already has a number keeps it.
    if (takeDeclarationGoods(*doc, current, doc->IsImport() ? 8 : 1, taken, kDtsGoodsTaken) != 0 ||
        current->GtdNumTov->GetAsInteger() != 0)
        return;
    current->GtdNumTov->SetAsInteger(
        NextUnlinkedGoodsNumber(current->GoodNumber->GetAsInteger(), otherGoodsNumbers(current)));
}

// --- Transfer into the cargo declaration ----------------------------------------------------------------

void TDtsView::SendToDeclaration() {
    TDtsMainInternal* doc = dts_;
    if (!doc)
        return;
    // Works on the declaration open in another window, not on a stored one; without such a window
    // the user is told and nothing is changed.
    TDocShowForm* window = FindDocumentWindow(0);
    TArcDocument* dcl = window ? window->CurrentDocument() : nullptr;
    if (!dcl) {
        rtl::ask(rtl::DlgKind::Error, QString(), kDtsNoDeclarationWindow, rtl::mbOK);
        return;
    }
    const int theirs = dcl->ArchNumber() ? dcl->ArchNumber()->GetAsInteger() : 0;
    // Yes links this document to the open declaration, No transfers without linking, and any other
    // answer gives up the transfer.
    if (theirs != doc->ArchNumber()->GetAsInteger()) {
        const int answer = MessageDialogButtons(
            u"Текущая ДТС не связана с открытой в данный момент ГТД\rСвязать документы?"_s, 3,
            rtl::mbYes | rtl::mbNo | rtl::mbCancel, 0, QString(), holderLines(u"shMoveToGtdAsk"_s));
        if (answer == rtl::mrYes)
            doc->ArchNumber()->SetAsInteger(theirs);
        else if (answer != rtl::mrNo)
            return;
    }
    // The loop below moves the declaration from item to item. The destructor puts its window back
    // on the item the user had, on every way out of the method, and so only after the closing
    // warning has been answered.
    const int remembered = dcl->CurrentItemIndex();
    struct Restore {
        TArcDocument* d;
        TDocShowForm* w;
        int item;
        ~Restore() {
            d->SetCurrentItem(item);
            w->SetCurrentGoodsItem(d->CurrentItem());
            d->BindCurrentItem(w);
        }
    } restore{dcl, window, remembered};
    // A zero box 42 rate would give an infinite value: such items are passed over and named afterwards.
    QStringList zeroRates;
    for (int i = 1; i <= doc->ItemCount(); ++i) {
        TDts1Addition* item = doc->Goods(i);
        if (!item)
            continue;
        // The goods number in the declaration comes first; when it is 0 the item's own ordinal is
        // used, so item 2 without a number goes to item 2 there. Numbers the declaration does not
        // have are skipped.
        int c = item->GtdNumTov->GetAsInteger();
        if (c == 0)
            c = item->GoodNumber->GetAsInteger();
        if (c < 1 || c > dcl->ItemCount())
            continue;
        auto* goods = dynamic_cast<TAdditionList*>(dcl->Item(c));
        if (!goods || !goods->CustomsPrice())
            continue;
        TLineSumma* box45 = goods->CustomsPrice()->Current();
        const TValute* rate42 = goods->Price42Val();
        // A missing currency counts as rate 0. Form 1 then passes the item over, so further down,
        // where form 1 divides by the rate, rate42 is not null and the rate is not 0. Form 2 makes
        // no such division and goes on.
        const double rate = rate42 ? GetKursValue(rate42) : 0;
        if (IsForm1() && rate == 0) {
            zeroRates << QString::number(i);
            continue;
        }
        const double national = item->tzGR23->SummaRub()->GetAsFloat();
        // Box 23 is in the national currency, so it is converted into whatever currency box 45 of
        // the declaration uses.
        const double amount = ConvertCurrencyAmount(FNationalCurrencyItem, box45->Valuta(), national);
        dcl->SetCurrentItem(c);
        box45->SummaVal()->SetAsFloat(amount);
        // The declaration's own rules mark the item's box 47 to be calculated again; box B is marked
        // here, as an edit of the box in its window does.
        if (auto* typed = dynamic_cast<TDclTypeDocument*>(dcl)) {
            typed->SetKeyBCounted(false);
            // Box B is marked and redrawn once; for further items it already has the highlight.
            if (typed->tzGRB && typed->tzGRB->GetHighlight() != 1) {
                typed->tzGRB->SetHighlight(1);
                typed->tzGRB->BindControls(window);
            }
        }
        if (IsForm1() && item->tzGR23FromGTD) {
            // A coefficient of 0 counts as 1. An amount of 1000 at a rate of 50 and a coefficient
            // of 10 gives 1000 / 50 * 10 = 200.
            const double scale = rate42->Coeff()->GetAsFloat() != 0 ? rate42->Coeff()->GetAsFloat() : 1;
            item->tzGR23FromGTD->SummaRub()->SetAsFloat(amount);
            item->tzGR23FromGTD->SummaVal()->SetAsFloat(amount / rate * scale);
            // The other items are not on screen and are shown when the user moves to them.
            if (i == doc->CurrentItemIndex())
                item->tzGR23FromGTD->BindControls(this);
        }
    }
    // The numbers listed are the item positions in this document, not the goods numbers of the
    // declaration.
    if (!zeroRates.isEmpty())
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Курс валюты графы 42 в ГТД равен 0: таможенная стоимость не перенесена для товаров № "_s +
                     zeroRates.join(u", "_s),
                 rtl::mbOK);
}

// --- Registration number and the rates date --------------------------------------------------------------

void TDtsView::SigningDateChanged(const QString& date) {
    TDtsMainInternal* doc = dts_;
    if (!doc)
        return;
    const QString number = numberForDate(IsForm1() ? TValueDocNumbering::Dts1 : TValueDocNumbering::Dts2,
                                         doc->tzRegNom->GetText(), date, doc->ArchNumber()->GetText());
    // A null string means that the number stays as it is; an empty but non-null one would be
    // written.
    if (!number.isNull()) {
        doc->tzRegNom->SetText(number);
        doc->tzRegNom->BindControls(this);
    }
    {
        // The date is written in dsBinding, so handlers that wait for dsIdle do not take it for
        // typing. The document is then marked as modified explicitly.
        TValueDocStateHold hold(doc, dsBinding);
        doc->tzGR23Date->SetText(date);
    }
    doc->tzGR23Date->BindControls(this);
    doc->SetModified(true);
    if (!IsForm1()) {
        // The rates date has to be set before the refresh, which enters the currency codes again
        // under it.
        ValKurs().RateDate = doc->tzGR23Date->GetAsDate();
        RefreshCurrencies();
    }
}

// Finds the currency behind a box name. Form 2 knows two names: one for the current item's box 11
// and one for the contract currency. Form 1 looks for a value named after the box and climbs its
// parents to the currency or amount line that holds it. Null means that there is no currency to
// work on.
TValute* TDtsView::currencyOfBox(const QString& box) const {
    TDtsMainInternal* doc = dts_;
    if (!doc)
        return nullptr;
    if (!IsForm1()) {
        if (box == u"1FS11AC_") {
            TDts1Addition* item = doc->Goods(doc->CurrentItemIndex());
            return item ? item->tzGRA->tzGR11a->Valuta() : nullptr;
        }
        return box == u"FS11AC_" ? doc->tzValKontr : nullptr;
    }
    TArcAddition* item = doc->CurrentItem();
    if (!item)
        return nullptr;
    // "FS13A" is looked up as "FS13AS"; "FS11A" has the irregular name "FS11AA".
    const QString codeName = box == u"FS11A" ? u"FS11AA"_s : box + u"S"_s;
    TGraphMain* found = item->FindValue(codeName, 5);
    // The nearest currency or amount line above the value wins; an amount line answers with its
    // own currency.
    for (TGraphParent* node = dynamic_cast<TGraphParent*>(found); node; node = node->Parent()) {
        if (auto* currency = dynamic_cast<TValute*>(node))
            return currency;
        if (auto* line = dynamic_cast<TLineSumma*>(node))
            return line->Valuta();
    }
    // The second attempt uses the currency code's own name, "FS13AKV" for "FS13A", first in the
    // item and then in the document's header.
    const QString fallback = box == u"FS11A" ? u"FS11AC_"_s : box + u"KV"_s;
    TGraphMain* code = item->FindValue(fallback, 5);
    if (!code)
        code = doc->FindHeaderValue(fallback, 5);
    for (TGraphParent* node = dynamic_cast<TGraphParent*>(code); node; node = node->Parent())
        if (auto* currency = dynamic_cast<TValute*>(node))
            return currency;
    return nullptr;
}

void TDtsView::chooseCurrency(QObject* button) {
    // The first four characters of the button's name are its prefix: "abtnFS13A" stands for the
    // box "FS13A".
    const QString box = button ? button->objectName().mid(4) : QString();
    TValute* currency = currencyOfBox(box);
    if (!currency)
        return;
    const QString current = currency->Code()->GetText().trimmed();
    const QString chosen = ChooseCurrencyCode(current).trimmed();
    // A three-character code is taken over. An empty answer clears the currency only when it had
    // no code before, so leaving the book does not erase an existing one.
    if (chosen.size() == 3)
        currency->Code()->SetText(chosen);
    else if (chosen.isEmpty() && current.isEmpty())
        currency->Clear();
    currency->BindControls(this);
}

void TDtsView::RefreshCurrency(const QString& box) {
    TValute* currency = currencyOfBox(box);
    if (!currency)
        return;
    const QString code = currency->Code()->GetText().trimmed();
    if (!code.isEmpty() && code != u"000") {
        // Writing the same code again would change nothing, so it goes to "000" and back to make
        // the currency take its code anew. Blank codes and "000" itself are left alone.
        currency->Code()->SetText(u"000"_s);
        currency->Code()->SetText(code);
    }
    currency->BindControls(this);
}

void TDtsView::RefreshCurrencies() {
    static const QStringList form1 = {u"FS11A"_s, u"FS11B"_s, u"FS13A"_s, u"FS13B"_s, u"FS14A"_s, u"FS14B"_s,
                                      u"FS14C"_s, u"FS14D"_s, u"FS15"_s,  u"FS16"_s,  u"FS17A"_s, u"FS17B"_s,
                                      u"FS17C"_s, u"FS19"_s,  u"FS20"_s,  u"FS21"_s};
    static const QStringList form2 = {u"1FS11AC_"_s, u"FS11AC_"_s};
    // Each name goes through currencyOfBox, and those without a currency in the current item are
    // passed over. Callers that change the rates date set ValKurs().RateDate beforehand.
    for (const QString& box : IsForm1() ? form1 : form2)
        RefreshCurrency(box);
}

// --- Parties ---------------------------------------------------------------------------------------------

void TDtsView::DirectionClick(QObject* sender) {
    TDtsMainInternal* doc = dts_;
    if (!doc)
        return;
    // An INN still being typed must reach the document before it is read below.
    CommitEditor(false);
    QString fkn = dtsTrim(doc->Seller->Inn);
    if (fkn.isEmpty())
        fkn = dtsTrim(doc->Byer->Inn);
    const int tag = sender ? vcl::tag(sender) : 0;
    // The sender's tag is the new mode, 1 for export and 2 for import. Choosing the current mode
    // again, or a click while the document is not idle, changes nothing.
    if (doc->GetState() != dsIdle || tag == FFillMode || tag < 1 || tag > 2)
        return;
    // The box being edited is noted before the editor closes, so the focus can return to it. It
    // may be disabled in the new mode; the next box is taken then.
    QPointer<QWidget> edited = editorVisible() || memoEditorVisible() ? FLastEditedBox.data() : nullptr;
    CommitEditor(false);
    SetFillMode(tag);
    if (edited && edited->isEnabled())
        FocusBox(edited);
    else
        GoToNextBox(1, false);
    const bool exportNow = tag == 1;
    // The INN goes to the domestic side: after a switch to export the seller has it and the
    // buyer's is blank, after a switch to import the reverse. It was read before SetFillMode, so
    // changes made to the blocks there do not affect it.
    dtsSet(doc->Byer->Inn, exportNow ? QString() : fkn);
    dtsSet(doc->Seller->Inn, exportNow ? fkn : QString());
    doc->Byer->BindControls(this);
    doc->Seller->BindControls(this);
}

void TDtsView::fknChanged(bool sellerSide) {
    TDtsMainInternal* doc = dts_;
    if (!doc)
        return;
    // Form 1 writes the INN of the domestic side alone, and that stays filled as long as either
    // party has one. A change on the foreign side is ignored.
    if (IsForm1()) {
        if (sellerSide && doc->IsExport()) {
            const QString byer = dtsTrim(doc->Byer->Inn);
            dtsSet(doc->Seller->Inn, byer.isEmpty() ? dtsTrim(doc->Seller->Inn) : byer);
        } else if (!sellerSide && doc->IsImport()) {
            const QString own = dtsTrim(doc->Byer->Inn);
            dtsSet(doc->Byer->Inn, own.isEmpty() ? dtsTrim(doc->Seller->Inn) : own);
        } else {
            return;
        }
        doc->Byer->BindControls(this);
        doc->Seller->BindControls(this);
        return;
    }
    // Form 2 copies the domestic party's INN to the other one, from seller to buyer on export and
    // from buyer to seller on import.
    if (sellerSide && doc->IsExport()) {
        dtsSet(doc->Byer->Inn, doc->Seller->Inn ? doc->Seller->Inn->GetText() : QString());
        doc->Byer->BindControls(this);
    } else if (!sellerSide && doc->IsImport()) {
        dtsSet(doc->Seller->Inn, doc->Byer->Inn ? doc->Byer->Inn->GetText() : QString());
        doc->Seller->BindControls(this);
    }
}

void TDtsView::declarantChoice() {
    TDtsMainInternal* doc = dts_;
    if (!doc)
        return;
    const QString domestic = doc->IsExport() ? u"Продавец"_s : u"Покупатель"_s;
    const int answer =
        ChoiceDialogFromStrings(false, u"Декларирующая организация."_s, u"Декларант"_s,
                                {domestic, u"База декларанта"_s}, 0, 1);
    // The first answer copies the domestic party's whole block, the second opens the book, and any
    // other leaves the declarant as it was.
    if (answer == 1) {
        doc->Decler->Assign(doc->IsExport() ? doc->Seller : doc->Byer);
    } else if (answer == 2) {
        fillDeclarantFromBook();
    }
    doc->Decler->BindControls(this);
}

void TDtsView::fillDeclarantFromBook() {
    TDtsMainInternal* doc = dts_;
    TFirmLabel* block = doc->Decler;
    TGr14Form picker(this);
    picker.SetKind(block->Role);
    const QString inn = dtsTrim(block->Inn);
    // A hook set in ValueDocBooks() answers in place of the book; both get the block's INN to
    // start from.
    const int result = ValueDocBooks().Declarants ? ValueDocBooks().Declarants(picker, inn) : picker.Execute(inn);
    if (result != rtl::mrOk)
        return;
    const TRegTiRecord& r = picker.Result;
    // The full address is preferred. It is written as one text, so the separate index and city are
    // emptied.
    const QString address = r.FullAdr.isEmpty() ? r.Adress : r.FullAdr;
    dtsSet(block->Index, QString());
    dtsSet(block->City, QString());
    dtsSet(block->Adress, address);
    dtsSet(block->Name, r.Zayv);
    dtsSet(block->Okpo, r.Nomr3);
    // Form 1 takes just the name, address and OKPO, with the IsPodrazd mark at the end; everything
    // inside this branch is for form 2.
    if (!IsForm1()) {
        if (block->Country)
            block->Country->Code()->SetText(u"643"_s);
        dtsSet(block->Tel, r.Telefon);
        dtsSet(block->Fax, r.Telefax);
        dtsSet(block->Through, r.Through);
        dtsSet(block->Inn, r.Inn);
        dtsSet(block->NKUch, r.Nkuch);
        if (block->DKUch)
            r.Dkuch ? block->DKUch->SetAsDate(r.Dkuch) : block->DKUch->SetText(QString());
        dtsSet(block->KPP, r.Kpp);
        const bool filtered = picker.Book() && picker.Book()->cbFilter && picker.Book()->cbFilter->isChecked();
        // Licence data is taken from the record when the book's filter is ticked or the block's
        // role is not 4. Otherwise the four licence boxes are emptied, so that no earlier
        // declarant's licence remains.
        if (filtered || block->Role != 4) {
            if (block->LicN && block->LicNK) {
                // The modes of the two licence boxes decide whether the number is split between
                // them; LicNK is made editable only when it is.
                const bool split = block->LicN->GetModeCode() <= 0 || block->LicNK->GetModeCode() != 0;
                const TLicenceParts parts = SplitLicenceText(r.Gr14k.trimmed(), split);
                block->LicN->SetEditable(true);
                block->LicN->SetText(parts.Number);
                if (split)
                    block->LicNK->SetEditable(true);
                block->LicNK->SetText(parts.Second);
            }
            if (block->LicD) {
                block->LicD->SetEditable(true);
                block->LicD->SetText(r.Datr);
            }
            if (block->LicNC) {
                block->LicNC->SetEditable(true);
                // A zero in the record stands for no value and is shown as a blank box, not as
                // "0".
                block->LicNC->SetText(r.Gr14c ? QString::number(r.Gr14c) : QString());
            }
        } else {
            for (TValue* v : {block->LicN, block->LicNK, block->LicD, block->LicNC})
                dtsSet(v, QString());
        }
        // The boxes ending in _g take the second organisation of the record, whose fields end in
        // an underscore; its full address is preferred as well.
        dtsSet(block->Name_g, r.Zayv_);
        if (block->Country_g)
            block->Country_g->Code()->SetText(r.CountryKod);
        dtsSet(block->Index_g, r.Index_);
        dtsSet(block->City_g, r.Siti_);
        dtsSet(block->Adress_g, r.FullAdr_.isEmpty() ? r.Adress_ : r.FullAdr_);
        dtsSet(block->Tel_g, r.Telefon_);
    }
    if (block->IsPodrazd)
        block->IsPodrazd->SetAsBoolean(r.IsHeadFirm || !r.Zayv_.trimmed().isEmpty());
}

void TDtsView::linkNumberDialog() {
    TDtsMainInternal* doc = dts_;
    if (!doc)
        return;
    TfrmForVal dialog(this);
    dialog.setWindowTitle(u"Номер связанной ГТД:"_s);
    dialog.EVal->setText(doc->ArchNumber()->GetText().trimmed());
    dialog.ShowModal();
    if (dialog.Accepted) {
        // Written in dsBinding, so the new link number is not handled as an edit. The box is
        // redrawn even after a cancelled dialog.
        TValueDocStateHold hold(doc, dsBinding);
        doc->ArchNumber()->SetText(QString::number(dialog.Value));
    }
    doc->ArchNumber()->BindControls(this);
}

void TDtsView::documentCode(QObject* button) {
    TDtsMainInternal* doc = dts_;
    if (!doc || !button)
        return;
    TValueDocBookRequest request;
    request.Table = u"GOSKONTR.DBF"_s;
    request.KeyField = u"KOD"_s;
    request.Caption = button->isWidgetType() ? static_cast<QWidget*>(button)->toolTip() : QString();
    // The button's tag narrows the book: 4 shows the codes from "3" to "4", 2 only "2", and any
    // other tag the whole table.
    const int tag = vcl::tag(button);
    if (tag == 4) {
        request.ScopeTop = u"3"_s;
        request.ScopeBottom = u"4"_s;
    } else if (tag == 2) {
        request.ScopeTop = request.ScopeBottom = u"2"_s;
    }
    // The header value has the button's name without its four-character prefix; a button that
    // matches no value opens no book.
    auto* value = dynamic_cast<TValue*>(doc->FindHeaderValue(button->objectName().mid(4), 5));
    if (!value)
        return;
    request.Position = value->GetText().trimmed();
    const QString chosen = RunValueDocBook(request);
    // An empty answer keeps the code that was there.
    if (!chosen.isEmpty())
        value->SetText(chosen);
    value->BindControls(this);
}

// --- Amounts -------------------------------------------------------------------------------------------

void TDtsView::recalcSection(int section, QObject* sender) {
    TDtsMainInternal* doc = dts_;
    // Filling the boxes also raises change events; only those that come while the document is idle
    // are real edits.
    if (!doc || doc->GetState() != dsIdle)
        return;
    TDts1Addition* item = doc->Goods(doc->CurrentItemIndex());
    if (!item || !item->IsForm1())
        return;
    // Each section's total is brought up to date first, because the customs value below is worked
    // out after it.
    if (section == 1) {
        item->tzGRA->RecalcTotal();
        if (item->tzGRA->TotalRub)
            item->tzGRA->TotalRub->BindControls(this);
    } else if (section == 2) {
        // The currency table records the box when it is given in a foreign currency.
        const QString name = sender ? sender->objectName() : QString();
        // "dbe" is cut off the sender's name to get the value's name; from there the parents are
        // climbed to the amount line that contains it.
        auto* node = dynamic_cast<TGraphParent*>(item->FindValue(name.mid(3), 5));
        for (; node; node = node->Parent())
            if (auto* line = dynamic_cast<TLineSumma*>(node)) {
                // The box number without the trailing "S": "dbeFS13AS" gives "13AS" and then
                // "13A". At least two characters are kept.
                QString box = name.mid(5);
                while (box.endsWith(u'S') && box.size() > 2)
                    box.chop(1);
                item->tzBottom->AddConversion(box, line);
                item->tzBottom->BindControls(this);
                break;
            }
        item->tzGRB->RecalcTotal();
        item->tzGRB->tzGR17Sum_B->BindControls(this);
        item->tzGRB->TotalRub->BindControls(this);
    } else {
        item->tzGRV->RecalcTotal();
        item->tzGRV->TotalRub->BindControls(this);
    }
    item->RecalcCustomsValue(false);
    item->tzGR23->BindControls(this);
    // Without the contract rate box 23 stays empty: the user is told why.
    if (DtsLineRate(item->tzGRA->tzGR11a) == 0)
        rtl::ask(rtl::DlgKind::Error, QString(), u"Курс валюты контракта = 0"_s, rtl::mbOK);
}

void TDtsView::colourBox23(QObject* sender, const QString& text) {
    // Text set while the window redisplays or binds its boxes does not recolour them.
    if (redisplaying_ || !sender || !sender->isWidgetType())
        return;
    if (dts_ && dts_->GetState() == dsBinding)
        return;
    auto* w = static_cast<QWidget*>(sender);
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, CustomsValueColour(text));
    w->setPalette(p);
}

// --- Handlers --------------------------------------------------------------------------------------------

void TDtsView::installHandlers() {
    // The keys are the handler names by which events reach this window, so a renamed key silently
    // loses its event. Several boxes and buttons share one method under different names.
    FGoodsComboOnChange = [this](QObject* s) { RunHandler(u"dbeFS32Change"_s, s); };
    Handlers[u"dbeFS32Change"_s] = [this](const TDclEvent&) { goodsComboChange(); };
    Handlers[u"dbeExportClick"_s] = [this](const TDclEvent& e) { DirectionClick(e.Sender); };
    Handlers[u"dbeImportClick"_s] = [this](const TDclEvent& e) { DirectionClick(e.Sender); };
    Handlers[u"dbeFS1A____HaveChanged"_s] = [this](const TDclEvent&) { fknChanged(true); };
    Handlers[u"dbeFS2AA____HaveChanged"_s] = [this](const TDclEvent&) { fknChanged(false); };
    Handlers[u"dbeFS1A__HaveChanged"_s] = [this](const TDclEvent&) { fknChanged(true); };
    Handlers[u"dbeFS2AA__HaveChanged"_s] = [this](const TDclEvent&) { fknChanged(false); };
    Handlers[u"abtnGR14Click"_s] = [this](const TDclEvent&) { declarantChoice(); };
    Handlers[u"abtnFKOD_ARC"_s] = [this](const TDclEvent&) { declarantChoice(); };
    Handlers[u"dbeFKOD_ARCDblClick"_s] = [this](const TDclEvent&) { linkNumberDialog(); };
    Handlers[u"abtnF_ARCClick"_s] = [this](const TDclEvent&) { linkNumberDialog(); };
    Handlers[u"abtnFS4___Click"_s] = [this](const TDclEvent& e) { documentCode(e.Sender); };
    Handlers[u"abtnValutaClick"_s] = [this](const TDclEvent& e) { chooseCurrency(e.Sender); };
    Handlers[u"BBBBClick"_s] = [this](const TDclEvent&) { RefreshCurrencies(); };
    Handlers[u"dbeFV23_DateChange"_s] = [this](const TDclEvent&) {
        if (dts_) {
            // The rates date comes first, so the currencies refreshed next are under the new date.
            ValKurs().RateDate = dts_->tzGR23Date->GetAsDate();
            RefreshCurrencies();
        }
    };
    Handlers[u"abtnFV23_DateClick"_s] = [this](const TDclEvent&) {
        if (dts_)
            PickDate(dts_->tzGR23Date);
    };
    const auto signingDate = [this](const TDclEvent& e) {
        // Text set while the document is being bound is not a new signing date and must not change
        // the registration number.
        if (e.NewValue && dts_ && dts_->GetState() == dsIdle)
            SigningDateChanged(e.NewValue->trimmed());
    };
    Handlers[u"dbeFS10BCChange"_s] = signingDate;
    Handlers[u"dbeFS10AAChange"_s] = signingDate;
    const auto calendar = [this](const TDclEvent&) {
        // The signing date is the first child of box 10b; both calendar buttons edit it.
        if (dts_ && dts_->tzGR10b)
            if (auto* date = dynamic_cast<TValue*>(dts_->tzGR10b->Child(0))) {
                PickDate(date);
                date->BindControls(this);
            }
    };
    Handlers[u"abtnGR10bClick"_s] = calendar;
    Handlers[u"abtnGR10aClick"_s] = calendar;
    Handlers[u"dbeFS10b_modeClick"_s] = [this](const TDclEvent& e) {
        // The checkbox is kept in the document as "1" or "0", and FormShow reads it back the same
        // way.
        if (auto* box = qobject_cast<QCheckBox*>(e.Sender); box && dts_ && dts_->tzGR10b_mode)
            dts_->tzGR10b_mode->SetText(box->isChecked() ? u"1"_s : u"0"_s);
    };
    Handlers[u"FormShow"_s] = [this](const TDclEvent&) {
        if (IsForm1()) {
            if (auto* box = findChild<QCheckBox*>(u"dbeFS10b_mode"_s); box && dts_ && dts_->tzGR10b_mode) {
                // Shows the stored mark without raising the checkbox's signals, which would look
                // like a click.
                const QSignalBlocker block(box);
                box->setChecked(dts_->tzGR10b_mode->GetText().trimmed() == u"1");
            }
        } else {
            markBox_ = false;
        }
    };
    Handlers[u"abtnDeclClick"_s] = [this](const TDclEvent&) {
        if (!dts_ || !dts_->tzGR10b)
            return;
        TDCLEditForm book(this);
        TDeclarantPerson person;
        if (choosePerson(book, person)) {
            dts_->tzGR10b->AssignDeclarant(person);
            dts_->tzGR10b->BindControls(this);
        }
    };
    // The identity document's kind from the document-kind book; the block shows what the choice filled.
    Handlers[u"abtnFS10BGCClick"_s] = [this](const TDclEvent&) {
        if (dts_ && dts_->tzGR10b && dts_->tzGR10b->UdLic && dts_->tzGR10b->UdLic->CodeVid &&
            dts_->tzGR10b->UdLic->CodeVid->Choose())
            dts_->tzGR10b->BindControls(this);
    };
    Handlers[u"abtnGR03Click"_s] = [this](const TDclEvent&) {
        if (dts_ && dts_->tzGR03)
            PickDeliveryTerms(*this, dts_->tzGR03);
    };
    // The domestic party from the domestic book, the foreign one from the foreign book told the partner.
    Handlers[u"abtnGR02Click"_s] = [this](const TDclEvent&) {
        if (!dts_)
            return;
        if (dts_->IsExport())
            ChooseDomesticFirm(*this, dts_->Seller);
        else
            ChooseForeignFirm(*this, dts_->Seller, dtsTrim(dts_->Byer->Inn));
    };
    Handlers[u"abtnGR08Click"_s] = [this](const TDclEvent&) {
        if (!dts_)
            return;
        if (dts_->IsImport())
            ChooseDomesticFirm(*this, dts_->Byer);
        else
            ChooseForeignFirm(*this, dts_->Byer, dtsTrim(dts_->Seller->Inn));
    };
    Handlers[u"abtnTNVEDClick"_s] = [this](const TDclEvent&) {
        TDts1Addition* item = dts_ ? dts_->Goods(dts_->CurrentItemIndex()) : nullptr;
        if (!item)
            return;
        if (ValueDocBooks().CommodityCode) {
            if (ValueDocBooks().CommodityCode(item->GoodCode, dts_->IsExport()))
                item->GoodCode->BindControls(this);
        } else if (TMainFormTalvir* main = ProgramMainWindow(); main && main->Classifier()) {
            // The classifier reports the choice through a callback, which may come after this
            // window is closed; the QPointer is null then and nothing is drawn.
            QPointer<TDtsView> self(this);
            TValue* code = item->GoodCode;
            main->Classifier()->SelectCommodityCode(code, [self, code] {
                if (self)
                    code->BindControls(self);
            });
        }
    };
    Handlers[u"dbeFS33Change"_s] = [this](const TDclEvent& e) {
        if (TDts1Addition* item = dts_ ? dts_->Goods(dts_->CurrentItemIndex()) : nullptr)
            checkGoodsCode(e, item->GoodCode, dts_->IsExport());
    };
    // The section numbers match recalcSection: 1 for box 11, 2 for the boxes from 13 on, 3 for
    // those from 19 on.
    Handlers[u"dbeFS11ABHaveChanged"_s] = [this](const TDclEvent& e) { recalcSection(1, e.Sender); };
    Handlers[u"dbeFS13AHaveChanged"_s] = [this](const TDclEvent& e) { recalcSection(2, e.Sender); };
    Handlers[u"dbeFS19HaveChanged"_s] = [this](const TDclEvent& e) { recalcSection(3, e.Sender); };
    Handlers[u"dbeFS23BChange"_s] = [this](const TDclEvent& e) { colourBox23(e.Sender, eventText(e)); };
    const auto split = [this](bool onlyOpened) {
        return [this, onlyOpened](const TDclEvent&) {
            // The button works at any time, the menu command only once the document is opened.
            if (!dts_ || (onlyOpened && !FOpened))
                return;
            RunDtsCostSplit(*dts_, nullptr, QString(), !FOpened);
            // Takes one override cursor off Qt's stack, and does nothing when none is set.
            QApplication::restoreOverrideCursor();
        };
    };
    Handlers[u"bnCountTSClick"_s] = split(false);
    Handlers[u"mnuCountTSClick"_s] = split(true);
    Handlers[u"abtnSendToGtdClick"_s] = [this](const TDclEvent&) { SendToDeclaration(); };
    installGoodsMenu([this](int n) { DeleteGoods(n); }, [this] { goodsComboChange(); });
}
