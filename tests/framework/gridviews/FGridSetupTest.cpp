/*
 * Checks the plain setup form, which lists the grid's columns with a visibility box each and
 * reorders them by dragging. The order rules are tested by calling the drop handler directly,
 * while a hand-made drop event covers drags from elsewhere. The modal run is driven by a script
 * that must be in place before the form opens, since the call returns only once the form is
 * closed.
 */
#include "framework/gridviews/FGridSetup.h"

#include "GridSupport.h"
#include "framework/gridviews/GridSetupTree.h"
#include "support/FormScript.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>

#include <gtest/gtest.h>

using gridtest::columnOrder;
using gridtest::fieldsOf;
using gridtest::Shown;

namespace {

QStringList rows(const QTreeWidget& list) {
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(0);
    return out;
}

// Positions are row indexes and must exist; whatever was selected before is dropped.
void select(QTreeWidget& list, std::initializer_list<int> positions) {
    list.clearSelection();
    for (int p : positions)
        list.topLevelItem(p)->setSelected(true);
}

}  // namespace

TEST(TGridSetupForm, ListsTheColumnsWithTheirVisibility) {
    Shown s;
    // Both changes are made before SetGrid, so the form has to pick them up when it fills the
    // list.
    s.column("NUM2")->SetVisible(false);
    s.column("NOTE")->SetCaption(QStringLiteral("Примечание"));
    TGridSetupForm form;
    form.SetGrid(s.grid.get());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Настройка отображения грида"));
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.List->headerItem()->text(0), QStringLiteral("Столбец"));
    EXPECT_EQ(form.List->headerItem()->text(1), QStringLiteral("Видимость"));
    EXPECT_EQ(form.List->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(form.CloseBtn->text(), QStringLiteral("Закрыть"));
    // The hidden NUM2 is still listed, or it could not be shown again. A row carries the column's
    // caption, which equals the field name unless it was set.
    EXPECT_EQ(rows(*form.List), (QStringList{"NUM", "NUM2", "G072", "SUMMA", "Примечание"}));
    EXPECT_TRUE(TGridSetupTree::Checked(form.List->topLevelItem(0)));
    EXPECT_FALSE(TGridSetupTree::Checked(form.List->topLevelItem(1)));

    // The boxes act on the grid at once, without closing the form.
    form.List->topLevelItem(1)->setCheckState(1, Qt::Checked);
    form.List->topLevelItem(3)->setCheckState(1, Qt::Unchecked);
    EXPECT_TRUE(s.column("NUM2")->Visible());
    EXPECT_FALSE(s.column("SUMMA")->Visible());
    EXPECT_EQ(fieldsOf(s.grid->ShownColumns()), (QStringList{"NUM", "NUM2", "G072", "NOTE"}));
}

TEST(TGridSetupForm, DroppedRowsMoveByTheShiftAndTheirColumnsFollow) {
    // Dragged down, the last moved row takes the target's place; dragged up, the first one does.
    // Rows 1 and 2 dropped on 4 end at 3 and 4, and rows 3 and 4 dropped on 1 end at 1 and 2. Gaps
    // close: rows 0 and 2 dropped on 4 become neighbours at 3 and 4.
    struct Case {
        std::initializer_list<int> selected;
        int target;
        QStringList order;
    } cases[] = {
        {{1}, 3, {"NUM", "G072", "SUMMA", "NUM2", "NOTE"}},
        {{1}, 0, {"NUM2", "NUM", "G072", "SUMMA", "NOTE"}},
        {{1, 2}, 4, {"NUM", "SUMMA", "NOTE", "NUM2", "G072"}},
        {{1, 2}, 0, {"NUM2", "G072", "NUM", "SUMMA", "NOTE"}},
        {{0, 2}, 4, {"NUM2", "SUMMA", "NOTE", "NUM", "G072"}},
        {{3, 4}, 1, {"NUM", "SUMMA", "NOTE", "NUM2", "G072"}},
        {{1}, 1, {"NUM", "NUM2", "G072", "SUMMA", "NOTE"}},  // onto a selected row: nothing
    };
    for (const Case& c : cases) {
        Shown s;
        TGridSetupForm form;
        form.SetGrid(s.grid.get());
        select(*form.List, c.selected);
        form.ListDragDrop(form.List->topLevelItem(c.target));
        EXPECT_EQ(rows(*form.List), c.order) << c.target;
        EXPECT_EQ(columnOrder(*s.grid), c.order) << c.target;
        // The moved rows must stay selected after the drop.
        EXPECT_EQ(form.List->selectedItems().size(), qsizetype(c.selected.size()));
    }
}

TEST(TGridSetupForm, OnlyRowsOfTheListAreTaken) {
    Shown s;
    TGridSetupForm form;
    form.SetGrid(s.grid.get());
    form.show();
    // With a row selected there is something to move, so a drop taken by mistake would change the
    // column order.
    select(*form.List, {0});
    auto* data = new QMimeData;
    const QPoint at = form.List->visualItemRect(form.List->topLevelItem(3)).center();
    // An event built by hand, outside a running drag, has no source widget, so it does not count
    // as coming from the list.
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    // Item views receive drops on their viewport, not on the outer widget.
    QCoreApplication::sendEvent(form.List->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(columnOrder(*s.grid).first(), QStringLiteral("NUM"));
    // The event does not own its mime data.
    delete data;
}

TEST(TGridSetupForm, RunsModallyUntilClosed) {
    Shown s;
    form_script::FormScript script;
    script.step({{}, {}, QStringLiteral("Закрыть"), false, {}});
    TGridSetupForm::Execute(*s.grid);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Настройка отображения грида"));
}
