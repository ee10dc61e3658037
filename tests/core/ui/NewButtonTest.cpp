/*
 * Sends hand-made enter, leave and mouse events to a TNewButton and compares the outlines, lamp
 * and caption colour it reports with those expected for the state. No real pointer is involved, so
 * the state depends on the events sent and on the enabled and default flags. One test renders the
 * button to an image and compares the lamp's pixels with the table.
 */
#include "core/ui/NewButton.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

void enter(TNewButton& b) {
    QEnterEvent e(QPointF(50, 12), QPointF(50, 12), QPointF(50, 12));
    QCoreApplication::sendEvent(&b, &e);
}

void leave(TNewButton& b) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &e);
}

// The point is the middle of a 100 by 25 button, so a release there counts as a click. The held
// buttons are empty on release, as Qt reports the state after the event.
void mouse(TNewButton& b, QEvent::Type type) {
    QMouseEvent e(type, QPointF(50, 12), b.mapToGlobal(QPointF(50, 12)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &e);
}

TEST(NewButton, OutlineAndLampFollowTheState) {
    TNewButton b;
    EXPECT_EQ(b.size(), QSize(100, 25));
    EXPECT_EQ(b.text(), QStringLiteral("Button"));
    const QColor face = b.palette().color(QPalette::Button);
    const QColor white(Qt::white), grey(128, 128, 128);
    using O = TNewButton::Outline;
    // An outline is two corners and a colour. The lists are compared in order, as later outlines
    // are drawn over earlier ones where they meet.
    const QList<O> flat{{0, 0, 99, 24, face}, {1, 1, 100, 25, face}, {2, 2, 99, 24, face}};
    const QList<O> raised{{1, 1, 100, 25, grey}, {0, 0, 99, 24, white}, {1, 1, 98, 23, face}};
    const QList<O> sunk{{0, 0, 99, 24, face}, {1, 1, 100, 25, white}, {2, 2, 99, 24, face}};
    // The steps build on one another and cannot be reordered: the release returns to the raised
    // look because the pointer is still inside. Being default gives the same look with the pointer
    // outside. The raised state puts the lamp one pixel up and left, at (9, 8) instead of (10, 9).
    const struct {
        const char* step;
        std::function<void()> act;
        QList<O> outline;
        QColor led;
        QPoint ledOrigin;
    } steps[] = {
        {"created", [] {}, flat, QColor(192, 192, 192), {10, 9}},
        {"entered", [&] { enter(b); }, raised, QColor(0, 0, 128), {9, 8}},
        {"pressed", [&] { mouse(b, QEvent::MouseButtonPress); }, sunk, QColor(0, 255, 0), {10, 9}},
        {"released", [&] { mouse(b, QEvent::MouseButtonRelease); }, raised, QColor(0, 0, 128), {9, 8}},
        {"left", [&] { leave(b); }, flat, QColor(192, 192, 192), {10, 9}},
        {"default", [&] { b.setDefault(true); }, raised, QColor(0, 0, 128), {9, 8}},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(b.Outlines(), s.outline) << s.step;
        EXPECT_EQ(b.LedColor(), s.led) << s.step;
        EXPECT_EQ(b.LedOrigin(), s.ledOrigin) << s.step;
    }
}

TEST(NewButton, LampIsDrawnPixelByPixelFromItsTable) {
    TNewButton b;
    // The button is neither hot nor default here, so the lamp shows its off colour. Red keeps it
    // apart from the palette colours it is compared with.
    b.SetLedOffColor(Qt::red);
    QImage image(b.size(), QImage::Format_ARGB32);
    b.render(&image);
    const QPoint origin = b.LedOrigin();
    const QColor shadow = b.palette().color(QPalette::Dark);
    const QColor light = b.palette().color(QPalette::Light);
    const QColor face = b.palette().color(QPalette::Button);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            const char c = TNewButton::kLed[row][col];
            // The table's letters choose the colour: S the dark one, H the light one, L the lamp
            // itself. Other characters leave the face showing.
            const QColor want = c == 'S' ? shadow : c == 'H' ? light : c == 'L' ? QColor(Qt::red) : face;
            EXPECT_EQ(image.pixel(origin + QPoint(col, row)), want.rgb()) << row << "," << col;
        }
    }
}

TEST(NewButton, DisabledIsGreyNeverHotAndDoesNotClick) {
    TNewButton b;
    int clicks = 0, entered = 0;
    QObject::connect(&b, &QPushButton::clicked, [&] { ++clicks; });
    b.OnMouseEnter = [&](TNewButton*) { ++entered; };
    const auto press = [&] {
        enter(b);
        mouse(b, QEvent::MouseButtonPress);
        mouse(b, QEvent::MouseButtonRelease);
        leave(b);
    };
    // The first round proves that the sequence does click and enter once. The counts must then
    // stay at 1 when it is repeated on the disabled button.
    press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(entered, 1);
    EXPECT_NE(b.CaptionColor(), QColor(128, 128, 128));
    b.setEnabled(false);
    press();
    // This enter has no matching leave, so Hot() is checked while the pointer would still be
    // inside.
    enter(b);
    EXPECT_FALSE(b.Hot());
    EXPECT_EQ(b.LedColor(), b.LedOffColor());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(b.CaptionColor(), QColor(128, 128, 128));
}

}  // namespace
