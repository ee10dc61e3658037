#include "framework/render/Uprint.h"

#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace rendertest;

namespace {

constexpr vcl::Color kBack = vcl::clRed;

// The box around the pixels of the colour on a page drawn by draw.
vcl::Rect painted(TPPUPrinter& r, vcl::Color colour, const std::function<void()>& draw) {
    r.OnPrint = [&](QObject*) {
        r.Clear();
        draw();
    };
    const std::unique_ptr<vcl::Bitmap> page = r.GetPageBitmap();
    vcl::Rect box{-1, -1, -1, -1};
    const QImage& image = page->image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (vcl::fromQColor(image.pixelColor(x, y)) == colour) {
                box.left = box.left < 0 ? x : std::min(box.left, x);
                box.top = box.top < 0 ? y : box.top;
                box.right = std::max(box.right, x);
                box.bottom = y;
            }
    return box;
}

class RendererText : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        r.resize(200, 150);
    }
    // An opaque background in kBack shows each fixed character's cell.
    void opaque(THTextAlign h, TVTextAlign v = tvaTop) {
        r.Back().Color = kBack;
        r.Back().Mode = vcl::OPAQUE;
        r.HVAlign().HAlign = h;
        r.HVAlign().VAlign = v;
    }
    TPPUPrinter r;
};

}  // namespace

// Fixed output of "iiii" at pitch 10 in a box from 0 to 99: a caption's rectangle ends at 100, a line's at
// 99, and a line is placed by the same rule as a caption, not from its anchor.
TEST_F(RendererText, FixedTextIsPlacedByItsWidth) {
    struct Case {
        const char* what;
        THTextAlign align;
        bool caption;
        int left;
    };
    const Case cases[] = {
        {"caption left", thaLeft, true, 0},    {"caption centred", thaCenter, true, 30},
        {"caption right", thaRight, true, 60}, {"line centred", thaCenter, false, 30},
        {"line right", thaRight, false, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vcl::Rect cells = painted(r, kBack, [&] {
            opaque(c.align);
            if (c.caption)
                r.DrawCaption(0, 0, 99, 29, 10, true, false, u"iiii"_s);
            else
                r.DrawText(0, 0, 99, 29, 10, 20, 0, true, QString(), {u"iiii"_s});
        });
        EXPECT_EQ(cells.left, c.left);
        EXPECT_EQ(cells.right, c.left + 39);
    }
}

TEST_F(RendererText, BackModeDecidesTheTextBackground) {
    struct Case {
        int mode;
        bool filled;
    };
    for (const Case c : {Case{2, true}, Case{1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.mode);
        const vcl::Brush brush{vcl::clYellow, vcl::bsCross};
        vcl::Brush after;
        const vcl::Rect box = painted(r, kBack, [&] {
            r.Back().Color = kBack;
            r.Back().Mode = c.mode;
            r.DrawCanvas()->setBrush(brush);
            r.DrawCaption(10, 10, 150, 40, 0, false, false, u"Итого"_s);
            after = r.DrawCanvas()->brush();
        });
        EXPECT_EQ(box.left >= 0, c.filled);
        EXPECT_EQ(after, brush) << "RestoreBack puts the brush back";
    }
}

// Lines of pitch-8 text one line height apart; a line is drawn only while it ends above Y2.
TEST_F(RendererText, DrawTextDrawsTheLinesThatFitAndTextHeightCountsAll) {
    const QStringList five{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    const vcl::Rect cells = painted(r, kBack, [&] {
        opaque(thaLeft);
        r.DrawText(0, 0, 99, 3 * 20 - 1, 8, 20, 0, true, QString(), five);
    });
    EXPECT_EQ(cells.top, 0);
    EXPECT_GE(cells.bottom, 20);
    EXPECT_LT(cells.bottom, 40) << "two of five lines in three line heights";
    int height = 0;
    painted(r, kBack, [&] { height = r.TextHeight(0, 0, 99, 59, 8, 20, true, QString(), five); });
    EXPECT_EQ(height, 100);
}

TEST_F(RendererText, NegativeLineHeightWordBreaksTheWholeTextUnclipped) {
    const QStringList lines{u"one two three four five six seven eight nine ten"_s};
    const vcl::Rect text = painted(r, vcl::clBlack, [&] {
        r.DrawCanvas()->setFontColor(vcl::clBlack);
        r.DrawText(0, 0, 40, 15, 0, -1, 0, false, QString(), lines);
    });
    EXPECT_GT(text.bottom, 15);
    EXPECT_LE(text.right, 41);
}

TEST_F(RendererText, WordBrokenCaptionsIgnoreVerticalAlignment) {
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        const vcl::Rect cells = painted(r, kBack, [&] {
            opaque(thaLeft, tvaBottom);
            r.DrawCaption(0, 0, 150, 119, 0, false, wrap, u"Итого"_s);
        });
        if (wrap)
            EXPECT_EQ(cells.top, 0);
        else
            EXPECT_EQ(cells.bottom, 119);
    }
}

// Turned by 90 degrees the line runs up from the box's top-left corner; the turned font is for the text
// alone.
TEST_F(RendererText, AngleTurnsTheTextForThatTextOnly) {
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        int escapementAfter = -1;
        const vcl::Rect ink = painted(r, vcl::clBlack, [&] {
            r.DrawCanvas()->setFontColor(vcl::clBlack);
            r.DrawText(50, 120, 149, 145, 8, 20, 90, fixed, QString(), {u"WWWWWW"_s});
            escapementAfter = r.DrawCanvas()->font().escapement;
        });
        EXPECT_LT(ink.top, 100) << "upwards";
        EXPECT_LE(ink.bottom, 121);
        EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
        EXPECT_EQ(escapementAfter, 0);
    }
}
