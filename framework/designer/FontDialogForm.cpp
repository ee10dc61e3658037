/*
 * Edits a font through a set of controls and previews it live. The working copy font_ is the
 * single source: SetFont spreads it over the controls, Changed gathers them back into it, and the
 * showing_ flag keeps the first from setting off the second. The preview is a plain widget painted
 * from font_ and example_ by an event filter.
 */
#include "framework/designer/FontDialogForm.h"

#include "framework/designer/DesignerControls.h"
#include "framework/render/Ucolor.h"

#include "platform/vcl/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

using designer::Named;

// The background is derived from the font's own colour, so it follows each colour change. Text
// larger than the box is clipped, and save and restore give the caller's painter back unchanged.
void DrawFontExample(QPainter& Painter, const QRect& Box, const vcl::Font& Font, const QString& Text) {
    Painter.save();
    Painter.setClipRect(Box);
    Painter.fillRect(Box, vcl::toQColor(qor::GetContrastMono(Font.color)));
    Painter.setFont(Font.toQFont());
    Painter.setPen(vcl::toQColor(Font.color));
    Painter.drawText(Box, Qt::AlignCenter, Text);
    Painter.restore();
}

TFontDialogForm::TFontDialogForm(QWidget* Owner)
    : QDialog(Owner),
      CBName(Named(new QComboBox(this), "CBName")),
      SESize(Named(new QSpinBox(this), "SESize")),
      ChkBold(Named(new QCheckBox(QStringLiteral("Жирный"), this), "ChkBold")),
      ChkItalic(Named(new QCheckBox(QStringLiteral("Наклонный"), this), "ChkItalic")),
      ChkUnderline(Named(new QCheckBox(QStringLiteral("Подчеркнутый"), this), "ChkUnderline")),
      ChkStrikeOut(Named(new QCheckBox(QStringLiteral("Зачеркнутый"), this), "ChkStrikeOut")),
      BColor(Named(new designer::TColorButton(QStringLiteral("Цвет..."), this), "BColor")),
      PBExample(Named(new QWidget(this), "PBExample")) {
    setObjectName(QStringLiteral("FontDialogForm"));
    setWindowTitle(QStringLiteral("Шрифт"));
    // Editable, so that the name of a font not installed here can still be shown and kept; a fixed
    // list would ignore it.
    CBName->setEditable(true);
    CBName->addItems(QFontDatabase::families());
    // The spin box clamps what it is given: a size of 0 is shown as 1, while font_ keeps its own
    // until the next edit.
    SESize->setRange(1, 1638);
    PBExample->setMinimumSize(240, 60);
    PBExample->installEventFilter(this);

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Шрифт"), CBName);
    layout->addRow(QStringLiteral("Размер"), SESize);
    for (QCheckBox* box : {ChkBold, ChkItalic, ChkUnderline, ChkStrikeOut})
        layout->addRow(box);
    layout->addRow(QStringLiteral("Цвет"), BColor);
    layout->addRow(PBExample);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Выбрать"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);

    connect(CBName, &QComboBox::currentTextChanged, this, &TFontDialogForm::Changed);
    connect(SESize, &QSpinBox::valueChanged, this, &TFontDialogForm::Changed);
    for (QCheckBox* box : {ChkBold, ChkItalic, ChkUnderline, ChkStrikeOut})
        connect(box, &QCheckBox::toggled, this, &TFontDialogForm::Changed);
    BColor->OnChange = [this] { Changed(); };
    // Comes last, as it needs every control in place to show the initial font_.
    SetFont(font_);
}

void TFontDialogForm::SetFont(const vcl::Font& Font) {
    // Each setter below may signal a change. Without the flag, setting the name would run Changed
    // at once and copy the old size and styles from controls not yet updated over the new font_.
    showing_ = true;
    font_ = Font;
    CBName->setCurrentText(Font.name);
    SESize->setValue(Font.size());
    ChkBold->setChecked(Font.has(vcl::fsBold));
    ChkItalic->setChecked(Font.has(vcl::fsItalic));
    ChkUnderline->setChecked(Font.has(vcl::fsUnderline));
    ChkStrikeOut->setChecked(Font.has(vcl::fsStrikeOut));
    BColor->SetColor(Font.color);
    showing_ = false;
    // Changed was muted, so the repaint is asked for here.
    PBExample->update();
}

// Rereads all the controls whichever one changed, so one slot serves them all.
void TFontDialogForm::Changed() {
    if (showing_)
        return;
    font_.name = CBName->currentText();
    font_.setSize(SESize->value());
    font_.set(vcl::fsBold, ChkBold->isChecked());
    font_.set(vcl::fsItalic, ChkItalic->isChecked());
    font_.set(vcl::fsUnderline, ChkUnderline->isChecked());
    font_.set(vcl::fsStrikeOut, ChkStrikeOut->isChecked());
    font_.color = BColor->Color();
    PBExample->update();
}

void TFontDialogForm::SetExample(const QString& Text) {
    example_ = Text;
    PBExample->update();
}

bool TFontDialogForm::eventFilter(QObject* Watched, QEvent* Event) {
    // Qt allows painting on a widget only while its paint event is delivered, which is when this
    // filter runs. Returning true ends the event here; others go on to the base class.
    if (Watched == PBExample && Event->type() == QEvent::Paint) {
        QPainter painter(PBExample);
        DrawFontExample(painter, PBExample->rect(), font_, example_);
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// Edits reach font_ as they are made and are not rolled back on "Отмена", so a caller should take
// the font only when this answers true. The captions in the record repeat those of the dialog's
// buttons and must be changed together with them.
bool TFontDialogForm::Execute() {
    const vcl::DialogRecord record{objectName(), windowTitle(),
                                   example_,     {QStringLiteral("Выбрать"), QStringLiteral("Отмена")},
                                   QString(),    {}};
    return vcl::execDialog(*this, record) == QDialog::Accepted;
}
