// Index benchmark: building a tag over a million keys and a million random seeks, beside SQLite's
// CREATE INDEX and indexed point lookups on the same data, in one run. A build with a small memory budget
// shows the sort going to runs on disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"
#include "platform/xbase/index/CdxFile.h"
#include "platform/xbase/index/KeySorter.h"

namespace {

constexpr uint32_t kRows = 1000000;
constexpr int kKeyLength = 10;

struct Data {
    std::filesystem::path dir;
    std::vector<std::string> keys;  // key of record i + 1
    std::vector<uint32_t> probes;   // records whose keys the seeks look for
};

Data& data() {
    static Data d = [] {
        Data x;
        // The process id in the name keeps runs going on at the same time out of each other's
        // files.
        x.dir = std::filesystem::temp_directory_path() / ("xbase-index-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(x.dir);
        std::mt19937 rng(1);
        x.keys.reserve(kRows);
        for (uint32_t i = 0; i < kRows; ++i) {
            std::string k(kKeyLength, ' ');
            // Between 4 and 10 characters are filled and the rest stay blank: a remainder of 2
            // gives 6 characters and 4 blanks. The characters run from '0' (48) to 'Z' (48 + 42 =
            // 90). Nothing keeps keys from repeating.
            const int used = 4 + static_cast<int>(rng() % 7);
            for (int j = 0; j < used; ++j)
                k[static_cast<size_t>(j)] = static_cast<char>('0' + rng() % 43);
            x.keys.push_back(k);
        }
        // Probes lie between 1 and kRows and may repeat. Each names an existing record, so the
        // seeks look only for keys that are present.
        for (uint32_t i = 0; i < kRows; ++i)
            x.probes.push_back(1 + rng() % kRows);
        return x;
    }();
    return d;
}

// Creates bench.cdx with one tag and fills it through a sorter: all the keys are added with record
// numbers from 1, the sorter is finished, and only then does the tag build from it. The budget is
// in bytes, and runs may be null when the caller does not need the number. The returned file must
// be kept for as long as its tag is used.
std::unique_ptr<xbase::CdxFile> buildTag(size_t budget, size_t* runs) {
    Data& d = data();
    const std::string path = (d.dir / "bench.cdx").string();
    auto file = xbase::CdxFile::create(path, xbase::IndexOpenMode::Exclusive);
    auto& tag = file->addTag({"KOD", "KOD", "", false, false}, {xbase::KeyType::Character, kKeyLength, 0});
    xbase::KeySorter sorter(kKeyLength, false, false, budget, d.dir.string());
    for (uint32_t i = 0; i < kRows; ++i)
        sorter.add(d.keys[i], i + 1);
    sorter.finish();
    tag.build(sorter);
    if (runs)
        *runs = sorter.runCount();
    return file;
}

void BM_TagBuild(benchmark::State& state) {
    size_t runs = 0;
    // The argument is in mebibytes: 4 << 20 gives 4,194,304 bytes, less than the 10,000,000 bytes
    // of the keys alone, while 64 << 20 gives 67,108,864. The returned file is dropped at once, so
    // creating and closing it are timed along with the sort.
    for (auto _ : state)
        buildTag(static_cast<size_t>(state.range(0)) << 20, &runs);
    state.counters["runs_on_disk"] = static_cast<double>(runs);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TagBuild)->Arg(64)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TagSeek(benchmark::State& state) {
    Data& d = data();
    // Built before the loop, so only seeks are timed; this pointer keeps the file alive for the
    // tag reference below.
    auto file = buildTag(xbase::KeySorter::kDefaultBudget, nullptr);
    auto& tag = *file->findTag("KOD");
    size_t found = 0;
    for (auto _ : state) {
        // The probes are record numbers from 1, hence the rec - 1. Each hit adds 1, so one pass
        // that finds everything gives 1,000,000.
        for (uint32_t rec : d.probes)
            found += tag.seek(d.keys[rec - 1]).found;
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TagSeek)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same keys as a table of a million records, the way the program holds them.
std::string dbfTable() {
    Data& d = data();
    const std::string path = (d.dir / "bench.dbf").string();
    // The table is written once in a run, and both benchmarks that open it share the file.
    if (std::filesystem::exists(path))
        return path;
    xbase::Table::create(path, {{"KOD", 'C', kKeyLength, 0}, {"SUMMA", 'N', 12, 2}}, xbase::TableKind::Fox);
    auto table = xbase::Table::open(path, xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
    const int kod = table->fieldIndex("KOD");
    for (uint32_t i = 0; i < kRows; ++i) {
        table->appendBlank();
        table->setFieldData(kod, d.keys[i]);
    }
    table->close();
    return path;
}

void BM_TagBuildFromTable(benchmark::State& state) {
    const std::string path = dbfTable();
    for (auto _ : state) {
        state.PauseTiming();
        // buildTag writes to this same name, which is also the base name of bench.dbf. An index
        // left by it is removed before the table is opened; if there is none, remove does nothing.
        std::filesystem::remove((data().dir / "bench.cdx").string());
        sx_Use(path, "BENCH", xbase::kOpenExclusive, xbase::kDriverCdx);
        state.ResumeTiming();
        sx_IndexTag("", "KOD", "KOD", 0, false, "");
        state.PauseTiming();
        // Closed while the clock is stopped, so only the sx_IndexTag call is timed.
        sx_Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TagBuildFromTable)->Iterations(1)->Unit(benchmark::kMillisecond);

// Makes no tag itself: it picks KOD by name, so the tag must already exist. In the order of
// registration BM_TagBuildFromTable has run before it. The order has to be set before the loop,
// since sx_Seek is given only a key.
void BM_TableSeek(benchmark::State& state) {
    Data& d = data();
    sx_Use(dbfTable(), "BENCH", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_SetOrder(sx_TagArea("KOD"));
    size_t found = 0;
    for (auto _ : state) {
        for (uint32_t rec : d.probes)
            found += sx_Seek(d.keys[rec - 1]);
    }
    sx_Close();
    state.counters["found"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TableSeek)->Iterations(1)->Unit(benchmark::kMillisecond);

// Returns an open connection that the caller must close. The old file is removed first, so CREATE
// TABLE starts from an empty database on each call.
sqlite3* sqliteTable() {
    Data& d = data();
    sqlite3* db = nullptr;
    const std::string path = (d.dir / "bench.sqlite").string();
    std::filesystem::remove(path);
    sqlite3_open(path.c_str(), &db);
    // With the journal and syncing off, disk safety costs no time. A negative cache_size is in
    // KiB, so the page cache may grow to 400,000 KiB.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-400000; CREATE TABLE "
                 "t(kod TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(rowid, kod) VALUES(?, ?)", -1, &ins, nullptr);
    for (uint32_t i = 0; i < kRows; ++i) {
        // The rowid is set explicitly to match the record numbers of the tag, i + 1.
        sqlite3_bind_int(ins, 1, static_cast<int>(i + 1));
        sqlite3_bind_text(ins, 2, d.keys[i].data(), kKeyLength, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

void BM_SqliteCreateIndex(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a table without the index, so it is filled anew with the clock
        // stopped, and only CREATE INDEX is timed.
        sqlite3* db = sqliteTable();
        state.ResumeTiming();
        sqlite3_exec(db, "CREATE INDEX t_kod ON t(kod)", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteCreateIndex)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SqliteSeek(benchmark::State& state) {
    Data& d = data();
    sqlite3* db = sqliteTable();
    sqlite3_exec(db, "CREATE INDEX t_kod ON t(kod)", nullptr, nullptr, nullptr);
    sqlite3_stmt* q = nullptr;
    // LIMIT 1 stops at the first match, since a key may occur in several rows; one step per probe
    // is then enough.
    sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE kod = ? LIMIT 1", -1, &q, nullptr);
    size_t found = 0;
    for (auto _ : state) {
        for (uint32_t rec : d.probes) {
            sqlite3_bind_text(q, 1, d.keys[rec - 1].data(), kKeyLength, SQLITE_STATIC);
            found += sqlite3_step(q) == SQLITE_ROW;
            // The statement has to be reset before the next key is bound, as SQLite refuses to
            // bind to one that is still running.
            sqlite3_reset(q);
        }
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    state.counters["found"] = static_cast<double>(found);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteSeek)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own, so that the data folder can be removed once all the benchmarks have finished
// with its files.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    data();  // the keys are made before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(data().dir);
    return 0;
}
