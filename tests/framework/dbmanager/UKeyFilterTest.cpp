/*
 * Covers a key filter that turns an office code, a from date, a to date and a number, each with
 * its own switch, into a condition text for one of two database dialects. A factory makes the
 * filter from the database type; its criteria are then set as fields, as a list of eight values or
 * in a modal dialog, and the condition is asked for last. Wrong input is reported in a question
 * box that a scripted questioner answers. Answers and dialog steps are queued beforehand, because
 * the calls that need them return only when the box or dialog has closed.
 */
#include "framework/dbmanager/UKeyFilter.h"

#include "ProfileSupport.h"
#include "framework/dbmanager/UKeyFilterGTD.h"
#include "platform/rtl/Questions.h"
#include "platform/vcl/DateEdit.h"
#include "platform/vcl/MaskedEdit.h"
#include "platform/vcl/VariantDate.h"
#include "support/FormScript.h"

#include <QCheckBox>
#include <QDate>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

rtl::DateTime day(int y, int m, int d) {
    return vcl::fromQDate(QDate(y, m, d));
}

// The cast is unchecked, so it holds only for filters the factory makes as TKeyFilterGtd. The
// reference is borrowed from the pointer and ends with it.
TKeyFilterGtd& gtd(std::unique_ptr<TKeyFilter>& f) {
    return *static_cast<TKeyFilterGtd*>(f.get());
}

}  // namespace

TEST(TKeyFilterGtd, ConditionsInBothDialects) {
    // Conditions are joined in the fixed order office, from, to, number. With no switch on the
    // result is 0=0, true for every row, so it can always be joined to other conditions. The local
    // dialect uses bare field names and at(...)=1, which holds when the field begins with the
    // value. Oracle puts the given table name before the field; its office pattern matches a
    // beginning too, but its number pattern has % on both sides and matches anywhere. For quotes,
    // Oracle doubles them, while the local dialect encloses the value in double quotes.
    struct Case {
        TDBType type;
        bool office, dateFrom, dateTo, number;
        const char* code;
        const char* serial;
        const char* expected;
    } cases[] = {
        {tdbLocal, false, false, false, false, "", "", "0=0"},
        {tdbOracle, false, false, false, false, "", "", "0=0"},
        {tdbLocal, false, false, true, false, "", "", "g072 <= stod('20240131')"},
        {tdbOracle, true, false, false, false, "10702020", "",
         "( DECL.g071 like '10702020%' or DECL.g071 like '10702020' )"},
        {tdbLocal, true, false, false, false, "10702020", "", " at('10702020',g071)=1"},
        {tdbLocal, false, true, false, true, "", "A012345",
         "g072 >= stod('20240115') and  at('A012345',g073)=1"},
        {tdbLocal, true, false, false, true, "107", "0123", " at('107',g071)=1 and  at('0123',g073)=1"},
        {tdbOracle, false, false, false, true, "", "A012345",
         "( DECL.g073 like '%A012345%' or DECL.g073 like 'A012345' )"},
        {tdbOracle, false, true, true, false, "", "",
         "DECL.g072 >= to_date('15.01.2024','dd.mm.yyyy') and DECL.g072 <= "
         "to_date('31.01.2024','dd.mm.yyyy')"},
        // Quotes inside a value stay inside its literal.
        {tdbOracle, true, false, false, false, "1'or'1", "",
         "( DECL.g071 like '1''or''1%' or DECL.g071 like '1''or''1' )"},
        {tdbLocal, true, false, false, false, "1')=1 .or. at('", "", " at(\"1')=1 .or. at('\",g071)=1"},
    };
    for (const Case& c : cases) {
        auto f = TKeyFilter::CreateFilter(c.type);
        TKeyFilterGtd& k = gtd(f);
        k.UseOffice = c.office;
        k.UseDateFrom = c.dateFrom;
        k.UseDateTo = c.dateTo;
        k.UseNumber = c.number;
        k.OfficeCode = QString::fromUtf8(c.code);
        k.Number = QString::fromUtf8(c.serial);
        // Both dates are set in every case, used or not, so a case with its date switches off also
        // shows that the values alone add nothing to the condition.
        k.DateFrom = day(2024, 1, 15);
        k.DateTo = day(2024, 1, 31);
        EXPECT_EQ(k.GetKeyFilter(QStringLiteral("DECL")), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST(TKeyFilterGtd, TheProbeConditionAndPlainValues) {
    auto f = TKeyFilter::CreateFilter(tdbLocal);
    // The probe condition does carry the table name, even in the local dialect, where GetKeyFilter
    // leaves it out.
    EXPECT_EQ(f->GetTestKeyFilter(QStringLiteral("DECL")), QStringLiteral("DECL.g071 = 'aaa'"));
    // The type of the value chooses the form of the literal: a number stands bare, a text is
    // quoted, a date goes through stod as year, month and day.
    EXPECT_EQ(f->FldValToSQL(12), QStringLiteral("12"));
    EXPECT_EQ(f->FldValToSQL(QStringLiteral("ab")), QStringLiteral("'ab'"));
    EXPECT_EQ(f->FldValToSQL(QDate(2024, 2, 29)), QStringLiteral("stod('20240229')"));
}

TEST(TKeyFilterGtd, BothDatesStartAsTheDayTheFilterIsMade) {
    // The floor cuts off the time of day. The day is taken both before and after the filter is
    // made, since midnight may pass in between, and either one is accepted.
    const rtl::DateTime before = std::floor(rtl::now());
    auto f = TKeyFilter::CreateFilter(tdbLocal);
    const rtl::DateTime after = std::floor(rtl::now());
    TKeyFilterGtd& k = gtd(f);
    EXPECT_TRUE(k.DateFrom == before || k.DateFrom == after);
    EXPECT_EQ(k.DateFrom, k.DateTo);
    EXPECT_FALSE(k.UseOffice || k.UseDateFrom || k.UseDateTo || k.UseNumber);
    EXPECT_EQ(k.OfficeCode, QString());
    EXPECT_EQ(f->DBType, tdbLocal);
}

TEST(TKeyFilterGtd, SetKeyFilterTakesEightElementsInOrder) {
    auto f = TKeyFilter::CreateFilter(tdbLocal);
    TKeyFilterGtd& k = gtd(f);
    // The order is the switches for office, number, from and to, then the office code, the number
    // and the two dates; the number switch comes second, unlike its place in the condition. Values
    // are converted: 1 is true, the text false is false, 123 becomes text, and 45322 is a count of
    // days from 30 December 1899, which gives 31 January 2024.
    f->SetKeyFilter(QVariantList{true, 1, QStringLiteral("false"), true, QStringLiteral("10702020"), 123,
                                 45322, QDate(2024, 2, 1)});
    EXPECT_TRUE(k.UseOffice);
    EXPECT_TRUE(k.UseNumber);
    EXPECT_FALSE(k.UseDateFrom);
    EXPECT_TRUE(k.UseDateTo);
    EXPECT_EQ(k.OfficeCode, QStringLiteral("10702020"));
    EXPECT_EQ(k.Number, QStringLiteral("123"));
    EXPECT_EQ(k.DateFrom, day(2024, 1, 31));
    EXPECT_EQ(k.DateTo, day(2024, 2, 1));
}

// Elements are applied one at a time and nothing is taken back when one fails. In the third case
// maybe is no truth value, so the office switch is set but the code stays old. In the fourth only
// the date text fails, at element 6, so the new code is already in place. A list that is too short
// sets what it has, and a value that is no list sets nothing.
TEST(TKeyFilterGtd, AWrongKeyIsReportedAndLeavesTheLaterCriteria) {
    struct Case {
        QVariant criteria;
        bool office;   // element 0 after the call
        bool number;   // element 1
        QString code;  // element 4
    } cases[] = {
        {QVariant(QStringLiteral("no list")), false, false, QStringLiteral("old")},
        {QVariantList{true, true, false}, true, true, QStringLiteral("old")},
        {QVariantList{true, QStringLiteral("maybe"), false, false, QStringLiteral("new"), QString(), 1.0,
                      1.0},
         true, false, QStringLiteral("old")},
        {QVariantList{true, true, false, false, QStringLiteral("new"), QString(), QStringLiteral("вчера"),
                      1.0},
         true, true, QStringLiteral("new")},
    };
    for (const Case& c : cases) {
        auto f = TKeyFilter::CreateFilter(tdbLocal);
        TKeyFilterGtd& k = gtd(f);
        k.OfficeCode = QStringLiteral("old");
        const rtl::DateTime dateBefore = k.DateFrom;
        rtl::ScriptedQuestioner q;
        q.answer(rtl::mrOk);
        f->SetKeyFilter(c.criteria);
        // One bad call asks exactly one question, however many elements were left. The test stops
        // here if there is none, as the next line reads the first.
        ASSERT_EQ(q.questions().size(), 1u);
        EXPECT_EQ(q.questions()[0].text, QStringLiteral("Попытка установки неверного ключа"));
        EXPECT_EQ(k.UseOffice, c.office);
        EXPECT_EQ(k.UseNumber, c.number);
        EXPECT_EQ(k.OfficeCode, c.code);
        EXPECT_EQ(k.DateFrom, dateBefore);
    }
}

TEST(TGtdKeyFilterForm, ShowsTheCriteriaAndTakesBackWhatIsApplied) {
    auto f = TKeyFilter::CreateFilter(tdbLocal);
    TKeyFilterGtd& k = gtd(f);
    k.UseDateTo = true;
    k.OfficeCode = QStringLiteral("107");
    k.DateFrom = day(2024, 1, 15);
    k.DateTo = day(2024, 1, 31);
    form_script::FormScript script;
    // Queued now and run once ShowSelKeyForm has the dialog open; the checks inside see the form
    // already filled from the filter.
    script.act([](QDialog& d) {
        auto& form = *qobject_cast<TGtdKeyFilterForm*>(&d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Отбор по номеру ГТД"));
        EXPECT_TRUE(form.windowFlags() & Qt::Tool);
        // The mask has eight optional digits with a blank in each empty place, so the code 107 is
        // shown below as three digits and five blanks.
        EXPECT_EQ(form.KTAMED->editMask(), QStringLiteral("99999999;1; "));
        EXPECT_EQ(form.GTDNoEd->editMask(), QStringLiteral("A999999;1; "));
        EXPECT_FALSE(form.KTAMCh->isChecked());
        EXPECT_TRUE(form.Date2Ch->isChecked());
        EXPECT_EQ(form.KTAMED->value(), QStringLiteral("107     "));
        EXPECT_EQ(form.Date1Ed->date(), QDate(2024, 1, 15));
        EXPECT_EQ(form.Date2Ed->date(), QDate(2024, 1, 31));
        EXPECT_EQ(form.KTAMCh->text(), QStringLiteral("Код таможни (G071)"));
        EXPECT_EQ(form.Date1Ch->text(), QStringLiteral("Дата (G072 )  не раньше"));
        EXPECT_EQ(form.Date2Ch->text(), QStringLiteral("Дата (G072 )  не позднее"));
        EXPECT_EQ(form.GTDNOCh->text(), QStringLiteral("Номер ГТД (G073)"));
        form.KTAMCh->setChecked(true);
        form.GTDNOCh->setChecked(true);
        form.KTAMED->setValue(QStringLiteral("10702020"));
        form.GTDNoEd->setValue(QStringLiteral("A12"));
        form.Date1Ed->setDate(QDate(2024, 3, 1));
        form.OkBtn->click();
    });
    EXPECT_TRUE(f->ShowSelKeyForm());
    EXPECT_TRUE(k.UseOffice);
    EXPECT_TRUE(k.UseNumber);
    EXPECT_EQ(k.OfficeCode, QStringLiteral("10702020"));
    // The number's mask has seven places, yet A12 comes back without the filling blanks; with
    // them, the literal in the condition would not match a shorter value.
    EXPECT_EQ(k.Number, QStringLiteral("A12"));
    EXPECT_EQ(k.DateFrom, day(2024, 3, 1));
    // The from date was changed to 1 March but its box stayed clear, so it is stored and still
    // left out of the condition. The to date keeps the switch and value it had before the dialog.
    EXPECT_EQ(k.GetKeyFilter(QStringLiteral("DECL")),
              QStringLiteral(" at('10702020',g071)=1 and g072 <= stod('20240131') and  at('A12',g073)=1"));
}

TEST(TGtdKeyFilterForm, ABadDateIsRefusedAndCancelChangesNothing) {
    auto f = TKeyFilter::CreateFilter(tdbOracle);
    TKeyFilterGtd& k = gtd(f);
    rtl::ScriptedQuestioner q;
    q.answer(rtl::mrOk);
    form_script::FormScript script;
    // Two steps on one showing of the dialog: the refused OK leaves it open, so the second step
    // meets the same window and closes it with Cancel.
    script
        .act([](QDialog& d) {
            auto& form = *qobject_cast<TGtdKeyFilterForm*>(&d);
            form.KTAMCh->setChecked(true);
            // Set as text, since a QDate cannot hold day 32 of month 13. The box for this date is
            // clear, so the date is checked even when it is not used.
            form.Date2Ed->setValue(QStringLiteral("32.13.2024"));
            form.OkBtn->click();
        })
        .act([&](QDialog& d) {
            EXPECT_TRUE(d.isVisible());
            ASSERT_EQ(q.questions().size(), 1u);
            EXPECT_EQ(q.questions()[0].text, QStringLiteral("Не корректная дата"));
            qobject_cast<TGtdKeyFilterForm*>(&d)->CancelBtn->click();
        });
    EXPECT_FALSE(f->ShowSelKeyForm());
    // The office box was ticked before OK was refused, but the filter is untouched: the form's
    // values are copied only when the dialog is accepted.
    EXPECT_FALSE(k.UseOffice);
}
