// The order a work area walks its records in. Without one the area walks the file order; an index tag
// plugs in here and then decides first, last, next and previous within its scope. Visibility (hidden
// deleted records, filters) is applied on top by the work area, not by the order.
#pragma once

#include <cstdint>
#include <optional>

namespace xbase {

class Order {
  public:
    virtual ~Order() = default;

    // Record numbers in order within the scope; 0 when there is none.
    virtual uint32_t first() = 0;
    virtual uint32_t last() = 0;
    // The record after / before `recNo` in order, 0 past the end. `recNo` is the area's current record,
    // whose buffer is written to the file before these are called.
    virtual uint32_t next(uint32_t recNo) = 0;
    virtual uint32_t prev(uint32_t recNo) = 0;
    // Whether a record lies inside the order (its scope and condition).
    virtual bool contains(uint32_t /*recNo*/) { return true; }
    // How many entries the order holds within its scope, told without reading a record; none when only
    // a walk can tell.
    virtual std::optional<uint32_t> count() { return std::nullopt; }
};

}  // namespace xbase
