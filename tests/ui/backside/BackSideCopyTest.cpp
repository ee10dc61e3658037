#include "ui/backside/FrmBackGtd.h"

#include "BackEditorTestSupport.h"
#include "core/data/LTable.h"
#include "core/data/Souz.h"
#include "platform/widgets/ApolloGrid.h"
#include "support/FormScript.h"
#include "ui/backside/BackSideHooks.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backrows::Rec;
using backrows::row;

namespace {

class BackCopyTest : public backeditor::BackEditorTest {
  protected:
    TFrmBackGtd& open(int kind, const std::vector<Rec>& recs, int goods = 1) { return openEditor(kind, recs, goods); }
    static QStringList col(TFrmBackGtd& w, const char* field) {
        QStringList values;
        TSouz& t = *w.Temp();
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName(QString::fromLatin1(field)).asString();
        return values;
    }
};

std::vector<Rec> sourceTable() {
    return {row(0, "18", "*", {u"NTRANS;AB1"_s, u"G531;12345678"_s}),
            Rec{0, "18", "*", u"NTRANS"_s, u"CD2"_s, false}, Rec{0, "18", "*", u"G534"_s, u"4"_s, false},
            Rec{0, "18", "*", u"G531"_s, u"10000/010101/0001"_s, true},
            row(0, "18", "*", {u"G531;1/2"_s}),
            row(0, "21", "*", {u"NTRANS;EF3"_s}),
            row(2, "33", "1", {u"G531;XA12345678"_s}),
            row(1, "40", "*", {u"G40_1;10000010"_s, u"G40_2;01.02.2011"_s, u"G40_3;77"_s}),
            row(3, "40", "*", {u"G40_4;1"_s}),
            row(1, "44", "*", {u"G4401;2"_s, u"G442;CMR"_s}),
            row(3, "44", "*", {u"G444;X"_s})};
}

TEST_F(BackCopyTest, SourceRowsAndVehiclesOfBox18) {
    doc.prepare(3);
    TFrmBackGtd& w16 = open(16, sourceTable(), 2);
    back.Go(5);
    const QList<TSourceRow> rows = w16.ListSourceRows(true);
    QStringList lines;
    for (const TSourceRow& r : rows)
        lines << r.Line;
    EXPECT_EQ(lines, (QStringList{u"Графа 18; № ТС AB1; МДП № 12345678"_s,
                                  u"Графа 18; № ТС CD2; ДКД № 10000/010101/0001"_s, u"Графа 18; ДКД № 1/2"_s,
                                  u"Графа 21; № ТС EF3"_s, u"Товар 2: Графа 33: XA12345678"_s}));
    EXPECT_EQ(rows[0].Record, 1u);
    // The back table is where it was.
    EXPECT_EQ(back.RecNo(), 5u);
    const QList<T1821For33> cars = w16.ListBox18Vehicles();
    ASSERT_EQ(cars.size(), 2);
    EXPECT_EQ(cars[1].Line, u"Графа 18; № ТС CD2; ДКД № 10000/010101/0001"_s);
    EXPECT_EQ(cars[1].Sequence, 4);
    EXPECT_EQ(back.RecNo(), 5u);
    window->ReleaseBackTable();

    TFrmBackGtd& w6 = open(6, sourceTable(), 2);
    w6.CopySourceList = {1, 3};
    lines.clear();
    for (const TSourceRow& r : w6.ListSourceRows(false))
        lines << r.Line;
    // Item 3's row reads "/      /" and is left out.
    EXPECT_EQ(lines, (QStringList{u"Товар 1: 10000010/010211/77"_s}));
}

TEST_F(BackCopyTest, SourceRowsOfBox44DropEmptyLines) {
    doc.prepare(3);
    TFrmBackGtd& w = open(7, sourceTable(), 2);
    w.CopySourceList = {1, 3};
    QStringList lines;
    for (const TSourceRow& r : w.ListSourceRows(false))
        lines << r.Line;
    EXPECT_EQ(lines, (QStringList{u"Товар 1:  2.00 | CMR"_s}));
}

TEST_F(BackCopyTest, GoodsChoiceForTargetsAndSources) {
    doc.prepare(3);
    TFrmBackGtd& w = open(6, sourceTable(), 2);
    form_script::FormScript script;
    const auto tick = [](QList<bool> marks) {
        return [marks](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(u"clbGoods"_s);
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(marks.value(i) ? Qt::Checked : Qt::Unchecked);
            dialog.findChild<QPushButton*>(u"btnOk"_s)->click();
        };
    };
    script.act(tick({true, true}));
    EXPECT_EQ(w.ChooseGoods(true), u"Все товары"_s);
    EXPECT_EQ(w.GoodsList, (QList<int>{2, 1, 3}));
    EXPECT_EQ(script.asked()[0].items, (QStringList{u"1"_s, u"3"_s}));
    script.act(tick({false, true}));
    EXPECT_EQ(w.ChooseGoods(true), u"3"_s);
    EXPECT_EQ(w.ediBackCopy->text(), u"3"_s);
    script.press(u"Текущий товар"_s);
    EXPECT_EQ(w.ChooseGoods(true), u"Текущий товар"_s);
    EXPECT_EQ(w.GoodsList, QList<int>{2});
    script.press(u"Все товары"_s);
    w.ChooseGoods(true);
    EXPECT_EQ(w.GoodsList, (QList<int>{2, 1, 3}));
    // Sources: only items with rows of the kind.
    script.act(tick({true, true}));
    w.ChooseGoods(false);
    EXPECT_EQ(script.asked().back().items, (QStringList{u"1"_s, u"3"_s}));
    window->ReleaseBackTable();
    TFrmBackGtd& w3 = open(3, sourceTable(), 1);
    script.press(u"OK"_s);
    w3.ChooseGoods(false);
    EXPECT_TRUE(script.asked().back().text.contains(u"Не найдено исходных данных для копирования."_s));
    EXPECT_TRUE(w3.CopySourceList.isEmpty());
}

TEST_F(BackCopyTest, FillCommandFromBox18AndFromStoredRows) {
    doc.prepare(2);
    TFrmBackGtd& w9 = open(9, sourceTable(), 1);
    form_script::FormScript script;
    script.step({{}, {}, {}, false, [](QDialog& dialog) {
                     // Both vehicles chosen.
                     auto* list = dialog.findChild<QListWidget*>();
                     list->selectAll();
                     for (QPushButton* b : dialog.findChildren<QPushButton*>())
                         if (b->text().contains(u"OK"_s))
                             b->click();
                 }});
    w9.FillFromOther(w9.btnGr1821);
    EXPECT_EQ(w9.Temp()->recNo(), 1u);
    EXPECT_EQ(col(w9, "NGR"), (QStringList{u"18"_s, u"18"_s}));
    EXPECT_EQ(col(w9, "NTRANS"), (QStringList{u"AB1"_s, u"CD2"_s}));
    EXPECT_EQ(col(w9, "G3321"), (QStringList{QString(), u"4"_s}));
    // With rows: the question; Cancel stops.
    script.press(u"Отмена"_s);
    w9.FillFromOther(w9.btnGr1821);
    EXPECT_TRUE(script.asked().back().text.contains(u"Перенос 18/21 гр. в 33"_s));
    EXPECT_EQ(w9.Temp()->recordCount(), 2u);
    window->ReleaseBackTable();

    // Kind 8 from box 18: its own fields stay out unless CopyNTransTo53 lets the vehicle through.
    TFrmBackGtd& w8 = open(8, sourceTable(), 0);
    script.step({{}, {}, {}, false, [](QDialog& dialog) {
                     dialog.findChild<QListWidget*>()->setCurrentRow(0);
                     for (QPushButton* b : dialog.findChildren<QPushButton*>())
                         if (b->text().contains(u"OK"_s))
                             b->click();
                 }});
    w8.FillFromOther(w8.btnGr1821);
    EXPECT_EQ(col(w8, "G531"), QStringList{u"12345678"_s});
    EXPECT_EQ(col(w8, "NTRANS"), QStringList{QString()});
}

TEST_F(BackCopyTest, ClipboardLinesReplaceAndAddRows) {
    TFrmBackGtd& w = open(0, {row(0, "18", "*", {u"VIDTRANS;30"_s, u"NTRANS;AB1"_s, u"G212;276"_s})});
    w.grdTemp->SetCol(2);  // NTRANS
    BackSideClipboardText() = [] { return u"X1\r\nX2\r\nX3\r\n"_s; };
    form_script::FormScript script;
    script.press(u"Продолжить"_s).press(u"OK"_s);
    w.Temp()->go(1);
    w.PasteFromClipboard();
    EXPECT_TRUE(script.asked()[0].text.contains(u"Импорт данных в поле NTRANS"_s));
    EXPECT_EQ(col(w, "NTRANS"), (QStringList{u"X1"_s, u"X2"_s, u"X3"_s}));
    EXPECT_EQ(col(w, "G212"), (QStringList{u"276"_s, u"276"_s, u"276"_s}));
    EXPECT_EQ(script.asked()[1].text.trimmed(), u"Заменено 1 значений; добавлено 2 записей"_s);
    BackSideClipboardText() = [] { return QString(); };
    script.press(u"Продолжить"_s).press(u"OK"_s);
    w.PasteFromClipboard();
    EXPECT_EQ(script.asked().back().text.trimmed(), u"Замены не было"_s);
    // A value the column refuses is not written or counted.
    w.grdTemp->SetCol(5);  // G532D
    BackSideClipboardText() = [] { return u"нет"_s; };
    script.press(u"Продолжить"_s).press(u"OK"_s);
    w.Temp()->go(1);
    w.PasteFromClipboard();
    EXPECT_EQ(script.asked().back().text.trimmed(), u"Замены не было"_s);
}

}  // namespace
