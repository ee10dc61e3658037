#include "core/ui/ExtLabelVar.h"

#include <QLocale>
#include <QPainter>

TExtLabelVar::TExtLabelVar(QWidget* parent) : TExtValueControl(parent) {}

void TExtLabelVar::SetTextValue(const QString& text) {
    if (text == text_)
        return;
    QString value = upperCase_ ? QLocale().toUpper(text) : text;
    bool action = true;
    if (OnChange)
        OnChange(this, text_, value, action);
    if (!action)
        return;
    text_ = value;
    changed_ = true;
    update();
    if (OnHaveChanged)
        OnHaveChanged(this);
}

bool TExtLabelVar::Valid() {
    bool valid = true;
    if (OnValidate)
        OnValidate(this, valid);
    return valid;
}

void TExtLabelVar::SetBorder(bool on) {
    border_ = on;
    update();
}

void TExtLabelVar::SetFontColor(const QColor& color) {
    fontColor_ = color;
    update();
}

QSize TExtLabelVar::sizeHint() const {
    const QFontMetrics fm(font());
    const int chars = std::max<qsizetype>({mask_.size(), text_.size(), qsizetype(4)});
    return {fm.averageCharWidth() * int(chars) + 6, fm.height() + 4};
}

void TExtLabelVar::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    // Disabled labels are transparent: the form's colour shows through.
    if (isEnabled())
        p.fillRect(rect(), Color());
    if (border_) {
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setPen(fontColor_);
    p.drawText(rect().adjusted(3, 1, -3, -1), Qt::AlignVCenter | Qt::AlignLeft, text_);
}
