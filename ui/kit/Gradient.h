// A colour gradient of a fixed number of steps between two colours, as the caption decorator paints
// its caption background with. The table starts at the end colour on the left and nears the begin
// colour on the right; it is built when first asked for and dropped whenever a colour changes.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QColor>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

// A gradient entry outside the table.
class EInvalidIndex : public rtl::Exception {
  public:
    using rtl::Exception::Exception;
};

class TGradient {
  public:
    TGradient() = default;

    const QColor& BeginColor() const { return begin_; }
    void SetBeginColor(const QColor& color);
    const QColor& EndColor() const { return end_; }
    void SetEndColor(const QColor& color);
    int Steps() const { return steps_; }
    void SetSteps(uint8_t steps);

    // Entry index of the table; EInvalidIndex "Index out of range" outside 0 .. Steps() - 1.
    QColor Entry(int index);
    // Builds the table again from the colours.
    void Rebuild();
    // Fills rect with bands of the entries, left to right.
    void Paint(QPainter& painter, const QRect& rect);

    // Told whenever a colour or the step count changes.
    std::function<void()> OnChange;

  private:
    void changed();

    QColor begin_ = Qt::black;
    QColor end_ = Qt::white;
    int steps_ = 128;
    std::vector<std::array<uint8_t, 3>> table_;
};
