/*
 * Runs the table of sources of acquired goods and the table of transfer acts through typing,
 * saving, loading, copying and form navigation, with small documents standing in for a
 * declaration. A source's kind drives everything else in it: the kind sets the states of the other
 * groups, and in the table it also decides whether a row counts as filled. Saving turns each row
 * into a record of field and text pairs, and loading moves those pairs back into the row's object.
 * A counter value in each table names the current row, which searches by field name and the form's
 * buttons follow. The last test covers the three-part declaration number that a source contains.
 */
#include "model/declaration/FromWhere.h"

#include "../boxes/BackTableTestSupport.h"
#include "model/declaration/FirmLabel.h"
#include "model/declaration/FromWhereTable.h"
#include "model/declaration/GtdNum.h"
#include "model/declaration/InfoLine.h"
#include "support/FormScript.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

class SourcesItem : public TArcAddition {
  public:
    explicit SourcesItem(TArcDocument* doc) : TArcAddition(doc, u"SourcesItem"_s) {
        SetNumberValue(new TValue(u"GoodNumber"_s, this, {u"FV32"_s}));
        sources = new TFromWhereTable(u"FromWhereTable"_s, u"Источники приобретения"_s, 3, this, {u"G31"_s},
                                      u"31"_s, u"I"_s);
    }
    TFromWhereTable* sources;
};

// A declaration's main sheet with box 27's transfer acts.
class ActsDoc : public TArcDocument {
  public:
    ActsDoc() : TArcDocument(0, u"ActsDoc"_s) {
        KeyValue()->SetText(u"000042"_s);
        acts = new TAktOHTable(u"tzGR27"_s, u"ГР.27"_s, 3, this, {u"G27"_s}, u"27"_s, u"*"_s);
        SetState(dsIdle);
    }
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    // Sets the inherited window pointer directly, so a test can attach a form without running a
    // full binding of the document.
    void bindForm(QObject* form) { boundForm_ = form; }
    TAktOHTable* acts;
};

// A declaration with a single goods item, whose movement is chosen by the flag because the source
// states depend on it. The constructor body already uses this class's own CreateItem, so item 1 is
// a SourcesItem, and the cast in sources() relies on that. The idle state comes last, so that
// building the item is not taken for typing.
class SourcesDoc : public TArcDocument {
  public:
    explicit SourcesDoc(bool exportDoc) : TArcDocument(0, u"SourcesDoc"_s), exportDoc_(exportDoc) {
        KeyValue()->SetText(u"000042"_s);
        InsertItem(0, 1);
        SetState(dsIdle);
    }
    TArcAddition* CreateItem() override { return new SourcesItem(this); }
    bool IsImport() override { return !exportDoc_; }
    bool IsExport() override { return exportDoc_; }
    bool IsTransit() override { return false; }
    int ModeCode() override { return 0; }
    void bindForm(QObject* form) { boundForm_ = form; }
    TFromWhereTable& sources() { return *static_cast<SourcesItem*>(Item(1))->sources; }

  private:
    bool exportDoc_;
};

// The states of the groups: legal person's name and INN, the earlier declaration's code, name and two
// parts, the natural person's code and name, the declaration number; then the kind's name.
std::vector<int> statesOf(const TFromWhere& s) {
    // The order here is a contract with groups(), which repeats its four numbers in the same
    // sequence; adding or moving a value means changing both.
    const TGraphMain* const values[] = {s.UrLic->Name,         s.UrLic->Inn,          s.ImpGtd->Code(),
                                        s.ImpGtd->NameValue(), s.ImpGtd->Part2(),     s.ImpGtd->Part3(),
                                        s.FizLic->Code(),      s.FizLic->NameValue(), s.ETD,
                                        s.NameValue()};
    std::vector<int> states;
    for (const TGraphMain* v : values)
        states.push_back(v->GetState());
    return states;
}

// Spreads one state per group over the ten values: two for the legal person, four for the earlier
// declaration, two for the natural person and one for the number. The closing 2 is the kind's
// name, which stays read-only in each case. In these numbers 0 is hidden, 1 not applicable and 3
// editable.
std::vector<int> groups(int firm, int gtd, int person, int etd) {
    return {firm, firm, gtd, gtd, gtd, gtd, person, person, etd, 2};
}

// In an export each kind opens only the groups it needs: kind 3 gives 3, 1, 1, 1, so just the
// legal person can be filled. Kind 9 and a text that is no number open all the groups. In an
// import the code is still padded and named, but the groups are hidden.
TEST(FromWhere, KindSetsTheGroupStatesInAnExportAndHidesThemElsewhere) {
    const struct {
        bool exportDoc;
        QString code, shown;
        std::vector<int> states;
    } cases[] = {
        {true, u"1"_s, u"01"_s, groups(1, 1, 1, 1)},  {true, u"2"_s, u"02"_s, groups(1, 3, 1, 1)},
        {true, u"3"_s, u"03"_s, groups(3, 1, 1, 1)},  {true, u"04"_s, u"04"_s, groups(3, 3, 1, 1)},
        {true, u"5"_s, u"05"_s, groups(3, 1, 1, 1)},  {true, u"6"_s, u"06"_s, groups(1, 1, 3, 1)},
        {true, u"7"_s, u"07"_s, groups(1, 1, 3, 3)},  {true, u"8"_s, u"08"_s, groups(1, 1, 3, 1)},
        {true, u"9"_s, u"09"_s, groups(3, 3, 3, 3)},  {true, u"x"_s, u"x"_s, groups(3, 3, 3, 3)},
        {false, u"3"_s, u"03"_s, groups(0, 0, 0, 0)}, {false, u"7"_s, u"07"_s, groups(0, 0, 0, 0)},
        {false, u"x"_s, u"x"_s, groups(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        // A new document for each case keeps the states of the previous kind from hiding a
        // mistake.
        SourcesDoc doc(c.exportDoc);
        TFromWhere& source = *doc.sources().CurrentSource();
        source.Code()->SetText(c.code);
        const std::string label = (c.exportDoc ? "export " : "import ") + c.code.toStdString();
        EXPECT_EQ(source.Code()->GetText(), c.shown) << label;
        // The text x converts to 0, so the expected name for it is whatever FromWhereKindText
        // gives for 0.
        EXPECT_EQ(source.NameValue()->GetText(), FromWhereKindText(c.code.toInt())) << label;
        EXPECT_EQ(statesOf(source), c.states) << label;
    }
    // The loop compares the function with itself; this literal ties it to a real text.
    EXPECT_EQ(FromWhereKindText(3),
              u"Приобретена у юридического лица-резидента продукция его собственного производства"_s);
}

// Lookup answers whether the code is a known kind, and padding is a separate matter: 9 becomes 09
// although the answer is false, while 12, 0 and -2 stay as typed. A failed lookup leaves the
// earlier name in place.
TEST(FromWhere, LookupByCodeRewritesTwoDigitsAndKeepsTheNameForNoKnownKind) {
    SourcesDoc doc(true);
    TFromWhere& source = *doc.sources().CurrentSource();
    source.Code()->SetText(u"3"_s);
    const QString third = FromWhereKindText(3);
    ASSERT_EQ(source.NameValue()->GetText(), third);
    const struct {
        QString code, shown;
        bool found;
    } cases[] = {
        {u"12"_s, u"12"_s, false}, {u"9"_s, u"09"_s, false},    {u"0"_s, u"0"_s, false},
        {u"-2"_s, u"-2"_s, false}, {u"abc"_s, u"abc"_s, false}, {u" 3"_s, u"03"_s, true},
    };
    for (const auto& c : cases) {
        // SetTextDirect bypasses the reaction to typing, so the padding and the name seen below
        // come from the Lookup call alone.
        source.Code()->SetTextDirect(c.code);
        EXPECT_EQ(source.Lookup(0), c.found) << c.code.toStdString();
        EXPECT_EQ(source.Code()->GetText(), c.shown) << c.code.toStdString();
        EXPECT_EQ(source.NameValue()->GetText(), third) << c.code.toStdString();
    }
    // Any other mode does nothing.
    source.Code()->SetTextDirect(u"5"_s);
    // A code left as 5 instead of 05 proves that the other mode does not even pad.
    EXPECT_FALSE(source.Lookup(1));
    EXPECT_EQ(source.Code()->GetText(), u"5"_s);
}

// Two dialogs are scripted in order: the first is rejected and must change nothing, the second
// presses the button of kind 7. Choosing from the list has the same effect as typing the code,
// down to the states of the groups.
TEST(FromWhere, ChooseOffersTheNumberedKindsAndTakesTheChosenOne) {
    SourcesDoc doc(true);
    TFromWhere& source = *doc.sources().CurrentSource();
    source.Code()->SetText(u"2"_s);
    bool secondPreselected = false;
    form_script::FormScript user;
    user.act([&](QDialog& d) {
            // The button names count from 0, so BTN1 is kind 2, the one already in the code field,
            // and it should be the default.
            auto* second = d.findChild<QPushButton*>(u"BTN1"_s);
            secondPreselected = second && second->isDefault();
            d.reject();
        })
        .press(u"07. "_s + FromWhereKindText(7));
    EXPECT_FALSE(source.Choose());
    EXPECT_TRUE(secondPreselected);
    EXPECT_EQ(source.Code()->GetText(), u"02"_s);
    EXPECT_TRUE(source.Choose());
    EXPECT_EQ(source.Code()->GetText(), u"07"_s);
    EXPECT_EQ(source.NameValue()->GetText(), FromWhereKindText(7));
    EXPECT_EQ(source.ETD->GetState(), fsEditable);
    ASSERT_EQ(user.asked().size(), 2u);
    EXPECT_EQ(user.asked()[1].title, u"Укажите источник приобретения товара"_s);
    // Only the kinds 1 to 8 are offered; 9 is accepted when typed but has no button.
    EXPECT_EQ(user.asked()[1].buttons.size(), 8);
    EXPECT_EQ(user.asked()[1].buttons[0], u"01. "_s + FromWhereKindText(1));
}

// Row 1: kind 3, a legal person, and a part of the earlier declaration that kind 3 does not apply;
// row 2: kind 7, a natural person with the declaration number.
void fillTwoSources(TFromWhereTable& table) {
    // The kind goes in first because it turns the blank row into a filled one and puts a new blank
    // row after it. Without that, SourceOfRow(2) would have nothing to return.
    TFromWhere& first = *table.SourceOfRow(1);
    first.Code()->SetText(u"3"_s);
    first.UrLic->Name->SetText(u"ООО Ромашка"_s);
    first.UrLic->Inn->SetText(u"300123456"_s);
    // Shown as not applicable for kind 3: never written.
    first.ImpGtd->Part2()->SetText(u"150311"_s);
    TFromWhere& second = *table.SourceOfRow(2);
    second.Code()->SetText(u"7"_s);
    second.FizLic->Code()->SetText(u"AA1234567"_s);
    second.FizLic->NameValue()->SetText(u"Иванов И.И."_s);
    second.ETD->SetText(u"ТД 17"_s);
}

class FromWhereTableTest : public backtest::BackSheetTest {};

// A window with the row navigation of a counter table: delete button, count label and up-down control.
struct NavigationForm {
    // The controls are found by object name, built from the counter's field name: for G31_I these
    // are btnG31_IDelItem, lblG31_I and updnG31_I. The form is their Qt parent and deletes them,
    // so the plain pointers are valid only as long as this object.
    NavigationForm(const QString& counter, const QString& label) {
        del = new QPushButton(&form);
        del->setObjectName(u"btn"_s + counter + u"DelItem"_s);
        count = new QLabel(label, &form);
        count->setObjectName(u"lbl"_s + counter);
        upDown = new QSpinBox(&form);
        upDown->setObjectName(u"updn"_s + counter);
        upDown->setRange(0, 100);
    }
    QWidget form;
    QPushButton* del;
    QLabel* count;
    QSpinBox* upDown;
};

// Saves two sources, checks the raw records, loads them into a second document and copies them
// into a third. Only the kind is needed to restore the states, since they are worked out again
// rather than stored.
TEST_F(FromWhereTableTest, SourcesRoundTripThroughTheRowPairs) {
    const int16_t area = openBackSheet();
    SourcesDoc doc(true);
    TFromWhereTable& table = doc.sources();
    fillTwoSources(table);
    ASSERT_EQ(table.RowCount(), 2);
    table.SaveToArchive(area);

    EXPECT_EQ(column(area, "PR_GR"), (QStringList{u"31"_s, u"31"_s}));
    EXPECT_EQ(column(area, "D_GR"), (QStringList{u"I"_s, u"I"_s}));
    // Each line is a field name, a semicolon and the text; the kind's name uses the code's field
    // with a leading underscore. The declaration part typed into row 1 is missing because kind 3
    // makes it not applicable.
    EXPECT_EQ(SplitTextLines(column(area, "FIELD_DATA")[0]),
              (QStringList{u"G31C1;03"_s, u"_G31C1;"_s + FromWhereKindText(3), u"G31A2;ООО Ромашка"_s,
                           u"G31A1;300123456"_s}));
    EXPECT_EQ(SplitTextLines(column(area, "FIELD_DATA")[1]),
              (QStringList{u"G31C1;07"_s, u"_G31C1;"_s + FromWhereKindText(7), u"G31B1;AA1234567"_s,
                           u"G31B2;Иванов И.И."_s, u"G31B3;ТД 17"_s}));

    SourcesDoc again(true);
    TFromWhereTable& loaded = again.sources();
    loaded.LoadFromArchive(area, 0, 0);
    ASSERT_EQ(loaded.RowCount(), 2);
    const TFromWhere& one = *loaded.SourceOfRow(1);
    EXPECT_EQ(one.Code()->GetText(), u"03"_s);
    EXPECT_EQ(one.UrLic->Inn->GetText(), u"300123456"_s);
    // The part dropped at saving comes back empty, so text in a group that does not apply is lost
    // on a round trip.
    EXPECT_EQ(one.ImpGtd->Part2()->GetText(), QString());
    EXPECT_EQ(statesOf(one), groups(3, 1, 1, 1));
    const TFromWhere& two = *loaded.SourceOfRow(2);
    EXPECT_EQ(two.NameValue()->GetText(), FromWhereKindText(7));
    EXPECT_EQ(two.FizLic->NameValue()->GetText(), u"Иванов И.И."_s);
    EXPECT_EQ(two.ETD->GetText(), u"ТД 17"_s);
    // Loading must not mark values as changed, or merely opening a document would look like an
    // edit.
    EXPECT_FALSE(two.ETD->Modified());
    EXPECT_EQ(statesOf(two), groups(1, 1, 3, 3));
    // The pairs went into the source.
    EXPECT_EQ(loaded.DataItem(2)->FieldCount(), 0);

    // A copy takes the rows and their descriptions.
    loaded.SourceOfRow(2)->ETD->SetCaption(u"Номер ТД"_s);
    SourcesDoc copy(true);
    copy.sources().Assign(&loaded);
    ASSERT_EQ(copy.sources().RowCount(), 2);
    EXPECT_EQ(copy.sources().SourceOfRow(2)->ETD->GetText(), u"ТД 17"_s);
    EXPECT_EQ(copy.sources().SourceOfRow(2)->ETD->GetCaption(), u"Номер ТД"_s);
    EXPECT_EQ(copy.sources().SourceOfRow(1)->UrLic->Name->GetText(), u"ООО Ромашка"_s);
}

// The description table is combined with rows saved earlier, to show that captions and mode codes
// spread over the rows without overwriting their texts or the states that follow from the kind.
TEST_F(FromWhereTableTest, LoadWithDescriptions_RowOneReadsThemAndEveryFurtherRowTakesThemOver) {
    const int16_t area = openBackSheet();
    {
        SourcesDoc doc(true);
        fillTwoSources(doc.sources());
        doc.sources().SaveToArchive(area);
    }
    treetest::makeTable(dir.file("DESC.DBF"),
                        {{"FIELD", 'C', 10, 0},
                         {"VISNAME", 'C', 40, 0},
                         {"TYPE", 'C', 1, 0},
                         {"WIDTH", 'N', 3, 0},
                         {"MOD_1", 'N', 4, 0},
                         {"LOG_1", 'N', 2, 0}},
                        {{u"G31C1"_s, u"Источник"_s, u"C"_s, u"2"_s, u"311"_s, u"2"_s},
                         {u"G31B3"_s, u"Номер ТД"_s, u"C"_s, u"20"_s, u"313"_s, u"1"_s},
                         {u"G31"_s, u"Источники"_s, u"C"_s, u"10"_s, u"310"_s, u"2"_s}});
    const int16_t descArea = treetest::openTable(dir.file("DESC.DBF"), "FIELD", "FIELD");
    SourcesDoc doc(true);
    TFromWhereTable& table = doc.sources();
    table.LoadFromArchive(area, descArea, 1);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetCaption(), u"Источники"_s);
    // The loop goes to 3 although two rows were loaded: the third is the blank row at the end,
    // which must be described as well because the user types there next.
    for (int n = 1; n <= 3; ++n) {
        const TFromWhere& source = *table.SourceOfRow(n);
        EXPECT_EQ(source.Code()->GetCaption(), u"Источник"_s) << n;
        EXPECT_EQ(source.ETD->GetCaption(), u"Номер ТД"_s) << n;
        EXPECT_EQ(source.ETD->GetModeCode(), 313) << n;
    }
    // The texts stay, and the states follow each row's kind over the descriptions.
    EXPECT_EQ(table.SourceOfRow(1)->UrLic->Name->GetText(), u"ООО Ромашка"_s);
    EXPECT_EQ(statesOf(*table.SourceOfRow(1)), groups(3, 1, 1, 1));
    EXPECT_EQ(statesOf(*table.SourceOfRow(2)), groups(1, 1, 3, 3));
    // The blank row has no kind yet, so all its groups are open.
    EXPECT_EQ(statesOf(*table.SourceOfRow(3)), groups(3, 3, 3, 3));
}

// A counted row without data still writes its record, with an empty FIELD_DATA. On loading, such a
// record makes no row, so the count goes from one to none.
TEST_F(FromWhereTableTest, EmptySourceSavesNoPairs) {
    const int16_t area = openBackSheet();
    SourcesDoc doc(true);
    TFromWhereTable& table = doc.sources();
    table.AddBlankRow();
    table.SaveToArchive(area);
    EXPECT_EQ(column(area, "FIELD_DATA"), QStringList{QString()});
    SourcesDoc again(true);
    again.sources().LoadFromArchive(area, 0, 0);
    EXPECT_EQ(again.sources().RowCount(), 0);
}

TEST(FromWhereTable, NewRowTakesTheDescriptionsOfTheLastRowsSource) {
    SourcesDoc doc(true);
    TFromWhereTable& table = doc.sources();
    // Each row gets its own caption and state before the next one is added, so the values found
    // later tell which row they were taken from.
    for (int i = 1; i <= 3; ++i) {
        table.SourceOfRow(i)->ETD->SetCaption(u"row %1"_s.arg(i));
        table.SourceOfRow(i)->FizLic->Code()->SetState(uint8_t(i));
        table.AddBlankRow();
    }
    ASSERT_EQ(table.RowCount(), 3);
    // CreateRow returns a row that is not in the table, so the caller has to delete it; the row
    // count stays at 3.
    const std::unique_ptr<TRowObject> added(table.CreateRow());
    const TFromWhere& source = *static_cast<TFromWhereItem*>(added.get())->oFromWhere;
    EXPECT_EQ(source.ETD->GetCaption(), u"row 3"_s);
    EXPECT_EQ(source.FizLic->Code()->GetState(), 3);
}

// In this table typing a kind is what adds a row; there is no separate command for it. The steps
// cover a blank row, a value without a kind, a change in a filled row and a change during loading.
TEST(FromWhereTable, ASourceTypedIntoTheBlankRowFillsIt) {
    SourcesDoc doc(true);
    TFromWhereTable& table = doc.sources();
    ASSERT_EQ(table.RowCount(), 0);
    table.SourceOfRow(1)->Code()->SetText(u"3"_s);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_NE(table.SourceOfRow(2), nullptr);
    // A member deeper in the source reaches the row and the document, but a row without a kind is
    // still the blank row.
    doc.SetModified(false);
    table.SourceOfRow(2)->FizLic->NameValue()->SetText(u"Петров П.П."_s);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_TRUE(doc.Modified());
    table.SourceOfRow(2)->Code()->SetText(u"6"_s);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.SourceOfRow(2)->FizLic->NameValue()->GetText(), u"Петров П.П."_s);
    // A filled row stays one row, and a load makes no rows of its own.
    table.SourceOfRow(1)->Code()->SetText(u"4"_s);
    // In the loading state the kind typed into the blank row does not count it as filled, so the
    // total stays at two even after the document is idle again.
    doc.SetState(dsLoading);
    table.SourceOfRow(3)->Code()->SetText(u"5"_s);
    doc.SetState(dsIdle);
    EXPECT_EQ(table.RowCount(), 2);
}

// A field name such as G31C1 exists once in each row, so a search needs the counter to choose the
// row. The counter's own field is tried first, then the current source, which is why the same
// search gives row 1 and later row 2.
TEST(FromWhereTable, CounterNamesTheCurrentSourceAndIsSearchedFirst) {
    SourcesDoc doc(true);
    TFromWhereTable& table = doc.sources();
    table.SourceOfRow(1)->Code()->SetText(u"1"_s);
    table.SourceOfRow(2)->Code()->SetText(u"2"_s);
    EXPECT_EQ(table.tzCurrRow->StoredFieldName(), u"G31_I"_s);
    EXPECT_EQ(table.tzCurrRow->GetText(), u"1"_s);
    EXPECT_EQ(table.tzCurrRow->GetState(), fsReadOnly);
    EXPECT_EQ(table.FindValue(u"G31_I"_s, 3), table.tzCurrRow);
    EXPECT_EQ(table.FindValue(u"G31C1"_s, 3), table.SourceOfRow(1)->Code());
    table.tzCurrRow->SetText(u"2"_s);
    EXPECT_EQ(table.CurrentSource(), table.SourceOfRow(2));
    EXPECT_EQ(table.FindValue(u"G31C1"_s, 3), table.SourceOfRow(2)->Code());
    // No such row: row 1.
    table.tzCurrRow->SetText(u"7"_s);
    EXPECT_EQ(table.CurrentSource(), table.SourceOfRow(1));
    // With two filled rows, row 3 is the blank one and row 4 does not exist; a direct request for
    // it gives null, unlike the counter, which falls back to row 1.
    EXPECT_EQ(table.SourceOfRow(4), nullptr);
}

// Binding writes the number of filled rows to the label, moves the up-down control to the current
// row and enables deletion only on a filled row. The label starts with a false text to show that
// it is cleared when the table is empty.
TEST(FromWhereTable, RowNavigationOfTheFormFollowsTheRows) {
    NavigationForm nav(u"G31_I"_s, u"из 9"_s);
    QWidget& form = nav.form;
    QPushButton* del = nav.del;
    QLabel* count = nav.count;
    QSpinBox* upDown = nav.upDown;
    SourcesDoc doc(true);
    doc.bindForm(&form);
    TFromWhereTable& table = doc.sources();
    int movesSeen = 0;
    QObject::connect(upDown, &QSpinBox::valueChanged, [&] {
        // Setting the control's value raises its signal. The document has to be in the binding
        // state at that moment, so that a handler can tell this from a click by the user.
        EXPECT_EQ(doc.GetState(), dsBinding);
        ++movesSeen;
    });

    table.BindControls(&form);
    EXPECT_EQ(count->text(), QString());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(upDown->value(), 1);
    EXPECT_EQ(doc.GetState(), dsIdle);

    table.SourceOfRow(1)->Code()->SetText(u"1"_s);
    table.SourceOfRow(2)->Code()->SetText(u"2"_s);
    table.tzCurrRow->SetText(u"2"_s);
    table.BindControls(&form);
    EXPECT_EQ(count->text(), u"из 2"_s);
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(upDown->value(), 2);
    // On the blank row there is nothing to delete.
    table.tzCurrRow->SetText(u"3"_s);
    table.BindControls(&form);
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(upDown->value(), 3);
    // The control starts at 0 and is moved to 1, 2 and 3 by the three bindings, which makes three
    // signals.
    EXPECT_EQ(movesSeen, 3);
}

// The acts are stored like the sources, but a field found as 0NTRANS in memory is written as
// NTRANS. Rows are added by hand with AddBlankRow, and the number and date decide whether a row
// counts as empty.
TEST_F(FromWhereTableTest, TransferActsRoundTripThroughPairsWithoutTheLeadingZero) {
    const int16_t area = openBackSheet();
    ActsDoc doc;
    TAktOHTable& acts = *doc.acts;
    EXPECT_EQ(acts.tzCurrRow->StoredFieldName(), u"G27_I"_s);
    acts.AddBlankRow();
    TInfoLine& first = *acts.LineOfRow(1);
    first.Number->SetText(u"А-15"_s);
    first.DateFrom->SetText(u"01.02.2010"_s);
    // Empty values and values marked not applicable are never written.
    first.SerNumber->SetText(u"77"_s);
    first.SerNumber->SetState(fsNotApplicable);
    acts.AddBlankRow();
    acts.LineOfRow(2)->Name->SetText(u"Акт приёма"_s);
    acts.LineOfRow(2)->DateFrom->SetText(u"03.04.2011"_s);
    acts.SaveToArchive(area);
    EXPECT_EQ(column(area, "PR_GR"), (QStringList{u"27"_s, u"27"_s}));
    EXPECT_EQ(SplitTextLines(column(area, "FIELD_DATA")[0]),
              (QStringList{u"NTRANS;А-15"_s, u"G21D;01.02.2010"_s}));
    EXPECT_EQ(SplitTextLines(column(area, "FIELD_DATA")[1]),
              (QStringList{u"NTRANSN;Акт приёма"_s, u"G21D;03.04.2011"_s}));

    ActsDoc again;
    again.acts->LoadFromArchive(area, 0, 0);
    ASSERT_EQ(again.acts->RowCount(), 2);
    EXPECT_EQ(again.acts->LineOfRow(1)->Number->GetText(), u"А-15"_s);
    // As with the sources, a loaded value is not marked as changed, and the pairs have left the
    // row.
    EXPECT_FALSE(again.acts->LineOfRow(1)->Number->Modified());
    EXPECT_EQ(again.acts->LineOfRow(1)->DateFrom->GetText(), u"01.02.2010"_s);
    EXPECT_EQ(again.acts->LineOfRow(2)->Name->GetText(), u"Акт приёма"_s);
    EXPECT_EQ(again.acts->DataItem(1)->FieldCount(), 0);
    // A row with neither number nor date is an empty row, whatever else it holds.
    EXPECT_FALSE(again.acts->DataItem(2)->IsEmptyRow());
    // The second act has a name but no number, so removing its date leaves it empty even though
    // the name is still there.
    again.acts->LineOfRow(2)->DateFrom->Clear();
    EXPECT_TRUE(again.acts->DataItem(2)->IsEmptyRow());
}

// A new act copies the descriptions of row 1, whereas the sources table copies those of its last
// row. The three different captions are there to tell the two rules apart.
TEST(AktOHTable, NewRowTakesTheFirstRowsDescriptionsAndTheCounterNamesTheCurrentLine) {
    ActsDoc doc;
    TAktOHTable& acts = *doc.acts;
    for (int i = 1; i <= 3; ++i) {
        acts.LineOfRow(i)->Number->SetCaption(u"row %1"_s.arg(i));
        acts.LineOfRow(i)->Number->SetText(u"N%1"_s.arg(i));
        acts.AddBlankRow();
    }
    const std::unique_ptr<TRowObject> added(acts.CreateRow());
    EXPECT_EQ(static_cast<TAktOHItem*>(added.get())->oAktOH->Number->GetCaption(), u"row 1"_s);
    EXPECT_EQ(added->Name(), u"AktOHItem"_s);

    EXPECT_EQ(acts.FindValue(u"G27_I"_s, 3), acts.tzCurrRow);
    EXPECT_EQ(acts.FindValue(u"0NTRANS"_s, 3), acts.LineOfRow(1)->Number);
    acts.tzCurrRow->SetText(u"3"_s);
    EXPECT_EQ(acts.CurrentLine(), acts.LineOfRow(3));
    EXPECT_EQ(acts.FindValue(u"0NTRANS"_s, 3), acts.LineOfRow(3)->Number);
    // Row 9 does not exist, so the counter falls back to the first act.
    acts.tzCurrRow->SetText(u"9"_s);
    EXPECT_EQ(acts.CurrentLine(), acts.LineOfRow(1));
}

// Typing a number into the first act is not enough to count it; the AddBlankRow call does that.
// After it the label shows one act and deletion is possible, since the counter still stands on row
// 1.
TEST(AktOHTable, RowNavigationOfTheFormFollowsTheActs) {
    NavigationForm nav(u"G27_I"_s, u"из 0"_s);
    QWidget& form = nav.form;
    QPushButton* del = nav.del;
    QLabel* count = nav.count;
    QSpinBox* upDown = nav.upDown;
    ActsDoc doc;
    doc.bindForm(&form);
    TAktOHTable& acts = *doc.acts;
    acts.BindControls(&form);
    EXPECT_EQ(count->text(), QString());
    EXPECT_FALSE(del->isEnabled());
    acts.LineOfRow(1)->Number->SetText(u"1"_s);
    acts.AddBlankRow();
    acts.BindControls(&form);
    EXPECT_EQ(count->text(), u"из 1"_s);
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(upDown->value(), 1);
    EXPECT_EQ(doc.GetState(), dsIdle);
}

// The number is an office box with two more parts. Its base G31A3 gives the fields G31A31, G31A32
// and G31A33, and the object names carry the part in brackets.
TEST(GtdNum, PartsNamesCopyAndStates) {
    SourcesDoc doc(true);
    TGtdNum& number = *doc.sources().SourceOfRow(1)->ImpGtd;
    EXPECT_EQ(number.Name(), u"ImpGtd[1]"_s);
    EXPECT_EQ(number.Part2()->Name(), u"ImpGtd[2]"_s);
    EXPECT_EQ(number.Code()->StoredFieldName(), u"G31A31"_s);
    EXPECT_EQ(number.Part3()->StoredFieldName(), u"G31A33"_s);
    EXPECT_EQ(number.FindValue(u"G31A32"_s, 3), number.Part2());

    TGtdNum other(u"Other"_s, nullptr, u"G40"_s);
    other.Code()->SetTextDirect(u"10702"_s);
    other.Part2()->SetTextDirect(u"010311"_s);
    other.Part3()->SetTextDirect(u"0001234"_s);
    number.Assign(&other);
    EXPECT_EQ(number.Part2()->GetText(), u"010311"_s);
    EXPECT_EQ(number.Part3()->GetText(), u"0001234"_s);
    // A plain office box gives its office only.
    TCustom office(u"Office"_s, nullptr, {QString(), u"G29"_s, QString()});
    office.Code()->SetTextDirect(u"10100"_s);
    // An office has no further parts to give, so only the code is replaced, and the 010311 taken
    // from the previous number stays. A caller that wants a clean number has to clear it first.
    number.Assign(&office);
    EXPECT_EQ(number.Code()->GetText(), u"10100"_s);
    EXPECT_EQ(number.Part2()->GetText(), u"010311"_s);

    // The state goes to the parts of the number but not to Adress, which keeps its editable state.
    number.SetState(fsHidden);
    EXPECT_EQ(number.Adress()->GetState(), fsEditable);
    EXPECT_EQ(number.Part3()->GetState(), fsHidden);
    number.ClearValues();
    EXPECT_TRUE(number.Code()->IsEmpty() && number.Part2()->IsEmpty() && number.Part3()->IsEmpty());
}

}  // namespace
