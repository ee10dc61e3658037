/*
 * Asks whether an empty chart field becomes an axis or a graph: two checkable buttons hold the
 * choice, and only the apply button carries it into the bound field, so cancelling leaves the
 * field untouched.
 */
#include "framework/modules/Fmaster.h"

#include "framework/designer/DesignerControls.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using designer::Named;

THistMasterForm::THistMasterForm(QWidget* Owner)
    : QDialog(Owner),
      BAxis(Named(new QPushButton(QStringLiteral("Ось"), this), "BAxis")),
      BGraph(Named(new QPushButton(QStringLiteral("График"), this), "BGraph")),
      BApply(Named(new QPushButton(QStringLiteral("Применить"), this), "BApply")),
      BCancel(Named(new QPushButton(QStringLiteral("Отмена"), this), "BCancel")) {
    setObjectName(QStringLiteral("HistMasterForm"));
    setWindowTitle(QStringLiteral("Объекты графика"));
    auto* group = new QButtonGroup(this);
    // Exclusive checking keeps exactly one of the two buttons down once one is checked, which lets
    // Apply look at BAxis alone.
    group->setExclusive(true);
    for (QPushButton* b : {BAxis, BGraph}) {
        b->setCheckable(true);
        group->addButton(b);
    }
    BAxis->setChecked(true);
    auto* objects = new QHBoxLayout;
    objects->addWidget(BAxis);
    objects->addWidget(BGraph);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BApply);
    buttons->addWidget(BCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(objects);
    layout->addLayout(buttons);
    connect(BApply, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void THistMasterForm::Apply() {
    // The numbers are those THistForm and DrawChartFld expect: 0 for an axis, 1 for a graph.
    // Without a bound field the window still closes as applied.
    if (fld_)
        fld_->CreateInteger(QStringLiteral("SubType"), BAxis->isChecked() ? 0 : 1);
}

bool THistMasterForm::Execute() {
    return designer::ExecuteForm(*this, {BApply->text(), BCancel->text()});
}
