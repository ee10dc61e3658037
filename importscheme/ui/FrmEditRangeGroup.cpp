/*
 * Edits how a group joins its members and how often it repeats. The base form supplies the repeat
 * count box; this form adds two radio buttons, which Fill sets from the range and Apply writes
 * back. EditRangeGroup builds the form and runs it.
 */
#include "importscheme/ui/FrmEditRangeGroup.h"

#include "importscheme/ImportSchema.h"

#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmEditRangeGroup::TfrmEditRangeGroup(TRange* range, TRawData* raw, bool isNew, TSchemeChanged changed,
                                       QWidget* parent)
    : TfrmBaseEditRange(range, raw, std::move(changed), parent) {
    setObjectName(QStringLiteral("frmEditRangeGroup"));
    setWindowTitle(isNew ? QStringLiteral("Новая группа") : QStringLiteral("Свойства группы"));
    // The two buttons exclude each other because they share a parent, so they need no button
    // group.
    rbToRow = new QRadioButton(QStringLiteral("группировать в строку"), pnlOptions);
    rbToRow->setObjectName(QStringLiteral("rbToRow"));
    rbToCol = new QRadioButton(QStringLiteral("группировать в столбец"), pnlOptions);
    rbToCol->setObjectName(QStringLiteral("rbToCol"));
    options()->addWidget(rbToRow);
    options()->addWidget(rbToCol);
}

void TfrmEditRangeGroup::Fill() {
    FillBase();
    (range_->GroupType() == gtToRow ? rbToRow : rbToCol)->setChecked(true);
}

void TfrmEditRangeGroup::Apply() {
    range_->SetGroupType(rbToRow->isChecked() ? gtToRow : gtToCol);
    range_->SetRepeatCount(edtRepeatCount->value());
    ApplyBase();
}

bool EditRangeGroup(TRange* range, TRawData* raw, bool isNew, const TSchemeChanged& changed,
                    QWidget* parent) {
    TfrmEditRangeGroup form(range, raw, isNew, changed, parent);
    return form.Run();
}
