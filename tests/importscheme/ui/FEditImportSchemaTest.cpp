// The designer's main window as a user works it: opened on a scheme and a workbook, its actions
// triggered, its grid and tree clicked and keyed, its questions answered by the scripted user.
#include "importscheme/ui/FEditImportSchema.h"

#include "framework/gridviews/dxDBGrid.h"
#include "importscheme/TextDataSet.h"
#include "importscheme/ui/SchemaTree.h"
#include "importscheme/ui/SheetGrid.h"
#include "platform/vcl/DataSource.h"
#include "platform/vcl/DialogsHost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "../Workbooks.h"
#include "SchemeFixture.h"
#include "support/FormScript.h"
#include "support/UrlRecorder.h"

namespace {

QStringList tabTexts(const QTabBar* bar) {
    QStringList texts;
    for (int i = 0; i < bar->count(); ++i)
        texts << bar->tabText(i);
    return texts;
}

QStringList nodeTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    // Direct children only; the members of a group do not appear in its parent's list.
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// The scripted user's answer to a file dialog: the file chosen.
std::function<void(QDialog&)> choose(const QString& file) {
    // The name is captured by value because the step runs later, when the caller's string may be
    // gone.
    return [file](QDialog& d) {
        // The cast is unchecked, so this step must be queued where a file dialog comes next.
        static_cast<QFileDialog&>(d).selectFile(file);
        d.accept();  // public on QDialog only
    };
}

// Opens the window on files in a temporary folder and answers its dialogs from a queue. Answers
// are queued first, then the command is triggered, since the dialog opens and closes inside that
// call.
class Designer : public ::testing::Test {
  protected:
    // An empty name stands for no file. Both names are set before the window is shown and
    // activated. Messages about bad files come up during this call, so their answers must be
    // queued before it.
    TfrmEditImportSchema& open(const QString& scheme, const QString& origin) {
        form_ = std::make_unique<TfrmEditImportSchema>();
        form_->SetSchemaFileName(scheme);
        form_->SetOriginFileName(origin);
        form_->resize(1000, 700);
        form_->show();
        form_->Activate();
        return *form_;
    }
    // Returns after the action's handler has finished, including any dialog it ran.
    void trigger(const char* action) { form_->Action(QString::fromLatin1(action))->trigger(); }
    TSchemaTree* tree() const { return form_->Tree(); }
    QStringList topNodes() const {
        QStringList texts;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            texts << tree()->topLevelItem(i)->text(0);
        return texts;
    }
    void selectNodes(const std::vector<TSchemaItem*>& items) {
        tree()->clearSelection();
        for (TSchemaItem* item : items) {
            QTreeWidgetItem* node = tree()->NodeOf(item);
            // A fatal failure here leaves this helper only; the calling test goes on.
            ASSERT_NE(node, nullptr);
            // The Select flag adds the node to those already selected, where a plain
            // setCurrentItem would replace them. The last item given ends up current.
            tree()->setCurrentItem(node, 0, QItemSelectionModel::Select);
        }
    }
    // The fixture's scheme with a block of two rows in NAME, saved.
    QString savedScheme(SchemeFixture& s) {
        // The numbers are left, top, right, bottom: column 2, rows 2 to 3. The block goes after
        // those the test has already put into the field, so their indexes hold.
        s.block(s.field(s.goods, 0), 2, 2, 2, 3)->SetCaption("имена");
        const QString file = dir_.filePath("goods.ims");
        s.schema.SaveToFile(file);
        return file;
    }
    void expertOn() {
        // Switching the mode on asks a question, so the answer is queued before the action.
        user_.press("Да");
        trigger("aExpertMode");
        ASSERT_TRUE(form_->ExpertMode());
    }

    // Members are destroyed from the last to the first: the window goes while the scripted user
    // and the dialogs' host still exist, and the folder with its files goes last.
    QTemporaryDir dir_;
    vcl::DialogsHost host_;
    form_script::FormScript user_;
    std::unique_ptr<TfrmEditImportSchema> form_;
};

TEST_F(Designer, StartsWithoutNamesOnOneEmptySheetAndTheHolders) {
    TfrmEditImportSchema& f = open({}, {});
    EXPECT_EQ(tabTexts(f.SheetTabs()), QStringList{"ЛИСТ 1"});
    // One heading column and one heading row around a single empty cell.
    EXPECT_EQ(f.Grid()->ColCount(), 2);
    EXPECT_EQ(f.Grid()->RowCount(), 2);
    EXPECT_TRUE(f.Grid()->Cells(1, 1).isEmpty());
    EXPECT_EQ(topNodes(), QStringList{"Неприсоединенные поля"});
    EXPECT_EQ(f.windowTitle(), "Редактор схемы импорта");
    EXPECT_FALSE(f.Changed());

    // a new range lands in the ranges' holder; its dialog's cancel takes it away again
    user_.press("Отмена");
    trigger("aAddRange");
    EXPECT_EQ(f.Schema().UnassignedRanges()->Areas().Count(), 0);
    // The cancelled range no longer exists, so the selection must not stay on it; it rests on the
    // holder's table.
    EXPECT_EQ(f.SelectedItem(), f.Schema().UnassignedTable());
    user_.press("OK");
    trigger("aAddRange");
    ASSERT_EQ(f.Schema().UnassignedRanges()->Areas().Count(), 1);
    // The holder's first child is the holder of the ranges, and the new range hangs under that.
    EXPECT_EQ(nodeTexts(tree()->topLevelItem(0)->child(0)), QStringList{"область 1"});
    EXPECT_EQ(f.SelectedItem(), f.Schema().UnassignedRanges()->Areas().Items(0));
    EXPECT_TRUE(f.Changed());
    EXPECT_EQ(user_.asked().back().sort, "frmEditRange");
}

TEST_F(Designer, ShowsTheWorkbooksSheetsNumbered) {
    // the rows are filled under a progress on the status bar, which lets events through
    int progressSeen = 0;
    // A zero timer ticks whenever events are processed. The test body runs no event loop of its
    // own, so a tick during open() proves that loading lets events through.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The pointer is still null while the window is being constructed, so a tick that early
        // has to be passed over.
        if (form_ && form_->findChild<QWidget*>("StatusProgress"))
            ++progressSeen;
    });
    watch.start(0);
    TfrmEditImportSchema& f = open({}, workbook("rows40.xls"));
    watch.stop();
    EXPECT_GT(progressSeen, 0);
    EXPECT_EQ(tabTexts(f.SheetTabs()), QStringList{" Лист1 "});
    // The sheet's name keeps its trailing "$", while the tab drops it and pads the caption with
    // spaces.
    EXPECT_EQ(f.CurrentSheet(), "Лист1$");
    TSheetGrid* g = f.Grid();
    // Two data columns plus the column of row numbers make 3; 40 rows plus the heading row make
    // 41. Cell (1, 1) is therefore the sheet's first cell.
    EXPECT_EQ(g->ColCount(), 3);
    EXPECT_EQ(g->RowCount(), 41);
    EXPECT_EQ(g->Cells(1, 0), "1");
    EXPECT_EQ(g->Cells(2, 0), "2");
    EXPECT_EQ(g->Cells(0, 40), "40");
    EXPECT_EQ(g->Cells(1, 1), "Номер");
    EXPECT_EQ(g->Cells(2, 4), "c");
    EXPECT_EQ(g->ColWidths(0), 35);
    // the zoom box sizes the cells
    auto* zoom = f.findChild<QComboBox*>("cbZoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->toolTip(), "Масштаб оригинала");
    // Each tuple is the box's index, the width of a data column, the row height and the width of
    // the number column. Widths for indexes 0 to 3 run 100, 75, 50, 25, but the heights 17, 10, 8,
    // 4 do not shrink in step, so they cannot be derived from the widths.
    for (auto [index, col, row, first] :
         {std::tuple{2, 50, 8, 15}, {3, 25, 4, 7}, {1, 75, 10, 20}, {0, 100, 17, 30}}) {
        zoom->setCurrentIndex(index);
        EXPECT_EQ(g->ColWidths(2), col) << index;
        EXPECT_EQ(g->DefaultRowHeight(), row) << index;
        EXPECT_EQ(g->ColWidths(0), first) << index;
    }
    // the progress has gone and given its panel back
    EXPECT_EQ(f.findChild<QWidget*>("StatusProgress"), nullptr);
    EXPECT_TRUE(f.StatusPanel(0)->text().isEmpty());
}

TEST_F(Designer, ExpertModeAsksFirstAndShowsTheTableAndFieldActions) {
    TfrmEditImportSchema& f = open({}, {});
    EXPECT_FALSE(f.Action("aAddDataSetArea")->isVisible());
    user_.press("Нет");
    trigger("aExpertMode");
    EXPECT_FALSE(f.ExpertMode());
    // Triggering a checkable action flips its mark before the handler runs, so a refusal has to
    // take the mark off again.
    EXPECT_FALSE(f.Action("aExpertMode")->isChecked());
    EXPECT_EQ(user_.asked().back().text,
              "Расширенный режим редактирования\nпозволяет изменять параметры таблиц "
              "и полей.\nВы уверены что Вам это действительно необходимо?");
    expertOn();
    EXPECT_TRUE(f.Action("aExpertMode")->isChecked());
    for (const char* name : {"aAddDataSetArea", "aEditDataSetArea", "aAddFieldArea", "aEditFieldArea"})
        EXPECT_TRUE(f.Action(name)->isVisible()) << name;
    trigger("aExpertMode");  // off without a question
    EXPECT_FALSE(f.ExpertMode());
    // One question was refused and one accepted; leaving the mode added none.
    EXPECT_EQ(user_.asked().size(), 2u);
}

TEST_F(Designer, ActionsFollowTheTreeSelection) {
    SchemeFixture s;
    TFieldArea* name = s.field(s.goods, 0);
    s.block(name, 1, 2, 1, 3);
    s.block(name, 2, 2, 2, 3);
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    // The window has its own schema, loaded from the file. Items of the fixture's schema are not
    // in its tree, so they are looked up again here by position.
    TFieldArea* loaded = f.Schema().Areas().Items(0)->Areas().Items(0);
    selectNodes({loaded->Areas().Items(0), loaded->Areas().Items(1)});
    // The refresh is called directly, so the checks do not depend on when the window would do it
    // by itself.
    f.UpdateActions();
    EXPECT_TRUE(f.Action("aGroupRanges")->isEnabled());
    EXPECT_FALSE(f.Action("aUnGroupRanges")->isEnabled());
    EXPECT_TRUE(f.Action("aDelArea")->isEnabled());
    // siblings only: a node of another parent drops the others
    selectNodes({loaded->Areas().Items(0), loaded});
    // The field was selected last and wins over its own range, which is dropped.
    EXPECT_EQ(tree()->SelectedItems(), std::vector<TSchemaItem*>{loaded});
    f.UpdateActions();
    // Outside expert mode a field can be neither deleted nor edited, but it can still be looked up
    // in the results.
    EXPECT_FALSE(f.Action("aDelArea")->isEnabled());
    EXPECT_FALSE(f.Action("aEditArea")->isEnabled());
    EXPECT_TRUE(f.Action("aFindResult")->isEnabled());
    EXPECT_EQ(f.StatusPanel(1)->text(), loaded->Describe());
}

TEST_F(Designer, NewSchemaKeepsTablesAndFieldsOutsideExpertMode) {
    SchemeFixture s;
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    user_.press("Отмена");
    trigger("aClearAll");
    // The single range is the one savedScheme() added; a cancelled question leaves it in place.
    EXPECT_EQ(f.Schema().Areas().Items(0)->Areas().Items(0)->Areas().Count(), 1);
    EXPECT_EQ(user_.asked().back().text, "Создать новую схему?");
    user_.press("OK");
    trigger("aClearAll");
    // Two tables and the first table's two fields remain, while the ranges are gone: outside
    // expert mode a new scheme empties the fields but keeps the structure.
    ASSERT_EQ(f.Schema().Areas().Count(), 2);
    EXPECT_EQ(f.Schema().Areas().Items(0)->Areas().Count(), 2);
    EXPECT_EQ(f.Schema().Areas().Items(0)->Areas().Items(0)->Areas().Count(), 0);
    expertOn();
    user_.press("OK");
    trigger("aClearAll");
    // In expert mode the same command drops the tables too and leaves just the holder's node.
    EXPECT_EQ(f.Schema().Areas().Count(), 0);
    EXPECT_EQ(topNodes(), QStringList{"Неприсоединенные поля"});
    // Clearing does not forget the file name.
    EXPECT_EQ(f.SchemaFileName(), dir_.filePath("goods.ims"));
}

TEST_F(Designer, DeletingAsksAndTakesTheNodesFromTheLast) {
    SchemeFixture s;
    s.block(s.field(s.goods, 1), 1, 2, 1, 3)->SetCaption("кол");
    s.block(s.field(s.goods, 1), 3, 2, 3, 3)->SetCaption("кол2");
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    TFieldArea* qty = f.Schema().Areas().Items(0)->Areas().Items(1);
    selectNodes({qty->Areas().Items(0)});
    user_.press("Отмена");
    trigger("aDelArea");
    // A single item is named in the question by its caption; several get the general wording
    // below.
    EXPECT_EQ(user_.asked().back().text, "Удалить \"кол\"?");
    EXPECT_EQ(qty->Areas().Count(), 2);
    // Selected in reverse order on purpose. Removing item 0 first would shift the other one to
    // index 0, so a deletion working by remembered positions could miss it.
    selectNodes({qty->Areas().Items(1), qty->Areas().Items(0)});
    user_.press("OK");
    trigger("aDelArea");
    EXPECT_EQ(user_.asked().back().text, "Удалить выделенные объекты?");
    EXPECT_EQ(qty->Areas().Count(), 0);
    // The first table's second child is the node of the field whose ranges were deleted; it stays,
    // without children.
    EXPECT_EQ(nodeTexts(tree()->topLevelItem(0)->child(1)), QStringList{});
    EXPECT_TRUE(f.Changed());

    // a table in expert mode goes with its fields and their ranges
    expertOn();
    // The question for this deletion is answered by the OK queued next; the second table and the
    // holder's node must survive it.
    selectNodes({f.Schema().Areas().Items(0)});
    user_.press("OK");
    trigger("aDelArea");
    EXPECT_EQ(f.Schema().Areas().Count(), 1);
    EXPECT_EQ(topNodes(), (QStringList{"Цены", "Неприсоединенные поля"}));
}

TEST_F(Designer, GroupingOpensTheGroupDialogAndItsCancelUngroups) {
    SchemeFixture s;
    TFieldArea* qty = s.field(s.goods, 1);
    s.block(qty, 1, 2, 1, 3)->SetCaption("а");
    s.block(qty, 3, 2, 3, 3)->SetCaption("б");
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    TFieldArea* loaded = f.Schema().Areas().Items(0)->Areas().Items(1);
    selectNodes({loaded->Areas().Items(0), loaded->Areas().Items(1)});
    user_.press("Отмена");
    trigger("aGroupRanges");
    EXPECT_EQ(user_.asked().back().sort, "frmEditRangeGroup");
    // Cancelling the dialog dissolves the group just made, and both ranges are back under the
    // field in their old order.
    EXPECT_EQ(nodeTexts(tree()->topLevelItem(0)->child(1)), (QStringList{"а", "б"}));
    // The ranges are fetched and selected again, so the second attempt does not lean on what the
    // cancelled one left selected.
    selectNodes({loaded->Areas().Items(0), loaded->Areas().Items(1)});
    user_.press("OK");
    trigger("aGroupRanges");
    // The group takes the place of its two members, so the field's count drops from 2 to 1.
    ASSERT_EQ(loaded->Areas().Count(), 1);
    TRange* group = loaded->Areas().Items(0);
    EXPECT_EQ(group->Kind(), rkGroup);
    EXPECT_EQ(f.SelectedItem(), group);
    EXPECT_TRUE(tree()->NodeOf(group)->isExpanded());
    EXPECT_EQ(nodeTexts(tree()->NodeOf(group)), (QStringList{"а", "б"}));
    f.UpdateActions();
    EXPECT_TRUE(f.Action("aUnGroupRanges")->isEnabled());
    trigger("aUnGroupRanges");
    EXPECT_EQ(nodeTexts(tree()->topLevelItem(0)->child(1)), (QStringList{"а", "б"}));
    // After ungrouping, the first former member is selected, since the group itself is gone.
    EXPECT_EQ(f.SelectedItem()->GetDisplayName(), "а");
}

TEST_F(Designer, NewTablesAndFieldsComeThroughTheirDialogsInExpertMode) {
    SchemeFixture s;
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    expertOn();
    TDataSetArea* goods = f.Schema().Areas().Items(0);
    TRange* names = goods->Areas().Items(0)->Areas().Items(0);
    // With a range selected, the new field goes into the table which that range belongs to.
    f.SelectItem(names);
    user_.press("Отмена");
    trigger("aAddFieldArea");
    EXPECT_EQ(user_.asked().back().sort, "frmEditFieldArea");
    EXPECT_EQ(goods->Areas().Count(), 2);
    // After a cancel the selection returns to where it was before the command.
    EXPECT_EQ(f.SelectedItem(), names);
    user_.press("OK");
    trigger("aAddFieldArea");
    ASSERT_EQ(goods->Areas().Count(), 3);
    // The field's number matches its index, so the third field is FIELD_02, whereas the new
    // table's caption counts from one: the third is "таблица 3".
    EXPECT_EQ(goods->Areas().Items(2)->FieldName(), "FIELD_02");
    EXPECT_EQ(f.SelectedItem(), goods->Areas().Items(2));
    user_.press("OK");
    trigger("aAddDataSetArea");
    ASSERT_EQ(f.Schema().Areas().Count(), 3);
    EXPECT_EQ(f.Schema().Areas().Items(2)->Caption(), "таблица 3");
    EXPECT_EQ(topNodes(), (QStringList{"Товары", "Цены", "таблица 3", "Неприсоединенные поля"}));
    // the preview shows the new table as a tab of its own
    EXPECT_EQ(tabTexts(f.DataSetTabs()), (QStringList{"Товары", "Цены", "таблица 3"}));
}

TEST_F(Designer, EachDialogOpensThroughItsCommand) {
    SchemeFixture s;
    TFieldArea* qty = s.field(s.goods, 1);
    s.block(qty, 1, 2, 1, 3, rkVariable);
    // Variable and group share the same cells; it is the kind, not the place, that decides which
    // dialog opens.
    s.block(qty, 1, 2, 1, 3, rkGroup);
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    expertOn();
    TDataSetArea* goods = f.Schema().Areas().Items(0);
    // The command aEditArea appears twice and leads to two different dialogs, chosen by the kind
    // of the selected item. The field and table commands belong to expert mode, hence expertOn()
    // above.
    const struct {
        TSchemaItem* item;
        const char* command;
        const char* dialog;
    } cases[] = {
        {goods->Areas().Items(0)->Areas().Items(0), "aEditRange", "frmEditRange"},
        {goods->Areas().Items(1)->Areas().Items(0), "aEditArea", "frmEditSchemaVariable"},
        {goods->Areas().Items(1)->Areas().Items(1), "aEditArea", "frmEditRangeGroup"},
        {goods->Areas().Items(1), "aEditFieldArea", "frmEditFieldArea"},
        {goods, "aEditDataSetArea", "frmEditDataSetArea"},
    };
    for (const auto& c : cases) {
        f.SelectItem(c.item);
        user_.press("Отмена");
        trigger(c.command);
        EXPECT_EQ(user_.asked().back().sort, c.dialog) << c.command;
    }
    // Five dialogs were opened and cancelled, and none of them may mark the scheme as changed.
    EXPECT_FALSE(f.Changed());
    user_.press("Закрыть");
    trigger("aPreview");
    EXPECT_EQ(user_.asked().back().sort, "frmPreviewImport");
    EXPECT_TRUE(f.Action("aSwitchPreview")->isChecked());
    // Enter on the preview's records shows the current one
    user_.press("Закрыть");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the grid's inner view, not to the grid widget around it.
    QApplication::sendEvent(f.ResultGrid()->View(), &enter);
    EXPECT_EQ(user_.asked().back().sort, "frmViewRecord");
}

TEST_F(Designer, DroppingANodeMovesItsItemAndRebuildsTheTree) {
    SchemeFixture s;
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    TRange* names = f.Schema().Areas().Items(0)->Areas().Items(0)->Areas().Items(0);
    TFieldArea* price = f.Schema().Areas().Items(1)->Areas().Items(0);
    // The tree's signal is raised directly, so the window's reaction is tested without simulating
    // a drag.
    emit tree()->itemDropped(names, price);
    // The range object itself moves, so the pointer taken before the drop still refers to it.
    EXPECT_EQ(names->ParentArea(), price);
    EXPECT_EQ(f.SelectedItem(), names);
    EXPECT_EQ(nodeTexts(tree()->topLevelItem(1)->child(0)), QStringList{"имена"});
    EXPECT_TRUE(f.Changed());
}

TEST_F(Designer, CtrlArrowsMoveTheSelectedBlockInsideTheSheet) {
    SchemeFixture s;
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    TRange* names = f.Schema().Areas().Items(0)->Areas().Items(0)->Areas().Items(0);
    f.SelectItem(names);
    // The event is delivered straight to the grid and handled before the call returns; neither
    // focus nor an event loop is needed.
    auto key = [&](int k, Qt::KeyboardModifiers m) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(f.Grid(), &e);
    };
    key(Qt::Key_Left, Qt::ControlModifier);
    // The whole block moves one column left, from {2, 2, 2, 3} to {1, 2, 1, 3}, and the grid's
    // selection follows it.
    EXPECT_EQ(names->Bounds(), (TCellRect{1, 2, 1, 3}));
    EXPECT_TRUE(f.Changed());
    EXPECT_EQ(f.Grid()->Selection(), (TCellRect{1, 2, 1, 3}));
    // With Shift added the block is resized instead: its right edge goes from 1 to 2 and its left
    // edge stays at 1.
    key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(names->Bounds(), (TCellRect{1, 2, 2, 3}));
    // at the last data column Ctrl+Right does nothing
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(names->Bounds(), (TCellRect{1, 2, 2, 3}));
    key(Qt::Key_Down, Qt::NoModifier);  // a plain arrow moves the grid's cell only
    EXPECT_EQ(names->Bounds(), (TCellRect{1, 2, 2, 3}));
}

TEST_F(Designer, ACellUnderTwoRangesOffersTheirNames) {
    SchemeFixture s;
    // Column 2, rows 3 to 5. The fixture's block covers rows 2 and 3 of that column, so the two
    // overlap in row 3 alone.
    s.block(s.field(s.goods, 1), 2, 3, 2, 5)->SetCaption("второй");
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    TRange* names = f.Schema().Areas().Items(0)->Areas().Items(0)->Areas().Items(0);
    TRange* second = f.Schema().Areas().Items(0)->Areas().Items(1)->Areas().Items(0);
    // Row 2 lies under one range, which is selected at once, without a menu.
    f.HitTest(2, 2, QPoint(10, 10));
    EXPECT_EQ(f.SelectedItem(), names);
    // Row 3 lies under both, so the choice is left to the menu.
    f.HitTest(2, 3, QPoint(10, 10));
    QStringList offered;
    for (QAction* a : f.SelectRangeMenu()->actions())
        offered << a->text();
    EXPECT_EQ(offered, (QStringList{"имена", "второй"}));
    f.SelectRangeMenu()->actions().at(1)->trigger();
    // Triggering an action from code does not dismiss a menu, so it is closed here.
    f.SelectRangeMenu()->close();
    EXPECT_EQ(f.SelectedItem(), second);
    f.HitTest(3, 9, QPoint(10, 10));  // no range: the selection stays
    EXPECT_EQ(f.SelectedItem(), second);
}

TEST_F(Designer, AWorkbookWithMoreRowsStretchesBottomAnchoredBlocks) {
    SchemeFixture s;
    // Records the sheet as 2 columns by 40 rows. The saved scheme thus knows the size its blocks
    // were drawn for, which a later workbook is compared with.
    s.schema.UpdateDataBounds({{"Лист1$", 2, 40}});
    TRange* r = s.block(s.field(s.goods, 0), 1, 2, 1, 40);
    // Anchored at top and bottom, the block keeps its distance to both edges. It ends in the last
    // row, 40 of 40, so with 80 rows it must end at 80 while its top stays at 2.
    r->SetAnchors(anchor(akLeft) | anchor(akTop) | anchor(akBottom));
    const QString file = dir_.filePath("anchored.ims");
    s.schema.SaveToFile(file);

    // without a workbook the block keeps its bounds and does not fit
    TfrmEditImportSchema& f = open(file, {});
    TRange* loaded = f.Schema().Areas().Items(0)->Areas().Items(0)->Areas().Items(0);
    EXPECT_EQ(loaded->Bounds(), (TCellRect{1, 2, 1, 40}));
    QTreeWidgetItem* node = tree()->NodeOf(loaded);
    EXPECT_EQ(node->data(0, Qt::UserRole + 1).toInt(), 29);
    user_.act(choose(workbook("rows80.xls")));
    trigger("aOpenOrigin");
    EXPECT_EQ(loaded->Bounds(), (TCellRect{1, 2, 1, 80}));
    // The same node is read again after the workbook is opened; its mark goes from 29 to 17 once
    // the block fits.
    EXPECT_EQ(node->data(0, Qt::UserRole + 1).toInt(), 17);
    EXPECT_EQ(f.OriginFileName(), workbook("rows80.xls"));
    EXPECT_EQ(f.Grid()->RowCount(), 81);
    // The block got new bounds, so opening the workbook counts as a change to the scheme.
    EXPECT_TRUE(f.Changed());
}

TEST_F(Designer, FindInResultsGoesToTheTableFieldAndRecord) {
    SchemeFixture s;
    TFieldArea* qty = s.field(s.goods, 1);
    // Three rows, 2 to 4, give records 1 to 3, so the block below, which starts in row 10, begins
    // at record 4.
    s.block(qty, 1, 2, 1, 4);
    s.block(qty, 1, 10, 1, 12)->SetCaption("дальше");
    s.block(s.field(s.prices, 0), 2, 2, 2, 3);
    TfrmEditImportSchema& f = open(savedScheme(s), workbook("rows40.xls"));
    ASSERT_EQ(f.DataSetTabs()->count(), 2);
    EXPECT_EQ(tabTexts(f.DataSetTabs()), (QStringList{"Товары", "Цены"}));
    f.SelectItem(f.Schema().Areas().Items(1));
    // With a table selected, the search just brings up that table's tab.
    trigger("aFindResult");
    EXPECT_EQ(f.DataSetTabs()->currentIndex(), 1);
    TRange* later = f.Schema().Areas().Items(0)->Areas().Items(1)->Areas().Items(1);
    f.SelectItem(later);
    trigger("aFindResult");
    EXPECT_EQ(f.DataSetTabs()->currentIndex(), 0);
    auto* data = qobject_cast<TTextDataSet*>(f.DS()->customDataset());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(later->FirstRecordOf(), 4);
    EXPECT_EQ(data->RecNo(), 4);
    // Row 1 of the sheet holds the heading, so row 10 holds the number 9. Fields count from 0, so
    // 1 is the second field, QTY.
    EXPECT_EQ(data->FieldText(1), "9");
    ASSERT_NE(f.ResultGrid()->FocusedColumn(), nullptr);
    EXPECT_EQ(f.ResultGrid()->FocusedColumn()->FieldName(), "QTY");
}

TEST_F(Designer, TheOriginGoesToTheDesktopAsAFile) {
    // Must exist before the action is triggered, so that the address is recorded.
    UrlRecorder urls;
    open({}, workbook("rows40.xls"));
    trigger("aOrigin");
    EXPECT_EQ(urls.opened, QStringList{QUrl::fromLocalFile(workbook("rows40.xls")).toString()});
}

TEST_F(Designer, TheCloseCheckShowsProblemsAndAsksToSave) {
    SchemeFixture s;
    TFieldArea* name = s.field(s.goods, 0);
    // Columns 5 to 6 and rows 50 to 60 lie wholly outside a sheet of 2 columns and 40 rows.
    s.block(name, 5, 50, 6, 60)->SetCaption("вне");
    // This block would fit; its problem is a sheet name the workbook does not have.
    s.block(name, 1, 2, 1, 2)->SetSourceDataSetName("Нет$");
    name->Areas().Items(1)->SetCaption("чужой");
    // A group without members is the third problem.
    TRange* group = name->Areas().Add();
    group->SetKind(rkGroup);
    group->SetCaption("пустая");
    const QString file = savedScheme(s);
    TfrmEditImportSchema& f = open(file, workbook("rows40.xls"));
    const QStringList problems = f.CloseProblems();
    // The list is searched for whole entries, so the space at the end of the text counts.
    EXPECT_TRUE(problems.contains("- Область \"вне\" выходит за границы оригинала "));
    EXPECT_TRUE(
        problems.contains("- В оригинале отсутствует \"Нет$\" на который ссылается область \"чужой\" "));
    EXPECT_TRUE(problems.contains("- Группа \"пустая\" пуста"));

    user_.press("Нет");
    f.accept();
    // "Нет" to the warning keeps the window open although the dialog was told to accept.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(user_.asked().back().text, "Схема содержит ошибки.\nПродолжить?");
    // unchanged: no question about saving
    user_.press("Да");
    f.accept();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(Designer, SavingAsksAgainOnClosingAndYesSavesToTheName) {
    SchemeFixture s;
    const QString file = savedScheme(s);
    TfrmEditImportSchema& f = open(file, workbook("rows40.xls"));
    const QString other = dir_.filePath("other.ims");
    user_.act(choose(other));
    trigger("aSaveSchema");
    EXPECT_EQ(f.SchemaFileName(), other);
    EXPECT_TRUE(QFile::exists(other));
    // Saving by command leaves the scheme marked as changed, which is why closing asks once more.
    EXPECT_TRUE(f.Changed());

    user_.press("Отмена");
    f.reject();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(user_.asked().back().text, "Сохранить схему ?");
    EXPECT_EQ(user_.asked().back().buttons, (QStringList{"Да", "Нет", "Отмена"}));
    // The file is removed so that finding it again proves "Да" wrote it anew under the remembered
    // name.
    QFile::remove(other);
    user_.press("Да");
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(QFile::exists(other));
}

TEST_F(Designer, NoClosesWithoutSavingAndATooLongNameIsRefused) {
    TfrmEditImportSchema& f = open({}, {});
    // Adding a range makes the scheme changed; without that, closing would raise no question about
    // saving.
    user_.press("OK");
    trigger("aAddRange");
    ASSERT_TRUE(f.Changed());
    // five folders of a hundred two-byte letters: a name the file system takes and the buffer does not
    const QString deep = dir_.filePath(QStringList(5, QString(100, u'д')).join(u'/'));
    ASSERT_TRUE(QDir().mkpath(deep));
    // The letters take 5 × 100 × 2 = 1000 bytes, the slashes between folders 4 and "/a.ims" 6,
    // together 1010. The temporary folder's path with its separator must add more than 13 to pass
    // the limit of 1023.
    const QString longName = deep + "/a.ims";
    user_.act(choose(longName)).press("OK");
    trigger("aSaveSchema");
    // A refused name is not kept, so the scheme still counts as unnamed on closing.
    EXPECT_TRUE(f.SchemaFileName().isEmpty());
    EXPECT_TRUE(user_.asked().back().text.startsWith("Имя файла длиннее 1023 байт: "));
    // Yes without a name goes through the save dialog; cancelling it keeps the window
    user_.press("Да").act([](QDialog& d) { d.reject(); });
    f.reject();
    EXPECT_TRUE(f.isVisible());
    user_.press("Нет");
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(QFile::exists(longName));
    // The filter lists files and not folders, so the deep folders made above do not count; nothing
    // was written beside them either.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(Designer, ADamagedSchemeOrWorkbookIsToldAndTheWindowStays) {
    QFile bad(dir_.filePath("bad.ims"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("object TImportSchema\r\n  Nonsense = 1\r\nend\r\n");
    bad.close();
    QFile book(dir_.filePath("bad.xls"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("no workbook");
    book.close();
    // Both messages appear while the window is opening, so both answers are queued before open().
    user_.press("OK").press("OK");
    TfrmEditImportSchema& f = open(dir_.filePath("bad.ims"), dir_.filePath("bad.xls"));
    ASSERT_EQ(user_.asked().size(), 2u);
    EXPECT_EQ(user_.asked()[0].sort, "error");
    EXPECT_EQ(user_.asked()[1].text, "Файл схемы имеет несовместимый формат.");
    // After the two errors the window looks as if it had been opened without names.
    EXPECT_EQ(tabTexts(f.SheetTabs()), QStringList{"ЛИСТ 1"});
    EXPECT_EQ(topNodes(), QStringList{"Неприсоединенные поля"});
    EXPECT_FALSE(f.Changed());
    // The two damaged files are still there, and no further file has appeared next to them.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), (QStringList{"bad.ims", "bad.xls"}));
}

}  // namespace
