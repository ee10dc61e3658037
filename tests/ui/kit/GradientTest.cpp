/*
 * Checks a colour gradient at two levels: the table of colours it computes and the bands it paints
 * from that table. Entry(0) is the end colour, and higher indexes move toward the begin colour.
 * Changing a colour has to rebuild the table, and the painting test reads its expected pixels from
 * the same entries.
 */
#include "ui/kit/Gradient.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(Gradient, EntriesRunFromTheEndColourTowardTheBeginColour) {
    // Each channel is end + (begin - end) * index / steps, with the change cut toward zero. Green
    // from 50 to 0 in 4 steps at index 1: -12.5 becomes -12, giving 38. The last index is steps -
    // 1, so black is not quite reached: 2 remains.
    struct Case {
        QColor begin, end;
        int steps, index;
        QColor expected;
    } cases[] = {
        {Qt::black, Qt::white, 128, 0, QColor(255, 255, 255)},
        {Qt::black, Qt::white, 128, 64, QColor(128, 128, 128)},
        {Qt::black, Qt::white, 128, 127, QColor(2, 2, 2)},
        // Channels running either way truncate toward zero.
        {QColor(200, 0, 100), QColor(0, 50, 100), 4, 1, QColor(50, 38, 100)},
        {QColor(200, 0, 100), QColor(0, 50, 100), 4, 3, QColor(150, 13, 100)},
    };
    for (const Case& c : cases) {
        TGradient g;
        g.SetBeginColor(c.begin);
        g.SetEndColor(c.end);
        g.SetSteps(uint8_t(c.steps));
        EXPECT_EQ(g.Entry(c.index), c.expected) << c.index;
    }
}

TEST(Gradient, AnEntryOutsideTheTableIsRefused) {
    TGradient g;
    // No step count is set, so the table has 128 entries and 128 is the first index past it.
    for (int index : {-1, 128, 300}) {
        try {
            g.Entry(index);
            ADD_FAILURE() << index;
        } catch (const EInvalidIndex& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Index out of range"));
        }
    }
}

TEST(Gradient, AColourChangeTellsAndBuildsTheTableAnew) {
    TGradient g;
    int told = 0;
    g.OnChange = [&told] { ++told; };
    // Reading first builds the table with the old colour, so a stale one would show below.
    EXPECT_EQ(g.Entry(0), QColor(Qt::white));
    g.SetEndColor(Qt::red);
    g.SetEndColor(Qt::red);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(g.Entry(0), QColor(Qt::red));
}

TEST(Gradient, A128StepGradientOver300PixelsPaints128BandsThreePixelsWide) {
    TGradient g;
    g.SetBeginColor(QColor(0, 0, 255));
    g.SetEndColor(QColor(255, 0, 0));
    QImage img(300, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    {
        // The painter must end before the pixels are read.
        QPainter p(&img);
        g.Paint(p, img.rect());
    }
    // 2.34375 pixels a band: the starts run 0, 2, 4, 7, so neighbours lie 2 or 3 apart.
    const float step = 300.0f / 128.0f;
    int band = 0;
    std::vector<int> starts;
    for (int x = 0; x < 300; ++x) {
        // A pixel shows the last band that starts at or before it.
        while (band + 1 < 128 && int(float(band + 1) * step) <= x)
            ++band;
        ASSERT_EQ(QColor(img.pixel(x, 2)), g.Entry(band)) << x;
        if (starts.empty() || starts.back() != int(float(band) * step))
            starts.push_back(int(float(band) * step));
    }
    ASSERT_EQ(starts.size(), 128u);
    for (size_t i = 1; i < starts.size(); ++i) {
        const int gap = starts[i] - starts[i - 1];
        EXPECT_TRUE(gap == 2 || gap == 3) << i;
    }
    EXPECT_EQ(int(step + 1), 3);
}
