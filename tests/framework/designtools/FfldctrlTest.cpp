// The field list on a page and a selection, as the design tool drives it: its commands, its events and
// the clipboard block it exchanges with other pages.
#include "InspectorSupport.h"
#include "framework/ResourceFolders.h"
#include "support/FormScript.h"

#include "framework/designtools/Ffldctrl.h"
#include "framework/render/page/Uflddraw.h"
#include "framework/values/AnsiText.h"
#include "framework/values/Uclp.h"

#include "platform/rtl/Questions.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace qor;

namespace {

QStringList Names(const TDoc& doc) {
    QStringList out;
    for (int i = 0; i < doc.cmdDFC(); ++i)
        out << doc.cmdDFN(i);
    return out;
}

// The form works on doc and selection through pointers, so the helpers change those directly and
// then call Run or Select to make the form take the new state over. The two counters record how
// often the form reports a change or a selection.
class FieldList : public ResourceFolders {
  protected:
    TFieldControlForm form;
    TDoc doc;
    TSelection selection;
    int changes = 0, selects = 0;

    FieldList() {
        form.SetDoc(&doc);
        form.SetSelection(&selection);
        form.OnChange = [this](QObject*) { ++changes; };
        form.OnSelect = [this](QObject*) { ++selects; };
        form.OnNewFieldPosition = [](QObject*, int& left, int& top) { left = 7, top = 9; };
    }
    // Finds the field of this name or makes it at the end of the page, so the same call serves to
    // build a page and to alter a field already on it.
    TDocFld& field(const QString& name) { return *doc.GetDocFlds(doc.cmdHCDF(name, -1)); }
    // Adds to what the page already holds; a test that needs a new order of fields must clear doc
    // first.
    void page(const QStringList& names) {
        for (const QString& n : names)
            field(n).CreateInteger("Type", ftCaption);
        form.Run();
    }
    // The order of names is kept and matters: grouping takes the first as master, and moving and
    // copying to the clipboard go by it.
    void select(const QStringList& names) {
        selection.clear();
        for (const QString& n : names)
            selection.add(n);
        form.Select();
    }
    QStringList selected() const {
        QStringList out;
        for (int i = 0; i < selection.count(); ++i)
            out << selection.at(i);
        return out;
    }
    // Writes both sides of the link, "Slaves" in the master and "Master" in each member, without
    // going through the form's own grouping commands.
    void group(const QString& master, const QStringList& members) {
        TVMemo slaves;
        for (const QString& m : members) {
            slaves.add(m);
            field(m).CreateString("Master", master);
        }
        field(master).CreateMemo("Slaves", slaves);
    }
    QStringList slaves(const QString& master) {
        const TVMemo* memo = doc.GetDocFld(master)->GetMemo("Slaves", nullptr);
        return memo ? memo->toStringList() : QStringList();
    }
};

TEST_F(FieldList, NewFieldsOfEachKind) {
    struct Case {
        int kind;
        QString name;
        int width, height;
    };
    // The number in a new name is the count of fields already on the page, hence 0, 1 and 2 as the
    // loop adds one field each time. The position 7, 9 comes from the fixture's
    // OnNewFieldPosition.
    for (const Case& c : {Case{ftCaption, "Строка0", 100, 16}, Case{ftText, "Текст1", 200, 32},
                          Case{ftShape, "Фигура2", 100, 100}}) {
        SCOPED_TRACE(c.kind);
        form.CreateField(c.kind);
        const TDocFld& f = *doc.GetDocFld(c.name);
        EXPECT_EQ(selected(), QStringList{c.name});
        EXPECT_EQ(f.GetInteger("Enable", 0), 1);
        EXPECT_EQ(f.GetInteger("Type", -1), c.kind);
        EXPECT_EQ(f.GetInteger("Left", 0), 7);
        EXPECT_EQ(f.GetInteger("Top", 0), 9);
        EXPECT_EQ(f.GetInteger("Width", 0), c.width);
        EXPECT_EQ(f.GetInteger("Height", 0), c.height);
    }
    EXPECT_EQ(doc.GetDocFld("Строка0")->GetString("Caption", ""), "Строка0");
    EXPECT_EQ(doc.GetDocFld("Текст1")->GetMemo("Caption", nullptr)->toStringList(), QStringList{"Текст1"});
    EXPECT_EQ(doc.GetDocFld("Текст1")->GetInteger("DY", 0), 16);
    EXPECT_EQ(doc.GetDocFld("Фигура2")->GetInteger("Shape", -1), 0);
    EXPECT_EQ(changes, 3);
    // No module library: no module entry, and its page is off.
    EXPECT_EQ(form.cmdCreateDefaultFld("", ftExternal, 0, 0, 0), "");
    EXPECT_FALSE(form.Pages->isTabEnabled(1));
}

TEST_F(FieldList, PictureWithTheChoiceCancelledGetsAFramedWhitePicture) {
    settings("[Setup]\r\nResourcePath=C:\\Res\\\r\n");
    QDir().mkpath(path("C/Res"));
    form_script::FormScript user;
    user.press("Отмена");
    rtl::ScriptedQuestioner typed;
    typed.inputAnswer(QString());
    form.CreateField(ftBitmap);
    const TDocFld& f = *doc.GetDocFld("Картинка0");
    EXPECT_EQ(f.GetString("Bitmap", "<none>"), "");
    EXPECT_EQ(f.GetInteger("Width", 0), 100);
    EXPECT_EQ(f.GetInteger("Height", 0), 100);
    const QImage picture = QImage::fromData(f.GetFldPrp("Data")->RAsBinary()->data(), "BMP");
    ASSERT_EQ(picture.size(), QSize(100, 100));
    // Two opposite corners are black and the centre is white, which shows the frame and its
    // filling.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(99, 99), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(50, 50), qRgb(255, 255, 255));
}

// "Объект" opens the librarian; what it takes becomes a child field at the new field's place.
TEST_F(FieldList, AChildFieldIsMadeOnlyWhenTheLibrarianTakesOne) {
    form_script::FormScript user;
    // The answers are used up in order: the first CreateField meets the cancel and must leave page
    // and counter alone, the second meets the taking.
    user.press("Отмена").press("Взять");
    form.CreateField(ftChild);
    EXPECT_EQ(doc.cmdDFC(), 0);
    EXPECT_EQ(changes, 0);
    form.CreateField(ftChild);
    ASSERT_EQ(Names(doc), QStringList{"Потомок0"});
    const TDocFld& f = *doc.GetDocFld("Потомок0");
    EXPECT_EQ(f.GetInteger("Enable", 0), 1);
    EXPECT_EQ(f.GetInteger("Type", -1), ftChild);
    EXPECT_EQ(f.GetInteger("Left", 0), 7);
    EXPECT_EQ(f.GetInteger("Top", 0), 9);
    EXPECT_EQ(selected(), QStringList{"Потомок0"});
    EXPECT_EQ(user.asked().size(), 2u);
}

TEST_F(FieldList, ACaptionMadeWhileAGroupMasterAloneIsSelectedJoinsTheGroup) {
    page({"G", "A"});
    group("G", {"A"});
    select({"G"});
    form.CreateField(ftCaption);
    // The new field goes behind the existing member, and its own "Master" is set too, so both
    // sides of the link agree. Its number is 2 because G and A are already there.
    EXPECT_EQ(slaves("G"), (QStringList{"A", "Строка2"}));
    EXPECT_EQ(doc.GetDocFld("Строка2")->GetString("Master", ""), "G");
}

TEST_F(FieldList, DuplicatingAGroupWithOneOfItsMembersCopiesTheGroupOnce) {
    page({"G", "A", "B"});
    group("G", {"A"});
    select({"A", "G", "B"});
    form.CopyField();
    // A comes along with its master G, so its own place in the selection adds no second copy. The
    // copies follow the originals, and only G~1 and B~1 end up selected, as A~1 belongs to a
    // selected group.
    EXPECT_EQ(Names(doc), (QStringList{"G", "A", "B", "G~1", "A~1", "B~1"}));
    EXPECT_EQ(selected(), (QStringList{"G~1", "B~1"}));
    EXPECT_EQ(slaves("G~1"), QStringList{"A~1"});
    EXPECT_EQ(changes, 1);
}

TEST_F(FieldList, DuplicatingAGroupCycleOfADamagedPageEnds) {
    page({"G", "A"});
    group("G", {"A"});
    // Closes the cycle: G now lists A and has A as master, while A lists G and has G as master.
    group("A", {"G"});
    select({"G"});
    form.CopyField();  // each is a member of a selected group: nothing is left to copy
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(doc.cmdDFC(), 2);
}

TEST_F(FieldList, RenamingKeepsTheGroupAndTellsTheChange) {
    page({"G", "A", "B"});
    group("G", {"A"});
    select({"A"});
    // The edit already holds "A" after Select, so the typed character is appended. The rename must
    // reach the page, the master's member list, the selection and the list row alike.
    QTest::keyClicks(form.NameEdit, "2");  // "A2"
    EXPECT_EQ(Names(doc), (QStringList{"G", "A2", "B"}));
    EXPECT_EQ(slaves("G"), QStringList{"A2"});
    EXPECT_EQ(selected(), QStringList{"A2"});
    EXPECT_EQ(form.FldList->item(1)->text(), "A2");
    EXPECT_EQ(changes, 1);

    select({"G"});
    // With the whole text selected, the typed letter replaces it in one edit, so no empty name
    // comes between.
    form.NameEdit->selectAll();
    QTest::keyClicks(form.NameEdit, "g");  // the own name in other case
    EXPECT_EQ(Names(doc), (QStringList{"g", "A2", "B"}));
    EXPECT_EQ(doc.GetDocFld("A2")->GetString("Master", ""), "g");
    EXPECT_EQ(slaves("g"), QStringList{"A2"});

    form.NameEdit->selectAll();
    // Names are compared without regard to case, so "b" clashes with B: the page keeps its names
    // and no change is told, though the edit keeps the typed text.
    QTest::keyClicks(form.NameEdit, "b");  // another field's name
    EXPECT_EQ(Names(doc), (QStringList{"g", "A2", "B"}));
    EXPECT_EQ(form.NameEdit->text(), "b");
    EXPECT_EQ(changes, 2);
}

TEST_F(FieldList, MovingGoesUpInSelectionOrderAndDownFromTheLast) {
    struct Case {
        QStringList selected;
        bool up;
        QStringList order;
    };
    // Moving B and C up takes B first: B A C D, then B C A D. Moving them down takes C first: A B
    // D C, then A D B C; starting with B would swap the two and then swap them back. A field
    // already at the edge stays put, yet the change is still told.
    for (const Case& c : {Case{{"B", "C"}, true, {"B", "C", "A", "D"}}, Case{{"B", "C"}, false, {"A", "D", "B", "C"}},
                          Case{{"A"}, true, {"A", "B", "C", "D"}}, Case{{"D"}, false, {"A", "B", "C", "D"}}}) {
        SCOPED_TRACE(c.selected.join(',').toStdString());
        // Without this the fields would keep the order the previous case left them in.
        doc.Clear();
        page({"A", "B", "C", "D"});
        select(c.selected);
        changes = 0;
        c.up ? form.MoveUpFld() : form.MoveDownFld();
        EXPECT_EQ(Names(doc), c.order);
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(FieldList, GroupsAndSelectAll) {
    page({"A", "B", "C"});
    select({"B", "A", "C"});
    form.AddGroupSelection();
    // B becomes master because it was selected first, though A stands before it on the page; the
    // others join in selection order.
    EXPECT_EQ(slaves("B"), (QStringList{"A", "C"}));
    select({"C"});
    // Only the member is selected here; its group is found without the master being in the
    // selection.
    form.SubGroupSelection();
    EXPECT_EQ(slaves("B"), QStringList{"A"});
    select({"B"});
    form.UnGroupSelection();
    // Ungrouping removes both properties altogether instead of leaving them empty.
    EXPECT_EQ(doc.GetDocFld("B")->GetFldPrp("Slaves"), nullptr);
    EXPECT_EQ(doc.GetDocFld("A")->GetFldPrp("Master"), nullptr);
    selects = 0;
    form.SelectAll();
    EXPECT_EQ(selected(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(form.FldList->selectedItems().size(), 3);
    EXPECT_EQ(selects, 1);
}

TEST_F(FieldList, MenusFollowTheClipboardAndTheSelection) {
    EXPECT_EQ(Captions(form.GetFullMenu()), (QStringList{"Строка", "Текст", "Фигура", "Картинка", "Объект", "Вставить",
                                                      "Выбрать все", "Вставить из файла ..."}));
    page({"A"});
    select({});
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // Puts an empty stream on the clipboard under another format than the field block's, so that a
    // block copied earlier cannot enable "Вставить".
    StreamToClipboard(CF_PPUDOC + 1, empty);
    QMenu* menu = form.GetMenu();
    EXPECT_FALSE(MenuItem(menu, "Вставить")->isEnabled());
    EXPECT_FALSE(MenuItem(menu, "Копировать")->isEnabled());
    select({"A"});
    form.Copy();
    menu = form.GetMenu();
    for (const char* text : {"Вставить", "Копировать", "Удалить", "Вырезать", "Редактировать"})
        EXPECT_TRUE(MenuItem(menu, text)->isEnabled()) << text;
    EXPECT_TRUE(MenuItem(form.GetFullMenu(), "Вставить")->isEnabled());
}

TEST_F(FieldList, TheClipboardBlockCarriesTheFieldsToAnotherPage) {
    page({"A", "Б", "C"});
    field("A").CreateString("Caption", "первое");
    select({"C", "A", "Б"});
    form.Copy();
    QBuffer block;
    block.open(QIODevice::ReadWrite);
    ASSERT_TRUE(ClipboardToStream(CF_PPUDOC, block));
    const QByteArray bytes = block.data();
    // The block opens with the count of fields as a little-endian 32-bit integer, here 3, followed
    // at byte 4 by the length of the first name, 1, and at byte 8 by the name itself. C comes
    // first because the block follows the selection, not the page.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), 3);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 4), 1);
    EXPECT_EQ(bytes.mid(8, 1), "C");

    TDoc other;
    // The target already has an A, so the pasted one must become A~1 while C and Б keep their
    // names.
    other.cmdHCDF("A", -1);
    TSelection otherSelection;
    form.SetDoc(&other);
    form.SetSelection(&otherSelection);
    form.Run();
    changes = 0;
    form.Paste();
    EXPECT_EQ(Names(other), (QStringList{"A", "C", "A~1", "Б"}));
    EXPECT_EQ(otherSelection.toStringList(), (QStringList{"C", "A~1", "Б"}));
    EXPECT_EQ(other.GetDocFld("A~1")->GetString("Caption", ""), "первое");
    EXPECT_EQ(changes, 1);
}

TEST_F(FieldList, ABlockThatDoesNotHoldWhatItStatesPastesNothing) {
    page({"A"});
    select({"A"});
    const QByteArray good = form.SelectionBlock();
    // Overwrites the four bytes at the given place in a copy, so each altered block differs from
    // the good one in a single integer.
    const auto withInt = [&good](int at, qint32 value) {
        QByteArray b = good;
        qToLittleEndian(value, b.data() + at);
        return b;
    };
    // In turn: the last byte cut off, a huge count, a count of 2 with one field present, a huge
    // and a negative name length, and a block too short for its count. The explicit size of 2
    // keeps the zero byte in the last one.
    for (const QByteArray& bad : {good.left(good.size() - 1), withInt(0, 0x7fffffff), withInt(0, 2),
                                  withInt(4, 0x7fffffff), withInt(4, -1), QByteArray("\1\0", 2)}) {
        TDoc into;
        into.cmdHCDF("X", -1);
        EXPECT_FALSE(TFieldControlForm::ReadBlock(bad, into));
        // X alone must remain even for the count of 2, where the first field could be read whole:
        // a refused block leaves no part of itself on the page.
        EXPECT_EQ(Names(into), QStringList{"X"});
    }
    QBuffer onClipboard;
    onClipboard.setData(withInt(0, 2));
    onClipboard.open(QIODevice::ReadOnly);
    StreamToClipboard(CF_PPUDOC, onClipboard);
    changes = 0;
    // The same refusal through the form's command: page, selection and change counter all stay as
    // they were.
    form.Paste();
    EXPECT_EQ(Names(doc), QStringList{"A"});
    EXPECT_EQ(selected(), QStringList{"A"});
    EXPECT_EQ(changes, 0);
}

TEST_F(FieldList, CopyToAFileAndPasteFromItRoundTrip) {
    page({"A", "B"});
    field("B").CreateInteger("Width", 55);
    select({"B"});
    const QString file = path("fields.ppd");
    form.CopyToFile(file);
    // Reset after the copy, so the single change counted below comes from the paste alone.
    changes = 0;
    form.PasteFromFile(file);
    // Only the selected B went into the file; pasted back beside the original, it is renamed B~1
    // and keeps its width of 55.
    EXPECT_EQ(Names(doc), (QStringList{"A", "B", "B~1"}));
    EXPECT_EQ(doc.GetDocFld("B~1")->GetInteger("Width", 0), 55);
    EXPECT_EQ(selected(), QStringList{"B~1"});
    EXPECT_EQ(form.FldList->count(), 3);
    EXPECT_EQ(changes, 1);
}

}  // namespace
