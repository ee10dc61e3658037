// The designer's font picker: name, size, bold, italic, underline, strike-out and colour of a font, every
// change shown at once on a sample text drawn centred on the black or white that contrasts with the
// text's colour.
#pragma once

#include "platform/vcl/GraphicTools.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPainter;
class QSpinBox;

namespace designer {
class TColorButton;
}

// The sample: Text centred in Box on the contrasting mono colour of the font's colour, clipped to Box.
void DrawFontExample(QPainter& Painter, const QRect& Box, const vcl::Font& Font, const QString& Text);

class TFontDialogForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFontDialogForm(QWidget* Owner = nullptr);

    void SetFont(const vcl::Font& Font);
    const vcl::Font& GetFont() const { return font_; }
    void SetExample(const QString& Text);
    const QString& Example() const { return example_; }
    // Shown modally; true when confirmed with "Выбрать".
    bool Execute();

    QComboBox* CBName;
    QSpinBox* SESize;
    QCheckBox* ChkBold;
    QCheckBox* ChkItalic;
    QCheckBox* ChkUnderline;
    QCheckBox* ChkStrikeOut;
    designer::TColorButton* BColor;
    QWidget* PBExample;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    // The controls into the sample font.
    void Changed();

    vcl::Font font_;
    QString example_;
    bool showing_ = false;
};
