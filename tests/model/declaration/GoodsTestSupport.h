// The cargo declaration of the goods-item tests: a document of its own kind with the declaration's
// answers set by the test, its goods items the real ones, the payment books of the box tests and the
// units of tests/fixtures/boxes/g21.
#pragma once

#include "../boxes/PaymentBookSupport.h"
#include "core/data/MyGlobalValues.h"
#include "core/data/NsiTables.h"
#include "model/boxes/Declaration.h"
#include "model/declaration/AdditionList.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/GraphMain.h"
#include "model/tree/MemoValue.h"
#include "refdata/tariff/Ranges.h"

#include <memory>

namespace goodstest {

using namespace Qt::Literals::StringLiterals;

class TestDeclaration : public TArcDocument, public TDeclaration {
  public:
    explicit TestDeclaration(uint8_t kind = 0) : TArcDocument(kind, u"TestDeclaration"_s) {}

    TArcAddition* CreateItem() override { return new TAdditionList(this); }
    bool IsImport() override { return Import; }
    bool IsExport() override { return !Import; }
    bool IsTransit() override { return false; }
    int ModeCode() override { return Mode; }
    TValue* DocNumberValue() override { return Number; }

    void SetDeclState(uint8_t state) override { State = state; }
    bool HoldsBox47Rows() const override { return false; }
    TPenalty* PaymentLines(int) const override { return nullptr; }
    void RecalcPayments(bool) override {}
    TValute* MainCurrency() const override { return nullptr; }
    TGraphParent* FirstGoodsItem() const override { return ItemCount() > 0 ? Item(1) : nullptr; }
    double TotalCustomsValue() const override { return TotalValue; }
    void SetKeyBCounted(bool) override {}

    bool AllowsConditionalPayment() const override { return Relief; }
    bool IsProcedure41() const override { return false; }
    QString Country15Code() const override { return Country15; }
    QString Country11Code() const override { return Country15; }
    TValute* InvoiceCurrency() const override { return Invoice; }
    QString RegimePaymentFeature() const override { return RPriz; }

    TAdditionList* item(int n) { return static_cast<TAdditionList*>(Item(n)); }
    void prepare(int items) {
        while (ItemCount() < items)
            InsertItem(0, ItemCount() + 1);
    }

    bool Import = true;
    bool Relief = false;
    int Mode = 0;
    double TotalValue = 0;
    QString Country15 = u"276"_s;
    QString RPriz;
    TValute* Invoice = nullptr;
    TValue* Number = nullptr;  // the document number value, when the test gives one
    uint8_t State = 0;
};

// A rate sign: blank or "%" a rate on value, any other code euro per one of the unit.
inline TRateSign rateSign(const QString& code, const QString& unit = {}) {
    TRateSign s;
    s.Code = code.isEmpty() ? u"%"_s : code;
    s.ShownQty = 1;
    if (s.Code != u"%"_s) {
        s.Currency = u"978"_s;
        s.CurrencyQty = 1;
        s.ShownUnit = unit;
    }
    return s;
}

// A rate item: main rate and sign (blank: on value), unit, own payment code.
inline std::unique_ptr<TBaseItem> makeRate(double rate, const QString& sign = {}, const QString& unit = {},
                                           const QString& code = {}) {
    auto r = std::make_unique<TTaxItemInfo>();
    r->Rate = rate;
    r->RateSign = rateSign(sign, unit);
    r->PaymentCode = code;
    return r;
}

// Puts the rate as the only and chosen one of the kind.
inline void chooseRate(TAdditionList& item, int kind, std::unique_ptr<TBaseItem> rate) {
    TRanges& ranges = item.Ranges();
    TBaseList* list = ranges.List(kind);
    list->Items.clear();
    list->Items.push_back(std::move(rate));
    ranges.Chosen[size_t(kind)] = 0;
}

// The stored fields of an archive table (slot 1 the header, 2 the goods) below the node, goods items
// left out, each once, upper case, memo values marked.
inline void collectFields(const TGraphParent* node, int slot, QStringList& names, QStringList& memos) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TGraphParent* child = node->Child(i);
        if (dynamic_cast<const TAdditionNode*>(child))
            continue;
        if (const auto* field = dynamic_cast<const TGraphMain*>(child);
            field && child->GetArchiveIndex() == slot)
            if (const QString name = field->StoredFieldName().toUpper();
                !name.isEmpty() && !name.startsWith(u'_') && !names.contains(name)) {
                names << name;
                if (dynamic_cast<const TMemValue*>(child))
                    memos << name;
            }
        collectFields(child, slot, names, memos);
    }
}

// Every stored field of table 2 below the node, in tree order, upper case, each once; memo values marked.
inline void collectItemFields(const TGraphParent* node, QStringList& names, QStringList& memos) {
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TGraphParent* child = node->Child(i);
        if (const auto* field = dynamic_cast<const TGraphMain*>(child);
            field && child->GetArchiveIndex() == 2) {
            QString name = field->StoredFieldName();
            while (!name.isEmpty() && name[0].isDigit())
                name.remove(0, 1);
            // A letter-code field a currency box derives ("_" first) is no field of a real table.
            if (!name.isEmpty() && !name.startsWith(u'_') && !names.contains(name)) {
                names << name;
                if (dynamic_cast<const TMemValue*>(child))
                    memos << name;
            }
        }
        collectItemFields(child, names, memos);
    }
}

// The goods item's three archive tables in the folder, opened: table 2 with a text field (or a memo) for
// every field the item stores there, table 3 the back-sheet table ordered by OBTYPE, table 4 the box 47
// rows ordered by item key. Extra fields of table 2 are fields an older item record held.
inline TWorkAreaSet openItemTables(const treetest::TempDir& dir, const TAdditionList& item,
                                   const QStringList& extraFields = {}) {
    QStringList names, memos;
    collectItemFields(&item, names, memos);
    names << extraFields;
    std::vector<xbase::FieldSpec> specs;
    for (const QString& f : names)
        specs.push_back({f.toStdString(), memos.contains(f) ? 'M' : 'C', memos.contains(f) ? 10 : 40, 0});
    const std::string t2 = dir.file("ARCH_2.DBF");
    treetest::makeTable(t2, specs, {{}});
    const std::string t3 = dir.file("ARCH_3.DBF");
    treetest::makeFixtureTable("archob.txt", t3, "boxes/w63");
    const std::string t4 = dir.file("ARCH_4.DBF");
    std::vector<xbase::FieldSpec> rows{{"FKOD_ARC", 'C', 6, 0}, {"N_TOV", 'C', 3, 0}};
    for (const char* f : {"FV47A_", "FV47KB_", "FV47E_", "FVV47D0_", "FPRZN_47B_"})
        rows.push_back({f, 'C', 10, 0});
    for (const char* f : {"FV47B_", "FV47C_", "FV47D_", "AV47D_"})
        rows.push_back({f, 'N', 17, 6});
    treetest::makeTable(t4, rows, {});
    const int16_t a2 = treetest::openTable(t2);
    const int16_t a3 = treetest::openTable(t3, "OBTYPE", "FKOD_ARC+STRZERO(N_TOV,3)+PR_GR+D_GR");
    const int16_t a4 = treetest::openTable(t4, "NOM_P", "FKOD_ARC+N_TOV");
    return TWorkAreaSet{0, a2, a3, a4, 0, 0, 0};
}

class GoodsTest : public paytest::PaymentBookTest {
  protected:
    void SetUp() override {
        PaymentBookTest::SetUp();
        makeBook("KOD_PLAT");
        makeBook("PRIZEURO");
        makeBudgetBook();
        makeCurrencyBooks();
        const std::string path = dir.file("ED_IZM2.DBF");
        treetest::makeFixtureTable("ED_IZM2.txt", path, "boxes/g21");
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEUNITS", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        sx_Select(before);
        DefaultPaymentMethod() = u"БН"_s;
        MyGlobal() = {};
    }
    // The tables a refresh of the tariff ranges opens, without rows: the rate tables of every payment
    // kind, the measure tables, the dual-use list and the books of tests/fixtures/tariff the lists read.
    // A commodity code of 9 characters then finds the base item of every kind.
    void makeTariffTables() {
        const std::vector<xbase::FieldSpec> fields = {
            {"OT", 'C', 10, 0},        {"DO", 'C', 10, 0},         {"OT_ADD", 'C', 4, 0},
            {"DO_ADD", 'C', 4, 0},     {"TYPE", 'C', 1, 0},        {"COUNTRY", 'C', 40, 0},
            {"STAVKA", 'N', 10, 4},    {"PRIZNAK", 'C', 1, 0},     {"STAV_PLUS", 'N', 10, 4},
            {"PRZN_PLUS", 'C', 1, 0},  {"STAVKA_ALT", 'N', 10, 4}, {"PRIZ_ALT", 'C', 1, 0},
            {"CODE", 'N', 5, 0},       {"PRF_PRIM", 'C', 4, 0},    {"PRIM", 'C', 60, 0},
            {"STAVKA_PRM", 'N', 10, 4}, {"PRIZNAK_", 'C', 1, 0},   {"CODE_PRIM", 'N', 5, 0},
            {"STAVKA_", 'N', 10, 4},   {"PLAT", 'C', 2, 0},        {"MULT", 'L', 1, 0},
            {"SPETCMAR", 'L', 1, 0},   {"DATABEGIN", 'D', 8, 0},   {"DATAEND", 'D', 8, 0},
        };
        for (int nsi : {NsiImportDuties, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 24, 25, 27, 28, 31}) {
            const std::string path = dir.file(NsiFileName(nsi).toStdString());
            treetest::makeTable(path, fields, {});
            indexTable(path, "DO", "DO");
        }
        for (const auto& [name, key] : {std::pair{"NAMEORD", "CODE"}, std::pair{"BEZ_NAME", "NOM"}}) {
            const std::string path = dir.file(std::string(name) + ".DBF");
            treetest::makeFixtureTable((std::string(name) + ".txt").c_str(), path, "tariff");
            indexTable(path, key, key);
        }
    }

  private:
    static void indexTable(const std::string& path, const char* tag, const char* key) {
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKETARIFF", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_SetTranslate(true);
        sx_IndexTag({}, tag, key, 0, false, {});
        sx_Close();
        sx_Select(before);
    }

  protected:
    void TearDown() override {
        MyGlobal() = {};
        PaymentBookTest::TearDown();
    }
};

}  // namespace goodstest
