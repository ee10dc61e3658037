// The inventory settings window: the standard document list by section with its captions, renumbering
// and moves, the record window, and writing the list on OK (a busy table keeps the window and the file;
// Cancel leaves the file as it was; records of no section are kept).
#include "ui/accompanying/frmNewSetOpis.h"

#include "OpisTestTables.h"
#include "core/base/ProgramPaths.h"
#include "core/data/Souz.h"
#include "model/tree/SpravValue.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "support/TreeTestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs each test against a small list of its own, in a temporary folder that takes the place of
// the shared folder. The tests of saving drive the window and then read the file itself, by record
// through stored() or byte for byte through bytes(), so they check what reached the disk and not
// what the window shows.
class NewSetOpisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = SharedFolderPath;
        SharedFolderPath = dir.folder() + u'/';
        path_ = dir.file("UDOCLST.DBF");
        // Section 1 is written with index 2 before index 1, so a window that showed file order
        // would fail the caption test. The record of section 5 belongs to none of the window's
        // sections and must come through a save unchanged.
        opistest::makeStandardList(path_,
                                   {{u"1"_s, u"2"_s, u"T"_s, u""_s, u"Доверенность"_s, u"12"_s, u"F"_s},
                                    {u"1"_s, u"1"_s, u"F"_s, u"1234"_s, u"Договор"_s, u""_s, u"T"_s},
                                    {u"2"_s, u"1"_s, u"T"_s, u"0000"_s, u"Лицензия"_s, u"7"_s, u"F"_s},
                                    {u"5"_s, u"1"_s, u"T"_s, u"0000"_s, u"Чужой"_s, u""_s, u"F"_s}});
    }
    void TearDown() override {
        // The tables are closed here because TearDown runs before the fixture's members are
        // destroyed; the temporary folder is then removed with no work area still open on a file
        // inside it.
        xbase::workAreas().closeAll();
        SharedFolderPath = saved_;
    }
    // Reads the list back through a table object of its own, one line per record: section, index,
    // tick, code, name. A ticked first entry of section 1 gives "1.1 + 1234 Договор"; an empty
    // code leaves two spaces in a row, as in "3.1 +  Доверенность".
    QStringList stored() {
        QStringList out;
        TSouz t;
        t.SetNormalName(QString::fromStdString(path_));
        t.setExclusive(false);
        EXPECT_EQ(t.OpenWithRetry(), 1);
        for (t.first(); !t.eof(); t.next())
            out << u"%1.%2 %3 %4 %5"_s.arg(QString::number(int(t.FieldAsFloat(u"RAZDEL"_s))),
                                           QString::number(int(t.FieldAsFloat(u"INDX"_s))),
                                           t.FieldAsBool(u"CHECKED"_s) ? u"+"_s : u"-"_s,
                                           t.FieldAsTrimString(u"KOD"_s), t.FieldAsTrimString(u"NAME"_s));
        t.close();
        return out;
    }
    // A byte comparison is stricter than stored(): it would also show a rewrite that left the same
    // records behind, which is what the busy table and Cancel checks need.
    QByteArray bytes() {
        QFile f(QString::fromStdString(path_));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static QStringList captions(const TfrmNewSetOpis& form) {
        QStringList out;
        for (int i = 0; i < form.clbSetOpis->count(); ++i)
            out << form.clbSetOpis->item(i)->text();
        return out;
    }

    treetest::TempDir dir;
    std::string path_;

  private:
    QString saved_;
};

TEST_F(NewSetOpisTest, EntriesBySectionWithTheirCaptions) {
    TfrmNewSetOpis form;
    form.LoadList();
    // The entries come by index, not by file order. An empty code is shown as 0000, the number
    // appears in angle brackets only when there is one (12 gives <12>), and the last field of the
    // record decides the ending: T gives a copy, F an original.
    EXPECT_EQ(captions(form),
              (QStringList{u"1234 Договор (копия)"_s, u"0000 Доверенность <12> (оригинал)"_s}));
    EXPECT_EQ(form.clbSetOpis->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.clbSetOpis->item(1)->checkState(), Qt::Checked);
    // Changing the tab is enough to refill the list box and the heading; tabs count from 0, so
    // index 1 is section II.
    form.tcSetOpis->setCurrentIndex(1);
    EXPECT_EQ(captions(form), QStringList{u"0000 Лицензия <7> (оригинал)"_s});
    EXPECT_TRUE(form.lblRazdHead->text().startsWith(u"II."_s));
}

TEST_F(NewSetOpisTest, OkStoresTheOrderTicksAndMovesAndKeepsForeignRecords) {
    TfrmNewSetOpis form;
    form.LoadList();
    form.clbSetOpis->item(0)->setCheckState(Qt::Checked);
    // Drag the second entry to the top.
    QListWidgetItem* second = form.clbSetOpis->takeItem(1);
    // takeItem() hands the item to the caller, and inserting it gives it back to the list box. The
    // order of the items at saving is the order that gets stored.
    form.clbSetOpis->insertItem(0, second);
    form.clbSetOpis->setCurrentRow(0);
    form.mnuMoveClick(3);  // the first entry moves too
    EXPECT_EQ(form.clbSetOpis->count(), 1);
    ASSERT_TRUE(form.SaveList());
    // Indexes are given afresh within each section: Договор is alone in section 1 and keeps 1,
    // while Доверенность becomes 3.1. Its code is stored empty as before, although the caption
    // shows 0000. The record of section 5 comes back untouched.
    EXPECT_EQ(stored(), (QStringList{u"1.1 + 1234 Договор"_s, u"2.1 + 0000 Лицензия"_s,
                                     u"3.1 +  Доверенность"_s, u"5.1 + 0000 Чужой"_s}));
}

TEST_F(NewSetOpisTest, ListMenuNeedsASelectedEntry) {
    TfrmNewSetOpis form;
    form.LoadList();
    // Runs the popup's own update and then packs the menu into a string, one sign per item without
    // separators: h for hidden, - for disabled, + for enabled.
    const auto state = [&] {
        form.popListBoxPopup();
        QStringList out;
        for (QAction* a : form.popListBox->actions())
            if (!a->isSeparator())
                out << (a->isVisible() ? (a->isEnabled() ? u"+"_s : u"-"_s) : u"h"_s);
        return out.join(QString());
    };
    EXPECT_EQ(state(), u"h+++++++"_s);
    // Row -1 clears the selection that loading had made. The items in places 2, 3, 5 and 6 need an
    // entry and go off; those in 4, 7 and 8 work without one.
    form.clbSetOpis->setCurrentRow(-1);
    EXPECT_EQ(state(), u"h--+--++"_s);
}

TEST_F(NewSetOpisTest, NewEntryIsTickedOriginalAndMacrosGoAtTheCaret) {
    vcl::ScriptedDialogs user;
    TfrmNewSetOpis form;
    form.LoadList();
    // The answer is queued before the click, because the record window is modal and the click
    // handler returns only once it has been closed.
    user.press(u"OK"_s);
    form.mnuAddDocClick();
    ASSERT_EQ(form.clbSetOpis->count(), 3);
    EXPECT_EQ(form.clbSetOpis->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(form.clbSetOpis->currentRow(), 2);
    EXPECT_TRUE(form.clbSetOpis->item(2)->text().endsWith(u"(оригинал)"_s));
    user.press(u"Отмена"_s);
    form.mnuAddDocClick();
    EXPECT_EQ(form.clbSetOpis->count(), 3);

    QLineEdit field;
    field.setText(u"ab"_s);
    field.setCursorPosition(1);
    user.press(u"№ ГТД"_s);
    // The caret stands between a and b. The chosen caption goes in there wrapped in angle brackets
    // and with its space turned into an underscore, so "№ ГТД" becomes <№_ГТД>.
    ASSERT_TRUE(InsertOpisMacro(&field));
    EXPECT_EQ(field.text(), u"a<№_ГТД>b"_s);
}

TEST_F(NewSetOpisTest, EditMenuFollowsTheField) {
    QLineEdit field;
    QMenu* menu = MakeOpisEditMenu(&field);
    const auto enabled = [&] {
        OpisEditMenuPopup(menu, &field);
        QList<bool> on;
        for (QAction* a : menu->actions())
            on << a->isEnabled();
        return on;
    };
    // The system clipboard is shared with everything else that runs, so it is emptied first;
    // otherwise the expected states would depend on what was copied earlier.
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false, false, false, false, true}));
    field.insert(u"abc"_s);
    field.selectAll();
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true, false, true, true, true}));
    field.setReadOnly(true);
    // Read-only turns off the first, second and fifth items, which were on for the same selected
    // text a moment ago. The third stays on, as it leaves the text alone.
    EXPECT_EQ(enabled(), (QList<bool>{false, false, true, false, false, true, true}));
}

TEST_F(NewSetOpisTest, RecordWindowTakesTheBooksChoice) {
    const QString savedDbf = DbfDir;
    DbfDir = SharedFolderPath;
    treetest::makeTable(dir.file("GOSKONTR.DBF"), {{"KOD", 'C', 5, 0}, {"NAME", 'C', 40, 0}},
                        {{u"03011"_s, u"Контракт"_s}});
    treetest::openTable(dir.file("GOSKONTR.DBF"), "KOD", "KOD");
    // The NAME tag is added while the table is still open from the call before; closing it
    // afterwards leaves the file free for the window.
    sx_IndexTag({}, "NAME", "NAME", 0, false, {});
    sx_Close();
    QStringList asked;
    SetSpravBrowser([&](const TSpravRequest& r) {
        asked << r.Caption;
        TSpravChoice c;
        c.Key = u"03011"_s;
        c.Result = u"Контракт"_s;  // the book's name field
        c.Fields = {{u"KOD"_s, u"03011"_s}, {u"NAME"_s, u"Контракт"_s}};
        return c;
    });
    TfrmAddDocList form;
    form.ediKodVidDoc->setText(u"03"_s);
    form.ediKodVidDocButtonClick();
    // The browser function holds a reference to a local of this test, so it is taken off before
    // that local goes away.
    SetSpravBrowser(nullptr);
    DbfDir = savedDbf;
    EXPECT_EQ(asked, QStringList{u"Категория документа"_s});
    EXPECT_EQ(form.ediKodVidDoc->text(), u"03011"_s);
    EXPECT_EQ(form.ediVidDoc->text(), u"Контракт"_s);
}

TEST_F(NewSetOpisTest, RecordWindowStoresBadDatesEmpty) {
    vcl::ScriptedDialogs user;
    TStrInfo entry;
    // A section that is not a number must not stop the window: the prompt then speaks of section
    // 2, which the last check looks for.
    entry.SetValue(u"RAZDEL"_s, u"x"_s);
    // February has no 31st day, so this date comes back empty, while the valid one beside it is
    // kept as typed.
    entry.SetValue(u"DATEFROM"_s, u"31.02.2004"_s);
    entry.SetValue(u"DATETO"_s, u"05.03.2004"_s);
    entry.SetValue(u"COPY"_s, u"T"_s);
    user.press(u"OK"_s);
    ASSERT_TRUE(EditOpisListEntry(entry));
    EXPECT_EQ(entry.Value(u"DATEFROM"_s), QString());
    EXPECT_EQ(entry.Value(u"DATETO"_s), u"05.03.2004"_s);
    EXPECT_EQ(entry.Value(u"COPY"_s), u"T"_s);
    EXPECT_TRUE(user.asked()[0].text.contains(u"во 2-й раздел"_s) ||
                user.asked()[0].text.contains(u"в 2-й раздел"_s));
}

TEST_F(NewSetOpisTest, AWriteThatFailsPutsTheListBack) {
    const QStringList before = stored();
    TfrmNewSetOpis form;
    form.LoadList();
    form.tcSetOpis->setCurrentIndex(1);
    form.Entries(0)[1]->SetValue(u"RAZDEL"_s, u"77"_s);  // too wide for its field: the write fails halfway
    rtl::ScriptedQuestioner user;
    user.answer(rtl::mrOk);
    // The one queued answer closes the error message. The window must stay open after it, and the
    // records must equal those read before, including the ones written ahead of the entry that
    // failed.
    form.show();
    form.OKBtn->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(user.questions().size(), 1u);
    EXPECT_EQ(stored(), before);
}

TEST_F(NewSetOpisTest, BusyTableKeepsTheWindowAndCancelTheFile) {
    const QByteArray before = bytes();
    {
        TfrmNewSetOpis form;
        form.LoadList();
        TSouz holder;
        holder.SetNormalName(QString::fromStdString(path_));
        holder.setExclusive(true);
        // The list is loaded before this exclusive opening, since loading needs the file as well.
        // From here on the OK button cannot get the table, asks once, and is told to give up.
        ASSERT_EQ(holder.OpenWithRetry(), 1);
        rtl::ScriptedQuestioner user;
        user.answer(rtl::mrCancel);
        form.show();
        form.OKBtn->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(user.questions().size(), 1u);
    }
    EXPECT_EQ(bytes(), before);
    TfrmNewSetOpis form;
    form.LoadList();
    form.clbSetOpis->setCurrentRow(0);
    // The move changes only the entries in memory, so closing with Cancel leaves every byte of the
    // file as it was.
    form.mnuMoveClick(2);
    form.show();
    form.CancelBtn->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(bytes(), before);
}

}  // namespace
