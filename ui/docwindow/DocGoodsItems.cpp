// Goods items in the document window: the goods combo box that lists the items and adds a new one within
// the limit of 100, going to an item by number or by choice, and taking an item over from a document of
// the archive.
#include "ui/docwindow/DocGoodsItems.h"
#include "ui/kit/Unwired.h"

#include "core/base/DocKinds.h"
#include "core/base/ProgramPaths.h"
#include "core/ui/AskOnce.h"
#include "core/ui/MessageDialogEx.h"
#include "model/documents/ArcAddition.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Application.h"
#include "ui/dialogs/GetGood.h"
#include "ui/docwindow/DocShowForm.h"

#include <QComboBox>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Entries of the goods combo at most: 100 items and "Новый".
constexpr int kGoodsComboMaxEntries = 101;

}  // namespace

TArchiveItemLoader& ArchiveItemLoader() {
    static TArchiveItemLoader loader;
    return loader;
}

void TDocShowForm::FillGoodsCombo() {
    FillGoodsCombo(nullptr);
}

void TDocShowForm::FillGoodsCombo(QComboBox* combo) {
    if (!combo)
        combo = FGoodsCombo;
    if (!combo)
        return;
    const TArcDocument* doc = CurrentDocument();
    const QSignalBlocker block(combo);
    combo->clear();
    const int count = doc ? std::max(1, doc->ItemCount()) : 1;
    for (int n = 1; n <= count; ++n)
        combo->addItem(u"  - "_s + QString::number(n) + u" -"_s);
    combo->addItem(u"Новый"_s);
    combo->setCurrentIndex(0);
}

void TDocShowForm::GoodsComboChange() {
    QComboBox* combo = FGoodsCombo;
    if (!combo)
        return;
    TArcDocument* doc = CurrentDocument();
    // A document being loaded or bound sets the entry itself: the form's handler alone follows it.
    if (doc && !doc->IsIdle()) {
        if (FGoodsComboOnChange)
            FGoodsComboOnChange(combo);
        return;
    }
    if (combo->count() > 0 && combo->currentIndex() == combo->count() - 1 && !FAppendsGoodsUnasked) {
        bool refused = false;
        if (combo->count() <= kGoodsComboMaxEntries - 1) {
            // Up to 99 items the new one may come, when the form allows it and the user agrees.
            refused = !CanInsertGoods() ||
                      AskOnceEx(u"InsertGoodNumber"_s, u"Добавить новый товар в документ"_s, mdtConfirmation,
                                rtl::mbOK | rtl::mbCancel, {}, {}, false, u"Больше не спрашивать"_s,
                                {rtl::mrCancel}) != rtl::mrOk;
        } else {
            rtl::ask(rtl::DlgKind::Warning, QString(), u"ГТД не может содержать более 100 товаров !"_s, rtl::mbOK);
            refused = true;
        }
        if (refused) {
            {
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(doc ? doc->CurrentItemIndex() - 1 : combo->count() - 2);
            }
            if (FGoodsComboOnChange)
                FGoodsComboOnChange(combo);
            return;
        }
    }
    if (FGoodsComboOnChange)
        FGoodsComboOnChange(combo);
    RefreshView();
}

void TDocShowForm::AddGoodsComboEntry(int number) {
    if (!FGoodsCombo)
        return;
    const QSignalBlocker block(FGoodsCombo);
    const int at = std::max(0, FGoodsCombo->count() - 1);
    FGoodsCombo->insertItem(at, u"  - "_s + QString::number(number) + u" -"_s);
    FGoodsCombo->setCurrentIndex(at);
}

int TDocShowForm::DropGoodsComboEntry(int deleted, int count) {
    const int shown = std::clamp(deleted, 1, std::max(count, 1));
    if (!FGoodsCombo)
        return shown;
    const QSignalBlocker block(FGoodsCombo);
    if (FGoodsCombo->count() > 2)
        FGoodsCombo->removeItem(FGoodsCombo->count() - 2);
    FGoodsCombo->setCurrentIndex(shown - 1);
    return shown;
}

void TDocShowForm::GoToGoods(int n) {
    QPointer<QWidget> control = CurrentControl();
    CommitEditor(true);
    TArcDocument* doc = CurrentDocument();
    if (n == 0 && doc)
        n = ChooseGoodsItem(doc, GoodsChoiceInfoOf(*doc), 0);
    if (n != 0 && FGoodsCombo) {
        {
            const QSignalBlocker block(FGoodsCombo);
            FGoodsCombo->setCurrentIndex(n - 1);
        }
        if (FGoodsComboOnChange)
            FGoodsComboOnChange(nullptr);
        RefreshView();
    }
    if (control && control->isEnabled())
        RestoreFocus(control);
    else if (FGoodsCombo)
        FGoodsCombo->setFocus(Qt::OtherFocusReason);
}

void TDocShowForm::AddGoodsFromArchive(int sourceKind) {
    vcl::processMessages();
    TArcDocument* doc = CurrentDocument();
    auto* item = dynamic_cast<TArcAddition*>(currentGoodsItem_);
    if (!item && doc)
        item = doc->Item(doc->CurrentItemIndex());
    if (!doc || !item)
        return;
    if (!ArchiveItemLoader()) {
        ReportUnwired(u"ArchiveItemLoader()"_s, true);
        return;
    }
    const int number = item->Number();
    if (!ArchiveItemLoader()(this, FDocKind, sourceKind, item, FFillMode))
        return;
    item->SetNumber(number);
    {
        const TDocStateScope binding(*doc, dsBinding, doc->GetState());
        item->BindControls(this);
    }
    // The item taken over is a change of the document: closing must ask to save it.
    doc->SetModified(true);
}
