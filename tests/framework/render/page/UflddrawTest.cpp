/*
 * Checks the rules that field operations share whatever the kind of field: who does the work when
 * outside handlers are bound, when a field is drawn at all, and how position, style, font and
 * frame are taken from its properties. Most tests bind handlers that only count or record, which
 * shows who ran without looking at pixels. Handlers and shared data stay set on the rig within a
 * test, so later steps build on earlier ones.
 */
#include "PageFixture.h"

#include "framework/ResourceFolders.h"

#include <QBuffer>
#include <QImage>

using namespace pagetest;
using qor::TFldDraw;

namespace {

class FieldDrawer : public PageTest {
  protected:
    static std::vector<docsupport::Prop> Caption(int l, int t, int w, int h,
                                                 std::vector<docsupport::Prop> more = {}) {
        // The defaults come first, so a test can name "Type" again in its own list to turn the
        // caption into another kind.
        more.insert(more.begin(), {{"Type", I(qor::ftCaption)}, {"Enable", I(1)}, {"Caption", S("X")}});
        return At(l, t, w, h, more);
    }
};

TEST_F(FieldDrawer, OutsideModesDecideWhoRunsAndInWhichOrder) {
    struct Case {
        // Mode 0 runs the field alone, 1 the handler alone, 2 the field and then the handler, 3
        // the reverse, and 7 runs neither. Mode 1 with no handler bound draws nothing; it doesn't
        // fall back to the field.
        int mode;
        bool bound;
        const char* order;
    } cases[] = {{0, true, "field"},         {1, true, "handler"},       {1, false, ""},
                 {2, true, "field,handler"}, {3, true, "handler,field"}, {7, true, ""}};
    for (const Case& c : cases) {
        // A styled caption: its own drawing calls the style handler first, which records it.
        Field(Caption(10, 10, 20, 20, {{"Style", S("S")}, {"OutsideDraw", I(c.mode)}}));
        QStringList order;
        Fd().StyleHandler = [&](qor::TAbstractDocDraw*) { order << "field"; };
        // Cleared because the handler bound in the previous round refers to that round's order
        // list.
        Fd().OutsideHandlers[qor::foDraw] = nullptr;
        if (c.bound)
            Fd().OutsideHandlers[qor::foDraw] = [&](qor::TAbstractDocDraw* dd) {
                EXPECT_EQ(dd, &draw);
                order << "handler";
            };
        Paint([&] { Fd().Draw(); });
        EXPECT_EQ(order.join(","), c.order) << "OutsideDraw " << c.mode << (c.bound ? "" : " unbound");
    }
    // With 3 the field paints over what the handler drew; with 2 the handler paints last.
    for (int mode : {2, 3}) {
        Field(At(10, 10, 20, 20,
                 {{"Type", I(qor::ftShape)},
                  {"Shape", I(1)},
                  {"Enable", I(1)},
                  {"Brush", I(1)},
                  {"BrushColor", I(vcl::clBlue)},
                  {"OutsideDraw", I(mode)}}));
        Fd().OutsideHandlers[qor::foDraw] = [&](qor::TAbstractDocDraw*) {
            printer.DrawCanvas()->setPixel(15, 15, vcl::clRed);
        };
        Paint([&] { Fd().Draw(); });
        EXPECT_EQ(Pixel(15, 15), mode == 3 ? vcl::clBlue : vcl::clRed) << mode;
    }
}

TEST_F(FieldDrawer, EachOperationReadsItsOwnOutsideName) {
    // The position in this list must match the operation's number. "OutsideReclac" is the name the
    // field really uses, so correcting its spelling would break the lookup.
    const char* names[] = {"OutsideDraw", "OutsideDemo", "OutsideReclac", "OutsideLocate", "OutsideCross",
                           "OutsideEdit", "OutsidePost", "OutsideTurnOn", "OutsideTurnOff"};
    for (int op = 0; op < qor::kFldOperations; ++op) {
        // Type 99 is none of the known kinds, which does no harm because mode 1 hands the whole
        // operation to the callback.
        Field(At(0, 0, 10, 10, {{"Type", I(99)}, {names[op], I(1)}}));
        int calls = 0;
        Fd().InternalOperation(qor::TFldOperation(op), names[op], [&](qor::TAbstractDocDraw*) { ++calls; });
        EXPECT_EQ(calls, 1) << names[op];
        EXPECT_EQ(Data().Operation, op);
    }
}

TEST_F(FieldDrawer, DrawNeedsEnableAndFindsNegativeSizesInTheGrownClip) {
    // Width -30: the field lies left of its "Left"; the clip shows only that part.
    qor::TDocFld& f = Field(Caption(60, 10, -30, 20, {{"Type", I(qor::ftShape)}, {"Shape", I(1)}}));
    int drawn = 0;
    f.CreateInteger("OutsideDraw", 1);
    Fd().OutsideHandlers[qor::foDraw] = [&](qor::TAbstractDocDraw*) { ++drawn; };
    Paint([&] {
        // The field covers 30 to 60, so only 30 to 40 shows through this clip. Taken as a positive
        // width it would run from 60 to 90 and be skipped.
        printer.DrawCanvas()->intersectClipRect({0, 0, 40, 100});
        Fd().Draw();
        // With "Enable" at 0 the second Draw must not count, so the total stays at 1.
        f.SetInteger("Enable", 0);
        Fd().Draw();
    });
    EXPECT_EQ(drawn, 1);
    // Refresh needs "Refresh" too and takes the plain ordering only.
    f.SetInteger("Enable", 1);
    Paint([&] { Fd().Refresh(); });
    f.CreateInteger("Refresh", 1);
    // The page isn't clipped and "Refresh" is set, yet the count stays at 1, because the width is
    // still -30. Only the positive width and the new "Left" below let the field through.
    Paint([&] { Fd().Refresh(); });
    EXPECT_EQ(drawn, 1);
    f.SetInteger("Width", 30);
    f.SetInteger("Left", 5);
    Paint([&] { Fd().Refresh(); });
    EXPECT_EQ(drawn, 2);
    // The demonstration draws whatever "Enable" holds.
    f.SetInteger("Enable", 0);
    f.CreateInteger("OutsideDemo", 1);
    Fd().OutsideHandlers[qor::foDemo] = [&](qor::TAbstractDocDraw*) { ++drawn; };
    Paint([&] { Fd().Demo(); });
    EXPECT_EQ(drawn, 3);
}

TEST_F(FieldDrawer, MissingPositionReadsAsTheLargestNumberAndZero) {
    Field({{"Width", I(5)}});
    // The result is false because properties are missing, but those that exist are still loaded:
    // "Width" reads 5, while the absent "Left" and "Top" read as the largest integer and "Height"
    // as 0.
    EXPECT_FALSE(Fd().GetPosition());
    EXPECT_FALSE(Data().PositionValid);
    EXPECT_EQ(Data().Left, 2147483647);
    EXPECT_EQ(Data().Top, 2147483647);
    EXPECT_EQ(Data().Width, 5);
    EXPECT_EQ(Data().Height, 0);
    Data().Left = 1;
    Data().Top = 2;
    Data().Width = 3;
    Data().Height = 4;
    // Writes all four values and creates the missing properties, so the next read succeeds.
    Fd().SetPosition();
    EXPECT_TRUE(Fd().GetPosition());
    EXPECT_EQ(Fd().Fld->GetInteger("Height", 0), 4);
}

TEST_F(FieldDrawer, BoxTests) {
    struct Case {
        int w, h, x, y;
        bool inside;
    } cases[] = {{10, 10, 8, 5, true},   {10, 10, 9, 5, false},  {0, 10, 0, 5, false},
                 {-10, 10, -5, 5, true}, {-10, 10, 1, 5, false}, {10, -10, 5, -5, true}};
    for (const Case& c : cases) {
        Field(Caption(0, 0, c.w, c.h));
        Data().PointX = c.x;
        Data().PointY = c.y;
        EXPECT_EQ(Fd().Locate(), c.inside) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
    // A band over a field of negative width crosses it.
    Field(Caption(60, 10, -30, 20));
    // The field spans 30 to 60, so a band from 25 to 40 overlaps it, while one that starts at 61
    // just misses.
    Data().CrossRect = {25, 0, 40, 50};
    EXPECT_TRUE(Fd().Cross());
    Data().CrossRect = {61, 0, 80, 50};
    EXPECT_FALSE(Fd().Cross());
    // Locating focusable fields skips the others unless they link.
    Field(Caption(0, 0, 10, 10));
    Data().PointX = Data().PointY = 5;
    Data().LocateFocusable = true;
    EXPECT_FALSE(Fd().Locate());
    Fd().Fld->CreateString("Link", "doc");
    EXPECT_TRUE(Fd().Locate());
    Data().LocateFocusable = false;
    // No position, no test.
    Field({{"Type", I(qor::ftCaption)}, {"Left", I(0)}, {"Top", I(0)}, {"Width", I(10)}});
    EXPECT_FALSE(Fd().Locate());
}

TEST_F(FieldDrawer, StyleTakesOverCaptionsShapesKeepTheirFramePicturesAreNeverStyled) {
    struct Case {
        int type;
        bool styleCalled;
        bool frameDrawn;
    } cases[] = {{qor::ftCaption, true, false},
                 {qor::ftText, true, false},
                 {qor::ftShape, true, true},
                 {qor::ftBitmap, false, true}};
    for (const Case& c : cases) {
        Field(At(10, 10, 20, 20,
                 {{"Type", I(c.type)},
                  {"Enable", I(1)},
                  {"Style", S("S")},
                  {"Frame", I(1)},
                  {"FramePenColor", I(vcl::clRed)},
                  {"Shape", I(1)}}));
        bool styled = false, frameFirst = false;
        // This handler paints nothing, so a red pixel at (9, 9) can only come from the field's own
        // frame. For a shape the frame flag is already set when the style handler is called.
        Fd().StyleHandler = [&](qor::TAbstractDocDraw*) {
            styled = true;
            frameFirst = Data().FrameOn;
        };
        Paint([&] { Fd().Draw(); });
        EXPECT_EQ(styled, c.styleCalled) << c.type;
        EXPECT_EQ(Pixel(9, 9) == vcl::clRed, c.frameDrawn) << c.type;
        if (c.type == qor::ftShape) {
            EXPECT_TRUE(frameFirst);
        }
    }
}

TEST_F(FieldDrawer, FontFamilyWithDocFontAsDefaultsAndTheFrameOneUnitOutside) {
    Data().DocFont.name = "Arial";
    Field(Caption(10, 10, 20, 20, {{"Font", I(1)}, {"FontSize", I(20)}, {"Frame", I(1)}}));
    vcl::Font used;
    Paint([&] {
        Fd().Draw();
        used = printer.DrawCanvas()->font();
    });
    // "Font" 1 turns the field's own font on, and the name it doesn't give comes from the document
    // font. With "Font" 0 the field's "FontSize" is ignored as well.
    EXPECT_EQ(used.name, "Arial");
    EXPECT_EQ(used.size(), 20);
    EXPECT_NE(Pixel(9, 9), vcl::clWhite);
    // The field spans 10 to 30, and its frame runs from 9 to 30, so 31 stays white.
    EXPECT_NE(Pixel(30, 30), vcl::clWhite);
    EXPECT_EQ(Pixel(31, 31), vcl::clWhite);
    Fd().Fld->SetInteger("Font", 0);
    Paint([&] {
        Fd().Draw();
        used = printer.DrawCanvas()->font();
    });
    EXPECT_EQ(used, Data().DocFont);
}

TEST_F(FieldDrawer, EditAndSwitching) {
    qor::TDocFld& f = Field(Caption(10, 10, 50, 20, {{"ReadOnly", I(1)}}));
    // True means that editing is over and no editor stays open, as for a read-only field or a
    // handler that sets EditDone. False means that an editor is now waiting for input.
    EXPECT_TRUE(Fd().Edit());
    EXPECT_FALSE(printer.IsEdit());
    f.SetInteger("ReadOnly", 0);
    // Edit opens on the position last read; it reads none itself.
    Fd().GetPosition();
    f.SetInteger("Left", 100);
    EXPECT_FALSE(Fd().Edit());
    ASSERT_TRUE(printer.IsEdit());
    // "Left" was changed to 100 after the position was read, so the editor still stands at 10.
    EXPECT_EQ(printer.Editor()->x(), 10);
    printer.CancelEdit();
    f.CreateInteger("OutsideEdit", 1);
    Fd().OutsideHandlers[qor::foEdit] = [&](qor::TAbstractDocDraw*) { Data().EditDone = true; };
    EXPECT_TRUE(Fd().Edit());
    // Off only when on.
    Fd().TurnOff();
    // Switching off a field that was not on must not even create "Turn".
    EXPECT_FALSE(f.GetFldPrp("Turn"));
    Fd().TurnOn();
    EXPECT_EQ(f.GetInteger("Turn", 0), 1);
    Fd().TurnOff();
    EXPECT_EQ(f.GetInteger("Turn", 1), 0);
    // Module fields switch through the module.
    Field(At(0, 0, 5, 5, {{"Type", I(qor::ftExternal)}, {"Turn", I(1)}}));
    int module = 0;
    Fd().ModuleHandlers[qor::foTurnOff] = [&](qor::TAbstractDocDraw*) { ++module; };
    Fd().TurnOff();
    EXPECT_EQ(module, 1);
    // For an external field the drawer leaves "Turn" as it was; changing it is up to the module
    // handler.
    EXPECT_EQ(Fd().Fld->GetInteger("Turn", 0), 1);
}

TEST_F(FieldDrawer, UnknownOperationsNameTheirKind) {
    const std::pair<int, const char*> kinds[] = {{qor::ftCaption, "Caption"}, {qor::ftText, "Text"},
                                                 {qor::ftShape, "Shape"},     {qor::ftBitmap, "Bitmap"},
                                                 {qor::ftChild, "Child"},     {qor::ftExternal, "External"}};
    for (const auto& [type, name] : kinds) {
        Field(At(0, 0, 5, 5, {{"Type", I(type)}}));
        // One past the last index of the nine operation names used above, so no kind has a case
        // for it.
        Data().Operation = 9;
        // Caught by hand because the message is checked as well as the type, and each kind has to
        // put its own name in it.
        try {
            Fd().OperateTypicaly();
            ADD_FAILURE() << name;
        } catch (const qor::EFldOperation& e) {
            EXPECT_EQ(e.message(), QString("TFLDDRAW> Unknown %1 operation 9").arg(name));
        }
    }
}

}  // namespace
