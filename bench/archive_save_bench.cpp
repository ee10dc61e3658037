// The save of a document of 100 goods items with their descriptions into the archive, as the document
// window saves (the kind's tables held exclusively, under one journaled write, closed at its end), into
// archives of 1,000 and of 100,000 documents of two goods rows each: what a save costs must not grow
// with the archive.
#include "core/base/ProgramPaths.h"
#include "model/documents/ArchivModule.h"
#include "model/documents/ArchiveWrite.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/dbf/Table.h"
#include "tests/model/documents/TestDocument.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

std::string key(int number) {
    std::string k = std::to_string(number);
    return std::string(6 - k.size(), '0') + k;
}

std::string padded(const std::string& s, size_t width) {
    return s.substr(0, width) + std::string(width - std::min(width, s.size()), ' ');
}

// The archives made, removed when the program ends.
struct Archives {
    std::map<int, std::string> folders;
    ~Archives() {
        std::error_code ec;
        for (const auto& [size, folder] : folders)
            std::filesystem::remove_all(folder, ec);
    }
};

// The archive of `documents` documents in a folder of its own, made once for each size.
std::string archive(int documents) {
    static Archives made;
    if (auto it = made.folders.find(documents); it != made.folders.end())
        return it->second;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("save-bench-" + std::to_string(::getpid()) + "-" + std::to_string(documents));
    std::filesystem::create_directories(dir);
    MakeTestArchive(dir.string(), [&](const std::string& folder) {
        auto header =
            xbase::Table::open(folder + "/ARCHIV.DBF", xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
        auto goods =
            xbase::Table::open(folder + "/ARCH_TOV.DBF", xbase::OpenMode::Exclusive, xbase::TableKind::Fox);
        const std::string description(300, 'D');
        for (int n = 1; n <= documents; ++n) {
            header->appendBlank();
            header->setFieldData(0, key(n));
            header->setFieldData(7, padded("Отправитель " + std::to_string(n), 20));
            for (int g = 1; g <= 2; ++g) {
                goods->appendBlank();
                goods->setFieldData(0, key(n));
                goods->setFieldData(2, padded(std::string(2, ' ') + std::to_string(g), 3));
                goods->setFieldData(4, padded("Товар " + std::to_string(g), 30));
                goods->setMemoText(6, description);
            }
        }
        header->close();
        goods->close();
    });
    return made.folders[documents] = dir.string();
}

void BM_SaveOfA100ItemDocument(benchmark::State& state) {
    const std::string dir = archive(int(state.range(0)));
    const QString folder = StoredFolder(QString::fromStdString(dir));
    WorkDir = folder;
    for (auto _ : state) {
        state.PauseTiming();
        TestDoc doc;
        doc.sender->SetText(QStringLiteral("Отправитель"));
        for (int i = 1; i <= 100; ++i) {
            doc.InsertItem(0, doc.ItemCount() + 1);
            auto* item = static_cast<TestItem*>(doc.CurrentItem());
            item->name->SetText(QStringLiteral("Товар %1").arg(i));
            item->description->SetText(QStringLiteral("Описание товара %1 ").arg(i).repeated(20));
        }
        state.ResumeTiming();
        TArchivModule module;
        module.SetExclusive(true);
        module.SetArchive(folder, 0, anArchive);
        if (!module.OpenAll()) {
            state.SkipWithError("the archive tables did not open");
            return;
        }
        TArchiveWrite write;
        write.Add(module);
        if (doc.SaveDocument(module.GetWorkAreas(), -1) < 0) {
            state.SkipWithError("not saved");
            return;
        }
        write.Commit();
    }
    state.counters["documents"] = double(state.range(0));
}
BENCHMARK(BM_SaveOfA100ItemDocument)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
