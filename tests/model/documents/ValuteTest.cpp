/*
 * Checks a currency box against a small currency table and a rates table built in a temporary
 * folder. The fixture points the program's global folder paths at that folder, writes and indexes
 * the tables, opens them as the program's reference bases and empties the shared rate cache; its
 * teardown undoes this, since all of it is global state. The tests then type, look up, save, load
 * and store through a box and compare its parts, or the cache, with the expected texts and
 * numbers.
 */
#include "model/documents/Valute.h"

#include "support/RatesTable.h"
#include "core/base/ProgramPaths.h"
#include "core/data/EngineText.h"
#include "core/data/NsiTables.h"
#include "model/documents/ArcDocument.h"
#include "model/documents/ValKurs.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "support/TempDir.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using ratestest::day;

void putText(const char* field, const QString& text) {
    // The converted bytes need a named variable because the replace call takes only a view of
    // them. It writes to the current record of the selected area, so a record must have been
    // appended first.
    const std::string bytes = ToEngineText(text);
    sx_Replace(field, xbase::kReplaceText, std::string_view(bytes));
}

// The user currency table and the rates table in one folder, which is both the work folder and the
// common-files folder of the test; the program's rate cache starts empty at 1 March 2020.
class CurrencyFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWork_ = WorkDir;
        savedShared_ = SharedFolderPath;
        WorkDir = SharedFolderPath = QString::fromStdString(dir_.path()) + u'/';
        // Opening the new tables changes the selected area, so the one selected on entry is kept
        // and selected again once both tables are built.
        const int before = sx_WorkArea({});

        const std::string books = dir_.file("USERVAL.DBF");
        xbase::Table::create(books, {{"KOD", 'C', 3}, {"KRNAIM", 'C', 20}, {"BUK", 'C', 3}},
                             xbase::TableKind::Fox);
        sx_Use(books, "MAKEVAL", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        for (const auto& [kod, name, buk] :
             {std::tuple{"840", u"ДОЛЛАР США"_s, "USD"}, std::tuple{"978", u"ЕВРО"_s, "EUR"},
              std::tuple{"000", u"РУБЛЬ"_s, "RUB"}}) {
            sx_AppendBlank();
            putText("KOD", QString::fromLatin1(kod));
            putText("KRNAIM", name);
            putText("BUK", QString::fromLatin1(buk));
        }
        sx_Commit();
        for (const char* tag : {"KOD", "KRNAIM", "BUK"})
            sx_IndexTag({}, tag, tag, 0, false, {});
        sx_Close();

        // The euro rate is 25.5 for 10 units, so a box shows 2.55 per unit. Both rates start on 1
        // January 2020: they hold at the fixture's rate date but not a day earlier.
        ratestest::makeRatesTable(dir_.path() + "/",
                                  {{"840", 1, 70.0, "20200101"}, {"978", 10, 25.5, "20200101"}});
        sx_Select(before);

        CreateNsiBases(&owner_);
        ValKurs().ClearCache();
        ValKurs().RateDate = day(2020, 3, 1);
    }
    void TearDown() override {
        // The tables must be closed while their folder still exists; the folder goes only when the
        // fixture's members are destroyed, after this method.
        CloseNsiTables();
        NsiBases = {};  // the components go with the fixture
        ValKurs().ClearCache();
        ValKurs().RateDate = 0;
        WorkDir = savedWork_;
        SharedFolderPath = savedShared_;
    }

    // Declared first and so destroyed last, after the components that owner_ deletes.
    testsupport::TempDir dir_;
    QObject owner_;
    QString savedWork_;
    QString savedShared_;
};

// Whichever part is typed, the other two and the rate are filled in, while the typed part keeps
// its spelling: "евро" finds the row "ЕВРО" but stays in small letters. The rouble has no row in
// the rates table and still gets rate 1 for 1 unit.
TEST_F(CurrencyFolder, TypedCodeNameOrLetters_FillTheBoxAndItsRateAtTheRateDate) {
    struct Case {
        int typedPart;  // 0 code, 1 name, 2 letters
        QString typed;
        QString code, name, letters, rate, coeff;
    } cases[] = {
        {0, u"840"_s, u"840"_s, u"ДОЛЛАР США"_s, u"USD"_s, u"70"_s, u"1"_s},
        {1, u"евро"_s, u"978"_s, u"евро"_s, u"EUR"_s, u"2.55"_s, u"10"_s},
        {2, u"usd"_s, u"840"_s, u"ДОЛЛАР США"_s, u"usd"_s, u"70"_s, u"1"_s},
        {0, u"000"_s, u"000"_s, u"РУБЛЬ"_s, u"RUB"_s, u"1"_s, u"1"_s},
    };
    for (const Case& c : cases) {
        TValute box(u"tzGR22a"_s, nullptr, {u"G22N"_s, u"G221"_s, u"G22B"_s, u"G23"_s, u"G23K"_s}, 0);
        TValue* parts[] = {box.Code(), box.NameValue(), box.ReducedName()};
        parts[c.typedPart]->SetText(c.typed);
        EXPECT_EQ(box.Code()->GetText(), c.code) << c.typed.toStdString();
        EXPECT_EQ(box.NameValue()->GetText(), c.name);
        EXPECT_EQ(box.ReducedName()->GetText(), c.letters);
        EXPECT_EQ(box.Kurs()->GetText(), c.rate);
        EXPECT_EQ(box.Coeff()->GetText(), c.coeff);
    }
    TValute unknown(u"v"_s, nullptr, {}, 0);
    // The code 124 is not in the currency table, so the look-up reports failure and leaves the
    // name empty.
    unknown.Code()->SetTextDirect(u"124"_s);
    EXPECT_FALSE(unknown.LookupCurrency(TValute::lmByCode));
    EXPECT_TRUE(unknown.NameValue()->GetText().isEmpty());
}

TEST_F(CurrencyFolder, CodeLetterTexts_ClearTheBoxAndLookNothingUp) {
    // Two zeros, then two Latin and two Cyrillic capital letters O, which look alike but are
    // different characters.
    for (const QString& letters : {u"00"_s, u"OO"_s, u"ОО"_s}) {
        TValute box(u"v"_s, nullptr, {}, 0);
        box.Code()->SetText(u"840"_s);
        // Proves that the box was filled, so that the empty parts below can only come from the
        // clearing.
        ASSERT_FALSE(box.NameValue()->GetText().isEmpty());
        box.Code()->SetText(letters);
        EXPECT_TRUE(box.Code()->GetText().isEmpty());
        EXPECT_TRUE(box.Kurs()->GetText().isEmpty());
    }
}

// The extra field G23__R receives rate times count as text with four decimals: 0.2553 * 100 gives
// "25.5300". After a load only the code comes back; the rate is empty and the count is 1, although
// 100 was saved.
TEST_F(CurrencyFolder, SaveAndLoad_RateForTheCountBesideTheRateAndNeverLoaded) {
    const std::string arc = dir_.file("ARC.DBF");
    xbase::Table::create(
        arc,
        {{"G221", 'C', 3}, {"G22N", 'C', 20}, {"G23", 'N', 12, 4}, {"G23K", 'N', 6}, {"G23__R", 'C', 12}},
        xbase::TableKind::Fox);
    const int area = sx_Use(arc, "ARC", xbase::kOpenShared, xbase::kDriverCdx);
    sx_AppendBlank();
    TValute box(u"v"_s, nullptr, {u"G22N"_s, u"G221"_s, {}, u"G23"_s, u"G23K"_s}, 0);
    box.Code()->SetTextDirect(u"392"_s);
    box.Kurs()->SetTextDirect(u"0.2553"_s);
    box.Coeff()->SetTextDirect(u"100"_s);
    box.SaveToArchive(int16_t(area));
    // The field is read from the selected area, so the archive is selected again after the box has
    // done its work.
    sx_Select(area);
    EXPECT_EQ(FromEngineText(sx_GetTrimString("G23__R")), u"25.5300"_s);

    TValute loaded(u"w"_s, nullptr, {u"G22N"_s, u"G221"_s, {}, u"G23"_s, u"G23K"_s}, 0);
    loaded.LoadFromArchive(int16_t(area), 0, 0);
    sx_Select(area);
    sx_Close();
    EXPECT_EQ(loaded.Code()->GetText(), u"392"_s);
    EXPECT_TRUE(loaded.Kurs()->GetText().isEmpty());
    EXPECT_EQ(loaded.Coeff()->GetText(), u"1"_s);
}

TEST_F(CurrencyFolder, StoreInReference_StoresTheRateForTheCountWithTheCount) {
    TValute box(u"v"_s, nullptr, {}, 0);
    box.Code()->SetTextDirect(u"392"_s);
    box.Kurs()->SetTextDirect(u"0.2553"_s);
    box.Coeff()->SetTextDirect(u"100"_s);
    // The result is false here, yet the rate is stored: 0.2553 for one unit with count 100 is kept
    // as 25.53 for 100 units.
    EXPECT_FALSE(box.StoreInReference(1));
    const std::optional<TKurs> k = ValKurs().GetKurs(u"392"_s, day(2020, 3, 1));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Units, 100);
    EXPECT_DOUBLE_EQ(k->Rate, 25.53);
    EXPECT_DOUBLE_EQ(k->RatePerUnit, 0.2553);
}

// A document whose rate date lies before every rate of the table.
class RateDoc : public TArcDocument {
  public:
    RateDoc() : TArcDocument(0, u"RateDoc"_s) {}
    rtl::DateTime RateDate() override { return day(2019, 12, 31); }
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
};

TEST_F(CurrencyFolder, RateDate_TheDocumentsUnlessItIsBeingCreatedOrConverted) {
    struct Case {
        uint8_t state;
        QString rate;
    } cases[] = {{dsIdle, u"1"_s}, {dsCreating, u"70"_s}, {5, u"70"_s}, {dsConverting, u"70"_s}};
    // An idle document uses its own date, 31 December 2019, where no rate exists, and the box
    // falls back to 1. In the other three states the date is the cache's, 1 March 2020, which
    // gives 70. The look-up succeeds either way, because the currency itself is found.
    for (const Case& c : cases) {
        RateDoc doc;
        auto* box = new TValute(u"v"_s, &doc, {}, 0);
        doc.SetState(c.state);
        box->Code()->SetTextDirect(u"840"_s);
        EXPECT_TRUE(box->LookupCurrency(TValute::lmByCode));
        EXPECT_EQ(box->Kurs()->GetText(), c.rate) << int(c.state);
    }
}

TEST(NormalizeCurrencyCodeTest, FirstThreeCharacters) {
    EXPECT_EQ(NormalizeCurrencyCode(u"8401"_s), u"840"_s);
    EXPECT_EQ(NormalizeCurrencyCode(u"891"_s), u"890"_s);  // no settings: the setting is 0
}

}  // namespace
