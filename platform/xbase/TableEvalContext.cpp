/*
 * Answers the field, memo and alias lookups of compiled expressions from the current record of one
 * work area. An alias goes to an area number, then to the area, then to the context in that area's
 * slot, which is created the first time it is asked for.
 */
#include "platform/xbase/TableEvalContext.h"

#include "platform/win/CodePage.h"
#include "platform/xbase/Environment.h"
#include "platform/xbase/dbf/DbfError.h"

namespace xbase {
namespace {

// Holds the context by value, so it goes when the area drops its slots, before the table closes.
struct EvalContextSlot : AreaSlot {
    explicit EvalContextSlot(WorkArea& area) : context(area) {}
    TableEvalContext context;
};

}  // namespace

std::optional<FieldInfo> TableEvalContext::findField(std::string_view name) const {
    const int i = area_.table().fieldIndex(name);
    if (i < 0)
        return std::nullopt;
    const FieldDef& f = area_.table().field(i);
    return FieldInfo{i, f.type, f.width, f.decimals};
}

std::string_view TableEvalContext::fieldData(int index) const {
    // An expression bound to another table under the same alias must not read past this record.
    if (index < 0 || index >= area_.table().fieldCount())
        return {};
    return area_.table().fieldData(index);
}

std::string TableEvalContext::memoData(int index) const {
    if (index < 0 || index >= area_.table().fieldCount())
        return {};
    return area_.table().memoText(index);
}

EvalContext* TableEvalContext::aliasContext(std::string_view alias) const {
    return evalContextOfAlias(alias);
}

const ExprSettings& TableEvalContext::settings() const {
    return environment().expr;
}

TableEvalContext& evalContextOf(WorkArea& area) {
    // emplaceSlot destroys an existing slot of the same type, so without this lookup a second call
    // would invalidate references already handed out.
    if (auto* slot = area.slot<EvalContextSlot>())
        return slot->context;
    return area.emplaceSlot<EvalContextSlot>(area).context;
}

EvalContext* evalContextOfAlias(std::string_view alias) {
    // An unknown alias gives area 0, for which find answers nullptr.
    WorkArea* area = workAreas().find(workAreas().areaOf(alias));
    return area ? &evalContextOf(*area) : nullptr;
}

std::string expressionForArea(const WorkArea& area, std::string_view text) {
    if (!area.translate())
        return std::string(text);
    try {
        return win::recode(text, win::CodePage::Cp1251, win::CodePage::Cp866);
    } catch (const win::CodePageError& e) {
        // The message must be UTF-8, so the CP1251 text is converted before it is joined in.
        throw EngineError(kErrBadArgument,
                          "Выражение \"" + win::toUtf8(text, win::CodePage::Cp1251) + "\": " + e.what(),
                          area.table().path());
    }
}

}  // namespace xbase
