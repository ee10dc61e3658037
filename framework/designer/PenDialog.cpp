/*
 * Offers two modal pickers, one for a pen and one for a brush, built with the same small helpers.
 * SetPen and SetBrush keep a copy and show it in the controls; GetPen and GetBrush start from that
 * copy and overwrite what the controls express. LoadFromFld and SaveToFld go through these same
 * calls, so document fields and direct values take one path. List rows stand for vcl enum values
 * by position.
 */
#include "framework/designer/PenDialog.h"

#include "framework/designer/DesignerControls.h"
#include "framework/document/Ugrtool.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

using designer::Named;

namespace {

// The row index is cast to vcl::PenStyle, so a caption can be reworded but not moved.
const QStringList kPenStyles = {"Непрерывный", "Черточки",           "Точечки",
                                "Пунктир",     "Пунктир с точечкой", "Прозрачный"};
// Fifteen rows, 0 to 14, whose index is used as the vcl::PenMode number. A mode of 15 has no row,
// so SetPen selects none.
const QStringList kPenModes = {"Черный",
                               "Белый",
                               "Неизменный",
                               "Инверсия ",
                               "*Цветной",
                               "Наоборот",
                               "Комбинация с инверсией",
                               "Комбинация с инверсией и маской",
                               "Комбинация наоборот с маской",
                               "Комбинация",
                               "Инвресия комбинации",
                               "Маска",
                               "Инверсия маски",
                               "Или или",
                               "Инверсия или или"};
const QStringList kBrushStyles = {"Закраска", "Прозрачная",         "Штриховка 1", "Штриховка 2",
                                  "Сеточка",  "Штриховка сеточкой", "Линеечка",    "Полосочка"};

// OK and Отмена under the form; Enter takes the default button, Escape cancels.
void AddButtons(QDialog& dialog, QFormLayout& layout) {
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addRow(buttons);
}

bool Run(QDialog& dialog) {
    // These are the captions AddButtons puts on the buttons, so both places change together.
    return designer::ExecuteForm(dialog, {QStringLiteral("OK"), QStringLiteral("Отмена")});
}

QComboBox* List(QWidget* owner, const char* name, const QStringList& items) {
    auto* list = Named(new QComboBox(owner), name);
    list->addItems(items);
    return list;
}

}  // namespace

TPenDialog::TPenDialog(QWidget* Owner)
    : QDialog(Owner),
      CBStyle(List(this, "CBStyle", kPenStyles)),
      CBMode(List(this, "CBMode", kPenModes)),
      SEWidth(Named(new QSpinBox(this), "SEWidth")),
      BColor(Named(new designer::TColorButton(QStringLiteral("Цвет..."), this), "BColor")) {
    setObjectName(QStringLiteral("PenDialog"));
    setWindowTitle(QStringLiteral("Карандаш"));
    // The box clamps: a pen of width 150 shows 100, and GetPen then gives 100.
    SEWidth->setRange(0, 100);
    SEWidth->setValue(1);
    // A filled combo box stands on row 0; this makes pmCopy the mode of a dialog opened without
    // SetPen.
    CBMode->setCurrentIndex(vcl::pmCopy);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Стиль"), CBStyle);
    layout->addRow(QStringLiteral("Режим"), CBMode);
    layout->addRow(QStringLiteral("Толщина"), SEWidth);
    layout->addRow(QStringLiteral("Цвет"), BColor);
    // The buttons are appended as the last row, so this follows the other rows.
    AddButtons(*this, *layout);
}

void TPenDialog::SetPen(const vcl::Pen& Pen) {
    // The whole pen is kept, because GetPen falls back on it for a style or mode the lists cannot
    // show.
    pen_ = Pen;
    // -1 clears the selection: with six rows, a style of 6 shows an empty box instead of a wrong
    // style.
    CBStyle->setCurrentIndex(Pen.style < CBStyle->count() ? Pen.style : -1);
    CBMode->setCurrentIndex(Pen.mode < CBMode->count() ? Pen.mode : -1);
    SEWidth->setValue(Pen.width);
    BColor->SetColor(Pen.color);
}

vcl::Pen TPenDialog::GetPen() const {
    vcl::Pen pen = pen_;
    // With no row selected the stored style stays, so an unlisted value passes through the dialog
    // unchanged unless the user picks another.
    if (CBStyle->currentIndex() >= 0)
        pen.style = vcl::PenStyle(CBStyle->currentIndex());
    if (CBMode->currentIndex() >= 0)
        pen.mode = vcl::PenMode(CBMode->currentIndex());
    pen.width = SEWidth->value();
    pen.color = BColor->Color();
    return pen;
}

void TPenDialog::LoadFromFld(const qor::TDocFld& Fld, const QString& Prefix) {
    // Starting from the pen shown means that whatever Fld2Pen leaves untouched keeps its present
    // value.
    vcl::Pen pen = GetPen();
    qor::grtool::Fld2Pen(Fld, pen, Prefix);
    SetPen(pen);
}

void TPenDialog::SaveToFld(qor::TDocFld& Fld, const QString& Prefix) const {
    // Writes what the controls show now, confirmed or not; the result of Execute is for the caller
    // to check.
    qor::grtool::Pen2Fld(GetPen(), Fld, Prefix);
}

bool TPenDialog::Execute() {
    return Run(*this);
}

TBrushDialog::TBrushDialog(QWidget* Owner)
    : QDialog(Owner),
      CBStyle(List(this, "CBStyle", kBrushStyles)),
      BColor(Named(new designer::TColorButton(QStringLiteral("Цвет..."), this), "BColor")) {
    setObjectName(QStringLiteral("BrushDialog"));
    setWindowTitle(QStringLiteral("Выбор кисти"));
    // Brings the controls in line with the initial brush_; otherwise GetBrush would return the
    // list's first row and the button's own colour.
    SetBrush(brush_);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Стиль"), CBStyle);
    layout->addRow(QStringLiteral("Цвет"), BColor);
    AddButtons(*this, *layout);
}

void TBrushDialog::SetBrush(const vcl::Brush& Brush) {
    brush_ = Brush;
    CBStyle->setCurrentIndex(Brush.style < CBStyle->count() ? Brush.style : -1);
    BColor->SetColor(Brush.color);
}

vcl::Brush TBrushDialog::GetBrush() const {
    vcl::Brush brush = brush_;
    // As in GetPen: a stored style of 8 is past the eight rows, selects none and comes back as 8.
    if (CBStyle->currentIndex() >= 0)
        brush.style = vcl::BrushStyle(CBStyle->currentIndex());
    brush.color = BColor->Color();
    return brush;
}

void TBrushDialog::LoadFromFld(const qor::TDocFld& Fld, const QString& Prefix) {
    vcl::Brush brush = GetBrush();
    qor::grtool::Fld2Brush(Fld, brush, Prefix);
    SetBrush(brush);
}

void TBrushDialog::SaveToFld(qor::TDocFld& Fld, const QString& Prefix) const {
    qor::grtool::Brush2Fld(GetBrush(), Fld, Prefix);
}

bool TBrushDialog::Execute() {
    return Run(*this);
}
