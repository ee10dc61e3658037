// Reserve copies of an assortment in a temporary folder: the names by moment, declaration, goods item and
// sequence, the INFO keys and line sections with blank fields left out, nothing written for no lines or
// a folder that cannot be made, the caller's table left as it was, loading with NAME_NUM renumbered and
// past a wholly blank line, and the window that lists, previews, deletes and hands back the copies.
#include "refdata/assortment/MPSaver.h"
#include "ui/dialogs/FromFile.h"

#include "platform/vcl/ScriptedDialogs.h"
#include "platform/win/IniFile.h"
#include "platform/win/StoredPath.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class MPSaverTest : public ::testing::Test {
  protected:
    MPSaverTest() : base_(StoredFolder(QString::fromStdString(dir_.path()))) {
        TMPSaver::Clock() = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30)); };
    }
    ~MPSaverTest() override {
        TMPSaver::Clock() = [] { return QDateTime::currentDateTime(); };
    }
    // An assortment of lines with the names given (an empty name leaves the line blank).
    static void lines(TMemTable& table, const QStringList& names) {
        MakeAssortmentStructure(table);
        for (const QString& name : names) {
            table.Append();
            table.SetFieldText(u"NAME"_s, name);
            if (!name.isEmpty())
                table.SetFieldText(u"COST"_s, u"10.5"_s);
        }
    }
    QString folder() const { return base_ + u"good_desc_tmp\\"_s; }
    QString save(TMemTable& table, int goods = 3, int declaration = 12) {
        QString name;
        TMPSaver(goods, &table, base_, declaration).SaveCopy(name);
        return name;
    }

    testsupport::TempDir dir_;
    QString base_;
};

TEST_F(MPSaverTest, NamesBySequenceWithinAMinute) {
    TMemTable table;
    lines(table, {u"ТРУБЫ"_s, u"ЛИСТЫ"_s});
    table.Go(2);
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << QFileInfo(RealPath(save(table))).fileName();
    EXPECT_EQ(names, (QStringList{u"2026121410300001203001.desc"_s, u"2026121410300001203002.desc"_s,
                                  u"2026121410300001203003.desc"_s}));
    // The caller's lines are still there, on the record they were on.
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_TRUE(table.Active());
    // Numbers longer than their width are written whole.
    EXPECT_EQ(QFileInfo(RealPath(save(table, 123, 1234567))).fileName(), u"2026121410301234567123001.desc"_s);
}

TEST_F(MPSaverTest, ContentAndWhatIsNotWritten) {
    TMemTable table;
    lines(table, {u"ТРУБЫ"_s, QString(), u"ЛИСТЫ"_s});
    const QString name = save(table);
    const win::IniFile ini(name);
    EXPECT_EQ(ini.readString(u"INFO"_s, u"date"_s, {}), u"14.12.2026"_s);
    EXPECT_EQ(ini.readString(u"INFO"_s, u"time"_s, {}), u"10:30"_s);
    EXPECT_EQ(ini.readString(u"INFO"_s, u"declNo"_s, {}), u"12"_s);
    EXPECT_EQ(ini.readString(u"INFO"_s, u"tovNo"_s, {}), u"3"_s);
    EXPECT_EQ(ini.readString(u"INFO"_s, u"recCount"_s, {}), u"3"_s);
    EXPECT_EQ(ini.keys(u"Rec1"_s), (QStringList{u"NAME"_s, u"COST"_s}));
    EXPECT_FALSE(ini.sectionExists(u"Rec2"_s));
    EXPECT_EQ(ini.readString(u"Rec3"_s, u"NAME"_s, {}), u"ЛИСТЫ"_s);

    // The blank line is passed over on load and the lines after it come back.
    TMemTable back;
    lines(back, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    EXPECT_TRUE(TMPSaver(3, nullptr, base_, 12).LoadCopy(name, back));
    ASSERT_EQ(back.RecordCount(), 2);
    back.First();
    EXPECT_EQ(back.FieldText(u"NAME"_s), u"ТРУБЫ"_s);
    EXPECT_EQ(back.FieldText(u"NAME_NUM"_s), u"1"_s);
    back.Next();
    EXPECT_EQ(back.FieldText(u"NAME"_s), u"ЛИСТЫ"_s);
    EXPECT_EQ(back.FieldText(u"NAME_NUM"_s), u"2"_s);

    TMemTable empty;
    lines(empty, {});
    EXPECT_TRUE(save(empty).isEmpty());
    // A folder that cannot be made: a file stands in its place.
    const QString other = StoredFolder(QString::fromStdString(dir_.file("other")));
    QDir().mkpath(RealPath(other));
    QFile blocker(RealPath(other) + u"/good_desc_tmp"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString none = u"x"_s;
    TMPSaver(3, &table, other, 12).SaveCopy(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(MPSaverTest, ThreeLinesLoadedIntoFiveLeaveThreeNumbered) {
    TMemTable table;
    lines(table, {u"А"_s, u"Б"_s, u"В"_s});
    table.First();
    table.SetFieldText(u"NAME_NUM"_s, u"7"_s);
    const QString name = save(table);
    TMemTable five;
    lines(five, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    TMPSaver(3, nullptr, base_, 12).LoadCopy(name, five);
    QStringList numbers;
    for (five.First(); !five.Eof(); five.Next())
        numbers << five.FieldText(u"NAME"_s) + five.FieldText(u"NAME_NUM"_s);
    EXPECT_EQ(numbers, (QStringList{u"А1"_s, u"Б2"_s, u"В3"_s}));
}

TEST_F(MPSaverTest, WindowListsNewestFirstPreviewsAndDeletes) {
    TMemTable table;
    lines(table, {u"ТРУБЫ"_s, u"ЛИСТЫ"_s});
    save(table);
    save(table);
    TMPSaver::Clock() = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 5)); };
    const QString newest = save(table, 4, 12);
    // A copy without its INFO keys.
    win::IniFile bare(folder() + u"2026121523590001201001.desc"_s);
    bare.writeString(u"Rec1"_s, u"NAME"_s, u"ГВОЗДИ"_s);

    vcl::ScriptedDialogs user;
    TfrmFromFile window(nullptr, base_, 4, 12);
    window.SetColumns({u"NAME=Наименование"_s, u"COST=Стоимость"_s});
    window.show();
    ASSERT_EQ(window.lbxFiles->count(), 4);
    EXPECT_EQ(window.lbxFiles->item(0)->text(), u"?        ?        ?            ?                ?"_s);
    EXPECT_EQ(window.lbxFiles->item(1)->text(),
              u"15.12.2026    09:05       12            4                2"_s);
    EXPECT_FALSE(window.btnLoad->isEnabled());
    EXPECT_FALSE(window.btnAppend->isEnabled());

    window.lbxFiles->setCurrentRow(1);
    EXPECT_EQ(window.lblDate->text(), u"15.12.2026  09:05"_s);
    EXPECT_EQ(window.lblNTOV->text(), u"4"_s);
    EXPECT_EQ(window.lblNUMREC->text(), u"2"_s);
    EXPECT_TRUE(window.btnLoad->isEnabled());
    ASSERT_EQ(window.strGrid->rowCount(), 2);
    EXPECT_EQ(window.strGrid->item(1, 0)->text(), u"ЛИСТЫ"_s);
    EXPECT_EQ(window.strGrid->horizontalHeaderItem(1)->text(), u"Стоимость"_s);

    // The bare copy loads its line; a copy without "Rec1" would leave the buttons off.
    window.lbxFiles->setCurrentRow(0);
    EXPECT_TRUE(window.btnLoad->isEnabled());

    // Two selected: asked with their number; No (and Escape) keeps them, Yes deletes them.
    window.lbxFiles->clearSelection();
    window.lbxFiles->item(2)->setSelected(true);
    window.lbxFiles->item(3)->setSelected(true);
    user.press(u"Нет"_s);
    window.DeleteSelected();
    EXPECT_EQ(window.lbxFiles->count(), 4);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_TRUE(user.asked()[0].text.contains(u"Выбрано для удаления 2 файлов. Удалить ?"_s));
    user.press(u"Да"_s);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(window.lbxFiles, &del);
    EXPECT_EQ(window.lbxFiles->count(), 2);
    EXPECT_TRUE(QFile::exists(RealPath(newest)));

    window.lbxFiles->setCurrentRow(1);
    window.btnAppend->click();
    EXPECT_TRUE(window.LoadFlag());
    EXPECT_TRUE(window.AppendFlag());
    EXPECT_EQ(window.GetData()->RecordCount(), 2);
}

}  // namespace
