/*
 * Checks the visual side of a document window: turning pages, wheel scrolling, splitters and
 * hints, fitting a panel to its contents, check box marks and the back-side menu. Most tests share
 * a form with two pages whose boxes alternate between them by order number, so that a page turn
 * has to search for a box to edit. Others build their own widgets and call the window's handlers
 * directly or through its message filter. Widgets the window must find by itself are added before
 * PrepareForm, which puts the handlers on them.
 */
#include "DocWindowTestSupport.h"

#include "core/settings/Settings.h"
#include "core/ui/ColumnsGrid.h"
#include "platform/vcl/Component.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace docwindow_test;

namespace {

// Two pages: boxes of order 1, 3 and 5 on the first, 2 and 4 on the second.
class PagesForm : public TestForm {
  public:
    PagesForm() : TestForm(1) {
        pages = findChild<QStackedWidget*>();
        pages->addWidget(new QWidget(pages));
        // Renamed out of the way: under its usual name it would clash with the label of order 2
        // created below.
        box->setObjectName(u"dbeFV9"_s);
        for (int order = 1; order <= 5; ++order) {
            // Odd orders go to page 0, even ones to page 1; each box sits 30 pixels below the one
            // before it in order, so order 3 has its top at 90.
            auto* label = new TExtLabelVar(pages->widget(order % 2 == 1 ? 0 : 1));
            label->setObjectName(u"dbeFV"_s + QString::number(order));
            label->setGeometry(10, 30 * order, 80, 20);
        }
    }
    QStackedWidget* pages;
};

class PagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doc = new TestDoc(7);
        for (int order = 1; order <= 5; ++order) {
            // Order 2 reuses the value the document already has, so values[n - 1] belongs to order
            // n.
            auto* value = order == 2 ? doc->sender : new TValue(u"tzFV"_s + QString::number(order), doc,
                                                                {u"FV"_s + QString::number(order)});
            value->Description().ModeCode = order;
            value->SetState(fsEditable);
            values.push_back(value);
        }
        form.PrepareForm();
        form.BindDocument(doc);
        doc->BindControls(&form);
        form.resize(400, 400);
        form.show();
        form.activateWindow();
        QCoreApplication::processEvents();
    }
    // Searches both pages, whichever is on show.
    QWidget* box(int order) { return form.findChild<QWidget*>(u"dbeFV"_s + QString::number(order)); }
    // Edits the box of an order number on its page.
    void edit(int order) {
        // Switches the page directly and not through TurnNotebookPage, so the turn under test is
        // the first one the window handles.
        form.pages->setCurrentIndex(order % 2 == 1 ? 0 : 1);
        form.MyExtLabelClick(box(order));
    }
    Folders folders;
    PagesForm form;
    TestDoc* doc = nullptr;
    std::vector<TValue*> values;
};

TEST_F(PagesTest, TurningAPageRemembersTheBoxLeftAndFindsTheFirstBoxOfTheNewPage) {
    // Back to the first page from box 4: order 3 lies below 4 on that page.
    edit(4);
    ASSERT_TRUE(form.TurnNotebookPage(0));
    EXPECT_EQ(form.pages->currentIndex(), 0);
    // The index is the page: leaving page 1 stores box 4 there, to be restored on return.
    EXPECT_EQ(form.FPageFocus[1], box(4));
    EXPECT_EQ(form.FPageFocus[0], box(3));
    EXPECT_EQ(form.EditedValue(), values[2]);

    // The remembered box of the page comes back.
    ASSERT_TRUE(form.TurnNotebookPage(1));
    EXPECT_EQ(form.EditedValue(), values[3]);
}

TEST_F(PagesTest, TheSearchDownwardsWrapsFromTheLastOrderNumber) {
    values[0]->SetState(fsReadOnly);  // order 1, below box 2, is not editable: the search wraps to 5
    edit(2);
    form.TurnNotebookPage(0);
    EXPECT_EQ(form.FPageFocus[0], box(5));
    EXPECT_EQ(form.EditedValue(), values[4]);
}

TEST_F(PagesTest, AHiddenRememberedBoxGivesWayToTheFirstBoxUpwards) {
    edit(5);
    form.TurnNotebookPage(1);
    // Page 0 remembers box 5, which can no longer take the focus.
    box(5)->hide();
    form.TurnNotebookPage(0);
    // Order 1 and not 3: when the remembered box is hidden, the search starts from the lowest
    // order of the page.
    EXPECT_EQ(form.EditedValue(), values[0]);
}

TEST_F(PagesTest, APageWithoutAnEditableBoxKeepsNoFocus_AndNothingMovesDuringAnAutosave) {
    // Orders 1, 3 and 5, that is, the whole first page.
    for (int i : {0, 2, 4})
        values[size_t(i)]->SetState(fsReadOnly);
    edit(2);
    form.TurnNotebookPage(0);
    EXPECT_EQ(form.FPageFocus[0], nullptr);
    EXPECT_EQ(form.EditedValue(), nullptr);

    form.TurnNotebookPage(1);
    EXPECT_EQ(form.EditedValue(), values[1]);
    values[0]->SetState(fsEditable);
    // Forgets the box of the page, so the turn has to search again.
    form.FPageFocus[0] = nullptr;
    form.FAutoSaving = true;
    form.TurnNotebookPage(0);
    form.FAutoSaving = false;
    EXPECT_EQ(form.pages->currentIndex(), 0);
    EXPECT_EQ(form.EditedValue(), nullptr);  // committed, nothing focused
    // The search still ran and its result is remembered, although no box was opened for editing.
    EXPECT_EQ(form.FPageFocus[0], box(1));
}

TEST_F(PagesTest, TheWheelScrollsByTheIncrementOrBy120WithCtrl) {
    // The window puts its handlers on the scroll boxes it finds when it is loaded.
    PagesForm other;
    auto* otherArea = new QScrollArea(other.pages->widget(0));
    otherArea->setWidget(new QWidget);
    otherArea->widget()->setMinimumSize(100, 2000);
    otherArea->setGeometry(0, 0, 150, 150);
    other.PrepareForm();
    other.resize(400, 400);
    other.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = otherArea->verticalScrollBar();
    // Differs from the fixed 120 of Ctrl, so the result tells which amount was used.
    bar->setSingleStep(17);
    ASSERT_TRUE(bar->isVisible());
    struct Case {
        Qt::KeyboardModifiers shift;
        bool down;
        int moved;
        bool handled;
    };
    for (const Case& c : {Case{{}, true, 17, true}, Case{{}, false, -17, true},
                          Case{Qt::ControlModifier, true, 120, true}, Case{Qt::ControlModifier, false, -120, true},
                          Case{Qt::ShiftModifier, true, 0, false},
                          Case{Qt::ControlModifier | Qt::ShiftModifier, false, 0, false}}) {
        // Leaves room for 120 either way in contents 2000 high.
        bar->setValue(500);
        // Starts as the opposite of the expected answer, so the check passes only if the handler
        // sets it.
        bool handled = !c.handled;
        if (c.down)
            other.ScrollBoxWheelDown(otherArea, c.shift, {}, handled);
        else
            other.ScrollBoxWheelUp(otherArea, c.shift, {}, handled);
        EXPECT_EQ(bar->value(), 500 + c.moved) << int(c.shift) << c.down;
        EXPECT_EQ(handled, c.handled) << int(c.shift) << c.down;
    }
    // Through the wheel itself; the scroll box does not scroll on its own besides.
    bar->setValue(500);
    // One notch down is an angle of -120. The expected 517 is 500 plus one step of 17; scrolling
    // by the area itself on top of that would go further.
    QWheelEvent wheel(QPointF(5, 5), otherArea->viewport()->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(otherArea->viewport(), &wheel);
    EXPECT_EQ(bar->value(), 517);
}

TEST_F(PagesTest, TheMessageFilterSendsTheWheelToAMemoAGridOrTheScrollBox) {
    PagesForm other;
    auto* area = new QScrollArea(other.pages->widget(0));
    auto* inside = new QWidget;
    inside->setMinimumSize(100, 2000);
    auto* memo = new QPlainTextEdit(inside);
    memo->setGeometry(0, 0, 90, 60);
    // Three lines: from the first the caret can still move down, from the last it cannot.
    memo->setPlainText(u"1\n2\n3"_s);
    auto* columns = new TColumnsGrid(inside);
    columns->setGeometry(0, 100, 90, 60);
    area->setWidget(inside);
    area->setGeometry(0, 0, 150, 150);
    other.PrepareForm();
    other.resize(400, 400);
    other.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = area->verticalScrollBar();
    bar->setSingleStep(17);
    // One notch downwards; the event goes straight to the filter, so its position need not match
    // the widget.
    auto wheelDown = [](Qt::KeyboardModifiers shift = {}) {
        return QWheelEvent(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton, shift, Qt::NoScrollPhase,
                           false);
    };
    // In a memo the wheel moves the caret a line; on the last line it scrolls the box instead.
    memo->setFocus();
    memo->moveCursor(QTextCursor::Start);
    bar->setValue(0);
    QWheelEvent down = wheelDown();
    EXPECT_TRUE(other.AppMessage(memo, &down));
    EXPECT_EQ(memo->textCursor().blockNumber(), 1);
    EXPECT_EQ(bar->value(), 0);
    memo->moveCursor(QTextCursor::End);
    // The caret is already on the last line, so the same event now moves the box from 0 to 17.
    EXPECT_TRUE(other.AppMessage(memo, &down));
    EXPECT_EQ(bar->value(), 17);
    // A grid of columns always takes the wheel itself.
    EXPECT_FALSE(other.AppMessage(columns, &down));
}

TEST_F(PagesTest, OverADroppedComboTheWheelMovesItsSelection) {
    auto* combo = new QComboBox(form.pages->widget(0));
    combo->addItems({u"a"_s, u"b"_s, u"c"_s});
    combo->setCurrentIndex(1);
    combo->show();
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    // The handlers below get no scroll box, so the dropped list has to be recognised by the focus.
    combo->view()->setFocus();
    bool handled = false;
    form.ScrollBoxWheelDown(nullptr, {}, {}, handled);
    EXPECT_TRUE(handled);
    form.ScrollBoxWheelUp(nullptr, {}, {}, handled);
    form.ScrollBoxWheelUp(nullptr, {}, {}, handled);
    combo->hidePopup();
    // From index 1, one notch down and two up should end at 0.
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(PagesTest, ATopSplitterGrowsItsPanel_SideSplittersOnlyShowTheHintAgain) {
    // The fixture does not create the settings, so this test makes and destroys its own; the hint
    // depends on one of them.
    CreateSettings();
    Settings()->Documents->ViewBlueHint->Value = true;
    auto* panel = new QFrame(form.pages->widget(0));
    panel->setGeometry(0, 0, 200, 100);
    auto* splitter = new QFrame(panel);
    splitter->setGeometry(0, 50, 200, 3);
    int size = 0;
    bool accept = true;
    // The request notes the splitter's top, 50, as the start of the move.
    form.SplitterCanResize(splitter, size, accept);
    EXPECT_EQ(form.FSplitterTop, 50);
    splitter->move(0, 80);
    form.SplitterMoved(splitter);
    // The splitter went from 50 to 80, so its parent panel grows by 30, from 100 to 130.
    EXPECT_EQ(panel->height(), 130);
    // Cleared after use; this is why a further move without a request adds nothing.
    EXPECT_EQ(form.FSplitterTop, 0);
    form.SplitterMoved(splitter);  // no resize request before: no growth
    EXPECT_EQ(panel->height(), 130);

    // The part before the bar is the short hint; the hint window shows the part after it.
    box(1)->setToolTip(u"Графа 1|Подробно"_s);
    form.ShowBoxHint(box(1));
    ASSERT_NE(form.FHintWindow, nullptr);
    EXPECT_TRUE(form.FHintWindow->isVisible());
    EXPECT_EQ(form.FHintWindow->text(), u"Подробно"_s);
    form.EditorExit(form.FEditor);  // leaving an editor closes the hint and clears it
    EXPECT_FALSE(form.FHintWindow->isVisible());
    EXPECT_TRUE(form.FHintWindow->text().isEmpty());
    // Moving a side splitter brings the hint back and leaves the panel's height alone.
    form.SideSplitterMoved(splitter);
    EXPECT_TRUE(form.FHintWindow->isVisible());
    EXPECT_EQ(panel->height(), 130);
    DestroySettings();
}

TEST(DocShrinkToFitTest, ThePanelClosesItsGapAndTheBoxesBelowFollow) {
    struct Case {
        const char* what;
        int childBottom;  // of the panel's one visible child
        bool panelHidden;
        int height, belowTop;
    };
    // The panel: top 10, height 100 (bottom 110); a box below at 120, one beside it at 10.
    const Case cases[] = {{"8 spare: unchanged", 92, false, 100, 120},
                          {"30 spare: 25 less", 70, false, 75, 95},
                          {"hidden: its whole height", 70, true, 0, 20},
                          {"children below the bottom: it grows", 130, false, 135, 155}};
    for (const Case& c : cases) {
        QWidget holder;
        auto* parent = new QWidget(&holder);
        parent->setGeometry(0, 0, 300, 400);
        // Marks the parent as aligned, which keeps its height at 400 in each case.
        parent->setProperty("Align", 1);
        auto* panel = new QFrame(parent);
        panel->setGeometry(0, 10, 200, 100);
        auto* child = new QWidget(panel);
        child->setGeometry(0, 10, 50, c.childBottom - 10);
        auto* hiddenChild = new QWidget(panel);
        // Ends at 310, far below the others; counting it would make the panel grow.
        hiddenChild->setGeometry(0, 10, 50, 300);
        hiddenChild->hide();
        auto* below = new QWidget(parent);
        below->setGeometry(0, 120, 50, 30);
        auto* beside = new QWidget(parent);
        // Starts level with the panel and not below it, so it must stay where it is.
        beside->setGeometry(210, 10, 50, 150);
        // The holder is never shown, so isVisible() is false for all these widgets; only an
        // explicit hide tells the hidden ones apart.
        panel->setVisible(!c.panelHidden);
        TestForm form(1);
        form.ShrinkToFit(panel);
        EXPECT_EQ(panel->height(), c.height) << c.what;
        EXPECT_EQ(below->y(), c.belowTop) << c.what;
        EXPECT_EQ(beside->y(), 10) << c.what;
        EXPECT_EQ(parent->height(), 400) << c.what;  // aligned: its size is not its own
    }
    // A parent without alignment follows: its lowest child is then the box beside, ending at 160.
    QWidget holder;
    auto* parent = new QWidget(&holder);
    parent->setGeometry(0, 0, 300, 400);
    auto* panel = new QFrame(parent);
    panel->setGeometry(0, 10, 200, 100);
    (new QWidget(panel))->setGeometry(0, 10, 50, 60);
    (new QWidget(parent))->setGeometry(210, 10, 50, 150);
    TestForm form(1);
    form.ShrinkToFit(panel);
    EXPECT_EQ(panel->height(), 75);
    // The box beside ends at 10 + 150 = 160, and the same margin of 5 gives 165.
    EXPECT_EQ(parent->height(), 165);
}

TEST_F(PagesTest, CheckBoxMarkLabelClickAndEditorEnter) {
    auto* check = new QCheckBox(form.pages->widget(0));
    check->setObjectName(u"dbeFVCHK"_s);
    check->setGeometry(20, 300, 60, 20);
    form.InvertCheckBoxFrame(check);
    auto* mark = form.pages->widget(0)->findChild<QFrame*>(u"_FocusFramedbeFVCHK"_s);
    ASSERT_NE(mark, nullptr);
    // The mark extends 2 pixels beyond the check box on each side: 20 - 2 = 18 for the left edge,
    // 60 + 4 = 64 for the width.
    EXPECT_EQ(mark->geometry(), QRect(18, 298, 64, 24));
    // The second call takes the mark away, and at once: no events are processed before the lookup.
    form.InvertCheckBoxFrame(check);
    EXPECT_EQ(form.pages->widget(0)->findChild<QFrame*>(u"_FocusFramedbeFVCHK"_s), nullptr);

    auto* panel = new QFrame(form.pages->widget(0));
    auto* label = new QLabel(u"Подпись"_s, panel);
    auto* loose = new QLabel(u"Без панели"_s, form.pages->widget(0));
    QObject* clicked = nullptr;
    form.SetOnClick(panel, [&](QObject* sender) { clicked = sender; });
    // The parent of this label has no click handler, so nothing happens.
    form.LabelClick(loose);
    EXPECT_EQ(clicked, nullptr);
    form.LabelClick(label);
    // The click on the label runs the handler of its panel, and the sender is the panel and not
    // the label.
    EXPECT_EQ(clicked, panel);
}

// The back-side popup of a printable kind: a heading, the commands of the kinds.
class BackMenuForm : public TestForm {
  public:
    BackMenuForm() : TestForm(1) {
        back = findChild<QMenuBar*>()->addAction(u"Оборот"_s);
        // The window finds the menu entry and the popup by these object names.
        back->setObjectName(u"mnuBack"_s);
        list = new QMenu(this);
        list->setObjectName(u"mnuBackList"_s);
        // Each entry but the last usable pair of 0 and 5 lacks one condition: 1 is disabled, 2 is
        // hidden, 3 has no handler, and the first 5 is hidden too.
        const struct {
            int tag;
            bool visible, enabled, handler;
        } items[] = {{0, true, true, true}, {1, true, false, true}, {2, false, true, true},
                     {3, true, true, false}, {5, false, true, true}, {5, true, true, true}};
        for (const auto& i : items) {
            QAction* item = list->addAction(u"Графа"_s);
            vcl::setTag(item, i.tag);
            item->setVisible(i.visible);
            item->setEnabled(i.enabled);
            // An empty slot is enough, as it is the connection that counts.
            if (i.handler)
                QObject::connect(item, &QAction::triggered, [] {});
        }
    }
    QAction* back;
    QMenu* list;
};

TEST(DocBackMenuTest, CommandsByKindAndTheHeading) {
    Folders folders;
    BackMenuForm form;
    form.FDocKind = 0;
    form.PrepareForm();
    form.BuildMenuItems();
    ASSERT_EQ(form.FBackPopup, form.list);
    ASSERT_EQ(form.FBackMenuItem, form.back);
    const QList<QAction*> items = form.list->actions();
    // The window puts a heading in front, so the first command has moved from index 0 to 1.
    EXPECT_EQ(form.BackCommandOfKind(0), items[1]);
    // Disabled, hidden, without a handler, and not in the list at all; each gives null.
    for (int kind : {1, 2, 3, 4})
        EXPECT_EQ(form.BackCommandOfKind(kind), nullptr) << kind;
    // Index 5 holds the hidden entry of the same kind; the search passes it and takes the visible
    // one.
    EXPECT_EQ(form.BackCommandOfKind(5), items[6]);

    QAction* heading = items[0];
    EXPECT_EQ(heading->objectName(), u"mnuBackCaption"_s);
    int height = 0;
    int width = 0;
    // Only the heading is measured specially: as high as the main menu and as wide as its text in
    // bold. A false answer for a command leaves it to the normal measuring.
    ASSERT_TRUE(form.BackMenuMeasureItem(heading, height, width));
    QFont bold = form.list->font();
    bold.setBold(true);
    EXPECT_EQ(height, form.FMainMenu->sizeHint().height());
    EXPECT_EQ(width, QFontMetrics(bold).horizontalAdvance(u"Заполнение граф   Alt+O"_s));
    EXPECT_FALSE(form.BackMenuMeasureItem(items[1], height, width));
    QColor background;
    QColor color;
    QFont font;
    ASSERT_TRUE(form.BackMenuItemParams(heading, background, font, color));
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(background, form.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(color, form.palette().color(QPalette::Active, QPalette::HighlightedText));
    // The heading is painted into an image so that single pixels can be compared.
    QImage face(200, 20, QImage::Format_RGB32);
    {
        // The braces end the painter before the pixels are read.
        QPainter painter(&face);
        ASSERT_TRUE(form.BackMenuDrawItem(&painter, heading, face.rect()));
    }
    EXPECT_EQ(face.pixel(1, 1), background.rgb());
    // The face is 20 pixels high, so rows 18 and 19 are its last two: a dark line and a light line
    // under the highlighted ground.
    EXPECT_EQ(face.pixel(2, 18), form.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(face.pixel(2, 19), form.palette().color(QPalette::Light).rgb());
}

TEST(DocBackMenuTest, AltOOpensThePopupUnderTheBox_TheMenuAtTheWindowCorner) {
    Folders folders;
    BackMenuForm form;
    form.FDocKind = 0;
    form.PrepareForm();
    form.BuildMenuItems();
    // Away from the screen's corner, so that window and screen coordinates differ.
    form.move(20, 20);
    form.resize(300, 300);
    form.show();
    form.activateWindow();
    auto* edit = new QLineEdit(form.box->parentWidget());
    edit->setGeometry(40, 60, 80, 20);
    edit->show();
    edit->setFocus();
    QCoreApplication::processEvents();
    // The popup is placed by the focused control, so the position check below means nothing
    // without this focus.
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_O, Qt::AltModifier, u"o"_s);
    EXPECT_TRUE(form.AppMessage(edit, &alt));
    EXPECT_TRUE(form.list->isVisible());
    // The popup's corner is at the lower left of the line edit, in screen coordinates.
    EXPECT_EQ(form.list->pos(), edit->mapToGlobal(QPoint(0, edit->height())));
    form.list->hide();
    // Opened through the menu entry, the popup goes to the top left of the window's client area
    // instead.
    form.back->trigger();
    EXPECT_EQ(form.list->pos(), form.mapToGlobal(QPoint(0, 0)));
    form.list->hide();
}

}  // namespace
