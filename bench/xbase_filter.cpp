// A filter over 1,000,000 records, side by side with SQLite evaluating the same WHERE over the same rows:
//   UPPER(NAME) = "ИВАН" .AND. SUMMA > 100
// NAME is CP866 text (C40), SUMMA a number (N12.2). SQLite gets the same upper-casing as a function of its
// own over the same bytes, and the same prefix rule of "=" (a right side shorter than the left compares
// as far as it goes). Each benchmark checks that it counts the same rows as the others.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxExpr.h"
#include "platform/xbase/dbf/Table.h"
#include "platform/xbase/expr/CaseMap.h"
#include "platform/xbase/expr/EvalContext.h"
#include "platform/xbase/expr/Expression.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kNameWidth = 40;
constexpr int kSumWidth = 12;
// The leading 1 is the deleted-flag byte, so a record takes 1 + 40 + 12 = 53 bytes, with NAME at
// offset 1 and SUMMA at offset 41.
constexpr int kRecordLength = 1 + kNameWidth + kSumWidth;

// Held as UTF-8 and converted by each user to the code page it passes on: CP866 for
// Expression::compile, CP1251 for sx_Query.
const char* const kFilter = "UPPER(NAME) = \"ИВАН\" .AND. SUMMA > 100";

std::string cp866(const char* utf8) {
    return win::fromUtf8(utf8, win::CodePage::Cp866);
}

// The rows, as DBF records in one buffer (deleted flag, NAME, SUMMA), and the count the filter must give.
struct Rows {
    std::vector<char> records;
    int expected = 0;

    // The seed is fixed, so each run makes the same rows. A row takes two draws, first the name
    // and then the sum; changing their order or number changes the whole data set.
    Rows() {
        const char* names[] = {"Иванов",  "иванова", "ИВАНЕНКО", "Иван",  "Петров", "Сидоров",
                               "Ивашкин", "Smith",   "иван",     "Щукин", "Ёлкин",  "Иваненко-Петров"};
        // Encoded up front so that a letter takes one byte. The longest name, "Иваненко-Петров",
        // is then 15 bytes and stays within the 40 of NAME when it is copied below.
        std::vector<std::string> encoded;
        for (const char* n : names)
            encoded.push_back(cp866(n));
        std::mt19937 rng(12345);
        // Filling with blanks marks each record as not deleted and pads NAME on the right, so the
        // loop writes only the bytes of the name itself.
        records.assign(static_cast<size_t>(kRecords) * kRecordLength, ' ');
        const std::string prefix = cp866("ИВАН");
        for (int i = 0; i < kRecords; ++i) {
            char* rec = records.data() + static_cast<size_t>(i) * kRecordLength;
            const std::string& name = encoded[rng() % encoded.size()];
            std::memcpy(rec + 1, name.data(), name.size());
            // Sums run from 0.00 to 199.99 in steps of 0.01. A sum of exactly 100.00 does not pass
            // the filter, 100.01 does.
            const double sum = static_cast<double>(rng() % 20000) / 100.0;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%*.2f", kSumWidth, sum);
            // Copies the 12 characters without the closing zero. 150.25 is stored as six blanks
            // followed by "150.25".
            std::memcpy(rec + 1 + kNameWidth, buf, kSumWidth);
            std::string upper;
            xbase::upperText(name, xbase::TextPage::Cp866, upper);
            // Compares the first four bytes only: "иванова" becomes "ИВАНОВА" and matches,
            // "Ивашкин" becomes "ИВАШКИН" and does not. Six of the twelve names match and about
            // half of the sums exceed 100, so roughly a quarter of the rows count.
            if (upper.compare(0, prefix.size(), prefix) == 0 && sum > 100)
                ++expected;
        }
    }

    // Gives the full 40 bytes, trailing blanks included, as a view into the buffer; it is valid
    // only while this Rows lives.
    std::string_view name(int i) const {
        return {records.data() + static_cast<size_t>(i) * kRecordLength + 1, kNameWidth};
    }
    std::string_view sum(int i) const {
        return {records.data() + static_cast<size_t>(i) * kRecordLength + 1 + kNameWidth, kSumWidth};
    }
};

// Built on the first call and kept until the program ends, which lets views into it be bound and
// stored without copying.
const Rows& rows() {
    static const Rows r;
    return r;
}

// The records seen through the expression layer's interface, one current record at a time.
class RowsContext : public xbase::EvalContext {
  public:
    explicit RowsContext(const Rows& rows) : rows_(rows) {}
    // The index counts from 0 and is not checked, so it must stay below kRecords.
    void go(int i) { current_ = i; }

    // Names match only in this exact upper-case spelling. The 0 and 1 given here are the field
    // numbers that fieldData tells apart.
    std::optional<xbase::FieldInfo> findField(std::string_view name) const override {
        if (name == "NAME")
            return xbase::FieldInfo{0, 'C', kNameWidth, 0};
        if (name == "SUMMA")
            return xbase::FieldInfo{1, 'N', kSumWidth, 2};
        return std::nullopt;
    }
    std::string_view fieldData(int index) const override {
        return index == 0 ? rows_.name(current_) : rows_.sum(current_);
    }
    std::string memoData(int) const override { return {}; }
    // Record numbers start at 1 while current_ starts at 0.
    uint32_t recNo() const override { return static_cast<uint32_t>(current_ + 1); }
    uint32_t recCount() const override { return kRecords; }
    bool deleted() const override { return false; }
    xbase::EvalContext* aliasContext(std::string_view) const override { return nullptr; }
    xbase::TextPage textPage() const override { return xbase::TextPage::Cp866; }

  private:
    const Rows& rows_;
    int current_ = 0;
};

void BM_ExpressionFilter(benchmark::State& state) {
    const Rows& r = rows();
    RowsContext ctx(r);
    // Compiled once, outside the timed loop, so the benchmark measures evaluation over the rows
    // and not parsing.
    xbase::Expression filter = xbase::Expression::compile(cp866(kFilter), &ctx);
    int count = 0;
    for (auto _ : state) {
        // Reset on each pass, so the value checked after the loop is the count of one pass and not
        // a running total.
        count = 0;
        for (int i = 0; i < kRecords; ++i) {
            ctx.go(i);
            count += filter.test(&ctx) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    if (count != r.expected)
        state.SkipWithError("expression counted other rows");
    state.counters["rows"] = count;
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// SQLite: the same bytes (NAME as a CP866 blob, SUMMA as a real), the same upper-casing as a function.
void upperCp866(sqlite3_context* c, int, sqlite3_value** argv) {
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    thread_local std::string out;
    // SQLite returns a null pointer for an empty blob, which is replaced by an empty string of
    // length 0.
    xbase::upperText(std::string_view(bytes ? bytes : "", static_cast<size_t>(n)), xbase::TextPage::Cp866,
                     out);
    // SQLITE_TRANSIENT makes SQLite copy the result at once; the buffer is reused and overwritten
    // by the next call on this thread.
    sqlite3_result_blob(c, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// sqlite3_step reports success as SQLITE_ROW or SQLITE_DONE, so both pass here along with
// SQLITE_OK.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3* buildSqlite(const std::string& path) {
    {
        sqlite3* d = nullptr;
        check(sqlite3_open(path.c_str(), &d), d);
        check(sqlite3_exec(d, "CREATE TABLE t(NAME BLOB, SUMMA REAL)", nullptr, nullptr, nullptr), d);
        // One transaction around all the inserts; without it each row would be a commit of its
        // own.
        check(sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr), d);
        sqlite3_stmt* ins = nullptr;
        check(sqlite3_prepare_v2(d, "INSERT INTO t VALUES(?, ?)", -1, &ins, nullptr), d);
        const Rows& r = rows();
        for (int i = 0; i < kRecords; ++i) {
            const std::string_view name = r.name(i);
            sqlite3_bind_blob(ins, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            // The view has no closing zero, so strtod gets a terminated copy; it skips the leading
            // blanks of the field.
            sqlite3_bind_double(ins, 2, std::strtod(std::string(r.sum(i)).c_str(), nullptr));
            check(sqlite3_step(ins), d);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        check(sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr), d);
        // SQL functions belong to a connection, so UPPER866 has to be registered on the same
        // handle that later runs the query.
        check(sqlite3_create_function(d, "UPPER866", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      upperCp866, nullptr, nullptr),
              d);
        return d;
    }
}

void sqliteCount(benchmark::State& state, sqlite3* db) {
    const std::string prefix = cp866("ИВАН");
    sqlite3_stmt* q = nullptr;
    // On a blob substr counts bytes, so ?2 is 4 for the four CP866 letters. The prefix is bound as
    // a blob too, because in SQLite a blob never equals a text value.
    check(sqlite3_prepare_v2(
              db, "SELECT count(*) FROM t WHERE substr(UPPER866(NAME), 1, ?2) = ?1 AND SUMMA > 100", -1, &q,
              nullptr),
          db);
    sqlite3_bind_blob(q, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
    sqlite3_bind_int(q, 2, static_cast<int>(prefix.size()));
    int count = 0;
    for (auto _ : state) {
        // A single step scans the whole table and yields the one row of count(*). The column must
        // be read before the reset, which discards that row.
        check(sqlite3_step(q), db);
        count = sqlite3_column_int(q, 0);
        sqlite3_reset(q);
        benchmark::DoNotOptimize(count);
    }
    sqlite3_finalize(q);
    if (count != rows().expected)
        state.SkipWithError("SQLite counted other rows");
    state.counters["rows"] = count;
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same rows in files: a DBF table scanned by the engine's query, an SQLite database file.
struct Files {
    std::string dir;
    Files() {
        // A writable array, because mkdtemp replaces the XXXXXX in place with the name it created.
        char tmpl[] = "/tmp/xbase_filter_XXXXXX";
        if (!mkdtemp(tmpl))
            throw std::runtime_error("no temporary folder");
        dir = tmpl;
    }
    // The only instance is the static in files(), so the folder goes, with all it holds, when the
    // program ends.
    ~Files() { std::filesystem::remove_all(dir); }
};

const Files& files() {
    static const Files f;
    return f;
}

std::string dbfRows() {
    // The lambda runs once; later calls return the stored path without writing the table again.
    static const std::string path = [] {
        const std::string p = files().dir + "/rows.dbf";
        xbase::Table::create(p, {{"NAME", 'C', kNameWidth}, {"SUMMA", 'N', kSumWidth, 2}},
                             xbase::TableKind::Fox);
        auto t = xbase::Table::open(p, xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
        const Rows& r = rows();
        for (int i = 0; i < kRecords; ++i) {
            t->appendBlank();
            // Fields 0 and 1 follow the order given to Table::create. The bytes go in as they are,
            // already padded to the field widths.
            t->setFieldData(0, r.name(i));
            t->setFieldData(1, r.sum(i));
        }
        t->commit();
        t->close();
        return p;
    }();
    return path;
}

void BM_TableQueryCount(benchmark::State& state) {
    const std::string path = dbfRows();
    sx_Use(path, "ROWS", xbase::kOpenShared, xbase::kDriverCdx);
    sx_SetTranslate(true);
    // The filter goes in as CP1251 with translation switched on, while the NAME bytes in the table
    // are CP866.
    const std::string filter = win::fromUtf8(kFilter, win::CodePage::Cp1251);
    uint32_t count = 0;
    for (auto _ : state) {
        count = sx_Query(filter);
        benchmark::DoNotOptimize(count);
    }
    sx_Close();
    if (count != static_cast<uint32_t>(rows().expected))
        state.SkipWithError("table query counted other rows");
    state.counters["rows"] = count;
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_SqliteWhere(benchmark::State& state) {
    // The library may call this function several times while it settles the number of iterations;
    // the static keeps the million inserts to one time.
    static sqlite3* db = buildSqlite(":memory:");
    sqliteCount(state, db);
}

void BM_SqliteFileWhere(benchmark::State& state) {
    static sqlite3* db = buildSqlite(files().dir + "/rows.sqlite");
    sqliteCount(state, db);
}

BENCHMARK(BM_ExpressionFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteWhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableQueryCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteFileWhere)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
