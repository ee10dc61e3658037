/*
 * Runs the editing window of a КТС document: it shows the document's boxes, answers the buttons
 * and menus, and keeps values that stand in several boxes in step. BindDocument sets kts_, and the
 * layout's handler names lead through the Handlers map to the methods here. To change the goods
 * item, the code sets it in the document first, passes it to the window with SetCurrentGoodsItem
 * and then binds the controls. The document's state tells typing from filling: many change
 * handlers act in dsIdle alone, and TValueDocStateHold switches to dsBinding or dsLoading while
 * code writes. FAutoSaving marks a command in progress and turns several others away.
 */
#include "ui/valuedocs/KtsView.h"

#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/ValueDialogs.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BackRows.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/PayBase.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/boxes/Uslov.h"
#include "model/customsvalue/CustomsCost.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoDoc.h"
#include "model/declaration/KtsMainInternal.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/RateDate.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/NdValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/books/PersonCards.h"
#include "ui/declaration/DclParties.h"
#include "ui/declaration/DocType.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/valuedocs/ValueDocRules.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

// PickDeclarationGoods hands this text to takeDeclarationGoods together with the test for numbers
// already used by other goods of the document.
const QString TfrmKTSView::kGoodsTaken = u"Товар с таким номером есть в КТС!"_s;
// Shown by goodsNumberChange as a yes/no question, where Yes moves the window to the goods item
// that already has the number.
const QString TfrmKTSView::kGoodsTwice = u"Этот товар уже присутствует в КТС\rЖелаете перейти на него?"_s;
const QString TfrmKTSView::kGoodsNumberRequired = u"Требуется указать номер товара по ГТД!"_s;
const QString TfrmKTSView::kCloseDeclaration = u"Нобходимо закрыть ГТД!"_s;
const QString TfrmKTSView::kLoadRates = u"Загрузить валюту на указанную дату?"_s;

namespace {

// A missing value and a blank one both come out as an empty string, so callers can test isEmpty()
// without a null check of their own.
QString ktsTrim(const TValue* value) {
    return value ? value->GetText().trimmed() : QString();
}

// 0 stands for no usable number: " 8703 " gives 8703, while a blank text or "12a" gives 0. Callers
// cannot tell a typed 0 from text that is not a number.
int ktsNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

// The layout is built before the handlers are installed, so installHandlers can count on the boxes
// and menus being there.
TfrmKTSView::TfrmKTSView(QWidget* parent) : TValueDocView(u"TfrmKTSView"_s, parent) {
    setWindowTitle(u"Редактирование КТС"_s);
    resize(980, 720);
    buildLayout();
    installHandlers();
    // Creating the window: no new total is being typed.
    newTotalMark_ = false;
    savedEditorExit_ = nullptr;
    // These names are added by hand. FormShow, for one, is run from showEvent and not by a box of
    // the layout.
    handlerNames_.append({u"FormShow"_s, u"NewTotalEditorExit"_s, u"GR47HaveChanged"_s});
}

// Goods are counted from 1. The result is null without a document or when the item is not a
// TKtsAdditionList, so callers test it before use.
TKtsAdditionList* TfrmKTSView::Goods(int n) const {
    return kts_ ? dynamic_cast<TKtsAdditionList*>(kts_->Item(n)) : nullptr;
}

// The link to a declaration is its archive number, and a missing number and 0 both mean no link.
// RefreshView, CalcBox47 and the adding of goods behave differently by this answer.
bool TfrmKTSView::linked() const {
    return kts_ && kts_->ArchNumber() && kts_->ArchNumber()->GetAsInteger() != 0;
}

// Gives 0 when there are no goods, so that adding 1 yields a usable first number. With goods
// numbered 1, 2 and 5 it gives 5 and the next number is 6: gaps are not filled.
int TfrmKTSView::largestGoodsNumber() const {
    int largest = 0;
    for (int n = 1; kts_ && n <= kts_->ItemCount(); ++n)
        if (TKtsAdditionList* g = Goods(n))
            largest = std::max(largest, g->GtdNumTov->GetAsInteger());
    return largest;
}

// Takes a single document or a set, in which case the set's current document counts. kts_ is set
// before the base class binds, so code run during the binding already sees the new document. For a
// document of another type kts_ becomes null, and the methods that test it return at once.
void TfrmKTSView::BindDocument(TArcDocSetOrOne* document) {
    auto* set = dynamic_cast<TArcDocSet*>(document);
    kts_ = dynamic_cast<TKtsMainInternal*>(set ? set->CurrentDocument() : document);
    TDocShowForm::BindDocument(document);
}

// The base class handles the event first. FormShow then measures the width of Panel7 and lays out
// the payment grid, and it does so each time the window is shown, not just the first.
void TfrmKTSView::showEvent(QShowEvent* event) {
    TValueDocView::showEvent(event);
    RunHandler(u"FormShow"_s, this);
}

// Derives what is visible, hidden and read-only from the document as it stands now. It stores
// nothing about the previous call, so it can be repeated after a change of goods item, regime or
// link. A state set on a value reaches the screen through BindControls, which is why the blocks
// below set states first and bind afterwards.
void TfrmKTSView::RefreshView() {
    TKtsMainInternal* doc = kts_;
    if (!doc)
        return;
    TKtsAdditionList* item = Goods(doc->CurrentItemIndex());
    // 1. The signs of box 33 are shown read-only.
    const QStringList signs = {u"FV330"_s, u"FV331"_s, u"FV332"_s};
    const QStringList hints = {u"Графа 33 - Признак товара"_s, u"Графа 33 - Дополнительный признак нетарифного регулирования"_s,
                               u"Графа 33 - Признак объекта интеллек.собственности"_s};
    for (int i = 0; i < signs.size(); ++i) {
        if (item)
            if (auto* v = dynamic_cast<TValue*>(item->FindValue(signs[i], 5)))
                v->SetState(fsReadOnly);
        if (auto* w = findChild<QWidget*>(u"dbe"_s + signs[i]))
            w->setToolTip(hints[i]);
    }
    if (item)
        if (auto* v = dynamic_cast<TValue*>(item->FindValue(u"FV33I"_s, 5)))
            v->SetState(fsHidden);
    // 2. The pages' first boxes.
    if (FPageFocus.size() >= 3 && !FPageFocus[0]) {
        // On import the first page starts at box 8 and on export at box 2, the side whose domestic
        // identifiers stay visible in step 5. The entries are filled while the first one is still
        // empty.
        FPageFocus[0] = findChild<QWidget*>(doc->IsImport() ? u"dbeFV8L"_s : u"dbeFV2L"_s);
        FPageFocus[1] = findChild<QWidget*>(u"dbeFV32"_s);
        FPageFocus[2] = findChild<QWidget*>(u"dbeFV54A"_s);
    }
    // 3. The window's extra currency is box 22's.
    FExtraCurrencyItem = doc->tzGR22a;
    // 4. Rouble amounts of box 45 only for a foreign currency.
    bool currentForeign = false, previousForeign = false;
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (TKtsAdditionList* g = Goods(n); g && g->CustomsPrice()) {
            for (TLineSumma* line : {g->CustomsPrice()->Current(), g->CustomsPrice()->Last()}) {
                // Code 000 is the national currency. There the rouble sum would repeat the amount
                // itself and is hidden. A line with no currency value counts as foreign and shows
                // its rouble sum read-only.
                const bool national = line->Valuta() && line->Valuta()->Code()->GetText().trimmed() == u"000";
                line->SummaRub()->SetState(national ? fsHidden : fsReadOnly);
                (line == g->CustomsPrice()->Current() ? currentForeign : previousForeign) = !national;
            }
        }
    if (auto* l = findChild<QLabel*>(u"LFV45R"_s))
        l->setVisible(currentForeign);
    if (auto* l = findChild<QLabel*>(u"LFV45OLDR"_s))
        l->setVisible(previousForeign);
    if (item && item->CustomsPrice()) {
        item->CustomsPrice()->Current()->SummaRub()->BindControls(this);
        item->CustomsPrice()->Last()->SummaRub()->BindControls(this);
    }
    // 5. The domestic identifiers of boxes 2 and 8 by the regime and direction.
    const bool noRegime = ktsTrim(doc->KtsHeader->Rejim).isEmpty();
    for (TFirmLabel* block : {doc->tzGR02, doc->tzGR08}) {
        if (!block)
            continue;
        // The foreign party has no domestic identifiers: on import that is box 2, on export box 8.
        // While the regime is blank neither block is hidden, so both can still be filled in.
        const bool hidden = !noRegime && (doc->IsImport() ? block == doc->tzGR02 : block == doc->tzGR08);
        for (TValue* v : {block->Kateg, block->Soato, block->Inn, block->Okpo})
            if (v)
                v->SetState(hidden ? fsHidden : fsEditable);
        block->BindControls(this);
    }
    // 6. The link makes the declared values read-only.
    const bool isLinked = linked();
    doc->TotalCost->GtdCost->SetState(isLinked ? fsReadOnly : fsEditable);
    // Goes with CalcBox47, which leaves out the previous payments of a linked document when it
    // calculates both kinds, so the command for them is not offered either.
    if (QAction* a = action(u"mnuGR47Old"_s))
        a->setVisible(!isLinked);
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (TKtsAdditionList* g = Goods(n)) {
            if (g->Procs37())
                g->Procs37()->SubSection(1)->SetState(isLinked ? fsReadOnly : fsEditable);
            if (g->CustomsPrice())
                g->CustomsPrice()->Last()->SummaVal()->SetState(isLinked ? fsReadOnly : fsEditable);
            g->GtdNumTov->SetState(isLinked ? fsReadOnly : fsEditable);
        }
    // ChooseRegime and ChooseFillMode write the regime from a book, so its box just shows it.
    doc->KtsHeader->Rejim->SetState(fsReadOnly);
    // 7. The power unit for vehicles of 8701 to 8705.
    const int code4 = item && item->Good() ? ktsNumber(item->Good()->Code()->GetText().left(4)) : 0;
    const bool vehicle = code4 >= 8701 && code4 <= 8705;
    if (auto* l = findChild<QLabel*>(u"LPWRN"_s))
        l->setVisible(vehicle);
    if (item)
        if (auto* unit = dynamic_cast<TGraphMain*>(item->FindValue(u"FV31_PWRN"_s, 5))) {
            unit->SetState(vehicle ? fsEditable : fsHidden);
            if (auto* node = dynamic_cast<TGraphParent*>(unit))
                node->BindControls(this);
        }
    // 8.
    doc->TotalCost->GtdCost->BindControls(this);
    doc->KtsHeader->Rejim->BindControls(this);
    if (item && item->Procs37())
        item->Procs37()->SubSection(1)->BindControls(this);
    // 9. The odd items from 3 on share the blank number of the item before.
    if (item && item->BlankNumber()) {
        const int n = doc->CurrentItemIndex();
        // Goods 2 and 3 share a number, as do 4 and 5, while item 1 has its own. Showing item 3
        // copies the number of item 2 and locks the box, so the pair is edited at its even member.
        // dbeFVNBLANK_TChange passes a typed number on in the other direction.
        if (n >= 3 && n % 2 == 1) {
            if (TKtsAdditionList* before = Goods(n - 1); before && before->BlankNumber())
                item->BlankNumber()->SetText(before->BlankNumber()->GetText());
            item->BlankNumber()->SetState(fsReadOnly);
        } else {
            item->BlankNumber()->SetState(fsEditable);
        }
        item->BlankNumber()->BindControls(this);
    }
}

// Lets the user pick a kind of КТС and turns it into a number with KtsKindNumber. The four values
// that depend on it are copied into a TKtsKind, changed there by ApplyKtsKind and written back
// together before SetFillMode runs. Cancelling the book leaves the document as it was.
void TfrmKTSView::ChooseFillMode(QObject*) {
    TKtsMainInternal* doc = kts_;
    if (!doc)
        return;
    TRegimeNodeData chosen;
    if (!RunValueDocRegime(u"KTSREJ.DBF"_s, 29, chosen))
        return;
    const int n = KtsKindNumber(chosen.Info);
    TKtsKind kind;
    kind.KtsType = doc->KtsHeader->KtsType->GetText();
    kind.IsExport = doc->KtsHeader->IsExport->GetAsBoolean();
    kind.SourceFillMode = doc->tzSLKT_GTD->GetAsInteger();
    kind.Regime = doc->KtsHeader->Rejim->GetText();
    ApplyKtsKind(n, kind);
    doc->KtsHeader->KtsType->SetText(kind.KtsType);
    doc->KtsHeader->IsExport->SetAsBoolean(kind.IsExport);
    doc->tzSLKT_GTD->SetAsInteger(kind.SourceFillMode);
    doc->KtsHeader->Rejim->SetText(kind.Regime);
    SetFillMode(n);
    doc->KtsHeader->BindControls(this);
}

// Serves the button of box 37 and also the moment its first box is entered. The chosen regime goes
// to the header and to the first part of box 37 of all goods, not just of the current item, so the
// document keeps one regime throughout.
void TfrmKTSView::ChooseRegime(QObject* sender) {
    TKtsMainInternal* doc = kts_;
    if (!doc)
        return;
    TKtsAdditionList* item = Goods(doc->CurrentItemIndex());
    // Entering a filled procedure box opens nothing.
    const bool entering = sender && sender->objectName() == u"dbeFV37A";
    if (entering && item && item->Procs37() && !ktsTrim(item->Procs37()->SubSection(1)).isEmpty())
        return;
    TRegimeNodeData chosen;
    if (!RunValueDocRegime(u"CUSTREJ.DBF"_s, 29, chosen)) {
        // After a cancelled book the cursor moves on if it stood in a regime box, so that the user
        // is not held in the box that opened the book. Cancelled from elsewhere, the focus stays
        // where it was.
        const TValue* edited = EditedValue();
        if (edited && (edited == doc->KtsHeader->Rejim || (item && item->Procs37() && edited == item->Procs37()->SubSection(1))))
            GoToNextBox(1, false);
        return;
    }
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (TKtsAdditionList* g = Goods(n); g && g->Procs37())
            g->Procs37()->SubSection(1)->SetText(chosen.Rej1);
    doc->tzSLKT_GTD->SetText(chosen.Info);
    doc->KtsHeader->Rejim->SetText(chosen.Rej1);
    // The book marks direction by the first letter: a text that starts with Э means export, and
    // other texts, an empty one included, mean import.
    const bool exportNow = chosen.Imex.startsWith(u"Э"_s);
    doc->KtsHeader->IsExport->SetAsBoolean(exportNow);
    if (doc->IsExport() != exportNow)
        SetFillMode(KtsModeOfOtherDirection(FFillMode));
    // Read-only and hidden states are worked out again before the goods item and the header are
    // bound, so the controls come up with the states of the new regime.
    RefreshView();
    doc->BindCurrentItem(this);
    doc->KtsHeader->BindControls(this);
}

// One method for several buttons, told apart by name. The button's name without its first five
// characters is the key field of the book, and the same text with F in front is the header value:
// a rest of KEY reads field KEY and fills FKEY.
void TfrmKTSView::correctionType(QObject* button) {
    TKtsMainInternal* doc = kts_;
    if (!doc || !button)
        return;
    const QString key = button->objectName().mid(5);
    auto* value = dynamic_cast<TValue*>(doc->FindHeaderValue(u"F"_s + key, 0));
    TValueDocBookRequest request;
    request.Table = u"TYP_KOR.DBF"_s;
    // The sender may be a menu action, which has no such tooltip, so the cast is made for widgets
    // alone.
    request.Caption = button->isWidgetType() ? static_cast<QWidget*>(button)->toolTip() : QString();
    request.KeyField = key;
    request.ScopeTop = request.ScopeBottom = u"T"_s;
    request.Position = value ? value->GetText() : QString();
    const QString chosen = RunValueDocBook(request);
    if (!chosen.isEmpty() && value) {
        value->SetText(chosen);
        value->BindControls(this);
    }
}

// --- Goods ---------------------------------------------------------------------------------------------

void TfrmKTSView::refillGoodsCombo() {
    // Signals are blocked because clearing and filling the list would otherwise run
    // goodsComboChange halfway through.
    if (!FGoodsCombo || !kts_)
        return;
    const QSignalBlocker block(FGoodsCombo);
    FGoodsCombo->clear();
    // Box 5 gives the number of goods, or the item list if the document has no box 5. There is at
    // least one numbered entry even for an empty document.
    const int count = std::max(1, kts_->tzGR05 ? kts_->tzGR05->GetAsInteger() : kts_->ItemCount());
    for (int i = 1; i <= count; ++i)
        FGoodsCombo->addItem(u"  - "_s + QString::number(i) + u" -"_s);
    // The entry for a new item has to stay last: goodsComboChange recognises it by its position
    // and not by its text. With three goods it has index 3, and index i below it stands for goods
    // i + 1.
    FGoodsCombo->addItem(u"Новый"_s);
}

// Handles both the choice of an existing item and the creation of a new one. The new item is
// created and numbered first, and then both cases run through the same code, which makes the
// chosen item current and shows it. The goods menu also gets this method, through
// installGoodsMenu.
void TfrmKTSView::goodsComboChange() {
    TKtsMainInternal* doc = kts_;
    QComboBox* combo = FGoodsCombo;
    if (!doc || !combo)
        return;
    TGoodsComboHold hold(*this);
    QWidget* edited = hold.Edited;
    if (combo->currentIndex() == combo->count() - 1) {
        TKtsAdditionList* previous = Goods(doc->CurrentItemIndex());
        const int n = doc->ItemCount() + 1;
        // Box 5 is set to the new count before the item is made current, so the count already
        // includes the item when the document moves to it.
        if (doc->tzGR05)
            doc->tzGR05->SetAsInteger(n);
        {
            const QSignalBlocker block(combo);
            // The number goes in before the last entry. With two goods the list has three entries;
            // the new one lands at index 2, the list grows to four and index 4 - 2 = 2 is
            // selected, which the common code below reads as item 3.
            combo->insertItem(combo->count() - 1, u"  - "_s + QString::number(n) + u" -"_s);
            combo->setCurrentIndex(combo->count() - 2);
        }
        doc->SetCurrentItem(n);
        if (TKtsAdditionList* item = Goods(n)) {
            item->SetNumber(n);
            if (previous && previous != item) {
                // Boxes 36, 37 and 44 and the country's first three characters carry over.
                if (item->Prefer() && previous->Prefer())
                    item->Prefer()->Assign(previous->Prefer());
                if (item->Procs37() && previous->Procs37())
                    item->Procs37()->Assign(previous->Procs37());
                if (item->Docs44() && previous->Docs44())
                    item->Docs44()->Assign(previous->Docs44());
                // Only the leading three characters of the country code are taken over; whatever
                // follows them belongs to the previous item.
                if (item->Country34() && previous->Country34())
                    item->Country34()->Code()->SetText(previous->Country34()->Code()->GetText().left(3));
            }
            if (item->Counted())
                item->Counted()->SetAsBoolean(true);
            // In a linked document the number has to come from the goods of the declaration.
            // Without a link the item gets the next number after the largest one in use.
            if (linked())
                PickDeclarationGoods();
            else
                item->GtdNumTov->SetAsInteger(largestGoodsNumber() + 1);
        }
    }
    doc->SetCurrentItem(combo->currentIndex() + 1);
    SetCurrentGoodsItem(doc->CurrentItem());
    RefreshView();
    {
        // The hold keeps change handlers that wait for dsIdle quiet while the controls are filled.
        // It ends with the block, before boxes 3 and 5 are bound.
        TValueDocStateHold hold(doc, dsBinding);
        doc->BindCurrentItem(this);
    }
    if (doc->tzGR03)
        doc->tzGR03->BindControls(this);
    if (doc->tzGR05)
        doc->tzGR05->BindControls(this);
    finishGoodsCombo(edited);
}

// Inserts an item at the given position and returns false if there is no document or the user
// declines. silent is passed to that confirmation alone: the question about copied documents
// further down is asked in either case.
bool TfrmKTSView::InsertGoodsItem(int position, bool silent) {
    TKtsMainInternal* doc = kts_;
    if (!doc || !confirmInsertGoods(silent))
        return false;
    bool copied = false;
    {
        TGoodsCommandHold busy(*this, true);
        doc->InsertItem(FFieldDescTable ? int16_t(FFieldDescTable->workArea()) : int16_t(0), position);
        // The rows behind box 44 are kept in a table by goods number, so the rows from this
        // position on have to move along with their goods. A table without a name is left alone.
        // The result tells whether the new item received a copy of a document list.
        if (TArchivModule* module = DocArchivModule())
            if (TLTable* back = module->Table(4); back && !back->GetNormalName().isEmpty())
                copied = ShiftBackRowsForInsertedGoods(*back, position);
        doc->SetCurrentItem(position);
        SetCurrentGoodsItem(doc->CurrentItem());
        if (linked())
            PickDeclarationGoods();
        refillGoodsCombo();
        if (FGoodsCombo) {
            const QSignalBlocker block(FGoodsCombo);
            // The document has already moved to the new item, so the list is set with its signals
            // blocked; otherwise goodsComboChange would run once more for the same item.
            FGoodsCombo->setCurrentIndex(position - 1);
        }
        RefreshView();
        if (doc->tzGR05)
            doc->tzGR05->BindControls(this);
        TValueDocStateHold hold(doc, dsBinding);
        doc->BindCurrentItem(this);
    }
    // Asked after the block above has ended, so neither the command hold nor the binding state is
    // still in force when the menu command for box 44 is triggered.
    if (copied &&
        rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 u"Список документов скопирован из товара № "_s + QString::number(position) +
                     u"\rБудете корректировать его?"_s,
                 rtl::mbYes | rtl::mbNo) == rtl::mrYes)
        if (QAction* a = action(u"mnuBack44"_s))
            a->trigger();
    return true;
}

// Deletes one goods item with its box 44 rows and chooses a neighbour to show. A number outside 1
// to the item count does nothing, and neither does a call during another command.
void TfrmKTSView::DeleteGoods(int number) {
    TKtsMainInternal* doc = kts_;
    if (!doc || FAutoSaving || number < 1 || number > doc->ItemCount())
        return;
    // FAutoSaving is tested again after the question because the window keeps handling events
    // while the dialog is open, and a save may have begun in the meantime.
    if (AskOnce(u"DeleteGoodNumber"_s, u"Удалить из КТС товар № "_s + QString::number(number), 3,
                rtl::mbYes | rtl::mbNo, {}, {}, false, u"Больше не спрашивать"_s) != rtl::mrYes ||
        FAutoSaving)
        return;
    const int countBefore = doc->ItemCount();
    TGoodsCommandHold busy(*this, false);
    {
        // In dsLoading the change handlers that require dsIdle do not take the disappearing values
        // for user input. The hold ends before the rows of the back table are deleted.
        TValueDocStateHold hold(doc, dsLoading);
        doc->DeleteItem(number, true);
    }
    if (TArchivModule* module = DocArchivModule())
        if (TLTable* back = module->Table(4); back && !back->GetNormalName().isEmpty())
            DeleteGoodsBackRows(*back, number);
    if (doc->tzGR05)
        doc->ChildChanged(doc->tzGR05);
    // The entries are plain numbers, so the highest one is removed whichever item was deleted. Of
    // three goods, deleting item 2 keeps 2 selected, now the former third; deleting item 3 selects
    // 2. After the only item is deleted the list stays as it is.
    int selected = number;
    if (countBefore != 1 && FGoodsCombo) {
        const QSignalBlocker block(FGoodsCombo);
        if (FGoodsCombo->count() > 2)
            FGoodsCombo->removeItem(FGoodsCombo->count() - 2);
        if (number == countBefore)
            selected = number - 1;
        FGoodsCombo->setCurrentIndex(selected - 1);
    }
    // The limits give 1 when no goods are left, so the index passed on does not drop below the
    // first position.
    doc->SetCurrentItem(std::min(std::max(selected, 1), std::max(doc->ItemCount(), 1)));
    SetCurrentGoodsItem(doc->CurrentItem());
    TValueDocStateHold hold(doc, dsBinding);
    doc->BindCurrentItem(this);
    if (doc->tzGR05)
        doc->tzGR05->BindControls(this);
}

// Takes the current item's number and data from the goods of the linked declaration. If nothing
// was taken and the item still has no number, it gets the next one after the largest in use; a
// number it already has is kept.
void TfrmKTSView::PickDeclarationGoods() {
    TKtsMainInternal* doc = kts_;
    TKtsAdditionList* current = doc ? Goods(doc->CurrentItemIndex()) : nullptr;
    if (!current)
        return;
    // The current item is left out of the comparison, so picking its own number again does not
    // count as a duplicate.
    const auto taken = [this, doc, current](int n) {
        for (int i = 1; i <= doc->ItemCount(); ++i)
            if (TKtsAdditionList* g = Goods(i); g && g != current && g->GtdNumTov->GetAsInteger() == n)
                return true;
        return false;
    };
    if (takeDeclarationGoods(*doc, current, doc->tzSLKT_GTD->GetAsInteger(), taken, kGoodsTaken) == 0 &&
        current->GtdNumTov->GetAsInteger() == 0)
        current->GtdNumTov->SetAsInteger(largestGoodsNumber() + 1);
}

// Runs when the goods number is typed over. A number held by another item is refused and the old
// one put back, with an offer to go to that item; a number that is still free is passed on to the
// box 44 rows.
void TfrmKTSView::goodsNumberChange(const TDclEvent& event) {
    TKtsMainInternal* doc = kts_;
    if (!doc || doc->GetState() != dsIdle || !event.NewValue)
        return;
    const int now = ktsNumber(*event.NewValue);
    const int old = event.OldValue ? ktsNumber(*event.OldValue) : 0;
    if (now == old)
        return;
    TKtsAdditionList* current = Goods(doc->CurrentItemIndex());
    int other = 0;
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (TKtsAdditionList* g = Goods(n); g && g != current && g->GtdNumTov->GetAsInteger() == now)
            other = n;
    if (other != 0) {
        // Refusing takes several steps: the pending edit is turned down and forgotten, the
        // document value is set back and the text in the editor is replaced. If one were left out,
        // the refused number could return from the editor or stay on the screen.
        if (event.Action)
            *event.Action = false;
        ForgetEditedValue();
        if (current) {
            // Writing the old number back would look like another change. In dsBinding this method
            // returns at its first test.
            TValueDocStateHold hold(doc, dsBinding);
            current->GtdNumTov->SetAsInteger(old);
            current->GtdNumTov->BindControls(this);
        }
        *event.NewValue = event.OldValue ? *event.OldValue : QString();
        if (rtl::ask(rtl::DlgKind::Confirmation, QString(), kGoodsTwice, rtl::mbYes | rtl::mbNo) == rtl::mrYes &&
            FGoodsCombo) {
            {
                const QSignalBlocker block(FGoodsCombo);
                FGoodsCombo->setCurrentIndex(other - 1);
            }
            TValueDocStateHold hold(doc, dsBinding);
            doc->SetCurrentItem(other);
            SetCurrentGoodsItem(doc->CurrentItem());
            doc->BindCurrentItem(this);
            FocusBox(FGoodsCombo);
        }
        return;
    }
    // The back table refers to goods by their number, so its rows have to be given the new one or
    // they would no longer be found for this item.
    if (TArchivModule* module = DocArchivModule())
        if (TLTable* back = module->Table(4); back && !back->GetNormalName().isEmpty())
            WriteKtsGoodsNumber(doc->CurrentItemIndex(), QString::number(now), *back);
}

// --- Link and numbers ------------------------------------------------------------------------------------

void TfrmKTSView::LinkToDeclaration() {
    // Links the КТС to an archived declaration chosen by the user. The link and the declaration's
    // number are stored even if the user does not want the data carried over; the question decides
    // about ConvertFrom alone.
    TKtsMainInternal* doc = kts_;
    if (!doc)
        return;
    // The window owns the chosen document until the method returns. The conversion request gets a
    // plain pointer, which is valid during the call.
    std::unique_ptr<TArcDocument> chosen(ChooseArchivedDeclaration());
    if (!chosen)
        return;
    // A failed conversion is reported and the link put back; the document stays modified.
    const QString before = doc->ArchNumber()->GetText();
    try {
        doc->ArchNumber()->SetText(chosen->ArchNumber() ? chosen->ArchNumber()->GetText() : QString());
        // A declaration without a number leaves the present text of Typ_Dts in place.
        if (TValue* number = chosen->DocNumberValue(); number && !number->GetText().trimmed().isEmpty())
            doc->Typ_Dts->SetText(number->GetText());
        if (rtl::ask(rtl::DlgKind::Confirmation, QString(), u"Переносить данные из ГТД?"_s, rtl::mbYes | rtl::mbNo) ==
            rtl::mrYes) {
            TConvertRequest request;
            request.Source = chosen.get();
            doc->ConvertFrom(request);
        }
    } catch (const std::exception& e) {
        doc->ArchNumber()->SetText(before);
        doc->SetModified(true);
        rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
    }
    {
        // The whole document is shown again under the hold, after a failure too. RefreshView
        // follows outside it and sets the read-only states that depend on the link.
        TValueDocStateHold hold(doc, dsBinding);
        doc->BindControls(this);
    }
    RefreshView();
}

void TfrmKTSView::referenceNumberForDate(const QString& date) {
    TKtsMainInternal* doc = kts_;
    if (!doc || !doc->tzGR07)
        return;
    // A null result means that there is no new number, and box 7 is left as it is. An empty string
    // that is not null would be written. The document counts as modified in both cases.
    const QString number =
        numberForDate(TValueDocNumbering::Kts, doc->tzGR07->GetText(), date, doc->ArchNumber()->GetText());
    if (!number.isNull()) {
        doc->tzGR07->SetText(number);
        doc->tzGR07->BindControls(this);
    }
    doc->SetModified(true);
}

// Reads the date contained in the reference number of box 7 and offers to load the currency rates
// for it. Nothing happens if the number holds no date or the rates already belong to that date.
void TfrmKTSView::ratesDateFromNumber() {
    TKtsMainInternal* doc = kts_;
    if (!doc || doc->GetState() != dsIdle || !doc->tzGR07)
        return;
    const rtl::DateTime date = DateFromDocNumber(doc->tzGR07->GetText(), 0);
    if (date == 0 || date == ::RateDate())
        return;
    // The rates are common to the open windows, so they are not switched under an open
    // declaration; the user is told to close it first.
    if (FindDocumentWindow(0)) {
        MessageDlgText(
            kCloseDeclaration,
            u"{\\rtf\\fs20{\\colortbl;\\red230\\green0\\blue0;}{Валюта загружена на дату из ГТД; для загрузки валюты "
            u"закройте окно корректировки ГТД. В противном случае расчет таможенной стоимости и платежей }{\\cf1\\b "
            u"будут произведены некорректно!}}"_s,
            mtWarning, ButtonMask(bkOk));
        return;
    }
    if (MessageDlgText(kLoadRates,
                       u"{\\rtf\\fs20{Для расчета таможенной стоимости и платежей }{\\b необходимо }{загрузить валюту на "
                       u"дату, которая используется в качестве даты валюты }{\\i (как правило, это дата регистрации "
                       u"ГТД)}}"_s,
                       mtConfirmation, mbmYesNo) != ButtonKindResult(bkYes))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A local object puts the cursor back, so it is restored even if loading the rates throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    LoadRatesForDate(::RateDate());
    // A result of 0 means that the date was not switched. The document's date, the displayed
    // amounts and the main window's entry are changed after success alone, so that they agree with
    // the rates in use.
    if (SetRateDate(date) != 0) {
        if (doc->RateDateValue())
            doc->RateDateValue()->SetAsDate(date);
        RateChanged(QString());
        // The main window's entry of the document (its last of the kind) opens with that date now.
        if (TMainFormTalvir* main = ProgramMainWindow())
            for (qsizetype i = main->ShownDocuments.size() - 1; i >= 0; --i)
                if (main->ShownDocuments[i].DocType == doc->GetDocKind()) {
                    main->ShownDocuments[i].RateDateSet = date;
                    break;
                }
    }
}

// --- Back sides ------------------------------------------------------------------------------------------

void TfrmKTSView::backSide(QObject* sender) {
    TKtsMainInternal* doc = kts_;
    // FAutoSaving serves as the lock here: it is set for as long as the editor is open and cleared
    // by the local object on each way out, including the early return for a table that is not
    // open.
    if (!doc || FAutoSaving)
        return;
    // Handlers are called by name as well as by a click, so a hidden or disabled menu command has
    // to be turned away here.
    if (auto* a = qobject_cast<QAction*>(sender); a && (!a->isVisible() || !a->isEnabled()))
        return;
    // Without a sender the back side of box 44, tag 11, is opened.
    const int tag = sender ? vcl::tag(sender) : 11;
    FAutoSaving = true;
    struct Restore {
        TfrmKTSView* w;
        ~Restore() { w->FAutoSaving = false; }
    } restore{this};
    int help = 0;
    TKtsAdditionList* item = Goods(doc->CurrentItemIndex());
    if (tag == 11) {
        if (item && item->Memo44())
            help = item->Memo44()->GetHelpContext();
        TArchivModule* module = DocArchivModule();
        TLTable* back = module ? module->Table(4) : nullptr;
        if (!back || !back->GetActive())
            return;
        // The item's rows are written to the table before the editor opens, so that it starts from
        // the present state of box 44 and not from what was last stored.
        if (item && item->Back44())
            item->Back44()->SaveToArchive(int16_t(back->WorkArea()));
    }
    const bool saved = EditBackSide(uint8_t(tag), help, nullptr) != 0;
    // Only box 44 has a list and a text on the front that depend on its back side. They are shown
    // again if the editor reports a saved change.
    if (tag == 11 && saved && item) {
        if (item->Back44())
            item->Back44()->BindControls(this);
        if (item->Memo44())
            item->Memo44()->BindControls(this);
    }
}

// --- Box 12 and box 47 -----------------------------------------------------------------------------------

void TfrmKTSView::TotalFromGoods() {
    // Adds up the previous values of the goods, not the corrected ones, and puts the sum into the
    // declared total of box 12. Goods with 100.5 and 200 give 300.5; items without a price are
    // passed over.
    TKtsMainInternal* doc = kts_;
    if (!doc)
        return;
    double sum = 0;
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (TKtsAdditionList* g = Goods(n); g && g->CustomsPrice())
            sum += g->CustomsPrice()->Last()->SummaVal()->GetAsFloat();
    doc->TotalCost->GtdCost->SetAsFloat(sum);
    doc->TotalCost->GtdCost->BindControls(this);
}

// Begins the entry of a new total that will be shared out among the goods. Both marks are set
// before the focus moves, because dbeFV12AEnter tests newTotalMark_ as the box is entered. The
// entry ends in NewTotalChanged, or in NewTotalEditorExit if nothing was committed.
void TfrmKTSView::StartNewTotal() {
    if (!kts_)
        return;
    newTotalMark_ = true;
    kts_->EditingTotal = true;
    if (auto* box = findChild<QWidget*>(u"dbeFV12A"_s))
        FocusBox(box);
}

// Shares a newly typed total out among the goods in proportion to their previous values, with the
// arithmetic left to SplitNewTotal. It needs newTotalMark_, so an ordinary change of the box does
// nothing here, and it has to run before NewTotalEditorExit, which clears the mark.
void TfrmKTSView::NewTotalChanged() {
    TKtsMainInternal* doc = kts_;
    if (!doc || doc->GetState() != dsIdle || !newTotalMark_)
        return;
    // The mark is cleared before anything is written, so the changes made below cannot start a
    // second split.
    newTotalMark_ = false;
    struct ClearSwitch {
        TKtsMainInternal* d;
        ~ClearSwitch() { d->EditingTotal = false; }
    } clearSwitch{doc};
    // Goods without a price are entered as 0 and not skipped, because the shares come back by
    // position: share 0 belongs to item 1, share 1 to item 2.
    std::vector<double> previous;
    for (int n = 1; n <= doc->ItemCount(); ++n) {
        TKtsAdditionList* g = Goods(n);
        previous.push_back(g && g->CustomsPrice() ? g->CustomsPrice()->Last()->SummaVal()->GetAsFloat() : 0);
    }
    const TSettings* settings = Settings();
    const bool micro = settings && settings->SetGrB->RoundMicro && settings->SetGrB->RoundMicro->Value;
    const TNewTotalSplit split = SplitNewTotal(doc->TotalCost->CorrectCost->GetAsFloat(),
                                               doc->TotalCost->GtdCost->GetAsFloat(), previous, micro);
    if (split.Refused) {
        // Several goods over a declared total of 0 cannot be shared out: nothing is stored.
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"Таможенная стоимость из ГТД равна 0: новую общую таможенную стоимость нельзя распределить по "
                 u"товарам."_s,
                 rtl::mbOK);
        return;
    }
    for (size_t i = 0; i < split.Shares.size(); ++i)
        if (TKtsAdditionList* g = Goods(int(i) + 1); g && g->CustomsPrice())
            g->CustomsPrice()->Current()->SummaVal()->SetAsFloat(split.Shares[i]);
    // The shares are stored by now. This warning tells the user that their sum differs from the
    // total.
    if (split.Clamped)
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Сумма распределенной таможенной стоимости не совпадает с общей таможенной стоимостью."_s, rtl::mbOK);
    if (TKtsAdditionList* item = Goods(doc->CurrentItemIndex()); item && item->CustomsPrice())
        item->CustomsPrice()->Current()->BindControls(this);
}

// Keeps a total in step with one goods amount by the difference and does not add up the goods
// again. dbeFV42 moves box 22, dbeFV45_OLD moves the declared total of box 12, and other senders
// are ignored.
void TfrmKTSView::totalsInStep(const TDclEvent& event) {
    TKtsMainInternal* doc = kts_;
    if (!doc || doc->GetState() != dsIdle || !event.NewValue || !event.Sender)
        return;
    const bool box42 = event.Sender->objectName().compare(u"dbeFV42"_s, Qt::CaseInsensitive) == 0;
    if (!box42 && event.Sender->objectName().compare(u"dbeFV45_OLD"_s, Qt::CaseInsensitive) != 0)
        return;
    TValue* total = box42 ? doc->tzGR22b : doc->TotalCost->GtdCost;
    if (!total)
        return;
    const QString oldText = event.OldValue ? event.OldValue->trimmed() : QString();
    bool okOld = true, okNew = false;
    const double old = oldText.isEmpty() ? 0 : oldText.toDouble(&okOld);
    const double now = event.NewValue->trimmed().toDouble(&okNew);
    if (!okOld || !okNew)
        return;
    // With a total of 1000 and an amount changed from 200 to 250, the new total is 1000 - 200 +
    // 250 = 1050.
    total->SetAsFloat(total->GetAsFloat() - old + now);
    total->BindControls(this);
}

// Calculates box 47 by tag: 1 the corrected payments of the current item, 2 its previous ones, 3
// both kinds for all goods, and other tags both kinds for the current item. Where both are
// calculated the previous ones come first, and for a linked document they are left out.
void TfrmKTSView::CalcBox47(int tag) {
    TKtsMainInternal* doc = kts_;
    if (!doc)
        return;
    const int remembered = doc->CurrentItemIndex();
    const uint8_t state = doc->GetState();
    auto* grid = findChild<TDrawGrid*>(u"dbeFV47"_s);
    // The calculation moves the current item and may change the state, so a local object puts back
    // item, state and grid row on the way out, also after an error. The item comes before the
    // binding, which shows its box 47.
    struct Restore {
        TfrmKTSView* w;
        TKtsMainInternal* d;
        int item;
        uint8_t state;
        TDrawGrid* grid;
        int row;
        ~Restore() {
            d->SetCurrentItem(item);
            w->SetCurrentGoodsItem(d->CurrentItem());
            d->SetState(state);
            if (auto* g = w->Goods(item); g && g->Box47())
                g->Box47()->BindControls(w);
            // The grid's row as it was, at most its last one.
            if (grid)
                grid->SetRow(std::max(0, std::min(row, grid->RowCount() - 1)));
        }
    } restore{this, doc, remembered, state, grid, grid ? grid->Row() : 0};
    const auto calc = [&] {
        // The window has its own idea of the current item. It is brought up to date before each
        // calculation, since the loop over all goods moves the document alone.
        SetCurrentGoodsItem(doc->CurrentItem());
        doc->CalcItemPayments(this, FUsdItem, FEurItem, FNationalCurrencyItem);
    };
    const auto all = [&] {
        for (int n = 1; n <= doc->ItemCount(); ++n) {
            doc->SetCurrentItem(n);
            calc();
        }
    };
    switch (tag) {
        case 1:
            doc->PreviousMode = false;
            calc();
            break;
        case 2:
            doc->PreviousMode = true;
            calc();
            break;
        case 3:
            // This state marks a full recalculation for the document and holds for both passes.
            // The local object above ends it.
            doc->SetState(dsRecalcPayments);
            if (!linked()) {
                doc->PreviousMode = true;
                all();
            }
            doc->PreviousMode = false;
            all();
            break;
        default:
            if (!linked()) {
                doc->PreviousMode = true;
                calc();
            }
            doc->PreviousMode = false;
            calc();
    }
}

// Opens the split of the customs value over the goods, for the previous values if the sender's tag
// is 1 and for the corrected ones otherwise. FAutoSaving keeps a second command out until the
// dialog is closed.
void TfrmKTSView::CostSplit(QObject* sender) {
    TKtsMainInternal* doc = kts_;
    if (!doc || FAutoSaving)
        return;
    FAutoSaving = true;
    QWidget* focused = QApplication::focusWidget();
    // A value still being typed is committed first, so the split works with it. The focused widget
    // was noted before that, because the commit can move the focus.
    CommitEditor(false);
    const bool previous = doc->PreviousMode;
    struct Restore {
        TfrmKTSView* w;
        TKtsMainInternal* d;
        bool previous;
        QWidget* focus;
        ~Restore() {
            d->PreviousMode = previous;
            w->FAutoSaving = false;
            if (focus)
                focus->setFocus();
        }
    } restore{this, doc, previous, focused};
    doc->PreviousMode = sender && vcl::tag(sender) == 1;
    RunKtsCostSplit(*doc, nullptr, QString(), !FOpened);
}

// --- Countries of origin ------------------------------------------------------------------------------

namespace {

// РАЗНЫЕ and ОЭЗ in box 16 are not the name of one country, so such a text is neither replaced by
// a summary nor copied to the goods. The name is put in upper case first, so lower-case entries
// are recognised too.
bool ktsOriginFixed(const TCountry* box16) {
    const QString name = box16 ? box16->NameValue()->GetText().toUpper() : QString();
    return name.contains(u"РАЗНЫЕ"_s) || name.contains(u"ОЭЗ"_s);
}

}  // namespace

// Puts the current item's country into box 16 if all goods that have a country box show the same
// code, and РАЗНЫЕ if one differs. A blank code also counts as different. The text is only stored
// here; the caller binds the box.
void TfrmKTSView::UpdateOriginSummary() {
    TKtsMainInternal* doc = kts_;
    TKtsAdditionList* item = doc ? Goods(doc->CurrentItemIndex()) : nullptr;
    if (!item || !item->Country34() || !doc->tzGR16 || ktsOriginFixed(doc->tzGR16))
        return;
    bool same = true;
    const QString code = item->Country34()->Code()->GetText().trimmed();
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (TKtsAdditionList* g = Goods(n); g && g->Country34() && g->Country34()->Code()->GetText().trimmed() != code)
            same = false;
    doc->tzGR16->NameValue()->SetText(same ? item->Country34()->NameValue()->GetText() : u"РАЗНЫЕ"_s);
}

// Writes one country code to all goods. The document moves to each item while it is written, so
// the item that was current is put back at the end, in the document and in the window.
void TfrmKTSView::SetGoodsOriginCountry(const QString& code) {
    TKtsMainInternal* doc = kts_;
    if (!doc)
        return;
    const int remembered = doc->CurrentItemIndex();
    for (int n = 1; n <= doc->ItemCount(); ++n) {
        doc->SetCurrentItem(n);
        if (TKtsAdditionList* g = Goods(n); g && g->Country34())
            g->Country34()->Code()->SetText(code);
    }
    doc->SetCurrentItem(remembered);
    SetCurrentGoodsItem(doc->CurrentItem());
}

// --- Recalculation marks ------------------------------------------------------------------------------

namespace {

// Values shown as to be calculated again.
void ktsMarkStale(std::initializer_list<TValue*> values) {
    // Missing values are skipped, so callers can list a line's values without checking them. The
    // values themselves stay as they are; only the highlight changes.
    for (TValue* v : values)
        if (v)
            v->SetHighlight(1);
}

}  // namespace

// Runs after the corrected value of the current item has changed. It shows the values that depend
// on it and marks this item's percentage payments as stale without calculating them; that is left
// to CalcBox47.
void TfrmKTSView::markCorrectedChange() {
    TKtsMainInternal* doc = kts_;
    TKtsAdditionList* item = doc ? Goods(doc->CurrentItemIndex()) : nullptr;
    if (!item || doc->GetState() != dsIdle)
        return;
    doc->TotalCost->CorrectCost->BindControls(this);
    if (item->CustomsPrice())
        item->CustomsPrice()->Current()->SummaRub()->BindControls(this);
    if (item->Stat46())
        item->Stat46()->BindControls(this);
    // The percentage payments follow the value: their sums, bases and changes are stale, on the
    // document's own lines and in the item's box 47.
    const auto percentage = [](const TLinePenalty* line) {
        // A payment at a fixed rate does not depend on the customs value and keeps its sum. A line
        // without a rate sign is treated the same way.
        return line && line->StavPriznak() && line->StavPriznak()->Code()->GetText().trimmed() == u"%";
    };
    for (const int group : {0, 1})
        if (TPenalty* line = doc->PaymentLines(group); percentage(line)) {
            ktsMarkStale({line->Summa(), line->Base(), line->Modify()});
            line->BindControls(this);
        }
    if (TGr47Table* table = item->Box47()) {
        for (int r = 1; r <= table->RowCount(); ++r)
            if (auto* row = dynamic_cast<TGr47Row*>(table->Row(r)); row && percentage(row->Line()))
                ktsMarkStale({row->Line()->Summa(), row->Line()->Base(), row->Line()->Modify()});
        table->BindControls(this);
    }
}

// The counterpart for the previous value. It goes further than markCorrectedChange: the payments
// of all goods are marked, without looking at the kind of rate, and the mark falls on the old sum
// and the change.
void TfrmKTSView::markPreviousChange() {
    TKtsMainInternal* doc = kts_;
    if (!doc || doc->GetState() != dsIdle)
        return;
    // The previous payments of the document's own lines and of every goods item are stale.
    const auto markPayment = [](TPenalty* payment) {
        // A payment is itself its first line and may have a second one in Add(), so both are
        // marked. The helper accepts null, which ItemPayment may give for a kind the item lacks.
        if (payment)
            for (TLinePenalty* line : {static_cast<TLinePenalty*>(payment), payment->Add()})
                if (line)
                    ktsMarkStale({line->OldSumma(), line->Modify()});
    };
    for (const int group : {0, 1})
        if (TPenalty* line = doc->PaymentLines(group)) {
            markPayment(line);
            line->BindControls(this);
        }
    for (int n = 1; n <= doc->ItemCount(); ++n)
        if (TKtsAdditionList* g = Goods(n))
            for (int kind = 2; kind <= 12; ++kind)
                markPayment(g->ItemPayment(kind));
    // The marks above are set on all goods, but only the current item is on the screen, so only
    // its controls are bound.
    if (TKtsAdditionList* item = Goods(doc->CurrentItemIndex())) {
        if (item->CustomsPrice())
            item->CustomsPrice()->Last()->SummaRub()->BindControls(this);
        for (int kind = 2; kind <= 12; ++kind)
            if (TPenalty* payment = item->ItemPayment(kind))
                payment->BindControls(this);
    }
}

// --- Other boxes -----------------------------------------------------------------------------------------

void TfrmKTSView::preference(QObject* button) {
    TKtsMainInternal* doc = kts_;
    TKtsAdditionList* item = doc ? Goods(doc->CurrentItemIndex()) : nullptr;
    if (!item || !button)
        return;
    // The sender's tag, 1 to 4, picks the row, so tag 2 uses FV36B and POSH. The keys are padded
    // with blanks to five characters and the padding is part of the key.
    static const struct {
        const char16_t *Field, *Word, *Key;
        int Help;
    } kPrefRows[] = {{u"FV36A", u"Сборов", u"PROC ", 21},
                     {u"FV36B", u"Пошлин", u"POSH ", 22},
                     {u"FV36C", u"Акциза", u"AKCIZ", 23},
                     {u"FV36D", u"НДС", u"NDS  ", 71}};
    const int tag = vcl::tag(button);
    if (tag < 1 || tag > 4)
        return;
    auto* target = dynamic_cast<TValue*>(item->FindValue(QString::fromUtf16(kPrefRows[tag - 1].Field), 5));
    if (!target)
        return;
    // On export no book is opened: the button with tag 2 writes a fixed mark and the others do
    // nothing.
    if (doc->IsExport()) {
        if (tag == 2) {
            target->SetText(u"О"_s);
            target->BindControls(this);
        }
        return;
    }
    TValueDocBookRequest request;
    request.Table = u"PRFRNTS.DBF"_s;
    request.Caption = u"Преференции для "_s + QString::fromUtf16(kPrefRows[tag - 1].Word);
    request.KeyField = QString::fromUtf16(kPrefRows[tag - 1].Key);
    request.HelpContext = kPrefRows[tag - 1].Help;
    request.ScopeTop = request.ScopeBottom = u"T"_s;
    request.Position = target->GetText();
    const QString chosen = RunValueDocBook(request);
    if (!chosen.isEmpty()) {
        target->SetText(chosen);
        target->BindControls(this);
    }
}

// Lets the user choose between horsepower and kilowatts for a vehicle. RefreshView makes this
// value editable for codes 8701 to 8705 and hides it otherwise, and the state test below relies on
// that.
void TfrmKTSView::powerUnit() {
    TKtsMainInternal* doc = kts_;
    TKtsAdditionList* item = doc ? Goods(doc->CurrentItemIndex()) : nullptr;
    auto* unit = item ? dynamic_cast<TGraphParent*>(item->FindValue(u"FV31_PWRN"_s, 5)) : nullptr;
    TValue* code = nullptr;
    // The node found need not be a value itself, so the search climbs through its parents to the
    // nearest one that is.
    for (TGraphParent* node = unit; node && !code; node = node->Parent())
        if (auto* value = dynamic_cast<TValue*>(node))
            code = value;
    if (!code || code->GetState() != fsEditable)
        return;
    const QStringList lines = holderLines(u"StrHolder"_s);
    const bool kw = code->GetText().trimmed() == u"214";
    // Answer 1 stands for л.с. and gives code 251, answer 2 for кВт and gives 214; another answer
    // changes nothing. lines.value(2) is the third line of the list, or an empty text if the list
    // is shorter.
    const int answer = ChoiceDialogFromStrings(false, QString(), lines.value(2), {u"л.с."_s, u"кВт"_s}, 0, 1, false,
                                               kw ? 1 : 0);
    const QString wanted = answer == 1 ? u"251"_s : answer == 2 ? u"214"_s : QString();
    if (wanted.isEmpty() || code->GetText().trimmed() == wanted)
        return;
    code->SetText(wanted);
    code->BindControls(this);
    // A pending box 47 is now stale: clearing the mark highlights the item's payments.
    if (item->Counted() && item->Counted()->GetAsBoolean()) {
        item->Counted()->SetAsBoolean(false);
        if (item->Box47())
            item->Box47()->BindControls(this);
    }
}

// Carries the gross weight of box 35 over to the net weight of box 38 if the setting asks for it.
// A net weight of 0 is filled without a question; one that is already there is replaced only after
// consent.
void TfrmKTSView::netWeight(const TDclEvent& event) {
    TKtsMainInternal* doc = kts_;
    TKtsAdditionList* item = doc ? Goods(doc->CurrentItemIndex()) : nullptr;
    if (!item || doc->GetState() != dsIdle || !event.NewValue || !item->Net())
        return;
    const QString now = event.NewValue->trimmed();
    if (event.OldValue && now == event.OldValue->trimmed())
        return;
    TSettings* settings = Settings();
    if (!settings || !settings->SetSpecial->AutoFill || !settings->SetSpecial->AutoFill->Value)
        return;
    if (now == item->Net()->GetText().trimmed())
        return;
    if (item->Net()->GetAsFloat() != 0) {
        // The stored answer 6 means replace without asking and 7 means leave it without asking;
        // with anything else the question is shown. The answer is stored only if its box was
        // ticked, so a single Yes or No holds for this one change.
        const QString ask = settings->SetSpecial->AskAutoFill ? settings->SetSpecial->AskAutoFill->Value : QString();
        if (ask != u"6") {
            bool ticked = false;
            const bool yes = ask != u"7" &&
                             MessageDialogEx(u"Переносить вес БРУТТО в 38-ю графу\rнесмотря на то, что она заполнена?"_s, 3,
                                             rtl::mbYes | rtl::mbNo, 0, u"Больше не спрашивать"_s, ticked,
                                             u"Графа 38 не пуста"_s, {}) == rtl::mrYes;
            if (!yes) {
                if (ticked && settings->SetSpecial->AskAutoFill)
                    settings->SetSpecial->AskAutoFill->Value = u"7"_s;
                return;
            }
            if (ticked && settings->SetSpecial->AskAutoFill)
                settings->SetSpecial->AskAutoFill->Value = u"6"_s;
        }
    }
    item->Net()->SetText(now);
    item->Net()->BindControls(this);
}

// The radio buttons carry their value in the name. Without its first four characters 1FV54B_T__ is
// left, which gives the number 1 and, once the closing underscores are cut off, the field FV54B_T.
// The underscore inside the name stays.
void TfrmKTSView::licenceKind(QObject* sender) {
    if (!kts_ || !sender)
        return;
    const QString name = sender->objectName().mid(4);  // "1FV54B_T__"
    const int number = name.left(1).toInt();
    QString field = name.mid(1);
    while (field.endsWith(u'_'))
        field.chop(1);
    if (auto* value = dynamic_cast<TValue*>(kts_->FindHeaderValue(field, 5))) {
        value->SetAsInteger(number);
        value->BindControls(this);
    }
}

// --- Handlers --------------------------------------------------------------------------------------------

void TfrmKTSView::installHandlers() {
    // The keys of Handlers are the handler names used in the layout, so renaming one here cuts its
    // box off without a compiler error. The goods list goes through RunHandler as well, so its
    // changes take the same path as those of the other boxes.
    FGoodsComboOnChange = [this](QObject* s) { RunHandler(u"dbeFV32Change"_s, s); };
    Handlers[u"dbeFV32Change"_s] = [this](const TDclEvent&) { goodsComboChange(); };
    Handlers[u"abtnGR01Click"_s] = [this](const TDclEvent& e) { ChooseFillMode(e.Sender); };
    Handlers[u"ObCorrectTypeClick"_s] = [this](const TDclEvent& e) { correctionType(e.Sender); };
    Handlers[u"abtnGR37Click"_s] = [this](const TDclEvent& e) { ChooseRegime(e.Sender); };
    Handlers[u"abtnGR37bClick"_s] = [this](const TDclEvent&) {
        TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
        if (!item || !item->Procs37())
            return;
        TValue* target = item->Procs37()->SubSection(2);
        TValueDocBookRequest request;
        request.Table = u"CST_REJ.DBF"_s;
        request.Caption = u"Предыдущий режим/спец.таможпроцедура"_s;
        // The book has a key for each direction, so the list offered depends on whether the
        // document is an import or an export. The choice goes to the second part of box 37.
        request.KeyField = kts_->IsImport() ? u"IMP"_s : u"EXP"_s;
        request.ResultField = u"TYP"_s;
        request.Position = target->GetText().trimmed();
        const QString chosen = RunValueDocBook(request);
        if (!chosen.isEmpty()) {
            target->SetText(chosen);
            target->BindControls(this);
        }
    };
    Handlers[u"dbeFV1GHaveChanged"_s] = [this](const TDclEvent&) {
        if (!kts_ || kts_->GetState() != dsIdle || ktsTrim(kts_->KtsHeader->KtsType).isEmpty())
            return;
        QWidget* focused = QApplication::focusWidget();
        CommitEditor(false);
        // Types 1 and 2 give fill modes 1 and 2 on export and 3 and 4 on import, where 2 is added.
        // A sum above 4 is no mode and changes nothing. The open editor is committed before this,
        // so the type just typed is the one read.
        const int mode = (kts_->IsExport() ? 0 : 2) + kts_->KtsHeader->KtsType->GetAsInteger();
        if (mode <= 4)
            SetFillMode(mode);
        if (focused)
            focused->setFocus();
    };
    Handlers[u"dbeFV1BHaveChanged"_s] = [this](const TDclEvent&) {
        if (kts_)
            kts_->TotalCost->Valute->BindControls(this);
    };
    // On export the ФКН typed in box 2 is repeated in box 8, and the next handler does the reverse
    // on import. The direction test lets one of the two act at a time, so they cannot set each
    // other off in turn.
    Handlers[u"dbeFV2LHaveChanged"_s] = [this](const TDclEvent&) {
        if (kts_ && kts_->IsExport() && kts_->tzGR02 && kts_->tzGR08 && kts_->tzGR08->Inn) {
            kts_->tzGR08->Inn->SetText(kts_->tzGR02->Inn->GetText());
            kts_->tzGR08->BindControls(this);
        }
    };
    Handlers[u"dbeFV8LHaveChanged"_s] = [this](const TDclEvent&) {
        if (kts_ && kts_->IsImport() && kts_->tzGR02 && kts_->tzGR08 && kts_->tzGR02->Inn) {
            kts_->tzGR02->Inn->SetText(kts_->tzGR08->Inn->GetText());
            kts_->tzGR02->BindControls(this);
        }
    };
    Handlers[u"dbeFV15AChange"_s] = [this](const TDclEvent& e) {
        if (!kts_ || kts_->IsLoadingOrBinding() || !e.NewValue)
            return;
        if (e.OldValue && e.OldValue->trimmed() == e.NewValue->trimmed())
            return;
        TValueDocStateHold hold(kts_, dsBinding);
        if (kts_->tzGR15)
            kts_->tzGR15->BindControls(this);
    };
    Handlers[u"dbeFV31AGChange"_s] = [this](const TDclEvent& e) {
        if (kts_ && kts_->tzGR06 && (!e.OldValue || !e.NewValue || e.OldValue->trimmed() != e.NewValue->trimmed()))
            kts_->tzGR06->BindControls(this);
    };
    // The rates date's button does nothing: the date is typed.
    Handlers[u"abtnDateClick"_s] = [](const TDclEvent&) {};
    Handlers[u"abtnValuta22Click"_s] = [this](const TDclEvent&) {
        if (!kts_ || !kts_->tzGR22a)
            return;
        const QString chosen = ChooseCurrencyCode(kts_->tzGR22a->Code()->GetText().trimmed()).trimmed();
        // A cancelled choice or a code that is not three characters long is not stored. The
        // control is bound in either case and shows the value in the document.
        if (chosen.size() == 3)
            kts_->tzGR22a->Code()->SetText(chosen);
        kts_->tzGR22a->BindControls(this);
    };
    Handlers[u"dbeFV7HaveChanged"_s] = [this](const TDclEvent&) { ratesDateFromNumber(); };
    Handlers[u"dbeFV54AChange"_s] = [this](const TDclEvent& e) {
        if (e.NewValue && kts_ && kts_->GetState() == dsIdle)
            referenceNumberForDate(e.NewValue->trimmed());
    };
    Handlers[u"btnConToGTDClick"_s] = [this](const TDclEvent&) { LinkToDeclaration(); };
    Handlers[u"dbeNUMTOVChange"_s] = [this](const TDclEvent& e) { goodsNumberChange(e); };
    // Unlike goodsNumberChange, which deals with duplicates, this one insists on a number other
    // than 0. Clearing Valid turns the entry down.
    Handlers[u"dbeNUMTOVValidate"_s] = [this](const TDclEvent& e) {
        TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
        if (item && item->GtdNumTov->GetAsInteger() == 0) {
            rtl::ask(rtl::DlgKind::Error, QString(), kGoodsNumberRequired, rtl::mbYes);
            if (e.Valid)
                *e.Valid = false;
        }
    };
    Handlers[u"dbeFVNBLANK_TChange"_s] = [this](const TDclEvent& e) {
        if (!kts_ || kts_->GetState() != dsIdle || !e.NewValue)
            return;
        if (e.OldValue && e.OldValue->trimmed() == e.NewValue->trimmed())
            return;
        const int n = kts_->CurrentItemIndex();
        // The even item passes its blank number on to the odd one after it: a change in item 2
        // reaches item 3, while item 1 and a last even item have nobody to pass it to. RefreshView
        // locks the box of the odd item.
        if (n % 2 == 0 && n < kts_->ItemCount())
            if (TKtsAdditionList* next = Goods(n + 1); next && next->BlankNumber())
                next->BlankNumber()->SetText(*e.NewValue);
    };
    Handlers[u"OnBackClick"_s] = [this](const TDclEvent& e) { backSide(e.Sender); };
    // The description of box 44 is not typed in place: entering it runs the menu command for the
    // back side.
    Handlers[u"dbeFV44DESCEnter"_s] = [this](const TDclEvent&) {
        if (QAction* a = action(u"mnuBack44"_s))
            a->trigger();
    };
    Handlers[u"abtnDeclClick"_s] = [this](const TDclEvent&) {
        if (!kts_ || !kts_->tzGR54)
            return;
        TDCLEditForm book(this);
        // The present name, if there is one, is handed to the book as its starting point. Nothing
        // in box 54 changes unless a person is chosen.
        if (kts_->tzGR54->Child(0))
            if (auto* name = dynamic_cast<TValue*>(kts_->tzGR54->FindItem(u"FV54D"_s, 5)))
                book.KeyText = name->GetText();
        TDeclarantPerson person;
        if (choosePerson(book, person)) {
            kts_->tzGR54->AssignDeclarant(person);
            kts_->tzGR54->BindControls(this);
        }
    };
    Handlers[u"LicSvidClick"_s] = [this](const TDclEvent& e) { licenceKind(e.Sender); };
    Handlers[u"FormShow"_s] = [this](const TDclEvent&) {
        auto* panel = findChild<QWidget*>(u"Panel2"_s);
        auto* box44 = findChild<QWidget*>(u"Panel7"_s);
        if (panel && box44) {
            panel->setMinimumWidth(box44->width());
            panel->resize(box44->width(), panel->height());
        }
        LayoutPaymentGrid();
    };
    Handlers[u"abtnFV12Click"_s] = [this](const TDclEvent&) { TotalFromGoods(); };
    Handlers[u"mnuNewTamCostClick"_s] = [this](const TDclEvent&) { StartNewTotal(); };
    // Puts an exit function in place while a new total is being entered, so NewTotalEditorExit
    // finds one to call. In an ordinary visit to the box nothing is stored.
    Handlers[u"dbeFV12AEnter"_s] = [this](const TDclEvent&) {
        if (newTotalMark_)
            savedEditorExit_ = [] {};
    };
    Handlers[u"NewTotalEditorExit"_s] = [this](const TDclEvent&) {
        // Left without a committed new total: nothing is split.
        newTotalMark_ = false;
        if (kts_)
            kts_->EditingTotal = false;
        if (savedEditorExit_) {
            // The function is moved out and the member cleared before the call. A moved-from
            // std::function is in no defined state, and clearing it first also means that the exit
            // cannot run twice.
            auto exit = std::move(savedEditorExit_);
            savedEditorExit_ = nullptr;
            exit();
        }
    };
    Handlers[u"dbeFV12AHaveChanged"_s] = [this](const TDclEvent&) { NewTotalChanged(); };
    Handlers[u"dbeFV45_OLDChange"_s] = [this](const TDclEvent& e) { totalsInStep(e); };
    Handlers[u"dbeFV42HaveChanged"_s] = [this](const TDclEvent&) {
        if (kts_ && kts_->tzGR22b)
            kts_->tzGR22b->BindControls(this);
    };
    Handlers[u"mnuTamCostClick"_s] = [this](const TDclEvent& e) { CostSplit(e.Sender); };
    Handlers[u"mnuGR47Click"_s] = [this](const TDclEvent& e) {
        // A tag is read from actions and widgets alone. For another sender, or none, tag 2 is
        // used, the previous payments of the current item.
        CalcBox47(e.Sender && (qobject_cast<QAction*>(e.Sender) || e.Sender->isWidgetType()) ? vcl::tag(e.Sender) : 2);
    };
    Handlers[u"mnuGR47AllClick"_s] = [this](const TDclEvent& e) {
        if (!kts_)
            return;
        QWidget* focused = QApplication::focusWidget();
        CommitEditor(false);
        // Two menu commands share this handler, and the one named mnuGR47OldAll calculates the
        // previous payments. The commit comes first, so that a value still in the editor is part
        // of the calculation.
        kts_->PreviousMode = e.Sender && e.Sender->objectName() == u"mnuGR47OldAll";
        // Also after an error: the item shown again, the document redisplayed, the focus back.
        struct Restore {
            TfrmKTSView* w;
            int item;
            // QPointer turns null if the focused widget is destroyed during the calculation, so
            // the focus is not set on a dead object.
            QPointer<QWidget> focus;
            ~Restore() {
                TKtsMainInternal* d = w->Kts();
                d->SetCurrentItem(item);
                w->SetCurrentGoodsItem(d->CurrentItem());
                TValueDocStateHold hold(d, dsBinding);
                d->BindControls(w);
                d->BindCurrentItem(w);
                if (focus)
                    focus->setFocus();
            }
        } restore{this, kts_->CurrentItemIndex(), focused};
        for (int n = 1; n <= kts_->ItemCount(); ++n) {
            kts_->SetCurrentItem(n);
            SetCurrentGoodsItem(kts_->CurrentItem());
            // Null is passed in place of the window, so the items are not shown one by one. The
            // local object above binds the document and the current item once at the end.
            kts_->CalcItemPayments(nullptr, FUsdItem, FEurItem, FNationalCurrencyItem);
        }
    };
    // The parties: the domestic one from the domestic book, the foreign one told the partner's ФКН.
    const auto party = [this](bool box2) {
        if (!kts_ || !kts_->tzGR02 || !kts_->tzGR08)
            return;
        TFirmLabel* block = box2 ? kts_->tzGR02 : kts_->tzGR08;
        TFirmLabel* partner = box2 ? kts_->tzGR08 : kts_->tzGR02;
        // On export box 2 is the domestic party and box 8 the foreign one, on import the other way
        // round. The comparison covers both: it is true for box 2 on export and for box 8 on
        // import.
        if (box2 == kts_->IsExport())
            ChooseDomesticFirm(*this, block);
        else
            ChooseForeignFirm(*this, block, ktsTrim(partner->Inn));
    };
    Handlers[u"abtnGR02Click"_s] = [party](const TDclEvent&) { party(true); };
    Handlers[u"abtnGR08Click"_s] = [party](const TDclEvent&) { party(false); };
    Handlers[u"abtnGR14Click"_s] = [this](const TDclEvent&) {
        if (kts_ && kts_->tzGR14)
            ChooseDeclarantBlock(this, true, kts_->tzGR14);
    };
    // The block is looked up at the click and not when the handlers are installed, because the
    // window may have no document yet or may be given another one later.
    const auto block = [this](int box) -> TFirmLabel* {
        if (!kts_)
            return nullptr;
        return box == 2 ? kts_->tzGR02 : box == 8 ? kts_->tzGR08 : kts_->tzGR14;
    };
    // The box number goes into the name without a leading zero, so the keys read
    // abtnGR2Predpr__Click and abtnGR14COATO__Click, unlike abtnGR02Click above.
    for (const int box : {2, 8, 14}) {
        Handlers[u"abtnGR%1Predpr__Click"_s.arg(box)] = [this, block, box](const TDclEvent&) {
            if (TFirmLabel* b = block(box); b && b->Kateg)
                PickEnterpriseCategory(*this, b->Kateg);
        };
        Handlers[u"abtnGR%1COATO__Click"_s.arg(box)] = [this, block, box](const TDclEvent&) {
            if (TFirmLabel* b = block(box); b && b->Soato)
                PickOkatoCode(*this, b->Soato);
        };
    }
    const auto hint = [](QObject* sender) {
        return sender && sender->isWidgetType() ? static_cast<QWidget*>(sender)->toolTip() : QString();
    };
    Handlers[u"abtnCountryClick"_s] = [this, hint](const TDclEvent& e) {
        // One handler serves the country buttons of several boxes. It starts at the value
        // belonging to the button and climbs to the country that contains it; if there is none,
        // nothing opens.
        TGraphParent* node = e.Sender ? ControlValue(*this, e.Sender, 5, 5) : nullptr;
        for (; node; node = node->Parent())
            if (auto* country = dynamic_cast<TCountry*>(node)) {
                ChooseCountry(*this, country, hint(e.Sender), QString());
                break;
            }
    };
    Handlers[u"abtnGR20Click"_s] = [this](const TDclEvent&) {
        if (kts_ && kts_->tzGR20)
            PickDeliveryTerms(*this, kts_->tzGR20);
    };
    Handlers[u"abtnGR20SrokClick"_s] = [this](const TDclEvent&) {
        if (kts_ && kts_->tzGR20)
            PickPaymentTerm(*this, kts_->tzGR20->CodeVal()->Code());
    };
    Handlers[u"abtnGR20formaClick"_s] = [this](const TDclEvent&) {
        if (kts_ && kts_->tzGR20)
            PickSettlementForm(*this, kts_->tzGR20->CodeForm()->Code());
    };
    Handlers[u"abtnGR24Click"_s] = [this, hint](const TDclEvent& e) {
        if (kts_ && kts_->tzGR24)
            PickDealNature(*this, hint(e.Sender), kts_->tzGR24);
    };
    Handlers[u"abtnGR37cClick"_s] = [this, hint](const TDclEvent& e) {
        TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
        if (!item || !item->Procs37())
            return;
        TValue* third = item->Procs37()->SubSection(3);
        PickExtraRegime(*this, hint(e.Sender), third);
        // The first item's third part is the document's own box 37 too.
        if (kts_->CurrentItemIndex() == 1 && kts_->tzGR37) {
            kts_->tzGR37->SubSection(3)->SetText(third->GetText());
            kts_->tzGR37->BindControls(this);
        }
    };
    Handlers[u"abtnGR41Click"_s] = [this, hint](const TDclEvent& e) {
        TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
        if (item && item->Description() && item->Description()->AddEdIzm())
            PickUnitOfMeasure(*this, hint(e.Sender), item->Description()->AddEdIzm());
    };
    Handlers[u"dbeFV33Change"_s] = [this](const TDclEvent& e) {
        TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
        // Filling the boxes also changes the code, so the check is skipped while the document is
        // loading or binding.
        if (!item || !item->Good() || kts_->IsLoadingOrBinding())
            return;
        checkGoodsCode(e, item->Good()->Code(), kts_->IsExport(), item->Good()->CodeAdd());
        // A new code: the units of box 41 follow it and box 47 is stale.
        if (item->Good()->Code()->TakeModified()) {
            if (item->Description()) {
                if (item->Description()->AddEdIzm())
                    item->Description()->AddEdIzm()->BindControls(this);
                if (item->Description()->PhizVolume())
                    item->Description()->PhizVolume()->BindControls(this);
            }
            GR47HaveChanged();
        }
    };
    Handlers[u"abtnTNVEDClick"_s] = [this](const TDclEvent&) { commodityCodeButton(); };
    Handlers[u"abtnCountry34Click"_s] = [this](const TDclEvent&) {
        TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
        // A cancelled choice ends here. After a real one the summary in box 16 is worked out
        // before that box is bound, so it shows the new result.
        if (!item || !item->Country34() ||
            !ChooseCountry(*this, item->Country34(), u"Графа 34 - Страна происхожд.товара"_s, QString()))
            return;
        UpdateOriginSummary();
        if (kts_->tzGR16)
            kts_->tzGR16->BindControls(this);
        item->Country34()->BindControls(this);
    };
    Handlers[u"dbeFV16HaveChanged"_s] = [this](const TDclEvent&) {
        if (!kts_ || !kts_->tzGR16)
            return;
        // A real country name in box 16 is given to all goods. The words РАЗНЫЕ and ОЭЗ and a
        // blank box leave the countries of the goods alone.
        if (!ktsOriginFixed(kts_->tzGR16) && !kts_->tzGR16->NameValue()->GetText().trimmed().isEmpty())
            SetGoodsOriginCountry(kts_->tzGR16->Code()->GetText());
        // A change that comes from filling the controls is not a reason to mark box 47 as stale.
        if (kts_->GetState() == dsBinding)
            return;
        GR47HaveChanged();
        if (TKtsAdditionList* item = Goods(kts_->CurrentItemIndex()); item && item->Country34()) {
            TValueDocStateHold hold(kts_, dsBinding);
            item->Country34()->BindControls(this);
        }
    };
    // The two value boxes of an item lead to different marks: a change in the corrected value
    // touches the current item, one in the previous value touches the payments of all goods.
    Handlers[u"dbeFV45HaveChanged"_s] = [this](const TDclEvent&) { markCorrectedChange(); };
    Handlers[u"dbeFV45_OLDHaveChanged"_s] = [this](const TDclEvent&) { markPreviousChange(); };
    Handlers[u"abtnPrefClick"_s] = [this](const TDclEvent& e) { preference(e.Sender); };
    Handlers[u"abtnFV31_PWRNClick"_s] = [this](const TDclEvent&) { powerUnit(); };
    Handlers[u"dbeFV35Change"_s] = [this](const TDclEvent& e) { netWeight(e); };
    installPaymentHandlers();
    // The goods menu is shared with other windows, so it is given this window's own way to delete
    // an item and to react to a new position in the goods list.
    installGoodsMenu([this](int n) { DeleteGoods(n); }, [this] { goodsComboChange(); });
}
