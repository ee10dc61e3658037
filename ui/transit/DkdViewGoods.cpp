// The goods items of the transit declaration window: moving between them through the goods combo, a new
// item after all that takes boxes 34, 36, 37 and 44 (and on the user's word the containers) from the
// item before it, and the insertion and deletion of items.
#include "ui/transit/DkdView.h"

#include "core/data/Souz.h"
#include "core/ui/AskOnce.h"
#include "core/ui/MessageDialogEx.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/InfoDoc.h"
#include "model/transit/DkdMainInternal.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"

#include <QComboBox>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Keeps three things in step: the goods items of the document, the entries of the goods combo and
// the controls bound to the current item. A change in the combo leads to GoodsChanged, where the
// last entry stands for a new item that appendGoods creates before it is made current and bound.
// Deleting and inserting ask first, then change the document and bring the combo and the controls
// after it. Loading and binding run under state holds, so that handlers which wait for an idle
// document do not carry values between boxes meanwhile.
void TfrmDkdView::installGoodsHandlers() {
    Handlers[u"dbeFV32Change"_s] = [this](const TDclEvent&) { GoodsChanged(); };
    installGoodsMenu([this](int number) { DeleteGoods(number); }, [this] { GoodsChanged(); });
}

void TfrmDkdView::GoodsChanged() {
    if (!dkd_ || !FGoodsCombo)
        return;
    // Declared outside the block because finishGoodsCombo needs it after the combo hold has been
    // released.
    QWidget* edited = nullptr;
    {
        TGoodsComboHold hold(*this);
        edited = hold.Edited;
        // With 3 items and the extra entry the combo has 4 entries: indexes 0 to 2 are items,
        // index 3 adds item 4. An empty combo passes the test too, with -1 on both sides.
        if (FGoodsCombo->currentIndex() == FGoodsCombo->count() - 1)
            appendGoods();
        // Combo indexes start at 0 and items at 1. If no item could be added, the number falls
        // back to the last existing one; the inner max keeps the upper bound from dropping below
        // 1, which std::clamp does not allow.
        const int chosen = std::clamp(FGoodsCombo->currentIndex() + 1, 1, std::max(dkd_->ItemCount(), 1));
        dkd_->SetCurrentItem(chosen);
        SetCurrentGoodsItem(dkd_->CurrentItem());
        {
            TValueDocStateHold binding(dkd_, dsBinding);
            dkd_->BindCurrentItem(this);
            rebind(dkd_->tzGR03);
            rebind(dkd_->tzGR05);
        }
        applyRegistrationNumberState();
    }
    finishGoodsCombo(edited);
}

void TfrmDkdView::appendGoods() {
    // Has to be fetched before SetCurrentItem moves on to the new item, or there would be nothing
    // to copy from.
    TDkdAdditionList* previous = Goods(dkd_->CurrentItemIndex());
    const int n = dkd_->ItemCount() + 1;
    AddGoodsComboEntry(n);
    TDkdAdditionList* added = nullptr;
    {
        // The hold covers the whole filling, so the copied values are not taken for the user's
        // typing.
        TValueDocStateHold loading(dkd_, dsLoading);
        dkd_->tzGR05->SetAsInteger(n);
        dkd_->SetCurrentItem(n);
        added = Goods(n);
        if (!added)
            return;
        // Without the archive module this step is left out, but the item is still numbered and
        // filled from the one before it.
        if (TArchivModule* module = DocArchivModule())
            dkd_->LoadNewItem(added, module->GetWorkAreas(),
                              FFieldDescTable ? int16_t(FFieldDescTable->workArea()) : int16_t(0), FFillMode);
        added->SetNumber(n);
        if (previous && previous != added) {
            added->Prefer()->Assign(previous->Prefer());
            added->Procs37()->Assign(previous->Procs37());
            added->Docs44()->Assign(previous->Docs44());
            added->Country34()->Code()->SetText(previous->Country34()->Code()->GetText());
        }
    }
    // Comes after the loading block, so that the change mark and the question about containers
    // belong to the normal state of the document.
    dkd_->SetModified(true);
    offerContainers(previous, added);
}

void TfrmDkdView::offerContainers(TDkdAdditionList* previous, TDkdAdditionList* added) {
    if (!previous || !added || previous == added)
        return;
    TGoodsDescription* from = previous->Description();
    TGoodsDescription* to = added->Description();
    // Only numbers that would otherwise be typed again are offered.
    if (from->ContNumbers()->GetText().trimmed().isEmpty() ||
        !to->ContNumbers()->GetText().trimmed().isEmpty())
        return;
    if (AskOnce(u"DoubleContainers"_s, u"Дублировать номера контейнеров?"_s, mdtConfirmation,
                rtl::mbYes | rtl::mbNo, {}, {}, false, u"Больше не спрашивать"_s) != rtl::mrYes)
        return;
    // The container mark and the numbers are copied together so that they agree.
    to->Containers()->SetText(from->Containers()->GetText());
    to->ContNumbers()->SetText(from->ContNumbers()->GetText());
}

void TfrmDkdView::DeleteGoods(int number) {
    if (!dkd_ || FAutoSaving || number < 1 || number > dkd_->ItemCount())
        return;
    // FAutoSaving is tested again after the answer, since an automatic save can begin while the
    // question is open.
    if (AskOnce(u"DeleteGoodNumber"_s, u"Удалить из ДКД товар № "_s + QString::number(number),
                mdtConfirmation, rtl::mbOK | rtl::mbCancel, {}, {}, false,
                u"Больше не спрашивать"_s) != rtl::mrOk ||
        FAutoSaving)
        return;
    TGoodsCommandHold busy(*this, false);
    dkd_->DeleteItem(number, true);
    // The count passed here is the one after the deletion: removing item 2 of 3 passes 2 and 2.
    // The combo answers with the number of the item to show next.
    const int shown = DropGoodsComboEntry(number, dkd_->ItemCount());
    dkd_->SetCurrentItem(shown);
    SetCurrentGoodsItem(dkd_->CurrentItem());
    // Holds until the method ends and is released before busy, as locals are destroyed in reverse
    // order.
    TValueDocStateHold binding(dkd_, dsBinding);
    dkd_->BindCurrentItem(this);
    rebind(dkd_->tzGR05);
}

// Returns true only when an item was really inserted; a refusal, a missing document or a running
// automatic save gives false.
bool TfrmDkdView::InsertGoodsItem(int position, bool) {
    if (!dkd_ || FAutoSaving)
        return false;
    if (AskOnceEx(u"InsertGoodNumber"_s, u"Вы действительно желаете вставить товар"_s, mdtConfirmation,
                  rtl::mbOK | rtl::mbCancel, {}, {}, false, u"Больше не спрашивать"_s,
                  {rtl::mrCancel}) != rtl::mrOk ||
        FAutoSaving)
        return false;
    TGoodsCommandHold busy(*this, true);
    dkd_->InsertItem(FFieldDescTable ? int16_t(FFieldDescTable->workArea()) : int16_t(0), position);
    dkd_->SetCurrentItem(position);
    SetCurrentGoodsItem(dkd_->CurrentItem());
    FillGoodsCombo();
    if (FGoodsCombo) {
        // Without the blocker, setting the index would raise the combo's change event and run
        // GoodsChanged in the middle of the insertion. Position 2 is index 1.
        const QSignalBlocker block(FGoodsCombo);
        FGoodsCombo->setCurrentIndex(position - 1);
    }
    rebind(dkd_->tzGR05);
    TValueDocStateHold binding(dkd_, dsBinding);
    dkd_->BindCurrentItem(this);
    return true;
}
