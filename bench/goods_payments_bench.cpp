// Goods payments benchmark: recalculating the payments of every goods item of a cargo declaration with
// 10 and with 100 goods items in one run, so that a step that grows with the square of the items shows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "model/boxes/Declaration.h"
#include "model/declaration/AdditionList.h"
#include "model/documents/AmountValue.h"
#include "model/documents/ArcDocument.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "refdata/tariff/Ranges.h"

namespace {

class BenchDeclaration : public TArcDocument, public TDeclaration {
  public:
    BenchDeclaration() : TArcDocument(0, QStringLiteral("BenchDeclaration")) {}
    TArcAddition* CreateItem() override { return new TAdditionList(this); }
    bool IsImport() override { return true; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
    int ModeCode() override { return 10; }
    void SetDeclState(uint8_t) override {}
    bool HoldsBox47Rows() const override { return true; }
    TPenalty* PaymentLines(int) const override { return nullptr; }
    void RecalcPayments(bool) override {}
    TValute* MainCurrency() const override { return nullptr; }
    TGraphParent* FirstGoodsItem() const override { return ItemCount() > 0 ? Item(1) : nullptr; }
    double TotalCustomsValue() const override { return 1000.0 * ItemCount(); }
    void SetKeyBCounted(bool) override {}
    bool AllowsConditionalPayment() const override { return false; }
    bool IsProcedure41() const override { return false; }
    QString Country15Code() const override { return QStringLiteral("276"); }
    QString Country11Code() const override { return QStringLiteral("276"); }
    TValute* InvoiceCurrency() const override { return nullptr; }
};

// The books a payment line reads, empty: codes are looked up and not found.
void makeBooks(const QString& folder) {
    const std::string base = folder.toStdString();
    auto make = [&](const char* name, const std::vector<xbase::FieldSpec>& fields) {
        const std::string path = base + name;
        xbase::Table::create(path, fields, xbase::TableKind::Fox);
        const int before = sx_WorkArea({});
        sx_Use(path, "MAKEBOOK", xbase::kOpenExclusive, xbase::kDriverCdx);
        sx_IndexTag({}, "KOD", "KOD", 0, false, {});
        sx_Close();
        sx_Select(before);
    };
    make("KOD_PLAT.DBF",
         {{"KOD", 'C', 2, 0}, {"STROKA", 'N', 2, 0}, {"KRNAIM", 'C', 30, 0}, {"PR_PLAT", 'C', 1, 0}});
    make("BUDKLAS.DBF", {{"KOD", 'C', 20, 0}, {"PLAT", 'C', 30, 0}, {"STROKA", 'C', 20, 0}});
    make("PRIZEURO.DBF", {{"KOD", 'C', 1, 0}, {"NAME", 'C', 25, 0}, {"EDIZM", 'C', 3, 0}});
    make("ED_IZM2.DBF", {{"KOD", 'C', 3, 0},
                         {"NAME", 'C', 30, 0},
                         {"KRNAIM", 'C', 10, 0},
                         {"KOD_BAZ_ED", 'C', 3, 0},
                         {"KOLED", 'N', 10, 3}});
    make("USERVAL.DBF", {{"KOD", 'C', 3, 0}, {"KRNAIM", 'C', 20, 0}, {"BUK", 'C', 3, 0}});
}

void choose(TAdditionList& item, int kind, double rate) {
    std::unique_ptr<TBaseItem> r = NewRateItem(kind);
    r->Rate = rate;
    TRanges& ranges = item.Ranges();
    TBaseList* list = ranges.List(kind);
    list->Items.clear();
    list->Items.push_back(std::move(r));
    ranges.Chosen[size_t(kind)] = 0;
}

// Memory well past the processor's caches, written over between passes of the cold count.
void evictCaches() {
    static std::vector<char> other(std::size_t(96) << 20);
    for (std::size_t i = 0; i < other.size(); i += 64)
        ++other[i];
    benchmark::DoNotOptimize(other.data());
}

// Every goods item of a declaration of state.range(0) items recalculated per iteration. Warm: pass after
// pass, so that 10 items stay in the caches and 100 do not. Cold: the caches emptied before each pass (not
// timed), as when the program recalculates after other work; both counts then read their items from memory.
void recalculateAllGoodsItems(benchmark::State& state, bool cold) {
    QTemporaryDir dir;
    const QString folder = StoredFolder(dir.path());
    DbfDir = WorkDir = SharedFolderPath = folder;
    makeBooks(dir.path() + QStringLiteral("/"));
    QObject owner;
    CreateNsiBases(&owner);
    {
        BenchDeclaration doc;
        const int items = int(state.range(0));
        for (int n = 1; n <= items; ++n) {
            doc.InsertItem(0, n);
            TAdditionList* item = static_cast<TAdditionList*>(doc.Item(n));
            item->CustomsPrice()->Current()->SummaVal()->SetAsFloat(1000 + n);
            item->Net()->SetAsFloat(10);
            for (const auto& [kind, rate] :
                 {std::pair{2, 10.0}, {3, 1.0}, {7, 5.0}, {9, 3.0}, {11, 0.1}, {12, 1.0}})
                choose(*item, kind, rate);
        }
        auto recalculateAll = [&] {
            for (int n = 1; n <= items; ++n)
                static_cast<TAdditionList*>(doc.Item(n))->CalculatePayments(nullptr, nullptr, nullptr);
        };
        // The first calculation of an item sets the codes of its lines, and each new code looks its
        // payment feature up in a book opened for it, at many times the cost of a recalculation; left in
        // the timed loop, it would weigh on each count by how few iterations the count gets, not by the
        // items.
        recalculateAll();
        for (auto _ : state) {
            if (cold) {
                state.PauseTiming();
                evictCaches();
                state.ResumeTiming();
            }
            recalculateAll();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * items);
    }
    CloseNsiTables();
    NsiBases = {};
}

void BM_RecalculateAllGoodsItems(benchmark::State& state) {
    recalculateAllGoodsItems(state, false);
}
BENCHMARK(BM_RecalculateAllGoodsItems)->Arg(10)->Arg(100);

void BM_RecalculateAllGoodsItemsCold(benchmark::State& state) {
    recalculateAllGoodsItems(state, true);
}
// Emptying the caches takes far longer than 10 items; a fixed count of passes keeps the run short.
BENCHMARK(BM_RecalculateAllGoodsItemsCold)->Arg(10)->Arg(100)->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
