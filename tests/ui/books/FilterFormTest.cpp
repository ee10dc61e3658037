// The filter builder over a grid on a real table: the conditions a description makes (a table of cases
// checked by the engine itself), the description's round trip through the dialog, and the dialog's
// handling of its stack of conditions.
#include "ui/books/FilterForm.h"

#include "BooksFixture.h"
#include "core/ui/ExtCheckBox.h"
#include "platform/widgets/ApolloGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

class FilterBuilder : public books_test::BooksFixture {
  protected:
    FilterBuilder() {
        makeTable("DBF/CLIENTS.DBF", {{"NAME", 'C', 20}, {"SUMMA", 'N', 10, 2}, {"DATA", 'D', 8}, {"CITY", 'C', 20}},
                  {{u"abc"_s, u"12.50"_s, u"20240315"_s, u"Москва"_s},
                   {u"Xabcx"_s, u"3"_s, u""_s, u"Тверь"_s},
                   {u"ABC"_s, u"1"_s, u"20240101"_s, u"Омск"_s}});
        table.SetNormalName(folder("DBF") + u"CLIENTS.DBF"_s);
        EXPECT_EQ(table.OpenWithRetry(), 1);
        grid.Columns().AddColumn(u"NAME"_s, u"Имя"_s);
        grid.Columns().AddColumn(u"SUMMA"_s, u"Сумма"_s);
        grid.Columns().AddColumn(u"DATA"_s, u"Дата"_s);
        grid.Columns().AddColumn(u"CITY"_s, u"Город"_s);
        grid.SetTable(&table);
    }
    ~FilterBuilder() override { table.close(); }

    static QString line(const QString& field, int op, const QString& text, bool caseOn, const QString& conj = {}) {
        return WriteFilterDescription({{field, op, text, caseOn, conj}});
    }
    // How many records of the table the condition lets through.
    int passing(const QString& condition) {
        int n = 0;
        for (table.first(); !table.eof(); table.next())
            n += table.evalLogical(condition) ? 1 : 0;
        return n;
    }

    TSouz table;
    TApolloGrid grid;
};

}  // namespace

TEST_F(FilterBuilder, EachOperationAndCaseGivesItsCondition) {
    struct Case {
        int op;
        bool caseOn;
        QString expected;
        int passing;
    } cases[] = {
        {0, true, u"(NAME = 'abc')"_s, 1},
        {1, true, u"(AT('abc',NAME)<>0)"_s, 2},
        {2, true, u"(NAME == 'abc')"_s, 0},  // exact: the field's trailing blanks count
        {3, true, u"(NAME $ 'abc')"_s, 0},
        {1, false, u"(AT('ABC',UPPER(NAME))<>0)"_s, 3},
    };
    for (const Case& c : cases) {
        const QString r = BuildFilterExpression(line(u"NAME"_s, c.op, u"abc"_s, c.caseOn), &grid);
        EXPECT_EQ(r, c.expected) << c.op;
        EXPECT_EQ(passing(r), c.passing) << c.expected.toStdString();
    }
}

TEST_F(FilterBuilder, JoinsNumbersDatesCyrillicAndQuotes) {
    const QString a = line(u"NAME"_s, 0, u"abc"_s, true, u"OR"_s);
    const QString b = line(u"CITY"_s, 1, u"омск"_s, false);
    const QString joined = BuildFilterExpression(a + b, &grid);
    EXPECT_EQ(joined, u"(NAME = 'abc')OR(AT('ОМСК',UPPER(CITY))<>0)"_s);
    EXPECT_EQ(passing(joined), 2);

    EXPECT_EQ(BuildFilterExpression(line(u"SUMMA"_s, 2, u"12.50"_s, true), &grid), u"(Trim(Str(SUMMA)) == '12.50')"_s);
    const QString date = BuildFilterExpression(line(u"DATA"_s, 2, u"15.03.2024"_s, true), &grid);
    EXPECT_EQ(passing(date), 1);
    QString noDate = BuildFilterExpression(line(u"DATA"_s, 2, u" "_s, true), &grid);
    EXPECT_EQ(passing(noDate.replace(u"' '"_s, u"''"_s)), 1);  // an empty date compares as an empty text

    EXPECT_EQ(BuildFilterExpression(line(u"NAME"_s, 0, u"a\"b"_s, true), &grid), u"(NAME = 'a\"b')"_s);
    EXPECT_EQ(BuildFilterExpression(line(u"NAME"_s, 0, u"a'b"_s, true), &grid), u"(NAME = \"a'b\")"_s);
    EXPECT_EQ(BuildFilterExpression(line(u"NAME"_s, 0, u"a'\"b"_s, true), &grid), u"(NAME = [a'\"b])"_s);
    // All three delimiters in the text: the engine's literal helper keeps the literal whole.
    const QString all = BuildFilterExpression(line(u"NAME"_s, 0, u"a'\"]b"_s, true), &grid);
    EXPECT_FALSE(all.isEmpty());
    EXPECT_EQ(passing(all), 0);
}

TEST_F(FilterBuilder, WhatCannotBeBuiltGivesNothingAndNoConjunctionEndsTheFilter) {
    // A conjunction left on the last condition is dropped.
    EXPECT_EQ(BuildFilterExpression(line(u"NAME"_s, 0, u"abc"_s, true, u"AND"_s), &grid), u"(NAME = 'abc')"_s);
    // A column no longer shown and an empty search text build nothing.
    EXPECT_EQ(BuildFilterExpression(line(u"GONE"_s, 0, u"x"_s, true), &grid), QString());
    EXPECT_EQ(BuildFilterExpression(line(u"NAME"_s, 0, u"abc"_s, true, u"AND"_s) + line(u"CITY"_s, 0, {}, true), &grid),
              u"(NAME = 'abc')"_s);
    // Two conditions without a conjunction make no condition the engine takes.
    EXPECT_EQ(BuildFilterExpression(line(u"NAME"_s, 0, u"a"_s, true) + line(u"CITY"_s, 0, u"b"_s, true), &grid),
              QString());
}

TEST_F(FilterBuilder, TheDescriptionRoundTripsThroughTheDialogDroppingColumnsNoLongerShown) {
    const QString stored = line(u"GONE"_s, 1, u"zz"_s, false, u"AND"_s) + line(u"CITY"_s, 1, u"мск"_s, true, u"OR"_s) +
                           line(u"SUMMA"_s, 2, u"3"_s, false);
    TfrmFilter dialog(nullptr, &grid);
    dialog.Description = stored;
    dialog.LoadDescription();
    ASSERT_EQ(dialog.Conditions().size(), 2);
    EXPECT_EQ(dialog.Conditions()[0]->ComboBoxColumns->currentText(), u"Город"_s);
    EXPECT_TRUE(dialog.Conditions()[0]->chRegistr->isChecked());
    EXPECT_TRUE(dialog.Conditions()[0]->rbtnOR->isChecked());
    dialog.Button1Click();
    EXPECT_EQ(dialog.Description, line(u"CITY"_s, 1, u"мск"_s, true, u"OR"_s) + line(u"SUMMA"_s, 2, u"3"_s, false));
    // An empty search text keeps the fields after it in place.
    const QList<TFilterLine> read = ParseFilterDescription(line(u"NAME"_s, 2, {}, true, u"AND"_s));
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read[0].CaseSensitive);
    EXPECT_EQ(read[0].Conjunction, u"AND"_s);
}

TEST_F(FilterBuilder, TheStackOfConditionsOpensClosesAndTidiesItself) {
    TfrmFilter dialog(nullptr, &grid);
    ASSERT_EQ(dialog.Conditions().size(), 1);
    TfrmCondition* first = dialog.Conditions()[0];
    EXPECT_FALSE(first->btnClose->isEnabled());  // the only condition cannot be closed
    EXPECT_EQ(first->ComboBoxColumns->count(), 4);

    dialog.ConjunctionEnter(first->rbtnAND);
    first->rbtnAND->click();  // the first choice opens the next condition
    ASSERT_EQ(dialog.Conditions().size(), 2);
    EXPECT_TRUE(first->btnClose->isEnabled());
    EXPECT_EQ(dialog.Conditions()[1]->GroupBox->title(), u"Условие 2"_s);
    dialog.ConjunctionEnter(first->rbtnOR);
    first->rbtnOR->click();  // switching opens none
    EXPECT_EQ(dialog.Conditions().size(), 2);

    first->edtStr->setText(u"abc"_s);
    dialog.ConditionExit(dialog.Conditions()[1]);  // a blank one among several goes
    ASSERT_EQ(dialog.Conditions().size(), 1);
    EXPECT_FALSE(first->rbtnAND->isChecked() || first->rbtnOR->isChecked());  // the last went: no choice
    EXPECT_FALSE(first->btnClose->isEnabled());
    dialog.ConditionExit(first);  // the only one stays even when blank
    first->edtStr->clear();
    dialog.ConditionExit(first);
    EXPECT_EQ(dialog.Conditions().size(), 1);
}
