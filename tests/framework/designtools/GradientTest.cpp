#include "framework/designtools/Gradient.h"

#include <gtest/gtest.h>

using qor::DDASteps;
using qor::GradientPicture;

// The sequences as the line routine's stepping gives them, worked out by hand: a gentle rise, a fall
// steeper than the run, and steep runs where many points share one x and the last one counts.
TEST(Gradient, RunsStepAsTheLineRoutine) {
    struct Case {
        int a, b, n;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {0, 2, 4, {0, 0, 1, 1}},
        {10, 4, 4, {10, 8, 7, 5}},
        {255, 0, 3, {213, 128, 43}},
        {0, 255, 3, {42, 127, 212}},
        {7, 7, 3, {7, 7, 7}},
        {0, 4, 5, {0, 1, 2, 2, 3}},
        {255, 0, 4, {224, 160, 96, 32}},
        {213, 42, 4, {192, 149, 107, 64}},
        {128, 127, 4, {128, 128, 128, 127}},
        {43, 212, 4, {64, 106, 148, 190}},
        {5, 9, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DDASteps(c.a, c.b, c.n), c.steps) << c.a << " to " << c.b << " over " << c.n;
}

TEST(Gradient, FourByThreeFromWhiteRedGreenBlue) {
    const QImage p = GradientPicture(4, 3, {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000});
    ASSERT_EQ(p.size(), QSize(4, 3));
    // Red runs 255 to 0 down both edges; green 255 to 0 along every row; blue 255 to 0 down the left and
    // 0 to 255 down the right edge.
    const int red[3] = {213, 128, 43};
    const int green[4] = {224, 160, 96, 32};
    const int blue[3][4] = {{192, 149, 107, 64}, {128, 128, 128, 127}, {64, 106, 148, 190}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(p.pixel(x, y), qRgb(red[y], green[x], blue[y][x])) << x << "," << y;
}

TEST(Gradient, SevenByFive) {
    // Only red: 0 top left, 6 top right, 4 bottom left, 10 bottom right.
    const QImage p = GradientPicture(7, 5, {0x000000, 0x000006, 0x000004, 0x00000A});
    ASSERT_EQ(p.size(), QSize(7, 5));
    const int left[5] = {0, 1, 2, 2, 3};
    const int along[7] = {0, 1, 2, 3, 3, 4, 5};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(p.pixel(x, y), qRgb(left[y] + along[x], 0, 0)) << x << "," << y;
}

TEST(Gradient, NoPixelsNoPicture) {
    EXPECT_TRUE(GradientPicture(0, 0, {0, 0, 0, 0}).isNull());
    EXPECT_TRUE(GradientPicture(5, 0, {0, 0, 0, 0}).isNull());
}
