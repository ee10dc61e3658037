// The copy a save into the archive keeps of the kind's tables before it writes them: the cargo
// declaration's six archive tables of an archive of some years (3,000 declarations of 4 KB, 15,000
// goods items of 2 KB, 30,000 back-side rows), copied and dropped again, so that what each save costs
// for the archive's size shows.
#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveSnapshot.h"
#include "platform/xbase/dbf/Table.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct BenchTable {
    int slot;  // of kind 0
    uint32_t rows;
    int fields;  // of 60 characters
};
constexpr BenchTable kTables[] = {{0, 3000, 68}, {1, 15000, 34}, {2, 30000, 4},
                                  {3, 15000, 4}, {4, 3000, 4},   {6, 3000, 4}};

std::filesystem::path& folder() {
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("snapshot-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// The tables in the folder, each row filled, once.
int64_t makeArchive() {
    ArchiveSlots().ClearSlots();
    ArchiveSlots().LoadSlots(StandardArchiveSlotLines());
    int64_t bytes = 0;
    for (const BenchTable& t : kTables) {
        TArchSlot slot;
        ArchiveSlots().GetSlot(t.slot, slot);
        const std::string path = (folder() / slot.ArchiveTable.toStdString()).string();
        std::vector<xbase::FieldSpec> fields{{"FKOD_ARC", 'C', 6, 0}};
        for (int f = 0; f < t.fields; ++f)
            fields.push_back({"F" + std::to_string(f), 'C', 60, 0});
        xbase::Table::create(path, fields, xbase::TableKind::Fox);
        auto table = xbase::Table::open(path, xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
        const std::string text(60, 'X');
        for (uint32_t r = 0; r < t.rows; ++r) {
            table->appendBlank();
            for (int f = 1; f <= t.fields; ++f)
                table->setFieldData(f, text);
        }
        table->close();
        bytes += QFileInfo(QString::fromStdString(path)).size();
    }
    return bytes;
}

void BM_SnapshotOfTheDeclarationsArchive(benchmark::State& state) {
    static const int64_t bytes = makeArchive();
    ArchiveFolderPath = QString::fromStdString(folder().string()).replace(u'/', u'\\') + u'\\';
    TArchivModule module;
    module.SetExclusive(true);
    module.SetArchive(ArchiveFolderPath, 0, anArchive);
    if (!module.OpenAll()) {
        state.SkipWithError("the archive tables did not open");
        return;
    }
    for (auto _ : state) {
        TArchiveSnapshot snapshot;
        if (!snapshot.Take(module))
            state.SkipWithError("no copy");
    }
    module.CloseAll();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["archive MB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_SnapshotOfTheDeclarationsArchive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
