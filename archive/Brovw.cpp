/*
 * Edits one declaration's entry in the broker's book: its number, contract, charges, statistical
 * value and dollar rate, with payment totals for reading. ShowForDocument attaches the
 * declaration, makes some of its fields editable and fills the boxes; ShowModal then runs the
 * window, and RunForDocument does both. Splits, the contract choice and the paper book button
 * change the declaration while the window is open, whereas the remaining boxes are written by
 * SaveFields on acceptance. Closing goes through done, which checks the number, settles the status
 * flags, restores the field states and closes the contract table.
 */
#include "archive/Brovw.h"

#include "archive/BrokerOpRules.h"
#include "archive/Broktov.h"
#include "archive/ShowError.h"
#include "core/base/ArchStatus.h"
#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/text/DocNumber.h"
#include "core/text/NumberText.h"
#include "model/boxes/Box47Table.h"
#include "model/boxes/PaymentLines.h"
#include "model/boxes/Rejim.h"
#include "model/declaration/AdditionList.h"
#include "model/declaration/DclMainInternal.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/GtdRegistr.h"
#include "model/declaration/InfoLine.h"
#include "model/documents/AmountValue.h"
#include "model/documents/RateDate.h"
#include "model/tree/Binding.h"
#include "model/tree/NdValue.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ModalDialog.h"
#include "ui/books/Pickers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kNotEntered = u"Внести декларацию в бумажную книгу."_s;
const QString kEntered = u"Декларация внесена в бум.книгу."_s;
// The flags of the status text: printed, converted, in the book, in the paper book.
constexpr int kPrinted = 0, kConverted = 1, kInBook = 4, kInPaperBook = 5;

// What a control of the window holds for its value: a label's text, a check or radio state, a picture
// field's text; none for other controls.
std::optional<QString> controlText(QObject* control) {
    if (auto* field = qobject_cast<vcl::PictureEdit*>(control))
        return field->value();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isCheckable())
        return button->isChecked() ? u"T"_s : u"F"_s;
    // Plain line edits end here too. The three charge boxes are such, which is why SaveFields
    // writes them in a loop of their own.
    return std::nullopt;
}

// Items are numbered from 1. Those of another type are skipped, so a position in the result need
// not be the item's number less one. The pointers are borrowed from the declaration.
std::vector<TAdditionList*> goodsOf(TDclMainInternal& dcl) {
    std::vector<TAdditionList*> items;
    for (int n = 1; n <= dcl.ItemCount(); ++n)
        if (auto* item = dynamic_cast<TAdditionList*>(dcl.Item(n)))
            items.push_back(item);
    return items;
}

vcl::PictureEdit* pictureBox(QWidget* parent, const char* name, const QString& mask) {
    auto* box = new vcl::PictureEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (!mask.isEmpty())
        box->setPictureMask(mask);
    return box;
}

}  // namespace

TfrmBrokOp::TfrmBrokOp(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmBrokOp"_s);
    setWindowTitle(u"Запись из книги учета операций брокера"_s);
    applyFormFont();
    // askDollarRate takes its second question from index 1, so the order of these strings matters.
    StrHolder = {QString(), u"Изменился курс доллара. Пересчитать стат. стоимость?"_s};

    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference: each call moves it on, and the totals below continue from
    // where the last box ended.
    const auto line = [&](const QString& caption, QWidget* box, QWidget* button = nullptr) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1);
        if (button)
            grid->addWidget(button, row, 2);
        ++row;
    };
    const auto arrow = [this](const char* name, const QString& hint) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(u"..."_s);
        button->setToolTip(hint);
        return button;
    };
    // The object names of these boxes are more than labels: SaveFields cuts off "dbe" and looks
    // the rest up in the declaration, so "dbeFV7" leads to the value "FV7". Renaming a box breaks
    // that link.
    dbeFV7 = pictureBox(this, "dbeFV7", u"99999999/999999/9999999"_s);
    line(u"Справочный номер ГТД"_s, dbeFV7);
    dbeFV54H = pictureBox(this, "dbeFV54H", u"99999/9999-99-999"_s);
    abtnDogSelect = arrow("abtnDogSelect", u"Выбор ид БД договоров"_s);
    line(u"Ном договора с брокером"_s, dbeFV54H, abtnDogSelect);
    mRusNaim = new QPlainTextEdit(this);
    mRusNaim->setObjectName(u"mRusNaim"_s);
    mRusNaim->setReadOnly(true);
    line(u"Организация"_s, mRusNaim);
    // The order follows the tags 1 to 4 used by chargeValue and SplitCharge: deferral, delay,
    // fine, statistical value.
    const char* const splitNames[] = {"abtnFV_Otsr", "abtnFV_Prosr", "abtnFV_Shtraf", "abtnFV46_ALL"};
    for (int tag = 1; tag <= 4; ++tag) {
        QToolButton* button = arrow(splitNames[tag - 1], u"Разбить по товарам"_s);
        button->setProperty("Tag", tag);
        SplitButtons[size_t(tag - 1)] = button;
        connect(button, &QToolButton::clicked, this, [this, tag] { SplitCharge(tag); });
    }
    const auto charge = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxLength(15);
        // Lets eventFilter notice when the user leaves the box with a changed charge.
        box->installEventFilter(this);
        return box;
    };
    dbeFV_Otsr = charge("dbeFV_Otsr");
    line(u"Начислено за отсрочку"_s, dbeFV_Otsr, SplitButtons[0]);
    dbeFV_Prosr = charge("dbeFV_Prosr");
    line(u"Пени за просрочку"_s, dbeFV_Prosr, SplitButtons[1]);
    dbeFV_Shtraf = charge("dbeFV_Shtraf");
    line(u"Штраф, включая стоимость товаров"_s, dbeFV_Shtraf, SplitButtons[2]);
    dbeFV46_ALL = pictureBox(this, "dbeFV46_ALL", QString());
    line(u"Статистическая стоимость, руб"_s, dbeFV46_ALL, SplitButtons[3]);
    dbeFV_DOLLAR = pictureBox(this, "dbeFV_DOLLAR", u"######.####"_s);
    line(u"Курс доллара"_s, dbeFV_DOLLAR);

    const QString totalNames[] = {u"Таможенные сборы"_s, u"Таможенные пошлины"_s, u"Акцизы"_s, u"НДС"_s};
    const char* const totalObjects[] = {"lblFees", "lblDuties", "lblExcise", "lblVat"};
    // Index 0 is the fees; 1 to 3 follow the groups of TPaymentTotals shifted by one, as
    // showTotals fills them.
    for (size_t i = 0; i < Totals.size(); ++i) {
        Totals[i] = new QLabel(this);
        Totals[i]->setObjectName(QString::fromLatin1(totalObjects[i]));
        DeferredTotals[i] = new QLabel(this);
        DeferredTotals[i]->setObjectName(QString::fromLatin1(totalObjects[i]) + u"UN"_s);
        grid->addWidget(new QLabel(totalNames[i], this), row, 0);
        grid->addWidget(Totals[i], row, 1);
        ++row;
        grid->addWidget(new QLabel(u"в том числе УН"_s, this), row, 0);
        grid->addWidget(DeferredTotals[i], row, 1);
        ++row;
    }
    rxlPaperStatus = new QPushButton(kNotEntered, this);
    rxlPaperStatus->setObjectName(u"rxlPaperStatus"_s);
    rxlPaperStatus->setFlat(true);
    btnOK = new QPushButton(u"Записать"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnCancel = new QPushButton(u"Отмена"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    SetCancelButton(btnCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(rxlPaperStatus);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(rxlPaperStatus, &QPushButton::clicked, this, [this] { rxlPaperStatusClick(); });
    connect(abtnDogSelect, &QToolButton::clicked, this, [this] { abtnDogSelectClick(); });
    openContractTable();
}

// Covers a window destroyed without passing through done. If field states are still remembered,
// the declaration must still exist here, as they are written back into it; after done there is
// nothing left to restore.
TfrmBrokOp::~TfrmBrokOp() {
    restoreStates();
    ContractTable.close();
}

// Called again for each document, because done closes the table; an open one is left alone.
void TfrmBrokOp::openContractTable() {
    if (ContractTable.active())
        return;
    // A register that is missing or busy only means that no contract is proposed.
    ContractTable.SetNormalName(ArchiveFolderPath + u"ARCH_DOG.DBF"_s);
    QString message;
    ContractTable.TryOpen(message);
}

TValue* TfrmBrokOp::contractNumber() const {
    return dcl_->tzGR54->Dogovor->Number;
}

// The default serves tag 4 and would serve any other number too, so the range is checked by the
// callers.
TValue* TfrmBrokOp::chargeValue(int tag) const {
    switch (tag) {
        case 1:
            return dcl_->FV_OTSR;
        case 2:
            return dcl_->FV_PROSR;
        case 3:
            return dcl_->FV_SHTRAF;
        default:
            return dcl_->FV46_All;
    }
}

// Null for tag 4, whose box is a picture field and is reached through dbeFV46_ALL instead.
QLineEdit* TfrmBrokOp::chargeBox(int tag) const {
    const std::array<QLineEdit*, 3> boxes{dbeFV_Otsr, dbeFV_Prosr, dbeFV_Shtraf};
    return tag >= 1 && tag <= 3 ? boxes[size_t(tag - 1)] : nullptr;
}

void TfrmBrokOp::bindToEditor(TValue* value) {
    // Without an editor (a declaration read from the archive) there is nothing to show it in.
    if (QObject* editor = value->GetForm())
        value->BindControls(editor);
}

// Fills the window but does not show it. False means that there is no declaration or that the user
// stopped at the warning; no declaration is attached then, and the one attached before has its
// field states back.
bool TfrmBrokOp::ShowForDocument(TDclMainInternal* declaration) {
    restoreStates();
    dcl_ = nullptr;
    if (!declaration)
        return false;
    const QString status = declaration->StatusValue()->GetText();
    QString warning;
    // Only the first missing step is reported: a declaration neither printed nor converted gets
    // the printing warning alone. Going on takes an explicit "ignore".
    if (!ArchStatusHasFlag(status, kPrinted))
        warning = u"ГТД не была напечатана"_s;
    else if (!ArchStatusHasFlag(status, kConverted))
        warning = u"ГТД не была сконвертирована"_s;
    if (!warning.isEmpty() &&
        rtl::ask(rtl::DlgKind::Warning, QString(), warning, rtl::mbCancel | rtl::mbIgnore) != rtl::mrIgnore)
        return false;

    dcl_ = declaration;
    setWindowTitle(u"Запись из книги учета операций брокера; ГТД № "_s + dcl_->KeyValue()->GetText());
    statusAtOpening_ = status;
    // The state and mask of these four values are remembered before the state is changed, so that
    // restoreStates can put them back when the window is done with the declaration.
    const std::array<TValue*, 4> kept{dcl_->tzGR07, dcl_->FV_OTSR, dcl_->FV_PROSR, dcl_->FV_SHTRAF};
    for (size_t i = 0; i < kept.size(); ++i) {
        TFieldDescription& desc = kept[i]->Description();
        states_[i] = {kept[i], desc.FieldState, desc.PictureMask};
        desc.FieldState = fsEditable;
    }
    // A type beginning with "Э" makes the firm of box 2 the domestic side, any other type that of
    // box 8. findContract chooses the INN in the same way, so the firm shown and the contracts
    // found belong together.
    const bool exporter = dcl_->tzGR01->RType()->GetText().trimmed().startsWith(u'Э');
    TFirmLabel* domestic = exporter ? dcl_->tzGR02 : dcl_->tzGR08;
    mRusNaim->setPlainText(domestic->Name->GetText());
    for (size_t i = 0; i < Totals.size(); ++i) {
        Totals[i]->setText(TwoDecimals(0));
        DeferredTotals[i]->setText(TwoDecimals(0));
    }
    const bool inPaperBook = ArchStatusHasFlag(status, kInPaperBook);
    rxlPaperStatus->setText(inPaperBook ? kEntered : kNotEntered);
    rxlPaperStatus->setEnabled(!inPaperBook);

    openContractTable();
    findContract();
    fillMissingStatCosts();
    for (int tag = 1; tag <= 3; ++tag)
        chargeBox(tag)->setText(chargeValue(tag)->GetText());
    showTotals();
    // With a valid number the user starts at the first charge, otherwise at the number itself.
    // Only in the first case is an empty statistical total computed: a rate of 90 and item sums of
    // 100 and 50 give 13500.
    if (CheckDocNumber(dcl_->tzGR07->GetText(), true, true)) {
        dbeFV_Otsr->setFocus();
        if (dcl_->FV46_All->GetAsFloat() == 0)
            dcl_->FV46_All->SetAsFloat(dcl_->FV_Dollar->GetAsFloat() * stat46Sum());
    } else {
        dbeFV7->setFocus();
    }
    // Comes last, so that the boxes show the contract number and the statistical total that the
    // steps above may have filled in.
    bindPictures();
    return true;
}

// Narrows the contract table to the domestic firm's INN and proposes a number when there is no
// choice to make. It gives up quietly when the table is not open, has no INN field or index, or
// the firm has no INN.
void TfrmBrokOp::findContract() {
    contractInn_.clear();
    vcl::Field* innField = ContractTable.active() ? ContractTable.findField(u"INN"_s) : nullptr;
    const bool exporter = dcl_->tzGR01->RType()->GetText().trimmed().startsWith(u'Э');
    const QString inn = (exporter ? dcl_->tzGR02 : dcl_->tzGR08)->Inn->GetText().trimmed();
    const int order = innField ? ContractTable.tagOrder(u"INN"_s) : 0;
    if (order <= 0 || inn.isEmpty())
        return;
    ContractTable.setActiveOrder(order);
    // Padded with blanks to the field's width: in a field of 12, an INN of 10 digits gets two
    // blanks. The same key then serves as both ends of the scope.
    const QString key = inn.leftJustified(innField->size(), u' ');
    ContractTable.clearScope();
    if (!ContractTable.seek(key))
        return;
    // Set only once a contract was found, so abtnDogSelectClick passes an empty INN to the
    // contract list in every other case.
    contractInn_ = inn;
    ContractTable.setScope(key, key);
    ContractTable.first();
    // Exactly one contract and a blank number are both needed: with several the choice is the
    // user's, and a number already entered is not overwritten.
    if (ContractTable.visibleCount() == 1 && contractNumber()->GetText().trimmed().isEmpty()) {
        contractNumber()->SetText(ContractTable.FieldAsTrimString(u"NDOG"_s));
        bindToEditor(contractNumber());
    }
}

double TfrmBrokOp::stat46Sum() const {
    double sum = 0;
    for (TAdditionList* item : goodsOf(*dcl_))
        sum += item->Stat46()->GetAsFloat();
    return sum;
}

void TfrmBrokOp::fillMissingStatCosts() {
    const double dollar = dcl_->FV_Dollar->GetAsFloat();
    for (TAdditionList* item : goodsOf(*dcl_)) {
        TValue* cost = item->CustomsPrice() ? item->CustomsPrice()->RealTamCost() : nullptr;
        // Only a cost of 0 is filled in; one already present is kept even if it does not match the
        // present rate. Recomputing all of them is left to askDollarRate.
        if (cost && cost->GetAsFloat() == 0)
            cost->SetAsFloat(RoundTo2(dollar * item->Stat46()->GetAsFloat() * 100) / 100);
    }
}

void TfrmBrokOp::showTotals() {
    const auto amount = [](TLinePenalty* line) {
        return line ? line->Summa()->GetAsFloat() * GetKursValue(line->Valute()) : 0.0;
    };
    // The fees in the national currency are taken as they stand, those in a foreign one at its rate.
    TPenalty* national = dcl_->PaymentLines(0);
    const double fees = (national ? national->Summa()->GetAsFloat() : 0.0) + amount(dcl_->PaymentLines(1));
    Totals[0]->setText(TwoDecimals(fees));
    // No deferred part is worked out for the fees, so this label shows zero.
    DeferredTotals[0]->setText(TwoDecimals(0).rightJustified(15, u' '));
    std::vector<TPaymentRow> rows;
    for (TAdditionList* item : goodsOf(*dcl_)) {
        TGr47Table* table = item->Box47();
        // The table test sits in the loop condition, so an item without box 47 adds no rows. Rows
        // are numbered from 1.
        for (int n = 1; table && n <= table->RowCount(); ++n) {
            TGr47Row* row = table->RowAt(n);
            if (!row || !row->Line())
                continue;
            TLinePenalty* l = row->Line();
            rows.push_back(
                {row->RowKind(), l->Summa()->GetAsFloat(), GetKursValue(l->Valute()), l->Way()->GetText()});
        }
    }
    const TPaymentTotals totals = PaymentTotals(rows);
    for (size_t i = 0; i < 3; ++i) {
        // An excise row (kind 7) of 100 at a rate of 90 paid by "УН" adds 9000 to All[1] and
        // Deferred[1], and so shows in the labels at index 2.
        Totals[i + 1]->setText(TwoDecimals(totals.All[i]));
        DeferredTotals[i + 1]->setText(TwoDecimals(totals.Deferred[i]));
    }
}

// Asks two separate questions: whether to take the rate of the date in the number, then whether to
// recompute the statistical values with it. Refusing the second keeps the new rate and leaves the
// values alone.
void TfrmBrokOp::askDollarRate(const QString& number) {
    const rtl::DateTime numberDate = DateFromDocNumber(number, 0);
    const rtl::DateTime boxDate = dcl_->tzGR54->Date->GetAsDate();
    // A date of 0 means that the number gave none, so there is nothing to compare.
    if (numberDate == 0 || numberDate == boxDate)
        return;
    const QString text = rtl::format(
        u"Дата в номере ГТД (%s) отличается от даты гр. 54 (%s).\r\nПеречитать курс доллара на дату оформления?"_s,
        {rtl::formatDateTime(u"dd.mm.yyyy"_s, numberDate),
         boxDate == 0 ? QString() : rtl::formatDateTime(u"dd.mm.yyyy"_s, boxDate)});
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), text, rtl::mbYes | rtl::mbNo) != rtl::mrYes)
        return;
    const double rate = RateOnDate(u"840"_s, numberDate);
    if (rate == dcl_->FV_Dollar->GetAsFloat())
        return;
    dcl_->FV_Dollar->SetAsFloat(rate);
    // The box must show the new rate at once: SaveFields is still going through the boxes and
    // would otherwise write the old text back over it.
    BindValueToControl(this, dcl_->FV_Dollar);
    if (rtl::ask(rtl::DlgKind::Confirmation, QString(), StrHolder.value(1), rtl::mbYes | rtl::mbNo) !=
        rtl::mrYes)
        return;
    // Unlike fillMissingStatCosts, this replaces costs that are already there, since they were
    // worked out at the former rate.
    for (TAdditionList* item : goodsOf(*dcl_))
        if (item->CustomsPrice())
            item->CustomsPrice()->RealTamCost()->SetAsFloat(
                RoundDecimals(2, false, rate * item->Stat46()->GetAsFloat()));
    // Worked out from the sum of the items' values, not by adding their rounded costs, so it can
    // differ from the sum of those by small change.
    dcl_->FV46_All->SetAsFloat(rate * stat46Sum());
    BindValueToControl(this, dcl_->FV46_All);
}

// Copies the boxes into the declaration by their names. The contract number and the three charges
// follow separately, because the loop does not cover the charges and the contract is held by a
// value inside box 54.
void TfrmBrokOp::SaveFields() {
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (!name.startsWith(u"dbe"_s, Qt::CaseInsensitive))
            continue;
        // The date question comes before the number is stored and may change the dollar rate and
        // the statistical total along with their boxes.
        if (control == dbeFV7 && CheckDocNumber(dbeFV7->value(), true, true))
            askDollarRate(dbeFV7->value());
        // Only an editable value takes what its box holds (the search of kind 0 finds no other).
        auto* value = dynamic_cast<TValue*>(dcl_->FindValue(name.mid(3), 0));
        const std::optional<QString> text = controlText(control);
        if (!value || !text)
            continue;
        value->SetText(*text);
        bindToEditor(value);
    }
    contractNumber()->SetText(dbeFV54H->value());
    bindToEditor(contractNumber());
    for (int tag = 1; tag <= 3; ++tag) {
        chargeValue(tag)->SetText(chargeBox(tag)->text());
        bindToEditor(chargeValue(tag));
    }
}

// Opens the split window for one charge and takes its total back into the declaration. Called by
// the split buttons and, for the tags 1 to 3, by eventFilter when a changed box is left.
void TfrmBrokOp::SplitCharge(int tag) {
    if (!dcl_ || tag < 1 || tag > 4)
        return;
    double total = 0;
    try {
        total = tag == 4 ? ReadChargeNumber(dbeFV46_ALL->value()) : ReadChargeNumber(chargeBox(tag)->text());
    } catch (const std::exception&) {
        // A box that holds no number has nothing to spread.
    }
    // The split window is freed when this function ends, even one that existed before the call.
    const std::unique_ptr<TfrmDivTov> split(GetDivTovForm());
    split->Execute(tag, goodsOf(*dcl_), total);
    TValue* value = chargeValue(tag);
    // Stored however the split window was closed: after writing this is the sum of the column,
    // after leaving it the total that was passed in.
    value->SetAsFloat(split->Total);
    BindValueToControl(this, value);
}

// The flag goes into the declaration at once, not on acceptance; done takes it back if the window
// is cancelled. The button is then disabled, as there is no way to unset the flag here.
void TfrmBrokOp::rxlPaperStatusClick() {
    if (!dcl_)
        return;
    QString status = dcl_->StatusValue()->GetText();
    SetArchStatusBit(status, kInPaperBook);
    dcl_->StatusValue()->SetText(status);
    rxlPaperStatus->setText(kEntered);
    rxlPaperStatus->setEnabled(false);
}

void TfrmBrokOp::abtnDogSelectClick() {
    if (!dcl_)
        return;
    TfrmRegDog contracts(this);
    // Leaving the list without a choice keeps the present number.
    if (!contracts.Execute(contractInn_))
        return;
    contractNumber()->SetText(contracts.ContractNo);
    BindValueToControl(this, contractNumber());
    bindToEditor(contractNumber());
}

bool TfrmBrokOp::eventFilter(QObject* watched, QEvent* event) {
    // Only a move to another control of the window leaves a box: a message or the split window over it
    // does not.
    QWidget* to = QApplication::focusWidget();
    // Qt has already moved the focus when FocusOut arrives, so "to" is the control being entered;
    // it is null when the whole application loses focus.
    if (event->type() == QEvent::FocusOut && to && isAncestorOf(to) && dcl_ && isVisible()) {
        for (int tag = 1; tag <= 3; ++tag) {
            if (watched != chargeBox(tag))
                continue;
            try {
                // Numbers are compared, not texts: "12,50" against a stored 12.5 opens nothing,
                // and a blank box equals 0. Only a real change brings up the split window.
                if (ReadChargeNumber(chargeBox(tag)->text()) != chargeValue(tag)->GetAsFloat())
                    SplitCharge(tag);
            } catch (const std::exception& e) {
                // A text that is no number ends here, because an exception must not leave a Qt
                // event handler.
                ShowApplicationError(e);
            }
        }
    }
    // The event is always passed on, so the box still handles its own loss of focus.
    return TGetForm::eventFilter(watched, event);
}

void TfrmBrokOp::bindPictures() {
    for (TValue* value :
         std::initializer_list<TValue*>{dcl_->tzGR07, contractNumber(), dcl_->FV46_All, dcl_->FV_Dollar})
        BindValueToControl(this, value);
}

void TfrmBrokOp::showEvent(QShowEvent* event) {
    // The picture boxes are built anew as the window shows; they keep what they hold. (Binding them
    // again here would let pending events run, a user's among them, before they are filled.)
    std::vector<std::pair<vcl::PictureEdit*, QString>> held;
    // The texts must be read before the base class handles the event and set again after it; in
    // the other order there would be nothing left to keep.
    for (vcl::PictureEdit* box : findChildren<vcl::PictureEdit*>())
        held.emplace_back(box, box->value());
    TGetForm::showEvent(event);
    for (const auto& [box, text] : held)
        box->setValue(text);
}

// Clearing each pointer makes a second call harmless, which matters because ShowForDocument, done
// and the destructor all call this.
void TfrmBrokOp::restoreStates() {
    for (Remembered& kept : states_) {
        if (!kept.value)
            continue;
        kept.value->Description().FieldState = kept.state;
        kept.value->Description().PictureMask = kept.mask;
        kept.value = nullptr;
    }
}

// Every way of closing the dialog ends here, so the saving, the check and the cleaning up stand in
// one place. Without a declaration only the cleaning up is done.
void TfrmBrokOp::done(int result) {
    if (dcl_) {
        if (result == QDialog::Accepted) {
            SaveFields();
            // The check reads the declaration, so SaveFields has to come first. A failing number
            // keeps the window open with the cursor in its box; the table and the editable states
            // stay as they are for another try.
            if (!CheckDocNumber(dcl_->tzGR07->GetText(), false, true)) {
                dbeFV7->setFocus();
                return;
            }
            QString status = dcl_->StatusValue()->GetText();
            SetArchStatusBit(status, kInBook);
            dcl_->StatusValue()->SetText(status);
        } else if (dcl_->StatusValue()->GetText() != statusAtOpening_) {
            // The paper book's flag set here is taken back.
            dcl_->StatusValue()->SetText(statusAtOpening_);
        } else {
            // A cancelled window reports mrIgnore when the status was untouched. If the paper
            // book's flag had to be taken back, the result stays "rejected", which ShowModal turns
            // into mrCancel.
            result = rtl::mrIgnore;
        }
    }
    restoreStates();
    ContractTable.close();
    TGetForm::done(result);
}

// Only Rejected is translated; acceptance and the mrIgnore set by done reach the caller unchanged.
int TfrmBrokOp::ShowModal() {
    const int result = vcl::execDialog(*this, {objectName(), windowTitle(), QString(), {}, QString(), {}});
    return result == QDialog::Rejected ? rtl::mrCancel : result;
}

// A document of another type casts to null, which ShowForDocument refuses, so the caller gets
// mrCancel without a window appearing.
int TfrmBrokOp::RunForDocument(TArcDocument* document) {
    if (!ShowForDocument(dynamic_cast<TDclMainInternal*>(document)))
        return rtl::mrCancel;
    return ShowModal();
}

// Reuses an existing window, hidden or shown, since ShowForDocument releases the former
// declaration before taking the next. A new one is created without a parent, so no other widget
// frees it.
TfrmBrokOp* GetBrokOpForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TfrmBrokOp*>(w))
            return form;
    return new TfrmBrokOp;
}
