// Box 47 of the correction form: the mark that its payments are stale, the rate variants and the rate
// choice after a code change, the commodity code button and box 33's additional code, the payment grid's
// columns, and the copy of a payment order number into other rows.
#include "ui/valuedocs/KtsView.h"

#include "core/ui/ChoiceDialog.h"
#include "core/ui/ChoiceDialogs.h"
#include "core/ui/MessageDialogEx.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/KtsMainInternal.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/DrawGrid.h"
#include "refdata/tariff/Ranges.h"
#include "ui/declaration/FormDclViewRates.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// Payment kinds 2, 7 and 8: duty, excise and value added tax.
constexpr unsigned kKtsReviewedKinds = 388;

// Shows the wait cursor for as long as the object lives, so an early return or an exception in the
// enclosing scope still restores the cursor.
class TKtsPaymentsWait {
  public:
    TKtsPaymentsWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TKtsPaymentsWait() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, and a copy would take a second one off for a single
    // push.
    TKtsPaymentsWait(const TKtsPaymentsWait&) = delete;
    TKtsPaymentsWait& operator=(const TKtsPaymentsWait&) = delete;
};

// The payment line of the grid's current row; nullptr on the title or the blank row.
TLinePenalty* ktsCurrentPaymentRow(const TfrmKTSView& window, TKtsAdditionList* item) {
    auto* grid = window.findChild<TDrawGrid*>(u"dbeFV47"_s);
    TGr47Table* table = item ? item->Box47() : nullptr;
    if (!grid || !table)
        return nullptr;
    const int row = grid->Row();
    return row >= 1 && row <= table->RowCount() ? table->RowLine(row) : nullptr;
}

// A missing line and a line without an order value both give an empty text, so callers need just
// one test for emptiness.
QString ktsPaymentOrder(const TLinePenalty* line) {
    return line && line->PaymentOrd() ? line->PaymentOrd()->GetText() : QString();
}

}  // namespace

// Fills the map under the handler names used in the layout tables. The controls must exist by now:
// if the grid or popG47 is not found, the popup is left unconnected without an error.
void TfrmKTSView::installPaymentHandlers() {
    Handlers[u"GR47HaveChanged"_s] = [this](const TDclEvent&) { GR47HaveChanged(); };
    Handlers[u"mnuGR47RangesClick"_s] = [this](const TDclEvent&) { RateVariants(); };
    // While the document is loading or being bound to the controls, the code changes without the
    // user typing it, and the rate choice must not open then.
    Handlers[u"dbeFV33HaveChanged"_s] = [this](const TDclEvent&) {
        if (kts_ && kts_->GetState() != dsLoading && kts_->GetState() != dsBinding)
            ReviewRates();
    };
    Handlers[u"dbeFV330Change"_s] = [this](const TDclEvent&) {
        TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
        if (!item || !item->Good() || !item->Good()->CodeAdd()->TakeModified())
            return;
        item->Good()->CodeAdd()->BindControls(this);
        GR47HaveChanged();
    };
    Handlers[u"popG47Popup"_s] = [this](const TDclEvent&) { PaymentGridPopup(); };
    Handlers[u"popPropagateClick"_s] = [this](const TDclEvent&) { CopyPaymentOrders(); };
    // The grid's own popup.
    if (auto* grid = findChild<TDrawGrid*>(u"dbeFV47"_s))
        if (auto* popup = findChild<QMenu*>(u"popG47"_s)) {
            // With this policy Qt emits the signal instead of handling the menu event itself;
            // popup() takes a screen position, hence mapToGlobal.
            grid->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(grid, &QWidget::customContextMenuRequested, popup,
                    [grid, popup](const QPoint& at) { popup->popup(grid->mapToGlobal(at)); });
        }
}

// Clears two marks, the item's own and the document's, since one stale item makes the document's
// payments stale as well. The rate choices and the change of the additional code all end here.
void TfrmKTSView::GR47HaveChanged() {
    TKtsMainInternal* doc = kts_;
    if (!doc || doc->GetState() == dsBinding)
        return;
    TKtsPaymentsWait wait;
    if (TKtsAdditionList* item = Goods(doc->CurrentItemIndex()); item && item->Counted())
        item->Counted()->SetAsBoolean(false);
    doc->KeyGR47Counted->SetAsBoolean(false);
    doc->SetPaymentsHighlight(this, 1);
}

// Without a current item the result is 0 variants and the duty kind; kind may be null when the
// caller wants just the count.
int TfrmKTSView::MaxRateVariants(unsigned kindMask, int* kind) const {
    TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
    int count = 0;
    const int found = item ? LargestRateListKind(item->Ranges(), &count, kindMask) : rkDuty;
    if (kind)
        *kind = found;
    return count;
}

void TfrmKTSView::ReviewRates() {
    TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
    if (!item)
        return;
    // A single variant is offered too: the user sees the rates the new code brings.
    int kind = rkDuty;
    // The mask 388 is 4 + 128 + 256, that is bits 2, 7 and 8. With one variant for kind 2 and
    // three for kind 8, variants becomes 3 and the choice opens on kind 8.
    const int variants = MaxRateVariants(kKtsReviewedKinds, &kind);
    // ChooseRates stands last so that it runs only when one of the three reasons holds, and the
    // payments become stale only if it returns true.
    if ((RatesAlwaysReload() || variants >= 1 || MeasureVariantCount(item->Ranges()) > 1) &&
        item->ChooseRates(this, false, kind))
        GR47HaveChanged();
    // The preferences are shown again even when no rate was chosen.
    if (item->Prefer())
        item->Prefer()->BindControls(this);
}

void TfrmKTSView::RateVariants() {
    TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
    if (!item || !item->Good())
        return;
    // Rate variants need a code of exactly 9 characters after trimming; anything else ends in the
    // error message before any rate is read.
    if (item->Good()->Code()->GetText().trimmed().size() != 9) {
        NoCommodityCodeError(item);
        return;
    }
    // This has to run before the choice, which is told through its second argument whether the
    // rates were read again.
    const bool reread = RereadOrReselectRates(*item);
    if (item->ChooseRates(this, reread, rkDuty))
        GR47HaveChanged();
}

// With a code that is not 9 characters long there are no variants to offer, so choice keeps its 1
// and the code picker opens without a question. An answer other than 1 or 2 changes nothing,
// though the additional code is still shown again.
void TfrmKTSView::commodityCodeButton() {
    TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
    if (!item || !item->Good())
        return;
    const bool exportFlag = !kts_->IsImport();
    int choice = 1;
    if (item->Good()->Code()->GetText().trimmed().size() == 9)
        choice = ChoiceDialog(false, u"Я собираюсь ..."_s, QString(),
                              {u"Выбрать код товара из ТН ВЭД"_s, u"Выбрать варианты ставок"_s}, false, 1);
    if (choice == 1)
        pickCommodityCode(item->Good()->Code(), exportFlag, item->Good()->CodeAdd());
    else if (choice == 2 && item->ChooseRates(this, false, rkDuty))
        GR47HaveChanged();
    item->Good()->CodeAdd()->BindControls(this);
}

void TfrmKTSView::LayoutPaymentGrid() {
    auto* grid = findChild<TDrawGrid*>(u"dbeFV47"_s);
    if (!grid)
        return;
    // The column moves go through the grid's own event, which keeps its column map.
    if (grid->OnColumnMoved && grid->ColCount() > 14) {
        grid->OnColumnMoved(grid, 14, 8);
        grid->OnColumnMoved(grid, 2, 13);
    }
    // The widths start at column 1, hence the index c - 1: column 2 gets 90. Column 0 and those
    // after 7 keep their width, and a shorter grid ends the loop early.
    static const int kWidths[] = {50, 90, 50, 60, 40, 90, 50};
    for (int c = 1; c <= int(std::size(kWidths)) && c < grid->ColCount(); ++c)
        grid->SetColWidth(c, kWidths[c - 1]);
}

void TfrmKTSView::PaymentGridPopup() {
    TKtsAdditionList* item = kts_ ? Goods(kts_->CurrentItemIndex()) : nullptr;
    // CopyPaymentOrders makes the same test, so the entry is visible just when the copy has a
    // number to work with.
    if (QAction* copy = action(u"popPropagate"_s))
        copy->setVisible(!ktsPaymentOrder(ktsCurrentPaymentRow(*this, item)).trimmed().isEmpty());
}

void TfrmKTSView::CopyPaymentOrders() {
    TKtsMainInternal* doc = kts_;
    TKtsAdditionList* current = doc ? Goods(doc->CurrentItemIndex()) : nullptr;
    const QString text = ktsPaymentOrder(ktsCurrentPaymentRow(*this, current));
    if (text.trimmed().isEmpty())
        return;
    const QPixmap rows = style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16);
    const int answer = MessageDialogButtons(u"Копировать:"_s, 3, rtl::mbYes | rtl::mbOK | rtl::mbCancel, 0, QString(),
                                            {u"YES;Все|Перенести № пп|во ВСЕ строки ВСЕХ товаров"_s,
                                             u"OK;Выброчно|Выбрать строки|для переноса № пп"_s},
                                            {QPixmap(), rows});
    if (answer != rtl::mrYes && answer != rtl::mrOk)
        return;
    // Targets and entries grow together, one of each per accepted row, so an index chosen in the
    // list is also the index of its target. A row skipped for one must be skipped for the other.
    struct Target {
        int Goods;
        TValue* Order;
    };
    QStringList entries;
    std::vector<Target> targets;
    for (int n = 1; n <= doc->ItemCount(); ++n) {
        TKtsAdditionList* goods = Goods(n);
        TGr47Table* table = goods ? goods->Box47() : nullptr;
        for (int r = 1; table && r <= table->RowCount(); ++r) {
            TGr47Row* row = table->RowAt(r);
            TLinePenalty* line = row ? row->Line() : nullptr;
            if (!line || !line->PaymentOrd())
                continue;
            // Item 3, row 2 reads "Товар 003; Строка 02", followed by the payment kind and the
            // text of cell 0 in brackets.
            entries << u"Товар %1; Строка %2 (%3-%4)"_s.arg(n, 3, 10, QChar(u'0'))
                           .arg(r, 2, 10, QChar(u'0'))
                           .arg(line->Vid() ? line->Vid()->GetText() : QString(), row->GetCellText(0));
            targets.push_back({n, line->PaymentOrd()});
        }
    }
    QList<int> chosen;
    if (answer == rtl::mrOk) {
        // A negative result leaves before anything has been written.
        if (AskChoice(u"Куда копировать?"_s, entries, 0, nullptr, &chosen) < 0)
            return;
    } else {
        for (int i = 0; i < int(targets.size()); ++i)
            chosen << i;
    }
    bool shown = false;
    for (const int i : chosen)
        if (i >= 0 && i < int(targets.size())) {
            targets[size_t(i)].Order->SetText(text);
            shown = shown || targets[size_t(i)].Goods == doc->CurrentItemIndex();
        }
    // Only the current item's table is on screen, so it is redrawn only if one of its rows was
    // written. current cannot be null here, because a number was read from its row above.
    if (shown && current->Box47())
        current->Box47()->BindControls(this);
}
