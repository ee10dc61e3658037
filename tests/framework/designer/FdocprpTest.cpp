// The properties dialog on a page's or the Default document's "Settings": every property through the
// controls and back into the dialog's copy, the rules of the virtual sheet, the link parameters and the
// alignment, the default tools through their pickers, and the properties templates.
#include "framework/designer/Fdocprp.h"

#include "DesignerSupport.h"

#include "framework/ValueSupport.h"
#include "framework/designer/FontDialogForm.h"
#include "framework/designer/PenDialog.h"
#include "framework/tools/Uhandy.h"

#include "platform/vcl/RadioGroup.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A page whose "Settings" sets every property the dialog shows, beside a field of its own.
std::unique_ptr<qor::TDoc> FullySetPage() {
    auto doc = std::make_unique<qor::TDoc>();
    // Both test fields are made by the same chain: cmdHCDF yields the index that GetDocFlds turns
    // into the field itself.
    qor::TDocFld& s = *doc->GetDocFlds(doc->cmdHCDF("Settings", -1));
    // The values hang together. PaperSize 6 is the user's own size, the one size with which
    // VirtualMode 1 survives an Accept. The frame's tools differ from the page's (FramePenWidth 2
    // against PenWidth 3), so that a mix-up of the two families shows. The margins cover a
    // positive, a negative and a zero value.
    const std::pair<const char*, int> integers[] = {
        {"HiddenPages", 1},
        {"VirtualMode", 1},
        {"LeftMargin", 38},
        {"TopMargin", -19},
        {"RightMargin", 96},
        {"BottomMargin", 0},
        {"Orientation", 1},
        {"PaperSize", 6},
        {"PaperWidth", 800},
        {"PaperHeight", 1200},
        {"Pen", 1},
        {"Brush", 0},
        {"Font", 1},
        {"Frame", 1},
        {"Back", 1},
        {"Align", 1},
        {"PenColor", 0x0000FF},
        {"PenWidth", 3},
        {"PenStyle", 2},
        {"PenMode", 6},
        {"BrushColor", 0x00FF00},
        {"BrushStyle", 6},
        {"FontSize", 12},
        {"FontColor", 0x800000},
        {"FontBold", 1},
        {"FontItalic", 0},
        {"FontUnderline", 1},
        {"FontStrikeout", 0},
        {"FramePenColor", 0x808080},
        {"FramePenWidth", 2},
        {"FramePenStyle", 1},
        {"FramePenMode", 4},
        {"FrameBrushColor", 0xC0C0C0},
        {"FrameBrushStyle", 1},
        {"BackColor", 0xF0F0F0},
        {"BackMode", 2},
        {"HAlign", 1},
        {"VAlign", 2},
    };
    for (const auto& [name, value] : integers)
        s.CreateInteger(name, value);
    s.CreateString("FontName", "Arial");
    TVMemo links;
    // One memo of name=value lines, in the order in which the dialog writes them back; the round
    // trip compares the memo as a whole, so another order here would fail it.
    links.addStrings(QStringList{"Publisher=Таможня", "Description=Бланк", "Mail=a@b.c", "FTP=ftp://x"});
    s.CreateMemo("LinkParams", links);
    // A field apart from "Settings", by which the tests see that the dialog's copy holds the whole
    // document and not just the settings.
    doc->GetDocFlds(doc->cmdHCDF("Logo", -1))->CreateInteger("Left", 5);
    return doc;
}

QString text(const qor::TDoc& doc, const QString& field, const QString& prop) {
    const qor::TDocFld* f = doc.GetDocFld(field);
    const auto* p = f ? f->GetFldPrp(prop) : nullptr;
    return p ? p->RAsString() : QStringLiteral("<none>");
}

class Properties : public DesignerFolders {
  protected:
    // GoogleTest builds the fixture anew for each test, so no test sees the controls or the copy
    // another one left.
    TDocPrpForm form;
};

TEST_F(Properties, CaptionTabsAndButtons) {
    EXPECT_EQ(form.windowTitle(), "Свойства");
    ASSERT_EQ(form.PageControl->count(), 3);
    EXPECT_EQ(form.PageControl->tabText(0), "Бумага");
    EXPECT_EQ(form.PageControl->tabText(1), "По умолчанию");
    EXPECT_EQ(form.PageControl->tabText(2), "Издатель");
    EXPECT_EQ(form.btnApply->text(), "Применить");
    // Seven sizes, so the user's own is the last, index 6; the other tests rely on that number.
    EXPECT_EQ(form.CBPaperSize->count(), 7);
    EXPECT_EQ(form.CBPaperSize->itemText(6), "Пользователя");
    EXPECT_EQ(form.HPaperWidth->MinNumber(), 0);
    EXPECT_EQ(form.HPaperWidth->MaxNumber(), 32000);
    EXPECT_EQ(form.HPaperHeight->MaxNumber(), 32000);
    EXPECT_EQ(form.HLeftMargin->MinNumber(), -1000);
}

// Every property goes into the controls and comes back unchanged; the original stays as it was while
// the dialog works on its copy.
TEST_F(Properties, SetUpAndAcceptRoundTripEveryProperty) {
    const auto original = FullySetPage();
    form.SetUp(*original);
    EXPECT_TRUE(form.ChkHiddenPages->isChecked());
    EXPECT_EQ(form.CBPaperSize->currentIndex(), 6);
    // The form is not shown here, so isVisible() would be false for every child; isVisibleTo asks
    // whether the panel would appear if the form did.
    EXPECT_TRUE(form.PUser->isVisibleTo(&form));
    // The stored margin counts 96ths of an inch and the control shows centimetres: 38 / 96 * 2.54
    // = 1.0054.
    EXPECT_NEAR(form.HLeftMargin->Number(), 1.0054, 0.0001);
    EXPECT_EQ(form.rgOrientation->ItemIndex(), 1);
    EXPECT_EQ(form.EPublisher->text(), "Таможня");
    EXPECT_EQ(form.EFTP->text(), "ftp://x");
    // HAlign 1 presses the centre button and VAlign 2 the bottom one.
    EXPECT_TRUE(form.SBCenter->isChecked());
    EXPECT_TRUE(form.SBBottom->isChecked());
    // 2 is FramePenWidth; a 3 here would mean that the page's own pen had been read.
    EXPECT_EQ(form.DefaultFramePen().width, 2);
    form.Accept();
    const qor::TDocFld& settings = *original->GetDocFld("Settings");
    for (int i = 0; i < settings.cmdFPC(); ++i) {
        const QString name = settings.cmdFPN(i);
        EXPECT_EQ(text(form.Doc(), "Settings", name), settings.GetFldPrps(i)->RAsString())
            << name.toStdString();
    }
    EXPECT_EQ(text(form.Doc(), "Logo", "Left"), "5");

    // A second Accept on the same form takes up the later edits: the copy turns to "0" while the
    // original keeps its "1" and its publisher.
    form.ChkHiddenPages->setChecked(false);
    form.EPublisher->setText("Другой");
    form.Accept();
    EXPECT_EQ(text(form.Doc(), "Settings", "HiddenPages"), "0");
    EXPECT_EQ(text(*original, "Settings", "HiddenPages"), "1");
    EXPECT_TRUE(text(*original, "Settings", "LinkParams").contains("Таможня"));
}

TEST_F(Properties, AVirtualSheetOnlyWithAPaperSizeOfTheUsers) {
    const struct {
        int paperSize;
        bool ticked;
        const char* written;
    } cases[] = {{6, true, "1"}, {6, false, "0"}, {4, true, "0"}, {0, true, "0"}};
    // The box is ticked in three rows, but "1" is written only together with size 6; with sizes 4
    // and 0 the tick is overruled when the form is accepted.
    for (const auto& c : cases) {
        // An empty document starts each row afresh, so the size and the tick of the row before
        // don't carry over.
        form.SetUp(qor::TDoc());
        form.CBPaperSize->setCurrentIndex(c.paperSize);
        EXPECT_EQ(form.PUser->isVisibleTo(&form), c.paperSize == 6);
        form.ChkVirtualMode->setChecked(c.ticked);
        form.Accept();
        EXPECT_EQ(text(form.Doc(), "Settings", "VirtualMode"), c.written) << c.paperSize << " " << c.ticked;
        EXPECT_EQ(text(form.Doc(), "Settings", "PaperSize"), QString::number(c.paperSize));
    }
}

TEST_F(Properties, LinkParamsHoldTheFourLines) {
    const auto original = FullySetPage();
    original->GetDocFld("Settings")->CreateMemo("LinkParams", TVMemo());
    form.SetUp(*original);
    form.EPublisher->setText("P");
    form.EDescription->setText("D");
    form.EMail->setText("M");
    form.Accept();
    // The FTP edit is not touched, yet its line is written with nothing after the equals sign: the
    // memo holds four lines whichever edits are filled.
    EXPECT_EQ(linesOf(*form.Doc().GetDocFld("Settings")->GetFldPrp("LinkParams")),
              (QStringList{"Publisher=P", "Description=D", "Mail=M", "FTP="}));
}

TEST_F(Properties, TheAlignmentButtons) {
    const struct {
        QToolButton* button;
        const char* prop;
        const char* value;
    } cases[] = {
        {form.SBLeft, "HAlign", "0"}, {form.SBCenter, "HAlign", "1"},   {form.SBRight, "HAlign", "2"},
        {form.SBTop, "VAlign", "0"},  {form.SBBaseLine, "VAlign", "1"}, {form.SBBottom, "VAlign", "2"},
    };
    // One form serves all rows without a SetUp, so each click has to replace the choice of the row
    // before: after SBLeft gave "0", SBCenter must give "1".
    for (const auto& c : cases) {
        c.button->click();
        form.Accept();
        EXPECT_EQ(text(form.Doc(), "Settings", c.prop), c.value) << c.button->objectName().toStdString();
    }
}

// A document without "Settings" gets one holding the default tools, the frame's under "Frame".
TEST_F(Properties, TheDefaultsAreWrittenAsPropertyFamilies) {
    form.SetUp(qor::TDoc());
    form.Accept();
    const qor::TDocFld* s = form.Doc().GetDocFld("Settings");
    // An assertion that ends the test, because the lines below go through the pointer.
    ASSERT_NE(s, nullptr);
    for (const char* name : {"PenColor",
                             "PenWidth",
                             "PenStyle",
                             "PenMode",
                             "BrushColor",
                             "BrushStyle",
                             "FontName",
                             "FontSize",
                             "FontColor",
                             "FontBold",
                             "FontStrikeout",
                             "FramePenColor",
                             "FramePenMode",
                             "FrameBrushColor",
                             "FrameBrushStyle",
                             "BackColor",
                             "BackMode",
                             "HAlign",
                             "VAlign",
                             "Pen",
                             "Brush",
                             "Font",
                             "Frame",
                             "Back",
                             "Align"})
        EXPECT_NE(s->GetFldPrp(name), nullptr) << name;
    EXPECT_EQ(s->GetFldPrp("LinkParams")->VarType(), typMemo);
}

// Each picker opens on the current default and gives it back only when confirmed.
TEST_F(Properties, TheDefaultToolsThroughTheirPickers) {
    // The page passed in is destroyed at the end of this statement, so the form can go on only
    // with what it copied.
    form.SetUp(*FullySetPage());
    form_script::FormScript user;
    // The steps are queued before the clicks, as a click doesn't return until its picker closes.
    // They must stand in the order of the clicks, frame pen, frame brush, font, because each step
    // casts the dialog to the class it expects.
    user.act([](QDialog& d) {
            auto& pen = static_cast<TPenDialog&>(d);
            EXPECT_EQ(pen.windowTitle(), "Карандаш");
            EXPECT_EQ(pen.SEWidth->value(), 2);
            pen.CBStyle->setCurrentIndex(4);
            pen.accept();
        })
        .act([](QDialog& d) {
            // The style is changed before the dialog is rejected, so FrameBrushStyle must still be
            // 1 at the end.
            static_cast<TBrushDialog&>(d).CBStyle->setCurrentIndex(7);
            d.reject();
        })
        .act([](QDialog& d) {
            auto& font = static_cast<TFontDialogForm&>(d);
            EXPECT_EQ(font.Example(), "Шрифт");
            EXPECT_TRUE(font.ChkBold->isChecked());
            font.ChkItalic->setChecked(true);
        })
        .press("Выбрать");
    form.btnFramePen->click();
    form.btnFrameBrush->click();
    form.btnFont->click();
    // Nothing left in the queue means that each click did open its picker.
    EXPECT_EQ(user.pending(), 0u);
    form.Accept();
    // The frame's pen took style 4 while the page's pen keeps 2: a picker changes its own family
    // only.
    EXPECT_EQ(text(form.Doc(), "Settings", "FramePenStyle"), "4");
    EXPECT_EQ(text(form.Doc(), "Settings", "PenStyle"), "2");
    EXPECT_EQ(text(form.Doc(), "Settings", "FrameBrushStyle"), "1");
    EXPECT_EQ(text(form.Doc(), "Settings", "FontItalic"), "1");
    EXPECT_EQ(text(form.Doc(), "Settings", "FontBold"), "1");
}

// "Сохранить" writes the copy as a single-page document, "Открыть" reads one into the copy and shows it.
TEST_F(Properties, PropertiesTemplatesAreSavedAndOpened) {
    const QString file = path("template.ppd");
    form.SetUp(qor::TDoc());
    form.EMail->setText("desk@example");
    form_script::FormScript user;
    // The file dialog's answer is queued first, since the click below waits for it.
    user.act(choosingFile(file));
    form.btnSave->click();
    // The file is read into a separate document, so the check rests on what was written and not on
    // the form's copy.
    qor::TDoc saved;
    saved.cmdLoad(file);
    EXPECT_TRUE(text(saved, "Settings", "LinkParams").contains("Mail=desk@example"));

    // The same file now holds the full page, so the values checked below can come only from
    // opening it.
    FullySetPage()->cmdSave(file);
    user.act(choosingFile(file));
    form.btnOpen->click();
    EXPECT_EQ(form.EPublisher->text(), "Таможня");
    EXPECT_EQ(form.CBPaperSize->currentIndex(), 6);
    EXPECT_EQ(text(form.Doc(), "Logo", "Left"), "5");
    EXPECT_EQ(user.asked()[0].sort, "save");
    EXPECT_EQ(user.asked()[1].sort, "open");
}

TEST_F(Properties, ApplyAcceptsAndClosesWithOk) {
    form.SetUp(qor::TDoc());
    form.ChkHiddenPages->setChecked(true);
    vcl::ScriptedDialogs user;
    // One press for each Execute below: the first is applied, the second cancelled.
    user.press("Применить").press("Отмена");
    EXPECT_TRUE(form.Execute());
    // The test doesn't call Accept itself; the button has to write the controls into the copy.
    EXPECT_EQ(text(form.Doc(), "Settings", "HiddenPages"), "1");
    form.SetUp(qor::TDoc());
    EXPECT_FALSE(form.Execute());
    // A cancelled dialog leaves the copy as SetUp made it, and SetUp adds no "Settings" to an
    // empty document.
    EXPECT_EQ(form.Doc().GetDocFld("Settings"), nullptr);
}

}  // namespace
