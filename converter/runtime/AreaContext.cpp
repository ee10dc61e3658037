/*
 * Wraps the engine's context of a work area: record and field reads are forwarded, while the text
 * page and the alias lookup are the converter's own. The wrapper sits in a slot of its area, so
 * repeated lookups by area, alias or selection reach the same object. Making a context also starts
 * the count of table openings.
 */
#include "converter/runtime/AreaContext.h"

#include "platform/xbase/TableEvalContext.h"

namespace converter {
namespace {

// Openings before the hook is installed are not counted, so the number serves to notice a change,
// not as a total.
uint64_t opened = 0;

void countOpens() {
    // The static initializer adds the hook once however often this is called; a second hook would
    // count each opening twice.
    static const bool hooked = [] {
        xbase::addAreaOpenHook([](xbase::WorkArea&) { ++opened; });
        return true;
    }();
    (void)hooked;
}

struct AreaContextSlot : xbase::AreaSlot {
    explicit AreaContextSlot(xbase::WorkArea& area) : context(area) {}
    AreaContext context;
};

}  // namespace

AreaContext::AreaContext(xbase::WorkArea& area) : area_(area), engine_(xbase::evalContextOf(area)) {
    countOpens();
}

uint64_t areaGeneration() {
    countOpens();
    return opened;
}

std::optional<xbase::FieldInfo> AreaContext::findField(std::string_view name) const {
    return engine_.findField(name);
}
std::string_view AreaContext::fieldData(int index) const {
    return engine_.fieldData(index);
}
std::string AreaContext::memoData(int index) const {
    return engine_.memoData(index);
}
uint32_t AreaContext::recNo() const {
    return engine_.recNo();
}
uint32_t AreaContext::recCount() const {
    return engine_.recCount();
}
bool AreaContext::deleted() const {
    return engine_.deleted();
}
xbase::EvalContext* AreaContext::aliasContext(std::string_view alias) const {
    // Resolved here and not by the engine's context, so that fields reached through an alias are
    // also treated as CP866.
    return areaContextOfAlias(alias);
}
const xbase::ExprSettings& AreaContext::settings() const {
    return engine_.settings();
}

AreaContext& areaContext(xbase::WorkArea& area) {
    if (auto* slot = area.slot<AreaContextSlot>())
        return slot->context;
    return area.emplaceSlot<AreaContextSlot>(area).context;
}

AreaContext* areaContextOfAlias(std::string_view alias) {
    xbase::WorkArea* area = xbase::workAreas().find(xbase::workAreas().areaOf(alias));
    return area ? &areaContext(*area) : nullptr;
}

AreaContext* currentAreaContext() {
    xbase::WorkArea* area = xbase::workAreas().find(xbase::workAreas().selected());
    return area ? &areaContext(*area) : nullptr;
}

}  // namespace converter
