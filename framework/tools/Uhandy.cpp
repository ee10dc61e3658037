#include "framework/tools/Uhandy.h"

#include "platform/rtl/FloatText.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/GraphicTools.h"

#include <QLineEdit>

#include <algorithm>

THandy::THandy(QWidget* Owner) : QAbstractSpinBox(Owner) {
    connect(lineEdit(), &QLineEdit::textEdited, this, &THandy::Typed);
    // Leaving the edit takes a number out of bounds as the nearest bound, and shows the number kept.
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        double value = 0;
        if (rtl::tryStrToFloat(lineEdit()->text().trimmed(), value))
            UserNumber(value);
        Show();
    });
    Show();
}

double THandy::Clamped(double value) const {
    return std::clamp(value, min_, std::max(min_, max_));
}

void THandy::Show() {
    lineEdit()->setText(rtl::format(format_, {number_}));
}

void THandy::SetNumber(double Value) {
    number_ = Clamped(Value);
    Show();
}

int THandy::GetInteger() const {
    return vcl::nearest(number_);
}

void THandy::SetInteger(int Value) {
    SetNumber(Value);
}

void THandy::SetMinNumber(double Value) {
    min_ = Value;
    SetNumber(number_);
}

void THandy::SetMaxNumber(double Value) {
    max_ = Value;
    SetNumber(number_);
}

void THandy::SetDisplayFormat(const QString& Format) {
    // Checked here, so a format that does not take one number is the setter's error, not a paint's.
    rtl::format(Format, {number_});
    format_ = Format;
    Show();
}

void THandy::UserNumber(double value) {
    value = Clamped(value);
    if (value == number_)
        return;
    number_ = value;
    if (OnChange)
        OnChange(this);
}

void THandy::Typed(const QString& text) {
    // While typing, a number out of bounds may be on its way to one inside them.
    double value = 0;
    if (rtl::tryStrToFloat(text.trimmed(), value) && value >= min_ && value <= max_)
        UserNumber(value);
}

void THandy::stepBy(int steps) {
    UserNumber(number_ + steps * Increment);
    Show();
}

QAbstractSpinBox::StepEnabled THandy::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (number_ < max_)
        enabled |= StepUpEnabled;
    if (number_ > min_)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State THandy::validate(QString& input, int&) const {
    const QString text = input.trimmed();
    double value = 0;
    if (rtl::tryStrToFloat(text, value))
        return value >= min_ && value <= max_ ? QValidator::Acceptable : QValidator::Intermediate;
    // A sign, a separator or an exponent alone may still become a number; any other character never.
    const QString allowed = QStringLiteral("0123456789+-eE ") + rtl::formatSettings().decimalSeparator;
    for (const QChar c : text)
        if (!allowed.contains(c))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void THandy::fixup(QString& input) const {
    input = rtl::format(format_, {number_});
}
