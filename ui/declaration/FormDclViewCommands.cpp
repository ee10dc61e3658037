// The declaration window's remaining box commands: its book of operations and document manager menu
// items, the copy of box 25 into box 26, the bank blocks of boxes A and 28, the kinds of box 30, the
// reference pickers of boxes 31, 37 and 39, and the row lists of the sources of purchase and the acts
// of box 27, which show one row at a time under a row number.
#include "ui/declaration/DclBoxCommands.h"
#include "ui/declaration/FormDclView.h"

#include "core/ui/AskOnce.h"
#include "core/ui/ChoiceDialog.h"
#include "core/ui/ExtLabelVar.h"
#include "model/boxes/GraphA.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FromWhere.h"
#include "model/declaration/FromWhereTable.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/books/Sprav.h"
#include "ui/docwindow/DocManager.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/kit/Unwired.h"

#include <QAbstractButton>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

namespace {

// Text that does not parse as a number, the empty text included, counts as 0, so a blank account
// adds nothing to the total.
double cmdNumber(const QString& text) {
    return text.trimmed().toDouble();
}

// A row list of the window: the table and its controls by the counter's field ("G31_I", "G27_I").
struct TCmdRowList {
    // Borrowed from the declaration or its current goods item. It is null when there is no
    // declaration or the current item is not a goods item, so users test it before touching a row.
    TBackTableWithCounter* Table = nullptr;
    QString Field;
};

// With sources set, the list belongs to the current goods item and changes with it; otherwise it
// is the declaration's own table of box 27. The handlers therefore look it up anew on each command
// and do not keep it between two clicks.
TCmdRowList cmdRowList(TFormDclView& form, bool sources) {
    TDclMainInternal* dcl = form.Declaration();
    if (!dcl)
        return {};
    if (sources) {
        // The cast gives null for a current item of another type or for none at all, and the list
        // then comes back without a table.
        auto* goods = dynamic_cast<TAdditionList*>(dcl->CurrentItem());
        return {goods ? goods->Sources() : nullptr, u"G31_I"_s};
    }
    return {dcl->tzGR27, u"G27_I"_s};
}

// The up-down asked to move from the current row: only while idle, one row within the filled rows and
// the blank one after them.
void cmdRowStep(TFormDclView& form, QSpinBox* upDown, bool sources) {
    // The up-down has already changed its own value when this runs. Only the direction of the
    // difference is used, so from row 2 of 3 a value of 3 and a value of 7 both lead to row 3.
    TDclMainInternal* dcl = form.Declaration();
    const TCmdRowList list = cmdRowList(form, sources);
    // A value that changes while the declaration is in any state but idle is not taken as a
    // request to move.
    if (!dcl || !list.Table || !upDown || dcl->GetState() != dsIdle)
        return;
    // A row number of 0 or less counts as row 1, which also covers a list that has no rows yet.
    const int row = std::max(1, list.Table->tzCurrRow->GetAsInteger());
    const int direction = upDown->value() - row;
    int next = row;
    // Comparing the count with the current row lets the step reach the blank row and no further:
    // with 3 filled rows, row 3 goes on to 4, but from 4 the test 3 >= 4 fails and the row stays.
    if (direction > 0 && list.Table->RowCount() >= row)
        next = row + 1;
    else if (direction < 0 && row >= 2)
        next = row - 1;
    // The move was refused, so the up-down is put back to the real row. Its signals are blocked
    // meanwhile, or setting the value would come back here as another request.
    if (next == row) {
        const QSignalBlocker quiet(upDown);
        upDown->setValue(row);
        return;
    }
    // The editor is committed while the old row is still current; after the row number has
    // changed, its text would belong to the wrong row.
    form.CommitEditor(true);
    QWidget* keep = form.CurrentControl();
    {
        // Changing the number and binding the controls happen in the binding state, so that
        // handlers which ask for it do not take the refresh for user input. The braces end that
        // state before the focus is restored.
        TDocStateScope hold(*dcl, dsBinding, dcl->GetState());
        list.Table->tzCurrRow->SetAsInteger(next);
        list.Table->BindControls(&form);
    }
    form.RestoreFocus(keep);
}

void cmdDeleteRow(TFormDclView& form, bool sources) {
    TDclMainInternal* dcl = form.Declaration();
    const TCmdRowList list = cmdRowList(form, sources);
    // With no filled row there is nothing to delete, and the declaration is not marked as
    // modified.
    if (!dcl || !list.Table || list.Table->RowCount() < 1)
        return;
    form.CommitEditor(true);
    QWidget* keep = form.CurrentControl();
    // The destructor does the closing work, so it also runs if removing or binding a row throws.
    // The state scopes below are declared later and thus end earlier: the modified mark and the
    // focus come after the binding state is over.
    struct TAfter {
        TFormDclView& form;
        TDclMainInternal* dcl;
        QWidget* keep;
        ~TAfter() {
            dcl->SetModified(true);
            form.RestoreFocus(keep);
        }
    } after{form, dcl, keep};
    const int row = std::max(1, list.Table->tzCurrRow->GetAsInteger());
    // A null row put at this position removes it; the count is read again below for that reason.
    list.Table->PutRow(row, nullptr);
    // After the last row is deleted its number no longer exists: with 3 rows, deleting row 3
    // leaves 2, and 2 < 3 moves the number back to 2. Deleting row 2 of 3 keeps number 2. Row 1
    // stays 1 even when the list becomes empty.
    if (row > 1 && list.Table->RowCount() < row) {
        TDocStateScope hold(*dcl, dsBinding, dcl->GetState());
        list.Table->tzCurrRow->SetAsInteger(row - 1);
    }
    TDocStateScope hold(*dcl, dsBinding, dcl->GetState());
    list.Table->BindControls(&form);
}

}  // namespace

TBrokOpFormMaker& BrokOpFormMaker() {
    // The maker is empty until someone assigns it through the returned reference, and it must be
    // set before the book of operations is asked for.
    static TBrokOpFormMaker maker;
    return maker;
}

std::unique_ptr<TBrokOpWindow> GetBrokOpForm(QWidget* owner) {
    // Without a maker the gap is reported and null is returned, so the caller has to test the
    // result. A window that is returned belongs to the caller and closes with its pointer.
    if (!BrokOpFormMaker()) {
        ReportUnwired(u"BrokOpFormMaker"_s, true);
        return nullptr;
    }
    return BrokOpFormMaker()(owner);
}

QString Box28Total(const QString& a, const QString& b, const QString& c) {
    // Fifteen significant digits hide the binary remainder of a sum, so 0.1 and 0.2 give "0.3",
    // and trailing zeros go: "100.50", "20" and an empty text give "120.5". Three empty texts give
    // "0". From 1e15 upwards the format turns to exponent notation.
    return QString::number(cmdNumber(a) + cmdNumber(b) + cmdNumber(c), 'g', 15);
}

void InstallBoxCommandHandlers(TFormDclView& form) {
    // The handlers keep this bare pointer. They are stored in the window itself, so they are meant
    // to be run only while it exists.
    TFormDclView* self = &form;

    // The broker's book of operations takes the declaration; an OK writes the archived copy again.
    form.Handlers[u"N13Click"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl)
            return;
        // The dollar rate is filled in before the book opens, and only when it is still 0; a rate
        // already in the declaration is kept.
        if (dcl->FV_Dollar->GetAsFloat() == 0 && self->FUsdItem)
            dcl->FV_Dollar->SetAsFloat(self->FUsdItem->Kurs()->GetAsFloat());
        std::unique_ptr<TBrokOpWindow> book = GetBrokOpForm(self);
        // A missing book, one that is not ready and any result but OK leave the archive flag
        // alone. After an OK the declaration is bound again, so that the window shows what the
        // book may have changed in it.
        if (book && book->Ready() && book->RunForDocument(dcl) == rtl::mrOk) {
            self->FArchiveUpdatePending = true;
            self->RebindNode(dcl);
        }
    };

    // Documents on the declaration's basis: one never archived is saved first, or knowingly not.
    form.Handlers[u"mnuDocManClick"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl)
            return;
        // No key value, or a number of 0 or less, means that the declaration has no archive number
        // yet.
        if (!dcl->KeyValue() || dcl->KeyValue()->GetAsInteger() <= 0) {
            const int answer = rtl::ask(rtl::DlgKind::Warning, QString(),
                                        u"Этой декларации архивный номер еще не присвоен.\rСозданные документы не будут к ней привязаны.\rСохранить документ?"_s,
                                        rtl::mbYes | rtl::mbNo | rtl::mbIgnore);
            // Yes goes on only if the save succeeds and Ignore goes on without saving. No, like
            // closing the question, gives up the whole command.
            if (answer == rtl::mrYes) {
                if (!self->SaveCommand(false, false))
                    return;
            } else if (answer != rtl::mrIgnore) {
                return;
            }
        }
        // Text still in the editor is committed first, so that the document manager gets the
        // declaration with it.
        self->CommitEditor(true);
        DocManager()->SetSource(dcl);
    };
    // Only a visible manager whose source is of the given kind is refreshed; a hidden one or one
    // working from another kind of document is left as it is.
    self->RefreshDocManager = [](int kind) {
        TfrmDocMan* manager = FindDocManager();
        if (manager && manager->isVisible() && manager->Source() && manager->Source()->Kind() == kind)
            manager->Refresh();
    };

    // Box 25 into box 26: silent in the fill modes 4 to 7, asked in the others.
    form.Handlers[u"dbeFV25HaveChanged"_s] = [self](const TDclEvent& event) {
        TDclMainInternal* dcl = self->Declaration();
        // Box 26's own edits stay its own.
        if (!dcl || dcl->IsLoadingOrBinding() || !self->isVisible() || !dcl->tzGR25 || !dcl->tzGR26 ||
            (event.Sender && event.Sender->objectName() == u"dbeFV26"))
            return;
        // Outside modes 4 to 7 only answer 1, the first choice, copies. The second choice and a
        // dismissed dialog leave box 26 unchanged.
        const int mode = self->FFillMode;
        if (mode < 4 || mode > 7) {
            const int answer = ChoiceDialog(false, QString(), u"Копировать данные из %1 графы в %2?"_s.arg(25).arg(26),
                                            {u"- Да, копировать"_s, u"- Нет, не копировать"_s});
            if (answer != 1)
                return;
        }
        dcl->tzGR26->Assign(dcl->tzGR25);
        dcl->tzGR26->BindControls(self);
    };

    // Box A's banks, each block with the other as the alternative; box 50's accounts have no bank here.
    form.Handlers[u"abtnGRA_RubBClick"_s] = [self](const TDclEvent& event) {
        TDclMainInternal* dcl = self->Declaration();
        if (!dcl || !dcl->tzGRA || !event.Sender)
            return;
        // The tag selects the block to fill, and the other block is passed second. Any other tag
        // does nothing.
        const int tag = vcl::tag(event.Sender);
        if (tag == 1)
            ChooseBankDetails(*self, dcl->tzGRA->DeclRub(), dcl->tzGRA->DeclVal());
        else if (tag == 2)
            ChooseBankDetails(*self, dcl->tzGRA->DeclVal(), dcl->tzGRA->DeclRub());
    };

    // Free text in box 28: the deal passport's mask goes.
    form.Handlers[u"abtnGR28ClrMaskClick"_s] = [self](const TDclEvent&) {
        if (TDclMainInternal* dcl = self->Declaration(); dcl && dcl->tzGR28) {
            // Kind -1 is the setting without the mask; binding afterwards makes the controls of
            // the box follow it.
            dcl->tzGR28->SetKind(-1);
            dcl->tzGR28->BindControls(self);
        }
    };
    if (auto* button = form.findChild<QAbstractButton*>(u"abtnGR28ClrMask"_s))
        button->setToolTip(u"Снятие маски номера паспорта сделки\r\nдля ввода в 28-ю графу произвольного текста"_s);

    // The box 28 total follows its three accounts.
    form.Handlers[u"dbeG285AHaveChanged"_s] = [self](const TDclEvent&) {
        TDclMainInternal* dcl = self->Declaration();
        TBank* bank = dcl ? dcl->tzGR28 : nullptr;
        if (!bank || !bank->G285)
            return;
        // An account that does not exist is treated as an empty text and so counts as 0 in the
        // total.
        const auto text = [](const TValue* v) { return v ? v->GetText() : QString(); };
        // The total is overwritten on each change of an account, so a total typed by hand lasts
        // only until the next such change.
        bank->G285->SetText(Box28Total(text(bank->G285A), text(bank->G285B), text(bank->G285C)));
        bank->BindControls(self);
    };
    // The other two accounts run the handler of the first, which reads all three anyway. A label
    // that already has its own change handler keeps it.
    for (const QString& name : {u"dbeG285B"_s, u"dbeG285C"_s})
        if (auto* label = form.findChild<TExtLabelVar*>(name); label && !label->OnHaveChanged)
            label->OnHaveChanged = [self](TExtLabelVar* s) { self->RunHandler(u"dbeG285AHaveChanged"_s, s); };

    // The kind of information of box 30.
    form.Handlers[u"abtnFV30AClick"_s] = [self](const TDclEvent& event) {
        TValue* item = event.Sender ? ControlValue(*self, event.Sender, 5, 5) : nullptr;
        if (!item)
            return;
        // A box not filled in this regime gets a notice instead of the choice, and the user can
        // switch the notice off for later clicks.
        if (item->GetState() == fsHidden || item->GetState() == fsNotApplicable) {
            AskOnce(u"FIELD DISABLED"_s, u"В этом режиме поле не заполняется"_s, int(rtl::DlgKind::Information),
                    rtl::mbOK, {}, {}, false, u"Больше не выводить это сообщение"_s);
            return;
        }
        // The dialog counts from 1 and the list from 0. A text found at index 2 preselects choice
        // 3, while a text not in the list gives -1 and so 0, which preselects none.
        const int current = int(kBox30Kinds.indexOf(item->GetText().trimmed()));
        const int answer = ChoiceDialog(true, item->GetCaption(), QString(), kBox30Kinds, false, current + 1);
        // The range test keeps out a cancelled dialog and protects the list access: answer 2 takes
        // the element at index 1.
        if (answer >= 1 && answer <= kBox30Kinds.size()) {
            item->SetText(kBox30Kinds.at(answer - 1));
            item->BindControls(self);
        }
    };

    // The military category of the goods.
    form.Handlers[u"abtnFV31_10Click"_s] = [self](const TDclEvent& event) {
        TValue* item = event.Sender ? ControlValue(*self, event.Sender, 5, 5) : nullptr;
        if (!item)
            return;
        QString result;
        PickFromSprav(*self, u"Категория тов.воен.назнач (Классификатор)"_s, u"KATEGWAR.DBF"_s, QString(), QString(),
                      {}, result, item, QString(), QString(), u"KOD"_s);
    };

    // The quota currency of box 39.
    form.Handlers[u"abtnFV39VCClick"_s] = [self](const TDclEvent& event) {
        TValue* item = event.Sender ? ControlValue(*self, event.Sender, 5, 5) : nullptr;
        // Unlike box 30, a currency that is not applicable is passed over without a notice.
        if (item && item->GetState() != fsNotApplicable)
            ChooseCurrencyOfButton(*self, event.Sender);
    };

    // The previous regime of box 37, from the regimes of the direction.
    form.Handlers[u"abtnFV37BClick"_s] = [self](const TDclEvent& event) {
        TDclMainInternal* dcl = self->Declaration();
        TValue* item = event.Sender ? ControlValue(*self, event.Sender, 5, 5) : nullptr;
        if (!dcl || !item)
            return;
        // A disabled box can still be changed from its button, but only after a Yes. When the box
        // is enabled or not found, the question is skipped.
        if (const auto* box = self->findChild<QWidget*>(u"dbeFV37B"_s); box && !box->isEnabled() &&
            rtl::ask(rtl::DlgKind::Information, QString(),
                     u"Выбранное поле в данном режиме не редактируется.\rВы действительно хотите его редактировать?"_s,
                     rtl::mbYes | rtl::mbCancel) != rtl::mrYes)
            return;
        TfrmSprav book(self);
        QString name, result;
        // The direction of the declaration selects the import or the export regimes, and the
        // current text goes along as the value to start from.
        book.ExecuteEx(u"Предыдущий режим/спец.таможпроцедура"_s, u"CST_REJ.DBF"_s, QString(), QString(), QString(),
                       dcl->IsImport() ? u"IMP"_s : u"EXP"_s, item->GetText().trimmed(), name, 0, result);
        // Both an OK and a text that is not blank are needed, so a cancelled book cannot wipe the
        // regime already entered.
        if (book.result() == rtl::mrOk && !result.trimmed().isEmpty()) {
            item->SetText(result.trimmed());
            item->BindControls(self);
        }
    };

    // The source of purchase of the current row from the domestic book.
    const TDclHandler source = [self](const TDclEvent&) {
        // The list is looked up at the click, so the firm goes to the row shown at that moment.
        // Without a goods item or a current row the click does nothing.
        const TCmdRowList list = cmdRowList(*self, true);
        auto* sources = dynamic_cast<TFromWhereTable*>(list.Table);
        TFromWhere* current = sources ? sources->CurrentSource() : nullptr;
        if (current && current->UrLic)
            ChooseDomesticFirm(*self, current->UrLic);
    };
    form.Handlers[u"abtnG31A1Click"_s] = source;
    form.Handlers[u"abtnG31B1Click"_s] = source;

    // The row lists.
    for (const QString& field : {u"G31_I"_s, u"G27_I"_s}) {
        // Both lists share the handlers below. The field name builds the handler and control
        // names, such as "updnG31_IClick" and "btnG31_IDelItemClick", and is captured by value
        // because the loop variable does not outlive the loop.
        const bool sources = field == u"G31_I";
        form.Handlers[u"updn"_s + field + u"Click"_s] = [self, sources](const TDclEvent& event) {
            cmdRowStep(*self, qobject_cast<QSpinBox*>(event.Sender), sources);
        };
        form.Handlers[u"btn"_s + field + u"DelItemClick"_s] = [self, sources](const TDclEvent&) {
            cmdDeleteRow(*self, sources);
        };
        form.Handlers[u"dbe"_s + field + u"Validate"_s] = [self, sources, field](const TDclEvent& event) {
            auto* label = qobject_cast<TExtLabelVar*>(event.Sender);
            const TCmdRowList list = cmdRowList(*self, sources);
            if (!event.Valid || !label || !list.Table)
                return;
            bool ok = false;
            // While the editor is open, the label may still hold the old number, so the editor's
            // text is what gets checked.
            const QString text = self->FEditor && self->FEditor->isVisible() ? self->FEditor->value() : label->TextValue();
            // Text that is not a whole number leaves ok false. With 3 filled rows the numbers 1 to
            // 4 pass, 4 being the blank row for a new entry, while 0, 5 and an empty text are
            // refused.
            const int n = text.trimmed().toInt(&ok);
            *event.Valid = ok && n > 0 && n <= list.Table->RowCount() + 1;
            if (*event.Valid)
                if (auto* upDown = self->findChild<QSpinBox*>(u"updn"_s + field)) {
                    // The up-down follows the typed number with its signals blocked; otherwise its
                    // change would be handled as a request to step.
                    const QSignalBlocker quiet(upDown);
                    upDown->setValue(n);
                }
        };
        // A label without its own validation is routed to the named handler. The event carries the
        // address of the label's flag, so the handler's verdict goes straight back to the label.
        if (auto* label = form.findChild<TExtLabelVar*>(u"dbe"_s + field); label && !label->OnValidate)
            label->OnValidate = [self, field](TExtLabelVar* s, bool& valid) {
                TDclEvent e;
                e.Sender = s;
                e.Valid = &valid;
                self->RunHandler(u"dbe"_s + field + u"Validate"_s, e);
            };
    }
    form.Handlers[u"dbeFV29BEnter"_s] = [](const TDclEvent&) {};
}
