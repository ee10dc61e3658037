// A tag as the order a work area walks in: first, last, next and previous record within the scope. Each
// record an entry leads to is checked against the entry (its key computed again from the record), so an
// index that disagrees with its table is reported instead of giving wrong rows; in shared use a
// disagreement is first given a moment, since another user may be between writing a record and its keys.
// A seek reads the index alone and leaves the record unread: it is checked when it is first read.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/xbase/IndexBinding.h"
#include "platform/xbase/Order.h"

namespace xbase {

class IndexOrder final : public Order, private RecordCheck {
  public:
    // beforeUse: run before each walk step (brings the key expressions up to the area's settings).
    IndexOrder(Table& table, TagBinding& binding, std::function<void()> beforeUse = {})
        : table_(table), binding_(binding), beforeUse_(std::move(beforeUse)) {}
    ~IndexOrder() override { table_.forgetCheck(this); }
    IndexOrder(const IndexOrder&) = delete;
    IndexOrder& operator=(const IndexOrder&) = delete;

    TagBinding& binding() { return binding_; }
    const KeyRange& scope() const { return scope_; }
    void setScope(KeyRange scope) { scope_ = std::move(scope); }

    uint32_t first() override;
    uint32_t last() override;
    uint32_t next(uint32_t recNo) override;
    uint32_t prev(uint32_t recNo) override;
    bool contains(uint32_t recNo) override;
    // The entries of the tag within the scope, from the index alone.
    std::optional<uint32_t> count() override;

    // The first record in order whose key starts with `key` (or, not found, the one a soft seek lands on;
    // none: end of file), and the table on it. In exclusive mode the record is read, and checked against
    // the entry, only when it is first asked for: a seek alone reads the index and nothing else.
    const std::optional<KeyEntry>& seek(std::string_view key);
    // The key of a record as the tag holds it; none when the record is not in the tag.
    std::optional<std::string> keyOfRecord(uint32_t recNo);

  private:
    std::string recordBytes(uint32_t recNo);
    KeyEntry positionOf(uint32_t recNo);
    // The record of the entry the query finds, after checking the record still has the entry's key; the
    // table is left on it (unread, when `unread`).
    template <class Query>
    uint32_t verified(const Query& query, bool unread = false);
    [[noreturn]] void mismatch(const std::string& detail) const;
    void checkRecord(uint32_t recNo, std::string_view record) override;

    Table& table_;
    TagBinding& binding_;
    std::function<void()> beforeUse_;
    KeyRange scope_;
    std::optional<KeyEntry> sought_;  // where the last seek landed
    std::string recordKey_;           // the key of a record read to check it, its buffer reused
};

}  // namespace xbase
