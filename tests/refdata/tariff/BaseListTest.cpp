#include "refdata/tariff/BaseList.h"

#include "TariffTestSupport.h"
#include "core/settings/SetGroupsDecl.h"
#include "refdata/tariff/TariffDate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Payment kinds and the reference tables they are read from here.
constexpr int kDutyKind = 2;
constexpr int kExciseKind = 7;
constexpr int kVatKind = 8;
constexpr int kSanitaryKind = 9;
constexpr int kSpecialDutyKind = 4;
constexpr int kExportDuties = 5;
constexpr int kFees = 6;
constexpr int kExcise = 10;
constexpr int kVat = 12;
constexpr int kSecurity = 27;

// A document around the goods item, as the goods data tells it.
struct TestOwner : TRateListOwner {
    int Kind = 0;
    bool Export = false;
    QString Box16;
    QChar Prefer = u' ';
    int RateDocumentKind() const override { return Kind; }
    bool RateDocumentIsExport() const override { return Export; }
    QString RateBox16Country() const override { return Box16; }
    QChar RateBox17Prefer() const override { return Prefer; }
};

using tarifftest::Row;

const std::vector<xbase::FieldSpec> kDutyFields = {
    {"OT", 'C', 10, 0},         {"DO", 'C', 10, 0},         {"STAVKA", 'N', 10, 4},
    {"PRIZNAK", 'C', 1, 0},     {"STAV_PLUS", 'N', 10, 4},  {"PRZN_PLUS", 'C', 1, 0},
    {"STAVKA_ALT", 'N', 10, 4}, {"PRIZ_ALT", 'C', 1, 0},    {"CODE", 'N', 5, 0},
    {"PRF_PRIM", 'C', 4, 0},    {"PRIM", 'C', 60, 0},       {"PRIM_ALT", 'C', 60, 0},
    {"GT", 'L', 1, 0},          {"STAVKA_PRM", 'N', 10, 4}, {"PRIZNAK_", 'C', 1, 0},
    {"CODE_PRIM", 'N', 5, 0},   {"PLAT", 'C', 2, 0},        {"PREDEL", 'C', 1, 0},
    {"DATABEGIN", 'D', 8, 0},   {"DATAEND", 'D', 8, 0},
};

const std::vector<xbase::FieldSpec> kFeeFields = {
    {"OT", 'C', 10, 0},     {"DO", 'C', 10, 0},     {"TYPE", 'C', 1, 0},     {"COUNTRY", 'C', 40, 0},
    {"STAVKA", 'N', 10, 4}, {"PRIZNAK", 'C', 1, 0}, {"PRIZ_ALT", 'C', 1, 0}, {"PLAT", 'C', 2, 0},
};

QString num(double v) {
    return QString::number(v, 'g', 10);
}

// One item in a line: rate, plus and limit with their sign codes (">" a lower, "<" an upper limit),
// flags, preference code, order number, payment code, limit mark and description.
QString brief(const TBaseItem& i) {
    QString flags;
    for (auto [flag, letter] : {std::pair{nfBase, u'B'}, {nfLimit, u'L'}, {nfPlus, u'P'}, {nfVariant, u'V'}})
        if (i.HasFlag(flag))
            flags += letter;
    return QStringList{num(i.Rate) + i.RateSign.Code,
                       u'+' + num(i.PlusRate) + i.PlusSign.Code,
                       (i.LimitIsUpper ? u'<' : u'>') + num(i.LimitRate) + i.LimitSign.Code,
                       flags,
                       i.PreferenceCode,
                       QString::number(i.Order.Number),
                       i.PaymentCode,
                       i.LimitMark,
                       i.Description}
        .join(u'|');
}

QStringList briefs(const TBaseList& list) {
    QStringList out;
    for (const auto& item : list.Items)
        out << brief(*item);
    return out;
}

const QString kBaseItem = u"0%|+0%|>0%|V||0|||Базовая ставка"_s;

class BaseListTest : public tarifftest::TariffTest {
  protected:
    void SetUp() override {
        TariffTest::SetUp();
        makeBook("PRIZEURO");
        makeBook("NAMEORD", "CODE");
        ASSERT_TRUE(OpenNsiTable(23, false)->active());
        signs = OpenNsiTable(2, false);
        ASSERT_TRUE(signs->active());
        // The tables' rows are valid in 2021: the tariff of a declaration of that year.
        setTariffDay(2021, 6, 1);
    }
    void TearDown() override {
        SetShownDocumentsProvider({});
        TariffTest::TearDown();
    }
    static void setTariffDay(int year, int month, int day) {
        const rtl::DateTime d = rtl::encodeDate(year, month, day);
        SetShownDocumentsProvider([d] { return std::vector<TShownDocumentDates>{{0, d, 0}}; });
    }
    QStringList fill(int kind, TSouz* table, const QString& code, const QString& country = {},
                     TRateListOwner* owner = nullptr) {
        std::unique_ptr<TBaseList> list = NewRateList(kind, owner);
        list->Fill(kind, table, *signs, country, code);
        return briefs(*list);
    }

    TSouz* signs = nullptr;
};

TEST_F(BaseListTest, NewRateList_EveryKindHasItsClassCaptionAndColumns) {
    const QString dutyRows =
        u"STAVKA;PRIZNAK;STAV_PLUS;PRZN_PLUS;STAVKA_ALT;PRIZ_ALT;CODE;PRF_PRIM;"
        u"STAVKA_PRM;PRIZNAK_;0;;0;;CODE_PRIM;PRF_PRIM;"
        u"STAVKA_PRM;PRIZNAK_;STAV_PLUS;PRZN_PLUS;STAVKA_ALT;PRIZ_ALT;CODE_PRIM;PRF_PRIM"_s;
    const QString feeRows =
        u"STAVKA;PRIZNAK;0;;STAVKA_ALT;PRIZ_ALT;CODE;PRF_PRIM;0;%;0;;0;;;;"
        u"STAVKA;PRIZNAK;0;;STAVKA_ALT;PRIZ_ALT;CODE;PRF_PRIM"_s;
    const QString captionColumns = u"PRIM;PRIM_ALT;GT;FIZED;"_s;
    struct Case {
        int kind;
        const char* listClass;
        const char16_t* caption;
        QString columns;  // the 28 joined by ";"
    } cases[] = {
        {0, "TTaxList", u"Обеспечение",
         u"PRIM;;;;STAVKA;PRIZNAK;0;;0;;CODE;;STAVKA_PRM;PRIZNAK_;0;;0;;CODE_PRIM;PRF_PRIM;"
         u"STAVKA_PRM;PRIZNAK_;0;;0;;CODE_PRIM;PRF_PRIM"_s},
        {2, "TTaxList", u"Пошлина", captionColumns + dutyRows},
        {3, "TTaxList", u"Доп. пошлина", captionColumns + dutyRows},
        {4, "TSpecTaxList", u"Спец. пошлина", captionColumns + feeRows},
        {5, "TSpecTaxList", u"Совокупный платёж", captionColumns + feeRows},
        {6, "TSpecTaxList", u"Антидемп. пошлина", captionColumns + feeRows},
        {7, "TAkcizList", u"Акциз",
         captionColumns + u"STAVKA;PRIZNAK;STAV_PLUS;PRZN_PLUS;STAVKA_ALT;PRIZ_ALT;CODE;PRF_PRIM;"
                          u"STAVKA_;PRIZNAK_;0;;0;;CODE_PRIM;PRF_PRIM;"
                          u"STAVKA_;PRIZNAK_;STAV_PLUS;PRZN_PLUS;STAVKA_ALT;PRIZ_ALT;CODE;PRF_PRIM"_s},
        {8, "TNdsList", u"НДС",
         captionColumns + u"STAVKA;%;0;;0;;CODE;PRF900;STAVKA_;%;0;;0;;CODE_;PRF_P900;"
                          u"STAVKA_;%;0;;0;;CODE_;PRF_P900"_s},
        {9, "TSpecTaxList", u"Санитарные сборы", captionColumns + feeRows},
        {10, "TSpecTaxList", u"Сбор за тамож. сопр.", captionColumns + feeRows},
        {11, "TSpecTaxList", u"Регистр. контракта", captionColumns + feeRows},
        {12, "TSpecTaxList", u"Лицензия на перераб", captionColumns + feeRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<TBaseList> list = NewRateList(c.kind, nullptr);
        ASSERT_TRUE(list);
        const std::string cls = std::string(c.listClass);
        EXPECT_EQ(cls == "TTaxList",
                  dynamic_cast<TTaxList*>(list.get()) && !dynamic_cast<TSpecTaxList*>(list.get()));
        EXPECT_EQ(cls == "TSpecTaxList", dynamic_cast<TSpecTaxList*>(list.get()) != nullptr);
        EXPECT_EQ(cls == "TAkcizList", dynamic_cast<TAkcizList*>(list.get()) != nullptr);
        EXPECT_EQ(cls == "TNdsList", dynamic_cast<TNdsList*>(list.get()) != nullptr);
        EXPECT_EQ(list->Caption, QString::fromUtf16(c.caption));
        EXPECT_EQ(QStringList(list->Columns.begin(), list->Columns.end()).join(u';'), c.columns);
        EXPECT_FALSE(list->Stored);
    }
    const auto exciseList = NewRateList(kExciseKind, nullptr);
    auto* excise = dynamic_cast<TAkcizList*>(exciseList.get());
    ASSERT_TRUE(excise);
    EXPECT_EQ(excise->MultiplierColumn, u"MULT"_s);
    EXPECT_EQ(excise->SpecialMarksColumn, u"SPETCMAR"_s);
    for (int kind : {1, 13, -1})
        EXPECT_FALSE(NewRateList(kind, nullptr)) << kind;
}

TEST_F(BaseListTest, Create_TokensCutToTenMissingOnesEmpty) {
    TBaseList list(nullptr, u"STAVKA_LONGER;PRIZNAK"_s, {}, u";;;;;;;PRF;EXTRA"_s,
                   u"Короткое название вида;PRIM"_s);
    EXPECT_EQ(list.Caption, u"Короткое название вида"_s);
    EXPECT_EQ(list.Columns[0], u"PRIM"_s);
    EXPECT_EQ(list.Columns[4], u"STAVKA_LON"_s);
    EXPECT_EQ(list.Columns[5], u"PRIZNAK"_s);
    EXPECT_EQ(list.Columns[27], u"PRF"_s);  // a ninth token is no column
    for (int i : {1, 2, 3, 6, 11, 12, 19, 20, 26})
        EXPECT_TRUE(list.Columns[size_t(i)].isEmpty()) << i;
}

TEST_F(BaseListTest, Fill_WithoutTableOneItemOfTheConstants) {
    // The Part's specs: every kind gives a zero rate "on value"; VAT on export has no table.
    for (int kind : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(fill(kind, nullptr, u"0101100000"_s), QStringList{u"0%|+0%|>0%|B||0|||Базовая ставка"_s});
    }
    // Tokens that are no column of the table: a number reads as itself, a word as 0, a sign token is the
    // sign code, an empty token empty. Without a table every sign is "%".
    TSouz* bare = tariff(kExportDuties, {{"OT", 'C', 10, 0}, {"DO", 'C', 10, 0}},
                         {{{"OT", u"0101000000"_s}, {"DO", u"0101999999"_s}}});
    struct Case {
        const char16_t* spec;
        const char16_t* fromTable;
        const char16_t* withoutTable;
    } cases[] = {
        {u"5;Е;1.5;Л;2;Ш;CODE;PRF", u"5Е|+1.5Л|>2Ш|BLP||0|||Базовая ставка",
         u"5%|+1.5%|>0%|BP||0|||Базовая ставка"},
        {u"abc;;0;%;;;;", u"0%|+0%|>0%|B||0|||Базовая ставка", u"0%|+0%|>0%|B||0|||Базовая ставка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.spec).toStdString());
        TTaxList list(nullptr, QString::fromUtf16(c.spec), {}, {}, u"Пошлина;PRIM;PRIM_ALT;GT;FIZED"_s);
        list.Fill(kDutyKind, bare, *signs, {}, u"0101100000"_s);
        EXPECT_EQ(briefs(list), QStringList{QString::fromUtf16(c.fromTable)});
        list.Fill(kDutyKind, nullptr, *signs, {}, u"0101100000"_s);
        EXPECT_EQ(briefs(list), QStringList{QString::fromUtf16(c.withoutTable)});
    }
    // A closed table counts as none.
    TSouz closed;
    EXPECT_EQ(fill(kDutyKind, &closed, u"0101100000"_s).size(), 1);
}

TEST_F(BaseListTest, Fill_RangesByTheRowTheSoftSeekFinds) {
    TSouz* duties = tariff(kExportDuties, kDutyFields,
                           {
                               {{"OT", u"0000000000"_s}, {"DO", u"0100000000"_s}, {"STAVKA", u"1"_s}},
                               {{"OT", u"0101000000"_s}, {"DO", u"0101999999"_s}, {"STAVKA", u"2"_s}},
                               {{"OT", u"0103000000"_s}, {"DO", u"0103999999"_s}, {"STAVKA", u"3"_s}},
                               {{"OT", u"0000000000"_s}, {"DO", u"0200000000"_s}, {"STAVKA", u"4"_s}},
                               {{"OT", u"0300000000"_s},
                                {"DO", u"0399999999"_s},
                                {"STAVKA", u"5"_s},
                                {"DATABEGIN", u"20100101"_s},
                                {"DATAEND", u"20201231"_s}},
                               {{"OT", u"0300000000"_s},
                                {"DO", u"0399999999"_s},
                                {"STAVKA", u"6"_s},
                                {"DATABEGIN", u"20210101"_s},
                                {"DATAEND", u"20991231"_s}},
                           });
    struct Case {
        const char16_t* code;
        double rate;  // -1: the base item
    } cases[] = {
        {u"0050000000", 1},   // a catch-all row at the top of the table
        {u"0101500000", 2},   // OT <= code <= DO
        {u"0101999999", 2},   // up to DO itself
        {u"0101000000", 2},   // from OT itself
        {u"0102000000", -1},  // above one range, below the next: the next row's OT is above the code
        {u"0150000000", -1},  // a catch-all row further down matches nothing
        {u"0350000000", 6},   // the row that ended in 2020 is not seen
        {u"0500000000", -1},  // above every range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString());
        const QStringList items = fill(kDutyKind, duties, QString::fromUtf16(c.code));
        if (c.rate < 0) {
            EXPECT_EQ(items, QStringList{kBaseItem});
        } else {
            ASSERT_EQ(items.size(), 1);
            EXPECT_TRUE(items[0].startsWith(num(c.rate) + u"%|"_s)) << items[0].toStdString();
        }
    }
    // On a date in 2020 the earlier row is in force.
    setTariffDay(2020, 6, 1);
    EXPECT_TRUE(fill(kDutyKind, duties, u"0350000000"_s).value(0).startsWith(u"5%|"_s));
}

TEST_F(BaseListTest, TariffDate_TheFirstOpenCargoDeclaration) {
    const rtl::DateTime may = rtl::encodeDate(2020, 5, 1);
    const rtl::DateTime june = rtl::encodeDate(2021, 6, 1);
    struct Case {
        const char* what;
        std::vector<TShownDocumentDates> shown;
        rtl::DateTime expected;  // 0: today
    } cases[] = {
        {"its rate date", {{7, june, june}, {0, may, june}, {0, june, 0}}, may},
        {"its second date when the rate date is unset", {{0, 0, june}}, june},
        {"today when both are unset", {{0, 0, 0}, {0, may, 0}}, 0},
        {"today without a cargo declaration", {{7, may, may}}, 0},
        {"today with no document open", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetShownDocumentsProvider([&c] { return c.shown; });
        EXPECT_EQ(TariffDate(), c.expected ? c.expected : rtl::currentDate());
    }
    SetShownDocumentsProvider({});
    EXPECT_EQ(TariffDate(), rtl::currentDate());
}

TEST_F(BaseListTest, Fill_ClearsWhatTheLastFillLeftOnTheSharedTable) {
    TSouz* fees =
        tariff(kFees, kFeeFields,
               {
                   {{"OT", u"0101000000"_s}, {"DO", u"0101500000"_s}, {"TYPE", u"S"_s}, {"STAVKA", u"7"_s}},
                   {{"OT", u"0101000000"_s}, {"DO", u"0101600000"_s}, {"TYPE", u"V"_s}, {"STAVKA", u"8"_s}},
               });
    EXPECT_EQ(fill(kSpecialDutyKind, fees, u"0101100000"_s).value(0).left(3), u"7%|"_s);
    EXPECT_EQ(fill(kSanitaryKind, fees, u"0101100000"_s).value(0).left(3), u"8%|"_s);
    // A filter and a scope of someone else's go too.
    fees->setFilter(u"STAVKA > 100"_s);
    fees->setScope(u"0101600000"_s, u"0101600000"_s);
    EXPECT_EQ(fill(kSpecialDutyKind, fees, u"0101100000"_s).value(0).left(3), u"7%|"_s);
}

TEST_F(BaseListTest, Fill_FeesWalkToTheFirstRowForTheCountry) {
    const auto fee = [](const char16_t* ot, const char16_t* upper, const char16_t* type,
                        const char16_t* countries, const char16_t* rate) {
        return Row{{"OT", QString::fromUtf16(ot)},       {"DO", QString::fromUtf16(upper)},
                   {"TYPE", QString::fromUtf16(type)},   {"COUNTRY", QString::fromUtf16(countries)},
                   {"STAVKA", QString::fromUtf16(rate)}, {"PLAT", u"10"_s}};
    };
    TSouz* fees = tariff(kFees, kFeeFields,
                         {
                             fee(u"0101000000", u"0101500000", u"S", u"276|250", u"10"),
                             fee(u"0101000000", u"0101600000", u"S", u"~276|250", u"11"),
                             fee(u"0101000000", u"0101700000", u"S", u"", u"12"),
                             fee(u"0101000000", u"0101750000", u"S", u"~|", u"14"),
                             fee(u"0101000000", u"0101800000", u"V", u"", u"13"),
                             fee(u"0201000000", u"0201500000", u"S", u"276", u"20"),
                             fee(u"0000000000", u"0201600000", u"S", u"", u"22"),
                             fee(u"0202000000", u"0202999999", u"S", u"", u"21"),
                         });
    TestOwner inDocument;
    inDocument.Box16 = u"643"_s;
    TestOwner outside;
    outside.Kind = -1;
    TestOwner noBox16;
    struct Case {
        const char* what;
        const char16_t* code;
        const char16_t* country;
        TRateListOwner* owner;
        std::vector<double> rates;  // of the items in order; none: the base item
    } cases[] = {
        {"a listed country", u"0101100000", u"276", &inDocument, {10, 12, 14}},
        {"another listed country", u"0101100000", u"250", &inDocument, {10, 12, 14}},
        {"a country no list names, the excluding list takes it",
         u"0101100000",
         u"643",
         &inDocument,
         {11, 12, 14}},
        {"the country is cut to three characters", u"0101100000", u"6430", &inDocument, {11, 12, 14}},
        {"outside a document every row passes", u"0101100000", u"643", &outside, {10, 11, 12, 14}},
        {"a list without an owner: every row passes", u"0101100000", u"643", nullptr, {10, 11, 12, 14}},
        {"no box 16 and no country: every row passes", u"0101100000", u"", &noBox16, {10, 11, 12, 14}},
        {"box 16 given, no country: only lists that exclude", u"0101100000", u"", &inDocument, {11, 12, 14}},
        {"the walk stops at a row above the code", u"0201100000", u"643", &inDocument, {}},
        {"the first row of the range", u"0201100000", u"276", &inDocument, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList items =
            fill(kSpecialDutyKind, fees, QString::fromUtf16(c.code), QString::fromUtf16(c.country), c.owner);
        if (c.rates.empty()) {
            EXPECT_EQ(items, QStringList{kBaseItem});
            continue;
        }
        QStringList rates;
        for (const QString& item : items)
            rates << item.section(u'|', 0, 0);
        QStringList expected;
        for (double r : c.rates)
            expected << num(r) + u'%';
        EXPECT_EQ(rates, expected);
        EXPECT_TRUE(items[0].startsWith(rates[0] + u"|+0%|>0%|B||0|10||Базовая ставка"_s))
            << items[0].toStdString();
    }
    // The sanitary fee sees its own type only, and a rate above 0 is for consignments up to 30 tonnes.
    EXPECT_EQ(fill(kSanitaryKind, fees, u"0101100000"_s, u"643"_s, &inDocument),
              QStringList{u"13%|+0%|>0%|B||0|10||при весе партии до 30 тонн"_s});
}

TEST_F(BaseListTest, Fill_MainPreferentialAndFurtherItems) {
    const Row main = {{"OT", u"0401000000"_s},
                      {"DO", u"0401999999"_s},
                      {"STAVKA", u"15"_s},
                      {"PRIZNAK", u"%"_s},
                      {"STAV_PLUS", u"0.5"_s},
                      {"PRZN_PLUS", u"Е"_s},
                      {"STAVKA_ALT", u"2"_s},
                      {"PRIZ_ALT", u"Е"_s},
                      {"CODE", u"12"_s},
                      {"PRF_PRIM", u"ТКП"_s},
                      {"PRIM", u"  льгота развивающимся странам"_s},
                      {"PRIM_ALT", QString(55, u'н')},
                      {"STAVKA_PRM", u"7.5"_s},
                      {"PRIZNAK_", u"%"_s},
                      {"CODE_PRIM", u"120"_s},
                      {"PLAT", u"20"_s},
                      {"PREDEL", u"*"_s}};
    const auto further = [](const char16_t* ot, const char16_t* limit, const char16_t* upper) {
        return Row{{"OT", QString::fromUtf16(ot)},
                   {"DO", u"0401999999"_s},
                   {"STAVKA_PRM", u"3"_s},
                   {"PRIZNAK_", u"Е"_s},
                   {"STAV_PLUS", u"1"_s},
                   {"PRZN_PLUS", u"Л"_s},
                   {"STAVKA_ALT", QString::fromUtf16(limit)},
                   {"PRIZ_ALT", u"Ш"_s},
                   {"GT", QString::fromUtf16(upper)},
                   {"PRIM", u"вторая"_s},
                   {"CODE_PRIM", u"12"_s},
                   {"PLAT", u"21"_s}};
    };
    TSouz* duties =
        tariff(kExportDuties, kDutyFields,
               {main,
                further(u"0401000000", u"0", u"F"),
                further(u"0401500000", u"9", u"F"),
                further(u"0401000000", u"4", u"T"),
                {{"OT", u"0402000000"_s}, {"DO", u"0402999999"_s}, {"STAVKA", u"0"_s}, {"PLAT", u"10"_s}}});
    const QStringList items = fill(kDutyKind, duties, u"0401100000"_s);
    const QStringList expected = {
        // The limit note is cut to 50; the limit is a lower one.
        u"15%|+0.5Е|>2Е|BLP|ТКП|12|20|*|Базовая ставка"_s,
        u"7.5%|+0%|>0%|V|ТКП|120|20||льгота развивающимся странам"_s,
        // A limit sign without a limit rate sets no limit; a row above the code gives nothing.
        u"3Е|+1Л|>0Ш|PV||12|21||вторая"_s,
        u"3Е|+1Л|<4Ш|LPV||12|21||вторая"_s,
    };
    EXPECT_EQ(items, expected);
    std::unique_ptr<TBaseList> list = NewRateList(kDutyKind, nullptr);
    list->Fill(kDutyKind, duties, *signs, {}, u"0401100000"_s);
    EXPECT_EQ(list->Items[0]->LimitNote, QString(50, u'н'));
    EXPECT_EQ(list->Items[0]->Order.Name, u"Постановление о ставках ввозных пошлин"_s);
    EXPECT_EQ(list->Items[2]->LimitNote, u"Ш"_s);
    EXPECT_EQ(list->Items[0]->RateSign.Name, u"процент"_s);
    // Without PRIM no preferential item; a row without a limit mark leaves the mark empty.
    EXPECT_EQ(fill(kDutyKind, duties, u"0402100000"_s), QStringList{u"0%|+0%|>0%|B||0|10||Базовая ставка"_s});

    // Security always has the payment code 98.
    TSouz* security =
        tariff(kSecurity, kDutyFields,
               {{{"OT", u"0401000000"_s}, {"DO", u"0401999999"_s}, {"STAVKA", u"1"_s}, {"PLAT", u"10"_s}}});
    EXPECT_EQ(fill(0, security, u"0401100000"_s), QStringList{u"1%|+0%|>0%|B||0|98||Базовая ставка"_s});
}

TEST_F(BaseListTest, Fill_ExportDutyToANonResidentPartnerOffersTheCustomsUnionItems) {
    TSouz* duties = tariff(kExportDuties, kDutyFields,
                           {{{"OT", u"0401000000"_s},
                             {"DO", u"0401999999"_s},
                             {"STAVKA", u"10"_s},
                             {"PRIZNAK", u"%"_s},
                             {"STAVKA_ALT", u"3"_s},
                             {"PRIZ_ALT", u"Е"_s},
                             {"PLAT", u"20"_s},
                             {"PREDEL", u"S"_s}}});
    TestOwner partner;
    partner.Export = true;
    partner.Prefer = u'S';
    const QString order = u"|7828|20|"_s;
    const QString nonResident =
        u"10%|+0%|>3Е|BL||0|20|S|Иностранный партнер - нерезидент таможенного союза"_s;
    EXPECT_EQ(fill(kDutyKind, duties, u"0401100000"_s, {}, &partner),
              (QStringList{nonResident, u"0%|+0%|>0%|LV|Э"_s + order +
                                            u"|Иностранный партнер - резидент таможенного союза"_s}));
    std::unique_ptr<TBaseList> list = NewRateList(kDutyKind, &partner);
    list->Fill(kDutyKind, duties, *signs, {}, u"0401100000"_s);
    const TOrderRef& ref = list->Items[1]->Order;
    EXPECT_EQ(ref.Name, u"Приказ ГТК N 866 от 15.08.02"_s);
    EXPECT_EQ(ref.ShortName, u"PR_0702"_s);
    EXPECT_EQ(ref.FileName, u"p5734"_s);

    settings().SetGr47->FillTaxUNExp->Value = true;
    EXPECT_EQ(
        fill(kDutyKind, duties, u"0401100000"_s, {}, &partner),
        (QStringList{
            nonResident,
            u"10%|+0%|>3Е|LV|Э"_s + order +
                u"S|Иностранный партнер - резидент таможенного союза (Условное Начисление, преференция \"Э\")"_s,
            u"10%|+0%|>3Е|LV|Ю"_s + order +
                u"S|Иностранный партнер - резидент таможенного союза (Условное Начисление, преференция \"Ю\")"_s}));

    // Otherwise the duty is the base rate alone.
    TestOwner import = partner;
    import.Export = false;
    TestOwner member = partner;
    member.Prefer = u' ';
    for (TestOwner* owner : {&import, &member}) {
        const QStringList items = fill(kDutyKind, duties, u"0401100000"_s, {}, owner);
        EXPECT_EQ(items, QStringList{u"10%|+0%|>3Е|BL||0|20|S|Базовая ставка"_s});
    }
    EXPECT_EQ(fill(3, duties, u"0401100000"_s, {}, &partner).size(), 1);
}

TEST_F(BaseListTest, Fill_ExciseMarksAndVat) {
    std::vector<xbase::FieldSpec> fields = kDutyFields;
    fields.push_back({"MULT", 'L', 1, 0});
    fields.push_back({"SPETCMAR", 'L', 1, 0});
    fields.push_back({"STAVKA_", 'N', 10, 4});
    TSouz* excise = tariff(kExcise, fields,
                           {{{"OT", u"2203000000"_s},
                             {"DO", u"2203999999"_s},
                             {"STAVKA", u"5"_s},
                             {"PRIZNAK", u"Е"_s},
                             {"MULT", u"T"_s},
                             {"SPETCMAR", u"F"_s}},
                            {{"OT", u"2203000000"_s},
                             {"DO", u"2203999999"_s},
                             {"STAVKA_", u"6"_s},
                             {"PRIZNAK_", u"Е"_s},
                             {"MULT", u"F"_s},
                             {"SPETCMAR", u"T"_s}}});
    std::unique_ptr<TBaseList> list = NewRateList(kExciseKind, nullptr);
    list->Fill(kExciseKind, excise, *signs, {}, u"2203100000"_s);
    ASSERT_EQ(briefs(*list), (QStringList{u"5Е|+0%|>0%|B||0|||Базовая ставка"_s, u"6Е|+0%|>0%|V||0|||"_s}));
    const auto& first = dynamic_cast<const TAkcizItemInfo&>(*list->Items[0]);
    const auto& second = dynamic_cast<const TAkcizItemInfo&>(*list->Items[1]);
    EXPECT_TRUE(first.Multiplier);
    EXPECT_FALSE(first.SpecialMarks);
    EXPECT_FALSE(second.Multiplier);
    EXPECT_TRUE(second.SpecialMarks);
    // A table without the mark columns reads them false.
    TSouz* plain = tariff(kExcise, kDutyFields,
                          {{{"OT", u"2203000000"_s}, {"DO", u"2203999999"_s}, {"STAVKA", u"5"_s}}});
    list->Fill(kExciseKind, plain, *signs, {}, u"2203100000"_s);
    ASSERT_EQ(list->Items.size(), 1u);
    EXPECT_FALSE(dynamic_cast<const TAkcizItemInfo&>(*list->Items[0]).Multiplier);

    // VAT: the rate is on value whatever the row says; its preference code is PRF900.
    TSouz* vat = tariff(
        kVat, {{"OT", 'C', 10, 0}, {"DO", 'C', 10, 0}, {"STAVKA", 'N', 6, 2}, {"PRF900", 'C', 4, 0}},
        {{{"OT", u"0401000000"_s}, {"DO", u"0401999999"_s}, {"STAVKA", u"10"_s}, {"PRF900", u"НДС1"_s}}});
    EXPECT_EQ(fill(kVatKind, vat, u"0401100000"_s), QStringList{u"10%|+0%|>0%|B|НДС1|0|||Базовая ставка"_s});
    std::unique_ptr<TBaseList> vatList = NewRateList(kVatKind, nullptr);
    vatList->Fill(kVatKind, vat, *signs, {}, u"0401100000"_s);
    EXPECT_TRUE(dynamic_cast<TNdsItemInfo*>(vatList->Items.at(0).get()));
}

TEST_F(BaseListTest, FillWithAddCodes_CodeAndAdditionalCodeTogether) {
    std::vector<xbase::FieldSpec> fields = kDutyFields;
    fields.push_back({"OT_ADD", 'C', 2, 0});
    fields.push_back({"DO_ADD", 'C', 2, 0});
    const auto row = [](const char16_t* ot, const char16_t* otAdd, const char16_t* upper,
                        const char16_t* upperAdd, const char16_t* rate) {
        return Row{{"OT", QString::fromUtf16(ot)},
                   {"OT_ADD", QString::fromUtf16(otAdd)},
                   {"DO", QString::fromUtf16(upper)},
                   {"DO_ADD", QString::fromUtf16(upperAdd)},
                   {"STAVKA", QString::fromUtf16(rate)}};
    };
    TSouz* excise = tariff(kExcise, fields,
                           {
                               row(u"0000000000", u"00", u"0100000000", u"99", u"9"),
                               row(u"0000000000", u"00", u"2100000000", u"00", u"8"),
                               row(u"0000000000", u"01", u"2150000000", u"99", u"7"),
                               row(u"2203000100", u"01", u"2203000100", u"05", u"1"),
                               row(u"2203000100", u"06", u"2203000100", u"09", u"2"),
                               row(u"2204000000", u"05", u"2204999999", u"99", u"3"),
                           },
                           "DO+DO_ADD");
    struct Case {
        const char* what;
        const char16_t* code;
        const char16_t* addCode;
        const char16_t* item;  // empty: the base item
    } cases[] = {
        {"a catch-all row at the top", u"0050000000", u"01", u"9%|"},
        {"a catch-all row further down", u"2000000000", u"00", u""},
        {"zeros in OT alone make no catch-all", u"2120000000", u"05", u"7%|"},
        {"the additional code chooses the row", u"2203000100", u"03", u"1%|"},
        {"the next additional-code range", u"2203000100", u"07", u"2%|"},
        {"above every additional-code range", u"2203000100", u"10", u""},
        {"the key is cut to twelve characters", u"2203000100", u"0399", u"1%|"},
        // The joined OT is not above the key, but OT_ADD alone is above the additional code: the row
        // found does not match and the main item comes from the constants.
        {"the parts are compared one by one", u"2204100000", u"03", u"0%|+0%|>0%|B|"},
    };
    std::unique_ptr<TBaseList> list = NewRateList(kExciseKind, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->FillWithAddCodes(kExciseKind, excise, *signs, {}, QString::fromUtf16(c.addCode),
                               QString::fromUtf16(c.code));
        const QStringList items = briefs(*list);
        ASSERT_EQ(items.size(), 1);
        const QString item = QString::fromUtf16(c.item);
        if (item.isEmpty())
            EXPECT_EQ(items[0], kBaseItem);
        else
            EXPECT_TRUE(items[0].startsWith(item)) << items[0].toStdString();
    }
}

TEST_F(BaseListTest, Fill_TableErrorsPassWithTheItemsAddedSoFar) {
    // A type column of numbers cannot be compared with the type letter: nothing is read.
    TSouz* fees =
        tariff(kFees, {{"OT", 'C', 10, 0}, {"DO", 'C', 10, 0}, {"TYPE", 'N', 1, 0}, {"STAVKA", 'N', 6, 2}},
               {{{"OT", u"0101000000"_s}, {"DO", u"0101999999"_s}, {"TYPE", u"1"_s}, {"STAVKA", u"5"_s}}});
    std::unique_ptr<TBaseList> list = NewRateList(kSpecialDutyKind, nullptr);
    EXPECT_ANY_THROW(list->Fill(kSpecialDutyKind, fees, *signs, {}, u"0101100000"_s));
    EXPECT_EQ(briefs(*list), QStringList{kBaseItem});

    // A table cut short after its first rows fails on the walk past them: the items read stay.
    std::vector<Row> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back({{"OT", u"0401000000"_s},
                        {"DO", u"0401999999"_s},
                        {"STAVKA", QString::number(i + 1)},
                        {"STAVKA_PRM", QString::number(i + 1)}});
    TSouz* duties = tariff(kExportDuties, kDutyFields, rows);
    const std::string path = dir.file("EXP_MAY.DBF");
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
    list = NewRateList(kDutyKind, nullptr);
    EXPECT_ANY_THROW(list->Fill(kDutyKind, duties, *signs, {}, u"0401100000"_s));
    EXPECT_EQ(list->Items.size(), 2u);
}

}  // namespace
