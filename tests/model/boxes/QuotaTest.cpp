// The quota box: its unit part and currency box loaded, saved and copied together, and the states that
// let a quota be given in a unit or in a currency but never in both.
#include "model/boxes/Quota.h"

#include "RefBoxTestSupport.h"
#include "model/documents/ValKurs.h"
#include "model/documents/Valute.h"
#include "platform/xbase/dbf/Table.h"
#include "support/RatesTable.h"

using namespace Qt::Literals::StringLiterals;
using namespace refboxtest;

namespace {

class QuotaTest : public RefBoxTest {
  protected:
    void SetUp() override {
        RefBoxTest::SetUp();
        makeReference("ED_IZM2", {{"KOD", "KOD"}});
        makeReference("USERVAL", {{"KOD", "KOD"}, {"KRNAIM", "KRNAIM"}, {"BUK", "BUK"}});
        ratestest::makeRatesTable(dir.path() + "/", {{"840", 1, 70.0, "20200101"}});
        // Rates kept from an earlier test would hide the table just made. The date set next lies
        // after 1 January 2020, from which the 840 rate holds.
        ValKurs().ClearCache();
        ValKurs().RateDate = rtl::encodeDate(2020, 3, 1);
    }
    // The rate cache and date are shared by the whole program, so they are put back before the
    // base class takes its own set-up down.
    void TearDown() override {
        ValKurs().ClearCache();
        ValKurs().RateDate = 0;
        RefBoxTest::TearDown();
    }
    static QStringList fields() {
        // The order is amount, unit code, unit name, currency name, currency code; the last three
        // names are empty, so those parts are not stored.
        return {u"FV39"_s, u"FV39C"_s, u"FV39N"_s, u"FV39VN"_s, u"FV39VC"_s, QString(), QString(), QString()};
    }

    treetest::TestDocument doc;
};

TEST_F(QuotaTest, States_UnitOrCurrencyOnlyWhileThereIsAnAmount) {
    TQuote quota(u"tzGR39"_s, &doc, fields());
    const auto states = [&] {
        // The unit's state comes first and the currency's second; the lambda reads them anew at
        // each call.
        return std::pair{int(quota.Code()->GetState()), int(quota.Valute->Code()->GetState())};
    };
    const auto pair = [](int unit, int currency) { return std::pair{unit, currency}; };

    // Only the starting states need this call; from here on, a change of the amount, the unit or
    // the currency updates them by itself.
    quota.UpdateStates();
    EXPECT_EQ(states(), pair(fsNotApplicable, fsNotApplicable)) << "no amount";
    EXPECT_EQ(quota.NameValue()->GetState(), fsNotApplicable);
    quota.Amount()->SetText(u"100"_s);
    EXPECT_EQ(states(), pair(fsEditable, fsEditable)) << "an amount";
    quota.Valute->Code()->SetText(u"840"_s);
    EXPECT_EQ(quota.Valute->NameValue()->GetText(), u"ДОЛЛАР США"_s);
    EXPECT_EQ(states(), pair(fsNotApplicable, fsEditable)) << "a currency";
    quota.Valute->Code()->SetText(QString());
    EXPECT_EQ(states(), pair(fsEditable, fsEditable)) << "the currency erased";
    quota.Code()->SetText(u"166"_s);
    EXPECT_EQ(quota.NameValue()->GetText(), u"кг"_s);
    EXPECT_EQ(states(), pair(fsEditable, fsNotApplicable)) << "a unit";
    // The unit code 166 is still there, but an amount of zero counts as none and closes both
    // sides.
    quota.Amount()->SetText(u"0"_s);
    EXPECT_EQ(states(), pair(fsNotApplicable, fsNotApplicable)) << "the amount gone";

    // A read-only amount passes its state on.
    quota.Amount()->SetState(fsReadOnly);
    quota.Amount()->SetText(u"5"_s);
    // With an amount and neither unit nor currency both sides would be editable, as above; here
    // they take the amount's read-only state instead.
    quota.Code()->SetText(QString());
    EXPECT_EQ(states(), pair(fsReadOnly, fsReadOnly));
}

TEST_F(QuotaTest, LoadSaveAssignAndClear_TheUnitPartThenTheCurrency) {
    treetest::makeTable(dir.file("ARCH.DBF"),
                        {{"FV39", 'N', 12, 2},
                         {"FV39C", 'C', 3, 0},
                         {"FV39N", 'C', 10, 0},
                         {"FV39VN", 'C', 20, 0},
                         {"FV39VC", 'C', 3, 0}},
                        {{u"12"_s, u"168"_s, u"т"_s, QString(), QString()}, {}});
    const int16_t area = treetest::openTable(dir.file("ARCH.DBF"));
    TQuote quota(u"tzGR39"_s, &doc, fields());
    quota.LoadValues(area, 0, 0);
    EXPECT_EQ(quota.Amount()->GetAsFloat(), 12);
    EXPECT_EQ(quota.Code()->GetText(), u"168"_s);
    // One unit of 168 is 1000 of the base unit 166, tonnes against kilograms; the load sets the
    // factor along with the code.
    EXPECT_DOUBLE_EQ(quota.UnitFactor, 1000);
    EXPECT_EQ(quota.FindValue(u"FV39VC"_s, 5), quota.Valute->Code());

    TQuote copy(u"tzGR39"_s, &doc, fields());
    copy.Assign(&quota);
    EXPECT_EQ(copy.Code()->GetText(), u"168"_s);
    EXPECT_EQ(copy.BaseUnitCode, u"166"_s);
    // The unit is erased before the currency is given, since a quota takes one or the other.
    copy.Code()->SetText(QString());
    copy.Valute->Code()->SetText(u"840"_s);
    // Loading and looking up may leave another work area selected, and sx_Go moves within the
    // selected one. The same holds for the field reads after the save.
    sx_Select(area);
    sx_Go(2);
    copy.SaveValues(area);
    sx_Select(area);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV39VC")), u"840"_s);
    // The name was never set by hand: it came from the currency book when the code was set, and is
    // saved with it.
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV39VN")), u"ДОЛЛАР США"_s);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("FV39C")), QString());

    copy.Clear();
    EXPECT_TRUE(copy.Amount()->GetText().isEmpty());
    EXPECT_TRUE(copy.Valute->Code()->GetText().isEmpty());
    EXPECT_TRUE(copy.Valute->NameValue()->GetText().isEmpty());
}

}  // namespace
