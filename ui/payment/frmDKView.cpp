/*
 * Edits a control document, with dk_ as the typed pointer that BindDocument sets and the handlers
 * rely on. Buttons pass values of the document to shared pickers, and values changed in this code
 * are rebound where the boxes must follow. The goods combo is the central path: its last entry
 * adds an item, which is loaded from the archive's tables and then bound like any other. Payment
 * links are edited in a window of their own, which gets a filled source record and reports whether
 * anything changed.
 */
#include "ui/payment/frmDKView.h"

#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "core/ui/ChoiceDialog.h"
#include "model/boxes/BoxesAToD.h"
#include "model/documents/ArchivModule.h"
#include "model/transit/DkMainInternal.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/dialogs/frmPltLink.h"

#include <QComboBox>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The module's tables open for a stretch of work: those that were closed are closed again on every way out.
class TModuleTablesOpen {
  public:
    // Notes just the tables found closed, so that those already in use stay open afterwards.
    // Without a module the loop does not run and nothing is opened or closed.
    explicit TModuleTablesOpen(TArchivModule* module) {
        for (int t = 1; module && t <= 7; ++t)
            if (TLTable* table = module->Table(t); table && !table->GetActive())
                closed_.push_back(table);
        // Tables that would not open give no work areas: the item then takes its defaults.
        if (!closed_.empty())
            module->OpenAll();
    }
    ~TModuleTablesOpen() {
        for (TLTable* table : closed_)
            if (table->GetActive())
                table->Close();
    }
    // A copy would hold the same list and close the tables while the other object still needs
    // them.
    TModuleTablesOpen(const TModuleTablesOpen&) = delete;
    TModuleTablesOpen& operator=(const TModuleTablesOpen&) = delete;

  private:
    std::vector<TLTable*> closed_;
};

}  // namespace

TfrmDKView::TfrmDKView(QWidget* parent) : TValueDocView(u"TfrmDKView"_s, parent) {
    setWindowTitle(u"Редактирование ДК"_s);
    resize(980, 680);
    buildLayout();
    installHandlers();
}

void TfrmDKView::installHandlers() {
    Handlers[u"abtnTypeClick"_s] = [this](const TDclEvent& e) { ChooseFillMode(e.Sender); };
    Handlers[u"dbeK8Change"_s] = [this](const TDclEvent&) { goodsComboChange(); };
    Handlers[u"abtnGR54AClick"_s] = [this](const TDclEvent& e) { pickFillingDate(e.Sender); };
    Handlers[u"abtnK6Click"_s] = [this](const TDclEvent&) {
        if (dk_)
            ChooseDomesticFirm(*this, dk_->tzOKPO);
    };
    Handlers[u"abtnK4Click"_s] = [this](const TDclEvent&) {
        if (dk_)
            ChooseCurrency(*this, dk_->tzKONTR);
    };
    // The box is the button's name from its fifth character on; only a currency box has a choice.
    Handlers[u"abtnValClick"_s] = [this](const TDclEvent& e) { ChooseCurrencyOfButton(*this, e.Sender); };
    Handlers[u"abtnSPClick"_s] = [this](const TDclEvent& e) { PickPaymentKindOfButton(*this, e.Sender); };
    Handlers[u"abtnMKClick"_s] = [this](const TDclEvent& e) { chooseGuaranteeKind(e.Sender); };
    // Which book the payment kinds should come from is still open: the buttons offer nothing yet.
    Handlers[u"abtnVidClick"_s] = [](const TDclEvent&) {};
    Handlers[u"N3Click"_s] = [this](const TDclEvent&) { paymentLinks(); };
}

// The window accepts a set, whose current document is taken, or a single document. dk_ is set
// before the base class binds, so code run during the binding already sees the new document; it is
// null for any other class.
void TfrmDKView::BindDocument(TArcDocSetOrOne* document) {
    auto* set = dynamic_cast<TArcDocSet*>(document);
    dk_ = dynamic_cast<TDkMainInternal*>(set ? set->CurrentDocument() : document);
    TValueDocView::BindDocument(document);
}

// There is just one type, so "1" is written without a question; the fill mode is set even when no
// control document is bound.
void TfrmDKView::ChooseFillMode(QObject*) {
    if (dk_)
        dk_->TypeValue()->SetText(u"1"_s);
    SetFillMode(1);
}

void TfrmDKView::goodsComboChange() {
    QComboBox* combo = FGoodsCombo;
    if (!dk_ || !combo)
        return;
    TGoodsComboHold hold(*this);
    // The last entry of the combo stands for a new item. With three items it has index 3: n
    // becomes 4, the line "  - 4 -" is inserted at index 3, the adding entry moves on to 4, and
    // count() - 2 selects the new line. The signals are blocked meanwhile, so that inserting and
    // selecting do not call this handler again.
    if (combo->currentIndex() == combo->count() - 1) {
        const int n = dk_->ItemCount() + 1;
        {
            const QSignalBlocker block(combo);
            combo->insertItem(combo->count() - 1, u"  - "_s + QString::number(n) + u" -"_s);
            combo->setCurrentIndex(combo->count() - 2);
        }
        dk_->SetCurrentItem(n);
        if (TArcAddition* item = dk_->Item(n)) {
            // An item the archive holds under this number comes back with its values.
            const TModuleTablesOpen open(DocArchivModule());
            TArchivModule* module = DocArchivModule();
            dk_->LoadNewItem(item, module ? module->GetWorkAreas() : TWorkAreaSet{},
                             int16_t(FFieldDescTable->workArea()), FFillMode);
            // Set after loading, so that the item has the number n whatever values the load
            // brought in.
            item->SetNumber(n);
        }
    }
    // Combo positions count from 0 and items from 1: index 3 selects item 4, for a new item the
    // same number as above.
    dk_->SetCurrentItem(combo->currentIndex() + 1);
    SetCurrentGoodsItem(dk_->CurrentItem());
    {
        TValueDocStateHold binding(dk_, dsBinding);
        dk_->BindCurrentItem(this);
    }
    finishGoodsCombo(hold.Edited);
}

void TfrmDKView::chooseGuaranteeKind(QObject* button) {
    TValue* value = ControlValue(*this, button, 5, 0);
    if (!value)
        return;
    static const QStringList kinds{u"ГБ - под гарантию банка"_s, u"ЗТ - залог товаров"_s,
                                   u"ДТ - внесение денежных средств на депозит"_s};
    const int answer =
        ChoiceDialog(false, u"Возможные виды обеспечения уплаты платежей"_s, QString(), kinds, false, 1);
    // The answer counts from 1 and the first two letters of the line are the stored code: answer 2
    // stores "ЗТ". A cancelled choice keeps the old value.
    if (answer >= 1 && answer <= kinds.size())
        value->SetText(kinds[answer - 1].left(2));
    RebindNode(value);
}

void TfrmDKView::pickFillingDate(QObject* button) {
    if (!dk_)
        return;
    // The calendar opens under the box's editor while it is being edited, else under the box.
    QWidget* under = editorVisible() && EditedValue() == dk_->tzFDATE ? static_cast<QWidget*>(FEditor)
                                                                      : findChild<QWidget*>(u"dbeFV54A"_s);
    PickDateOfValue(*this, dk_->tzFDATE, under ? under : qobject_cast<QWidget*>(button));
}

void TfrmDKView::paymentLinks() {
    if (!dk_)
        return;
    TSourceData source;
    source.ByKinds = 0;
    source.DocKind = 91;
    TArchivModule* module = DocArchivModule();
    // Without a module the link window gets a null table.
    source.LinkTable = module ? module->Table(7) : nullptr;
    for (int kind = 0; kind < 13; ++kind)
        source.PayLines[size_t(kind)] = dk_->PayLine(kind);
    // toInt() gives 0 for an empty or non-numeric number, so the key is then 0.
    source.DocKey = dk_->tzFNOMP()->GetText().trimmed().toInt();
    source.DateOp = dk_->DateValue()->GetText();
    source.TimeOp = dk_->TimeValue()->GetText();
    bool changed = false;
    {
        // The result is read before the closing brace destroys the window; the document is marked
        // as modified only if links changed, so merely looking at them leaves it as it was.
        TfrmPltLink window(source, this);
        window.Execute();
        changed = window.LinksChanged();
    }
    if (changed)
        dk_->SetModified(true);
}
