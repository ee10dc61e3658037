// The archive browser's marks: all, the deleted, the live or no records by the grid's menu, a range of
// archive numbers, and the mouse (Shift marks from the anchor to the row pressed, Ctrl toggles it, a plain
// press clears); and the look of the grid's titles, which tells the columns the list can be ordered by.
#include "archive/ArchView.h"

#include "archive/ArchivGrid.h"
#include "archive/frmArch.h"
#include "archive/layouts/ArchiveKinds.h"
#include "platform/widgets/ApolloGrid.h"
#include "platform/xbase/Sx.h"

#include <QAction>

using namespace Qt::Literals::StringLiterals;

namespace {

// The table's area selected and its record kept while the marks walk it; both come back on every way out.
class EngineWalk {
  public:
    explicit EngineWalk(TSouz& table) : before_(sx_Select(table.workArea())), rec_(sx_RecNo()) {}
    ~EngineWalk() {
        if (rec_ != 0)
            sx_Go(rec_);
        sx_Select(before_);
    }
    EngineWalk(const EngineWalk&) = delete;
    EngineWalk& operator=(const EngineWalk&) = delete;

  private:
    int before_;
    uint32_t rec_;
};

// Every record of the order, filter and scope in turn, at most as many as the table has.
template <typename Visit>
void eachRecord(Visit visit) {
    const uint32_t count = sx_RecCount();
    sx_GoTop();
    for (uint32_t n = 0; n < count && !sx_Eof(); ++n) {
        visit(sx_RecNo());
        sx_Skip(1);
    }
}

int archiveNumberAt(uint32_t rec) {
    sx_Go(rec);
    return int(sx_GetLong("FKOD_ARC"));
}

}  // namespace

void TfrmArchView::N1Click(QObject* item) {
    TSouz& main = *FTables[0];
    const QString name = item ? item->objectName() : QString();
    FMarked.clear();
    if (main.active() && name != u"N10"_s) {
        main.disableControls();
        {
            const EngineWalk walk(main);
            // The whole list in its order: a walk from record number 1 would miss what stands before it.
            eachRecord([&](uint32_t rec) {
                if (name == u"N1"_s || (name == u"N2"_s) == sx_Deleted())
                    FMarked.append(rec);
            });
        }
        main.enableControls();
    }
    repaintGrid();
}

void TfrmArchView::N3Click() {
    TSouz& main = *FTables[0];
    // A kind without archive numbers in its main table has nothing to mark by them.
    if (!main.active() || !main.findField(u"FKOD_ARC"_s) || main.recordCount() == 0)
        return;
    main.disableControls();
    {
        const EngineWalk walk(main);
        int first = archiveNumberAt(1);
        int last = archiveNumberAt(sx_RecCount());
        bool add = false;
        TfmArch dialog(this);
        if (dialog.Execute(first, last, add)) {
            if (!add)
                FMarked.clear();
            eachRecord([&](uint32_t rec) {
                const int number = int(sx_GetLong("FKOD_ARC"));
                if (number >= first && number <= last && !FMarked.contains(rec))
                    FMarked.append(rec);
            });
        }
    }
    main.enableControls();
    repaintGrid();
}

void TfrmArchView::grdArchivMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
    TSouz& main = *FTables[0];
    int col = -1, row = -1;
    if (grdArchiv->MouseToCell(at, col, row)) {
        FMouseCol = col;
        FMouseInData = row;
    }
    if (!(FMode == 1 || FMode == 2 || FMultiSelect) || !main.active())
        return;
    const bool left = button == Qt::LeftButton;
    const bool withShift = shift.testFlag(Qt::ShiftModifier);
    const bool withCtrl = shift.testFlag(Qt::ControlModifier);
    if (!FMouseDown && !(left && withCtrl && !withShift)) {
        if (!FMarked.isEmpty()) {
            FMarked.clear();
            repaintGrid();
        }
    }
    FMouseDown = true;
    // The press comes before the grid moves to the row pressed: that row's record is the one meant.
    uint32_t target = grdArchiv->RecordAtRow(row);
    if (target == 0)
        target = main.recNo();
    if (left && withShift) {
        const EngineWalk walk(main);
        uint32_t from = FAnchorRecNo != 0 ? FAnchorRecNo : target;
        // Towards the row pressed: backwards when the anchor stands after it in the order.
        sx_Go(target);
        int direction = 1;
        for (sx_Skip(1); !sx_Eof(); sx_Skip(1))
            if (sx_RecNo() == from) {
                direction = -1;
                break;
            }
        sx_Go(from);
        while (sx_RecNo() != target && !sx_Eof() && !sx_Bof()) {
            if (!FMarked.contains(sx_RecNo()))
                FMarked.append(sx_RecNo());
            sx_Skip(direction);
        }
        if (!FMarked.contains(target))
            FMarked.append(target);
        FAnchorRecNo = target;
        repaintGrid();
    } else if (left && withCtrl) {
        toggleMark(target);
        repaintGrid();
    } else if (!FMarked.isEmpty()) {
        FMarked.clear();
        repaintGrid();
    }
}

void TfrmArchView::grdArchivMouseUp() {
    if (FMouseInData == 0 && FMouseCol > 0)
        grdArchiv->SetCol(FMouseCol);
}

void TfrmArchView::grdArchivKeyUp(int key) {
    if (key == Qt::Key_Shift)
        FMouseDown = false;
}

void TfrmArchView::grdArchivGetBtnParams(TColumnInf* column, QFont& font, QColor& colour, bool& marker) {
    marker = false;
    const cards::TDocFields* layout = LayoutOf(CardLayoutIndex(FDocType));
    const cards::TFieldDesc* line =
        layout && column ? cards::FindFieldDesc(*layout, column->ColumnName) : nullptr;
    const QString tag = line ? line->IndexTag.trimmed() : QString();
    if (tag.isEmpty()) {
        font.setBold(false);
        font.setUnderline(false);
        return;
    }
    font.setUnderline(true);
    colour = QColor(0, 0, 128);
    TSouz& main = *FTables[0];
    const bool current = main.active() && main.activeOrder() > 0 &&
                         main.tagName(main.activeOrder()).compare(tag, Qt::CaseInsensitive) == 0;
    font.setBold(current);
    marker = current;
}
