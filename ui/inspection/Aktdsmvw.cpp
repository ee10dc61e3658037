/*
 * Runs the editor window of an inspection act. The constructor builds the boxes from the layout
 * tables, sets their masks and limits, and fills Handlers, the table that leads from a handler
 * name to a method. A method started this way checks akt_, writes into the act's values and calls
 * RebindNode so that the boxes show the change. BindDocument sets akt_, which stays null until
 * then, so the methods that use the act do nothing without one.
 */
#include "ui/inspection/Aktdsmvw.h"

#include "core/base/ProgramPaths.h"
#include "core/ui/DrawGridEvents.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "model/boxes/Country.h"
#include "model/boxes/Procs.h"
#include "model/declaration/FirmLabel.h"
#include "model/inspection/AktDosm.h"
#include "model/inspection/AktSwitches.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "platform/widgets/DrawGrid.h"
#include "ui/books/Pickers.h"
#include "ui/books/Sprav.h"
#include "ui/declaration/DocType.h"
#include "ui/docwindow/DocKindForms.h"
#include "ui/docwindow/DocPickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

namespace {

// The answers of the close check, as the window's close protocol reads them.
constexpr int kCloseAsUsual = 6;
// ConfirmClose returns this when the user does not want to fill in the missing number.
constexpr int kCloseDeclined = 5;
// Returned together with action 0 and the value that is to take the focus.
constexpr int kStayOpen = 7;

// Boxes whose picker runs by itself when the user leaves them empty.
const QStringList kRunningBoxes{
    u"dbeNACT"_s,     u"dbeNPORUCH"_s,   u"dbeDATE"_s,      u"dbeDMODIFY"_s,   u"dbeFV37A"_s,
    u"dbeFV37B"_s,    u"dbeFV37C"_s,     u"dbeG021"_s,      u"dbeG081"_s,      u"dbeG17B"_s,
    u"dbeSKL_NAME"_s, u"dbeSKL_ADDR"_s,  u"dbeSKL_NLIC"_s,  u"dbeSKL_PLACE"_s, u"dbeDBEGIN"_s,
    u"dbeDEND"_s,     u"dbeTBEGIN"_s,    u"dbeTEND"_s,      u"dbeMAKER1"_s,    u"dbeMAKER2"_s,
    u"dbeMAKER3"_s,   u"dbePRESENTS1"_s, u"dbePRESENTS2"_s, u"dbePRESENTS3"_s, u"dbeG05"_s,
    u"dbeG35"_s,      u"dbeG38"_s,       u"dbeG35FACT"_s,   u"dbeG38FACT"_s,   u"dbeMEST_MW"_s,
    u"dbeOBESP_NN"_s, u"dbeOBESP_NUM"_s, u"dbeGETSMP_AN"_s, u"dbeGETSMP_AD"_s, u"dbeNTP_ARTICL"_s,
    u"dbeNTP_PROT"_s, u"dbeNTP_PROTD"_s};

// A text without its mask's literals and blanks: the act has no number yet.
bool blankNumber(const QString& text) {
    // The slash is the only literal in the mask the constructor gives dbeNACT, so an untouched
    // box, blanks around two slashes, counts as blank. A single digit is enough to make it a
    // number.
    return QString(text).remove(u'/').trimmed().isEmpty();
}

}  // namespace

TfrmAktDosm::TfrmAktDosm(QWidget* parent) : TValueDocView(u"TfrmAktDosm"_s, parent) {
    setWindowTitle(u"Акт таможенного досмотра"_s);
    // The controls must exist before the steps below, which look them up by name and pass over a
    // name they do not find.
    buildLayout();
    for (const QString& name : kRunningBoxes)
        if (QWidget* box = control(name))
            box->setProperty("RunClass", true);
    for (const auto& [name, mask] : {std::pair{u"dbeNACT"_s, u"99999999/999999/999999"_s},
                                     {u"dbeTBEGIN"_s, u"99:99"_s},
                                     {u"dbeTEND"_s, u"99:99"_s}})
        if (auto* box = findChild<TExtLabelVar*>(name))
            box->SetqPictureMask(mask);
    // This reaches the memos of both pages, but only those that exist by now; a memo created later
    // would not get these limits.
    for (TExtMemo* memo : findChildren<TExtMemo*>()) {
        memo->setProperty("MaxLines", 3);
        memo->setProperty("MaxLineSize", 100);
    }
    // The three warehouse boxes share one button, because a single pick in WarehouseClick fills
    // all three.
    for (const auto& [box, button] : {std::pair{u"dbeFV37A"_s, u"abtnGR37a"_s},
                                      {u"dbeFV37B"_s, u"abtnGR37b"_s},
                                      {u"dbeFV37C"_s, u"abtnGR37c"_s},
                                      {u"dbeG021"_s, u"abtnGR02"_s},
                                      {u"dbeG081"_s, u"abtnGR01"_s},
                                      {u"dbeSKL_NAME"_s, u"abtnSKL"_s},
                                      {u"dbeSKL_ADDR"_s, u"abtnSKL"_s},
                                      {u"dbeSKL_NLIC"_s, u"abtnSKL"_s}})
        if (auto* label = findChild<TExtValueControl*>(box))
            label->SetAddButton(control(button));
    // The warehouse switch writes the act's value itself: the window's own check box handling stays off.
    if (QWidget* box = control(u"dbeSKL_TYPE"_s))
        box->setProperty("_DocClick", true);
    // Moving from one radio button to another emits toggled twice, once for the button going off
    // and once for the one going on. Only the second may run the handler, else the method of the
    // button just left would be written to the act.
    for (int n = 11; n <= 14; ++n)
        if (auto* button = findChild<QRadioButton*>(u"RadioButton%1"_s.arg(n)))
            QObject::connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
                if (checked)
                    RunHandler(u"SPOSOBClick"_s, button);
            });
    // The layout rows of these four buttons name no handler after a ">", so the name is added by
    // hand.
    handlerNames_.append(u"SPOSOBClick"_s);
    installHandlers();
}

QWidget* TfrmAktDosm::control(const QString& name) const {
    return findChild<QWidget*>(name);
}

// The keys must match the handler names in the layout tables letter for letter; FormShow and
// SPOSOBClick are run from this class through RunHandler instead. One handler may serve several
// controls, as abtnG1Click does for both parties, and then Sender tells them apart.
void TfrmAktDosm::installHandlers() {
    Handlers[u"FormShow"_s] = [this](const TDclEvent&) { FormShow(); };
    Handlers[u"abtnG1Click"_s] = [this](const TDclEvent& e) { PartyClick(e.Sender); };
    Handlers[u"abtnG17BClick"_s] = [this](const TDclEvent& e) { CountryClick(e.Sender); };
    Handlers[u"abtnSKLClick"_s] = [this](const TDclEvent& e) { WarehouseClick(e.Sender); };
    Handlers[u"dbeSKL_TYPEClick"_s] = [this](const TDclEvent&) { WarehouseSwitchClick(); };
    Handlers[u"dbeTD_SUBJClick"_s] = [this](const TDclEvent& e) { SubjectClick(e.Sender); };
    Handlers[u"SPOSOBClick"_s] = [this](const TDclEvent& e) { MethodClick(e.Sender); };
    Handlers[u"abtnGR37aClick"_s] = [this](const TDclEvent&) { RegimeClick(); };
    Handlers[u"abtnGR37bClick"_s] = [this](const TDclEvent&) { PreviousRegimeClick(); };
    Handlers[u"abtnGR37cClick"_s] = [this](const TDclEvent& e) { ExtraRegimeClick(e.Sender); };
    // The debug menu row names this handler; the empty body makes its click do nothing.
    Handlers[u"mnuDebugClick"_s] = [](const TDclEvent&) {};
}

void TfrmAktDosm::Loaded() {
    TValueDocView::Loaded();
    for (TDrawGrid* grid : findChildren<TDrawGrid*>())
        attachGrid(grid);
}

void TfrmAktDosm::SetupGridColumns(TDrawGrid* grid, TGraphTable* table) {
    // The base gives the grid the shared handlers again: the window's editor hook goes back on top.
    TValueDocView::SetupGridColumns(grid, table);
    attachGrid(grid);
}

// Runs from Loaded and again after each column setup. The shared handlers are assigned only to a
// grid that has no drawing handler yet, while the key hook is set on each call and after them, so
// it is the one that stays.
void TfrmAktDosm::attachGrid(TDrawGrid* grid) {
    if (!grid || !dmDrawGridEvents)
        return;
    if (!grid->OnDrawCell)
        dmDrawGridEvents->AssignHandlers(grid);
    // Enter, the space bar and other control characters open the editor without a first character;
    // a printable one such as "5" is passed on to it.
    grid->OnKeyPress = [this](TDrawGrid* g, QChar& key) {
        ShowCellEditor(g, g->Col(), key.unicode() <= u' ' ? QChar() : key, g->Row());
    };
}

// With one fixed column and one fixed row, column 0 or row 0 is refused and the cell at 1, 1 is
// the first that opens.
void TfrmAktDosm::ShowCellEditor(TDrawGrid* grid, int column, QChar key, int row) {
    // The grid's own editor never shows; a fixed column is never edited.
    if (!grid || !dmDrawGridEvents || column < grid->FixedCols() || row < grid->FixedRows())
        return;
    dmDrawGridEvents->EditCell(grid, column, key, row);
}

void TfrmAktDosm::BindDocument(TArcDocSetOrOne* document) {
    // Set before the base binds the boxes, because binding can check a radio button and so run
    // MethodClick, which needs the act. A document of another type gives null here.
    akt_ = dynamic_cast<TAktDosm*>(document);
    TValueDocView::BindDocument(document);
}

// The question comes only for an act that is both modified and without a number; no act, an
// unchanged one or a numbered one returns 6 at once.
int TfrmAktDosm::ConfirmClose(int& action, TValue*& focusValue) {
    if (!akt_ || !akt_->Modified() || !blankNumber(akt_->NACT->GetText()))
        return kCloseAsUsual;
    // Any answer other than Yes counts as a refusal.
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), holderLines(u"StrHolder"_s).join(u'\r'),
                 rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return kCloseDeclined;
    action = 0;
    focusValue = akt_->NACT;
    return kStayOpen;
}

void TfrmAktDosm::ChooseFillMode(QObject*) {
    SetFillMode(1);
}

// Qt sends this event at each showing, so the direction label and the method boxes are brought up
// to date again when the window reappears.
void TfrmAktDosm::showEvent(QShowEvent* event) {
    TValueDocView::showEvent(event);
    RunHandler(u"FormShow"_s, this);
}

void TfrmAktDosm::FormShow() {
    showDirection();
    showMethodBoxes();
}

// Without an act the label keeps the text from the layout, "Экспорт".
void TfrmAktDosm::showDirection() {
    if (auto* label = findChild<QLabel*>(u"dbeImport"_s); label && akt_)
        label->setText(akt_->IsImport() ? u"Импорт"_s : u"Экспорт"_s);
}

void TfrmAktDosm::PartyClick(QObject* sender) {
    if (!akt_ || !sender)
        return;
    // Any button other than abtnGR02 stands for the receiver.
    const bool isSender = sender->objectName().compare(u"abtnGR02"_s, Qt::CaseInsensitive) == 0;
    TFirmLabel* block = isSender ? akt_->SendFirm : akt_->Receiver;
    // Which party is domestic depends on the act, so the pointers are compared: if the clicked
    // party is the block DomesticFirm returned, the domestic picker opens, else the foreign one,
    // which is given the domestic party's INN.
    TFirmLabel* domestic = akt_->DomesticFirm();
    if (block == domestic)
        ChooseDomesticFirm(*this, block);
    else
        ChooseForeignFirm(*this, block, domestic->Inn->GetText());
    // Whether chosen or not, the act's own name and address boxes show the block.
    TMemValue* name = isSender ? akt_->G022 : akt_->G082;
    TMemValue* address = isSender ? akt_->G023 : akt_->G083;
    // Trailing blanks go, so that the comma follows the town directly: "Томск   " and "ул. Мира,
    // 1" become "Томск, ул. Мира, 1".
    QString town = block->City->GetText();
    while (town.endsWith(u' '))
        town.chop(1);
    name->SetText(block->Name->GetText());
    address->SetText(town + u", "_s + block->Adress->GetText());
    RebindNode(name);
    RebindNode(address);
}

void TfrmAktDosm::CountryClick(QObject* sender) {
    const auto* button = qobject_cast<QWidget*>(sender);
    if (akt_)
        ChooseCountry(*this, akt_->Receiver->Country, button ? button->toolTip() : QString(), QString());
}

void TfrmAktDosm::WarehouseClick(QObject* sender) {
    if (!akt_)
        return;
    TGr30Form book(this);
    const auto* button = qobject_cast<QWidget*>(sender);
    book.Caption = button ? button->toolTip() : QString();
    if (book.Execute() != rtl::mrOk)
        return;
    // WarehouseSwitchClick flips the switch, so it may run only while the switch is off; called
    // with it on, it would hide the boxes about to be filled.
    if (!akt_->SKL_TYPE->GetAsBoolean())
        WarehouseSwitchClick();
    akt_->SKL_NAME->SetText(book.Name);
    akt_->SKL_NLIC->SetText(book.Licence);
    akt_->SKL_ADDR->SetText(book.Address);
    // The switch has rebound these values already, but with their old texts, so they are rebound
    // once more.
    for (TValue* value : {akt_->SKL_NAME, akt_->SKL_NLIC, akt_->SKL_ADDR})
        RebindNode(value);
}

void TfrmAktDosm::WarehouseSwitchClick() {
    if (!akt_)
        return;
    // The act's value decides, not the box: the click has already turned the box.
    const bool used = !akt_->SKL_TYPE->GetAsBoolean();
    akt_->SKL_TYPE->SetAsBoolean(used);
    if (auto* box = findChild<QCheckBox*>(u"dbeSKL_TYPE"_s)) {
        // Blocking the signals keeps toggled from being emitted while the box is brought into line
        // with the act, so no listener takes this for another click.
        const QSignalBlocker quiet(box);
        box->setChecked(used);
    }
    // The labels follow their values as companions; the book's button goes with them.
    for (TValue* value : {akt_->SKL_NAME, akt_->SKL_ADDR, akt_->SKL_NLIC}) {
        value->SetVisible(used);
        RebindNode(value);
    }
    if (QWidget* button = control(u"abtnSKL"_s))
        button->setVisible(used);
}

void TfrmAktDosm::SubjectClick(QObject* sender) {
    // Goods are held as one blank and vehicles as "1"; the two buttons' names differ only by an
    // underscore, dbeTD_SUBJ and dbe_TD_SUBJ.
    if (akt_ && sender)
        akt_->TD_SUBJ->SetText(sender->objectName() == u"dbeTD_SUBJ" ? u" "_s : u"1"_s);
}

void TfrmAktDosm::MethodClick(QObject* sender) {
    if (!akt_ || !sender)
        return;
    // The last character of the button's name is the code: RadioButton12 gives "2". Renaming these
    // buttons would change what the act holds.
    akt_->SPOSOB->SetText(sender->objectName().right(1));
    showMethodBoxes();
}

// Method "2" shows the places box alone, "1" and "3" hide both boxes, and whatever is left, "4" as
// well as an empty value, shows the description.
void TfrmAktDosm::showMethodBoxes() {
    if (!akt_)
        return;
    const QString method = akt_->SPOSOB->GetText().trimmed();
    const bool known = method == u"1"_s || method == u"2"_s || method == u"3"_s;
    akt_->MEST_MW->SetVisible(method == u"2"_s);
    akt_->SPOSOB_DOP->SetVisible(!known);
    RebindNode(akt_->MEST_MW);
    RebindNode(akt_->SPOSOB_DOP);
}

void TfrmAktDosm::RegimeClick() {
    if (!akt_)
        return;
    TRegimeNodeData chosen;
    if (!RunValueDocRegime(u"CUSTREJ.DBF"_s, 12, chosen))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so the one set above needs exactly one restore; the destructor
    // does it on leaving the method, also through an exception.
    const struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    akt_->tzGR37->SubSection(1)->SetText(chosen.Rej1);
    // Two codes mean import and two mean export; with any other text, an empty one included, the
    // act keeps the direction it had.
    const QString direction = chosen.Imex.trimmed();
    if (direction == u"ИМ"_s || direction == u"ИС"_s)
        akt_->IMPORT->SetAsBoolean(true);
    else if (direction == u"ЭК"_s || direction == u"ЭС"_s)
        akt_->IMPORT->SetAsBoolean(false);
    showDirection();
    RebindNode(akt_->IMPORT);
    RebindNode(akt_->tzGR37);
}

void TfrmAktDosm::PreviousRegimeClick() {
    if (!akt_)
        return;
    TValue* previous = akt_->tzGR37->SubSection(2);
    TfrmSprav book(this);
    book.KeyField = u"KOD"_s;
    book.ResultFields = {u"TYP"_s};
    QString chosen;
    QString unused;
    // The act's current direction picks between "IMP" and "EXP", so IMPORT should be right before
    // this book is opened.
    book.ExecuteEx(u"Предыдущий режим/спец.таможпроцедура"_s, DbfDir + u"CST_REJ.DBF"_s,
                   akt_->IsImport() ? u"IMP"_s : u"EXP"_s, QString(), QString(), QString(),
                   previous->GetText().trimmed(), unused, 0, chosen);
    // Both a confirmed book and a non-blank code are needed, so neither a cancel nor an empty pick
    // wipes the code already there.
    if (book.result() != rtl::mrOk || chosen.trimmed().isEmpty())
        return;
    previous->SetText(chosen.trimmed());
    RebindNode(akt_->tzGR37);
}

void TfrmAktDosm::ExtraRegimeClick(QObject* sender) {
    if (!akt_)
        return;
    const auto* button = qobject_cast<QWidget*>(sender);
    PickExtraRegime(*this, button ? button->toolTip() : QString(), akt_->tzGR37->SubSection(3));
    // Runs whatever the picker did, so the boxes match the value in either case.
    RebindNode(akt_->tzGR37);
}

void InstallInspectionForms() {
    // The maker ignores its two numbers and creates the window without a parent, so no Qt parent
    // deletes it: that is up to the code that asked for it.
    RegisterDocumentForm(u"TfrmAktDosm"_s, [](int, int) -> TDocShowForm* { return new TfrmAktDosm(); });
}
