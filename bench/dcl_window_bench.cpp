// The cargo declaration window with 100 goods items: the window made and set up, the declaration bound,
// and each goods item in turn made current and bound to the goods page, as the goods combo does.
#include "bench/OffscreenBenchMain.h"
#include "model/declaration/DclMainInternal.h"
#include "platform/rtl/Questions.h"
#include "tests/model/boxes/BackRowsTestSupport.h"
#include "tests/support/CurrencyBooks.h"
#include "tests/support/ProgramWorkFolder.h"
#include "ui/declaration/FormDclView.h"

#include <QStackedWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGoods = 100;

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

// A work folder with the books, tables and settings the window reads, for one benchmark: the
// declaration's working back table with the assortment's row status (the goods page counts the item's
// assortment there, in the assortment's own work folder) and box 47 table, and the currencies with
// their rates.
class TBenchWorkFolder {
  public:
    TBenchWorkFolder() : folder_(dir_) {
        // The assortment finds the back table in its own work folder, as an opened window sets it.
        MyGlobal().WorkDir = WorkDir;
        backrows::makeBackTable(dir_.file("USERBACK.DBF"), {}, "userback.txt", "goods");
        backrows::makeBackTable(dir_.file("USERG47.DBF"), {});
        testsupport::makeCurrencyBooks(
            dir_, {{QStringLiteral("840"), QStringLiteral("ДОЛЛАР США"), QStringLiteral("USD")},
                   {QStringLiteral("978"), QStringLiteral("ЕВРО"), QStringLiteral("EUR")},
                   {QStringLiteral("000"), QStringLiteral("РУБЛЬ"), QStringLiteral("RUB")}});
    }

  private:
    treetest::TempDir dir_;
    testsupport::ProgramWorkFolder folder_;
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
