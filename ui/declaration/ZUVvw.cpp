/*
 * Adapts the general declaration window to the application document, mainly by putting its own
 * entries into the Handlers table, where the layout's handler names are looked up. The constructor
 * does this once the base class is built, since several new entries copy or wrap ones already
 * there. A click or an edit runs its entry, which changes the TZUVInternal returned by
 * Application() and rebinds the affected boxes so that the controls follow. Several steps switch
 * the document to dsLoading while they write or rebind, and a number of handlers return early
 * while the document is loading or binding.
 */
#include "ui/declaration/ZUVvw.h"

#include "model/boxes/BackTransport.h"
#include "model/boxes/Units.h"
#include "ui/declaration/DclParties.h"
#include "ui/declaration/FormDclViewBack.h"
#include "ui/declaration/FormDclViewRates.h"

#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/ui/ChoiceDialog.h"
#include "model/boxes/Country.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/boxes/GraphA.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/RefBoxes.h"
#include "model/boxes/Rejim.h"
#include "model/boxes/Schet.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DeclarationVariants.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/InfoLine.h"
#include "model/declaration/Sclad.h"
#include "model/documents/BackMemValue.h"
#include "model/tree/Value.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Component.h"
#include "ui/books/Pickers.h"
#include "ui/docwindow/DocPickers.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kFromReceiver = u"Получатель/Импортёр"_s;
const QString kContractHolder = u"Контрактодержатель"_s;

// A party block may lack some of its values; skipping a null target here lets ChooseDeclarant fill
// box 14 without testing each one.
void setText(TValue* value, const QString& text) {
    if (value)
        value->SetText(text);
}

QString textOf(const TValue* value) {
    return value ? value->GetText() : QString();
}

// The wait cursor for a step, the previous one back afterwards.
struct TZuvWaitCursor {
    TZuvWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TZuvWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TZuvWaitCursor(const TZuvWaitCursor&) = delete;
    TZuvWaitCursor& operator=(const TZuvWaitCursor&) = delete;
};

}  // namespace

TZUVForm::TZUVForm(QWidget* parent) : TFormDclView(u"TZUVForm"_s, ZUVLayout(), parent) {
    // These two inherited hooks lead to this window's own box 47 calculation and box B ticks. Both
    // capture this, so they must not be called once the form is gone.
    CalcGoodsPayments = [this](TDocShowForm* window) { return calcGoodsPayments(window); };
    SetBoxBMarks = [this] { ShowBoxBMode(); };
    installHandlers();
    installPartyHandlers();
    installBackHandlers();
    // The debugging menu does no work for the user.
    if (auto* debug = findChild<QMenu*>(u"mnuDebug"_s))
        debug->menuAction()->setVisible(false);
}

// Null when no document is bound or when it is of another type, so callers test the result before
// using it.
TZUVInternal* TZUVForm::Application() const {
    return dynamic_cast<TZUVInternal*>(Declaration());
}

// Takes either a set, whose current document is used, or a single document. A null or foreign
// document skips the box 1 step but still reaches the base binding.
void TZUVForm::BindDocument(TArcDocSetOrOne* document) {
    auto* set = dynamic_cast<TArcDocSet*>(document);
    auto* zuv = dynamic_cast<TZUVInternal*>(set ? set->CurrentDocument() : document);
    if (zuv && zuv->tzGR01) {
        // Box 1 of an application is always the import regime 40 under the name "ЗУВ".
        const TDocStateScope loading(*zuv, dsLoading, zuv->GetState());
        // The box is emptied first so that no other part of an earlier regime stays beside the
        // three fixed ones. All this precedes the base binding, which therefore meets the final
        // values.
        zuv->tzGR01->ClearValues();
        zuv->tzGR01->RType()->SetText(u"ИМ"_s);
        zuv->tzGR01->RCode()->SetText(u"40"_s);
        zuv->tzGR01->RPriz()->Code()->SetText(u"ЗУВ"_s);
    }
    TFormDclView::BindDocument(document);
}

// The three widgets are hidden before the document is tested, so they disappear even when no
// application is bound.
void TZUVForm::RefreshView() {
    for (const char* name : {"lbG1_INN", "abtGR449", "abtnGR02"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(false);
    TZUVInternal* zuv = Application();
    if (!zuv)
        return;
    if (zuv->tzGR02 && zuv->tzGR02->Inn) {
        // The hidden state is set on the document's value, not on a widget, so the node is rebound
        // for its control to take it over.
        zuv->tzGR02->Inn->SetState(fsHidden);
        RebindNode(zuv->tzGR02->Inn);
    }
    ShowBoxBMode();
}

void TZUVForm::ChooseFillMode(QObject*) {
    SetFillMode(1);
}

// The mode is worked out from the stored text each time: "rub" gives "R", while an empty text
// gives an empty letter, which matches neither currency and ticks the item for both. Exactly one
// of the three conditions holds.
void TZUVForm::ShowBoxBMode() {
    TZUVInternal* zuv = Application();
    if (!zuv || !zuv->tzGRB)
        return;
    const QString letter = zuv->tzGRB->TypePlat()->GetText().left(1).toUpper();
    const std::pair<const char*, bool> marks[] = {{"mnuGrBVal", letter == u"V"},
                                                  {"mnuGrBRub", letter == u"R"},
                                                  {"mnuGrBRubVal", letter != u"V" && letter != u"R"}};
    for (const auto& [name, on] : marks)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name))) {
            // A QAction shows a tick only when it is checkable, and the menu table has no column
            // for that, so it is switched on here.
            action->setCheckable(true);
            action->setChecked(on);
        }
}

void TZUVForm::SetPreferences(int mask, const QString& text, bool bind) {
    if (TAdditionList* item = CurrentGoods())
        SetPreferenceLetters(*this, item->Prefer(), mask, text, bind);
}

bool TZUVForm::RefreshOriginCountry(const QString& text) {
    return UpdateOriginSummary(*this, text);
}

// Box 47 of an application is computed as for goods of origin "250" with the preferences "О" on the
// fees, the duty and the excise; the item shows its own country and no preferences afterwards.
bool TZUVForm::calcGoodsPayments(TDocShowForm* window) {
    TZUVInternal* zuv = Application();
    TAdditionList* item = CurrentGoods();
    if (!zuv || !item || !item->Country34())
        return false;
    TValue* origin = item->Country34()->Code();
    // The text is copied before it is overwritten, because origin points at the live value in the
    // document.
    const QString kept = origin->GetText();
    {
        // The braces end this scope before the rates are loaded; only the temporary country and
        // preferences are written inside it.
        const TDocStateScope loading(*zuv, dsLoading, zuv->GetState());
        origin->SetText(u"250"_s);
        // 389 is 256 + 128 + 4 + 1, so bits 0, 2 and 7 of the mask are all set.
        SetPreferences(389, u"О"_s, false);
    }
    // The destructor runs after the return expression has been evaluated, so the payments are
    // computed on the temporary values, and the country comes back even if an exception leaves the
    // calculation. The object is declared after kept and so destroyed before it, which keeps the
    // reference valid.
    struct TRestore {
        TZUVInternal& zuv;
        TAdditionList& item;
        TValue* origin;
        const QString& kept;
        ~TRestore() {
            const TDocStateScope loading(zuv, dsLoading, zuv.GetState());
            item.Prefer()->ClearValues();
            origin->SetText(kept);
        }
    } restore{*zuv, *item, origin, kept};
    zuv->LoadGoodsRates(false);
    return zuv->CalcItemPayments(window, FUsdItem, FEurItem, FNationalCurrencyItem);
}

// The aliases are copies taken once: replacing a shared entry later does not change its alias, and
// a name absent from the table yields an empty handler.
void TZUVForm::installHandlers() {
    QHash<QString, TDclHandler>& h = Handlers;
    // The declaration's handlers under the names this window's controls give them.
    for (const auto& [own, shared] : {std::pair{u"dbeInnValidate"_s, u"dbeINNValidate"_s},
                                      std::pair{u"dbeOkpoValidate"_s, u"dbeOKPOValidate"_s},
                                      std::pair{u"abtnGRARubClick"_s, u"abtnGRAClick"_s},
                                      std::pair{u"btnRANGClick"_s, u"abtnRANGClick"_s},
                                      std::pair{u"mnuGBPltLinkClick"_s, u"mnuPlatClick"_s}})
        h[own] = h.value(shared);
    // Box 47 takes the item's rates as calcGoodsPayments reads them, not the declaration's reload.
    h[u"mnu47CurrentClick"_s] = [this](const TDclEvent&) {
        TZUVInternal* zuv = Application();
        if (!zuv || zuv->IsLoadingOrBinding())
            return;
        // QPointer becomes null if the commit or the calculation destroys the focused widget, so
        // the test below never hands a deleted one to RestoreFocus.
        QPointer<QWidget> focus = CurrentControl();
        CommitEditor(false);
        calcGoodsPayments(this);
        if (focus)
            RestoreFocus(focus);
    };
    h[u"mnu47AllClick"_s] = [this](const TDclEvent&) { CalcBox47EveryItem(*this); };
    h[u"mnuGBInValutaClick"_s] = [this](const TDclEvent& e) {
        TZUVInternal* zuv = Application();
        if (!zuv || !zuv->tzGRB || zuv->GetState() == dsBinding)
            return;
        // The tag comes from the popup row: 840 writes "V", 810 writes "R", and 0, also used when
        // there is no sender, clears the text, which ShowBoxBMode shows as both currencies.
        const int tag = e.Sender ? vcl::tag(e.Sender) : 0;
        zuv->tzGRB->TypePlat()->SetText(tag == 810 ? u"R"_s : tag == 840 ? u"V"_s : QString());
        CalcBoxBOf(*this, nullptr);
    };
    h[u"dbeFV22AHaveChanged"_s] = [this](const TDclEvent&) {
        TZUVInternal* zuv = Application();
        if (!zuv || zuv->IsLoadingOrBinding() || !zuv->tzGR23)
            return;
        const TDocStateScope state(*zuv, dsLoading, zuv->GetState());
        // Box 23 holds the rate of the currency coded in box 22, so a new code calls for reading
        // it again.
        RebindNode(zuv->tzGR23);
    };
    // Fetched before the entry is replaced; a lookup inside the lambda would find the lambda
    // itself and recurse without end.
    const TDclHandler currency22 = h.value(u"abtnCountry22Click"_s);
    h[u"abtnCountry22Click"_s] = [this, currency22](const TDclEvent& e) {
        if (currency22)
            currency22(e);
        if (TZUVInternal* zuv = Application(); zuv && zuv->tzGR23) {
            // Runs after a cancelled pick as well as a confirmed one, since nothing here tells
            // them apart.
            const TDocStateScope state(*zuv, dsLoading, zuv->GetState());
            RebindNode(zuv->tzGR23);
        }
    };
    h[u"dbeFV33Change"_s] = [this](const TDclEvent&) {
        TAdditionList* item = CurrentGoods();
        // A change event whose code does not report a modification stops here, leaving the unit
        // boxes and box 47 alone.
        if (!item || !item->Good() || !item->Good()->Code()->TakeModified())
            return;
        RebindNode(item->Description()->PhizVolume());
        RebindNode(item->Description()->AddEdIzm());
        GR47HaveChanged(*this, nullptr);
    };
    h[u"dbeFV31GChange"_s] = [this](const TDclEvent& e) {
        TZUVInternal* zuv = Application();
        // Trimmed texts are compared: "5" against "5 " is no change, while "5" against "6" rebinds
        // box 6. An event lacking either text is ignored.
        if (zuv && e.OldValue && e.NewValue && e.OldValue->trimmed() != e.NewValue->trimmed())
            RebindNode(zuv->tzGR06);
    };
    h[u"dbeFV42HaveChanged"_s] = [this](const TDclEvent&) {
        TZUVInternal* zuv = Application();
        if (!zuv || zuv->IsLoadingOrBinding() || !zuv->tzGR22b)
            return;
        // The total is rebuilt from all goods instead of being adjusted by a difference. Items
        // count from 1; prices of 100.5 and 200 give 300.5, and no items give 0.
        double total = 0;
        for (int n = 1; n <= zuv->ItemCount(); ++n)
            if (auto* item = dynamic_cast<TAdditionList*>(zuv->Item(n)))
                total += item->Price42()->GetAsFloat();
        zuv->tzGR22b->SetAsFloat(total);
        RebindNode(zuv->tzGR22b);
    };
    h[u"abtnGR30Click"_s] = [this](const TDclEvent& e) {
        TZUVInternal* zuv = Application();
        if (!zuv || !zuv->tzGR49)
            return;
        // Despite the handler's name, the licence number and date go into box 49, in whose row the
        // layout puts this button. Cancelling leaves the box as it was.
        TGr30Form picker(this);
        if (auto* w = qobject_cast<QWidget*>(e.Sender))
            picker.Caption = w->toolTip();
        if (picker.Execute() != rtl::mrOk)
            return;
        zuv->tzGR49->LicNum->SetText(picker.Licence);
        zuv->tzGR49->LicDate->SetText(picker.Date);
        RebindNode(zuv->tzGR49);
    };
    h[u"mnuGoodDoubleClick"_s] = [this](const TDclEvent&) { duplicateGoods(); };
}

void TZUVForm::duplicateGoods() {
    TZUVInternal* zuv = Application();
    if (!zuv)
        return;
    // The index is read before the insertion. With item 2 current, the new item takes place 2 and
    // the old one becomes item 3, so the contents are then copied from 3 to 2.
    const int position = zuv->CurrentItemIndex();
    if (!InsertGoodsItem(position, true))
        return;
    auto* copy = dynamic_cast<TAdditionList*>(zuv->Item(position));
    auto* moved = dynamic_cast<TAdditionList*>(zuv->Item(position + 1));
    if (!copy || !moved)
        return;
    {
        const TDocStateScope loading(*zuv, dsLoading, zuv->GetState());
        copy->Assign(moved);
        // This has to follow Assign, or the original's text could come back with the copy.
        copy->Good()->Data()->SetText(QString());
    }
    zuv->BindCurrentItem(this);
}

void TZUVForm::installPartyHandlers() {
    QHash<QString, TDclHandler>& h = Handlers;
    // The layout sends the buttons of boxes 2, 8, 9 and 14 to this one handler name, so the new
    // entry sorts them by the sender's object name. The earlier handlers are saved first; box 8's
    // also serves a call without a sender.
    const TDclHandler box8 = h.value(u"abtnGR08Click"_s);
    const TDclHandler box2 = h.value(u"abtnGR02Click"_s);
    h[u"abtnGR08Click"_s] = [this, box8, box2](const TDclEvent& e) {
        const QString name = e.Sender ? e.Sender->objectName() : QString();
        if (name == u"abtnGR02")
            box2(e);
        else if (name == u"abtnGR09")
            chooseBox9();
        else if (name == u"abtnGR14")
            ChooseDeclarant();
        else
            box8(e);
    };
    // The category and SOATO pickers fill the value their button names from its fifth character.
    h[u"abtnFV9EAClick"_s] = [this](const TDclEvent& e) {
        // So "abtnFV14KA" leads to the value "FV14KA". Without a sender nothing is picked.
        if (TValue* value = e.Sender ? ControlValue(*this, e.Sender, 5, 3) : nullptr)
            PickEnterpriseCategory(*this, value);
    };
    h[u"abtnFV9EBClick"_s] = [this](const TDclEvent& e) {
        if (TValue* value = e.Sender ? ControlValue(*this, e.Sender, 5, 3) : nullptr)
            PickOkatoCode(*this, value);
    };
}

void TZUVForm::chooseBox9() {
    TZUVInternal* zuv = Application();
    if (!zuv || !zuv->tzGR09 || !zuv->tzGR08)
        return;
    // The result counts the options from 1 in the order listed; a result other than 1 or 2 changes
    // nothing.
    const int choice =
        ChoiceDialog(false, u"Графа 9"_s, u"Лицо, заключившее договор"_s, {kFromReceiver, kContractHolder});
    if (choice == 1) {
        // The setting decides the text that goes with the link to box 8: "8" when it is on, an
        // empty one when it is off or there are no settings.
        const bool reference = Settings() && Settings()->SetSpecial->FillSmGraph->Value;
        zuv->tzGR09->ReferToBox(zuv->tzGR08, reference ? u"8"_s : QString());
        zuv->tzGR09->BindControls(this);
    } else if (choice == 2) {
        // An installed hook takes the place of the built-in picker. Either way, a false result
        // skips the rebinding.
        const auto& hook = DclPartyBooks().DomesticFirm;
        if (hook ? hook(*this, zuv->tzGR09) : ChooseDomesticFirm(*this, zuv->tzGR09))
            zuv->tzGR09->BindControls(this);
    }
}

// Works in two stages: the chosen record overwrites box 14, then the INN now in the box selects
// the accounts of box A. Cancelling still rebinds box 14 but skips the accounts, as does a blank
// INN.
void TZUVForm::ChooseDeclarant() {
    TZUVInternal* zuv = Application();
    TFirmLabel* block = zuv ? zuv->tzGR14 : nullptr;
    if (!block)
        return;
    TGr14Form book(this);
    book.SetKind(block->Role);
    const auto& books = DclPartyBooks();
    const QString inn = textOf(block->Inn);
    const bool chosen =
        (books.DomesticFirms ? books.DomesticFirms(book, inn) : book.Execute(inn)) == rtl::mrOk;
    if (chosen) {
        const TRegTiRecord& r = book.Result;
        // The full address is stored as one text below, so the index and city are emptied;
        // otherwise parts of the former declarant's address would remain beside it.
        setText(block->Index, QString());
        setText(block->City, QString());
        if (block->Country) {
            block->Country->Code()->SetText(u"643"_s);
            block->Country->NameValue()->SetText(u"РОССИЯ"_s);
        }
        setText(block->Adress, r.FullAdr);
        setText(block->Tel, r.Telefon);
        setText(block->Fax, r.Telefax);
        setText(block->Name, r.Zayv);
        setText(block->Inn, r.Inn);
        // The former declarant's codes must not stay with the new name. They are also locked
        // against typing, except in fill mode 12.
        for (TValue* v : {block->Kateg, block->Soato, block->Okpo}) {
            setText(v, QString());
            if (v && FFillMode != 12)
                v->SetEditable(false);
        }
        for (TValue* v : {block->LicN, block->LicNK, block->LicD})
            if (v)
                v->SetEditable(true);
        if (block->IsPodrazd)
            block->IsPodrazd->SetAsBoolean(r.IsHeadFirm || !r.Zayv_.trimmed().isEmpty());
        // The licence "number/second part"; without "/" the number takes the first five characters.
        const QString licence = r.Gr14k.trimmed();
        // "12345/007" gives "12345" and "7", because the second part passes through an integer;
        // "12345/ab" leaves the second part empty; "1234567" gives "12345" and an empty second
        // part.
        const qsizetype slash = licence.indexOf(u'/');
        bool second = false;
        const int secondPart = slash < 0 ? 0 : licence.mid(slash + 1).trimmed().toInt(&second);
        setText(block->LicN, slash < 0 ? licence.left(5) : licence.left(slash));
        setText(block->LicNK, second ? QString::number(secondPart) : QString());
        setText(block->LicD, r.Datr);
    }
    block->BindControls(this);
    const QString chosenInn = textOf(block->Inn).trimmed();
    if (!chosen || chosenInn.isEmpty() || !zuv->tzGRA)
        return;
    for (const char* name : {"abtnGRARub", "abtnGRAVal"}) {
        auto* button = findChild<QWidget*>(QString::fromLatin1(name));
        // The rouble account is asked for first with kind 1, then the currency one with kind 0. A
        // missing button costs only the hint.
        const bool currency = qstrcmp(name, "abtnGRAVal") == 0;
        TSchet* account = currency ? zuv->tzGRA->DeclVal() : zuv->tzGRA->DeclRub();
        const QString hint = button ? button->toolTip() : QString();
        const auto& pick = books.Accounts;
        const int kind = currency ? 0 : 1;
        pick ? pick(kind, chosenInn.left(12), account, hint)
             : SelectOrgAccount(kind, chosenInn.left(12), account, hint);
        account->BindControls(this);
    }
}

void TZUVForm::installBackHandlers() {
    QHash<QString, TDclHandler>& h = Handlers;
    h[u"abtGR40Click"_s] = [this](const TDclEvent& e) { editBackSide(e.Sender); };
    // The back-side list's items and the boxes of box 44 press their buttons.
    for (const auto& [item, button] :
         {std::pair{u"mnuG18Click"_s, u"abtGR18"_s}, std::pair{u"mnuG40Click"_s, u"abtGR40"_s},
          std::pair{u"mnuG442Click"_s, u"abtGR442"_s}, std::pair{u"mnuGR444Click"_s, u"abtGR444"_s},
          std::pair{u"mnuGR446Click"_s, u"abtGR446"_s}})
        h[item] = [this, button](const TDclEvent&) {
            // The button is looked up by name at each click, and its tag tells editBackSide which
            // box to open.
            if (QObject* b = findChild<QObject*>(button))
                editBackSide(b);
        };
    h[u"dbeFV445AEnter"_s] = [this](const TDclEvent& e) {
        // The three characters from index 5 are the box number: "dbeFV446A" gives "446" and so the
        // button "abtGR446". Four box 44 fields share this handler.
        const QString box = e.Sender ? e.Sender->objectName() : QString();
        if (QObject* b = findChild<QObject*>(u"abtGR"_s + box.mid(5, 3)))
            editBackSide(b);
    };
}

void TZUVForm::editBackSide(QObject* button) {
    TZUVInternal* zuv = Application();
    if (!zuv || !button || FBusy)
        return;
    const int tag = vcl::tag(button);
    // Entering a box 44 field calls this method, so focus returning to the field while the editor
    // is up would start it again. The flag stops that, and TBusyEnd clears it on each way out,
    // including the early return further down.
    FBusy = true;
    struct TBusyEnd {
        bool& busy;
        ~TBusyEnd() { busy = false; }
    } end{FBusy};
    // Box 18 (0), box 40 (6) and the box 44 documents (13) on the back of the application.
    const int kind = tag == 13 ? 7 : tag;
    const char* helpBox = tag == 0 ? "dbeFV18A" : tag == 6 ? "dbeFV40" : "dbeFV442A";
    QWidget* help = findChild<QWidget*>(QString::fromLatin1(helpBox));
    // Item 1 is made current before the editor opens, so that its box 44 is the one edited and
    // then copied to the rest.
    if (tag == 13)
        zuv->SetCurrentItem(1);
    // Without an installed editor the rebinding below still runs. A missing help control or
    // property gives help context 0.
    if (DclBackSideEditor())
        DclBackSideEditor()(*this, uint8_t(kind), help ? help->property("HelpContext").toInt() : 0);
    if (tag == 0) {
        RebindNode(zuv->tzGR18);
        RebindNode(zuv->tzGR25);
    } else if (tag == 6) {
        if (TAdditionList* item = CurrentGoods())
            RebindNode(item->Line40());
    } else if (tag == 13) {
        // Box 44 of the application is one for all goods.
        TAdditionList* source = CurrentGoods();
        if (!source || !source->Memo44())
            return;
        // The source is skipped so that it is not assigned from itself; the other items take over
        // its box 44 in place of their own.
        for (int n = 1; n <= zuv->ItemCount(); ++n)
            if (auto* item = dynamic_cast<TAdditionList*>(zuv->Item(n));
                item && item != source && item->Memo44())
                item->Memo44()->Assign(source->Memo44());
        RebindNode(source->Memo44());
        zuv->ChildChanged(source->Memo44());
    }
}
