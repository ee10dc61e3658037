// A tag as the order a work area walks in: first, last, next and previous record within the scope. Each
// record an entry leads to is checked against the entry (its key computed again from the record), so an
// index that disagrees with its table is reported instead of giving wrong rows; in shared use a
// disagreement is first given a moment, since another user may be between writing a record and its keys.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/xbase/IndexBinding.h"
#include "platform/xbase/Order.h"

namespace xbase {

class IndexOrder final : public Order {
  public:
    // beforeUse: run before each walk step (brings the key expressions up to the area's settings).
    IndexOrder(Table& table, TagBinding& binding, std::function<void()> beforeUse = {})
        : table_(table), binding_(binding), beforeUse_(std::move(beforeUse)) {}

    TagBinding& binding() { return binding_; }
    const KeyRange& scope() const { return scope_; }
    void setScope(KeyRange scope) { scope_ = std::move(scope); }

    uint32_t first() override;
    uint32_t last() override;
    uint32_t next(uint32_t recNo) override;
    uint32_t prev(uint32_t recNo) override;
    bool contains(uint32_t recNo) override;

    // The first record in order whose key starts with `key` (or, not found, the one a soft seek lands on;
    // 0: end of file).
    IndexTag::SeekResult seek(std::string_view key);
    // The key of a record as the tag holds it; none when the record is not in the tag.
    std::optional<std::string> keyOfRecord(uint32_t recNo);

  private:
    std::string recordBytes(uint32_t recNo);
    KeyEntry positionOf(uint32_t recNo);
    // The record of the entry the query finds, after checking the record still has the entry's key.
    uint32_t verified(const std::function<std::optional<KeyEntry>()>& query);

    Table& table_;
    TagBinding& binding_;
    std::function<void()> beforeUse_;
    KeyRange scope_;
};

}  // namespace xbase
