/*
 * Shows a field's arrow properties in a modal dialog and stores them when it is accepted.
 * EditArrows drives the whole path: it fills the controls from the field, runs the form and writes
 * the controls back. The form itself knows nothing of the field, so a cancelled dialog leaves the
 * field as it was.
 */
#include "framework/designtools/farrows.h"

#include "framework/designer/DesignerControls.h"
#include "framework/tools/Uhandy.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

using designer::Named;

namespace {

// The four size edits are made here so that they share one number format and the same numeric
// settings.
THandy* Size(QWidget* owner, const char* name) {
    return designer::NumberEdit(owner, name, QStringLiteral("%.0f"), 0, 100000, 1);
}

// A line with a head at its end, marked with the two sizes the edits give.
QPixmap ArrowPicture() {
    QPixmap picture(120, 40);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // The shaft ends at x = 100, inside the head that spans x = 90 to 110, so the two join without
    // a gap.
    p.drawLine(10, 20, 100, 20);
    p.setBrush(Qt::black);
    const QPoint head[] = {{110, 20}, {90, 12}, {90, 28}};
    p.drawPolygon(head, 3);
    p.drawText(92, 38, QStringLiteral("h"));
    return picture;
}

}  // namespace

TArrowsForm::TArrowsForm(QWidget* Owner)
    : QDialog(Owner),
      CBFrom(Named(new QCheckBox(QStringLiteral("Рисовать стрелку в начале линии"), this), "CBFrom")),
      CBTo(Named(new QCheckBox(QStringLiteral("Рисовать стрелку в конце линии"), this), "CBTo")),
      EFromLen(Size(this, "EFromLen")),
      EFromOpen(Size(this, "EFromOpen")),
      EToLen(Size(this, "EToLen")),
      EToOpen(Size(this, "EToOpen")),
      BOk(Named(new QPushButton(QStringLiteral("Применить"), this), "BOk")),
      BCancel(Named(new QPushButton(QStringLiteral("Отмена"), this), "BCancel")) {
    setObjectName(QStringLiteral("ArrowsForm"));
    setWindowTitle(QStringLiteral("Свойства стрелок"));
    auto* picture = new QLabel(this);
    picture->setPixmap(ArrowPicture());
    // Row 0 holds the picture, rows 1 to 3 the arrow at the start, rows 4 to 6 the one at the end,
    // and row 7 the buttons.
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, 1, 2);
    layout->addWidget(CBFrom, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Длина стрелки (h)"), this), 2, 0);
    layout->addWidget(EFromLen, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Ширина стрелки (h)"), this), 3, 0);
    layout->addWidget(EFromOpen, 3, 1);
    layout->addWidget(CBTo, 4, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Длина стрелки (h)"), this), 5, 0);
    layout->addWidget(EToLen, 5, 1);
    layout->addWidget(new QLabel(QStringLiteral("Ширина стрелки (h)"), this), 6, 0);
    layout->addWidget(EToOpen, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BOk);
    buttons->addWidget(BCancel);
    layout->addLayout(buttons, 7, 0, 1, 2);
    connect(BOk, &QPushButton::clicked, this, [this] {
        // The edit being typed in takes its number when it loses the focus.
        CBFrom->setFocus();
        accept();
    });
    // Cancel can leave the focus where it is: a number still being typed is not needed, as
    // EditArrows writes nothing after a rejection.
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TArrowsForm::Execute() {
    // The captions are read from the buttons, so they follow the texts set in the constructor.
    return designer::ExecuteForm(*this, {BOk->text(), BCancel->text()});
}

bool EditArrows(qor::TDocFld& Fld, QWidget* Owner) {
    TArrowsForm form(Owner);
    // Any non-zero value counts as an arrow, and OK stores it back as 1: a field holding 3 shows a
    // ticked box and then holds 1.
    form.CBFrom->setChecked(Fld.GetInteger(QStringLiteral("FromArrow"), 0) != 0);
    form.CBTo->setChecked(Fld.GetInteger(QStringLiteral("ToArrow"), 0) != 0);
    form.EFromLen->SetInteger(Fld.GetInteger(QStringLiteral("FromLenArrow"), 8));
    form.EFromOpen->SetInteger(Fld.GetInteger(QStringLiteral("FromOpenArrow"), 4));
    form.EToLen->SetInteger(Fld.GetInteger(QStringLiteral("ToLenArrow"), 8));
    form.EToOpen->SetInteger(Fld.GetInteger(QStringLiteral("ToOpenArrow"), 4));
    if (!form.Execute())
        return false;
    // The sizes are written even for an arrow that is switched off, so they are there when it is
    // switched on later. A field with none of the properties, accepted unchanged, ends up with 0
    // for both arrows, 8 for both lengths and 4 for both widths.
    Fld.CreateInteger(QStringLiteral("FromArrow"), form.CBFrom->isChecked() ? 1 : 0);
    Fld.CreateInteger(QStringLiteral("ToArrow"), form.CBTo->isChecked() ? 1 : 0);
    Fld.CreateInteger(QStringLiteral("FromLenArrow"), form.EFromLen->GetInteger());
    Fld.CreateInteger(QStringLiteral("FromOpenArrow"), form.EFromOpen->GetInteger());
    Fld.CreateInteger(QStringLiteral("ToLenArrow"), form.EToLen->GetInteger());
    Fld.CreateInteger(QStringLiteral("ToOpenArrow"), form.EToOpen->GetInteger());
    return true;
}
