#include "core/data/ArchBases.h"

#include "core/base/ArchList.h"
#include "core/base/ProgramPaths.h"
#include "core/data/AreaAccess.h"
#include "platform/xbase/Sx.h"

#include <memory>
#include <vector>

namespace {

class TArchBase {
  public:
    TArchBase(int slot, int nameKind, bool mainTable) : slot_(slot), nameKind_(nameKind), main_(mainTable) {}
    ~TArchBase() {
        if (area_ == 0)
            return;
        const int previous = sx_Select(area_);
        try {
            sx_Close();
        } catch (...) {
            // A base that cannot be closed cleanly is left to the engine; the cache goes on.
        }
        if (previous != area_)
            sx_Select(previous);
    }
    TArchBase(const TArchBase&) = delete;
    TArchBase& operator=(const TArchBase&) = delete;

    bool Is(int slot, int nameKind, bool mainTable) const {
        return slot_ == slot && nameKind_ == nameKind && main_ == mainTable;
    }
    int area_ = 0;

  private:
    int slot_;
    int nameKind_;
    bool main_;
};

std::vector<std::unique_ptr<TArchBase>>& cache() {
    // The engine's areas are made before the cache, so they are still there when the cache goes at exit.
    sx_WorkArea({});
    static std::vector<std::unique_ptr<TArchBase>> bases;
    return bases;
}

}  // namespace

QString ArchBaseFileName(int slot, int nameKind, int item) {
    TArchSlot s;
    ArchiveSlots().GetSlot(item > 0 ? slot + 1 : slot, s);
    const QString name = ArchiveSlotFileName(s, nameKind);
    return (nameKind == anWorking ? WorkDir : ArchiveFolderPath) + name;
}

int OpenArchBase(int slot, int nameKind, int item, int openMode, int driver, int& workArea) {
    auto& bases = cache();
    const bool mainTable = item == 0;
    for (auto it = bases.rbegin(); it != bases.rend(); ++it)
        if ((*it)->Is(slot, nameKind, mainTable)) {
            workArea = (*it)->area_;
            if (workArea == 0)
                return 2;
            sx_Select(workArea);
            return 1;
        }
    TArchBase& base = *bases.emplace_back(std::make_unique<TArchBase>(slot, nameKind, mainTable));
    workArea = 0;
    int result = 2;
    try {
        TArchSlot s;
        if (ArchiveSlots().GetSlot(mainTable ? slot : slot + 1, s) &&
            !ArchiveSlotFileName(s, nameKind).isEmpty())
            result = OpenTableArea(ArchBaseFileName(slot, nameKind, item), openMode, driver, workArea);
    } catch (const std::exception&) {
        // A busy or damaged table is a base that did not open; the callers go without it.
        workArea = 0;
        result = 2;
    }
    base.area_ = result == 1 ? workArea : 0;
    workArea = base.area_;
    return base.area_ ? 1 : 2;
}

void CloseArchBases() {
    cache().clear();
}
