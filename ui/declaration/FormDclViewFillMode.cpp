// The fill mode of the cargo declaration: the regime book's line goes into box 1 and box 37, then each
// mode adds its own rules (a fixed regime code, the sign, the second part of box 37, the settlement form
// and the deal nature they imply), and the declaration takes the mode. Also the box 24 and box 20
// commands, which depend on the mode.
#include "ui/declaration/DclFillMode.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/declaration/FormDclView.h"

#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/Haracter.h"
#include "model/boxes/Procs.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Uslov.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/Units.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Cursors.h"
#include "ui/declaration/DocType.h"
#include "ui/docwindow/DocPickers.h"

#include <QDialog>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// A blank sign of three spaces, written over the sign taken from the chosen line by the modes that
// go through code().
const QString kFillSpaces = u"   "_s;
const QString kFillNotEditable = u"Выбранное поле в данном режиме не редактируется."_s;

// Holds the document in another state for one scope. The old state is read in the initializer
// list, before the constructor body sets the new one, and copying is forbidden so that it is
// restored exactly once.
struct TFillHold {
    TArcDocument* doc;
    uint8_t before;
    TFillHold(TArcDocument* d, uint8_t state) : doc(d), before(d->GetState()) { doc->SetState(state); }
    ~TFillHold() { doc->SetState(before); }
    TFillHold(const TFillHold&) = delete;
    TFillHold& operator=(const TFillHold&) = delete;
};

// Accepts a null value, so rules can name boxes the declaration may lack without testing each one.
void fillSet(TValue* value, const QString& text) {
    if (value)
        value->SetText(text);
}

// Returns null for a null item or one that is not a goods item, which lets callers skip it.
TProcs* fillItemProcs(TGraphParent* item) {
    auto* goods = dynamic_cast<TAdditionList*>(item);
    return goods ? goods->Procs37() : nullptr;
}

// The rules of one fill mode on top of the chosen line.
class TFillRules {
  public:
    // All three arguments are kept by reference and must outlive the object; ApplyFillModeGtd uses
    // it as a temporary within one statement.
    TFillRules(TFormDclView& form, TDclMainInternal& dcl, const TFillModeChoice& choice)
        : form_(form), dcl_(dcl), choice_(choice) {}

    void direction(const QString& d) { fillSet(dcl_.tzGR01->RType(), d); }
    void sign(const QString& s) {
        if (dcl_.tzGR01->RPriz())
            fillSet(dcl_.tzGR01->RPriz()->Code(), s);
    }
    // The regime code, its sign, and the first part of box 37 of the main sheet and the current item.
    void regime(const QString& code, const QString& s) {
        fillSet(dcl_.tzGR01->RCode(), code);
        sign(s);
        // Reaches the main sheet and the current item only. The other items keep the first part
        // that ApplyFillModeGtd gave them from the chosen line.
        part(1, code);
    }
    // Goes through regime with a blank sign: code(40) writes "40" to box 1 and to part 1 of box
    // 37, and clears any sign the chosen line had set.
    void code(int n) { regime(QString::number(n), kFillSpaces); }
    // Part p of box 37 of the main sheet and of the current goods item.
    void part(int p, const QString& text) {
        if (dcl_.tzGR37)
            fillSet(dcl_.tzGR37->SubSection(p), text);
        if (TProcs* procs = fillItemProcs(dcl_.CurrentItem()))
            fillSet(procs->SubSection(p), text);
    }
    // Part p of box 37 of every goods item.
    void everyItem(int p, const QString& text) {
        // Items are numbered from 1, so the count itself is included.
        for (int n = 1; n <= dcl_.ItemCount(); ++n)
            if (TProcs* procs = fillItemProcs(dcl_.Item(n)))
                fillSet(procs->SubSection(p), text);
    }
    void settlement00() {
        if (dcl_.tzGR20 && dcl_.tzGR20->CodeForm())
            fillSet(dcl_.tzGR20->CodeForm()->Code(), u"00"_s);
    }
    void deal80Question() {
        // Asks only if box 24 already holds 80, the value these modes conflict with. On a refusal
        // the 80 stays and the rest of the mode still applies.
        if (!dcl_.tzGR24 || dcl_.tzGR24->GetAsInteger() != 80)
            return;
        if (rtl::ask(rtl::DlgKind::Warning, QString(),
                     u"Характер сделки (гр.24) равен 80, что не соответствует выбранному режиму заполнения ГТД!\r"
                     u"Изменить характер сделки?"_s,
                     rtl::mbYes | rtl::mbNo) == rtl::mrYes)
            PickDealNature(form_, u"Характер сделки (выбор из справочника)"_s, dcl_.tzGR24);
    }
    // Informs only: the answer is not used and the mode goes on being applied.
    void temporaryWarning() {
        rtl::ask(rtl::DlgKind::Warning, u"ВНИМАНИЕ!"_s,
                 u"Для применения таможенного режима ВРЕМЕННОГО ВВОЗА-ВЫВОЗА\rтребуется разрешение таможенного органа."_s,
                 rtl::mbOK);
    }

    // The table of the modes.
    void apply(int n, const QString& directionBefore) {
        const QString ek = u"ЭК"_s, im = u"ИМ"_s;
        // Serves modes that come in export and import pairs with one code. For pair(15, 71), mode
        // 15 gives ЭК and mode 16 gives ИМ, both with code 71.
        const auto pair = [&](int first, int code) {
            direction(n == first ? ek : im);
            this->code(code);
        };
        switch (n) {
            case 1: direction(ek); code(10); deal80Question(); break;
            case 2: direction(ek); code(11); break;
            case 3: direction(im); code(11); break;
            case 4:
            case 5:
                temporaryWarning();
                // Mode 4 is ЭК with 32 and mode 5 is ИМ with 31. Modes 6 and 7 below use the two
                // codes the other way round, so the pairs must not be merged.
                direction(n == 4 ? ek : im);
                code(n == 4 ? 32 : 31);
                settlement00();
                break;
            case 6:
            case 7: {
                const int c = n == 6 ? 31 : 32;
                direction(n == 6 ? ek : im);
                code(c);
                // The same code fills the second part as well, on the main sheet and in every
                // goods item: mode 6 gives 31 and 31. The clean-up in ApplyFillModeGtd leaves out
                // modes 6 and 7 to keep this.
                if (dcl_.tzGR37)
                    fillSet(dcl_.tzGR37->SubSection(2), QString::number(c));
                everyItem(2, QString::number(c));
                settlement00();
                break;
            }
            case 8: direction(im); code(40); deal80Question(); break;
            case 9: direction(im); code(41); break;
            case 10:
                direction(im);
                code(51);
                if (dcl_.tzGR37)
                    fillSet(dcl_.tzGR37->SubSection(2), u"00"_s);
                everyItem(2, u"00"_s);
                settlement00();
                break;
            case 11: direction(ek); code(51); break;
            // Uses the direction read before box 1 was blanked. If the box held ИМ and the chosen
            // line says ЭК, it ends as ИМ; if it was empty, ЭК from the line stays.
            case 12:
                // The chosen direction only fills an empty box 1.
                if (!directionBefore.trimmed().isEmpty())
                    direction(directionBefore);
                break;
            case 14:
                direction(im);
                // The codes come from the chosen line here, not from the table. The second part
                // goes to every item even when Rej2 is blank, whereas ApplyFillModeGtd skips a
                // blank one.
                fillSet(dcl_.tzGR01->RCode(), choice_.Rej1);
                sign(kFillSpaces);
                if (dcl_.tzGR37) {
                    fillSet(dcl_.tzGR37->SubSection(1), choice_.Rej1);
                    fillSet(dcl_.tzGR37->SubSection(2), choice_.Rej2);
                }
                if (TProcs* first = fillItemProcs(dcl_.Item(1)))
                    fillSet(first->SubSection(1), choice_.Rej1);
                everyItem(2, choice_.Rej2);
                settlement00();
                break;
            case 15: case 16: pair(15, 71); break;
            case 17: case 18: pair(17, 72); break;
            case 19: case 20: pair(19, 73); break;
            case 21:
            case 22:
                pair(21, 74);
                settlement00();
                // Box 20 is bound again so that the window shows the settlement code just written
                // to the model.
                if (dcl_.tzGR20)
                    dcl_.tzGR20->BindControls(&form_);
                break;
            case 23: case 24: pair(23, 75); break;
            case 25: direction(im); code(76); break;
            case 26: case 27: pair(26, 80); break;
            case 28: direction(ek); code(12); break;
            // Modes 31 and 32 turn round the usual pairing, 40 with ЭК and 10 with ИМ, and set the
            // sign КО, which is why they call regime directly instead of code.
            case 31: direction(ek); regime(u"40"_s, u"КО"_s); break;
            case 32: direction(im); regime(u"10"_s, u"КО"_s); break;
            case 33: direction(ek); code(61); settlement00(); break;
            case 34:
            case 35:
                direction(n == 34 ? ek : im);
                code(n == 34 ? 10 : 40);
                part(2, u"00"_s);
                // The third character of the line's info selects the third part: "34a" gives 15,
                // while "34" followed by anything else or by nothing gives 16.
                part(3, choice_.Info.mid(2, 1) == u"a" ? u"15"_s : u"16"_s);
                settlement00();
                break;
            case 39: direction(ek); code(52); part(2, u"52"_s); break;
            case 44:
            case 45: {
                direction(n == 44 ? im : ek);
                code(n == 44 ? 40 : 10);
                // Lasts to the end of this case, so box 24 is set to 80 and boxes 24 and 20 are
                // bound with the document in the binding state; the earlier state returns at the
                // closing brace.
                TFillHold binding(&dcl_, dsBinding);
                fillSet(dcl_.tzGR24, u"80"_s);
                settlement00();
                if (dcl_.tzGR24)
                    dcl_.tzGR24->BindControls(&form_);
                if (dcl_.tzGR20 && dcl_.tzGR20->CodeForm())
                    dcl_.tzGR20->CodeForm()->BindControls(&form_);
                break;
            }
            case 46:
                direction(ek);
                // Written without regime or code, so the sign from the chosen line survives. Mode
                // 1 uses the same direction and code but blanks the sign.
                fillSet(dcl_.tzGR01->RCode(), u"10"_s);
                part(1, u"10"_s);
                deal80Question();
                break;
            // A number without a case, including 0 from unreadable info, adds nothing: the values
            // of the chosen line stand as they are.
            default: break;
        }
    }

  private:
    TFormDclView& form_;
    TDclMainInternal& dcl_;
    const TFillModeChoice& choice_;
};

}  // namespace

// Writes the chosen line into boxes 1 and 37 first, then lets TFillRules override it, and only
// then rebinds the window and settles what depends on the direction. The caller must have stored
// the earlier direction in form.ImportBeforeFillMode, which is compared near the end.
void ApplyFillModeGtd(TFormDclView& form, const TFillModeChoice& choice) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGR01)
        return;
    const vcl::BusyCursor wait;
    // Text still in the open editor goes to the model before the boxes are rewritten, so it cannot
    // land on top of the mode's values later.
    form.CommitEditor(true);
    QWidget* keep = form.CurrentControl();
    // The number is in the first two characters: "5 " gives 5 and "34a" gives 34. Text that is not
    // a number gives 0.
    const int n = choice.Info.left(2).trimmed().toInt();
    // Mode 46 is recorded as mode 1 in the declaration and the window, but n keeps 46 so that its
    // own rules run.
    const int mode = n == 46 ? 1 : n;
    dcl->TypeValue()->SetText(QString::number(mode));
    // Must be read before the next lines blank box 1; mode 12 needs it.
    const QString directionBefore = dcl->tzGR01->RType()->GetText();
    fillSet(dcl->tzGR01->RType(), QString());
    fillSet(dcl->tzGR01->RCode(), QString());
    if (dcl->tzGR01->RPriz())
        fillSet(dcl->tzGR01->RPriz()->Code(), QString());
    fillSet(dcl->tzGR01->RType(), choice.Imex);
    fillSet(dcl->tzGR01->RCode(), choice.Rej1);
    if (dcl->tzGR01->RPriz())
        fillSet(dcl->tzGR01->RPriz()->Code(), choice.G13);
    // The first part is replaced in every item, even by a blank. The second and third change only
    // when the chosen line names them, so existing values otherwise stay.
    for (int i = 1; i <= dcl->ItemCount(); ++i)
        if (TProcs* procs = fillItemProcs(dcl->Item(i))) {
            fillSet(procs->SubSection(1), choice.Rej1);
            if (!choice.Rej2.trimmed().isEmpty())
                fillSet(procs->SubSection(2), choice.Rej2);
            if (!choice.Rej3.trimmed().isEmpty())
                fillSet(procs->SubSection(3), choice.Rej3);
        }
    TFillRules(form, *dcl, choice).apply(n, directionBefore);

    dcl->SetModified(true);
    // A temporary-import second part survives only the modes that set it.
    if (n != 6 && n != 7)
        if (TProcs* procs = fillItemProcs(dcl->CurrentItem()))
            if (const QString second = procs->SubSection(2)->GetText().trimmed(); second == u"31" || second == u"32")
                procs->SubSection(2)->SetText(u"00"_s);
    form.SetFillMode(mode);
    // Only the nodes changed here are bound again: box 1, the current item's procedure and the
    // type value.
    form.RebindNode(dcl->tzGR01);
    if (TProcs* procs = fillItemProcs(dcl->CurrentItem()))
        form.RebindNode(procs);
    form.RebindNode(dcl->TypeValue());
    form.RestoreFocus(keep);

    // A new direction: the goods item's tariff follows it.
    if (dcl->IsImport() != form.ImportBeforeFillMode)
        if (auto* goods = dynamic_cast<TAdditionList*>(dcl->CurrentItem()))
            if (goods->Good() && !goods->Good()->Code()->GetText().trimmed().isEmpty())
                goods->ApplyTariff(goods->Description()->AddEdIzm()->Code()->GetText(), &form);
    // For ИМ the domestic firm is the one in box 8, for any other direction the one in box 2. Its
    // country is filled only if the country name is blank, so an entered country is not replaced.
    TFirmLabel* domestic = dcl->tzGR01->RType()->GetText() == u"ИМ" ? dcl->tzGR08 : dcl->tzGR02;
    if (domestic && domestic->Country && domestic->Country->NameValue()->GetText().trimmed().isEmpty()) {
        domestic->Country->Code()->SetText(u"777"_s);
        domestic->BindControls(&form);
    }
    form.RefreshView();
}

void ChooseFillModeGtd(TFormDclView& form, QObject*) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl)
        return;
    TfrmDocType dialog(&form);
    dialog.setWindowTitle(u"Выбор таможенного режима"_s);
    dialog.TableName = u"CUSTREJ.DBF"_s;
    dialog.SetHelpContext(12);
    // Recorded before anything changes, because ApplyFillModeGtd compares it with the new
    // direction to decide whether the current item's tariff must be applied again.
    form.ImportBeforeFillMode = dcl->IsImport();
    if (vcl::execDialog(dialog, {u"TfrmDocType"_s, dialog.windowTitle(), {}, {}, {}, {}}) != QDialog::Accepted)
        return;
    ApplyFillModeGtd(form, {dialog.ChosenInfo, dialog.ChosenImex, dialog.ChosenRej1, dialog.ChosenRej2,
                            dialog.ChosenRej3, dialog.ChosenG13});
}

// The handlers keep a pointer to the form and are stored in that form. They read the declaration
// and mode at each click, so a later change of either is taken into account.
void InstallFillModeHandlers(TFormDclView& form) {
    TFormDclView* self = &form;
    // Box 24: the deal-nature book, or in the modes without a sale only 80 or 81.
    form.Handlers[u"abtnDeal24Click"_s] = [self](const TDclEvent& event) {
        TDclMainInternal* dcl = self->Declaration();
        auto* deal = dcl ? dynamic_cast<THaracter*>(dcl->tzGR24) : nullptr;
        if (!deal)
            return;
        const int mode = self->FFillMode;
        // Only modes 44 and 45 of a declaration of kind 0 are limited to 80 and 81; all the rest
        // open the full book.
        if (dcl->Kind() != 0 || (mode != 44 && mode != 45)) {
            const QString hint = event.Sender && event.Sender->isWidgetType()
                                     ? static_cast<QWidget*>(event.Sender)->toolTip()
                                     : QString();
            if (!PickDealNature(*self, hint, deal))
                return;
            // The bars make it a match of whole codes: "51" is looked up as "|51|" and found, "5"
            // as "|5|" and not found. Any code outside the three clears the flag.
            if (!u"|01|51|52|"_s.contains(u'|' + deal->GetText().trimmed() + u'|'))
                deal->HaracterFlag = false;
            // Boxes 20 and 28 are bound along with box 24, so the window picks up anything in them
            // that follows the new deal nature.
            deal->BindControls(self);
            if (dcl->tzGR20)
                dcl->tzGR20->BindControls(self);
            if (dcl->tzGR28)
                dcl->tzGR28->BindControls(self);
            return;
        }
        // Offers the other of the two permitted codes: 80 leads to 81, and 81, a blank or any
        // other code leads to 80.
        const QString offered = deal->GetText().trimmed() == u"80" ? u"81"_s : u"80"_s;
        QString text = u"Для выбранного режима заполнения ГТД|(%1)|возможен только характер сделки 80 или 81!|"
                       u"Изменить характер сделки на %2?"_s
                           .arg(mode == 44 ? u"Импорт - нет договора купли-продажи или мены"_s
                                           : u"Экспорт - нет договора купли продажи или мены"_s,
                                offered);
        // Bars become line breaks after the arguments are inserted, so an argument containing a
        // bar would be split too.
        text.replace(u'|', u'\r');
        if (rtl::ask(rtl::DlgKind::Confirmation, QString(), text, rtl::mbYes | rtl::mbNo) == rtl::mrYes) {
            deal->SetText(offered);
            deal->BindControls(self);
        }
    };
    form.Handlers[u"abtnGR20aClick"_s] = [self](const TDclEvent&) {
        if (TDclMainInternal* dcl = self->Declaration(); dcl && dcl->tzGR20)
            PickDeliveryTerms(*self, dcl->tzGR20);
    };
    // The currency receipt code and the settlement form of box 20, only while the mode lets them be
    // edited.
    const auto editable = [self](const QString& field) -> TValue* {
        // Returns null after the message when the field is absent or not editable, so the calling
        // handler opens no book. A missing declaration takes the same path.
        TDclMainInternal* dcl = self->Declaration();
        auto* item = dcl ? dynamic_cast<TValue*>(dcl->FindValue(field, 5)) : nullptr;
        if (item && item->GetState() == fsEditable)
            return item;
        rtl::ask(rtl::DlgKind::Information, QString(), kFillNotEditable, rtl::mbCancel);
        return nullptr;
    };
    // The helper is captured by value: it is a local of this function, and the handler runs after
    // the function has returned.
    form.Handlers[u"abtnGR20bClick"_s] = [self, editable](const TDclEvent&) {
        if (TValue* item = editable(u"FV20C"_s))
            PickPaymentTerm(*self, item);
    };
    form.Handlers[u"abtnUslov20Click"_s] = [self, editable](const TDclEvent&) {
        if (TValue* item = editable(u"FV20D"_s))
            PickSettlementForm(*self, item);
    };
}
