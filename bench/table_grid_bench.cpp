// The table grid over a table of 1,000,000 records: a hundred one-row scrolls, a prefix scope and a jump
// to the end, each done at the start of the table and at its end. The grid never loads the table, so what
// it costs at the end must be what it costs at the start: each pair is listed side by side.
#include "platform/widgets/ApolloGrid.h"

#include "platform/vcl/Dataset.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kRecords = 1000000;

std::string nameOf(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "N%07d", i);
    return buf;
}

// The table, made once: NAME "N0000001" … "N1000000" in record order, with the tag NAME.
const std::string& folder() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "table-grid-bench.XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        const std::string path = tmpl + "/GOODS.DBF";
        sx_CreateNew(path, "", xbase::kDriverCdx, 2);
        sx_CreateField("NAME", "C", 10, 0);
        sx_CreateField("QTY", "N", 8, 2);
        sx_CreateExec();
        sx_Use(path, "", xbase::kOpenExclusive, xbase::kDriverCdx);
        for (int i = 1; i <= kRecords; ++i) {
            sx_AppendBlank();
            const std::string name = nameOf(i);
            sx_Replace("NAME", xbase::kReplaceText, std::string_view(name));
            sx_Replace("QTY", xbase::kReplaceDouble, double(i % 1000));
        }
        sx_IndexTag("", "NAME", "NAME", 0, false, "");
        sx_Close();
        return tmpl;
    }();
    return dir;
}

// A grid of twenty rows over the table, shared, in NAME order, as a reference-book window shows it.
struct GridOnTable {
    GridOnTable() {
        table.setDatabaseName(QString::fromStdString(folder()));
        table.setTableName(QStringLiteral("GOODS.DBF"));
        table.open();
        table.setIndexName(QStringLiteral("NAME"));
        grid = std::make_unique<TApolloGrid>(&form);
        grid->resize(400, 20 * 23 + 24);
        grid->Columns().AddColumn(QStringLiteral("NAME"));
        grid->Columns().AddColumn(QStringLiteral("QTY"));
        grid->SetTable(&table);
        grid->SetScope(QString());
    }
    ~GridOnTable() {
        grid.reset();
        table.close();
    }
    QWidget form;
    vcl::TableDataset table;
    std::unique_ptr<TApolloGrid> grid;
};

// A hundred one-row scrolls down, from the top or from a hundred rows before the last screen.
void scrolls(benchmark::State& state, bool atEnd) {
    GridOnTable g;
    const int start = atEnd ? g.grid->MaxTopRow() - 100 : 1;
    for (auto _ : state) {
        state.PauseTiming();
        g.grid->SetTopRow(start);
        state.ResumeTiming();
        for (int step = 1; step <= 100; ++step)
            g.grid->SetTopRow(start + step);
        benchmark::DoNotOptimize(g.grid->TopRec());
    }
}

void BM_HundredScrollsAtTheStart(benchmark::State& state) {
    scrolls(state, false);
}
void BM_HundredScrollsAtTheEnd(benchmark::State& state) {
    scrolls(state, true);
}

// A scope of the ten records whose names begin with the prefix, near the start or near the end.
void scope(benchmark::State& state, bool atEnd) {
    GridOnTable g;
    const QString prefix = QString::fromStdString(nameOf(atEnd ? kRecords - 10 : 10)).left(7);
    for (auto _ : state) {
        g.grid->SetScope(prefix);
        benchmark::DoNotOptimize(g.grid->RowCount());
        state.PauseTiming();
        g.grid->SetScope(QString());
        state.ResumeTiming();
    }
}

void BM_ScopeAtTheStart(benchmark::State& state) {
    scope(state, false);
}
void BM_ScopeAtTheEnd(benchmark::State& state) {
    scope(state, true);
}

// From the top to the last screen, and from the last screen to the top.
void BM_JumpToTheEnd(benchmark::State& state) {
    GridOnTable g;
    for (auto _ : state) {
        state.PauseTiming();
        g.grid->SetTopRow(1);
        state.ResumeTiming();
        g.grid->SetTopRow(g.grid->MaxTopRow());
        benchmark::DoNotOptimize(g.grid->TopRec());
    }
}
void BM_JumpToTheStart(benchmark::State& state) {
    GridOnTable g;
    for (auto _ : state) {
        state.PauseTiming();
        g.grid->SetTopRow(g.grid->MaxTopRow());
        state.ResumeTiming();
        g.grid->SetTopRow(1);
        benchmark::DoNotOptimize(g.grid->TopRec());
    }
}

BENCHMARK(BM_HundredScrollsAtTheStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredScrollsAtTheEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScopeAtTheStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScopeAtTheEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpToTheStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpToTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
