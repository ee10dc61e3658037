#include "DocWindowTestSupport.h"

#include "core/settings/Settings.h"
#include "platform/vcl/Component.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

class CommandForm : public TestForm {
  public:
    explicit CommandForm(int kind) : TestForm(1) {
        FDocKind = kind;
        auto* menu = findChild<QMenuBar*>();
        menu->addMenu(u"Документ"_s)->setObjectName(u"mnuSys"_s);
        menu->addMenu(u"Графа"_s)->setObjectName(u"mnuGraph"_s);
        new QToolBar(this);
        PrepareForm();
        BuildMenuItems();
        BuildToolbar();
    }
    void RunCommand(int tag) override { commands << tag; }
    QAction* item(const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); }
    // Whether the toolbar shows the button (its place in the toolbar is visible).
    bool buttonShown(const QString& name) {
        auto* bar = findChild<QToolBar*>();
        for (QAction* place : bar->actions())
            if (QWidget* w = bar->widgetForAction(place); w && w->objectName() == name)
                return place->isVisible();
        return false;
    }
    QList<int> commands;
};

TEST(DocCommandShortcutTest, FieldsGiveTheirKeys) {
    EXPECT_EQ(CommandShortcut(u"119"_s), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(CommandShortcut(u"SF2"_s), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    EXPECT_EQ(CommandShortcut(u"CF5"_s), QKeySequence(Qt::CTRL | Qt::Key_F5));
    EXPECT_EQ(CommandShortcut(u"C65"_s), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_TRUE(CommandShortcut(QString()).isEmpty());
}

class DocCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override { CreateSettings(); }
    void TearDown() override { DestroySettings(); }
    Folders folders;
};

TEST_F(DocCommandsTest, MenuAndToolbarByKind) {
    struct Case {
        int kind;
        bool print;
    };
    for (const Case& c : {Case{7, true}, Case{49, false}}) {
        CommandForm form(c.kind);
        ASSERT_NE(form.item("mnuPrintDoc"), nullptr);
        EXPECT_EQ(form.item("mnuPrintDoc")->isVisible(), c.print) << c.kind;
        EXPECT_EQ(form.buttonShown(u"btnPrintDoc"_s), c.print) << c.kind;
        EXPECT_TRUE(form.buttonShown(u"btnSaveDoc"_s));
        EXPECT_EQ(form.item("mnuConst")->shortcut(), QKeySequence(Qt::Key_F8));
        EXPECT_EQ(form.item("mnuSaveDocumAS")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F2));
        EXPECT_FALSE(form.item("mnReclaim")->isVisible());
        EXPECT_EQ(form.item("mnuBackAll"), nullptr);      // tag 13 is never added
        EXPECT_EQ(form.item("mnuGoodsOrder"), nullptr);   // no parent "mnuGood" on the form
        EXPECT_EQ(form.FCloseMenuItem, form.item("mnuCloseForm"));
        ASSERT_NE(form.FCloseButton, nullptr);
        EXPECT_EQ(form.FCloseButton->objectName(), u"btnClose"_s);
        auto* debug = form.findChild<QToolButton*>(u"btnDebug"_s);
        ASSERT_NE(debug, nullptr);
        EXPECT_EQ(vcl::tag(debug), -999);
        EXPECT_FALSE(form.buttonShown(u"btnDebug"_s));
        EXPECT_EQ(form.findChild<QToolButton*>(u"btnUKGTD"_s)->toolTip(), u"Удалённая проверка ГТД без присвоения номера"_s);
    }
}

TEST_F(DocCommandsTest, DispatcherRunsNothingWhileBusy) {
    CommandForm form(7);
    form.item("mnuCalc")->trigger();
    EXPECT_EQ(form.commands, QList<int>{9});
    form.FBusy = true;
    form.item("mnuVCalc")->trigger();
    EXPECT_EQ(form.commands, QList<int>{9});
}

}  // namespace
