// The cargo declaration window with 100 goods items: the window made and set up, the declaration bound,
// and each goods item in turn made current and bound to the goods page, as the goods combo does.
#include "bench/OffscreenBenchMain.h"
#include "core/base/ProgramPaths.h"
#include "core/data/NsiTables.h"
#include "core/settings/Settings.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/ValKurs.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Questions.h"
#include "platform/win/StoredPath.h"
#include "platform/xbase/Sx.h"
#include "platform/xbase/SxIndex.h"
#include "platform/xbase/dbf/Table.h"
#include "ui/declaration/FormDclView.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100;

// The currency book the window's currency items read, in a folder of their own.
void makeBenchCurrencies(const QString& folder) {
    const std::string path = (folder + QStringLiteral("/USERVAL.DBF")).toStdString();
    xbase::Table::create(path, {{"KOD", 'C', 3, 0}, {"KRNAIM", 'C', 20, 0}, {"BUK", 'C', 3, 0}}, xbase::TableKind::Fox);
    sx_Use(path, "BENCHVAL", xbase::kOpenExclusive, xbase::kDriverCdx);
    for (const char* code : {"840", "978", "000"}) {
        sx_AppendBlank();
        sx_Replace("KOD", xbase::kReplaceText, std::string_view(code));
    }
    sx_IndexTag({}, "KOD", "KOD", 0, false, {});
    sx_Close();
}

// Every question is answered No: a missing reference table is told and passed, box 44 is not copied
// into a new goods item.
class TBenchAnswers : public rtl::Questioner {
  public:
    TBenchAnswers() : previous_(rtl::setQuestioner(this)) {}
    ~TBenchAnswers() override { rtl::setQuestioner(previous_); }
    rtl::Answer ask(const rtl::Question&) override { return rtl::Answer{rtl::mrNo}; }
    std::optional<QString> input(const rtl::InputRequest&) override { return std::nullopt; }
    std::optional<rtl::Choice> choose(const rtl::ChoiceRequest&) override { return std::nullopt; }

  private:
    rtl::Questioner* previous_;
};

// A work folder with the books and settings the window reads, and today's rates, for one benchmark.
class TBenchWorkFolder {
  public:
    TBenchWorkFolder() {
        WorkDir = StoredFolder(dir_.path());
        DbfDir = WorkDir;
        SharedFolderPath = WorkDir;
        CreateNsiBases(&owner_);
        CreateSettings();
        makeBenchCurrencies(dir_.path());
        ValKurs().RateDate = rtl::currentDate();
    }
    ~TBenchWorkFolder() {
        DestroySettings();
        CloseNsiTables();
    }
    TBenchWorkFolder(const TBenchWorkFolder&) = delete;
    TBenchWorkFolder& operator=(const TBenchWorkFolder&) = delete;

  private:
    QTemporaryDir dir_;
    QObject owner_;
};

void BM_DeclarationWindowThrough100GoodsItems(benchmark::State& state) {
    TBenchWorkFolder folder;
    TBenchAnswers answers;
    for (auto _ : state) {
        // The declaration's goods items are made outside the measure: that is the model's work.
        state.PauseTiming();
        auto* dcl = new TDclMainInternal(0);
        while (dcl->ItemCount() < kGoods)
            dcl->InsertItem(0, dcl->ItemCount() + 1);
        state.ResumeTiming();
        auto form = std::make_unique<TFormDclView>();
        form->PrepareForm();
        form->BindDocument(dcl);
        dcl->BindControls(form.get());
        for (int n = 1; n <= kGoods; ++n) {
            dcl->SetCurrentItem(n);
            dcl->BindCurrentItem(form.get());
            form->RefreshView();
        }
        benchmark::DoNotOptimize(form.get());
    }
    state.SetItemsProcessed(state.iterations() * kGoods);
}
BENCHMARK(BM_DeclarationWindowThrough100GoodsItems)->Unit(benchmark::kMillisecond);

// The window made, a declaration bound, shown at 1280x800 and each of its three pages painted, as the
// user first sees them: the pages' box frames, their titles and the captions of their boxes.
void BM_DeclarationWindowShownAndEachPagePainted(benchmark::State& state) {
    TBenchWorkFolder folder;
    TBenchAnswers answers;
    for (auto _ : state) {
        auto* dcl = new TDclMainInternal(0);
        auto form = std::make_unique<TFormDclView>();
        form->PrepareForm();
        form->BindDocument(dcl);
        dcl->BindControls(form.get());
        dcl->BindCurrentItem(form.get());
        form->resize(1280, 800);
        form->show();
        // The pages are painted without turning them, which would open the goods page's books.
        for (int page = 0; page < form->FNotebook->count(); ++page)
            benchmark::DoNotOptimize(form->FNotebook->widget(page)->grab());
        form->FClosing = true;
    }
}
BENCHMARK(BM_DeclarationWindowShownAndEachPagePainted)->Unit(benchmark::kMillisecond);

}  // namespace
