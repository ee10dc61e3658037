// The four-colour gradient of a picture field: each of red, green and blue runs down the left and the
// right edge from the top corner's value to the bottom one's, and then along every row from its left
// value to its right one. A run steps as the Windows line routine steps a digital straight line.
#pragma once

#include "platform/vcl/Colors.h"

#include <QImage>

#include <array>
#include <vector>

namespace qor {

// n values from a to b: at index i the y of the last point with x = i on the line from (0, a) to (n, b),
// stepped as LineDDA steps it, its end point left out.
std::vector<int> DDASteps(int a, int b, int n);

// A picture of the size painted from the corner colours: top left, top right, bottom left, bottom right
// (system colours as their plain values). A null picture for a size of no pixels.
QImage GradientPicture(int Width, int Height, const std::array<vcl::Color, 4>& Corners);

}  // namespace qor
