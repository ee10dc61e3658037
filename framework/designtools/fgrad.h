// The gradient window: four round colour swatches, one a corner of a picture (C1 top left, C2 top right,
// C3 bottom left, C4 bottom right). Clicking a swatch opens the colour dialog on its colour; a colour
// chosen is taken at once and told to the caller with all four.
#pragma once

#include "platform/vcl/Colors.h"

#include <QAbstractButton>
#include <QDialog>

#include <array>
#include <functional>

class TGradSwatch : public QAbstractButton {
    Q_OBJECT
  public:
    TGradSwatch(const QString& Caption, QWidget* Owner);
    vcl::Color Color = vcl::clWhite;
    QSize sizeHint() const override { return {48, 48}; }

  protected:
    void paintEvent(QPaintEvent* Event) override;
};

class TGradForm : public QDialog {
    Q_OBJECT
  public:
    using TColors = std::array<vcl::Color, 4>;
    using TColorsEvent = std::function<void(const TColors& Colors)>;

    explicit TGradForm(QWidget* Owner = nullptr);

    TColors Colors() const;
    void SetColors(const TColors& Colors);
    TColorsEvent OnChange;
    bool Execute();

    // The swatch of a corner (0 to 3) chooses its colour.
    void Choose(int Corner);

    std::array<TGradSwatch*, 4> Swatches;
};
