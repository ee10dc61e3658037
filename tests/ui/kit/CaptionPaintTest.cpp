/*
 * Paints borders, caption bars and text into small off-screen images and compares the resulting
 * colours with tables of expected ones. Each image starts in a background colour that the palette
 * does not contain, so an untouched pixel can be told from a painted one. Frames are checked at
 * chosen coordinates, while text is checked by the set of colours it leaves, because glyph
 * positions depend on the font. The glyph images are checked for size and depth without any
 * painting.
 */
#include "ui/kit/CaptionPaint.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Must differ from every colour in colors(), or an unpainted pixel could pass for a painted one.
// Silver and black below are expected in the shadow looks although they are not in the palette.
const QColor kBack(1, 2, 3);
const QColor kSilver(192, 192, 192);
const QColor kBlack(0, 0, 0);

// Every role gets a different value, so a wrong pixel shows which role was used in place of the
// expected one.
TCaptionColors colors() {
    TCaptionColors c;
    c.face = QColor(10, 20, 30);
    c.highlight = QColor(40, 50, 60);
    c.shadow = QColor(70, 80, 90);
    c.frame = QColor(100, 110, 120);
    c.text = QColor(130, 140, 150);
    c.windowText = QColor(160, 170, 180);
    return c;
}

// RGB32 has no transparency, so pixels read back are opaque and compare equal to the plain QColor
// values in the tables.
QImage painted(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(kBack);
    QPainter p(&img);
    draw(p);
    return img;
}

struct Pixel {
    int x, y;  // negative: counted from the right or bottom (-1 is the last)
    QColor color;
};

// The effect does not influence the check; it just labels a failure message.
void expectPixels(const QImage& img, T3DEffect effect, std::initializer_list<Pixel> pixels) {
    for (const Pixel& px : pixels) {
        // In an image 40 wide, -3 becomes column 37.
        const int x = px.x < 0 ? img.width() + px.x : px.x;
        const int y = px.y < 0 ? img.height() + px.y : px.y;
        EXPECT_EQ(QColor(img.pixel(x, y)), px.color) << "effect " << int(effect) << " at " << x << "," << y;
    }
}

std::set<QRgb> colorsIn(const QImage& img) {
    std::set<QRgb> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.insert(img.pixel(x, y));
    return out;
}

}  // namespace

TEST(CaptionPaint, Frame3DPutsTheTopRightAndBottomLeftCornersInTheBottomColour) {
    QRect inner(0, 0, 10, 8);
    const QImage img = painted({10, 8}, [&](QPainter& p) { Frame3D(p, inner, Qt::red, Qt::blue, 1); });
    const QColor red(Qt::red), blue(Qt::blue);
    // Frame3D takes no effect, so ox3Normal is a mere label here. The two corners shared by both
    // colours, (9, 0) and (0, 7), must be blue.
    expectPixels(img, ox3Normal,
                 {{0, 0, red}, {5, 0, red}, {0, 4, red}, {-1, 0, blue}, {0, -1, blue}, {-1, -1, blue},
                  {-1, 4, blue}, {5, -1, blue}, {1, 1, kBack}});
    // The rectangle is passed by reference and shrinks by the line width on each side, from 10 by
    // 8 to 8 by 6, ready for a further ring inside it.
    EXPECT_EQ(inner, QRect(1, 1, 8, 6));
}

TEST(CaptionPaint, BorderLooksAreRingsFromTheOutsideIn) {
    const TCaptionColors k = colors();
    struct Case {
        T3DEffect effect;
        // The list does not own its pixels. They live as long as the cases array, but moving the
        // rows into a std::vector would leave these lists dangling.
        std::initializer_list<Pixel> pixels;
    };
    // Positive coordinates probe the top left rings and negative ones the bottom right. Pixel (4,
    // 4) lies just inside a border of width 4 and must stay background, so the interior is not
    // filled. Grooved is ridged with its sides exchanged: its top left sequence of shadow, face,
    // highlight, face is ridged's bottom right one. In the shadow look the last two columns and
    // rows hold the shadow, so the frame ends at column 37, and silver fills the corners where the
    // shadow does not reach.
    const Case cases[] = {
        {ox3Flat, {{0, 0, k.highlight}, {-1, -1, k.shadow}, {1, 1, k.face}, {-2, -2, k.frame}, {3, 3, k.face}, {4, 4, kBack}}},
        {ox3Raised, {{0, 0, k.face}, {-1, 5, k.frame}, {1, 1, k.highlight}, {2, 2, k.highlight}, {-3, -3, k.shadow},
                     {3, 3, k.face}, {4, 4, kBack}}},
        {ox3Inset, {{0, 0, k.frame}, {-1, 5, k.face}, {1, 1, k.shadow}, {-2, -2, k.highlight}, {3, 3, k.face}, {4, 4, kBack}}},
        {ox3Ridged, {{0, 0, k.face}, {-1, 5, k.shadow}, {1, 1, k.highlight}, {-2, 5, k.face}, {2, 2, k.face},
                     {-3, 5, k.highlight}, {3, 3, k.shadow}, {-4, 5, k.face}, {4, 4, kBack}}},
        {ox3Grooved, {{0, 0, k.shadow}, {-1, 5, k.face}, {1, 1, k.face}, {-2, 5, k.highlight}, {2, 2, k.highlight},
                      {-3, 5, k.face}, {3, 3, k.face}, {-4, 5, k.shadow}, {4, 4, kBack}}},
        {ox3Shadow, {{-1, 10, kBlack}, {-2, 10, kBlack}, {10, -1, kBlack}, {0, -1, kSilver}, {1, -2, kSilver},
                     {-1, 0, kSilver}, {-2, 1, kSilver}, {0, 0, k.face}, {-3, 5, k.frame}, {1, 1, k.highlight},
                     {2, 2, k.face}, {4, 4, kBack}}},
        {ox3Normal, {{0, 0, kBack}, {-1, -1, kBack}}},
        {ox3None, {{0, 0, kBack}, {-1, -1, kBack}}},
        {ox3Disabled, {{0, 0, kBack}, {-1, -1, kBack}}},
    };
    for (const Case& c : cases) {
        const QImage img = painted({40, 30}, [&](QPainter& p) { PaintBorderEffect(p, QRect(0, 0, 40, 30), c.effect, 4, k); });
        expectPixels(img, c.effect, c.pixels);
    }
}

TEST(CaptionPaint, CaptionBarLooksFrameTheBarOrTheBarGrownByOne) {
    const TCaptionColors k = colors();
    const QRect bar(4, 4, 50, 18);  // pixels 4..53 by 4..21
    struct Case {
        T3DEffect effect;
        std::initializer_list<Pixel> pixels;
    };
    // Flat, raised and inset draw on the bar's own edge, from (4, 4) to (53, 21). Ridged and
    // grooved add a ring one pixel further out, from (3, 3) to (54, 22), in the opposite colours.
    // In the shadow look the frame's lower right corner moves in to (52, 20), which leaves column
    // 53 for the shadow along with column 54 outside the bar.
    const Case cases[] = {
        {ox3Flat, {{4, 4, k.frame}, {53, 21, k.frame}, {5, 5, kBack}, {3, 3, kBack}}},
        {ox3Raised, {{4, 4, k.highlight}, {53, 21, k.shadow}, {5, 5, kBack}}},
        {ox3Inset, {{4, 4, k.shadow}, {53, 21, k.highlight}, {5, 5, kBack}}},
        {ox3Ridged, {{3, 3, k.highlight}, {54, 22, k.shadow}, {4, 4, k.shadow}, {53, 21, k.highlight}, {5, 5, kBack}}},
        {ox3Grooved, {{3, 3, k.shadow}, {54, 22, k.highlight}, {4, 4, k.highlight}, {53, 21, k.shadow}}},
        {ox3Shadow, {{54, 12, kBlack}, {53, 12, kBlack}, {3, 22, kSilver}, {5, 21, kSilver}, {6, 22, kBlack},
                     {54, 3, kSilver}, {53, 5, kSilver}, {54, 6, kBlack}, {4, 4, k.highlight}, {52, 20, k.shadow}}},
        {ox3None, {{3, 3, kBack}, {4, 4, kBack}}},
    };
    for (const Case& c : cases) {
        const QImage img = painted({60, 30}, [&](QPainter& p) { PaintCaptionBarEffect(p, bar, c.effect, k); });
        expectPixels(img, c.effect, c.pixels);
    }
}

TEST(CaptionPaint, TextLooksDrawTheirCopiesInTheirColours) {
    TCaptionColors k = colors();
    const QColor c(200, 0, 0), inverse(0, 200, 0);
    // The palette is a parameter so that the end of the test can repeat the drawing with changed
    // colours.
    auto draw = [&](T3DEffect effect, const TCaptionColors& kk) {
        return painted({80, 30}, [&](QPainter& p) {
            QFont f = p.font();
            f.setPixelSize(16);
            // Smoothed edges would blend text with background, and the exact colour matches below
            // need pure colours.
            f.setStyleStrategy(QFont::NoAntialias);
            p.setFont(f);
            DrawEffectText(p, 10, 5, QStringLiteral("Hw"), effect, c, inverse, kk);
        });
    };
    struct Case {
        T3DEffect effect;
        std::vector<QColor> present, absent;
    };
    // Flat replaces the text colour with the inverse one, and ridged and grooved replace it with
    // windowText, so c must be absent from all three. None and disabled draw no text at all.
    const Case cases[] = {
        {ox3Normal, {c}, {k.highlight, k.shadow}},
        {ox3Flat, {inverse}, {c}},
        {ox3Raised, {k.highlight, k.shadow, c}, {}},
        {ox3Inset, {k.highlight, k.shadow, c}, {}},
        {ox3Ridged, {k.highlight, k.shadow, k.windowText}, {c}},
        {ox3Grooved, {k.highlight, k.shadow, k.windowText}, {c}},
        {ox3Shadow, {k.shadow, c}, {k.highlight}},
        {ox3None, {}, {c, k.shadow, k.highlight, k.windowText, inverse}},
        {ox3Disabled, {}, {c, k.shadow, k.highlight, k.windowText, inverse}},
    };
    for (const Case& cs : cases) {
        const std::set<QRgb> seen = colorsIn(draw(cs.effect, k));
        for (const QColor& want : cs.present)
            EXPECT_TRUE(seen.count(want.rgb())) << "effect " << int(cs.effect) << " lacks " << want.name().toStdString();
        for (const QColor& not_ : cs.absent)
            EXPECT_FALSE(seen.count(not_.rgb())) << "effect " << int(cs.effect) << " has " << not_.name().toStdString();
    }
    // Copies in the text's own colour are left out: raised and inset then look like the plain text.
    k.highlight = c;
    k.shadow = c;
    // Whole images are compared, so a copy still drawn at an offset would thicken the letters and
    // fail.
    EXPECT_EQ(draw(ox3Raised, k), draw(ox3Normal, k));
    EXPECT_EQ(draw(ox3Inset, k), draw(ox3Normal, k));
}

TEST(CaptionPaint, GlyphsAreTenByTenAndOnlyTheStartGlyphHasColours) {
    for (const char* name : {"OnTopButtonU", "OnTopButtonD", "RollUpButton", "RollDownButton", "StartButton"}) {
        const QImage g = CaptionGlyph(QString::fromLatin1(name));
        EXPECT_EQ(g.size(), QSize(10, 10)) << name;
        // Compares two conditions: a depth of one bit is required for each name except
        // StartButton, and forbidden for that one.
        EXPECT_EQ(g.depth() == 1, QLatin1String(name) != QLatin1String("StartButton")) << name;
    }
    // An unknown name yields a null image, which callers can test for.
    EXPECT_TRUE(CaptionGlyph(QStringLiteral("Other")).isNull());
}
