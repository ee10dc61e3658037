/*
 * Shows one amount per goods item in a grid, lets the user correct or redistribute it, and writes
 * it back into the items. Execute takes the kind of amount, the items and their total, fills the
 * grid, may offer to spread the total, and then runs the window modally. Grid row n stands for
 * Items[n] throughout, so the two must stay in step. The items are changed only by WriteColumn,
 * which the write button calls; until then edits and spread shares live in the cells alone. Total
 * carries the result back to the caller.
 */
#include "archive/Broktov.h"

#include "archive/BrokerOpRules.h"
#include "core/base/CommonRoutines.h"
#include "core/base/ProgramPaths.h"
#include "core/text/NumberText.h"
#include "model/boxes/GoodData.h"
#include "model/boxes/GoodsDescription.h"
#include "model/declaration/AdditionList.h"
#include "model/documents/AmountValue.h"
#include "model/tree/MemoValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ModalDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The one column the user can edit; summing, spreading and writing all work on it.
constexpr int kChargeColumn = 2;

}  // namespace

TfrmDivTov::TfrmDivTov(QWidget* parent) : TGetForm(parent) {
    setObjectName(u"frmDivTov"_s);
    setWindowTitle(u"Разбивка начисления по товарам"_s);
    applyFormFont();
    lblSum = new QLabel(this);
    lblSum->setObjectName(u"lblSum"_s);
    grdTov = new QTableWidget(this);
    grdTov->setObjectName(u"grdTov"_s);
    grdTov->setColumnCount(3);
    grdTov->verticalHeader()->hide();
    grdTov->setSelectionMode(QAbstractItemView::SingleSelection);
    mDesc = new QPlainTextEdit(this);
    mDesc->setObjectName(u"mDesc"_s);
    mDesc->setReadOnly(true);
    btnWrite = new QPushButton(u"&Записать"_s, this);
    btnWrite->setObjectName(u"btnWrite"_s);
    btnExit = new QPushButton(u"В&ыход"_s, this);
    btnExit->setObjectName(u"btnExit"_s);
    SetCancelButton(btnExit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnWrite);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSum);
    layout->addWidget(grdTov, 1);
    layout->addWidget(mDesc);
    layout->addLayout(buttons);
    connect(grdTov, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { rowSelected(row); });
    // accept() is reached only when WriteColumn has not thrown, so after a bad cell the user can
    // correct it and try again.
    connect(btnWrite, &QPushButton::clicked, this, [this] {
        try {
            WriteColumn();
        } catch (const std::exception& e) {
            // The window stays as it was.
            rtl::ask(rtl::DlgKind::Error, QString(), QString::fromUtf8(e.what()), rtl::mbOK);
            return;
        }
        accept();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Tags 1 to 3 select Overdue(0) to Overdue(2). The result is null for tag 0, and for tag 4 when
// the item has no customs price, so callers test it before use.
TValue* TfrmDivTov::chargeOf(TAdditionList* item) const {
    if (Tag >= 1 && Tag <= 3)
        return item->Overdue(Tag - 1);
    if (Tag == 4 && item->CustomsPrice())
        return item->CustomsPrice()->RealTamCost();
    return nullptr;
}

// The price in its own currency times that currency's rate. An item without a current price counts
// as 0 and so gets no share in a spread, unless it is the first, which takes the remainder.
double TfrmDivTov::customsValueOf(TAdditionList* item) const {
    TCustomPrice* price = item->CustomsPrice();
    if (!price || !price->Current())
        return 0;
    return price->Current()->SummaVal()->GetAsFloat() * GetKursValue(price->Current()->Valuta());
}

void TfrmDivTov::fillGrid() {
    grdTov->setHorizontalHeaderLabels(
        {u"Код ТНВэд"_s, u"Там.стоимость"_s, Tag == 4 ? u"Стат.стоим,руб"_s : u"Сумма нач."_s});
    grdTov->setRowCount(int(Items.size()));
    for (int row = 0; row < int(Items.size()); ++row) {
        TAdditionList* item = Items[size_t(row)];
        const QString code =
            item->Good() && item->Good()->Code() ? item->Good()->Code()->GetText() : QString();
        const QString cells[] = {code, TwoDecimals(customsValueOf(item)),
                                 chargeOf(item) ? chargeOf(item)->GetText().trimmed() : QString()};
        for (int column = 0; column < 3; ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            if (column != kChargeColumn)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            grdTov->setItem(row, column, cell);
        }
    }
    grdTov->setColumnHidden(kChargeColumn, Tag == 0);
    // Called once the cells are in place, because it also sums the column; -1 empties the
    // description when there are no items.
    rowSelected(Items.empty() ? -1 : 0);
}

// Runs when the current cell changes, so a number just typed enters the shown sum once the user
// moves to another cell.
void TfrmDivTov::rowSelected(int row) {
    lblSum->setText(u"Общая сумма платежа по всем товарам равна "_s + TwoDecimals(ColumnSum()));
    TAdditionList* item = row >= 0 && row < int(Items.size()) ? Items[size_t(row)] : nullptr;
    mDesc->setPlainText(item && item->Description() && item->Description()->GoodDesc()
                            ? item->Description()->GoodDesc()->GetText()
                            : QString());
}

// Text that is no number counts as 0 here, so the sum can be shown while a cell is half typed;
// WriteColumn is the strict reader.
double TfrmDivTov::ColumnSum() const {
    double sum = 0;
    for (int row = 0; row < grdTov->rowCount(); ++row)
        if (QTableWidgetItem* cell = grdTov->item(row, kChargeColumn))
            sum += TextToFloatDef(cell->text(), 0);
    return sum;
}

// Needs the grid already filled for the present Items, since each row's cell is used without a
// test.
void TfrmDivTov::SpreadTotal() {
    std::vector<double> values;
    for (TAdditionList* item : Items)
        values.push_back(customsValueOf(item));
    const std::vector<double> shares = SpreadCharge(Total, values);
    for (int row = 0; row < int(shares.size()); ++row)
        grdTov->item(row, kChargeColumn)->setText(TwoDecimals(shares[size_t(row)]));
    // Refreshes the shown sum; with no current row, row 0 supplies the description.
    rowSelected(grdTov->currentRow() < 0 ? 0 : grdTov->currentRow());
}

void TfrmDivTov::WriteColumn() {
    // Every cell is read first, so that a bad one writes nothing.
    std::vector<std::pair<TValue*, double>> written;
    double sum = 0;
    for (int row = 0; row < int(Items.size()); ++row) {
        const QString text = grdTov->item(row, kChargeColumn)->text().trimmed();
        // An empty cell leaves its item's value as it was and adds nothing to the sum.
        if (text.isEmpty())
            continue;
        const double value = ReadChargeNumber(text);
        // Added before the target is looked up, so a number typed for an item that has no value to
        // hold it still counts in Total.
        sum += value;
        if (TValue* charge = chargeOf(Items[size_t(row)]))
            written.emplace_back(charge, value);
    }
    for (const auto& [charge, value] : written)
        charge->SetText(TwoDecimals(value));
    Total = sum;
}

int TfrmDivTov::Execute(int tag, std::vector<TAdditionList*> items, double total) {
    Tag = tag;
    Items = std::move(items);
    Total = total;
    fillGrid();
    // Only the charges 1 to 3 with a positive total are offered for spreading, never the
    // statistical value. Both sides are rounded before comparing, so cells of 0.1 and 0.2 match a
    // total of 0.3 despite the binary remainder of their sum.
    if (Tag >= 1 && Tag <= 3 && Total > 0 && RoundTo2(100 * ColumnSum()) != RoundTo2(100 * Total) &&
        rtl::ask(rtl::DlgKind::Information, QString(),
                 u"Общая сумма начислений была изменена. Разнести ее по товарам?"_s,
                 rtl::mbOK | rtl::mbCancel) == rtl::mrOk)
        SpreadTotal();
    return vcl::execDialog(*this, {objectName(), windowTitle(), lblSum->text(), {}, QString(), {}});
}

// The search covers hidden windows too. A reused window keeps its former items until Execute
// replaces them.
TfrmDivTov* GetDivTovForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TfrmDivTov*>(w))
            return form;
    return new TfrmDivTov;
}
