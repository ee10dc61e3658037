// What the converter's texts see of a work area. Its tables are opened without translation and their
// text is CP866, as the texts themselves are: the fields are read as the bytes stand and the texts
// compare and change case by the CP866 map. Everything else is the engine's own context of the area.
#pragma once

#include <string_view>

#include "platform/xbase/WorkArea.h"
#include "platform/xbase/expr/EvalContext.h"

namespace converter {

class AreaContext final : public xbase::EvalContext {
  public:
    explicit AreaContext(xbase::WorkArea& area);

    xbase::WorkArea& area() const { return area_; }

    std::optional<xbase::FieldInfo> findField(std::string_view name) const override;
    std::string_view fieldData(int index) const override;
    std::string memoData(int index) const override;
    uint32_t recNo() const override;
    uint32_t recCount() const override;
    bool deleted() const override;
    xbase::EvalContext* aliasContext(std::string_view alias) const override;
    xbase::TextPage textPage() const override { return xbase::TextPage::Cp866; }
    const xbase::ExprSettings& settings() const override;

  private:
    xbase::WorkArea& area_;
    xbase::EvalContext& engine_;  // the engine's context of the same area
};

// The context of an area, made on first use and kept with the area.
AreaContext& areaContext(xbase::WorkArea& area);
// The context of the open table with that alias (any letter case); nullptr when none has it.
AreaContext* areaContextOfAlias(std::string_view alias);
// The context of the selected area; nullptr when it holds no table.
AreaContext* currentAreaContext();

// Counts the tables opened in work areas since the first context was made (MacroHost's generation).
uint64_t areaGeneration();

}  // namespace converter
