/*
 * Covers the text and graphic styles of a document: storing them as fields of a page, reading them
 * back, keeping them in files and applying them to fields while drawing. Both kinds live in
 * separate lists but share field names when stored, where "Kind" tells them apart. The tests fill
 * the lists directly or load them, then look at the stored properties or at painted pixels.
 */
#include "framework/document/handlers/Ustylib.h"
#include "framework/render/page/PageFixture.h"

#include "support/TempDir.h"

#include <QFile>

using namespace pagetest;

namespace {

class Styles : public PageTest {
  protected:
    // Keeps the stored order, which the tests compare along with the names.
    QStringList Names(const qor::TDocFld& f) const {
        QStringList names;
        for (int i = 0; i < f.cmdFPC(); ++i)
            names << f.cmdFPN(i);
        return names;
    }
    qor::TStyleLibrary library;
};

TEST_F(Styles, SaveToDocReplacesOnlyStyleFieldsInTheStoredOrder) {
    // The three fields are three cases: "Plain" is no style and stays, "Old" is a style the
    // library doesn't have and is deleted, and "Heading" shares its name with a style and is
    // filled in after its own "Width".
    auto page = makeDoc({{"Plain", {{"Caption", S("x")}}},
                         {"Old", {{"StyleName", S("Old")}, {"Kind", I(0)}}},
                         {"Heading", {{"Width", I(5)}}}});
    qor::TTextStyle text;
    text.UseFont = true;
    text.Font.name = "Arial";
    library.TextStyles.emplace_back("Heading", std::make_unique<qor::TTextStyle>(text));
    library.GraphStyles.emplace_back("Line", std::make_unique<qor::TGraphStyle>());
    library.SaveToDoc(*page);
    EXPECT_EQ(page->GetDocFld("Old"), nullptr);
    EXPECT_EQ(page->GetDocFld("Plain")->GetString("Caption", ""), "x");
    const qor::TDocFld& heading = *page->GetDocFld("Heading");
    EXPECT_EQ(Names(heading), QStringList({"Width",         "StyleName",       "Kind",
                                           "Font",          "FontName",        "FontSize",
                                           "FontColor",     "FontBold",        "FontItalic",
                                           "FontUnderline", "FontStrikeout",   "Back",
                                           "BackColor",     "BackMode",        "Align",
                                           "HAlign",        "VAlign",          "Frame",
                                           "FramePenColor", "FramePenWidth",   "FramePenStyle",
                                           "FramePenMode",  "FrameBrushColor", "FrameBrushStyle"}));
    EXPECT_EQ(heading.GetString("FontName", ""), "Arial");
    // The default of -1 separates a stored value from a missing property.
    EXPECT_EQ(heading.GetInteger("Font", -1), 1);
    EXPECT_EQ(Names(*page->GetDocFld("Line")),
              QStringList({"StyleName", "Kind", "Pen", "PenColor", "PenWidth", "PenStyle", "PenMode", "Brush",
                           "BrushColor", "BrushStyle"}));
}

TEST_F(Styles, LoadFromDocCases) {
    auto page =
        makeDoc({{"T", {{"StyleName", S("T")}, {"Font", I(2)}, {"FontSize", I(-10)}, {"Frame", I(1)}}},
                 {"K2", {{"StyleName", S("K2")}, {"Kind", I(2)}}},
                 {"Plain", {{"Kind", I(0)}}},
                 {"G", {{"StyleName", S("G")}, {"Kind", I(1)}, {"Pen", I(1)}, {"PenColor", I(vcl::clRed)}}}});
    library.LoadFromDoc(*page);
    // "T" has no "Kind" and counts as text, "G" with 1 as graphic. "K2" has an unknown kind and
    // "Plain" no "StyleName", so neither is loaded.
    ASSERT_EQ(library.TextStyles.size(), 1u);
    ASSERT_EQ(library.GraphStyles.size(), 1u);
    // The stored "Font" is 2, which doesn't switch the font on, whereas the 1 in "Frame" does
    // switch the frame on.
    EXPECT_FALSE(library.GetTextStyle("t")->UseFont);
    EXPECT_TRUE(library.GetTextStyle("t")->UseFrame);
    // The stored font size of -10 gives a positive height of 20. Index 1 is one past the end and
    // throws.
    EXPECT_EQ(library.GetTextStyleHeight(0), 20);
    EXPECT_THROW(library.GetTextStyleHeight(1), rtl::StringListError);
    EXPECT_EQ(library.GetGraphStyle("G")->Pen.color, vcl::clRed);
    // A text and a graphic style of one name share a field and come back as the graphic one.
    library.GraphStyles.emplace_back("T", std::make_unique<qor::TGraphStyle>());
    qor::TDoc stored;
    library.SaveToDoc(stored);
    // Three styles make two fields, because both named "T" write to the same one and the graphic
    // style is the one that remains.
    EXPECT_EQ(stored.cmdDFC(), 2);
    EXPECT_EQ(stored.GetDocFld("T")->GetInteger("Kind", -1), 1);
    library.LoadFromDoc(stored);
    EXPECT_EQ(library.TextStyles.size(), 0u);
    EXPECT_EQ(library.GraphStyles.size(), 2u);
}

TEST_F(Styles, FilesAndAFileThatCannotBeRead) {
    testsupport::TempDir dir;
    const QString file = QString::fromStdString(dir.file("styles.ppd"));
    library.TextStyles.emplace_back("A", std::make_unique<qor::TTextStyle>());
    library.SaveToFile(file);
    qor::TStyleLibrary loaded;
    loaded.LoadFromFile(file);
    EXPECT_NE(loaded.GetTextStyle("A"), nullptr);
    QFile damaged(file);
    // Opening for writing empties the file, so only the four bytes below are left of it; closing
    // it makes sure they are on disk before the load.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x05\x00\x00\x00", 4);
    damaged.close();
    EXPECT_ANY_THROW(loaded.LoadFromFile(file));
    EXPECT_ANY_THROW(loaded.LoadFromFile(file + ".missing"));
    // Both failed loads must leave the styles read earlier untouched.
    EXPECT_NE(loaded.GetTextStyle("A"), nullptr);
}

TEST_F(Styles, StyleFldAppliesTextStylesToTextsAndGraphicStylesToShapes) {
    qor::TTextStyle text;
    text.UseFrame = true;
    text.Pen.color = vcl::clRed;
    // Both lists get a style named "S", so the field's type alone decides which of them applies.
    library.TextStyles.emplace_back("S", std::make_unique<qor::TTextStyle>(text));
    qor::TGraphStyle graph;
    graph.UsePen = true;
    graph.Pen.color = vcl::clBlue;
    library.GraphStyles.emplace_back("S", std::make_unique<qor::TGraphStyle>(graph));
    qor::BindStyleLibrary(Fd(), &library);
    Data().DocFont.name = "Doc";
    vcl::Font font;
    Field(At(10, 10, 50, 20,
             {{"Type", I(qor::ftCaption)}, {"Enable", I(1)}, {"Caption", S("x")}, {"Style", S("S")}}));
    Paint([&] {
        Fd().Draw();
        font = printer.DrawCanvas()->font();
    });
    // The style doesn't switch its font on, so the caption is drawn with the document's font.
    EXPECT_EQ(font.name, "Doc");
    // The frame lies one pixel outside the field, which starts at (10, 10).
    EXPECT_EQ(Pixel(9, 9), vcl::clRed);  // the style's frame
    // A missing style changes nothing: the field keeps the canvas as it found it.
    Fd().Fld->SetString("Style", "Nobody");
    Paint([&] {
        // Starts from a known font, so the comparison after drawing shows whether the field
        // changed it.
        printer.DrawCanvas()->setFont(vcl::Font{});
        Fd().Draw();
        font = printer.DrawCanvas()->font();
    });
    EXPECT_EQ(font, vcl::Font{});
    EXPECT_EQ(Pixel(9, 9), vcl::clWhite);
    // Shapes take the graphic style; pictures are never styled.
    Field(At(10, 10, 50, 20,
             {{"Type", I(qor::ftShape)}, {"Shape", I(1)}, {"Enable", I(1)}, {"Style", S("S")}}));
    Paint([&] { Fd().Draw(); });
    EXPECT_EQ(Pixel(10, 15), vcl::clBlue);
    Field(At(10, 10, 50, 20, {{"Type", I(qor::ftBitmap)}, {"Style", S("S")}}));
    int calls = 0;
    Fd().StyleHandler = [&](qor::TAbstractDocDraw*) { ++calls; };
    Paint([&] { Fd().Draw(); });
    // The picture names an existing style, yet the handler must not be called for it.
    EXPECT_EQ(calls, 0);
}

}  // namespace
