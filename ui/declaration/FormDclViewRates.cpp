// Box 33 (the commodity code and its rate variants), boxes 34 and 16 (the countries of origin), box 36
// (the preferences), box 41's units and the box 47 and box B marks and calculations of the declaration
// window.
#include "ui/declaration/FormDclViewRates.h"

#include "core/base/LongProcess.h"
#include "core/data/NsiTables.h"
#include "core/data/Souz.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/LTimer.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/Quota.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Carrier.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/AmountValue.h"
#include "model/tree/Binding.h"
#include "model/tree/GraphMain.h"
#include "model/tree/Value.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "refdata/assortment/MyGlobal.h"
#include "refdata/tariff/Ranges.h"
#include "refdata/tariff/RateItems.h"
#include "ui/books/BookServices.h"
#include "ui/declaration/FormDclView.h"
#include "ui/declaration/FormDclViewValues.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/shell/ClassifierLink.h"
#include "ui/shell/MainFormTalvir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// A null document counts as not binding, so the callers test the pointer separately before they
// use it.
bool ratesBinding(const TDclMainInternal* dcl) {
    return dcl && dcl->GetState() == dsBinding;
}

// The wait cursor for a step, the previous one back afterwards.
class TRatesWaitCursor {
  public:
    // Qt keeps override cursors on a stack, so these scopes may nest: GR47HaveChanged opens one
    // inside the one ReloadAllGoodsRates holds, and the wait cursor stays until the outer scope
    // ends.
    TRatesWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TRatesWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor stack a second time, hence no copying.
    TRatesWaitCursor(const TRatesWaitCursor&) = delete;
    TRatesWaitCursor& operator=(const TRatesWaitCursor&) = delete;
};

// The window's busy flag raised for a command, with the focus remembered; both back afterwards.
class TRatesBusyScope {
  public:
    // The focused control is taken in the initialiser list, before the editor is committed, since
    // the commit may move the focus. The flag goes up before the commit, so a command started by
    // it that tests FBusy returns at once.
    explicit TRatesBusyScope(TFormDclView& form) : form_(form), focus_(form.CurrentControl()) {
        form_.FBusy = true;
        form_.CommitEditor(false);
    }
    // The flag drops to false, not to its earlier value, so these scopes must not nest: a command
    // tests FBusy and returns before it creates one. A control destroyed during the command leaves
    // the QPointer null, and the focus is then left where it is.
    ~TRatesBusyScope() {
        form_.FBusy = false;
        if (focus_)
            form_.RestoreFocus(focus_);
    }
    TRatesBusyScope(const TRatesBusyScope&) = delete;
    TRatesBusyScope& operator=(const TRatesBusyScope&) = delete;

  private:
    TFormDclView& form_;
    QPointer<QWidget> focus_;
};

// Nine characters or more after trimming; a null item or one without goods gives false.
// ReloadAllGoodsRates is stricter and takes exactly nine.
bool ratesFullCode(const TAdditionList* item) {
    return item && item->Good() && item->Good()->Code()->GetText().trimmed().size() > 8;
}

// The rates read again from the tariff for the item's code, countries and direction.
void ratesRefresh(TAdditionList& item) {
    item.RefreshRanges();
}

// The saved choice of every kind found again in its list.
void ratesReselectSaved(TRanges& ranges) {
    // The choices of every kind are copied out first, then matched one by one against the present
    // lists. A kind whose list is missing or empty keeps its Chosen entry as it was.
    std::array<TSaveStavPriz, RatesKindCount> saved;
    ranges.SaveChoices(saved);
    for (int k = 0; k < RatesKindCount; ++k)
        if (const TBaseList* list = ranges.List(k); list && !list->Items.empty())
            ranges.Chosen[size_t(k)] = TRanges::FindSavedItem(*list, saved[size_t(k)]);
}

// Any answer other than Yes, closing the dialog included, keeps the restored variants.
bool ratesAskReload() {
    return rtl::ask(rtl::DlgKind::Confirmation, u"Перечитать ставки?"_s,
                    u"Используемые в данный момент ставки были восстановлены из архива. Желаете ли Вы перечитать "
                    u"варианты ставок заново или оставить сохраненные варианты?\rНажмите клавишу \"Да\", если вы "
                    u"желаете перечитать варианты и \"Нет\", если хотите оставить старый вариант."_s,
                    rtl::mbYes | rtl::mbNo) == rtl::mrYes;
}

// Box B marked to be calculated again, redisplayed unless the document recalculates.
void ratesMarkBoxB(TFormDclView& form, TDclMainInternal& dcl) {
    if (!dcl.tzGRB)
        return;
    // A highlight of 1 means box B is already marked, so a run of edits redisplays it once and not
    // at each change.
    if (dcl.tzGRB->GetHighlight() == 1)
        return;
    dcl.tzGRB->SetHighlight(1);
    // The flag falls together with the highlight; CalcBoxBOf sets both the other way once box B
    // has been calculated. During a recalculation the redisplay is left to the end of
    // ReloadAllGoodsRates, which compares the highlight with the one it remembered.
    dcl.KeyBCounted->SetAsBoolean(false);
    if (dcl.GetState() != dsRecalcPayments)
        form.RebindNode(dcl.tzGRB);
}

// The box 33 code chosen in the classifier: the autosave paused meanwhile.
void ratesSelectFromClassifier(TFormDclView& form, TAdditionList& item) {
    if (form.FAutoSaveTimer)
        form.FAutoSaveTimer->stop();
    // The callbacks hold a QPointer and not the form reference, so they can tell when the window
    // has been destroyed before they run.
    QPointer<TFormDclView> guard(&form);
    const auto resume = [guard] {
        if (!guard || !guard->FAutoSaveTimer)
            return;
        // The timer starts again only if autosave is still switched on at that moment; the setting
        // is read anew, not remembered from the time of the stop.
        if (TDocShowForm::AutoSaveOn())
            guard->FAutoSaveTimer->start();
    };
    TMainFormTalvir* main = ProgramMainWindow();
    // Without a classifier no callback will come, so the timer has to be resumed here or autosave
    // would stay stopped.
    if (!main || !main->Classifier()) {
        resume();
        return;
    }
    TValue* code = item.Good()->Code();
    main->Classifier()->SelectCommodityCodeFor(
        code,
        [guard, code, resume] {
            // The timer is resumed before the guard test because resume makes that test itself.
            // The code value is touched only while the window exists.
            resume();
            if (guard)
                guard->RebindNode(code);
        },
        item.Good()->CodeAdd());
}

// Whether the code is in the commodity classifier; an empty additional code becomes "000".
bool ratesCodeInClassifier(TAdditionList& item, const QString& code) {
    // The additional code is filled in before the search, so it becomes "000" even when the code
    // is then not found.
    if (item.Good()->CodeAdd()->GetText().trimmed().isEmpty())
        item.Good()->CodeAdd()->SetText(u"000"_s);
    TSouz* table = OpenNsiTable(21, false);
    // A table that can't be opened gives the same answer as a missing code, so ratesBox33Change
    // then asks the user what to do.
    if (!table || !table->active())
        return false;
    // The search needs the KOD index; the index in force before is put back afterwards, found or
    // not, so that other users of the table keep their order.
    const QString index = table->indexName();
    table->setIndexName(u"KOD"_s);
    const bool found = table->seek(code);
    table->setIndexName(index);
    return found;
}

}  // namespace

// True unless the setting is present and switched off: a missing settings object, group or value
// at any level counts as a wish to reload.
bool RatesAlwaysReload() {
    const TSettings* settings = Settings();
    return !settings || !settings->SetGr47 || !settings->SetGr47->AllwaysReload ||
           settings->SetGr47->AllwaysReload->Value;
}

// Returns true when the rates were read again, false when the saved choices were kept. The
// question comes up only if automatic reloading is off and the ranges have not been refreshed yet.
// With reloading off and Refreshed true, the saved choices are found again without a question.
bool RereadOrReselectRates(TAdditionList& item) {
    TRanges& ranges = item.Ranges();
    if (RatesAlwaysReload() || (!ranges.Refreshed && ratesAskReload())) {
        ratesRefresh(item);
        return true;
    }
    ratesReselectSaved(ranges);
    return false;
}

void NoCommodityCodeError(const TAdditionList* item) {
    // A missing item is reported as goods number 0, so callers may pass null.
    const int number = item ? item->Number() : 0;
    rtl::ask(rtl::DlgKind::Error, u"Товар №%1: "_s.arg(number) + u"У Вас не выбран код ТН ВЭД."_s,
             u"Все операции по расчету граф, выбору вариантов ставок возможны только после указания Вами кода "
             u"товара по ТН ВЭД,\rВы можете указать код товара, набрав его в графе 33, или воспользоваться "
             u"классификатором, вызывающимся быстрой клавишей в гр. 33."_s,
             rtl::mbOK);
}

// Finds the kind with the most variants among those whose bit is set in kindMask; bit k stands for
// kind k. The count pointer may be null. With no variants at all the result is rkDuty and a count
// of 0, so the returned kind can be passed on to ChooseRates as it is.
int LargestRateListKind(const TRanges& ranges, int* count, unsigned kindMask) {
    int best = 0;
    int kind = rkDuty;
    for (int k = 0; k < RatesKindCount; ++k) {
        if (!(kindMask & (1u << k)))
            continue;
        const TBaseList* list = ranges.List(k);
        const int n = list ? int(list->Items.size()) : 0;
        // The strict comparison lets the first of equal kinds win: sizes 1, 3, 3 for kinds 0, 1, 2
        // give kind 1 and a count of 3.
        if (n > best) {
            best = n;
            kind = k;
        }
    }
    if (count)
        *count = best;
    return kind;
}

// The sizes are summed over the lists, unlike LargestRateListKind, which takes the largest. Two
// measure lists with one entry each therefore give 2, enough for the callers here to open the
// choice of rates.
int MeasureVariantCount(const TRanges& ranges) {
    int n = 0;
    for (const TMeasureList& list : ranges.Measures)
        n += int(list.Items.size());
    return n;
}

// Writes one letter into the preferences picked by mask: bits 1 or 2 for Procs, 4 for Tax, 128 for
// Akciz; other bits have no effect. The tests are independent, so 132 (128 + 4) sets both Tax and
// Akciz. With bind false the values change without a redisplay.
void SetPreferenceLetters(TFormDclView& form, TPrefer* prefer, int mask, const QString& letter, bool bind) {
    if (!prefer)
        return;
    const auto set = [&](TValue* value) {
        value->SetText(letter);
        if (bind)
            form.RebindNode(value);
    };
    if (mask & 3)
        set(prefer->Procs);
    if (mask & 4)
        set(prefer->Tax);
    if (mask & 128)
        set(prefer->Akciz);
}

// Marks the payments as out of date and calculates nothing itself; the box 47 and box B commands
// do that later. It returns early while the document is binding, so filling the window with stored
// values does not cancel a finished calculation. Handlers may call it with a null sender, which
// merely skips the rounding step.
void GR47HaveChanged(TFormDclView& form, QObject* sender) {
    TDclMainInternal* dcl = form.Declaration();
    // The release application shares the declaration's payments and their marks.
    if (!dcl || ratesBinding(dcl) || (dcl->GetDocKind() != 0 && dcl->GetDocKind() != 182))
        return;
    TRatesWaitCursor wait;
    TAdditionList* item = form.CurrentGoods();
    // The customs value field is recognised by the sender's object name, so renaming that control
    // would switch the rounding off.
    if (item && sender && sender->objectName() == u"dbeFV45"_s) {
        // A fractional customs value is kept to two decimals; the payments are stale all the same.
        TValue* value = item->CustomsPrice()->Current()->SummaVal();
        const double amount = value->GetAsFloat();
        // The value is written back only if rounding alters it: 100.456 becomes 100.46 and is
        // redisplayed, while 100.5 is left alone.
        if (RoundTo2(amount) != amount) {
            value->SetAsFloat(RoundTo2(amount));
            form.RebindNode(value);
        }
    }
    // Both the item's own flag and the document's flag fall, since one stale item makes the box 47
    // total state stale. Without a current item the flags stay, but the highlights below are still
    // set.
    if (item) {
        item->Counted()->SetAsBoolean(false);
        dcl->KeyGR47Counted->SetAsBoolean(false);
    }
    // During a recalculation no form is passed, which keeps the run over the goods from
    // redisplaying the payments of each item.
    dcl->SetPaymentsHighlight(dcl->GetState() == dsRecalcPayments ? nullptr : &form, 1);
    ratesMarkBoxB(form, *dcl);
}

// Carries a new code through the window: highlight, tariff, state of the excise mark fields, then
// the choice of rates and the stale marks. A code of eight characters or fewer stops after the
// tariff step, as rate variants are offered for full codes.
void AfterCommodityCodeChanged(TFormDclView& form, QObject* sender) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item || !item->Good())
        return;
    TValue* codeValue = item->Good()->Code();
    const QString code = codeValue->GetText().trimmed();
    const int kind = dcl->GetDocKind();
    // An incomplete code is highlighted, and just for document kinds 0 and 154. Five characters
    // give 1; an empty code and one of nine characters give 0.
    const uint8_t highlight = code.size() >= 1 && code.size() <= 8 && (kind == 0 || kind == 154) ? 1 : 0;
    if (codeValue->Highlight() != highlight) {
        codeValue->SetHighlight(highlight);
        if (auto* label = qobject_cast<TExtLabelVar*>(sender))
            SetControlHighlight(highlight, label);
    }
    if (dcl->IsIdle())
        form.RefreshView();
    TGoodsDescription* box31 = item->Description();
    // The tariff is applied before the length test, so a shortened or cleared code reaches it too.
    // The code of the additional unit goes along as an argument.
    item->ApplyTariff(box31->AddEdIzm()->Code()->GetText(), &form);
    if (code.size() <= 8)
        return;
    // While the document loads or binds, the field states below are still set, but nothing is
    // redisplayed and no dialog opens.
    const bool quiet = dcl && dcl->IsLoadingOrBinding();
    if (dcl->IsExport() && !quiet)
        if (dcl->tzGR02)
            form.RebindNode(dcl->tzGR02);
    // Marking: the excise rate chosen says whether the goods carry excise marks.
    const auto* excise = dynamic_cast<const TAkcizItemInfo*>(item->Ranges().CurrentItem(rkExcise));
    // If no excise rate is chosen, or the chosen item is of another type, the cast gives null and
    // the mark fields become read-only. This has to follow ApplyTariff, which works on the item's
    // rates first.
    const uint8_t marksState = excise && excise->SpecialMarks ? fsEditable : fsReadOnly;
    for (TValue* marks : {box31->Marks(), box31->NMarks()})
        if (marks && marks->GetState() != marksState)
            marks->SetState(marksState);
    if (!quiet) {
        form.RebindNode(box31->Marks());
        form.RebindNode(box31->NMarks());
        form.RebindNode(dcl->tzGR50);
        int variants = 0;
        const int rateKind = LargestRateListKind(item->Ranges(), &variants);
        // The choice opens when reloading is automatic or when there is something to choose from,
        // starting at the kind with the most variants. Otherwise the preferences are checked
        // without it.
        if (RatesAlwaysReload() || variants > 1 || MeasureVariantCount(item->Ranges()) > 1)
            item->ChooseRates(&form, false, rateKind);
        else
            item->CheckPreferences(true);
        // The payments are marked once the rates are settled, whichever branch was taken, and box
        // 36 is redisplayed last because both branches may have changed it.
        GR47HaveChanged(form, sender);
        form.RebindNode(item->Prefer());
    }
}

// Works out the box 16 name from the countries of all the goods. Returns true only if the name was
// changed, which tells the caller to redisplay box 16; the function does not do so itself. The
// country code of box 16 is not written here.
bool UpdateOriginSummary(TFormDclView& form, const QString& code) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGR16)
        return false;
    TAdditionList* current = form.CurrentGoods();
    QString one;
    bool differ = false;
    for (int n = 1; n <= dcl->ItemCount(); ++n) {
        auto* item = dynamic_cast<TAdditionList*>(dcl->Item(n));
        if (!item)
            continue;
        // For the current item the code passed in is used in place of the stored one, so a caller
        // can supply the value just entered.
        const QString c = (item == current ? code : item->Country34()->Code()->GetText()).trimmed();
        // Goods without a country are skipped and do not count as a difference: "276", empty,
        // "276" is one country, while "276" and "616" give "РАЗНЫЕ".
        if (c.isEmpty())
            continue;
        if (one.isEmpty())
            one = c;
        else if (c != one)
            differ = true;
    }
    TValue* name16 = dcl->tzGR16->NameValue();
    QString wanted;
    if (differ)
        wanted = u"РАЗНЫЕ"_s;
    else if (current)
        wanted = current->Country34()->NameValue()->GetText();
    else
        return false;
    // An equal name, blanks aside, is not written again, which spares the redisplay.
    if (name16->GetText().trimmed() == wanted.trimmed())
        return false;
    name16->SetText(wanted);
    return true;
}

// FAutoSaving serves here as the guard against re-entry: a call made while it is raised returns at
// once, without a message. Nothing is returned either, so a caller can't tell whether the rates
// were read.
void ReloadCurrentGoodsRates(TFormDclView& form) {
    if (form.FAutoSaving)
        return;
    TAdditionList* item = form.CurrentGoods();
    form.FAutoSaving = true;
    QPointer<QWidget> focus = form.CurrentControl();
    // Its destructor runs on each way out from here on, the missing code included. The focus
    // pointer is declared earlier and so still exists when the destructor uses it.
    struct TRatesReloadEnd {
        TFormDclView& form;
        QPointer<QWidget>& focus;
        ~TRatesReloadEnd() {
            if (focus)
                form.RestoreFocus(focus);
            form.FAutoSaving = false;
        }
    } end{form, focus};
    // The editor is committed before the code is tested, so a code still being typed in box 33 is
    // the one that counts.
    form.CommitEditor(false);
    if (!ratesFullCode(item)) {
        NoCommodityCodeError(item);
        return;
    }
    RereadOrReselectRates(*item);
}

// Goes through the goods in turn, making each the current item, and refreshes rates, asks for
// variants, applies the tariff and marks the payments. The document's state, current item and
// highlight are remembered first, because the loop changes all three.
void ReloadAllGoodsRates(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || form.FAutoSaving)
        return;
    const int remembered = dcl->CurrentItemIndex();
    const uint8_t state = dcl->GetState();
    const uint8_t highlightB = dcl->tzGRB ? dcl->tzGRB->GetHighlight() : 0;
    form.FAutoSaving = true;
    // The order of the restoring matters: the item and the state go back first, so that the
    // redisplay of box B and the binding of the current item happen in the user's own state and on
    // the item shown before the run.
    struct TRatesAllEnd {
        TFormDclView& form;
        TDclMainInternal& dcl;
        int item;
        uint8_t state;
        uint8_t highlightB;
        ~TRatesAllEnd() {
            dcl.SetCurrentItem(item);
            dcl.SetState(state);
            // ratesMarkBoxB did not redisplay box B during the run, so a changed highlight is
            // shown here, once.
            if (dcl.tzGRB && dcl.tzGRB->GetHighlight() != highlightB)
                form.RebindNode(dcl.tzGRB);
            dcl.BindCurrentItem(&form);
            form.FAutoSaving = false;
        }
    } end{form, *dcl, remembered, state, highlightB};
    // Set after the restoring object exists, so the earlier state comes back on every way out. In
    // this state GR47HaveChanged marks without redisplaying.
    dcl->SetState(dsRecalcPayments);
    TRatesWaitCursor wait;
    bool allAnswered = false;
    const int count = dcl->ItemCount();
    for (int n = 1; n <= count; ++n) {
        dcl->SetCurrentItem(n);
        auto* item = dynamic_cast<TAdditionList*>(dcl->CurrentItem());
        // Goods whose trimmed code is not exactly nine characters long are passed over and keep
        // their rates and marks.
        if (!item || !item->Good() || item->Good()->Code()->GetText().trimmed().size() != 9)
            continue;
        TRanges& ranges = item->Ranges();
        // Ranges already refreshed are used as they are; only those not yet refreshed are read
        // from the tariff, without the question RereadOrReselectRates would ask.
        if (!ranges.Refreshed)
            ratesRefresh(*item);
        int variants = 0;
        const int rateKind = LargestRateListKind(ranges, &variants);
        if ((variants > 1 || MeasureVariantCount(ranges) > 1) && !allAnswered) {
            int result = 0;
            // The last item gets no result pointer, as no goods follow that an answer for all
            // could cover.
            item->ChooseRates(&form, false, rateKind, n < count ? &result : nullptr);
            // After mrAll the dialog no longer opens, but the rest is still processed. With five
            // goods and that answer at the second, goods 3 to 5 still get the tariff applied and
            // their payments marked.
            allAnswered = result == rtl::mrAll;
        }
        item->ApplyTariff(item->Description()->AddEdIzm()->Code()->GetText(), &form);
        GR47HaveChanged(form, nullptr);
    }
}

// The date without a time of day, so it compares cleanly with dates from encodeDate. A clock set
// through RatesClock takes precedence over the system date.
rtl::DateTime RatesToday() {
    return RatesClock() ? RatesClock()() : rtl::DateTime(rtl::encodeDate(QDate::currentDate().year(),
                                                                        QDate::currentDate().month(),
                                                                        QDate::currentDate().day()));
}

// Returns a reference to one shared function, so assigning to it replaces the clock for the whole
// program and assigning an empty function brings the system date back.
std::function<rtl::DateTime()>& RatesClock() {
    static std::function<rtl::DateTime()> clock;
    return clock;
}

void LoadAssortmentFromBackRows(const QString& folder) {
    ProgramMyGlobal().LoadFromBackRows(folder);
}

// --- handlers ------------------------------------------------------------------------------------------

namespace {

// The long-operation window for a run over the goods, closed when the run ends.
class TRatesProgress {
  public:
    // Starts the shared long-operation window and then sets its upper limit to the number of
    // goods; Step later moves it by the item number.
    TRatesProgress(const QString& caption, int steps) {
        LongProcess().StartStepped(caption, QString(), 1);
        LongProcess().SetMaxValue(steps);
    }
    // Finishing in the destructor closes the window also when a run breaks off early.
    ~TRatesProgress() { LongProcess().Finish(); }
    TRatesProgress(const TRatesProgress&) = delete;
    TRatesProgress& operator=(const TRatesProgress&) = delete;
    void Step(const QString& hint, int value) {
        LongProcess().SetHint(hint);
        LongProcess().SetProgress(value);
    }
};

// With no browser installed the result is a default choice; ratesPrefClick takes an empty key as
// no choice made and leaves the letter unchanged.
TSpravChoice ratesRunBook(const TSpravRequest& request) {
    return RatesBookBrowser() ? RatesBookBrowser()(request) : TSpravChoice{};
}

bool ratesIsImport(TDclMainInternal& dcl) {
    return dcl.IsImport();
}

// Box 33 edited: a full code is sought in the classifier, any other text opens it.
void ratesBox33Change(TFormDclView& form, const TDclEvent& event) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item || !item->Good())
        return;
    // The car button follows the visibility of its menu action. This comes before the loading
    // test, so it is also brought up to date while a document is being loaded.
    if (auto* carBox = form.findChild<QWidget*>(u"sbAvtoBack"_s))
        if (QAction* cars = form.findChild<QAction*>(u"mnuG31Car"_s))
            carBox->setVisible(cars->isVisible());
    // From here on the entered text may be altered through event.NewValue, so loading and binding,
    // and events without a new value, stop here.
    if ((dcl && dcl->IsLoadingOrBinding()) || !event.NewValue)
        return;
    *event.NewValue = event.NewValue->trimmed();
    if (dcl->IsIdle() && !event.NewValue->isEmpty()) {
        // A length of nine is looked up first; any other non-empty text goes straight to the
        // classifier. Afterwards the new value is read back from the item, so that the field shows
        // the code the item holds.
        if (event.NewValue->size() == 9) {
            if (!ratesCodeInClassifier(*item, *event.NewValue)) {
                const int answer = rtl::ask(rtl::DlgKind::Warning, QString(),
                                            u"Указаный Вами код товара не найден в справочнике.\r"
                                            u"Выбрать товар по справочнику?"_s,
                                            rtl::mbYes | rtl::mbNo | rtl::mbIgnore);
                // Yes opens the classifier, Ignore keeps the typed code although it is not in the
                // table, and any other answer sets the event's Action to false if the event has
                // one.
                if (answer == rtl::mrYes) {
                    ratesSelectFromClassifier(form, *item);
                    *event.NewValue = item->Good()->Code()->GetText();
                } else if (answer != rtl::mrIgnore && event.Action) {
                    *event.Action = false;
                }
            }
        } else {
            ratesSelectFromClassifier(form, *item);
            *event.NewValue = item->Good()->Code()->GetText();
        }
    }
    // A modified code affects the units and the additional code, so these are redisplayed, and the
    // payments are marked as stale.
    if (item->Good()->Code()->Modified()) {
        TGoodsDescription* box31 = item->Description();
        form.RebindNode(box31->PhizVolume());
        form.RebindNode(box31->AddEdIzm());
        form.RebindNode(item->Good()->CodeAdd());
        GR47HaveChanged(form, event.Sender);
    }
}

void ratesTnvedClick(TFormDclView& form) {
    TAdditionList* item = form.CurrentGoods();
    if (!item || !item->Good())
        return;
    // The date is tested first, so the question appears only when RatesToday gives a day before 1
    // April 2000; any answer but Yes then ends the command.
    if (RatesToday() < rtl::encodeDate(2000, 4, 1) &&
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Поставляемый справочник вступает в силу с 01.01.2000 г.\rИспользовать его?"_s,
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    // A full code may also mean its rate variants; a shorter one always goes to the classifier.
    int choice = 1;
    if (item->Good()->Code()->GetText().trimmed().size() == 9)
        choice = ChoiceDialog(false, u"Я собираюсь ..."_s, QString(),
                              {u"Выбрать код товара из ТН ВЭД"_s, u"Выбрать варианты ставок"_s}, false, 1);
    // Choice 2 runs the rates command by its handler name, with the button as sender, so it passes
    // the same checks as a click on that button. Any other result does neither.
    if (choice == 1)
        ratesSelectFromClassifier(form, *item);
    else if (choice == 2)
        form.RunHandler(u"abtnRANGClick"_s, form.findChild<QObject*>(u"abtnRANG"_s));
    form.RebindNode(item->Good()->CodeAdd());
}

// FBusy is tested before the busy scope is created, since the scope would clear a flag raised by
// an outer command when it ends.
void ratesRangClick(TFormDclView& form) {
    if (form.FBusy)
        return;
    TAdditionList* item = form.CurrentGoods();
    TRatesBusyScope busy(form);
    // Tested after the scope has committed the editor, so a code just typed is taken into account.
    if (!ratesFullCode(item)) {
        NoCommodityCodeError(item);
        return;
    }
    RereadOrReselectRates(*item);
    // The choice opens whether the rates were reread or just reselected. If it is cancelled,
    // neither the tariff nor the marks are touched and a finished box 47 stays valid.
    if (!item->ChooseRates(&form, false, rkDuty))
        return;
    // The chosen rates are applied first, then box 36 is redisplayed and the payments marked, so
    // the display shows the result of the choice.
    item->ApplyTariff(item->Description()->AddEdIzm()->Code()->GetText(), &form);
    form.RebindNode(item->Prefer());
    GR47HaveChanged(form, form.findChild<QObject*>(u"abtnRANG"_s));
}

void ratesBox47Click(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl)
        return;
    // Rates and assortment are loaded before the calculation, which is the last step. The reload
    // puts the focus back itself, so the focus is taken afresh below for the commit and the
    // calculation.
    ReloadCurrentGoodsRates(form);
    LoadAssortmentFromBackRows(QString());
    QPointer<QWidget> focus = form.CurrentControl();
    form.CommitEditor(false);
    form.CalcGoodsPayments(&form);
    if (focus)
        form.RestoreFocus(focus);
}

}  // namespace

// Rereads the rates of the current item only, then loads the assortment and calculates all the
// goods; the others are calculated with the rates they have. ReloadAllGoodsRates is the command
// that goes through the rates of them all.
void CalcBox47All(TFormDclView& form) {
    if (!form.Declaration())
        return;
    ReloadCurrentGoodsRates(form);
    const TSettings* settings = Settings();
    // The folder is the shared directory from the settings, or an empty string if the settings or
    // that entry are missing.
    LoadAssortmentFromBackRows(settings && settings->SetGlobal->SharedDir ? settings->SetGlobal->SharedDir->Value
                                                                           : QString());
    CalcBox47EveryItem(form);
}

void CalcBox47EveryItem(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || form.FBusy)
        return;
    TRatesBusyScope busy(form);
    // The item to return to at the end; a failed calculation replaces it with the number of the
    // item that failed.
    int shown = dcl->CurrentItemIndex();
    const int count = dcl->ItemCount();
    bool failed = false;
    {
        // The inner block closes the progress window before the item is shown again and the fields
        // are bound.
        TRatesProgress progress(u"Расчет 47 граф."_s, count);
        for (int i = 1; i <= count; ++i) {
            progress.Step(u"Расчитывается гр.47 для товара № %1"_s.arg(i, 2), i);
            dcl->SetCurrentItem(i);
            // Lets the progress window repaint during the run. User input is handled here too, and
            // the raised FBusy makes commands that test it return at once.
            QApplication::processEvents();
            // The form is passed only for the item on screen; the others are calculated without a
            // window to update.
            const bool done = form.CalcGoodsPayments(i == shown ? &form : nullptr);
            // The first failure ends the run. With item 2 shown and item 4 of five failing, item 5
            // is not calculated and the window goes to item 4.
            if (!done) {
                shown = i;
                failed = true;
                break;
            }
        }
    }
    dcl->SetCurrentItem(shown);
    // The item that failed is shown in the goods combo, as when the user picks it.
    if (failed) {
        // The combo is filled before its change handler runs, so the handler finds the current
        // list of goods.
        form.FillGoodsCombo();
        form.RunHandler(u"dbeFV32Change"_s, form.FGoodsCombo);
    }
    dcl->BindCurrentItem(&form);
}

namespace {

// Maps the tag of a box B command to the mode letter. Any other tag, 0 included, gives an empty
// string, which CalcBoxBOf takes as "keep the present mode".
QString ratesBoxBModeLetter(int tag) {
    switch (tag) {
        case 1:
            return u"V"_s;
        case 2:
            return u"R"_s;
        case 3:
            return u"M"_s;
        case 4:
            return u"W"_s;
        default:
            return {};
    }
}

// Exactly one of the box B mode items is checked, by the first letter of the mode; none for another.
void ratesBoxBMarks(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGRB)
        return;
    // Only the first character counts and case does not: a mode text starting with "r" checks the
    // same item as "R".
    const QString letter = dcl->tzGRB->TypePlat()->GetText().left(1).toUpper();
    const std::array<std::pair<const char16_t*, const char16_t*>, 4> marks{{{u"V", u"mnuGrBVal"},
                                                                             {u"R", u"mnuGrBRub"},
                                                                             {u"M", u"mnuGrBRubVal"},
                                                                             {u"W", u"mnuGrBAllRub"}}};
    // An action the window does not have is skipped, so a form without the whole menu still works.
    for (const auto& [mark, name] : marks)
        if (QAction* action = form.findChild<QAction*>(QString::fromUtf16(name))) {
            // A QAction shows a check mark only while it is checkable, so that property is set
            // before the mark.
            action->setCheckable(true);
            action->setChecked(letter == QString::fromUtf16(mark));
        }
}

}  // namespace

// Calculates box B once box 47 of all the goods has been counted; otherwise it names the first
// item that still lacks it. The mode comes from the sender's tag, and a null sender keeps the
// present mode.
void CalcBoxBOf(TFormDclView& form, QObject* sender) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGRB || ratesBinding(dcl) || form.FBusy)
        return;
    TRatesBusyScope busy(form);
    const uint8_t state = dcl->GetState();
    const QString mode = ratesBoxBModeLetter(sender ? vcl::tag(sender) : 0);
    TValue* type = dcl->tzGRB->TypePlat();
    // The mode is written before the goods are checked, so it stays changed even if the
    // calculation is then refused.
    if (!mode.isEmpty() && type->GetText() != mode)
        type->SetText(mode);
    int missing = 0;
    {
        TRatesWaitCursor wait;
        // The loop stops at the first uncounted item: with goods 3 and 5 uncounted, the message
        // names 3.
        for (int n = 1; n <= dcl->ItemCount() && !missing; ++n)
            if (auto* item = dynamic_cast<TAdditionList*>(dcl->Item(n)); item && !item->Counted()->GetAsBoolean())
                missing = n;
    }
    if (missing) {
        rtl::ask(rtl::DlgKind::Error, QString(),
                 u"Не рассчитана 47-я графа для товара № "_s + QString::number(missing), rtl::mbOK);
    } else {
        dcl->CalcBoxB(form.FUsdItem, form.FEurItem, form.FNationalCurrencyItem);
        // Clears what ratesMarkBoxB set, both the highlight and the flag, so the next change can
        // mark box B again.
        dcl->tzGRB->SetHighlight(0);
        dcl->KeyBCounted->SetAsBoolean(true);
        // Box B is redisplayed in the binding state, so that change handlers such as
        // GR47HaveChanged return early and do not mark the fresh result as stale.
        TDocStateScope binding(*dcl, dsBinding, state);
        form.RebindNode(dcl->tzGRB);
    }
    // The menu marks are brought up to date after success and refusal alike, since the mode may
    // have changed in both cases. The hook may be empty, hence the test.
    if (form.SetBoxBMarks)
        form.SetBoxBMarks();
    dcl->SetState(state);
}

namespace {

// Reacts to a new fee preference in the current item: the letter "В" is copied to the other goods,
// and "В", "О" and "А" mark box B to be calculated again. Other letters change nothing here.
void ratesFeesChanged(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* current = form.CurrentGoods();
    if (!dcl || !current || ratesBinding(dcl))
        return;
    const QString letter = current->Prefer()->Procs->GetText().trimmed();
    if (letter == u"В"_s) {
        const int remembered = dcl->CurrentItemIndex();
        // Puts the current item back when the block ends, before box B is redisplayed below.
        struct TRatesRestoreItem {
            TDclMainInternal& dcl;
            int item;
            ~TRatesRestoreItem() { dcl.SetCurrentItem(item); }
        } restore{*dcl, remembered};
        for (int n = 1; n <= dcl->ItemCount(); ++n)
            if (auto* item = dynamic_cast<TAdditionList*>(dcl->Item(n)); item && item != current) {
                // Each item is made current before its letter is written.
                dcl->SetCurrentItem(n);
                item->Prefer()->Procs->SetText(letter);
            }
    }
    if (letter == u"В"_s || letter == u"О"_s || letter == u"А"_s) {
        if (dcl->tzGRB) {
            dcl->tzGRB->SetHighlight(1);
            dcl->KeyBCounted->SetAsBoolean(false);
            form.RebindNode(dcl->tzGRB);
        }
    }
}

// The tags 1 to 5 run in the same order as the captions and the F_1 to F_5 fields in
// ratesPrefClick; the three must be changed together. Any other tag gives null.
TSpravPart* ratesPreferenceOfTag(TPrefer* prefer, int tag) {
    switch (tag) {
        case 1:
            return prefer->Procs;
        case 2:
            return prefer->Tax;
        case 3:
            return prefer->Akciz;
        case 4:
            return prefer->SpecPosh;
        case 5:
            return prefer->FitoSan;
        default:
            return nullptr;
    }
}

void ratesPrefClick(TFormDclView& form, QObject* sender) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item)
        return;
    const int tag = sender ? vcl::tag(sender) : 0;
    QPointer<QWidget> focus = form.CurrentControl();
    form.CommitEditor(false);
    // Returns the focus on each of the many ways out below, if the control still exists.
    struct TRatesFocusBack {
        TFormDclView& form;
        QPointer<QWidget>& focus;
        ~TRatesFocusBack() {
            if (focus)
                form.RestoreFocus(focus);
        }
    } back{form, focus};
    TPrefer* prefer = item->Prefer();
    if (dcl->GetDocKind() == 0) {
        // For document kind 0 the fill mode comes first: it may fix some letters outright and let
        // only certain buttons go on to the reference book.
        const int mode = form.FFillMode;
        // Duty and excise are fixed at "О" in these modes, so only the fee button, tag 1, still
        // opens the book.
        if (mode == 21 || mode == 22) {
            prefer->Tax->SetText(u"О"_s);
            prefer->Akciz->SetText(u"О"_s);
            form.RebindNode(prefer);
            if (tag != 1)
                return;
        } else if (mode == 11 || mode == 14) {
            // All the preferences are set at once here, so no button leads to the book.
            prefer->SetCodes(u"ООООО"_s);
            form.RebindNode(prefer);
            return;
        } else if (dcl->IsExport()) {
            // On export these three letters are cleared, and buttons with a tag above 2 end here;
            // fees and duty can still be chosen.
            for (TSpravPart* letter : {prefer->Akciz, prefer->SpecPosh, prefer->FitoSan})
                letter->SetText(QString());
            form.RebindNode(prefer);
            if (tag > 2)
                return;
        }
    }
    TSpravPart* target = ratesPreferenceOfTag(prefer, tag);
    // This also keeps the index into the captions within range, as a target exists only for tags 1
    // to 5.
    if (!target)
        return;
    static const std::array<QString, 5> names{u"Сборов"_s, u"Пошлины"_s, u"Акциза"_s, u"Спец.пошлины"_s,
                                              u"Фито-санитарных сборов"_s};
    TSpravRequest request;
    request.Caption = u"Преференции для "_s + names[size_t(tag - 1)];
    request.TablePath = SpravTablePath(u' ', u"PRFRNTS.DBF"_s);
    request.KeyField = u"KOD"_s;
    // The field name is built from the tag and serves as result and filter: tag 2 gives F_2 and
    // the filter F_2="T", with the caption "Преференции для Пошлины".
    request.ResultField = u"F_"_s + QString::number(tag);
    request.Tag = request.ResultField;
    request.PositionKey = target->GetText().trimmed();
    request.ExtraFilter = request.ResultField + u"=\"T\""_s;
    const TSpravChoice choice = ratesRunBook(request);
    // An empty key means nothing was chosen, and the letter stays as it was.
    if (choice.Key.isEmpty())
        return;
    target->SetText(choice.Key.trimmed());
    form.RebindNode(target);
}


void ratesBox34Changed(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item || dcl->GetDocKind() != 0 || ratesBinding(dcl))
        return;
    const QString code = item->Country34()->Code()->GetText().trimmed();
    // The box 16 name is worked out again only if the new code differs from the box 16 code, and
    // redisplayed only if the name really changed.
    if (dcl->tzGR16 && code != dcl->tzGR16->Code()->GetText().trimmed())
        if (UpdateOriginSummary(form, code))
            form.RebindNode(dcl->tzGR16);
    // The preferences below are adjusted for import alone; the box 16 step above applies to the
    // other directions as well.
    if (!ratesIsImport(*dcl))
        return;
    TPrefer* prefer = item->Prefer();
    // An empty letter or "О" is set without asking; any other letter is replaced only after the
    // user agrees.
    const auto offer = [&](TSpravPart* letter, int mask) {
        const QString now = letter->GetText().trimmed();
        if (now.isEmpty() || now == u"О"_s)
            SetPreferenceLetters(form, prefer, mask, u"О"_s, true);
        else if (rtl::ask(rtl::DlgKind::Confirmation, u"Изменить преференции?"_s,
                          u"Установить преференцию \"О\" для пошлины?"_s, rtl::mbYes | rtl::mbNo) == rtl::mrYes)
            SetPreferenceLetters(form, prefer, mask, u"О"_s, true);
    };
    if (code == u"980"_s)
        offer(prefer->Tax, 4);
    else if (code == u"498"_s)
        offer(prefer->Akciz, 128);
    // Asks only if the letter is the one that does not fit the country, and changes it to "О" on
    // Yes.
    const auto mismatch = [&](TSpravPart* letter, const QString& wrong, int mask) {
        if (letter->GetText().trimmed() != wrong)
            return;
        const int answer = rtl::ask(
            rtl::DlgKind::Confirmation, u"Изменить преференции?"_s,
            u"Вы выбрали страну происхождения, отличную от Украины. Для товаров, не происходящих из Украины "
            u"преференция \"%1\" пошлины недопустима.\rВы желаете исправить преференции?\r\"Да\" - "
            u"устанавливает преференцию пошлины в 'О', \"Нет\" - оставляет неизмененные преференции."_s.arg(wrong),
            rtl::mbYes | rtl::mbNo);
        // The letter is compared again after the dialog, so a value changed in the meantime is not
        // overwritten.
        if (answer == rtl::mrYes && letter->GetText().trimmed() == wrong)
            SetPreferenceLetters(form, prefer, mask, u"О"_s, true);
    };
    // The two tests are independent, so one change can bring two questions: code 276 with "Б" for
    // duty and "М" for excise asks about both, while code 980 can ask about excise alone.
    if (code != u"980"_s)
        mismatch(prefer->Tax, u"Б"_s, 4);
    if (code != u"498"_s)
        mismatch(prefer->Akciz, u"М"_s, 128);
}

void ratesBox16Changed(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGR16)
        return;
    const QString name = dcl->tzGR16->NameValue()->GetText().toUpper();
    // An empty name, or one containing "РАЗНЫЕ" or "ОЭЗ", stands for no single country to hand
    // down, so the goods keep their own. The name was put in upper case above, so the spelling's
    // case does not matter.
    if (!name.trimmed().isEmpty() && !name.contains(u"РАЗНЫЕ"_s) && !name.contains(u"ОЭЗ"_s)) {
        const QString code = dcl->tzGR16->Code()->GetText();
        const bool binding = ratesBinding(dcl);
        for (int n = 1; n <= dcl->ItemCount(); ++n) {
            auto* item = dynamic_cast<TAdditionList*>(dcl->Item(n));
            if (!item)
                continue;
            TCountry* country = item->Country34();
            const QString own = country->Code()->GetText();
            if (own.trimmed() == code.trimmed())
                continue;
            // An edit overwrites each differing country, while binding fills just the empty ones.
            // With box 16 at "276" and goods at "616" and empty, an edit sets both, but binding
            // sets only the second and keeps the stored "616".
            if (!binding || own.trimmed().isEmpty())
                country->Code()->SetText(code);
        }
        // Only the current item is on screen, so the others need no redisplay.
        if (TAdditionList* item = form.CurrentGoods())
            form.RebindNode(item->Country34());
    }
    // Called even when no country was handed down; GR47HaveChanged itself returns while the
    // document is binding.
    GR47HaveChanged(form, nullptr);
}

void ratesUnitClick(TFormDclView& form, QObject* sender) {
    TAdditionList* item = form.CurrentGoods();
    if (!item || !sender)
        return;
    TEdIzm* unit = nullptr;
    // The tag tells which unit the button belongs to; an unknown one leaves the pointer null and
    // the command ends below.
    switch (vcl::tag(sender)) {
        case 0:
            unit = item->Description()->AddEdIzm();
            break;
        case 1:
            unit = item->Description()->PhizVolume();
            break;
        case 2:
            unit = item->Quote39();
            break;
        default:
            break;
    }
    // A read-only code must not be changed through the picker either, so it does not open.
    if (!unit || unit->Code()->GetState() == fsReadOnly)
        return;
    auto* widget = qobject_cast<QWidget*>(sender);
    PickUnitOfMeasure(form, widget ? widget->toolTip() : QString(), unit);
}

void ratesBox41Changed(TFormDclView& form, const TDclEvent& event) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    // An empty unit code ends the handler before anything is redisplayed or marked.
    if (!dcl || !item || item->Description()->AddEdIzm()->Code()->GetText().trimmed().isEmpty())
        return;
    if (!(dcl && dcl->IsLoadingOrBinding()))
        form.RebindNode(item->Description()->AddEdIzm());
    if (!ratesBinding(dcl))
        GR47HaveChanged(form, event.Sender);
}

void ratesCountryClick(TFormDclView& form, QObject* sender) {
    if (!sender)
        return;
    // The country is found through the control: the value bound to it must have a TCountry as
    // parent, otherwise the click does nothing.
    TValue* value = ControlValue(form, sender, 5, 5);
    auto* country = value ? dynamic_cast<TCountry*>(value->Parent()) : nullptr;
    if (!country)
        return;
    auto* widget = qobject_cast<QWidget*>(sender);
    ChooseCountry(form, country, widget ? widget->toolTip() : QString(), QString());
}

}  // namespace

// Starts out as RunSpravRequest and can be replaced through the reference, for instance to answer
// requests without showing a window.
std::function<TSpravChoice(const TSpravRequest&)>& RatesBookBrowser() {
    static std::function<TSpravChoice(const TSpravRequest&)> browser = RunSpravRequest;
    return browser;
}

// Binds the functions above to the window by handler name. The lambdas keep a plain pointer to the
// form, which is sound because the form itself stores them. Assigning to a name already in the
// hash replaces its handler.
void InstallRatesHandlers(TFormDclView& form) {
    TFormDclView* f = &form;
    QHash<QString, TDclHandler>& h = form.Handlers;
    h[u"GR47HaveChanged"_s] = [f](const TDclEvent& e) { GR47HaveChanged(*f, e.Sender); };
    h[u"mnuGraphRangAllClick"_s] = [f](const TDclEvent&) { ReloadAllGoodsRates(*f); };
    h[u"dbeFV33Change"_s] = [f](const TDclEvent& e) { ratesBox33Change(*f, e); };
    h[u"abtnTNVEDClick"_s] = [f](const TDclEvent&) { ratesTnvedClick(*f); };
    h[u"abtnRANGClick"_s] = [f](const TDclEvent&) { ratesRangClick(*f); };
    h[u"abtnGR47Click"_s] = [f](const TDclEvent&) { ratesBox47Click(*f); };
    h[u"mnu47AllClick"_s] = [f](const TDclEvent&) { CalcBox47All(*f); };
    // Needs both the old and the new text, and marks the payments only if NumTextsDiffer finds
    // them different, so leaving the field unchanged keeps a finished calculation.
    h[u"dbeFV38Change"_s] = [f](const TDclEvent& e) {
        TDclMainInternal* dcl = f->Declaration();
        if (dcl && !ratesBinding(dcl) && e.OldValue && e.NewValue && NumTextsDiffer(*e.OldValue, *e.NewValue))
            GR47HaveChanged(*f, e.Sender);
    };
    h[u"dbeFV41AHaveChanged"_s] = [f](const TDclEvent& e) { ratesBox41Changed(*f, e); };
    h[u"abtnGR41Click"_s] = [f](const TDclEvent& e) { ratesUnitClick(*f, e.Sender); };
    // The same function serves this button and the popup items; the tag of the sender decides the
    // mode.
    h[u"abtnGRBClick"_s] = [f](const TDclEvent& e) { CalcBoxBOf(*f, e.Sender); };
    // "Рассчитать графу" of the box B popup: box B in the mode it has (the item's tag 0).
    h[u"mnuPopupGraphBClick"_s] = [f](const TDclEvent& e) { CalcBoxBOf(*f, e.Sender); };
    // "&B." drops the box B popup down under itself.
    h[u"btnGraphBClick"_s] = [f](const TDclEvent& e) {
        auto* button = qobject_cast<QWidget*>(e.Sender);
        auto* popup = f->findChild<QMenu*>(u"mnuGraphB"_s);
        // The point (0, height) is the lower left corner of the button, turned into screen
        // coordinates as QMenu::popup expects.
        if (button && popup)
            popup->popup(button->mapToGlobal(QPoint(0, button->height())));
    };
    h[u"dbeFV36AHaveChanged"_s] = [f](const TDclEvent&) { ratesFeesChanged(*f); };
    h[u"abtnPrefClick"_s] = [f](const TDclEvent& e) { ratesPrefClick(*f, e.Sender); };
    h[u"dbeFV34HaveChanged"_s] = [f](const TDclEvent&) { ratesBox34Changed(*f); };
    // The code of box 15 goes to the country picker as its last argument, or an empty string if
    // the document has no box 15.
    h[u"abtnFV16Click"_s] = [f](const TDclEvent&) {
        TDclMainInternal* dcl = f->Declaration();
        if (dcl && dcl->tzGR16)
            ChooseCountry(*f, dcl->tzGR16, u"Графа 16 - Страна происхожд."_s,
                          dcl->tzGR15 ? dcl->tzGR15->Code()->GetText() : QString());
    };
    h[u"dbeFV16HaveChanged"_s] = [f](const TDclEvent&) { ratesBox16Changed(*f); };
    h[u"abtnFV2FClick"_s] = [f](const TDclEvent& e) { ratesCountryClick(*f, e.Sender); };
    // The hook CalcBoxBOf calls after each run to check the menu item of the present mode.
    form.SetBoxBMarks = [f] { ratesBoxBMarks(*f); };
    InstallValuesHandlers(form);
}
