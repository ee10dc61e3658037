/*
 * Checks the passes that work on a whole document: group layout, extents, hit testing, drawing,
 * demonstration, switching and grouping. A test builds a page, runs one pass through the shared
 * drawer, then reads the result from the fields' own properties or from pixels. Layout overwrites
 * the positions it was given, so cases that need fresh input build a new page. A group is a field
 * whose "Slaves" memo names its members.
 */
#include "PageFixture.h"

using namespace pagetest;

namespace {

class DocDraw : public PageTest {
  protected:
    int Get(const char* fld, const char* prop) { return doc->GetDocFld(fld)->GetInteger(prop, -999); }
    // Assigning doc frees the previous page while the drawer still points to it, so Show has to
    // follow at once.
    void Page(std::initializer_list<docsupport::Fld> flds) {
        doc = makeDoc(flds);
        Show(*doc);
    }
};

const QStringList kABC{"A", "B", "C"};

// With content height, A starts at 100 + 5 = 105, B at 105 + 10 + 2 = 117 and C at 117 + 20 + 2 =
// 139. C ends at 169, and the bottom margin makes the group 74 high.
TEST_F(DocDraw, ColumnLayout) {
    struct Case {
        const char* what;
        std::vector<docsupport::Prop> master;
        // Lets B take the space left over in a fixed height: 100 less margins of 10, gaps of 4 and
        // the 40 of A and C leaves 46, which moves C to 117 + 46 + 2 = 165.
        int stretchB;
        int height, topA, topB, topC, heightB;
    } cases[] = {
        {"content height",
         At(0, 100, 50, 0, {{"TopMargin", I(5)}, {"BottomMargin", I(5)}, {"InterMargin", I(2)}}), 0, 74, 105,
         117, 139, 20},
        {"fixed height shared",
         At(0, 100, 50, 100,
            {{"TopMargin", I(5)}, {"BottomMargin", I(5)}, {"InterMargin", I(2)}, {"HeightFixed", I(1)}}),
         1, 100, 105, 117, 165, 46},
    };
    for (const Case& c : cases) {
        auto master = c.master;
        master.push_back({"Slaves", M(kABC)});
        Page({{"G", master},
              {"A", At(7, 0, 10, 10)},
              {"B", At(8, 0, 10, 20, {{"StretchHeight", I(c.stretchB)}})},
              {"C", At(9, 0, 10, 30)}});
        draw.Recalc();
        EXPECT_EQ(Get("G", "Height"), c.height) << c.what;
        EXPECT_EQ(Get("A", "Top"), c.topA) << c.what;
        EXPECT_EQ(Get("B", "Top"), c.topB) << c.what;
        EXPECT_EQ(Get("C", "Top"), c.topC) << c.what;
        EXPECT_EQ(Get("B", "Height"), c.heightB) << c.what;
        // A column without "Align" keeps the members' left positions.
        EXPECT_EQ(Get("B", "Left"), 8) << c.what;
    }
}

// "Align" works across the direction of the group: horizontally in a column (orientation 0),
// vertically in a row (1). In a row, alignment 4 stretches the member to 70 - 3 - 1 = 66, and a
// delimiter ignores both margins, so it starts at 20 and is 70 high.
TEST_F(DocDraw, AlignmentAcrossTheGroup) {
    struct Case {
        int orientation, align;  // -1: absent
        int delimiter;
        int left, top, width, height;  // of the member
    } cases[] = {
        {1, -1, 0, 13, 23, 10, 10},  // row: top + "TopMargin"
        {0, 1, 0, 13, 23, 10, 10},   // master left + "LeftMargin"
        {0, 2, 0, 66, 23, 10, 10},   // 10 + 70 - 3 - 10 - 1
        {0, 3, 0, 40, 23, 10, 10},   // 10 + (70 - 10) / 2
        {0, 4, 0, 13, 23, 64, 10},   // width 70 - 3 - 3
        {0, 1, 1, 10, 23, 70, 10},   // a delimiter spans the whole width
        {1, 2, 0, 13, 78, 10, 10},   // 20 + 70 - 1 - 10 - 1
        {1, 4, 0, 13, 23, 10, 66},  {1, 1, 1, 13, 20, 10, 70},
    };
    for (const Case& c : cases) {
        // The fixed sizes keep the master at 70 by 70, so the expected numbers don't depend on the
        // size of its one member.
        std::vector<docsupport::Prop> master = At(10, 20, 70, 70,
                                                  {{"GroupOrientation", I(c.orientation)},
                                                   {"LeftMargin", I(3)},
                                                   {"TopMargin", I(3)},
                                                   {"RightMargin", I(3)},
                                                   {"BottomMargin", I(1)},
                                                   {"WidthFixed", I(1)},
                                                   {"HeightFixed", I(1)},
                                                   {"Slaves", M({"A"})}});
        if (c.align >= 0)
            master.push_back({"Align", I(c.align)});
        Page({{"G", master}, {"A", At(0, 0, 10, 10, {{"Delimiter", I(c.delimiter)}})}});
        draw.Recalc();
        EXPECT_EQ(std::tuple(Get("A", "Left"), Get("A", "Top"), Get("A", "Width"), Get("A", "Height")),
                  std::tuple(c.left, c.top, c.width, c.height))
            << "orientation " << c.orientation << " align " << c.align << " delimiter " << c.delimiter;
    }
}

TEST_F(DocDraw, LayoutEdgeCases) {
    // An empty "Slaves" memo: the master is an ordinary field, and its "FloatHeight" applies.
    Page({{"G", At(0, 0, 100, 5,
                   {{"Type", I(qor::ftText)},
                    {"Caption", M({"x", "y"})},
                    {"DY", I(10)},
                    {"FloatHeight", I(-1)},
                    {"Slaves", M({})}})}});
    draw.Recalc();
    // Two lines of "DY" 10 plus 2 make 22, replacing the stored height of 5.
    EXPECT_EQ(Get("G", "Height"), 22);
    // Names of missing fields leave "Slaves"; a field in two groups, and groups that hold each other,
    // are laid out once, by the first.
    Page({{"G", At(0, 0, 50, 0, {{"Slaves", M({"A", "Nobody", "H"})}})},
          {"H", At(0, 500, 50, 0, {{"Slaves", M({"A", "G"})}})},
          {"A", At(0, 0, 10, 10)}});
    // G places A at 0 and H below it at 10. Had H placed A again, A would have moved down to H's
    // own top.
    draw.Recalc();
    EXPECT_EQ(doc->GetDocFld("G")->GetMemo("Slaves", nullptr)->toStringList(), QStringList({"A", "H"}));
    EXPECT_EQ(Get("A", "Top"), 0);
    EXPECT_EQ(Get("H", "Top"), 10);
}

TEST_F(DocDraw, ExtentsAndTheTopmostField) {
    Page({{"A", At(10, 100, 40, 50)}});
    // The extent is measured from the page origin: 100 + 50 - 2 for the height, and 10 + 40 with
    // nothing taken off for the width. A field named "ClientRect" replaces all four values.
    EXPECT_EQ(draw.GetHeight(), 148);
    EXPECT_EQ(draw.GetWidth(), 50);
    Page({{"A", At(10, 100, 40, 50)}, {"ClientRect", At(1, 2, 3, 4)}});
    EXPECT_EQ(std::tuple(draw.GetLeft(), draw.GetTop(), draw.GetWidth(), draw.GetHeight()),
              std::tuple(1, 2, 3, 4));
    const std::vector<docsupport::Prop> caption{{"Type", I(qor::ftCaption)}};
    Page({{"A", At(0, 0, 20, 20, caption)}, {"B", At(10, 10, 20, 20, caption)}});
    // The point (15, 15) lies in both fields and the later one wins, so the search favours what is
    // painted on top. -1 means that no field was hit.
    Data().PointX = Data().PointY = 15;
    EXPECT_EQ(draw.Locate(), 1);
    Data().PointX = Data().PointY = 5;
    EXPECT_EQ(draw.Locate(), 0);
    Data().PointX = Data().PointY = 50;
    EXPECT_EQ(draw.Locate(), -1);
}

TEST_F(DocDraw, DrawPassClearsOrKeepsThePageAndLoadsDefaults) {
    struct Case {
        bool settings, noClear;
        bool kept;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    for (bool demo : {false, true})
        for (const Case& c : cases) {
            std::vector<docsupport::Prop> settings{{"Pen", I(1)}, {"PenColor", I(vcl::clRed)}};
            if (c.noClear)
                settings.push_back({"NoClear", I(1)});
            if (c.settings)
                Page({{"Settings", settings}});
            else
                Page({});
            // An earlier round may have loaded the red pen from "Settings" into the shared data,
            // so each round starts from the default.
            Data().DocPen = vcl::Pen{};
            // Without the ruler no demonstration line can land on the pixel that is tested.
            Data().NoRuler = true;
            Paint([&] {
                // This pixel is set before the pass starts, so it survives only if the pass
                // doesn't clear the page.
                printer.DrawCanvas()->setPixel(5, 5, vcl::clBlue);
                demo ? draw.Demo() : draw.Draw();
            });
            EXPECT_EQ(Pixel(5, 5) == vcl::clBlue, c.kept) << demo << c.settings << c.noClear;
            // The demonstration honours "NoClear" but doesn't load the pen from "Settings", so the
            // pen stays black there.
            EXPECT_EQ(Data().DocPen.color, c.settings && !demo ? vcl::clRed : vcl::clBlack);
        }
}

TEST_F(DocDraw, SwitchingPassesNameEachField) {
    Page({{"A", At(0, 0, 5, 5, {{"Type", I(qor::ftCaption)}, {"OutsideTurnOn", I(1)}})},
          {"B", At(0, 0, 5, 5, {{"Type", I(qor::ftCaption)}, {"OutsideTurnOn", I(1)}})}});
    QStringList names;
    // Mode 1 runs the handler alone, and it relies on FieldName having been set for the current
    // field before the call.
    Fd().OutsideHandlers[qor::foTurnOn] = [&](qor::TAbstractDocDraw* dd) { names << dd->Data().FieldName; };
    draw.TurnOn();
    EXPECT_EQ(names, QStringList({"A", "B"}));
}

TEST_F(DocDraw, DemonstrationRulerEveryHalfCentimetre) {
    Page({});
    Data().RulerPen = vcl::Pen{vcl::clRed};
    Data().RulerDotPen = vcl::Pen{vcl::clBlue, 1, vcl::psDot};
    Data().RulerFont.setSize(6);
    vcl::Pen after;
    Paint([&] {
        draw.Demo();
        // Read while the pass is still running, to show that the ruler's pens don't stay on the
        // canvas for whatever is drawn next.
        after = printer.DrawCanvas()->pen();
    });
    EXPECT_EQ(after, vcl::Pen{});
    const int y = 90;  // below the labels, on no horizontal line
    // At 96 pixels per inch a centimetre is 37.8 pixels, so whole centimetres fall on 0, 38 and
    // 76, and the halves on 19, 57 and 94.
    for (int x : {0, 38, 76})
        EXPECT_EQ(Pixel(x, y), vcl::clRed) << x;
    for (int x : {19, 57, 94}) {
        // One pixel may fall in a gap of the dotted line, so either of two neighbours will do.
        const bool dotted = Pixel(x, y) == vcl::clBlue || Pixel(x, y + 1) == vcl::clBlue;
        EXPECT_TRUE(dotted) << x;
    }
    EXPECT_EQ(Pixel(20, y), vcl::clWhite);
    EXPECT_TRUE(Inked(2, 2, 12, 12) && Inked(40, 2, 50, 12));  // labels 0 and 1
    Data().NoRuler = true;
    Paint([&] { draw.Demo(); });
    EXPECT_FALSE(Inked(0, 0, 199, 99));
}

TEST_F(DocDraw, GroupingAppendsTheMemberOnce) {
    Page({{"G", {}}, {"A", {}}});
    draw.GroupFields("G", "A");
    // Repeating the call must not list A twice, and a member that doesn't exist is passed over.
    // Grouping also writes the group's name into the member's "Master".
    draw.GroupFields("G", "A");
    draw.GroupFields("G", "Nobody");
    EXPECT_EQ(doc->GetDocFld("G")->GetMemo("Slaves", nullptr)->toStringList(), QStringList({"A"}));
    EXPECT_EQ(doc->GetDocFld("A")->GetString("Master", ""), "G");
}

}  // namespace
