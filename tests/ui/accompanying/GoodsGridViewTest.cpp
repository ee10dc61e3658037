// The goods grid of the CMR, TSD and invoice windows as the user works it: the keys that open the cell
// editor, what leaving it writes, the mask by the upper-case setting, a text the tables cannot hold, the
// goods added and removed within the count the document keeps, the window's message filter, off while
// the editor has the focus, and the main window's command that opens a new document in its window.
#include "GoodsGridTestSupport.h"

#include "model/accompanying/VehicleCard.h"
#include "model/tree/Value.h"
#include "platform/vcl/Component.h"
#include "support/IndexedTable.h"
#include "ui/declaration/DclHandlers.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <QAction>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace gridtest;

// A typed suite needs a template of one type parameter, which the alias supplies; each test below
// then runs once for every type in Windows. The fixture's base depends on that type, so the bodies
// reach its members through this->.
template <class W>
using GoodsGridTest = GridWindowTest<W>;
using Windows = ::testing::Types<Cmr, Tsd, Sf>;
TYPED_TEST_SUITE(GoodsGridTest, Windows);

TYPED_TEST(GoodsGridTest, EveryControlReachesAHandler) {
    this->openWindow();
    // Without this check an empty list of names would let the loop below pass having compared
    // nothing.
    EXPECT_FALSE(this->form->HandlerNames().isEmpty());
    for (const QString& name : this->form->HandlerNames())
        EXPECT_TRUE(HasDclHandler(this->form->Handlers, name)) << name.toStdString();
}

TYPED_TEST(GoodsGridTest, APrintableKeyByItsWindowsCodeOpensTheEditorWithItAlone) {
    using W = TypeParam;
    this->openWindow();
    // The numbers beside the cases are the letters' codes in Windows-1251. Several cases share
    // Key_unknown and differ in their text alone, so the outcome has to follow from the character
    // and not from the Qt key. Ctrl+A and Backspace carry control characters, codes 1 and 8, and
    // must not open the editor either.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char16_t* text;
        bool opens;
    } cases[] = {{Qt::Key_unknown, Qt::NoModifier, u"а", true},   // 224
                 {Qt::Key_Q, Qt::ShiftModifier, u"Q", true},
                 {Qt::Key_unknown, Qt::NoModifier, u"ё", false},  // 184
                 {Qt::Key_unknown, Qt::NoModifier, u"Ё", false},  // 168
                 {Qt::Key_unknown, Qt::NoModifier, u"中", false},  // no code at all
                 {Qt::Key_A, Qt::ControlModifier, u"\x01", false},
                 {Qt::Key_Backspace, Qt::NoModifier, u"\b", false}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Row 0 of the grid is no goods item, so row n shows item n and row 2 is compared with
        // itemText(2) below. The cell is entered anew for each case, so that the key starts from
        // the grid.
        this->atCell(2, W::TextColumn);
        this->pressWithText(c.key, c.modifiers, text);
        EXPECT_EQ(this->form->CellEditing(), c.opens) << text.toStdString();
        if (!c.opens)
            continue;
        EXPECT_EQ(this->edited(), text);
        // The cursor stands behind the first letter with nothing selected, so the next key typed
        // follows that letter instead of replacing it.
        EXPECT_EQ(this->editor()->cursorPosition(), 1);
        EXPECT_FALSE(this->editor()->hasSelectedText());
        this->press(Qt::Key_Escape);
    }
    // Each case that opened the editor left it by Esc, so after all of them neither the cell nor
    // the item may hold a letter.
    EXPECT_EQ(this->cell(2, W::TextColumn), QString());
    EXPECT_EQ(this->itemText(2), QString());
}

TYPED_TEST(GoodsGridTest, EnterWritesCellAndItemWithoutTrailingBlanksAndEscLeavesBoth) {
    using W = TypeParam;
    this->openWindow();
    this->atCell(2, W::TextColumn);
    // The two blanks at the end are the point of the text: cell() and itemText() do not trim,
    // unlike edited(), so the comparisons below fail if a blank is written.
    this->type(u"аbc  "_s);
    this->press(Qt::Key_Return);
    EXPECT_FALSE(this->form->CellEditing());
    EXPECT_FALSE(this->editor()->isVisible());
    // The next key goes to whatever has the focus, so the second half of the test relies on the
    // grid having it back here.
    EXPECT_EQ(QApplication::focusWidget(), this->grid());
    EXPECT_EQ(this->cell(2, W::TextColumn), u"аbc"_s);
    EXPECT_EQ(this->itemText(2), u"аbc"_s);
    EXPECT_TRUE(this->doc->Modified());

    // Enter opens the editor on what the cell holds; Esc drops what was typed.
    this->press(Qt::Key_Return);
    ASSERT_TRUE(this->form->CellEditing());
    EXPECT_EQ(this->edited(), u"аbc"_s);
    this->type(u"xyz"_s);
    this->press(Qt::Key_Escape);
    EXPECT_FALSE(this->form->CellEditing());
    EXPECT_EQ(this->cell(2, W::TextColumn), u"аbc"_s);
    EXPECT_EQ(this->itemText(2), u"аbc"_s);
}

TYPED_TEST(GoodsGridTest, TheArrowAndPageKeysWriteTheEditAndReturnToTheGrid) {
    using W = TypeParam;
    this->openWindow();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        // Gives each key a text of its own from the low byte of its code: Key_Up is 0x01000013, so
        // 0x13 makes "K19", and Key_Down makes "K21". All passes use the same cell, so a key that
        // wrote nothing would leave the text of the pass before and be noticed.
        const QString text = u"K"_s + QString::number(int(key) & 0xFF);
        this->atCell(3, W::TextColumn);
        this->type(text);
        this->press(key);
        EXPECT_FALSE(this->form->CellEditing()) << int(key);
        EXPECT_EQ(QApplication::focusWidget(), this->grid()) << int(key);
        // The key only ends the edit: the current row stays 3, where the same arrow pressed in the
        // grid itself could have moved it.
        EXPECT_EQ(this->grid()->currentRow(), 3) << int(key);
        EXPECT_EQ(this->cell(3, W::TextColumn), text);
        EXPECT_EQ(this->itemText(3), text);
    }
}

TYPED_TEST(GoodsGridTest, TheMaskIsTheColumnsLengthOfCapitalsWithUpperCaseElseOfAnyCharacter) {
    using W = TypeParam;
    this->openWindow();
    for (const bool upper : {false, true}) {
        // Set before the first key is typed, because that key opens the editor and the mask is
        // expected to follow the setting at that moment.
        Settings()->Documents->UpperCase->Value = upper;
        this->atCell(1, W::TextColumn);
        this->type(u"qя"_s);
        // The mask repeats one character for the column's length: for the CMR column that is 150
        // times X, or 150 times ! with the setting on, when "qя" comes out as "QЯ".
        EXPECT_EQ(this->editor()->pictureMask(), QString(W::TextLength, upper ? u'!' : u'X'));
        EXPECT_EQ(this->editor()->maxLength(), W::TextLength);
        this->press(Qt::Key_Return);
        EXPECT_EQ(this->itemText(1), upper ? u"QЯ"_s : u"qя"_s);
        EXPECT_EQ(this->cell(1, W::TextColumn), this->itemText(1));
    }
}

TYPED_TEST(GoodsGridTest, ATextTheTablesCannotHoldIsRefusedWithTheReasonAndWritesNothing) {
    using W = TypeParam;
    this->openWindow();
    this->atCell(1, W::TextColumn);
    this->type(u"Старое"_s);
    this->press(Qt::Key_Return);
    // The first Enter wrote the old text and this one opens the editor on it. The editor has to be
    // open already, since a character without a Windows code does not open it from the grid.
    this->press(Qt::Key_Return);
    this->type(u"中"_s);
    // The answer is given to the script before the key, because the message is shown while that
    // key is still being handled.
    this->script.press(u"OK"_s);
    this->press(Qt::Key_Return);
    this->settle();
    ASSERT_EQ(this->script.asked().size(), 1u);
    EXPECT_EQ(this->script.asked()[0].text, u"Символ U+4E2D нельзя записать в кодовой странице 1251"_s);
    EXPECT_FALSE(this->form->CellEditing());
    EXPECT_EQ(this->edited(), QString());
    // The refusal closes the editor but keeps the earlier text in both places; an emptied cell
    // would mean that part of the refused edit had been written.
    EXPECT_EQ(this->cell(1, W::TextColumn), u"Старое"_s);
    EXPECT_EQ(this->itemText(1), u"Старое"_s);
}

TYPED_TEST(GoodsGridTest, DownOnTheLastRowAsksBelowTheCountOnlyAndYesAddsAnItemBelow) {
    using W = TypeParam;
    auto* doc = this->openWindow();
    // A new document holds its full count: Down on the last row asks nothing and adds nothing.
    ASSERT_EQ(doc->ItemCount(), W::Limit);
    // With row 0 taken by the heading, the row numbered Limit is the last one, for the CMR row 9
    // of the rows 0 to 9.
    this->atCell(W::Limit, W::TextColumn);
    this->press(Qt::Key_Down);
    EXPECT_EQ(doc->ItemCount(), W::Limit);
    EXPECT_TRUE(this->script.asked().empty());

    // The item is removed in the model directly, so the grid has to be drawn again before its last
    // row is Limit - 1. For the CMR the count goes from 9 to 8, which leaves room for one more.
    doc->DeleteItem(1, true);
    doc->BindCurrentItem(this->form.get());
    this->atCell(W::Limit - 1, W::TextColumn);
    this->script.press(u"Нет"_s);
    this->press(Qt::Key_Down);
    EXPECT_EQ(doc->ItemCount(), W::Limit - 1);
    // The question took the activation and the focus from the window, so the user is put back at
    // the cell before the key is pressed again.
    this->atCell(W::Limit - 1, W::TextColumn);
    this->script.press(u"Да"_s);
    this->press(Qt::Key_Down);
    // Both questions are counted, the one answered No and the one answered Yes; index 1 is the
    // latter.
    ASSERT_EQ(this->script.asked().size(), 2u);
    EXPECT_EQ(this->script.asked()[1].text, W::question());
    EXPECT_EQ(doc->ItemCount(), W::Limit);
    // One row more than there are items, because of row 0; the added item is the last and becomes
    // the current row.
    EXPECT_EQ(this->grid()->rowCount(), W::Limit + 1);
    EXPECT_EQ(this->grid()->currentRow(), W::Limit);
}

TYPED_TEST(GoodsGridTest, InsertAtTheCountTakesOnlyTheRoomOfAnEmptyLastItem) {
    using W = TypeParam;
    auto* doc = this->openWindow();
    // Every item filled: Insert changes nothing.
    this->fillItems(W::Limit);
    this->atCell(2, W::TextColumn);
    this->press(Qt::Key_Insert);
    EXPECT_EQ(doc->ItemCount(), W::Limit);
    EXPECT_EQ(this->itemText(2), u"ТОВАР 2"_s);
    EXPECT_EQ(this->itemText(W::Limit), u"ТОВАР "_s + QString::number(W::Limit));

    // An empty last item makes room: the new item stands at the row, the empty one goes.
    W::text(*doc, W::Limit)->Clear();
    // The text was cleared in the model only, so the grid is drawn again to agree with it before
    // the key.
    doc->BindCurrentItem(this->form.get());
    this->atCell(2, W::TextColumn);
    this->press(Qt::Key_Insert);
    EXPECT_EQ(doc->ItemCount(), W::Limit);
    EXPECT_EQ(this->itemText(2), QString());
    EXPECT_EQ(this->itemText(3), u"ТОВАР 2"_s);
    // The items from row 2 on moved down by one: for the CMR the old items 2 to 8 are now 3 to 9,
    // so the last holds "ТОВАР 8" and only the empty item was lost.
    EXPECT_EQ(this->itemText(W::Limit), u"ТОВАР "_s + QString::number(W::Limit - 1));
    EXPECT_EQ(this->cell(3, W::TextColumn), u"ТОВАР 2"_s);

    // Below the count Insert adds an item.
    doc->DeleteItem(W::Limit, true);
    doc->BindCurrentItem(this->form.get());
    // The last item is gone, so the count is one below the limit; Insert at the first row brings
    // it back to the limit and pushes "ТОВАР 1" to the second place.
    this->atCell(1, W::TextColumn);
    this->press(Qt::Key_Insert);
    EXPECT_EQ(doc->ItemCount(), W::Limit);
    EXPECT_EQ(this->itemText(1), QString());
    EXPECT_EQ(this->itemText(2), u"ТОВАР 1"_s);
}

TYPED_TEST(GoodsGridTest, DeleteRemovesTheRowsItemAndEmptiesASoleOne) {
    using W = TypeParam;
    auto* doc = this->openWindow();
    // Three filled items are enough: when the second goes, the third must move up into its place,
    // which shows that the item was removed and not merely emptied.
    this->fillItems(3);
    this->atCell(2, W::TextColumn);
    this->press(Qt::Key_Delete);
    EXPECT_EQ(doc->ItemCount(), W::Limit - 1);
    EXPECT_EQ(this->itemText(2), u"ТОВАР 3"_s);
    EXPECT_EQ(this->cell(2, W::TextColumn), u"ТОВАР 3"_s);
    EXPECT_EQ(this->grid()->rowCount(), W::Limit);
    EXPECT_TRUE(doc->Modified());

    // Deleting from the end keeps item 1 with its "ТОВАР 1", so the empty text expected after the
    // key below is a real change.
    while (doc->ItemCount() > 1)
        doc->DeleteItem(doc->ItemCount(), true);
    doc->BindCurrentItem(this->form.get());
    this->atCell(1, W::TextColumn);
    this->press(Qt::Key_Delete);
    // A document keeps at least one item here: Delete on the sole one clears its text and leaves
    // the count at 1.
    EXPECT_EQ(doc->ItemCount(), 1);
    EXPECT_EQ(this->itemText(1), QString());
    EXPECT_EQ(this->cell(1, W::TextColumn), QString());
}

TYPED_TEST(GoodsGridTest, TheWindowsMessageFilterIsOffWhileTheEditorHasTheFocusOnly) {
    using W = TypeParam;
    // Taken before the window exists, so the last check can tell whether the destroyed window left
    // the application's filter as it found it.
    const bool before = this->filterOn();
    this->openWindow();
    this->atCell(1, W::TextColumn);
    EXPECT_TRUE(this->filterOn());
    // Each way out of the editor: Esc, Enter, and another box taking the focus.
    for (int way = 0; way < 3; ++way) {
        this->type(u"ф"_s);
        ASSERT_TRUE(this->form->CellEditing()) << way;
        EXPECT_FALSE(this->filterOn()) << way;
        if (way == 0)
            this->press(Qt::Key_Escape);
        else if (way == 1)
            this->press(Qt::Key_Return);
        else
            this->form->FocusBox(this->form->template findChild<QWidget*>(QString::fromUtf16(W::GoodsPageBox)));
        // FocusBox, unlike press, does not run the event loop itself, so what it posted is handled
        // here before the state is checked.
        this->settle();
        EXPECT_FALSE(this->form->CellEditing()) << way;
        EXPECT_TRUE(this->filterOn()) << way;
        // The third way leaves the focus in another box, and typing goes to the focused widget, so
        // the next pass has to start from the cell again.
        this->atCell(1, W::TextColumn);
    }
    // The window closed while the editor has the focus: the edit goes, the application keeps its filter.
    this->type(u"ф"_s);
    this->form.reset();
    EXPECT_EQ(this->filterOn(), before);
}

TYPED_TEST(GoodsGridTest, AKeyOnTheNumberColumnShowsInTheGridAndLeavesTheItemsNumber) {
    using W = TypeParam;
    if (!W::Numbered)
        GTEST_SKIP() << "the first column is no item number";
    auto* doc = this->openWindow();
    this->atCell(2, 0);
    this->type(u"7"_s);
    this->press(Qt::Key_Return);
    // The typed digit stays in the grid's cell alone: the cell shows 7 while the item in the
    // second place still answers 2 as its number.
    EXPECT_EQ(this->cell(2, 0), u"7"_s);
    EXPECT_EQ(doc->Item(2)->Number(), 2);
}

TYPED_TEST(GoodsGridTest, TheMainWindowsCommandOpensANewDocumentInItsWindow) {
    using W = TypeParam;
    // The kind's field list gets a single record, for the field FNOM_P, and the working tables
    // below get that one field and no rows; each is indexed by its first field.
    testsupport::indexedTable(this->dir, W::FieldList,
                              {{"FIELD", 'C', 10, 0}, {"VISNUM", 'C', 6, 0}, {"MOD_1", 'N', 4, 0}},
                              {{u"FNOM_P"_s, u"1"_s, u"1"_s}}, {"FIELD"});
    for (const char* table : W::WorkTables)
        testsupport::indexedTable(this->dir, table, {{"FNOM_P", 'C', 6, 0}}, {}, {"FNOM_P"});
    // The hooks are shared by the whole program, so a copy is kept and put back at the end;
    // otherwise later tests would run with the ones installed here.
    const TShellHooks saved = ShellHooks();
    InstallDocumentWindowHooks(ShellHooks());
    RegisterAccompanyingDocumentModels();
    {
        TMainFormTalvir main;
        QAction* item = main.Item(QString::fromLatin1(W::Menu));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(vcl::tag(item), W::Tag);
        // The clicked item is passed as the sender; its tag, checked just above, differs between
        // the three kinds, for example 2000 for the CMR and 2100 for the TSD.
        main.OnGTDClick(item);
        QPointer<TDocShowForm> window = FindDocumentWindow(W::Kind);
        ASSERT_TRUE(window);
        // Finding a window by its kind does not prove its class, so the cast checks that the
        // kind's own form was created.
        EXPECT_NE(dynamic_cast<typename W::Form*>(window.data()), nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->FFillMode, 1);
        EXPECT_TRUE(this->script.asked().empty());
        // The document window is deleted while the main window and the installed hooks still
        // exist; the main window goes at the end of the block, before the hooks are restored.
        delete window.data();
    }
    ShellHooks() = saved;
}

}  // namespace
