/*
 * Paints a text into one cell of a white picture and judges the result by its pixels: where the
 * dark ones lie, whether the cell is fully covered and whether paint went outside it. The tests
 * use this for the three alignments, for texts too long to fit and for a large cell.
 */
#include "core/ui/DrawCellText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Drawn {
    QRect text;            // the dark pixels
    bool outside = false;  // anything painted outside the cell
    bool filled = true;    // every cell pixel painted
};

Drawn draw(const QRect& cell, unsigned format, const QString& text, int indent = 2) {
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // Lives in its own block so that painting has ended before the pixels are read.
        QPainter p(&image);
        // White means unpainted, so the cell's fill must be another colour, and a light one:
        // yellow has a grey value of 215, well above the limit of 100 below which a pixel counts
        // as text.
        p.setBrush(QColor(Qt::yellow));
        p.setPen(Qt::black);
        QFont font = p.font();
        font.setPixelSize(12);
        p.setFont(font);
        DrawCellText(p, cell, indent, 2, text, format);
    }
    Drawn d;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool painted = c != Qt::white;
            if (!cell.contains(x, y)) {
                d.outside |= painted;
                continue;
            }
            d.filled &= painted;
            if (qGray(c.rgb()) < 100)
                d.text |= QRect(x, y, 1, 1);
        }
    return d;
}

TEST(DrawCellText, LeftRightAndCentredStayInTheirFilledCell) {
    const QRect cell(20, 10, 160, 24);
    const QString text = QStringLiteral("Text 123");

    const Drawn left = draw(cell, dtLeft, text, 6);
    EXPECT_NEAR(left.text.left(), cell.left() + 6, 2);
    const Drawn right = draw(cell, dtRight, text);
    // The cell's last pixel column is 179, and the indent of 2 brings the expected right edge to
    // 177; the tolerance allows for the margins of the glyphs themselves.
    EXPECT_NEAR(right.text.right(), cell.left() + cell.width() - 3, 3);
    const Drawn centred = draw(cell, dtCenter | dtWordBreak | dtNoPrefix, text);
    EXPECT_NEAR(centred.text.center().x(), cell.left() + (cell.width() - 1) / 2, 3);
    for (const Drawn& d : {left, right, centred}) {
        EXPECT_FALSE(d.text.isEmpty());
        EXPECT_FALSE(d.outside);
        EXPECT_TRUE(d.filled);
        EXPECT_GE(d.text.top(), cell.top() + 2);
    }

    // A text longer than its cell is cut at the cell's edge, whichever way it is drawn; the shared
    // picture grows for a larger cell.
    const QString longText = QStringLiteral("A rather long text that cannot fit");
    EXPECT_FALSE(draw(QRect(20, 10, 60, 18), dtLeft, longText).outside);
    EXPECT_FALSE(draw(QRect(20, 10, 60, 18), dtRight, longText).outside);
    EXPECT_FALSE(draw(QRect(20, 10, 60, 18), dtCenter, longText).outside);
    const Drawn big = draw(QRect(5, 5, 380, 100), dtCenter | dtWordBreak, longText);
    EXPECT_TRUE(big.filled);
    EXPECT_NEAR(big.text.center().x(), 5 + 379 / 2, 3);
}

}  // namespace
