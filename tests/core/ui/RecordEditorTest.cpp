/*
 * Opens the record editor on a real table in a temporary directory and works it as a user would,
 * through cell editors, keys and closing. Text typed into a cell is checked by field type when
 * Enter ends the edit, but reaches the table when SaveRecord runs, directly or after a Yes on
 * closing. The window remembers the record it was opened on and keeps the calling button disabled
 * while it lives. The fixture builds the table, opens the window on record 2 and cleans up after
 * either way of closing.
 */
#include "core/ui/RecordEditor.h"

#include "ProgramLocaleScope.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Dataset.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/xbase/Sx.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Character fields get one "c" for each position up to a width of 15, and wider ones get no mask.
// A numeric width includes the point, so 8 with 2 decimals is five digits, the point and two more.
// The second part of a mask tells whether its literals are kept in the value, the third is the
// blank character.
TEST(RecordEditorMask, ByFieldType) {
    const struct {
        char type;
        int width, decimals;
        const char* mask;
    } cases[] = {
        {'C', 10, 0, "cccccccccc;0; "},
        {'C', 15, 0, "ccccccccccccccc;0; "},
        {'C', 16, 0, ""},
        {'D', 8, 0, "90.00.0000;1; "},
        {'N', 8, 2, "99999.99;1; "},
        {'N', 5, 0, "99999;1; "},
        {'I', 4, 0, "9999;1; "},
        {'L', 1, 0, "LLLLl;0; "},
        {'M', 10, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordEditorMask(c.type, c.width, c.decimals), c.mask) << c.type << c.width;
}

// A goods table of three records, open in the dataset the editor works on.
class RecordEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = QString::fromStdString(dir_.file("GOODS.DBF"));
        // The fields are declared between sx_CreateNew and sx_CreateExec, and the table exists
        // after the latter. Their order is the order of the grid rows used by number below: NAME
        // 0, REMARK 1, QTY 2, DAT 3, OK 4.
        ASSERT_NE(sx_CreateNew(path_.toStdString(), "", xbase::kDriverCdx, 5), 0);
        sx_CreateField("NAME", "C", 10, 0);
        sx_CreateField("REMARK", "C", 20, 0);
        sx_CreateField("QTY", "N", 8, 2);
        sx_CreateField("DAT", "D", 8, 0);
        sx_CreateField("OK", "L", 1, 0);
        ASSERT_TRUE(sx_CreateExec());
        open(table_);
        for (const char* name : {"Кофе", "Чай", "Какао"}) {
            table_.append();
            table_.fieldByName("NAME").setAsString(QString::fromUtf8(name));
            table_.fieldByName("QTY").setAsFloat(12.5);
            table_.fieldByName("DAT").setAsString("01.02.26");
            table_.fieldByName("OK").setAsBoolean(true);
            table_.post();
        }
        // The table has to stand on the wanted record before the window opens, because the editor
        // takes the current one.
        table_.go(2);
        button_ = new QPushButton("Запись");
        form_ = ShowRecordEditor(button_, nullptr, table_, "Товары");
    }
    void TearDown() override {
        // A test may have closed the window already, and then the pointer is null. Otherwise the
        // window is deleted first, while the button it holds and the open table still exist.
        if (form_) {
            form_->setAttribute(Qt::WA_DeleteOnClose, false);
            delete form_;
        }
        delete button_;
        table_.close();
    }

    void open(vcl::TableDataset& t) {
        t.setDatabaseName(QString::fromStdString(dir_.path()));
        t.setTableName("GOODS.DBF");
        t.open();
    }
    QString cell(int row) const { return form_->Grid->item(row, 1)->text(); }
    // Edits the value cell as the user does: the cell editor opens, takes the text, Enter ends it.
    void type(int row, const QString& text) {
        // A finished cell editor waits for deferred deletion. Without this, findChild could return
        // the old editor of the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the last cell editor
        form_->Grid->setCurrentCell(row, 1);
        form_->Grid->editItem(form_->Grid->item(row, 1));
        auto* editor = form_->Grid->findChild<vcl::MaskEdit*>("CellEditor");
        ASSERT_NE(editor, nullptr);
        editor->setValue(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &enter);
    }
    // Closes the window; true when it went.
    bool closeForm() {
        // A window that agrees to close is deleted later, not inside close(). The posted deletion
        // is carried out here, so that the guarded pointer shows whether the window went or
        // stayed.
        QPointer<TfrmEditBase> alive(form_);
        form_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!alive)
            form_ = nullptr;
        return !alive;
    }

    // Members are destroyed in reverse order, so the table goes before its directory and the
    // locale is restored after both. The locale must also be in place before SetUp, which enters
    // dates as text with dots.
    ProgramLocaleScope locale_;
    testsupport::TempDir dir_;
    QString path_;
    vcl::TableDataset table_;
    QPushButton* button_ = nullptr;
    // Becomes null by itself when the window deletes itself on closing.
    QPointer<TfrmEditBase> form_;
    vcl::DialogsHost host_;
};

TEST_F(RecordEditorTest, ShowsTheRecordsFieldsAndHoldsTheCallingButton) {
    EXPECT_EQ(form_->windowTitle(), "Просмотр/редактирование записи");
    EXPECT_EQ(form_->lblName->text(), "GOODS.DBF  Товары");
    EXPECT_EQ(form_->Grid->horizontalHeaderItem(0)->text(), "Поле");
    EXPECT_EQ(form_->Grid->horizontalHeaderItem(1)->text(), "Значение");
    ASSERT_EQ(form_->Grid->rowCount(), 5);
    const QStringList names = {"NAME", "REMARK", "QTY", "DAT", "OK"};
    // REMARK was not filled in and shows as empty. The date entered with a two-digit year is shown
    // with four digits.
    const QStringList texts = {"Чай", "", "12.5", "01.02.2026", "True"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(form_->Grid->item(r, 0)->text(), names[r]);
        EXPECT_EQ(cell(r), texts[r]) << r;
        EXPECT_FALSE(form_->Grid->item(r, 0)->flags() & Qt::ItemIsSelectable);
    }
    EXPECT_FALSE(button_->isEnabled());
    EXPECT_EQ(form_->RecordNumber(), 2u);
    // Nothing changed: it closes without a question, and the button comes back.
    vcl::ScriptedDialogs user;
    EXPECT_TRUE(closeForm());
    EXPECT_TRUE(user.asked().empty());
    EXPECT_TRUE(button_->isEnabled());
}

TEST_F(RecordEditorTest, EnteredValuesCheckedByFieldType) {
    vcl::ScriptedDialogs user;
    // Two answers for two refusals: the impossible date and the "yes". Emptying the date asks
    // nothing.
    user.press("OK").press("OK");
    type(3, ".");  // a date cell holding only the point is emptied
    EXPECT_EQ(cell(3), "");
    // -1 means that no row has an unfinished edit.
    EXPECT_EQ(form_->PendingRow(), -1);
    type(3, "31.02.2026");
    EXPECT_EQ(cell(3), "");  // refused: the text before the edit is back
    type(4, "yes");
    EXPECT_EQ(cell(4), "True");
    type(4, "false");
    // An accepted logical value stays as typed, in lower case here. A number, by contrast, is laid
    // out to its field: "7" becomes eight characters with two decimals.
    EXPECT_EQ(cell(4), "false");
    type(2, "7");
    EXPECT_EQ(cell(2), "    7.00");
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[0].text, "Введенная дата некорректна!");
    EXPECT_EQ(user.asked()[1].text, "Допускаются значения \"True\" или \"False\"");
}

TEST_F(RecordEditorTest, CaseOnlyCorrectionIsAChangeAndSavesTheRememberedRecord) {
    type(0, "ЧАЙ");
    type(3, "15.03.2026");
    // Saving has to go back to record 2. If it used the table's current record, the third one
    // would be overwritten, which the last check would show.
    table_.go(3);  // the caller's table moved on meanwhile
    vcl::ScriptedDialogs user;
    // The first close is cancelled and leaves the window with its edits, the second saves and
    // closes.
    user.press("Отмена").press("Да");
    EXPECT_FALSE(closeForm());
    EXPECT_EQ(cell(0), "ЧАЙ");
    EXPECT_TRUE(closeForm());
    EXPECT_EQ(user.asked()[0].title, "Редактирование");
    EXPECT_EQ(user.asked()[0].text, "Были изменения, сохранить?");

    table_.go(2);
    EXPECT_EQ(table_.fieldByName("NAME").asString(), "ЧАЙ");
    // Here the field gives the date as year, month and day without separators.
    EXPECT_EQ(table_.fieldByName("DAT").text(), "20260315");
    table_.go(3);
    EXPECT_EQ(table_.fieldByName("NAME").asString(), "Какао");
}

TEST_F(RecordEditorTest, EscapeWhileEditingPutsTheOldTextBackOtherwiseCloses) {
    form_->Grid->setCurrentCell(0, 1);
    form_->Grid->editItem(form_->Grid->item(0, 1));
    auto* editor = form_->Grid->findChild<vcl::MaskEdit*>("CellEditor");
    ASSERT_NE(editor, nullptr);
    editor->setValue("Мате");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &esc);
    EXPECT_EQ(cell(0), "Чай");
    EXPECT_EQ(form_->PendingRow(), -1);
    // The first Escape ended the cell edit. Its editor is removed before the second Escape goes to
    // the grid, where it closes the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<TfrmEditBase> alive(form_);
    QCoreApplication::sendEvent(form_->Grid, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(button_->isEnabled());
}

TEST_F(RecordEditorTest, PlacementOnTheFirstActivationAndEditorDatesWhileActive) {
    // The window from SetUp was opened without a placement, so it is replaced by one that has it.
    // The short date format set next is the value expected back when this window is gone.
    delete form_;
    rtl::formatSettings().shortDateFormat = "dd.mm.yy";
    form_ = ShowRecordEditor(button_, nullptr, table_, "Товары", TWindowPlacement{40, 30, 500, 300, 0});
    form_->activateWindow();
    QCoreApplication::processEvents();
    // Both the placement and the date format are applied on activation, so there is nothing to
    // check where windows are not activated.
    if (!form_->isActiveWindow())
        GTEST_SKIP() << "the platform activates no window";
    // The placement gives top before left: 40 and 30 become x 30 and y 40.
    EXPECT_EQ(form_->geometry(), QRect(30, 40, 500, 300));
    EXPECT_EQ(rtl::formatSettings().shortDateFormat, "DD.MM.YYYY");
    delete form_;
    EXPECT_EQ(rtl::formatSettings().shortDateFormat, "dd.mm.yy");
}

TEST_F(RecordEditorTest, NoClosesWithoutSaving) {
    type(0, "Каркаде");
    vcl::ScriptedDialogs user;
    user.press("Нет");
    EXPECT_TRUE(closeForm());
    // The record is read again to show that the typed name did not reach the table.
    table_.go(2);
    EXPECT_EQ(table_.fieldByName("NAME").asString(), "Чай");
}

TEST_F(RecordEditorTest, RefusedValueCancelsTheWholeEdit) {
    type(0, "Мате");
    // Setting the item's text directly passes by the cell editor and its check, so the bad number
    // is first met while saving.
    form_->Grid->item(2, 1)->setText("абв");  // what no mask would let through
    try {
        form_->SaveRecord();
        FAIL() << "saved";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Некорректное значение! - абв");
    }
    // The refused cell gets its old text back and becomes the current one. The valid name entered
    // before it is not written either, since the whole edit is cancelled and the dataset returns
    // to browsing.
    EXPECT_EQ(cell(2), "12.5");
    EXPECT_EQ(form_->Grid->currentRow(), 2);
    EXPECT_EQ(table_.state(), vcl::DatasetState::Browse);
    table_.refresh();
    EXPECT_EQ(table_.fieldByName("NAME").asString(), "Чай");
}

TEST_F(RecordEditorTest, RecordHeldByAnotherUserIsNotWrittenAndTheWindowStays) {
    vcl::TableDataset other;
    open(other);
    other.go(2);
    // A second dataset on the same file holds record 2 in edit, which stands for another user's
    // lock.
    other.edit();
    type(0, "Мате");
    try {
        form_->SaveRecord();
        FAIL() << "saved";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.message(), "Запись недоступна для редактирования");
    }
    // Yes on closing meets the same refusal: the error is shown and the window stays with its cells.
    vcl::ScriptedDialogs user;
    // The first answer is for the question about saving, the second for the error box that
    // follows.
    user.press("Да").press("OK");
    EXPECT_FALSE(closeForm());
    EXPECT_EQ(cell(0), "Мате");
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[1].text, "Запись недоступна для редактирования");
    // Once the other edit is cancelled the record is free, and the same window can save the text
    // it kept without retyping.
    other.cancel();
    other.close();
    form_->SaveRecord();
    table_.refresh();
    EXPECT_EQ(table_.fieldByName("NAME").asString(), "Мате");
}

}  // namespace
