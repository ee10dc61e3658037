// Opening a document form: 2,000 value labels made on one form, given their texts, laid out, shown and
// painted once, and each found again by name as the value binding finds it. The figures decide whether
// a label can stay a widget of its own.
#include "bench/OffscreenBenchMain.h"
#include "core/ui/ExtLabelVar.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLabels = 2000;

QString labelName(int i) {
    return QStringLiteral("dbeFV%1").arg(i);
}

// A form like a declaration sheet: rows of boxes, each a label with a value of its own.
std::unique_ptr<QWidget> openForm() {
    auto form = std::make_unique<QWidget>();
    form->resize(1200, 2000);
    for (int i = 0; i < kLabels; ++i) {
        auto* label = new TExtLabelVar(form.get());
        label->setObjectName(labelName(i));
        label->SetAutoSize(false);
        label->setGeometry(10 + (i % 20) * 58, 10 + (i / 20) * 19, 56, 17);
        label->SetTextValue(QStringLiteral("Значение %1").arg(i));
    }
    return form;
}

void BM_OpenFormWith2000Labels(benchmark::State& state) {
    QImage canvas(1200, 2000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto form = openForm();
        form->show();
        form->render(&canvas);
        benchmark::DoNotOptimize(canvas.bits());
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_OpenFormWith2000Labels)->Unit(benchmark::kMillisecond);

void BM_PaintFormWith2000Labels(benchmark::State& state) {
    auto form = openForm();
    form->show();
    QImage canvas(1200, 2000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        form->render(&canvas);
        benchmark::DoNotOptimize(canvas.bits());
    }
}
BENCHMARK(BM_PaintFormWith2000Labels)->Unit(benchmark::kMillisecond);

void BM_FindEachOf2000LabelsByName(benchmark::State& state) {
    auto form = openForm();
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i)
            benchmark::DoNotOptimize(form->findChild<TExtLabelVar*>(labelName(i))->geometry());
    }
}
BENCHMARK(BM_FindEachOf2000LabelsByName)->Unit(benchmark::kMillisecond);

}  // namespace
