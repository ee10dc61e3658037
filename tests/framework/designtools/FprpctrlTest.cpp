// The inspector's refresh (which writes nothing), its kinds and signs, the grid, the pickers it opens,
// its menus and accessors.
#include "InspectorSupport.h"

#include "support/FormScript.h"

#include "framework/designer/FontDialogForm.h"
#include "framework/designer/PenDialog.h"
#include "framework/document/handlers/Ustylib.h"
#include "framework/render/page/Uprv.h"
#include "framework/tools/Uhandy.h"

#include "platform/rtl/Questions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Properties land in the field in list order, and the grid lists them in that same order, so tests
// that address a row by number depend on how their list is written. Calls add up: a second call on
// the same field extends it.
void Ints(qor::TDocFld& fld, const std::vector<std::pair<QString, int>>& props) {
    for (const auto& [name, value] : props)
        fld.CreateInteger(name, value);
}

// A field of every kind-specific property the console reads.
void Full(qor::TDocFld& fld, int type) {
    // Every kind is given the same full set, so whichever panels a type brings up have values to
    // load. FromArrow is 1 because the refresh test ends by checking that arrow button.
    Ints(fld, {{"Type", type},
               {"Enable", 1},
               {"Frame", 1},
               {"Left", 1},
               {"Top", 2},
               {"Width", 3},
               {"Height", 4},
               {"HAlign", 1},
               {"VAlign", 2},
               {"BackMode", 2},
               {"Focus", 1},
               {"Fixed", 1},
               {"DX", 2},
               {"DY", 3},
               {"Shape", 0},
               {"FromArrow", 1},
               {"ToArrow", 1}});
    fld.CreateString("Delimiters", " ,");
}

// The body is empty: form, doc, agr, parent, told, marking and the helpers field, select and
// notice all come from the harness. The list in told collects the names passed on with each
// notification, so an empty list means the form reported no change.
class InspectorTest : public testing::Test, public InspectorHarness {};

}  // namespace

// Loading a value into a control can fire the same signals as a user's edit. If the form took its
// own loading for input, each selection would produce notifications, and told would not stay empty
// through all these kinds.
TEST_F(InspectorTest, RefreshWritesNothing) {
    for (int type : {0, 1, 2, 3, 5})
        Full(field(QStringLiteral("K%1").arg(type)), type);
    for (int type : {0, 1, 2, 3, 5})
        select({QStringLiteral("K%1").arg(type)});
    // A selection of two different kinds goes through the refresh as well. K2 is selected last
    // because the arrow check below needs a field whose FromArrow is 1.
    select({"K0", "K1"});
    select({"K2"});
    // Called directly, with the selection unchanged, so a repeated refresh is covered as well as
    // one caused by selecting.
    form->DisplayFieldControls();
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(form->BFromArrow->isChecked());
}

// Two different causes must hide the parent: no field at all, and a field without a single
// property. F is selected again between them, so each hiding is seen from a visible state and the
// way back is checked too.
TEST_F(InspectorTest, NoFieldOrAnEmptyOneHidesTheParent) {
    Full(field("F"), 0);
    field("Empty");
    select({"F"});
    EXPECT_TRUE(parent.isVisible());
    form->SetFld(nullptr);
    EXPECT_FALSE(parent.isVisible());
    select({"F"});
    EXPECT_TRUE(parent.isVisible());
    select({"Empty"});
    EXPECT_FALSE(parent.isVisible());
    select({"F"});
    EXPECT_TRUE(parent.isVisible());
}

TEST_F(InspectorTest, KindsShowTheirLabelAndPanelsStackedFromTheTop) {
    struct Case {
        std::optional<int> type;
        QString label;
        std::vector<QWidget*> panels;  // shown, in order
    };
    TPropertyControlForm& f = *form;
    // Type 260 is 256 + 4 and gets the label of 4, so the label follows the low byte. A number
    // without a label of its own, such as 7, is shown as №7, and a field without Type gets an
    // empty label yet keeps the type panel.
    const Case cases[] = {
        {0, "Строка", {f.CaptionTextPanel, f.CaptionPanel}},
        {1, "Текст", {f.CaptionTextPanel, f.TextPanel}},
        {2, "Фигура", {f.ShapePanel}},
        {3, "Картинка", {f.PicturePanel}},
        {4, "Потомок", {}},
        {260, "Потомок", {}},
        {5, "Объект", {}},
        {7, "№7", {}},
        {std::nullopt, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        qor::TDocFld& fld = field("F");
        // The same field is reused for all cases, so it is emptied first. Left is then added
        // because the last case has no Type, and a field with no properties would hide the whole
        // inspector instead of showing an empty label.
        fld.Clear();
        fld.CreateInteger("Left", 0);
        if (c.type)
            fld.CreateInteger("Type", *c.type);
        select({"F"});
        EXPECT_EQ(f.LType->text(), c.label);
        EXPECT_TRUE(f.TypePanel->isVisible());
        // Counting the visible panels catches one left over from the previous case, which checking
        // only the expected panels would miss.
        int shown = 0;
        for (QWidget* p : {f.CaptionTextPanel, f.CaptionPanel, f.TextPanel, f.ShapePanel, f.PicturePanel})
            shown += p->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, int(c.panels.size()));
        int y = 0;
        for (QWidget* p : c.panels) {
            // The second panel of a pair covers the one-pixel gap. With a first panel of height h,
            // y becomes h + 1 and the second sits at h; y itself still advances by full height
            // plus one, so the total is not reduced by the overlap.
            const bool overlaps = p == f.CaptionPanel || p == f.TextPanel;
            EXPECT_TRUE(p->isVisible()) << p->objectName().toStdString();
            EXPECT_EQ(p->y(), overlaps ? y - 1 : y) << p->objectName().toStdString();
            y += p->height() + 1;
        }
        // The container ends after the last panel's gap: two panels of heights a and b give a + b
        // + 2, and a kind without panels gives 0.
        EXPECT_EQ(f.KindPanels->height(), y);
        const bool pictures[] = {f.ImgCaption->isVisible(), f.ImgText->isVisible(), f.ImgShape->isVisible(),
                                 f.ImgBitmap->isVisible()};
        // The four pictures stand for types 0 to 3 in this order. For 4, 260, 5, 7 and a missing
        // Type none may be visible.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(pictures[k], c.type && *c.type == k);
    }
}

// 256 and 512 are nonzero but have a zero low byte, so their buttons stay up; 257 has low byte 1,
// so its button is down. Testing the whole number against zero would give the wrong state for
// Enable and Fixed.
TEST_F(InspectorTest, SignButtonsLookAtTheLowByte) {
    TPropertyControlForm& f = *form;
    Ints(field("F"), {{"Type", 0}, {"Enable", 256}, {"Frame", 257}, {"Focus", 0}, {"Fixed", 512}});
    select({"F"});
    EXPECT_FALSE(f.BEnable->isChecked());
    EXPECT_FALSE(f.miEnable->isChecked());
    EXPECT_TRUE(f.BFrame->isChecked());
    EXPECT_TRUE(f.miFrame->isChecked());
    EXPECT_FALSE(f.BFocus->isChecked());
    EXPECT_FALSE(f.BFixed->isChecked());
}

// The order of selection matters. A loads 5 into the left edit, then B, which has no Left,
// disables it without clearing it, so the 5 seen there is A's. One position property is enough to
// keep the panel, as B shows; C has none and loses it.
TEST_F(InspectorTest, PositionEditsAreDisabledForMissingPropertiesAndKeepTheirNumber) {
    TPropertyControlForm& f = *form;
    Ints(field("A"), {{"Type", 0}, {"Left", 5}, {"Top", 6}, {"Width", 7}, {"Height", 8}});
    Ints(field("B"), {{"Type", 0}, {"Top", 9}});
    Ints(field("C"), {{"Type", 0}});
    select({"A"});
    EXPECT_EQ(f.HLeft->GetInteger(), 5);
    EXPECT_TRUE(f.HLeft->isEnabled());
    select({"B"});
    EXPECT_FALSE(f.HLeft->isEnabled());
    EXPECT_FALSE(f.BAllLeft->isEnabled());
    EXPECT_EQ(f.HLeft->GetInteger(), 5);
    EXPECT_EQ(f.HTop->GetInteger(), 9);
    EXPECT_TRUE(f.BAllTop->isEnabled());
    EXPECT_TRUE(f.PosPanel->isVisible());
    select({"C"});
    EXPECT_FALSE(f.PosPanel->isVisible());
}

TEST_F(InspectorTest, CaptionPanelShowsAlignmentBackgroundAndSpacing) {
    TPropertyControlForm& f = *form;
    struct Case {
        std::vector<std::pair<QString, int>> props;
        std::array<bool, 3> halign;
        std::array<bool, 3> valign;
        bool back;
        bool fixed;
        int dx;
    };
    // Alignment values 0, 1 and 2 pick the first, second and third button, while 3 or a missing
    // property leaves all three up. The background button is down for BackMode 2 but not for 1. DX
    // counts only together with Fixed: DX 4 alone is shown as 0.
    const Case cases[] = {
        {{{"HAlign", 0}, {"VAlign", 1}}, {true, false, false}, {false, true, false}, false, false, 0},
        {{{"HAlign", 3}, {"VAlign", 3}, {"BackMode", 2}},
         {false, false, false},
         {false, false, false},
         true,
         false,
         0},
        {{{"HAlign", 2}, {"BackMode", 1}, {"DX", 4}},
         {false, false, true},
         {false, false, false},
         false,
         false,
         0},
        {{{"Fixed", 1}, {"DX", 4}}, {false, false, false}, {false, false, false}, false, true, 4},
        {{{"Fixed", 1}}, {false, false, false}, {false, false, false}, false, true, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        // A new field name for each case keeps properties of an earlier one from leaking into the
        // next.
        const QString name = QStringLiteral("F%1").arg(i++);
        Ints(field(name), {{"Type", 0}});
        Ints(field(name), c.props);
        // The 9 is a marker: an expected 0 then proves that the refresh wrote the edit. Unlike the
        // position edits, this one does not keep its number when the property is missing.
        f.HDX->SetNumber(9);
        select({name});
        EXPECT_EQ(
            (std::array<bool, 3>{f.BHLeft->isChecked(), f.BHCenter->isChecked(), f.BHRight->isChecked()}),
            c.halign);
        EXPECT_EQ(
            (std::array<bool, 3>{f.BVTop->isChecked(), f.BVMiddle->isChecked(), f.BVBottom->isChecked()}),
            c.valign);
        EXPECT_EQ(f.BBack->isChecked(), c.back);
        EXPECT_EQ(f.miCaptionBack->isChecked(), c.back);
        EXPECT_EQ(f.BFixed->isChecked(), c.fixed);
        EXPECT_EQ(f.HDX->GetInteger(), c.dx);
    }
    EXPECT_TRUE(told.empty());
}

// The first click creates colour and mode together, the second only changes the mode from 2 to 1.
// The colour stays, and Back stays 1, so it does not tell whether the background is opaque. The
// default of -1 keeps a missing property from passing as a stored value.
TEST_F(InspectorTest, BackgroundButtonCreatesWhiteOpaqueAndReleasedTurnsTransparent) {
    Ints(field("F"), {{"Type", 0}});
    select({"F"});
    form->BBack->click();
    const qor::TDocFld& f = *doc.GetDocFld("F");
    EXPECT_EQ(f.GetInteger("BackColor", -1), 0xFFFFFF);
    EXPECT_EQ(f.GetInteger("BackMode", -1), 2);
    form->BBack->click();
    EXPECT_EQ(f.GetInteger("BackMode", -1), 1);
    EXPECT_EQ(f.GetInteger("BackColor", -1), 0xFFFFFF);
    EXPECT_EQ(f.GetInteger("Back", -1), 1);
}

// Releasing the button removes Fixed and DX from both selected fields but leaves DY, which is why
// DY is in the second grid row afterwards and can serve for the deletion.
TEST_F(InspectorTest, ReleasingFixedPitchAndDeletingAPropertyReachBothFields) {
    for (const char* name : {"A", "B"})
        Ints(field(name), {{"Type", 1}, {"Fixed", 1}, {"DX", 3}, {"DY", 1}});
    select({"A", "B"});
    ASSERT_TRUE(form->BFixed->isChecked());
    form->BFixed->click();
    for (const char* name : {"A", "B"}) {
        EXPECT_EQ(doc.GetDocFld(name)->GetFldPrp("DX"), nullptr) << name;
        EXPECT_EQ(doc.GetDocFld(name)->GetFldPrp("Fixed"), nullptr) << name;
    }
    select({"A", "B"});
    ASSERT_EQ(form->PrpGrid->item(1, 0)->text(), "DY");  // Type, DY: the grid in field order
    form->PrpGrid->setCurrentCell(1, 0);
    // The answer has to be queued before the click, since the question is asked while the click is
    // being handled. There is one question for the whole selection, not one per field.
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    form->BDelPrp->click();
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_EQ(answers.questions()[0].text, "Удалить свойство \"DY\" ?");
    for (const char* name : {"A", "B"})
        EXPECT_EQ(doc.GetDocFld(name)->GetFldPrp("DY"), nullptr) << name;
}

// With a single field there is nothing to align against, so Left stays 7. Each of the two clicks
// still sends one notification, whose name list is just "*" instead of a property.
TEST_F(InspectorTest, AGroupLayoutButtonWithOneFieldRedrawsAndMovesNothing) {
    Ints(field("A"), {{"Type", 0}, {"Left", 7}, {"Width", 5}});
    select({"A"});
    form->BAllHC->click();
    form->BAllHEq->click();
    EXPECT_EQ(told, (std::vector<QStringList>{{"*"}, {"*"}}));
    EXPECT_EQ(doc.GetDocFld("A")->GetInteger("Left", 0), 7);
}

TEST_F(InspectorTest, GridShowsEveryPropertyThroughTheTranslationAndEditsExistingOnes) {
    Ints(field("F"), {{"Type", 0}, {"Left", 4}});
    field("F").CreateString("Caption", "Итого");
    // Both translations are set before the selection that fills the grid. Type has no entry and
    // appears under its own name; Top has an entry but the field has no such property, so it adds
    // no row.
    form->MEngToRus.setText("Left=Слева\r\nCaption=Надпись\r\nTop=Сверху");
    // Left is omitted from the way back on purpose: the second edit below needs a shown name that
    // cannot be turned into a property.
    form->MRusToEng.setText("Надпись=Caption");
    select({"F"});
    QTableWidget& grid = *form->PrpGrid;
    ASSERT_EQ(grid.rowCount(), 3);
    const QStringList names = {grid.item(0, 0)->text(), grid.item(1, 0)->text(), grid.item(2, 0)->text()};
    const QStringList values = {grid.item(0, 1)->text(), grid.item(1, 1)->text(), grid.item(2, 1)->text()};
    EXPECT_EQ(names, QStringList({"Type", "Слева", "Надпись"}));
    EXPECT_EQ(values, QStringList({"0", "4", "Итого"}));
    EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 16);

    marking = true;
    // Setting the cell text stands in for a user's edit. The name beside it, "Надпись", is
    // translated back to Caption before the field is written and the notice sent.
    grid.item(2, 1)->setText("Всего");
    EXPECT_EQ(doc.GetDocFld("F")->GetString("Caption", ""), "Всего");
    EXPECT_EQ(notice(), (Notice{{"Caption"}, true, false}));
    told.clear();
    // "Слева" translates back to nothing the field has: nothing changes, the name is still told.
    grid.item(1, 1)->setText("99");
    EXPECT_EQ(doc.GetDocFld("F")->GetInteger("Left", 0), 4);
    EXPECT_EQ(told, (std::vector<QStringList>{{"Слева"}}));
}

TEST_F(InspectorTest, DeletingAsksAndNotifiesWhateverTheAnswerAddingNotifiesAllThree) {
    Ints(field("F"), {{"Type", 0}, {"Left", 4}});
    select({"F"});
    marking = true;
    // Row 1 is Left, following Type. The current cell is in the value column here, so the deletion
    // goes by row and not by a selected name cell.
    form->PrpGrid->setCurrentCell(1, 1);
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrCancel);
    form->BDelPrp->click();
    EXPECT_NE(doc.GetDocFld("F")->GetFldPrp("Left"), nullptr);
    // A refused deletion keeps the property but sends a notice naming it all the same. Cancelling
    // the add dialog further down differs: it tells nothing.
    EXPECT_EQ(notice(), (Notice{{"Left"}, true, true}));
    EXPECT_EQ(answers.questions()[0].buttons, rtl::mbOK | rtl::mbCancel);

    told.clear();
    form_script::FormScript user;
    // The script fills both edits and then presses the button with this caption. It is set up
    // before the click because the dialog runs inside it.
    user.fill({{"EName", "Count"}, {"EValue", "12"}}, "Создать");
    form->BAddPrp->click();
    EXPECT_EQ(notice(), (Notice{{"Count"}, true, true}));
    EXPECT_EQ(doc.GetDocFld("F")->GetString("Count", ""), "12");
    told.clear();
    user.press("Отмена");
    form->BAddPrp->click();
    EXPECT_TRUE(told.empty());
}

// Pen and brush each exist twice in the field, plain and with the Frame prefix. All four values
// differ from their counterparts, so a dialog loaded from the wrong one fails at once.
TEST_F(InspectorTest, PickersLoadTheFieldUnderTheirPrefix) {
    Ints(field("S"), {{"Type", 2},
                      {"Shape", 1},
                      {"PenWidth", 3},
                      {"FramePenWidth", 5},
                      {"BrushStyle", 2},
                      {"FrameBrushStyle", 4}});
    select({"S"});
    // The returned handler runs later, when the dialog is open, so it holds the width by value; a
    // reference to the parameter would dangle by then. Raising the width by one makes the
    // write-back visible.
    const auto expectWidth = [](int width) {
        return [width](QDialog& d) {
            EXPECT_EQ(d.objectName(), "PenDialog");
            EXPECT_EQ(d.findChild<QSpinBox*>("SEWidth")->value(), width);
            d.findChild<QSpinBox*>("SEWidth")->setValue(width + 1);
            d.accept();
        };
    };
    const auto expectStyle = [](int style) {
        return [style](QDialog& d) {
            EXPECT_EQ(d.objectName(), "BrushDialog");
            EXPECT_EQ(d.findChild<QComboBox*>("CBStyle")->currentIndex(), style);
            d.accept();
        };
    };
    form_script::FormScript user;
    // The handlers are used up in the order given, which must match the order of the clicks below:
    // frame pen, pen, frame brush, brush.
    user.act(expectWidth(5)).act(expectWidth(3)).act(expectStyle(4)).act(expectStyle(2));
    form->BFramePen->click();
    form->BPen->click();
    form->BFrameBrush->click();
    form->BBrush->click();
    const qor::TDocFld& f = *doc.GetDocFld("S");
    // 5 + 1 and 3 + 1 arrive under their own names. The field had no Frame, Pen or Brush before,
    // so the 1 in each shows that accepting a dialog also switches the item on.
    EXPECT_EQ(f.GetInteger("FramePenWidth", 0), 6);
    EXPECT_EQ(f.GetInteger("PenWidth", 0), 4);
    EXPECT_EQ(f.GetInteger("Frame", 0), 1);
    EXPECT_EQ(f.GetInteger("Pen", 0), 1);
    EXPECT_EQ(f.GetInteger("Brush", 0), 1);
}

TEST_F(InspectorTest, FontDialogLoadsTheFieldsFontAndWritesItOnOk) {
    qor::TDocFld& fld = field("F");
    // Bold 257 has low byte 1 and loads as set, italic 256 has low byte 0 and loads as clear. OK
    // writes them back as plain 1 and 0, so these odd values do not survive an accepted dialog.
    Ints(fld, {{"Type", 0},
               {"Font", 1},
               {"FontSize", 14},
               {"FontBold", 257},
               {"FontItalic", 256},
               {"FontColor", 0x0000FF}});
    fld.CreateString("FontName", "Arial");
    fld.CreateString("Caption", "Образец");
    Ints(field("Plain"), {{"Type", 1}});
    form_script::FormScript user;
    user.act([](QDialog& d) {
        const vcl::Font& font = static_cast<TFontDialogForm&>(d).GetFont();
        EXPECT_EQ(font.name, "Arial");
        EXPECT_EQ(font.size(), 14);
        EXPECT_TRUE(font.has(vcl::fsBold));
        EXPECT_FALSE(font.has(vcl::fsItalic));
        EXPECT_EQ(font.color, 0x0000FF);
        d.findChild<QCheckBox*>("ChkUnderline")->setChecked(true);
        d.accept();
    });
    // Meant for the second dialog, the one for Plain; the first is ended by the handler above.
    user.press("Отмена");
    select({"F"});
    form->BFont->click();
    EXPECT_EQ(user.asked()[0].text, "Образец");
    EXPECT_EQ(fld.GetInteger("FontUnderline", -1), 1);
    EXPECT_EQ(fld.GetInteger("FontBold", -1), 1);
    EXPECT_EQ(fld.GetInteger("FontItalic", -1), 0);
    EXPECT_EQ(fld.GetInteger("FontSize", -1), 14);
    select({"Plain"});
    form->BFont->click();
    // Plain has no Caption, so the dialog falls back to its own sample text. Being cancelled, it
    // must not create Font either.
    EXPECT_EQ(user.asked()[1].text, "Аа Бб");
    EXPECT_EQ(doc.GetDocFld("Plain")->GetFldPrp("Font"), nullptr);
}

TEST_F(InspectorTest, AClickedStyleIsWrittenAndAWindowClosedWithoutOneWritesNothing) {
    qor::TStyleLibrary lib;
    // One style in each list: a text field is offered the first list and a figure the second,
    // which the names written to T and S prove.
    lib.AddTextStyle("Заголовок", qor::TDocFld());
    lib.AddGraphStyle("Рамка", qor::TDocFld());
    form->StyleLibrary = &lib;
    Ints(field("T"), {{"Type", 1}});
    field("T").CreateString("Style", "Old");
    Ints(field("S"), {{"Type", 2}});
    // The position is given in field units and converted to the preview's own. The handler neither
    // accepts nor rejects the dialog; the click on a style does the choosing.
    const auto clickAt = [](int x, int y) {
        return [x, y](QDialog& d) {
            auto* view = d.findChild<qor::TPPUPreview*>("Preview");
            view->PrinterMouseDown(Qt::LeftButton, Qt::NoModifier, view->FldToPrv(x), view->FldToPrv(y));
        };
    };
    form_script::FormScript user;
    // Three dialogs open in this order: one closed without a choice, one for the text field
    // through the menu, one for the figure through the button.
    user.act([](QDialog& d) { d.reject(); }).act(clickAt(20, 12)).act(clickAt(20, 15));
    select({"T"});
    form->BApplyStyle->click();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(doc.GetDocFld("T")->GetString("Style", ""), "Old");
    MenuItem(form->CommonMenu, "Применить к полю стиль...")->trigger();
    EXPECT_EQ(doc.GetDocFld("T")->GetString("Style", ""), "Заголовок");
    select({"S"});
    form->BApplyStyle->click();
    EXPECT_EQ(doc.GetDocFld("S")->GetString("Style", ""), "Рамка");
    EXPECT_EQ(told, (std::vector<QStringList>{{"Style"}, {"Style"}}));

    // Saving adds to the library and leaves the field alone, so nothing is told. The figure's
    // style goes to the end of the graphic list, behind "Рамка", under a generated name.
    told.clear();
    user.press("Сохранить");
    form->BSaveStyle->click();
    EXPECT_TRUE(told.empty());
    ASSERT_EQ(lib.GraphStyles.size(), 2u);
    EXPECT_EQ(lib.GraphStyles[1].first, "GraphStyle1");
}

TEST_F(InspectorTest, MenusByKindWithTheCommonAndGroupMenusOnTop) {
    TPropertyControlForm& f = *form;
    EXPECT_EQ(Captions(f.CommonMenu),
              QStringList({"Поле активно", "Ссылка с поля...", "Применить к полю стиль...",
                           "Создать по полю новый стиль...", "Рисовать рамку вокруг поля", "Контур рамки...",
                           "Фон рамки...", "Настроить контейнер..."}));
    EXPECT_EQ(Captions(f.GroupMenu),
              QStringList({"по левому краю", "по правому краю", "по центру X", " на равных расстояниях по X",
                           "по верхнему краю", "по нижнему краю", "по середине Y",
                           "на равных расстояниях по Y", "по ширине", "по высоте"}));
    // The caption menu is this list plus three vertical alignments at the end, so the shared part
    // is written once.
    const QStringList text = {"Шрифт...",        "по левому краю",           "по центру",
                              "по правому краю", "Фокус в режиме просмотра", "Рисовать фон",
                              "Цвет фона..."};
    EXPECT_EQ(Captions(f.TextMenu), text);
    EXPECT_EQ(Captions(f.CaptionMenu),
              text + QStringList({"по верхнему краю", "по середине", "по нижнему краю"}));
    EXPECT_EQ(Captions(f.ShapeMenu),
              QStringList({"линия", "прямоугольник", "круг", "Цвет контура...", "Цвет закраски...",
                           "Стрелка в начале", "Стрелка в конце", "Свойства стрелок...",
                           "Линия горизонтально", "Линия вертикально"}));

    struct Case {
        std::optional<int> type;
        QMenu* menu;
    };
    const Case cases[] = {{0, f.CaptionMenu}, {1, f.TextMenu}, {2, f.ShapeMenu},       {5, f.ExternalMenu},
                          {4, nullptr},       {9, nullptr},    {std::nullopt, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.value_or(-1));
        qor::TDocFld& fld = field("F");
        // Left keeps the field from being empty when the case has no Type, so the missing menu is
        // due to the kind alone.
        fld.Clear();
        fld.CreateInteger("Left", 1);
        if (c.type)
            fld.CreateInteger("Type", *c.type);
        select({"F"});
        QMenu* menu = f.GetMenu();
        EXPECT_EQ(menu, c.menu);
        if (!menu)
            continue;
        // GetMenu puts the two shared submenus in front of the kind's own items, and FreeMenu
        // takes them out again: n + 2 actions must fall back to n. The external menu has no items
        // of its own, so 0 is expected outright.
        const int own = c.menu == f.ExternalMenu ? 0 : int(c.menu->actions().size()) - 2;
        ASSERT_GE(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions()[0]->menu(), f.CommonMenu);
        EXPECT_EQ(menu->actions()[1]->menu(), f.GroupMenu);
        EXPECT_EQ(menu->actions()[0]->text(), "Общие");
        EXPECT_EQ(menu->actions()[1]->text(), "Выровнять группу");
        f.FreeMenu(menu);
        EXPECT_EQ(int(menu->actions().size()), own);
        EXPECT_EQ(Captions(f.CommonMenu).size(), 8);  // taken out, not destroyed
    }
}

// Nothing here may throw or notify. Reads that fail, for a missing property or for "abc" taken as
// a number, return zero or an empty string, and a failed write leaves the old value.
TEST_F(InspectorTest, AccessorsDiscardErrorsOfTheFieldLayer) {
    qor::TDocFld& fld = field("F");
    fld.CreateString("Name", "abc");
    fld.CreateInteger("Count", 5);
    fld.CreateMemo("Lines", TVMemo());
    select({"F"});
    TPropertyControlForm& f = *form;
    EXPECT_EQ(f.GetIProperty("Name"), 0);
    EXPECT_EQ(f.GetSProperty("Missing"), "");
    EXPECT_EQ(f.GetIProperty("Missing"), 0);
    f.SetSProperty("Count", "много");
    EXPECT_EQ(agr.GetInteger("Count", 0), 5);
    // Setting never creates a property, whereas appending does, and on an existing one it replaces
    // the value, as Count going from 5 to 6 shows.
    f.SetIProperty("Missing", 3);
    EXPECT_EQ(agr.GetFldPrp("Missing"), nullptr);
    f.AppendSProperty("Count", "x");
    EXPECT_EQ(agr.GetInteger("Count", 0), 5);
    // The text is no date, yet the property is created with the requested type; only the value is
    // lost.
    f.AppendProperty("When", typDateTime, "не дата");
    EXPECT_EQ(agr.cmdFPT("When"), typDateTime);
    f.AppendIProperty("Count", 6);
    EXPECT_EQ(agr.GetInteger("Count", 0), 6);
    f.DeleteProperty("Count");
    EXPECT_EQ(agr.GetFldPrp("Count"), nullptr);
    EXPECT_TRUE(told.empty());
}

// The button is a toggle: the first click brings up the grid, the second returns to the console,
// which is also the page shown at the start.
TEST_F(InspectorTest, ThePageButtonShowsTheGridWhilePressed) {
    Ints(field("F"), {{"Type", 0}});
    select({"F"});
    EXPECT_EQ(form->Pages->currentWidget(), form->ConsolePage);
    form->BPage->click();
    EXPECT_EQ(form->Pages->currentWidget(), form->GridPage);
    form->BPage->click();
    EXPECT_EQ(form->Pages->currentWidget(), form->ConsolePage);
    EXPECT_EQ(form->windowTitle(), "Свойства");
    EXPECT_EQ(form->LCaption->text(), "Свойства");
}
