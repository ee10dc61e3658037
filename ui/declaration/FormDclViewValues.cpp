/*
 * Reacts to edits and button clicks in the boxes of the customs declaration form and carries their
 * effects into related boxes. InstallValuesHandlers is the entry point: it stores lambdas in the
 * form's Handlers table under event names, and most of them delegate to the helpers above it. A
 * handler typically takes the declaration or the current goods item from the form, changes the
 * model, then calls RebindNode so that the screen follows. Change handlers receive the old and
 * offered texts and an Action flag through pointers that may be null, so these are tested first.
 * Many handlers stand back while the document is loading or binding, because showing a value is
 * not an edit. The gross weight and invoice transfers share the AutoFill switch and the remembered
 * answer in AskAutoFill.
 */
#include "ui/declaration/FormDclViewValues.h"

#include "core/base/ProgramPaths.h"
#include "core/data/LTable.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/ui/AskOnce.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/LTimer.h"
#include "model/boxes/BackTransport.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/Country.h"
#include "model/boxes/Custom.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Units.h"
#include "model/customsvalue/CustomsCost.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/Sclad.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/Valute.h"
#include "model/tree/GraphMain.h"
#include "model/tree/MemoValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/win/StoredPath.h"
#include "refdata/tariff/BaseList.h"
#include "refdata/tariff/Ranges.h"
#include "refdata/tariff/RateItems.h"
#include "ui/backside/FrmBackGtd.h"
#include "ui/books/Pickers.h"
#include "ui/declaration/FormDclView.h"
#include "ui/declaration/FormDclViewBack.h"
#include "ui/declaration/FormDclViewRates.h"
#include "ui/dialogs/frmPltLink.h"
#include "ui/dialogs/frmRaschet.h"
#include "ui/docwindow/DocPickers.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Null while there is no settings object, so each caller needs a default of its own for that case.
TSetSpecial* valuesSpecial() {
    return Settings() ? Settings()->SetSpecial : nullptr;
}

// A missing setting counts as switched on: automatic transfer is blocked only by an AutoFill
// setting that exists and is false.
bool valuesAutoFill() {
    TSetSpecial* s = valuesSpecial();
    return !s || !s->AutoFill || s->AutoFill->Value;
}

// "6" means transfer without asking and "7" means leave the filled box alone. Other text,
// including the empty string returned when the setting is missing, leads to the question being
// asked.
QString valuesAskAutoFill() {
    TSetSpecial* s = valuesSpecial();
    return s && s->AskAutoFill ? s->AskAutoFill->Value.trimmed() : QString();
}

// Without the setting the answer is dropped, and the question will come up again next time.
void valuesStoreAskAutoFill(const QString& answer) {
    if (TSetSpecial* s = valuesSpecial(); s && s->AskAutoFill)
        s->AskAutoFill->Value = answer;
}

// The box's remembered focus and the in-place editor committed; the focus back at the end.
class TValuesFocusScope {
  public:
    // The focused control is taken in the initializer list, so it is read before CommitEditor runs
    // in the body and can close the in-place editor or move the focus.
    explicit TValuesFocusScope(TFormDclView& form) : form_(form), focus_(form.CurrentControl()) {
        form_.CommitEditor(false);
    }
    // The QPointer turns null if the control was destroyed during the work; the focus is then left
    // where it is.
    ~TValuesFocusScope() {
        if (focus_)
            form_.RestoreFocus(focus_);
    }
    TValuesFocusScope(const TValuesFocusScope&) = delete;
    TValuesFocusScope& operator=(const TValuesFocusScope&) = delete;

  private:
    TFormDclView& form_;
    QPointer<QWidget> focus_;
};

// A filled box asked about with "Больше не спрашивать": Yes or No; a ticked box remembers "6" or "7".
bool valuesAskTransfer(const QString& title, const QString& text) {
    rtl::Question q;
    q.kind = rtl::DlgKind::Confirmation;
    q.title = title;
    q.text = text;
    q.buttons = rtl::mbYes | rtl::mbNo;
    q.checkBoxText = u"Больше не спрашивать"_s;
    const rtl::Answer answer = rtl::questioner().ask(q);
    // Any result except Yes counts as No. With the box ticked, that refusal is remembered too, as
    // "7".
    const bool yes = answer.result == rtl::mrYes;
    if (answer.checked)
        valuesStoreAskAutoFill(yes ? u"6"_s : u"7"_s);
    return yes;
}

// Copies an edited gross weight (box 35) into the net weight (box 38). It works on the offered
// text, since the edit has not yet reached the model, and acts only while the declaration is idle,
// so loading a document does not overwrite net weights.
void valuesGrossChange(TFormDclView& form, const TDclEvent& event) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item || !dcl->IsIdle() || !event.OldValue || !event.NewValue)
        return;
    const QString gross = event.NewValue->trimmed();
    // Nothing happens when the edit changes only surrounding spaces, when the net weight already
    // has the same text, or when automatic transfer is off.
    if (event.OldValue->trimmed() == gross || item->Net()->GetText().trimmed() == gross || !valuesAutoFill())
        return;
    // A zero net weight is filled without a question, even if "7" is remembered. Example: gross
    // goes from 100 to 120 while net is 95 and nothing is remembered. The user is asked, and Yes
    // makes net 120, while No leaves 95.
    if (item->Net()->GetAsFloat() != 0) {
        const QString remembered = valuesAskAutoFill();
        if (remembered == u"7"_s)
            return;
        if (remembered != u"6"_s &&
            !valuesAskTransfer(u"Графа 38 не пуста"_s,
                               u"Переносить вес БРУТТО в 38-ю графу\rнесмотря на то, что она заполнена?"_s))
            return;
    }
    item->Net()->SetText(gross);
    form.RebindNode(item->Net());
}

// The invoice value of the item in box 45's currency.
double valuesInvoiceInBox45(TAdditionList& item) {
    // The currency comes from the current line of box 45 and the amount from the stored invoice
    // value, so an edit still in progress is not seen here. The result is rounded to two decimals.
    TLineSumma* box45 = item.CustomsPrice()->Current();
    return RoundTo2(ConvertCurrencyAmount(item.Price42Val(), box45->Valuta(), item.Price42()->GetAsFloat()));
}

// Carries an edited invoice value (box 42) into box 45, converted to box 45's currency. The checks
// run from cheap to intrusive, so the user is asked only when the amount really differs and no
// setting or mode has already decided.
void valuesInvoiceChange(TFormDclView& form, const TDclEvent& event) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item)
        return;
    // Set before the checks below, so the invoice value is marked as modified even when nothing is
    // transferred.
    item->Price42()->SetModified(true);
    // A box shown anew (another item, a rebinding after a calculation) is no edit of the invoice value.
    if (dcl->IsLoadingOrBinding() || !event.OldValue || !event.NewValue ||
        NumTextsEqual(*event.OldValue, *event.NewValue))
        return;
    const int mode = form.FFillMode;
    // Fill modes 11 and 39 ignore both the AutoFill switch and the remembered answer: a nonzero
    // amount goes into box 45 without a question.
    const bool fixedMode = mode == 11 || mode == 39;
    if (!valuesAutoFill() && !fixedMode)
        return;
    TValue* box45 = item->CustomsPrice()->Current()->SummaVal();
    // The handler runs before the value is taken: the offered number is the invoice value.
    const double typed = rtl::strToFloatDef(NormalizeNumberText(*event.NewValue), 0);
    TLineSumma* current = item->CustomsPrice()->Current();
    // When the event comes from dbeFV45NV the offered text is not an invoice amount, so the stored
    // invoice value is converted instead of the typed text.
    const double amount = event.Sender && event.Sender->objectName() == u"dbeFV45NV"_s
                              ? valuesInvoiceInBox45(*item)
                              : RoundTo2(ConvertCurrencyAmount(item->Price42Val(), current->Valuta(), typed));
    // Box 45 holding the value to the cent asks nothing: stored amounts are not exact binary fractions.
    if (std::abs(box45->GetAsFloat() - amount) < 0.005)
        return;
    // Outside the fixed modes, an empty box 45, document kind 154 or a remembered "6" transfers at
    // once, and "7" leaves the box. Example: box 45 holds 100.00 and the converted amount is
    // 250.00. With "7" it stays 100.00, with "6" it becomes 250.00, and with nothing remembered
    // the user decides.
    bool take = false;
    if (fixedMode)
        take = amount != 0;
    else if (box45->GetAsFloat() == 0 || dcl->GetDocKind() == 154 || valuesAskAutoFill() == u"6"_s)
        take = true;
    else if (valuesAskAutoFill() != u"7"_s)
        take = valuesAskTransfer(
            u"Графа 45 не пуста"_s,
            u"Перенести фактурную стоимость в 45-ю графу\rнесмотря на то, что она заполнена?"_s);
    if (!take)
        return;
    box45->SetAsFloat(amount);
    form.RebindNode(box45);
}

// Follows a change of the contract currency (box 22) or its rate (box 23). A new rate is first
// stored in the currency, optionally saved to the reference base and shared with the form's
// FUsdItem; then the invoice values of all items are converted again. That order matters, because
// the conversion uses the stored rate.
void valuesBox22Changed(TFormDclView& form, QObject* sender) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || dcl->IsLoadingOrBinding() || !dcl->tzGR22a)
        return;
    TValute* box22 = dcl->tzGR22a;
    // Set before the blank-code check, so the form knows the box 22 currency even when the handler
    // stops there.
    form.FExtraCurrencyItem = box22;
    const QString name = sender ? sender->objectName() : QString();
    if (name == u"dbeFV22A"_s && box22->Code()->GetText().trimmed().isEmpty())
        return;
    if (name == u"dbeFV23"_s) {
        const double rate = dcl->tzGR23->GetAsFloat();
        {
            // The loading state lasts until the closing brace, so handlers that test
            // IsLoadingOrBinding ignore the rate being written. It has to end before the steps
            // below, which work on the document in its normal state.
            TDocStateScope loading(*dcl, dsLoading, dcl->GetState());
            const TSetSpecial* s = valuesSpecial();
            const double coefficient = box22->Coeff()->GetAsFloat();
            // Box 23 holds the rate for a number of units, the coefficient. With AmountKurs on or
            // missing, the rate is stored per unit: 300 for 10 units is stored as 30. A zero
            // coefficient would divide by zero, so the rate is then stored as entered.
            const bool perUnits = !s || !s->AmountKurs || s->AmountKurs->Value;
            box22->Kurs()->SetAsFloat(perUnits && coefficient != 0 ? rate / coefficient : rate);
        }
        // A zero rate is kept in the currency, but it is neither offered for the reference base
        // nor used to convert invoice values.
        if (rate == 0)
            return;
        // A temporary currency, looked up by the same code, supplies the reference rate to compare
        // with. The declaration's own currency is not touched by the lookup.
        TValute official(u"OfficialRate"_s, nullptr, {}, 0);
        official.Code()->SetText(box22->Code()->GetText());
        official.LookupCurrency(TValute::lmByCode);
        if (official.Kurs()->GetAsFloat() != box22->Kurs()->GetAsFloat() &&
            rtl::ask(
                rtl::DlgKind::Confirmation, u"Изменился курс валюты."_s,
                u"Вы изменили курс валюты контракта. Желаете ли Вы сохранить его в базе текущих курсов валют "
                u"или оставить это изменение только для текущего редактирования? Клавиша \"Да\" - сохранаяет "
                u"измененный курс в базе, клавиша \"Нет\" отменяет сохранение."_s,
                rtl::mbYes | rtl::mbNo) == rtl::mrYes)
            box22->StoreInReference(0);
        // If FUsdItem has the same currency code it takes the new rate and coefficient whatever
        // the answer above, so that one declaration does not work with two rates for one currency.
        if (form.FUsdItem &&
            form.FUsdItem->Code()->GetText().trimmed() == box22->Code()->GetText().trimmed()) {
            form.FUsdItem->Kurs()->SetAsFloat(box22->Kurs()->GetAsFloat());
            form.FUsdItem->Coeff()->SetAsFloat(box22->Coeff()->GetAsFloat());
        }
    }
    TransferInvoiceValues(form);
    if (!(dcl && dcl->IsLoadingOrBinding()))
        if (TAdditionList* item = form.CurrentGoods()) {
            // The statistical value and the invoice currency of the current item are shown anew,
            // since both may follow from the changed currency.
            form.RebindNode(item->Stat46());
            form.RebindNode(item->Price42Val());
        }
}

// Lets the user pick the country for box 18 and then offers to copy the whole transport entry into
// box 21. The offer follows whatever came of the country choice.
void valuesBox18Click(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGR18 || !dcl->tzGR21)
        return;
    ChooseCountry(form, dcl->tzGR18->CCode, u"Графа 18 - Страна"_s, QString());
    if (ChoiceDialog(false, u"Копировать данные из %1 графы в %2?"_s.arg(18).arg(21), QString(),
                     {u"- Да, копировать"_s, u"- Нет, не копировать"_s}, false, 1) != 1)
        return;
    TTransport* from = dcl->tzGR18;
    TTransport* to = dcl->tzGR21;
    to->Amount->SetText(from->Amount->GetText());
    const TSetSpecial* s = valuesSpecial();
    // With FillSmGraph on, box 21 gets a textual reference to box 18 in place of a copy of the
    // description. The amount and the country code are copied either way.
    to->Descript->SetText(s && s->FillSmGraph && s->FillSmGraph->Value ? u"СМ.ГРАФУ 18"_s
                                                                       : from->Descript->GetText());
    to->CCode->Code()->SetText(from->CCode->Code()->GetText());
    form.RebindNode(to);
}

void valuesBox19Click(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGR19 || dcl->tzGR19->GetState() == fsReadOnly)
        return;
    const QString now = dcl->tzGR19->GetText().trimmed();
    // A blank box counts as in a container.
    const int current = now == u"0"_s ? 2 : 1;
    const int choice = ChoiceDialog(false, u"Графа 19: Товары перемещаются"_s, QString(),
                                    {u"В контейнере"_s, u"Не в контейнере"_s}, false, current);
    // Any other result, such as a dismissed dialog, leaves the box as it was.
    if (choice != 1 && choice != 2)
        return;
    dcl->tzGR19->SetText(choice == 1 ? u"1"_s : u"0"_s);
    form.RebindNode(dcl->tzGR19);
}

// The container rows of box 31 on the user back side ("31", "1"); false when the table would not let go.
bool valuesDeleteContainerRows() {
    QString path = WorkDir;
    // WorkDir may come with or without a trailing separator of either kind. An empty one gives a
    // bare file name.
    if (!path.isEmpty() && !path.endsWith(u'\\') && !path.endsWith(u'/'))
        path += u'/';
    path += u"USERBACK.DBF"_s;
    // Without the table there are no rows to remove, so this counts as success and the user gets
    // no warning.
    if (!QFileInfo::exists(RealPath(path)))
        return true;
    try {
        TLTable table;
        table.SetNormalName(path);
        table.Open();
        // Deleted rows stay in the walk and are recognised by IsDeleted, so rows already marked
        // are passed over rather than deleted twice.
        for (table.GoTop(); !table.Eof(); table.Skip(1))
            if (!table.IsDeleted() && table.GetTrimText(u"PR_GR"_s).trimmed() == u"31"_s &&
                table.GetTrimText(u"D_GR"_s).trimmed() == u"1"_s)
                table.Delete();
        table.Close();
        return true;
    } catch (const std::exception&) {
        // An exception from opening, reading or deleting ends the pass, and the caller turns the
        // false into a warning. Deletions made before the failure are not undone here.
        return false;
    }
}

// Brings the container data of all items in line with box 19. Without a container the numbers are
// erased from the back side and from each item, and the fields are locked; with one the fields are
// opened for input.
void valuesBox19Changed(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGR19)
        return;
    // Only "1" means in a container. Any other text, a blank included, takes the clearing branch
    // below.
    const bool inContainer = dcl->tzGR19->GetText().trimmed() == u"1"_s;
    // The container rows are the declaration's, not an item's: they go in one pass over the table.
    const bool rowsLeft = !inContainer && dcl->ItemCount() > 0 && !valuesDeleteContainerRows();
    // Items are numbered from 1 to ItemCount inclusive. Entries that are not goods items are
    // skipped.
    for (int n = 1; n <= dcl->ItemCount(); ++n) {
        auto* item = dynamic_cast<TAdditionList*>(dcl->Item(n));
        if (!item)
            continue;
        TGoodsDescription* box31 = item->Description();
        if (!inContainer) {
            box31->Containers()->SetText(QString());
            box31->ContNumbers()->SetText(QString());
        }
        for (TValue* v : {box31->Containers(), box31->ContNumbers()})
            v->SetState(inContainer ? fsEditable : fsReadOnly);
    }
    // The items are cleared all the same; the user hears once that rows stayed behind.
    if (rowsLeft)
        rtl::ask(rtl::DlgKind::Warning, QString(),
                 u"Не удалось удалить номера контейнеров с оборотной стороны (USERBACK.DBF)."_s, rtl::mbOK);
    // The menu command for container numbers is available exactly when the fields can be edited.
    if (QAction* numbers = form.findChild<QAction*>(u"mnuG31Cont"_s))
        numbers->setEnabled(inContainer);
    if (!(dcl && dcl->IsLoadingOrBinding()))
        if (TAdditionList* item = form.CurrentGoods()) {
            form.RebindNode(item->Description()->Containers());
            form.RebindNode(item->Description()->ContNumbers());
        }
}

// Shows the new customs office of box 29 and, for an idle document with a code filled in, writes
// it to the back side table, from which the electronic copy is made.
void valuesBox29Changed(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || dcl->IsLoadingOrBinding() || !dcl->tzGR29)
        return;
    form.RebindNode(dcl->tzGR29);
    if (dcl->tzGR29->Code()->GetText().trimmed().isEmpty() || !dcl->IsIdle())
        return;
    TLTable* back = form.BackTable();
    if (!back)
        return;
    // Existing rows in section 2 are replaced only after a Yes; No leaves the back side as it was.
    // If the form has no HasBackRows callback, the row is written without a question.
    if (form.HasBackRows && form.HasBackRows(2) &&
        rtl::ask(
            rtl::DlgKind::Confirmation, u"Заменить данные оборотной стороны?"_s,
            u"Вы изменили код таможни на границе, но для того, чтобы новые данные попали в электронную копию "
            u"ГТД, необходимо скопировать их на оборотную сторону.\r\"Да\" - старые данные будут заменены на "
            u"новые; \"Нет\" - данные на обороте и в электронной копии останутся без изменения, что приведет "
            u"к рассогласованию электронной и твердой копий ГТД."_s,
            rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    WriteBox29Row(dcl, *back, true, 2, 0);
}

// Edits the warehouse licence of box 30 in a dialog. The dialog works on copies, and the model is
// written only after OK, so cancelling leaves the box untouched.
void valuesBox30Click(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || !dcl->tzGR30)
        return;
    TSclad* box30 = dcl->tzGR30;
    // The state of the licence number stands for the whole box: if it is read-only, the dialog
    // does not open and the user gets a notice that can be switched off.
    if (box30->LicNum->GetState() == fsReadOnly) {
        AskOnce(u"FIELD DISABLED"_s, u"В этом режиме поле не заполняется"_s, int(rtl::DlgKind::Information),
                rtl::mbOK, {}, {}, false, u"Больше не выводить это сообщение"_s);
        return;
    }
    TGr30Form dialog(&form);
    dialog.Licence = box30->LicNum->GetText();
    dialog.TypeNumber = box30->TipNum->GetText();
    dialog.Date = box30->LicDate->GetText();
    // The resident is the receiver in box 8 for an import and the sender in box 2 otherwise. Its
    // INN goes to the dialog; a missing party or INN gives an empty string.
    TFirmLabel* domestic = dcl->IsImport() ? dcl->tzGR08 : dcl->tzGR02;
    dialog.ResidentInn = domestic && domestic->Inn ? domestic->Inn->GetText().trimmed() : QString();
    if (dialog.Execute() != rtl::mrOk)
        return;
    // Licence, number and date went into the dialog from the box, while Type and Name are set by
    // the dialog alone. All five are written back together so that they describe the same licence.
    box30->LicNum->SetText(dialog.Licence);
    box30->LicDate->SetText(dialog.Date);
    box30->TipData->SetText(dialog.Type);
    box30->TipNum->SetText(dialog.TypeNumber);
    box30->Name->SetText(dialog.Name);
    form.RebindNode(box30);
}

// Picks the third subsection of box 37 for the current item, passing the button's tooltip to the
// picker. PickExtraRegime writes into the subsection itself and returns false when nothing was
// chosen.
void valuesBox37Click(TFormDclView& form, QObject* sender) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item || !item->Procs37())
        return;
    auto* button = qobject_cast<QWidget*>(sender);
    TValue* third = item->Procs37()->SubSection(3);
    if (!PickExtraRegime(form, button ? button->toolTip() : QString(), third))
        return;
    // The declaration's own box 37 repeats the first goods item, so a choice made for item 1 is
    // copied there; choices for later items are not.
    if (item->Number() == 1 && dcl->tzGR37) {
        dcl->tzGR37->SubSection(3)->SetText(third->GetText());
        form.RebindNode(dcl->tzGR37);
    }
}

// One routine serves both halves of box 43: the valuation method when the flag is true, the
// correction code when it is false. The chosen value is then copied to all goods of the
// declaration.
void valuesBox43Click(TFormDclView& form, bool method) {
    TAdditionList* item = form.CurrentGoods();
    if (!item || !item->Correct43())
        return;
    TValue* value = method ? item->Correct43()->MethodTS : item->Correct43()->CorrectTS;
    if (value->GetState() == fsReadOnly)
        return;
    QStringList lines;
    // Methods run from 1 to 6 and corrections from 0 to 3.
    for (int i = method ? 1 : 0; i <= (method ? 6 : 3); ++i)
        lines << u"- %1 -"_s.arg(i);
    const int choice = ChoiceDialog(
        false, method ? u"Метод определения Таможенной стоимости"_s : u"Cведения о корректировке ТС"_s,
        QString(), lines, false, 1);
    if (choice < 1 || choice > lines.size())
        return;
    // Dialog choices count from 1. For a method that is already the value, while a correction
    // starts at 0 and needs one less: the third line of the correction list stores 2.
    value->SetText(QString::number(method ? choice : choice - 1));
    form.RebindNode(value);
    form.CopyValueToAllGoods(value);
}

// Fills the goods description of box 31 either from the tariff nomenclature by goods code or from
// the car data on the back side.
void valuesBox31Click(TFormDclView& form) {
    TAdditionList* item = form.CurrentGoods();
    if (!item)
        return;
    TGoodsDescription* box31 = item->Description();
    QAction* cars = form.findChild<QAction*>(u"mnuG31Car"_s);
    const bool carsShown = cars && cars->isVisible();
    // Car data counts as present if either the car table or section 3 of the back side has rows.
    // Both callbacks may be unset, which counts as no rows.
    const bool carRows =
        (form.HasCarTableRows && form.HasCarTableRows()) || (form.HasBackRows && form.HasBackRows(3));
    int source = 1;
    // The question is asked only when both sources are possible, with the back side preselected.
    // In other cases the nomenclature is used directly.
    if (carsShown && carRows)
        source = ChoiceDialog(false, u"Откуда брать описание товара?"_s, QString(),
                              {u"Из ТН ВЭД"_s, u"Из оборотной стороны"_s}, false, 2);
    const QString before = box31->GoodDesc()->GetText();
    if (source == 1) {
        const QString code = item->Good()->Code()->GetText().trimmed();
        const QString addCode = item->Good()->CodeAdd()->GetText().trimmed();
        // An additional code narrows the lookup, so it is used whenever the item has one.
        if (addCode.isEmpty())
            box31->CheckDescription(code, true);
        else
            box31->CheckDescriptionBy(code, addCode, true);
    } else if (source == 2) {
        form.RunHandler(u"mnuDescFromAvtoClick"_s, nullptr);
    }
    // Comparing with the text saved earlier avoids a needless rebind when the lookup changed
    // nothing or the dialog was dismissed.
    if (box31->GoodDesc()->GetText() != before)
        form.RebindNode(box31->GoodDesc());
}

// Refreshes the certification row first, then opens section 7 of the back side. The abtnGR44
// button opens it every time; other senders do so only while the section has no rows.
void valuesBox44Click(TFormDclView& form, QObject* sender) {
    UpdateCertificationRow(form);
    const bool fromButton = sender && sender->objectName() == u"abtnGR44"_s;
    if (!fromButton && form.HasBackRows && form.HasBackRows(7))
        return;
    // DclBackSideEditor gives a replaceable function that may be empty; calling an empty one would
    // throw, hence the test.
    if (DclBackSideEditor())
        DclBackSideEditor()(form, 7, 0);
}

// Opens the window that links payment documents to the sums of box B. FBusy keeps a second run
// from starting while the window's event loop lets further clicks through.
void valuesPaymentOrders(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || form.FBusy)
        return;
    form.FBusy = true;
    // The destructor clears FBusy on each way out, including the early return below and an
    // exception; otherwise the command would stay blocked for the life of the form.
    struct TValuesBusyEnd {
        TFormDclView& form;
        ~TValuesBusyEnd() { form.FBusy = false; }
    } end{form};
    // The sums to be paid come from box B, so without a finished calculation there is nothing to
    // link.
    if (!dcl->KeyBCounted->GetAsBoolean()) {
        rtl::ask(
            rtl::DlgKind::Error, u"Графа В не расчитана."_s,
            u"К сожалению у Вас не рассчитана графа В и нет возможности определить суммы, на которые "
            u"необходимо набрать платежные документы.\rРассчитайте графу В, а затем снова выберите данное "
            u"действие."_s,
            rtl::mbOK);
        return;
    }
    const TPaymentLinkRun run = DclPaymentLinkWindow() ? DclPaymentLinkWindow()(form) : TPaymentLinkRun{};
    if (run.Result == rtl::mrYes && dcl->tzGRB)
        form.RebindNode(dcl->tzGRB);
    // Checked apart from the result, because links may have changed even if the window was not
    // closed with Yes.
    if (run.Changed)
        dcl->SetModified(true);
}

// Runs the customs value split with its own dialog, under the same FBusy lock as the payment
// window.
void valuesCustomsValueSplit(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl || form.FBusy)
        return;
    {
        // Locals are destroyed in reverse order: the dialog view goes first, then FBusy is
        // cleared, and the focus comes back last, when the form accepts commands again.
        TValuesFocusScope focus(form);
        form.FBusy = true;
        struct TValuesBusyEnd {
            TFormDclView& form;
            ~TValuesBusyEnd() { form.FBusy = false; }
        } end{form};
        TCostSplitDialogView view(*dcl, &form);
        RunCustomsValueSplit(*dcl, &view, QString(), !form.FOpened);
    }
    if (dcl->IsIdle()) {
        QPointer<TFormDclView> guard(&form);
        // The refresh waits for the next turn of the event loop, after this handler has returned.
        // The form is the timer's context and the QPointer is tested as well, so a form closed in
        // between is not touched.
        QTimer::singleShot(0, &form, [guard] {
            if (guard)
                guard->RefreshView();
        });
    }
}

// Recalculates the payment totals of box 47. The focus scope commits the open editor first, so
// that a number still being typed is part of the sums.
void valuesTotals47(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl)
        return;
    TValuesFocusScope focus(form);
    dcl->RecalcPayments(true);
    if (TAdditionList* item = form.CurrentGoods()) {
        form.RebindNode(item->Total47());
        form.RebindNode(item->TotalB());
    }
    form.RebindNode(dcl->tzGR47_Totl);
    if (dcl->tzGRB)
        form.RebindNode(dcl->tzGRB->Total());
}

// Switches the engine power of the current item between horsepower and kilowatts. Only the unit
// code changes; the number stays as entered.
void valuesPowerUnit(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item)
        return;
    TEdIzm* power = item->Description()->AutoPower();
    if (!power || power->Amount()->GetState() == fsReadOnly)
        return;
    const QString unit = power->Code()->GetText().trimmed();
    // Code "214" is kilowatts and "251" horsepower. Any other code, a blank included, preselects
    // horsepower.
    const int choice = ChoiceDialog(true, u"Укажите, в каких единицах указана мощность"_s, QString(),
                                    {u"л.с."_s, u"кВт"_s}, false, unit == u"214"_s ? 2 : 1);
    if (choice != 1 && choice != 2)
        return;
    const QString wanted = choice == 1 ? u"251"_s : u"214"_s;
    if (wanted == unit)
        return;
    power->Code()->SetText(wanted);
    form.RebindNode(power);
    // A changed unit makes the item's finished payment calculation outdated, so its Counted mark
    // is removed and the payments are highlighted. An item not yet counted needs neither.
    if (item->Counted()->GetAsBoolean()) {
        dcl->SetPaymentsHighlight(&form, 1);
        item->Counted()->SetAsBoolean(false);
    }
}

}  // namespace

// Carries the invoice value of each item into its box 45 and has the payments of each item looked
// at again. It walks the declaration by moving its current item, so callers must expect handlers
// to run with other items current for a while.
void TransferInvoiceValues(TFormDclView& form) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl)
        return;
    const int remembered = dcl->CurrentItemIndex();
    // Puts the current item back on any exit, even by exception; otherwise the user would end up
    // on the last item of the walk.
    struct TValuesRestoreItem {
        TDclMainInternal& dcl;
        int item;
        ~TValuesRestoreItem() { dcl.SetCurrentItem(item); }
    } restore{*dcl, remembered};
    const bool fixedMode = form.FFillMode == 11 || form.FFillMode == 39;
    int answer = 0;  // undecided; 6 take, 7 leave
    for (int n = 1; n <= dcl->ItemCount(); ++n) {
        // GR47HaveChanged below gets the form but no item, so the item has to be made current
        // first.
        dcl->SetCurrentItem(n);
        auto* item = dynamic_cast<TAdditionList*>(dcl->CurrentItem());
        if (!item)
            continue;
        const double amount = valuesInvoiceInBox45(*item);
        TValue* box45 = item->CustomsPrice()->Current()->SummaVal();
        // A zero invoice value does not erase box 45, and an equal amount needs no transfer and
        // raises no question.
        if (amount != 0 && box45->GetAsFloat() != amount) {
            if (fixedMode)
                answer = 7;
            else if (box45->GetAsFloat() == 0 || dcl->GetDocKind() == 154)
                answer = 6;
            else if (answer == 0)
                answer =
                    AskOnce(
                        u"AutoFill"_s,
                        u"Переносить фактурную стоимость в 45-ю графу\rнесмотря на то, что она заполнена?"_s,
                        int(rtl::DlgKind::Confirmation), rtl::mbYes | rtl::mbNo, {},
                        u"Графа 45 не пуста"_s) == rtl::mrYes
                        ? 6
                        : 7;
            if (answer == 6) {
                box45->SetAsFloat(amount);
                // Only the item the user was on is visible, so only its box 45 is shown anew.
                if (n == remembered)
                    form.RebindNode(box45);
            }
        }
        // Called for each goods item, whether or not its box 45 changed, since a new currency or
        // rate can affect payments by itself.
        GR47HaveChanged(form, nullptr);
    }
}

// Decides whether an offered duty preference may stand. False means reject the edit; true means
// accept the text, which may have been rewritten on the way, so the caller must use the changed
// text. While the document is binding, nothing is checked and the text stays as it is.
bool CheckDutyPreference(TFormDclView& form, const QString& oldText, QString& text) {
    TDclMainInternal* dcl = form.Declaration();
    TAdditionList* item = form.CurrentGoods();
    if (!dcl || !item || dcl->GetState() == dsBinding)
        return true;
    // Uppercased in place, so the letter comparisons work for lowercase input and the caller gets
    // the uppercase text too.
    text = text.toUpper();
    // Applies to exports only. The text must occur within the letter list, and blank text is
    // excluded because an empty string is found in any string.
    if (dcl->IsExport() && !text.trimmed().isEmpty() && u"ГДЕЖЗЛТУФ"_s.contains(text.trimmed())) {
        rtl::ask(rtl::DlgKind::Error, u"Ошибочная преференция?"_s,
                 u"Данная преференция для экспорта неуместна."_s, rtl::mbOK);
        return false;
    }
    // All remaining checks concern preference "Б"; other preferences are accepted here.
    if (!text.startsWith(u'Б'))
        return true;
    TSpravPart* duty = item->Prefer()->Tax;
    const TBaseList* duties = item->Ranges().List(rkDuty);
    const TBaseItem* chosen = item->Ranges().CurrentItem(rkDuty);
    // The zero-rate case needs exactly one duty entry with both its rate and its additional rate
    // at zero. With several entries the duty depends on the choice, so the suggestion would be
    // premature.
    if (duties && duties->Items.size() == 1 && chosen && chosen->Rate == 0 && chosen->PlusRate == 0) {
        if (rtl::ask(
                rtl::DlgKind::Confirmation, u"Некорректная преференция."_s,
                u"Ставка пошлины для данного кода товара равна нулю, поэтому для такого товара справедлива "
                u"преференция \"О\".\rУстановить преференцию \"О\" для пошлины?"_s,
                rtl::mbYes | rtl::mbNo) == rtl::mrYes) {
            // Both places need the new letter: the model's duty part and the offered text the
            // caller will take. After No the offered "Б" is accepted unchanged.
            duty->SetTextDirect(u"О"_s);
            text = u"О"_s;
        }
        return true;
    }
    const QString origin = item->Country34()->Code()->GetText().trimmed();
    // For an import with origin 980, the trading country (box 11) and the dispatch country (box
    // 15) must match the origin. Example: box 11 is 980 and box 15 is 276, so the user is asked.
    // Yes sets both boxes to 980 and accepts; No restores the old preference and rejects. A
    // missing box counts as a mismatch.
    if (item->IsImport() && origin == u"980"_s) {
        const QString c11 = dcl->tzGR11 ? dcl->tzGR11->Code()->GetText().trimmed() : QString();
        const QString c15 = dcl->tzGR15 ? dcl->tzGR15->Code()->GetText().trimmed() : QString();
        if (c11 == origin && c15 == origin)
            return true;
        if (rtl::ask(
                rtl::DlgKind::Confirmation, u"Найдены несоответствия стран."_s,
                u"Указанная Вами преференция справедлива только при совпадении страны происхождения, "
                u"торгующей и отправления.\rНеобходимо отказаться от указанной преференции или все страны "
                u"сделать равными стране происхождения.\r\"Да\" - страны торгующая и отправления становятся "
                u"равными стране происхождения, \"Нет\" - преференция не устанавливается."_s,
                rtl::mbYes | rtl::mbNo) == rtl::mrYes) {
            for (TCountry* box : {dcl->tzGR11, dcl->tzGR15})
                if (box) {
                    box->Code()->SetText(origin);
                    form.RebindNode(box);
                }
            return true;
        }
        duty->SetTextDirect(oldText);
        return false;
    }
    // Here "Б" does not meet its conditions, and the outcome depends on what the model holds. If
    // it holds "О" and "Б" is offered, a warning appears and the text goes back to "О". If it
    // already holds "Б", the user may insist with OK or cancel, which restores the old text and
    // rejects.
    const QString current = duty->GetText().trimmed();
    if (text.trimmed() != current) {
        rtl::ask(
            rtl::DlgKind::Warning, u"Установлена преференция \"%1\""_s.arg(current),
            u"Преференция пошлины \"Б\" применяется для товаров, ввозимых и происходящих из Украины. У Вас "
            u"найдено невыполнение этих условий."_s,
            rtl::mbOK);
        text = current;
        return true;
    }
    if (rtl::ask(
            rtl::DlgKind::Confirmation, u"Ошибочная преференция?"_s,
            u"Преференция пошлины \"Б\" применяется для товаров, ввозимых и происходящих из Украины. У Вас "
            u"найдено невыполнение этих условий.\rКлавиша \"Ок\" - устанавливает преференцию \"Б\" вне "
            u"зависимости от условий. Клавиша \"Отмена\" - отменяет действие."_s,
            rtl::mbOK | rtl::mbCancel) == rtl::mrOk)
        return true;
    duty->SetTextDirect(oldText);
    return false;
}

// Returns a reference to one shared function, so another window can be put in its place. The
// default gathers the declaration's data, runs the link window and reports its result. It expects
// a form with a declaration, which valuesPaymentOrders checks beforehand.
std::function<TPaymentLinkRun(TFormDclView& form)>& DclPaymentLinkWindow() {
    static std::function<TPaymentLinkRun(TFormDclView&)> window = [](TFormDclView& form) {
        TDclMainInternal* dcl = form.Declaration();
        TSourceData source;
        source.ByKinds = 1;
        source.DocKind = dcl->Kind();
        source.LinkTable = dcl->PaymentLinkTable();
        if (dcl->tzGRB)
            for (int n = 1; n <= dcl->tzGRB->FTable()->RowCount(); ++n)
                source.BoxBRows.push_back(dcl->tzGRB->FTable()->RowItem(n));
        // A missing archive number and one that is not a number both give key 0.
        source.DocKey = dcl->ArchNumber() ? dcl->ArchNumber()->GetText().trimmed().toInt() : 0;
        // The index in this array is the index in PartyInn and PartyOkpo, so the order of boxes 2,
        // 8, 9 and 14 must be kept. A missing party leaves its slot at the default without
        // shifting the others.
        const std::array<TFirmLabel*, 4> parties{dcl->tzGR02, dcl->tzGR08, dcl->tzGR09, dcl->tzGR14};
        for (size_t i = 0; i < parties.size(); ++i)
            if (parties[i]) {
                source.PartyInn[i] = parties[i]->Inn ? parties[i]->Inn->GetText() : QString();
                source.PartyOkpo[i] = parties[i]->Okpo ? parties[i]->Okpo->GetText() : QString();
            }
        source.IsImport = dcl->IsImport() ? 1 : 0;
        source.DateOp = dcl->OperationDate() ? dcl->OperationDate()->GetText() : QString();
        source.TimeOp = dcl->OperationTime() ? dcl->OperationTime()->GetText() : QString();
        TfrmPltLink window(source, &form);
        TPaymentLinkRun run;
        run.Result = window.Execute();
        // Links are saved only after Yes, and LinksChanged is read after the saving.
        if (run.Result == rtl::mrYes)
            window.SaveLinks();
        run.Changed = window.LinksChanged();
        return run;
    };
    return window;
}

// Registers the handlers under the names the form uses to run them. The lambdas keep a plain
// pointer to the form, which holds as long as they stay in that form's own table. Installing again
// replaces the entries with the same names.
void InstallValuesHandlers(TFormDclView& form) {
    TFormDclView* f = &form;
    QHash<QString, TDclHandler>& h = form.Handlers;
    h[u"dbeFV35Change"_s] = [f](const TDclEvent& e) { valuesGrossChange(*f, e); };
    h[u"dbeFV42Change"_s] = [f](const TDclEvent& e) { valuesInvoiceChange(*f, e); };
    h[u"dbeFV45Change"_s] = [f](const TDclEvent& e) {
        TDclMainInternal* dcl = f->Declaration();
        if (!dcl || !e.OldValue || !e.NewValue)
            return;
        // An edit that changes nothing but outer spaces is refused through Action, so it does not
        // set off the refresh below.
        if (e.OldValue->trimmed() == e.NewValue->trimmed()) {
            if (e.Action)
                *e.Action = false;
            return;
        }
        // For document kinds 0 and 154 the statistical value of the item and the total in box 12
        // are shown anew after a real change of box 45.
        if (dcl->GetDocKind() == 0 || dcl->GetDocKind() == 154) {
            if (TAdditionList* item = f->CurrentGoods())
                f->RebindNode(item->Stat46());
            f->RebindNode(dcl->tzGR12);
        }
    };
    h[u"abtnFV42NVClick"_s] = [f](const TDclEvent&) {
        if (TAdditionList* item = f->CurrentGoods())
            ChooseCurrency(*f, item->Price42Val());
    };
    h[u"abtnCountry22Click"_s] = [f](const TDclEvent&) {
        if (TDclMainInternal* dcl = f->Declaration(); dcl && dcl->tzGR22a)
            ChooseCurrency(*f, dcl->tzGR22a);
    };
    h[u"dbeFV22HaveChanged"_s] = [f](const TDclEvent& e) { valuesBox22Changed(*f, e.Sender); };
    // Compares as numbers, not as text: a rate merely written differently is refused as an edit,
    // so it does not lead on to the rate questions of valuesBox22Changed.
    h[u"dbeFV23Change"_s] = [](const TDclEvent& e) {
        if (e.OldValue && e.NewValue && e.Action && NumTextsEqual(*e.OldValue, *e.NewValue))
            *e.Action = false;
    };
    h[u"abtnFV18BClick"_s] = [f](const TDclEvent&) { valuesBox18Click(*f); };
    h[u"abtnTransp25Click"_s] = [f](const TDclEvent& e) {
        TDclMainInternal* dcl = f->Declaration();
        auto* button = qobject_cast<QWidget*>(e.Sender);
        if (!dcl || !button)
            return;
        // One handler serves two buttons: tag 26 selects box 26, and any other tag selects box 25.
        TSpravValue* box = vcl::tag(button) == 26 ? dcl->tzGR26 : dcl->tzGR25;
        if (box)
            PickTransportKind(*f, button->toolTip(), box->Code());
    };
    h[u"abtnFV19Click"_s] = [f](const TDclEvent&) { valuesBox19Click(*f); };
    h[u"dbeFV19HaveChanged"_s] = [f](const TDclEvent&) { valuesBox19Changed(*f); };
    h[u"dbeFV15AChange"_s] = [f](const TDclEvent& e) {
        TDclMainInternal* dcl = f->Declaration();
        if (!dcl || dcl->IsLoadingOrBinding() || !e.OldValue || !e.NewValue ||
            e.OldValue->trimmed() == e.NewValue->trimmed())
            return;
        {
            // The binding state covers only the redisplay, so handlers that test it do not take
            // the redisplay for an edit. It must end before GR47HaveChanged, which is to see the
            // real change.
            TDocStateScope binding(*dcl, dsBinding, dcl->GetState());
            f->RebindNode(dcl->tzGR15);
        }
        GR47HaveChanged(*f, e.Sender);
    };
    h[u"dbeFV17HaveChanged"_s] = [f](const TDclEvent&) {
        TDclMainInternal* dcl = f->Declaration();
        if (!dcl || dcl->IsLoadingOrBinding())
            return;
        // Lasts to the end of the lambda, so showing box 17 anew is not taken for another edit.
        TDocStateScope binding(*dcl, dsBinding, dcl->GetState());
        f->RebindNode(dcl->tzGR17);
    };
    h[u"abtnCustom29Click"_s] = [f](const TDclEvent&) {
        if (DclBackSideEditor())
            DclBackSideEditor()(*f, 2, 0);
    };
    h[u"dbeFV29BHaveChanged"_s] = [f](const TDclEvent&) { valuesBox29Changed(*f); };
    h[u"abtnFV30Click"_s] = [f](const TDclEvent&) { valuesBox30Click(*f); };
    h[u"abtnFV54AClick"_s] = [f](const TDclEvent& e) {
        // The open editor is committed first, so that a half-typed value is not left pending when
        // the date picker writes its own.
        f->CommitEditor(false);
        PickDate(*f, e.Sender, true);
    };
    h[u"abtnFV37CClick"_s] = [f](const TDclEvent& e) { valuesBox37Click(*f, e.Sender); };
    h[u"abtnGR43AClick"_s] = [f](const TDclEvent&) { valuesBox43Click(*f, true); };
    h[u"abtnGR43Click"_s] = [f](const TDclEvent&) { valuesBox43Click(*f, false); };
    h[u"dbeFV31AGChange"_s] = [f](const TDclEvent& e) {
        TDclMainInternal* dcl = f->Declaration();
        // Box 6 is shown anew only after a real change of the text, not for added spaces.
        if (dcl && e.OldValue && e.NewValue && e.OldValue->trimmed() != e.NewValue->trimmed())
            f->RebindNode(dcl->tzGR06);
    };
    h[u"abtnFV31CClick"_s] = [f](const TDclEvent&) { valuesBox31Click(*f); };
    h[u"abtnGR44Click"_s] = [f](const TDclEvent& e) { valuesBox44Click(*f, e.Sender); };
    h[u"mnuPlatClick"_s] = [f](const TDclEvent&) { valuesPaymentOrders(*f); };
    h[u"mnuTamCostClick"_s] = [f](const TDclEvent&) { valuesCustomsValueSplit(*f); };
    h[u"abtnCalc47TotalClick"_s] = [f](const TDclEvent&) { valuesTotals47(*f); };
    h[u"dbeFV36BChange"_s] = [f](const TDclEvent& e) {
        if (!e.NewValue)
            return;
        // The offered text is passed by reference, so a preference corrected by the check reaches
        // the editor. A missing old value becomes an empty string.
        const bool accepted = CheckDutyPreference(*f, e.OldValue ? *e.OldValue : QString(), *e.NewValue);
        if (!accepted && e.Action)
            *e.Action = false;
    };
    h[u"abtnFV31_PWRNClick"_s] = [f](const TDclEvent&) { valuesPowerUnit(*f); };
    h[u"dbeFV330Change"_s] = [f](const TDclEvent& e) {
        TAdditionList* item = f->CurrentGoods();
        // Payments are looked at again only if the additional goods code reports a modification,
        // which keeps plain redisplays from setting off that work.
        if (item && item->Good()->CodeAdd()->TakeModified()) {
            f->RebindNode(item->Good()->CodeAdd());
            GR47HaveChanged(*f, e.Sender);
        }
    };
    h[u"dbeFV42NVChange"_s] = [f](const TDclEvent&) {
        if (TAdditionList* item = f->CurrentGoods(); item && item->Price42Val())
            item->ChildChanged(item->Price42Val());
    };
}
