/*
 * Drives the description builder of goods from both of its sides. The tests add field panels to
 * TfrmPK888 directly, fill the generated edits and read the result back after UpdateText, and one
 * test goes through TGoodsBuilderWindow::ComposeDescription. Marks in angle brackets inside a
 * template become numbered input controls, so a control is looked up by an object name made of
 * "edi", the mark and its number. The last test opens the window twice around one temporary
 * settings file to see its place restored.
 */
#include "ui/kit/frmPK888.h"

#include "core/base/ProgramPaths.h"
#include "core/ui/LimitMemo.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/IniFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollArea>
#include <QLayout>
#include <QSplitter>

using namespace Qt::StringLiterals;

namespace {

// Searches below the scroll area's content widget, so a control elsewhere in the window is not
// found. The result is null when the name or the type T does not match.
template <typename T>
T* pk888Field(TfrmPK888& w, const QString& name) {
    return w.sbFields->widget()->findChild<T*>(name);
}

TEST(frmPK888Test, FieldsAreNumberedAcrossPanelsAndFillTheDescriptionUnderTheCallersLines) {
    TfrmPK888 w;
    EXPECT_EQ(w.windowTitle(), u"Формирование описания товара"_s);
    w.Lines() = {u"старое описание"_s};
    ASSERT_TRUE(w.AddFieldPanel(u"Марка"_s, u"марка <T>;"_s, {}));
    ASSERT_TRUE(w.AddFieldPanel(u"Объём"_s, u"объём <N> см3, <N> шт.;"_s, {}));
    ASSERT_TRUE(w.AddFieldPanel(u"Без полей"_s, u"просто текст, a<b"_s, {}));
    // One counter runs through all panels: <T> takes 1, so the two <N> marks of the next panel
    // become 2 and 3. The lone "<" in "a<b" opens no mark and stays text.
    EXPECT_EQ(w.Lines(), (QStringList{u"старое описание"_s, u"марка <T1>;"_s, u"объём <N2> см3, <N3> шт.;"_s,
                                      u"просто текст, a<b"_s}));
    auto* n2 = pk888Field<vcl::PictureEdit>(w, u"ediN2"_s);
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(n2->pictureMask(), QString(14, u'#'));
    EXPECT_EQ(pk888Field<vcl::PictureEdit>(w, u"ediT1"_s)->pictureMask().size(), 255);
    n2->setValue(u"1500"_s);
    w.UpdateText();
    // A field left empty drops out of the text while its surroundings stay, hence "марка ;" and
    // the two blanks before "шт.".
    EXPECT_EQ(w.memMaket->Lines(), (QStringList{u"старое описание"_s, u"марка ;"_s, u"объём 1500 см3,  шт.;"_s,
                                                u"просто текст, a<b"_s}));
}

TEST(frmPK888Test, FieldKindsComeFromTheFirstLetterAndChoicesFromTheList) {
    struct Case {
        QString choice;
        bool editable;
        QString text;
    };
    // The bar at the end of "new|used|" makes the list editable and leaves it empty at first.
    // Without that bar the first choice is preselected, and an empty list gives a fixed, empty
    // box.
    for (const Case& c : {Case{u"new|used"_s, false, u"new"_s}, Case{u"new|used|"_s, true, QString()},
                          Case{QString(), false, QString()}}) {
        TfrmPK888 w;
        ASSERT_TRUE(w.AddFieldPanel(u"State"_s, u"<?S> <Icount>"_s, c.choice));
        // The "?" of the mark turns into "_" in the object name: <?S> as field 1 is edi_S1.
        auto* combo = pk888Field<QComboBox>(w, u"edi_S1"_s);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->isEditable(), c.editable) << c.choice.toStdString();
        EXPECT_EQ(combo->currentText(), c.text) << c.choice.toStdString();
        EXPECT_EQ(pk888Field<vcl::PictureEdit>(w, u"ediIcount2"_s)->pictureMask(), QString(11, u'i'));
    }
}

TEST(frmPK888Test, AnInvalidFieldNameRefusesThePanelAndTheWindow) {
    TfrmPK888 w;
    EXPECT_FALSE(w.AddFieldPanel(u"Марка"_s, u"<марка>"_s, {}));
    EXPECT_FALSE(w.AddFieldPanel(u"Марка"_s, u"<a b>"_s, {}));
    EXPECT_TRUE(w.Lines().isEmpty());
    rtl::ScriptedQuestioner answers;
    answers.answer(rtl::mrOk);
    TGoodsBuilderWindow builder;
    QStringList composed{u"без изменений"_s};
    // The refusal leaves the caller's list untouched and names the bad mark in one message, which
    // the scripted answer closes.
    EXPECT_FALSE(builder.ComposeDescription({u"строка"_s}, {{u"Марка"_s, u"<a-b>"_s, {}}}, composed));
    EXPECT_EQ(composed, QStringList{u"без изменений"_s});
    ASSERT_EQ(answers.questions().size(), 1u);
    EXPECT_TRUE(answers.questions()[0].text.contains(u"<a-b>"_s));
}

TEST(frmPK888Test, FieldsAreAsWideAsTheirAllowanceInWCharacters) {
    TfrmPK888 w;
    ASSERT_TRUE(w.AddFieldPanel(u"Код"_s, u"<Icode> <?S>"_s, u"ab|abcd"_s));
    const int wWidth = w.fontMetrics().horizontalAdvance(u'W');
    EXPECT_EQ(pk888Field<vcl::PictureEdit>(w, u"ediIcode1"_s)->maximumWidth(), 11 * wWidth);
    auto* combo = pk888Field<QComboBox>(w, u"edi_S2"_s);
    // The longest choice, "abcd", sets the allowance of 4 characters; the upper bound leaves room
    // for the arrow.
    EXPECT_GE(combo->maximumWidth(), 4 * wWidth);
    EXPECT_LT(combo->maximumWidth(), 5 * wWidth + combo->sizeHint().height());
}

TEST(frmPK888Test, ThePlaceAndTheDescriptionHeightAreKeptInTheSettingsFile) {
    testsupport::TempDir dir;
    // WorkDir is shared by the whole program, so the old folder is kept and put back at the end.
    const QString saved = WorkDir;
    WorkDir = QString::fromStdString(dir.path()) + u'/';
    {
        TfrmPK888 w;
        w.show();
        w.setGeometry(40, 50, 500, 600);
        w.layout()->activate();
        auto* splitter = w.findChild<QSplitter*>(u"Splitter"_s);
        // The two sizes passed on must add up to the present total, or the splitter would rescale
        // them and the 200 would be lost.
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        splitter->setSizes({200, total - 200});
        w.reject();
    }
    const win::IniFile ini(WorkDir + u"TALVIR.INI"_s);
    EXPECT_EQ(ini.readString(u"TfrmPK888"_s, u"Width"_s, {}), u"500"_s);
    EXPECT_EQ(ini.readString(u"TfrmPK888"_s, u"memMaket.Height"_s, {}), u"200"_s);
    {
        TfrmPK888 w;
        w.show();
        EXPECT_EQ(w.width(), 500);
        EXPECT_EQ(w.findChild<QSplitter*>(u"Splitter"_s)->sizes().value(0), 200);
    }
    WorkDir = saved;
}

}  // namespace
