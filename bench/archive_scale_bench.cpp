// The archive's list at its size: archives of 1,000 and 10,000 declarations (and 100,000 with
// TALV_BENCH_ARCHIVE_100K=1 in the environment; its table is 250 MB) and, beside each, the same rows in
// indexed SQLite. The rows are the list's own operations through the engine as the archive browser runs
// them: its first screen through the number index (the test for an empty list, the top, 30 rows read),
// the count of the whole list (from the index alone), the count of a filter run's documents (from its
// bits), a date range as a scope on the date index and its count, a sender filter that must scan, the
// filter dialog's search for a sender through the domestic side's order (a seek and the keys that
// begin with the name), and a list under a condition as the browser shows it: its first screen with the
// count that tells it from a short list, then the count the grid makes after that paint.
// What a first screen, a scope and a seek cost must not grow with the archive; the counts grow with the
// index or the range, not with the records; the scan and the count after the paint grow with the table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/SxRecordSets.h"
#include "platform/xbase/dbf/Table.h"

namespace {

constexpr int kScreenRows = 30;
// The declaration's boxes the list does not show, as wide as they make a record of the archive.
constexpr int kFillerFields = 10;
constexpr int kFillerWidth = 250;

std::string number(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", n);
    return buf;
}

// The date of document n: the documents of ten years, in the order they were saved.
std::string date(int n, int documents) {
    const int day = int(int64_t(n) * 3650 / documents);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", 2015 + day / 365, 1 + day % 365 / 31 % 12, 1 + day % 31 % 28);
    return buf;
}

std::string sender(int n) {
    static const char* const names[] = {"Romashka", "Vektor", "Severny veter", "Import-Trade", "Baltika"};
    return std::string(names[n % 5]) + " " + std::to_string(n % 997);
}

std::string padded(const std::string& s, size_t width) {
    return s.substr(0, width) + std::string(width - std::min(width, s.size()), ' ');
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

struct Archive {
    std::string folder;
    std::string table;
    sqlite3* db = nullptr;
};

struct Archives {
    std::map<int, Archive> made;
    ~Archives() {
        std::error_code ec;
        for (auto& [size, a] : made) {
            sqlite3_close(a.db);
            std::filesystem::remove_all(a.folder, ec);
        }
    }
};

// The archive of `documents` declarations with its number, date and sender tags, and the same rows in
// SQLite with the same indexes; made once for each size.
const Archive& archive(int documents) {
    static Archives archives;
    if (auto it = archives.made.find(documents); it != archives.made.end())
        return it->second;
    Archive a;
    a.folder = (std::filesystem::temp_directory_path() /
                ("archive-scale-" + std::to_string(::getpid()) + "-" + std::to_string(documents)))
                   .string();
    std::filesystem::create_directories(a.folder);
    a.table = a.folder + "/ARCHIV.DBF";
    std::vector<xbase::FieldSpec> fields = {
        {"FKOD_ARC", 'C', 6, 0}, {"FDATEOP", 'D', 8, 0}, {"FSTATUS", 'C', 16, 0}, {"FV2", 'C', 60, 0}};
    for (int f = 0; f < kFillerFields; ++f)
        fields.push_back({"FBOX" + std::to_string(f), 'C', kFillerWidth, 0});
    xbase::Table::create(a.table, fields, xbase::TableKind::Fox);
    {
        auto t = xbase::Table::open(a.table, xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
        const std::string box(kFillerWidth, 'x');
        for (int n = 1; n <= documents; ++n) {
            t->appendBlank();
            t->setFieldData(0, number(n));
            t->setFieldData(1, date(n, documents));
            t->setFieldData(2, padded("SAVED", 16));
            t->setFieldData(3, padded(sender(n), 60));
            for (int f = 0; f < kFillerFields; ++f)
                t->setFieldData(4 + f, box);
        }
        t->close();
    }
    sx_Use(a.table, "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "KODARC", "FKOD_ARC", 0, false, {});
    sx_IndexTag({}, "DATEOP", "DTOS(FDATEOP)", 0, false, {});
    sx_IndexTag({}, "IND_ORG", "FV2", 0, false, {});
    sx_Close();

    check(sqlite3_open(":memory:", &a.db), a.db);
    check(sqlite3_exec(a.db,
                       "CREATE TABLE archiv(kod TEXT, dateop TEXT, status TEXT, sender TEXT, boxes TEXT);"
                       "BEGIN",
                       nullptr, nullptr, nullptr),
          a.db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(a.db, "INSERT INTO archiv VALUES(?,?,?,?,?)", -1, &insert, nullptr), a.db);
    const std::string boxes(size_t(kFillerFields) * kFillerWidth, 'x');
    for (int n = 1; n <= documents; ++n) {
        const std::string k = number(n), d = date(n, documents), s = sender(n);
        sqlite3_bind_text(insert, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, d.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "SAVED", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, s.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, boxes.c_str(), -1, SQLITE_STATIC);
        check(sqlite3_step(insert), a.db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(a.db, "COMMIT; CREATE INDEX bykod ON archiv(kod); CREATE INDEX bydate ON archiv(dateop); "
                       "CREATE INDEX bysender ON archiv(sender)",
                       nullptr, nullptr, nullptr),
          a.db);
    return archives.made[documents] = std::move(a);
}

// The archive's table open shared in its own area, as the browser holds it.
struct OpenArchive {
    explicit OpenArchive(const Archive& a) {
        sx_Use(a.table, "ARCHIV", xbase::kOpenShared, xbase::kDriverCdx);
        sx_SetOrder(sx_TagArea("KODARC"));
    }
    ~OpenArchive() { sx_Close(); }
};

// The first screen as the browser paints it: empty or not, the top, its rows read.
int screen() {
    if (sx_NoneVisible())
        return 0;
    int rows = 0;
    for (sx_GoTop(); !sx_Eof() && rows < kScreenRows; sx_Skip(1), ++rows)
        benchmark::DoNotOptimize(sx_GetTrimString("FV2"));
    return rows;
}

int sqliteRows(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void BM_FirstScreen(benchmark::State& state) {
    OpenArchive open(archive(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(screen());
}

void BM_FirstScreen_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    for (auto _ : state)
        sqliteRows(db, "SELECT sender FROM archiv ORDER BY kod LIMIT 30");
}

void BM_CountOfTheList(benchmark::State& state) {
    OpenArchive open(archive(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(sx_Count());
}

void BM_CountOfTheList_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    for (auto _ : state)
        sqliteRows(db, "SELECT count(*) FROM archiv");
}

// The count a filter run shows ("фильтр включен N/M"): its documents are the query's bits, one in 500.
void BM_CountOfAFilterRun(benchmark::State& state) {
    const int documents = int(state.range(0));
    OpenArchive open(archive(documents));
    for (int n = 500; n <= documents; n += 500)
        sx_SetQueryBit(uint32_t(n), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(sx_Count());
}

void BM_CountOfAFilterRun_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    for (auto _ : state)
        sqliteRows(db, "SELECT count(*) FROM archiv WHERE rowid % 500 = 0");
}

// The count of a date range under its condition, as the book's label makes it: the scope on the date
// index keeps the walk to the range's records.
void BM_CountOfADateRange(benchmark::State& state) {
    OpenArchive open(archive(int(state.range(0))));
    sx_SetOrder(sx_TagArea("DATEOP"));
    sx_SetScope("20180101", "20181231");
    sx_SetFilter("DTOS(FDATEOP) >= \"20180101\" .and. DTOS(FDATEOP) <= \"20181231\"");
    for (auto _ : state)
        benchmark::DoNotOptimize(sx_Count());
}

void BM_CountOfADateRange_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    for (auto _ : state)
        sqliteRows(db, "SELECT count(*) FROM archiv WHERE dateop BETWEEN '20180101' AND '20181231'");
}

// A tenth of the archive's dates (one year), its first screen.
void BM_DateRangeScope(benchmark::State& state) {
    const int documents = int(state.range(0));
    OpenArchive open(archive(documents));
    sx_SetOrder(sx_TagArea("DATEOP"));
    for (auto _ : state) {
        sx_SetScope("20180101", "20181231");
        benchmark::DoNotOptimize(screen());
    }
}

void BM_DateRangeScope_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    for (auto _ : state)
        sqliteRows(db,
                   "SELECT sender FROM archiv WHERE dateop BETWEEN '20180101' AND '20181231' "
                   "ORDER BY dateop LIMIT 30");
}

// A sender word of one record in 5,000: the filter scans the whole table for its first screen.
void BM_SenderFilterScan(benchmark::State& state) {
    OpenArchive open(archive(int(state.range(0))));
    for (auto _ : state) {
        sx_SetFilter("\"VETER 996\" $ UPPER(FV2)");
        benchmark::DoNotOptimize(screen());
        sx_SetFilter("");
    }
}

void BM_SenderFilterScan_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    for (auto _ : state)
        sqliteRows(db, "SELECT sender FROM archiv WHERE sender LIKE '%ветер 996%' ORDER BY kod LIMIT 30");
}

// The search by "росс. организации": a seek of the typed name, then the documents whose key begins
// with it (one sender in five, one name of 997 after it), as the dialog marks them.
void BM_SenderSeek(benchmark::State& state) {
    OpenArchive open(archive(int(state.range(0))));
    sx_SetOrder(sx_TagArea("IND_ORG"));
    const std::string name = "Vektor 996";
    for (auto _ : state) {
        int found = 0;
        for (bool hit = sx_Seek(name); hit && !sx_Eof(); sx_Skip(1), ++found)
            if (sx_GetString("FV2").compare(0, name.size(), name) != 0)
                break;
        benchmark::DoNotOptimize(found);
    }
}

void BM_SenderSeek_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    for (auto _ : state)
        sqliteRows(db, "SELECT kod FROM archiv WHERE sender >= 'Vektor 996' AND sender < 'Vektor 997' "
                       "ORDER BY sender");
}

// A condition that keeps three documents in ten, as a status filter of the book does.
constexpr char kCondition[] = "SUBSTR(FKOD_ARC,6,1) $ \"147\"";
constexpr char kConditionSql[] = "substr(kod,6,1) IN ('1','4','7')";

// What the browser's grid does before its first paint under the condition: the screen, and a count of
// the grid's least screen (64 rows) and one more that tells a longer list (counted after the paint) from
// a short one.
constexpr int kLeastScreen = 64;

void BM_ConditionFirstScreen(benchmark::State& state) {
    OpenArchive open(archive(int(state.range(0))));
    sx_SetFilter(kCondition);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sx_CountUpTo(kLeastScreen + 1));
        benchmark::DoNotOptimize(screen());
    }
}

void BM_ConditionFirstScreen_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    const std::string sql =
        std::string("SELECT sender FROM archiv WHERE ") + kConditionSql + " ORDER BY kod LIMIT 65";
    for (auto _ : state)
        sqliteRows(db, sql.c_str());
}

// The count the grid makes after the first paint, in slices between the window's events.
void BM_ConditionCountAfterPaint(benchmark::State& state) {
    OpenArchive open(archive(int(state.range(0))));
    sx_SetFilter(kCondition);
    for (auto _ : state)
        benchmark::DoNotOptimize(sx_Count());
}

void BM_ConditionCountAfterPaint_SQLite(benchmark::State& state) {
    sqlite3* db = archive(int(state.range(0))).db;
    const std::string sql = std::string("SELECT count(*) FROM archiv WHERE ") + kConditionSql;
    for (auto _ : state)
        sqliteRows(db, sql.c_str());
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000);
    if (const char* big = std::getenv("TALV_BENCH_ARCHIVE_100K"); big && std::string(big) == "1")
        b->Arg(100000);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FirstScreen)->Apply(sizes);
BENCHMARK(BM_FirstScreen_SQLite)->Apply(sizes);
BENCHMARK(BM_CountOfTheList)->Apply(sizes);
BENCHMARK(BM_CountOfTheList_SQLite)->Apply(sizes);
BENCHMARK(BM_CountOfAFilterRun)->Apply(sizes);
BENCHMARK(BM_CountOfAFilterRun_SQLite)->Apply(sizes);
BENCHMARK(BM_CountOfADateRange)->Apply(sizes);
BENCHMARK(BM_CountOfADateRange_SQLite)->Apply(sizes);
BENCHMARK(BM_DateRangeScope)->Apply(sizes);
BENCHMARK(BM_DateRangeScope_SQLite)->Apply(sizes);
BENCHMARK(BM_SenderFilterScan)->Apply(sizes);
BENCHMARK(BM_SenderFilterScan_SQLite)->Apply(sizes);
BENCHMARK(BM_SenderSeek)->Apply(sizes);
BENCHMARK(BM_SenderSeek_SQLite)->Apply(sizes);
BENCHMARK(BM_ConditionFirstScreen)->Apply(sizes);
BENCHMARK(BM_ConditionFirstScreen_SQLite)->Apply(sizes);
BENCHMARK(BM_ConditionCountAfterPaint)->Apply(sizes);
BENCHMARK(BM_ConditionCountAfterPaint_SQLite)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
