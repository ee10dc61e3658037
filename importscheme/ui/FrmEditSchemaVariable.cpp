/*
 * Edits a generated value: a start, a step with a direction, and a count. The form keeps the size
 * of the step and its sign apart, in a spin box and three radio buttons; Fill splits the stored
 * step and Apply joins it again. In between, updateStep runs when the start text or the
 * progression changes and decides whether a step can be entered.
 */
#include "importscheme/ui/FrmEditSchemaVariable.h"

#include "importscheme/ImportSchema.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Spaces around the number are allowed; empty text, a fraction or a value beyond 64 bits gives
// false.
bool isWholeNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

}  // namespace

TfrmEditSchemaVariable::TfrmEditSchemaVariable(TRange* range, TRawData* raw, bool isNew,
                                               TSchemeChanged changed, QWidget* parent)
    : TfrmBaseEditRange(range, raw, std::move(changed), parent) {
    setObjectName(QStringLiteral("frmEditSchemaVariable"));
    setWindowTitle(isNew ? QStringLiteral("Новая переменная") : QStringLiteral("Свойства переменной"));
    lblRepeatCount->setText(QStringLiteral("Кол-во шагов"));
    edtRepeatCount->setToolTip(QStringLiteral("Количество шагов (введите 0 для максимального)"));
    // A spin box shows its special text at its minimum, so the minimum has to be 0 for 0 to read
    // as the maximum.
    edtRepeatCount->setMinimum(0);
    edtRepeatCount->setSpecialValueText(QStringLiteral("макс."));

    auto* values = new QWidget(pnlOptions);
    auto* form = new QFormLayout(values);
    form->setContentsMargins(0, 0, 0, 0);
    edtStartValue = new QLineEdit(values);
    edtStartValue->setObjectName(QStringLiteral("edtStartValue"));
    edtStep = new QSpinBox(values);
    edtStep->setObjectName(QStringLiteral("edtStep"));
    edtStep->setRange(0, 65535);
    form->addRow(QStringLiteral("Значение"), edtStartValue);
    form->addRow(QStringLiteral("Шаг"), edtStep);
    options()->addWidget(values);

    rgProgression = new QGroupBox(QStringLiteral(" Прогрессия "), pnlOptions);
    rgProgression->setObjectName(QStringLiteral("rgProgression"));
    auto* column = new QVBoxLayout(rgProgression);
    progression_ = new QButtonGroup(rgProgression);
    const QString captions[] = {QStringLiteral("нет"), QStringLiteral("возрастание"),
                                QStringLiteral("убывание")};
    // The ids 0, 1 and 2 carry meaning: Fill picks a button by them and Apply takes the sign from
    // them.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(captions[i], rgProgression);
        progression_->addButton(b, i);
        column->addWidget(b);
    }
    options()->addWidget(rgProgression);

    connect(edtStartValue, &QLineEdit::textChanged, this, &TfrmEditSchemaVariable::updateStep);
    connect(progression_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            updateStep();
    });
}

QRadioButton* TfrmEditSchemaVariable::Progression(int index) const {
    return static_cast<QRadioButton*>(progression_->button(index));
}

int TfrmEditSchemaVariable::ProgressionIndex() const {
    return progression_->checkedId();
}

void TfrmEditSchemaVariable::Fill() {
    FillBase();
    // The start goes in before the step: its text change runs updateStep, which sets the step to 0
    // while no progression is checked yet.
    edtStartValue->setText(range_->StartValue());
    edtStep->setValue(std::abs(range_->Step()));
    Progression(range_->Step() == 0 ? 0 : range_->Step() < 0 ? 2 : 1)->setChecked(true);
    edtRepeatCount->setValue(range_->RepeatCount() == kMaxCount ? 0 : range_->RepeatCount());
    updateStep();
}

void TfrmEditSchemaVariable::updateStep() {
    const bool none = ProgressionIndex() <= 0;
    // Choosing no progression clears the step, and choosing one again does not bring it back.
    if (none)
        edtStep->setValue(0);
    edtStep->setEnabled(!none && isWholeNumber(edtStartValue->text()));
}

void TfrmEditSchemaVariable::Apply() {
    range_->SetStartValue(edtStartValue->text());
    const int index = ProgressionIndex();
    // With 5 in the box, the third button stores -5. A growing or falling progression with step 0
    // is stored as 0 and opens again as none.
    range_->SetStep(index <= 0 ? 0 : index == 2 ? -edtStep->value() : edtStep->value());
    range_->SetRepeatCount(edtRepeatCount->value() == 0 ? kMaxCount : edtRepeatCount->value());
    ApplyBase();
}

bool EditSchemaVariable(TRange* range, TRawData* raw, bool isNew, const TSchemeChanged& changed,
                        QWidget* parent) {
    TfrmEditSchemaVariable form(range, raw, isNew, changed, parent);
    return form.Run();
}
