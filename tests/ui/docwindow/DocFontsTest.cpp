#include "DocWindowTestSupport.h"

#include "platform/rtl/Questions.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/Registry.h"
#include "ui/docwindow/DocFonts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// Box 31 printed by three labels (orders 1 to 3, order 4 without a value), box 32 by a fourth.
class DocFontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.path()));
        previousStore = FontStore();
        previousRunner = FontDialogRunner();
        FontStore() = [this] { return &store; };
        FontDialogRunner() = [this](QWidget*, QFont& font, QColor& colour) {
            started = font;
            startedColour = colour;
            font = chosen;
            colour = Qt::red;
            return confirm;
        };
        chosen = QFont(u"Courier"_s);
        chosen.setPixelSize(17);
        doc = new TestDoc(7);
        values = {doc->sender};
        for (const QString& name : {u"FVA"_s, u"FVB"_s, u"FVC"_s})
            values.push_back(new TValue(u"tz"_s + name, doc, {name}));
        const int orders[] = {1, 2, 3, 5};
        const QString boxes[] = {u"31"_s, u"31"_s, u"31"_s, u"32"_s};
        for (size_t i = 0; i < values.size(); ++i) {
            values[i]->Description().ModeCode = orders[i];
            values[i]->Description().BoxNumber = boxes[i];
            values[i]->SetState(fsEditable);
            if (i > 0) {
                auto* label = new TExtLabelVar(form.box->parentWidget());
                label->setObjectName(u"dbe"_s + values[i]->StoredFieldName());
            }
        }
        form.FDocKind = 7;
        form.BindDocument(doc);
        doc->BindControls(&form);
        form.show();
    }
    void TearDown() override {
        FontStore() = previousStore;
        FontDialogRunner() = previousRunner;
        qputenv("XDG_CONFIG_HOME", previousHome);
    }
    TExtLabelVar* label(const QString& field) { return form.findChild<TExtLabelVar*>(u"dbe"_s + field); }
    QString section() const { return FontSection(u"TestForm"_s); }

    treetest::TempDir home;
    QByteArray previousHome;
    win::RegistryIniFile store{win::RegistryRoot::CurrentUser, u"SOFTWARE\\Test\\Fonts"_s};
    std::function<win::RegistryIniFile*()> previousStore;
    std::function<bool(QWidget*, QFont&, QColor&)> previousRunner;
    QFont chosen;
    QFont started;
    QColor startedColour;
    bool confirm = true;
    Folders folders;
    TestForm form{1};
    TestDoc* doc = nullptr;
    std::vector<TValue*> values;
};

TEST_F(DocFontsTest, AWindowFontDropsTheBoxFontsAndABoxFontChosenAfterItSurvivesTheNextBinding) {
    QFont old(u"Arial"_s);
    old.setPixelSize(30);
    store.writeString(section(), u"dbeFVC"_s, StoredFontText(old, Qt::green));
    form.MyExtLabelClick(label(u"FVA"_s));
    form.ChooseWindowFont();
    // Nothing stored for the window: the dialog starts from the active control's font.
    EXPECT_EQ(started.family(), form.FEditor->font().family());
    EXPECT_EQ(store.readSection(section()), QStringList{u"TestForm"_s});
    for (const QString& field : {u"FV2"_s, u"FVA"_s, u"FVC"_s}) {
        EXPECT_EQ(label(field)->font().family(), u"Courier"_s) << field.toStdString();
        EXPECT_EQ(label(field)->FontColor(), QColor(Qt::red));
    }

    // The stored window font is where the next dialog starts.
    chosen.setFamily(u"Times"_s);
    confirm = false;
    form.ChooseWindowFont();
    EXPECT_EQ(started.family(), u"Courier"_s);
    EXPECT_EQ(startedColour, QColor(Qt::red));

    confirm = true;
    form.MyExtLabelClick(label(u"FVC"_s));
    form.ChooseBoxFont(nullptr);
    TestForm next{1};
    auto* other = new TExtLabelVar(next.box->parentWidget());
    other->setObjectName(u"dbeFVC"_s);
    next.ApplyFonts();
    EXPECT_EQ(next.box->font().family(), u"Courier"_s);
    EXPECT_EQ(other->font().family(), u"Times"_s);
}

TEST_F(DocFontsTest, TheOtherControlsOfTheBoxChangeTooWhenTheUserAgrees) {
    chosen.setFamily(u"Times"_s);
    for (const int answer : {int(rtl::mrYes), int(rtl::mrNo)}) {
        for (const QString& field : {u"FV2"_s, u"FVA"_s, u"FVB"_s, u"FVC"_s})
            label(field)->setFont(QFont(u"Arial"_s));
        rtl::ScriptedQuestioner answers;
        answers.answer(answer);
        form.MyExtLabelClick(label(u"FVA"_s));
        form.ChooseBoxFont(nullptr);
        ASSERT_EQ(answers.questions().size(), 1u);
        EXPECT_EQ(answers.questions()[0].text, u"В этой графе есть еще поля, сменить шрифт на такой же и для них?"_s);
        EXPECT_EQ(answers.questions()[0].title, u"Вопрос"_s);
        const QString expected = answer == rtl::mrYes ? u"Times"_s : u"Arial"_s;
        EXPECT_EQ(label(u"FVA"_s)->font().family(), u"Times"_s);
        EXPECT_EQ(label(u"FV2"_s)->font().family(), expected);
        EXPECT_EQ(label(u"FVB"_s)->font().family(), expected);
        EXPECT_EQ(label(u"FVC"_s)->font().family(), u"Arial"_s);  // another box number ends the walk
        form.CommitEditor(false);
    }
    // Box 32 has no other control: nothing is asked.
    rtl::ScriptedQuestioner none;
    form.MyExtLabelClick(label(u"FVC"_s));
    form.ChooseBoxFont(nullptr);
    EXPECT_TRUE(none.questions().empty());
    EXPECT_EQ(label(u"FVC"_s)->font().family(), u"Times"_s);
}

TEST(DocFontDialogTest, TheDialogGivesTheFontAndColourOnOkAndNothingOnCancel) {
    vcl::ScriptedDialogs dialogs;
    QFont font(u"Courier"_s);
    QColor colour(Qt::red);
    dialogs.press(u"Отмена"_s).press(u"OK"_s);
    EXPECT_FALSE(RunFontDialog(nullptr, font, colour));
    EXPECT_TRUE(RunFontDialog(nullptr, font, colour));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].sort, u"FontDialog"_s);
    EXPECT_EQ(colour, QColor(Qt::red));
    EXPECT_FALSE(font.family().isEmpty());
}

TEST_F(DocFontsTest, AHighlightedBoxKeepsItsColourAndAnUnreadableEntryIsSkipped) {
    TExtLabelVar* box = label(u"FVC"_s);
    box->SetNormalFontColor(Qt::blue);
    box->SetFontColor(Qt::darkCyan);
    form.MyExtLabelClick(box);
    form.ChooseBoxFont(nullptr);
    EXPECT_EQ(box->FontColor(), QColor(Qt::darkCyan));
    EXPECT_EQ(box->NormalFontColor(), QColor(Qt::red));
    EXPECT_EQ(box->font().family(), u"Courier"_s);

    const QString designed = label(u"FVB"_s)->font().family();
    store.writeString(section(), u"dbeFVB"_s, u"NAME=Times,COLOR=red,HEIGHT=-11"_s);
    form.ApplyFonts();
    EXPECT_EQ(label(u"FVB"_s)->font().family(), designed);
    EXPECT_EQ(box->font().family(), u"Courier"_s);
    QFont read;
    QColor colour;
    EXPECT_FALSE(ReadStoredFont(u"COLOR=0,HEIGHT=-11"_s, read, colour));
    EXPECT_TRUE(ReadStoredFont(StoredFontText(chosen, Qt::red), read, colour));
    EXPECT_EQ(read.family(), u"Courier"_s);
    EXPECT_EQ(colour, QColor(Qt::red));
    // A system colour (the button face, 0x8000000F) reads as the desktop shows it, not as black.
    EXPECT_TRUE(ReadStoredFont(u"NAME=Arial,COLOR=-2147483633,HEIGHT=-11"_s, read, colour));
    EXPECT_EQ(colour, QColor(212, 208, 200));
}

}  // namespace
