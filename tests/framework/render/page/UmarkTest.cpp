#include "framework/render/page/Umprint.h"
#include "platform/vcl/Screen.h"

#include <QImage>

#include <gtest/gtest.h>

using qor::TMark;
using qor::TMarkList;

namespace {

TEST(Marks, ExtentsFollowTheSignOfTheSize) {
    struct Case {
        int x, w;
        int left, right;
    } cases[] = {{20, 10, 19, 30}, {20, -10, 21, 8}, {20, 0, 21, 18}};
    for (const Case& c : cases) {
        const TMark mark(false, -1, -1, c.x, c.x, c.w, c.w);
        int l = 0, t = 0, r = 0, b = 0;
        mark.Extent(l, t, r, b);
        EXPECT_EQ(std::tuple(l, r, t, b), std::tuple(c.left, c.right, c.left, c.right)) << c.w;
    }
}

TEST(Marks, ListKeepsTheFirstMarkAndItsColours) {
    TMarkList list;
    list.CreateMark("A", false, 5, 6, 1, 2, 3, 4);
    list.CreateMark("A", true, 7, 8, 9, 9, 9, 9);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.GetMark("A")->X, 1);
    list.UpdateMark("A", true, 10, 20, 30, 40);
    list.UpdateMark("Nobody", true, 0, 0, 0, 0);
    const TMark& a = *list.GetMark("A");
    EXPECT_EQ(std::tuple(a.Filled, a.PenColor, a.BrushColor, a.X, a.Y, a.W, a.H),
              std::tuple(true, 5, 6, 10, 20, 30, 40));
    list.SetPosition(1, 2);
    list.SetSize(-1, -2);
    EXPECT_EQ(std::tuple(a.X, a.Y, a.W, a.H), std::tuple(11, 22, 29, 38));
    EXPECT_EQ(list.GetMarks(1), nullptr);
    list.DestroyMark("A");
    EXPECT_EQ(list.count(), 0);
}

class MarkDrawing : public ::testing::Test {
  protected:
    MarkDrawing() : image(60, 40, QImage::Format_RGB32), canvas(&image) {
        vcl::setPixelsPerInch(96);
        image.fill(Qt::white);
    }
    ~MarkDrawing() override { vcl::setPixelsPerInch(0); }
    vcl::Color At(int x, int y) { return canvas.pixel(x, y); }

    QImage image;
    vcl::Canvas canvas;
    TMarkList list;
};

TEST_F(MarkDrawing, TwiceLeavesEveryPixelAsItWas) {
    // Something on the page to XOR with.
    canvas.setBrush({vcl::clGreen, vcl::bsSolid});
    canvas.rectangle(0, 0, 30, 40);
    canvas.release();
    const QImage page = image.copy();
    list.Aim = true;
    list.CreateMark("open", false, -1, -1, 10, 10, 10, 8);
    list.CreateMark("filled", true, -1, vcl::clRed, 30, 20, -8, 6);
    list.CreateMark("own", false, vcl::clBlue, -1, 40, 5, 6, 6);
    list.Draw(canvas, 8, 8, 60, 40);
    canvas.release();
    EXPECT_NE(image, page);
    list.Draw(canvas, 8, 8, 60, 40);
    canvas.release();
    EXPECT_EQ(image, page);
}

TEST_F(MarkDrawing, OutlineWithGridDotsInXor) {
    // On white with the default pen the outline is black and every even pixel of a dotted edge white,
    // a corner included, but flipped once only.
    list.CreateMark("A", false, -1, -1, 11, 11, 10, 10);  // spans 10 ... 21
    list.Draw(canvas, 8, 8, 60, 40);
    EXPECT_EQ(At(10, 10), vcl::clWhite);  // corner on two dotted edges
    EXPECT_EQ(At(11, 10), vcl::clBlack);
    EXPECT_EQ(At(12, 10), vcl::clWhite);
    EXPECT_EQ(At(21, 11), vcl::clBlack);
    EXPECT_EQ(At(21, 12), vcl::clWhite);
    EXPECT_EQ(At(21, 21), vcl::clBlack);  // odd corner
    EXPECT_EQ(At(15, 15), vcl::clWhite);
    // A mark's own colour replaces the list's for that mark only.
    image.fill(Qt::white);
    list.CreateMark("B", false, vcl::clBlue, -1, 31, 11, 10, 10);
    list.Draw(canvas, 1, 1, 60, 40);
    EXPECT_EQ(At(11, 10), vcl::clBlack);
    EXPECT_EQ(At(31, 10), vcl::Color(vcl::clWhite ^ vcl::clBlue));
    list.DestroyMark("B");
    // Without a grid no dots.
    image.fill(Qt::white);
    list.Draw(canvas, 1, 1, 60, 40);
    EXPECT_EQ(At(12, 10), vcl::clBlack);
    EXPECT_EQ(At(10, 10), vcl::clBlack);
}

TEST_F(MarkDrawing, AimWithoutMarksRunsFromTheFarCorner) {
    list.Aim = true;
    list.Draw(canvas, 1, 1, 60, 40);
    // The box is (60, 40)-(0, 0): the lines at x = 0 and y = 0 run from 0 to the far side twice over,
    // once from each end of the box, and cancel in XOR; those at 60 and 40 lie off the image.
    canvas.release();
    QImage white(60, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

TEST(MarkPrinter, PreviewDrawsThePageThenTheMarksOnceRefreshNoMarks) {
    vcl::setPixelsPerInch(96);
    qor::TMarkPrinter printer;
    printer.VirtualPaper = true;
    printer.PaperWidth = 50;
    printer.PaperHeight = 50;
    printer.PrinterChange();
    int passes = 0;
    printer.OnPrint = [&](QObject*) {
        ++passes;
        printer.Clear();
    };
    printer.OnRefresh = [&](QObject*) { ++passes; };
    printer.Marks().CreateMark("A", false, -1, -1, 10, 10, 10, 10);
    printer.Preview();
    EXPECT_EQ(printer.Canvas().pixel(12, 9), vcl::clBlack);
    printer.Refresh();
    EXPECT_EQ(printer.Canvas().pixel(12, 9), vcl::clBlack);
    printer.Preview();
    EXPECT_EQ(printer.Canvas().pixel(12, 9), vcl::clBlack);
    printer.DrawMarks();
    EXPECT_EQ(printer.Canvas().pixel(12, 9), vcl::clWhite);
    EXPECT_EQ(passes, 3);
    vcl::setPixelsPerInch(0);
}

}  // namespace
