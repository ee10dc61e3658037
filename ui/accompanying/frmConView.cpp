/*
 * Answers the events of the bill's window: slots found by handler name change values of the bill
 * and rebind the nodes they touched so that the boxes show them. A final underscore in a stored
 * name marks the Russian half of a pair, and Translate and Remember follow it in opposite
 * directions through one dictionary book. Totals pass through writeWords, which also runs when the
 * unit changes. BindDocument has to supply a bill first, since without con_ the slots that work on
 * it return at once.
 */
#include "ui/accompanying/frmConView.h"

#include "core/data/Souz.h"
#include "core/text/NumberWords.h"
#include "core/ui/ColumnsGrid.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "model/accompanying/ConInternal.h"
#include "model/boxes/Country.h"
#include "model/boxes/Units.h"
#include "model/declaration/FirmLabel.h"
#include "model/tree/Value.h"
#include "platform/rtl/FloatText.h"
#include "platform/vcl/Component.h"
#include "ui/books/Sprav.h"
#include "ui/docwindow/DocPickers.h"
#include "ui/kit/SaveCondition.h"
#include "ui/transit/TransitParties.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QScopedValueRollback>

using namespace Qt::Literals::StringLiterals;

namespace {

// The layout kept between runs is read only when written in this version.
constexpr int kLayoutVersion = 3;

const QString kDictionary = u"TRANSLAT"_s;

}  // namespace

TfrmConView::TfrmConView(QWidget* parent) : TValueDocView(u"TfrmConView"_s, parent) {
    setWindowTitle(u"Коносамент"_s);
    resize(DesignedSize());
    buildLayout();
    buildGrids();
    dictionary_ = new TfrmSprav(this);
    dictionary_->setObjectName(u"TranslateBook"_s);
    dictionary_->KeyField = u"RUS"_s;
    // The single result field makes ResultValues.front() in Translate the foreign text, and
    // StoreValues in Remember holds one value to match.
    dictionary_->ResultFields = {u"NOT_RUS"_s};
    dictionary_->SetEditAllowed(true);
    dictionary_->Columns = {u"RUS=Русский вариант строки"_s, u"NOT_RUS=Иноязычный эквивалент"_s};
    installHandlers();
    // The layout the user left is kept as the window closes.
    FInheritedOnClose = [this](int&) { SaveFormCondition(ClassName(), this, kLayoutVersion, LayoutStore); };
}

TfrmConView::~TfrmConView() = default;

QSize TfrmConView::DesignedSize() {
    return {960, 720};
}

void TfrmConView::installHandlers() {
    // Both text handlers act only while the document is idle, so changes made during its other
    // work neither translate nor teach the dictionary.
    Handlers[u"RusStr_HaveChanged"_s] = [this](const TDclEvent& e) {
        if (documentIdle())
            Translate(boxValue(e.Sender), con_);
    };
    Handlers[u"NotRusStrHaveChanged"_s] = [this](const TDclEvent& e) {
        if (documentIdle())
            Remember(boxValue(e.Sender), con_);
    };
    Handlers[u"dbeFDATEDOCHaveChanged"_s] = [this](const TDclEvent&) {
        if (!con_ || !documentIdle())
            return;
        // Each change of the document's date overwrites DateOut, even one entered by hand before.
        con_->DateOut->SetText(con_->DateDoc->GetText());
        RebindNode(con_->DateOut);
    };
    // Builds names such as dbeT_PIECESHaveChanged. The lambda need not capture the total, because
    // boxValue finds it from the sender.
    for (const QString& total : {u"T_PIECES"_s, u"T_NETTO"_s, u"T_GROSS"_s, u"T_AMOUNT"_s})
        Handlers[u"dbe"_s + total + u"HaveChanged"_s] = [this](const TDclEvent& e) {
            if (documentIdle())
                writeWords(boxValue(e.Sender));
        };
    Handlers[u"dbeEDIZM_NHaveChanged"_s] = [this](const TDclEvent&) { unitChanged(); };
    Handlers[u"abtnEDIZM_CClick"_s] = [this](const TDclEvent&) { chooseUnit(); };
    Handlers[u"dbeExportClick"_s] = [this](const TDclEvent& e) { directionClicked(e.Sender); };
    Handlers[u"abtnSEN_NAME_Click"_s] = [this](const TDclEvent&) { chooseSender(); };
    Handlers[u"abtnREC_NAME_Click"_s] = [this](const TDclEvent&) { chooseReceiver(); };
    Handlers[u"abtnCountry_Click"_s] = [this](const TDclEvent& e) { chooseCountry(e.Sender); };
    Handlers[u"mnuStandartFormClick"_s] = [this](const TDclEvent&) { ResetLayout(); };
    Handlers[u"mnuCommonFontClick"_s] = [this](const TDclEvent&) { ChooseWindowFont(); };
    Handlers[u"mnuTranslateClick"_s] = [this](const TDclEvent&) { openDictionary(); };
}

void TfrmConView::BindDocument(TArcDocSetOrOne* document) {
    // Set before the base binds, so that overridden methods it may call already see the new bill.
    // A document of another kind leaves con_ null.
    con_ = dynamic_cast<TConInternal*>(document);
    TValueDocView::BindDocument(document);
}

void TfrmConView::ChooseFillMode(QObject*) {
    SetFillMode(1);
}

void TfrmConView::showEvent(QShowEvent* event) {
    resetRows();
    // Must use the same class name, version and store as the saving in the constructor's close
    // handler, or the kept layout would not be found.
    RestoreFormCondition(ClassName(), this, kLayoutVersion, LayoutStore);
    TValueDocView::showEvent(event);
}

void TfrmConView::ResetLayout() {
    resize(DesignedSize());
    for (TColumnsGrid* grid : {russianGrid_, foreignGrid_})
        setupGrid(grid, grid == russianGrid_);
    // Puts the unit back into the heading of the AMOUNT column after the grids were set up anew.
    unitChanged();
}

TValue* TfrmConView::boxValue(QObject* box) const {
    if (!con_ || !box)
        return nullptr;
    // Dropping the three letters "dbe" leaves the value's name: dbeT_PIECES looks for T_PIECES. A
    // value of another type comes back as nullptr.
    return dynamic_cast<TValue*>(con_->FindHeaderValue(box->objectName().mid(3), 5));
}

// --- what the window shows again ---------------------------------------------------------------------------

void TfrmConView::RefreshView() {
    TValueDocView::RefreshView();
    if (!con_)
        return;
    if (auto* button = findChild<QRadioButton*>(u"dbeExport"_s))
        button->setChecked(con_->IsExport());
    if (auto* button = findChild<QRadioButton*>(u"dbeImport"_s))
        button->setChecked(con_->IsImport());
    if (con_->KeyValue()->GetAsInteger() == 0)
        translateAll();
    // Comes last, because translateAll may have written into the items the grids show.
    redrawGrids();
}

void TfrmConView::translateAll() {
    for (TExtLabelVar* box : findChildren<TExtLabelVar*>())
        if (box->objectName().endsWith(u'_'))
            Translate(boxValue(box), con_);
    // Items are numbered from 1. Each one is passed as the owner, so the foreign counterpart is
    // sought in the same item and not in the header.
    for (int n = 1; n <= con_->ItemCount(); ++n) {
        auto* item = static_cast<TConAddition*>(con_->Item(n));
        for (const QString& column : TConAddition::ColumnNames())
            if (column.endsWith(u'_'))
                Translate(item->Value(column), item);
    }
}

void TfrmConView::PrepareBoxMenu(int menuContext, QWidget* control) {
    // The base goes first because FBoxMenu is tested and extended right after it.
    TValueDocView::PrepareBoxMenu(menuContext, control);
    if (!FBoxMenu || !(qobject_cast<TExtLabelVar*>(control) || qobject_cast<TExtMemo*>(control)))
        return;
    QAction* item = FBoxMenu->addAction(u"Изменить шрифт"_s);
    item->setObjectName(u"mnuBoxFont"_s);
    connect(item, &QAction::triggered, this, [this, control] { ChooseBoxFont(control); });
}

// --- the dictionary ----------------------------------------------------------------------------------------

bool TfrmConView::Translate(TValue* russian, TGraphParent* owner) {
    if (!russian || !owner || !russian->StoredFieldName().endsWith(u'_'))
        return false;
    auto* foreign = dynamic_cast<TValue*>(owner->FindValue(russian->StoredFieldName().chopped(1), 5));
    const QString text = russian->GetText().trimmed();
    if (!foreign || text.isEmpty())
        return false;
    // The book writes what it found into the key it is given, a miss included: it gets a copy.
    QString key = text;
    if (!dictionary_->LookupOrChoose(key, QString(), kDictionary, u"RUS"_s, true, false, 0))
        return false;
    // An entry that only begins with the text is another expression.
    if (key.trimmed() != text)
        return false;
    // Stays set through SetText and RebindNode, so a change event they raise ends at the top of
    // Remember and does not write the dictionary's own answer back. The old value returns on
    // leaving the scope.
    const QScopedValueRollback writing(translating_, true);
    foreign->SetText(dictionary_->ResultValues.front().toString().trimmed());
    RebindNode(foreign);
    return true;
}

void TfrmConView::Remember(TValue* foreign, TGraphParent* owner) {
    if (translating_ || !foreign || !owner)
        return;
    auto* russian = dynamic_cast<TValue*>(owner->FindValue(foreign->StoredFieldName() + u'_', 5));
    // Trimmed just as Translate trims its text, so that what is stored here is found there by the
    // exact comparison.
    const QString text = russian ? russian->GetText().trimmed() : QString();
    if (text.isEmpty())
        return;
    dictionary_->StoreValues = {foreign->GetText().trimmed()};
    dictionary_->StoreRecord(text, kDictionary, u"RUS"_s);
}

void TfrmConView::openDictionary() {
    // A book of its own keeps browsing from disturbing the key, results and position of
    // dictionary_. With choice switched off it serves for viewing and editing, and the result of
    // Execute is dropped.
    TfrmSprav book(this);
    book.Columns = dictionary_->Columns;
    book.SetEditAllowed(true);
    book.SetChoiceAllowed(false);
    const QString caption = u"Соответствия"_s;
    if (!book.OpenBook(caption, kDictionary, u"RUS"_s, 0, false, false))
        return;
    // A dictionary with names of its own is shown by them.
    QString key = u"RUS"_s;
    // Both the field and an index of that name are needed, since the book is then ordered and
    // searched by it. Otherwise RUS stays the key.
    if (book.szBase->findField(u"NAME"_s) && book.szBase->tagOrder(u"NAME"_s) > 0) {
        key = u"NAME"_s;
        book.szBase->setIndexName(key);
    }
    QString result;
    book.Execute(QString(), caption, kDictionary, key, 0, result);
}

// --- totals and words --------------------------------------------------------------------------------------

void TfrmConView::writeWords(TValue* total) {
    if (!con_ || !total)
        return;
    struct Words {
        TValue* total;
        TValue* words;
        QString unit;
        int gender;
    };
    // The row is found by comparing pointers, so the caller must pass the bill's own total, and
    // another value does nothing. The unit of the amount is read afresh on each call, which is why
    // a new unit only needs writeWords run again.
    const Words all[] = {{con_->TotalPieces, con_->WordsPieces, u"мест"_s, 2},
                         {con_->TotalNetto, con_->WordsNetto, u"кг"_s, 0},
                         {con_->TotalGross, con_->WordsGross, u"кг"_s, 0},
                         {con_->EdIzm->Amount(), con_->WordsAmount, con_->EdIzm->NameValue()->GetText().trimmed(), 0}};
    for (const Words& w : all) {
        if (w.total != total)
            continue;
        const QString text = total->GetText().trimmed();
        // An empty total leaves the words as they were, while 0 or text that is no number gives 0
        // and clears them. Otherwise the unit follows the words after a space, "мест" for the
        // pieces.
        if (!text.isEmpty()) {
            const double number = rtl::strToFloatDef(text, 0);
            QString words;
            int ending = 0;
            if (number != 0)
                FloatToWords(w.gender, ending, words, number);
            words = words.trimmed();
            w.words->SetText(words.isEmpty() ? QString() : words + u' ' + w.unit);
        }
        RebindNode(w.words);
    }
}

void TfrmConView::chooseUnit() {
    if (!con_ || !PickUnitOfMeasure(*this, u"Единицы измерения количества товара"_s, con_->EdIzm))
        return;
    TValue* name = con_->EdIzm->NameValue();
    // The name is put in capitals before the rebinding, so that the box, the column heading and
    // the words all take the same form.
    name->SetText(name->GetText().toUpper());
    RebindNode(con_->EdIzm);
    unitChanged();
}

void TfrmConView::unitChanged() {
    if (!con_)
        return;
    const int at = russianGrid_->ColumnIndex(u"AMOUNT"_s);
    // An absent AMOUNT column gives no column object. The heading is then skipped, but the words
    // are still written.
    if (TUnknownColumn* amount = russianGrid_->Columns().GetColumn(at)) {
        amount->Title().SetCaption(u"Количество, "_s + con_->EdIzm->NameValue()->GetText().trimmed());
        russianGrid_->update();
    }
    writeWords(con_->EdIzm->Amount());
}

// --- direction and parties ---------------------------------------------------------------------------------

void TfrmConView::directionClicked(QObject* button) {
    const int mode = button ? vcl::tag(button) : 0;
    // The button's tag is the mode itself. A click on the direction already in force stops here,
    // so nothing is committed or bound again.
    if (!con_ || !documentIdle() || FBusy || mode == FFillMode)
        return;
    // The guarded pointer turns null if the change of mode destroys the control. The editor is
    // committed before the change, so that typed text goes in under the old direction.
    QPointer<QWidget> box = CurrentControl();
    CommitEditor(false);
    SetFillMode(mode);
    if (box && box->isVisible() && box != button)
        FocusBox(box);
    else
        GoToNextBox(1, false);
}

void TfrmConView::chooseSender() {
    if (!con_)
        return;
    // On an import the sender is the foreign party and the receiver the domestic one; in every
    // other case it is the reverse. chooseReceiver mirrors this test, so the two must change
    // together.
    if (con_->IsImport())
        ChooseForeignParty(*this, con_->Sender, con_->Receiver);
    else
        ChooseDomesticParty(*this, con_->Sender);
}

void TfrmConView::chooseReceiver() {
    if (!con_)
        return;
    if (con_->IsImport())
        ChooseDomesticParty(*this, con_->Receiver);
    else
        ChooseForeignParty(*this, con_->Receiver, con_->Sender);
}

void TfrmConView::chooseCountry(QObject* button) {
    if (!con_ || !button)
        return;
    const QString name = button->objectName();
    // The button's name decides the target: the parties' countries belong to Sender and Receiver,
    // the ports' countries to the bill itself. A button missing from this list opens nothing.
    TCountry* country = name == u"abtnSEN_CCNTR_"   ? con_->Sender->Country
                        : name == u"abtnSEN_PCNTR_" ? con_->SenPortCountry
                        : name == u"abtnREC_PCNTR_" ? con_->RecPortCountry
                        : name == u"abtnREC_CCNTR_" ? con_->Receiver->Country
                                                    : nullptr;
    if (!country)
        return;
    // The button's hint doubles as the picker's caption, so changing the hint in the layout
    // changes the caption too.
    const QString caption = button->isWidgetType() ? static_cast<QWidget*>(button)->toolTip() : QString();
    if (ChooseCountry(*this, country, caption, QString()))
        RebindNode(country);
}
