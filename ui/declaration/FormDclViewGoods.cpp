/*
 * Adds, inserts, deletes, merges and imports the goods items of a declaration, keeping the model,
 * the goods combo, the back-side table and the bound controls in step. The combo has a row for
 * each item and a last row that stands for a new one, so choosing that row creates an item.
 * Insertion and deletion change the model first, then the back rows, then the combo with its
 * signals blocked, and bind controls last. FBusy and FAutoSaving refuse a second change while one
 * runs. The window reaches these operations through handlers registered by name.
 */
#include "ui/declaration/FormDclViewGoods.h"

#include "core/data/LTable.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/OpenRetry.h"
#include "core/data/Souz.h"
#include "core/text/IntList.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/AskOnce.h"
#include "core/ui/MessageDialogEx.h"
#include "core/ui/ValueDialogs.h"
#include "model/boxes/BackRows.h"
#include "model/boxes/BackSideKinds.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/Back40Table.h"
#include "model/boxes/Back44Table.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/InfoDoc.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/BackMemValue.h"
#include "model/documents/Valute.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "ui/declaration/FormDclView.h"
#include "ui/declaration/FormDclViewBack.h"
#include "ui/declaration/FormDclViewRates.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTooManyGoods = u"ГТД не может содержать более 100 товаров !"_s;
// One hundred goods plus the last row for a new item. With 99 goods the combo has 100 rows and
// still has room; with 100 goods it has 101 and is full.
constexpr int kComboLimit = 101;

// Uses the combo the form has registered, and otherwise looks it up by name. Either way it may be
// null, so callers test the result.
QComboBox* goodsComboOf(const TFormDclView& form) {
    if (form.FGoodsCombo)
        return form.FGoodsCombo;
    return form.findChild<QComboBox*>(u"dbeFV32"_s);
}

// Null for a missing declaration or for an item of another type, which lets loops over the goods
// skip it.
TAdditionList* goodsItemAt(const TDclMainInternal* dcl, int n) {
    return dcl ? dynamic_cast<TAdditionList*>(dcl->Item(n)) : nullptr;
}

// Qt keeps override cursors on a stack, so each set needs its restore; the destructor provides it
// on early returns and exceptions too.
struct TGoodsWaitCursor {
    TGoodsWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TGoodsWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Both flags count: deletion sets FBusy, while insertion and the error list's synchronizing set
// FAutoSaving.
bool goodsBusy(const TFormDclView& form) {
    return form.FBusy || form.FAutoSaving;
}

// The goods data of the current item read-only and the further box 33 signs disabled.
void lockGoodsData(TFormDclView& form) {
    // The declaration must exist here, as it is used without a test; callers check it beforehand.
    if (TAdditionList* goods = goodsItemAt(form.Declaration(), form.Declaration()->CurrentItemIndex())) {
        goods->Good()->Data()->SetState(fsReadOnly);
        form.RebindNode(goods->Good()->Data());
    }
    for (const QString& name : {u"dbeFV332"_s, u"dbeFV331"_s})
        if (auto* control = form.findChild<QWidget*>(name))
            control->setEnabled(false);
}

// The box 44 documents copied from the previous item: the user may go on to correct them.
void offerCopiedDocuments(TFormDclView& form, int from) {
    if (!MyGlobal().Insertion.Box44Copied)
        return;
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(),
                 u"Список документов скопирован из товара № "_s + QString::number(from) +
                     u"\rБудете корректировать его?"_s,
                 rtl::mbYes | rtl::mbNo) == rtl::mrYes)
        if (auto* item = form.findChild<QAction*>(u"mnuG44"_s))
            OnBackClick(form, item);
}

// The number dialog of the goods commands: 1 to the goods count.
bool askGoodsNumber(const TDclMainInternal& dcl, int& number) {
    // The width of the input follows the count: 9 items allow one digit, 12 items two. The current
    // item is offered as the initial number.
    const int count = dcl.ItemCount();
    number = dcl.CurrentItemIndex();
    return AskInteger(QString(), u"Ввод номера товара"_s, u"Номер"_s, 1, count, int(QString::number(count).size()),
                      number);
}

bool comboFull(const TFormDclView& form) {
    const QComboBox* combo = goodsComboOf(form);
    return combo && combo->count() > kComboLimit - 1;
}

void tooManyGoods() {
    rtl::ask(rtl::DlgKind::Warning, QString(), kTooManyGoods, rtl::mbOK);
}

// The declaration for a command that adds an item; none, after the message, when the combo is full.
TDclMainInternal* declarationWithRoom(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (dcl && comboFull(form)) {
        tooManyGoods();
        return nullptr;
    }
    return dcl;
}

// A new item after all: it takes over from the item the user stood on what the declaration model does
// not copy itself (box 43 and the editability rules) and the back-side rows of the previous item.
bool makeNewGoodsItem(TFormDclView& form, TDclMainInternal& dcl) {
    // Box 43 is read from the current item before InsertItem, since inserting may change which
    // item is current.
    auto* source = goodsItemAt(&dcl, dcl.CurrentItemIndex());
    const QString method = source ? source->Correct43()->MethodTS->GetText() : QString();
    const QString correct = source ? source->Correct43()->CorrectTS->GetText() : QString();
    const int before = dcl.ItemCount();
    const int16_t descArea = form.FFieldDescTable ? int16_t(form.FFieldDescTable->workArea()) : int16_t(0);
    dcl.InsertItem(descArea, before + 1);
    // Reset after the insertion, so that a silent setting cannot carry over to the next command.
    MyGlobal().Insertion.CopySilently = false;
    // An unchanged count is how a refused insertion is recognized; nothing has been added to the
    // combo yet, so there is nothing to undo.
    if (dcl.ItemCount() == before)
        return false;
    const int n = dcl.ItemCount();
    auto* added = goodsItemAt(&dcl, n);
    if (QComboBox* combo = goodsComboOf(form)) {
        const QSignalBlocker block(combo);
        // Goes in before the last row, which must stay the one for a new item. With 3 goods there
        // are 4 rows: the text "  - 4 -" goes to index 3, which is then selected.
        combo->insertItem(combo->count() - 1, u"  - "_s + QString::number(n) + u" -"_s);
        combo->setCurrentIndex(n - 1);
    }
    {
        TDocStateScope loading(dcl, dsLoading, dcl.GetState());
        ApplyBlankNumberRule(dcl, n);
        if (added) {
            TCorrect* box43 = added->Correct43();
            box43->MethodTS->SetText(method);
            box43->CorrectTS->SetText(correct);
            const bool open43 = Settings() && Settings()->SetAccess->Open43->Value;
            // The method needs both the access setting and a declaration that is not an export;
            // the correction needs only the setting. Without settings both are locked.
            box43->MethodTS->SetEditable(open43 && !dcl.IsExport());
            box43->CorrectTS->SetEditable(open43);
            // Runs after the copy, so a value taken from the source item remains only in a part
            // the user may edit.
            for (TValue* part : {static_cast<TValue*>(box43->MethodTS), static_cast<TValue*>(box43->CorrectTS)})
                if (!part->GetEditable())
                    part->Clear();
            // The container fields open only when box 19 holds 1.
            const bool containers = dcl.tzGR19->GetText().trimmed() == u"1"_s;
            added->Description()->Containers()->SetEditable(containers);
            added->Description()->ContNumbers()->SetEditable(containers);
        }
    }
    // The rows come from item n - 1, the last one before the insertion, whereas box 43 came from
    // the item the user stood on; the two can differ.
    bool rowsCopied = false;
    if (n > 1)
        if (TLTable* back = form.BackTable())
            rowsCopied = CopyBackRowsToNextGoods(*back, n - 1);
    return rowsCopied;
}

// Amounts of item n added into item b; a value is added only where both are numbers.
void addAmount(TValue* into, const TValue* from) {
    if (into && from)
        into->SetAsFloat(into->GetAsFloat() + from->GetAsFloat());
}

// The value boxes (42 and 45) are summed only in the same currency; the boxes that were not are named.
QStringList addValues(TAdditionList& into, const TAdditionList& from) {
    QStringList notSummed;
    // Both currencies must exist, and their codes are compared without surrounding blanks.
    const auto same = [](const TValute* a, const TValute* b) {
        return a && b && a->Code()->GetText().trimmed() == b->Code()->GetText().trimmed();
    };
    // With different currencies the amount is not converted. The box is named only if the item
    // being dropped had a nonzero amount, so the user is not warned about nothing lost.
    if (same(into.Price42Val(), from.Price42Val()))
        addAmount(into.Price42(), from.Price42());
    else if (from.Price42()->GetAsFloat() != 0)
        notSummed << u"42"_s;
    TLineSumma* a = into.CustomsPrice()->Current();
    const TLineSumma* b = from.CustomsPrice()->Current();
    if (a && b) {
        if (same(a->Valuta(), b->Valuta())) {
            addAmount(a->SummaVal(), b->SummaVal());
            addAmount(a->SummaRub(), b->SummaRub());
        } else if (b->SummaVal()->GetAsFloat() != 0 || b->SummaRub()->GetAsFloat() != 0) {
            notSummed << u"45"_s;
        }
    }
    return notSummed;
}

// Box 33 repeats the code and additional code of an earlier item: go there, adding the amounts on the
// first answer, and drop this item. True when the item was merged away.
bool mergeDuplicateGoods(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    // Runs only in the idle state, so code values set while loading or binding do not bring up the
    // question.
    if (!dcl || dcl->GetState() != dsIdle)
        return false;
    const int n = dcl->CurrentItemIndex();
    TAdditionList* item = goodsItemAt(dcl, n);
    if (n < 2 || !item)
        return false;
    const QString code = item->Good()->Code()->GetText(), add = item->Good()->CodeAdd()->GetText();
    int b = 0;
    // Stops at the first match: if items 2 and 4 share the code of item 6, then item 2 is offered.
    // Both the code and the additional code must be equal.
    for (int i = 1; i < n && b == 0; ++i)
        if (TAdditionList* other = goodsItemAt(dcl, i);
            other && other->Good()->Code()->GetText() == code && other->Good()->CodeAdd()->GetText() == add)
            b = i;
    if (b == 0)
        return false;
    rtl::ChoiceRequest request;
    request.title = u"Дублирование товаров?"_s;
    request.prompt = u"В документе найден товар с таким же кодом\r"_s + u"(Товар № %1)"_s.arg(b) + u"\rЧто делать?"_s;
    request.items = {u"Перейти на найденный товар, суммировать количество и стоимость"_s,
                     u"Перейти на найденный товар, не суммировать количество и стоимость"_s,
                     u"Остаться на этом товаре"_s};
    request.index = 0;
    const std::optional<rtl::Choice> choice = rtl::questioner().choose(request);
    // Closing the question or choosing to stay changes nothing, and the caller then goes on with
    // the usual handling of a new code.
    if (!choice || choice->index < 0 || choice->index > 1)
        return false;
    TAdditionList* target = goodsItemAt(dcl, b);
    if (choice->index == 0) {
        addAmount(target->Gross(), item->Gross());
        addAmount(target->Net(), item->Net());
        addAmount(target->Description()->Containers(), item->Description()->Containers());
        TValue* places = target->Description()->PlacesAmount();
        const TValue* morePlaces = item->Description()->PlacesAmount();
        // Places are summed only when both items have a positive number; otherwise the target
        // keeps its own.
        if (places->GetAsFloat() > 0 && morePlaces->GetAsFloat() > 0)
            addAmount(places, morePlaces);
        // The three unit groups have the same shape, so their accessors are called through member
        // pointers and each amount is added to its counterpart.
        for (auto unit : {&TGoodsDescription::AddEdIzm, &TGoodsDescription::PhizVolume, &TGoodsDescription::AutoPower})
            addAmount((target->Description()->*unit)()->Amount(), (item->Description()->*unit)()->Amount());
        const QStringList notSummed = addValues(*target, *item);
        // Weights, units and values are payment bases: box 47 and box B are calculated again.
        target->Counted()->SetAsBoolean(false);
        dcl->KeyGR47Counted->SetAsBoolean(false);
        dcl->KeyBCounted->SetAsBoolean(false);
        if (!notSummed.isEmpty())
            rtl::ask(rtl::DlgKind::Warning, QString(),
                     u"Стоимость в графе "_s + notSummed.join(u", "_s) + u" товара № "_s + QString::number(n) +
                         u" не суммирована: валюта отличается от валюты товара № "_s + QString::number(b) + u"."_s,
                     rtl::mbOK);
    }
    // Moves to the target before deleting, because a silent DeleteGoods does not choose a new
    // current item. The target stands before item n, so its number is not shifted by the removal.
    form.GoToGoods(b);
    DeleteGoods(form, n, true, 0);
    form.FRemovedItemsPending = true;
    return true;
}

}  // namespace

// Holds one loader for the whole program and returns it by reference, so it can be assigned from
// outside. It is empty until then, and ImportClientGoods tests for that.
std::function<TClientGoodsLoad(int)>& ClientGoodsLoader() {
    static std::function<TClientGoodsLoad(int)> loader;
    return loader;
}

// Item 1 has its own blank number, and from item 2 on, items share one in threes: 2 to 4, 5 to 7
// and so on. The first of each three is editable; the others copy it and are locked.
void ApplyBlankNumberRule(TDclMainInternal& dcl, int n) {
    TAdditionList* item = goodsItemAt(&dcl, n);
    if (!item)
        return;
    if (n == 1 || (n - 1) % 3 == 1) {
        item->BlankNumber()->SetEditable(true);
        return;
    }
    // Integer division finds the first item of the three: for n = 4, (4 - 2) / 3 * 3 + 2 = 2; for
    // n = 7, (7 - 2) / 3 * 3 + 2 = 5.
    if (TAdditionList* first = goodsItemAt(&dcl, (n - 2) / 3 * 3 + 2))
        item->BlankNumber()->SetText(first->BlankNumber()->GetText());
    item->BlankNumber()->SetEditable(false);
}

// Handles a choice in the goods combo: the last row creates an item, any other row shows an
// existing one. Questions are left to the end, when the combo is enabled and the document state
// restored.
void GoodsComboChanged(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    QComboBox* combo = goodsComboOf(form);
    if (!dcl || !combo)
        return;
    const int previous = dcl->CurrentItemIndex();
    // Stored before any insertion, while the current item is still the one the user is leaving.
    MyGlobal().Insertion.SourceNumber = previous;
    bool rowsCopied = false;
    {
        TDocStateScope hold(*dcl, dcl->GetState(), dcl->GetState());
        // The open editor is committed while the old item is still current, so its text goes to
        // that item and not to the newly chosen one.
        form.CommitEditor(false);
        TGoodsWaitCursor wait;
        combo->setEnabled(false);
        struct TComboBack {
            QComboBox* combo;
            ~TComboBack() { combo->setEnabled(true); }
        } comboBack{combo};
        if (combo->currentIndex() == combo->count() - 1)
            rowsCopied = makeNewGoodsItem(form, *dcl);
        // If the insertion was refused, the last row is still selected: with 3 goods its index 3
        // gives 4, which is clamped to 3. An index of -1 becomes item 1.
        const int chosen = std::clamp(combo->currentIndex() + 1, 1, dcl->ItemCount());
        dcl->SetCurrentItem(chosen);
        ApplyBlankNumberRule(*dcl, chosen);
        {
            // The combo's signals are blocked because binding may set its row, which would start
            // this handler again.
            const QSignalBlocker block(combo);
            TDocStateScope binding(*dcl, dsBinding, dcl->GetState());
            dcl->BindCurrentItem(&form);
            form.RebindNode(dcl->tzGR03);
            form.RebindNode(dcl->tzGR05);
        }
    }
    // Must follow the block above: the combo is enabled only when that block ends, and a disabled
    // widget cannot take the focus.
    combo->setFocus(Qt::OtherFocusReason);
    AskFullCommodityCode(form);
    lockGoodsData(form);
    RefreshAssortmentCount(form);
    if (rowsCopied)
        offerCopiedDocuments(form, previous);
}

// Inserts an item at the given number and tells whether one was added. Silent mode skips the
// questions, the shifting of back rows and the binding, which are then the caller's concern.
bool InsertGoodsItemAt(TFormDclView& form, int number, bool silent) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || goodsBusy(form))
        return false;
    if (!silent &&
        AskOnceEx(u"InsertGoodNumber"_s, u"Вы действительно желаете вставить товар"_s, mdtConfirmation,
                  rtl::mbOK | rtl::mbCancel, {}, {}, false, u"Больше не спрашивать"_s, {rtl::mrCancel}) != rtl::mrOk)
        return false;
    // Asked again because the question processes events, and another operation may have begun
    // while it was open.
    if (goodsBusy(form))
        return false;
    bool rowsCopied = false;
    {
        form.FAutoSaving = true;
        TGoodsWaitCursor wait;
        form.setEnabled(false);
        form.ShowStatusText(u" Обработка рабочих файлов ..."_s);
        // Enables the window, clears the status text and releases the flag on every way out of the
        // block, including a refused insertion.
        struct TInsertEnd {
            TFormDclView& form;
            ~TInsertEnd() {
                form.setEnabled(true);
                form.ClearStatusText();
                form.FAutoSaving = false;
            }
        } end{form};
        const int16_t descArea = form.FFieldDescTable ? int16_t(form.FFieldDescTable->workArea()) : int16_t(0);
        const int before = dcl->ItemCount();
        // A silent insert asks nothing, the box 44 copy of the model included.
        MyGlobal().Insertion.CopySilently = silent;
        dcl->InsertItem(descArea, number);
        MyGlobal().Insertion.CopySilently = false;
        if (dcl->ItemCount() == before)
            return false;
        if (!silent)
            if (TLTable* back = form.BackTable())
                rowsCopied = ShiftBackRowsForInsertedGoods(*back, number);
        // The model's current item is set before the combo is refilled; the row is then number -
        // 1, since rows count from 0 and items from 1.
        dcl->SetCurrentItem(number);
        form.FillGoodsCombo();
        if (QComboBox* combo = goodsComboOf(form)) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(number - 1);
        }
        ApplyBlankNumberRule(*dcl, number);
        form.RebindNode(dcl->tzGR05);
        if (!silent) {
            if (QComboBox* combo = goodsComboOf(form)) {
                const QSignalBlocker block(combo);
                dcl->BindCurrentItem(&form);
            }
        }
    }
    // Asked outside the block, when the window is enabled again, so the back side can be opened
    // from the answer.
    if (rowsCopied)
        offerCopiedDocuments(form, number);
    return true;
}

// Removes an item from the model, its back rows and the combo. A silent call expects the caller to
// have moved to another item already. Mode 1 is passed on to DeleteItem, and mode 0 leaves
// FRemovedItemsPending set when other items remain.
void DeleteGoods(TFormDclView& form, int number, bool silent, int mode) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || goodsBusy(form))
        return;
    if (!silent && AskOnceEx(u"DeleteGoodNumber"_s, u"Удалить из декларации товар № "_s + QString::number(number),
                             mdtConfirmation, rtl::mbOK | rtl::mbCancel, {}, {}, false, u"Больше не спрашивать"_s,
                             {rtl::mrCancel}) != rtl::mrOk)
        return;
    if (goodsBusy(form))
        return;
    const uint8_t stateBefore = dcl->GetState();
    TDocStateScope hold(*dcl, stateBefore, stateBefore);
    form.FBusy = true;
    TGoodsWaitCursor wait;
    struct TBusyEnd {
        bool& flag;
        ~TBusyEnd() { flag = false; }
    } busyEnd{form.FBusy};
    // A single item is cleared instead: it keeps its procedure.
    QStringList procedure;
    // Taken before the deletion, because the count afterwards would not tell whether the item was
    // the only one.
    const bool single = dcl->ItemCount() == 1;
    // The three parts of box 37 are saved here and written back after DeleteItem, in the loading
    // state.
    if (TAdditionList* only = single ? goodsItemAt(dcl, 1) : nullptr)
        for (int part = 1; part <= 3; ++part)
            procedure << only->Procs37()->SubSection(part)->GetText();
    form.CommitEditor(false);
    QWidget* focused = form.CurrentControl();
    dcl->DeleteItem(number, mode == 1);
    if (TAdditionList* only = single ? goodsItemAt(dcl, 1) : nullptr) {
        TDocStateScope loading(*dcl, dsLoading, dcl->GetState());
        for (int part = 1; part <= 3; ++part)
            only->Procs37()->SubSection(part)->SetText(procedure.at(part - 1));
        form.RebindNode(only);
    }
    if (mode == 0 && !single)
        form.FRemovedItemsPending = true;
    if (TLTable* back = form.BackTable())
        DeleteGoodsBackRows(*back, number);
    QComboBox* combo = goodsComboOf(form);
    // The row before the last is removed, so the new-item row stays. For a single item the combo
    // has 2 rows and nothing is removed, since the cleared item remains.
    if (combo && combo->count() > 2) {
        const QSignalBlocker block(combo);
        combo->removeItem(combo->count() - 2);
    }
    // Covers deletion of the last item: of 3 goods, removing number 3 leaves 3 rows, and 3 >= 3
    // turns the number into 2.
    if (combo && number >= combo->count())
        number = combo->count() - 1;
    number = std::clamp(number, 1, dcl->ItemCount());
    if (!silent) {
        if (combo) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(number - 1);
        }
        dcl->SetCurrentItem(number);
    }
    // Marks the description and values of the item now current as modified, although their text
    // was not touched here.
    if (TAdditionList* current = goodsItemAt(dcl, dcl->CurrentItemIndex())) {
        current->Description()->GoodDesc()->SetModified(true);
        current->Price42()->SetModified(true);
        if (TLineSumma* value = current->CustomsPrice()->Current())
            value->SummaVal()->SetModified(true);
    }
    form.RebindNode(dcl->tzGR06);
    form.RebindNode(dcl->FindValue(u"FV12"_s, 3));
    form.RebindNode(dcl->tzGR22a);
    ApplyBlankNumberRule(*dcl, dcl->CurrentItemIndex());
    // A silent deletion only tells the form its current item; otherwise the whole declaration is
    // bound again with the combo's signals blocked and the document in the binding state.
    if (silent) {
        form.SetCurrentGoodsItem(dcl->CurrentItem());
    } else if (combo) {
        const QSignalBlocker block(combo);
        TDocStateScope binding(*dcl, dsBinding, dcl->GetState());
        dcl->BindControls(&form);
    }
    TAdditionList* shown = goodsItemAt(dcl, dcl->CurrentItemIndex());
    if (UpdateOriginSummary(form, shown ? shown->Country34()->Code()->GetText() : QString()))
        form.RebindNode(dcl->tzGR16);
    form.RebindNode(dcl->tzGR05);
    // The view is refreshed only for a call that came in the idle state; a caller working in
    // another state refreshes it in its own time.
    if (stateBefore == dsIdle)
        form.RefreshView();
    form.RestoreFocus(focused);
}

namespace {

// The texts of every value under a node, in tree order, and their return after the node was cleared.
void collectNodeTexts(TGraphParent* node, QStringList& texts) {
    // A node's own text comes before those of its children. restoreNodeTexts walks in the same
    // order, so a text returns to its place only if the subtree has kept its shape.
    if (!node)
        return;
    if (auto* value = dynamic_cast<TValue*>(node))
        texts << value->GetText();
    for (int i = 0; i < node->ChildCount(); ++i)
        collectNodeTexts(node->Child(i), texts);
}

void restoreNodeTexts(TGraphParent* node, const QStringList& texts, int& at) {
    if (!node)
        return;
    // The position is shared through the reference across the recursion, and values beyond the end
    // of the list are left unchanged.
    if (auto* value = dynamic_cast<TValue*>(node); value && at < texts.size())
        value->SetText(texts.at(at++));
    for (int i = 0; i < node->ChildCount(); ++i)
        restoreNodeTexts(node->Child(i), texts, at);
}

// The goods combo refilled on the current item and the window bound to the model again.
void refreshClientGoods(TFormDclView& form, TDclMainInternal& dcl, QWidget* focused) {
    form.FillGoodsCombo();
    if (QComboBox* combo = goodsComboOf(form)) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(dcl.CurrentItemIndex() - 1);
    }
    {
        TDocStateScope binding(dcl, dsBinding, dcl.GetState());
        dcl.BindControls(&form);
    }
    form.RestoreFocus(focused);
}

}  // namespace

// Loads goods from the client's base. Tag 2 adds to the present goods; tag 1 first reduces the
// declaration to one cleared item and then loads. Any other tag, or no installed loader, gives the
// message.
void ImportClientGoods(TFormDclView& form, int tag) {
    TDclMainInternal* dcl = form.Declaration();
    // Without the client's base nothing is replaced: the goods stay as they are.
    if (!dcl || (tag != 1 && tag != 2) || !ClientGoodsLoader()) {
        rtl::ask(rtl::DlgKind::Warning, QString(), u"База данных клиента недоступна."_s, rtl::mbOK);
        return;
    }
    QWidget* focused = form.CurrentControl();
    form.CommitEditor(false);
    // The base is chosen and opened first: a Cancel or a base that does not open leaves the goods as
    // they were.
    const TClientGoodsLoad load = ClientGoodsLoader()(tag);
    if (!load) {
        form.RestoreFocus(focused);
        return;
    }
    // The goods base adds to the goods the declaration has (their codes are compared with its own), so
    // only the SP base of goods items replaces them.
    if (tag == 2) {
        load(*dcl);
        refreshClientGoods(form, *dcl, focused);
        return;
    }
    dcl->SetCurrentItem(1);
    TLTable* back = form.BackTable();
    if (back) {
        // The table is closed again only if it was opened here, so an owner that already had it
        // open keeps it open.
        const bool wasOpen = back->GetActive();
        if (wasOpen || back->OpenWithRetry() == orDone) {
            if (EnsureBackSideTags(*back)) {
                if (dcl->ItemCount() > 1) {
                    // The rows of items 2 and up are deleted while the model still has those
                    // items, because the list of numbers is built from its count.
                    TIntList later;
                    for (int n = 2; n <= dcl->ItemCount(); ++n)
                        later.Add(n);
                    DeleteGoodsListBackRows(*back, later);
                }
                vcl::processMessages();
                DeleteBackRowsOfKind(*back, 1, 3);
                DeleteBackRowsOfKind(*back, 1, 5);
                vcl::processMessages();
            }
            if (!wasOpen)
                back->Close();
        }
    }
    {
        TDocStateScope loading(*dcl, dsLoading, dcl->GetState());
        // Goes from the last item down, so a removal does not renumber items still to be removed.
        for (int n = dcl->ItemCount(); n >= 2; --n)
            dcl->DeleteItem(n, true);
        if (TAdditionList* first = goodsItemAt(dcl, 1)) {
            // ClearItem would empty the preference and procedure boxes along with the rest, so
            // their texts are saved before it and put back after it.
            QStringList prefer, procedure;
            collectNodeTexts(first->Prefer(), prefer);
            collectNodeTexts(first->Procs37(), procedure);
            first->ClearItem();
            int at = 0;
            restoreNodeTexts(first->Prefer(), prefer, at);
            // The second list starts again from its own first text; without the reset its values
            // would be skipped or misplaced.
            at = 0;
            restoreNodeTexts(first->Procs37(), procedure, at);
            first->Counted()->SetAsBoolean(false);
            for (int kind = 1; kind <= 10; ++kind)
                if (TPenalty* line = first->ItemPayment(kind))
                    line->ClearValues();
        }
        dcl->tzGR05->SetText(u"1"_s);
        // Clearing these marks has box 47 and box B calculated again for the new goods instead of
        // keeping earlier results.
        dcl->KeyGR47Counted->SetAsBoolean(false);
        dcl->KeyBCounted->SetAsBoolean(false);
        if (dcl->tzGRB) {
            dcl->tzGRB->FTable()->ClearRows();
            dcl->tzGRB->FTable()->SetHighlight(1);
        }
        for (int group = 0; group <= 1; ++group)
            if (TPenalty* line = dcl->PaymentLines(group))
                line->ClearValues();
    }
    {
        TDocStateScope binding(*dcl, dsBinding, dcl->GetState());
        dcl->BindControls(&form);
    }
    // Runs after the emptied declaration has been bound and the loading state has ended; the rates
    // are reloaded next because the goods are new.
    load(*dcl);
    dcl->SetCurrentItem(1);
    ReloadAllGoodsRates(form);
    // Items the load left without previous documents take their box 44 documents from the back rows.
    if (back) {
        const bool wasOpen = back->GetActive();
        if (wasOpen || back->OpenWithRetry() == orDone) {
            const int16_t area = back->WorkArea();
            const int16_t descArea = form.FFieldDescTable ? int16_t(form.FFieldDescTable->workArea()) : int16_t(0);
            TDocStateScope loading(*dcl, dsLoading, dcl->GetState());
            for (int n = 1; n <= dcl->ItemCount(); ++n)
                if (TAdditionList* goods = goodsItemAt(dcl, n); goods && goods->Back40()->RowCount() == 0) {
                    goods->Memo44()->LoadFromArchive(area, descArea, dcl->ModeCode());
                    // Rows are cleared before loading, so an item that already has box 44 rows
                    // does not get them twice.
                    goods->Back44()->ClearRows();
                    goods->Back44()->LoadFromArchive(area, descArea, dcl->ModeCode());
                }
            if (!wasOpen)
                back->Close();
        }
    }
    refreshClientGoods(form, *dcl, focused);
}

void InstallGoodsHandlers(TFormDclView& form) {
    TFormDclView* f = &form;
    form.Handlers[u"dbeFV32Change"_s] = [f](const TDclEvent&) { GoodsComboChanged(*f); };
    // OldValue carries the number and the silent mark: "3|1" inserts item 3 silently, while "3"
    // alone asks first. The result is handed back through Action.
    form.Handlers[u"InsertGoodsItem"_s] = [f](const TDclEvent& e) {
        if (!e.OldValue || !e.Action)
            return;
        const QStringList parts = e.OldValue->split(u'|');
        *e.Action = InsertGoodsItemAt(*f, parts.value(0).toInt(), parts.value(1) == u"1"_s);
    };
    form.Handlers[u"mnuGoodGotoClick"_s] = [f](const TDclEvent&) { f->GoToGoods(0); };
    // "Дублировать" has no effect: a duplication of the current item is not specified.
    form.Handlers[u"mnuGoodDoubleClick"_s] = [](const TDclEvent&) {};
    form.Handlers[u"mnuGoodInsNewClick"_s] = [f](const TDclEvent&) {
        QComboBox* combo = goodsComboOf(*f);
        if (!combo || comboFull(*f)) {
            tooManyGoods();
            return;
        }
        {
            // The row is changed with signals blocked and the handler called by hand below, so the
            // new item is created once and not twice.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(combo->count() - 1);
        }
        combo->setFocus(Qt::OtherFocusReason);
        GoodsComboChanged(*f);
    };
    form.Handlers[u"mnuGoodInsBeforeClick"_s] = [f](const TDclEvent&) {
        // Room is checked before the question about inserting, so the user is not asked to confirm
        // something that will be refused.
        TDclMainInternal* dcl = declarationWithRoom(*f);
        if (!dcl)
            return;
        InsertGoodsItemAt(*f, dcl->CurrentItemIndex(), false);
        lockGoodsData(*f);
    };
    form.Handlers[u"mnuGoodInsNumberClick"_s] = [f](const TDclEvent&) {
        TDclMainInternal* dcl = declarationWithRoom(*f);
        if (!dcl)
            return;
        int number = 0;
        if (askGoodsNumber(*dcl, number))
            InsertGoodsItemAt(*f, number, false);
    };
    form.Handlers[u"mnuGoodDelCurrentClick"_s] = [f](const TDclEvent&) {
        if (TDclMainInternal* dcl = f->Declaration()) {
            DeleteGoods(*f, dcl->CurrentItemIndex(), false, 1);
            RefreshAssortmentCount(*f);
        }
    };
    form.Handlers[u"mnuGoodDelNumberClick"_s] = [f](const TDclEvent&) {
        TDclMainInternal* dcl = f->Declaration();
        int number = 0;
        if (dcl && askGoodsNumber(*dcl, number)) {
            DeleteGoods(*f, number, false, 1);
            RefreshAssortmentCount(*f);
        }
    };
    form.Handlers[u"dbeFV33HaveChanged"_s] = [f](const TDclEvent& e) {
        // After a merge the item whose code changed is gone, so the usual follow-up runs only when
        // no merge took place.
        if (!mergeDuplicateGoods(*f))
            AfterCommodityCodeChanged(*f, e.Sender);
    };
    form.Handlers[u"dbeFVNBLANK_TChange"_s] = [f](const TDclEvent& e) {
        TDclMainInternal* dcl = f->Declaration();
        // Values written during binding are not user input, and a change in surrounding blanks
        // alone does not count.
        if (!dcl || dcl->GetState() == dsBinding || !e.OldValue || !e.NewValue ||
            e.OldValue->trimmed() == e.NewValue->trimmed())
            return;
        const int current = dcl->CurrentItemIndex();
        if (current == 1)
            return;
        // Carries the number to the rest of the group of three: a change in item 2 writes items 2,
        // 3 and 4, or stops at the last item. Item 1 is left out above because it shares its
        // number with no other.
        for (int n = current; n <= std::min(current + 2, dcl->ItemCount()); ++n)
            if (TAdditionList* item = goodsItemAt(dcl, n))
                item->BlankNumber()->SetText(*e.NewValue);
        dcl->SetCurrentItem(current);
    };
    form.Handlers[u"mnuGoodInsOtherClick"_s] = [f](const TDclEvent&) {
        TDclMainInternal* dcl = f->Declaration();
        QComboBox* combo = goodsComboOf(*f);
        if (!dcl || !combo)
            return;
        if (combo->count() >= kComboLimit) {
            tooManyGoods();
            return;
        }
        QWidget* focused = f->CurrentControl();
        if (!f->CommitEditor(false))
            return;
        if (dcl->ArchNumber()->GetAsInteger() > 0 && dcl->GetState() == dsIdle) {
            // The combo's row count is one more than the goods count, so it is the number of an
            // appended item: 3 goods give 4 rows and item 4. The insertion is silent, and
            // GoodsComboChanged then shows the item.
            if (!InsertGoodsItemAt(*f, combo->count(), true))
                return;
            GoodsComboChanged(*f);
        }
        TGoodsInsertion& context = MyGlobal().Insertion;
        context.FromOtherDeclaration = true;
        context.OtherNomP = dcl->KeyValue() ? dcl->KeyValue()->GetText() : QString();
        context.OtherGoodsCount = dcl->ItemCount();
        // Clears the shared context on leaving, even after an exception, so a later ordinary
        // insertion is not taken for one from another declaration.
        struct TContextEnd {
            TFormDclView& form;
            ~TContextEnd() {
                TGoodsInsertion& c = MyGlobal().Insertion;
                c.FromOtherDeclaration = false;
                c.OtherNomP.clear();
                c.OtherGoodsCount = 0;
                RefreshAssortmentCount(form);
            }
        } contextEnd{*f};
        f->AddGoodsFromArchive(0);
        f->RestoreFocus(focused);
    };
    // The sender's tag selects the base; without a sender it is 0, which ImportClientGoods answers
    // with its message.
    form.Handlers[u"mnuStalvekClick"_s] = [f](const TDclEvent& e) { ImportClientGoods(*f, e.Sender ? vcl::tag(e.Sender) : 0); };
}
