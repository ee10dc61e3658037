// Expressions over a work area: the adapter that lets compiled expressions read the fields of the
// area's current record, its record number and deleted flag, and reach other areas by alias. Each area
// gets one such context, kept in a slot of the area, so aliases resolve to the same object every time.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/EvalContext.h"

namespace xbase {

class TableEvalContext final : public EvalContext {
  public:
    explicit TableEvalContext(WorkArea& area) : area_(area) {}

    WorkArea& area() const { return area_; }

    std::optional<FieldInfo> findField(std::string_view name) const override;
    std::string_view fieldData(int index) const override;
    std::string memoData(int index) const override;
    uint32_t recNo() const override { return area_.table().recNo(); }
    uint32_t recCount() const override { return area_.table().cachedCount(); }
    bool deleted() const override { return area_.table().deleted(); }
    EvalContext* aliasContext(std::string_view alias) const override;
    TextPage textPage() const override { return area_.translate() ? TextPage::Cp866 : TextPage::Cp1251; }
    const ExprSettings& settings() const override;

  private:
    WorkArea& area_;
};

// The context of an area, made on first use.
TableEvalContext& evalContextOf(WorkArea& area);

// The context of the open table with this alias; nullptr when none has it.
EvalContext* evalContextOfAlias(std::string_view alias);

// An expression text as the caller gives it (CP1251) in the bytes of the area's table: CP866 when the
// area translates. Throws EngineError for a character CP866 lacks.
std::string expressionForArea(const WorkArea& area, std::string_view text);

}  // namespace xbase
