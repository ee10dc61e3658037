/*
 * These tests check how supplied currency rates reach the user's rates. They come from VALUTA.DBF
 * among the samples or from the bank file USERAV04.DBF in the shared folder, and those dated after
 * the latest dollar rate are taken over. RatesDouble stands in for the user's store: it registers
 * itself when built, so it must exist before the merge is called, and it lists what was stored.
 * When the newest rates are older than today, the user is offered to enter today's, and a
 * FormScript answers.
 */
#include "core/startup/SuppliedRates.h"

#include "UserTablesUpdateTest.h"
#include "core/startup/UpdateProgress.h"
#include "core/startup/UserTablesUpdate.h"
#include "platform/rtl/DateTime.h"
#include "support/FormScript.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace usertables;

namespace {

// The user's rates as a list of what was stored.
class RatesDouble : public TRateStore {
  public:
    // The store is a global pointer to this object, so the destructor clears it, and two doubles
    // must not be alive at once.
    RatesDouble() { SetRateStore(this); }
    ~RatesDouble() override { SetRateStore(nullptr); }

    // A refused opening is not counted. Since CloseTable counts down, opened is back at 0 when
    // each successful opening was closed.
    bool OpenTable() override {
        opened += opens ? 1 : 0;
        return opens;
    }
    void CloseTable() override { --opened; }
    // Starts from the date the test gave and moves on with the dollar rates stored since, so a
    // second merge sees what the first one added. Entries of stored and dates belong together by
    // position; equal texts carry the same day, so finding the first of them does no harm.
    rtl::DateTime GetLatestUsdDate() override {
        rtl::DateTime found = latest;
        for (const QString& s : stored)
            if (s.startsWith("840/"))
                found = std::max(found, dates.at(stored.indexOf(s)));
        return found;
    }
    bool SetKurs(const QString& code, int units, rtl::DateTime date, double rate) override {
        // The text reads code/units/date/rate, for example 840/1/<date>/29.5. The date goes into
        // the second list in the same step, to keep both lists the same length.
        stored << code + "/" + QString::number(units) + "/" + dateText(date) + "/" + QString::number(rate);
        dates.push_back(date);
        return true;
    }
    void SetRateDate(rtl::DateTime date) override { rateDate = date; }

    static QString dateText(rtl::DateTime date) { return rtl::formatDateTime("dd.mm.yyyy", date); }

    rtl::DateTime latest = 0;
    bool opens = true;
    int opened = 0;
    rtl::DateTime rateDate = 0;
    QStringList stored;
    std::vector<rtl::DateTime> dates;
};

const rtl::DateTime today = rtl::currentDate();

// Date fields of a DBF table hold their value as yyyymmdd text.
std::string stored(rtl::DateTime date) {
    return rtl::formatDateTime("yyyymmdd", date).toStdString();
}
QString shown(int daysAgo) {
    return RatesDouble::dateText(today - daysAgo);
}

using SuppliedRates = FoldersTest;

// The records are out of date order on purpose: 9, 3, 4, 4 and 5 days old. With a latest dollar
// rate 5 days old, the two of 4 days and then the one of 3 days are due; the one of exactly 5 days
// is not newer and stays out. Without tags no index is made beside the table.
void makeSuppliedRates(const std::string& path, const Tags& tags = {}) {
    makeTable(path, {{"KOD", 'C', 3}, {"KOL", 'N', 4}, {"OKURS", 'N', 12, 4}, {"DATA", 'D', 8}},
              {{"840", "1", "28.5", stored(today - 9)},
               {"840", "1", "29.5", stored(today - 3)},
               {"840", "1", "29", stored(today - 4)},
               {"392", "100", "25.25", stored(today - 4)},
               {"978", "1", "30", stored(today - 5)}},
              tags);
}

TEST_F(SuppliedRates, SuppliedTable_RatesAfterTheLatestDollarRateInDateOrder) {
    makeSuppliedRates(path("PROG/SAMPLES/VALUTA.DBF"));
    RatesDouble rates;
    rates.latest = today - 5;
    TUpdateProgress window;
    form_script::FormScript script;
    // After the merge the newest dollar rate is 3 days old, so the offer comes and needs an
    // answer.
    script.press(QStringLiteral("Нет"));
    MergeSuppliedRates(&window);
    EXPECT_EQ(rates.stored, QStringList({"840/1/" + shown(4) + "/29", "392/100/" + shown(4) + "/25.25",
                                         "840/1/" + shown(3) + "/29.5"}));
    EXPECT_EQ(rates.opened, 0);
    EXPECT_EQ(window.CurrentProgress(), 100);
    // The date order the supplied table lacked is made beside it.
    EXPECT_TRUE(exists(path("PROG/SAMPLES/VALUTA.CDX")));
    // The latest rates are three days old: the user is offered to enter today's.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text,
              "Будем редактировать курсы за сегодня?\nКурсы валют возможно устарели.\n"
              "Системная дата - " +
                  shown(0) + "\nКурсы валют за " + shown(3));
}

TEST_F(SuppliedRates, SuppliedTable_IndexWithoutTheDateTagIsReadInATemporaryDateOrder) {
    makeSuppliedRates(path("PROG/SAMPLES/VALUTA.DBF"), {{"KOD", "KOD"}});
    // The existing index has a tag for the code but none for the date. Its bytes are kept to show
    // that the merge gets its date order without changing this file.
    const std::string index = readFile(path("PROG/SAMPLES/VALUTA.CDX"));
    RatesDouble rates;
    rates.latest = today - 5;
    form_script::FormScript script;
    script.press(QStringLiteral("Нет"));
    MergeSuppliedRates(nullptr);
    EXPECT_EQ(rates.stored, QStringList({"840/1/" + shown(4) + "/29", "392/100/" + shown(4) + "/25.25",
                                         "840/1/" + shown(3) + "/29.5"}));
    EXPECT_EQ(readFile(path("PROG/SAMPLES/VALUTA.CDX")), index);
}

TEST_F(SuppliedRates, BankFile_NewerDatesImportedOnceAndDeleted) {
    // Gives the units for each currency: 1 for 840 and 100 for 392. Currency 978 is left out,
    // which is why its rate is stored with 0 units.
    makeTable(path("WORK/USERVAL.DBF"), {{"KOD", 'C', 3}, {"KOEF", 'N', 4}}, {{"840", "1"}, {"392", "100"}},
              {{"KOD", "KOD"}});
    const std::string bankFile = path("SHARED/USERAV04.DBF");
    // The digits in a column name are the currency code. Read from the end, the record of today
    // gives 31 and 33, and its 0.000001 is not stored. The record of 4 days ago gives 30 and 25.5,
    // and its 0 is not stored. The one of 8 days ago is older than the limit of 5 and ends the
    // reading, so the 99s in the first record are never reached.
    makeTable(bankFile, {{"VDATE", 'D', 8}, {"V840", 'N', 10, 4}, {"V978", 'N', 10, 4}, {"V392", 'N', 10, 4}},
              {{stored(today - 1), "99", "99", "99"},
               {stored(today - 8), "1", "1", "1"},
               {stored(today - 4), "30", "0", "25.5"},
               {stored(today), "31", "33", "0.000001"}});
    RatesDouble rates;
    // The import brings a dollar rate of today, so no offer follows and no scripted answer is
    // needed.
    rates.latest = today - 5;
    MergeSuppliedRates(nullptr);
    // From the last record back until a date not after the latest dollar rate; an unknown currency
    // has no units.
    EXPECT_EQ(rates.stored, QStringList({"840/1/" + shown(0) + "/31", "978/0/" + shown(0) + "/33",
                                         "840/1/" + shown(4) + "/30", "392/100/" + shown(4) + "/25.5"}));
    EXPECT_FALSE(exists(bankFile));
    // With the bank file gone, a second merge has nothing to add and the count stays at 4.
    MergeSuppliedRates(nullptr);
    EXPECT_EQ(rates.stored.size(), 4);
}

TEST_F(SuppliedRates, NoRatesTableTouchesNothing) {
    makeTable(path("PROG/SAMPLES/VALUTA.DBF"),
              {{"KOD", 'C', 3}, {"KOL", 'N', 4}, {"OKURS", 'N', 12, 4}, {"DATA", 'D', 8}},
              {{"840", "1", "28.5", stored(today)}});
    makeTable(path("SHARED/USERAV04.DBF"), {{"VDATE", 'D', 8}, {"V840", 'N', 10, 4}},
              {{stored(today), "31"}});
    RatesDouble rates;
    // The user's table cannot be opened, so the bank file must stay: deleting it would lose rates
    // that were not stored.
    rates.opens = false;
    rates.latest = today;
    MergeSuppliedRates(nullptr);
    EXPECT_TRUE(rates.stored.isEmpty());
    EXPECT_TRUE(exists(path("SHARED/USERAV04.DBF")));
}

TEST_F(SuppliedRates, UserTablesUpdate_MergesAndOffersTheRatesOnce) {
    makeSuppliedRates(path("PROG/SAMPLES/VALUTA.DBF"));
    RatesDouble rates;
    rates.latest = today - 5;
    form_script::FormScript script;
    script.press(QStringLiteral("Нет"));
    const QString rateBook = QStringLiteral("1;VALUTA.DBF;VALUTA.DBF;VALUTA;Курсы валют;%C%");
    // The rates are merged whatever single book is asked for.
    UpdateUserTables({rateBook, rateBook}, true, QStringLiteral("USERVAL.DBF"), false);
    EXPECT_EQ(rates.stored.size(), 3);
    EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(SuppliedRates, Offer_TodaysRatesWhenTheLatestAreOlder) {
    struct Case {
        int latestDaysAgo;
        QString press;  // empty: nothing asked
        bool edited;
    };
    // Rates of today bring no question. Rates one day old do, and "Да" starts the editing with
    // today as its date. "Нет" leaves both the command and the date untouched.
    const Case cases[] = {{0, "", false}, {1, "Да", true}, {2, "Нет", false}};
    for (const Case& c : cases) {
        RatesDouble rates;
        rates.latest = today - c.latestDaysAgo;
        bool edited = false;
        // Refers to a local of this pass, so it is cleared right after the offer.
        SetEditRatesCommand([&edited] { edited = true; });
        form_script::FormScript script;
        if (!c.press.isEmpty())
            script.press(c.press);
        OfferRatesUpdate();
        SetEditRatesCommand({});
        EXPECT_EQ(script.asked().size(), c.press.isEmpty() ? 0u : 1u) << c.latestDaysAgo;
        EXPECT_EQ(edited, c.edited) << c.latestDaysAgo;
        EXPECT_EQ(rates.rateDate, c.edited ? today : 0) << c.latestDaysAgo;
    }
}

}  // namespace
