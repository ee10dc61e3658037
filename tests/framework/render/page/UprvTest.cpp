/*
 * Drives a page preview the way a user and its host program do, and checks what that leaves
 * behind. A test builds a small document with Show, then clicks, drags, presses keys or calls the
 * view directly. Results are read back from the document's fields, the selection, the printer's
 * marks and canvas, and the open editor. SetLock(true) has to come before the clicks where a
 * single click should open an editor or follow a link; without it the same clicks select, move and
 * resize fields. The fixture's clock, now, decides whether two clicks count as a double click.
 */
#include "PreviewFixture.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>

using namespace pagetest;

namespace {

class PageView : public PreviewTest {};

TEST_F(PageView, PageSettingsAddUpAndPaperSizeZeroKeepsTheDocuments) {
    qor::TDoc defaults;
    const int s = defaults.cmdCDF("Settings", "");
    defaults.GetDocFlds(s)->CreateInteger("LeftMargin", 5);
    defaults.GetDocFlds(s)->CreateInteger("PaperSize", 4);
    defaults.GetDocFlds(s)->CreateInteger("PaperWidth", 333);
    view.DefaultDoc = &defaults;
    view.BaseLeftMargin = 10;
    // The left margin adds up from three places: 10 from the view, 5 from the default document and
    // 3 from the page make 18. A PaperSize of 0 in the page does not override, so the default's 4
    // stands together with its width of 333.
    Show({{"Settings", {{"LeftMargin", I(3)}, {"PaperSize", I(0)}, {"VirtualMode", I(1)}}}});
    EXPECT_EQ(view.Printer->LeftMargin, 18);
    EXPECT_EQ(view.Printer->PaperSize, 4);
    EXPECT_EQ(view.Printer->PaperWidth, 333);
    EXPECT_TRUE(view.Printer->VirtualPaper);
    doc->GetDocFld("Settings")->SetInteger("PaperSize", 5);
    doc->GetDocFld("Settings")->SetInteger("VirtualMode", 0);
    // The settings were changed directly in the document, so the printer is prepared again before
    // it is asked for them. A PaperSize other than 0 now wins over the default's 4.
    view.PrinterPreparePrinter();
    EXPECT_EQ(view.Printer->PaperSize, 5);
    EXPECT_FALSE(view.Printer->VirtualPaper);
}

TEST_F(PageView, PrintLoadsTheDocumentDefaultsAndDrawsTheDemonstrationInDemoMode) {
    qor::TDoc defaults;
    const int s = defaults.cmdCDF("Settings", "");
    defaults.GetDocFlds(s)->CreateInteger("Pen", 1);
    defaults.GetDocFlds(s)->CreateInteger("PenColor", vcl::clRed);
    view.DefaultDoc = &defaults;
    // The page has no pen of its own, so the red outline checked below can come from the default
    // document alone. Enable 0 keeps the field off the page until demo mode is switched on.
    Show({{"A", At(10, 10, 20, 20, {{"Type", I(qor::ftShape)}, {"Shape", I(1)}, {"Enable", I(0)}})}});
    view.Printer->Preview();
    EXPECT_EQ(view.DocDraw().Data().DocPen.color, vcl::clRed);
    EXPECT_EQ(view.Printer->Canvas().pixel(10, 10), vcl::clWhite);  // not enabled: not drawn
    view.SetDemoMode(true);
    EXPECT_EQ(view.Printer->Canvas().pixel(10, 10), vcl::clRed);
    EXPECT_NE(view.Printer->Canvas().pixel(0, 100), vcl::clWhite);  // the ruler
}

TEST_F(PageView, EditingThenClickingAnotherFieldPostsAndCopiesToEqualFields) {
    view.SetLock(true);
    QStringList posted;
    view.OnFldPost = [&](QObject*, const QString& name) { posted << name; };
    Show({{"A", Edit(10, 10, "old")},
          {"B", Edit(10, 60, "b")},
          {"Copy", Box(100, 10, 60, 20, {{"Caption", S("")}, {"Equal", S("A")}})}});
    Click(20, 15);
    ASSERT_EQ(view.EditIndex, 0);
    auto* edit = qobject_cast<QTextEdit*>(view.Printer->Editor());
    ASSERT_NE(edit, nullptr);
    edit->setPlainText("new");
    // Leaving A by clicking B posts A first: its text goes into Caption, OnFldPost names it, and
    // the field whose Equal is "A" receives the same text. After that the editor opens on B, which
    // is why EditIndex is 1 and one name was posted.
    Click(20, 65);
    EXPECT_EQ(posted, QStringList({"A"}));
    EXPECT_EQ(doc->GetDocFld("A")->GetString("Caption", ""), "new");
    EXPECT_EQ(doc->GetDocFld("Copy")->GetString("Caption", ""), "new");
    EXPECT_EQ(view.EditIndex, 1);
    // The editor is over the field it edits.
    EXPECT_EQ(view.Printer->Editor()->y(), 60);
}

TEST_F(PageView, EditNextAndPrevWrapAndComeBackToTheOnlyEditableField) {
    view.SetLock(true);
    // B cannot take the focus, so stepping passes over it: next from 2 wraps to 0, and previous
    // from 0 wraps to 2.
    Show({{"A", Edit(10, 10, "a")}, {"B", Box(10, 40, 60, 20, {{"Focus", I(0)}})}, {"C", Edit(10, 70, "c")}});
    view.EditField(2);
    view.EditNext();
    EXPECT_EQ(view.EditIndex, 0);
    view.EditPrev();
    EXPECT_EQ(view.EditIndex, 2);
    // With A disabled and B unable to take the focus, C is the one field left. The step must come
    // round to it and open its editor again rather than search on without end or leave nothing
    // open.
    doc->GetDocFld("A")->SetInteger("Enable", 0);
    view.EditNext();
    EXPECT_EQ(view.EditIndex, 2);
    EXPECT_TRUE(view.Printer->IsEdit());
}

TEST_F(PageView, EditFieldOnTheFirstSelectedFieldOpensOverThatField) {
    Show({{"A", Edit(10, 10, "a")}, {"B", Edit(100, 100, "b")}});
    view.slNewfield(0);
    // The page is drawn again: the drawer's last field read is now B.
    view.Printer->Preview();
    // EditField has to read field 0 itself. If it relied on the field read last by the drawing,
    // the editor would open at B's (100, 100) instead of A's (10, 10).
    view.EditField(0);
    ASSERT_TRUE(view.Printer->IsEdit());
    EXPECT_EQ(view.Printer->Editor()->pos(), QPoint(10, 10));
}

TEST_F(PageView, LinksActionsAndHints) {
    TVarValue params(typMemo);
    TVMemo lines;
    lines.add("Description=Счёт");
    params.WAsMemo(lines);
    view.SetLock(true);
    QStringList got;
    QString link;
    view.OnLinkDoc = [&](QObject*, const QString& l, const rtl::StringList& p) {
        link = l;
        got = p.toStringList();
    };
    QString action = "none";
    view.OnAction = [&](QObject*, const QString& name) { action = name; };
    Show({{"L", Box(10, 10, 50, 20, {{"Link", S("inv.ppd")}, {"LinkParams", params}})},
          {"Act", Box(10, 50, 50, 20, {{"Action", I(1)}, {"Focus", I(1)}})}});
    Hover(20, 15);
    Click(20, 15);
    EXPECT_EQ(link, "inv.ppd");
    // The handler gets the field's own parameter lines first, followed by the link and the name of
    // the clicked field.
    EXPECT_EQ(got, QStringList({"Description=Счёт", "Link=inv.ppd", "FldName=L"}));
    Hover(20, 55);
    Click(20, 55);
    EXPECT_EQ(action, "Act");

    QString hint = "unset";
    view.OnHintFld = [&](QObject*, const QString& h) { hint = h; };
    // The rows run down the order in which a hint is chosen: the field's Hint, then the
    // Description line of its link parameters, then the link, and last the field's name.
    struct Case {
        std::vector<docsupport::Prop> props;
        const char* hint;
    } cases[] = {{{{"Hint", S("подсказка")}, {"Link", S("x")}}, "подсказка"},
                 {{{"Link", S("x")}, {"LinkParams", params}}, "Счёт"},
                 {{{"Link", S("x")}}, "x"},
                 {{}, "F"}};
    for (const Case& c : cases) {
        Show({{"F", c.props}});
        view.ShowHint(0);
        EXPECT_EQ(hint, QString::fromUtf8(c.hint));
    }
    // An index without a field still calls the handler, with an empty text, so that a hint shown
    // earlier goes away; the last row had left "F" here.
    view.ShowHint(-1);
    EXPECT_EQ(hint, "");
}

TEST_F(PageView, GridAndFieldsWithoutAPosition) {
    // Grid steps of zero or less are not taken over. Both steps stay at 8, and so do the printer's
    // dot distances.
    view.SetGridWidth(0);
    view.SetGridHeight(-3);
    EXPECT_EQ(std::tuple(view.GridWidth(), view.GridHeight(), view.Printer->HDots, view.Printer->VDots),
              std::tuple(8, 8, 8, 8));
    // A has a Left but no Top, so it has no place on the page. Neither slNewfield nor slAddField
    // may select it or give it a mark, which leaves B with the single mark.
    Show({{"A", {{"Type", I(qor::ftCaption)}, {"Left", I(5)}}}, {"B", Box(10, 10, 20, 20)}});
    view.slNewfield(0);
    view.slAddField(1);
    view.slAddField(0);
    EXPECT_EQ(Selected(), QStringList({"B"}));
    EXPECT_EQ(view.Printer->Marks().count(), 1);
}

TEST_F(PageView, DesignClicksSelectEditAndClear) {
    Show({{"A", Edit(10, 10, "a")}, {"B", Edit(10, 60, "b")}, {"C", Edit(100, 10, "c")}});
    Click(20, 15);
    EXPECT_EQ(Selected(), QStringList({"A"}));
    // Two clicks within the double-click time on the one selected field: its editor.
    now -= 0.8;
    Press(20, 15);
    Release(20, 15);
    EXPECT_EQ(view.EditIndex, 0);
    view.CancelEdit();
    // Shift-click toggles.
    Click(20, 65, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({"A", "B"}));
    // The first Shift-click adds C to the group and the second takes it out again.
    Click(110, 15, Qt::LeftButton, Qt::ShiftModifier);
    Click(110, 15, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QStringList({"A", "B"}));
    // One click on one of them keeps the group; a second quick one selects it alone.
    Click(20, 65);
    EXPECT_EQ(Selected(), QStringList({"A", "B"}));
    // The clock is set back so that the next click falls within the double-click time of the one
    // before. On a group this narrows the selection to B and opens no editor, unlike the double
    // click on a single selected field above.
    now -= 0.8;
    Click(20, 65);
    EXPECT_EQ(Selected(), QStringList({"B"}));
    EXPECT_EQ(view.EditIndex, -1);
    // Click and release on empty space clears.
    Click(250, 150);
    EXPECT_TRUE(Selected().isEmpty());
    // A right click on empty space asks for the service menu.
    int service = 0;
    // On empty space the handler still receives the document, but a null field and the index -1,
    // so a handler must test for them.
    view.OnServiceFld = [&](QObject*, qor::TDoc* d, qor::TDocFld* f, int index) {
        EXPECT_EQ(d, doc.get());
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(index, -1);
        ++service;
    };
    Click(250, 150, Qt::RightButton);
    EXPECT_EQ(service, 1);
}

TEST_F(PageView, BandSelectsWhatItCrossesOnlyDraggedRightAndDown) {
    Show({{"A", Box(10, 10, 20, 20)}, {"B", Box(50, 50, 20, 20)}, {"C", Box(200, 150, 20, 20)}});
    // The band from (5, 5) to (60, 60) covers A and cuts into B, which starts at 50; touching a
    // field is enough. C at (200, 150) stays outside.
    Press(5, 5);
    Drag(40, 40);
    Drag(60, 60);
    Release(60, 60);
    EXPECT_EQ(Selected(), QStringList({"A", "B"}));
    // This band also passes over B, but it is drawn up and to the left, so it selects nothing and
    // the earlier selection is gone.
    Press(100, 100);
    Drag(40, 40);
    Release(40, 40);
    EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(PageView, DragMovesMarksByTheGridAndTheReleaseWritesThePositions) {
    Show({{"A", Box(10, 10, 20, 20)}});
    view.SetGridWidth(8);
    view.SetGridHeight(8);
    int changes = 0;
    view.OnFldChange = [&](QObject*) { ++changes; };
    Press(13, 13);
    EXPECT_EQ(Selected(), QStringList({"A"}));
    // The pointer moves 17 pixels, which holds two whole grid steps of 8, so the mark goes from 10
    // to 26. During the drag the mark is what moves; the field's Left and Top are checked after
    // the release, which reports one change.
    Drag(30, 13);
    EXPECT_EQ(view.Printer->Marks().GetMark("A")->X, 26);
    Release(30, 13);
    EXPECT_EQ(Get("A", "Left"), 26);
    EXPECT_EQ(Get("A", "Top"), 10);
    EXPECT_EQ(changes, 1);
    // With Ctrl the drag resizes.
    now += 1;
    // The clock has moved on, so this press does not pair up with the previous one as a double
    // click. The field now spans 26 to 46, and a drag of 16 both ways takes its size from 20 to
    // 36.
    Press(30, 13);
    Drag(46, 29, Qt::ControlModifier);
    Release(46, 29);
    EXPECT_EQ(std::tuple(Get("A", "Width"), Get("A", "Height")), std::tuple(36, 36));
}

TEST_F(PageView, FillInClicks) {
    view.SetLock(true);
    int services = 0;
    Show({{"E", Edit(10, 10, "e")},
          {"S", Edit(10, 50, "s", {{"Service", I(1)}})},
          {"Off", Box(10, 90, 60, 20, {{"Enable", I(0)}, {"Focus", I(1)}})},
          {"Plain", Box(100, 10, 60, 20)}});
    // A right click without a service handler acts as a left click.
    Click(20, 15, Qt::RightButton);
    EXPECT_EQ(view.EditIndex, 0);
    view.CancelEdit();
    view.OnServiceFld = [&](QObject*, qor::TDoc*, qor::TDocFld* f, int index) {
        EXPECT_EQ(f, doc->GetDocFld("S"));
        EXPECT_EQ(index, 1);
        ++services;
    };
    // With a handler set, even a left click on a field marked Service goes to the handler and
    // opens no editor.
    Click(20, 55);
    EXPECT_EQ(services, 1);
    EXPECT_EQ(view.EditIndex, -1);
    // A disabled field clears the selection.
    view.slNewfield(0);
    Click(20, 95);
    EXPECT_TRUE(Selected().isEmpty());
    // Hovering highlights only usable fields; moves are ignored while a field is edited.
    Hover(20, 15);
    EXPECT_EQ(Selected(), QStringList({"E"}));
    Hover(110, 15);
    EXPECT_TRUE(Selected().isEmpty());
    // The same move over Plain cleared the selection a moment ago. With an editor open on E it
    // must change nothing, or the highlight would leave the field being edited.
    view.EditField(0);
    Hover(110, 15);
    EXPECT_EQ(Selected(), QStringList({"E"}));
}

TEST_F(PageView, PagesAreSwitchedOnWhenShownAndOffWhenReplacedOrCleared) {
    view.SetLock(true);
    Show({{"A", Box(10, 10, 20, 20)}});
    EXPECT_EQ(Get("A", "Turn"), 1);
    qor::TDoc* first = doc.release();
    // The old page is taken from the fixture and kept alive here, because the view still has to
    // switch it off when the next page arrives and the test reads it afterwards.
    std::unique_ptr<qor::TDoc> keep(first);
    Show({{"B", Box(10, 10, 20, 20)}});
    EXPECT_EQ(first->GetDocFld("A")->GetInteger("Turn", -1), 0);
    EXPECT_EQ(Get("B", "Turn"), 1);
    // The replaced page no longer calls the view.
    EXPECT_FALSE(first->OnClear);
    // OutsideTurnOff sends the switching off of B to the handler set below. Clearing the document
    // must call it once, while the field still exists.
    doc->GetDocFld("B")->CreateInteger("OutsideTurnOff", 1);
    int offs = 0;
    view.DocDraw().FldDraw().OutsideHandlers[qor::foTurnOff] = [&](qor::TAbstractDocDraw*) { ++offs; };
    doc->Clear();
    EXPECT_EQ(offs, 1);
}

TEST(PageViewLife, APageThatOutlivesItsViewCallsNoFreedView) {
    vcl::setPixelsPerInch(96);
    // The page is declared outside the inner block, so it outlives the view. The view must take
    // its OnClear handler off the page when it is destroyed; otherwise the Clear below would call
    // into freed memory.
    qor::TDoc page;
    {
        qor::TPPUPreview view;
        view.SetLock(true);
        view.SetDoc(&page);
    }
    EXPECT_FALSE(page.OnClear);
    page.Clear();
    vcl::setPixelsPerInch(0);
}

TEST_F(PageView, Keys) {
    Show({{"A", Box(50, 50, 20, 20,
                    {{"Type", I(qor::ftText)}, {"FloatHeight", I(-1)}, {"Caption", S("x")}, {"DY", I(10)}})},
          {"B", Box(150, 150, 20, 20)}});
    view.SetGridWidth(8);
    view.SetGridHeight(8);
    // F9 turns the height of the text field from 20 into 12, and the table below starts from that
    // value.
    Key(Qt::Key_F9);
    EXPECT_EQ(Get("A", "Height"), 12);
    view.slNewfield(0);
    // Each row starts from the result of the one before. A plain arrow moves by 1, Shift makes the
    // step the grid's 8 (50 to 58), and Ctrl changes the size instead of the place (width 20 to
    // 19).
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int left, top, width, height;
    } cases[] = {{Qt::Key_Right, {}, 51, 50, 20, 12},
                 {Qt::Key_Down, Qt::ShiftModifier, 51, 58, 20, 12},
                 {Qt::Key_Left, Qt::ControlModifier, 51, 58, 19, 12}};
    for (const Case& c : cases) {
        Key(c.key, c.mods);
        EXPECT_EQ(std::tuple(Get("A", "Left"), Get("A", "Top"), Get("A", "Width"), Get("A", "Height")),
                  std::tuple(c.left, c.top, c.width, c.height))
            << c.key;
    }
    // Insert and Delete move what lies right of or below the cursor.
    view.SetCursorPos(100, 100);
    // Ctrl works across the page and the plain key down it. A at 51 lies before the cursor at 100
    // and stays, while B goes from 150 to 151; Shift again takes steps of 8, so 151 becomes 159.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(std::tuple(Get("A", "Left"), Get("B", "Left")), std::tuple(51, 151));
    Key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Get("B", "Left"), 159);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Get("B", "Left"), 158);
    Key(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Get("B", "Left"), 150);
    Key(Qt::Key_Insert);
    EXPECT_EQ(std::tuple(Get("A", "Top"), Get("B", "Top")), std::tuple(58, 151));
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Get("B", "Top"), 143);
    // Enter edits the first selected.
    Key(Qt::Key_Return);
    EXPECT_EQ(view.EditIndex, 0);
    // Page Down scrolls one view height.
    view.CancelEdit();
    Key(Qt::Key_PageDown);
    // The scroll bar stops at its maximum, so a page with less than one view height left to scroll
    // ends there.
    EXPECT_EQ(view.verticalScrollBar()->value(),
              std::min(view.height(), view.verticalScrollBar()->maximum()));
}

TEST_F(PageView, TabInsideAnOpenEditorStepsTheViewsOwnTabDoesNot) {
    view.SetLock(true);
    Show({{"A", Edit(10, 10, "a")}, {"B", Edit(10, 50, "b")}});
    view.EditField(0);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, {});
    QApplication::sendEvent(view.Printer->Editor(), &tab);
    // Events are run before the check, so the step may take place after the key event itself has
    // returned.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.EditIndex, 1);
    QKeyEvent backTab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(view.Printer->Editor(), &backTab);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.EditIndex, 0);
    // Tab given to the view instead of the editor does not step on to B; it leaves no field being
    // edited.
    Key(Qt::Key_Tab);
    EXPECT_EQ(view.EditIndex, -1);
}

TEST_F(PageView, DragPastTheEdgeScrollsOncePerExcursion) {
    Show({{"A", Box(10, 10, 20, 20)}});
    QScrollBar* h = view.horizontalScrollBar();
    const int client = view.viewport()->width();
    Press(15, 15);
    // Going 5 pixels past the right edge scrolls by one view width, or as far as the bar allows.
    // Moving further out without coming back in must not scroll again, or each mouse move would
    // throw the page on.
    Drag(client + 5, 15);
    EXPECT_EQ(h->value(), std::min(client, h->maximum()));
    const int after = h->value();
    Drag(client + 10, 15);
    EXPECT_EQ(h->value(), after);
    Release(client + 10, 15);
}

TEST_F(PageView, TheCursorHoldsDocumentUnitsAtAnyZoom) {
    Show({{"A", Box(110, 10, 20, 20)}, {"B", Box(90, 10, 5, 5)}});
    view.Printer->SetZoom(150);
    // At 150 percent the pixels (150, 200) are (100, 133) in document units, with the fraction of
    // 133.33 dropped. The cursor widget itself stays at the pixels clicked.
    Click(150, 200);
    EXPECT_EQ(view.CursorPos(), QPoint(100, 133));
    EXPECT_EQ(view.Cursor->pos(), QPoint(150, 200));
    // The comparison is made in document units: A at 110 lies right of 100 and moves, B at 90 does
    // not. Measured against the pixel 150, A would have stayed too.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(std::tuple(Get("A", "Left"), Get("B", "Left")), std::tuple(111, 90));
}

}  // namespace

namespace {

TEST_F(PageView, SelectBringsTheLastFieldIntoView) {
    Show({{"Far", Box(400, 700, 10, 5)}});
    selection.add("Far");
    view.Select();
    EXPECT_EQ(view.Printer->Marks().count(), 1);
    EXPECT_EQ(view.CursorPos(), QPoint(400, 700));
    // The box, widened to 50 x 16, shows whole.
    const int top = view.verticalScrollBar()->value(), left = view.horizontalScrollBar()->value();
    EXPECT_LE(top, 700);
    EXPECT_GE(top + view.viewport()->height(), 716);
    EXPECT_LE(left, 400);
    EXPECT_GE(left + view.viewport()->width(), 450);
}

}  // namespace
