// Chart fields drawn through the field library, the module found by its description file: the texts
// from a recording device, the lines, bars and dots from the page's pixels.
#include "ModuleRig.h"

#include "framework/modules/HistSeries.h"

#include "platform/rtl/FormatSettings.h"

using namespace modtest;

namespace {

class ChartField : public ModulePage {
  protected:
    // Puts a chart field with the given rectangle and properties on the page. Tests that loop call
    // it once per case and then look at the new chart alone, so an earlier one must not show
    // through.
    qor::TDocFld& Chart(int l, int t, int w, int h, std::vector<docsupport::Prop> more) {
        return ModuleField("Histogram", l, t, w, h, std::move(more));
    }
    // Packs a series into the binary value a property holds, in the same bytes the chart reads
    // back. The data goes in before open, since an open QBuffer does not take new data.
    static TVarValue B(const hist::Series& values) {
        TVarValue x(typBinary);
        QBuffer bytes;
        bytes.setData(hist::SeriesBytes(values));
        bytes.open(QIODevice::ReadOnly);
        x.WAsBinary(bytes);
        return x;
    }
    // Centres of the recorded labels, each as the text's left edge plus half its width.
    static std::vector<std::pair<QString, int>> Centres(const TextRecorder& r) {
        std::vector<std::pair<QString, int>> out;
        // The halving is in whole pixels, so an odd width rounds down: a label 7 wide counts as 3
        // from its left edge.
        for (const DrawnText& t : r.texts)
            out.emplace_back(t.text, t.left + t.width / 2);
        return out;
    }
};

TEST_F(ChartField, TheModuleIsFoundByItsDescription) {
    ASSERT_NE(library.GetModule("Histogram"), nullptr);
    // Finding the description is not enough to draw; the package behind it has to be loaded as
    // well.
    EXPECT_TRUE(library.GetModule("Histogram")->PackageLoaded());
}

TEST_F(ChartField, HorizontalLabelsAreCentredOnTheirValuesAndRoundHalvesToEven) {
    using Centre = std::pair<QString, int>;
    struct Case {
        const char* what;
        std::vector<docsupport::Prop> props;
        std::vector<Centre> expected;
    };
    const Case cases[] = {
        {"the default format, the walk ending at 12",
         {{"Min", F(0)}, {"Max", F(10)}, {"TextDelta", F(2)}},
         {{"0", 0}, {"2", 20}, {"4", 40}, {"6", 60}, {"8", 80}, {"10", 100}}},
        {"positions on .5 go to the even pixel",
         {{"Min", F(0)}, {"Max", F(8)}, {"TextDelta", F(1)}},
         {{"0", 0}, {"1", 12}, {"2", 25}, {"3", 38}, {"4", 50}, {"5", 62}, {"6", 75}, {"7", 88}, {"8", 100}}},
        {"Items give the texts while their lines last",
         {{"Min", F(0)}, {"Max", F(10)}, {"TextDelta", F(2)}, {"Items", M({"a", "b", "c"})}},
         {{"a", 0}, {"b", 20}, {"c", 40}}},
        {"a format that takes no number falls back to the default",
         {{"Min", F(0)}, {"Max", F(10)}, {"TextDelta", F(5)}, {"TextFormat", S("%s")}},
         {{"0", 0}, {"5", 50}, {"10", 100}}},
        {"a format of its own",
         {{"Min", F(0)}, {"Max", F(1)}, {"TextDelta", F(0.5)}, {"TextFormat", S("%.1f")}},
         {{"0,0", 0}, {"0,5", 50}, {"1,0", 100}}},
        {"Max = Min", {{"Min", F(3)}, {"Max", F(3)}, {"TextDelta", F(1)}}, {}},
        {"a step leading away from Max", {{"Min", F(0)}, {"Max", F(10)}, {"TextDelta", F(-2)}}, {}},
    };
    // The decimal separator is global. The guard puts the old one back when the test ends, so the
    // comma does not reach other tests.
    rtl::FormatSettingsGuard settings;
    rtl::formatSettings().decimalSeparator = u',';
    for (const Case& c : cases) {
        // SubType 0 makes the field an axis; the case adds its own properties after it.
        std::vector<docsupport::Prop> props{{"SubType", I(0)}};
        props.insert(props.end(), c.props.begin(), c.props.end());
        Chart(0, 0, 100, 50, props);
        EXPECT_EQ(Centres(*Record()), c.expected) << c.what;
    }
}

TEST_F(ChartField, AnOffsetLabelStartsThereAndAHugePrecisionIsBounded) {
    Chart(0, 0, 100, 50,
          {{"SubType", I(0)},
           {"Min", F(0)},
           {"Max", F(10)},
           {"TextDelta", F(10)},
           {"TextYOffset", I(3)},
           {"TextBand", I(20)},
           {"TextXOffset", I(4)}});
    auto r = Record();
    ASSERT_EQ(r->texts.size(), 2u);
    // On a horizontal axis TextYOffset moves the labels along the axis and TextXOffset across it.
    // The values 0 and 10 lie at 0 and 100, so with an offset of 3 the texts start at 3 and 103
    // instead of being centred.
    EXPECT_EQ(r->texts[0].left, 3);
    EXPECT_EQ(r->texts[1].left, 103);
    // The text band takes the lowest 20 of the 50 pixels, and the offset of 4 lowers the text
    // inside it, to 34.
    EXPECT_EQ(r->texts[0].top, 50 - 20 + 4);
    Chart(0, 0, 100, 50,
          {{"SubType", I(0)},
           {"Min", F(0)},
           {"Max", F(10)},
           {"TextDelta", F(10)},
           {"TextFormat", S("%.999999999f")}});
    r = Record();
    ASSERT_EQ(r->texts.size(), 2u);
    // The precision is cut to 2^20 digits, and the leading "0" and the separator add 2. Without a
    // bound the format would ask for about a gigabyte of text.
    EXPECT_LE(r->texts[0].text.size(), (1 << 20) + 2);
}

TEST_F(ChartField, AVerticalAxisGrowsDownwardBesideItsLine) {
    Chart(0, 0, 50, 100,
          {{"SubType", I(0)},
           {"Orientation", I(1)},
           {"Min", F(0)},
           {"Max", F(10)},
           {"TextDelta", F(5)},
           {"TextBand", I(30)}});
    const auto r = Record();
    ASSERT_EQ(r->texts.size(), 3u);
    EXPECT_EQ(r->texts[0].text, "0");
    EXPECT_EQ(r->texts[2].text, "10");
    for (const DrawnText& t : r->texts)
        EXPECT_EQ(t.left + t.width, 30 - 2) << t.text.toStdString();
    // A step of 5 in a range of 10 is half of the height of 100, and larger values lie lower.
    EXPECT_EQ(r->texts[1].top - r->texts[0].top, 50);
    EXPECT_EQ(r->texts[2].top - r->texts[1].top, 50);
}

// The value 5 lies halfway, at x = 10 + 50 = 60, whichever way the axis runs. The pixel at y = 30
// belongs to its grid line and the one at y = 54 to its tick, which is 6 long from the axis line
// at 50. No step falls on x = 30, so only the axis line itself is inked there.
TEST_F(ChartField, SteppedElementsNeedAStepTowardsMaxButTheAxisLineIsAlwaysDrawn) {
    // The rectangle (10, 10)-(110, 60) with its axis line at y = 50; grid lines run above it, ticks below.
    struct Case {
        const char* what;
        double min, max, step;
        bool stepped;
    };
    const Case cases[] = {
        {"Min to Max", 0, 10, 5, true},
        {"Max to Min by a negative step", 10, 0, -5, true},
        {"Max = Min", 0, 0, 5, false},
        {"a zero step", 0, 10, 0, false},
        {"a step away from Max", 0, 10, -5, false},
    };
    for (const Case& c : cases) {
        Chart(10, 10, 100, 50,
              {{"SubType", I(0)},
               {"Min", F(c.min)},
               {"Max", F(c.max)},
               {"TextBand", I(10)},
               {"MarkupDelta", F(c.step)},
               {"TrickDelta", F(c.step)},
               {"TrickLen", I(6)}});
        Draw();
        EXPECT_EQ(Inked(60, 30, 60, 30), c.stepped) << c.what << ": grid";
        EXPECT_EQ(Inked(60, 54, 60, 54), c.stepped) << c.what << ": tick";
        EXPECT_TRUE(Inked(30, 50, 30, 50)) << c.what << ": axis";
        EXPECT_FALSE(Inked(30, 30, 30, 30)) << c.what;
    }
}

// Four ways to have nothing to draw: no SubType, a graph without DataType, an unknown SubType and
// a graph without Data. The last two elements would otherwise leave clear marks.
TEST_F(ChartField, WithoutAnObjectOrDataNothingIsDrawn) {
    for (std::vector<docsupport::Prop> props : {
             std::vector<docsupport::Prop>{
                 {"Data", B({1, 2, 3})}, {"DataType", I(2)}, {"Dot", I(3)}, {"Line", I(1)}},
             {{"SubType", I(1)}, {"Data", B({1, 2, 3})}, {"Dot", I(3)}, {"Line", I(1)}},
             {{"SubType", I(7)}, {"Min", F(0)}, {"Max", F(10)}},
             {{"SubType", I(1)}, {"DataType", I(2)}, {"Dot", I(3)}, {"Line", I(1)}},
         }) {
        Chart(10, 10, 100, 50, props);
        Draw();
        // The outermost pixels are left out, so only the inside of the rectangle is tested.
        EXPECT_FALSE(Inked(11, 11, 109, 59));
    }
}

// A single value has no range, so its point lies halfway across and on the bottom edge, around
// (50, 50). With the data 5, 0, 10 the stored limits are ignored: 0 is the minimum at the bottom
// middle and 10 the maximum at the top right. X values 4 and 2 put the first point on the right
// and the second on the left.
TEST_F(ChartField, PointsAreScaledIntoTheRectangle) {
    struct Case {
        const char* what;
        std::vector<docsupport::Prop> props;
        int x1, y1, x2, y2;  // inked here
        int cx, cy;          // and not here
    };
    const Case cases[] = {
        {"one value lies at the centre", {{"Data", B({5})}, {"Dot", I(2)}}, 48, 46, 52, 50, 10, 48},
        {"equal values lie on the bottom edge",
         {{"Data", B({3, 3, 3})}, {"Line", I(1)}},
         40,
         50,
         40,
         50,
         40,
         45},
        {"a stored Min of 2147483647 is none",
         {{"Data", B({5, 0, 10})}, {"Min", F(2147483647.0)}, {"Dot", I(2)}},
         48,
         46,
         52,
         50,
         50,
         2},
        {"a stored Max of -2147483647 is none",
         {{"Data", B({5, 0, 10})}, {"Max", F(-2147483647.0)}, {"Dot", I(2)}},
         98,
         0,
         100,
         2,
         99,
         49},
        {"X values place the points",
         {{"Data", B({0, 10})}, {"XData", B({4, 2})}, {"Dot", I(2)}},
         98,
         46,
         100,
         50,
         2,
         48},
    };
    for (const Case& c : cases) {
        std::vector<docsupport::Prop> props{{"SubType", I(1)}, {"DataType", I(2)}};
        props.insert(props.end(), c.props.begin(), c.props.end());
        Chart(0, 0, 100, 50, props);
        Draw();
        EXPECT_TRUE(Inked(c.x1, c.y1, c.x2, c.y2)) << c.what;
        // The second pixel is where ink would not belong, so a chart that simply fills its
        // rectangle fails.
        EXPECT_FALSE(Inked(c.cx, c.cy, c.cx, c.cy)) << c.what;
    }
}

// The spacing is 100 / 9 = 11.1, so the fourth point lies at 33.3. A width of -2 takes half of a
// point's share of 100 / 10 = 10 pixels, that is 5, from 31 to 35. A width of -100 would be a
// tenth of a pixel and is drawn as one. A positive width, 3, is in pixels.
TEST_F(ChartField, NegativeBoxWidthsShareTheWidthAmongThePoints) {
    // Ten points on a 100-wide rectangle: the fourth lies at x = 33.
    for (const auto& [box, from, to] :
         {std::tuple(-2, 31, 35), std::tuple(-100, 33, 33), std::tuple(3, 32, 34)}) {
        Chart(0, 0, 100, 50,
              {{"SubType", I(1)},
               {"DataType", I(2)},
               {"Data", B(hist::Series(10, 1.0))},
               {"Min", F(0)},
               {"Box", I(box)},
               {"BoxBrushColor", I(0xFF)},
               {"BoxBrushStyle", I(vcl::bsSolid)}});
        Draw();
        // The bar must be inked at both ends and bare one pixel further, so its exact width is
        // checked. The loop then looks for gaps inside it.
        EXPECT_TRUE(Inked(from, 25, to, 25) && !Inked(from - 1, 25, from - 1, 25) &&
                    !Inked(to + 1, 25, to + 1, 25))
            << box;
        for (int x = from; x <= to; ++x)
            EXPECT_TRUE(Inked(x, 25, x, 25)) << box << " at " << x;
    }
}

TEST_F(ChartField, ElementsAreDrawnInTheirOrderAndLabelsShowXWithY) {
    Chart(0, 0, 100, 50,
          {{"SubType", I(1)},
           {"DataType", I(2)},
           {"Data", B({1, 2})},
           {"XData", B({3, 4})},
           {"Sigma", B({0.5, 0.5})},
           {"Text", I(1)},
           {"Dot", I(2)},
           {"Line", I(1)},
           {"Box", I(4)},
           {"BoxPenColor", I(0x0000FF)},
           {"LinePenColor", I(0x00FF00)},
           {"SigmaPenColor", I(0xFF0000)},
           {"DotPenColor", I(0x00FFFF)}});
    rtl::FormatSettingsGuard settings;
    rtl::formatSettings().decimalSeparator = u',';
    const auto r = Record();
    // Colours as the class library writes them, blue in the high byte; the recorder reads them as RGB.
    const size_t box = r->FirstWith(0xFF0000), line = r->FirstWith(0x00FF00), sigma = r->FirstWith(0x0000FF),
                 dot = r->FirstWith(0xFFFF00), text = r->FirstText();
    // The order is box, line, sigma, dot, text, and later elements cover earlier ones. The last
    // comparison with the number of operations also proves that each of them was found, as every
    // index lies below the next.
    EXPECT_LT(box, line);
    EXPECT_LT(line, sigma);
    EXPECT_LT(sigma, dot);
    EXPECT_LT(dot, text);
    EXPECT_LT(text, r->ops.size());
    ASSERT_EQ(r->texts.size(), 2u);
    // The label holds X and then Y, each with two decimals. The comma serves both as decimal
    // separator and between the numbers, so "(3,00,1,00)" is 3 and 1.
    EXPECT_EQ(r->texts[0].text, "(3,00,1,00)");
    EXPECT_EQ(r->texts[1].text, "(4,00,2,00)");
}

TEST_F(ChartField, ShorterSeriesEndTheDrawingAtTheirEnd) {
    Chart(0, 0, 100, 50,
          {{"SubType", I(1)},
           {"DataType", I(2)},
           {"Data", B({1, 2, 3})},
           {"Sigma", B({0.5})},
           {"Text", I(1)},
           {"TextFormat", S("%.0f")}});
    // Sigma has one value and Data three, so the drawing stops after the first point and only one
    // label is written. Reading on by the length of Data would run past the end of Sigma.
    EXPECT_EQ(Record()->texts.size(), 1u);
}

}  // namespace
