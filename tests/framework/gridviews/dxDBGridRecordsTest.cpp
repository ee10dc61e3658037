// The banded grid over an in-memory table, as the editors' dialogs use it: the table behind a data
// source, columns by kind, cells entered by the user and the table moving under the grid.
#include "framework/gridviews/dxDBGrid.h"

#include "platform/vcl/DataSource.h"
#include "platform/vcl/MemTable.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The event lives on the stack, which is enough because sendEvent delivers it before returning and
// takes no ownership. It carries no text, so it suits command keys such as Return, Escape and
// Space; a typed letter needs an event with text.
void key(QWidget* to, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
}

// Lines of a name, a kind (a key of the kinds table) and a done tick, shown by a banded grid.
struct Lines {
    // Both tables are filled before the grid sees them, and the columns are set up after
    // SetDataSource because they are looked up by the names of the fields it brings.
    Lines() {
        kinds.AddField(u"Code"_s, MemFieldType::Integer);
        kinds.AddField(u"Title"_s);
        for (const auto& [code, title] : {std::pair{1, u"Товар"_s}, {2, u"Услуга"_s}}) {
            kinds.Append();
            kinds.setFieldValue(u"Code"_s, code);
            kinds.setFieldValue(u"Title"_s, title);
            kinds.post();
        }
        lines.AddField(u"Name"_s);
        lines.AddField(u"Kind"_s, MemFieldType::Integer);
        lines.AddField(u"Done"_s, MemFieldType::Boolean);
        for (const auto& [name, kind] : {std::pair{u"Чай"_s, 1}, {u"Доставка"_s, 2}, {u"Сахар"_s, 1}}) {
            lines.Append();
            lines.setFieldValue(u"Name"_s, name);
            lines.setFieldValue(u"Kind"_s, kind);
            lines.setFieldValue(u"Done"_s, false);
            lines.post();
        }
        // Appending leaves the table on its last record, so it goes back to the first and each
        // test starts from record 1.
        lines.First();
        source.setDataset(&lines);
        grid.resize(500, 300);
        // The flag is added to the options already set, so the rest of the view's behaviour stays.
        // Without goEditing the grid opens no editor.
        grid.View()->SetOptions(grid.View()->Options() | goEditing);
        grid.SetDataSource(&source);
        grid.ColumnByFieldName(u"Name"_s)->SetKind(TdxColumnKind::PickList);
        grid.ColumnByFieldName(u"Name"_s)->SetPickList({u"Чай"_s, u"Кофе"_s});
        grid.ColumnByFieldName(u"Kind"_s)->SetLookup(&kinds, u"Code"_s, u"Title"_s);
        grid.ColumnByFieldName(u"Done"_s)->SetKind(TdxColumnKind::CheckBox);
    }
    // Reads the texts of one column from top to bottom. Both indexes count from 0, and the column
    // is a place among the shown ones, so hiding a column changes what a given number reads.
    QStringList column(int col) const {
        QStringList out;
        for (int r = 0; r < grid.RecordRowCount(); ++r)
            out << grid.CellText(r, col);
        return out;
    }

    // Members are destroyed in reverse order: the grid goes first, then the source, then the
    // tables they point to. Keep the grid last.
    TMemTable kinds;
    TMemTable lines;
    vcl::DataSource source;
    TdxDBGrid grid;
};

}  // namespace

TEST(TdxDBGridRecords, AnInMemoryTableShowsARowPerRecordAndMovesWithTheGrid) {
    Lines s;
    EXPECT_EQ(s.grid.DataSet(), nullptr);
    // A table in memory comes back from CustomDataSet() only. DataSet() and the view's Table()
    // stay null, so code that takes either of them must expect null here.
    EXPECT_EQ(s.grid.CustomDataSet(), &s.lines);
    EXPECT_EQ(s.grid.View()->Table(), nullptr);
    ASSERT_EQ(s.grid.ColumnCount(), 3);
    EXPECT_EQ(s.grid.Columns(1)->Caption(), "Kind");
    EXPECT_EQ(s.grid.Columns(1)->Field(), nullptr);
    EXPECT_EQ(s.column(0), QStringList({"Чай", "Доставка", "Сахар"}));
    // The cells show the look-up's titles and not the stored keys: 1, 2, 1 become Товар, Услуга,
    // Товар.
    EXPECT_EQ(s.column(1), QStringList({"Товар", "Услуга", "Товар"}));
    EXPECT_EQ(s.column(2), QStringList({"0", "0", "0"}));
    s.grid.SetShowBands(true);
    s.grid.grab();  // titles, rows and band header painted without a table
    EXPECT_TRUE(s.grid.SelectedBookmarks().isEmpty());

    // The table's moves show on the grid, the grid's moves go to the table.
    s.lines.Go(3);
    // The view's rows and RecNo() both count records from 1, while CellText and SetCellText count
    // them from 0. Record 3 is thus view row 3 but cell row 2.
    EXPECT_EQ(s.grid.View()->Row(), 3);
    s.grid.View()->FocusCell(1, 2);
    EXPECT_EQ(s.lines.RecNo(), 2);
    // The focus has just moved the table to record 2, so it is Доставка that goes and the two
    // goods stay.
    s.lines.Delete();
    EXPECT_EQ(s.column(0), QStringList({"Чай", "Сахар"}));
    // A column hidden leaves the rows' texts in the shown order.
    s.grid.ColumnByFieldName(u"Name"_s)->SetVisible(false);
    // With Name hidden, place 0 belongs to Kind. Both records left have the key 1, hence the same
    // title twice.
    EXPECT_EQ(s.column(0), QStringList({"Товар", "Товар"}));

    // Closing drops the records of a table in memory, so opening it again gives an empty one. The
    // appended record counts as a row before it is posted.
    s.lines.Close();
    EXPECT_EQ(s.grid.RecordRowCount(), 0);
    s.lines.Open();
    EXPECT_EQ(s.grid.RecordRowCount(), 0);
    s.lines.Append();
    EXPECT_EQ(s.grid.RecordRowCount(), 1);
}

TEST(TdxDBGridRecords, CellsTakeWhatTheirColumnKindOffers) {
    Lines s;
    EXPECT_EQ(s.grid.ColumnByFieldName(u"Name"_s)->Choices(), QStringList({"Чай", "Кофе"}));
    EXPECT_EQ(s.grid.ColumnByFieldName(u"Kind"_s)->Choices(), QStringList({"Товар", "Услуга"}));
    // Filling the table left it on its second record. Collecting the choices reads the titles but
    // must not leave the table elsewhere, since others may share its position.
    EXPECT_EQ(s.kinds.RecNo(), 2);  // the look-up table stays where it stood

    // Cell row 1 is record 2. Entering a text moves the table there and puts it into Edit, and the
    // next two cells join the same edit until post().
    s.grid.SetCellText(1, 0, u"Кофе с доставкой"_s);  // a pick list takes other texts too
    EXPECT_EQ(s.lines.RecNo(), 2);
    EXPECT_EQ(s.lines.state(), vcl::DatasetState::Edit);
    s.grid.SetCellText(1, 1, u"Товар"_s);
    // A check box exchanges its value as text, "1" for true and "0" for false.
    s.grid.SetCellText(1, 2, u"1"_s);
    s.lines.post();
    EXPECT_EQ(s.lines.FieldText(u"Name"_s), "Кофе с доставкой");
    EXPECT_EQ(s.lines.fieldValue(u"Kind"_s), 1);
    EXPECT_EQ(s.lines.fieldValue(u"Done"_s), true);
    EXPECT_EQ(s.column(2), QStringList({"0", "1", "0"}));
    // A name the look-up does not hold blanks the key.
    s.grid.SetCellText(1, 1, u"Работа"_s);
    EXPECT_TRUE(s.lines.fieldValue(u"Kind"_s).isNull());
    EXPECT_EQ(s.grid.CellText(1, 1), "");
    // The earlier changes were posted, so cancelling undoes only the blanked key and brings back
    // 1, shown as Товар.
    s.lines.cancel();
    EXPECT_EQ(s.grid.CellText(1, 1), "Товар");

    // The look-up's own list, as a user picks from it.
    s.grid.SetFocusedField(u"Kind"_s);
    ASSERT_TRUE(s.grid.ShowEditor());
    auto* list = qobject_cast<QComboBox*>(s.grid.InplaceEditor());
    ASSERT_NE(list, nullptr);
    // Look-up and pick list both edit in a combo box. This one is closed to free text, because a
    // text without a key could not be stored; the pick list's is editable.
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->currentText(), "Товар");
    // Index 1 is Услуга, whose code is 2. Return closes the editor and writes that key, not the
    // title.
    list->setCurrentIndex(1);
    key(list, Qt::Key_Return);
    EXPECT_EQ(s.grid.InplaceEditor(), nullptr);
    EXPECT_EQ(s.lines.fieldValue(u"Kind"_s), 2);
    // Typing into a text cell opens its editor with the typed text; Escape drops it.
    s.grid.SetFocusedField(u"Name"_s);
    ASSERT_TRUE(s.grid.ShowEditor());
    ASSERT_NE(qobject_cast<QComboBox*>(s.grid.InplaceEditor()), nullptr);
    EXPECT_TRUE(qobject_cast<QComboBox*>(s.grid.InplaceEditor())->isEditable());
    key(s.grid.InplaceEditor(), Qt::Key_Escape);
    EXPECT_EQ(s.lines.FieldText(u"Name"_s), "Кофе с доставкой");
    // Space ticks a check box.
    s.grid.SetFocusedField(u"Done"_s);
    // A check box has no editor to open, so the key goes to the view itself. The value was set to
    // true above, and Space turns it to false.
    EXPECT_FALSE(s.grid.ShowEditor());
    key(s.grid.View(), Qt::Key_Space);
    EXPECT_EQ(s.lines.fieldValue(u"Done"_s), false);
}

TEST(TdxDBGridRecords, ATextCellIsTypedIntoAndABlankNumberIsNull) {
    Lines s;
    // The fixture makes Name a pick list; as plain text its editor is a line edit.
    s.grid.ColumnByFieldName(u"Name"_s)->SetKind(TdxColumnKind::Text);
    s.grid.SetFocusedField(u"Name"_s);
    // This event carries the typed letter and goes to the view, as no editor is open yet. The
    // editor starts with the letter alone, in place of the cell's old text.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, u"К"_s);
    QCoreApplication::sendEvent(s.grid.View(), &typed);
    auto* line = qobject_cast<QLineEdit*>(s.grid.InplaceEditor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "К");
    line->setText(u"Какао"_s);
    key(line, Qt::Key_Return);
    EXPECT_EQ(s.lines.FieldText(u"Name"_s), "Какао");
    // As text the column takes the key itself, so 7 is stored although the look-up has no such
    // code.
    s.grid.ColumnByFieldName(u"Kind"_s)->SetKind(TdxColumnKind::Text);
    s.grid.SetCellText(0, 1, u"7"_s);
    EXPECT_EQ(s.lines.fieldValue(u"Kind"_s), 7);
    s.grid.SetCellText(0, 1, QString());
    EXPECT_TRUE(s.lines.fieldValue(u"Kind"_s).isNull());
    s.grid.View()->SetOptions(s.grid.View()->Options() & ~goEditing);
    EXPECT_FALSE(s.grid.ShowEditor());
}

TEST(TdxDBGridRecords, LeavingTheEditorForAnotherControlEntersItsText) {
    QWidget form;
    Lines s;
    // The grid is a member of the fixture and not on the heap, so the form must never delete it.
    // The fixture is declared after the form and is destroyed first, even when an ASSERT returns
    // early.
    s.grid.setParent(&form);
    auto* other = new QLineEdit(&form);
    other->move(0, 320);
    form.show();
    // Focus moves between controls only in an active window, so the form is shown, activated and
    // its events run before the editor opens.
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    s.grid.ColumnByFieldName(u"Name"_s)->SetKind(TdxColumnKind::Text);
    s.grid.SetFocusedField(u"Name"_s);
    ASSERT_TRUE(s.grid.ShowEditor());
    auto* line = qobject_cast<QLineEdit*>(s.grid.InplaceEditor());
    ASSERT_NE(line, nullptr);
    line->setText(u"Мёд"_s);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.grid.InplaceEditor(), nullptr);
    EXPECT_EQ(s.lines.FieldText(u"Name"_s), "Мёд");
    EXPECT_TRUE(other->hasFocus());
    s.grid.setParent(nullptr);
}

TEST(TdxDBGridRecords, ARecordThatFailsToPostKeepsTheGridOnItAndTheErrorIsShown) {
    Lines s;
    vcl::ScriptedDialogs user;
    // The check runs on posting, not on typing, so an empty name can be entered and is refused
    // only when the record is left.
    s.lines.events().beforePost = [](TMemTable& t) {
        if (t.FieldText(u"Name"_s).isEmpty())
            throw vcl::DatabaseError(u"Поле 'Name' должно иметь значение"_s);
    };
    s.grid.SetCellText(0, 0, QString());
    // The answer is queued beforehand, because the message appears while FocusCell is still
    // running.
    user.press(u"OK"_s);
    // Leaving the record posts it first. The hook throws, the move to row 3 is given up, and the
    // edit stays open for the user to correct the name.
    s.grid.View()->FocusCell(1, 3);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked().back().text.contains(u"должно иметь значение"_s));
    EXPECT_EQ(s.grid.View()->Row(), 1);
    EXPECT_EQ(s.lines.RecNo(), 1);
    EXPECT_EQ(s.lines.state(), vcl::DatasetState::Edit);
}
