/*
 * Checks how child fields find, draw and query components kept in library files. A field's
 * "Parent" is split into a library reference and a page name, the library comes from a cache, and
 * the page is scaled onto the field's box. Overrides such as "F1.BrushColor" are lent to the
 * component for one operation and taken back afterwards, even when it throws. The reverse way,
 * turning edits of a component into overrides, is tested last.
 */
#include "ChildFixture.h"

using namespace childtest;

namespace {

using Libraries = ChildTest;

TEST_F(Libraries, MissingFileNewLibraryAndTheCacheKeepingChangedOnes) {
    // A file that can't be loaded gives index -1 and leaves the current library null.
    EXPECT_EQ(library.LoadDoc("@NONE.PPL"), -1);
    EXPECT_EQ(library.Library, nullptr);
    // A new library over an existing file starts with the single page "Компонент0".
    const int fresh = library.NewDoc("@LIB.PPL");
    EXPECT_EQ(library.GetMultiDocs(fresh)->PageNames(), QStringList{"Компонент0"});
    qor::TMultiDoc saved;
    saved.SetActive(true);
    saved.Load(libFile);
    EXPECT_EQ(saved.PageNames(), QStringList{"Компонент0"});
    library.ClearCache();

    for (int i = 0; i < 13; ++i)
        writeLibrary(path(QString("C/PROG/L%1.PPL").arg(i)));
    const auto ref = [](int i) { return QString("@L%1.PPL").arg(i); };
    for (int i = 0; i < 10; ++i)
        library.LoadDoc(ref(i));
    EXPECT_EQ(library.LoadDoc(ref(3)), 3);  // known: no second copy
    // The eleventh library still fits: ten were loaded, the repeated L3 added nothing, and the
    // count becomes 11 with none dropped.
    library.LoadDoc(ref(10));
    EXPECT_EQ(library.GetCount(), 11);
    // The oldest library has unsaved changes: the oldest unchanged one goes instead.
    library.SetModified(0, true);
    // L0 is marked, so L1 makes room. The list is then L0, L2 to L10 and L11, which puts L11 at
    // index 10.
    library.LoadDoc(ref(11));
    EXPECT_EQ(library.GetCount(), 11);
    EXPECT_EQ(library.GetReference(0), ref(0));
    EXPECT_EQ(library.IndexOf(ref(1)), -1);
    EXPECT_EQ(library.GetReference(10), ref(11));
}

TEST_F(Libraries, ParentIsSplitAfterADriveLetter) {
    struct Case {
        QString parent, reference, page;
    } cases[] = {{"@LIB.PPL:Comp", "@LIB.PPL", "Comp"},
                 {"C:\\PROG\\LIB.PPL:Comp", "C:\\PROG\\LIB.PPL", "Comp"},
                 {"@LIB.PPL", "@LIB.PPL", ""},
                 {"@A.PPL:B:C", "@A.PPL", "B:C"}};
    // The split is at the first colon that doesn't belong to a drive letter, so "@A.PPL:B:C" keeps
    // "B:C" as its page. Without such a colon the page is empty.
    for (const Case& c : cases) {
        QString reference, page;
        qor::TChildLibrary::SplitParent(c.parent, reference, page);
        EXPECT_EQ(reference, c.reference) << c.parent.toStdString();
        EXPECT_EQ(page, c.page) << c.parent.toStdString();
    }
}

TEST_F(Libraries, ComponentIsScaledOntoTheFieldsBox) {
    childField();
    Paint([&] { Fd().Draw(); });
    // The 20 x 20 component fills a 40 x 40 box, a factor of 2, so the 10 x 10 block covers about
    // 0 to 20. The probes stay a little off that edge on both sides.
    for (QPoint p : {QPoint(1, 1), QPoint(10, 10), QPoint(18, 18)})
        EXPECT_EQ(Pixel(p.x(), p.y()), vcl::clBlack) << p.x() << "," << p.y();
    EXPECT_FALSE(Inked(22, 0, 45, 45));
    EXPECT_FALSE(Inked(0, 22, 21, 45));
}

TEST_F(Libraries, OverridesShowOnlyDuringTheOperationByExchangingValues) {
    qor::TDocFld& fld = childField(
        {{"F1.BrushColor", I(vcl::clRed)}, {"F1.OutsideDraw", I(2)}, {"Missing.BrushColor", I(vcl::clBlue)}});
    qor::TFldPrp* override = fld.GetFldPrp("F1.BrushColor");
    qor::TDocFld& f1 = *component().GetDocFld("F1");
    qor::TFldPrp* own = f1.GetFldPrp("BrushColor");
    int calls = 0;
    Fd().OutsideHandlers[qor::foDraw] = [&](qor::TAbstractDocDraw*) {
        ++calls;
        // Pointers are compared, not values: the property object of the child field itself sits in
        // F1 while drawing, and F1's own one must return afterwards.
        EXPECT_EQ(f1.GetFldPrp("BrushColor"), override);
        EXPECT_EQ(f1.GetInteger("OutsideDraw", 0), 2);
    };
    Paint([&] { Fd().Draw(); });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Pixel(10, 10), vcl::clRed);
    EXPECT_EQ(f1.GetFldPrp("BrushColor"), own);
    EXPECT_EQ(f1.GetInteger("BrushColor", 0), vcl::clBlack);
    // F1 had no "OutsideDraw" of its own, so the lent property has to disappear instead of being
    // exchanged back.
    EXPECT_EQ(f1.GetFldPrp("OutsideDraw"), nullptr);
    EXPECT_EQ(fld.GetFldPrp("F1.BrushColor"), override);
    // An override for a field the component lacks is skipped; it must not create that field.
    EXPECT_EQ(component().GetDocFld("Missing"), nullptr);
}

TEST_F(Libraries, AnErrorWhileDrawingStillTakesTheOverridesOff) {
    qor::TDocFld& fld = childField({{"F1.BrushColor", I(vcl::clRed)}, {"F1.OutsideDraw", I(1)}});
    qor::TFldPrp* override = fld.GetFldPrp("F1.BrushColor");
    Fd().OutsideHandlers[qor::foDraw] = [](qor::TAbstractDocDraw*) { throw rtl::Exception("broken"); };
    // The error reaches the caller, yet by then both kinds of override, exchanged and added, must
    // be back in the child field.
    EXPECT_THROW(Paint([&] { Fd().Draw(); }), rtl::Exception);
    Fd().OutsideHandlers[qor::foDraw] = nullptr;
    EXPECT_EQ(fld.GetFldPrp("F1.BrushColor"), override);
    EXPECT_EQ(component().GetDocFld("F1")->GetFldPrp("OutsideDraw"), nullptr);
    EXPECT_EQ(component().GetDocFld("F1")->GetInteger("BrushColor", 0), vcl::clBlack);
    // The renderer and the library draw again.
    fld.cmdDFP("F1.OutsideDraw");
    Paint([&] { Fd().Draw(); });
    EXPECT_EQ(Pixel(10, 10), vcl::clRed);
}

TEST_F(Libraries, MissingPageDrawsNothingAndLocatesByTheBox) {
    childField({{"InnerLocate", I(1)}}, "@LIB.PPL:Nothing");
    Paint([&] { Fd().Draw(); });
    EXPECT_FALSE(Inked(0, 0, 45, 45));
    // "InnerLocate" asks for the component, but there is no such page, so (30, 30) is tested
    // against the 40 x 40 box.
    Data().PointX = 30;
    Data().PointY = 30;
    EXPECT_TRUE(Fd().Locate());
}

TEST_F(Libraries, InnerLocateAndCrossAskTheComponentInItsUnits) {
    childField({{"InnerLocate", I(1)}, {"InnerCross", I(1)}});
    struct Case {
        int x, y;
        bool inside;
    } points[] = {{1, 1, true}, {10, 10, true}, {30, 30, false}, {30, 5, false}};
    // Points are halved before the component is asked: (10, 10) becomes (5, 5), inside the block,
    // while (30, 30) becomes (15, 15) and misses it although it lies in the field's box.
    for (const Case& c : points) {
        Data().PointX = c.x;
        Data().PointY = c.y;
        EXPECT_EQ(Fd().Locate(), c.inside) << c.x << "," << c.y;
    }
    Data().CrossRect = {16, 16, 24, 24};  // (8, 8)-(12, 12) in the component: meets the block
    EXPECT_TRUE(Fd().Cross());
    // In component units this is (13, 13)-(19, 19), beyond the block that ends at 10.
    Data().CrossRect = {26, 26, 38, 38};
    EXPECT_FALSE(Fd().Cross());
    // Without the flags the whole box counts.
    childField();
    Data().PointX = 30;
    Data().PointY = 30;
    EXPECT_TRUE(Fd().Locate());
}

TEST_F(Libraries, InnerDemoDrawsTheComponentsDemonstrationWithOrWithoutTheRuler) {
    // Nothing else in this component is red, so any red pixel in the box comes from the ruler.
    Data().RulerPen = vcl::Pen{vcl::clRed, 1, vcl::psSolid, vcl::pmCopy};
    Data().RulerDotPen = Data().RulerPen;
    for (int ruler : {0, 1}) {
        childField({{"InnerDemo", I(1)}, {"InnerRooler", I(ruler)}});
        Paint([&] { Fd().Demo(); });
        bool red = false;
        for (int y = 0; y < 40 && !red; ++y)
            for (int x = 0; x < 40 && !red; ++x)
                red = Pixel(x, y) == vcl::clRed;
        EXPECT_EQ(red, ruler == 1) << ruler;
        // The flag must be false again after either run, or later demonstrations would lose their
        // ruler.
        EXPECT_FALSE(Data().NoRuler);
    }
}

TEST_F(Libraries, InheritChildTurnsChangesAgainstTheFileIntoOverrides) {
    qor::TDoc& comp = component();
    comp.GetDocFld("F1")->SetInteger("BrushColor", vcl::clRed);
    comp.GetDocFld("F1")->CreateString("Caption", "new");
    // This field has no counterpart in the file, so it yields no override in the result.
    comp.cmdCDF("Added", QString());
    comp.cmdCFP("Added", "Left", typInteger, nullptr);
    qor::TDocFld fld;
    fld.CreateString("Parent", "@LIB.PPL:Comp");
    // A stale override: the list is rebuilt from the differences, so "Old.Left" goes while
    // "Parent" stays.
    fld.CreateInteger("Old.Left", 1);
    library.InheritChild(fld, library.IndexOf("@LIB.PPL"), 0);
    QStringList names;
    for (int i = 0; i < fld.cmdFPC(); ++i)
        names << fld.cmdFPN(i);
    EXPECT_EQ(names, QStringList({"Parent", "F1.BrushColor", "F1.Caption"}));
    EXPECT_EQ(fld.GetInteger("F1.BrushColor", 0), vcl::clRed);
    EXPECT_EQ(fld.GetString("F1.Caption", ""), "new");
}

}  // namespace
