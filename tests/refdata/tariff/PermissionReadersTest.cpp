/*
 * Runs the readers that turn the rows of a tariff measure table into a list of permission items. A
 * test writes a small table through tariff(), passes it to a reader with a goods code, and
 * compares the list in the short form made by measureBriefs; casts to the concrete item classes
 * then reach the fields which that form leaves out. The reads of one test share the fixture's
 * list, and a read replaces what the one before left there. Validity dates come from the clock,
 * from the shown documents provider or from a filter already set on the table, so several
 * expectations depend on which of these is in force.
 */
#include "refdata/tariff/PermissionReaders.h"

#include "TariffTestSupport.h"
#include "refdata/tariff/TariffDate.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarifftest::Row;

namespace {

// Reference tables of the measures.
constexpr int kBaseDutyTable = 13;
constexpr int kLicenceTable = 14;
constexpr int kSafetyTable = 15;
constexpr int kCodeTable = 16;
constexpr int kOriginTable = 17;
constexpr int kLaboratoryTable = 24;
constexpr int kValueTable = 25;
constexpr int kBanTable = 31;

// Rows whose OT and DO both equal this code form a range of exactly one code.
const QString kSought = u"0101000000"_s;
// A range that does not hold kSought, for a row the reader has to pass over.
const QString kOtherRange = u"0202000000"_s;

// Only Box34 varies here, and ReadValueControl is the reader that gets this owner; the remaining
// answers are fixed and blank.
struct MeasureOwner : TRateListOwner {
    QString Box34;
    int RateDocumentKind() const override { return 0; }
    bool RateDocumentIsExport() const override { return false; }
    QString RateBox16Country() const override { return {}; }
    QChar RateBox17Prefer() const override { return u' '; }
    QString RateBox34Country() const override { return Box34; }
};

// One item in a line: flags (B base, V variant), R when required, order number, description.
QStringList measureBriefs(const TPermissionItems& list) {
    // The base flag is tested first, so an item carrying both flags would show as B. A required
    // variant of order 12 with the text "преференция" becomes "VR|12|преференция".
    QStringList out;
    for (const auto& i : list)
        out << QString(i->HasFlag(nfBase) ? u"B"_s : i->HasFlag(nfVariant) ? u"V"_s : u"-"_s) +
                   (i->Required ? u"R"_s : QString()) + u'|' + QString::number(i->Order.Number) + u'|' +
                   i->Description.trimmed();
    return out;
}

// Gives the yyyymmdd form that the D fields of the rows take, padding month and day to two digits:
// in 2024, thisYear(1, 1) is "20240101".
QString thisYear(int month, int day) {
    return rtl::formatDateTime(u"yyyy"_s, rtl::currentDate()) + QString::asprintf("%02d%02d", month, day);
}

class PermissionReadersTest : public tarifftest::TariffTest {
  protected:
    // A failed ASSERT in SetUp is fatal, and gtest then skips the test body, so no reader runs
    // unless table 23 could be opened.
    void SetUp() override {
        TariffTest::SetUp();
        makeBook("NAMEORD", "CODE");
        makeBook("BEZ_NAME", "NOM");
        makeBook("OKSMT");
        makeBook("ED_IZM2");
        ASSERT_TRUE(OpenNsiTable(23, false)->active());
    }
    void TearDown() override {
        // The provider is set through a free function and outlives the fixture. Without this reset
        // the dates given by one test would decide which rows count in the next.
        SetShownDocumentsProvider({});
        TariffTest::TearDown();
    }
    TPermissionItems items;
};

TEST_F(PermissionReadersTest, BaseDuty_APreferenceRowPutsTheBaseItemFirst) {
    const std::vector<xbase::FieldSpec> fields = {
        {"OT", 'C', 10, 0}, {"DO", 'C', 10, 0}, {"PRIM", 'C', 40, 0}, {"BAZ_POSH", 'L', 1, 0}, {"CODE", 'N', 5, 0}};
    // A BAZ_POSH row with text leaves the base item not required and adds a required variant
    // behind it, with its CODE 12 as order number. The same flag on a row without text makes the
    // base item itself required and adds nothing. The row of the other range leaves no trace, and
    // an empty table still gives the base item.
    struct Case {
        std::vector<Row> rows;
        QStringList expected;
    } cases[] = {
        {{{{"OT", kSought}, {"DO", kSought}, {"PRIM", u"преференция"_s}, {"BAZ_POSH", u"T"_s}, {"CODE", u"12"_s}},
          {{"OT", kSought}, {"DO", kSought}, {"PRIM", u"вариант"_s}, {"BAZ_POSH", u"F"_s}},
          {{"OT", kOtherRange}, {"DO", kOtherRange}, {"PRIM", u"чужой"_s}}},
         {u"B|0|Базовая"_s, u"VR|12|преференция"_s, u"V|0|вариант"_s}},
        {{{{"OT", kSought}, {"DO", kSought}, {"BAZ_POSH", u"T"_s}}}, {u"BR|0|Базовая"_s}},
        {{}, {u"B|0|Базовая"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(u';').toStdString());
        ReadBaseDutyMeasures(items, tariff(kBaseDutyTable, fields, c.rows), u"0101000000"_s, nullptr);
        EXPECT_EQ(measureBriefs(items), c.expected);
        // The pointer cast gives null for another class, so this holds the base item to the duty
        // class even when the table had no rows.
        EXPECT_TRUE(dynamic_cast<TBPoshItemInfo*>(items.front().get()));
    }
}

TEST_F(PermissionReadersTest, Licences_OnlyRequiredRowsReplaceTheBaseItem) {
    const std::vector<xbase::FieldSpec> fields = {
        {"OT", 'C', 10, 0},         {"DO", 'C', 10, 0},         {"PRIM", 'C', 40, 0}, {"IS_LCN_IMP", 'L', 1, 0},
        {"IS_LCN", 'L', 1, 0},      {"DVP", 'L', 1, 0},         {"KOD_BUR", 'C', 3, 0}, {"COUNTR_IMP", 'C', 20, 0},
        {"COUNTR_EXP", 'C', 20, 0}, {"CODE", 'N', 5, 0}};
    // Sets DVP but neither licence flag: the row asks for no licence, yet its DVP still reaches
    // the base item as DualUse.
    const Row notRequired = {{"OT", kSought}, {"DO", kSought}, {"PRIM", u"нет"_s}, {"DVP", u"T"_s}};
    // Required for import only, since IS_LCN is not set. The bars of COUNTR_IMP separate codes, so
    // "|112|804|" becomes the two entries 112 and 804.
    const Row required = {{"OT", kSought},         {"DO", kSought},           {"PRIM", u"лицензия"_s},
                          {"IS_LCN_IMP", u"T"_s},  {"KOD_BUR", u"01"_s},      {"COUNTR_IMP", u"|112|804|"_s},
                          {"CODE", u"120"_s}};
    ReadLicenceMeasures(items, tariff(kLicenceTable, fields, {notRequired, notRequired}), kSought, true, nullptr,
                        nullptr);
    EXPECT_EQ(measureBriefs(items), QStringList{u"B|0|Базовая"_s});
    // The list owns the item, so this pointer must not be used after the next read, which replaces
    // the list.
    auto* base = dynamic_cast<TLcnItemInfo*>(items.front().get());
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->DualUse);
    EXPECT_EQ(base->DisplayText({true, u"643"_s, {}, {}}, 1), u" Не требуется"_s);
    EXPECT_TRUE(base->IssuerText().isEmpty());

    // One required row among others is enough to drop the base item: the list holds the licence
    // alone, with order number 120 from CODE, and the row that needs no licence adds nothing.
    ReadLicenceMeasures(items, tariff(kLicenceTable, fields, {notRequired, required}), kSought, true, nullptr,
                        nullptr);
    EXPECT_EQ(measureBriefs(items), QStringList{u"VR|120|лицензия"_s});
    auto* licence = dynamic_cast<TLcnItemInfo*>(items.front().get());
    ASSERT_TRUE(licence);
    EXPECT_EQ(licence->Countries, (QStringList{u"112"_s, u"804"_s}));
    EXPECT_EQ(licence->IssuerCode, u"01"_s);
    EXPECT_EQ(licence->IssuerText(), u"МВЭС России "_s);
    // The country of the context decides: 112 is in the item's list, 643 is not.
    EXPECT_TRUE(licence->IsRequired({true, u"112"_s, {}, {}}));
    EXPECT_FALSE(licence->IsRequired({true, u"643"_s, {}, {}}));

    // On export the import flag does not count.
    ReadLicenceMeasures(items, tariff(kLicenceTable, fields, {required}), kSought, false, nullptr, nullptr);
    EXPECT_EQ(measureBriefs(items), QStringList{u"B|0|Базовая"_s});
}

TEST_F(PermissionReadersTest, Safety_ReadsOnTheRateDateOfTheFirstDeclarationWithFootnotes) {
    const std::vector<xbase::FieldSpec> fields = {{"OT", 'C', 10, 0},      {"DO", 'C', 10, 0},
                                                  {"PRIMEXT", 'C', 5, 0},  {"NEED", 'C', 1, 0},
                                                  {"DATABEGIN", 'D', 8, 0}, {"DATAEND", 'D', 8, 0}};
    // On 1 June 2021 the first two rows are valid. The one with NEED and no footnote makes the
    // base item required, and the one with PRIMEXT 5 becomes a variant whose text is that of the
    // footnote. The third row is valid in 2023 alone, so it would show up if a wrong date were
    // taken.
    const std::vector<Row> rows = {
        {{"OT", kSought}, {"DO", kSought}, {"NEED", u"1"_s}, {"DATABEGIN", u"20210101"_s}, {"DATAEND", u"20211231"_s}},
        {{"OT", kSought}, {"DO", kSought}, {"PRIMEXT", u"5"_s}, {"DATABEGIN", u"20210101"_s}, {"DATAEND", u"20211231"_s}},
        {{"OT", kSought}, {"DO", kSought}, {"PRIMEXT", u"7"_s}, {"DATABEGIN", u"20230101"_s}, {"DATAEND", u"20231231"_s}},
    };
    const rtl::DateTime june2021 = rtl::encodeDate(2021, 6, 1);
    const rtl::DateTime june2023 = rtl::encodeDate(2023, 6, 1);
    // The first date of the middle entry, 1 June 2021, is the one that must win: the entry
    // numbered 5 before it is passed over, and the 2023 date of the last entry does not replace
    // it. The dates are captured by value because the reader calls the provider later.
    SetShownDocumentsProvider([=] {
        return std::vector<TShownDocumentDates>{{5, june2023, 0}, {14, june2021, june2023}, {0, june2023, 0}};
    });
    // The table is kept in a variable because the reader leaves its date filter on it, and the
    // filter text is checked after the read.
    TSouz* table = tariff(kSafetyTable, fields, rows);
    ReadSafetyMeasures(items, table, kSought);
    EXPECT_EQ(measureBriefs(items), (QStringList{u"BR|0|Базовая"_s, u"V|0|Сертификат соответствия ГОСТ Р"_s}));
    EXPECT_TRUE(table->filter().contains(u"20210601"_s));
    EXPECT_TRUE(dynamic_cast<TSafetyItemInfo*>(items.front().get()));

    // Not the second date: without a rate date the day is today, when no row is valid.
    SetShownDocumentsProvider([=] { return std::vector<TShownDocumentDates>{{0, 0, june2023}}; });
    // The rows end in 2021 and 2023, so this expectation needs a clock past 31 December 2023.
    ReadSafetyMeasures(items, tariff(kSafetyTable, fields, rows), kSought);
    EXPECT_EQ(measureBriefs(items), QStringList{u"B|0|Базовая"_s});
}

TEST_F(PermissionReadersTest, CodeConfirmations_CountTheRowsValidTodayUnlessTheFilterDatesThem) {
    const std::vector<xbase::FieldSpec> fields = {
        {"OT", 'C', 10, 0},  {"DO", 'C', 10, 0},       {"PRIM", 'C', 40, 0},    {"TNVD", 'L', 1, 0},
        {"PRIL", 'C', 1, 0}, {"DATABEGIN", 'D', 8, 0}, {"DATAEND", 'D', 8, 0}};
    // By today's date the first row has expired and the third, from 2099, has not begun. That
    // leaves the TNVD row without text, which makes the base item required, and the last row,
    // which becomes a variant.
    const std::vector<Row> rows = {
        {{"OT", kSought}, {"DO", kSought}, {"PRIM", u"старый"_s}, {"DATABEGIN", u"20000101"_s}, {"DATAEND", u"20001231"_s}},
        {{"OT", kSought}, {"DO", kSought}, {"TNVD", u"T"_s}, {"PRIL", u"1"_s}, {"DATAEND", QString()}},
        {{"OT", kSought}, {"DO", kSought}, {"PRIM", u"будущий"_s}, {"DATABEGIN", u"20990101"_s}},
        {{"OT", kSought}, {"DO", kSought}, {"PRIM", u"вариант"_s}, {"PRIL", u"3"_s}},
    };
    ReadCodeConfirmations(items, tariff(kCodeTable, fields, rows), kSought);
    EXPECT_EQ(measureBriefs(items), (QStringList{u"BR|0|Базовая"_s, u"V|0|вариант"_s}));
    // A cast to a reference throws std::bad_cast on a wrong class, so these lines check the class
    // along with the letter taken from PRIL.
    EXPECT_EQ(dynamic_cast<TCodesItemInfo&>(*items.front()).Authority, u'1');
    EXPECT_EQ(dynamic_cast<TCodesItemInfo&>(*items.back()).Authority, u'3');

    TSouz* filtered = tariff(kCodeTable, fields, rows);
    // A filter that already names DATABEGIN keeps the reader from adding today's date, so the rows
    // of 2000 and 2099 are listed too. The TNVD row now comes after another row and stands as a
    // required variant with empty text; above, as the first valid row, it went into the base item.
    filtered->setFilter(u"DATABEGIN >= CTOD('01.01.1990')"_s);
    ReadCodeConfirmations(items, filtered, kSought);
    EXPECT_EQ(measureBriefs(items), (QStringList{u"B|0|Базовая"_s, u"V|0|старый"_s, u"VR|0|"_s, u"V|0|будущий"_s,
                                                 u"V|0|вариант"_s}));

    // A table whose only row has expired reads like an empty one.
    ReadCodeConfirmations(items, tariff(kCodeTable, fields, {rows[0]}), kSought);
    EXPECT_EQ(measureBriefs(items), QStringList{u"B|0|Базовая"_s});
}

TEST_F(PermissionReadersTest, OriginCertificates_TakeTheLettersOfEachRow) {
    const std::vector<xbase::FieldSpec> fields = {{"OT", 'C', 10, 0},   {"DO", 'C', 10, 0},     {"PRIM", 'C', 40, 0},
                                                  {"TREB", 'L', 1, 0},  {"COUNTRY", 'C', 2, 0}, {"PRIL", 'C', 1, 0}};
    // A row with TREB gives a required variant and one without it a plain variant, while the base
    // item stays first and not required. The table has no CODE field, hence the order numbers of
    // 0.
    ReadOriginCertificates(items,
                           tariff(kOriginTable, fields,
                                  {{{"OT", kSought}, {"DO", kSought}, {"PRIM", u"форма А"_s}, {"TREB", u"T"_s},
                                    {"COUNTRY", u"РС"_s}, {"PRIL", u"2"_s}},
                                   {{"OT", kSought}, {"DO", kSought}, {"PRIM", u"СТ-1"_s}}}),
                           kSought);
    EXPECT_EQ(measureBriefs(items), (QStringList{u"B|0|Базовая"_s, u"VR|0|форма А"_s, u"V|0|СТ-1"_s}));
    // Index 1, because the base item takes index 0.
    auto& first = dynamic_cast<TNativeItemInfo&>(*items[1]);
    EXPECT_EQ(first.CountryLetters, u"РС"_s);
    EXPECT_EQ(first.Authority, u'2');
    // The first context carries the letter Р, which is found in "РС"; the second carries Н and Д,
    // and neither is.
    EXPECT_TRUE(first.IsRequired({true, u"643"_s, u'Н', u'Р'}));
    EXPECT_FALSE(first.IsRequired({true, u"804"_s, u'Н', u'Д'}));
}

TEST_F(PermissionReadersTest, Laboratory_EndsWithTheFirstItemNotRequiredOnImport) {
    const std::vector<xbase::FieldSpec> fields = {
        {"OT", 'C', 10, 0}, {"DO", 'C', 10, 0}, {"PRIM", 'C', 40, 0}, {"NEED", 'L', 1, 0}};
    // The order of the rows matters. The first starts above the sought code and is skipped, the
    // second matches, the third has no NEED and ends the list, and so the fourth is not listed
    // although it has NEED.
    const std::vector<Row> rows = {
        {{"OT", u"0101500000"_s}, {"DO", kSought}, {"PRIM", u"выше кода"_s}, {"NEED", u"T"_s}},
        {{"OT", u"0101000000"_s}, {"DO", kSought}, {"PRIM", u"проба"_s}, {"NEED", u"T"_s}},
        {{"OT", u"0100000000"_s}, {"DO", kSought}, {"PRIM", u"без пробы"_s}},
        {{"OT", u"0100000000"_s}, {"DO", kSought}, {"PRIM", u"после"_s}, {"NEED", u"T"_s}},
    };
    // On import the closing item is a base item without the row's own text, as in "B|0|". On
    // export the same rows give a single required item without text, and on import a table with no
    // matching row gives just the closing item.
    struct Case {
        bool import;
        std::vector<Row> rows;
        QStringList expected;
    } cases[] = {
        {true, rows, {u"BR|0|проба"_s, u"B|0|"_s}},
        {false, rows, {u"BR|0|"_s}},
        {true, {rows[0]}, {u"B|0|"_s}},
    };
    for (const Case& c : cases) {
        ReadLaboratoryMeasures(items, tariff(kLaboratoryTable, fields, c.rows), kSought, c.import);
        EXPECT_EQ(measureBriefs(items), c.expected);
    }
}

TEST_F(PermissionReadersTest, ValueControl_RangeItemsThenTheCountrysPriceAndPowers) {
    const std::vector<xbase::FieldSpec> fields = {
        {"OT", 'C', 10, 0},      {"DO", 'C', 10, 0},     {"PRIM", 'C', 30, 0},   {"CODE", 'N', 5, 0},
        {"Lev1High", 'N', 10, 2}, {"Lev1Low", 'N', 10, 2}, {"Lev2Low", 'N', 10, 2}, {"Lev2High", 'N', 10, 2},
        {"LevGtk", 'N', 10, 2},  {"Porog", 'N', 10, 2},  {"Usl_Oc", 'N', 10, 2},  {"Rtu", 'C', 3, 0},
        {"Dev_Pref", 'C', 10, 0}, {"p_Val", 'C', 1, 0},  {"EdIzm", 'C', 3, 0}};
    // The bounds have nine digits while the sought codes have ten; kSought falls inside them, and
    // 0101999999, used further down, counts as past the upper one.
    const QString ot = u"010100000"_s, upper = u"010199999"_s;
    // The first row has a threshold in Porog, the second only Rtu, and the third no threshold but
    // a price in Usl_Oc and powers in Lev1High. Dev_Pref ties the first and third rows to the
    // letters of a country, so the first can be used twice: once for its range and once for its
    // country.
    const std::vector<Row> rows = {
        {{"OT", ot}, {"DO", upper}, {"PRIM", u"порог"_s}, {"CODE", u"12"_s}, {"Porog", u"2.5"_s},
         {"Dev_Pref", u"СП"_s}, {"p_Val", u"U"_s}, {"EdIzm", u"166"_s}},
        {{"OT", ot}, {"DO", upper}, {"PRIM", u"тот же приказ"_s}, {"CODE", u"12"_s}, {"Rtu", u"РТУ"_s}},
        {{"OT", ot}, {"DO", upper}, {"PRIM", u"полномочия"_s}, {"CODE", u"120"_s}, {"Lev1High", u"100"_s},
         {"Usl_Oc", u"10"_s}, {"Dev_Pref", u"РН"_s}, {"EdIzm", u"796"_s}},
    };
    MeasureOwner owner;
    owner.Box34 = u"643"_s;
    // Two steps fill the list. The range step gives the first two items, and the second of them
    // shows order 0 because its CODE 12 repeats the one before. The country step then finds РН for
    // 643 and makes two items from the third row, both keeping order 120: the price with mode 2
    // and the powers with mode 3.
    ReadValueControl(items, tariff(kValueTable, fields, rows), kSought, true, &owner);
    ASSERT_EQ(measureBriefs(items), (QStringList{u"BR|12|порог"_s, u"BR|0|тот же приказ"_s,
                                                 u"BR|120|полномочия"_s, u"BR|120|полномочия"_s}));
    const auto mode = [this](size_t i) { return dynamic_cast<TValKontrItemInfo&>(*items[i]).Mode; };
    EXPECT_EQ(mode(0), 1);
    EXPECT_EQ(mode(1), 100);
    EXPECT_EQ(mode(2), 2);
    EXPECT_EQ(mode(3), 3);
    const TRateItemContext import{true, u"643"_s, {}, {}};
    // The sentence is put together from the row: Porog gives 2.5, p_Val "U" gives USD and EdIzm
    // 166 gives кг. The carriage returns belong to the text.
    EXPECT_EQ(items[0]->NoteText(import), u"При цене менее 2.5 USD за кг\r декларант должен предоставить "
                                          u"дополнительные документы, \rподтверждающие цену товара."_s);
    EXPECT_EQ(items[2]->NoteText(import), u"ЦЕНА ДЛЯ ВРЕМЕННОЙ (УСЛОВНОЙ) ОЦЕНКИ 10 ЕВРО за шт"_s);

    // The sought row names the letters of this country: its price, and no powers without Lev1High.
    owner.Box34 = u"112"_s;
    ReadValueControl(items, tariff(kValueTable, fields, rows), kSought, true, &owner);
    // Fatal on purpose, as items[2] is read next. The two range items stay, and the first row
    // returns as the price item, so "порог" is in the list twice.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(mode(2), 2);
    EXPECT_EQ(items[2]->Description.trimmed(), u"порог"_s);
    // A country the book lacks: the walk leaves the range and adds nothing more.
    owner.Box34 = u"804"_s;
    ReadValueControl(items, tariff(kValueTable, fields, rows), kSought, true, &owner);
    EXPECT_EQ(items.size(), 2u);
    // Only rows with thresholds: step 1 adds nothing and the list stays empty.
    ReadValueControl(items, tariff(kValueTable, fields, {rows[2]}), kSought, true, &owner);
    EXPECT_TRUE(items.empty()) << measureBriefs(items).join(u';').toStdString();

    // In these cases the range step is not entered, and unlike the empty list above the result is
    // one item that is not required and says that no control takes place.
    struct Case {
        const char* name;
        QString code;
        bool import;
    } single[] = {{"export", kSought, false}, {"outside the range", u"0101999999"_s, true}, {"no number", u"АБВ"_s, true}};
    for (const Case& c : single) {
        SCOPED_TRACE(c.name);
        ReadValueControl(items, tariff(kValueTable, fields, rows), c.code, c.import, &owner);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_FALSE(items.front()->Required);
        EXPECT_EQ(items.front()->DisplayText({c.import, {}, {}, {}}, 1), u"Не осуществляется"_s);
    }
}

TEST_F(PermissionReadersTest, Bans_CountTodaysRowsOfTheDirectionAndProcedure) {
    const std::vector<xbase::FieldSpec> fields = {
        {"OT", 'C', 10, 0},     {"DO", 'C', 10, 0},    {"PRIMEXT", 'C', 5, 0},   {"STRANA", 'C', 30, 0},
        {"SYMB", 'C', 1, 0},    {"REZIM", 'C', 2, 0},  {"GEJKOD", 'C', 2, 0},    {"DATABEGIN", 'D', 8, 0},
        {"DATAEND", 'D', 8, 0}};
    const Row base = {{"OT", kSought}, {"DO", kSought}, {"SYMB", u"Y"_s}};
    // Copies the common fields and appends the given ones, so base stays unchanged between calls
    // and a row lists only what sets it apart.
    const auto row = [&base](std::initializer_list<std::pair<const char*, QString>> more) {
        Row r = base;
        r.insert(r.end(), more);
        return r;
    };
    // "ALL" covers every country, a leading "~" turns the list into exceptions, and a plain list
    // names the countries affected. REZIM ties a row to export (ЭК) or import (ИМ), and GEJKOD to
    // one procedure. The last two rows test the dates: one is valid on a single day of this year,
    // the other starts in 2099.
    const std::vector<Row> rows = {
        row({{"STRANA", u"ALL"_s}, {"PRIMEXT", u"7"_s}}),
        row({{"STRANA", u"~|643|112|"_s}, {"PRIMEXT", u"5"_s}, {"DATAEND", QString()}}),
        row({{"STRANA", u"|804|"_s}, {"REZIM", u"ЭК"_s}}),
        row({{"STRANA", u"|804|"_s}, {"REZIM", u"ИМ"_s}, {"GEJKOD", u"40"_s}}),
        row({{"DATABEGIN", thisYear(1, 1)}, {"DATAEND", thisYear(1, 1)}, {"STRANA", u"|"_s}}),
        row({{"DATABEGIN", u"20990101"_s}}),
    };
    // The 804 row for import counts under procedure 40 and drops out under 10, while on export its
    // ЭК counterpart takes its place. The direction also changes the wording, from "ввозимых из
    // стран" to "вывозимых в страны". The listed items all carry the base flag here, not just the
    // first.
    struct Case {
        bool import;
        QString procedure;
        QStringList expected;
    } cases[] = {
        {true, u"40"_s,
         {u"BR|0|Декларация"_s,
          u"BR|0|Сертификат соответствия ГОСТ Р;\r\nкроме товаров, ввозимых из стран с кодами 643, 112"_s,
          u"BR|0|для товаров, ввозимых из стран с кодами 804"_s}},
        {true, u"10"_s,
         {u"BR|0|Декларация"_s,
          u"BR|0|Сертификат соответствия ГОСТ Р;\r\nкроме товаров, ввозимых из стран с кодами 643, 112"_s}},
        {false, QString(),
         {u"BR|0|Декларация"_s,
          u"BR|0|Сертификат соответствия ГОСТ Р;\r\nкроме товаров, вывозимых в страны с кодами 643, 112"_s,
          u"BR|0|для товаров, вывозимых в страны с кодами 804"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.import);
        ReadBans(items, tariff(kBanTable, fields, rows), kSought, c.import, c.procedure, QString());
        // A copy, because the case is const and the expected list may grow by one item.
        QStringList expected = c.expected;
        // The row valid on the first of January alone counts only on that day.
        if (thisYear(1, 1) == rtl::formatDateTime(u"yyyymmdd"_s, rtl::currentDate()))
            expected << u"BR|0|"_s;
        EXPECT_EQ(measureBriefs(items), expected);
    }
    const TRateItemContext fromRussia{true, u"643"_s, {}, {}};
    ReadBans(items, tariff(kBanTable, fields, rows), kSought, true, QString(), QString());
    // At least two rather than an exact number, since the row for the first of January adds an
    // item on that day.
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(items[0]->IsRequired(fromRussia));
    // 643 is among the exceptions of "~|643|112|", so the ban does not touch it, while 804 is not
    // excepted and falls under the ban.
    EXPECT_FALSE(items[1]->IsRequired(fromRussia));
    EXPECT_TRUE(items[1]->IsRequired({true, u"804"_s, {}, {}}));

    // With nothing but a row that has not begun yet, the list falls back to the base item, not
    // required.
    ReadBans(items, tariff(kBanTable, fields, {rows[5]}), kSought, true, QString(), QString());
    EXPECT_EQ(measureBriefs(items), QStringList{u"B|0|Базовая"_s});
}

}  // namespace
