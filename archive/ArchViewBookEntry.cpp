// "О&бработать" of the book of operations: each marked cargo declaration (the current one when none is
// marked) read from the browser's tables, shown in the broker's book record window and, when the user
// writes it, written back into its archive records. The browser is minimised meanwhile; its window
// state, grid and marks come back on every way out.
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "archive/Brovw.h"
#include "model/declaration/DclMainInternal.h"
#include "model/documents/ArchiveSlotBinding.h"
#include "platform/rtl/Questions.h"
#include "ui/shell/DocumentOpening.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The grid does not follow the table while the scope lives.
class DetachedGrid {
  public:
    explicit DetachedGrid(TSouz& table) : table_(table) { table_.disableControls(); }
    ~DetachedGrid() { table_.enableControls(); }
    DetachedGrid(const DetachedGrid&) = delete;
    DetachedGrid& operator=(const DetachedGrid&) = delete;

  private:
    TSouz& table_;
};

}  // namespace

bool TfrmArchView::EnterMarkedInBrokerBook(int16_t descArea, TfrmBrokOp& book) {
    TSouz& main = *FTables[0];
    TWorkAreaSet areas{};
    for (size_t i = 0; i < FTables.size(); ++i)
        areas[i] = FTables[i]->active() ? int16_t(FTables[i]->workArea()) : int16_t(0);
    bool written = false;
    const QList<uint32_t> marked = FMarked;
    for (uint32_t rec : marked) {
        main.go(rec);
        std::unique_ptr<TDclMainInternal> declaration;
        {
            const DetachedGrid detached(main);
            declaration = TDclMainInternal::CreateFromBrokerRecord(areas, descArea, rec);
        }
        if (!book.ShowForDocument(declaration.get()) || book.ShowModal() != rtl::mrOk)
            continue;
        const DetachedGrid detached(main);
        bool modified = true;
        written = WriteDocumentToArchive(nullptr, nullptr, *declaration, modified) == 1 || written;
    }
    return written;
}

void TfrmArchView::ProcessBrokerBook() {
    TSouz& main = *FTables[0];
    if (!main.active())
        return;
    // Everything the command changes is put back on its way out, an error's too.
    struct Restore {
        TfrmArchView& form;
        std::unique_ptr<TfrmBrokOp> book{GetBrokOpForm()};
        const bool varClosed = !form.szVar.active();
        const Qt::WindowStates state = form.windowState();
        const uint32_t rec = form.FTables[0]->recNo();
        const bool noMarks = form.FMarked.isEmpty();
        bool written = false;
        ~Restore() {
            TSouz& table = *form.FTables[0];
            book.reset();
            if (varClosed)
                form.szVar.close();
            if (noMarks)
                form.FMarked.clear();
            if (written && table.active()) {
                // The filter and the scope read again take in what the book wrote.
                const QString filter = table.filter();
                const QString low = table.scopeTop(), high = table.scopeBottom();
                table.setFilter(filter);
                table.setScope(low, high);
            }
            while (table.controlsDisabled())
                table.enableControls();
            if (table.active() && rec != 0)
                table.go(rec);
            if (written)
                form.grdArchiv->RefreshView();
            form.setWindowState(state);
        }
    } restore{*this};
    main.disableControls();
    if (!szVar.active() && !OpenFieldDescTable(szVar, 0))
        return;
    if (!FMarked.isEmpty())
        setWindowState(restore.state | Qt::WindowMinimized);
    else if (restore.rec != 0)
        FMarked.append(restore.rec);
    restore.written = EnterMarkedInBrokerBook(int16_t(szVar.workArea()), *restore.book);
    FMarked.clear();
}
