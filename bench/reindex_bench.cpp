// Re-index benchmark: a table catalogue of four tables holding a million records between them, three
// tags each, rebuilt from the index catalogue the way the maintenance does it, beside the engine
// building the same tags directly, so the catalogue's share of the time shows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QString>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/base/ProgramPaths.h"
#include "core/data/Catalogues.h"
#include "core/data/Reindex.h"
#include "core/data/Souz.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"

namespace {

// Times index building over generated tables in two ways that share one set of files. The table
// and tag lists below drive everything: prepare() writes the tables from them together with the
// two catalogues that describe them, the first benchmark reads its work back out of those
// catalogues, and the second loops over the lists directly. Both call prepare() before their timed
// loop, so whichever runs first makes the data and the other finds it ready. The files lie in one
// folder of the process, which main deletes at the end.
struct BenchTable {
    const char* name;
    uint32_t rows;
};
constexpr BenchTable kTables[] = {
    {"GOODS1", 400000}, {"GOODS2", 300000}, {"GOODS3", 200000}, {"GOODS4", 100000}};
// Must equal the sum of the rows in kTables (400000 + 300000 + 200000 + 100000); nothing checks
// it, and a wrong total would falsify the items per second of both benchmarks.
constexpr uint32_t kTotalRows = 1000000;

struct BenchTag {
    const char* name;
    const char* key;
    const char* condition;
};
// The condition of PAID leaves out records whose SUMMA is 0, about one in a thousand, since SUMMA
// is drawn from 0 to 999.
constexpr BenchTag kTags[] = {{"KOD", "KOD", ""}, {"NAME", "UPPER(NAME)", ""}, {"PAID", "KOD", "SUMMA > 0"}};

// Gives exactly width characters: longer text is cut, shorter text is filled with spaces on the
// right, so "GOODS1" at width 8 gets two.
std::string padded(const std::string& text, size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// The process id in the name keeps simultaneous runs apart. The folder is made on the first call,
// even if that call is the deletion in main.
std::filesystem::path& folder() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("reindex-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Values go to fields by position. A row may be shorter than the field list, its last fields
// staying as appendBlank left them, but must not be longer, because fields[i] gives the width.
void writeRows(const std::string& path, const std::vector<xbase::FieldSpec>& fields,
               const std::vector<std::vector<std::string>>& rows) {
    xbase::Table::create(path, fields, xbase::TableKind::Fox);
    auto table = xbase::Table::open(path, xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
    for (const auto& row : rows) {
        table->appendBlank();
        for (size_t i = 0; i < row.size(); ++i)
            table->setFieldData(static_cast<int>(i), padded(row[i], static_cast<size_t>(fields[i].width)));
    }
    table->close();
}

// The tables, DBNAMES.DBF and INDEXES.DBF in one folder, made once.
void prepare() {
    static const bool done = [] {
        const std::filesystem::path& dir = folder();
        DbfDir = QString::fromStdString(dir.string()) + u'\\';
        // A fixed seed gives the same records in each run, so figures from different runs can be
        // compared.
        std::mt19937 rng(7);
        std::vector<std::vector<std::string>> catalogue, indexes;
        int ord = 0;
        for (const BenchTable& t : kTables) {
            const std::string path = (dir / (std::string(t.name) + ".DBF")).string();
            xbase::Table::create(path, {{"KOD", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"SUMMA", 'N', 12, 2}},
                                 xbase::TableKind::Fox);
            auto table = xbase::Table::open(path, xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
            for (uint32_t i = 0; i < t.rows; ++i) {
                table->appendBlank();
                // Codes have no leading zeros and are stored as text, so "10" sorts before "9".
                // Numbers repeat: GOODS1 alone draws 400000 names from 100000 possible ones.
                table->setFieldData(0, padded(std::to_string(rng() % 10000000), 10));
                table->setFieldData(1, padded("Item " + std::to_string(rng() % 100000), 20));
                table->setFieldData(2, padded(std::to_string(rng() % 1000), 12));
            }
            table->close();
            // Five values for seven fields: DBDESC and TNVED stay blank. ORD counts from 1.
            catalogue.push_back({std::to_string(++ord), t.name, "DBF", "N", "F"});
            for (const BenchTag& tag : kTags)
                indexes.push_back({t.name, tag.name, tag.key, tag.condition, "F", "F"});
        }
        writeRows((dir / "DBNAMES.DBF").string(),
                  {{"ORD", 'N', 3, 0},
                   {"DBNAME", 'C', 8, 0},
                   {"DBEXT", 'C', 3, 0},
                   {"PLACE", 'C', 1, 0},
                   {"USERONLY", 'L', 1, 0},
                   {"DBDESC", 'C', 20, 0},
                   {"TNVED", 'C', 10, 0}},
                  catalogue);
        writeRows((dir / "INDEXES.DBF").string(),
                  {{"DBNAME", 'C', 8, 0},
                   {"TAGNAME", 'C', 10, 0},
                   {"INDEXP", 'C', 60, 0},
                   {"INDFOR", 'C', 60, 0},
                   {"INDUNIQUE", 'L', 1, 0},
                   {"TRANSLATE", 'L', 1, 0}},
                  indexes);
        return true;
    }();
    (void)done;
}

void BM_ReindexCatalogue(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        // Declared inside the loop, so each pass starts with new catalogue objects; rebuilding the
        // catalogues' own indexes and opening them is part of the measured time.
        TSouz catalogue, indexes;
        catalogue.SetNormalName(CatalogueFileName(QStringLiteral("DBNAMES.DBF")));
        indexes.SetNormalName(CatalogueFileName(QStringLiteral("INDEXES.DBF")));
        RebuildCatalogueIndex(catalogue, false);
        RebuildCatalogueIndex(indexes, true);
        OpenCatalogue(catalogue);
        OpenCatalogue(indexes);
        // One call for each catalogue record, four in a pass.
        for (catalogue.first(); !catalogue.eof(); catalogue.next())
            ReindexByCatalog(catalogue, indexes, trData, nullptr);
    }
    state.counters["tags"] = static_cast<double>(std::size(kTables) * std::size(kTags));
    // Counts records, not index entries: a record counts once although three tags are built over
    // it.
    state.SetItemsProcessed(state.iterations() * kTotalRows);
}
BENCHMARK(BM_ReindexCatalogue)->Iterations(1)->Unit(benchmark::kMillisecond);

// The engine alone: the same tags built on the same tables with sx_IndexTag.
void BM_EngineTagsOfTheSameTables(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        for (const BenchTable& t : kTables) {
            const std::filesystem::path base = folder() / t.name;
            // Deleting the old index is not timed, while opening and closing the table are. A
            // missing file is no error for remove, so the first pass needs no special case.
            state.PauseTiming();
            std::filesystem::remove(base.string() + ".CDX");
            state.ResumeTiming();
            sx_Use(base.string() + ".DBF", "BENCH", xbase::kOpenExclusive, xbase::kDriverCdx);
            for (const BenchTag& tag : kTags)
                sx_IndexTag("", tag.name, tag.key, 0, false, tag.condition);
            sx_Close();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTotalRows);
}
BENCHMARK(BM_EngineTagsOfTheSameTables)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
