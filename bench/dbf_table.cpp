// The DBF engine beside SQLite on the same work: appending 1,000,000 rows of about 100 bytes, reading
// them in order, and reading 1,000,000 random rows by number. SQLite inserts in one transaction and reads
// by rowid. Both work on files in one temporary folder; each benchmark runs once over the whole million.
#include "platform/xbase/Sx.h"
#include "platform/xbase/WorkArea.h"
#include "platform/xbase/dbf/Table.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace xbase;

namespace {

// Row count shared by both engines and the upper bound of the random picks. Rows are numbered from
// 1, and that number serves as DBF record number, ID value and SQLite rowid. It is also cast to
// int when bound, so it must stay within a signed 32-bit range.
constexpr uint32_t kRows = 1000000;

// The directory is made on the first call and kept in a function static, so the benchmarks and the
// cleanup in main all see the same path.
const std::string& folder() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "dbfbench.XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
        // writable buffer and why tmpl afterwards holds the real name.
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        return tmpl;
    }();
    return dir;
}

std::string dbfPath() {
    return folder() + "/BENCH.DBF";
}
std::string sqlitePath() {
    return folder() + "/bench.sqlite";
}

// 1 + 10 + 40 + 15 + 8 + 1 + 25 = 100 bytes a record.
const std::vector<FieldSpec> kFields = {{"ID", 'N', 10, 0},  {"NAME", 'C', 40, 0}, {"AMOUNT", 'N', 15, 2},
                                        {"DATA", 'D', 8, 0}, {"FLAG", 'L', 1, 0},  {"CODE", 'C', 25, 0}};

// The longest result, "Customer number 1000000", is 23 characters and fits the 40 of NAME.
std::string nameOf(uint32_t i) {
    return "Customer number " + std::to_string(i);
}

// The fixed seed gives both engines the same rows in the same order. Picks are independent, so
// some rows come up more than once and others not at all.
std::vector<uint32_t> randomRows() {
    std::mt19937 rng(42);
    std::uniform_int_distribution<uint32_t> pick(1, kRows);
    std::vector<uint32_t> rows(kRows);
    for (uint32_t& r : rows)
        r = pick(rng);
    return rows;
}

// SQLITE_DONE is what a finished INSERT step returns, so it passes along with OK and ROW. Any
// other code ends the process, so a failed statement is not timed as a quick one.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// What the read benchmarks take from each row: the amount and the name as text.
void takeDbfRow(double& sum, size_t& chars) {
    sum += sx_GetDouble("AMOUNT");
    chars += sx_GetTrimString("NAME").size();
}

// Columns are taken by position, so each query passed to sqliteRead must select amount first and
// name second.
void takeSqliteRow(sqlite3_stmt* sel, double& sum, size_t& chars) {
    sum += sqlite3_column_double(sel, 0);
    // Building a std::string charges this side for a text copy as well as for fetching the
    // pointer.
    chars += std::string(reinterpret_cast<const char*>(sqlite3_column_text(sel, 1))).size();
}

// --- DBF ------------------------------------------------------------------------------------------

void BM_DbfAppend(benchmark::State& state) {
    for (auto _ : state) {
        Table::create(dbfPath(), kFields, TableKind::Fox);
        sx_Use(dbfPath(), "BENCH", kOpenExclusive, kDriverCdx);
        for (uint32_t i = 1; i <= kRows; ++i) {
            const std::string name = nameOf(i);
            sx_AppendBlank();
            sx_Replace("ID", kReplaceLong, int32_t(i));
            sx_Replace("NAME", kReplaceText, std::string_view(name));
            // Quarters are exact in binary and fit the field's two decimals: row 3 gives 0.75, row
            // 1,000,000 gives 250000.00. The SQLite insert uses the same formula.
            sx_Replace("AMOUNT", kReplaceDouble, i * 0.25);
            sx_Replace("DATA", kReplaceText, std::string_view("20240315"));
            sx_Replace("FLAG", kReplaceLogical, (i & 1) != 0);
            sx_Replace("CODE", kReplaceText, std::string_view("CODE-XYZ"));
        }
        // Commit and close sit inside the timed loop, as COMMIT and sqlite3_close do on the SQLite
        // side.
        sx_Commit();
        sx_Close();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

// Opens the table and runs `walk` over it once an iteration.
template <class Walk>
void dbfRead(benchmark::State& state, Walk walk) {
    // Opened once, outside the timing. The file is the one BM_DbfAppend left in the folder.
    sx_Use(dbfPath(), "BENCH", kOpenExclusive, kDriverCdx);
    for (auto _ : state) {
        double sum = 0;
        size_t chars = 0;
        walk(sum, chars);
        // The totals are used nowhere else, so this keeps the compiler from discarding the work
        // that produced them.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sx_Close();
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

void BM_DbfSequentialRead(benchmark::State& state) {
    dbfRead(state, [](double& sum, size_t& chars) {
        // Going to the top on each pass matters because the previous pass left the table at its
        // end.
        for (sx_GoTop(); !sx_Eof(); sx_Skip(1))
            takeDbfRow(sum, chars);
    });
}

void BM_DbfRandomRead(benchmark::State& state) {
    const std::vector<uint32_t> rows = randomRows();
    dbfRead(state, [&](double& sum, size_t& chars) {
        for (uint32_t r : rows) {
            sx_Go(r);
            takeDbfRow(sum, chars);
        }
    });
}

// --- SQLite ---------------------------------------------------------------------------------------

void BM_SqliteInsert(benchmark::State& state) {
    for (auto _ : state) {
        // The file must go before each pass, since CREATE TABLE fails if bench already exists.
        // Removing a file that is not there is no error.
        std::filesystem::remove(sqlitePath());
        sqlite3* db = nullptr;
        check(sqlite3_open(sqlitePath().c_str(), &db), db);
        // An INTEGER PRIMARY KEY is an alias of the rowid, so the ids 1 to kRows are what the
        // random read looks up.
        check(sqlite3_exec(db,
                           "CREATE TABLE bench(id INTEGER PRIMARY KEY, name TEXT, amount REAL, data TEXT, "
                           "flag INTEGER, code TEXT)",
                           nullptr, nullptr, nullptr),
              db);
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        sqlite3_stmt* ins = nullptr;
        check(sqlite3_prepare_v2(db, "INSERT INTO bench VALUES(?,?,?,?,?,?)", -1, &ins, nullptr), db);
        for (uint32_t i = 1; i <= kRows; ++i) {
            const std::string name = nameOf(i);
            sqlite3_bind_int(ins, 1, static_cast<int>(i));
            // SQLITE_TRANSIENT makes SQLite copy the text, because name dies at the end of the
            // loop body. The literals below outlive the statement and can be SQLITE_STATIC.
            sqlite3_bind_text(ins, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 3, i * 0.25);
            sqlite3_bind_text(ins, 4, "20240315", 8, SQLITE_STATIC);
            sqlite3_bind_int(ins, 5, static_cast<int>(i & 1));
            sqlite3_bind_text(ins, 6, "CODE-XYZ", 8, SQLITE_STATIC);
            check(sqlite3_step(ins), db);
            // A stepped statement must be reset before it can be bound again. All six values are
            // then bound anew.
            sqlite3_reset(ins);
        }
        // Finalized before the close, because sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(ins);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

// Prepares `query` on the database and runs `walk` with it once an iteration.
template <class Walk>
void sqliteRead(benchmark::State& state, const char* query, Walk walk) {
    sqlite3* db = nullptr;
    check(sqlite3_open(sqlitePath().c_str(), &db), db);
    sqlite3_stmt* sel = nullptr;
    check(sqlite3_prepare_v2(db, query, -1, &sel, nullptr), db);
    for (auto _ : state) {
        double sum = 0;
        size_t chars = 0;
        walk(sel, sum, chars);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(sel);
    sqlite3_close(db);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

void BM_SqliteSequentialRead(benchmark::State& state) {
    sqliteRead(state, "SELECT amount, name FROM bench ORDER BY rowid",
               [](sqlite3_stmt* sel, double& sum, size_t& chars) {
                   while (sqlite3_step(sel) == SQLITE_ROW)
                       takeSqliteRow(sel, sum, chars);
                   // Rewinds the statement so that the next iteration scans from the first row
                   // again.
                   sqlite3_reset(sel);
               });
}

void BM_SqliteRandomRead(benchmark::State& state) {
    const std::vector<uint32_t> rows = randomRows();
    sqliteRead(state, "SELECT amount, name FROM bench WHERE rowid = ?",
               [&](sqlite3_stmt* sel, double& sum, size_t& chars) {
                   for (uint32_t r : rows) {
                       sqlite3_bind_int(sel, 1, static_cast<int>(r));
                       // A rowid matches at most one row, so a single step is enough, and the
                       // reset below frees the statement for the next bind.
                       if (sqlite3_step(sel) == SQLITE_ROW)
                           takeSqliteRow(sel, sum, chars);
                       sqlite3_reset(sel);
                   }
               });
}

// Reads the Linux process status, where a line such as "VmRSS:    5120 kB" gives 5120: atol starts
// after the six-character label, skips blanks and stops at the unit. Returns 0 if the file cannot
// be opened or has no such line.
long residentKb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    long kb = 0;
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::string(line).rfind("VmRSS:", 0) == 0)
            kb = std::atol(line + 6);
    if (status)
        std::fclose(status);
    return kb;
}

// A table of several gigabytes read from start to end: the engine's memory must stay flat. Runs only
// when DBF_BENCH_BIG_GB is set (the size in gigabytes); it reports the resident size before the scan
// and the largest seen during it.
void BM_DbfBigScan(benchmark::State& state) {
    // main registers this benchmark only when the variable is set, so getenv has a value here.
    // Fractions work: 0.5 gives 536,870,912 bytes.
    const uint64_t bytes = uint64_t(std::atof(std::getenv("DBF_BENCH_BIG_GB")) * 1024 * 1024 * 1024);
    const std::string path = folder() + "/BIG.DBF";
    Table::create(path, kFields, TableKind::Fox);
    uint32_t count = 0;
    {
        // Written straight to the file: the scan is what is measured here.
        auto t = Table::open(path, OpenMode::Exclusive, TableKind::Fox);
        std::string rec = t->blankRecord();
        // Byte 0 of a record is the deletion mark, so ID fills bytes 1 to 10, right-aligned, with
        // its digit in byte 10.
        rec.replace(1, 10, "         1");
        count = static_cast<uint32_t>(bytes / rec.size());
        const uint16_t header = t->headerLength();
        t->close();
        std::string chunk;
        for (int i = 0; i < 10000; ++i)
            chunk += rec;
        FILE* f = std::fopen(path.c_str(), "r+b");
        std::fseek(f, header, SEEK_SET);
        for (uint32_t done = 0; done < count; done += 10000)
            std::fwrite(chunk.data(), 1, chunk.size(), f);
        // The loop writes whole chunks of 10,000 records, so the count is rounded up to match:
        // 10,737,418 becomes 10,740,000.
        count = (count + 9999) / 10000 * 10000;
        std::fputc(0x1A, f);
        const unsigned char n[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16),
                                    uint8_t(count >> 24)};
        // A DBF header keeps its record count in bytes 4 to 7, low byte first: 10,740,000 is
        // stored as 20 E1 A3 00 in hex. Without this the table would still claim the count it was
        // created with.
        std::fseek(f, 4, SEEK_SET);
        std::fwrite(n, 1, 4, f);
        std::fclose(f);
    }
    // Taken after the block above has released its chunk, so the baseline is the state just before
    // the scan.
    const long before = residentKb();
    long peak = before;
    for (auto _ : state) {
        auto t = Table::open(path, OpenMode::ReadOnly, TableKind::Fox);
        uint64_t seen = 0;
        const uint32_t n = t->recCount();
        for (uint32_t r = 1; r <= n; ++r) {
            t->goTo(r);
            seen += t->record()[10] == '1';
            // True once every 1,048,576 records, which keeps the sampling cost out of the scan
            // time. A shorter table is never sampled, and its peak stays equal to the starting
            // value.
            if ((r & 0xFFFFF) == 0)
                peak = std::max(peak, residentKb());
        }
        benchmark::DoNotOptimize(seen);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.SetLabel("RSS before " + std::to_string(before / 1024) + " MB, peak " +
                   std::to_string(peak / 1024) + " MB");
}

}  // namespace

// Benchmarks run in the order of registration, so both writers must stay ahead of the readers that
// open their files.
BENCHMARK(BM_DbfAppend)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInsert)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbfSequentialRead)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteSequentialRead)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DbfRandomRead)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteRandomRead)->Iterations(3)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    if (std::getenv("DBF_BENCH_BIG_GB"))
        benchmark::RegisterBenchmark("BM_DbfBigScan", BM_DbfBigScan)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the last benchmark, since the DBF and SQLite files are shared between benchmarks
    // until then.
    std::filesystem::remove_all(folder());
    return 0;
}
