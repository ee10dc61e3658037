/*
 * Lets the user choose pages for printing or export in a modal window. SetUp fills the controls
 * from the caller's page numbers and names, Execute shows the window, and the getters then read
 * the answer straight from the controls. SetUp leaves the range or list mode and the confirmation
 * box alone, so a window used again keeps them. Page numbers shift by one at this border: SetUp
 * adds it, GetBeginPage and GetEndPage take it off.
 */
#include "framework/designer/Fpgsel.h"

#include "framework/designer/DesignerControls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using designer::Named;

TPageSelectForm* PageSelectForm = nullptr;

namespace {

QSpinBox* PageEdit(QWidget* owner, const char* name) {
    auto* edit = Named(new QSpinBox(owner), name);
    edit->setRange(1, 10000);
    return edit;
}

// The selected name of from goes to the end of to.
void MoveSelected(QListWidget& from, QListWidget& to) {
    const int row = from.currentRow();
    // Without a current row, as in an empty list, the row is -1 and nothing moves.
    if (row < 0)
        return;
    // takeItem gives up the item and addItem makes the other list its owner, so the same object
    // moves. It lands at the end, so a name moved out and back loses its old place.
    to.addItem(from.takeItem(row));
    to.setCurrentRow(to.count() - 1);
}

}  // namespace

TPageSelectForm::TPageSelectForm(QWidget* Owner)
    : QDialog(Owner),
      rbRange(Named(new QRadioButton(QStringLiteral(" Диапазон  "), this), "rbRange")),
      rbList(Named(new QRadioButton(QStringLiteral(" Список"), this), "rbList")),
      SEBegin(PageEdit(this, "SEBegin")),
      SEEnd(PageEdit(this, "SEEnd")),
      LBPages(Named(new QListWidget(this), "LBPages")),
      LBSelected(Named(new QListWidget(this), "LBSelected")),
      btnRight(Named(new QPushButton(QStringLiteral("->"), this), "btnRight")),
      btnLeft(Named(new QPushButton(QStringLiteral("<-"), this), "btnLeft")),
      ChkAcknow(Named(new QCheckBox(QStringLiteral("Запрашивать подтверждение после каждой страницы"), this),
                      "ChkAcknow")),
      btnPrint(Named(new QPushButton(QStringLiteral("Печать"), this), "btnPrint")),
      btnCancel(Named(new QPushButton(QStringLiteral("Отмена"), this), "btnCancel")) {
    setObjectName(QStringLiteral("PageSelectForm"));
    setWindowTitle(QStringLiteral("Печать"));
    // The two radio buttons share a parent, so checking one clears the other; with neither checked
    // both GetIsRange and GetIsList would be false.
    rbRange->setChecked(true);
    btnPrint->setDefault(true);
    // Push buttons in a dialog are auto-default: without this, Enter on a focused arrow would move
    // a name instead of printing.
    for (QPushButton* b : {btnRight, btnLeft})
        b->setAutoDefault(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(rbRange, 0, 0);
    auto* range = new QFormLayout;
    range->addRow(QStringLiteral("с"), SEBegin);
    range->addRow(QStringLiteral("по"), SEEnd);
    layout->addLayout(range, 0, 1, 1, 2);
    layout->addWidget(rbList, 1, 0);
    layout->addWidget(LBPages, 2, 0, 2, 1);
    layout->addWidget(btnRight, 2, 1);
    layout->addWidget(btnLeft, 3, 1);
    layout->addWidget(LBSelected, 2, 2, 2, 1);
    layout->addWidget(ChkAcknow, 4, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(btnPrint, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons, 5, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnRight, &QPushButton::clicked, this, &TPageSelectForm::MoveRight);
    connect(btnLeft, &QPushButton::clicked, this, &TPageSelectForm::MoveLeft);
}

void TPageSelectForm::SetUp(int First, int Last, const QStringList& PageNames) {
    // First 0 and Last 4 show as 1 and 5. The boxes start at 1, so a First of -1 also shows 1 and
    // reads back as 0.
    SEBegin->setValue(First + 1);
    SEEnd->setValue(Last + 1);
    LBPages->clear();
    LBPages->addItems(PageNames);
    LBSelected->clear();
}

int TPageSelectForm::GetBeginPage() const {
    return SEBegin->value() - 1;
}

int TPageSelectForm::GetEndPage() const {
    return SEEnd->value() - 1;
}

bool TPageSelectForm::GetIsRange() const {
    return rbRange->isChecked();
}

bool TPageSelectForm::GetIsList() const {
    return rbList->isChecked();
}

// The names come in the order of the chosen list, not in page order, and they are returned in
// range mode too.
QStringList TPageSelectForm::GetPageList() const {
    QStringList names;
    for (int i = 0; i < LBSelected->count(); ++i)
        names << LBSelected->item(i)->text();
    return names;
}

bool TPageSelectForm::GetAcknow() const {
    return ChkAcknow->isChecked();
}

void TPageSelectForm::MoveRight() {
    MoveSelected(*LBPages, *LBSelected);
    // List mode is set even when no row was current and nothing moved.
    rbList->setChecked(true);
}

void TPageSelectForm::MoveLeft() {
    MoveSelected(*LBSelected, *LBPages);
    rbList->setChecked(true);
}

bool TPageSelectForm::Execute() {
    const designer::TShownAs<TPageSelectForm> shown(PageSelectForm, this);
    return designer::ExecuteForm(*this, {btnPrint->text(), btnCancel->text()});
}
