#include "platform/xbase/SxRecordSets.h"

#include "platform/xbase/WorkArea.h"

#include <map>
#include <optional>
#include <vector>

using namespace xbase;

namespace {

struct RecordSetsSlot : AreaSlot {
    WorkArea::Visibility condition;  // the area's own rule when the sets took over its view
    bool wrapped = false;
    std::optional<std::vector<bool>> query;
    std::map<int, std::vector<bool>> filters;
    int active = 0;
};

int nextHandle = 0;

bool bitOf(const std::vector<bool>& bits, uint32_t recNo) {
    return recNo < bits.size() && bits[recNo];
}

RecordSetsSlot& slotOf(WorkArea& a) {
    if (RecordSetsSlot* s = a.slot<RecordSetsSlot>())
        return *s;
    return a.emplaceSlot<RecordSetsSlot>();
}

// The view of the area: the query bits in place of the condition, then the record filter in force.
void install(WorkArea& a, RecordSetsSlot& s) {
    if (!s.wrapped) {
        s.condition = a.visibility();
        s.wrapped = true;
    }
    WorkArea* ap = &a;
    RecordSetsSlot* sp = &s;
    a.setVisibility([ap, sp] {
        const uint32_t rec = ap->recNo();
        if (sp->query ? !bitOf(*sp->query, rec) : (sp->condition && !sp->condition()))
            return false;
        if (sp->active != 0) {
            const auto it = sp->filters.find(sp->active);
            return it != sp->filters.end() && bitOf(it->second, rec);
        }
        return true;
    });
}

std::vector<bool> emptyBits(WorkArea& a) {
    return std::vector<bool>(size_t(a.table().recCount()) + 1, false);
}

WorkArea& currentArea() {
    return workAreas().current();
}

}  // namespace

void xbase::dropRecordSets(WorkArea& a) {
    if (RecordSetsSlot* s = a.slot<RecordSetsSlot>()) {
        s->query.reset();
        s->active = 0;
        s->condition = nullptr;
        s->wrapped = false;
    }
}

const std::vector<bool>* xbase::viewBits(WorkArea& a) {
    RecordSetsSlot* s = a.slot<RecordSetsSlot>();
    if (!s)
        return nullptr;
    if (s->query)
        return &*s->query;
    if (s->active != 0) {
        const auto it = s->filters.find(s->active);
        return it == s->filters.end() ? nullptr : &it->second;
    }
    return nullptr;
}

void sx_SetQueryBit(uint32_t recNo, bool on) {
    WorkArea& a = currentArea();
    RecordSetsSlot& s = slotOf(a);
    if (!s.query) {
        std::vector<bool> bits = emptyBits(a);
        const WorkArea::Visibility condition = s.wrapped ? s.condition : a.visibility();
        if (condition) {
            // The query's records as they stand, read without moving the caller's position.
            const uint32_t keep = a.recNo();
            for (uint32_t r = 1; r < bits.size(); ++r) {
                a.go(r);
                bits[r] = condition();
            }
            a.go(keep);
        }
        s.query = std::move(bits);
        install(a, s);
    }
    if (recNo >= 1 && recNo < s.query->size())
        (*s.query)[recNo] = on;
}

bool sx_GetQueryBit(uint32_t recNo) {
    WorkArea& a = currentArea();
    const RecordSetsSlot* s = a.slot<RecordSetsSlot>();
    if (s && s->query)
        return bitOf(*s->query, recNo);
    if (recNo < 1 || recNo > a.table().recCount())
        return false;
    const WorkArea::Visibility& condition = s && s->wrapped ? s->condition : a.visibility();
    if (!condition)
        return true;
    const uint32_t keep = a.recNo();
    a.go(recNo);
    const bool in = condition();
    a.go(keep);
    return in;
}

int sx_RYOFilterCreate() {
    WorkArea& a = currentArea();
    RecordSetsSlot& s = slotOf(a);
    const int handle = ++nextHandle;
    s.filters.emplace(handle, emptyBits(a));
    return handle;
}

bool sx_RYOFilterSetBit(int handle, uint32_t recNo, bool on) {
    RecordSetsSlot* s = currentArea().slot<RecordSetsSlot>();
    const auto it = s ? s->filters.find(handle) : decltype(s->filters)::iterator{};
    if (!s || it == s->filters.end())
        return false;
    if (recNo >= 1 && recNo < it->second.size())
        it->second[recNo] = on;
    return true;
}

bool sx_RYOFilterActivate(int handle, int) {
    WorkArea& a = currentArea();
    RecordSetsSlot* s = a.slot<RecordSetsSlot>();
    if (!s || !s->filters.count(handle))
        return false;
    s->active = handle;
    install(a, *s);
    return true;
}

bool sx_RYOFilterDestroy(int handle) {
    WorkArea& a = currentArea();
    RecordSetsSlot* s = a.slot<RecordSetsSlot>();
    if (!s || s->filters.erase(handle) == 0)
        return false;
    if (s->active == handle) {
        s->active = 0;
        if (!s->query) {
            a.setVisibility(s->condition);
            s->condition = nullptr;
            s->wrapped = false;
        }
    }
    return true;
}
