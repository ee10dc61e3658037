/*
 * Lets the user pick four corner colours by clicking round swatches. The swatches themselves hold
 * the current colours; Colors and SetColors copy them out and in, and Choose changes one and
 * reports all four.
 */
#include "framework/designtools/fgrad.h"

#include "framework/designer/DesignerControls.h"

#include "platform/vcl/ColorDialog.h"

#include <QGridLayout>
#include <QPainter>

TGradSwatch::TGradSwatch(const QString& Caption, QWidget* Owner) : QAbstractButton(Owner) {
    setText(Caption);
    setObjectName(Caption);
}

void TGradSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(vcl::toQColor(Color));
    // The inset leaves room for the outline: a 48 by 48 swatch gets a 44 by 44 circle.
    p.drawEllipse(rect().adjusted(2, 2, -2, -2));
}

TGradForm::TGradForm(QWidget* Owner) : QDialog(Owner) {
    setObjectName(QStringLiteral("GradForm"));
    setWindowTitle(QStringLiteral("GradForm"));
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        Swatches[i] = new TGradSwatch(QStringLiteral("C%1").arg(i + 1), this);
        // Index 2 gives row 1, column 0, so C3 lies bottom left.
        layout->addWidget(Swatches[i], i / 2, i % 2);
        connect(Swatches[i], &QAbstractButton::clicked, this, [this, i] { Choose(i); });
    }
}

TGradForm::TColors TGradForm::Colors() const {
    TColors colors;
    for (int i = 0; i < 4; ++i)
        colors[i] = Swatches[i]->Color;
    return colors;
}

// Repaints the swatches without calling OnChange, so a caller may use it from its own handler.
void TGradForm::SetColors(const TColors& Colors) {
    for (int i = 0; i < 4; ++i) {
        Swatches[i]->Color = Colors[i];
        Swatches[i]->update();
    }
}

bool TGradForm::Execute() {
    return designer::ExecuteForm(*this, {});
}

void TGradForm::Choose(int Corner) {
    // The dialog works on a copy, so a cancelled choice leaves the swatch unchanged.
    vcl::Color color = Swatches[Corner]->Color;
    if (!vcl::ColorDialog(color, this))
        return;
    Swatches[Corner]->Color = color;
    Swatches[Corner]->update();
    if (OnChange)
        OnChange(Colors());
}
