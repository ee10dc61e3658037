/*
 * Edits a group's properties through a local copy held in the controls. SetFld loads the controls
 * from a field and keeps the pointer, MoveMember reorders the member list on screen, and Apply
 * writes the controls into the field and closes the window. Nothing reaches the field before
 * Apply, so Cancel has nothing to undo. SetFld has to come before Execute, because Apply without a
 * field just closes the window.
 */
#include "framework/designtools/Fgroup.h"

#include "framework/designer/DesignerControls.h"

#include "platform/vcl/RadioGroup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using designer::Named;

namespace {

QSpinBox* Margin(QWidget* owner, const char* name) {
    auto* edit = Named(new QSpinBox(owner), name);
    // A spin box starts with the range 0 to 99 and clamps what setValue gives it. Without the full
    // int range a stored margin of 250 would load as 99, and Apply would write 99 back.
    edit->setRange(INT_MIN, INT_MAX);
    return edit;
}

// The margins in the order of their properties.
const char* const kMargins[] = {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin", "InterMargin"};

}  // namespace

TGroupForm::TGroupForm(QWidget* Owner)
    : QDialog(Owner),
      SELeft(Margin(this, "SELeft")),
      SETop(Margin(this, "SETop")),
      SERight(Margin(this, "SERight")),
      SEBottom(Margin(this, "SEBottom")),
      SEInter(Margin(this, "SEInter")),
      LBSlaves(Named(new QListWidget(this), "LBSlaves")),
      BUp(Named(new QPushButton(QStringLiteral("▲"), this), "BUp")),
      BDown(Named(new QPushButton(QStringLiteral("▼"), this), "BDown")),
      RGOrientation(Named(new TRadioGroup(this), "RGOrientation")),
      RGAlign(Named(new TRadioGroup(this), "RGAlign")),
      CBHeightFixed(Named(new QCheckBox(QStringLiteral("Фиксировать высоту"), this), "CBHeightFixed")),
      CBWidthFixed(Named(new QCheckBox(QStringLiteral("Фиксировать ширину"), this), "CBWidthFixed")),
      BApply(Named(new QPushButton(QStringLiteral("Применить"), this), "BApply")),
      BCancel(Named(new QPushButton(QStringLiteral("Отмена"), this), "BCancel")) {
    setObjectName(QStringLiteral("GroupForm"));
    setWindowTitle(QStringLiteral("Свойства группы"));
    RGOrientation->setTitle(QStringLiteral("Ориентация"));
    // The position of a caption is the stored number: Apply writes ItemIndex as
    // "GroupOrientation", so 0 is the first caption and 1 the second. Reordering the captions
    // would change the meaning of saved documents. The same holds for "Align" and its five
    // captions below.
    RGOrientation->SetItems({QStringLiteral("Вертикально"), QStringLiteral("Горизонтально")});
    RGAlign->setTitle(QStringLiteral("Выравнивание"));
    RGAlign->SetItems({QStringLiteral("Нет"), QStringLiteral("Влево"), QStringLiteral("Вправо"),
                       QStringLiteral("По центру"), QStringLiteral("По ширине")});

    auto* margins = new QGroupBox(QStringLiteral("Отступы "), this);
    auto* marginLayout = new QFormLayout(margins);
    marginLayout->addRow(QStringLiteral("Слева"), SELeft);
    marginLayout->addRow(QStringLiteral("Сверху"), SETop);
    marginLayout->addRow(QStringLiteral("Справа"), SERight);
    marginLayout->addRow(QStringLiteral("Снизу"), SEBottom);
    marginLayout->addRow(QStringLiteral("Между"), SEInter);
    auto* members = new QGroupBox(QStringLiteral("Элементы"), this);
    auto* memberLayout = new QGridLayout(members);
    // The list spans both rows, so the two move buttons stand one under the other beside it.
    memberLayout->addWidget(LBSlaves, 0, 0, 2, 1);
    memberLayout->addWidget(BUp, 0, 1);
    memberLayout->addWidget(BDown, 1, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(margins, 0, 0);
    layout->addWidget(members, 0, 1);
    layout->addWidget(RGOrientation, 1, 0);
    layout->addWidget(RGAlign, 1, 1);
    layout->addWidget(CBHeightFixed, 2, 0);
    layout->addWidget(CBWidthFixed, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BApply);
    buttons->addWidget(BCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);

    // The step is added to the row number, and rows count from the top, so -1 moves a member up.
    connect(BUp, &QPushButton::clicked, this, [this] { MoveMember(-1); });
    connect(BDown, &QPushButton::clicked, this, [this] { MoveMember(1); });
    connect(BApply, &QPushButton::clicked, this, &TGroupForm::Apply);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TGroupForm::SetFld(qor::TDocFld* Fld) {
    fld_ = Fld;
    // Cleared before the null check, so a second call neither appends to the earlier members nor
    // leaves them showing when there is no field.
    LBSlaves->clear();
    if (!Fld)
        return;
    if (const TVMemo* slaves = Fld->GetMemo(QStringLiteral("Slaves"), nullptr))
        LBSlaves->addItems(slaves->toStringList());
    RGOrientation->SetItemIndex(Fld->GetInteger(QStringLiteral("GroupOrientation"), 0));
    RGAlign->SetItemIndex(Fld->GetInteger(QStringLiteral("Align"), 0));
    // Any value but 0 shows as checked, and Apply writes it back as 1.
    CBHeightFixed->setChecked(Fld->GetInteger(QStringLiteral("HeightFixed"), 0) != 0);
    CBWidthFixed->setChecked(Fld->GetInteger(QStringLiteral("WidthFixed"), 0) != 0);
    // Same order as kMargins, since the two are paired by index here and again in Apply. A new
    // margin needs an entry in both arrays at the same place, and a new loop bound.
    QSpinBox* const edits[] = {SELeft, SETop, SERight, SEBottom, SEInter};
    for (int i = 0; i < 5; ++i)
        edits[i]->setValue(Fld->GetInteger(QString::fromLatin1(kMargins[i]), 0));
}

bool TGroupForm::Execute() {
    return designer::ExecuteForm(*this, {BApply->text(), BCancel->text()});
}

// Swaps the current member with its neighbour. With no current row, or at the end of the list in
// the direction of Step, nothing happens.
void TGroupForm::MoveMember(int Step) {
    const int index = LBSlaves->currentRow();
    const int other = index + Step;
    if (index < 0 || index >= LBSlaves->count() || other < 0 || other >= LBSlaves->count())
        return;
    // takeItem hands the item over to the caller and insertItem gives it back to the list. Taking
    // it out first shifts the rows below up by one, yet other is still right: moving row 0 down in
    // a list of three leaves two rows, and inserting at 1 puts it between them.
    QListWidgetItem* item = LBSlaves->takeItem(index);
    LBSlaves->insertItem(other, item);
    // The selection follows the member, so repeated clicks keep moving the same one.
    LBSlaves->setCurrentRow(other);
}

void TGroupForm::Apply() {
    if (fld_) {
        // The memo is rebuilt from the rows from top to bottom, which is how the order set by
        // MoveMember gets into "Slaves".
        TVMemo slaves;
        for (int i = 0; i < LBSlaves->count(); ++i)
            slaves.add(LBSlaves->item(i)->text());
        fld_->CreateMemo(QStringLiteral("Slaves"), slaves);
        fld_->CreateInteger(QStringLiteral("GroupOrientation"), RGOrientation->ItemIndex());
        fld_->CreateInteger(QStringLiteral("Align"), RGAlign->ItemIndex());
        fld_->CreateInteger(QStringLiteral("HeightFixed"), CBHeightFixed->isChecked() ? 1 : 0);
        fld_->CreateInteger(QStringLiteral("WidthFixed"), CBWidthFixed->isChecked() ? 1 : 0);
        const QSpinBox* const edits[] = {SELeft, SETop, SERight, SEBottom, SEInter};
        for (int i = 0; i < 5; ++i)
            fld_->CreateInteger(QString::fromLatin1(kMargins[i]), edits[i]->value());
    }
    accept();
}
