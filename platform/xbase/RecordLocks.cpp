/*
 * Takes locks one by one in the order given and notes in taken_ the records it locked itself,
 * which are what the destructor releases; the area is looked up by number each time.
 */
#include "platform/xbase/RecordLocks.h"

#include "platform/xbase/WorkArea.h"

namespace xbase {

RecordLocks::~RecordLocks() {
    if (WorkArea* area = workAreas().find(area_))
        for (uint32_t record : taken_)
            area->table().unlockRecord(record);
}

bool RecordLocks::lock(const std::vector<uint32_t>& records) {
    WorkArea* area = workAreas().find(area_);
    if (!area)
        return false;
    for (uint32_t record : records) {
        if (area->table().recordLocked(record))
            continue;
        if (!area->table().lockRecord(record))
            return false;
        taken_.push_back(record);
    }
    return true;
}

}  // namespace xbase
