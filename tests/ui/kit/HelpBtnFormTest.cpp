/*
 * Tests context help on a form whose caption carries a help button: what the button and F1 do, and
 * how the caption decorator turns a picked control or menu item into a help topic. Help requests
 * are gathered in a program-wide list, and the tests read what was added to it since a mark. A
 * pick is played with real mouse events, press and release on the caption button and then a press
 * on the target, while the routing tests call the decorator directly on a plain widget.
 */
#include "core/ui/frmErrorMessage.h"
#include "platform/vcl/HelpRequests.h"
#include "ui/kit/HelpBtnForm.h"

#include "core/base/ProgramPaths.h"
#include "core/startup/ProgramCursors.h"
#include "core/ui/ExtLabelVar.h"
#include "core/ui/ExtMemo.h"
#include "platform/vcl/MaskedEdit.h"
#include "ui/kit/ApplicationHelp.h"
#include "ui/kit/oxForm.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The event goes straight to the target without a hit test by the window system, so it also
// reaches a widget that is covered or disabled. The position is in the target's own coordinates
// and is mapped for the global one.
void press(QWidget* target, QPoint pos) {
    QMouseEvent e(QEvent::MouseButtonPress, pos, target->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// The topics asked for since the mark.
class HelpRecord {
  public:
    // The list of requested topics keeps growing over the whole run, so the mark is its length at
    // construction. A record made before an action yields just that action's topics.
    HelpRecord() : mark_(RequestedHelpTopics().size()) {}
    QList<int> topics() const { return RequestedHelpTopics().mid(mark_); }

  private:
    qsizetype mark_;
};

// The help button pressed on the form, then a click on target.
void pickWithHelpButton(ToxForm* ox, QWidget* target) {
    // The help button is no widget but a rectangle in the caption row, so the row is found by its
    // object name and gets the mouse events at the centre of that rectangle.
    QWidget* row = ox->Form()->findChild<QWidget*>(QStringLiteral("oxCaptionRow"));
    const QPoint at = ox->HelpButton()->Bounds.center();
    press(row, at);
    // The press alone is not the whole click; picking is checked after the button is released.
    QMouseEvent up(QEvent::MouseButtonRelease, at, row->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(row, &up);
    // A failed ASSERT leaves this helper, not the calling test, which then goes on with its own
    // expectations.
    ASSERT_TRUE(ox->PickingHelp());
    press(target, target->rect().center());
    EXPECT_FALSE(ox->PickingHelp());
}

class HelpForm : public ::testing::Test {
  protected:
    HelpForm() {
        // The help mode test compares with a cursor from the program's table, which has to be
        // loaded for that.
        LoadProgramCursors();
        form.resize(400, 300);
        // Topic 10 is the form's own, expected wherever a picked control has none.
        form.SetHelpContext(10);
    }
    // Controls made after the form is on screen would stay hidden, so the form shows when they exist.
    void showForm() {
        form.show();
        QApplication::processEvents();
    }
    THelpBtnForm form;
};

}  // namespace

TEST(HelpBtnFormSetUp, TheFormShowsOnlyTheHelpButtonInTheProgramFont) {
    // The font name is a program-wide setting. It is given back right after construction, so the
    // font expected below must have been taken by the constructor.
    const QString saved = AppFont;
    AppFont = QStringLiteral("DejaVu Serif");
    THelpBtnForm form;
    AppFont = saved;
    ToxForm* ox = form.Decorator();
    EXPECT_EQ(form.font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(form.HelpCursorMode(), 0);
    EXPECT_FALSE(ox->GradientCaption());
    EXPECT_EQ(ox->ItalicWords(), 0);
    EXPECT_EQ(ox->Options(), ToxfOptions{});
    for (bool active : {true, false}) {
        EXPECT_EQ(ox->TextEffect(active), ox3Normal);
        EXPECT_EQ(ox->BorderEffect(active), ox3Normal);
        EXPECT_EQ(ox->CaptionEffect(active), ox3Normal);
    }
    int shown = 0;
    for (const TNCButton* b : ox->Buttons())
        shown += b->Shown ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ox->HelpButton()->Shown);
    EXPECT_EQ(ox->HelpButton()->Caption, QStringLiteral("?"));
    // QRect::right() is the last pixel inside, hence the + 1 for the outer edge. The button ends 2
    // pixels before the system buttons.
    EXPECT_EQ(ox->HelpButton()->Bounds.right() + 1, form.width() - ox->SystemButtonsWidth() - 2);
}

TEST(HelpBtnFormSetUp, ShowingTheFormReadsTwoDigitYearsFrom1960) {
    THelpBtnForm form;
    auto* field = new vcl::PictureEdit(&form);
    // Set to another value before showing, so that 1960 can come from nothing but the show. From
    // then on two-digit years fall in 1960 to 2059.
    field->setEpoch(1900);
    form.show();
    EXPECT_EQ(field->epoch(), 1960);
}

TEST_F(HelpForm, HelpModeShowsTheHelpPointerUntilSetBack) {
    form.SetHelpCursorMode(1);
    EXPECT_EQ(form.cursor().shape(), ScreenCursor(2).shape());
    form.SetHelpCursorMode(0);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    // A mode other than 1 is stored as given but shows the ordinary arrow.
    form.SetHelpCursorMode(5);
    EXPECT_EQ(form.HelpCursorMode(), 5);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

// The three targets sit inside a frame, a scroll area and a tab page, so the topic has to be found
// for the innermost control and not for the child of the form that holds it.
TEST_F(HelpForm, APickedLabelOrMemoInAContainerOpensItsOwnTopic) {
    auto* panel = new QFrame(&form);
    panel->setGeometry(10, 60, 150, 60);
    auto* inPanel = new TExtLabelVar(panel);
    inPanel->setGeometry(10, 10, 80, 20);
    inPanel->SetHelpContext(71);

    auto* scroll = new QScrollArea(&form);
    scroll->setGeometry(170, 60, 150, 80);
    auto* inner = new QWidget;
    inner->resize(140, 60);
    auto* memo = new TExtMemo(inner);
    memo->setGeometry(5, 5, 80, 30);
    memo->SetHelpContext(72);
    scroll->setWidget(inner);

    auto* book = new QTabWidget(&form);
    book->setGeometry(10, 150, 200, 100);
    auto* page = new QWidget;
    auto* disabled = new TExtLabelVar(page);
    disabled->setGeometry(5, 5, 80, 20);
    disabled->SetHelpContext(73);
    // Qt does not pass mouse clicks on to a disabled widget's own handlers, yet its topic is to be
    // found all the same.
    disabled->setEnabled(false);
    book->addTab(page, QStringLiteral("1"));
    showForm();

    struct Case {
        QWidget* target;
        int topic;
    } cases[] = {{inPanel, 71}, {memo, 72}, {disabled, 73}};
    for (const Case& c : cases) {
        HelpRecord record;
        pickWithHelpButton(form.Decorator(), c.target);
        // The help mode reads 1 after the pick has ended; the end of picking does not set it back.
        EXPECT_EQ(form.HelpCursorMode(), 1);
        EXPECT_EQ(record.topics(), QList<int>{c.topic});
        EXPECT_EQ(LastHelpCommand(), HELP_CONTEXT);
    }
}

// One record spans both picks. The first adds the form's topic 10; with the form's topic set to 0
// the second adds nothing, so the list stays as it was.
TEST_F(HelpForm, AControlWithoutATopicOpensTheFormsOwnOrNothing) {
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(10, 60, 100, 24);
    showForm();
    HelpRecord record;
    pickWithHelpButton(form.Decorator(), edit);
    EXPECT_EQ(record.topics(), QList<int>{10});
    form.SetHelpContext(0);
    pickWithHelpButton(form.Decorator(), edit);
    EXPECT_EQ(record.topics(), QList<int>{10});
}

TEST_F(HelpForm, AClickOutsideTheFormEndsThePickingWithoutHelp) {
    // A separate top-level window, so the click ends the picking but finds no control of the form.
    QWidget other;
    other.resize(100, 100);
    other.show();
    showForm();
    HelpRecord record;
    pickWithHelpButton(form.Decorator(), &other);
    EXPECT_TRUE(record.topics().isEmpty());
}

// The decorator is put on a plain widget here, with topics given as dynamic properties. The edit
// and the label have none, so the frame's 41 is used; the form itself gives 40. The caption
// buttons decide the command: with the help button it is a pop-up, without it the ordinary topic
// window.
TEST(HelpRouting, WithoutAHandlerTheNearestParentsTopicOpensAsAPopUp) {
    QWidget form;
    form.resize(300, 200);
    form.setProperty("HelpContext", 40);
    auto* panel = new QFrame(&form);
    panel->setGeometry(10, 50, 200, 100);
    panel->setProperty("HelpContext", 41);
    auto* edit = new QLineEdit(panel);
    edit->setGeometry(10, 10, 100, 24);
    auto* label = new TExtLabelVar(panel);
    label->setGeometry(10, 50, 80, 20);
    ToxForm ox(&form);
    form.show();

    struct Case {
        QWidget* picked;
        TCaptionButtons buttons;
        int topic, command;
    } cases[] = {
        {edit, {oxbHelp}, 41, HELP_CONTEXTPOPUP},
        {label, {oxbHelp}, 41, HELP_CONTEXTPOPUP},
        {&form, {oxbHelp}, 40, HELP_CONTEXTPOPUP},
        {edit, {oxbRollUp}, 41, HELP_CONTEXT},
    };
    for (const Case& c : cases) {
        ox.SetCaptionButtons(c.buttons);
        HelpRecord record;
        ox.HandleHelp({c.picked, c.picked->mapToGlobal(c.picked->rect().center())});
        EXPECT_EQ(record.topics(), QList<int>{c.topic});
        EXPECT_EQ(LastHelpCommand(), c.command);
    }
    // A handler that says it has shown help leaves nothing more to do; it is told the holder, not the
    // label, with the label's topic.
    label->SetHelpContext(42);
    // Starts as null and is written by the handler alone, so it shows both whether the handler ran
    // and with which control.
    QWidget* told = nullptr;
    int toldTopic = 0;
    ox.OnHelpSelect = [&](QObject*, QWidget* control, int topic, bool& cancel) {
        told = control;
        toldTopic = topic;
        cancel = true;
    };
    HelpRecord record;
    ox.HandleHelp({label, label->mapToGlobal(label->rect().center())});
    EXPECT_EQ(told, panel);
    EXPECT_EQ(toldTopic, 42);
    EXPECT_TRUE(record.topics().isEmpty());
    // A control of another window shows nothing.
    QWidget stranger;
    // The handler is still connected: had the request been passed on, told would no longer be the
    // panel.
    ox.HandleHelp({&stranger, QPoint()});
    EXPECT_EQ(told, panel);
}

TEST(HelpRouting, MenuItemsAreFoundByCommandThenItselfInTheMainThenThePopUpMenu) {
    QWidget form;
    auto* bar = new QMenuBar(&form);
    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    QAction* open = file->addAction(QStringLiteral("Открыть"));
    // Menu items carry their command number and topic as properties. The second item has no
    // command, so it can be found only by the item itself.
    open->setProperty("Command", 5);
    open->setProperty("HelpContext", 300);
    QAction* bare = file->addAction(QStringLiteral("Закрыть"));
    bare->setProperty("HelpContext", 301);
    auto* popup = new QMenu(&form);
    QAction* copy = popup->addAction(QStringLiteral("Копия"));
    copy->setProperty("Command", 9);
    copy->setProperty("HelpContext", 302);
    // The pop-up menu is handed over as a property holding a QObject pointer; the value type has
    // to match what is read back.
    form.setProperty("PopupMenu", QVariant::fromValue<QObject*>(popup));
    ToxForm ox(&form);

    auto menuRequest = [](int command, QAction* item) {
        THelpInfo info;
        info.menu = true;
        info.menuCommand = command;
        info.menuItem = item;
        return info;
    };
    // Command 5 is in the main menu, 0 with an item goes by the item, 9 is found in the pop-up
    // menu, and 77 belongs to no item and asks for nothing.
    struct Case {
        THelpInfo info;
        QList<int> topics;
    } cases[] = {
        {menuRequest(5, nullptr), {300}},
        {menuRequest(0, bare), {301}},
        {menuRequest(9, nullptr), {302}},
        {menuRequest(77, nullptr), {}},
    };
    for (const Case& c : cases) {
        HelpRecord record;
        ox.HandleHelp(c.info);
        EXPECT_EQ(record.topics(), c.topics) << c.info.menuCommand;
    }
}

// The field's own topic 55 wins over the form's 10. The key is sent to the field, as a user's key
// would be.
TEST_F(HelpForm, F1OpensTheTopicOfTheFocusedControl) {
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(10, 60, 100, 24);
    edit->setProperty("HelpContext", 55);
    showForm();
    edit->setFocus();
    HelpRecord record;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(edit, &f1);
    EXPECT_EQ(record.topics(), QList<int>{55});
}
