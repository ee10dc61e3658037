/*
 * Drives a TApolloGrid over a real DBF table in a temporary folder and checks its scopes,
 * scrolling, counting, marks, searching, painting and editing. The fixture creates an empty table,
 * and a test calls fill() to add records, index them and build the grid before touching it. The
 * grid and the test share one dataset and therefore one current record, so tests go to a record
 * before they read or change its fields. Record numbers follow the order of the names given to
 * fill(), while grid rows follow the active order.
 */
#include "platform/widgets/ApolloGrid.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/win/TextCodec.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "support/GridTestEvents.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The program's formats (a decimal point, dates with dots), as the masks show them; the run time's come
// back afterwards.
struct DottedFormats {
    DottedFormats() {
        rtl::FormatSettings& fs = rtl::formatSettings();
        fs.decimalSeparator = u'.';
        fs.thousandSeparator = u' ';
        fs.dateSeparator = u'.';
        fs.shortDateFormat = QStringLiteral("dd.mm.yy");
        fs.longDateFormat = QStringLiteral("dd.mm.yyyy");
    }
    // As a member it is constructed before the constructor's body changes the settings, so it
    // holds the earlier ones.
    rtl::FormatSettingsGuard saved;
};

// A goods table on disk: names (indexed by the tag NAME), quantities and dates, in record order.
class ApolloGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Whether deleted records are hidden is a setting of the whole run time, not of this
        // table. It is kept here for TearDown to restore, and each test starts with deleted
        // records visible.
        hiddenBefore = xbase::environment().hideDeleted;
        sx_SetDeleted(false);
        path = dir.file("GOODS.DBF");
        ASSERT_NE(sx_CreateNew(path, "", xbase::kDriverCdx, 3), 0);
        sx_CreateField("NAME", "C", 10, 0);
        sx_CreateField("QTY", "N", 8, 2);
        sx_CreateField("DAT", "D", 8, 0);
        ASSERT_TRUE(sx_CreateExec());
    }
    void TearDown() override {
        // The grid holds a pointer to the table, so it goes before the table closes; the table
        // closes before the temporary folder is removed with the members.
        grid.reset();
        table.close();
        sx_SetDeleted(hiddenBefore);
    }
    // The names, each with its number as quantity, then the table opened in NAME order and shown.
    void fill(const QStringList& names) {
        // The records are written through the low-level calls and that area is closed again before
        // the dataset opens the same file.
        const int area = sx_Use(path, "", xbase::kOpenShared, xbase::kDriverCdx);
        int n = 0;
        for (const QString& name : names) {
            sx_AppendBlank();
            const std::string bytes = win::fromQString(name, win::CodePage::Cp1251);
            sx_Replace("NAME", xbase::kReplaceText, std::string_view(bytes));
            // The quantity equals the record number: the third name gets 3. The conditions on QTY
            // and the search for a digit rely on this. DAT is left blank.
            sx_Replace("QTY", xbase::kReplaceDouble, double(++n));
        }
        sx_IndexTag("", "NAME", "NAME", 0, false, "");
        sx_Commit();
        sx_Select(area);
        sx_Close();
        table.setDatabaseName(QString::fromStdString(dir.path()));
        table.setTableName(u"GOODS.DBF"_s);
        table.open();
        table.setIndexName(u"NAME"_s);
        grid = std::make_unique<TApolloGrid>(&form);
        grid->resize(300, 10 * 23 + 24);  // ten data rows
        grid->Columns().AddColumn(u"NAME"_s, u"Наименование"_s);
        grid->Columns().AddColumn(u"QTY"_s);
        grid->Columns().AddColumn(u"DAT"_s);
        grid->SetTable(&table);
        // Loads the rows for the whole table. Tests call SetScope again after changing the order,
        // the filter or the hiding of deleted records, so that the grid reads its rows anew.
        grid->SetScope(QString());
    }
    // Moves the shared table to the record and leaves it there, so a caller that depends on the
    // current record must set it again.
    QString nameOf(uint32_t rec) {
        table.go(rec);
        return table.fieldByName(u"NAME"_s).asString();
    }
    QStringList shownNames() {
        QStringList out;
        // Collects the record numbers into a vector of its own first, because nameOf moves the
        // table the grid reads from.
        for (uint32_t rec : std::vector<uint32_t>(grid->RowBuffer()))
            out << nameOf(rec);
        return out;
    }
    static QStringList numbered(int count) {
        QStringList names;
        // Padding to four digits makes name order equal number order: N0002 comes before N0010,
        // while N2 would come after N10. Hence row k shows names[k - 1].
        for (int i = 1; i <= count; ++i)
            names << u"N%1"_s.arg(i, 4, 10, QChar(u'0'));
        return names;
    }

    DottedFormats formats;
    testsupport::TempDir dir;
    std::string path;
    bool hiddenBefore = false;
    QWidget form;
    vcl::TableDataset table;
    std::unique_ptr<TApolloGrid> grid;
};

// The bound is the first string above every key with the prefix: trailing 0xFF bytes cannot be
// raised and are dropped, then the last byte left goes up by one. For "A\xFF\xFF" that leaves "A",
// which becomes "B".
TEST(ApolloGrid, APrefixBoundDropsTrailingHighestBytes) {
    const struct {
        std::string prefix, bound;
    } cases[] = {
        {"AB", "AC"},
        {"A\xFF", "B"},
        {"A\xFF\xFF", "B"},
        {"\xFF", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TApolloGrid::PrefixUpperBound(c.prefix), c.bound) << c.prefix;
}

TEST_F(ApolloGridTest, AColumnThatCannotBeEvaluatedIsToldOnceAndShowsBlank) {
    // A column of a field the table of an older shape lacks, painted again after each message, as when
    // the user closes it with OK.
    fill({u"A"_s, u"B"_s});
    grid->Columns().AddColumn(u"KOD_ADD"_s, u"Пр."_s);
    rtl::ScriptedQuestioner messages;
    messages.answer(rtl::mrOk);
    form.show();
    // Each repaint evaluates the faulty column again, so without remembering the failure the grid
    // would ask up to five times.
    for (int i = 0; i < 5; ++i) {
        grid->repaint();
        QApplication::processEvents();
    }
    ASSERT_EQ(messages.questions().size(), 1u);
    EXPECT_EQ(messages.questions()[0].text, u"Ошибка в выражении \"KOD_ADD\" в позиции 1: неизвестное поле KOD_ADD"_s);
    // Column indexes start at 0, so 3 is the KOD_ADD column added after the three from fill().
    EXPECT_TRUE(grid->Columns().ColumnInfAt(3)->GetValueText().isEmpty());
    EXPECT_EQ(grid->Columns().ColumnInfAt(0)->GetValueText().trimmed(), nameOf(grid->GetCurrentRecNo()).trimmed());
}

// In key order the names run AA1, AB1, AB2, AC1, B1. For the prefix AB the range starts at the
// first key not below "AB" and ends just before the bound "AC", which gives AB1 and AB2.
TEST_F(ApolloGridTest, APrefixScopeIsFoundByTwoSeeks) {
    fill({u"AB2"_s, u"B1"_s, u"AA1"_s, u"AB1"_s, u"AC1"_s});
    const struct {
        const char* prefix;
        const char* first;
        const char* last;
        // The title row is included: AB matches two records and gives 3, and the whole table of
        // five gives 6.
        int rows;
    } cases[] = {
        {"AB", "AB1", "AB2", 3},
        {"B", "B1", "B1", 2},   // the bound lies beyond the last key
        {"ZZ", "", "", 2},      // nothing: one blank row
        {"", "AA1", "B1", 6},
    };
    for (const auto& c : cases) {
        grid->SetScope(QString::fromLatin1(c.prefix));
        EXPECT_EQ(grid->RowCount(), c.rows) << c.prefix;
        if (*c.first) {
            EXPECT_EQ(nameOf(grid->FirstRec()), QString::fromLatin1(c.first)) << c.prefix;
            EXPECT_EQ(nameOf(grid->LastRec()), QString::fromLatin1(c.last)) << c.prefix;
        } else {
            // Record numbers start at 1, so 0 tells that the blank row stands for no record.
            EXPECT_EQ(grid->FirstRec(), 0u) << c.prefix;
            EXPECT_EQ(grid->TopRec(), 0u) << c.prefix;
        }
    }
}

TEST_F(ApolloGridTest, APrefixEndingInTheHighestCharacterStopsAtItsLastKey) {
    // "я" is byte 255 in the program's code page.
    fill({u"бя1"_s, u"в1"_s, u"бя2"_s, u"ба1"_s});
    // The prefix is the bytes E1 FF. Dropping FF and raising E1 gives E2, the letter "в", so "в1"
    // is the first key outside and "бя2" the last one inside.
    grid->SetScope(u"бя"_s);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(nameOf(grid->LastRec()), u"бя2"_s);
    EXPECT_EQ(shownNames(), (QStringList{u"бя1"_s, u"бя2"_s}));
}

TEST_F(ApolloGridTest, OnlyTheRowsOnScreenAreReadWhileScrolling) {
    const QStringList names = numbered(200);
    fill(names);
    EXPECT_EQ(grid->RowCount(), 201);
    // The row count covers all 200 records and the title, but the buffer may hold no more than the
    // visible rows and two besides.
    EXPECT_LE(int(grid->RowBuffer().size()), grid->VisibleRowCount() + 2);
    EXPECT_EQ(shownNames().first(), names[0]);

    // Row 0 is the title, so data rows count from 1 and row 4 shows names[3].
    grid->SetTopRow(4);  // less than a screen
    EXPECT_EQ(shownNames().first(), names[3]);
    grid->SetTopRow(60);  // more than a screen
    EXPECT_EQ(shownNames().first(), names[59]);
    EXPECT_LE(int(grid->RowBuffer().size()), grid->VisibleRowCount() + 2);
    grid->SetTopRow(55);  // back up
    EXPECT_EQ(shownNames().first(), names[54]);
    // The top is row 55, so the sixth buffered row is row 60, the one that was on top before. Rows
    // read on the way back up must join those already held without a gap or a repeat.
    EXPECT_EQ(shownNames()[5], names[59]);

    sendKey(grid.get(), Qt::Key_End, Qt::ControlModifier);  // to the end
    EXPECT_EQ(nameOf(grid->GetCurrentRecNo()), names.last());
    sendKey(grid.get(), Qt::Key_Home, Qt::ControlModifier);  // and back to the top
    EXPECT_EQ(nameOf(grid->GetCurrentRecNo()), names.first());

    grid->SetRow(7);
    // Moves the table off the current row on purpose, so that the check after the paint proves the
    // grid brought it back.
    table.first();
    (void)grid->grab();  // after a paint the table stands on the current row's record
    EXPECT_EQ(table.recNo(), grid->GetCurrentRecNo());
    EXPECT_EQ(nameOf(table.recNo()), names[6]);
}

TEST_F(ApolloGridTest, ARowCountFoundTooHighShrinksWhileScrolling) {
    const QStringList names = numbered(40);
    fill(names);
    sx_SetDeleted(true);
    // The rows are counted while all 40 records are still there, which gives 41 with the title.
    grid->SetScope(QString());
    ASSERT_EQ(grid->RowCount(), 41);
    // Deleting through the dataset does not tell the grid, so its count stays too high until
    // scrolling reaches the missing rows. Records 1 to 25 remain.
    for (uint32_t rec = 26; rec <= 40; ++rec) {  // deleted behind the grid's back
        table.go(rec);
        table.deleteRecord();
    }
    const int page = grid->VisibleRowCount();
    // The limit is read again on each pass, because the row count may drop while the loop scrolls.
    for (int top = 1 + page; top < grid->RowCount(); top += page)
        grid->SetTopRow(top);
    EXPECT_EQ(grid->RowCount(), 26);
    // The last page ends at row 25. With a page of 10 it starts at row 16, which shows names[15],
    // that is N0016.
    EXPECT_EQ(grid->TopRow(), 26 - page);
    EXPECT_EQ(nameOf(grid->TopRec()), names[25 - page]);
    EXPECT_EQ(shownNames().last(), names[24]);
}

// Under a condition only a walk can count, the first screen comes first and the count follows between the
// window's events; a view of less than a screen is counted at once; a new scope drops a pending count.
TEST_F(ApolloGridTest, RowsUnderAConditionAreCountedAfterTheFirstPaint) {
    const QStringList names = numbered(300);
    fill(names);
    grid->SetCountAfterPaint(true);
    QStatusBar bar;
    bar.addWidget(new QLabel(&bar));
    grid->SetStatusBar(&bar);
    // The count advances only while events are processed, so this runs the event loop until
    // nothing is pending.
    const auto settle = [&] {
        while (grid->CountPending())
            QCoreApplication::processEvents();
    };
    const struct {
        const char* condition;
        // Quantities run from 1 to 300, so the even ones are 150, those above 250 are 50 and those
        // above 10 are 290.
        int rows;  // data rows once counted
        bool later;
    } cases[] = {{"QTY % 2 = 0", 150, true}, {"QTY > 250", 50, false}, {"QTY > 10", 290, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        table.setFilter(QString::fromLatin1(c.condition));
        table.first();
        // The first record that meets the condition, record 2 for the even quantities. The new
        // scope must start there.
        const uint32_t current = table.recNo();
        grid->SetScope(QString());
        EXPECT_EQ(grid->CountPending(), c.later);
        // While the count is pending CountedRows gives -1, and RowCount is an estimate that must
        // not be lower than the true number.
        EXPECT_EQ(grid->CountedRows(), c.later ? -1 : c.rows);
        EXPECT_GE(grid->RowCount() - 1, c.rows);
        EXPECT_EQ(grid->FirstRec(), current);
        // Gives the table a known position after SetScope, so that a counting slice which failed
        // to restore it would show in the last check.
        table.go(current);
        settle();
        EXPECT_EQ(grid->RowCount() - 1, c.rows);
        EXPECT_EQ(grid->CountedRows(), c.rows);
        EXPECT_EQ(table.recNo(), current);  // the slices leave the window's record alone
    }
    table.setFilter(u"QTY % 2 = 0"_s);
    grid->SetScope(QString());
    ASSERT_TRUE(grid->CountPending());
    // The filter is removed while the count for the even quantities is still pending. The result
    // must be 300 rows, not a late 150.
    table.setFilter(QString());
    grid->SetScope(QString());
    EXPECT_FALSE(grid->CountPending());
    settle();
    EXPECT_EQ(grid->RowCount() - 1, 300);
}

TEST_F(ApolloGridTest, ATitleClickOrdersByItsTagUnlessAPrefixIsInForce) {
    fill({u"C"_s, u"A"_s, u"B"_s});
    // Order 0 is the record order, so the names come as they were added: C, A, B.
    table.setActiveOrder(0);
    grid->SetScope(QString());
    EXPECT_EQ(shownNames(), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
    // Row 0 holds the titles, and column 1 is NAME, the first column after the fixed one.
    const QPoint title = grid->CellRect(1, 0).center();
    click(grid.get(), title);
    EXPECT_EQ(table.activeOrder(), table.tagOrder(u"NAME"_s));
    EXPECT_EQ(shownNames(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    table.setActiveOrder(0);
    grid->SetScope(u"A"_s);  // no order: the prefix is ignored, and the click changes nothing
    click(grid.get(), title);
    EXPECT_EQ(table.activeOrder(), 0);
}

TEST_F(ApolloGridTest, IncrementalSearchKeepsOnlyWhatFinds) {
    fill({u"APPLE"_s, u"APRICOT"_s, u"BANANA"_s});
    QLineEdit findEdit;
    grid->SetFindEdit(&findEdit);
    // The keys are in capitals, so typed small letters must match them regardless of case, while
    // SearchText keeps them as typed. "ap" fits APPLE and APRICOT, and the "r" leaves only the
    // second.
    sendKey(grid.get(), Qt::Key_A, Qt::NoModifier, u"a"_s);
    sendKey(grid.get(), Qt::Key_P, Qt::NoModifier, u"p"_s);
    sendKey(grid.get(), Qt::Key_R, Qt::NoModifier, u"r"_s);
    EXPECT_EQ(grid->SearchText(), u"apr"_s);
    EXPECT_EQ(nameOf(grid->GetCurrentRecNo()), u"APRICOT"_s);
    sendKey(grid.get(), Qt::Key_Z, Qt::NoModifier, u"z"_s);  // finds nothing: dropped
    EXPECT_EQ(grid->SearchText(), u"apr"_s);
    EXPECT_EQ(findEdit.text(), u"apr"_s);
    // Removes one character from "apr". Had the rejected "z" been kept, "apr" would remain instead
    // of "ap".
    sendKey(grid.get(), Qt::Key_Backspace, Qt::NoModifier, u"\b"_s);
    EXPECT_EQ(grid->SearchText(), u"ap"_s);
}

TEST_F(ApolloGridTest, FindTextPutsTheTextIntoTheConditionAsALiteral) {
    fill({u"O'NEIL"_s, u"O\"HARA"_s, u"[X]\"'"_s, u"PLAIN"_s});
    table.setActiveOrder(0);
    grid->SetScope(QString());
    // Quotes, apostrophes and square brackets can each delimit a string in an xBase condition. The
    // third text holds all of them, so no single pair of delimiters can enclose it.
    const char* texts[] = {"o\"h", "o'n", "[x]\"'", "pla"};
    const char* expected[] = {"O\"HARA", "O'NEIL", "[X]\"'", "PLAIN"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(grid->FindText(QString::fromUtf8(texts[i]), true, u"NAME"_s, false)) << texts[i];
        EXPECT_EQ(nameOf(grid->GetCurrentRecNo()), QString::fromUtf8(expected[i])) << texts[i];
    }
    // Placed in the condition as it stands, this text would end the literal and be read as
    // operators. Taken as a literal it matches no name.
    EXPECT_FALSE(grid->FindText(u"\")=.T..OR.(\""_s, true, u"NAME"_s, false));
    // A scan over every column, from the record after the current one.
    grid->GotoRecord(1);
    // PLAIN is record 4 and so has the quantity 4. No other record has that digit in any column,
    // so the match comes from QTY.
    EXPECT_TRUE(grid->FindText(u"4"_s, false, QString(), true));
    EXPECT_EQ(nameOf(grid->GetCurrentRecNo()), u"PLAIN"_s);
}

TEST_F(ApolloGridTest, MarksCoverTheWholeTableAndAreOffUntilEnabled) {
    fill({u"AA"_s, u"AB"_s, u"B"_s});
    // Marking is still disabled, so this call must leave no mark behind.
    grid->SetMark(1, true);
    EXPECT_FALSE(grid->IsMarked(1));
    EXPECT_FALSE(grid->HasMarks());
    grid->SetEnableMark(true);
    grid->SetScope(u"A"_s);
    // The scope shows only records 1 and 2, yet record 3 must be marked too.
    grid->MarkAll();  // the prefix does not limit it
    EXPECT_TRUE(grid->IsMarked(1) && grid->IsMarked(2) && grid->IsMarked(3));
    // The handler gets the intended mark by reference and may clear it, here for record 2. The
    // first inversion unmarks everything, which hides the handler's effect; the second marks
    // records 1 and 3 again but not 2.
    grid->OnMarkRec = [](TApolloGrid*, uint32_t rec, bool& mark) { mark = mark && rec != 2; };
    grid->InvertMarks();
    grid->InvertMarks();
    EXPECT_TRUE(grid->IsMarked(1));
    EXPECT_FALSE(grid->IsMarked(2));
    grid->UnmarkAll();
    EXPECT_FALSE(grid->HasMarks());
}

// A marked record is drawn green with its text white: black text on the green cannot be read.
TEST_F(ApolloGridTest, AMarkedRecordIsDrawnWhiteOnGreen) {
    fill({u"A"_s, u"WWWWWWWW"_s});
    grid->SetEnableMark(true);
    form.show();
    // Keeps the current row on the first record, so that its highlight does not colour the marked
    // row below.
    grid->SetRow(grid->FixedRows());
    (void)grid->grab();
    const int row = grid->FixedRows() + 1;
    grid->SetMark(2, true);  // the second row in the name order
    const QImage image = grid->grab().toImage();
    // The cell is cut by two pixels on each side to leave out grid lines and borders.
    const QRect cell = grid->CellRect(grid->FixedCols(), row).adjusted(2, 2, -2, -2);
    int green = 0;
    int white = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green += c == QColor(0, 128, 0);
            white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    // The background must be the exact green over more than half of the cell. For the text any
    // near-white pixel counts, since smoothed letter edges blend with the green, and the wide
    // letters supply plenty.
    EXPECT_GT(green, cell.width() * cell.height() / 2);
    EXPECT_GT(white, 10);
}

TEST_F(ApolloGridTest, TheStatusBarReadsTheRecordAndTheRows) {
    fill({u"A"_s, u"B"_s, u"C"_s});
    QStatusBar bar;
    auto* rows = new QLabel(&bar);
    auto* record = new QLabel(&bar);
    bar.addWidget(rows);
    bar.addWidget(record);
    grid->SetStatusBar(&bar);
    // With position 1 the record's text goes to the second label and the row count to the first.
    // With position 0, set further down, the row count is still in the first.
    grid->StatusBarPos = 1;
    form.show();
    grid->setFocus();
    grid->SetRow(2);
    table.go(2);
    // Deleted records are not hidden here, so the record stays among the 3 and is only reported as
    // deleted.
    table.deleteRecord();
    (void)grid->grab();
    EXPECT_EQ(record->text(), u"Запись 2 из 3 Удалена!"_s);
    EXPECT_EQ(rows->text(), u"Доступно 3 (текущая 2)"_s);

    grid->StatusBarPos = 0;
    grid->SetRow(1);
    (void)grid->grab();
    EXPECT_EQ(rows->text(), u"Доступно 3 (текущая 1)"_s);
}

TEST_F(ApolloGridTest, TheEditorWritesDatesAndEscWritesNothing) {
    fill({u"A"_s, u"B"_s});
    grid->SetOptions(grid->Options() | goEditing);
    QStringList setTexts;
    grid->OnSetEditText = [&](TDrawGrid*, int, int, const QString& text) { setTexts << text; };
    form.show();
    grid->setFocus();
    grid->SetRow(1);
    grid->SetCol(3);
    // Opens the editor on the current cell with F2, puts in the whole text at once and ends with
    // the given key, sent to the editor since that has the input now.
    const auto editDate = [&](const QString& typed, int key) {
        sendKey(grid.get(), Qt::Key_F2);
        auto* editor = qobject_cast<vcl::MaskEdit*>(grid->Editor());
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return;
        editor->setValue(typed);
        sendKey(editor, key);
    };
    const int64_t day = int64_t(rtl::encodeDate(2004, 3, 15));
    // The text follows the short date format set by DottedFormats, day, month and two-digit year,
    // so this is 15 March 2004.
    editDate(u"15.03.04"_s, Qt::Key_Return);
    table.go(1);
    EXPECT_EQ(table.fieldByName(u"DAT"_s).asDate(), day);
    editDate(u"31.02.04"_s, Qt::Key_Return);  // no such day: the field keeps its date
    table.go(1);
    EXPECT_EQ(table.fieldByName(u"DAT"_s).asDate(), day);
    editDate(u"01.01.05"_s, Qt::Key_Escape);  // cancelled: nothing written, the event still fires
    table.go(1);
    EXPECT_EQ(table.fieldByName(u"DAT"_s).asDate(), day);
    EXPECT_EQ(setTexts.last(), u"01.01.05"_s);
    // A date left blank is accepted, unlike an impossible one: it clears the field, which then
    // reads as 0.
    editDate(TApolloGrid::BlankDateText(), Qt::Key_Return);  // blank: no date
    table.go(1);
    EXPECT_EQ(table.fieldByName(u"DAT"_s).asDate(), 0);
}

TEST_F(ApolloGridTest, AnAppendedRecordShowsBelowTheCurrentRowAndARefreshDropsDeletedOnes) {
    fill({u"A"_s, u"B"_s, u"D"_s});
    grid->SetRow(1);
    table.append();
    table.fieldByName(u"NAME"_s).setAsString(u"C"_s);
    table.post();
    // After post() the table stands on the new record 4, and that is the record the grid puts
    // below row 1. The other rows are not sorted again, so C stands before B until the refresh.
    grid->InsertRow();
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(nameOf(grid->GetCurrentRecNo()), u"C"_s);
    EXPECT_EQ(shownNames(), (QStringList{u"A"_s, u"C"_s, u"B"_s, u"D"_s}));

    sx_SetDeleted(true);
    grid->GotoRecord(1);
    table.go(1);
    table.deleteRecord();
    // The current record A is now hidden, so the current row passes to B, the next in order. Three
    // records and the title make 4 rows.
    grid->RefreshView();  // in NAME order again, without the deleted record
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(shownNames(), (QStringList{u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(nameOf(grid->GetCurrentRecNo()), u"B"_s);
}

TEST_F(ApolloGridTest, DatesShowThroughTheDateRoutines) {
    fill({u"A"_s, u"B"_s});
    table.go(1);
    table.edit();
    table.fieldByName(u"DAT"_s).setAsDate(int64_t(rtl::encodeDate(2004, 3, 15)));
    table.post();
    TColumnInf* date = grid->Columns().ColumnInfAt(2);
    EXPECT_EQ(date->GetValueText(), rtl::dateToStr(rtl::encodeDate(2004, 3, 15)));
    // A column takes its value from the record the table stands on, so moving the table is enough
    // to change what the same column object gives.
    table.go(2);
    EXPECT_EQ(date->GetValueText(), TApolloGrid::BlankDateText());
    EXPECT_TRUE(date->ValueIsEmpty());
    EXPECT_EQ(date->GetDataType(), TGridDataType::Date);
    EXPECT_EQ(grid->Columns().ColumnInfAt(1)->GetDataType(), TGridDataType::Float);
}

TEST_F(ApolloGridTest, ATypedCharacterOpensTheEditorAndEnterWritesTheRecord) {
    fill({u"A"_s, u"B"_s});
    grid->SetOptions(grid->Options() | goEditing);
    QStringList asked;
    grid->OnCanEditField = [&](TApolloGrid*, uint32_t, TColumnInf* column, TEditField state) {
        // Questions with efCheck are left out of the list, so it holds only those asked on opening
        // an editor. The typed character gives state 1, and F2 further down gives 2.
        if (state != efCheck)
            asked << column->ColumnName + u":"_s + QString::number(state);
        return true;
    };
    form.show();
    grid->setFocus();
    grid->SetRow(2);
    grid->SetCol(1);
    sendKey(grid.get(), Qt::Key_X, Qt::NoModifier, u"x"_s);
    ASSERT_TRUE(grid->Editing());
    EXPECT_EQ(asked, (QStringList{u"NAME:1"_s}));
    auto* editor = qobject_cast<vcl::MaskEdit*>(grid->Editor());
    ASSERT_NE(editor, nullptr);
    // The typed character replaces the old value "B" instead of being added to it.
    EXPECT_EQ(editor->text(), u"x"_s);
    sendKey(editor, Qt::Key_Return);
    EXPECT_FALSE(grid->Editing());
    table.go(2);
    EXPECT_EQ(table.fieldByName(u"NAME"_s).asString(), u"x"_s);

    grid->SetCol(2);  // a number: its mask from the field's width and decimals
    sendKey(grid.get(), Qt::Key_F2);
    ASSERT_TRUE(grid->Editing());
    // QTY is 8 wide with 2 decimals. Taking off the decimals and the point leaves 5 places before
    // it, and the point is the separator from DottedFormats.
    EXPECT_EQ(qobject_cast<vcl::MaskEdit*>(grid->Editor())->editMask(), u"#####.##"_s);
    EXPECT_EQ(asked.last(), u"QTY:2"_s);
}

}  // namespace
