// The five row tables of the railway waybill: their column layouts, what the cells take, the rows never
// kept, the totals of boxes 14 and 15, the names of typed border codes and the border stations' picker
// editor.
#include "WaybillTestSupport.h"

#include "model/tree/Value.h"
#include "platform/vcl/ComboEdit.h"
#include "support/TestEditorWindow.h"

namespace {

using namespace waybilltest;

// Drives the waybill's five row tables from outside: texts go in through cells or the button
// editor, and column settings, cell texts, row counts, the two boxes in words and the Modified
// flag are read back. The cases rest on two things the tables share with their waybill: its state,
// which decides whether a typed code is looked up, and its Modified flag, which a real change
// sets. Row and column arguments differ in base, since rows count from 1 and columns from 0.
// Archive cases save first and then load into a second waybill, so nothing is compared with the
// object that wrote it.
class SMGSTablesTest : public WaybillTest {};

TEST_F(SMGSTablesTest, ColumnLayouts) {
    TSMGSInternal waybill;
    const QString x20(20, u'X'), x10(10, u'X'), amount = u"99999999999999.99999"_s;
    // Width and mask length are separate expectations and need not agree: the goods name column
    // has width 40 but a mask of 100 characters, and the two seal columns have width 30 with masks
    // of 32 and 60.
    struct Column {
        QString title;
        int width;
        int type;
        QString mask;
        bool right;
    };
    struct Case {
        // Only the border stations expect a fixed column, the row number in column 0.
        TGraphTable* table;
        int fixed;
        std::vector<Column> columns;
    } cases[] = {
        {waybill.Wagons,
         0,
         {{u"27.Вагон"_s, 20, 0, x20, false},
          {u"28.Подъемная|сила"_s, 10, 0, x10, false},
          {u"29.Оси"_s, 10, 0, x10, false},
          {u"30.Масса тары"_s, 20, 11, amount, true},
          {u"31.Масса груза|после перегрузки"_s, 20, 11, amount, true}}},
        {waybill.TransStations,
         1,
         {{u"№|п/п"_s, 3, 6, u"999"_s, true},
          {u"Код|дороги"_s, 6, 0, QString(6, u'X'), false},
          {u"Название|дороги"_s, 25, 0, QString(25, u'X'), false},
          {u"Код|станции"_s, 10, 0, x10, false},
          {u"Название|станции"_s, 20, 0, x20, false}}},
        {waybill.Goods,
         0,
         {{u"9 Знаки, марки|и номера"_s, 20, 0, x20, false},
          {u"10 Род упаковки"_s, 30, 0, QString(30, u'X'), false},
          {u"11 Наименование груза"_s, 40, 0, QString(100, u'X'), false},
          {u"12 Число|мест"_s, 11, 4, QString(11, u'9'), true},
          {u"13 Вес (кг)|определен|отправителем"_s, 40, 0, QString(40, u'X'), false},
          {u"32 Вес (кг)|определен|железной дорогой"_s, 40, 0, QString(40, u'X'), false}}},
        {waybill.GrDOCUMS, 0, {{u"Прилагаемый документ"_s, 64, 0, QString(64, u'X'), false}}},
        {waybill.GrPLOMBS,
         0,
         {{u"Количество"_s, 30, 0, QString(32, u'X'), false}, {u"Знаки"_s, 30, 0, QString(60, u'X'), false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->Name().toStdString());
        // This has to stop the case on a mismatch, because the loop below indexes the expected
        // columns by the table's own count and would read past their end if the table had more.
        ASSERT_EQ(c.table->ColumnCount(), int(c.columns.size()));
        EXPECT_EQ(c.table->FixedColumnCount(), c.fixed);
        for (int n = 0; n < c.table->ColumnCount(); ++n) {
            const Column& col = c.columns[size_t(n)];
            EXPECT_EQ(c.table->GetColumnTitle(n), col.title) << n;
            EXPECT_EQ(c.table->GetColumnMaxLength(n), col.width) << n;
            EXPECT_EQ(c.table->GetColumnDataType(n), col.type) << n;
            EXPECT_EQ(c.table->GetColumnMask(n), col.mask) << n;
            EXPECT_EQ(c.table->GetColumnAlignment(n), col.right ? Qt::AlignRight : Qt::AlignLeft) << n;
        }
    }
}

// Each case ends with the text that survives the last entry. A refused entry leaves the previous
// text: "21.5" then a word stays "21.5", and a piece count of "12" then "1.5" stays "12". An empty
// or blank entry is accepted and clears the cell. Amounts lose their inner space and take a point
// for the comma, so "1 234,5" becomes "1234.5".
TEST_F(SMGSTablesTest, WhatTheCellsTake) {
    TSMGSInternal waybill;
    struct Case {
        TGraphTable* table;
        int column;
        QStringList typed;  // typed one after the other into row 1
        QString shown;
    } cases[] = {
        {waybill.Wagons, 0, {u"  ВГН 1  "_s}, u"ВГН 1"_s},
        {waybill.Wagons, 3, {u"1 234,5"_s}, u"1234.5"_s},
        {waybill.Wagons, 3, {u"21.5"_s, u"много"_s}, u"21.5"_s},
        {waybill.Wagons, 4, {u"12"_s, u""_s}, QString()},
        {waybill.Goods, 3, {u"12"_s, u"1.5"_s}, u"12"_s},
        {waybill.Goods, 3, {u"12"_s, u"  "_s}, QString()},
        {waybill.Goods, 4, {u" 100 кг "_s}, u"100 кг"_s},
        {waybill.GrPLOMBS, 1, {u" ЖД 7 "_s}, u"ЖД 7"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.table->Name() + u' ' + c.typed.join(u'/')).toStdString());
        // Several cases share one table, so a row left by the case before would otherwise show
        // through.
        c.table->ClearRows();
        // Row 1 can be written although the table has just been cleared; it counts as a row only
        // once it holds something.
        for (const QString& text : c.typed)
            c.table->Row(1)->SetCellText(c.column, text);
        EXPECT_EQ(c.table->Row(1)->GetCellText(c.column), c.shown);
    }
    // A row left blank or zero is none; a filled row grows a new blank row, and a changed one marks the
    // waybill modified.
    waybill.Wagons->ClearRows();
    // The cases above have already changed this waybill, so the flag must be lowered before the
    // blank entries can show that they leave it alone.
    waybill.SetModified(false);
    waybill.Wagons->Row(1)->SetCellText(0, u"   "_s);
    waybill.Wagons->Row(1)->SetCellText(3, u"0"_s);
    EXPECT_EQ(waybill.Wagons->RowCount(), 0);
    EXPECT_FALSE(waybill.Modified());
    waybill.Wagons->Row(1)->SetCellText(1, u"60"_s);
    EXPECT_EQ(waybill.Wagons->RowCount(), 1);
    EXPECT_TRUE(waybill.Modified());
}

// Saves one document row under number 5, adds a second record for the same number with no text in
// it, and expects the loaded table to hold the first row only.
TEST_F(SMGSTablesTest, BlankRowsOfTheArchiveAreDropped) {
    makeArchive();
    {
        TSMGSInternal waybill;
        typeRows(*waybill.GrDOCUMS, {{u"Сертификат"_s}});
        ASSERT_GE(waybill.SaveDocument(areas(), 5), 1);
    }
    // The sx_ calls below act on the selected work area, so table 4 must be selected before the
    // blank record is appended.
    sx_Select(module.Table(4)->WorkArea());
    sx_AppendBlank();
    // The key makes the empty record belong to document 5, written as six digits with leading
    // zeros. Without it the record would not be tied to the loaded waybill and the test would
    // prove nothing.
    sx_Replace("FNOM_P", xbase::kReplaceText, std::string_view("000005"));
    sx_Commit();
    EXPECT_EQ(rowTexts(*loadBack(5)->GrDOCUMS), QStringList{u"Сертификат"_s});
}

TEST_F(SMGSTablesTest, PlacesAndWeightsInWordsFollowTheCargo) {
    TSMGSInternal waybill;
    // The places add up to 20 + 1 = 21. The weight is read from the number in "100 кг", and the
    // second row, having no weight, adds nothing.
    typeRows(*waybill.Goods, {{{}, {}, {}, u"20"_s, u"100 кг"_s}, {{}, {}, {}, u"1"_s}});
    EXPECT_EQ(waybill.Gr14->GetText(), u"двадцать одно"_s);
    EXPECT_EQ(waybill.Gr15->GetText(), u"сто"_s);
    // A weight without a unit counts too: 100 + 250 = 350, both in words and as the number from
    // TotalWeight.
    waybill.Goods->Row(2)->SetCellText(4, u"250"_s);
    EXPECT_EQ(waybill.Gr15->GetText(), u"триста пятьдесят"_s);
    EXPECT_EQ(waybill.Goods->TotalWeight(), 350);
    // Other columns leave the boxes as the user wrote them.
    waybill.Gr14->SetText(u"по описи"_s);
    waybill.Goods->Row(1)->SetCellText(2, u"станки"_s);
    EXPECT_EQ(waybill.Gr14->GetText(), u"по описи"_s);
    // A row taken out counts as a change of every column.
    waybill.Goods->PutRow(1, nullptr);
    EXPECT_EQ(waybill.Gr14->GetText(), u"одно"_s);
    EXPECT_EQ(waybill.Gr15->GetText(), u"двести пятьдесят"_s);
}

TEST_F(SMGSTablesTest, TypedBorderCodesTakeTheirNamesWhileIdle) {
    TSMGSInternal waybill;
    TGraphTable& stations = *waybill.TransStations;
    // Only codes are typed here; the road and station names in the expected rows come from the
    // lookup. The second row has no station code, so its station name stays empty.
    typeRows(stations, {{{}, u"12"_s, {}, u"100003"_s}, {{}, u"20"_s}});
    EXPECT_EQ(rowTexts(stations), (QStringList{u"1|12|Белорусская|100003|Минск"_s, u"2|20|Октябрьская||"_s}));
    // An unknown code keeps the name given; a busy waybill looks nothing up.
    stations.Row(2)->SetCellText(2, u"своя"_s);
    stations.Row(2)->SetCellText(1, u"77"_s);
    // The code typed in this state is stored without a name, and the return to idle does not make
    // up for the skipped lookup, hence the empty last cell.
    waybill.SetState(dsLoading);
    stations.Row(2)->SetCellText(3, u"100001"_s);
    waybill.SetState(dsIdle);
    EXPECT_EQ(rowTexts(stations).last(), u"2|77|своя|100001|"_s);
    // The number is the row's place, whatever is put there.
    stations.Row(1)->SetCellText(0, u"9"_s);
    stations.PutRow(1, nullptr);
    EXPECT_EQ(rowTexts(stations), QStringList{u"1|77|своя|100001|"_s});
}

TEST_F(SMGSTablesTest, TheBorderStationPickerFiltersByTheRowsRoadAndCancelKeepsTheEditor) {
    TSMGSInternal waybill;
    TestEditorWindow window;
    waybill.BindControls(&window);
    TTransStations& stations = *waybill.TransStations;
    typeRows(stations, {{{}, u"12"_s}});
    std::vector<TSpravRequest> asked;
    // Left at its default, the answer stands for a cancelled picker. The callback holds it by
    // reference, so later assignments decide what the next click returns.
    TSpravChoice answer;
    vcl::ComboEdit* editor = nullptr;
    // The callback writes through the editor pointer, which is still null here; it must be set
    // before the first button click.
    SetSpravBrowser([&](const TSpravRequest& request) {
        asked.push_back(request);
        // The book may show what it likes in the editor while it is open.
        editor->SetText(u"000000"_s);
        return answer;
    });
    editor = qobject_cast<vcl::ComboEdit*>(stations.GetCellEditor(3, 1));
    ASSERT_NE(editor, nullptr);
    editor->SetText(u"1000"_s);
    stations.CellButtonClick(3);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Caption, kStationsCaption);
    EXPECT_TRUE(asked[0].TablePath.endsWith(u"STATIONS.DBF"_s));
    EXPECT_EQ(asked[0].ExtraFilter, u"ROAD==\"12\""_s);
    EXPECT_EQ(asked[0].FilterCaption, kRoadFilterCaption);
    EXPECT_EQ(asked[0].ExtraColumns.size(), 2);
    // After a cancel the half-typed code is back in place of the picker's "000000", and the editor
    // still counts as modified, so the entry is not taken for an untouched one.
    EXPECT_EQ(editor->Text().trimmed(), u"1000"_s);
    EXPECT_TRUE(editor->IsModified());

    answer = {u"100003"_s, u"Минск"_s, {}};
    // Lowered so that the flag checked below can only come from the accepted choice.
    waybill.SetModified(false);
    stations.CellButtonClick(3);
    EXPECT_EQ(editor->Text().trimmed(), u"100003"_s);
    EXPECT_EQ(stations.Row(1)->GetCellText(4), u"Минск"_s);
    EXPECT_TRUE(waybill.Modified());
    // The name is already in its cell while the editor is open; the editor is left before the
    // whole row, code included, is compared.
    stations.ButtonEditor().Exit();
    EXPECT_EQ(rowTexts(stations), QStringList{u"1|12|Белорусская|100003|Минск"_s});

    // The road column asks the roads, unfiltered.
    ASSERT_NE(stations.GetCellEditor(1, 1), nullptr);
    answer = {};
    stations.CellButtonClick(1);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].Caption, kRoadsCaption);
    EXPECT_TRUE(asked[2].TablePath.endsWith(u"ROADS.DBF"_s));
    EXPECT_TRUE(asked[2].ExtraFilter.isEmpty());
    EXPECT_TRUE(asked[2].ExtraColumns.isEmpty());
    // The picker is told the road code already in the cell. This is the third request, after the
    // two for stations.
    EXPECT_EQ(asked[2].PositionKey, u"12"_s);
}

}  // namespace
