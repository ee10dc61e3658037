/*
 * Drives a grid's event handlers directly against an in-memory table box and checks what they do
 * to the box, to the grid's selection and to the window around them. The fixture's window holds
 * the box and owns the grid, and the handlers find the box through the window by the grid's object
 * name. The fakes note calls such as rebinds, commits and focus moves in plain fields, which the
 * tests read back and reset between steps. The free functions for column maps, colours, edit texts
 * and title heights are checked by tables of cases.
 */
#include "core/ui/DrawGridEvents.h"

#include "ProgramLocaleScope.h"
#include "core/text/IntList.h"
#include "core/ui/ColumnsGrid.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/MaskedEdit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A table box of rows of texts, with the blank row after them, as the document boxes keep them.
class RowsBox : public TGridBox {
  public:
    int RowCount() const override { return int(rows.size()); }
    int ColumnCount() const override { return int(titles.size()); }
    QString ColumnTitle(int column) const override { return titles.value(column); }
    int ColumnMaxLength(int) const override { return 20; }
    int ColumnDataType(int column) const override { return types.value(column, 0); }
    QString ColumnMask(int column) const override { return masks.value(column); }
    Qt::Alignment ColumnAlignment(int) const override { return Qt::AlignLeft; }
    QString CellText(int column, int row) const override {
        // Rows count from 1, since grid row 0 holds the titles. A row outside the range gives an
        // empty text, so the blank row after the last one can be read like the others.
        return row >= 1 && row <= RowCount() ? rows[row - 1].value(column) : QString();
    }
    void SetCellText(int column, int row, const QString& text) override {
        // Writing to the blank row makes it a real one: with two rows, a text for row 3 first
        // appends an empty row and then lands in rows[2]. A row further down than that must not be
        // passed, as the index would run past the list.
        if (row == RowCount() + 1)
            rows.append(QStringList(ColumnCount()));
        rows[row - 1][column] = text;
    }
    bool IsCellEditable(int column, int) const override { return !readOnly.contains(column); }
    uint8_t CellHighlight(int, int) const override { return 0; }
    int ModeCode() const override { return 0; }
    bool Editable() const override { return true; }
    // A row of blanks counts as empty, because the joined cells are trimmed first. The row must
    // lie in 1..RowCount(); the blank row is not allowed here.
    bool IsRowEmpty(int row) const override { return rows[row - 1].join(QString()).trimmed().isEmpty(); }
    void RemoveRow(int row) override { rows.removeAt(row - 1); }
    void InsertNewRow(int row) override { rows.insert(row - 1, QStringList(ColumnCount())); }
    bool MoveRow(int from, int to) override {
        // Both ends must be filled rows, so a move onto the title row or the blank row is refused
        // and changes nothing.
        if (from < 1 || from > RowCount() || to < 1 || to > RowCount())
            return false;
        rows.move(from - 1, to - 1);
        return true;
    }
    void Rebind() override { ++rebinds; }
    QWidget* CellEditor(int, int) override { return editor; }
    void MarkDocumentModified() override { modified = true; }

    QStringList titles{u"A"_s, u"B"_s, u"C"_s};
    // These lists may be shorter than titles: a column without an entry has type 0 and an empty
    // mask.
    QList<int> types;
    QStringList masks;
    QList<int> readOnly;
    QList<QStringList> rows;
    QWidget* editor = nullptr;
    int rebinds = 0;
    bool modified = false;
};

class BoxWindow : public QWidget, public TGridBoxWindow {
  public:
    TGridBox* GridBoxByName(const QString& name) override {
        // Case is ignored because the grid is called dbeRows while the box answers to ROWS.
        return name.compare(u"ROWS"_s, Qt::CaseInsensitive) == 0 ? &box : nullptr;
    }
    bool CommitEditor(bool) override {
        // The commit succeeds each time, so no handler is held back by a refused edit; the tests
        // look only at the count.
        ++commits;
        return true;
    }
    QWidget* CellEditor() const override { return editor; }
    void GoToNextBox(int direction, bool) override { moves.push_back(direction); }
    void FocusBox(QWidget* control) override { focused = control; }

    RowsBox box;
    vcl::PictureEdit* editor = nullptr;
    // Compared as a vector: Qt compares two empty lists through a null pointer.
    std::vector<int> moves;
    QWidget* focused = nullptr;
    int commits = 0;
};

class DrawGridEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grid = vcl::create<TColumnsGrid>(&window, &window, u"dbeRows"_s);
        grid->SetColCount(3);
        grid->SetFixedCols(0);
        window.box.rows = {{u"1"_s, u"a"_s, u"x"_s}, {u"2"_s, u"b"_s, u"y"_s}};
        // Two rows more than the box has: the title row above and the blank row below. With the
        // two rows here the grid has rows 0 to 3, and row 3 is the blank one.
        grid->SetRowCount(window.box.RowCount() + 2);
        events.AssignHandlers(grid);
    }
    // The handler takes the key by reference and sets it to 0 when it has used it. Returning the
    // copy lets a test tell a used key from one left to the grid.
    int press(int key, Qt::KeyboardModifiers shift = Qt::NoModifier) {
        int k = key;
        events.GridKeyDown(grid, k, shift);
        return k;
    }
    QStringList column(int c) const {
        QStringList out;
        for (const QStringList& row : window.box.rows)
            out << row[c];
        return out;
    }

    // Declared first, so it is built before the window and the grid and outlives them.
    ProgramLocaleScope locale;
    BoxWindow window;
    TdmDrawGridEvents events;
    TColumnsGrid* grid = nullptr;
};

// The target index counts in the list after the entry is taken out. For 3 to 1, 0 1 2 3 becomes 0
// 1 2 and then 0 3 1 2; for 0 to 3, 1 2 3 gets the 0 at its end.
TEST(DrawGridEvents, ColumnMoveTakesTheEntryOutAndPutsItAtItsTarget) {
    const struct {
        int from, to;
        QList<int> expected;
    } cases[] = {
        {3, 1, {0, 3, 1, 2}},
        {0, 3, {1, 2, 3, 0}},
        {2, 2, {0, 1, 2, 3}},
        {1, 7, {0, 1, 2, 3}},  // outside the map: unchanged
    };
    for (const auto& c : cases) {
        QObject owner;
        TIntListComponent map(&owner);
        for (int i = 0; i < 4; ++i)
            map.Add(i);
        MoveColumnIndex(map, c.from, c.to);
        QList<int> got;
        for (int i = 0; i < map.GetCount(); ++i)
            got << map.GetItem(i);
        EXPECT_EQ(got, c.expected) << c.from << "->" << c.to;
    }
}

TEST(DrawGridEvents, HighlightColours) {
    const struct {
        uint8_t kind;
        QColor background, text;
    } cases[] = {
        {0, Qt::white, Qt::blue},
        {1, Qt::yellow, Qt::blue},
        {2, Qt::white, Qt::red},
        {3, Qt::white, QColor(0, 128, 0)},
    };
    for (const auto& c : cases) {
        QColor background;
        // The text colour starts as blue so that kinds 0 and 1 show it is left alone. The
        // background starts invalid, so each kind has to set it.
        QColor text = Qt::blue;
        GridHighlightColors(c.kind, background, text);
        EXPECT_EQ(background, c.background) << int(c.kind);
        EXPECT_EQ(text, c.text) << int(c.kind);
    }
}

TEST(DrawGridEvents, EditorTextsByType) {
    ProgramLocaleScope locale;
    const struct {
        const char* cell;
        const char* mask;
        const char* text;
    } reals[] = {
        {"12.5", "####.##", "12.50"},
        {"7", "#####", "7"},
        {"3.14abc", "##.###", "3.140"},
        {"abc", "###.#", "0.0"},
        {"2.5", "", "2.5"},
    };
    // The mask sets the number of decimals: two for ####.##, none for #####. Text after the
    // leading number is dropped, text without a number gives zero in the mask's form, and without
    // a mask the number keeps its own decimals.
    for (const auto& c : reals)
        EXPECT_EQ(RealEditText(QString::fromUtf8(c.cell), QString::fromUtf8(c.mask)), QString::fromUtf8(c.text))
            << c.cell << " " << c.mask;

    int year = 0, month = 0, day = 0;
    // The year 1955 comes back as 2055, while 2004 below stays as it is. An impossible date such
    // as 31 February gives 0, the same as an empty text.
    rtl::decodeDate(rtl::DateTime(DateEditValue(u"15.03.1955"_s)), year, month, day);
    EXPECT_EQ(year, 2055);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 15);
    rtl::decodeDate(rtl::DateTime(DateEditValue(u"15.03.2004"_s)), year, month, day);
    EXPECT_EQ(year, 2004);
    EXPECT_EQ(DateEditValue(u"31.02.04"_s), 0);
    EXPECT_EQ(DateEditValue(QString()), 0);
}

TEST(DrawGridEvents, TwoTitleLinesMakeTheTitleRowTwoPointTwoTextHeights) {
    // Two lines of height 10 take 2.2 times 10, which is 22, and a fractional height is rounded to
    // the nearest pixel. A single line gets its plain text height, without the extra tenth.
    EXPECT_EQ(TitleHeight(10, 2), 22);
    EXPECT_EQ(TitleHeight(13, 2), 29);  // 28.6
    EXPECT_EQ(TitleHeight(15, 1), 15);
}

TEST_F(DrawGridEventsTest, TheBoxIsFoundByTheGridsNameAfterDbe) {
    // A grid needs both the dbe prefix and a surrounding window that knows the box. The second
    // grid has the window but no prefix, the third has the name but no window, and both give null.
    EXPECT_EQ(TdmDrawGridEvents::GraphTableOfControl(grid), &window.box);
    auto* other = vcl::create<TDrawGrid>(&window, &window, u"ROWS"_s);
    EXPECT_EQ(TdmDrawGridEvents::GraphTableOfControl(other), nullptr);
    TDrawGrid loose;
    loose.setObjectName(u"dbeROWS"_s);
    EXPECT_EQ(TdmDrawGridEvents::GraphTableOfControl(&loose), nullptr);
}

TEST_F(DrawGridEventsTest, DeleteRemovesAFilledRowAndNothingOnTheBlankRow) {
    // Delete must not reach RemoveRow here: with two filled rows, row 3 would mean removeAt(2),
    // which is past the end of the list.
    grid->SetRow(3);  // the blank row
    press(Qt::Key_Delete);
    EXPECT_EQ(window.box.RowCount(), 2);
    EXPECT_FALSE(window.box.modified);
    EXPECT_EQ(window.box.rebinds, 0);

    grid->SetRow(1);
    press(Qt::Key_Delete);
    EXPECT_EQ(column(0), (QStringList{u"2"_s}));
    EXPECT_TRUE(window.box.modified);
    EXPECT_EQ(window.box.rebinds, 1);
}

TEST_F(DrawGridEventsTest, InsertAddsARowWithoutMarkingTheDocument) {
    // The new row goes in front of the selected one, so it becomes row 2 and the old row 2 becomes
    // row 3.
    grid->SetRow(2);
    press(Qt::Key_Insert);
    EXPECT_EQ(column(0), (QStringList{u"1"_s, QString(), u"2"_s}));
    EXPECT_FALSE(window.box.modified);
}

TEST_F(DrawGridEventsTest, TheGridsEndsHandTheFocusToTheNeighbourBoxes) {
    // Each case gives the starting cell, the key, the expected box moves (-1 for the previous box,
    // 1 for the next) and the column selected afterwards. Leaving backwards puts the selection on
    // the first column, leaving forwards on the last, as with Up from column 1 ending in column 0
    // and Down from column 1 of the blank row ending in column 2.
    const struct {
        int col, row, key;
        Qt::KeyboardModifiers shift;
        std::vector<int> moves;
        int colAfter;
    } cases[] = {
        {1, 1, Qt::Key_Up, Qt::NoModifier, {-1}, 0},
        {0, 1, Qt::Key_Left, Qt::NoModifier, {-1}, 0},
        {1, 1, Qt::Key_Left, Qt::NoModifier, {}, 1},
        {0, 1, Qt::Key_Tab, Qt::ShiftModifier, {-1}, 0},
        {1, 3, Qt::Key_Down, Qt::NoModifier, {1}, 2},
        {2, 3, Qt::Key_Right, Qt::NoModifier, {1}, 2},
        {2, 3, Qt::Key_Tab, Qt::NoModifier, {1}, 2},
        {1, 3, Qt::Key_Right, Qt::NoModifier, {}, 1},
        {1, 2, Qt::Key_Down, Qt::NoModifier, {}, 1},
    };
    for (const auto& c : cases) {
        // The window is shared by all the cases, so moves left from the case before would be
        // counted again.
        window.moves.clear();
        grid->SetCol(c.col);
        grid->SetRow(c.row);
        const int left = press(c.key, c.shift);
        EXPECT_EQ(window.moves, c.moves) << c.col << "," << c.row << " key " << c.key;
        // The key is used up exactly when the focus is handed on; in the other cases it must stay
        // for the grid's own movement.
        EXPECT_EQ(left == 0, !c.moves.empty()) << c.col << "," << c.row << " key " << c.key;
        EXPECT_EQ(grid->Col(), c.colAfter) << c.col << "," << c.row << " key " << c.key;
    }
}

TEST_F(DrawGridEventsTest, CtrlUpAndDownMoveTheRowAndTheSelectionFollows) {
    grid->SetRow(1);
    EXPECT_EQ(press(Qt::Key_Down, Qt::ControlModifier), 0);
    EXPECT_EQ(column(0), (QStringList{u"2"_s, u"1"_s}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(window.box.modified);

    // The flag is cleared so that the next check sees only the refused move. The key is still used
    // up then, although the row stays where it is.
    window.box.modified = false;
    EXPECT_EQ(press(Qt::Key_Down, Qt::ControlModifier), 0);  // onto the blank row: nothing moves
    EXPECT_EQ(column(0), (QStringList{u"2"_s, u"1"_s}));
    EXPECT_FALSE(window.box.modified);

    EXPECT_EQ(press(Qt::Key_Up, Qt::ControlModifier), 0);
    EXPECT_EQ(column(0), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(DrawGridEventsTest, EditingARowsLastValueToBlankRemovesTheRow) {
    window.box.rows = {{u"1"_s, QString(), QString()}, {u"2"_s, u"b"_s, u"y"_s}};
    // Row 1 has text only in column 0, so writing blanks there empties the whole row and it is
    // removed. The old second row is row 1 from here on, which the calls below rely on.
    events.GridSetEditText(grid, 0, 1, u"   "_s);
    EXPECT_EQ(column(0), (QStringList{u"2"_s}));
    EXPECT_TRUE(window.box.modified);
    EXPECT_GE(window.box.rebinds, 1);

    window.box.modified = false;
    events.GridSetEditText(grid, 1, 1, u"b "_s);  // the same text once trimmed
    EXPECT_FALSE(window.box.modified);
    events.GridSetEditText(grid, 1, 1, u"c"_s);
    EXPECT_TRUE(window.box.modified);
    EXPECT_EQ(window.box.rows[0][1], u"c"_s);
}

TEST_F(DrawGridEventsTest, EditsAndMovesGoThroughTheColumnMap) {
    // The map belongs to the grid and is recognised by its name, ColIndexes. It holds the box
    // column for each grid column and starts as 0 1 2.
    auto* map = new TIntListComponent(grid);
    map->setObjectName(u"ColIndexes"_s);
    for (int i = 0; i < 3; ++i)
        map->Add(i);
    // Moving column 2 to the front turns the map into 2 0 1. The edit in grid column 0 below must
    // therefore reach box column 2, the third text of the row.
    grid->MoveColumn(2, 0);
    EXPECT_EQ(GridBoxColumn(grid, 0), 2);
    EXPECT_EQ(GridBoxColumn(grid, 1), 0);
    events.GridSetEditText(grid, 0, 2, u"z"_s);
    EXPECT_EQ(window.box.rows[1], (QStringList{u"2"_s, u"b"_s, u"z"_s}));
}

TEST_F(DrawGridEventsTest, DrawingSizesTheGridToTheBoxAndRaisesATwoLineTitle) {
    window.box.titles = {u"Код|товара"_s, u"B"_s, u"C"_s};
    // The row count is too small on purpose: drawing the title cell must bring it to 4, for two
    // filled rows, the title row and the blank row. The bar in the first title splits it into two
    // lines, which raises row 0.
    grid->SetRowCount(2);
    grid->resize(300, 200);
    QImage image(300, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    events.GridDrawCell(grid, 0, 0, grid->CellRect(0, 0), painter);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->RowHeight(0), TitleHeight(grid->fontMetrics().height(), 2));
}

TEST_F(DrawGridEventsTest, EnterSelectsTheFirstEditableCellAndShowsTheBox) {
    // With columns 0 and 1 read-only, column 2 is the first that can be edited. The selection
    // starts on the title row, so the row has to change as well as the column.
    window.box.readOnly = {0, 1};
    grid->SetRow(0);
    grid->SetCol(0);
    events.GridEnter(grid);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(window.focused, grid);
}

TEST_F(DrawGridEventsTest, TheCellEditorOpensByTheColumnsType) {
    window.editor = vcl::create<vcl::PictureEdit>(&window, &window, u"Editor"_s);
    // The window and the box each hand out an editor of their own, so both must be given the same
    // widget.
    window.box.editor = window.editor;
    window.box.types = {9, 14, 0};
    window.box.masks = {u"###.##"_s, QString(), QString()};
    window.box.rows = {{u"12.5"_s, u"15.03.55"_s, u"x"_s}};
    grid->SetRowCount(3);

    events.EditCell(grid, 0, QChar(), 1);
    EXPECT_EQ(window.editor->value().trimmed(), u"12.50"_s);
    EXPECT_EQ(window.editor->parentWidget(), grid);
    // The tag carries the grid's component index, which ties the shared editor to the grid it is
    // currently open in.
    EXPECT_EQ(vcl::tag(window.editor), vcl::componentIndex(grid));
    EXPECT_EQ(vcl::tag(grid), vcl::componentIndex(grid));

    events.EditCell(grid, 1, QChar(), 1);
    EXPECT_EQ(window.editor->value(), rtl::dateToStr(rtl::encodeDate(2055, 3, 15)));

    // Compared as a difference, so commits made while the cells above were opened do not count.
    const int commits = window.commits;
    QChar typed(u'q');
    events.GridKeyPress(grid, typed);  // the current cell: column 0
    EXPECT_EQ(window.commits, commits + 1);
    EXPECT_EQ(typed, u'q');  // the key itself is left to the grid
}

}  // namespace
