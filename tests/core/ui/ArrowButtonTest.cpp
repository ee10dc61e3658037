/*
 * Checks the geometry, painting and clicking of an arrow-shaped button without showing it on a
 * screen. The helper shot renders the button into an image whose pixels are then probed, and mouse
 * sends it made-up events. Pressing sinks the button, and the click comes with the release,
 * provided the pointer is still inside.
 */
#include "core/ui/ArrowButton.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

TEST(ArrowButton, TrianglesByDirection) {
    const struct {
        TButtonDirection direction;
        QPolygon outer;
        QPolygon inner;
    } cases[] = {
        {arwUP, QPolygon({{8, 3}, {14, 14}, {3, 14}}), QPolygon({{8, 6}, {10, 12}, {6, 12}})},
        {arwRIGHT, QPolygon({{3, 3}, {14, 8}, {3, 14}}), QPolygon({{5, 6}, {11, 8}, {5, 11}})},
        {arwDOWN, QPolygon({{14, 3}, {8, 14}, {3, 3}}), QPolygon({{11, 5}, {8, 11}, {5, 5}})},
        {arwLEFT, QPolygon({{14, 3}, {14, 14}, {3, 8}}), QPolygon({{12, 6}, {12, 12}, {6, 8}})},
    };
    TArrowButton button;
    EXPECT_EQ(button.size(), QSize(33, 33));
    EXPECT_EQ(button.Direction(), arwUP);
    EXPECT_EQ(button.ButtonColor(), QColor(0, 128, 128));
    // At 17 pixels the outer triangle runs from 3 to 17 - 3 = 14, with its tip on the middle, 17 /
    // 2 = 8.
    button.resize(17, 17);
    for (const auto& c : cases) {
        button.SetDirection(c.direction);
        EXPECT_EQ(button.OuterTriangle(), c.outer) << c.direction;
        EXPECT_EQ(button.InnerTriangle(), c.inner) << c.direction;
    }
}

QImage shot(TArrowButton& button) {
    QImage image(button.size(), QImage::Format_ARGB32);
    // Only the button's own painting is rendered, without a window background, so untouched pixels
    // keep alpha 0.
    image.fill(Qt::transparent);
    button.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

void mouse(TArrowButton& button, QEvent::Type type, QPoint at) {
    // On release the left button is named as the cause but no longer among the buttons held, as Qt
    // reports it.
    QMouseEvent e(type, at, button.mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // Delivery is immediate, so the state can be checked right after the call.
    QCoreApplication::sendEvent(&button, &e);
}

// Pointing down, 33 pixels square: the inner triangle's top edge runs along y 5 from x 27 to x 5; it is
// lit while the button is up and dark while it is held.
TEST(ArrowButton, PaintsTheColourAndSinksWhileHeldThenClicks) {
    TArrowButton button;
    button.SetDirection(arwDOWN);
    button.SetButtonColor(Qt::green);
    int clicks = 0;
    button.OnClick = [&](TArrowButton*) { ++clicks; };
    QImage up = shot(button);
    EXPECT_EQ(up.pixelColor(16, 12), QColor(Qt::green));
    EXPECT_EQ(up.pixelColor(16, 5), QColor(Qt::white));
    // This corner lies beside the downward tip, outside the triangle.
    EXPECT_EQ(up.pixelColor(1, 30).alpha(), 0);

    mouse(button, QEvent::MouseButtonPress, {16, 12});
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(shot(button).pixelColor(16, 5), QColor(Qt::black));
    EXPECT_EQ(clicks, 0);
    mouse(button, QEvent::MouseButtonRelease, {16, 12});
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(clicks, 1);
    // Let go outside: no click.
    mouse(button, QEvent::MouseButtonPress, {16, 12});
    // The point 60, 60 is outside the 33 pixel square.
    mouse(button, QEvent::MouseButtonRelease, {60, 60});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
