/*
 * Checks what each kind of field does by itself: captions, text, lines, ellipses and pictures.
 * Field builds a page with a single field and makes it current, after which the test calls an
 * operation on the field drawer directly. Drawing is judged by pixels, recalculation and posting
 * by the properties they write. Hit tests take their point or rectangle from the shared data,
 * which keeps its values until they are set again.
 */
#include "PageFixture.h"

#include "framework/ResourceFolders.h"

#include <QBuffer>
#include <QImage>
#include <QTextEdit>

using namespace pagetest;

namespace {

class FieldKinds : public PageTest {};
// ResourceFolders already brings the test base class, so the rig is added without PageTest, which
// would bring a second one.
class FieldPictures : public ResourceFolders, public PageRig {};

TEST_F(FieldKinds, CaptionCharacterAdvanceDefaultsToEight) {
    // Fixed pitch: "DX" is each character's advance, 8 without it.
    Field(At(0, 0, 190, 30,
             {{"Type", I(qor::ftCaption)}, {"Enable", I(1)}, {"Caption", S("IIIIIIIIII")}, {"Fixed", I(1)}}));
    Paint([&] { Fd().Draw(); });
    // Ten characters at 8 units each end at 80, so the last one lies between 72 and 79 and nothing
    // may show from 82 on.
    EXPECT_TRUE(Inked(72, 0, 79, 29));
    EXPECT_FALSE(Inked(82, 0, 189, 29));
}

TEST_F(FieldKinds, TextLineHeightIsSixteenForAFontInPoints) {
    qor::TDocFld& f = Field(
        At(0, 0, 100, 90,
           {{"Type", I(qor::ftText)}, {"Enable", I(1)}, {"Caption", M({"A", "B"})}, {"FloatHeight", I(-1)}}));
    Fd().Recalc();
    const int measured = f.GetInteger("Height", 0);
    int expected = 0;
    // The reference height is measured inside a pass with the document font on the canvas, using a
    // line height of 16. Recalc adds 2 to the measured text.
    printer.OnPrint = [&](QObject*) {
        printer.DrawCanvas()->setFont(Data().DocFont);
        expected = printer.TextHeight(0, 0, 99, 89, 0, 16, false, "", {"A", "B"});
    };
    printer.Preview();
    EXPECT_EQ(measured, expected + 2);
}

TEST_F(FieldKinds, FloatHeightIsTheLargestHeight) {
    struct Case {
        // "FloatHeight" above zero is a cap, -1 means no cap and 0 leaves the height alone. Three
        // lines of 20 plus 2 need 62 and are cut to 50; two lines of 15 plus 2 need 32 and fit;
        // with 0 the original 7 stays.
        int lines, floatHeight, height;
    } cases[] = {{3, 50, 50}, {2, 50, 32}, {3, -1, 50}, {3, 0, 7}};
    for (const Case& c : cases) {
        QStringList text;
        for (int i = 0; i < c.lines; ++i)
            text << "line";
        // Twenty units a line in a fixed layout of "DY" 20... except two lines are thirty with DY 15.
        qor::TDocFld& f = Field(At(0, 0, 100, 7,
                                   {{"Type", I(qor::ftText)},
                                    {"Caption", M(text)},
                                    {"DY", I(c.lines == 2 ? 15 : 20)},
                                    {"FloatHeight", I(c.floatHeight)}}));
        Fd().Recalc();
        EXPECT_EQ(f.GetInteger("Height", 0), c.floatHeight == -1 ? 62 : c.height)
            << c.lines << " " << c.floatHeight;
    }
}

TEST_F(FieldKinds, ArrowHeadOfTheStartOfALine) {
    qor::ArrowHead head{};
    // The line is 50 long, so 8 units along it give (4.8, 6.4), rounded to the base (5, 6). The
    // barbs lie 4 units to either side, offset by (3.2, 2.4) from the rounded base: (8.2, 3.6) and
    // (1.8, 8.4) become (8, 4) and (2, 8). Rounding only at the end would give 9 for the last
    // value.
    ASSERT_TRUE(qor::ArrowAt(0, 0, 30, 40, 8, 4, true, head));
    EXPECT_EQ(std::tuple(head.BaseX, head.BaseY, head.X1, head.Y1, head.X2, head.Y2),
              std::tuple(5, 6, 8, 4, 2, 8));
    // A line with no length has no arrow, and drawing it divides by nothing.
    EXPECT_FALSE(qor::ArrowAt(0, 0, 0, 0, 8, 4, true, head));
    Field(At(5, 5, 0, 0,
             {{"Type", I(qor::ftShape)}, {"Enable", I(1)}, {"FromArrow", I(1)}, {"ToArrow", I(1)}}));
    Paint([&] { Fd().Draw(); });
    Field(At(0, 0, 30, 40, {{"Type", I(qor::ftShape)}, {"Enable", I(1)}, {"FromArrow", I(1)}}));
    Paint([&] { Fd().Draw(); });
    EXPECT_NE(Pixel(4, 2), vcl::clWhite);  // on the barb from (0, 0) to (8, 4)
    EXPECT_NE(Pixel(1, 4), vcl::clWhite);  // on the barb to (2, 8)
}

TEST_F(FieldKinds, LineBandsAndCrossPolygon) {
    // A shape without "Shape" is a line from its corner, and a point counts when it is near that
    // line. For 10 by 40 the line passes x = 5 at y = 20, so 12 is 7 units off and misses.
    // Negative sizes mirror the band.
    struct Case {
        int w, h, x, y;
        bool inside;
    } cases[] = {
        {10, 40, 5, 20, true},   {10, 40, 12, 20, false},  // steep, both positive
        {-10, 40, -5, 20, true}, {-10, 40, 5, 20, false},  // steep, W negative
        {40, 10, 20, 5, true},   {40, 10, 20, 12, false},  // flat
        {40, -10, 20, -5, true}, {40, -10, 20, 5, false},  // flat, H negative
    };
    for (const Case& c : cases) {
        Field(At(0, 0, c.w, c.h, {{"Type", I(qor::ftShape)}}));
        Data().PointX = c.x;
        Data().PointY = c.y;
        EXPECT_EQ(Fd().Locate(), c.inside) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
    Field(At(0, 0, 40, 40, {{"Type", I(qor::ftShape)}}));
    Data().CrossRect = {18, 18, 22, 22};
    EXPECT_TRUE(Fd().Cross());
    // This rectangle lies inside the field's box but away from its diagonal, so a plain box test
    // would wrongly report a crossing.
    Data().CrossRect = {30, 0, 40, 10};
    EXPECT_FALSE(Fd().Cross());
}

TEST_F(FieldKinds, EllipseTests) {
    Field(At(0, 0, 40, 20, {{"Type", I(qor::ftShape)}, {"Shape", I(2)}}));
    Data().PointX = 20;
    Data().PointY = 10;
    EXPECT_TRUE(Fd().Locate());
    // (1, 1) is inside the box but outside the ellipse around (20, 10): (19/20)² + (9/10)² is
    // about 1.71, more than 1.
    Data().PointX = 1;
    Data().PointY = 1;
    EXPECT_FALSE(Fd().Locate());
    // The inner corner (4, 4) gives 0.64 + 0.36 = 1, exactly on the ideal outline, and is expected
    // not to cross. The next rectangle holds the left tip (0, 10).
    Data().CrossRect = {0, 0, 4, 4};
    EXPECT_FALSE(Fd().Cross());
    Data().CrossRect = {0, 8, 4, 12};
    EXPECT_TRUE(Fd().Cross());
}

QByteArray RedBmp() {
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    red.save(&out, "BMP");
    return bytes;
}

TEST_F(FieldPictures, PicturesFromTheFieldAndFromResources) {
    TVarValue data(typBinary);
    QByteArray bytes = RedBmp();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    data.WAsBinary(in);
    Field(At(10, 10, 20, 20, {{"Type", I(qor::ftBitmap)}, {"Enable", I(1)}, {"Data", data}}));
    Paint([&] { Fd().Draw(); });
    // The image is 4 by 4 and this pixel is 5 units into the field, so red here also shows that
    // the picture was stretched.
    EXPECT_EQ(Pixel(15, 15), vcl::clRed);
    // Neither "Data" nor "Bitmap": nothing.
    Field(At(10, 10, 20, 20, {{"Type", I(qor::ftBitmap)}, {"Enable", I(1)}}));
    Paint([&] { Fd().Draw(); });
    EXPECT_FALSE(Inked(0, 0, 50, 50));
    // A resource reference, found through the resource folders.
    settings("[Setup]\r\nResourcePath=C:\\PROG\\\r\n");
    QDir().mkpath(path("C/PROG/pics"));
    QFile file(path("C/PROG/pics/Red.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The reference is spelled in other letter case than the folder and file on disk, so finding
    // it takes a search that ignores case.
    Field(
        At(10, 10, 20, 20, {{"Type", I(qor::ftBitmap)}, {"Enable", I(1)}, {"Bitmap", S("@PICS\\RED.BMP")}}));
    Paint([&] { Fd().Draw(); });
    EXPECT_EQ(Pixel(15, 15), vcl::clRed);
}

TEST_F(FieldKinds, MissingCaptionDrawsNothingUnlessTheViewerSuppliesOne) {
    for (int type : {qor::ftCaption, qor::ftText}) {
        Field(At(0, 0, 100, 30, {{"Type", I(type)}, {"Enable", I(1)}}));
        Paint([&] { Fd().Draw(); });
        EXPECT_FALSE(Inked(0, 0, 99, 29));
        qor::TFldPrp supplied(S("WWW"));
        Fd().OnGetPrp = [&](qor::TDocFld*, const QString& name, qor::TFOData* data) {
            EXPECT_EQ(data, &Data());
            return name == "Caption" ? &supplied : nullptr;
        };
        Paint([&] { Fd().Draw(); });
        EXPECT_TRUE(Inked(0, 0, 99, 29)) << type;
        // The handler refers to locals of this round and has to be dropped before they go out of
        // scope.
        Fd().OnGetPrp = nullptr;
    }
}

TEST_F(FieldKinds, TextPostStoresLinesIntoMemosAndTextIntoStrings) {
    for (bool memo : {true, false}) {
        qor::TDocFld& f =
            Field(At(0, 0, 100, 40, {{"Type", I(qor::ftText)}, {"Caption", memo ? M({"a"}) : S("a")}}));
        // Edit opens on the position read last and reads none itself, so the position must be
        // loaded first.
        Fd().GetPosition();
        Fd().Edit();
        ASSERT_TRUE(printer.IsEdit());
        // The cast relies on a text field being edited in a QTextEdit.
        static_cast<QTextEdit*>(printer.Editor())->setPlainText("one\ntwo");
        Fd().Post();
        const TVarValue* value = f.GetFldPrp("Caption");
        // The stored type of "Caption" decides the form: a memo gets one entry per line, a string
        // gets each line closed by a carriage return and line feed, the last one included.
        if (memo)
            EXPECT_EQ(value->RASMemo()->toStringList(), QStringList({"one", "two"}));
        else
            EXPECT_EQ(value->RAsString(), "one\r\ntwo\r\n");
    }
}

}  // namespace
