/*
 * Sends mouse events to a label that can be dragged or resized at its edges, and checks its
 * cursor, its geometry and its callbacks. A press picks the operation from the place hit, moves
 * with the button held only track the outcome, and the release applies the last valid one. The
 * events must therefore come in that order: press, moves, release.
 */
#include "core/ui/ExtRxLabel.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Mouse events at a point of the label, in its own coordinates.
void mouse(TExtRxLabel& label, QEvent::Type type, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    // As in Qt's own events, a move names no button and carries only those held, a press counts
    // its button as held, and a release no longer does.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    if (type == QEvent::MouseButtonPress)
        held = Qt::LeftButton;
    QMouseEvent e(type, at, label.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &e);
}

Qt::CursorShape shownCursor(const TExtRxLabel& label) {
    // Without a cursor of its own a widget takes over its parent's, so the attribute is asked
    // first and its absence is read as the arrow.
    return label.testAttribute(Qt::WA_SetCursor) ? label.cursor().shape() : Qt::ArrowCursor;
}

// The parent owns the label and deletes it. The label lies at (50, 40), 100 wide and 30 high,
// inside a 400 by 300 parent; the numbers in the tests build on this.
struct Placed {
    QWidget parent;
    TExtRxLabel* label = new TExtRxLabel(&parent);
    Placed(bool drag, bool resizeX, bool resizeY) {
        parent.resize(400, 300);
        label->setGeometry(50, 40, 100, 30);
        label->AllowDrag = drag;
        label->ResizeX = resizeX;
        label->ResizeY = resizeY;
    }
};

TEST(ExtRxLabel, TheCursorShowsWhatTheEdgeStripsDo) {
    const struct {
        bool resizeY;
        QPoint at;
        Qt::CursorShape cursor;
    } cases[] = {
        {false, {97, 10}, Qt::SizeHorCursor},  // within 4 pixels of the right edge
        {false, {50, 10}, Qt::ArrowCursor},
        {false, {50, 28}, Qt::ArrowCursor},    // the bottom strip does nothing without ResizeY
        {true, {50, 28}, Qt::SizeVerCursor},
        {true, {98, 28}, Qt::SizeFDiagCursor},
    };
    for (const auto& c : cases) {
        Placed p(false, true, c.resizeY);
        mouse(*p.label, QEvent::MouseMove, c.at);
        EXPECT_EQ(shownCursor(*p.label), c.cursor) << c.at.x() << "," << c.at.y();
    }
}

TEST(ExtRxLabel, OnlyResizeXResizesTheWidthAndCannotBeMoved) {
    Placed p(false, true, false);
    int resized = 0;
    p.label->OnSizeChanged = [&](TExtRxLabel*) { ++resized; };
    // A press in the middle of the label starts nothing when dragging is off, so the geometry
    // stays as it was.
    mouse(*p.label, QEvent::MouseMove, {50, 10});
    mouse(*p.label, QEvent::MouseButtonPress, {50, 10});
    mouse(*p.label, QEvent::MouseMove, {80, 30}, Qt::LeftButton);
    mouse(*p.label, QEvent::MouseButtonRelease, {80, 30});
    EXPECT_EQ(p.label->geometry(), QRect(50, 40, 100, 30));

    mouse(*p.label, QEvent::MouseMove, {98, 10});
    mouse(*p.label, QEvent::MouseButtonPress, {98, 10});
    EXPECT_EQ(p.label->CurrentOperation(), TExtRxLabel::Operation::ResizeWidth);
    // The pointer goes 30 to the right, from 98 to 128, which makes the width 130. The next move
    // would give 100 - 103 = -3.
    mouse(*p.label, QEvent::MouseMove, {128, 25}, Qt::LeftButton);
    // Narrower than one blank is ignored: the last valid width stays.
    mouse(*p.label, QEvent::MouseMove, {-5, 25}, Qt::LeftButton);
    // The label keeps its old width while the button is held; 130 is applied on release, with one
    // OnSizeChanged.
    EXPECT_EQ(p.label->width(), 100);
    mouse(*p.label, QEvent::MouseButtonRelease, {-5, 25});
    EXPECT_EQ(p.label->geometry(), QRect(50, 40, 130, 30));
    EXPECT_EQ(resized, 1);
}

TEST(ExtRxLabel, DraggedPastTheParentsEdgeItStaysAtItsLastValidPlace) {
    Placed p(true, false, false);
    int dragging = 0, moved = 0;
    p.label->OnDragging = [&](TExtRxLabel*) { ++dragging; };
    p.label->OnPositionChanged = [&](TExtRxLabel*) { ++moved; };
    mouse(*p.label, QEvent::MouseButtonPress, {10, 10});
    mouse(*p.label, QEvent::MouseMove, {-20, 0}, Qt::LeftButton);   // to (20, 30)
    mouse(*p.label, QEvent::MouseMove, {-70, -5}, Qt::LeftButton);  // would be (-30, 25): ignored
    mouse(*p.label, QEvent::MouseMove, {0, -50}, Qt::LeftButton);   // would be (40, -10): ignored
    EXPECT_EQ(p.label->pos(), QPoint(50, 40));  // only the frame moves while the button is held
    mouse(*p.label, QEvent::MouseButtonRelease, {0, -50});
    EXPECT_EQ(p.label->pos(), QPoint(20, 30));
    // Three moves but one call: the two ignored moves do not report dragging.
    EXPECT_EQ(dragging, 1);
    EXPECT_EQ(moved, 1);
}

}  // namespace
