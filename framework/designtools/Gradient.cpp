/*
 * Paints a picture that blends four corner colours: GradientPicture runs DDASteps down the left
 * and right edges for each colour component, then across every row between the two edge values, so
 * the blend is made by integer line stepping alone.
 */
#include "framework/designtools/Gradient.h"

#include <cstdlib>

namespace qor {

// Gives n values going from a towards b, stopping a step short of b: (0, 2, 4) gives 0, 0, 1, 1.
// When the change is at least as large as n, several points can share an x and the last one stays,
// so (0, 4, 2) gives 1, 3.
std::vector<int> DDASteps(int a, int b, int n) {
    std::vector<int> steps(size_t(std::max(n, 0)), a);
    const int dx = n, dy = std::abs(b - a), ystep = b < a ? -1 : 1;
    int x = 0, y = a;
    const auto point = [&] {
        // For n of 0 or less the vector is empty, and this test keeps the steep branch from
        // writing to it.
        if (x >= 0 && x < n)
            steps[size_t(x)] = y;
    };
    // Bresenham's stepping as LineDDA does it: along the longer axis one unit a point, the shorter
    // one when the error has grown past zero.
    if (dx > dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            point();
            if (err > 0) {
                y += ystep;
                err += 2 * dy - 2 * dx;
            } else {
                err += 2 * dy;
            }
            ++x;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            point();
            if (err > 0) {
                ++x;
                err += 2 * dx - 2 * dy;
            } else {
                err += 2 * dx;
            }
            y += ystep;
        }
    }
    return steps;
}

QImage GradientPicture(int Width, int Height, const std::array<vcl::Color, 4>& Corners) {
    if (Width <= 0 || Height <= 0)
        return QImage();
    std::array<QColor, 4> c;
    for (size_t i = 0; i < 4; ++i)
        c[i] = vcl::toQColor(vcl::colorToRGB(Corners[i]));
    const auto component = [](const QColor& colour, int k) {
        return k == 0 ? colour.red() : k == 1 ? colour.green() : colour.blue();
    };
    QImage picture(Width, Height, QImage::Format_RGB32);
    std::array<std::vector<int>, 3> left, right;
    for (int k = 0; k < 3; ++k) {
        left[size_t(k)] = DDASteps(component(c[0], k), component(c[2], k), Height);
        right[size_t(k)] = DDASteps(component(c[1], k), component(c[3], k), Height);
    }
    for (int y = 0; y < Height; ++y) {
        std::array<std::vector<int>, 3> row;
        for (size_t k = 0; k < 3; ++k)
            row[k] = DDASteps(left[k][size_t(y)], right[k][size_t(y)], Width);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < Width; ++x)
            line[x] = qRgb(row[0][size_t(x)], row[1][size_t(x)], row[2][size_t(x)]);
    }
    return picture;
}

}  // namespace qor
