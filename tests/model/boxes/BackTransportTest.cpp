/*
 * Tests how box 18 of a document and its vehicle table keep in step, and how a goods item is
 * filled from its car rows. Text set in the box is split into table rows, country and kind of
 * transport are copied into the rows, and the rows with their list of kinds go to the back-sheet
 * archive and come back. Each test builds its own document and links the box to a table through
 * the fixture, which first creates the code references in the private folder. Document state
 * matters: edits made under dsLoading must not reach the rows.
 */
#include "model/boxes/BackTransport.h"

#include "BackTableTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "support/TestEditorWindow.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/ScriptedDialogs.h"

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using backtest::BackSheetTest;
using backtest::TestDoc;

namespace {

// An editor window whose back-side command of every kind is the one item.
class BackCommandWindow : public TestEditorWindow {
  public:
    // The interface method is const, so the asked kind goes into a mutable member; askedKind stays
    // -1 until the first request, which tells "never asked" from kind 0.
    QAction* BackCommandOfKind(int kind) const override {
        askedKind = kind;
        return &item;
    }
    // Mutable because the const method above hands out a non-const pointer to it. The pointer is
    // good only while the window lives.
    mutable QAction item;
    mutable int askedKind = -1;
};

// Adds the two code references and a ready-linked box 18 to the back-sheet fixture.
class BackTransportTest : public BackSheetTest {
  protected:
    // The base part must run first, since the reference tables are written into the folder it sets
    // up. The country test later expects names for codes 643 and 30.
    void SetUp() override {
        BackSheetTest::SetUp();
        makeCodeNameReference("OKSMT");
        makeCodeNameReference("TRANSP");
    }
    // Box 18 of the document with its vehicle table linked.
    TTransport* makeBox18(TestDoc& doc) {
        // Box 19 belongs to the same document, so a test can give it a text that the rows made
        // from a description are expected to carry in G19.
        box19 = new TValue(u"tzGR19"_s, &doc, {u"FV19"_s});
        // The field names are positional: amount, description, country code, numbers and kind of
        // transport, as the load test below reads them back.
        auto* box = new TTransport(u"tzGR18"_s, &doc, TTransport::bkDeparture,
                                   {u"FV18"_s, u"FV18A"_s, u"FV18B"_s, u"FV18C"_s, u"FV26"_s});
        // The box does not get its table by construction here, so it is linked by hand. "18" marks
        // the saved vehicle rows and "26" the saved kinds of transport.
        box->Table = new TBackTS(u"tzGR18Back"_s, u"Гр.18 - Транспортное средство при отправлении"_s, 3, &doc,
                                 {u"FV18TABLE"_s}, u"18"_s, u"*"_s, u"26"_s, u"*"_s);
        return box;
    }
    // Table rows count from 1, so the text of row i stands at index i - 1 of the result.
    QStringList field(TBackTable& table, const QString& name) {
        QStringList texts;
        for (int i = 1; i <= table.RowCount(); ++i)
            texts << table.DataItem(i)->GetField(name);
        return texts;
    }

    // Null until makeBox18 runs; a second call redirects it to the box 19 of the later document.
    TValue* box19 = nullptr;
};

TEST_F(BackTransportTest, Description_SplitsIntoTheUnprintedRowsAndCountsThem) {
    TestDoc doc;
    TTransport& box = *makeBox18(doc);
    box19->SetText(u"1"_s);
    BackCommandWindow window;
    int clicks = 0;
    // Counts presses of the back-side command, so the test can tell one press for the whole
    // description from one press per row.
    QObject::connect(&window.item, &QAction::triggered, [&clicks] { ++clicks; });
    doc.bindForm(&window);

    // The blank part between the commas makes no row: three parts give two rows, and the amount
    // follows the rows with "2".
    box.Descript->SetText(u"А123ВС, , Е456КМ"_s);
    TBackTS& table = *box.Table;
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(field(table, u"NTRANS"_s), (QStringList{u"А123ВС"_s, u"Е456КМ"_s}));
    EXPECT_EQ(field(table, u"G19"_s), (QStringList{u"1"_s, u"1"_s}));  // the copy takes every pair
    EXPECT_TRUE(table.DataItem(1)->SkipPrint);
    EXPECT_TRUE(table.DataItem(2)->SkipPrint);
    EXPECT_EQ(box.Amount->GetText(), u"2"_s);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.askedKind, 0);  // the back side of box 18

    // A description marked "ДОП" leaves the rows alone; only Latin letters are folded for the test, so a
    // lower-case Cyrillic mark is no mark and the user is asked before the list changes.
    box.Descript->SetText(u"ДОП. ЛИСТ"_s);
    EXPECT_EQ(field(table, u"NTRANS"_s), (QStringList{u"А123ВС"_s, u"Е456КМ"_s}));
    vcl::ScriptedDialogs user;
    // The answer is queued before the text is set, because the question comes up inside that
    // SetText call. "Нет" must leave both rows as they were.
    user.press(u"Нет"_s);
    box.Descript->SetText(u"доп X1"_s);
    ASSERT_EQ(user.asked().size(), 1u);
    EXPECT_EQ(user.asked()[0].checkBoxText, u"Не задавать больше этот вопрос"_s);
    EXPECT_EQ(
        user.asked()[0].text,
        u"В списке транспортных средств описано несколько строк. При интерпретации строки \"доп X1\" этот "
        u"список может сильно измениться.Корректировать список на основе заданной строки?"_s);
    EXPECT_EQ(field(table, u"NTRANS"_s), (QStringList{u"А123ВС"_s, u"Е456КМ"_s}));
}

TEST_F(BackTransportTest, CountryAndKindOfTransportGoIntoEveryRow) {
    TestDoc doc;
    TTransport& box = *makeBox18(doc);
    TBackTS& table = *box.Table;
    backtest::fillRows(table, {{u"NTRANS=A1"_s}, {u"NTRANS=B2"_s}});
    box.CCode->Code()->SetText(u"643"_s);
    EXPECT_EQ(field(table, u"G212"_s), (QStringList{u"643"_s, u"643"_s}));
    EXPECT_EQ(field(table, u"FV__003"_s), (QStringList{u"РОССИЯ"_s, u"РОССИЯ"_s}));
    // Code 000 is not passed on, so the rows keep 643.
    box.CCode->Code()->SetText(u"000"_s);
    EXPECT_EQ(field(table, u"G212"_s), (QStringList{u"643"_s, u"643"_s}));

    box.CodeVid->Code()->SetText(u"30"_s);
    EXPECT_EQ(field(table, u"VIDTRANS"_s), (QStringList{u"30"_s, u"30"_s}));
    EXPECT_EQ(field(table, u"FV__000"_s),
              (QStringList{u"Автомобильный транспорт"_s, u"Автомобильный транспорт"_s}));
    // Empties the name left by code 30 before the next code is set. A list such as "30,20" names
    // no single kind, so the rows keep 30.
    box.CodeVid->NameValue()->SetTextDirect(QString());
    box.CodeVid->Code()->SetText(u"30,20"_s);
    EXPECT_EQ(field(table, u"VIDTRANS"_s), (QStringList{u"30"_s, u"30"_s}));

    // A busy document changes no rows.
    doc.SetState(dsLoading);
    // Still inside dsLoading: the new code 398 must not replace 643 in the rows. The state returns
    // to idle before the comparison.
    box.CCode->NameValue()->SetTextDirect(QString());
    box.CCode->Code()->SetText(u"398"_s);
    doc.SetState(dsIdle);
    EXPECT_EQ(field(table, u"G212"_s), (QStringList{u"643"_s, u"643"_s}));
}

TEST_F(BackTransportTest, VehicleTable_KindsOfTransportSavedBesideTheRows) {
    const int16_t area = openBackSheet();
    TestDoc doc;
    // No goods items are needed, but the archive number is: both documents get the same default
    // number, which is how the second finds the records of the first.
    doc.prepare(0);
    TTransport& box = *makeBox18(doc);
    TBackTS& table = *box.Table;
    // The kinds are trimmed, taken once each in order of first appearance, and a row without a
    // kind adds nothing: " 30 ", 20, 30 and none give 30, 20.
    backtest::fillRows(table, {{u"VIDTRANS= 30 "_s, u"NTRANS=A"_s},
                               {u"VIDTRANS=20"_s, u"NTRANS=B"_s},
                               {u"VIDTRANS=30"_s, u"NTRANS=C"_s},
                               {u"NTRANS=D"_s}});
    table.SaveToArchive(area);
    EXPECT_EQ(backtest::pairsOf(*table.VidTransTable()), (QStringList{u"VIDTRANS=30"_s, u"VIDTRANS=20"_s}));
    // Six records: four vehicle rows under 18, then the two kinds under 26. Index 4 in the next
    // check is therefore the first kind.
    EXPECT_EQ(column(area, "PR_GR"), (QStringList{u"18"_s, u"18"_s, u"18"_s, u"18"_s, u"26"_s, u"26"_s}));
    EXPECT_EQ(column(area, "ADDON_TIT")[4], u"Виды транспорта"_s);

    TestDoc again;
    again.prepare(0);
    TTransport& loaded = *makeBox18(again);
    // The kinds are loaded alone first and again with the whole table; still having two afterwards
    // shows that loading replaces rows and does not add to them.
    loaded.Table->VidTransTable()->LoadFromArchive(area, 0, 0);
    EXPECT_EQ(loaded.Table->VidTransTable()->RowCount(), 2);
    loaded.Table->LoadValues(area, 0, 0);
    EXPECT_EQ(backtest::pairsOf(*loaded.Table), backtest::pairsOf(table));
    EXPECT_EQ(backtest::pairsOf(*loaded.Table->VidTransTable()),
              (QStringList{u"VIDTRANS=30"_s, u"VIDTRANS=20"_s}));

    // A table without an owner and with other box numbers, to show that Assign brings over the
    // rows and the list of kinds regardless of both.
    TBackTS copy(u"copy"_s, QString(), 3, nullptr, {u"X"_s}, u"21"_s, u"*"_s, u"25"_s, u"*"_s);
    copy.Assign(&table);
    EXPECT_EQ(copy.RowCount(), 4);
    EXPECT_EQ(copy.VidTransTable()->RowCount(), 2);
}

TEST_F(BackTransportTest, BoxValues_LoadSaveAssignAndFindInTheirOrder) {
    const std::string path = dir.file("ARCHIV.DBF");
    // FV18BN is not among the names given to the box; it holds the country name expected after the
    // load.
    treetest::makeTable(path,
                        {{"FV18", 'N', 3, 0},
                         {"FV18A", 'C', 40, 0},
                         {"FV18B", 'C', 3, 0},
                         {"FV18BN", 'C', 40, 0},
                         {"FV18C", 'C', 40, 0},
                         {"FV26", 'C', 2, 0}},
                        {{u"2"_s, u"А1, В2"_s, u"643"_s, u"РОССИЯ"_s, u"А1 В2"_s, u"30"_s}});
    const int16_t area = treetest::openTable(path);
    TestDoc doc;
    TTransport& box = *makeBox18(doc);
    // Set before the load, since the window title of CodeVid is checked against this caption
    // afterwards.
    box.CodeVid->Code()->Description().Caption = u"Вид транспорта"_s;
    doc.SetState(dsLoading);
    box.LoadValues(area, 0, 0);
    doc.SetState(dsIdle);
    EXPECT_EQ(box.Amount->GetText(), u"2"_s);
    EXPECT_EQ(box.Descript->GetText(), u"А1, В2"_s);
    EXPECT_EQ(box.CCode->NameValue()->GetText(), u"РОССИЯ"_s);
    EXPECT_EQ(box.CodeVid->Code()->GetText(), u"30"_s);
    EXPECT_EQ(box.CodeVid->WindowTitle, u"Вид транспорта"_s);
    // Compares pointers: the search has to reach the values nested in the box and return those
    // very objects.
    EXPECT_EQ(box.FindValue(u"FV26"_s, 5), box.CodeVid->Code());
    EXPECT_EQ(box.FindValue(u"FV18C"_s, 5), box.Numbers);

    TestDoc other;
    TTransport& copy = *makeBox18(other);
    copy.Assign(&box);
    EXPECT_EQ(copy.Numbers->GetText(), u"А1 В2"_s);
    EXPECT_EQ(copy.CCode->Code()->GetText(), u"643"_s);
    EXPECT_EQ(copy.CodeVid->Code()->GetText(), u"30"_s);

    // Made read-only on purpose, to show that binding the controls makes the numbers editable
    // again.
    box.Numbers->SetState(fsReadOnly);
    QWidget form;
    box.BindControls(&form);
    EXPECT_EQ(box.Numbers->GetState(), fsEditable);
    box.ClearValues();
    EXPECT_TRUE(box.Descript->GetText().isEmpty());
    EXPECT_TRUE(box.CCode->Code()->GetText().isEmpty());
}

TEST_F(BackTransportTest, ApplyCarList_FillsTheItemFromTheVehicleRows) {
    TestDoc doc;
    doc.prepare(2);
    backtest::TestItem& item = *doc.item(2);
    item.value("FV33")->SetText(u"8703231940"_s);
    item.value("FV41A")->SetText(u"796"_s);
    item.value("FV31NK")->SetText(u"111"_s);
    // A zero amount counts as unfilled, so the sum of prices may be written over it; the 5 set
    // further down may not be overwritten.
    item.value("FV42")->SetText(u"0.00"_s);
    item.description->SetText(u"старое описание"_s);
    // Texts that are no numbers and missing fields add nothing: volume 1598 + 2000 = 3598, power
    // 105.5 + 150 = 255.5, price 10000 + 12500.50 = 22500.5. The count still takes all three rows.
    backtest::fillRows(*item.cars, {{u"OBEM=1598"_s, u"PRIM=105.5"_s, u"PRICE=10000"_s},
                                    {u"OBEM=2000"_s, u"PRIM=n/a"_s, u"PRICE=12500.50"_s},
                                    {u"OBEM=x"_s, u"PRIM=150"_s}});
    settings().SetSpecial->FullCopyAvto->Value = false;

    // With true the description is kept, while the amounts are still written.
    item.cars->ApplyCarList(true);
    EXPECT_EQ(item.value("FV31K")->GetText(), u"3"_s);
    EXPECT_EQ(item.value("FV31M")->GetText(), u"3598"_s);
    EXPECT_EQ(item.value("FV31_PWR")->GetText(), u"255.5"_s);
    EXPECT_EQ(item.value("FV42")->GetText(), u"22500.5"_s);
    EXPECT_EQ(item.description->Lines(), QStringList{u"старое описание"_s});

    // Other units and a filled invoice value stay; the description is composed unless kept: a summary
    // of the three self-propelled loaders (heading 8703).
    item.value("FV41A")->SetText(u"166"_s);
    item.value("FV31NK")->SetText(u"113"_s);
    item.value("FV42")->SetText(u"5"_s);
    // Replaces the 150, so the power sum falls to 105.5 and the range in the description starts at
    // 0.
    item.cars->DataItem(3)->SetField(u"PRIM"_s, u"0"_s);
    item.cars->ApplyCarList(false);
    EXPECT_EQ(item.value("FV31K")->GetText(), u"3"_s);
    EXPECT_EQ(item.value("FV31M")->GetText(), u"3598"_s);
    EXPECT_EQ(item.value("FV31_PWR")->GetText(), u"105.5"_s);
    EXPECT_EQ(item.value("FV42")->GetText(), u"5"_s);
    EXPECT_EQ(item.description->Lines(),
              (QStringList{u"Три погрузчика самоходных "_s, u" объемом двгателя от 1598 до 2000"_s,
                           u"мощностью от 0 до 105.5 л.с."_s}));

    // With FullCopyAvto one description per car.
    settings().SetSpecial->FullCopyAvto->Value = true;
    // Only the first line is compared; its price of 10000 comes from the first car row.
    item.cars->ApplyCarList(false);
    EXPECT_EQ(item.description->Lines().first(),
              u"Погрузчик самоходный Стоимость:  10000 (в валюте контракта - см. гр.22) "_s);
}

}  // namespace
