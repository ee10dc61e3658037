/*
 * Runs the renderer through its output passes, on screen, into bitmaps, onto a printer and onto a
 * caller's canvas, and checks page size, drawn pixels and the state left behind. A test sets
 * paper, margins or zoom, installs an event handler that draws, runs a pass and then inspects the
 * canvas, a saved picture or the PDF that was printed. Printing tests first direct the printer to
 * a PDF, then call BeginPrint, Print and EndPrint in that order, with NewPage between pages. The
 * renderer and the tests look at the same printer object, so a paper set on one side is seen by
 * the other.
 */
#include "framework/render/Uprint.h"

#include "RenderFixture.h"

#include <QFile>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace rendertest;

namespace {

// Holds copies taken while the event runs, so the checks can be made after the pass has ended and
// its canvas has changed or gone.
struct ResetSeen {
    vcl::Pen pen;
    vcl::Font font;
    vcl::Brush brush;
    TBack back;
    THVAlign align;
};

// The passes, each run on a renderer whose own state was spoilt before.
enum class Pass { Preview, Refresh, Recalc, Bitmap, Print, MetaDraw };

class Renderer : public RenderTest {};

TEST_F(Renderer, EveryPassShowsItsEventTheResetState) {
    for (Pass pass :
         {Pass::Preview, Pass::Refresh, Pass::Recalc, Pass::Bitmap, Pass::Print, Pass::MetaDraw}) {
        TPPUPrinter r;
        r.Back().Color = 0x123456;
        r.Back().Mode = 1;
        r.HVAlign().HAlign = thaRight;
        r.HVAlign().VAlign = tvaBottom;
        vcl::Bitmap foreign(50, 50);
        // Both canvases are spoilt because MetaDraw draws on the caller's canvas and not on the
        // renderer's own.
        for (vcl::Canvas* c : {&r.Canvas(), &foreign.canvas()}) {
            c->setPen({vcl::clRed, 5, vcl::psDot, vcl::pmXor});
            c->setBrush({vcl::clBlue, vcl::bsCross});
            c->setFont({u"Arial"_s, -30, vcl::clLime, vcl::fsBold, 900});
        }
        // Stays empty if the pass never raises its event, which the assertion after the switch
        // catches.
        std::optional<ResetSeen> seen;
        const auto look = [&](QObject* sender) {
            EXPECT_EQ(sender, &r);
            vcl::Canvas* c = r.DrawCanvas();
            seen = ResetSeen{c->pen(), c->font(), c->brush(), r.Back(), r.HVAlign()};
        };
        // One handler serves all three events, so it runs whichever of them the pass raises.
        r.OnPrint = r.OnRefresh = r.OnRecalc = look;
        switch (pass) {
            case Pass::Preview:
                r.Preview();
                break;
            case Pass::Refresh:
                r.Refresh();
                break;
            case Pass::Recalc:
                r.Recalc();
                break;
            case Pass::Bitmap:
                ASSERT_TRUE(r.GetPageBitmap());
                break;
            case Pass::Print:
                r.Print();
                break;
            case Pass::MetaDraw:
                r.MetaDraw(&foreign.canvas(), 0, 0, 0, 0, 5, 5, 20, 20);
                break;
        }
        ASSERT_TRUE(seen) << int(pass);
        EXPECT_EQ(seen->pen, (vcl::Pen{vcl::clBlack, 1, vcl::psSolid, vcl::pmCopy})) << int(pass);
        EXPECT_EQ(seen->font.name, u"MS Sans Serif"_s);
        EXPECT_EQ(seen->font.size(), 10);
        // 10 points at 96 pixels per inch are 10 * 96 / 72 = 13.3, rounded to 13; the minus sign
        // marks a character height, as in Windows fonts.
        EXPECT_EQ(seen->font.height, -13);
        EXPECT_EQ(seen->font.style, 0u);
        EXPECT_EQ(seen->font.color, vcl::clBlack);
        EXPECT_EQ(seen->font.escapement, 0);
        EXPECT_EQ(seen->brush, (vcl::Brush{vcl::clWhite, vcl::bsSolid})) << int(pass);
        EXPECT_EQ(seen->back.Color, 0xFFFFFF);
        EXPECT_EQ(seen->back.Mode, 2);
        EXPECT_EQ(seen->align.HAlign, thaLeft);
        EXPECT_EQ(seen->align.VAlign, tvaTop);
    }
}

TEST_F(Renderer, WithoutPrinterThePageIsA4AtTheScreensResolution) {
    TPPUPrinter r;
    // A4 is 210 x 297 mm: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5, each rounded to
    // the nearest pixel.
    EXPECT_EQ(r.size(), QSize(794, 1123));
    const vcl::DeviceMode before = printer().deviceMode();
    r.PaperSize = 3;
    r.Orientation = 1;
    bool prepared = false;
    r.OnPreparePrinter = [&](QObject*) { prepared = true; };
    // With no printer installed the event is still raised, but the paper and orientation set above
    // change neither the device mode nor the page.
    r.PreparePrinter();
    EXPECT_TRUE(prepared);
    EXPECT_EQ(printer().deviceMode(), before);
    EXPECT_EQ(r.size(), QSize(794, 1123));
    int printed = 0;
    r.OnPrint = [&](QObject*) {
        ++printed;
        r.DrawRect(0, 0, 10, 10);
    };
    // The job calls must be harmless without a printer, and Print still raises its event once, at
    // the screen page's width.
    r.BeginPrint();
    r.Print();
    r.EndPrint();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(r.OutputWidth(), 794);
}

TEST_F(Renderer, ZoomDoublesEveryCoordinateAndClearCoversTheControl) {
    TPPUPrinter r;
    r.SetZoom(200);
    // Zoom is applied before rounding: 793.7 * 2 = 1587.4 gives 1587, whereas doubling the rounded
    // 794 would give 1588.
    EXPECT_EQ(r.size(), QSize(1587, 2245));
    r.OnPrint = [&](QObject*) {
        r.SetBrushColor(vcl::clRed);
        r.Clear();
        r.SetBrushColor(vcl::clWhite);
        // Both corners belong to the rectangle, so units 10 to 20 become pixels 20 to 41. The
        // one-unit pen is two pixels wide, which leaves the inside starting at 22.
        r.DrawRect(10, 10, 20, 20);
        r.PutPixel(30, 30, vcl::clBlue);
    };
    r.Preview();
    expectPixels(r.Canvas(), {{{0, 0}, vcl::clRed},
                              {{1586, 2244}, vcl::clRed},
                              {{20, 20}, vcl::clBlack},
                              {{41, 41}, vcl::clBlack},
                              {{42, 42}, vcl::clRed},
                              {{19, 19}, vcl::clRed},
                              {{22, 22}, vcl::clWhite},
                              {{60, 60}, vcl::clBlue}});
    // The zoom lives in the canvas transform only during the pass; if it stayed, drawing on the
    // canvas afterwards would be scaled as well.
    EXPECT_TRUE(r.Canvas().transform().isIdentity());
}

TEST_F(Renderer, PreviewFromInsideTheEventReturnsAtOnceButABitmapIsDrawn) {
    TPPUPrinter r;
    int events = 0;
    std::unique_ptr<vcl::Bitmap> nested;
    r.OnPrint = [&](QObject*) {
        // GetPageBitmap raises this same event again from inside it, so the second entry has to
        // stop here or the nesting would never end.
        if (++events > 1)
            return;
        r.Preview();
        r.Refresh();
        r.Print();
        vcl::Canvas* outer = r.DrawCanvas();
        // The nested page is drawn on another canvas, and the outer one must be current again
        // afterwards or the rest of the outer event would draw into the wrong place.
        nested = r.GetPageBitmap();
        EXPECT_EQ(r.DrawCanvas(), outer);
    };
    r.Preview();
    // One event from the outer Preview and one from the bitmap; the nested Preview, Refresh and
    // Print raise none.
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(nested);
}

TEST_F(Renderer, DrawDocAddsToTheMarginsOnEveryCall) {
    TPPUPrinter r;
    r.LeftMargin = 1;
    // The offsets accumulate in the margin fields: left 1 + 5 + 5 = 11, top 0 + 7 + 7 = 14. A null
    // document still moves them.
    r.DrawDoc(5, 7, 100, 100, nullptr);
    r.DrawDoc(5, 7, 100, 100, nullptr);
    EXPECT_EQ(r.LeftMargin, 11);
    EXPECT_EQ(r.TopMargin, 14);
}

// Preview, Refresh, Recalc and Print pass the exception on, while GetPageBitmap answers with null
// and the SaveTo methods return without leaving a file.
TEST_F(Renderer, AnEventThatThrowsLeavesTheRendererUsableAndReachesTheCaller) {
    TPPUPrinter r;
    r.SetZoom(150);
    bool fail = true;
    int events = 0;
    r.OnPrint = r.OnRefresh = r.OnRecalc = [&](QObject*) {
        ++events;
        if (fail)
            throw std::runtime_error("broken page");
    };
    EXPECT_THROW(r.Preview(), std::runtime_error);
    EXPECT_TRUE(r.Canvas().transform().isIdentity());
    EXPECT_THROW(r.Refresh(), std::runtime_error);
    EXPECT_THROW(r.Recalc(), std::runtime_error);
    printToPdf();
    r.LeftMargin = 10;
    r.BeginPrint();
    EXPECT_THROW(r.Print(), std::runtime_error);
    // The job is closed by the caller even when a page failed; Print does not do it.
    r.EndPrint();
    EXPECT_EQ(r.DrawCanvas(), &r.Canvas());
    // The page is sized again although the event threw: the new left margin of 10 is already taken
    // off, and it is not multiplied by the zoom.
    EXPECT_EQ(r.width(), vcl::nearest(double(printer().pageWidth()) / printer().dpiX() * 96 * 1.5) - 10);
    EXPECT_EQ(r.GetPageBitmap(), nullptr);
    r.SaveToBitmap(file("page.bmp"));
    r.SaveToGIF(file("page.gif"));
    r.SaveToJPEG(file("page.jpg"));
    EXPECT_FALSE(QFile::exists(file("page.bmp")));
    EXPECT_FALSE(QFile::exists(file("page.gif")));
    EXPECT_FALSE(QFile::exists(file("page.jpg")));
    // Four passes that threw, then the bitmap and the three saves, each of which tried to draw the
    // page: 4 + 4 = 8.
    EXPECT_EQ(events, 8);
    fail = false;
    r.Preview();
    EXPECT_EQ(events, 9);
}

TEST_F(Renderer, PaintingDrawsThePageOnlyWhenItsImageIsStale) {
    TPPUPrinter r;
    int events = 0;
    r.OnPrint = [&](QObject*) { ++events; };
    // Grabbing the widget paints it, and the first paint finds no page image yet, so it raises the
    // event.
    r.grab();
    EXPECT_EQ(events, 1);
    // Marks drawn over the page show through a repaint without the page being drawn again.
    r.Canvas().setPixel(5, 5, vcl::clRed);
    EXPECT_EQ(r.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(events, 1);
    r.Invalidate();
    r.grab();
    EXPECT_EQ(events, 2);
    // A new zoom makes the image stale without a call to Invalidate.
    r.SetZoom(50);
    r.grab();
    EXPECT_EQ(events, 3);
    r.grab();
    EXPECT_EQ(events, 3);
}

TEST_F(Renderer, ShapesCoverBothCornersWhicheverWayTheAxesRun) {
    struct Case {
        int x1, y1, x2, y2;
        // The inked box with both edges included. All -1 stands for an untouched page, which is
        // what a shape of zero width or height leaves.
        vcl::Rect covered;
    } cases[] = {
        {10, 10, 10, 20, {-1, -1, -1, -1}}, {10, 10, 20, 10, {-1, -1, -1, -1}},
        {20, 10, 10, 20, {10, 10, 20, 20}}, {10, 10, 20, 20, {10, 10, 20, 20}},
        {20, 20, 10, 10, {10, 10, 20, 20}}, {10, 20, 20, 10, {10, 10, 20, 20}},
    };
    for (int shape = 0; shape < 3; ++shape)
        for (const Case& c : cases) {
            // A new renderer for each combination keeps the ink of one shape out of the next one's
            // box.
            TPPUPrinter r;
            r.OnPrint = [&](QObject*) {
                if (shape == 0)
                    r.DrawRect(c.x1, c.y1, c.x2, c.y2);
                else if (shape == 1)
                    r.DrawCircle(c.x1, c.y1, c.x2, c.y2);
                else
                    r.DrawRoundRect(c.x1, c.y1, c.x2, c.y2, 4, 4);
            };
            r.Preview();
            EXPECT_EQ(inked(r.grab().toImage()), c.covered)
                << "shape " << shape << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
        }
}

TEST_F(Renderer, LineLeavesItsEndPixel) {
    TPPUPrinter r;
    r.OnPrint = [&](QObject*) {
        r.DrawLine(10, 10, 20, 10);
        // Drawn backwards and diagonally, the line still drops the pixel it ends on: it runs from
        // (40, 30) to (31, 21).
        r.DrawLine(40, 30, 30, 20);
    };
    r.Preview();
    expectPixels(r.Canvas(), {{{10, 10}, vcl::clBlack},
                              {{19, 10}, vcl::clBlack},
                              {{20, 10}, vcl::clWhite},
                              {{40, 30}, vcl::clBlack},
                              {{31, 21}, vcl::clBlack},
                              {{30, 20}, vcl::clWhite}});
}

TEST_F(Renderer, GradientRunsBetweenItsExactCorners) {
    TPPUPrinter r;
    const vcl::Color tl = vcl::rgb(255, 0, 0), tr = vcl::rgb(0, 255, 0), bl = vcl::rgb(0, 0, 255),
                     br = vcl::rgb(255, 255, 255);
    r.OnPrint = [&](QObject*) { r.DrawGradRect(10, 20, 110, 70, tl, tr, bl, br); };
    r.Preview();
    // (X2 - X1) x (Y2 - Y1) pixels from (X1, Y1).
    expectPixels(r.Canvas(), {{{10, 20}, tl},
                              {{109, 20}, tr},
                              {{10, 69}, bl},
                              {{109, 69}, br},
                              {{110, 20}, vcl::clWhite},
                              {{10, 70}, vcl::clWhite}});
    // Halfway along both axes each channel is the mean of four corners, two at 255 and two at 0,
    // so 127.5. The tolerance allows for rounding and for the pixel lying slightly off the exact
    // centre.
    const vcl::Color middle = r.Canvas().pixel(60, 45);
    EXPECT_NEAR(vcl::redOf(middle), 128, 3);
    EXPECT_NEAR(vcl::greenOf(middle), 128, 3);
    EXPECT_NEAR(vcl::blueOf(middle), 128, 3);
}

TEST_F(Renderer, PdfTargetCountsAsInstalledAndSizesThePageFromIt) {
    printToPdf();
    TPPUPrinter r;
    r.LeftMargin = 10;
    r.RightMargin = 20;
    r.TopMargin = 5;
    r.BottomMargin = 7;
    r.SetZoom(150);
    const double P = 96;
    // The printable width in dots becomes inches, then pixels at 96 per inch, then is zoomed and
    // rounded. The margins, 10 + 20 = 30, come off last and unzoomed.
    EXPECT_EQ(r.width(), vcl::nearest(double(printer().pageWidth()) / printer().dpiX() * P / 100 * 150) - 30);
    EXPECT_EQ(r.height(),
              vcl::nearest(double(printer().pageHeight()) / printer().dpiY() * P / 100 * 150) - 12);

    // Virtual paper takes its size from the fields alone: 300 * 1.5 = 450 and 201 * 1.5 = 301.5,
    // rounded to 302. The margins set above are not subtracted.
    r.VirtualPaper = true;
    r.PaperWidth = 300;
    r.PaperHeight = 201;
    printer().setOutputFileName(QString());
    // Zeroed here so that the check below covers only the PreparePrinter call that follows.
    printerQuestions = 0;
    r.PaperSize = 3;
    r.PreparePrinter();
    EXPECT_EQ(r.size(), QSize(450, 302));
    EXPECT_EQ(printerQuestions, 0);
    EXPECT_EQ(printer().deviceMode(), vcl::DeviceMode{});
}

TEST_F(Renderer, PrintEndsWithThePageSizedAgain) {
    printToPdf();
    TPPUPrinter r;
    r.OnPrint = [&](QObject*) {
        // During printing the width is in printer dots, so the margin is converted as well: at 600
        // dots per inch, 24 pixels are 24 / 96 * 600 = 150 dots.
        EXPECT_EQ(r.OutputWidth(), printer().pageWidth() - vcl::nearest(printer().dpiX() * 24 / 96.0));
        // Changed after this page was laid out, so it shows only in the sizing that follows the
        // event: 40 + 24 = 64 pixels come off.
        r.LeftMargin = 40;
    };
    r.RightMargin = 24;
    r.BeginPrint();
    r.Print();
    r.EndPrint();
    EXPECT_EQ(r.width(), vcl::nearest(double(printer().pageWidth()) / printer().dpiX() * 96) - 64);
}

// The pages of a PDF as points (1/72 inch).
QList<QSizeF> pdfPages(const QString& pdf) {
    // A PDF that cannot be loaded gives an empty list, so callers check the count before they use
    // an index.
    QPdfDocument doc;
    if (doc.load(pdf) != QPdfDocument::Error::None)
        return {};
    QList<QSizeF> pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages << doc.pagePointSize(i);
    return pages;
}

TEST_F(Renderer, PrintJobWritesItsPagesInThePaperAsked) {
    // Paper code 6 takes its size from the width and height in 96ths of an inch: 96 x 192 is 1 x 2
    // inches, or 72 x 144 points. Orientation 1 lays the sheet on its side, which swaps the two
    // sizes.
    struct Case {
        int paper, orientation, width, height;
        QSizeF size;  // points
    } cases[] = {
        {3, 0, 0, 0, {842, 1191}}, {4, 0, 0, 0, {595, 842}},   {5, 0, 0, 0, {420, 595}},
        {4, 1, 0, 0, {842, 595}},  {6, 0, 96, 192, {72, 144}}, {0, 0, 0, 0, {420, 595}},
        {9, 0, 0, 0, {420, 595}},
    };
    for (const Case& c : cases) {
        const QString pdf = printToPdf();
        // Removes what an earlier case may have left, so the pages read below come from this
        // case's job.
        QFile::remove(pdf);
        // The printer's own paper, kept by codes 0 and above 6: A5.
        printer().setDeviceMode({vcl::DMORIENT_PORTRAIT, vcl::DMPAPER_A5, 1480, 2100});
        TPPUPrinter r;
        r.PaperSize = c.paper;
        r.Orientation = c.orientation;
        r.PaperWidth = c.width;
        r.PaperHeight = c.height;
        r.OnPrint = [&](QObject*) { r.DrawRect(0, 0, 10, 10); };
        // PreparePrinter is not called here, so the job has to apply the paper by itself.
        // BeginPrint also opens the first page, which is why one NewPage gives two pages.
        r.BeginPrint();
        r.Print();
        r.NewPage();
        r.Print();
        r.EndPrint();
        const QList<QSizeF> pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), 2) << c.paper;
        for (const QSizeF& page : pages) {
            EXPECT_NEAR(page.width(), c.size.width(), 1)
                << "paper " << c.paper << " orientation " << c.orientation;
            EXPECT_NEAR(page.height(), c.size.height(), 1)
                << "paper " << c.paper << " orientation " << c.orientation;
        }
    }
}

TEST_F(Renderer, PaperChangedDuringAJobShapesItsNextPage) {
    const QString pdf = printToPdf();
    TPPUPrinter r;
    r.PaperSize = 4;
    r.BeginPrint();
    r.Print();
    r.PaperSize = 5;
    r.Orientation = 1;
    // Called in the middle of the job, this leaves the page already begun as it is; the new paper
    // counts from the next NewPage.
    r.PreparePrinter();
    r.NewPage();
    r.Print();
    r.EndPrint();
    const QList<QSizeF> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_NEAR(pages[0].width(), 595, 1);
    EXPECT_NEAR(pages[1].width(), 595, 1);
    // Portrait A4 and landscape A5 are both 595 points wide, so only the height, 420 against 842,
    // proves that the paper changed.
    EXPECT_NEAR(pages[1].height(), 420, 1);
}

TEST_F(Renderer, DocumentOriginLandsTheMarginsInsideThePrintableArea) {
    const QString pdf = printToPdf();
    TPPUPrinter r;
    r.LeftMargin = 96;
    r.TopMargin = 48;
    r.OnPrint = [&](QObject*) {
        r.SetBrushColor(vcl::clBlack);
        r.DrawRect(0, 0, 47, 47);
    };
    r.BeginPrint();
    // Read while the job is open, so that it is the layout the page is printed with.
    const QRectF printable = printer().device().pageLayout().paintRectPoints();
    r.Print();
    r.EndPrint();
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    // At 96 pixels per inch, as the page was laid out.
    const QSizeF points = doc.pagePointSize(0);
    QImage page((points * 96 / 72).toSize(), QImage::Format_RGB32);
    // The rendered PDF page is transparent where nothing was printed, so it is laid over white to
    // look like paper.
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, doc.render(0, page.size()));
    const vcl::Rect box = inked(page);
    // The printable area's offset is in points and the margin in pixels, so only the offset is
    // scaled by 96 / 72.
    EXPECT_NEAR(box.left, printable.left() * 96 / 72 + 96, 1);
    EXPECT_NEAR(box.top, printable.top() * 96 / 72 + 48, 1);
    EXPECT_NEAR(box.right - box.left + 1, 48, 1);
}

TEST_F(Renderer, MetaDrawFillsTheTargetRectangleAndPutsTheClipBack) {
    TPPUPrinter r;
    vcl::Bitmap target(100, 100);
    vcl::Canvas& c = target.canvas();
    c.setBrush({vcl::clWhite, vcl::bsSolid});
    c.fillRect({0, 0, 100, 100});
    // The caller's own offset must be kept: 5 plus the target's 10 puts the page's origin at x =
    // 15.
    c.setTransform(QTransform::fromTranslate(5, 0));
    r.OnPrint = [&](QObject*) {
        EXPECT_EQ(r.DrawCanvas(), &c);
        r.SetBrushColor(vcl::clRed);
        // Reaches far outside the page on every side, so the inked box shows the clip and not the
        // rectangle's own edges.
        r.DrawRect(-50, -50, 500, 500);
    };
    r.MetaDraw(&c, 0, 0, 0, 0, 10, 20, 39, 59);
    // The target's corners are both included: 39 - 10 + 1 = 30 wide and 59 - 20 + 1 = 40 high.
    // Zero for the page's size means that it is taken from the target.
    EXPECT_EQ(r.size(), QSize(30, 40));
    EXPECT_EQ(r.OutputWidth(), 30);
    EXPECT_FALSE(c.deviceClip());
    // The origin stays moved; the caller puts it back.
    EXPECT_EQ(c.transform(), QTransform::fromTranslate(15, 20));
    c.setTransform(QTransform());
    EXPECT_EQ(inked(target.image()), (vcl::Rect{15, 20, 44, 59}));
    EXPECT_EQ(c.pixel(15, 20), vcl::clRed);
    EXPECT_EQ(c.pixel(44, 59), vcl::clRed);
    EXPECT_EQ(r.DrawCanvas(), &r.Canvas());

    c.intersectClipRect({0, 0, 30, 30});
    // A page size given explicitly, 50 x 60, wins over the 100 x 100 target, and the clip set by
    // the caller comes back unchanged.
    r.MetaDraw(&c, 0, 0, 50, 60, 0, 0, 99, 99);
    EXPECT_EQ(r.size(), QSize(50, 60));
    EXPECT_EQ(c.deviceClip(), QRegion(0, 0, 30, 30));
}

TEST_F(Renderer, SavedPicturesReadBackAtTheControlsSize) {
    TPPUPrinter r;
    r.VirtualPaper = true;
    r.PaperWidth = 120;
    r.PaperHeight = 80;
    // Called after the paper fields are set, so that the control has taken their size before the
    // pictures are saved.
    r.PrinterChange();
    r.OnPrint = [&](QObject*) {
        r.SetBrushColor(vcl::clNavy);
        r.Clear();
        r.SetBrushColor(vcl::clYellow);
        r.DrawRect(10, 10, 29, 29);
    };
    r.SaveToBitmap(file("page.bmp"));
    r.SaveToGIF(file("page.gif"));
    r.SaveToJPEG(file("page.jpg"));
    for (const char* name : {"page.bmp", "page.gif", "page.jpg"}) {
        QImageReader reader(file(name));
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << name;
        EXPECT_EQ(read.size(), QSize(120, 80)) << name;
        const QColor corner = read.pixelColor(0, 0), inside = read.pixelColor(20, 20);
        // The tolerance is for JPEG, which is lossy; the points lie well away from the rectangle's
        // edge, where its errors are largest.
        EXPECT_NEAR(corner.blue(), 128, 8) << name;
        EXPECT_NEAR(inside.red(), 255, 8) << name;
        EXPECT_NEAR(inside.green(), 255, 8) << name;
        EXPECT_NEAR(inside.blue(), 0, 8) << name;
    }
    EXPECT_EQ(QImageReader(file("page.gif")).format(), "gif");
    // GIF stores palette colours without loss, so navy has to come back exactly.
    EXPECT_EQ(QImage(file("page.gif")).pixelColor(0, 0), QColor(0, 0, 128));
}

}  // namespace
