// Opening a document in its editor window: a document of 1,000 boxes bound to a window of 1,000 value
// labels (the window's binding: currency items, fill mode, the controls emptied and set up) and the
// document's own binding, which fills every label, then the window shown and painted once.
#include "bench/OffscreenBenchMain.h"
#include "core/ui/ExtLabelVar.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "ui/docwindow/DocShowForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QStackedWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBoxes = 1000;

class BenchDoc : public TArcDocument {
  public:
    BenchDoc() : TArcDocument(7, QStringLiteral("BenchDoc")) {
        state_ = dsCreating;
        for (int i = 0; i < kBoxes; ++i)
            (new TValue(QStringLiteral("tzB%1").arg(i), this, {QStringLiteral("FB%1").arg(i)}))
                ->SetText(QStringLiteral("Значение %1").arg(i));
        state_ = dsIdle;
    }
    bool IsImport() override { return false; }
    bool IsExport() override { return false; }
    bool IsTransit() override { return false; }
};

class BenchForm : public TDocShowForm {
  public:
    BenchForm() : TDocShowForm(nullptr, QStringLiteral("BenchForm")) {
        resize(1200, 1000);
        auto* pages = new QStackedWidget(this);
        pages->resize(1200, 1000);
        auto* page = new QWidget(pages);
        pages->addWidget(page);
        for (int i = 0; i < kBoxes; ++i) {
            auto* label = new TExtLabelVar(page);
            label->setObjectName(QStringLiteral("dbeFB%1").arg(i));
            label->SetAutoSize(false);
            label->setGeometry(10 + (i % 20) * 58, 10 + (i / 20) * 19, 56, 17);
        }
    }
    void ChooseFillMode(QObject*) override { SetFillMode(1); }
};

void BM_OpenDocumentOf1000Boxes(benchmark::State& state) {
    QImage canvas(1200, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto form = std::make_unique<BenchForm>();
        form->PrepareForm();
        auto* doc = new BenchDoc;
        form->BindDocument(doc);
        doc->BindControls(form.get());
        form->show();
        form->render(&canvas);
        benchmark::DoNotOptimize(canvas.bits());
    }
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_OpenDocumentOf1000Boxes)->Unit(benchmark::kMillisecond);

}  // namespace
