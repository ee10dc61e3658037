// A cargo declaration of 100 goods items in its window, as a user works with it in the real program on
// the demo work folder (make-demo with the tools of this build): reopened from the archive into its
// window (the long-work window's gauge shown while the document is read), the reopened window's first
// paint, and the window's save into the archive ("Записать документ в архив?" answered Yes). The
// declaration is made once, at the start, in a window of its own and saved there.
// The run lasts as long as the program's own loop: the benchmarks run inside it once the main window is
// up, and the program is left through its exit.
//   build/bench/bench_dcl_archive_bench
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/bench_dcl_archive_bench
#include "apps/talv_zrn/Program.h"
#include "bench/BenchDisplay.h"
#include "core/base/ProgramPaths.h"
#include "model/documents/ArcAddition.h"
#include "model/documents/ArcDocument.h"
#include "model/tree/Value.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/DialogsHost.h"
#include "platform/vcl/ScriptedDialogs.h"
#include "support/MadeDemoFolder.h"
#include "support/NewCargoDeclaration.h"
#include "ui/docwindow/DocOpen.h"
#include "ui/docwindow/DocShowForm.h"
#include "ui/shell/DocumentOpening.h"
#include "ui/shell/MainFormTalvir.h"
#include "ui/shell/ShellHooks.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <optional>

namespace {

constexpr int kGoods = 100;
constexpr int kSaveCommand = 5;
constexpr int kCloseCommand = 4;

[[noreturn]] void stop(const char* why) {
    benchdisplay::endRun(QString::fromUtf8(why));
}

// The window's command pressed on its speed bar, as the user presses it.
void pressCommand(TDocShowForm& form, int tag) {
    for (QToolButton* button : form.findChildren<QToolButton*>())
        if (vcl::tag(button) == tag && button->isVisible()) {
            button->click();
            return;
        }
    stop("the window has no button of the command");
}

// The declaration's one window, once the loop has come round to what was posted; nullptr when none is open.
TDocShowForm* declarationWindow() {
    QCoreApplication::processEvents();
    return FindDocumentWindow(0);
}

// The window closed by its close command (an unchanged document asks nothing), and gone.
void closeWindow(TDocShowForm* form) {
    const QPointer<TDocShowForm> closing(form);
    pressCommand(*form, kCloseCommand);
    while (closing) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The archive choice as the user makes it: the archive's only document chosen in it.
class ChosenDocument : public TArchiveBrowser {
  public:
    void FillSourceTypes(bool, bool) override {}
    QList<int> SourceObjects() const override { return {0}; }
    int SelectedSource() const override { return 0; }
    void SelectSource(int) override {}
    bool TableOpen() const override { return true; }
    int RecordCount(int) const override { return 1; }
    void SetNewEnabled(bool) override {}
    void First() override {}
    int ShowModal() override { return abSelect; }
    uint32_t RecNo() const override { return 1; }
    std::optional<QString> FieldText(const QString&) const override { return std::nullopt; }
    QList<uint32_t> MarkedRecords() const override { return {}; }
    QString StorageFolder() const override { return {}; }
    void CloseTables() override {}
};

// The declaration reopened from the archive as the menu's "Из архива" opens it, the choice made at once.
TDocShowForm* reopen() {
    auto browser = ShellHooks().MakeArchiveBrowser;
    ShellHooks().MakeArchiveBrowser = [](QWidget*, int) -> std::unique_ptr<TArchiveBrowser> {
        return std::make_unique<ChosenDocument>();
    };
    OpenDocumentFromArchive(0, omFromArchive, -1);
    ShellHooks().MakeArchiveBrowser = browser;
    TDocShowForm* form = FindDocumentWindow(0);
    if (!form)
        stop("the declaration did not open from the archive");
    return form;
}

// A box of the declaration or of a goods item filled, as typing into it fills it.
void setText(TGraphParent* node, const char* field, const QString& text) {
    auto* value = dynamic_cast<TValue*>(node->FindValue(QString::fromLatin1(field), 3));
    if (!value) {
        std::fprintf(stderr, "no box %s\n", field);
        stop("the declaration lacks a box the benchmark fills");
    }
    value->SetText(text);
}

// The user saves the window's declaration, answering the save's question Yes.
void save(TDocShowForm& form) {
    vcl::ScriptedDialogs user;
    user.press(QStringLiteral("Да"));
    pressCommand(form, kSaveCommand);
    if (user.pending() != 0 || form.CurrentDocument()->Modified()) {
        for (const vcl::DialogRecord& r : user.asked())
            std::fprintf(stderr, "asked: %s\n", r.text.toLocal8Bit().constData());
        stop(user.pending() != 0 ? "the save asked nothing" : "the declaration was not saved");
    }
}

// A new cargo declaration of fill mode 1 with 100 goods items, each with its description, code, weights
// and price, saved into the demo's empty archive, where it is the first record; its window closed.
void makeArchivedDeclaration(TMainFormTalvir& main) {
    if (testsupport::OpenNewCargoDeclaration(main) != 1)
        stop("no declaration window opened");
    TDocShowForm* form = declarationWindow();
    if (!form)
        stop("no declaration window opened");
    TArcDocument* dcl = form->CurrentDocument();
    setText(dcl, "FV30", QStringLiteral("СКЛАД ВРЕМЕННОГО ХРАНЕНИЯ"));
    {
        // Each new item asks whether box 44 of the first is copied into it: No.
        vcl::ScriptedDialogs user;
        for (int n = 2; n <= kGoods; ++n)
            user.press(QStringLiteral("Нет"));
        while (dcl->ItemCount() < kGoods)
            dcl->InsertItem(0, dcl->ItemCount() + 1);
    }
    for (int n = 1; n <= kGoods; ++n) {
        TGraphParent* item = dcl->Item(n);
        setText(item, "FV31DESC",
                QStringLiteral("Игрушки мягкие набивные, артикул %1, в картонных коробках").arg(n));
        setText(item, "FV33", QStringLiteral("9503004100"));
        setText(item, "FV35", QString::number(10 + n));
        setText(item, "FV38", QString::number(9 + n));
        setText(item, "FV42", QString::number(100 * n));
    }
    form->FillGoodsCombo();
    dcl->SetModified(true);
    save(*form);
    closeWindow(form);
}

void BM_ReopenedFromTheArchive(benchmark::State& state) {
    for (auto _ : state) {
        TDocShowForm* form = reopen();
        state.PauseTiming();
        if (form->CurrentDocument()->ItemCount() != kGoods)
            stop("the reopened declaration has not its 100 goods items");
        closeWindow(form);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReopenedFromTheArchive)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Marks the paint of a window or any of its controls; with no window given, notes every painted window.
class PaintSeen : public QObject {
  public:
    explicit PaintSeen(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintSeen() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (!window_ || window == window_)
                painted = true;
            if (!window_)
                windows_ << window;
        }
        return false;
    }
    int paintsOf(QWidget* window) const { return windows_.contains(window) ? 1 : 0; }
    bool painted = false;

  private:
    QWidget* window_;
    QSet<QWidget*> windows_;
};

// From the reopened window on screen to the end of the loop's pass that painted it. A window the
// opening itself painted (the opening lets window messages run) is counted in "painted_while_opening":
// its first paint is then in the reopening's time, and this measures the loop's next pass.
void BM_ReopenedWindowsFirstPaint(benchmark::State& state) {
    int paintedWhileOpening = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<PaintSeen> seen;
        seen.emplace(nullptr);
        TDocShowForm* form = reopen();
        paintedWhileOpening += seen->paintsOf(form->window());
        seen.emplace(form->window());
        state.ResumeTiming();
        do
            QCoreApplication::processEvents();
        while (!seen->painted);
        state.PauseTiming();
        seen.reset();
        closeWindow(form);
        state.ResumeTiming();
    }
    state.counters["painted_while_opening"] = paintedWhileOpening;
}
BENCHMARK(BM_ReopenedWindowsFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// A box of the reopened declaration changed, and the declaration saved over its archived copy.
void BM_SavedFromTheWindow(benchmark::State& state) {
    TDocShowForm* form = reopen();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setText(form->CurrentDocument(), "FV30", QStringLiteral("СКЛАД %1").arg(++n));
        form->CurrentDocument()->SetModified(true);
        state.ResumeTiming();
        save(*form);
    }
    closeWindow(form);
}
BENCHMARK(BM_SavedFromTheWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The user at the program's first start on the folder: the restructuring window works on its own and
// closes itself; the question it asks is answered Yes.
class FirstStart : public vcl::DialogDriver {
  public:
    FirstStart() : previous_(vcl::setDialogDriver(this)) { answers_.press(QStringLiteral("Да")); }
    ~FirstStart() override { vcl::setDialogDriver(previous_); }
    void drive(QDialog& dialog, const vcl::DialogRecord& record) override {
        if (record.sort != QLatin1String("TfrmRestruct"))
            answers_.drive(dialog, record);
    }
    QString takeFailure() override { return answers_.takeFailure(); }

  private:
    vcl::ScriptedDialogs answers_;
    vcl::DialogDriver* previous_;
};

// The demo folder, the program folder and work folder at once, with a user config folder of its own.
class DemoFolder {
  public:
    DemoFolder() {
        QDir(root_.path()).mkpath(QStringLiteral("config"));
        qputenv("XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toUtf8());
        const std::string error = testsupport::layDemoFolder(path());
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            stop("the demo folder was not made");
        }
    }
    QString path() const { return root_.filePath(QStringLiteral("demo")); }

  private:
    QTemporaryDir root_;
};

}  // namespace

int main(int argc, char** argv) {
    benchdisplay::choosePlatform();
    vcl::Application app(argc, argv);
    vcl::DialogsHost dialogs;
    const benchdisplay::UnansweredDialogs unanswered;
    benchmark::Initialize(&argc, argv);
    const DemoFolder demo;
    SetExeName(QDir(demo.path()).filePath(QStringLiteral("talv_zrn")));
    InstallProgram();
    // The first start brings the demo's tables to the catalogue's structures, asked once.
    std::optional<FirstStart> firstStart(std::in_place);
    // The benchmarks run from the program's own loop once its main window is up and through its
    // showing, with no dialog open.
    const int runLevel = QThread::currentThread()->loopLevel() + 1;
    bool ran = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (ran || QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() != runLevel)
            return;
        TMainFormTalvir* main = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TMainFormTalvir*>(w);
                m && m->isVisible() && m->Shown && !m->FirstActivation)
                main = m;
        if (!main)
            return;
        ran = true;
        watch.stop();
        firstStart.reset();
        makeArchivedDeclaration(*main);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        AskBeforeExit = false;
        main->Item(QStringLiteral("mnuExit"))->trigger();
    });
    watch.start();
    const int code = RunProgram({QStringLiteral("/D:") + demo.path()});
    if (!ran)
        stop("the program's main window never came up");
    return code;
}
