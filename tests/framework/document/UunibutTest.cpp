/*
 * Drives a tool button with simulated mouse, hover and key events and checks its state, its click
 * counts and the pixels it paints. glyphOf() gives each picture in a glyph a square of its own
 * colour, so finding a colour in a shot() tells which picture was drawn and where. Buttons that
 * work as a group are children of one Bar, which owns them. Painted glyphs live in image lists
 * shared through one cache, so the sharing test depends on no other button being alive. Further
 * tests call the glyph layout, the button face drawing and the memory stream directly.
 */
#include "framework/document/Uunibut.h"

#include "platform/vcl/Action.h"
#include "platform/vcl/Canvas.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The same colour as vcl::clOlive, the transparent colour these glyphs are expected to report.
const QColor kOlive(128, 128, 0);
// Solid fills of a button that is up, pressed or disabled.
const QColor kUp(200, 200, 200), kPressed(230, 230, 240), kDisabled(220, 220, 220);
// Face and highlight alternate in the dithered fill of a button that is down; shadow and highlight
// make up the embossed disabled glyph.
const QColor kFace(212, 208, 200), kHighlight(255, 255, 255), kShadow(128, 128, 128);

// count pictures side by side, each size x size: olive with a 4 x 4 square at (6, 6) in the picture's own
// colour (black, red, green, blue for the first to the fourth).
std::unique_ptr<vcl::Bitmap> glyphOf(int width, int height) {
    static const QColor squares[] = {Qt::black, Qt::red, Qt::green, Qt::blue};
    // The format carries no alpha, so any transparency seen later has to come from masking the
    // olive colour.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kOlive);
    // Picture p starts at x = p * height: 32 x 16 puts a black square at x 6 to 9 and a red one at
    // 22 to 25. The bounds on x and y cut off a square that does not fit, as in the 2 pixels left
    // over at the end of 50 x 16.
    for (int p = 0; height > 0 && p * height < width && p < 4; ++p)
        for (int y = 6; y < 10 && y < height; ++y)
            for (int x = p * height + 6; x < p * height + 10 && x < width; ++x)
                image.setPixelColor(x, y, squares[p]);
    auto b = std::make_unique<vcl::Bitmap>();
    b->setImage(image);
    return b;
}

QImage shot(TUniButton& b) {
    // Rendering also fills the glyph cache, which is why some tests call this and drop the image.
    return b.grab().toImage();
}

// The top-left pixel of the first pixel of the colour; (-1, -1) when none.
QPoint find(const QImage& image, const QColor& colour) {
    // Scans row by row from the top, so for a solid square the result is its top-left corner.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return {x, y};
    return {-1, -1};
}

// A tool bar on screen, whose buttons all go when it goes.
struct Bar {
    Bar() {
        bar->resize(200, 60);
        bar->show();
    }
    // The widget is the parent of the buttons and deletes them with itself, so tests keep plain
    // pointers that are valid only while the Bar lives.
    std::unique_ptr<QWidget> bar = std::make_unique<QWidget>();
    TUniButton* add(int group = 0) {
        auto* b = new TUniButton(bar.get());
        b->SetGroupIndex(group);
        return b;
    }
};

TEST(UniButton, PictureCountFollowsTheGlyphsShape) {
    TUniButton b;
    b.SetGlyph(*glyphOf(64, 16));
    EXPECT_EQ(b.NumGlyphs(), 4);
    // 50 is no multiple of 16, so the shape gives no picture count and the 4 from before still
    // stands.
    b.SetGlyph(*glyphOf(50, 16));
    EXPECT_EQ(b.NumGlyphs(), 4);
    // Five squares would fit, but a glyph has at most four pictures, so the whole is taken as a
    // single one.
    b.SetGlyph(*glyphOf(80, 16));
    EXPECT_EQ(b.NumGlyphs(), 1);
    b.SetGlyph(*glyphOf(32, 16));
    EXPECT_EQ(b.NumGlyphs(), 2);
    // Four is the upper limit; a larger count is cut down to it.
    b.SetNumGlyphs(7);
    EXPECT_EQ(b.NumGlyphs(), 4);
    EXPECT_EQ(b.Margin(), -1);
    // -1 is the lowest margin accepted. The second attempt starts from 3 to show that a refused
    // value leaves the current margin in place and does not reset it to -1.
    b.SetMargin(-2);
    EXPECT_EQ(b.Margin(), -1);
    b.SetMargin(3);
    b.SetMargin(-2);
    EXPECT_EQ(b.Margin(), 3);
}

TEST(UniButton, TransparentColourOfTheGlyphIsMaskedOut) {
    TUniButton b;
    b.resize(30, 30);
    b.SetGlyph(*glyphOf(16, 16));
    EXPECT_EQ(b.ButtonGlyph().TransparentColor(), vcl::clOlive);
    const QImage image = shot(b);
    EXPECT_EQ(find(image, kOlive), QPoint(-1, -1));
    const QPoint square = find(image, Qt::black);
    ASSERT_NE(square, QPoint(-1, -1));
    // One pixel diagonally off the black square is olive in the glyph, so the button's own fill
    // must show through there.
    EXPECT_EQ(image.pixelColor(square - QPoint(1, 1)), kUp);
    // A glyph that was never given a picture keeps olive.
    TButtonGlyph fresh;
    EXPECT_EQ(fresh.TransparentColor(), vcl::clOlive);
}

TEST(UniButton, ButtonsOfOneSizeShareOneListAndTheLastOneFreesIt) {
    // The count covers the whole process; a button left over from elsewhere could keep the cache
    // alive and upset the checks below.
    ASSERT_EQ(TUniButton::ButtonCount(), 0);
    // Has no glyph until the end, so it is a living button that holds no image list. It shows that
    // the cache goes with the last list in use and not with the last button.
    auto plain = std::make_unique<TUniButton>();
    auto a = std::make_unique<TUniButton>();
    auto b = std::make_unique<TUniButton>();
    a->SetGlyph(*glyphOf(16, 16));
    b->SetGlyph(*glyphOf(16, 16));
    // Painting is what puts a glyph into the list, so the order of these two calls gives a slot 0
    // and b slot 1.
    shot(*a);
    shot(*b);
    ASSERT_NE(GlyphCache(), nullptr);
    EXPECT_EQ(GlyphCache()->ListCount(), 1);
    EXPECT_EQ(a->ButtonGlyph().GlyphList(), b->ButtonGlyph().GlyphList());
    EXPECT_EQ(a->ButtonGlyph().Index(bsUp), 0);
    EXPECT_EQ(b->ButtonGlyph().Index(bsUp), 1);

    // A freed slot is taken by the next image.
    a.reset();
    auto c = std::make_unique<TUniButton>();
    c->SetGlyph(*glyphOf(16, 16));
    shot(*c);
    EXPECT_EQ(c->ButtonGlyph().Index(bsUp), 0);
    EXPECT_EQ(c->ButtonGlyph().GlyphList(), b->ButtonGlyph().GlyphList());
    // Still two entries: c moved into the slot that a gave up, and the list did not grow.
    EXPECT_EQ(c->ButtonGlyph().GlyphList()->count(), 2);

    b.reset();
    // c still uses the list, so the cache has to outlive b.
    ASSERT_NE(GlyphCache(), nullptr);
    c.reset();
    EXPECT_EQ(GlyphCache(), nullptr);
    EXPECT_EQ(TUniButton::ButtonCount(), 1);
    // The cache is built again on demand, this time with a list for 20-pixel pictures.
    plain->SetGlyph(*glyphOf(20, 20));
    shot(*plain);
    ASSERT_NE(GlyphCache(), nullptr);
    EXPECT_EQ(GlyphCache()->ListCount(), 1);
    EXPECT_EQ(plain->ButtonGlyph().GlyphList()->width(), 20);
}

TEST(UniButton, DownNeedsAGroupAndADownButtonRaisesOnDblClick) {
    TUniButton alone;
    // Group 0 means no group, and a button without one cannot stay down.
    alone.SetDown(true);
    EXPECT_FALSE(alone.Down());

    Bar bar;
    TUniButton* b = bar.add(1);
    int doubles = 0, clicks = 0;
    b->OnDblClick = [&](QObject* sender) {
        EXPECT_EQ(sender, b);
        ++doubles;
    };
    b->OnClick = [&](QObject*) { ++clicks; };
    // As the platform delivers a double click: press, release, double click, release.
    const auto doubleClick = [](TUniButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    };
    // The first click puts the button down, so the double click finds it down and raises
    // OnDblClick. The button in group 0 further on does not stay down and gets no such call, which
    // keeps the count at 1.
    doubleClick(b);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 2);
    TUniButton* never = bar.add(0);
    never->OnDblClick = [&](QObject*) { ++doubles; };
    doubleClick(never);
    EXPECT_EQ(doubles, 1);
}

TEST(UniButton, AButtonGoingDownRaisesTheOthersOfItsGroupAndHandsThemItsAllowAllUp) {
    Bar bar;
    TUniButton* first = bar.add(1);
    TUniButton* second = bar.add(1);
    TUniButton* other = bar.add(2);
    // Belongs to another group and goes down first, so the last check can show that group 1's
    // changes did not touch it.
    other->SetDown(true);
    first->SetDown(true);
    EXPECT_TRUE(first->Down());
    // Setting it on one button passes it to the rest of the group, so the members agree on whether
    // all of them may be up.
    second->SetAllowAllUp(true);
    EXPECT_TRUE(first->AllowAllUp());
    EXPECT_FALSE(other->AllowAllUp());
    second->SetDown(true);
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(first->State(), bsUp);
    EXPECT_TRUE(second->Down());
    EXPECT_EQ(second->State(), bsExclusive);
    EXPECT_TRUE(other->Down());
}

TEST(UniButton, ClickOnTheDownButtonLeavesItDownUnlessAllUpIsAllowed) {
    for (bool allowAllUp : {false, true}) {
        Bar bar;
        TUniButton* b = bar.add(1);
        b->SetAllowAllUp(allowAllUp);
        int clicks = 0;
        b->OnClick = [&](QObject*) { ++clicks; };
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(b->Down());
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        // The second click raises the button only when the group may be entirely up. OnClick runs
        // either way, so two clicks are counted in both rounds.
        EXPECT_EQ(b->Down(), !allowAllUp) << allowAllUp;
        // A refused release leaves the press's state.
        EXPECT_EQ(b->State(), allowAllUp ? bsUp : bsDown);
        EXPECT_EQ(clicks, 2);
    }
}

TEST(UniButton, DraggingOutAndBackInFollowsThePointer) {
    // The points test the edges of a button left at its default size: 22 counts as inside and 23
    // as outside on both axes, as does -1. Off the button a lone one shows as up, while a grouped
    // one that was down shows as exclusive throughout the drag.
    struct Step {
        QPoint at;
        TButtonState alone, down;  // state of a button alone, and of a down button of a group
    } steps[] = {
        {{30, 5}, bsUp, bsExclusive}, {{5, 5}, bsDown, bsExclusive},  {{22, 5}, bsDown, bsExclusive},
        {{23, 5}, bsUp, bsExclusive}, {{5, 22}, bsDown, bsExclusive}, {{5, 23}, bsUp, bsExclusive},
        {{5, -1}, bsUp, bsExclusive}, {{0, 0}, bsDown, bsExclusive},
    };
    for (bool grouped : {false, true}) {
        Bar bar;
        TUniButton* b = bar.add(grouped ? 1 : 0);
        // Takes effect only in the grouped round, as a button in group 0 refuses to go down.
        b->SetDown(true);
        int clicks = 0;
        b->OnClick = [&](QObject*) { ++clicks; };
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(b->State(), bsDown);
        for (const Step& s : steps) {
            QTest::mouseMove(b, s.at);
            EXPECT_EQ(b->State(), grouped ? s.down : s.alone)
                << s.at.x() << "," << s.at.y() << " grouped " << grouped;
        }
        // Released outside, so no click is raised and the button returns to what it was before the
        // press: exclusive and down in a group, up when alone.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 5));
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(b->State(), grouped ? bsExclusive : bsUp);
        EXPECT_EQ(b->Down(), grouped);
    }
}

TEST(UniButton, FlatButtonTracksEnterAndLeave) {
    Bar bar;
    TUniButton* flat = bar.add(1);
    TUniButton* raised = bar.add(1);
    flat->SetFlat(true);
    for (TUniButton* b : {flat, raised}) {
        // The events are sent straight to the button, so the result does not depend on where the
        // real pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(b, &enter);
        // Only a flat button records that the pointer is over it; the raised one ignores the
        // event.
        EXPECT_EQ(b->MouseInControl(), b == flat);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b, &leave);
        EXPECT_FALSE(b->MouseInControl());
    }
}

TEST(UniButton, EachStatePaintsItsFillAndFrame) {
    // Pressing swaps the frame's light and dark sides: an up button is lighter at the top left, a
    // pressed one at the bottom right.
    struct Case {
        const char* what;
        QColor fill, topLeft, bottomRight;
    } cases[] = {{"up", kUp, {220, 220, 220}, {180, 180, 180}},
                 {"pressed", kPressed, {180, 180, 200}, {220, 220, 240}},
                 {"disabled", kDisabled, {220, 220, 220}, {180, 180, 180}}};
    for (const Case& c : cases) {
        Bar bar;
        TUniButton* b = bar.add(1);
        b->resize(30, 26);
        // Compared as std::string because two char pointers would compare by address. The press is
        // not followed by a release, so the button is still held while it is painted.
        if (c.what == std::string("pressed"))
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        if (c.what == std::string("disabled"))
            b->setEnabled(false);
        const QImage image = shot(*b);
        // The button has neither glyph nor caption, so its centre shows the bare fill.
        EXPECT_EQ(image.pixelColor(15, 13), c.fill) << c.what;
        // On the 30 x 26 button the top-left colour covers x 0 to 28 of the top row and y 0 to 24
        // of the left column. The right column and the bottom row take the shared corners (29, 0)
        // and (0, 25).
        EXPECT_EQ(image.pixelColor(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(image.pixelColor(0, 24), c.topLeft) << c.what;
        EXPECT_EQ(image.pixelColor(28, 0), c.topLeft) << c.what;
        EXPECT_EQ(image.pixelColor(29, 0), c.bottomRight) << c.what;
        EXPECT_EQ(image.pixelColor(29, 25), c.bottomRight) << c.what;
        EXPECT_EQ(image.pixelColor(0, 25), c.bottomRight) << c.what;
    }
}

TEST(UniButton, ExclusiveButtonIsDitheredUnlessFlatAndHovered) {
    Bar bar;
    TUniButton* b = bar.add(1);
    b->resize(30, 26);
    b->SetDown(true);
    QImage image = shot(*b);
    // Neighbouring pixels differ, which tells the dither from a solid fill. The frame colour at
    // (0, 0) is the one a pressed button has.
    EXPECT_EQ(image.pixelColor(1, 1), kFace);
    EXPECT_EQ(image.pixelColor(2, 1), kHighlight);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(180, 180, 200));
    b->SetFlat(true);
    // Being flat is not enough to drop the dither; it goes only once the pointer is over the
    // button, when both pixels turn to the pressed fill.
    EXPECT_EQ(shot(*b).pixelColor(2, 1), kHighlight);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(b, &enter);
    image = shot(*b);
    EXPECT_EQ(image.pixelColor(1, 1), kPressed);
    EXPECT_EQ(image.pixelColor(2, 1), kPressed);
}

TEST(UniButton, PressedStatesDrawGlyphAndCaptionOnePixelRightAndDown) {
    for (bool caption : {false, true}) {
        Bar bar;
        TUniButton* b = bar.add(1);
        b->resize(60, 30);
        if (caption)
            b->SetCaption(u"Ж"_s);
        else
            b->SetGlyph(*glyphOf(16, 16));
        // The caption's ink: the first pixel darker than every face.
        const auto mark = [&](const QImage& image) {
            // The one-pixel frame is skipped. The limit of 100 also leaves out olive, whose grey
            // value is (128 * 11 + 128 * 16) / 32 = 108, so only the black square or the letter
            // counts.
            for (int y = 1; y < image.height() - 1; ++y)
                for (int x = 1; x < image.width() - 1; ++x)
                    if (qGray(image.pixel(x, y)) < 100)
                        return QPoint(x, y);
            return QPoint(-1, -1);
        };
        const QPoint up = mark(shot(*b));
        ASSERT_NE(up, QPoint(-1, -1));
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(mark(shot(*b)), up + QPoint(1, 1)) << "caption " << caption;
        // Releasing inside a group leaves the button exclusive, and the offset has to remain in
        // that state too.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(b->State(), bsExclusive);
        EXPECT_EQ(mark(shot(*b)), up + QPoint(1, 1)) << "caption " << caption;
    }
}

TEST(UniButton, DisabledSingleGlyphIsEmbossed) {
    Bar bar;
    TUniButton* b = bar.add();
    b->resize(30, 30);
    b->SetGlyph(*glyphOf(16, 16));
    // Taken while the button is enabled; the embossed version has to appear at the same place.
    const QPoint square = find(shot(*b), Qt::black);
    b->setEnabled(false);
    const QImage image = shot(*b);
    // The shape is painted in highlight one pixel right and down, with the shadow on top. Of the 4
    // x 4 square, offsets 0 to 3 are shadow, and the highlight shows only where it sticks out, as
    // at (4, 4) and (4, 1). Beyond that, at (5, 5) and (-1, -1), the disabled fill is untouched.
    EXPECT_EQ(image.pixelColor(square), kShadow);
    EXPECT_EQ(image.pixelColor(square + QPoint(3, 3)), kShadow);
    EXPECT_EQ(image.pixelColor(square + QPoint(4, 4)), kHighlight);
    EXPECT_EQ(image.pixelColor(square + QPoint(4, 1)), kHighlight);
    EXPECT_EQ(image.pixelColor(square + QPoint(5, 5)), kDisabled);
    EXPECT_EQ(image.pixelColor(square - QPoint(1, 1)), kDisabled);
    // Several glyphs: the second picture is the disabled one.
    b->SetGlyph(*glyphOf(32, 16));
    EXPECT_EQ(find(shot(*b), Qt::red), square);
}

TEST(UniButton, LayoutPlacesGlyphAndCaption) {
    TButtonGlyph glyph;
    glyph.SetGlyph(*glyphOf(16, 16));
    QImage surface(10, 10, QImage::Format_RGB32);
    vcl::Canvas canvas(&surface);
    const QString caption = u"Печать"_s;
    // The text is measured on the same canvas that the layout gets, so the expected values hold
    // for whatever font is in use.
    vcl::Rect measured{0, 0, 100, 0};
    canvas.drawText(measured, caption, vcl::DT_CALCRECT);
    const int tw = measured.width(), th = measured.height();
    const vcl::Rect client{10, 20, 110, 60};  // 100 x 40
    // Positions are relative to the client's corner. A margin or spacing of -1 is worked out from
    // the free room. For a text 40 wide: with both at -1 the part is (100 - 16 - 40) / 3 = 14,
    // putting the glyph at 14 and the text at 44. With spacing 4 the block of 60 is centred, glyph
    // at 20 and text at 40. With margin 3 the text is centred in the 81 pixels after the glyph, at
    // 19 + 20 = 39. Right-to-left text mirrors the left and right layouts.
    struct Case {
        TButtonLayout layout;
        int margin, spacing;
        bool rtl;
        QPoint glyph;
        int textLeft, textTop;
    } cases[] = {
        {blGlyphLeft, 3, 4, false, {3, 12}, 3 + 16 + 4, (40 - th + 1) / 2},
        {blGlyphRight, 3, 4, false, {100 - 3 - 16, 12}, 100 - 3 - 16 - 4 - tw, (40 - th + 1) / 2},
        {blGlyphLeft, 3, 4, true, {100 - 3 - 16, 12}, 100 - 3 - 16 - 4 - tw, (40 - th + 1) / 2},
        {blGlyphRight, 3, 4, true, {3, 12}, 3 + 16 + 4, (40 - th + 1) / 2},
        {blGlyphTop, 2, 1, false, {42, 2}, (100 - tw + 1) / 2, 2 + 16 + 1},
        {blGlyphBottom, 2, 1, false, {42, 40 - 2 - 16}, (100 - tw + 1) / 2, 40 - 2 - 16 - 1 - th},
        // Three equal parts: margin, spacing and what is left.
        {blGlyphLeft,
         -1,
         -1,
         false,
         {(100 - 16 - tw) / 3, 12},
         2 * ((100 - 16 - tw) / 3) + 16,
         (40 - th + 1) / 2},
        // Centred as a whole.
        {blGlyphLeft,
         -1,
         4,
         false,
         {(100 - 20 - tw + 1) / 2, 12},
         (100 - 20 - tw + 1) / 2 + 20,
         (40 - th + 1) / 2},
        // The text centred in what the margin and the glyph leave.
        {blGlyphLeft, 3, -1, false, {3, 12}, 19 + (100 - 19 - tw) / 2, (40 - th + 1) / 2},
    };
    for (const Case& c : cases) {
        QPoint at;
        vcl::Rect text;
        glyph.CalcButtonLayout(canvas, client, {1, 1}, caption, c.layout, c.margin, c.spacing, at, text,
                               c.rtl ? vcl::DT_RIGHT | vcl::DT_RTLREADING : 0);
        // The client's corner (10, 20) plus the offset (1, 1) passed to the call.
        const QPoint origin(11, 21);
        EXPECT_EQ(at, c.glyph + origin) << c.layout << " " << c.margin << " " << c.spacing << " " << c.rtl;
        EXPECT_EQ(text,
                  (vcl::Rect{c.textLeft + 11, c.textTop + 21, c.textLeft + 11 + tw, c.textTop + 21 + th}))
            << c.layout << " " << c.margin << " " << c.spacing << " " << c.rtl;
    }
}

TEST(UniButton, SmallMemoryStreamGrowsInSmallSteps) {
    TSmallMemoryStream s;
    // The figures fit rounding up to a multiple of 16 for the requests up to 48, with 64 bytes of
    // headroom added first for the larger ones: 100 + 64 = 164 becomes 176. Requests also shrink
    // the stream, and 0 comes last so that the block is gone for the null check after the loop.
    struct Case {
        qint64 request, capacity;
    } cases[] = {{1, 16}, {48, 48}, {16, 16}, {17, 32}, {64, 128}, {100, 176}, {0, 0}};
    for (const Case& c : cases) {
        s.SetCapacity(c.request);
        EXPECT_EQ(s.Capacity(), c.capacity) << c.request;
        EXPECT_GE(s.Capacity(), c.request);
    }
    EXPECT_EQ(s.Memory(), nullptr);
    s.write("abc", 3);
    EXPECT_EQ(s.Capacity(), 16);
    const char* block = s.Memory();
    s.SetCapacity(10);  // the same capacity: the block stays
    EXPECT_EQ(s.Memory(), block);
    // Writing left the position at the end, and readAll() starts from the current position.
    s.seek(0);
    EXPECT_EQ(s.readAll(), QByteArray("abc"));
}

TEST(UniButton, PictureSurvivesAColourChangeAndComesBackFromTheKeptCopy) {
    TUniButton b;
    b.resize(30, 30);
    const std::unique_ptr<vcl::Bitmap> picture = glyphOf(16, 16);
    b.SetGlyph(*picture);
    // Painted once before the colour change, so that the picture is already in use and the kept
    // copy exists.
    const QPoint square = find(shot(b), Qt::black);
    ASSERT_NE(square, QPoint(-1, -1));
    ASSERT_NE(b.ButtonGlyph().KeptCopy(), nullptr);
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(&b, &change);
    EXPECT_EQ(find(shot(b), Qt::black), square);
    // The whole image has to match, olive background included, so the masking done for painting
    // must not leak into the picture handed out. The shot after it checks that fetching the
    // picture does not disturb later painting.
    EXPECT_EQ(b.Glyph().image(), picture->image());
    EXPECT_EQ(find(shot(b), Qt::black), square);
}

TEST(UniButton, DrawButtonFaceGivesTheInnerRectangle) {
    QImage surface(40, 30, QImage::Format_RGB32);
    surface.fill(Qt::white);
    vcl::Canvas canvas(&surface);
    const vcl::Rect client{0, 0, 40, 30};
    // This has to run first: it must leave the middle unfilled, which shows only while the surface
    // is still white. The down call below fills the face.
    EXPECT_EQ(DrawButtonFace(canvas, client, 1, bsNew, false, false, false), (vcl::Rect{1, 1, 38, 28}));
    EXPECT_EQ(canvas.pixel(20, 15), vcl::clWhite);
    // Pressed, the inner rectangle sits one pixel further right and down than the raised one, at
    // (2, 2, 39, 29).
    EXPECT_EQ(DrawButtonFace(canvas, client, 1, bsAutoDetect, false, true, false), (vcl::Rect{2, 2, 39, 29}));
    EXPECT_EQ(canvas.pixel(20, 15), vcl::colorToRGB(vcl::clBtnFace));
    EXPECT_EQ(canvas.pixel(5, 0), vcl::colorToRGB(vcl::cl3DDkShadow));
    EXPECT_EQ(canvas.pixel(5, 29), vcl::clWhite);
    EXPECT_EQ(canvas.pixel(5, 1), vcl::colorToRGB(vcl::clBtnShadow));
    EXPECT_EQ(DrawButtonFace(canvas, client, 1, bsWin31, false, true, false), (vcl::Rect{2, 2, 39, 29}));
}

TEST(UniButton, ActionGivesItsImageToAButtonWithoutGlyph) {
    vcl::ImageList images(12, 10);
    QImage blue(12, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    for (int x = 0; x < 12; ++x)
        blue.setPixelColor(x, 9, Qt::white);
    // White is the mask colour, so only the bottom row of the blue image is transparent. The list
    // then holds a single image at index 0.
    images.replaceMasked(images.addEmpty(), blue, vcl::clWhite);
    vcl::CustomAction action;
    action.setText(u"Печать"_s);
    action.setImages(&images);
    // Index 1 lies past the only image and -1 names none, so neither gives the button a glyph. A
    // button that already has a glyph keeps it even when the index is valid.
    struct Case {
        int index;
        bool hasGlyph;
        bool takes;
    } cases[] = {{0, false, true}, {0, true, false}, {1, false, false}, {-1, false, false}};
    for (const Case& c : cases) {
        action.setImageIndex(c.index);
        TUniButton b;
        if (c.hasGlyph)
            b.SetGlyph(*glyphOf(16, 16));
        b.SetAction(&action);
        EXPECT_EQ(b.Caption(), u"Печать"_s);
        if (c.takes) {
            ASSERT_EQ(b.Glyph().width(), 12);
            EXPECT_EQ(b.Glyph().height(), 10);
            EXPECT_EQ(b.Glyph().canvas().pixel(3, 3), vcl::clBlue);
            // Row 9 was masked out in the list; such pixels arrive in the button's glyph as
            // fuchsia.
            EXPECT_EQ(b.Glyph().canvas().pixel(3, 9), vcl::clFuchsia);
        } else {
            EXPECT_EQ(b.Glyph().width(), c.hasGlyph ? 16 : 0) << c.index;
        }
    }
}

TEST(UniButton, AcceleratorClicksAnEnabledVisibleButton) {
    enum class Kind { Enabled, Disabled, Hidden };
    for (Kind kind : {Kind::Enabled, Kind::Disabled, Kind::Hidden}) {
        Bar bar;
        TUniButton* b = bar.add();
        b->SetCaption(u"&Печать"_s);
        int clicks = 0;
        b->OnClick = [&](QObject*) { ++clicks; };
        b->setEnabled(kind != Kind::Disabled);
        b->setVisible(kind != Kind::Hidden);
        // The key goes to the bar and not to the button, so the window has to be active for the
        // accelerator to be looked up.
        QApplication::setActiveWindow(bar.bar.get());
        // 0x041F is the code point of П, the letter marked by & in the caption.
        QTest::sendKeyEvent(QTest::Click, bar.bar.get(), Qt::Key(0x041F), u"П"_s, Qt::AltModifier);
        EXPECT_EQ(clicks, kind == Kind::Enabled ? 1 : 0) << int(kind);
    }
}

}  // namespace
