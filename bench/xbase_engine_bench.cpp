// The engine's path through one FoxPro table beside in-memory baselines and SQLite, in one run, all through
// the sx_ calls: 200,000 appends in exclusive mode of CODE C10, NAME C40, SUM N15.2, D D, OK L (NOTE M is
// never written); the two tags CODE and UPPER(NAME)+DTOS(D) in the structural CDX; 100,000 seeks of codes
// on CODE, each reading the found record's NAME, 100,000 seeks alone of the codes StrZero(i * 13 % 200000,
// 10) (a program that looks codes up and reads nothing else), and a browse of 10,000 records in CODE order
// reading each NAME, each in exclusive and in shared mode. Beside them: std::sort of the same (key, record)
// pairs of both tags, the keys made before the timing; a std::map of all 200,000 codes to their record
// numbers, in which the same codes are found (with the NAME of each read from the rows in memory where the
// engine reads it) and the same 10,000 walked; and
// SQLite appending the same rows in one transaction through a prepared statement (synchronous off, since
// the engine does not flush to the disk either; a page cache of 64 MiB, the engine's sort budget), building
// its index on the codes, and finding the same codes through one prepared statement in one read
// transaction (in autocommit each lookup takes and drops the file lock and reads the header again, as the
// engine's shared seeks do).
//
// Each case runs five times, each engine pass on a table opened anew (nothing of the last pass is held);
// the summary at the end takes the fastest pass of each, gives each engine figure as a ratio to its
// baseline and says which goals are met:
//  - the appends stay ahead of SQLite's (ratio below 1);
//  - the two tags take no longer than the two in-memory sorts (ratio at most 1);
//  - the 100,000 seeks, with NAME and alone, take at most 1.3 times the std::map lookups in exclusive
//    mode and at most twice them in shared mode, shown as µs a seek; the seeks alone in exclusive mode
//    take at most 0.9 µs each;
//  - in shared mode a seek re-reads only what another program may have changed: with nobody else writing
//    that is the index's change counter and the record, never a tree page, so a seek reads less than one
//    512-byte index page by read calls (as /proc/self/io counts them; on a local disk the counter, the
//    tree pages and the record are read from views of the files' pages, which it does not count, so there
//    it shows next to nothing).
// The browses' ratios are shown without a goal: a step in the map is a pointer move, a step in the engine
// a record read.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"

using namespace xbase;

namespace {

constexpr uint32_t kRows = 200000;
constexpr uint32_t kSeeks = 100000;
constexpr uint32_t kBrowsed = 10000;
constexpr int kPasses = 5;

using Pair = std::pair<std::string, uint32_t>;

struct Data {
    std::string folder;
    std::vector<std::string> codes;  // of record i + 1
    std::vector<std::string> names;
    std::vector<std::string> nameFields;  // NAME as the record holds it, padded to its width
    std::vector<double> sums;
    std::vector<std::string> dates;  // "YYYYMMDD"
    std::vector<Pair> codeKeys;      // the keys of both tags, in record order
    std::vector<Pair> nameKeys;
    std::vector<std::string> probes;  // codes the seeks look for
    std::vector<std::string> inOrder;  // StrZero(i * 13 % 200000, 10) for i = 1 .. kSeeks
};

std::string dtos(int days) {
    // Days since 1970-01-01 to a civil date.
    const int z = days + 719468;
    const int era = z / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = yoe + era * 400 + (m <= 2);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    return buf;
}

std::string upperPadded(const std::string& s, size_t width) {
    std::string out = s.substr(0, width);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    out.resize(width, ' ');
    return out;
}

const Data& data() {
    static const Data d = [] {
        Data x;
        std::string tmpl = (std::filesystem::temp_directory_path() / "xbase-engine-bench.XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        x.folder = tmpl;
        std::mt19937 rng(7);
        static const char* const syllables[] = {"ka",  "lo", "mir", "sta", "no",  "vo",  "ren", "te",
                                                "gor", "an", "sel", "du",  "pri", "bek", "zo",  "in"};
        for (uint32_t i = 1; i <= kRows; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%010u", static_cast<unsigned>(uint64_t{i} * 7 % kRows));
            x.codes.emplace_back(code);
            std::string name;
            for (int w = 0; w < 2; ++w) {
                const size_t start = name.size();
                for (int p = 2 + static_cast<int>(rng() % 3); p > 0; --p)
                    name += syllables[rng() % 16];
                name[start] = static_cast<char>(name[start] - 'a' + 'A');
                name += ' ';
            }
            name += std::to_string(rng() % 1000);
            x.names.push_back(name);
            x.nameFields.push_back(name);
            x.nameFields.back().resize(40, ' ');
            x.sums.push_back(static_cast<double>(rng() % 10000000) / 100);
            x.dates.push_back(dtos(10957 + static_cast<int>(rng() % 10957)));
            x.codeKeys.emplace_back(x.codes.back(), i);
            x.nameKeys.emplace_back(upperPadded(name, 40) + x.dates.back(), i);
        }
        for (uint32_t i = 0; i < kSeeks; ++i)
            x.probes.push_back(x.codes[rng() % kRows]);
        for (uint32_t i = 1; i <= kSeeks; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%010u", static_cast<unsigned>(uint64_t{i} * 13 % kRows));
            x.inOrder.emplace_back(code);
        }
        return x;
    }();
    return d;
}

std::string tablePath() {
    return data().folder + "/GOODS.DBF";
}
std::string indexPath() {
    return data().folder + "/GOODS.CDX";
}
std::string sqlitePath() {
    return data().folder + "/goods.sqlite";
}

// ---- what a pass of each kind costs, for the summary ----

std::map<std::string, double>& seconds() {
    static std::map<std::string, double> s;
    return s;
}
std::map<std::string, double>& bytesPerSeek() {
    static std::map<std::string, double> s;
    return s;
}

class SummaryReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min" && r.iterations > 0)
                seconds()[r.run_name.function_name] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
    }
};

// Bytes and read calls of this process so far.
std::pair<double, double> readCounts() {
    std::ifstream io("/proc/self/io");
    std::string name;
    double value = 0, bytes = 0, calls = 0;
    while (io >> name >> value) {
        if (name == "rchar:")
            bytes = value;
        else if (name == "syscr:")
            calls = value;
    }
    return {bytes, calls};
}

// Each case runs kPasses passes of one iteration; the summary takes the fastest, the pass least disturbed by
// whatever else the machine runs.
void passes(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->Repetitions(kPasses)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}

// ---- the engine ----

void appendRows() {
    const Data& d = data();
    sx_CreateNew(tablePath(), "GOODS", kDriverCdx, 6);
    sx_CreateField("CODE", "C", 10, 0);
    sx_CreateField("NAME", "C", 40, 0);
    sx_CreateField("SUM", "N", 15, 2);
    sx_CreateField("D", "D", 8, 0);
    sx_CreateField("OK", "L", 1, 0);
    sx_CreateField("NOTE", "M", 10, 0);
    sx_CreateExec();
    sx_Use(tablePath(), "GOODS", kOpenExclusive, kDriverCdx);
    for (uint32_t i = 0; i < kRows; ++i) {
        sx_AppendBlank();
        sx_Replace("CODE", kReplaceText, std::string_view(d.codes[i]));
        sx_Replace("NAME", kReplaceText, std::string_view(d.names[i]));
        sx_Replace("SUM", kReplaceDouble, d.sums[i]);
        sx_Replace("D", kReplaceText, std::string_view(d.dates[i]));
        sx_Replace("OK", kReplaceLogical, (i & 1) != 0);
    }
    sx_Commit();
    sx_Close();
}

void ensureTable() {
    if (!std::filesystem::exists(tablePath()))
        appendRows();
}

// Both tags; answers the seconds each took.
std::pair<double, double> buildTags() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    sx_IndexTag("", "CODE", "CODE", 0, false, "");
    const auto between = Clock::now();
    sx_IndexTag("", "NAMEDATE", "UPPER(NAME)+DTOS(D)", 0, false, "");
    const auto end = Clock::now();
    return {std::chrono::duration<double>(between - start).count(),
            std::chrono::duration<double>(end - between).count()};
}

void ensureTags() {
    ensureTable();
    if (std::filesystem::exists(indexPath()))
        return;
    sx_Use(tablePath(), "GOODS", kOpenExclusive, kDriverCdx);
    buildTags();
    sx_Close();
}

void BM_EngineAppend(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(tablePath());
        std::filesystem::remove(indexPath());
        state.ResumeTiming();
        appendRows();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_EngineAppend)->Apply(passes);

void BM_EngineTwoTags(benchmark::State& state) {
    ensureTable();
    double codeTag = 0, nameTag = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(indexPath());
        sx_Use(tablePath(), "GOODS", kOpenExclusive, kDriverCdx);
        state.ResumeTiming();
        const auto [a, b] = buildTags();
        codeTag += a;
        nameTag += b;
        state.PauseTiming();
        sx_Close();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["code_tag_ms"] = codeTag * 1000 / n;
    state.counters["name_tag_ms"] = nameTag * 1000 / n;
}
BENCHMARK(BM_EngineTwoTags)->Apply(passes);

// What a pass reads of each NAME it comes to, so that no read of a record can be left undone.
size_t nameSum(std::string_view name) {
    size_t sum = 0;
    for (char ch : name)
        sum += static_cast<unsigned char>(ch);
    return sum;
}

void openGoods(int openMode) {
    ensureTags();
    sx_Use(tablePath(), "GOODS", openMode, kDriverCdx);
    sx_SetOrder(sx_TagArea("CODE"));
}

void engineSeeks(benchmark::State& state, int openMode, const char* name) {
    const Data& d = data();
    openGoods(openMode);
    size_t found = 0, names = 0;
    double bytes = 0, calls = 0;
    for (auto _ : state) {
        const auto before = readCounts();
        for (const std::string& code : d.probes)
            if (sx_Seek(code)) {
                ++found;
                names += nameSum(sx_GetString("NAME"));
            }
        const auto after = readCounts();
        bytes += after.first - before.first;
        calls += after.second - before.second;
    }
    sx_Close();
    const double seeks = static_cast<double>(state.iterations()) * kSeeks;
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["name_sum"] = static_cast<double>(names) / static_cast<double>(state.iterations());
    state.counters["bytes_read_per_seek"] = bytes / seeks;
    state.counters["reads_per_seek"] = calls / seeks;
    bytesPerSeek()[name] = bytes / seeks;
    state.SetItemsProcessed(state.iterations() * kSeeks);
}

void BM_EngineSeekExclusive(benchmark::State& state) {
    engineSeeks(state, kOpenExclusive, "exclusive");
}
BENCHMARK(BM_EngineSeekExclusive)->Apply(passes);

void BM_EngineSeekShared(benchmark::State& state) {
    engineSeeks(state, kOpenShared, "shared");
}
BENCHMARK(BM_EngineSeekShared)->Apply(passes);

// Seeks alone, as a program that looks codes up and reads nothing else does: the codes of every
// thirteenth record in CODE order.
void engineSeeksOnly(benchmark::State& state, int openMode) {
    const Data& d = data();
    openGoods(openMode);
    size_t found = 0;
    for (auto _ : state)
        for (const std::string& code : d.inOrder)
            found += sx_Seek(code);
    sx_Close();
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kSeeks);
}

void BM_EngineSeekOnlyExclusive(benchmark::State& state) {
    engineSeeksOnly(state, kOpenExclusive);
}
BENCHMARK(BM_EngineSeekOnlyExclusive)->Apply(passes);

void BM_EngineSeekOnlyShared(benchmark::State& state) {
    engineSeeksOnly(state, kOpenShared);
}
BENCHMARK(BM_EngineSeekOnlyShared)->Apply(passes);

// The first kBrowsed records in CODE order, as a browse window scrolls through them.
void engineBrowse(benchmark::State& state, int openMode) {
    openGoods(openMode);
    size_t rows = 0, names = 0;
    for (auto _ : state) {
        sx_GoTop();
        for (uint32_t i = 0; i < kBrowsed && !sx_Eof(); ++i, sx_Skip(1)) {
            ++rows;
            names += nameSum(sx_GetString("NAME"));
        }
    }
    sx_Close();
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.counters["name_sum"] = static_cast<double>(names) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kBrowsed);
}

void BM_EngineBrowseExclusive(benchmark::State& state) {
    engineBrowse(state, kOpenExclusive);
}
BENCHMARK(BM_EngineBrowseExclusive)->Apply(passes);

void BM_EngineBrowseShared(benchmark::State& state) {
    engineBrowse(state, kOpenShared);
}
BENCHMARK(BM_EngineBrowseShared)->Apply(passes);

// ---- in memory ----

void BM_TwoSorts(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Pair> codes = d.codeKeys;
        std::vector<Pair> names = d.nameKeys;
        state.ResumeTiming();
        std::sort(codes.begin(), codes.end());
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(codes.data());
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_TwoSorts)->Apply(passes);

// All codes to their record numbers; a record's NAME is read from the rows in memory.
std::map<std::string, uint32_t> codeMap() {
    std::map<std::string, uint32_t> map;
    for (const auto& [code, rec] : data().codeKeys)
        map.emplace(code, rec);
    return map;
}

void BM_MapLookups(benchmark::State& state) {
    const Data& d = data();
    const std::map<std::string, uint32_t> map = codeMap();
    size_t found = 0, names = 0;
    for (auto _ : state)
        for (const std::string& code : d.probes)
            if (const auto it = map.find(code); it != map.end()) {
                ++found;
                names += nameSum(std::string(d.nameFields[it->second - 1]));
            }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["name_sum"] = static_cast<double>(names) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kSeeks);
}
BENCHMARK(BM_MapLookups)->Apply(passes);

// The same codes as the engine's seeks alone, found in the map.
void BM_MapFindOnly(benchmark::State& state) {
    const Data& d = data();
    const std::map<std::string, uint32_t> map = codeMap();
    size_t found = 0, recs = 0;
    for (auto _ : state)
        for (const std::string& code : d.inOrder)
            if (const auto it = map.find(code); it != map.end()) {
                ++found;
                recs += it->second;
            }
    benchmark::DoNotOptimize(recs);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kSeeks);
}
BENCHMARK(BM_MapFindOnly)->Apply(passes);

void BM_MapBrowse(benchmark::State& state) {
    const Data& d = data();
    const std::map<std::string, uint32_t> map = codeMap();
    size_t rows = 0, names = 0;
    for (auto _ : state) {
        auto it = map.begin();
        for (uint32_t i = 0; i < kBrowsed && it != map.end(); ++i, ++it) {
            ++rows;
            names += nameSum(std::string(d.nameFields[it->second - 1]));
        }
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.counters["name_sum"] = static_cast<double>(names) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kBrowsed);
}
BENCHMARK(BM_MapBrowse)->Apply(passes);

// ---- SQLite ----

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

sqlite3* openSqlite() {
    sqlite3* db = nullptr;
    check(sqlite3_open(sqlitePath().c_str(), &db), db);
    check(sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA cache_size=-65536", nullptr, nullptr, nullptr),
          db);
    return db;
}

void sqliteAppend() {
    const Data& d = data();
    std::filesystem::remove(sqlitePath());
    sqlite3* db = openSqlite();
    check(
        sqlite3_exec(db, "CREATE TABLE goods(code TEXT, name TEXT, sum REAL, d TEXT, ok INTEGER, note TEXT)",
                     nullptr, nullptr, nullptr),
        db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* ins = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO goods(code, name, sum, d, ok) VALUES(?,?,?,?,?)", -1, &ins,
                             nullptr),
          db);
    for (uint32_t i = 0; i < kRows; ++i) {
        sqlite3_bind_text(ins, 1, d.codes[i].data(), static_cast<int>(d.codes[i].size()), SQLITE_STATIC);
        sqlite3_bind_text(ins, 2, d.names[i].data(), static_cast<int>(d.names[i].size()), SQLITE_STATIC);
        sqlite3_bind_double(ins, 3, d.sums[i]);
        sqlite3_bind_text(ins, 4, d.dates[i].data(), 8, SQLITE_STATIC);
        sqlite3_bind_int(ins, 5, static_cast<int>(i & 1));
        check(sqlite3_step(ins), db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

void sqliteIndex() {
    sqlite3* db = openSqlite();
    check(sqlite3_exec(db, "CREATE INDEX goods_code ON goods(code)", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

void BM_SqliteAppend(benchmark::State& state) {
    for (auto _ : state)
        sqliteAppend();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SqliteAppend)->Apply(passes);

// Shown beside the tags; no goal is set against it.
void BM_SqliteCreateIndex(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        sqliteAppend();
        state.ResumeTiming();
        sqliteIndex();
    }
}
BENCHMARK(BM_SqliteCreateIndex)->Apply(passes);

void BM_SqliteLookups(benchmark::State& state) {
    const Data& d = data();
    if (!std::filesystem::exists(sqlitePath())) {
        sqliteAppend();
        sqliteIndex();
    }
    sqlite3* db = openSqlite();
    sqlite3_stmt* q = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT rowid FROM goods WHERE code = ?", -1, &q, nullptr), db);
    size_t found = 0;
    for (auto _ : state) {
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        for (const std::string& code : d.probes) {
            sqlite3_bind_text(q, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
            found += sqlite3_step(q) == SQLITE_ROW;
            sqlite3_reset(q);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kSeeks);
}
BENCHMARK(BM_SqliteLookups)->Apply(passes);

// ---- summary ----

// A ratio of an engine figure to its baseline; goal 0: shown without one.
void printRatio(const char* what, const char* engine, const char* baseline, double goal, bool strictly) {
    const auto& s = seconds();
    if (!s.count(engine) || !s.count(baseline))
        return;
    const double ratio = s.at(engine) / s.at(baseline);
    std::printf("%-28s %8.1f ms / %8.1f ms = %5.2f", what, s.at(engine) * 1000, s.at(baseline) * 1000, ratio);
    if (goal > 0) {
        const bool met = strictly ? ratio < goal : ratio <= goal;
        std::printf("   goal %s %g: %s", strictly ? "<" : "<=", goal, met ? "met" : "NOT met");
    }
    std::printf("\n");
}

// Seeks as µs a seek beside the map's, with the goal on the ratio and, where given (above 0), one on the
// engine's own time.
void printSeeks(const char* what, const char* engine, const char* baseline, double goal, double usGoal) {
    const auto& s = seconds();
    if (!s.count(engine) || !s.count(baseline))
        return;
    const double us = s.at(engine) * 1e6 / kSeeks, mapUs = s.at(baseline) * 1e6 / kSeeks;
    const double ratio = us / mapUs;
    std::printf("%-28s %5.2f us / %5.2f us a seek = %5.2f   goal <= %g: %s", what, us, mapUs, ratio, goal,
                ratio <= goal ? "met" : "NOT met");
    if (usGoal > 0)
        std::printf(", <= %g us: %s", usGoal, us <= usGoal ? "met" : "NOT met");
    std::printf("\n");
}

void printSummary() {
    std::printf("\nengine / baseline\n");
    printRatio("appends / SQLite appends", "BM_EngineAppend", "BM_SqliteAppend", 1, true);
    printRatio("two tags / two std::sort", "BM_EngineTwoTags", "BM_TwoSorts", 1, false);
    printSeeks("seeks exclusive / std::map", "BM_EngineSeekExclusive", "BM_MapLookups", 1.3, 0);
    printSeeks("seeks shared / std::map", "BM_EngineSeekShared", "BM_MapLookups", 2, 0);
    printSeeks("seeks alone excl. / std::map", "BM_EngineSeekOnlyExclusive", "BM_MapFindOnly", 1.3, 0.9);
    printSeeks("seeks alone shared / std::map", "BM_EngineSeekOnlyShared", "BM_MapFindOnly", 2, 0);
    printRatio("browse exclusive / std::map", "BM_EngineBrowseExclusive", "BM_MapBrowse", 0, false);
    printRatio("browse shared / std::map", "BM_EngineBrowseShared", "BM_MapBrowse", 0, false);
    const auto& b = bytesPerSeek();
    if (b.count("shared") && b.count("exclusive"))
        std::printf("%-28s %8.1f bytes read a seek (exclusive %.1f)   goal < 512: %s\n",
                    "seeks shared, re-read", b.at("shared"), b.at("exclusive"),
                    b.at("shared") < 512 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    data();  // the rows and keys are made before anything is timed
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary();
    benchmark::Shutdown();
    std::filesystem::remove_all(data().folder);
    return 0;
}
