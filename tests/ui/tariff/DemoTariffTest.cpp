// The demo folder's tariff books as the program reads them: the folder is made by the demo script, then
// every classified code of NEW.DBF finds its duty and VAT rows for today (excise where the goods bear
// it), the rate signs, units and payment kinds the rows name are there, the amounts come out of the
// signs as a declarant works them out, and the classifier search finds the codes by their digits.
#include "ui/tariff/FastFind.h"

#include "core/base/ProgramPaths.h"
#include "core/data/CommonTables.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "model/tree/SpravValue.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "refdata/tariff/PaymentKindGroups.h"
#include "refdata/tariff/Ranges.h"
#include "refdata/tariff/RateCalc.h"
#include "support/MadeDemoFolder.h"
#include "support/TreeTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The payment kinds of the fees the typed table serves.
constexpr int kDumpingDuty = 6;
constexpr int kSanitaryFee = 9;
constexpr int kContractFee = 11;

// A goods item of a cargo declaration, as far as the tariff asks: the countries of origin and of box 16.
struct DeclarationGoods : TRateListOwner {
    QString Country;
    int RateDocumentKind() const override { return 0; }
    bool RateDocumentIsExport() const override { return false; }
    QString RateBox16Country() const override { return Country; }
    QChar RateBox17Prefer() const override { return u' '; }
    QString RateBox34Country() const override { return Country; }
};

class DemoTariffTest : public ::testing::Test {
  protected:
    // The demo script takes a while: one folder serves every case.
    static void SetUpTestSuite() {
        demo_ = new treetest::TempDir;
        error_ = testsupport::layDemoFolder(demo_->folder());
        made_ = error_.empty();
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(made_) << error_;
        saved_ = {DbfDir, WorkDir, SharedFolderPath};
        WorkDir = StoredFolder(demo_->folder());
        DbfDir = WorkDir + u"DBF\\"_s;
        SharedFolderPath = WorkDir;
        MyGlobal().DeclDate = 0;
        CreateNsiBases(&owner_);
        ResetPaymentKindGroups();
        sx_SetSoftSeek(true);
    }
    void TearDown() override {
        if (saved_.isEmpty())
            return;
        sx_SetSoftSeek(false);
        ResetPaymentKindGroups();
        CloseNsiTables();
        NsiBases = {};
        xbase::workAreas().closeAll();
        DbfDir = saved_[0];
        WorkDir = saved_[1];
        SharedFolderPath = saved_[2];
    }

    // The nine-digit codes of the classifier, in code order.
    static QStringList classifiedCodes() {
        QStringList codes;
        TSouz* table = OpenNsiTable(NsiClassifier, false);
        for (table->first(); !table->eof(); table->next())
            if (const QString code = table->FieldAsTrimString(u"KOD"_s).trimmed(); code.size() == 9)
                codes << code;
        return codes;
    }
    // The rates of a goods item imported from the country on today's date, with or without the additional
    // code.
    std::unique_ptr<TRanges> importRates(const QString& code, const QString& addCode = {},
                                         const QString& country = u"276"_s) {
        goods_.Country = country;
        auto ranges = std::make_unique<TRanges>(&goods_);
        if (addCode.isEmpty())
            ranges->Refresh(code, country, false, true, country);
        else
            ranges->RefreshWithAddCodes(code, addCode, false, true, country, country);
        return ranges;
    }
    // The first item of a kind, read from a row of its table (not the base rate put in for a miss).
    static const TBaseItem& found(const TRanges& ranges, int kind) {
        static const std::unique_ptr<TBaseItem> none = NewRateItem(2);
        const TBaseList* list = ranges.List(kind);
        if (!list || list->Items.empty() || !(list->Items.front()->Flags & nfBase)) {
            ADD_FAILURE() << "no row of payment kind " << kind;
            return *none;
        }
        return *list->Items.front();
    }
    static bool hasRow(const TRanges& ranges, int kind) {
        const TBaseList* list = ranges.List(kind);
        return list && !list->Items.empty() && (list->Items.front()->Flags & nfBase);
    }

    static treetest::TempDir* demo_;
    static bool made_;
    static std::string error_;
    QStringList saved_;
    QObject owner_;
    DeclarationGoods goods_;
};
treetest::TempDir* DemoTariffTest::demo_ = nullptr;
bool DemoTariffTest::made_ = false;
std::string DemoTariffTest::error_;

TEST_F(DemoTariffTest, EveryClassifiedCodeHasItsDutyAndVatRowsForToday) {
    const QStringList codes = classifiedCodes();
    EXPECT_GE(codes.size(), 200);
    QSet<QString> chapters;
    for (const QString& code : codes) {
        chapters.insert(code.left(2));
        for (const QString& addCode : {QString(), u"000"_s}) {
            const std::unique_ptr<TRanges> rates = importRates(code, addCode);
            EXPECT_TRUE(hasRow(*rates, rkDuty)) << code.toStdString() << " " << addCode.toStdString();
            EXPECT_TRUE(hasRow(*rates, rkVat)) << code.toStdString() << " " << addCode.toStdString();
        }
    }
    EXPECT_GE(chapters.size(), 8);
    // A code the classifier lacks gets the base rate only.
    const std::unique_ptr<TRanges> unknown = importRates(u"010121000"_s);
    EXPECT_FALSE(hasRow(*unknown, rkDuty));
    EXPECT_EQ(unknown->List(rkDuty)->Items.front()->Description, u"Базовая ставка"_s);
}

TEST_F(DemoTariffTest, RatesOfDemoGoodsWithTheirSignsLimitsAndPlusRates) {
    const struct {
        const char* code;
        int kind;
        double rate;
        const char* sign;
        double limit;  // a lower bound
        const char* limitSign;
        double plus;
        const char* plusSign;
    } cases[] = {
        {"090121000", rkDuty, 8, "%", 0.16, "1", 0, "%"},        // roasted coffee: but not less than per kg
        {"090121000", rkVat, 20, "%", 0, "%", 0, "%"},
        {"220860110", rkDuty, 1, "2", 0, "", 0, ""},             // vodka: euro per litre
        {"220860110", rkExcise, 600, "8", 0, "", 0, ""},         // per litre of pure alcohol
        {"220300010", rkExcise, 25, "7", 0, "", 0, ""},          // beer: per litre
        {"240220900", rkExcise, 2500, "A", 0, "", 14, "%"},      // cigarettes: per thousand and on value
        {"240220900", rkDuty, 30, "%", 3.5, "5", 0, "%"},
        {"611120900", rkVat, 10, "%", 0, "%", 0, "%"},           // babies' garments
        {"847130000", rkDuty, 0, "%", 0, "", 0, ""},
        {"870380000", rkExcise, 50, "9", 0, "", 0, ""},          // electric cars: per horsepower
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " kind " + std::to_string(c.kind));
        const std::unique_ptr<TRanges> rates = importRates(QString::fromLatin1(c.code));
        const TBaseItem& item = found(*rates, c.kind);
        EXPECT_DOUBLE_EQ(item.Rate, c.rate);
        EXPECT_EQ(item.RateSign.Code, QString::fromLatin1(c.sign));
        EXPECT_EQ(item.HasLimit(), c.limit != 0);
        EXPECT_DOUBLE_EQ(item.LimitRate, c.limit);
        EXPECT_FALSE(item.LimitIsUpper);
        if (c.limit != 0) {
            EXPECT_EQ(item.LimitSign.Code, QString::fromLatin1(c.limitSign));
        }
        EXPECT_EQ(item.HasPlus(), c.plus != 0);
        EXPECT_DOUBLE_EQ(item.PlusRate, c.plus);
        if (c.plus != 0) {
            EXPECT_EQ(item.PlusSign.Code, QString::fromLatin1(c.plusSign));
        }
    }
    // Goods without excise get the base rate of it.
    EXPECT_FALSE(hasRow(*importRates(u"090121000"_s), rkExcise));
    EXPECT_FALSE(hasRow(*importRates(u"847130000"_s), rkExcise));
}

TEST_F(DemoTariffTest, FeesOfTheTypedTableGoByTheirTypeAndCountry) {
    // Registration of a contract for every code; the anti-dumping duty on office furniture from China only.
    const std::unique_ptr<TRanges> china = importRates(u"940310510"_s, {}, u"156"_s);
    EXPECT_DOUBLE_EQ(found(*china, kContractFee).Rate, 0.1);
    EXPECT_DOUBLE_EQ(found(*china, kDumpingDuty).Rate, 15);
    EXPECT_EQ(found(*china, kDumpingDuty).PaymentCode, u"28"_s);
    EXPECT_FALSE(hasRow(*china, rkSpecialDuty));
    EXPECT_FALSE(hasRow(*china, kSanitaryFee));

    const std::unique_ptr<TRanges> germany = importRates(u"940310510"_s, {}, u"276"_s);
    EXPECT_FALSE(hasRow(*germany, kDumpingDuty));
    EXPECT_DOUBLE_EQ(found(*germany, kContractFee).Rate, 0.1);
}

TEST_F(DemoTariffTest, AmountsComeOutOfTheRateSigns) {
    // The national currency pays; a euro is 100 of it, a dollar 90.
    const TPaymentRates rates = {1, 100, 90};
    {
        // Roasted coffee worth 100000 weighing 10000 kg: 8 % gives 8000, 0.16 euro a kilogram 160000.
        const std::unique_ptr<TRanges> coffee = importRates(u"090121000"_s);
        TSelected selected;
        EXPECT_DOUBLE_EQ(CalcItem(found(*coffee, rkDuty), rates, selected, 10000, 100000, 1), 160000);
        EXPECT_EQ(selected.Component, 1);
        EXPECT_DOUBLE_EQ(selected.Amount[0], 8000);
        EXPECT_DOUBLE_EQ(CalcItem(found(*coffee, rkDuty), rates, selected, 100, 100000, 1), 8000);
        EXPECT_EQ(selected.Component, 0);
    }
    {
        // 20 thousand cigarettes worth 100000: 2500 a thousand, and 14 % of the value besides.
        const std::unique_ptr<TRanges> cigarettes = importRates(u"240220900"_s);
        TSelected selected;
        EXPECT_DOUBLE_EQ(CalcItem(found(*cigarettes, rkExcise), rates, selected, 100000, 20, 1), 50000);
        EXPECT_DOUBLE_EQ(selected.Amount[2], 14000);
    }
    {
        // 700 litres of vodka at 40 %, 280 litres of pure alcohol: 1 euro a litre, 600 a litre of alcohol.
        const std::unique_ptr<TRanges> vodka = importRates(u"220860110"_s);
        TSelected selected;
        EXPECT_DOUBLE_EQ(CalcItem(found(*vodka, rkDuty), rates, selected, 700, 700, 1), 70000);
        EXPECT_DOUBLE_EQ(CalcItem(found(*vodka, rkExcise), rates, selected, 280, 280, 1), 168000);
    }
}

TEST_F(DemoTariffTest, SignsUnitsAndPaymentKindsTheBooksNameAreThere) {
    TSouz* signs = OpenNsiTable(2, false);
    TSouz* units = OpenNsiTable(3, false);
    ASSERT_TRUE(signs->active() && units->active());
    // Every rate sign names a currency and a unit the books hold, and is quoted per a positive quantity.
    for (signs->first(); !signs->eof(); signs->next()) {
        const QString code = signs->FieldAsTrimString(u"KOD"_s).trimmed();
        SCOPED_TRACE(code.toStdString());
        EXPECT_GT(signs->FieldAsFloat(u"VISKOL"_s), 0);
        if (code == u"%"_s)
            continue;
        EXPECT_TRUE(OpenNsiTable(1, false)->seek(signs->FieldAsTrimString(u"VAL"_s).trimmed()));
        EXPECT_FALSE(UnitShortName(*units, signs->FieldAsTrimString(u"EDIZM"_s).trimmed()).isEmpty());
        EXPECT_FALSE(UnitShortName(*units, signs->FieldAsTrimString(u"VISED"_s).trimmed()).isEmpty());
    }
    // Every additional unit of the classifier is a unit of the units book.
    TSouz* classifier = OpenNsiTable(NsiClassifier, false);
    for (classifier->first(); !classifier->eof(); classifier->next()) {
        const QString unit = classifier->FieldAsTrimString(u"ED"_s).trimmed();
        if (!unit.isEmpty() && unit != u"000"_s) {
            EXPECT_FALSE(UnitShortName(*units, unit).isEmpty()) << unit.toStdString();
        }
    }
    // The payment codes of box 47 and B fall into their payment kinds, and find their budget classes.
    const struct {
        int code;
        int group;
        const char* budget;
    } kinds[] = {{10, 0, "1001"},        {11, 1, "1002"}, {12, 0, "1001"}, {20, 2, "2001"},
                 {25, 2, "2002"},        {23, 3, "2301"}, {27, 4, "2701"}, {29, 5, "2901"},
                 {28, 6, "2801"},        {84, 7, "8401"}, {37, 7, "8401"}, {32, 8, "3201"},
                 {58, 9, "5801"},        {54, 10, "5401"}, {57, 11, "5701"}, {60, 12, "6001"},
                 {99, NoPaymentKindGroup, ""}};
    for (const auto& k : kinds) {
        EXPECT_EQ(PaymentKindGroup(k.code), k.group) << k.code;
        EXPECT_EQ(FindPaymentKind(QString::number(k.code), QString()).trimmed(), QString::fromLatin1(k.budget))
            << k.code;
    }
    // Every edition of the tariff keeps the payment kinds.
    for (const bool edition2005 : {false, true}) {
        TariffEdition2005 = edition2005;
        ResetPaymentKindGroups();
        EXPECT_EQ(PaymentKindGroup(20), 2) << edition2005;
    }
    TariffEdition2005 = false;
}

TEST_F(DemoTariffTest, ClassifierSearchFindsTheCodesByTheirDigits) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    w.show();
    const auto typeDigits = [&](const QString& digits) {
        for (QChar c : digits) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w.grdFinder, &press);
        }
    };
    const auto codeHere = [&] { return w.Table()->FieldAsTrimString(u"KOD"_s).trimmed(); };
    // A heading, a subheading, then the first code below them; a digit no code has is dropped.
    typeDigits(u"2208"_s);
    EXPECT_EQ(codeHere(), u"2208"_s);
    typeDigits(u"60"_s);
    EXPECT_EQ(codeHere(), u"220860"_s);
    typeDigits(u"1"_s);
    EXPECT_EQ(codeHere(), u"220860110"_s);
    typeDigits(u"5"_s);
    EXPECT_EQ(w.SearchCB->currentText(), u"2208601"_s);
    EXPECT_EQ(codeHere(), u"220860110"_s);
    EXPECT_EQ(w.pnlCode->text(), u"   Код ТНВЭД : 220860110  Признак товара: 000"_s);

    // The full code is chosen with its additional code and name.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w.SearchCB->lineEdit(), &enter);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ChosenCode, u"220860110"_s);
    EXPECT_EQ(w.ChosenAddCode, u"000"_s);
    EXPECT_TRUE(w.ChosenName.contains(u"45,4 об.%"_s)) << w.ChosenName.toStdString();
    EXPECT_EQ(user.asked().size(), 0u);
}

TEST_F(DemoTariffTest, ClassifierSearchFindsGoodsByWords) {
    vcl::ScriptedDialogs user;
    TfrmFastFind w;
    w.show();
    w.SetKindIndex(1);
    w.SearchCB->setEditText(u"водка"_s);
    w.FindClick();
    EXPECT_EQ(w.pnlFound->text(), u"Cовпадений : 1"_s);
    EXPECT_EQ(w.Table()->FieldAsTrimString(u"KOD"_s).trimmed(), u"220860"_s);
    EXPECT_EQ(user.asked().size(), 0u);
}

}  // namespace
