// The archive filter's full text at the archive's size: goods sheets of 1,000 and 10,000 declarations
// (100,000 with TALV_BENCH_ARCHIVE_100K=1), ten goods items each, as the filter dialog runs them. The
// first open of the dialog builds the sheets' index (every record's words); a one-word extended filter
// (goods sheets counted) finds the word on the sheets through their index and verifies each hit, then
// takes the main records of those documents through their number. Beside each, the same words in a bare
// SQLite FTS5 table with the same tokenizer: its build, and the query of the word. The counters give the
// index's size against the size of the words it indexes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/Arfilter.h"
#include "bench/OffscreenBenchMain.h"
#include "core/data/Souz.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"

namespace {

constexpr int kItemsADocument = 10;
// The boxes of a goods item beside its description, padded as an archive record's fields are.
constexpr int kBoxes = 12;
constexpr int kBoxWidth = 100;

std::string padded(const std::string& s, size_t width) {
    return s.substr(0, width) + std::string(width - std::min(width, s.size()), ' ');
}

std::string description(int item) {
    static const char* const goods[] = {"TRACTOR PARTS", "WOOLLEN CLOTH", "FROZEN FISH", "STEEL PIPES",
                                        "PAPER ROLLS"};
    return std::string(goods[item % 5]) + " LOT" + std::to_string(item % 997);
}

struct Sheets {
    std::string folder;
    std::string main;
    std::string table;
    std::vector<std::string> words;  // each record's words, as the index is to hold them
    uint64_t wordBytes = 0;
};

struct AllSheets {
    std::map<int, Sheets> made;
    ~AllSheets() {
        std::error_code ec;
        for (auto& [size, s] : made)
            std::filesystem::remove_all(s.folder, ec);
    }
};

const Sheets& sheets(int documents) {
    static AllSheets all;
    if (auto it = all.made.find(documents); it != all.made.end())
        return it->second;
    Sheets s;
    s.folder = (std::filesystem::temp_directory_path() /
                ("archive-text-" + std::to_string(::getpid()) + "-" + std::to_string(documents)))
                   .string();
    std::filesystem::create_directories(s.folder);
    s.table = s.folder + "/ARCH_TOV.DBF";
    std::vector<xbase::FieldSpec> fields = {{"FKOD_ARC", 'C', 6, 0}, {"FV31", 'C', 250, 0}};
    for (int b = 0; b < kBoxes; ++b)
        fields.push_back({"FBOX" + std::to_string(b), 'C', kBoxWidth, 0});
    xbase::Table::create(s.table, fields, xbase::TableKind::Fox);
    auto t = xbase::Table::open(s.table, xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
    for (int item = 1; item <= documents * kItemsADocument; ++item) {
        char number[16];
        std::snprintf(number, sizeof number, "%06d", (item - 1) / kItemsADocument + 1);
        t->appendBlank();
        t->setFieldData(0, number);
        t->setFieldData(1, padded(description(item), 250));
        std::string words = std::string(number) + description(item);
        for (int b = 0; b < kBoxes; ++b) {
            const std::string box = "BOX" + std::to_string(b) + " " + std::to_string(item % 31);
            t->setFieldData(2 + b, padded(box, kBoxWidth));
            words += " " + box;
        }
        s.wordBytes += words.size();
        s.words.push_back(std::move(words));
    }
    t->close();
    // The declarations' main sheets, found by their number.
    s.main = s.folder + "/ARCHIV.DBF";
    xbase::Table::create(s.main, {{"FKOD_ARC", 'C', 6, 0}, {"FV2C", 'C', 250, 0}}, xbase::TableKind::Fox);
    auto m = xbase::Table::open(s.main, xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
    for (int n = 1; n <= documents; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%06d", n);
        m->appendBlank();
        m->setFieldData(0, number);
        m->setFieldData(1, padded("SENDER " + std::to_string(n % 89), 250));
    }
    m->close();
    sx_Use(s.main, "MAKE", xbase::kOpenExclusive, xbase::kDriverCdx);
    sx_IndexTag({}, "KODARC", "FKOD_ARC", 0, false, {});
    sx_Close();
    return all.made[documents] = std::move(s);
}

void openShared(TSouz& table, const std::string& path) {
    table.SetNormalName(QString::fromStdString(path));
    table.NeedTranslate = false;
    if (table.OpenWithRetry() != 1)
        throw std::runtime_error("a table does not open: " + path);
}

// The sheets' table as the browser holds it, shared, and beside it the main sheets when asked.
struct OpenSheets {
    explicit OpenSheets(const Sheets& s, bool withMain = false) {
        openShared(table, s.table);
        if (withMain)
            openShared(main, s.main);
    }
    TSouz table;
    TSouz main;
};

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The words of the sheets in a bare FTS5 file; answers the file's size.
uint64_t buildBareIndex(const Sheets& s, const std::string& path) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    check(sqlite3_exec(db, "CREATE VIRTUAL TABLE ia USING fts5(name, tokenize='trigram'); BEGIN", nullptr,
                       nullptr, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO ia(rowid, name) VALUES(?, ?)", -1, &insert, nullptr), db);
    for (size_t r = 0; r < s.words.size(); ++r) {
        sqlite3_bind_int64(insert, 1, sqlite3_int64(r + 1));
        sqlite3_bind_text(insert, 2, s.words[r].c_str(), -1, SQLITE_STATIC);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return std::filesystem::file_size(path);
}

void BM_FilterIndexBuild(benchmark::State& state) {
    const Sheets& s = sheets(int(state.range(0)));
    OpenSheets open(s);
    TfrmAFilter dialog;
    for (auto _ : state) {
        TFts fts;
        if (!dialog.BuildSearchIndex(open.table, fts))
            state.SkipWithError("the index was not built");
    }
    state.counters["index_MB"] =
        double(std::filesystem::file_size(TfrmAFilter::IndexPath(open.table).toStdString())) / 1e6;
    state.counters["words_MB"] = double(s.wordBytes) / 1e6;
}

void BM_FilterIndexBuild_FTS5(benchmark::State& state) {
    const Sheets& s = sheets(int(state.range(0)));
    const std::string path = s.folder + "/bare.ia";
    uint64_t size = 0;
    for (auto _ : state)
        size = buildBareIndex(s, path);
    state.counters["index_MB"] = double(size) / 1e6;
    state.counters["words_MB"] = double(s.wordBytes) / 1e6;
}

// A word of one goods item in 997, on the goods sheets only: the dialog's extended filter, then its reset.
void BM_GoodsWordFilter(benchmark::State& state) {
    const Sheets& s = sheets(int(state.range(0)));
    OpenSheets open(s, true);
    TfrmAFilter dialog;
    dialog.SetTag(1);
    // Both indexes are built as the dialog first opens.
    dialog.ShowForTables({&open.main, &open.table, nullptr, nullptr, nullptr, nullptr, nullptr},
                         QStringLiteral("FKOD_ARC"), true);
    for (auto _ : state) {
        dialog.RunTextSearch(QStringLiteral("LOT996"));
        benchmark::DoNotOptimize(dialog.StatusText());
        dialog.btnFResetClick();
    }
    state.SetLabel(dialog.StatusText().trimmed().toStdString());
}

void BM_GoodsWordFilter_FTS5(benchmark::State& state) {
    const Sheets& s = sheets(int(state.range(0)));
    const std::string path = s.folder + "/bare.ia";
    buildBareIndex(s, path);
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT rowid, name FROM ia WHERE ia MATCH '\"LOT996\"' ORDER BY rowid",
                                 -1, &st, nullptr),
              db);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000);
    if (const char* big = std::getenv("TALV_BENCH_ARCHIVE_100K"); big && std::string(big) == "1")
        b->Arg(100000);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_FilterIndexBuild)->Apply(sizes);
BENCHMARK(BM_FilterIndexBuild_FTS5)->Apply(sizes);
BENCHMARK(BM_GoodsWordFilter)->Apply(sizes);
BENCHMARK(BM_GoodsWordFilter_FTS5)->Apply(sizes);

}  // namespace
