// The cargo declaration's reaction to a changed value: the boxes that follow it (rates, currencies,
// totals, countries, procedure parts, sheet and place counts, payment totals and the marks that ask for a
// recalculation). Saving and creating suppress every rule; most rules run only while the document is idle,
// so loading, binding and the calculations write their values without setting others off.
#include "model/boxes/Uslov.h"
#include "model/declaration/Bank.h"
#include "model/declaration/DclTypeDocument.h"
#include "model/declaration/DclMainInternal.h"

#include "core/base/CommonRoutines.h"
#include "core/settings/SetGroupsDecl.h"
#include "core/settings/Settings.h"
#include "core/text/NumberText.h"
#include "core/text/ResourceText.h"
#include "core/ui/frmErrorMessage.h"
#include "model/boxes/BoxBTable.h"
#include "model/boxes/BoxesAToD.h"
#include "model/boxes/Country.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "platform/rtl/Questions.h"
#include "refdata/tariff/PaymentKindGroups.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GraphB.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Procs.h"
#include "model/boxes/RefBoxes.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/FillRulesEditor.h"
#include "model/declaration/FromWhereTable.h"
#include "model/boxes/GoodsDescription.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "model/tree/SpravValue.h"

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether the node lies below the ancestor (or is it).
bool isWithin(const TGraphParent* node, const TGraphParent* ancestor) {
    // The walk starts with the node itself, so a node counts as lying within itself; a null node
    // gives false.
    for (; node; node = node->Parent())
        if (node == ancestor)
            return true;
    return false;
}

// The child of the table the node lies in; nullptr when it is none of its rows.
const TGraphParent* rowOf(const TGraphParent* node, const TGraphParent* table) {
    // Climbs until the parent is the table, so a value deep inside a row yields the row. The table
    // itself yields nullptr, since its own parent is not the table.
    for (; node && node->Parent(); node = node->Parent())
        if (node->Parent() == table)
            return node;
    return nullptr;
}

}  // namespace

TAdditionList* TDclTypeDocument::itemOf(const TGraphParent* node) const {
    // The goods items are the document's own children: the node's ancestor right below the document
    // is the one asked, with a single cast, rather than every node on the way up.
    for (; node; node = node->Parent())
        if (node->Parent() == this) {
            // The cast drops the const of the walk, because callers write to the item. A child of
            // the right class that is not in the item list is refused as well.
            auto* item = dynamic_cast<TAdditionList*>(const_cast<TGraphParent*>(node));
            return item && IndexOfItem(item) > 0 ? item : nullptr;
        }
    return nullptr;
}

// Shows a recalculated value in the bound form, and does nothing without one. The dsBinding state
// keeps control updates from being taken for edits, and the state in force before is restored
// afterwards, so it may be called from any state.
void TDclTypeDocument::rebind(TGraphParent* node) {
    if (QObject* form = GetBoundForm()) {
        const TDocStateScope binding(*this, dsBinding, state_);
        node->BindControls(form);
    }
}

// The base class hears of the change first, then the dependent boxes are worked out, and the
// summary item comes last so that it adds up amounts the rules have already updated. Returning
// early here does not stop an overriding ChildChanged, which has to test the state for itself.
void TDclTypeDocument::ChildChanged(TGraphParent* changed) {
    if (state_ == dsSaving || state_ == dsCreating)
        return;
    TArcDocument::ChildChanged(changed);
    applyDependencies(changed);
    if (state_ == dsIdle)
        UpdateSummaryItem(changed);
}

// The rules run in order, and several end with a return, so moving one can silence those below it.
// The ones above the idle test also serve other states, each with its own condition; those below
// it run for an idle document alone. The item is the one the changed value lies in, which need not
// be the current one.
void TDclTypeDocument::applyDependencies(TGraphParent* changed) {
    const bool idle = state_ == dsIdle;
    TAdditionList* item = itemOf(changed);

    // Box 22's currency: the goods follow its code, box 23 its rate.
    if (changed == tzGR22a->Code() || changed == tzGR22a->Kurs() || changed == tzGR22a->Coeff()) {
        // Only a new code is passed on to the goods; a new rate or coefficient alters box 23
        // alone.
        if (changed == tzGR22a->Code())
            for (int i = 1; i <= ItemCount(); ++i)
                if (auto* goods = dynamic_cast<TAdditionList*>(Item(i))) {
                    goods->Price42Val()->Code()->SetText(tzGR22a->Code()->GetText());
                    TLineSumma* production = goods->ProductionPrice()->Current();
                    production->Valuta()->Code()->SetText(tzGR22a->Code()->GetText());
                    production->SummaVal()->Modify();
                    if (goods == CurrentItem() && GetBoundForm())
                        rebind(production->Valuta());
                }
        // Box 23 is the rate times its coefficient, so a rate of 12.5 with a coefficient of 10
        // gives 125. It is kept up in other states too, but shown again only when idle.
        tzGR23->SetAsFloat(tzGR22a->Kurs()->GetAsFloat() * tzGR22a->Coeff()->GetAsFloat());
        if (idle)
            rebind(tzGR23);
    }
    // With 1 in box 24 a blank currency becomes the national one; a code already there is never
    // replaced.
    if (idle && changed == tzGR24 && tzGR24->GetAsInteger() == 1 && tzGR22a->Code()->GetText().trimmed().isEmpty()) {
        tzGR22a->Code()->SetText(NationalCurrencyCode());
        rebind(tzGR22a);
    }
    // Left out while loading, so that the rouble amount read from storage is not overwritten by a
    // computed one.
    if (state_ != dsLoading && item && changed == item->CustomsPrice()->Current()->SummaVal()) {
        TLineSumma* value = item->CustomsPrice()->Current();
        value->SummaRub()->SetAsFloat(value->SummaVal()->GetAsFloat() * GetKursValue(value->Valuta()));
    }
    // Box 46: the item's value in US dollars.
    if (idle && item &&
        (changed == item->CustomsPrice()->Current()->SummaVal() ||
         changed == item->ProductionPrice()->Current()->SummaVal() || changed == item->Price42())) {
        // Types 11 and 39 take the production price in the currency of box 42, unrounded. All
        // other types take the customs price in its own currency, rounded before the conversion.
        const int rules = TypeValue()->GetAsInteger();
        const bool production = rules == 11 || rules == 39;
        TLineSumma* source = production ? item->ProductionPrice()->Current() : item->CustomsPrice()->Current();
        const double amount = production ? source->SummaVal()->GetAsFloat()
                                         : RoundDecimals(2, false, source->SummaVal()->GetAsFloat());
        const QString from = (production ? item->Price42Val() : source->Valuta())->Code()->GetText().trimmed();
        const double converted = ValKurs().Convert(from, u"840"_s, amount, RateDate());
        double dollars = RoundDecimals(2, false, converted);
        // With RoundMicro set, a positive amount that rounds away to nothing is recorded as 1:
        // 0.003 dollars would otherwise be stored as 0.
        if (dollars == 0 && converted > 0 && Settings() && Settings()->SetGrB->RoundMicro->Value)
            dollars = 1;
        item->Stat46()->SetAsFloat(dollars);
        rebind(item->Stat46());
    }
    // A country the tariff ranges depend on: box 15's for every item, an item's own for that item.
    const bool ownCountry = item && changed == item->Country34()->Code();
    // A change in box 15 refreshes every item, a change in an item's own country refreshes that
    // item only. The refresh needs a goods code of exactly nine characters, so a partly typed code
    // is passed over.
    if (changed == tzGR15->Code() || ownCountry) {
        for (int i = 1; i <= ItemCount(); ++i)
            if (auto* goods = dynamic_cast<TAdditionList*>(Item(i)); goods && (!ownCountry || goods == item))
                if (idle && goods->Good()->Code()->GetText().trimmed().size() == 9)
                    goods->RefreshRanges();
        if (ownCountry)
            return;
    }
    if (!idle)
        return;

    // A filled last row of box 27 or of the goods sources asks for the next one.
    for (TGraphTable* table : {static_cast<TGraphTable*>(tzGR27),
                               static_cast<TGraphTable*>(item && item == CurrentItem() ? item->Sources() : nullptr)})
        if (table && isWithin(changed, table)) {
            const auto* row = dynamic_cast<const TRowObject*>(rowOf(changed, table));
            // Just the last row can ask for another, and only once it holds something, so there is
            // never a chain of blank rows from this rule. A change anywhere in the table ends the
            // rules here, whether or not a row was added.
            if (row && table->IndexOfRow(row) == table->RowCount() && !row->IsEmptyRow()) {
                table->AddBlankRow();
                rebind(table);
            }
            return;
        }

    auto* current = dynamic_cast<TAdditionList*>(CurrentItem());
    if (changed == tzGR16->NameValue() && current) {
        const QString name = tzGR16->NameValue()->GetText();
        // A name containing РАЗНЫЕ or ОЭЗ does not stand for one country of origin, so the goods
        // item keeps its own. Otherwise the code goes to the current item alone.
        if (!name.contains(u"РАЗНЫЕ"_s) && !name.contains(u"ОЭЗ"_s)) {
            current->Country34()->Code()->SetText(tzGR16->Code()->GetText());
            rebind(current->Country34());
        }
    }
    if (kind_ == 105)
        return;
    if (changed == tzGR05) {
        const int n = tzGR05->GetAsInteger();
        if (n != 0 && n != 1) {
            tzGR03->No->SetAsInteger(1);
            // Integer division gives the sheet total. In general the first sheet takes one item
            // and each further sheet up to three: 4 items give 5 / 3 + 1 = 2 sheets, and 5 items
            // give 6 / 3 + 1 = 3. Kind 14 has two to a further sheet, so 3 items give 3 / 2 + 1 =
            // 2 and 4 items give 3.
            tzGR03->Total->SetAsInteger(kind_ == 14 ? n / 2 + 1 : (n + 1) / 3 + 1);
        } else {
            // Zero items are turned into one. For a single item the sheet number and total are
            // both 1 or both 0, as Fill3 says.
            tzGR05->SetAsInteger(1);
            const bool single = Settings() && Settings()->SetSpecial->Fill3->Value;
            tzGR03->No->SetAsInteger(single ? 1 : 0);
            tzGR03->Total->SetAsInteger(single ? 1 : 0);
        }
        rebind(tzGR03);
    }
    if (!current)
        return;
    // Box 6: the places or the containers of all goods items, as the filling mode says.
    TGoodsDescription* description = current->Description();
    if (changed == description->PlacesAmount() || changed == description->Containers()) {
        // Mode 1 adds up places whatever box 19 holds. Mode 2 adds up containers when box 19 is 1
        // and places when it is 0. Any other mode leaves box 6 as it was typed. In mode 2 with box
        // 19 at 1, items with 3 and 4 containers give 7.
        const QString mode = Settings() ? Settings()->SetAccess->Fill6->Value.trimmed() : QString();
        const bool inContainers = tzGR19->GetAsInteger() == 1;
        const bool places = changed == description->PlacesAmount() &&
                            (mode == u"1"_s || (mode == u"2"_s && tzGR19->GetAsInteger() == 0));
        const bool containers = changed == description->Containers() && inContainers && mode == u"2"_s;
        if (places || containers) {
            double sum = 0;
            for (int i = 1; i <= ItemCount(); ++i)
                if (auto* goods = dynamic_cast<TAdditionList*>(Item(i)))
                    sum += (places ? goods->Description()->PlacesAmount() : goods->Description()->Containers())
                               ->GetAsFloat();
            tzGR06->SetAsFloat(sum);
        }
        rebind(tzGR06);
        return;
    }
    // The first procedure part is common to the whole declaration: an edit in the current item is
    // copied to box 37 and to every goods item.
    if (changed == current->Procs37()->SubSection(1)) {
        const QString part = current->Procs37()->SubSection(1)->GetText();
        static_cast<TSpravPart*>(tzGR37->SubSection(1))->SetTextDirect(part);
        for (int i = 1; i <= ItemCount(); ++i)
            if (auto* goods = dynamic_cast<TAdditionList*>(Item(i)))
                static_cast<TSpravPart*>(goods->Procs37()->SubSection(1))->SetTextDirect(part);
    }
    // The second and third parts in the header follow the first goods item; edits in later items
    // stay with those items.
    if (CurrentItemIndex() == 1) {
        if (changed == current->Procs37()->SubSection(2)) {
            tzGR37->SubSection(2)->SetText(current->Procs37()->SubSection(2)->GetText());
            const int code = DetermineFillRules(0, true);
            // The type is written only when the new procedure really leads to another one, which
            // avoids setting off the type's own rules for nothing. A bound filling rules editor
            // makes the change itself; with no form, or a form of another class, the value is set
            // directly.
            if (code != TypeValue()->GetAsInteger()) {
                if (auto* editor = dynamic_cast<TFillRulesEditor*>(GetBoundForm()))
                    editor->SetFillRulesCode(code);
                else
                    TypeValue()->SetText(QString::number(code));
            }
        } else if (changed == current->Procs37()->SubSection(3)) {
            tzGR37->SubSection(3)->SetText(current->Procs37()->SubSection(3)->GetText());
        }
    }
    if (item && (changed == item->Price42() || changed == item->Price42Val()->Kurs()) && kind_ != 14) {
        double sum = 0;
        // A summary item stands first and already holds the total of box 42, so counting starts at
        // 2 to keep the goods from being added twice. Each price is converted to box 22's currency
        // before it is added.
        for (int i = HasSummaryItem() ? 2 : 1; i <= ItemCount(); ++i)
            if (auto* goods = dynamic_cast<TAdditionList*>(Item(i)))
                sum += ConvertCurrencyAmount(goods->Price42Val(), tzGR22a, goods->Price42()->GetAsFloat());
        tzGR22b->SetAsFloat(sum);
        rebind(tzGR22b);
    }
    if (item) {
        TCustomPrice* price = item->CustomsPrice();
        // The current price gets its rouble amount in the earlier rule that also runs outside the
        // idle state; the last price gets it only here.
        if (changed == price->Last()->SummaVal())
            price->Last()->SummaRub()->SetAsFloat(price->Last()->SummaVal()->GetAsFloat() *
                                                  GetKursValue(price->Last()->Valuta()));
        // A changed customs value makes the computed payments stale, both for the item and for the
        // document's box 47. Kind 14 reacts to the rouble amounts as well as to the currency
        // amounts.
        if (changed == price->Current()->SummaVal() || changed == price->Last()->SummaVal() ||
            (kind_ == 14 && (changed == price->Current()->SummaRub() || changed == price->Last()->SummaRub()))) {
            item->Counted()->SetAsBoolean(false);
            KeyGR47Counted->SetAsBoolean(false);
        }
    }
    // Marks box B as not counted. The highlight is tested first so that a box already marked is
    // not bound again on each further change.
    const auto markBoxB = [this] {
        KeyBCounted->SetAsBoolean(false);
        if (tzGRB && tzGRB->GetHighlight() != 1) {
            tzGRB->SetHighlight(1);
            rebind(tzGRB);
        }
    };
    // Only the amount or the way of payment of a penalty line matters. The totals are recalculated
    // before box B is marked as out of date.
    if (auto* line = dynamic_cast<TLinePenalty*>(changed->Parent());
        line && (changed == line->Summa() || changed == line->Way())) {
        RecalcPayments(false);
        markBoxB();
    }
    if (changed == description->NMarks())
        markBoxB();
}

// --- the main declaration -----------------------------------------------------------------------------

namespace {

// The conditions boxes 20 and 28 adjust themselves to: box 24, the export and re-import tests, boxes 16
// and 11, and an empty closing record.
TDocConditions mainDeclarationConditions(TDclMainInternal& doc) {
    // Each record carries either a ready yes or no or the box to look at, never both. The closing
    // empty record is a terminator.
    return {{u"tzGR24"_s, false, doc.tzGR24},
            {u"CExport"_s, doc.IsCExport(), nullptr},
            {u"ReOrImport"_s, doc.IsReOrImport(), nullptr},
            {u"Origin"_s, false, doc.tzGR16},
            {u"Trade"_s, false, doc.tzGR11},
            {}};
}

void adjustBoxes20And28(TDclMainInternal& doc, int conditionSet) {
    const TDocConditions conditions = mainDeclarationConditions(doc);
    // The count passed leaves out the terminator, so the six records are given as 5. The set
    // number tells what has changed: 1 for the declaration type, 24 for box 24.
    doc.tzGR28->AdjustToDocument(conditionSet, conditions, int(conditions.size()) - 1);
    doc.tzGR20->AdjustToDocument(conditionSet, conditions, int(conditions.size()) - 1);
}

// The box B row of the changed value; nullptr when it lies in none.
TGraphBItem* boxBLineOf(TGraphParent* changed, TGraphB* boxB) {
    if (!boxB)
        return nullptr;
    // The nearest line of box B's class decides. If that line belongs to another box the answer is
    // nullptr, and the search does not go on upwards.
    for (TGraphParent* node = changed; node; node = node->Parent())
        if (auto* line = dynamic_cast<TGraphBItem*>(node))
            return isWithin(line, boxB) ? line : nullptr;
    return nullptr;
}

// The currency of box B's first row of a payment kind group; nullopt when there is none.
std::optional<QString> boxBKindCurrency(TGraphB* boxB, int group) {
    // Rows are taken from the top and the first match wins. A code that is not a number reads as 0
    // and is grouped as such. An empty string means that the row exists but its currency is blank,
    // unlike nullopt.
    TGrBTable* rows = boxB->FTable();
    for (int n = 1; n <= rows->RowCount(); ++n)
        if (auto* row = dynamic_cast<TGrBRow*>(rows->Row(n)))
            if (PaymentKindGroup(row->Line()->Shifr()->GetText().trimmed().toInt()) == group)
                return row->Line()->Valuta()->Code()->GetText().trimmed();
    return std::nullopt;
}

using TRebind = std::function<void(TGraphParent*)>;

// The customs-fee preference a change of box B's payment type or of a line's currency suggests, asked
// before every goods item's first preference letter takes it.
void checkFeePreferenceFor(TDclMainInternal& doc, bool typeChanged, const TRebind& rebind) {
    // A payment type beginning with R or V suggests В, any other О. After a currency change О
    // needs a currency in both groups and group 0's equal to box 22's: with 840 in group 0 and
    // some currency in group 1, box 22 at 840 gives О and at 978 gives В.
    QString letter;
    if (typeChanged) {
        const QString type = doc.tzGRB->TypePlat()->GetText();
        letter = type.startsWith(u'R') || type.startsWith(u'V') ? u"В"_s : u"О"_s;
    } else {
        const QString kind0 = boxBKindCurrency(doc.tzGRB, 0).value_or(QString());
        const QString kind1 = boxBKindCurrency(doc.tzGRB, 1).value_or(QString());
        if (kind0.isEmpty() || kind1.isEmpty() || kind0 != doc.tzGR22a->Code()->GetText().trimmed())
            letter = u"В"_s;
        else
            letter = u"О"_s;
    }
    auto* current = dynamic_cast<TAdditionList*>(doc.CurrentItem());
    // Only the current item is compared, so no question is asked when it already has the letter,
    // even if other items differ. A yes writes the letter to every item.
    if (!current || letter == current->Prefer()->Procs->GetText().trimmed())
        return;
    const bool exempt = letter == u"В"_s;
    if (MessageDlgLines(nullptr, u"Изменить преференцию?"_s, exempt ? 10046 : 10049, exempt ? 10048 : 10051,
                        mtConfirmation, mbmYesNo) != rtl::mrYes)
        return;
    for (int i = 1; i <= doc.ItemCount(); ++i)
        if (auto* goods = dynamic_cast<TAdditionList*>(doc.Item(i)))
            goods->Prefer()->Procs->SetText(letter);
    rebind(current->Prefer());
}

// The organisation's country offered to the country box of the direction and to box 11: taken into a
// blank box, asked before it replaces another.
void askOrganisationCountry(TDclMainInternal& doc, TGraphParent* changed, const TRebind& rebind) {
    // On import the sender's country in box 2 is offered to box 15; otherwise the receiver's in
    // box 8 is offered to box 17. Changes to the other organisation, or to anything but the
    // country code, are ignored.
    const bool import = doc.IsImport();
    TFirmLabel* firm = import ? doc.tzGR02 : doc.tzGR08;
    if (!firm->Country || changed != firm->Country->Code())
        return;
    const QString country = firm->Country->Code()->GetText().trimmed();
    if (country.isEmpty())
        return;
    // The same country causes nothing and a blank box is filled without asking. Refusing leaves
    // the box alone, and the offer to box 11 is still made, since the two are independent. The
    // question's text spans three lines from firstLine, such as 10083 to 10085.
    const auto offer = [&](TCountry* box, int firstLine) {
        const QString there = box->Code()->GetText().trimmed();
        if (there == country)
            return;
        if (!there.isEmpty() &&
            MessageDlgLines(nullptr, QString(), firstLine, firstLine + 2, mtConfirmation, mbmYesNo) != rtl::mrYes)
            return;
        box->Code()->SetText(country);
        rebind(box);
    };
    offer(import ? doc.tzGR15 : doc.tzGR17, import ? 10083 : 10086);
    if (doc.tzGR11->Code()->GetEditable())
        offer(doc.tzGR11, 10093);
}

}  // namespace

// The rules of the base class run first, so those here see rates and amounts already brought up to
// date. The state and kind are tested again because a return inside the base class does not end
// this method. As there, the order matters: most rules finish with a return.
void TDclMainInternal::ChildChanged(TGraphParent* changed) {
    TDclTypeDocument::ChildChanged(changed);
    if (state_ == dsSaving || state_ == dsCreating || kind_ == 105)
        return;
    const bool idle = state_ == dsIdle;
    const TRebind bindAgain = [this](TGraphParent* node) { rebind(node); };
    if (changed == TypeValue()) {
        // Kind 35 always values box 12 in the national currency and needs none of the other type
        // rules; the remaining kinds get the code 000 further down.
        if (kind_ == 35) {
            tzGR12VAL->Code()->SetText(NationalCurrencyCode());
            return;
        }
        const int rules = TypeValue()->GetAsInteger();
        // The two warehouse fields of box C are shown for types 19 and 20 and hidden for the rest,
        // except that type 12 leaves them as they are.
        if (rules != 12) {
            tzGRC->NSclad()->SetVisible(rules == 19 || rules == 20);
            tzGRC->DSclad()->SetVisible(rules == 19 || rules == 20);
        }
        if (idle)
            for (int i = 1; i <= ItemCount(); ++i)
                if (auto* goods = dynamic_cast<TAdditionList*>(Item(i)))
                    goods->CustomsPrice()->ApplyNationalCurrency();
        tzGR12VAL->Code()->SetText(u"000"_s);
        if (idle)
            adjustBoxes20And28(*this, 1);
        return;
    }
    if (changed == tzGR24 && idle)
        adjustBoxes20And28(*this, 24);
    if (!idle)
        return;
    auto* current = dynamic_cast<TAdditionList*>(CurrentItem());
    if (kind_ == 0 && current && changed == current->Good()->Code() &&
        current->Good()->Code()->GetText().trimmed().size() == 9)
        CodesChanged = true;
    TGraphBItem* boxBLine = boxBLineOf(changed, tzGRB);
    // Blanking a line's payment code empties the rest of the line. A running calculation may blank
    // codes on its own account, so it is exempt.
    if (!CalcRunning && boxBLine && changed == boxBLine->Shifr() && boxBLine->Shifr()->GetText().trimmed().isEmpty()) {
        boxBLine->ClearValues();
        rebind(boxBLine);
    }
    if ((kind_ == 0 || kind_ == 35) && tzGRB) {
        if (changed == tzGRB->TypePlat()) {
            checkFeePreferenceFor(*this, true, bindAgain);
            return;
        }
        if (boxBLine && changed == boxBLine->Valuta()->Code()) {
            tzGRB->SetHighlight(1);
            rebind(tzGRB->FTable());
            const int group = PaymentKindGroup(boxBLine->Shifr()->GetText().trimmed().toInt());
            // The question comes up for any currency change in a group 1 line, but in a group 0
            // line only when the currency is not the national one.
            if (group == 1 || (group == 0 && boxBLine->Valuta()->Code()->GetText().trimmed() != NationalCurrencyCode()))
                checkFeePreferenceFor(*this, false, bindAgain);
            return;
        }
    }
    // Box 12 is the sum of the customs values of all items not flagged CommonGood. It is
    // recalculated when the current item's value changes, not when another item's does.
    if (current && changed == current->CustomsPrice()->Current()->SummaVal()) {
        double total = 0;
        for (int i = 1; i <= ItemCount(); ++i)
            if (auto* goods = dynamic_cast<TAdditionList*>(Item(i)); goods && !goods->Good()->CommonGood()->GetAsBoolean())
                total += goods->CustomsPrice()->Current()->SummaVal()->GetAsFloat();
        tzGR12->SetAsFloat(total);
        rebind(tzGR12);
        // Filled from the customs value only while it is zero, so an amount already there survives
        // later changes.
        if (current->CustomsPrice()->RealTamCost()->GetAsFloat() == 0)
            current->CustomsPrice()->RealTamCost()->SetAsFloat(current->CustomsPrice()->Current()->SummaVal()->GetAsFloat());
        return;
    }
    if (isWithin(changed, tzGR22a))
        return;
    if (current) {
        TEdIzm* additional = current->Description()->AddEdIzm();
        TEdIzm* volume = current->Description()->PhizVolume();
        // The additional unit and the volume are tried in both roles, so an edit to either can
        // update the other. This happens only when both have the same code: an amount of 5 with
        // factor 1000 becomes 5000 in a unit of factor 1. A zero factor in the other unit would
        // divide by zero and is excluded.
        for (auto [unit, other] : {std::pair{additional, volume}, std::pair{volume, additional}})
            if (unit && other && changed == unit->Amount()) {
                const QString code = unit->Code()->GetText().trimmed();
                if (unit->Amount()->GetAsFloat() != 0 && !code.isEmpty() && code == other->Code()->GetText().trimmed() &&
                    other->UnitFactor != 0) {
                    {
                        // Under dsLoading the write to the other amount does not come back into
                        // this rule, which would otherwise convert it straight back.
                        const TDocStateScope loading(*this, dsLoading, state_);
                        other->Amount()->SetAsFloat(unit->Amount()->GetAsFloat() * unit->UnitFactor / other->UnitFactor);
                    }
                    rebind(other);
                }
                return;
            }
    }
    if (kind_ == 0 || kind_ == 35)
        askOrganisationCountry(*this, changed, bindAgain);
}

// Keeps item 1 equal to the totals of the goods from item 2 on. The sums are built afresh each
// time instead of being adjusted by the difference, so the old value of the changed amount is not
// needed.
void TDclMainInternal::UpdateSummaryItem(TGraphParent* changed) {
    if (!HasSummaryItem())
        return;
    TAdditionList* item = itemOf(changed);
    // One list serves to test the change, to add up and to write back, position by position. An
    // amount added here must also raise the array size in both places.
    const auto amounts = [](TAdditionList* goods) {
        TCustomPrice* price = goods->CustomsPrice();
        TGoodsDescription* description = goods->Description();
        return std::array<TValue*, 10>{goods->Gross(),
                                       goods->Net(),
                                       description->AddEdIzm()->Amount(),
                                       description->PhizVolume()->Amount(),
                                       description->AutoPower()->Amount(),
                                       goods->Price42(),
                                       price->Current()->SummaRub(),
                                       price->Current()->SummaVal(),
                                       price->Last()->SummaRub(),
                                       price->Last()->SummaVal()};
    };
    // Box 12 and the dollar rate count whichever item is involved. Amounts count only in an item
    // not flagged CommonGood, so writing to a flagged summary item does not start another round.
    bool counts = changed == tzGR12 || changed == FV_Dollar;
    if (item && !item->Good()->CommonGood()->GetAsBoolean()) {
        counts = counts || changed == item->Stat46();
        for (TValue* value : amounts(item))
            counts = counts || changed == value;
    }
    if (!counts)
        return;
    // The result is used without a test: a document with a summary item must have a goods item of
    // this class in first place.
    auto* summary = dynamic_cast<TAdditionList*>(Item(1));
    // Outside the idle state ChildChanged does not call this method, so the writes below cannot
    // start it again.
    const TDocStateScope recalculating(*this, dsRecalcPayments, state_);
    std::array<double, 10> sums{};
    for (int i = 2; i <= ItemCount(); ++i)
        if (auto* goods = dynamic_cast<TAdditionList*>(Item(i))) {
            const auto values = amounts(goods);
            for (size_t k = 0; k < sums.size(); ++k)
                sums[k] += values[k]->GetAsFloat();
        }
    const auto targets = amounts(summary);
    for (size_t k = 0; k < sums.size(); ++k)
        targets[k]->SetAsFloat(sums[k]);
    // Box 46: the customs value of the list in US dollars, from the national currency.
    TValue* value = summary->CustomsPrice()->Current()->SummaVal();
    // The dollar value is converted from the finished total, not added up from the items' own box
    // 46, so it can differ slightly from their sum through rounding.
    summary->Stat46()->SetAsFloat(RoundDecimals(
        2, false, ValKurs().Convert(QString(), u"840"_s, value->GetAsFloat(), ValKurs().GetDefaultDate())));
    SetModified(true);
}
