/*
 * Drives the grid setup form with column groups and checks that its tree and the grid's bands stay
 * in step. Each case starts from a new Grouped, which arranges two bands and then hands the grid
 * to the form; the tests press the form's actions or call its methods. tree() and bands() write
 * both sides in the same notation, so one expected string can check the two. Where an action asks
 * something, a scripted questioner must exist before the action is triggered.
 */
#include "framework/gridviews/FGridSetupFormExt.h"

#include "GridSupport.h"
#include "framework/gridviews/GridSetupTree.h"
#include "platform/rtl/Questions.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

using gridtest::columnOrder;
using gridtest::fieldsOf;
using gridtest::Shown;

namespace {

// Band "A" with NUM, NUM2, G072; a band without caption with SUMMA, NOTE; headers shown.
struct Grouped : Shown {
    Grouped() {
        grid->BeginUpdate();
        grid->Bands(0)->SetCaption(QStringLiteral("A"));
        // The second band is added before columns are given its index 1. It gets no caption, so
        // the tests can see which one the form supplies.
        grid->AddBand();
        column("SUMMA")->SetBandIndex(1);
        column("NOTE")->SetBandIndex(1);
        grid->SetShowBands(true);
        grid->EndUpdate();
        // The form gets the grid after EndUpdate, so it fills its tree from the finished layout.
        form.SetGrid(grid.get());
    }
    // Walks down the tree by the texts of the first column, so "A/NUM2" is the row NUM2 inside
    // group A. The result is null as soon as one part is not found; among siblings with equal text
    // the last one wins.
    QTreeWidgetItem* row(const QString& path) const {
        const QStringList parts = path.split(u'/');
        QTreeWidgetItem* level = form.TreeList->invisibleRootItem();
        for (const QString& part : parts) {
            QTreeWidgetItem* found = nullptr;
            for (int i = 0; i < level->childCount(); ++i)
                if (level->child(i)->text(0) == part)
                    found = level->child(i);
            if (!found)
                return nullptr;
            level = found;
        }
        return level;
    }
    // Replaces the selection but leaves the focused row alone, so tests that depend on the focus
    // set it separately. Each path must name an existing row, since the result of row() is used
    // without a check.
    void select(std::initializer_list<const char*> paths) {
        form.TreeList->clearSelection();
        for (const char* p : paths)
            row(QString::fromUtf8(p))->setSelected(true);
    }
    // Hides the plain widget of the same name in Shown, which is the parent of the grid. As a
    // member of the derived struct it is destroyed before the grid it works on.
    TGridSetupFormExt form;
};

// The tree as text: groups with their rows in brackets.
QString tree(const QTreeWidget& t) {
    // A top-level row without children is written without brackets, so the same function also
    // describes the flat list shown when groups are off: "NUM NUM2 G072".
    QStringList groups;
    for (int i = 0; i < t.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = t.topLevelItem(i);
        QStringList children;
        for (int k = 0; k < g->childCount(); ++k)
            children << g->child(k)->text(0);
        groups << (children.isEmpty() ? g->text(0) : g->text(0) + u'[' + children.join(u',') + u']');
    }
    return groups.join(u' ');
}

// The grid's bands with their columns in column order.
QString bands(const TdxDBGrid& grid) {
    // Unlike tree(), this keeps the brackets for an empty band. The caption comes from the grid
    // itself, so "Прочие" appears here only because the form has written it into the band.
    QStringList out;
    for (int b = 0; b < grid.BandCount(); ++b) {
        QStringList columns;
        for (int i = 0; i < grid.ColumnCount(); ++i)
            if (grid.Columns(i)->BandIndex() == b)
                columns << grid.Columns(i)->FieldName();
        out << grid.Bands(b)->Caption() + u'[' + columns.join(u',') + u']';
    }
    return out.join(u' ');
}

}  // namespace

TEST(TGridSetupFormExt, ShowsTheBandsAsGroups) {
    Grouped g;
    EXPECT_EQ(g.form.windowTitle(), QStringLiteral("Настройка отображения таблицы"));
    EXPECT_TRUE(g.form.windowFlags() & Qt::Tool);
    EXPECT_EQ(g.form.TreeList->headerItem()->text(0), QStringLiteral("Наименование"));
    EXPECT_EQ(g.form.TreeList->headerItem()->text(1), QStringLiteral("Показывать"));
    QStringList captions;
    // Separators are actions of the toolbar too and would add empty entries to the list.
    for (QAction* a : g.form.ToolBar->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions, (QStringList{"В начало", "Вверх", "Вниз", "В конец", "Использовать группы",
                                     "Добавить группу", "Удалить группу", "Добавить в группу", "Закрыть"}));
    EXPECT_EQ(tree(*g.form.TreeList), QStringLiteral("A[NUM,NUM2,G072] Прочие[SUMMA,NOTE]"));
    // A band without a caption takes the one it is shown with.
    EXPECT_EQ(g.grid->Bands(1)->Caption(), QStringLiteral("Прочие"));
    EXPECT_TRUE(g.form.UseGroupsBtn->isChecked());
    EXPECT_TRUE(g.form.AddGroupBtn->isEnabled());
    EXPECT_TRUE(g.form.DeleteGroupBtn->isEnabled());
    // The two buttons are in the same state as for a focused group row: deleting is possible,
    // adding to a group is not.
    EXPECT_FALSE(g.form.AddToGroupBtn->isEnabled());
}

TEST(TGridSetupFormExt, UsingGroupsShowsTheBandHeadersAndRefillsTheTree) {
    Grouped g;
    g.form.UseGroupsBtn->trigger();
    EXPECT_FALSE(g.grid->ShowBands());
    // Without groups the columns themselves are the top-level rows, in grid order.
    EXPECT_EQ(tree(*g.form.TreeList), QStringLiteral("NUM NUM2 G072 SUMMA NOTE"));
    EXPECT_FALSE(g.form.AddGroupBtn->isEnabled());
    EXPECT_FALSE(g.form.DeleteGroupBtn->isEnabled());
    EXPECT_FALSE(g.form.AddToGroupBtn->isEnabled());
    g.form.UseGroupsBtn->trigger();
    EXPECT_TRUE(g.grid->ShowBands());
    // Switching the headers off has not touched the band assignment, so the same groups come back.
    EXPECT_EQ(tree(*g.form.TreeList), QStringLiteral("A[NUM,NUM2,G072] Прочие[SUMMA,NOTE]"));
    EXPECT_TRUE(g.form.AddGroupBtn->isEnabled());
}

TEST(TGridSetupFormExt, ChecksShowAndHideBandsAndColumns) {
    Grouped g;
    // Changing the check mark is enough: the form passes it on to the band without any further
    // call.
    g.row("A")->setCheckState(1, Qt::Unchecked);
    EXPECT_FALSE(g.grid->Bands(0)->Visible());
    g.row("Прочие/NOTE")->setCheckState(1, Qt::Unchecked);
    EXPECT_FALSE(g.column("NOTE")->Visible());
    // NUM, NUM2 and G072 drop out with their hidden band though their own boxes were not touched,
    // and NOTE is hidden itself, which leaves SUMMA.
    EXPECT_EQ(fieldsOf(g.grid->ShownColumns()), QStringList{"SUMMA"});
}

// A focused column can be added to a group and a focused group can be deleted; the two buttons are
// not enabled together.
TEST(TGridSetupFormExt, ButtonsFollowTheFocusedRow) {
    Grouped g;
    g.form.TreeList->setCurrentItem(g.row("A/NUM2"));
    EXPECT_FALSE(g.form.DeleteGroupBtn->isEnabled());
    EXPECT_TRUE(g.form.AddToGroupBtn->isEnabled());
    g.form.TreeList->setCurrentItem(g.row("Прочие"));
    EXPECT_TRUE(g.form.DeleteGroupBtn->isEnabled());
    EXPECT_FALSE(g.form.AddToGroupBtn->isEnabled());
}

TEST(TGridSetupFormExt, ANewGroupOpensItsNameAndARenameReachesTheBand) {
    Grouped g;
    g.form.show();
    g.form.AddGroupBtn->trigger();
    ASSERT_EQ(g.grid->BandCount(), 3);
    EXPECT_EQ(g.grid->Bands(2)->Caption(), QStringLiteral("Новая группа"));
    QTreeWidgetItem* added = g.form.TreeList->topLevelItem(2);
    EXPECT_EQ(g.form.TreeList->currentItem(), added);
    EXPECT_TRUE(added->isSelected());
    EXPECT_TRUE(TGridSetupTree::Checked(added));
    // While a cell is being edited, indexWidget returns its editor. A null result here would mean
    // that adding the group did not open the name for editing.
    auto* editor = qobject_cast<QLineEdit*>(g.form.TreeList->indexWidget(g.form.TreeList->currentIndex()));
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("Платежи"));
    // Post closes the edit, and the new name must then have reached the band.
    g.form.Post();
    EXPECT_EQ(g.grid->Bands(2)->Caption(), QStringLiteral("Платежи"));
    // A text set directly on the row, with no editor involved, must reach the band as well.
    g.row("A")->setText(0, QStringLiteral("Основные"));
    EXPECT_EQ(g.grid->Bands(0)->Caption(), QStringLiteral("Основные"));
}

TEST(TGridSetupFormExt, AllGroupsCannotBeDeleted) {
    Grouped g;
    g.select({"A", "Прочие"});
    rtl::ScriptedQuestioner q;
    // The refusal is a message that goes through the questioner, so it needs a scripted answer
    // too.
    q.answer(rtl::mrOk);
    g.form.DeleteGroupBtn->trigger();
    ASSERT_EQ(q.questions().size(), 1u);
    EXPECT_EQ(q.questions()[0].text, QStringLiteral("Нельзя удалить все группы"));
    EXPECT_EQ(g.grid->BandCount(), 2);
}

TEST(TGridSetupFormExt, DeletedGroupsGiveTheirColumnsToTheLastGroupLeft) {
    Grouped g;
    g.form.AddGroupBtn->trigger();
    // Ends the name editing that adding the group has opened, so the steps below do not run with
    // an open editor.
    g.form.Post();
    g.form.AddToGroup(2);  // nothing: the new group row is selected, no column
    g.select({"A", "Прочие"});
    // NoUpdate moves the focus only; the default would replace the selection of two groups just
    // made.
    g.form.TreeList->setCurrentItem(g.row("Прочие"), 0, QItemSelectionModel::NoUpdate);
    rtl::ScriptedQuestioner q;
    // The first press is cancelled and must leave all three bands; the second is confirmed and
    // deletes the two selected ones.
    q.answer(rtl::mrCancel).answer(rtl::mrOk);
    g.form.DeleteGroupBtn->trigger();
    EXPECT_EQ(g.grid->BandCount(), 3);
    g.form.DeleteGroupBtn->trigger();
    ASSERT_EQ(q.questions().size(), 2u);
    EXPECT_EQ(q.questions()[1].title, QStringLiteral("Предупреждение !"));
    EXPECT_EQ(q.questions()[1].text, QStringLiteral("Выделенные группы будут удалены продолжить?"));
    EXPECT_EQ(q.questions()[1].kind, rtl::DlgKind::Confirmation);
    EXPECT_EQ(tree(*g.form.TreeList), QStringLiteral("Новая группа[NUM,NUM2,G072,SUMMA,NOTE]"));
    // The columns arrive in the order of their former groups: the three of A, then the two of
    // "Прочие".
    EXPECT_EQ(bands(*g.grid), QStringLiteral("Новая группа[NUM,NUM2,G072,SUMMA,NOTE]"));
    // The row above the focused group was a column of a removed group: it is focused again where it went.
    EXPECT_EQ(g.form.TreeList->currentItem(), g.row("Новая группа/G072"));
}

TEST(TGridSetupFormExt, DeletingAsksOnlyWhenTheFirstSelectedRowIsAGroup) {
    Grouped g;
    g.select({"A/NUM", "Прочие"});
    // No answer is scripted because no question may come: the selection starts with the column
    // NUM, so the selected group stays as well.
    rtl::ScriptedQuestioner q;
    g.form.DeleteGroupBtn->trigger();
    EXPECT_TRUE(q.questions().empty());
    EXPECT_EQ(g.grid->BandCount(), 2);
}

TEST(TGridSetupFormExt, TheFocusGoesBackToTheRowBeforeIt) {
    Grouped g;
    g.select({"Прочие"});
    g.form.TreeList->setCurrentItem(g.row("Прочие"), 0, QItemSelectionModel::NoUpdate);
    rtl::ScriptedQuestioner q;
    q.answer(rtl::mrOk);
    g.form.DeleteGroupBtn->trigger();
    EXPECT_EQ(tree(*g.form.TreeList), QStringLiteral("A[NUM,NUM2,G072,SUMMA,NOTE]"));
    // The row above "Прочие" is G072, the last column of A. The columns taken over are appended
    // behind it, so it keeps its place and receives both focus and selection.
    EXPECT_EQ(g.form.TreeList->currentItem(), g.row("A/G072"));
    EXPECT_TRUE(g.row("A/G072")->isSelected());
}

TEST(TGridSetupFormExt, AddToGroupMovesTheSelectedColumns) {
    Grouped g;
    // The menu entries are built by this call, one for each group and in group order, so action 1
    // below stands for the second group.
    g.form.FillGroupList();
    QStringList entries;
    for (QAction* a : g.form.GroupMenu->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{"A", "Прочие"}));
    // Selected as NUM2, then NUM, yet they arrive as NUM, NUM2: the order in the tree decides, not
    // the order of selecting.
    g.select({"A/NUM2", "A/NUM"});
    g.form.GroupMenu->actions()[1]->trigger();
    EXPECT_EQ(tree(*g.form.TreeList), QStringLiteral("A[G072] Прочие[SUMMA,NOTE,NUM,NUM2]"));
    EXPECT_EQ(bands(*g.grid), QStringLiteral("A[G072] Прочие[SUMMA,NOTE,NUM,NUM2]"));
    // Already in that group: nothing moves.
    g.select({"Прочие/SUMMA"});
    g.form.AddToGroup(1);
    EXPECT_EQ(bands(*g.grid), QStringLiteral("A[G072] Прочие[SUMMA,NOTE,NUM,NUM2]"));
}

TEST(TGridSetupFormExt, TheFourMoves) {
    // Columns move within their own group: G072 is last in A and does not pass into the next
    // group. Selected rows move as a block, so NUM and NUM2 moved down step over G072 together. If
    // one row of the block cannot move, none does: with NUM already on top, G072 does not move up
    // either. A moved group takes its columns along.
    struct Case {
        TMoveNodesMode mode;
        std::initializer_list<const char*> selected;
        const char* tree;
    } cases[] = {
        {mnmDown, {"A/NUM"}, "A[NUM2,NUM,G072] Прочие[SUMMA,NOTE]"},
        {mnmDown, {"A/G072"}, "A[NUM,NUM2,G072] Прочие[SUMMA,NOTE]"},
        {mnmDown, {"A/NUM", "A/NUM2"}, "A[G072,NUM,NUM2] Прочие[SUMMA,NOTE]"},
        {mnmUp, {"A/NUM2"}, "A[NUM2,NUM,G072] Прочие[SUMMA,NOTE]"},
        {mnmUp, {"A/NUM", "A/G072"}, "A[NUM,NUM2,G072] Прочие[SUMMA,NOTE]"},
        {mnmTop, {"A/NUM2", "A/G072"}, "A[NUM2,G072,NUM] Прочие[SUMMA,NOTE]"},
        {mnmBottom, {"A/NUM", "A/NUM2"}, "A[G072,NUM,NUM2] Прочие[SUMMA,NOTE]"},
        {mnmBottom, {"Прочие/SUMMA"}, "A[NUM,NUM2,G072] Прочие[NOTE,SUMMA]"},
        {mnmTop, {"Прочие"}, "Прочие[SUMMA,NOTE] A[NUM,NUM2,G072]"},
        {mnmDown, {"A"}, "Прочие[SUMMA,NOTE] A[NUM,NUM2,G072]"},
    };
    for (const Case& c : cases) {
        // A new grid and form for each case, so the moves do not add up.
        Grouped g;
        g.select(c.selected);
        g.form.MoveNodes(c.mode);
        EXPECT_EQ(tree(*g.form.TreeList), QString::fromUtf8(c.tree)) << c.tree;
        EXPECT_EQ(bands(*g.grid), QString::fromUtf8(c.tree)) << c.tree;
    }
}

TEST(TGridSetupFormExt, MovesWithoutGroupsOrderTheColumns) {
    Grouped g;
    g.form.UseGroupsBtn->trigger();
    g.form.TreeList->clearSelection();
    // In the flat list the row index is the column's position, and SUMMA is fourth.
    g.form.TreeList->topLevelItem(3)->setSelected(true);  // SUMMA
    g.form.TopBtn->trigger();
    EXPECT_EQ(tree(*g.form.TreeList), QStringLiteral("SUMMA NUM NUM2 G072 NOTE"));
    EXPECT_EQ(columnOrder(*g.grid), (QStringList{"SUMMA", "NUM", "NUM2", "G072", "NOTE"}));
    // No row is selected again in between: SUMMA must still be selected after the first move. It
    // then goes behind NOTE, not back to its former place.
    g.form.BottomBtn->trigger();
    EXPECT_EQ(columnOrder(*g.grid), (QStringList{"NUM", "NUM2", "G072", "NOTE", "SUMMA"}));
}

TEST(TGridSetupFormExt, DropsWithGroups) {
    // A group is not taken by a column row. Columns dropped on a group go to its end; dropped on a
    // column of another group they go before it, so NUM2 lands between SUMMA and NOTE. Within one
    // group a row dragged down lands behind its target: NUM on G072 gives NUM2, G072, NUM.
    struct Case {
        std::initializer_list<const char*> selected;
        const char* target;
        bool taken;
        const char* tree;
    } cases[] = {
        {{"A"}, "Прочие/NOTE", false, "A[NUM,NUM2,G072] Прочие[SUMMA,NOTE]"},
        {{"A/NUM", "A/G072"}, "Прочие", true, "A[NUM2] Прочие[SUMMA,NOTE,NUM,G072]"},
        {{"A/NUM2"}, "Прочие/NOTE", true, "A[NUM,G072] Прочие[SUMMA,NUM2,NOTE]"},
        {{"A/NUM"}, "A/G072", true, "A[NUM2,G072,NUM] Прочие[SUMMA,NOTE]"},
        {{"Прочие"}, "A", true, "Прочие[SUMMA,NOTE] A[NUM,NUM2,G072]"},
    };
    for (const Case& c : cases) {
        Grouped g;
        g.select(c.selected);
        QTreeWidgetItem* target = g.row(QString::fromUtf8(c.target));
        EXPECT_EQ(g.form.TreeDragOver(target), c.taken) << c.tree;
        // The drop is carried out even where TreeDragOver has refused, so the first case also
        // shows that the drop itself changes nothing then.
        g.form.TreeDragDrop(target);
        EXPECT_EQ(tree(*g.form.TreeList), QString::fromUtf8(c.tree)) << c.tree;
        EXPECT_EQ(bands(*g.grid), QString::fromUtf8(c.tree)) << c.tree;
    }
}
