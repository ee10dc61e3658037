// The drivers table: its columns, which cells a row lets edit, the code and date editors and the
// document kind picker over DOCUM.DBF.
#include "model/transit/Drivs44.h"

#include "model/transit/PrilInternal.h"
#include "model/tree/SpravValue.h"
#include "support/TreeTestSupport.h"
#include "support/TestEditorWindow.h"

#include <gtest/gtest.h>

#include <QToolButton>
#include <QWidget>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a fresh document with one drivers table and an editor window already bound to it,
// so cell editors can be opened at once. The tests work on row 1: they fill it through row(), then
// read the cells, open editors or press the picker button.
class Drivs44Test : public ::testing::Test {
  protected:
    void SetUp() override {
        table = new TDrivs44(u"tzDrivs44"_s, u"Список водителей"_s, 3, &doc, {u"DRIVS44"_s}, u"44"_s, u"D"_s);
        doc.BindControls(&window);
    }
    // The browser is set through a free function, so it would outlast the test. The picker test
    // installs a lambda holding a reference to its local variable, which must not be called after
    // that test returns.
    void TearDown() override { SetSpravBrowser({}); }
    TBackDataItem* row(const QStringList& pairs) {
        TBackDataItem* first = table->DataItem(1);
        // Filling the pairs and announcing the change are two separate steps, so both are done
        // here before a test looks at the table.
        first->SetPairs(pairs);
        first->RowChanged();
        return first;
    }

    TPrilInternal doc{63};
    TDrivs44* table = nullptr;
    TestEditorWindow window;
};

TEST_F(Drivs44Test, Columns) {
    // In the free text columns the mask is X repeated to the column width. The code and the date
    // have digit masks whose length equals the width too: 99 for 2 and 99.99.9999 for 10.
    const struct {
        QString title;
        int width;
        QString mask;
    } columns[] = {{u"Фамилия И.О."_s, 50, QString(50, u'X')},
                   {u"Код"_s, 2, u"99"_s},
                   {u"Аббрев"_s, 6, QString(6, u'X')},
                   {u"Документ"_s, 30, QString(30, u'X')},
                   {u"Серия"_s, 11, QString(11, u'X')},
                   {u"Номер"_s, 30, QString(30, u'X')},
                   {u"Выдан"_s, 10, u"99.99.9999"_s},
                   {u"Организация, выдавшая документ"_s, 80, QString(80, u'X')}};
    ASSERT_EQ(table->ColumnCount(), 8);
    EXPECT_EQ(table->FixedColumnCount(), 0);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(table->GetColumnTitle(c), columns[c].title);
        EXPECT_EQ(table->GetColumnMaxLength(c), columns[c].width);
        EXPECT_EQ(table->GetColumnMask(c), columns[c].mask);
        EXPECT_EQ(table->GetColumnDataType(c), 0);
        EXPECT_EQ(table->GetColumnAlignment(c), Qt::AlignLeft);
    }
    // CreateRow hands over a new row, so the temporary unique_ptr deletes it once the name is
    // compared.
    EXPECT_EQ(std::unique_ptr<TRowObject>(table->CreateRow())->Name(), u"Driver"_s);
}

TEST_F(Drivs44Test, RowWithoutANameEditsOnlyItsNameAndTheAbbreviationNever) {
    // Both passes reuse row 1. The first has a document name in NAME but no FIO and still counts
    // as an empty row: FIO alone decides here.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        row(named ? QStringList{u"FIO=Иванов И.И."_s} : QStringList{u"NAME=Паспорт"_s});
        EXPECT_EQ(table->DataItem(1)->IsEmptyRow(), !named);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(table->CanEditCell(c, 1), c == 0 || (named && c != 2)) << c;
        // The editor follows the same rule as CanEditCell: without a name, column 1 gives no
        // editor.
        EXPECT_EQ(table->GetCellEditor(1, 1) != nullptr, named);
    }
}

TEST_F(Drivs44Test, CellTextsAndEditors) {
    TBackDataItem* driver = row({u"FIO=Иванов И.И."_s, u"CODE=5"_s, u"DFROM=31.02.2020"_s});
    EXPECT_EQ(driver->GetCellText(0), u"Иванов И.И."_s);
    // Columns run from 0 to 7, so 9 lies past the end and gives an empty text.
    EXPECT_EQ(driver->GetCellText(9), u""_s);
    driver->SetCellText(4, u"АБ"_s);
    EXPECT_EQ(driver->GetField(u"SER"_s), u"АБ"_s);

    auto* code = static_cast<vcl::ComboEdit*>(table->GetCellEditor(1, 1));
    // The two-digit mask fills the missing place on the right, so code 5 opens as 50.
    EXPECT_EQ(code->Text(), u"50"_s);
    EXPECT_EQ(code, table->CodeEditor());
    auto* date = static_cast<vcl::ComboEdit*>(table->GetCellEditor(6, 1));
    EXPECT_EQ(date, table->DateEditor());
    // 31 February is no date, so the editor opens on the empty mask: ten characters with only the
    // dots in place.
    EXPECT_EQ(date->Text(), u"  .  .    "_s);
    driver->SetCellText(6, u"01.02.2020"_s);
    // The editor is asked for again because opening the cell is what loads the new text.
    EXPECT_EQ(static_cast<vcl::ComboEdit*>(table->GetCellEditor(6, 1))->Text(), u"01.02.2020"_s);
}

TEST_F(Drivs44Test, PickerFillsCodeAbbreviationAndDocumentName) {
    TBackDataItem* driver = row({u"FIO=Иванов И.И."_s, u"CODE=10"_s});
    TSpravRequest asked;
    SetSpravBrowser([&asked](const TSpravRequest& request) {
        asked = request;
        return TSpravChoice{u"21"_s, u"ПАСП"_s,
                            {{u"KOD"_s, u"21"_s}, {u"ABBREV"_s, u"ПАСП"_s}, {u"NAME"_s, u"Паспорт гражданина"_s}}};
    });
    table->CellButtonClick(1);  // not editing: nothing
    EXPECT_TRUE(asked.TablePath.isEmpty());
    // Opening the cell makes column 1 the edited one. Without this step the button would do
    // nothing, as the click just above shows.
    auto* code = static_cast<vcl::ComboEdit*>(table->GetCellEditor(1, 1));
    code->Button()->click();
    EXPECT_TRUE(asked.TablePath.endsWith(u"DOCUM.DBF"_s));
    EXPECT_EQ(asked.PositionKey, u"10"_s);
    ASSERT_EQ(asked.ExtraColumns.size(), 1);
    EXPECT_EQ(asked.ExtraColumns[0].Field, u"ABBREV"_s);
    EXPECT_EQ(asked.ExtraColumns[0].Title, u"Аббревиатура"_s);
    EXPECT_EQ(asked.ExtraColumns[0].Width, 12);
    // One choice fills three fields of the row. The editor shows the new code as well and counts
    // as modified.
    EXPECT_EQ(driver->GetField(u"CODE"_s), u"21"_s);
    EXPECT_EQ(driver->GetField(u"ABBREV"_s), u"ПАСП"_s);
    EXPECT_EQ(driver->GetField(u"NAME"_s), u"Паспорт гражданина"_s);
    EXPECT_EQ(code->Text(), u"21"_s);
    EXPECT_TRUE(code->IsModified());
}

}  // namespace
