// The pen and brush pickers of the designer ("Карандаш", "Выбор кисти"): a style list whose index is the
// style, for the pen also the mode list (index = mode) and the width, and a colour button. They take
// and give a tool, or read and write it directly as a field's properties under a prefix.
#pragma once

#include "framework/document/Udocfld.h"

#include "platform/vcl/GraphicTools.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace designer {
class TColorButton;
}

class TPenDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TPenDialog(QWidget* Owner = nullptr);

    void SetPen(const vcl::Pen& Pen);
    // A mode the list does not hold stays as the pen had it.
    vcl::Pen GetPen() const;
    void LoadFromFld(const qor::TDocFld& Fld, const QString& Prefix);
    void SaveToFld(qor::TDocFld& Fld, const QString& Prefix) const;
    // Shown modally; true when confirmed.
    bool Execute();

    QComboBox* CBStyle;
    QComboBox* CBMode;
    QSpinBox* SEWidth;
    designer::TColorButton* BColor;

  private:
    vcl::Pen pen_;
};

class TBrushDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TBrushDialog(QWidget* Owner = nullptr);

    void SetBrush(const vcl::Brush& Brush);
    vcl::Brush GetBrush() const;
    void LoadFromFld(const qor::TDocFld& Fld, const QString& Prefix);
    void SaveToFld(qor::TDocFld& Fld, const QString& Prefix) const;
    bool Execute();

    QComboBox* CBStyle;
    designer::TColorButton* BColor;

  private:
    vcl::Brush brush_;
};
